/*
 * Checks how SettingsDictionary turns a RenameOptions state into a flat dictionary of stored
 * values and how it applies such a dictionary back. getCurrentSettings gives one entry per option
 * in the form its kind asks for, and setSettings changes an existing state, filling an ApplyReport
 * when it is given one. The tests start from a varied or default state, pass a dictionary through
 * and name whatever moved with differingKeys. Later tests feed in wrong, loosely written or
 * contradictory values and pin which of them win.
 */
#include "RulesTestSupport.h"
#include "TestNames.h"

#include "engine/Constants.h"
#include "engine/metadata/MetaDataFieldArchive.h"
#include "engine/options/SettingsDictionary.h"

#include <gtest/gtest.h>

using namespace rulestest;

namespace {

std::string joined(const QStringList& keys)
{
    return keys.join(u", "_qs).toStdString();
}

} // namespace

TEST(SettingsDictionary, HoldsEveryOptionInItsValueForm)
{
    const RenameOptions o = variedOptions();
    const RenameSettings s = SettingsDictionary::getCurrentSettings(o);
    // The total is a fixed number, so an added or dropped key fails here. It counts every option
    // plus the appVersion entry, which is no option.
    EXPECT_EQ(s.size(), 174);
    EXPECT_EQ(s.value(u"appVersion"_qs).toString(), Constants::appVersion());
    for (const OptionInfo& info : RenameOptions::allOptions()) {
        SCOPED_TRACE(info.key.toStdString());
        ASSERT_TRUE(s.contains(info.key));
        const QVariant v = s.value(info.key);
        switch (info.kind) {
        case OptionKind::Flag:
            // Flags are stored as the texts 1 and 0 and integers as decimal text, not as native
            // booleans or numbers, so the form is compared along with the value.
            EXPECT_EQ(v, QVariant(o.value(info.key).toBool() ? u"1"_qs : u"0"_qs));
            break;
        case OptionKind::Int:
            EXPECT_EQ(v, QVariant(QString::number(o.value(info.key).toInt())));
            break;
        case OptionKind::Text:
            EXPECT_EQ(v, o.value(info.key));
            break;
        case OptionKind::Date:
            EXPECT_EQ(v.typeId(), QMetaType::QDateTime);
            break;
        case OptionKind::StringList:
        case OptionKind::FieldList:
            EXPECT_EQ(v.typeId(), QMetaType::QByteArray);
            break;
        }
    }
    QList<MetaDataField> fields;
    ASSERT_TRUE(MetaDataFieldArchive::unarchive(s.value(u"photoMetaDataList"_qs).toByteArray(), &fields, nullptr));
    EXPECT_EQ(fields, sampleFields());
}

TEST(SettingsDictionary, UnsetTextIsWrittenEmpty)
{
    RenameOptions o;
    ASSERT_TRUE(o.renameFile.isNull());
    const QVariant v = SettingsDictionary::getCurrentSettings(o).value(u"renameFile"_qs);
    // A missing key would give an invalid variant, whose text is empty too. The type check tells
    // the two apart: a null text must still be stored as a text.
    EXPECT_EQ(v.typeId(), QMetaType::QString);
    EXPECT_TRUE(v.toString().isEmpty());
}

TEST(SettingsDictionary, RoundTripRestoresEveryOption)
{
    const RenameOptions varied = variedOptions();
    RenameOptions restored;
    restored.resetToDefaults();
    SettingsDictionary::ApplyReport report;
    ASSERT_TRUE(SettingsDictionary::setSettings(restored, SettingsDictionary::getCurrentSettings(varied), &report));
    EXPECT_EQ(differingKeys(restored, varied), QStringList()) << joined(differingKeys(restored, varied));
    EXPECT_TRUE(restored == varied);
    EXPECT_TRUE(report.skippedKeys.isEmpty()) << joined(report.skippedKeys);
    EXPECT_TRUE(report.modeChanged); // defaults are files mode, the varied state folders mode

    // And back again: every default comes back too.
    RenameOptions defaults;
    defaults.resetToDefaults();
    // A reset stores the current time here, so a fixed date keeps the expected state independent
    // of the clock.
    defaults.dateTimeCustomDate = sampleDate();
    RenameOptions again = varied;
    ASSERT_TRUE(SettingsDictionary::setSettings(again, SettingsDictionary::getCurrentSettings(defaults)));
    EXPECT_EQ(differingKeys(again, defaults), QStringList()) << joined(differingKeys(again, defaults));
}

TEST(SettingsDictionary, OnlyTheGivenKeysChange)
{
    RenameOptions o;
    o.resetToDefaults();
    const RenameOptions before = o;
    RenameSettings s;
    s.insert(u"selectedTab"_qs, u"4"_qs);
    SettingsDictionary::ApplyReport report;
    ASSERT_TRUE(SettingsDictionary::setSettings(o, s, &report));
    EXPECT_EQ(o.selectedTab, 4);
    // The exact list shows two things: the text 4 moved the tab away from its default, and no
    // other option took a new value on the way.
    EXPECT_EQ(differingKeys(o, before), QStringList{u"selectedTab"_qs});
    EXPECT_FALSE(report.modeChanged);

    // An empty dictionary changes nothing and succeeds.
    RenameOptions untouched = before;
    EXPECT_TRUE(SettingsDictionary::setSettings(untouched, RenameSettings()));
    EXPECT_TRUE(untouched == before);
}

namespace {

struct BadValueCase {
    const char* name;
    QString key;
    QVariant value;
};

// Cases of a wrong type, a number out of range, or bytes that do not unpack. One bound is taken
// right at its edge: 12 is refused for generalOptionIndex, while 11 is accepted in the text cases
// further down.
std::vector<BadValueCase> badValues()
{
    using Case = BadValueCase;
    const QVariant date(sampleDate().toUTC());
    const QVariant data(QByteArray("data"));
    std::vector<Case> cases = {
        {"number for a text", u"alphaNumericSeperator"_qs, qint64(5)},
        {"date for a text", u"insertDeleteInsert"_qs, date},
        {"date for a flag", u"isAlphaNumericPrefix"_qs, date},
        {"array for an integer", u"pathComponentsLevelNo"_qs, QVariantList{u"1"_qs}},
        {"tab out of range", u"selectedTab"_qs, u"10"_qs},
        {"negative tab", u"selectedTab"_qs, u"-1"_qs},
        {"general operation out of range", u"generalOptionIndex"_qs, u"12"_qs},
        {"insert position out of range", u"insertDeleteInsertOptionIndex"_qs, qint64(5)},
        {"text for the custom date", u"dateTimeCustomDate"_qs, u"2020-01-01"_qs},
        {"text for a list", u"photoExtensions"_qs, u".JPG"_qs},
        {"array for a list", u"id3Extensions"_qs, QVariantList{u".MP3"_qs}},
        {"data that is no archive", u"id3RenamingTagsList"_qs, data},
    };
    // Each broken archive is tried on the field list and on a plain text list, as both are stored
    // as bytes.
    for (const HostileArchive& h : hostileArchives()) {
        cases.push_back({h.name, u"photoMetaDataList"_qs, h.data});
        cases.push_back({h.name, u"photoExtensions"_qs, h.data});
    }
    return cases;
}

class SettingsDictionaryBadValue : public ::testing::TestWithParam<BadValueCase> { };

} // namespace

// Values that are not what their key needs keep the option's value; every
// other key of the dictionary is still applied.
TEST_P(SettingsDictionaryBadValue, BadValuesKeepTheOldValue)
{
    const BadValueCase& c = GetParam();
    // Starting from non-default values matters: from the defaults, a bad value that wrongly reset
    // its option would go unnoticed.
    RenameOptions o = variedOptions();
    const RenameOptions before = o;
    RenameSettings s;
    s.insert(c.key, c.value);
    // An unknown key is ignored without being reported, since skippedKeys must hold the bad key
    // alone. The good prefix shows that the rest still applies and that the call still succeeds.
    s.insert(u"noSuchOption"_qs, u"1"_qs);
    s.insert(u"prefixSuffixPrefix"_qs, u"applied"_qs);
    SettingsDictionary::ApplyReport report;
    EXPECT_TRUE(SettingsDictionary::setSettings(o, s, &report));
    EXPECT_EQ(o.prefixSuffixPrefix, u"applied"_qs);
    EXPECT_EQ(differingKeys(o, before), QStringList{u"prefixSuffixPrefix"_qs});
    EXPECT_EQ(report.skippedKeys, QStringList{c.key});
}

// The key is part of the test name because each hostile archive appears twice under the same case
// name, and GoogleTest needs unique names.
INSTANTIATE_TEST_SUITE_P(, SettingsDictionaryBadValue, ::testing::ValuesIn(badValues()), [](const auto& info) {
    return zvtest::testName(std::string(info.param.name) + " " + info.param.key.toStdString());
});

namespace {

struct TextValueCase {
    QString key;
    QVariant value;
    QVariant expected;
};

class SettingsDictionaryText : public ::testing::TestWithParam<TextValueCase> { };

} // namespace

TEST_P(SettingsDictionaryText, FlagsAndIntegersAreReadAsText)
{
    const TextValueCase& c = GetParam();
    RenameOptions o;
    RenameSettings s;
    s.insert(c.key, c.value);
    ASSERT_TRUE(SettingsDictionary::setSettings(o, s));
    EXPECT_EQ(o.value(c.key), c.expected);
}

// Reading is lenient. A flag accepts leading blanks, the word yes and a nonzero number. An integer
// takes its leading digits, so 12abc gives 12 and abc gives 0, and a value too large is held at
// 2147483647.
INSTANTIATE_TEST_SUITE_P(, SettingsDictionaryText,
                         ::testing::ValuesIn(std::vector<TextValueCase>{
                             {u"isAlphaNumericPrefix"_qs, u"1"_qs, true},
                             {u"isAlphaNumericPrefix"_qs, u"0"_qs, false},
                             {u"isAlphaNumericPrefix"_qs, u"  yes"_qs, true},
                             {u"isAlphaNumericPrefix"_qs, u"no"_qs, false},
                             {u"isAlphaNumericPrefix"_qs, qint64(2), true},
                             {u"isAlphaNumericPrefix"_qs, true, true},
                             {u"generalFileNameCase"_qs, u"-1"_qs, -1},
                             {u"pathComponentsLevelNo"_qs, u"12abc"_qs, 12},
                             {u"pathComponentsLevelNo"_qs, u"abc"_qs, 0},
                             {u"pathComponentsLevelNo"_qs, u"99999999999999999999"_qs, 2147483647},
                             {u"generalOptionIndex"_qs, qint64(11), 11},
                         }),
                         [](const auto& info) {
                             return zvtest::numberedTestName(info.index,
                                                             info.param.key.toStdString() + " "
                                                                 + info.param.value.toString().toStdString());
                         });

// A loaded state never shows one mode while computing another.
TEST(SettingsDictionary, DerivedFlagsFollowThePrimaryOptions)
{
    RenameOptions o;
    o.resetToDefaults();
    RenameSettings s;
    // The entries contradict each other within each group. One option decides and the others are
    // recomputed from it: position 3 means before text, so the stored beginning flag is dropped.
    s.insert(u"insertDeleteInsertOptionIndex"_qs, u"3"_qs);
    s.insert(u"isInsertDeleteInsertAtBeginning"_qs, u"1"_qs);
    s.insert(u"generalOptionIndex"_qs, u"10"_qs);
    s.insert(u"isGeneralConvertFilenameCase"_qs, u"1"_qs);
    s.insert(u"generalOptionsIndex"_qs, u"2"_qs);
    // With both flags off and the index at 0, isFiles decides: not files means folders, so
    // isFolders becomes true and fileFolderIndex becomes 1.
    s.insert(u"isFiles"_qs, u"0"_qs);
    s.insert(u"isFolders"_qs, u"0"_qs);
    s.insert(u"fileFolderIndex"_qs, u"0"_qs);
    s.insert(u"isReplaceRemoveReplace"_qs, u"0"_qs);
    s.insert(u"isReplaceRemoveRemove"_qs, u"1"_qs);
    s.insert(u"removeReplaceIndex"_qs, u"0"_qs);
    // Date option 2 is the custom date, so the 0 stored for its flag has to give way.
    s.insert(u"dateTimeDateOptionIndex"_qs, u"2"_qs);
    s.insert(u"hasDateTimeCustomDate"_qs, u"0"_qs);
    SettingsDictionary::ApplyReport report;
    ASSERT_TRUE(SettingsDictionary::setSettings(o, s, &report));
    EXPECT_TRUE(o.isInsertDeleteInsertAtBeforeText);
    EXPECT_FALSE(o.isInsertDeleteInsertAtBeginning);
    EXPECT_TRUE(o.isGeneralFilenameMask);
    EXPECT_FALSE(o.isGeneralConvertFilenameCase);
    EXPECT_EQ(o.generalOptionsIndex, 10);
    EXPECT_TRUE(o.isFolders);
    EXPECT_EQ(o.fileFolderIndex, 1);
    EXPECT_EQ(o.removeReplaceIndex, 1);
    EXPECT_TRUE(o.hasDateTimeCustomDate);
    EXPECT_TRUE(report.modeChanged);
}

TEST(SettingsDictionary, MasksAreRebuiltFromTheirLists)
{
    RenameOptions source;
    source.photoMetaDataList = sampleFields();
    source.isPhotoRenamingSeperator = true;
    source.photoRenamingSeperator = u"_"_qs;
    source.id3RenamingTagsList = {u"<Artist>"_qs, u"<Title>"_qs};
    RenameSettings s = SettingsDictionary::getCurrentSettings(source);
    // The mask texts now disagree with the lists beside them in the same dictionary. The lists
    // win, so the stale text does not reach the options.
    s.insert(u"photoRenamingMask"_qs, u"stale"_qs);
    s.insert(u"id3RenamingMask"_qs, u"stale"_qs);
    RenameOptions o;
    ASSERT_TRUE(SettingsDictionary::setSettings(o, s));
    EXPECT_EQ(o.photoRenamingMask, MaskText::photoMask(source));
    EXPECT_EQ(o.id3RenamingMask, MaskText::id3Mask(source));
    EXPECT_NE(o.photoRenamingMask, u"stale"_qs);
}
