/*
 * Brings the options that depend on others into agreement with them, writing straight into the
 * RenameOptions passed by reference. The choose functions go from a button tag to a group's flags
 * and index, while the sync functions go from a stored index to the flags it implies. After a
 * load, syncDerivedFlags runs both kinds, first reducing each button group's flags to one tag.
 * indexRange changes nothing and just supplies the bounds for an index.
 */
#include "engine/options/OptionDerivedState.h"

#include "engine/methods/RenameMethods.h"

#include <QHash>
#include <array>

namespace OptionDerivedState {

namespace {

// Pointers to members let one function serve the insert, date and path groups. The sync functions
// fill this struct by position and all fields have the same type, so reordering them without
// reordering those lists would compile and set the wrong flags.
struct PositionFlags {
    bool RenameOptions::*atBeginning;
    bool RenameOptions::*atEnd;
    bool RenameOptions::*atPosition;
    bool RenameOptions::*atBeforeText;
    bool RenameOptions::*atAfterText;
};

// Exactly the flag of the index is set; an index outside 0-4 sets none.
void setPositionFlags(RenameOptions& o, int index, const PositionFlags& f)
{
    // All five flags are written on each call, which clears the earlier choice: index 3 leaves
    // atBeforeText true and the other four false.
    o.*f.atBeginning = index == InsertAtBeginning;
    o.*f.atEnd = index == InsertAtEnd;
    o.*f.atPosition = index == InsertAtPosition;
    o.*f.atBeforeText = index == InsertBeforeText;
    o.*f.atAfterText = index == InsertAfterText;
}

// The flag of each general operation, by operation number.
constexpr std::array<bool RenameOptions::*, 12> generalFlags = {
    &RenameOptions::isGeneralConvertFilenameCase, // 0
    &RenameOptions::isGeneralConvertExtension, // 1
    &RenameOptions::isGeneralRemoveExtension, // 2
    &RenameOptions::isGeneralChangeExtension, // 3
    &RenameOptions::isGeneralReverseFileName, // 4
    &RenameOptions::isGeneralRemoveSpaces, // 5
    &RenameOptions::isGeneralSwapFromSeperator, // 6
    &RenameOptions::isGeneralSwapFromPostion, // 7
    &RenameOptions::isGeneralRemoveAfterString, // 8
    &RenameOptions::isGeneralRemoveFromString, // 9
    &RenameOptions::isGeneralFilenameMask, // 10
    &RenameOptions::isGeneralConvertWindowsCompatible, // 11
};

// A group of two buttons: the first flag for tag 0, the second for any other.
void choosePair(RenameOptions& o, int tag, bool RenameOptions::*first, bool RenameOptions::*second,
                int RenameOptions::*index)
{
    // The second flag and the index are derived from the first flag just written, so this order
    // matters. Tag 0 gives true, false and index 0; tag 5 gives false, true and index 1.
    o.*first = tag == 0;
    o.*second = !(o.*first);
    o.*index = o.*first ? 0 : 1;
}

} // namespace

void chooseFilesFolders(RenameOptions& o, int tag)
{
    choosePair(o, tag, &RenameOptions::isFiles, &RenameOptions::isFolders, &RenameOptions::fileFolderIndex);
}

void chooseIncrementDecrement(RenameOptions& o, int tag)
{
    choosePair(o, tag, &RenameOptions::isAlphaNumericIncrement, &RenameOptions::isAlphaNumericDecrement,
               &RenameOptions::alphaNumericIncrementDecrementIndex);
}

void chooseNumericAlphabetic(RenameOptions& o, int tag)
{
    choosePair(o, tag, &RenameOptions::isAlphaNumericNumeric, &RenameOptions::isAlphaNumericAlphabetic,
               &RenameOptions::alphaNumericNumericAlphabeticIndex);
}

void chooseInsertDelete(RenameOptions& o, int tag)
{
    choosePair(o, tag, &RenameOptions::isInsertDeleteInsert, &RenameOptions::isInsertDeleteDelete,
               &RenameOptions::insertDeleteIndex);
}

void choosePrefixSuffix(RenameOptions& o, int tag)
{
    choosePair(o, tag, &RenameOptions::isPrefixSuffixString, &RenameOptions::isPrefixSuffixDate,
               &RenameOptions::prefixSuffixIndex);
}

bool chooseReplaceRemove(RenameOptions& o, int tag)
{
    // Checked before any write, because tag 3 would otherwise match none of the comparisons and
    // clear the whole group.
    if (tag < 0 || tag > 2)
        return false;
    o.isReplaceRemoveReplace = tag == 0;
    o.isReplaceRemoveRemove = tag == 1;
    o.isReplaceRemoveRemoveCharacters = tag == 2;
    o.removeReplaceIndex = tag;
    return true;
}

bool chooseGeneralOperation(RenameOptions& o, int operation)
{
    if (operation < 0 || operation >= int(generalFlags.size()))
        return false;
    // The index has to be stored before the sync call, which reads generalOptionIndex to pick the
    // flag.
    o.generalOptionIndex = operation;
    o.generalOptionsIndex = operation;
    syncGeneralOperationFlags(o);
    return true;
}

void syncInsertDeletePosition(RenameOptions& o)
{
    setPositionFlags(o, o.insertDeleteInsertOptionIndex,
                     {&RenameOptions::isInsertDeleteInsertAtBeginning, &RenameOptions::isInsertDeleteInsertAtEnd,
                      &RenameOptions::isInsertDeleteInsertAtPosition, &RenameOptions::isInsertDeleteInsertAtBeforeText,
                      &RenameOptions::isInsertDeleteInsertAtAfterText});
}

void syncDateTimePosition(RenameOptions& o)
{
    setPositionFlags(o, o.dateTimeOptionsIndex,
                     {&RenameOptions::isDateTimeAtBeginning, &RenameOptions::isDateTimeAtEnd,
                      &RenameOptions::isDateTimeAtPosition, &RenameOptions::isDateTimeAtBeforeText,
                      &RenameOptions::isDateTimeAtAfterText});
}

void syncPathComponentsPosition(RenameOptions& o)
{
    setPositionFlags(o, o.pathComponentsOptionsIndex,
                     {&RenameOptions::isPathComponentsAtBeginning, &RenameOptions::isPathComponentsAtEnd,
                      &RenameOptions::isPathComponentsAtPosition, &RenameOptions::isPathComponentsAtBeforeText,
                      &RenameOptions::isPathComponentsAtAfterText});
}

void syncGeneralOperationFlags(RenameOptions& o)
{
    // The array position is the operation number, which differs from the declaration order in the
    // option list: there the Windows flag precedes the mask flag, here the mask is 10 and Windows
    // 11. An index outside 0-11 matches nothing and leaves all twelve false.
    for (size_t i = 0; i < generalFlags.size(); ++i)
        o.*generalFlags[i] = o.generalOptionIndex == int(i);
}

void syncCustomDateFlag(RenameOptions& o)
{
    o.hasDateTimeCustomDate = o.dateTimeDateOptionIndex == 2;
}

void syncDerivedFlags(RenameOptions& o)
{
    chooseFilesFolders(o, o.isFiles ? 0 : 1);
    chooseIncrementDecrement(o, o.isAlphaNumericDecrement ? 1 : 0);
    chooseNumericAlphabetic(o, !o.isAlphaNumericNumeric && o.isAlphaNumericAlphabetic ? 1 : 0);
    chooseInsertDelete(o, !o.isInsertDeleteInsert && o.isInsertDeleteDelete ? 1 : 0);
    // The tag computed here is 0, 1 or 2 in every case, so the returned bool can be ignored.
    chooseReplaceRemove(o,
                        o.isReplaceRemoveReplace                ? 0
                            : o.isReplaceRemoveRemoveCharacters ? 2
                            : o.isReplaceRemoveRemove           ? 1
                                                                : 0);
    choosePrefixSuffix(o, o.isPrefixSuffixString ? 0 : 1);
    syncInsertDeletePosition(o);
    syncDateTimePosition(o);
    syncPathComponentsPosition(o);
    syncCustomDateFlag(o);
    // Called directly rather than through chooseGeneralOperation, which would refuse an index
    // outside 0-11 and leave the loaded flags as they were.
    syncGeneralOperationFlags(o);
    o.generalOptionsIndex = o.generalOptionIndex;
}

std::optional<IndexRange> indexRange(QStringView key)
{
    // Built on the first call and kept, so the upper bound of selectedTab is fixed by the number
    // of methods at that moment; ten methods give 0-9.
    static const QHash<QString, IndexRange> ranges = {
        {OptionKey::selectedTab, {0, int(RenameMethods::all().size()) - 1}},
        {OptionKey::insertDeleteInsertOptionIndex, {0, 4}},
        {OptionKey::dateTimeOptionsIndex, {0, 4}},
        {OptionKey::pathComponentsOptionsIndex, {0, 4}},
        {OptionKey::dateTimeDateOptionIndex, {0, 2}},
        {OptionKey::generalOptionIndex, {0, 11}},
        {OptionKey::fileFolderIndex, {0, 1}},
        {OptionKey::alphaNumericIncrementDecrementIndex, {0, 1}},
        {OptionKey::alphaNumericNumericAlphabeticIndex, {0, 1}},
        {OptionKey::insertDeleteIndex, {0, 1}},
        {OptionKey::removeReplaceIndex, {0, 2}},
        {OptionKey::prefixSuffixIndex, {0, 1}},
        {OptionKey::generalOptionsIndex, {0, 11}},
    };
    // An Int option without an entry, such as pathComponentsLevelNo, yields nullopt, which means
    // that no range is defined and not that the value is bad.
    const auto it = ranges.constFind(key.toString());
    if (it == ranges.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace OptionDerivedState
