#pragma once
// The option set of the ten renaming methods. Every option's name is also its
// key in the settings dictionary, in rule dictionaries and in profile files,
// so the names keep their exact letters (misspellings included).
//
// One table (ZV_OPTION_LIST) drives the members, their defaults, the key list
// and generic access by key, so nothing else needs to repeat the keys.
#include "engine/metadata/MetaDataField.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

// Tabs of the options panel (value of selectedTab).
enum RenameTab : int {
    TabSequence = 0,
    TabInsertDelete = 1,
    TabReplaceRemove = 2,
    TabPrefixSuffix = 3,
    TabDateTime = 4,
    TabGeneral = 5,
    TabAudio = 6,
    TabPhoto = 7,
    TabPathComponents = 8,
    TabRenameFromList = 9,
};

// Where a text goes (insertDeleteInsertOptionIndex, dateTimeOptionsIndex,
// pathComponentsOptionsIndex).
enum InsertPosition : int {
    InsertAtBeginning = 0,
    InsertAtEnd = 1,
    InsertAtPosition = 2,
    InsertBeforeText = 3,
    InsertAfterText = 4,
};

enum class OptionKind { Flag, Int, Text, Date, StringList, FieldList };

inline QString zvEmptyText()
{
    return QStringLiteral("");
} // empty but set (not null)

// clang-format off
#define ZV_E zvEmptyText()
#define ZV_T(s) QStringLiteral(s)

// X(kind, key, default). Order: general options, then tabs 0, 1, 2, 3, 4, 5, 7,
// 6, 8 (the order in which a reset assigns them), then the choice indexes.
#define ZV_OPTION_LIST(X) \
    X(Int,  selectedTab, 0) \
    X(Flag, isFiles, true) \
    X(Flag, isFolders, false) \
    X(Flag, isIncludeSubFolders, true) \
    X(Text, renameFile, QString()) \
    /* tab 0 */ \
    X(Flag, isAlphaNumericIncrement, true) \
    X(Flag, isAlphaNumericDecrement, false) \
    X(Flag, isAlphaNumericNumeric, true) \
    X(Flag, isAlphaNumericAlphabetic, false) \
    X(Flag, isAlphaNumericPrefix, false) \
    X(Flag, isAlphaNumericSufix, false) \
    X(Flag, isAlphaNumericSeperator, false) \
    X(Text, alphaNumericSeperator, ZV_E) \
    X(Text, alphaNumericPaddingMask, ZV_E) \
    X(Text, alphaNumericNumericStartWith, ZV_T("0")) \
    X(Text, alphaNumericAlphabeticStartWith, ZV_T("a")) \
    X(Text, alphaNumericIncrementBy, ZV_T("1")) \
    X(Text, alphaNumericDecrementBy, ZV_T("1")) \
    X(Flag, isAlphaNumericResetSequenceOnEachFolder, false) \
    /* tab 1 */ \
    X(Flag, isInsertDeleteInsert, true) \
    X(Text, insertDeleteInsert, ZV_E) \
    X(Int,  insertDeleteInsertOptionIndex, 0) \
    X(Flag, isInsertDeleteInsertAtBeginning, true) \
    X(Flag, isInsertDeleteInsertAtEnd, false) \
    X(Flag, isInsertDeleteInsertAtPosition, false) \
    X(Text, insertDeleteAtCharacterPositions, ZV_T("1")) \
    X(Int,  insertDeleteInsertAtPostionDirection, 0) \
    X(Flag, isInsertDeleteInsertAtBeforeText, false) \
    X(Text, insertDeleteInsertAtBeforeText, ZV_E) \
    X(Text, insertDeleteInsertAtBeforeOccurrence, ZV_T("1")) \
    X(Flag, isInsertDeleteInsertAtAfterText, false) \
    X(Text, insertDeleteInsertAtAfterText, ZV_E) \
    X(Text, insertDeleteInsertAtAfterOccurrence, ZV_T("1")) \
    X(Flag, isInsertDeleteDelete, false) \
    X(Flag, isInsertDeleteDeleteFromBackWard, false) \
    X(Text, insertDeleteFromCharacterPosition, ZV_T("1")) \
    X(Text, insertDeleteNumberOfCharacters, ZV_T("1")) \
    /* tab 2 */ \
    X(Flag, isReplaceRemoveReplace, true) \
    X(Flag, isReplaceRemoveRemove, false) \
    X(Flag, isReplaceRemoveRemoveCharacters, false) \
    X(Int,  replaceRemoveRemoveType, 0) \
    X(Text, replaceRemoveThis, ZV_E) \
    X(Text, replaceRemoveWith, ZV_E) \
    X(Flag, isReplaceRemoveCaseSensitive, false) \
    X(Int,  replaceRemovePositionDirection, 0) \
    X(Flag, isReplaceRemoveAllOccurrence, false) \
    X(Text, replaceRemoveStartFromCharacter, ZV_T("1")) \
    X(Text, replaceRemoveStartOnOccurrence, ZV_T("1")) \
    X(Text, replaceRemoveOccuranceCount, ZV_T("1")) \
    /* tab 3 */ \
    X(Flag, isPrefixSuffixString, true) \
    X(Flag, isPrefixSuffixDate, false) \
    X(Flag, isPrefixSuffixDatePrefix, false) \
    X(Flag, isPrefixSuffixDateSuffix, false) \
    X(Int,  prefixSuffixFileDateAttribute, 1) \
    X(Text, prefixSuffixPrefix, ZV_E) \
    X(Text, prefixSuffixSuffix, ZV_E) \
    X(Text, prefixSuffixDatePart1, ZV_T("dd")) \
    X(Text, prefixSuffixDateSeperator1, ZV_E) \
    X(Text, prefixSuffixDatePart2, ZV_T("MM")) \
    X(Text, prefixSuffixDateSeperator2, ZV_E) \
    X(Text, prefixSuffixDatePart3, ZV_T("yyyy")) \
    X(Text, prefixSuffixTimePart1, ZV_T("HH")) \
    X(Text, prefixSuffixTimeSeperator1, ZV_E) \
    X(Text, prefixSuffixTimePart2, ZV_T("mm")) \
    X(Text, prefixSuffixTimeSeperator2, ZV_E) \
    X(Text, prefixSuffixTimePart3, ZV_T("ss")) \
    X(Text, prefixSuffixDatePrefix, ZV_E) \
    X(Text, prefixSuffixDateSuffix, ZV_E) \
    /* tab 4 */ \
    X(Int,  dateTimeDateOptionIndex, 0) \
    X(Flag, hasDateTimeCustomDate, false) \
    X(Date, dateTimeCustomDate, QDateTime()) \
    X(Int,  dateTimeOptionsIndex, 0) \
    X(Flag, isDateTimeAtBeginning, true) \
    X(Flag, isDateTimeAtEnd, false) \
    X(Flag, isDateTimeAtPosition, false) \
    X(Flag, isDateTimeAtBeforeText, false) \
    X(Flag, isDateTimeAtAfterText, false) \
    X(Text, dateTimeAtPositionNo, ZV_T("1")) \
    X(Int,  dateTimeAtPositionDirection, 0) \
    X(Text, dateTimeAtBeforeText, ZV_E) \
    X(Text, dateTimeAtBeforeTextOccurrence, ZV_T("1")) \
    X(Text, dateTimeAtAfterText, ZV_E) \
    X(Text, dateTimeAtAfterTextOccurrence, ZV_T("1")) \
    X(Flag, hasDateFormat, true) \
    X(Text, dateTimeFormatDatePart1, ZV_T("dd")) \
    X(Text, dateTimeFormatDateSeperator1, ZV_E) \
    X(Text, dateTimeFormatDatePart2, ZV_T("MM")) \
    X(Text, dateTimeFormatDateSeperator2, ZV_E) \
    X(Text, dateTimeFormatDatePart3, ZV_T("yyyy")) \
    X(Flag, hasTimeFormat, true) \
    X(Text, dateTimeFormatTimePart1, ZV_T("HH")) \
    X(Text, dateTimeFormatTimeSeperator1, ZV_E) \
    X(Text, dateTimeFormatTimePart2, ZV_T("mm")) \
    X(Text, dateTimeFormatTimeSeperator2, ZV_E) \
    X(Text, dateTimeFormatTimePart3, ZV_T("ss")) \
    X(Flag, isDateTimeColonReplace, false) \
    X(Text, dateTimeColonReplace, ZV_E) \
    X(Text, dateTimeSeparator, ZV_E) \
    X(Text, dateTimePrefix, ZV_E) \
    X(Text, dateTimeSuffix, ZV_E) \
    /* tab 5 */ \
    X(Int,  generalOptionIndex, 0) \
    X(Int,  generalFileNameCase, 1) \
    X(Int,  generalExtensionCase, 1) \
    X(Flag, isGeneralConvertFilenameCase, true) \
    X(Flag, isGeneralConvertExtension, false) \
    X(Flag, isGeneralRemoveExtension, false) \
    X(Flag, isGeneralChangeExtension, false) \
    X(Flag, isGeneralReverseFileName, false) \
    X(Flag, isGeneralRemoveSpaces, false) \
    X(Flag, isGeneralSwapFromSeperator, false) \
    X(Flag, isGeneralSwapFromPostion, false) \
    X(Flag, isGeneralRemoveAfterString, false) \
    X(Flag, isGeneralRemoveFromString, false) \
    X(Flag, isGeneralConvertWindowsCompatible, false) \
    X(Flag, isGeneralFilenameMask, false) \
    X(Text, generalChangeExtension, ZV_E) \
    X(Text, generalSwapSeperator, ZV_E) \
    X(Text, generalSwapPosition, ZV_T("1")) \
    X(Text, generalRemoveAfterString, ZV_E) \
    X(Text, generalRemoveFromString, ZV_E) \
    X(Text, generalRemoveAfterStringOccurrence, ZV_T("1")) \
    X(Text, generalRemoveFromStringOccurrence, ZV_T("1")) \
    X(Text, generalConvertWindowsCompatibleString, ZV_E) \
    X(Text, generalFilenameMask, ZV_E) \
    /* tab 7 */ \
    X(Flag, isPhotoRenamingSeperator, false) \
    X(Flag, isPhotoRenamingColonReplace, false) \
    X(Text, photoRenamingSeperator, ZV_E) \
    X(Text, photoRenamingColonReplace, ZV_E) \
    X(Text, photoRenamingMask, ZV_E) \
    X(Text, photoDatePart1, ZV_T("dd")) \
    X(Text, photoDateSeperator1, ZV_E) \
    X(Text, photoDatePart2, ZV_T("MM")) \
    X(Text, photoDateSeperator2, ZV_E) \
    X(Text, photoDatePart3, ZV_T("yyyy")) \
    X(Text, photoTimePart1, ZV_T("HH")) \
    X(Text, photoTimeSeperator1, ZV_E) \
    X(Text, photoTimePart2, ZV_T("mm")) \
    X(Text, photoTimeSeperator2, ZV_E) \
    X(Text, photoTimePart3, ZV_T("ss")) \
    X(Text, photoPaddingMask, ZV_E) \
    X(FieldList, photoMetaDataList, QList<MetaDataField>()) \
    X(StringList, photoExtensions, RenameOptions::defaultPhotoExtensions()) \
    X(Flag, isPhotoResetSequenceOnEachFolder, false) \
    /* tab 6 */ \
    X(Flag, isID3RenamingSeperator, false) \
    X(Flag, isID3RenamingColonReplace, false) \
    X(Text, id3RenamingSeperator, ZV_E) \
    X(Text, id3RenamingColonReplace, ZV_E) \
    X(Text, id3RenamingMask, ZV_E) \
    X(StringList, id3RenamingTagsList, QStringList()) \
    X(StringList, id3Extensions, RenameOptions::defaultAudioExtensions()) \
    /* tab 8 */ \
    X(Flag, isPathComponentsAtBeginning, true) \
    X(Flag, isPathComponentsAtEnd, false) \
    X(Flag, isPathComponentsAtPosition, false) \
    X(Flag, isPathComponentsAtBeforeText, false) \
    X(Flag, isPathComponentsAtAfterText, false) \
    X(Int,  pathComponentsLevelNo, 1) \
    X(Int,  pathComponentsOptionsIndex, 0) \
    X(Text, pathComponentsAtPositionNo, ZV_T("1")) \
    X(Int,  pathComponentsAtPositionDirection, 0) \
    X(Text, pathComponentsAtBeforeText, ZV_E) \
    X(Text, pathComponentsAtBeforeOccurrence, ZV_T("1")) \
    X(Text, pathComponentsAtAfterText, ZV_E) \
    X(Text, pathComponentsAtAfterOccurrence, ZV_T("1")) \
    X(Text, pathComponentsSeparator, ZV_E) \
    X(Text, pathComponentsPrefix, ZV_E) \
    X(Text, pathComponentsSuffix, ZV_E) \
    /* choice indexes: which button of each group is selected */ \
    X(Int,  fileFolderIndex, 0) \
    X(Int,  alphaNumericIncrementDecrementIndex, 0) \
    X(Int,  alphaNumericNumericAlphabeticIndex, 0) \
    X(Int,  insertDeleteIndex, 0) \
    X(Int,  removeReplaceIndex, 0) \
    X(Int,  prefixSuffixIndex, 0) \
    X(Int,  generalOptionsIndex, 0)
// clang-format on

// Every option's key as a constant, so that a misspelt key fails to compile.
namespace OptionKey {
#define ZV_OPTION_KEY(kind, name, def) inline const QString name = QStringLiteral(#name);
ZV_OPTION_LIST(ZV_OPTION_KEY)
#undef ZV_OPTION_KEY
} // namespace OptionKey

#define ZV_OPTION_CPPTYPE_Flag bool
#define ZV_OPTION_CPPTYPE_Int int
#define ZV_OPTION_CPPTYPE_Text QString
#define ZV_OPTION_CPPTYPE_Date QDateTime
#define ZV_OPTION_CPPTYPE_StringList QStringList
#define ZV_OPTION_CPPTYPE_FieldList QList<MetaDataField>

struct OptionInfo {
    QString key;
    OptionKind kind;
    bool pulsesSettingsChange; // a change of this key counts as a settings change
};

struct RenameOptions {
    static QStringList defaultPhotoExtensions();
    static QStringList defaultAudioExtensions();

#define ZV_OPTION_MEMBER(kind, name, def) ZV_OPTION_CPPTYPE_##kind name = def;
    ZV_OPTION_LIST(ZV_OPTION_MEMBER)
#undef ZV_OPTION_MEMBER

    // Every key in declared order, with its kind.
    static const std::vector<OptionInfo>& allOptions();
    static const OptionInfo* info(QStringView key);
    // The keys whose change counts as a settings change (the live-preview pulse).
    static bool isPulseKey(QStringView key);

    // Generic access by key. Lists travel as QStringList / QList<MetaDataField>
    // inside the QVariant. setValue returns false for an unknown key or a value
    // that cannot be converted (the option then keeps its value).
    QVariant value(QStringView key) const;
    bool setValue(QStringView key, const QVariant& v);

    // Every option back to its default; the custom date becomes now.
    void resetToDefaults();

    bool operator==(const RenameOptions&) const = default;
};

Q_DECLARE_METATYPE(QList<MetaDataField>)
