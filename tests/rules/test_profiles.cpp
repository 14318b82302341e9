/*
 * Runs ProfileSession and the ProfileLibrary functions on real files in a temporary folder and on
 * the stored user defaults. The fixture owns the options, the rule chain and the preferences; the
 * session works on these same objects, so a test edits a member directly and the next save writes
 * it. A load that succeeds replaces the options and calls the handler, which keeps a count and the
 * last report. The scripted prompter supplies answers and records the alerts. What is stored
 * outlives one UserDefaults object, so tests clear it before and after and often read it back
 * through a new one.
 */
#include "RulesTestSupport.h"

#include "TestEnv.h"
#include "TestNames.h"
#include "engine/Constants.h"
#include "platform/ScriptedPrompter.h"
#include "platform/Strings.h"
#include "rules/Preferences.h"
#include "rules/ProfileSession.h"
#include "rules/RuleFile.h"
#include "rules/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace rulestest;
using DocumentLibrary::SaveOutcome;

namespace {

// The custom date is set to a fixed sample, so that two states made at different moments are equal
// in it.
RenameOptions defaultOptions()
{
    RenameOptions o;
    o.resetToDefaults();
    o.dateTimeCustomDate = sampleDate();
    return o;
}

// Flags and numbers in a rule are texts here, as in "1" and "4". A chain with real numbers might
// not compare equal after being stored and read.
RuleChain sampleChain()
{
    return {RuleDictionary{{u"rule"_qs, u"General"_qs},
                           {u"type"_qs, u"General"_qs},
                           {u"isActive"_qs, u"1"_qs},
                           {u"generalOptionIndex"_qs, u"4"_qs}}};
}

// The state an application controller owns, with a session on it. The user
// defaults are the application's own store (in the test's private home).
struct ProfileFixture : ::testing::Test {
    QTemporaryDir dir;
    RenameOptions options = defaultOptions();
    RuleChain rules;
    Preferences prefs;
    UserDefaults defaults;
    ScriptedPrompter prompter;
    // Declared after the five members it is given. Members are built in the order of declaration
    // and destroyed in reverse, so the session starts after them and ends before them.
    ProfileSession session{options, rules, prefs, defaults, prompter};
    // Tells whether a load really replaced the options. Tests that load a profile as preparation
    // set it back to 0 before the step they check.
    int replacedCount = 0;
    SettingsDictionary::ApplyReport lastReport;

    void SetUp() override
    {
        defaults.settings().clear();
        // The handler belongs to this session. Loads through another session made inside a test
        // neither raise the count nor fill the report.
        session.setOptionsReplacedHandler([this](const SettingsDictionary::ApplyReport& r) {
            ++replacedCount;
            lastReport = r;
        });
    }
    void TearDown() override { defaults.settings().clear(); }

    QString path(const QString& name) const { return dir.filePath(name); }

    // A profile file holding the given option state.
    QString writeProfile(const QString& name, const RenameOptions& state)
    {
        // Written without the session, so the file does not become the current profile and the
        // prompter records nothing.
        const QString p = path(name);
        EXPECT_TRUE(ProfileFile::write(p, SettingsDictionary::getCurrentSettings(state), nullptr));
        return p;
    }
};

// The prefix serves as a marker: from its text a test can tell which file or store the loaded
// state came from.
RenameOptions stateWithPrefix(const QString& prefix)
{
    RenameOptions o = defaultOptions();
    o.prefixSuffixPrefix = prefix;
    return o;
}

} // namespace

TEST_F(ProfileFixture, SavedProfileLoadsBackTheSameState)
{
    options = variedOptions();
    const QString file = path(u"varied.zvprofile"_qs);
    ASSERT_TRUE(session.saveAsProfile(file));
    EXPECT_EQ(session.currProfileFile(), file);

    RenameSettings stored;
    ASSERT_TRUE(ProfileFile::read(file, &stored, nullptr));
    EXPECT_EQ(stored.value(u"appVersion"_qs), QVariant(Constants::appVersion()));
    // The profile is stored as XML text, which the cases with cut or replaced bytes further down
    // build on.
    EXPECT_TRUE(zvtest::readFile(file).startsWith("<?xml"));

    const RenameOptions varied = options;
    // The options are set back before the second session loads, so the varied values can come only
    // from the file.
    options = defaultOptions();
    ProfileSession other(options, rules, prefs, defaults, prompter);
    ASSERT_TRUE(other.setCurrentSettings(file));
    EXPECT_EQ(differingKeys(options, varied), QStringList());
    EXPECT_EQ(other.currProfileFile(), file);
    // The loading mark must be off again once the load has returned.
    EXPECT_FALSE(other.isProfileLoading());
    EXPECT_EQ(prompter.shown().size(), 0);
}

// A profile that cannot be read is never made current, so that automatic
// saving cannot write over it later.
namespace {

// A file that is no readable profile, made from the bytes of a valid one.
struct UnreadableCase {
    // The label also becomes the name of the bad file. The function gets the bytes of a valid
    // profile, which the truncated case cuts in half and the others ignore.
    const char* name;
    std::function<void(const QString& path, const QByteArray& valid)> make;
};

// ASSERT_TRUE contains a plain return, so it needs a function that returns nothing. A failure ends
// this helper but not the test that called it.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(zvtest::writeFile(path, bytes));
}

// Besides broken contents the table has paths that are no regular file: nothing at all, a pipe and
// a folder. Opening a pipe for reading normally waits for a writer, so a load that does not look
// at the kind of file first would hang the test.
const std::vector<UnreadableCase> unreadableProfiles = {
    {"empty", [](const QString& p, const QByteArray&) { writeBytes(p, QByteArray()); }},
    {"truncated", [](const QString& p, const QByteArray& valid) { writeBytes(p, valid.left(valid.size() / 2)); }},
    {"plain text", [](const QString& p, const QByteArray&) { writeBytes(p, "selectedTab=4\n"); }},
    {"a list instead of a dictionary",
     [](const QString& p, const QByteArray&) { writeBytes(p, xmlOf(QVariantList{u"selectedTab"_qs})); }},
    {"a text instead of a dictionary",
     [](const QString& p, const QByteArray&) { writeBytes(p, xmlOf(u"settings"_qs)); }},
    {"deleted", [](const QString&, const QByteArray&) {}},
    {"pipe", [](const QString& p, const QByteArray&) { ASSERT_EQ(mkfifo(QFile::encodeName(p).constData(), 0600), 0); }},
    {"folder", [](const QString& p, const QByteArray&) { ASSERT_TRUE(QDir().mkpath(p)); }},
    {"shared values spelled out past the budget",
     [](const QString& p, const QByteArray&) { writeBytes(p, spelledOutProfile()); }},
    {"past the size that is read",
     [](const QString& p, const QByteArray&) { writeBytes(p, oversizedXml("<dict><key>padding</key>", "</dict>")); }},
};

struct UnreadableProfile : ProfileFixture, ::testing::WithParamInterface<UnreadableCase> { };

} // namespace

// A profile that cannot be read is never made current, so that automatic
// saving cannot write over it later.
TEST_P(UnreadableProfile, UnreadableProfileChangesNothing)
{
    const UnreadableCase& c = GetParam();
    const QString good = writeProfile(u"good.zvprofile"_qs, stateWithPrefix(u"good"_qs));
    const QString bad = path(QString::fromLatin1(c.name) + u".zvprofile"_qs);
    c.make(bad, zvtest::readFile(good));

    // With automatic saving on, a wrong current profile would do visible damage: the next
    // automatic save would write over the bad file.
    prefs.automaticSaveCurrProfile = true;
    ASSERT_TRUE(session.setCurrentSettings(good));
    // The edit makes the options differ from the good file. A load that reset them, or read the
    // good file again, would be noticed, and the later save has something new to write.
    options.prefixSuffixPrefix = u"edited"_qs;
    const RenameOptions before = options;
    // False for the deleted file, the pipe and the folder. Their bytes are neither read here nor
    // compared later.
    const bool isFile = QFileInfo(bad).isFile(); // never open the FIFO for reading here
    const QByteArray badBytes = isFile ? zvtest::readFile(bad) : QByteArray();
    // Both records are cleared after the good profile was loaded, so the checks below count the
    // failed load alone.
    prompter.clear();
    replacedCount = 0;
    EXPECT_FALSE(session.setCurrentSettings(bad));
    EXPECT_EQ(session.currProfileFile(), good);
    EXPECT_TRUE(options == before);
    EXPECT_EQ(replacedCount, 0);
    // Must hold before the first alert is looked at, because the next line takes it by index.
    ASSERT_EQ(prompter.alertCount(), 1);
    EXPECT_EQ(prompter.shown()[0].title, zvText("LOADPROFILETITLE"));
    // Automatic saving goes to the profile that is still current.
    EXPECT_TRUE(session.autoSaveCurrentProfile());
    if (isFile) {
        EXPECT_EQ(zvtest::readFile(bad), badBytes);
    }
    // The edited prefix in the good file proves where the automatic save went.
    RenameSettings saved;
    ASSERT_TRUE(ProfileFile::read(good, &saved, nullptr));
    EXPECT_EQ(saved.value(u"prefixSuffixPrefix"_qs), QVariant(u"edited"_qs));
}

INSTANTIATE_TEST_SUITE_P(, UnreadableProfile, ::testing::ValuesIn(unreadableProfiles), zvtest::RowName());

TEST_F(ProfileFixture, ProfileWithBadValuesLoadsItsGoodOnes)
{
    RenameSettings s = SettingsDictionary::getCurrentSettings(stateWithPrefix(u"mostly good"_qs));
    // Two known keys get values that must be refused: a broken archive, and tab 99 where 9 is the
    // last one allowed. The third key is unknown and must be ignored without being reported.
    s.insert(u"photoMetaDataList"_qs, hostileArchives()[4].data);
    s.insert(u"selectedTab"_qs, u"99"_qs);
    s.insert(u"unknownKey"_qs, u"x"_qs);
    const QString file = path(u"mixed.zvprofile"_qs);
    ASSERT_TRUE(ProfileFile::write(file, s, nullptr));
    // Both refused options start with values of their own, so the test can tell a kept value from
    // one reset to its default.
    options.photoMetaDataList = sampleFields();
    options.selectedTab = 3;
    ASSERT_TRUE(session.setCurrentSettings(file));
    EXPECT_EQ(options.prefixSuffixPrefix, u"mostly good"_qs);
    EXPECT_EQ(options.photoMetaDataList, sampleFields());
    EXPECT_EQ(options.selectedTab, 3);
    // The whole list is compared, so the order counts and the unknown key must not appear in it.
    EXPECT_EQ(lastReport.skippedKeys, (QStringList{u"photoMetaDataList"_qs, u"selectedTab"_qs}));
}

namespace {
// Where a load of the whole option state comes from.
enum class StateSource { ProfileFile, Defaults };
struct KeptValues : ProfileFixture, ::testing::WithParamInterface<StateSource> { };
} // namespace

// Values refused at a load are told once, by name: the user would otherwise take
// the kept values for the stored ones.
TEST_P(KeptValues, ValuesKeptAtALoadAreReportedOnceByName)
{
    RenameSettings s = SettingsDictionary::getCurrentSettings(stateWithPrefix(u"good"_qs));
    s.insert(u"selectedTab"_qs, u"99"_qs);
    // A list where a text belongs. Together with tab 99 this covers a wrong type and a number out
    // of range.
    s.insert(u"prefixSuffixSuffix"_qs, QVariantList{u"not a text"_qs});
    // The same settings arrive by two ways, an opened profile and the restore at launch. Both must
    // end in the same single message.
    if (GetParam() == StateSource::ProfileFile) {
        const QString file = path(u"kept.zvprofile"_qs);
        ASSERT_TRUE(ProfileFile::write(file, s, nullptr));
        ASSERT_TRUE(session.setCurrentSettings(file));
    } else {
        defaults.setDefaults(s);
        session.restoreAtLaunch();
    }
    EXPECT_EQ(options.prefixSuffixPrefix, u"good"_qs);
    ASSERT_EQ(prompter.alertCount(), 1);
    // Two refused values share one alert. Their names stand in alphabetical order, although
    // selectedTab was changed first.
    EXPECT_EQ(prompter.shown()[0].message, zvText("PROFILEVALUESKEPT").arg(u"prefixSuffixSuffix, selectedTab"_qs));
}

INSTANTIATE_TEST_SUITE_P(, KeptValues, ::testing::Values(StateSource::ProfileFile, StateSource::Defaults),
                         [](const auto& info) {
                             return info.param == StateSource::ProfileFile ? "ProfileFile" : "Defaults";
                         });

TEST_F(ProfileFixture, SavingWritesAtomicallyAndReportsFailures)
{
    // Without a current profile there is no file to write, and the caller has to ask for one. This
    // raises no alert: the count of 2 further down, taken without a reset, belongs to the two
    // failed saves.
    EXPECT_EQ(session.saveProfile(), ProfileSession::SaveOutcome::NeedsSaveAs);

    const QString current = writeProfile(u"current.zvprofile"_qs, stateWithPrefix(u"on disk"_qs));
    ASSERT_TRUE(session.setCurrentSettings(current));
    options.prefixSuffixPrefix = u"changed"_qs;
    EXPECT_EQ(session.saveProfile(), ProfileSession::SaveOutcome::Saved);
    RenameSettings saved;
    ASSERT_TRUE(ProfileFile::read(current, &saved, nullptr));
    EXPECT_EQ(saved, SettingsDictionary::getCurrentSettings(options));

    // Taken after the successful save, so the comparison below is with the newest good contents
    // and not with the file as first written.
    const QByteArray onDisk = zvtest::readFile(current);
    const QString other = writeProfile(u"other.zvprofile"_qs, stateWithPrefix(u"other"_qs));
    const QByteArray otherBytes = zvtest::readFile(other);
    options.prefixSuffixPrefix = u"not written"_qs;
    {
        // A profile is far larger than this limit, so both ways of saving fail while writing. The
        // inner braces end the life of the limit object before the files are read again.
        const ScopedFileSizeLimit limit(64);
        EXPECT_EQ(session.saveProfile(), ProfileSession::SaveOutcome::Failed);
        EXPECT_FALSE(session.saveAsProfile(other));
    }
    // Both files must keep their old bytes in full. A save that emptied the target before writing
    // would lose them here.
    EXPECT_EQ(zvtest::readFile(current), onDisk);
    EXPECT_EQ(zvtest::readFile(other), otherBytes);
    EXPECT_EQ(session.currProfileFile(), current); // a failed Save As makes nothing current
    EXPECT_EQ(prompter.alertCount(), 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left behind
}

namespace {

// Whether automatic saving is on.
struct AutomaticSaving : ProfileFixture, ::testing::WithParamInterface<bool> { };

} // namespace

TEST_P(AutomaticSaving, AutomaticSavingBeforeTheDefaultProfile)
{
    const bool automatic = GetParam();
    prefs.automaticSaveCurrProfile = automatic;
    // Three states with different prefixes are in play: "last quit" in the defaults, "on disk" in
    // the file and "edited" in memory. The prefix found at the end names its source.
    defaults.setDefaults(SettingsDictionary::getCurrentSettings(stateWithPrefix(u"last quit"_qs)));
    defaults.setLastRule(sampleChain());
    const QString current = writeProfile(u"current.zvprofile"_qs, stateWithPrefix(u"on disk"_qs));
    ASSERT_TRUE(session.setCurrentSettings(current));
    options.prefixSuffixPrefix = u"edited"_qs;
    // Emptied so that the sample chain at the end has to come from the stored last rule.
    rules.clear();

    // The automatic save has to come before the defaults are loaded over the options. In the other
    // order the current file would receive "last quit" instead of "edited".
    session.loadDefaultProfile();
    RenameSettings saved;
    ASSERT_TRUE(ProfileFile::read(current, &saved, nullptr));
    EXPECT_EQ(saved.value(u"prefixSuffixPrefix"_qs), QVariant(automatic ? u"edited"_qs : u"on disk"_qs));
    EXPECT_TRUE(session.currProfileFile().isEmpty());
    // The last profile is stored as an empty text and not removed. A missing key would give an
    // empty optional, which is not equal to this.
    EXPECT_EQ(defaults.lastProfile(), std::optional<QString>(QString()));
    EXPECT_EQ(options.prefixSuffixPrefix, u"last quit"_qs);
    EXPECT_EQ(rules, sampleChain());
}

INSTANTIATE_TEST_SUITE_P(, AutomaticSaving, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "on" : "off"); });

TEST_F(ProfileFixture, OpeningAnotherProfileNeverWritesTheCurrentOne)
{
    // Automatic saving is on, yet opening a profile does not trigger it, unlike going to the
    // default or the empty profile. The edit is dropped and the first file keeps its bytes.
    prefs.automaticSaveCurrProfile = true;
    const QString first = writeProfile(u"first.zvprofile"_qs, stateWithPrefix(u"first"_qs));
    const QString second = writeProfile(u"second.zvprofile"_qs, stateWithPrefix(u"second"_qs));
    ASSERT_TRUE(session.setCurrentSettings(first));
    options.prefixSuffixPrefix = u"edited"_qs;
    const QByteArray firstBytes = zvtest::readFile(first);
    ASSERT_TRUE(session.setCurrentSettings(second));
    EXPECT_EQ(zvtest::readFile(first), firstBytes);
    EXPECT_EQ(options.prefixSuffixPrefix, u"second"_qs);
}

TEST_F(ProfileFixture, EmptyProfileResetsEverything)
{
    prefs.automaticSaveCurrProfile = true;
    const QString current = writeProfile(u"current.zvprofile"_qs, stateWithPrefix(u"on disk"_qs));
    ASSERT_TRUE(session.setCurrentSettings(current));
    options = variedOptions();
    // A copy is needed because the reset overwrites the options, while the file must hold the
    // prefix from before it.
    const RenameOptions beforeReset = options;
    replacedCount = 0;
    session.loadEmptyProfile();

    RenameSettings saved;
    ASSERT_TRUE(ProfileFile::read(current, &saved, nullptr));
    EXPECT_EQ(saved.value(u"prefixSuffixPrefix"_qs), QVariant(beforeReset.prefixSuffixPrefix));
    RenameOptions expected;
    expected.resetToDefaults();
    // Takes the date from the result, which leaves this one member out of the comparison.
    expected.dateTimeCustomDate = options.dateTimeCustomDate;
    EXPECT_TRUE(options == expected) << differingKeys(options, expected).join(u","_qs).toStdString();
    // Asks for a null text, which is stricter than an empty one: in Qt an empty text need not be
    // null.
    EXPECT_TRUE(options.renameFile.isNull());
    EXPECT_TRUE(options.photoRenamingMask.isEmpty());
    EXPECT_EQ(options.photoExtensions, RenameOptions::defaultPhotoExtensions());
    EXPECT_TRUE(session.currProfileFile().isEmpty());
    EXPECT_EQ(defaults.lastProfile(), std::optional<QString>(QString()));
    EXPECT_EQ(replacedCount, 1);
    EXPECT_TRUE(lastReport.modeChanged); // the varied state was in folders mode
}

namespace {

// A "LASTPROFILE" value: none, a readable profile, "", a deleted file or one
// that is there and cannot be read.
enum class Stored { None, Profile, Empty, Deleted, Damaged };

// The first two values describe what is stored before the launch, the others what must hold after
// it. The expected prefix tells whether the profile, the defaults or neither supplied the options.
struct RestoreCase {
    const char* name;
    Stored lastProfile;
    bool storeDefaults;
    QString expectedPrefix;
    Stored expectedCurrent; // None stands for "" here
    Stored expectedLastProfile;
    int alerts;
};

const QString defaultsState = u"from DEFAULTS"_qs;

struct LaunchRestore : ProfileFixture, ::testing::WithParamInterface<RestoreCase> {
    QString profile;
    // The profile path must be set before this is asked for a readable profile. Having no value
    // means that the key is missing, which is different from an empty text.
    std::optional<QString> value(Stored s) const
    {
        switch (s) {
        case Stored::None:
            return std::nullopt;
        case Stored::Profile:
            return profile;
        case Stored::Empty:
            return u""_qs;
        case Stored::Deleted:
            return path(u"deleted.zvprofile"_qs);
        case Stored::Damaged:
            return path(u"damaged.zvprofile"_qs);
        }
        return std::nullopt;
    }
};

} // namespace

// What the launch restores, by what the user defaults hold.
TEST_P(LaunchRestore, LaunchRestoreOrder)
{
    const RestoreCase& c = GetParam();
    profile = writeProfile(u"last.zvprofile"_qs, stateWithPrefix(u"from profile"_qs));
    // The damaged file is written for each case, whether used or not. The path of the deleted one
    // is never created.
    ASSERT_TRUE(zvtest::writeFile(*value(Stored::Damaged), spelledOutProfile()));
    defaults.settings().clear();
    // The case without a last profile leaves the key out altogether, while the empty case stores
    // "".
    if (const auto last = value(c.lastProfile))
        defaults.setLastProfile(*last);
    if (c.storeDefaults)
        defaults.setDefaults(SettingsDictionary::getCurrentSettings(stateWithPrefix(defaultsState)));
    defaults.sync();
    options = defaultOptions();
    prompter.clear();
    // Made after the options and the defaults are prepared, as a launch would find them. It starts
    // without a current profile, so any path it reports comes from the restore.
    ProfileSession launch(options, rules, prefs, defaults, prompter);
    launch.restoreAtLaunch();
    EXPECT_EQ(options.prefixSuffixPrefix, c.expectedPrefix);
    EXPECT_EQ(launch.currProfileFile(), value(c.expectedCurrent).value_or(u""_qs));
    // Compared as optionals, so a missing key must stay missing while a path that could not be
    // loaded must become "". Otherwise the next launch would try the same bad path again.
    EXPECT_EQ(defaults.lastProfile(), value(c.expectedLastProfile));
    EXPECT_EQ(prompter.alertCount(), c.alerts);
}

INSTANTIATE_TEST_SUITE_P(
    , LaunchRestore,
    ::testing::ValuesIn(std::vector<RestoreCase>{
        {"nothing stored", Stored::None, false, u""_qs, Stored::None, Stored::None, 0},
        {"only DEFAULTS", Stored::None, true, defaultsState, Stored::None, Stored::None, 0},
        {"a last profile wins over DEFAULTS", Stored::Profile, true, u"from profile"_qs, Stored::Profile,
         Stored::Profile, 0},
        {"an empty last profile: DEFAULTS", Stored::Empty, true, defaultsState, Stored::None, Stored::Empty, 0},
        // Deleted in the profile sheet, say: nothing to tell.
        {"a deleted last profile: DEFAULTS", Stored::Deleted, true, defaultsState, Stored::None, Stored::Empty, 0},
        {"a damaged last profile: reported, DEFAULTS", Stored::Damaged, true, defaultsState, Stored::None,
         Stored::Empty, 1},
    }),
    zvtest::RowName());

namespace {

// Differs from the sample chain and from an empty one, so the three possible results, kept,
// restored and emptied, can be told apart.
const RuleChain previousChain = {RuleDictionary{{u"rule"_qs, u"ID3"_qs}, {u"type"_qs, u"ID3Tag"_qs}}};

// The stored last rule is the same serialized text a rule file holds, so the serializer of rule
// files makes it here.
QString storedSampleChain()
{
    QByteArray stored;
    EXPECT_TRUE(RuleFile::serialize(sampleChain(), &stored, nullptr));
    return QString::fromUtf8(stored);
}

// Functions and not finished values: the stored text is built while the test runs, so the check
// inside the sample function counts for that test.
struct LastRuleCase {
    const char* name;
    std::function<std::optional<QString>()> stored; // LASTRULE as stored text
    std::function<RuleChain()> expected;
    bool keyRemains;
};

struct LastRuleRestore : ProfileFixture, ::testing::WithParamInterface<LastRuleCase> { };

} // namespace

TEST_P(LastRuleRestore, LaunchRestoresTheRuleChain)
{
    // A missing key leaves the chain in memory alone. A key that cannot be read empties the chain
    // and is removed, so the next launch finds nothing to stumble over.
    const LastRuleCase& c = GetParam();
    const RuleChain previous = previousChain;
    const std::optional<QString> stored = c.stored();
    const RuleChain expected = c.expected();
    defaults.settings().clear();
    // Written directly under the key, because setLastRule takes a chain and could not store the
    // broken texts.
    if (stored)
        defaults.settings().setValue(UserDefaults::LastRuleKey, *stored);
    rules = previous;
    session.restoreAtLaunch();
    EXPECT_EQ(rules, expected);
    // A new object looks at the store, so the check covers what a later launch would find.
    UserDefaults reread;
    EXPECT_EQ(reread.settings().contains(UserDefaults::LastRuleKey), c.keyRemains);
}

INSTANTIATE_TEST_SUITE_P(
    , LastRuleRestore,
    ::testing::ValuesIn(std::vector<LastRuleCase>{
        {"missing: the chain stays", [] { return std::optional<QString>(); }, [] { return previousChain; }, false},
        {"stored", [] { return std::optional<QString>(storedSampleChain()); }, [] { return sampleChain(); }, true},
        {"not a chain: empty, and the key goes", [] { return std::optional<QString>(u"<plist><dict/></plist>"_qs); },
         [] { return RuleChain(); }, false},
        {"garbage: empty, and the key goes", [] { return std::optional<QString>(u"\u0001\u0002garbage"_qs); },
         [] { return RuleChain(); }, false},
        {"past the size that is read: empty, and the key goes",
         [] { return std::optional<QString>(QString::fromUtf8(oversizedRuleFile())); }, [] { return RuleChain(); },
         false},
    }),
    zvtest::RowName());

namespace {
struct UnreadableDefaults : ProfileFixture, ::testing::WithParamInterface<QString> { };
} // namespace

TEST_P(UnreadableDefaults, UnreadableDefaultsLeaveTheOptions)
{
    // Again written past the normal setter, with a list instead of a dictionary or with a text
    // that is too long. Unlike an unreadable rule chain, which empties the rules, this leaves the
    // options as they were and the handler is not called.
    defaults.settings().setValue(UserDefaults::DefaultsKey, GetParam());
    const RenameOptions before = options;
    session.restoreAtLaunch();
    EXPECT_TRUE(options == before);
    EXPECT_EQ(replacedCount, 0);
}

// The names are chosen by position, since the second parameter is far too long to serve as a name.
INSTANTIATE_TEST_SUITE_P(, UnreadableDefaults,
                         ::testing::Values(u"<plist><array/></plist>"_qs,
                                           QString::fromUtf8(oversizedXml("<dict><key>padding</key>", "</dict>"))),
                         [](const auto& info) { return info.index == 0 ? "NotADictionary" : "PastTheSizeThatIsRead"; });

TEST_F(ProfileFixture, QuitStoresTheState)
{
    options = variedOptions();
    rules = sampleChain();
    // No profile is current at the first quit, so this older path must be left alone and not
    // replaced by an empty one.
    defaults.setLastProfile(u"/kept/from/before.zvprofile"_qs);
    session.storeAtQuit();
    {
        UserDefaults reread;
        // If nothing was stored, value_or gives empty settings and the comparison fails in the
        // normal way.
        EXPECT_EQ(reread.defaults().value_or(RenameSettings()), SettingsDictionary::getCurrentSettings(options));
        EXPECT_EQ(reread.lastProfile(), std::optional<QString>(u"/kept/from/before.zvprofile"_qs));
        RuleChain chain;
        EXPECT_EQ(reread.lastRule(&chain), UserDefaults::ChainState::Read);
        EXPECT_EQ(chain, sampleChain());
    }
    const QString current = writeProfile(u"current.zvprofile"_qs, options);
    // From here a profile is current, so the second quit has to leave its path in the store.
    ASSERT_TRUE(session.setCurrentSettings(current));
    rules.clear();
    session.storeAtQuit();
    UserDefaults reread;
    EXPECT_EQ(reread.lastProfile(), std::optional<QString>(current));
    // Filled beforehand, so that the empty chain at the end must come from reading the store and
    // not from the variable's start.
    RuleChain chain = sampleChain();
    EXPECT_EQ(reread.lastRule(&chain), UserDefaults::ChainState::Read);
    EXPECT_TRUE(chain.isEmpty()); // an empty chain is stored as an empty list
}

TEST_F(ProfileFixture, ProfileSheet)
{
    const QString folder = path(u"Profiles"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    options.prefixSuffixPrefix = u"sheet"_qs;

    // Load and delete want a selection.
    EXPECT_FALSE(ProfileLibrary::loadProfile(session, QString(), prompter));
    EXPECT_EQ(prompter.shown().last().message, zvText("PROFILESELECT"));
    EXPECT_EQ(ProfileLibrary::deleteProfile(session, QString(), prompter), DocumentLibrary::DeleteOutcome::NoSelection);

    // Save under a name: listed, and the current profile does not change.
    QString saved;
    // Saving from the sheet makes a copy under the typed name and adds the extension. It differs
    // from Save As in the session, which makes the new file current.
    EXPECT_EQ(ProfileLibrary::saveProfile(session, folder, u"Mine"_qs, prompter, &saved), SaveOutcome::Saved);
    EXPECT_EQ(saved, folder + u"/Mine.zvprofile"_qs);
    EXPECT_TRUE(session.currProfileFile().isEmpty());
    const auto rows = ProfileLibrary::list(folder);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].name, u"Mine.zvprofile"_qs);

    // The same name again, answered "NO": nothing written.
    const QByteArray before = zvtest::readFile(saved);
    options.prefixSuffixPrefix = u"other"_qs;
    // One answer is queued, for the question about replacing the existing file. The options were
    // changed just before, so a write in spite of the "no" would alter the bytes.
    prompter.script({false});
    EXPECT_EQ(ProfileLibrary::saveProfile(session, folder, u"Mine"_qs, prompter), SaveOutcome::Declined);
    EXPECT_EQ(zvtest::readFile(saved), before);
    // A name with a path in it is refused before anything is written, so the sheet cannot leave
    // the profile folder. An empty name gives the same outcome but a different message.
    EXPECT_EQ(ProfileLibrary::saveProfile(session, folder, u"../Mine"_qs, prompter), SaveOutcome::NeedsName);
    EXPECT_EQ(prompter.shown().last().message, zvText("PROFILEINVALIDNAME"));
    EXPECT_EQ(ProfileLibrary::saveProfile(session, folder, QString(), prompter), SaveOutcome::NeedsName);
    EXPECT_EQ(prompter.shown().last().message, zvText("PROFILEENTERNEWNAME"));

    // Save As: the list is reloaded when the file went into the profile folder,
    // whatever letter case the panel reports the folder in.
    bool reload = false;
    // From here on, questions without a queued answer are answered with yes.
    prompter.setDefaultAnswer(true);
    // Relies on a file system that tells upper from lower case; elsewhere the folder would be
    // found and the save would succeed.
    EXPECT_EQ(ProfileLibrary::saveAsProfile(session, folder, folder.toUpper() + u"/Two.zvprofile"_qs, prompter,
                                            &reload),
              SaveOutcome::Failed); // that upper-case folder does not exist here
    // Now the file path is real and the folder to compare with is in upper case. The reload flag
    // must still be set, so this comparison ignores letter case.
    EXPECT_EQ(ProfileLibrary::saveAsProfile(session, folder.toUpper(), folder + u"/Two.zvprofile"_qs, prompter,
                                            &reload),
              SaveOutcome::Saved);
    EXPECT_TRUE(reload);
    // The flag is still true from the save before, so the call has to write false itself for a
    // file outside the folder.
    EXPECT_EQ(ProfileLibrary::saveAsProfile(session, folder, path(u"Elsewhere.zvprofile"_qs), prompter, &reload),
              SaveOutcome::Saved);
    EXPECT_FALSE(reload);

    // Load makes the profile current; deleting any profile leaves none current.
    EXPECT_TRUE(ProfileLibrary::loadProfile(session, saved, prompter));
    EXPECT_EQ(session.currProfileFile(), saved);
    // The second save under this name was declined, so the file still has "sheet" while the
    // options had moved on to "other".
    EXPECT_EQ(options.prefixSuffixPrefix, u"sheet"_qs);
    prompter.script({true});
    // The deleted file is not the current one, and still no profile is current afterwards.
    EXPECT_EQ(ProfileLibrary::deleteProfile(session, folder + u"/Two.zvprofile"_qs, prompter),
              DocumentLibrary::DeleteOutcome::Deleted);
    EXPECT_TRUE(session.currProfileFile().isEmpty());
    // Only the first saved profile is left; the one saved elsewhere was never in this folder.
    EXPECT_EQ(ProfileLibrary::list(folder).size(), 1);
}
