/*
 * Builds rules from renaming options and checks the dictionaries that come out, the corrections
 * written back into the options, and the alerts recorded by a scripted prompter. The tests start
 * from buildable(), whose options pass the checks of the chosen tab, and then change just what
 * they are about. From there the options go either through getRule, which returns a rule or none,
 * or through addToRule and updateRule, which also change a chain. Because a build may edit the
 * options it is given, several tests read both the rule and the options afterwards.
 */
#include "RulesTestSupport.h"
#include "TestNames.h"

#include "engine/metadata/MetaDataFieldArchive.h"
#include "platform/ScriptedPrompter.h"
#include "platform/Strings.h"
#include "rules/RuleBuilder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace rulestest;
using RuleBuilder::getRule;

namespace {

// Options from which every tab can build a rule (no check fails).
RenameOptions buildable(int tab)
{
    RenameOptions o;
    // The defaults come first, since they would otherwise overwrite the values set below.
    o.resetToDefaults();
    o.selectedTab = tab;
    // A null insert text or a null searched text makes its tab's check fail, so both get a value
    // here.
    o.insertDeleteInsert = u"x"_qs;
    o.replaceRemoveThis = u"a"_qs;
    o.photoMetaDataList = sampleFields();
    // The mask reset has to follow the list assignment, because it works from the list: the photo
    // failure case below gets its empty mask by clearing the list and resetting again. The ID3
    // lines keep the same order.
    MaskText::resetPhotoMask(o);
    o.id3RenamingTagsList = {u"<Artist>"_qs};
    MaskText::resetID3Mask(o);
    return o;
}

QSet<QString> keySet(const RuleDictionary& rule)
{
    // The keys go into a named list so that begin and end belong to one container; two calls to
    // keys() would give iterators into two different temporaries.
    const QStringList keys = rule.keys();
    return QSet<QString>(keys.begin(), keys.end());
}

} // namespace

namespace {

// One row of the kind table. mode runs on the result of buildable(tab) to pick the sub-kind and
// does nothing for tabs 4 to 8. keyCount is a literal because the expected key set comes from
// RuleKeys::allKeys: a key lost from both the builder and that table would still change the count.
struct KindCase {
    int tab;
    std::function<void(RenameOptions&)> mode;
    QString kind;
    QString type;
    int keyCount;
};

using namespace OptionDerivedState;

class RuleBuilderKind : public ::testing::TestWithParam<KindCase> { };

} // namespace

TEST_P(RuleBuilderKind, EveryKindCarriesExactlyItsKeys)
{
    const KindCase& c = GetParam();
    RenameOptions o = buildable(c.tab);
    c.mode(o);
    ScriptedPrompter prompter;
    const RuleBuilder::BuildResult r = getRule(o, prompter);
    ASSERT_TRUE(r.rule.has_value());
    EXPECT_EQ(prompter.shown().size(), 0);
    EXPECT_EQ(r.rule->value(u"rule"_qs), QVariant(c.kind));
    EXPECT_EQ(r.rule->value(u"type"_qs), QVariant(c.type));
    // The flag is the text "1", not a number or a bool. Qt 6 does not treat a string variant as
    // equal to a number variant, so these comparisons pin the stored type too.
    EXPECT_EQ(r.rule->value(u"isActive"_qs), QVariant(u"1"_qs));
    EXPECT_EQ(r.rule->size(), c.keyCount);
    // Comparing sets catches a missing key as well as an extra one. On tab 1 the sub-kind decides
    // what travels with the rule: Insert carries 11 keys, Delete 6.
    const QStringList expected = RuleKeys::allKeys(c.kind, c.type);
    EXPECT_EQ(keySet(*r.rule), QSet<QString>(expected.begin(), expected.end()));
    // Never the mode flags, derived flags or choice indexes, nor another tab's options.
    for (const char* absent :
         {"isAlphaNumericNumeric", "isInsertDeleteInsert", "isReplaceRemoveReplace", "isInsertDeleteInsertAtBeginning",
          "isGeneralConvertFilenameCase", "generalOptionsIndex", "selectedTab", "isFiles"})
        EXPECT_FALSE(r.rule->contains(QLatin1String(absent))) << absent;
}

// The test name joins kind and type because the kind alone repeats (AlphaNumeric has two rows,
// ReplaceRemove three) and names within a suite must be unique.
INSTANTIATE_TEST_SUITE_P(
    , RuleBuilderKind,
    ::testing::ValuesIn(std::vector<KindCase>{
        {0, [](RenameOptions& o) { chooseNumericAlphabetic(o, 0); }, u"AlphaNumeric"_qs, u"Numeric"_qs, 15},
        {0, [](RenameOptions& o) { chooseNumericAlphabetic(o, 1); }, u"AlphaNumeric"_qs, u"Alphabetic"_qs, 15},
        {1, [](RenameOptions& o) { chooseInsertDelete(o, 0); }, u"InsertDelete"_qs, u"Insert"_qs, 11},
        {1, [](RenameOptions& o) { chooseInsertDelete(o, 1); }, u"InsertDelete"_qs, u"Delete"_qs, 6},
        {2, [](RenameOptions& o) { chooseReplaceRemove(o, 0); }, u"ReplaceRemove"_qs, u"Replace"_qs, 12},
        {2, [](RenameOptions& o) { chooseReplaceRemove(o, 1); }, u"ReplaceRemove"_qs, u"Remove"_qs, 12},
        {2, [](RenameOptions& o) { chooseReplaceRemove(o, 2); }, u"ReplaceRemove"_qs, u"Remove Characters"_qs, 12},
        {3, [](RenameOptions& o) { choosePrefixSuffix(o, 0); }, u"PrefixSuffix"_qs, u"As String"_qs, 22},
        {3, [](RenameOptions& o) { choosePrefixSuffix(o, 1); }, u"PrefixSuffix"_qs, u"As Date"_qs, 22},
        {4, [](RenameOptions&) {}, u"Date & Time"_qs, u"DateTime"_qs, 30},
        {5, [](RenameOptions&) {}, u"General"_qs, u"General"_qs, 15},
        {6, [](RenameOptions&) {}, u"ID3"_qs, u"ID3Tag"_qs, 10},
        {7, [](RenameOptions&) {}, u"Photo"_qs, u"Photo"_qs, 23},
        {8, [](RenameOptions&) {}, u"PathComponents"_qs, u"Path Components"_qs, 14},
    }),
    [](const auto& info) { return zvtest::testName(info.param.kind + u" "_qs + info.param.type); });

// Pins how option values are stored: switches and indexes as text, the numeric counter as a 64-bit
// integer, a date as QDateTime, and lists as QVariantList. A reader of saved rules depends on
// these types, not just on the values.
TEST(RuleBuilder, ValueForms)
{
    ScriptedPrompter prompter;
    RenameOptions o = buildable(0);
    o.isAlphaNumericPrefix = true;
    o.alphaNumericNumericStartWith = u"7"_qs;
    auto numeric = getRule(o, prompter).rule;
    ASSERT_TRUE(numeric);
    EXPECT_EQ(numeric->value(u"isAlphaNumericPrefix"_qs), QVariant(u"1"_qs));
    EXPECT_EQ(numeric->value(u"isAlphaNumericSufix"_qs), QVariant(u"0"_qs));
    EXPECT_EQ(numeric->value(u"alphaNumericNumericStartWith"_qs), QVariant(u"7"_qs));
    // A counter rule carries the start value of its own sub-kind and leaves out the other one; the
    // alphabetic half below checks the reverse.
    EXPECT_FALSE(numeric->contains(u"alphaNumericAlphabeticStartWith"_qs));
    // -1 is also what RuleChainPreview::resetSequences puts into a numeric rule, so a new rule is
    // already in the reset state. The alphabetic counterpart is an empty text.
    EXPECT_EQ(numeric->value(u"sequence"_qs), QVariant(qint64(-1)));

    // The same options are switched over, so whatever the first build left in them must not leak
    // into the second rule.
    OptionDerivedState::chooseNumericAlphabetic(o, 1);
    auto alphabetic = getRule(o, prompter).rule;
    ASSERT_TRUE(alphabetic);
    EXPECT_EQ(alphabetic->value(u"sequence"_qs), QVariant(u""_qs));
    EXPECT_FALSE(alphabetic->contains(u"alphaNumericNumericStartWith"_qs));

    RenameOptions d = buildable(4);
    d.dateTimeDateOptionIndex = 0; // not the custom date, which is carried all the same
    d.dateTimeCustomDate = sampleDate();
    d.dateTimeOptionsIndex = 2;
    auto date = getRule(d, prompter).rule;
    ASSERT_TRUE(date);
    EXPECT_EQ(date->value(u"dateTimeCustomDate"_qs).typeId(), QMetaType::QDateTime);
    EXPECT_EQ(date->value(u"dateTimeCustomDate"_qs).toDateTime(), sampleDate());
    EXPECT_EQ(date->value(u"dateTimeOptionsIndex"_qs), QVariant(u"2"_qs));

    RenameOptions p = buildable(7);
    auto photo = getRule(p, prompter).rule;
    ASSERT_TRUE(photo);
    // The field list is stored twice: here as plain placeholder texts, and under MetaDataList as
    // archived bytes from which the full fields can be restored.
    EXPECT_EQ(photo->value(u"photoMetaDataList"_qs),
              QVariant(QVariantList{u"<EXIF_Date>"_qs, u"<at>"_qs, u"<SEQUENCES_Number_Sequence>"_qs}));
    QList<MetaDataField> fields;
    // This is an ASSERT because comparing the fields says nothing once unarchiving has failed.
    ASSERT_TRUE(MetaDataFieldArchive::unarchive(photo->value(u"MetaDataList"_qs).toByteArray(), &fields, nullptr));
    EXPECT_EQ(fields, sampleFields());
    EXPECT_EQ(photo->value(u"photoExtensions"_qs).typeId(), QMetaType::QVariantList);

    RenameOptions a = buildable(6);
    auto audio = getRule(a, prompter).rule;
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->value(u"id3RenamingTagsList"_qs), QVariant(QVariantList{u"<Artist>"_qs}));
}

namespace {

// One row of counter input and the values expected after the build. The expected values apply to
// the options as well as to the rule, since getRule corrects the options in place.
struct SequenceCase {
    const char* name;
    int kind; // 0 numeric, 1 alphabetic
    QString increment;
    QString alphabeticStart;
    QString expectedIncrement;
    QString expectedStart;
};

class RuleBuilderSequence : public ::testing::TestWithParam<SequenceCase> { };

} // namespace

TEST_P(RuleBuilderSequence, SequenceNormalisation)
{
    const SequenceCase& c = GetParam();
    RenameOptions o = buildable(0);
    OptionDerivedState::chooseNumericAlphabetic(o, c.kind);
    o.alphaNumericIncrementBy = c.increment;
    o.alphaNumericAlphabeticStartWith = c.alphabeticStart;
    // A null separator goes in so that the end of the test can see it replaced by an empty one.
    o.alphaNumericSeperator = QString();
    ScriptedPrompter prompter;
    const auto rule = getRule(o, prompter).rule;
    ASSERT_TRUE(rule);
    EXPECT_EQ(o.alphaNumericIncrementBy, c.expectedIncrement);
    EXPECT_EQ(rule->value(u"alphaNumericIncrementBy"_qs), QVariant(c.expectedIncrement));
    EXPECT_EQ(o.alphaNumericAlphabeticStartWith, c.expectedStart);
    // isNull is needed here because QString compares null and empty as equal; the check on the
    // rule below would accept either.
    EXPECT_FALSE(o.alphaNumericSeperator.isNull());
    EXPECT_EQ(rule->value(u"alphaNumericSeperator"_qs), QVariant(u""_qs));
}

// The step is raised to 1 when it is unset or too low (0 and -2 both give 1), but the upper limit
// holds for letters alone: 30 becomes 26 for an alphabetic counter and stays 30 for a numeric one.
// For the start letter, null counts as unset and becomes "a", while an empty text is kept.
INSTANTIATE_TEST_SUITE_P(, RuleBuilderSequence,
                         ::testing::ValuesIn(std::vector<SequenceCase>{
                             {"numeric step 0", 0, u"0"_qs, u"b"_qs, u"1"_qs, u"b"_qs},
                             {"numeric step 30 stays", 0, u"30"_qs, u"b"_qs, u"30"_qs, u"b"_qs},
                             {"alphabetic step 30", 1, u"30"_qs, u"b"_qs, u"26"_qs, u"b"_qs},
                             {"alphabetic step -2", 1, u"-2"_qs, u"b"_qs, u"1"_qs, u"b"_qs},
                             {"unset step", 0, QString(), u"b"_qs, u"1"_qs, u"b"_qs},
                             {"unset letter start", 1, u"1"_qs, QString(), u"1"_qs, u"a"_qs},
                             {"empty letter start stays", 1, u"1"_qs, u""_qs, u"1"_qs, u""_qs},
                         }),
                         zvtest::RowName());

namespace {

// start and count are the values expected in the rule; the options hold 2 and 3 in each row.
struct OccurrenceCase {
    int mode; // 0 replace, 1 remove, 2 remove characters
    bool all;
    QString start;
    QString count;
};

class RuleBuilderOccurrence : public ::testing::TestWithParam<OccurrenceCase> { };

} // namespace

TEST_P(RuleBuilderOccurrence, OccurrenceRangeOfReplaceAndRemove)
{
    const OccurrenceCase& c = GetParam();
    RenameOptions o = buildable(2);
    OptionDerivedState::chooseReplaceRemove(o, c.mode);
    o.isReplaceRemoveAllOccurrence = c.all;
    // Neither 2 nor 3 equals the "1" and "-1" that stand for all occurrences, so the rule shows
    // whether the fields were carried over or replaced.
    o.replaceRemoveStartOnOccurrence = u"2"_qs;
    o.replaceRemoveOccuranceCount = u"3"_qs;
    ScriptedPrompter prompter;
    const auto rule = getRule(o, prompter).rule;
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->value(u"replaceRemoveStartOnOccurrence"_qs), QVariant(c.start));
    EXPECT_EQ(rule->value(u"replaceRemoveOccuranceCount"_qs), QVariant(c.count));
    EXPECT_EQ(o.replaceRemoveStartOnOccurrence, u"2"_qs); // the fields keep what they show
    // The replacement text belongs to the replace mode; both remove modes leave the key out.
    EXPECT_EQ(rule->contains(u"replaceRemoveWith"_qs), c.mode == 0);
}

// With the all-occurrences switch on, replace and remove store start 1 and count -1. Removing
// characters ignores the switch and stores 2 and 3 either way.
INSTANTIATE_TEST_SUITE_P(, RuleBuilderOccurrence,
                         ::testing::ValuesIn(std::vector<OccurrenceCase>{
                             {0, true, u"1"_qs, u"-1"_qs},
                             {0, false, u"2"_qs, u"3"_qs},
                             {1, true, u"1"_qs, u"-1"_qs},
                             {1, false, u"2"_qs, u"3"_qs},
                             {2, true, u"2"_qs, u"3"_qs},
                             {2, false, u"2"_qs, u"3"_qs},
                         }),
                         [](const auto& info) {
                             // Test names may hold just letters, digits and underscores, hence
                             // "remove_characters". Mode and range together make the six names
                             // unique.
                             return std::string(info.param.mode == 0       ? "replace"
                                                    : info.param.mode == 1 ? "remove"
                                                                           : "remove_characters")
                                 + (info.param.all ? "_all" : "_range");
                         });

namespace {

// One row per failing check. title is a key into the string table, resolved through Strings::text,
// so the test does not depend on the wording of the alert.
struct FailedCheckCase {
    const char* name;
    int tab;
    std::function<void(RenameOptions&)> set;
    const char* title;
    QString focusKey; // the option whose field takes the focus; "": none
};

class RuleBuilderFailedCheck : public ::testing::TestWithParam<FailedCheckCase> { };

} // namespace

TEST_P(RuleBuilderFailedCheck, FailedCheckShowsOneAlertAndAddsNothing)
{
    const FailedCheckCase& c = GetParam();
    RenameOptions o = buildable(c.tab);
    // The options would build a rule until this call, so the alert can be put down to what the row
    // changes.
    c.set(o);
    // The chain starts with one rule, so the size check also shows that a failed check does not
    // clear or replace what is there.
    RuleChain chain{RuleDictionary{{u"rule"_qs, u"General"_qs}}};
    ScriptedPrompter prompter;
    const RuleBuilder::AddResult added = RuleBuilder::addToRule(chain, o, prompter);
    EXPECT_EQ(added.outcome, RuleBuilder::AddOutcome::CheckFailed);
    ASSERT_TRUE(added.failure.has_value());
    EXPECT_EQ(added.failure->focusKey, c.focusKey);
    EXPECT_EQ(chain.size(), 1);
    // The size must be asserted before the first alert is indexed below.
    ASSERT_EQ(prompter.shown().size(), 1); // no second "UNABLETOADDRULE" alert
    EXPECT_EQ(prompter.shown()[0].title, Strings::text(QString::fromLatin1(c.title)));
}

// Several rows first pick an option that makes a text compulsory, such as insert option 3 with its
// before text or general operation 10 with its mask, and then leave that text empty. Without the
// choice, the empty text need not matter. The photo row has no single field to point at, so its
// focus key is empty.
INSTANTIATE_TEST_SUITE_P(, RuleBuilderFailedCheck,
                         ::testing::ValuesIn(std::vector<FailedCheckCase>{
                             {"insert before an empty text", 1,
                              [](RenameOptions& o) {
                                  o.insertDeleteInsertOptionIndex = 3;
                                  o.insertDeleteInsertAtBeforeText = u""_qs;
                              },
                              "INSERTTEXTATBEFORETEXT", OptionKey::insertDeleteInsertAtBeforeText},
                             {"nothing to insert", 1, [](RenameOptions& o) { o.insertDeleteInsert = QString(); },
                              "INSERTINVALIDINPUT", OptionKey::insertDeleteInsert},
                             {"general padding mask empty", 5,
                              [](RenameOptions& o) {
                                  OptionDerivedState::chooseGeneralOperation(o, 10);
                                  o.generalFilenameMask = QString();
                              },
                              "GENERALINVALIDINPUT", OptionKey::generalFilenameMask},
                             {"photo mask empty", 7,
                              [](RenameOptions& o) {
                                  o.photoMetaDataList.clear();
                                  MaskText::resetPhotoMask(o);
                              },
                              "PHOTOINVALIDINPUT", QString()},
                             {"path components after an empty text", 8,
                              [](RenameOptions& o) { o.pathComponentsOptionsIndex = 4; }, "PATHTEXTATAFTERTEXT",
                              OptionKey::pathComponentsAtAfterText},
                         }),
                         zvtest::RowName());

// Tabs differ in when they repair null texts, and callers can see the difference because the
// options are edited in place.
TEST(RuleBuilder, ChecksComeAfterTheEarlyCorrections)
{
    // The general tab's missing texts are filled in even when its check then fails.
    RenameOptions g = buildable(5);
    OptionDerivedState::chooseGeneralOperation(g, 8);
    g.generalRemoveAfterString = QString();
    g.generalSwapPosition = QString();
    ScriptedPrompter prompter;
    EXPECT_FALSE(getRule(g, prompter).rule);
    // The swap position went in null and is now "1", although no rule was built.
    EXPECT_EQ(g.generalSwapPosition, u"1"_qs);

    // The replace tab's corrections wait for the check to pass.
    RenameOptions r = buildable(2);
    // Null fails the check on the searched text; the null replacement is what a correction would
    // change.
    r.replaceRemoveThis = QString();
    r.replaceRemoveWith = QString();
    EXPECT_FALSE(getRule(r, prompter).rule);
    EXPECT_TRUE(r.replaceRemoveWith.isNull());
    // Once the searched text is present the same options pass, and the null replacement becomes a
    // real, empty text.
    r.replaceRemoveThis = u"a"_qs;
    EXPECT_TRUE(getRule(r, prompter).rule);
    EXPECT_FALSE(r.replaceRemoveWith.isNull());
}

namespace {

struct NoRuleCase {
    const char* name;
    std::function<void(RenameOptions&)> set;
};

class RuleBuilderNoRule : public ::testing::TestWithParam<NoRuleCase> { };

} // namespace

// Options that select no kind of rule give NoRule and the general alert with an empty message.
// This differs from CheckFailed, where the alert names the problem and the general one is not
// shown.
TEST_P(RuleBuilderNoRule, NoRuleWithoutAMethod)
{
    const NoRuleCase& c = GetParam();
    RenameOptions o = buildable(0);
    c.set(o);
    RuleChain chain;
    ScriptedPrompter prompter;
    EXPECT_EQ(RuleBuilder::addToRule(chain, o, prompter).outcome, RuleBuilder::AddOutcome::NoRule);
    EXPECT_TRUE(chain.isEmpty());
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].title, zvText("UNABLETOADDRULE"));
    EXPECT_TRUE(prompter.shown()[0].message.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, RuleBuilderNoRule,
                         ::testing::ValuesIn(std::vector<NoRuleCase>{
                             {"rename from a list", [](RenameOptions& o) { o.selectedTab = 9; }},
                             {"a tab that does not exist", [](RenameOptions& o) { o.selectedTab = 12; }},
                             {"no counter kind",
                              [](RenameOptions& o) {
                                  o.selectedTab = 0;
                                  // The flags are cleared directly because chooseNumericAlphabetic
                                  // is used to select one kind, and this row needs neither.
                                  o.isAlphaNumericNumeric = false;
                                  o.isAlphaNumericAlphabetic = false;
                              }},
                         }),
                         zvtest::RowName());

// A rule must hold its own values. The same options object is edited after each add, so a rule
// that still referred to it would show "changed later" instead of "x" and "second".
TEST(RuleBuilder, AddedRulesAreIndependentOfTheOptions)
{
    RenameOptions o = buildable(1);
    RuleChain chain;
    ScriptedPrompter prompter;
    ASSERT_EQ(RuleBuilder::addToRule(chain, o, prompter).outcome, RuleBuilder::AddOutcome::Added);
    o.insertDeleteInsert = u"second"_qs;
    ASSERT_EQ(RuleBuilder::addToRule(chain, o, prompter).outcome, RuleBuilder::AddOutcome::Added);
    o.insertDeleteInsert = u"changed later"_qs;
    ASSERT_EQ(chain.size(), 2);
    EXPECT_EQ(chain[0].value(u"insertDeleteInsert"_qs), QVariant(u"x"_qs));
    EXPECT_EQ(chain[1].value(u"insertDeleteInsert"_qs), QVariant(u"second"_qs));
}

TEST(RuleBuilder, UpdateReplacesARuleOfTheSameKindOnly)
{
    ScriptedPrompter prompter;
    RenameOptions o = buildable(1);
    RuleChain chain;
    RuleBuilder::addToRule(chain, o, prompter);
    // The rule is switched off and given a foreign key, so that a full replacement can be told
    // from a merge: a merge would leave the stale key behind.
    chain[0].insert(u"isActive"_qs, qint64(0));
    chain[0].insert(u"stale"_qs, u"gone after the update"_qs);

    OptionDerivedState::chooseInsertDelete(o, 1); // the same kind, another sub-kind
    EXPECT_TRUE(RuleBuilder::updateRule(chain, 0, o, prompter));
    EXPECT_EQ(chain[0].value(u"type"_qs), QVariant(u"Delete"_qs));
    // An update does not keep the old state: a rule that was switched off comes back active.
    EXPECT_EQ(chain[0].value(u"isActive"_qs), QVariant(u"1"_qs));
    EXPECT_FALSE(chain[0].contains(u"stale"_qs));

    // The copy is taken after the successful update, so it is the Delete rule that has to survive
    // the refused calls.
    const RuleDictionary before = chain[0];
    o.selectedTab = 5; // another kind
    EXPECT_FALSE(RuleBuilder::updateRule(chain, 0, o, prompter));
    EXPECT_EQ(chain[0], before);
    // Index 3 is beyond the single rule in the chain; the call returns false instead of reaching
    // for it.
    EXPECT_FALSE(RuleBuilder::updateRule(chain, 3, o, prompter));
}
