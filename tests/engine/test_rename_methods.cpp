// The registry of renaming methods: one method per tab, each rule kind found
// from its text and back, and rule keys that are all option keys.
#include "TransformTestSupport.h"
#include "engine/methods/RenameMethods.h"
#include "engine/options/OptionDerivedState.h"
#include "engine/options/RenameOptions.h"
#include "engine/preview/TabTransform.h"

#include <QSet>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

// A row ties a tab index to its two texts, and the three tests of RenameMethodsByTab each run once
// per row.
struct MethodRow {
    const char* name;
    int tab;
    const char* ruleKind; // as stored under "rule"; "" for no rule
    const char* usageName; // as reported to usage ("" for none; general: its first operation)
};

// EveryTabHasOneMethodAndNothingElseIsATab compares the registry's size with this table, so a new
// method needs a row here too. The name column must be unique and hold only letters, digits or
// underscores, because it becomes part of the GoogleTest test name; texts such as "Date & Time"
// could not serve.
const MethodRow kMethods[] = {
    {"Sequence", TabSequence, "AlphaNumeric", "Numeric And Alphabetic Sequence Renaming"},
    {"InsertDelete", TabInsertDelete, "InsertDelete", "Insert/Delete"},
    {"ReplaceRemove", TabReplaceRemove, "ReplaceRemove", "Remove/Replace"},
    {"PrefixSuffix", TabPrefixSuffix, "PrefixSuffix", ""},
    {"DateTime", TabDateTime, "Date & Time", "Date & Time"},
    {"General", TabGeneral, "General", "General:Convert Filename to"},
    {"Audio", TabAudio, "ID3", "MP3 Renaming using ID3 Tags"},
    {"Photo", TabPhoto, "Photo", "Digital Photo Renaming using EXIF, IPTC"},
    {"PathComponents", TabPathComponents, "PathComponents", "Path Components"},
    {"RenameFromList", TabRenameFromList, "", "Rename from list"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MethodRow. Without it a failing row is printed as raw bytes.
void PrintTo(const MethodRow& row, std::ostream* os)
{
    *os << row.name;
}

class RenameMethodsByTab : public ::testing::TestWithParam<MethodRow> { };

TEST_P(RenameMethodsByTab, TabKindAndUsageName)
{
    const MethodRow& row = GetParam();
    const RenameMethod* method = RenameMethods::forTab(row.tab);
    // ASSERT rather than EXPECT, since every later line dereferences the pointer.
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(method->tab(), row.tab);
    // The registry is indexed by tab number, and both ways in must give the same object, not an
    // equal one.
    EXPECT_EQ(RenameMethods::all().at(size_t(row.tab)), method);
    EXPECT_EQ(method->ruleKind(), QString::fromUtf8(row.ruleKind));
    EXPECT_EQ(method->usageName(0), QString::fromUtf8(row.usageName));
    // An empty text marks a method without a rule; such a method must then have no sub-kinds
    // either.
    if (*row.ruleKind) {
        EXPECT_EQ(RenameMethods::forRuleKind(QString::fromUtf8(row.ruleKind)), method);
        EXPECT_FALSE(method->ruleTypes().isEmpty());
    } else {
        EXPECT_TRUE(method->ruleTypes().isEmpty());
    }
}

TEST_P(RenameMethodsByTab, EverySubKindCarriesOptionKeysOnlyAndEachOnce)
{
    const RenameMethod* method = RenameMethods::forTab(GetParam().tab);
    ASSERT_NE(method, nullptr);
    for (const RuleTypeKeys& t : method->ruleTypes()) {
        SCOPED_TRACE(t.type.toStdString());
        EXPECT_FALSE(t.keys.isEmpty());
        // Addresses are compared, not contents: the lookup has to return the very list held in
        // ruleTypes(). Two sub-kinds with the same text would fail here, as one lookup cannot give
        // both lists.
        EXPECT_EQ(&method->ruleKeys(t.type), &t.keys);
        // A set drops repeats, so the sizes agree only when no key is listed twice.
        EXPECT_EQ(QSet<QString>(t.keys.begin(), t.keys.end()).size(), t.keys.size());
        for (const QString& key : t.keys)
            EXPECT_NE(RenameOptions::info(key), nullptr) << key.toStdString();
    }
    // An unknown sub-kind gives an empty list instead of an error. For the method without
    // sub-kinds the loop above does nothing, and this is the check that remains.
    EXPECT_TRUE(method->ruleKeys(QStringLiteral("no such sub-kind")).isEmpty());
}

TEST_P(RenameMethodsByTab, TheSubKindChosenFromDefaultOptionsIsOneOfItsOwn)
{
    const RenameMethod* method = RenameMethods::forTab(GetParam().tab);
    ASSERT_NE(method, nullptr);
    RenameOptions o;
    o.selectedTab = GetParam().tab;
    const std::optional<QString> type = method->ruleType(o);
    // A method with a rule kind must choose a sub-kind even from default options, and one without
    // must return no value.
    ASSERT_EQ(type.has_value(), !method->ruleKind().isEmpty());
    if (type) {
        // A non-empty key list is the proof that the sub-kind is the method's own, because unknown
        // texts give an empty list.
        EXPECT_FALSE(method->ruleKeys(*type).isEmpty()) << type->toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(AllTabs, RenameMethodsByTab, ::testing::ValuesIn(kMethods),
                         [](const ::testing::TestParamInfo<MethodRow>& info) { return std::string(info.param.name); });

} // namespace

TEST(RenameMethods, EveryTabHasOneMethodAndNothingElseIsATab)
{
    ASSERT_EQ(RenameMethods::all().size(), std::size(kMethods));
    EXPECT_EQ(RenameMethods::forTab(-1), nullptr);
    // TabRenameFromList is the highest tab, so one more is the first index past the end.
    EXPECT_EQ(RenameMethods::forTab(TabRenameFromList + 1), nullptr);
}

// A new usage store is seeded with these records in this order: the stored
// file depends on it.
TEST(RenameMethods, UsageNamesComeInSeedOrderFromTheMethodsInTabOrder)
{
    // The general method gives ten names, one per operation, while the prefix/suffix method has an
    // empty usage name and adds no entry. That makes 18 names from ten methods.
    const QStringList expected = {
        "Numeric And Alphabetic Sequence Renaming",
        "Insert/Delete",
        "Remove/Replace",
        "Date & Time",
        "General:Convert Filename to",
        "General:Convert Extension to",
        "General:Remove Extension",
        "General:Add/Change Extension",
        "General:Reverse Filename",
        "General:Remove Spaces",
        "General:Swap Filename by separator",
        "General:Swap Filename by position",
        "General:Filename Padding Mask",
        "General:Convert filename to windows compatible",
        "MP3 Renaming using ID3 Tags",
        "Digital Photo Renaming using EXIF, IPTC",
        "Path Components",
        "Rename from list",
    };
    EXPECT_EQ(RenameMethods::usageNames(), expected);
}

TEST(RenameMethods, TheSelectedTabRangeIsTheRegistry)
{
    const auto range = OptionDerivedState::indexRange(OptionKey::selectedTab);
    ASSERT_TRUE(range);
    EXPECT_EQ(range->min, 0);
    // The maximum is inclusive: ten methods give the range 0 to 9. The size is cast to int before
    // the subtraction to keep the comparison signed.
    EXPECT_EQ(range->max, int(RenameMethods::all().size()) - 1);
}

TEST(RenameMethods, TextsThatNameNoKindFindNoMethod)
{
    // Near misses: wrong letter case, a row name in place of "Date & Time", and two usage names.
    // The empty text matters most, since it equals the rule kind of the rename-from-list method
    // and must still not find it.
    for (const char* text : {"", "alphanumeric", "DateTime", "Path Components", "Rename from list"})
        EXPECT_EQ(RenameMethods::forRuleKind(QString::fromUtf8(text)), nullptr) << text;
}

TEST(RenameMethods, OnlyTheSequenceAndPhotoMethodsCanRunPerFolder)
{
    RenameOptions o;
    // Both reset options are on for every method, so a method that looks at an option of another
    // tab is caught.
    o.isAlphaNumericResetSequenceOnEachFolder = true;
    o.isPhotoResetSequenceOnEachFolder = true;
    for (const RenameMethod* method : RenameMethods::all())
        EXPECT_EQ(method->isPerFolder(o), method->tab() == TabSequence || method->tab() == TabPhoto) << method->tab();
}

// Each method reads its options from the option set: the leading numbers of
// its texts, the right one of two look-alike options, and the replace/remove
// "all occurrences" box as the range it stands for (but not for removing characters).
namespace {

// One case: set changes a fresh default option set, and the paths are then renamed in order within
// a single pass.
struct ReadRow {
    const char* name;
    std::function<void(RenameOptions&)> set;
    QStringList paths;
    QStringList expected; // the new names in order; empty: nothing is called
};

void PrintTo(const ReadRow& row, std::ostream* os)
{
    *os << row.name;
}

class TabTransformReads : public ::testing::TestWithParam<ReadRow> { };

// The names the tab's transform gives the row's items in one pass, with the
// options read per call or once for the pass, as a preview reads them.
QStringList namesOf(const ReadRow& row, bool preparedForThePass)
{
    RenameOptions o;
    row.set(o);
    // One state serves all paths of the row, which lets a counter go on from one item to the next.
    TransformPassState state;
    const RenameMethod& method = RenameMethods::of(o);
    method.startPass(state, o);
    // May be null when the method has nothing to run with these options.
    const std::shared_ptr<const PreparedTransform> prepared = method.prepare(o);
    QStringList got;
    for (const QString& path : row.paths) {
        FileSystemItem item = transformtest::itemAt(path);
        QString error;
        // Three outcomes: no value means no transform ran, false means it failed with a text in
        // error, true means the item has its new name.
        std::optional<bool> ran;
        if (!preparedForThePass)
            ran = method.apply(item, o, state, error);
        else if (prepared)
            ran = prepared->apply(item, state, error);
        // Skipped items add no name, so a row with an empty expected list differs from one whose
        // names stay unchanged.
        if (!ran)
            continue;
        EXPECT_TRUE(*ran) << error.toStdString();
        got << item.newFilename();
    }
    return got;
}

TEST_P(TabTransformReads, TheOptionsOfItsMethod)
{
    EXPECT_EQ(namesOf(GetParam(), false), GetParam().expected);
}

TEST_P(TabTransformReads, TheSameOncePreparedForAPass)
{
    EXPECT_EQ(namesOf(GetParam(), true), GetParam().expected);
}

// Must be defined before kReads, which uses it during its own initialisation; within one source
// file that follows the order of definition.
const QString kIn = QStringLiteral("/nonexistent-zv-folder/");

const ReadRow kReads[] = {
    {"NumericSequence",
     [](RenameOptions& o) {
         o.selectedTab = TabSequence;
         o.isAlphaNumericSufix = o.isAlphaNumericSeperator = true;
         o.alphaNumericSeperator = u"_"_qs;
         o.alphaNumericPaddingMask = u"000"_qs;
         o.alphaNumericNumericStartWith = u"7"_qs;
         // Only the leading 5 counts: 7 is padded by the mask to 007, and the next item gets 7 + 5
         // = 12, written 012.
         o.alphaNumericIncrementBy = u"5 steps"_qs;
     },
     {kIn + "a.txt", kIn + "b.txt"},
     {"a_007.txt", "b_012.txt"}},
    {"AlphabeticSequence",
     [](RenameOptions& o) {
         o.selectedTab = TabSequence;
         o.isAlphaNumericNumeric = false;
         o.isAlphaNumericAlphabetic = o.isAlphaNumericPrefix = true;
         o.alphaNumericAlphabeticStartWith = u"y"_qs;
     },
     {kIn + "a.txt", kIn + "b.txt"},
     {"ya.txt", "zb.txt"}},
    {"SequenceWithoutACounterKind",
     [](RenameOptions& o) {
         o.selectedTab = TabSequence;
         // With neither counter kind chosen there is no transform at all, so no name is expected,
         // not even "a.txt".
         o.isAlphaNumericNumeric = false;
     },
     {kIn + "a.txt"},
     {}},
    {"InsertBeforeTheSecondOccurrence",
     [](RenameOptions& o) {
         o.selectedTab = TabInsertDelete;
         o.insertDeleteInsert = u"X"_qs;
         o.insertDeleteInsertOptionIndex = InsertBeforeText;
         o.insertDeleteInsertAtBeforeText = u"-"_qs;
         // "2nd" is read as 2, so X goes in front of the second dash: a-b, X, -c.
         o.insertDeleteInsertAtBeforeOccurrence = u"2nd"_qs;
     },
     {kIn + "a-b-c.txt"},
     {"a-bX-c.txt"}},
    {"DeleteFromTheEnd",
     [](RenameOptions& o) {
         o.selectedTab = TabInsertDelete;
         o.isInsertDeleteInsert = false;
         o.isInsertDeleteDelete = o.isInsertDeleteDeleteFromBackWard = true;
         // Counted from the end of the name without its extension: position 2 of "abcdef" is e,
         // and three characters going backwards are e, d and c, which leaves "abf".
         o.insertDeleteFromCharacterPosition = u"2"_qs;
         o.insertDeleteNumberOfCharacters = u"3"_qs;
     },
     {kIn + "abcdef.txt"},
     {"abf.txt"}},
    {"ReplaceEveryOccurrence",
     [](RenameOptions& o) {
         o.selectedTab = TabReplaceRemove;
         o.replaceRemoveThis = u"-"_qs;
         o.replaceRemoveWith = u"+"_qs;
         o.isReplaceRemoveAllOccurrence = true;
         // The ticked box overrides this start, so the first dash is replaced as well; the next
         // row has the box off and keeps that dash.
         o.replaceRemoveStartOnOccurrence = u"2"_qs;
     },
     {kIn + "a-b-c.txt"},
     {"a+b+c.txt"}},
    {"ReplaceFromTheSecondOccurrence",
     [](RenameOptions& o) {
         o.selectedTab = TabReplaceRemove;
         o.replaceRemoveThis = u"-"_qs;
         o.replaceRemoveWith = u"+"_qs;
         o.replaceRemoveStartOnOccurrence = u"2"_qs;
     },
     {kIn + "a-b-c.txt"},
     {"a-b+c.txt"}},
    {"RemoveEveryOccurrenceWithoutTheReplacement",
     [](RenameOptions& o) {
         o.selectedTab = TabReplaceRemove;
         o.isReplaceRemoveReplace = false;
         o.isReplaceRemoveRemove = o.isReplaceRemoveAllOccurrence = true;
         o.replaceRemoveThis = u"-"_qs;
         // Set on purpose although removing ignores it: a "+" in the result would show that the
         // replacement was read.
         o.replaceRemoveWith = u"+"_qs;
     },
     {kIn + "a-b-c.txt"},
     {"abc.txt"}},
    {"RemoveCharactersKeepsItsOccurrences",
     [](RenameOptions& o) {
         o.selectedTab = TabReplaceRemove;
         o.isReplaceRemoveReplace = false;
         // The ticked box must not widen the range here. Only the "b" between the first and second
         // dash goes, and both dashes stay.
         o.isReplaceRemoveRemoveCharacters = o.isReplaceRemoveAllOccurrence = true;
         o.replaceRemoveRemoveType = 1; // between two occurrences, keeping them
         o.replaceRemoveThis = u"-"_qs;
     },
     {kIn + "a-b-c.txt"},
     {"a--c.txt"}},
    {"PrefixAndSuffix",
     [](RenameOptions& o) {
         o.selectedTab = TabPrefixSuffix;
         o.prefixSuffixPrefix = u"["_qs;
         o.prefixSuffixSuffix = u"]"_qs;
     },
     {kIn + "a.txt"},
     {"[a].txt"}},
    {"CustomDateAfterAText",
     [](RenameOptions& o) {
         o.selectedTab = TabDateTime;
         o.dateTimeDateOptionIndex = 2;
         o.dateTimeCustomDate = QDateTime(QDate(2010, 5, 17), QTime(13, 45, 10));
         // Keeps the 13:45:10 of the custom date out of the name.
         o.hasTimeFormat = false;
         o.dateTimeFormatDateSeperator1 = o.dateTimeFormatDateSeperator2 = u"."_qs;
         o.dateTimeOptionsIndex = InsertAfterText;
         o.dateTimeAtAfterText = u"_"_qs;
         // The date follows the second underscore: "a_b_", then 17.05.2010, then "c".
         o.dateTimeAtAfterTextOccurrence = u"2"_qs;
     },
     {kIn + "a_b_c.txt"},
     {"a_b_17.05.2010c.txt"}},
    {"GeneralExtensionCase",
     [](RenameOptions& o) {
         o.selectedTab = TabGeneral;
         o.generalOptionIndex = 1;
         // The two case options differ so that reading the wrong one shows: only the extension may
         // change, from TXT to txt.
         o.generalFileNameCase = 1;
         o.generalExtensionCase = 2;
     },
     {kIn + "Abc.TXT"},
     {"Abc.txt"}},
    {"PathComponentsAtAPosition",
     [](RenameOptions& o) {
         o.selectedTab = TabPathComponents;
         o.pathComponentsOptionsIndex = InsertAtPosition;
         // Position 2 is in front of the second character, so the parent folder's name, wrapped in
         // the prefix and suffix, lands between "i" and "mg".
         o.pathComponentsAtPositionNo = u"2"_qs;
         o.pathComponentsPrefix = u"("_qs;
         o.pathComponentsSuffix = u")"_qs;
     },
     {"/x/2010/img.jpg"},
     {"i(2010)mg.jpg"}},
    {"RenameFromListHasNoTransform", [](RenameOptions& o) { o.selectedTab = TabRenameFromList; }, {kIn + "a.txt"}, {}},
};

INSTANTIATE_TEST_SUITE_P(AllMethods, TabTransformReads, ::testing::ValuesIn(kReads),
                         [](const ::testing::TestParamInfo<ReadRow>& info) { return std::string(info.param.name); });

} // namespace
