/*
 * Checks that a stored rule, once loaded, puts the rename options back into the state it was built
 * from, and that odd or damaged rules do limited harm. Most tests follow one path: set up source
 * options, build a rule with ruleOf(), load it into other options with RuleLoader::setRule(), and
 * compare the fields. The target options start with values that differ from the expected ones
 * where possible, so that a field the loader failed to touch stands out. Loading changes options
 * in place, and several tests rely on what was there before to tell a kept value from a loaded
 * one.
 */
#include "RulesTestSupport.h"
#include "TestNames.h"

#include "engine/metadata/MetaDataFieldArchive.h"
#include "engine/metadata/MetadataCatalogue.h"
#include "engine/methods/RenameMethods.h"
#include "platform/ScriptedPrompter.h"
#include "rules/RuleBuilder.h"
#include "rules/RuleChainPreview.h"
#include "rules/RuleLoader.h"

#include <gtest/gtest.h>

#include <functional>

using namespace rulestest;

namespace {

struct KindCase {
    const char* name;
    int tab;
    // Applied to the options after the tab is set, to select the sub-kind. It does nothing for
    // tabs that have a single one.
    std::function<void(RenameOptions&)> mode;
};

std::vector<KindCase> everyKind()
{
    using namespace OptionDerivedState;
    // Fourteen rows, one for each sub-kind on tabs 0 to 8. A new sub-kind needs a row here to be
    // covered by the round trip.
    return {
        {"numeric", 0, [](RenameOptions& o) { chooseNumericAlphabetic(o, 0); }},
        {"alphabetic", 0, [](RenameOptions& o) { chooseNumericAlphabetic(o, 1); }},
        {"insert", 1, [](RenameOptions& o) { chooseInsertDelete(o, 0); }},
        {"delete", 1, [](RenameOptions& o) { chooseInsertDelete(o, 1); }},
        {"replace", 2,
         [](RenameOptions& o) {
             chooseReplaceRemove(o, 0);
             // With all occurrences chosen, loading leaves the start and count fields alone, and
             // the comparison of keys would then report them as different. Turning it off makes
             // them part of the round trip.
             o.isReplaceRemoveAllOccurrence = false;
         }},
        {"remove", 2,
         [](RenameOptions& o) {
             chooseReplaceRemove(o, 1);
             o.isReplaceRemoveAllOccurrence = false;
         }},
        {"remove characters", 2,
         [](RenameOptions& o) {
             chooseReplaceRemove(o, 2);
             o.isReplaceRemoveAllOccurrence = false;
         }},
        {"prefix text", 3, [](RenameOptions& o) { choosePrefixSuffix(o, 0); }},
        {"prefix date", 3, [](RenameOptions& o) { choosePrefixSuffix(o, 1); }},
        {"date and time", 4, [](RenameOptions&) {}},
        {"general", 5, [](RenameOptions&) {}},
        {"audio", 6, [](RenameOptions&) {}},
        {"photo", 7, [](RenameOptions&) {}},
        {"path components", 8, [](RenameOptions&) {}},
    };
}

RuleDictionary ruleOf(RenameOptions& o)
{
    ScriptedPrompter prompter;
    auto built = RuleBuilder::getRule(o, prompter);
    EXPECT_TRUE(built.rule.has_value()) << built.error.toStdString();
    // A failed build is reported above and gives an empty dictionary, so the caller goes on with a
    // rule that has no kind.
    return built.rule.value_or(RuleDictionary());
}

RenameOptions freshOptions()
{
    RenameOptions o;
    o.resetToDefaults();
    // A fixed starting tab, so that tests can see whether loading moved to another one. It cannot
    // show this for the general kind, whose own tab is 5.
    o.selectedTab = 5;
    // A value that is not null, because loading has to clear this field. Only the text matters to
    // these tests.
    o.renameFile = u"/some/list.txt"_qs;
    return o;
}

} // namespace

namespace {

class RuleLoaderKind : public ::testing::TestWithParam<KindCase> { };

} // namespace

// Loading a rule puts back exactly the options it was built from.
TEST_P(RuleLoaderKind, EveryKindComesBackIntoTheOptions)
{
    const KindCase& c = GetParam();
    RenameOptions source = variedOptions();
    source.selectedTab = c.tab;
    source.generalOptionIndex = 3; // general operations 8-10 would need their texts
    c.mode(source);
    // The tab, the general index and the mode are all in place by now, so the flags agree with
    // them before the rule is built.
    OptionDerivedState::syncDerivedFlags(source);
    const RuleDictionary rule = ruleOf(source);
    const QString kind = RuleValues::kind(rule);
    const QString type = RuleValues::type(rule);

    RenameOptions loaded = freshOptions();
    const RuleLoader::LoadResult r = RuleLoader::setRule(loaded, &rule);
    EXPECT_TRUE(r.known);
    // No key of a rule the builder has just made may be turned down. The join puts the names of
    // any such keys into the failure message.
    EXPECT_TRUE(r.skippedKeys.isEmpty()) << r.skippedKeys.join(u","_qs).toStdString();
    EXPECT_EQ(loaded.selectedTab, c.tab);
    EXPECT_TRUE(loaded.renameFile.isNull());
    QStringList differing;
    // The keys come from the method that owns the kind, so a key added there is compared without a
    // change to this test. Names are collected first, so that one failure shows all the
    // differences.
    for (const QString& key : RenameMethods::forRuleKind(kind)->ruleKeys(type))
        if (!(type == RuleKind::RemoveCharacters && key == u"replaceRemoveOccuranceCount") // never loaded
            && SettingsDictionary::getCurrentSettings(loaded).value(key)
                != SettingsDictionary::getCurrentSettings(source).value(key))
            differing.append(key);
    EXPECT_TRUE(differing.isEmpty()) << differing.join(u", "_qs).toStdString();
    // The mode of the sub-kind, with its choice index.
    EXPECT_EQ(loaded.isAlphaNumericNumeric, c.tab == 0 ? source.isAlphaNumericNumeric : true);
    // Tabs 1 and 2 each have their own choice index. Loading one kind must set its index and leave
    // the other at 0, so a "delete" rule does not also change the replace choice.
    if (c.tab == 1 || c.tab == 2) {
        EXPECT_EQ(loaded.insertDeleteIndex, c.tab == 1 ? source.insertDeleteIndex : 0);
        EXPECT_EQ(loaded.removeReplaceIndex, c.tab == 2 ? source.removeReplaceIndex : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(, RuleLoaderKind, ::testing::ValuesIn(everyKind()), zvtest::RowName());

// Loading a rule and the chain preview go through the rule's method: a rule
// of every sub-kind of every method comes back on the method's tab, and the
// chain reads it by keys its method names.
TEST(RuleLoader, EveryMethodLoadsAndChainsEachOfItsSubKinds)
{
    int kinds = 0;
    for (const RenameMethod* method : RenameMethods::all()) {
        // A method without a rule kind cannot be stored as a rule, so it is passed over and not
        // counted.
        if (method->ruleKind().isEmpty())
            continue;
        ++kinds;
        // With no sub-kinds the inner loop would check nothing and the method would seem to pass.
        ASSERT_FALSE(method->ruleTypes().isEmpty()) << method->tab();
        for (const RuleTypeKeys& t : method->ruleTypes()) {
            SCOPED_TRACE(t.type.toStdString());
            // The chain may use a different type name from the stored one, so the sub-kind is
            // translated by chainType() before its keys are looked up.
            EXPECT_FALSE(method->ruleKeys(method->chainType(t.type)).isEmpty());
            // Holds no option values at all. Loading must still report no skipped keys, since a
            // missing key is not the same as a refused one.
            const RuleDictionary rule{{RuleKey::Rule, method->ruleKind()},
                                      {RuleKey::Type, t.type},
                                      {RuleKey::IsActive, u"1"_qs}};
            RenameOptions o;
            o.resetToDefaults();
            // Starts on a tab other than the method's own: the sequence tab in general, and the
            // general tab for the sequence method. Otherwise the tab check below could pass
            // without a load.
            o.selectedTab = method->tab() == TabSequence ? TabGeneral : TabSequence;
            const RuleLoader::LoadResult loaded = RuleLoader::setRule(o, &rule);
            EXPECT_TRUE(loaded.known);
            EXPECT_TRUE(loaded.skippedKeys.isEmpty()) << loaded.skippedKeys.join(u", "_qs).toStdString();
            EXPECT_EQ(o.selectedTab, method->tab());
            EXPECT_FALSE(RuleChainPreview::unreadableRule(RuleChain{rule}).has_value());
        }
    }
    // Shows that the loop really met nine kinds. An empty or shortened method list would otherwise
    // pass without a word.
    EXPECT_EQ(kinds, 9);
}

TEST(RuleLoader, DerivedFlagsFollowTheLoadedIndexes)
{
    RenameOptions source = freshOptions();
    source.selectedTab = 5;
    // Operation 6 is the one whose flag is isGeneralSwapFromSeperator, which is checked after
    // loading.
    OptionDerivedState::chooseGeneralOperation(source, 6);
    const RuleDictionary general = ruleOf(source);
    source.selectedTab = 1;
    source.insertDeleteInsert = u"x"_qs;
    // Position 2 means "at position". Only the index is set here, and the matching flag is
    // expected in the loaded options.
    source.insertDeleteInsertOptionIndex = 2;
    const RuleDictionary insert = ruleOf(source);

    // The same options take both rules in turn, so the second load also runs on flags left behind
    // by the first.
    RenameOptions o = freshOptions();
    RuleLoader::setRule(o, &general);
    EXPECT_TRUE(o.isGeneralSwapFromSeperator);
    EXPECT_FALSE(o.isGeneralConvertFilenameCase);
    // A different field from generalOptionIndex, which other tests set. The two names differ by
    // one letter.
    EXPECT_EQ(o.generalOptionsIndex, 6);
    RuleLoader::setRule(o, &insert);
    EXPECT_TRUE(o.isInsertDeleteInsertAtPosition);
    EXPECT_FALSE(o.isInsertDeleteInsertAtBeginning);
    EXPECT_TRUE(o.isInsertDeleteInsert);
    EXPECT_EQ(o.insertDeleteIndex, 0);
}

TEST(RuleLoader, SequenceRuleKeepsTheOtherStartValue)
{
    RenameOptions source = freshOptions();
    source.selectedTab = 0;
    source.alphaNumericNumericStartWith = u"40"_qs;
    source.isAlphaNumericDecrement = true;
    // Increment and decrement are two separate flags, so both are set to keep them opposite.
    // Loading has to turn them into choice index 1.
    source.isAlphaNumericIncrement = false;
    const RuleDictionary rule = ruleOf(source);
    RenameOptions o = freshOptions();
    o.alphaNumericAlphabeticStartWith = u"qq"_qs;
    // The target starts in alphabetic mode, so the load has to switch it back to numeric, index 0.
    OptionDerivedState::chooseNumericAlphabetic(o, 1);
    RuleLoader::setRule(o, &rule);
    EXPECT_EQ(o.selectedTab, 0);
    EXPECT_TRUE(o.isAlphaNumericNumeric);
    EXPECT_EQ(o.alphaNumericNumericAlphabeticIndex, 0);
    EXPECT_EQ(o.alphaNumericIncrementDecrementIndex, 1);
    EXPECT_EQ(o.alphaNumericNumericStartWith, u"40"_qs);
    // The rule is numeric, so only the numeric start value is replaced. The alphabetic one
    // survives for when the user changes the mode again.
    EXPECT_EQ(o.alphaNumericAlphabeticStartWith, u"qq"_qs);
}

namespace {

struct OccurrenceCase {
    const char* name;
    int mode;
    bool all;
    // Texts and not numbers, because the options hold both fields as strings.
    QString expectedStart;
    QString expectedCount;
};

// The options to load into show 7 and 8; the rules were built from 2 and 3.

class RuleLoaderOccurrence : public ::testing::TestWithParam<OccurrenceCase> { };

} // namespace

TEST_P(RuleLoaderOccurrence, OccurrenceFieldsOfReplaceRules)
{
    const OccurrenceCase& c = GetParam();
    RenameOptions source = freshOptions();
    source.selectedTab = 2;
    // A rule of this kind gets some text to look for, so that the build does not depend on the
    // default.
    source.replaceRemoveThis = u"a"_qs;
    OptionDerivedState::chooseReplaceRemove(source, c.mode);
    // Decides, together with the mode, which fields the load may write. With true, 7 and 8 stay
    // although the source had 2 and 3. With false, a replace rule brings in both, while removing
    // characters takes the start 2 and keeps the count 8.
    source.isReplaceRemoveAllOccurrence = c.all;
    source.replaceRemoveStartOnOccurrence = u"2"_qs;
    source.replaceRemoveOccuranceCount = u"3"_qs;
    const RuleDictionary rule = ruleOf(source);
    RenameOptions o = freshOptions();
    o.replaceRemoveStartOnOccurrence = u"7"_qs;
    o.replaceRemoveOccuranceCount = u"8"_qs;
    RuleLoader::setRule(o, &rule);
    EXPECT_EQ(o.replaceRemoveStartOnOccurrence, c.expectedStart);
    EXPECT_EQ(o.replaceRemoveOccuranceCount, c.expectedCount);
}

INSTANTIATE_TEST_SUITE_P(, RuleLoaderOccurrence,
                         ::testing::ValuesIn(std::vector<OccurrenceCase>{
                             {"replace, all occurrences: the fields stay", 0, true, u"7"_qs, u"8"_qs},
                             {"replace, a range: both loaded", 0, false, u"2"_qs, u"3"_qs},
                             {"remove characters: the count stays", 2, false, u"2"_qs, u"8"_qs},
                         }),
                         zvtest::RowName());

TEST(RuleLoader, PhotoFieldsFromTheArchiveOrTheCatalogue)
{
    RenameOptions source = freshOptions();
    source.selectedTab = 7;
    source.photoMetaDataList = sampleFields();
    // Makes the mask follow the new field list, so the source options agree with themselves before
    // the rule is built.
    MaskText::resetPhotoMask(source);
    RuleDictionary rule = ruleOf(source);

    RenameOptions o = freshOptions();
    RuleLoader::setRule(o, &rule);
    // With the archive present the full fields come back, including the custom text that has no
    // entry in the catalogue.
    EXPECT_EQ(o.photoMetaDataList, sampleFields());
    EXPECT_EQ(o.photoRenamingMask, MaskText::photoMask(source));

    // Without the archive: fresh catalogue fields for the tag codes; a code the
    // catalogue lacks (the custom text) is dropped.
    rule.remove(u"MetaDataList"_qs);
    RenameOptions fromCodes = freshOptions();
    RuleLoader::setRule(fromCodes, &rule);
    // Fatal, because the lines below read elements 0 and 1.
    ASSERT_EQ(fromCodes.photoMetaDataList.size(), 2);
    EXPECT_EQ(fromCodes.photoMetaDataList[0], *MetadataCatalogue::findByTagCode(u"<EXIF_Date>"_qs));
    EXPECT_EQ(fromCodes.photoMetaDataList[1].tagCode, u"<SEQUENCES_Number_Sequence>"_qs);
    // The mask is made from the fields that remain, so the dropped custom text is missing from it
    // too.
    EXPECT_EQ(fromCodes.photoRenamingMask, u"<EXIF_Date><SEQUENCES_Number_Sequence>"_qs);
}

namespace {

class RuleLoaderHostileArchive : public ::testing::TestWithParam<HostileArchive> { };

} // namespace

// A hostile archive: logged, no fields, the rest of the rule still loads.
TEST_P(RuleLoaderHostileArchive, PhotoFieldsFromTheArchiveOrTheCatalogue)
{
    const HostileArchive& h = GetParam();
    RenameOptions source = freshOptions();
    source.selectedTab = 7;
    source.photoMetaDataList = sampleFields();
    MaskText::resetPhotoMask(source);
    RuleDictionary rule = ruleOf(source);
    rule.insert(u"MetaDataList"_qs, h.data);
    // A marker outside the archive. If it arrives, the load went on past the bad data.
    rule.insert(u"photoPaddingMask"_qs, u"000"_qs);
    RenameOptions hostile = freshOptions();
    // The target already has fields, so the empty list below means they were cleared and not
    // merely never filled.
    hostile.photoMetaDataList = sampleFields();
    const RuleLoader::LoadResult r = RuleLoader::setRule(hostile, &rule);
    EXPECT_TRUE(r.known);
    // A refused archive does not fall back to the tag codes, unlike a missing one. The rule still
    // has its codes here, yet no fields may appear.
    EXPECT_TRUE(hostile.photoMetaDataList.isEmpty());
    EXPECT_EQ(hostile.photoPaddingMask, u"000"_qs);
    EXPECT_EQ(hostile.selectedTab, 7);
}

INSTANTIATE_TEST_SUITE_P(, RuleLoaderHostileArchive, ::testing::ValuesIn(hostileArchives()), zvtest::RowName());

namespace {

struct UnknownCase {
    const char* name;
    RuleDictionary rule;
    // With an unknown kind the tab stays at 5, the value from freshOptions(). With a known kind it
    // moves even if the sub-kind is unknown.
    int expectedTab;
};

class RuleLoaderUnknown : public ::testing::TestWithParam<UnknownCase> { };

} // namespace

TEST_P(RuleLoaderUnknown, UnknownKindsAndSubKinds)
{
    const UnknownCase& c = GetParam();
    RenameOptions o = freshOptions();
    // The copy is taken before loading and gets only the two permitted changes, the tab and the
    // cleared list file. Comparing whole options then catches a write to any other field the
    // comparison covers.
    RenameOptions expected = o;
    expected.selectedTab = c.expectedTab;
    expected.renameFile = QString();
    RuleLoader::setRule(o, &c.rule);
    EXPECT_TRUE(o == expected) << differingKeys(o, expected).join(u","_qs).toStdString();
}

// Three rows carry an option value next to the bad kind or sub-kind, such as insertDeleteInsert
// "y". It must not reach the options, because no set of keys is known for such a rule.
INSTANTIATE_TEST_SUITE_P(
    , RuleLoaderUnknown,
    ::testing::ValuesIn(std::vector<UnknownCase>{
        {"unknown kind", {{u"rule"_qs, u"Nonsense"_qs}, {u"type"_qs, u"x"_qs}, {u"insertDeleteInsert"_qs, u"y"_qs}}, 5},
        {"kind that is no text", {{u"rule"_qs, qint64(3)}, {u"type"_qs, u"Insert"_qs}}, 5},
        {"known kind, unknown sub-kind: only the tab",
         {{u"rule"_qs, u"InsertDelete"_qs}, {u"type"_qs, u"Sideways"_qs}, {u"insertDeleteInsert"_qs, u"y"_qs}},
         1},
        {"general with another sub-kind: only the tab",
         {{u"rule"_qs, u"General"_qs}, {u"type"_qs, u"x"_qs}, {u"generalOptionIndex"_qs, u"4"_qs}},
         5},
    }),
    zvtest::RowName());

TEST(RuleLoader, NoRuleClearsOnlyTheListFile)
{
    // No rule: only the rename-list file is cleared.
    RenameOptions o = freshOptions();
    EXPECT_FALSE(RuleLoader::setRule(o, nullptr).known);
    EXPECT_TRUE(o.renameFile.isNull());
    // Without a rule there is no tab to go to, so the one from freshOptions() stays.
    EXPECT_EQ(o.selectedTab, 5);
}

TEST(RuleLoader, MissingKeysReadAsNoValueAndWrongTypesKeepTheOption)
{
    RenameOptions o = freshOptions();
    o.insertDeleteInsertAtBeforeText = u"kept"_qs;
    // Its key is missing from the rule, so the text must become null. The text set above it has a
    // key with a value of the wrong type and must be kept.
    o.insertDeleteAtCharacterPositions = u"read as no value"_qs;
    o.insertDeleteInsertOptionIndex = 2;
    const RuleDictionary rule = {
        {u"rule"_qs, u"InsertDelete"_qs},
        {u"type"_qs, u"Insert"_qs},
        {u"insertDeleteInsertAtBeforeText"_qs, QVariantList{u"not a text"_qs}},
        {u"insertDeleteInsertOptionIndex"_qs, u"9"_qs}, // no such position
        // every other key of the kind is missing
    };
    const RuleLoader::LoadResult r = RuleLoader::setRule(o, &rule);
    EXPECT_EQ(o.selectedTab, 1);
    EXPECT_EQ(o.insertDeleteInsertAtBeforeText, u"kept"_qs);
    // The rule asks for position 9, which is refused, so the old index 2 stays and the flag
    // checked next still follows it.
    EXPECT_EQ(o.insertDeleteInsertOptionIndex, 2);
    EXPECT_TRUE(o.isInsertDeleteInsertAtPosition);
    EXPECT_TRUE(o.insertDeleteInsert.isNull());
    EXPECT_TRUE(o.insertDeleteAtCharacterPositions.isNull());
    // A missing number reads as 0, just as a missing text reads as null.
    EXPECT_EQ(o.insertDeleteInsertAtPostionDirection, 0);
    // The order counts in this comparison: the index is reported before the text, which is neither
    // alphabetical nor the order in the rule above. Missing keys are not listed.
    EXPECT_EQ(r.skippedKeys, (QStringList{u"insertDeleteInsertOptionIndex"_qs, u"insertDeleteInsertAtBeforeText"_qs}));
}
