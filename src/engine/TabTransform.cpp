#include "engine/TabTransform.h"

#include "engine/MetadataTransforms.h"
#include "engine/Transforms.h"
#include "platform/TextReaders.h"

using TextReaders::leadingInteger;
using TextReaders::leadingInteger64;

void TransformPassState::resetCounters(const RenameOptions& o)
{
    numericCounter = leadingInteger64(o.alphaNumericNumericStartWith);
    alphabeticCounter = o.alphaNumericAlphabeticStartWith;
    photoSequence = 1;
}

bool isPerFolderMode(const RenameOptions& o)
{
    return (o.selectedTab == TabSequence && o.isAlphaNumericResetSequenceOnEachFolder)
        || (o.selectedTab == TabPhoto && o.isPhotoResetSequenceOnEachFolder);
}

std::optional<bool> applyTabTransform(FileSystemItem& item, const RenameOptions& o, TransformPassState& s,
                                      QString& error)
{
    using namespace Transforms;
    switch (o.selectedTab) {
    case TabSequence:
        if (o.isAlphaNumericNumeric)
            return renameByNumeric(item, o.isAlphaNumericIncrement, o.isAlphaNumericDecrement, o.isAlphaNumericPrefix,
                                   o.isAlphaNumericSufix, o.isAlphaNumericSeperator, o.alphaNumericSeperator,
                                   o.alphaNumericPaddingMask, s.numericCounter,
                                   leadingInteger64(o.alphaNumericIncrementBy),
                                   leadingInteger64(o.alphaNumericDecrementBy), error);
        if (o.isAlphaNumericAlphabetic)
            return renameByAlphabetic(item, o.isAlphaNumericIncrement, o.isAlphaNumericDecrement,
                                      o.isAlphaNumericPrefix, o.isAlphaNumericSufix, o.isAlphaNumericSeperator,
                                      o.alphaNumericSeperator, o.alphaNumericPaddingMask, s.alphabeticCounter,
                                      leadingInteger64(o.alphaNumericIncrementBy),
                                      leadingInteger64(o.alphaNumericDecrementBy), error);
        return std::nullopt;
    case TabInsertDelete:
        if (o.isInsertDeleteInsert)
            return renameByInsert(item, o.insertDeleteInsert, o.insertDeleteInsertOptionIndex,
                                  leadingInteger(o.insertDeleteAtCharacterPositions),
                                  o.insertDeleteInsertAtPostionDirection, o.insertDeleteInsertAtBeforeText,
                                  leadingInteger(o.insertDeleteInsertAtBeforeOccurrence),
                                  o.insertDeleteInsertAtAfterText,
                                  leadingInteger(o.insertDeleteInsertAtAfterOccurrence), error);
        if (o.isInsertDeleteDelete)
            return renameByDelete(item, o.isInsertDeleteDeleteFromBackWard,
                                  leadingInteger(o.insertDeleteFromCharacterPosition),
                                  leadingInteger(o.insertDeleteNumberOfCharacters), error);
        return std::nullopt;
    case TabReplaceRemove: {
        const int start = leadingInteger(o.replaceRemoveStartFromCharacter);
        if (o.isReplaceRemoveReplace) {
            const bool all = o.isReplaceRemoveAllOccurrence;
            return renameByReplaceRemove(item, o.replaceRemoveThis, o.replaceRemoveWith, o.isReplaceRemoveCaseSensitive,
                                         false, start, all ? 1 : leadingInteger(o.replaceRemoveStartOnOccurrence),
                                         all ? -1 : leadingInteger(o.replaceRemoveOccuranceCount),
                                         o.replaceRemovePositionDirection, o.replaceRemoveRemoveType, error);
        }
        if (o.isReplaceRemoveRemove || o.isReplaceRemoveRemoveCharacters) {
            // Removing characters always uses the two occurrence options.
            const bool all = o.isReplaceRemoveAllOccurrence && o.isReplaceRemoveRemove;
            return renameByReplaceRemove(item, o.replaceRemoveThis, zvEmptyText(), o.isReplaceRemoveCaseSensitive,
                                         o.isReplaceRemoveRemoveCharacters, start,
                                         all ? 1 : leadingInteger(o.replaceRemoveStartOnOccurrence),
                                         all ? -1 : leadingInteger(o.replaceRemoveOccuranceCount),
                                         o.replaceRemovePositionDirection, o.replaceRemoveRemoveType, error);
        }
        return std::nullopt;
    }
    case TabPrefixSuffix:
        return renameByPrefixSuffix(item, o.prefixSuffixPrefix, o.prefixSuffixSuffix, o.isPrefixSuffixString,
                                    o.isPrefixSuffixDate, o.prefixSuffixFileDateAttribute, o.isPrefixSuffixDatePrefix,
                                    o.isPrefixSuffixDateSuffix, o.prefixSuffixDatePart1, o.prefixSuffixDateSeperator1,
                                    o.prefixSuffixDatePart2, o.prefixSuffixDateSeperator2, o.prefixSuffixDatePart3,
                                    o.prefixSuffixTimePart1, o.prefixSuffixTimeSeperator1, o.prefixSuffixTimePart2,
                                    o.prefixSuffixTimeSeperator2, o.prefixSuffixTimePart3, o.prefixSuffixDatePrefix,
                                    o.prefixSuffixDateSuffix, s.now.isValid() ? s.now : QDateTime::currentDateTime(),
                                    error);
    case TabDateTime:
        return renameByDateTime(item, o.dateTimeDateOptionIndex, o.dateTimeCustomDate, o.dateTimeOptionsIndex,
                                leadingInteger(o.dateTimeAtPositionNo), o.dateTimeAtPositionDirection,
                                o.dateTimeAtBeforeText, leadingInteger(o.dateTimeAtBeforeTextOccurrence),
                                o.dateTimeAtAfterText, leadingInteger(o.dateTimeAtAfterTextOccurrence), o.hasDateFormat,
                                o.hasTimeFormat, o.dateTimeFormatDatePart1, o.dateTimeFormatDateSeperator1,
                                o.dateTimeFormatDatePart2, o.dateTimeFormatDateSeperator2, o.dateTimeFormatDatePart3,
                                o.dateTimeFormatTimePart1, o.dateTimeFormatTimeSeperator1, o.dateTimeFormatTimePart2,
                                o.dateTimeFormatTimeSeperator2, o.dateTimeFormatTimePart3, o.isDateTimeColonReplace,
                                o.dateTimeColonReplace, o.dateTimeSeparator, o.dateTimePrefix, o.dateTimeSuffix, error);
    case TabGeneral:
        return renameByGeneral(item, o.generalOptionIndex, o.generalFileNameCase, o.generalExtensionCase,
                               o.generalChangeExtension, o.generalSwapSeperator, o.generalSwapPosition,
                               o.generalRemoveAfterString, o.generalRemoveFromString,
                               o.generalRemoveAfterStringOccurrence, o.generalRemoveFromStringOccurrence,
                               o.generalConvertWindowsCompatibleString, o.generalFilenameMask, error);
    case TabAudio:
        return MetadataTransforms::applyAudioTab(item, o, s, error);
    case TabPhoto:
        return MetadataTransforms::applyPhotoTab(item, o, s, error);
    case TabPathComponents:
        return renameByPathComponents(item, o.pathComponentsLevelNo, o.pathComponentsOptionsIndex,
                                      leadingInteger(o.pathComponentsAtPositionNo), o.pathComponentsAtPositionDirection,
                                      o.pathComponentsAtBeforeText, leadingInteger(o.pathComponentsAtBeforeOccurrence),
                                      o.pathComponentsAtAfterText, leadingInteger(o.pathComponentsAtAfterOccurrence),
                                      o.pathComponentsSeparator, o.pathComponentsPrefix, o.pathComponentsSuffix, error);
    default:
        return std::nullopt;
    }
}
