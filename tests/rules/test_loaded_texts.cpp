// Texts with NUL or control characters are loaded as they were stored, in every
// store the program writes: apply refuses a new name that holds one, and a text
// dropped at load would be lost at the next save.
#include "RulesTestSupport.h"
#include "TestNames.h"

#include "engine/metadata/MetaDataFieldArchive.h"
#include "engine/methods/RenameMethods.h"
#include "platform/ScriptedPrompter.h"
#include "rules/Preferences.h"
#include "rules/ProfileSession.h"
#include "rules/RuleFile.h"
#include "rules/RuleLoader.h"
#include "rules/UserDefaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace rulestest;

namespace {

// The first two stores carry the whole option state, the last two a rule chain. The test body
// chooses its round trip by this split, so a new store has to be added there as well.
enum class Store { ProfileFile, Defaults, RuleFile, LastRule };

// The label goes into the test name. The character itself is kept as a UTF-16 unit and not as a C
// string, because a C string would end at the NUL case.
struct StoredCharacter {
    const char* character;
    char16_t unit;
};

const StoredCharacter storedCharacters[] = {
    {"tab", u'\t'},   {"line feed", u'\n'}, {"carriage return", u'\r'}, {"U+0001", 0x01},   {"escape", 0x1B},
    {"U+001F", 0x1F}, {"DEL", 0x7F},        {"next line (C1)", 0x85},   {"CSI (C1)", 0x9B}, {"NUL", 0x00},
};

struct RoundTripCase {
    std::string name;
    char16_t unit;
    Store store;
};

// Crosses the stores with the characters: 4 stores times 10 characters give 40 cases, named like
// "tab in a profile file".
std::vector<RoundTripCase> roundTripCases()
{
    const std::pair<Store, const char*> stores[] = {{Store::ProfileFile, "profile file"},
                                                    {Store::Defaults, "DEFAULTS"},
                                                    {Store::RuleFile, "rule file"},
                                                    {Store::LastRule, "LASTRULE"}};
    std::vector<RoundTripCase> cases;
    for (const auto& [store, storeName] : stores)
        for (const StoredCharacter& c : storedCharacters)
            cases.push_back({std::string(c.character) + " in a " + storeName, c.unit, store});
    return cases;
}

// A text of the option that holds the character twice, once at an end.
QString textWith(const QString& key, char16_t unit)
{
    // For the key "field" and a tab this gives a, tab, field, tab. The last place shows trimming
    // at the end of a text, and the key inside makes the texts of two options differ, so a value
    // loaded into the wrong option is noticed.
    return u"a"_qs + QChar(unit) + key + QChar(unit);
}

// Texts a rule holds that a load does not take as they stand: the mask texts
// (made again from the lists) and the occurrence range of a replace rule (the
// rule holds the range, not the fields).
bool isTakenAsStored(const QString& key)
{
    // Used twice for rules: to leave these keys out when the rule is built, and again when the
    // loaded options are compared with it.
    static const QStringList made = {OptionKey::photoRenamingMask, OptionKey::id3RenamingMask,
                                     OptionKey::replaceRemoveOccuranceCount, OptionKey::replaceRemoveStartOnOccurrence};
    return !made.contains(key);
}

// Every sub-kind of every rule kind: together they hold every text option a rule carries.
const std::pair<QString, QString> ruleTypes[] = {
    {RuleKind::AlphaNumeric, RuleKind::Numeric},
    {RuleKind::AlphaNumeric, RuleKind::Alphabetic},
    {RuleKind::InsertDelete, RuleKind::Insert},
    {RuleKind::InsertDelete, RuleKind::Delete},
    {RuleKind::ReplaceRemove, RuleKind::Replace},
    {RuleKind::ReplaceRemove, RuleKind::Remove},
    {RuleKind::ReplaceRemove, RuleKind::RemoveCharacters},
    {RuleKind::PrefixSuffix, RuleKind::AsString},
    {RuleKind::PrefixSuffix, RuleKind::AsDate},
    {RuleKind::DateTime, RuleKind::DateTimeType},
    {RuleKind::General, RuleKind::GeneralType},
    {RuleKind::ID3, RuleKind::ID3Tag},
    {RuleKind::Photo, RuleKind::PhotoType},
    {RuleKind::PathComponents, RuleKind::PathComponentsType},
};

// Stored defaults outlive a UserDefaults object, which is how a second one can read them back
// below. They are therefore cleared before and after each test, or one case would see the texts of
// another.
struct LoadedTexts : ::testing::Test {
    QTemporaryDir dir;
    UserDefaults defaults;
    void SetUp() override { defaults.settings().clear(); }
    void TearDown() override { defaults.settings().clear(); }
};

struct LoadedTextsRoundTrip : LoadedTexts, ::testing::WithParamInterface<RoundTripCase> {
    // The whole option state through a profile file or DEFAULTS.
    void roundTripSettings(const RoundTripCase& c)
    {
        // Options that are neither texts nor text lists keep their varied values, so the
        // comparison at the end covers them too.
        RenameOptions written = variedOptions();
        for (const OptionInfo& info : RenameOptions::allOptions()) {
            if (info.kind == OptionKind::Text)
                written.setValue(info.key, textWith(info.key, c.unit));
            else if (info.kind == OptionKind::StringList)
                written.setValue(info.key, QStringList{textWith(info.key, c.unit), u".ok"_qs});
        }
        // This list holds field objects and not plain texts, so it is set by itself. It comes
        // after the loop so that nothing the loop sets can replace it.
        written.photoMetaDataList = {MetaDataField::custom(textWith(u"field"_qs, c.unit))};
        // The mask texts are made from the lists, as a load makes them.
        MaskText::resetPhotoMask(written);
        // Both masks have to be made after the loop and after the field list is set. The loop also
        // writes test texts into text options, and a mask left with such a text would differ from
        // the one a load makes.
        MaskText::resetID3Mask(written);
        // Taken once the state is complete. The same settings are stored and, at the end, compared
        // with what the loaded state would save.
        const RenameSettings settings = SettingsDictionary::getCurrentSettings(written);
        const QString file = dir.filePath(u"p.zvprofile"_qs);
        if (c.store == Store::ProfileFile) {
            ASSERT_TRUE(ProfileFile::write(file, settings, nullptr));
        } else {
            defaults.setDefaults(settings);
        }
        // Written out before the second UserDefaults below reads the store. In the profile file
        // case no settings are waiting here.
        defaults.sync();

        RenameOptions loaded;
        // The target starts from the defaults and not from the written state, so an option the
        // load passes over shows up as a differing key.
        loaded.resetToDefaults();
        RuleChain rules;
        Preferences prefs;
        ScriptedPrompter prompter;
        UserDefaults reread;
        ProfileSession session(loaded, rules, prefs, reread, prompter);
        SettingsDictionary::ApplyReport report;
        // If no load took place the report would stay empty and its check would pass by itself.
        // The comparison of the options is what proves that the values arrived.
        session.setOptionsReplacedHandler([&](const SettingsDictionary::ApplyReport& r) { report = r; });
        if (c.store == Store::ProfileFile) {
            ASSERT_TRUE(session.setCurrentSettings(file));
        } else {
            session.restoreAtLaunch();
        }
        EXPECT_EQ(report.skippedKeys, QStringList());
        EXPECT_EQ(differingKeys(loaded, written), QStringList());
        EXPECT_EQ(prompter.alertCount(), 0);
        // What is saved again is what was stored.
        EXPECT_EQ(SettingsDictionary::getCurrentSettings(loaded), settings);
    }

    // One rule of every sub-kind through a rule file or LASTRULE.
    void roundTripRules(const RoundTripCase& c)
    {
        RuleChain chain;
        for (const auto& [kind, type] : ruleTypes) {
            RuleDictionary rule = {{RuleKey::Rule, kind}, {RuleKey::Type, type}, {RuleKey::IsActive, u"1"_qs}};
            // The rule kind names the keys its sub-kind uses. A key without an entry in the option
            // table is left out, and so is the photo field list, which does not hold plain texts.
            for (const QString& key : RenameMethods::forRuleKind(kind)->ruleKeys(type)) {
                const OptionInfo* info = RenameOptions::info(key);
                if (info && info->kind == OptionKind::Text && isTakenAsStored(key))
                    rule.insert(key, textWith(key, c.unit));
                else if (info && info->kind == OptionKind::StringList && key != OptionKey::photoMetaDataList)
                    rule.insert(key, QVariantList{textWith(key, c.unit)});
            }
            chain.append(rule);
        }
        RuleChain read;
        if (c.store == Store::RuleFile) {
            const QString file = dir.filePath(u"r.zvrule"_qs);
            ASSERT_TRUE(RuleFile::write(file, chain, nullptr));
            const RuleFile::ReadResult r = RuleFile::read(file);
            // The result holds either a chain or an error text, so the chain is checked before it
            // is dereferenced.
            ASSERT_TRUE(r.chain.has_value()) << r.error.toStdString();
            read = *r.chain;
        } else {
            defaults.setLastRule(chain);
            defaults.sync();
            UserDefaults reread;
            ASSERT_EQ(reread.lastRule(&read), UserDefaults::ChainState::Read);
        }
        // First the stored chain must equal the one written; then each rule is applied, which
        // checks the step from rule to options separately.
        ASSERT_EQ(read, chain);
        for (const RuleDictionary& rule : std::as_const(read)) {
            // New options for each rule, so that a text set by an earlier rule cannot pass for one
            // this rule failed to set.
            RenameOptions o;
            o.resetToDefaults();
            const RuleLoader::LoadResult r = RuleLoader::setRule(o, &rule);
            EXPECT_EQ(r.skippedKeys, QStringList()) << RuleValues::type(rule).toStdString();
            for (auto it = rule.constBegin(); it != rule.constEnd(); ++it) {
                const OptionInfo* info = RenameOptions::info(it.key());
                if (info && info->kind == OptionKind::Text && isTakenAsStored(it.key())) {
                    EXPECT_EQ(o.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
                }
            }
        }
    }
};

} // namespace

TEST_P(LoadedTextsRoundTrip, EveryTextOptionRoundTripsByteForByte)
{
    const RoundTripCase& c = GetParam();
    if (c.store == Store::ProfileFile || c.store == Store::Defaults)
        roundTripSettings(c);
    else
        roundTripRules(c);
}

INSTANTIATE_TEST_SUITE_P(, LoadedTextsRoundTrip, ::testing::ValuesIn(roundTripCases()), zvtest::RowName());

TEST_F(LoadedTexts, AProfileLoadsAMaskFieldWithAControlCharacterAsStored)
{
    // The default state only supplies a complete set of settings. The field list is then replaced
    // in its archived form, the form a stored profile has.
    RenameOptions written;
    written.resetToDefaults();
    RenameSettings s = SettingsDictionary::getCurrentSettings(written);
    const QList<MetaDataField> fields = {MetaDataField::custom(u"a\nb"_qs)};
    s.insert(u"photoMetaDataList"_qs, MetaDataFieldArchive::archive(fields));
    // The target begins with the varied state, so the equality below asks that the stored list
    // replaces what was there. A refused list would be named in the report.
    RenameOptions o = variedOptions();
    SettingsDictionary::ApplyReport report;
    SettingsDictionary::setSettings(o, s, &report);
    EXPECT_EQ(o.photoMetaDataList, fields);
    EXPECT_FALSE(report.skippedKeys.contains(u"photoMetaDataList"_qs));
}
