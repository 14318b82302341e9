/*
 * Checks how a set of preferences and its property list file stay in step. The loading tests start
 * from defaults under "/app", let PreferencesFile::load create, merge or replace the file in a
 * temporary folder, and compare the value in memory with the keys on disk. The sheet tests edit
 * the same Preferences object that a PreferencesSheetSession was opened on, then cancel or apply,
 * so the session has to exist before the edits. The last test leaves the temporary folders and
 * works on the application folder inside the test's private home.
 */
#include "RulesTestSupport.h"

#include "TestEnv.h"
#include "TestNames.h"
#include "platform/ScriptedPrompter.h"
#include "rules/AppFolder.h"
#include "rules/DocumentIO.h"
#include "rules/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace rulestest;

namespace {

// Reads the file through DocumentIO instead of PreferencesFile, so the tests see the raw stored
// values with their types, before any default is merged in. A root that is no dictionary comes
// back as an empty map.
QVariantMap storedMap(const QString& path)
{
    Plist::Document doc;
    EXPECT_TRUE(DocumentIO::read(path, &doc, nullptr));
    return doc.root.toMap();
}

QByteArray preferencesFile(const QVariantMap& map)
{
    return xmlOf(map);
}

} // namespace

TEST(Preferences, FirstStartWritesTheDefaults)
{
    QTemporaryDir dir;
    const QString file = PreferencesFile::pathIn(dir.path());
    Preferences prefs = Preferences::defaults(u"/app"_qs);
    EXPECT_EQ(PreferencesFile::load(file, prefs), PreferencesFile::LoadOutcome::Created);
    const QVariantMap m = storedMap(file);
    // The exact size also rules out any key beyond the six checked below.
    EXPECT_EQ(m.size(), 6);
    EXPECT_EQ(m.value(u"defaultLogFolderPath"_qs), QVariant(u"/app/Logs"_qs));
    EXPECT_EQ(m.value(u"defaultProfileFolderPath"_qs), QVariant(u"/app/Profiles"_qs));
    EXPECT_EQ(m.value(u"defaultRulesFolderPath"_qs), QVariant(u"/app/Rules"_qs));
    // This flag is stored as the text "0", the two flags below as real booleans. A QVariant
    // holding text does not equal one holding a boolean, so the comparisons pin the stored form
    // too.
    EXPECT_EQ(m.value(u"automaticSaveCurrProfile"_qs), QVariant(u"0"_qs));
    EXPECT_EQ(m.value(u"isShowHubIcon"_qs), QVariant(true));
    EXPECT_EQ(m.value(u"isShowImagePreview"_qs), QVariant(true));
}

namespace {

// One stored dictionary and its effect: expect turns a copy of the defaults into the result wanted
// after loading. An empty expect means that the stored value is ignored or equals the default.
struct KeyCase {
    const char* name;
    QVariantMap stored;
    std::function<void(Preferences&)> expect;
};

class PreferencesKey : public ::testing::TestWithParam<KeyCase> { };

} // namespace

TEST_P(PreferencesKey, EachKeyPresentOverridesItsDefault)
{
    const KeyCase& c = GetParam();
    QTemporaryDir dir;
    const QString file = PreferencesFile::pathIn(dir.path());
    ASSERT_TRUE(zvtest::writeFile(file, preferencesFile(c.stored)));
    Preferences prefs = Preferences::defaults(u"/app"_qs);
    // The copy is taken before loading. Comparing whole objects afterwards shows both that the
    // stored key took effect and that no other field moved.
    Preferences expected = prefs;
    c.expect(expected);
    EXPECT_EQ(PreferencesFile::load(file, prefs), PreferencesFile::LoadOutcome::Loaded);
    EXPECT_TRUE(prefs == expected);
}

// Flags are accepted as booleans or as text: "1" turns automatic saving on and "No" turns the
// preview off. A value of the wrong type, a relative or empty folder and an unknown key leave the
// defaults alone, yet the load still counts as Loaded.
INSTANTIATE_TEST_SUITE_P(
    , PreferencesKey,
    ::testing::ValuesIn(std::vector<KeyCase>{
        {"only the hub icon", {{u"isShowHubIcon"_qs, false}}, [](Preferences& p) { p.isShowHubIcon = false; }},
        {"automatic saving as text 1",
         {{u"automaticSaveCurrProfile"_qs, u"1"_qs}},
         [](Preferences& p) { p.automaticSaveCurrProfile = true; }},
        {"automatic saving as text 0", {{u"automaticSaveCurrProfile"_qs, u"0"_qs}}, [](Preferences&) {}},
        {"automatic saving as boolean false", {{u"automaticSaveCurrProfile"_qs, false}}, [](Preferences&) {}},
        {"image preview as text No",
         {{u"isShowImagePreview"_qs, u"No"_qs}},
         [](Preferences& p) { p.isShowImagePreview = false; }},
        {"an absolute folder",
         {{u"defaultLogFolderPath"_qs, u"/data/logs"_qs}},
         [](Preferences& p) { p.defaultLogFolderPath = u"/data/logs"_qs; }},
        {"a relative folder is refused", {{u"defaultLogFolderPath"_qs, u"logs"_qs}}, [](Preferences&) {}},
        {"an empty folder is refused", {{u"defaultRulesFolderPath"_qs, u""_qs}}, [](Preferences&) {}},
        {"a folder that is no text", {{u"defaultProfileFolderPath"_qs, qint64(3)}}, [](Preferences&) {}},
        {"a flag that is a list", {{u"isShowHubIcon"_qs, QVariantList{}}}, [](Preferences&) {}},
        {"unknown keys", {{u"somethingElse"_qs, u"1"_qs}}, [](Preferences&) {}},
    }),
    zvtest::RowName());

namespace {

// Bytes that cannot serve as a preferences file, either because they do not parse or because their
// root is no dictionary.
struct UnreadableCase {
    const char* name;
    QByteArray content;
};

class PreferencesUnreadable : public ::testing::TestWithParam<UnreadableCase> { };

} // namespace

TEST_P(PreferencesUnreadable, UnreadableFileIsReplacedByTheCurrentValues)
{
    const QByteArray& content = GetParam().content;
    QTemporaryDir dir;
    const QString file = PreferencesFile::pathIn(dir.path());
    ASSERT_TRUE(zvtest::writeFile(file, content));
    Preferences prefs = Preferences::defaults(u"/app"_qs);
    // The default is true. With false in memory, the rewritten file shows whether the current
    // values or fresh defaults were saved.
    prefs.isShowHubIcon = false;
    EXPECT_EQ(PreferencesFile::load(file, prefs), PreferencesFile::LoadOutcome::Created);
    EXPECT_EQ(storedMap(file).value(u"isShowHubIcon"_qs), QVariant(false));
}

// The list case is well-formed XML with the wrong root type, so it gets past the parser and has to
// be turned down by its structure.
INSTANTIATE_TEST_SUITE_P(, PreferencesUnreadable,
                         ::testing::ValuesIn(std::vector<UnreadableCase>{
                             {"garbage", QByteArray("garbage")},
                             {"empty", QByteArray()},
                             {"a list", xmlOf(QVariantList{})},
                         }),
                         zvtest::RowName());

// A folder where the file should be: nothing can be written, and that is only logged.
TEST(Preferences, AFolderInTheWayOfTheFileIsOnlyLogged)
{
    QTemporaryDir dir;
    const QString file = PreferencesFile::pathIn(dir.path());
    ASSERT_TRUE(QDir().mkpath(file));
    Preferences prefs = Preferences::defaults(u"/app"_qs);
    EXPECT_EQ(PreferencesFile::load(file, prefs), PreferencesFile::LoadOutcome::Unusable);
}

TEST(Preferences, SheetCancelRestoresTheValuesOfItsOpening)
{
    QTemporaryDir dir;
    const QString file = PreferencesFile::pathIn(dir.path());
    Preferences prefs = Preferences::defaults(u"/app"_qs);
    PreferencesFile::load(file, prefs);
    prefs.isShowHubIcon = false; // hidden since the last save: not in the file
    // Taken after the hub icon was hidden, so it differs from the file. Restoring from the file
    // instead of from memory would bring the icon back and fail the comparison below.
    const Preferences atOpening = prefs;
    const QByteArray fileBefore = zvtest::readFile(file);

    // The session remembers the values it finds here; the edits that follow go straight into
    // prefs, as a sheet's controls would make them.
    PreferencesSheetSession sheet(prefs, file);
    prefs.defaultLogFolderPath = u"/elsewhere"_qs;
    prefs.automaticSaveCurrProfile = true;
    prefs.isShowImagePreview = false;
    sheet.cancel();
    EXPECT_TRUE(prefs == atOpening);
    // Cancelling is a matter of memory only: even the unsaved hub icon change must not reach the
    // file.
    EXPECT_EQ(zvtest::readFile(file), fileBefore);
}

TEST(Preferences, SheetApplySavesOnlyAbsoluteFolders)
{
    QTemporaryDir dir;
    const QString file = PreferencesFile::pathIn(dir.path());
    Preferences prefs = Preferences::defaults(u"/app"_qs);
    PreferencesFile::load(file, prefs);
    const QByteArray fileBefore = zvtest::readFile(file);
    ScriptedPrompter prompter;
    PreferencesSheetSession sheet(prefs, file);

    prefs.defaultRulesFolderPath = u"relative/rules"_qs;
    // One relative folder refuses the whole apply: one alert is shown and nothing is written.
    EXPECT_FALSE(sheet.apply(prompter));
    EXPECT_EQ(prompter.alertCount(), 1);
    EXPECT_EQ(zvtest::readFile(file), fileBefore);

    prefs.defaultRulesFolderPath = u"/data/rules"_qs;
    prefs.isShowHubIcon = false;
    prefs.automaticSaveCurrProfile = true;
    // The same session can apply again once the folder is absolute, so a refusal does not end it.
    EXPECT_TRUE(sheet.apply(prompter));
    const QVariantMap m = storedMap(file);
    EXPECT_EQ(m.value(u"defaultRulesFolderPath"_qs), QVariant(u"/data/rules"_qs));
    EXPECT_EQ(m.value(u"isShowHubIcon"_qs), QVariant(false));
    EXPECT_EQ(m.value(u"automaticSaveCurrProfile"_qs), QVariant(u"1"_qs));

    // A failed write is reported and keeps the sheet open.
    QTemporaryDir other;
    // A folder with the name of the file makes the write fail although the values themselves pass
    // the check.
    const QString blocked = other.filePath(u"preferences.plist"_qs);
    ASSERT_TRUE(QDir().mkpath(blocked));
    PreferencesSheetSession failing(prefs, blocked);
    EXPECT_FALSE(failing.apply(prompter));
    // The prompter is shared by both sessions, so the count adds up: one alert for the relative
    // folder and one for the failed write.
    EXPECT_EQ(prompter.alertCount(), 2);
}

TEST(AppFolder, CreatesTheApplicationFolders)
{
    const QString app = AppFolder::path();
    // Has to stop the test before createFolders runs, or folders could be made outside the private
    // home.
    ASSERT_TRUE(app.startsWith(zvtest::homeDir())) << app.toStdString(); // the test's private home
    EXPECT_TRUE(app.endsWith(u"/Talverin/Zorvane4"_qs));
    QString error;
    ASSERT_TRUE(AppFolder::createFolders(&error)) << error.toStdString();
    for (const char* sub : {"Logs", "Profiles", "Rules"})
        EXPECT_TRUE(QFileInfo(app + u'/' + QLatin1String(sub)).isDir()) << sub;
    EXPECT_TRUE(AppFolder::createFolders(&error)); // existing folders are fine
    const Preferences prefs = Preferences::defaults(app);
    EXPECT_EQ(prefs.defaultRulesFolderPath, app + u"/Rules"_qs);
}
