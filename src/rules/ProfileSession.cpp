/*
 * Loads and saves the rename options as profile files, and carries options, rule chain and current
 * profile across a restart through UserDefaults. m_currProfileFile names the profile that
 * saveProfile and the automatic save write to; here it is set only after a load or save has
 * succeeded. Where a profile is left, the automatic save runs first, while the path and options
 * still belong together. ProfileLibrary puts the sheet's selection, questions and alerts around
 * the same session.
 */
#include "rules/ProfileSession.h"

#include "engine/Constants.h"
#include "engine/metadata/MaskText.h"
#include "platform/Prompter.h"
#include "platform/Strings.h"
#include "rules/DocumentIO.h"
#include "rules/Preferences.h"
#include "rules/UserDefaults.h"

#include <QDebug>
#include <QFileInfo>

namespace ProfileFile {

bool read(const QString& path, RenameSettings* settings, QString* error)
{
    Plist::Document doc;
    if (!DocumentIO::read(path, &doc, error))
        return false;
    // A property list may hold an array or a plain value at its root; only a dictionary is taken,
    // and *settings stays untouched on refusal.
    if (doc.root.typeId() != QMetaType::QVariantMap) {
        if (error)
            *error = u"the file does not hold a profile"_qs;
        return false;
    }
    *settings = doc.root.toMap();
    return true;
}

bool write(const QString& path, const RenameSettings& settings, QString* error)
{
    Plist::Document doc;
    doc.root = settings;
    return DocumentIO::write(path, doc, error);
}

} // namespace ProfileFile

namespace {

// Clears a flag when the scope ends, however it ends.
struct LoadingScope {
    bool& flag;
    explicit LoadingScope(bool& f) : flag(f) { flag = true; }
    ~LoadingScope() { flag = false; }
};

} // namespace

// The references are kept, not copied, so all five objects must outlive the session.
ProfileSession::ProfileSession(RenameOptions& options, RuleChain& rules, const Preferences& prefs,
                               UserDefaults& defaults, Prompter& prompter)
    : m_options(options), m_rules(rules), m_prefs(prefs), m_defaults(defaults), m_prompter(prompter)
{
}

bool ProfileSession::applySettings(const RenameSettings& settings)
{
    // The flag stays up through the m_optionsReplaced callback and the alert, and drops on every
    // way out.
    LoadingScope loading(m_isProfileLoading);
    SettingsDictionary::ApplyReport report;
    const bool ok = SettingsDictionary::setSettings(m_options, settings, &report);
    // The callback runs whether or not setSettings succeeded, and before the alert, so listeners
    // have the new option state when the user reads the message.
    if (m_optionsReplaced)
        m_optionsReplaced(report);
    // Said once for the whole load: the user would otherwise take the kept
    // values for the stored ones.
    if (!report.skippedKeys.isEmpty())
        m_prompter.alert(zvText("LOADPROFILETITLE"), zvText("PROFILEVALUESKEPT").arg(report.skippedKeys.join(u", "_qs)),
                         Prompter::Style::Warning);
    return ok;
}

bool ProfileSession::setCurrentSettings(const QString& path)
{
    RenameSettings settings;
    QString error;
    bool ok = ProfileFile::read(path, &settings, &error);
    if (ok) {
        // Every version's profiles are readable; the stamp is only looked at.
        const QVariant stamp = settings.value(SettingsDictionary::AppVersionKey);
        Constants::isFileVersionMatch(stamp.typeId() == QMetaType::QString ? std::optional(stamp.toString())
                                                                           : std::nullopt);
        ok = applySettings(settings);
        if (!ok)
            error = u"the settings could not be applied"_qs;
    }
    // Reached by a failed read as well as a failed apply. m_currProfileFile keeps its old value,
    // and after a failed read the options are untouched too, because applySettings was not called.
    if (!ok) {
        qWarning().noquote() << "Error in setCurrentSettings :" << path << error;
        m_prompter.alert(zvText("LOADPROFILETITLE"), zvText("PROFILELOADFAILED").arg(path, error),
                         Prompter::Style::Critical);
        return false;
    }
    m_currProfileFile = path;
    return true;
}

// Neither alerts nor changes the current profile; each caller decides on both.
bool ProfileSession::writeCurrent(const QString& path, QString* error)
{
    return ProfileFile::write(path, SettingsDictionary::getCurrentSettings(m_options), error);
}

void ProfileSession::reportSaveFailure(const QString& path, const QString& error)
{
    qWarning().noquote() << "Error in saveProfile :" << path << error;
    m_prompter.alert(zvText("PROFILETITLE"), zvText("PROFILESAVEFAILEDAT").arg(path, error), Prompter::Style::Critical);
}

ProfileSession::SaveOutcome ProfileSession::saveProfile()
{
    // With no current profile there is no path to write to, so the caller has to ask for one;
    // nothing is reported as an error.
    if (m_currProfileFile.isEmpty())
        return SaveOutcome::NeedsSaveAs;
    QString error;
    if (!writeCurrent(m_currProfileFile, &error)) {
        reportSaveFailure(m_currProfileFile, error);
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

bool ProfileSession::saveAsProfile(const QString& path)
{
    QString error;
    if (!writeCurrent(path, &error)) {
        reportSaveFailure(path, error);
        return false;
    }
    m_currProfileFile = path;
    return true;
}

// Unlike saveAsProfile, this leaves the current profile as it is and hands the reason back without
// an alert.
bool ProfileSession::saveNewProfile(const QString& path, QString* error)
{
    return writeCurrent(path, error);
}

bool ProfileSession::autoSaveCurrentProfile()
{
    // Nothing to save counts as success; false means that a write failed and saveProfile has
    // already alerted.
    if (m_currProfileFile.isEmpty() || !m_prefs.automaticSaveCurrProfile)
        return true;
    return saveProfile() == SaveOutcome::Saved;
}

void ProfileSession::loadDefaultProfile()
{
    // Must come before the path is cleared, or there would be no file to save to. A failure is
    // alerted but does not stop the change.
    autoSaveCurrentProfile();
    m_currProfileFile.clear();
    // The stored name is emptied before restoreAtLaunch, which then passes over its profile branch
    // and applies the stored options. The rule chain is read again from the store as well.
    m_defaults.setLastProfile(QString());
    m_defaults.sync();
    restoreAtLaunch();
}

void ProfileSession::loadEmptyProfile()
{
    autoSaveCurrentProfile();
    // Read before the reset overwrites it, because the report below needs the earlier mode.
    const bool wasFiles = m_options.isFiles;
    m_options.resetToDefaults();
    MaskText::resetPhotoMask(m_options);
    MaskText::resetID3Mask(m_options);
    m_currProfileFile.clear();
    m_defaults.setLastProfile(QString());
    m_defaults.sync();
    // No settings dictionary is applied here, so the report is built by hand for the callback. The
    // rule chain is not touched.
    SettingsDictionary::ApplyReport report;
    report.modeChanged = !wasFiles;
    if (m_optionsReplaced)
        m_optionsReplaced(report);
}

void ProfileSession::restoreAtLaunch()
{
    // Read into a local chain, so that m_rules is replaced only when the stored one was readable.
    RuleChain chain;
    switch (m_defaults.lastRule(&chain)) {
    case UserDefaults::ChainState::Read:
        m_rules = std::move(chain);
        break;
    // The stored chain is removed as well, so that the next launch does not meet the same
    // unreadable data.
    case UserDefaults::ChainState::Unreadable:
        m_rules.clear();
        m_defaults.removeLastRule();
        m_defaults.sync();
        break;
    case UserDefaults::ChainState::Missing:
        // Nothing was stored, so the chain already in m_rules stays.
        break;
    }
    const QString last = m_defaults.lastProfile().value_or(QString());
    if (!last.isEmpty()) {
        // A profile deleted since (in the profile sheet, say) is no fault to
        // report; one that is there and cannot be read is.
        if (QFileInfo::exists(last) && setCurrentSettings(last))
            return;
        // The named profile is gone or unreadable: nothing is current, and the
        // option state of the last quit is the best there is.
        m_defaults.setLastProfile(QString());
        m_defaults.sync();
    }
    // Reached only when no profile was loaded, since a loaded one takes precedence; with nothing
    // stored, the options stay as they are.
    if (const auto settings = m_defaults.defaults())
        applySettings(*settings);
}

void ProfileSession::storeAtQuit()
{
    autoSaveCurrentProfile();
    // Stored even when a profile is current: if that file is gone at the next launch,
    // restoreAtLaunch falls back on these values.
    m_defaults.setDefaults(SettingsDictionary::getCurrentSettings(m_options));
    // Without a current profile the stored name is left alone; loadDefaultProfile and
    // loadEmptyProfile have already emptied it when they cleared the path.
    if (!m_currProfileFile.isEmpty())
        m_defaults.setLastProfile(m_currProfileFile);
    m_defaults.setLastRule(m_rules);
    m_defaults.sync();
}

namespace ProfileLibrary {

using namespace DocumentLibrary;

Messages messages()
{
    // The values follow the field order of Messages. Only the title is looked up here; the others
    // stay keys, and the last is an operation name for the log.
    return {zvText("PROFILETITLE"), "PROFILEENTERNEWNAME", "PROFILEINVALIDNAME",   "PROFILEOVERWRITECONFIRM",
            "PROFILESAVEDFAILED",   "PROFILESELECT",       "PROFILEDELETECONFIRM", "deleteProfile"};
}

QList<Row> list(const QString& profileFolder)
{
    return DocumentLibrary::list(profileFolder, ProfileFile::Extension);
}

bool loadProfile(ProfileSession& session, const QString& selectedPath, Prompter& prompter)
{
    if (selectedPath.isEmpty()) {
        prompter.alert(messages().title, zvText("PROFILESELECT"), Prompter::Style::Warning);
        return false;
    }
    // The result is not passed on: setCurrentSettings has already alerted on failure, so true says
    // only that a profile was selected.
    session.setCurrentSettings(selectedPath);
    return true;
}

DeleteOutcome deleteProfile(ProfileSession& session, const QString& selectedPath, Prompter& prompter)
{
    // With no selection, a refusal or a failed deletion the session is left unchanged.
    const DeleteOutcome outcome = remove(selectedPath, messages(), prompter);
    if (outcome == DeleteOutcome::Deleted)
        session.forgetCurrentProfile();
    return outcome;
}

namespace {
// Goes through saveNewProfile, so saving from the sheet does not change the current profile, and a
// failure is alerted once, by DocumentLibrary. The session is captured by reference, so the writer
// must not outlive it.
Writer sessionWriter(ProfileSession& session)
{
    return [&session](const QString& path, QString* error) { return session.saveNewProfile(path, error); };
}
} // namespace

SaveOutcome saveProfile(ProfileSession& session, const QString& profileFolder, const QString& name, Prompter& prompter,
                        QString* savedPath)
{
    return saveUnderName(profileFolder, name, ProfileFile::Extension, messages(), prompter, sessionWriter(session),
                         savedPath);
}

SaveOutcome saveAsProfile(ProfileSession& session, const QString& profileFolder, const QString& path,
                          Prompter& prompter, bool* reloadList)
{
    // true asks before replacing an existing file, whatever the panel that supplied the path has
    // done.
    const SaveOutcome outcome = saveToPath(path, true, messages(), prompter, sessionWriter(session));
    // Set for every outcome, so a caller need not initialise it; a file saved outside the profile
    // folder would not appear in the list and asks for no reload.
    if (reloadList)
        *reloadList = outcome == SaveOutcome::Saved && isInFolder(path, profileFolder);
    return outcome;
}

} // namespace ProfileLibrary
