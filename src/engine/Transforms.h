#pragma once
// The name transforms of the sequence, insert/delete, replace/remove,
// prefix/suffix, date-and-time, general and path-component methods.
//
// Every transform takes the item first, its option values as separate
// arguments and an error text last (passed empty). It starts from the item's
// non-empty new name (a previous rule of a chain) or else from its name,
// stores the new name into the item, and succeeds exactly when the error text
// is still empty afterwards. A failure becomes the text of
// "UNABLETOGENERATENEWFILENAMEERROR" with the reason.
#include "engine/FileSystemItem.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace Transforms {

// Sequence (tab 0). Counters and steps are 64-bit and saturate. The counter is
// in/out: the value for this item in, the value for the next item out. A failed
// numeric call leaves it as it was; the alphabetic one writes back the value
// reached (a start value cut by the mask stays cut). A letter counter holding
// characters outside a-z is stepped straight to the in-range value that
// counting on one step at a time would reach.
bool renameByNumeric(FileSystemItem& item, bool increment, bool decrement, bool prefix, bool subffix, bool seperator,
                     const QString& seperatorString, const QString& addingMask, int64_t& numericStartWith,
                     int64_t incrementBy, int64_t decrementBy, QString& error);
bool renameByAlphabetic(FileSystemItem& item, bool increment, bool decrement, bool prefix, bool subffix, bool seperator,
                        const QString& seperatorString, const QString& addingMask, QString& alphabeticStartWith,
                        int64_t incrementBy, int64_t decrementBy, QString& error);
QString nextAlphabeticNumber(const QString& value, int incrementBy);
QString previousAlphabeticNumber(const QString& value, int decrementBy);
bool isAlphabeticNumericInRange(const QString& value);

// Insert and delete (tab 1).
bool renameByInsert(FileSystemItem& item, const QString& insertText, int insertOptionIndex, int atCharacterPositions,
                    int atPostionDirection, const QString& atBeforeText, int atBeforeOccurrence,
                    const QString& atAfterText, int atAfterOccurrence, QString& error);
bool renameByDelete(FileSystemItem& item, bool deleteFromBackward, int fromCharacterPosition, int numberOfCharacters,
                    QString& error);

// Replace and remove (tab 2).
// 1-based position of the n-th occurrence of `find` (from the left, without
// overlap), 0 when there are fewer or n is below 1.
int findLocationInString(const QString& text, const QString& find, int occurrence, bool caseSensitive);
bool renameByReplaceRemove(FileSystemItem& item, const QString& replaceThis, const QString& replaceWith,
                           bool caseSensitive, bool removeCharacters, int startFromCharacter, int startOnOccurrence,
                           int occurrenceCount, int replaceRemovePositionDirection, int replaceRemoveRemoveType,
                           QString& error);

// Prefix and suffix (tab 3). `now` is taken once per pass by the caller.
bool renameByPrefixSuffix(FileSystemItem& item, const QString& prefix, const QString& suffix, bool isString,
                          bool isDate, int fileDateAttribute, bool isDatePrefix, bool isDateSuffix,
                          const QString& datePart1, const QString& dateSeperator1, const QString& datePart2,
                          const QString& dateSeperator2, const QString& datePart3, const QString& timePart1,
                          const QString& timeSeperator1, const QString& timePart2, const QString& timeSeperator2,
                          const QString& timePart3, const QString& datePrefix, const QString& dateSuffix,
                          const QDateTime& now, QString& error);

// Date and time (tab 4).
bool renameByDateTime(FileSystemItem& item, int dateTimeDateOptionIndex, const QDateTime& dateTimeCustomDate,
                      int dateTimeOptionsIndex, int dateTimeAtPositionNo, int dateTimeAtPositionDirection,
                      const QString& dateTimeAtBeforeText, int dateTimeAtBeforeTextOccurrence,
                      const QString& dateTimeAtAfterText, int dateTimeAtAfterTextOccurrence, bool hasDateFormat,
                      bool hasTimeFormat, const QString& datePart1, const QString& dateSeperator1,
                      const QString& datePart2, const QString& dateSeperator2, const QString& datePart3,
                      const QString& timePart1, const QString& timeSeperator1, const QString& timePart2,
                      const QString& timeSeperator2, const QString& timePart3, bool isDateTimeColonReplace,
                      const QString& dateTimeColonReplace, const QString& dateTimeSeparator,
                      const QString& dateTimePrefix, const QString& dateTimeSuffix, QString& error);

// General operations (tab 5); positions and occurrences as texts.
bool renameByGeneral(FileSystemItem& item, int generalOptionIndex, int generalFileNameCase, int generalExtensionCase,
                     const QString& generalChangeExtension, const QString& generalSwapSeperator,
                     const QString& generalSwapPosition, const QString& generalRemoveAfterString,
                     const QString& generalRemoveFromString, const QString& generalRemoveAfterStringOccurrence,
                     const QString& generalRemoveFromStringOccurrence,
                     const QString& generalConvertWindowsCompatibleString, const QString& generalFilenameMask,
                     QString& error);

// Path components (tab 8).
bool renameByPathComponents(FileSystemItem& item, int pathComponentsLevelNo, int pathComponentsOptionsIndex,
                            int pathComponentsAtPositionNo, int pathComponentsAtPositionDirection,
                            const QString& pathComponentsAtBeforeText, int pathComponentsAtBeforeOccurrence,
                            const QString& pathComponentsAtAfterText, int pathComponentsAtAfterOccurrence,
                            const QString& pathComponentsSeparator, const QString& pathComponentsPrefix,
                            const QString& pathComponentsSuffix, QString& error);

} // namespace Transforms
