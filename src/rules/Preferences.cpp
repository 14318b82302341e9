/*
 * Keeps the preferences in step with their property list and with the sheet that edits them. Two
 * tables tie each key to a member of Preferences, and load, save and the sheet's check loop over
 * them. The sheet session works on the live Preferences object and holds a copy for going back.
 */
#include "rules/Preferences.h"

#include "engine/Constants.h"
#include "engine/options/SettingsDictionary.h"
#include "platform/Prompter.h"
#include "platform/Strings.h"
#include "platform/TextReaders.h"
#include "rules/DocumentIO.h"

#include <QDebug>
#include <QDir>

namespace {

// Pairs a key with a pointer to member, so that prefs.*k.member reaches the field in whichever
// Preferences object is at hand. A new folder preference needs a row in folderKeys, or it is
// neither loaded, saved nor checked.
struct FolderKey {
    const char* key;
    QString Preferences::*member;
};
struct FlagKey {
    const char* key;
    bool Preferences::*member;
    bool asText; // written as "1"/"0" rather than a boolean
};

const FolderKey folderKeys[] = {
    {"defaultLogFolderPath", &Preferences::defaultLogFolderPath},
    {"defaultProfileFolderPath", &Preferences::defaultProfileFolderPath},
    {"defaultRulesFolderPath", &Preferences::defaultRulesFolderPath},
};
const FlagKey flagKeys[] = {
    {"automaticSaveCurrProfile", &Preferences::automaticSaveCurrProfile, true},
    {"isShowHubIcon", &Preferences::isShowHubIcon, false},
    {"isShowImagePreview", &Preferences::isShowImagePreview, false},
};

// load uses this to ignore a bad folder silently, apply to refuse it with an alert. A relative
// path is out because its meaning would change with the working folder.
bool isAcceptableFolder(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path) && !path.contains(QChar(0));
}

} // namespace

Preferences Preferences::defaults(const QString& appFolder)
{
    Preferences p;
    const QDir app(appFolder);
    p.defaultLogFolderPath = app.filePath(u"Logs"_qs);
    p.defaultProfileFolderPath = app.filePath(u"Profiles"_qs);
    p.defaultRulesFolderPath = app.filePath(u"Rules"_qs);
    return p;
}

namespace PreferencesFile {

QString pathIn(const QString& appFolder)
{
    return QDir(appFolder).filePath(FileName);
}

LoadOutcome load(const QString& path, Preferences& prefs)
{
    Plist::Document doc;
    QString error;
    // Keys are judged one by one, so one bad value does not cost the others; a missing key gives
    // an invalid variant and fails its type test.
    if (DocumentIO::read(path, &doc, &error) && doc.root.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = doc.root.toMap();
        for (const FolderKey& k : folderKeys) {
            const QVariant v = map.value(QLatin1String(k.key));
            if (v.typeId() == QMetaType::QString && isAcceptableFolder(v.toString()))
                prefs.*k.member = v.toString();
        }
        for (const FlagKey& k : flagKeys) {
            const QVariant v = map.value(QLatin1String(k.key));
            if (SettingsDictionary::isNumberOrText(v))
                prefs.*k.member = TextReaders::readFlag(v);
        }
        return LoadOutcome::Loaded;
    }
    // save reuses error, so the reason logged is that of the failed write, not of the read before
    // it.
    if (!save(path, prefs, &error)) {
        qWarning().noquote() << "Error in loadPreferences :" << error;
        return LoadOutcome::Unusable;
    }
    return LoadOutcome::Created;
}

bool save(const QString& path, const Preferences& prefs, QString* error)
{
    QVariantMap map;
    for (const FolderKey& k : folderKeys) {
        const QString& folder = prefs.*k.member;
        // A null folder is stored as an empty text; load later finds it unacceptable and keeps the
        // value it already has.
        map.insert(QLatin1String(k.key), folder.isNull() ? QStringLiteral("") : folder);
    }
    for (const FlagKey& k : flagKeys) {
        const bool v = prefs.*k.member;
        map.insert(QLatin1String(k.key), k.asText ? QVariant(v ? u"1"_qs : u"0"_qs) : QVariant(v));
    }
    Plist::Document doc;
    doc.root = map;
    return DocumentIO::write(path, doc, error);
}

} // namespace PreferencesFile

// prefs is held by reference and must outlive the session; the snapshot is a copy taken before the
// controls change anything.
PreferencesSheetSession::PreferencesSheetSession(Preferences& prefs, QString filePath)
    : m_prefs(prefs), m_snapshot(prefs), m_path(std::move(filePath))
{
}

bool PreferencesSheetSession::apply(Prompter& prompter)
{
    const QString title = Constants::getAppTitle(zvText("PREFERENCESTITLE"));
    // The folders are checked before the write and the first bad one ends the call, so the user
    // sees one alert and the file stays as it was.
    for (const FolderKey& k : folderKeys) {
        if (!isAcceptableFolder(m_prefs.*k.member)) {
            prompter.alert(title, zvText("PREFERENCESFOLDERNOTABSOLUTE").arg(m_prefs.*k.member),
                           Prompter::Style::Warning);
            return false;
        }
    }
    QString error;
    if (!PreferencesFile::save(m_path, m_prefs, &error)) {
        qWarning().noquote() << "Error in savePreferences :" << error;
        prompter.alert(title, zvText("PREFERENCESSAVEFAILED").arg(error), Prompter::Style::Critical);
        return false;
    }
    // Moved forward only after a successful save: cancel then returns to the applied values, while
    // after a failed apply it still returns to the earlier ones.
    m_snapshot = m_prefs;
    return true;
}

void PreferencesSheetSession::cancel()
{
    m_prefs = m_snapshot;
}
