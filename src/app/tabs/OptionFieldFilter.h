#pragma once
// Filtering of the option fields with special content, by the field's tag:
//   300301  the alphabetic start value: lower case letters, never empty ("a")
//   300302-300304  whole numbers ("1" when typed empty or zero)
//   300305  the replacement of the characters Windows forbids (none at its ends)
//   300306  the padding mask (no ":" at its ends)
//
// While the user types only the trimming and the lower-casing are applied to
// the field; the fallbacks for an empty or zero text ("a", "1") go to the
// option at once but reach the field only when editing ends, so that clearing
// a field to type a new value does not put the fallback under the cursor.
#include <QString>

namespace OptionFieldFilter {

enum : int {
    AlphabeticStartTag = 300301,
    NumericStartTag = 300302,
    WholeNumberTag2 = 300303,
    WholeNumberTag3 = 300304,
    WindowsReplacementTag = 300305,
    PaddingMaskTag = 300306,
};

// Whether fields of this tag are filtered at all.
bool isFilteredTag(int tag);
// The text the field shows while typing (no fallback applied).
QString whileTyping(int tag, const QString& text);
// The value the option receives, and the text the field shows after editing.
QString finalValue(int tag, const QString& text);

} // namespace OptionFieldFilter
