#pragma once
// The options that follow from other options: the five position flags of each
// insert-position index, the twelve flags of the general operation, the folders
// flag, the custom-date flag and the seven choice indexes that remember which
// button of a choice group is selected.
//
// The choice-group handlers of the window and every loader (settings
// dictionary, profile, rule) go through these functions, so that the state
// the window shows is always the state the transforms compute.
#include "engine/options/RenameOptions.h"

#include <QStringView>
#include <optional>

namespace OptionDerivedState {

// Choice groups. Each sets the flags of the chosen button (exactly one of the
// group set) and the group's choice index. Two-button groups take tag 0 as the
// first button and any other tag as the second.
void chooseFilesFolders(RenameOptions& o, int tag); // isFiles / isFolders, fileFolderIndex
void chooseIncrementDecrement(RenameOptions& o, int tag); // alphaNumericIncrementDecrementIndex
void chooseNumericAlphabetic(RenameOptions& o, int tag); // alphaNumericNumericAlphabeticIndex
void chooseInsertDelete(RenameOptions& o, int tag); // insertDeleteIndex
void choosePrefixSuffix(RenameOptions& o, int tag); // prefixSuffixIndex
// Replace 0, remove 1, remove characters 2; false (nothing changed) for another tag.
bool chooseReplaceRemove(RenameOptions& o, int tag); // removeReplaceIndex
// Operation 0-11: generalOptionIndex, generalOptionsIndex and the twelve flags;
// false (nothing changed) outside 0-11.
bool chooseGeneralOperation(RenameOptions& o, int operation);

// Flags that follow an index option (the index is left as it is).
void syncInsertDeletePosition(RenameOptions& o); // from insertDeleteInsertOptionIndex
void syncDateTimePosition(RenameOptions& o); // from dateTimeOptionsIndex
void syncPathComponentsPosition(RenameOptions& o); // from pathComponentsOptionsIndex
void syncGeneralOperationFlags(RenameOptions& o); // from generalOptionIndex
void syncCustomDateFlag(RenameOptions& o); // hasDateTimeCustomDate from dateTimeDateOptionIndex

// Everything above from the primary options, after a load. Where a group's
// flags disagree (both or neither set), the mode the transforms would compute
// wins and the flags are made to show it: decrement over increment, numeric
// over alphabetic, insert over delete, replace over remove characters over
// remove, text over date; neither set gives the group's first mode. isFolders
// becomes the negation of isFiles.
void syncDerivedFlags(RenameOptions& o);

// Index options: the keys whose value selects one of a fixed set of choices
// (selectedTab and the options named ...Index). A loaded value outside its
// range keeps the option's old value.
struct IndexRange {
    int min = 0;
    int max = 0;
    bool contains(int v) const { return v >= min && v <= max; }
};
std::optional<IndexRange> indexRange(QStringView key);

} // namespace OptionDerivedState
