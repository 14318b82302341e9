/*
 * Checks that the mode flags of RenameOptions agree with the index numbers beside them once the
 * OptionDerivedState functions have run. The position functions turn an index into flags, and the
 * choose functions set flags and index together or refuse the number. syncDerivedFlags settles a
 * whole state whose members contradict each other, and the table of cases fixes which member wins.
 * The last test covers the ranges allowed for stored indexes. Each test works on its own
 * RenameOptions, so no order between tests is needed.
 */
#include "engine/options/OptionDerivedState.h"

#include "TestNames.h"

#include <gtest/gtest.h>

using namespace OptionDerivedState;

namespace {

// The index the three position groups are given.
class OptionDerivedStatePosition : public ::testing::TestWithParam<int> { };

} // namespace

TEST_P(OptionDerivedStatePosition, PositionFlagsFollowTheirIndex)
{
    const int index = GetParam();
    RenameOptions o;
    // Each of the three functions reads its own index. They get the same number so that one row of
    // expected flags serves all three groups.
    o.insertDeleteInsertOptionIndex = index;
    o.dateTimeOptionsIndex = index;
    o.pathComponentsOptionsIndex = index;
    syncInsertDeletePosition(o);
    syncDateTimePosition(o);
    syncPathComponentsPosition(o);
    // Index 3 gives false, false, false, true, false. For -1 and 5 no comparison holds, so all
    // five flags must be off: an index out of range selects no position and is not moved to the
    // nearest one.
    const bool expect[5] = {index == 0, index == 1, index == 2, index == 3, index == 4};
    // The place of a flag in these arrays is the index that selects it: beginning 0, end 1,
    // position 2, before text 3, after text 4. The three arrays must keep the same order.
    const bool insert[5]
        = {o.isInsertDeleteInsertAtBeginning, o.isInsertDeleteInsertAtEnd, o.isInsertDeleteInsertAtPosition,
           o.isInsertDeleteInsertAtBeforeText, o.isInsertDeleteInsertAtAfterText};
    const bool date[5] = {o.isDateTimeAtBeginning, o.isDateTimeAtEnd, o.isDateTimeAtPosition, o.isDateTimeAtBeforeText,
                          o.isDateTimeAtAfterText};
    const bool path[5] = {o.isPathComponentsAtBeginning, o.isPathComponentsAtEnd, o.isPathComponentsAtPosition,
                          o.isPathComponentsAtBeforeText, o.isPathComponentsAtAfterText};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(insert[i], expect[i]) << "index " << index << " flag " << i;
        EXPECT_EQ(date[i], expect[i]) << "index " << index << " flag " << i;
        EXPECT_EQ(path[i], expect[i]) << "index " << index << " flag " << i;
    }
}

// The end of Range is not included, so the cases run from -1 to 5, one step past each end. The
// names go through testName because GoogleTest takes only letters, digits and underscores, and
// "index -1" has a space and a minus sign.
INSTANTIATE_TEST_SUITE_P(, OptionDerivedStatePosition, ::testing::Range(-1, 6),
                         [](const auto& info) { return zvtest::testName("index " + std::to_string(info.param)); });

namespace {

// The general operation chosen.
class OptionDerivedStateGeneral : public ::testing::TestWithParam<int> { };

} // namespace

TEST_P(OptionDerivedStateGeneral, GeneralOperationSetsExactlyOneFlag)
{
    const int op = GetParam();
    RenameOptions o;
    // A refused number ends the test here, since the flags would then say nothing about the
    // operation.
    ASSERT_TRUE(chooseGeneralOperation(o, op));
    // The order is the numbering of the operations: entry 4 is the reversed file name, entry 9
    // removes from a text on. A flag put in the wrong place would fail for its own number and for
    // the one it displaced.
    const bool flags[12]
        = {o.isGeneralConvertFilenameCase, o.isGeneralConvertExtension, o.isGeneralRemoveExtension,
           o.isGeneralChangeExtension,     o.isGeneralReverseFileName,  o.isGeneralRemoveSpaces,
           o.isGeneralSwapFromSeperator,   o.isGeneralSwapFromPostion,  o.isGeneralRemoveAfterString,
           o.isGeneralRemoveFromString,    o.isGeneralFilenameMask,     o.isGeneralConvertWindowsCompatible};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(flags[i], i == op) << "operation " << op << " flag " << i;
    // These are two separate members with nearly the same name. Choosing an operation must set
    // both, or two readers could see different operations.
    EXPECT_EQ(o.generalOptionIndex, op);
    EXPECT_EQ(o.generalOptionsIndex, op);
}

INSTANTIATE_TEST_SUITE_P(, OptionDerivedStateGeneral, ::testing::Range(0, 12),
                         [](const auto& info) { return "operation_" + std::to_string(info.param); });

TEST(OptionDerivedState, GeneralOperationOutOfRangeChangesNothing)
{
    RenameOptions o;
    // The start value 4 differs from both ends of the valid range, 0 and 11. A number brought into
    // range instead of refused would therefore change it, and the last check would fail.
    o.generalOptionIndex = 4;
    EXPECT_FALSE(chooseGeneralOperation(o, 12));
    EXPECT_FALSE(chooseGeneralOperation(o, -1));
    EXPECT_EQ(o.generalOptionIndex, 4);
}

TEST(OptionDerivedState, ReplaceRemoveRefusesUnknownTag)
{
    RenameOptions o;
    // Tag 2 gives a known starting point in which one flag of the three is on. The refused tag 3
    // must leave the flag and the index as they are; clearing the flags before checking the tag
    // would fail here.
    ASSERT_TRUE(chooseReplaceRemove(o, 2));
    EXPECT_FALSE(o.isReplaceRemoveReplace);
    EXPECT_FALSE(o.isReplaceRemoveRemove);
    EXPECT_TRUE(o.isReplaceRemoveRemoveCharacters);
    EXPECT_EQ(o.removeReplaceIndex, 2);
    EXPECT_FALSE(chooseReplaceRemove(o, 3));
    EXPECT_TRUE(o.isReplaceRemoveRemoveCharacters);
    EXPECT_EQ(o.removeReplaceIndex, 2);
}

// A loaded state whose flags disagree: the mode the transforms compute is what
// the window must show afterwards.
namespace {

// One contradictory state and what must come of it. Both members are plain function pointers, so
// the lambdas in the table cannot capture anything and have to work on the options they are given.
struct SyncCase {
    const char* name;
    void (*set)(RenameOptions&);
    void (*check)(const RenameOptions&);
};

class OptionDerivedStateSync : public ::testing::TestWithParam<SyncCase> { };

} // namespace

TEST_P(OptionDerivedStateSync, SyncMakesEachGroupShowWhatIsComputed)
{
    const SyncCase& c = GetParam();
    RenameOptions o;
    // The contradiction has to be in place before the sync, which runs once over the whole state.
    // Each check then looks at the members its case is about.
    c.set(o);
    syncDerivedFlags(o);
    c.check(o);
}

INSTANTIATE_TEST_SUITE_P(, OptionDerivedStateSync,
                         ::testing::ValuesIn(std::vector<SyncCase>{
                             {"folders from files flag",
                              [](RenameOptions& o) {
                                  // With both flags off, the files flag decides: not files means
                                  // folders, which is index 1.
                                  o.isFiles = false;
                                  o.isFolders = false;
                              },
                              [](const RenameOptions& o) {
                                  EXPECT_TRUE(o.isFolders);
                                  EXPECT_EQ(o.fileFolderIndex, 1);
                              }},
                             {"both increment and decrement: decrement wins",
                              [](RenameOptions& o) {
                                  // The two flags exclude each other, so the loser must be
                                  // switched off as well as the index set to 1.
                                  o.isAlphaNumericIncrement = true;
                                  o.isAlphaNumericDecrement = true;
                              },
                              [](const RenameOptions& o) {
                                  EXPECT_FALSE(o.isAlphaNumericIncrement);
                                  EXPECT_TRUE(o.isAlphaNumericDecrement);
                                  EXPECT_EQ(o.alphaNumericIncrementDecrementIndex, 1);
                              }},
                             {"neither counter kind: numeric",
                              [](RenameOptions& o) {
                                  // Together with the next case this shows that the alphabetic
                                  // flag decides. When it is off the kind is numeric with index 0,
                                  // even if the numeric flag was off too.
                                  o.isAlphaNumericNumeric = false;
                                  o.isAlphaNumericAlphabetic = false;
                              },
                              [](const RenameOptions& o) {
                                  EXPECT_TRUE(o.isAlphaNumericNumeric);
                                  EXPECT_FALSE(o.isAlphaNumericAlphabetic);
                                  EXPECT_EQ(o.alphaNumericNumericAlphabeticIndex, 0);
                              }},
                             {"alphabetic",
                              [](RenameOptions& o) {
                                  o.isAlphaNumericNumeric = false;
                                  o.isAlphaNumericAlphabetic = true;
                              },
                              [](const RenameOptions& o) { EXPECT_EQ(o.alphaNumericNumericAlphabeticIndex, 1); }},
                             {"both insert and delete: insert wins",
                              [](RenameOptions& o) {
                                  // The opposite preference to the counter above: here the first
                                  // of the two flags wins, and the index is 0.
                                  o.isInsertDeleteInsert = true;
                                  o.isInsertDeleteDelete = true;
                              },
                              [](const RenameOptions& o) {
                                  EXPECT_FALSE(o.isInsertDeleteDelete);
                                  EXPECT_EQ(o.insertDeleteIndex, 0);
                              }},
                             {"remove and remove characters: remove characters wins",
                              [](RenameOptions& o) {
                                  // Three flags share one index here. Of the two that are set, the
                                  // one with the higher number stays, giving index 2.
                                  o.isReplaceRemoveReplace = false;
                                  o.isReplaceRemoveRemove = true;
                                  o.isReplaceRemoveRemoveCharacters = true;
                              },
                              [](const RenameOptions& o) {
                                  EXPECT_FALSE(o.isReplaceRemoveRemove);
                                  EXPECT_TRUE(o.isReplaceRemoveRemoveCharacters);
                                  EXPECT_EQ(o.removeReplaceIndex, 2);
                              }},
                             {"date mode when the text flag is off",
                              [](RenameOptions& o) {
                                  // Neither flag is on, so the missing text flag alone leads to
                                  // date mode, index 1.
                                  o.isPrefixSuffixString = false;
                                  o.isPrefixSuffixDate = false;
                              },
                              [](const RenameOptions& o) {
                                  EXPECT_TRUE(o.isPrefixSuffixDate);
                                  EXPECT_EQ(o.prefixSuffixIndex, 1);
                              }},
                             {"custom date flag from its source",
                              [](RenameOptions& o) { o.dateTimeDateOptionIndex = 2; },
                              [](const RenameOptions& o) { EXPECT_TRUE(o.hasDateTimeCustomDate); }},
                             {"position flags and general flags",
                              [](RenameOptions& o) {
                                  // Here the index is the source and the flags follow: 3 is the
                                  // position before a text, 9 the removal from a text on. The
                                  // second general index is brought to 9 as well, although it was
                                  // never set.
                                  o.insertDeleteInsertOptionIndex = 3;
                                  o.generalOptionIndex = 9;
                              },
                              [](const RenameOptions& o) {
                                  EXPECT_TRUE(o.isInsertDeleteInsertAtBeforeText);
                                  EXPECT_FALSE(o.isInsertDeleteInsertAtBeginning);
                                  EXPECT_TRUE(o.isGeneralRemoveFromString);
                                  EXPECT_FALSE(o.isGeneralConvertFilenameCase);
                                  EXPECT_EQ(o.generalOptionsIndex, 9);
                              }},
                         }),
                         zvtest::RowName());

TEST(OptionDerivedState, IndexRanges)
{
    // The upper end belongs to the range: 9 is still taken and 10 is not. The arrow dereferences
    // an optional, so the names used this way must have a range.
    EXPECT_TRUE(indexRange(u"selectedTab")->contains(9));
    EXPECT_FALSE(indexRange(u"selectedTab")->contains(10));
    EXPECT_FALSE(indexRange(u"generalOptionIndex")->contains(12));
    // As a stored value -1 is refused, while the position functions above accept it and switch all
    // their flags off.
    EXPECT_FALSE(indexRange(u"dateTimeOptionsIndex")->contains(-1));
    EXPECT_FALSE(indexRange(u"generalFileNameCase").has_value()); // any value is meaningful there
    // Every range names an integer option of the table.
    for (const auto& info : RenameOptions::allOptions()) {
        // This asks whether a range exists and not what it holds. A range given to a text or a
        // flag by mistake would fail here with the name of the option.
        if (indexRange(info.key)) {
            EXPECT_EQ(info.kind, OptionKind::Int) << info.key.toStdString();
        }
    }
}
