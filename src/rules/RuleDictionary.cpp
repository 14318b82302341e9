#include "rules/RuleDictionary.h"

#include "platform/TextReaders.h"

#include <QHash>

namespace RuleKind {

std::optional<int> tabOfKind(const QString& kind)
{
    static const QHash<QString, int> tabs = {
        {AlphaNumeric, TabSequence},
        {InsertDelete, TabInsertDelete},
        {ReplaceRemove, TabReplaceRemove},
        {PrefixSuffix, TabPrefixSuffix},
        {DateTime, TabDateTime},
        {General, TabGeneral},
        {ID3, TabAudio},
        {Photo, TabPhoto},
        {PathComponents, TabPathComponents},
    };
    const auto it = tabs.constFind(kind);
    if (it == tabs.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace RuleKind

namespace RuleValues {

QString kind(const RuleDictionary& rule)
{
    const QVariant v = rule.value(RuleKey::Rule);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

QString type(const RuleDictionary& rule)
{
    const QVariant v = rule.value(RuleKey::Type);
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

bool flag(const RuleDictionary& rule, const QString& key)
{
    return TextReaders::readFlag(rule.value(key));
}

int number(const RuleDictionary& rule, const QString& key)
{
    return TextReaders::readInteger(rule.value(key));
}

bool isActive(const RuleDictionary& rule)
{
    return flag(rule, RuleKey::IsActive);
}

std::optional<QStringList> textList(const RuleDictionary& rule, const QString& key)
{
    const QVariant v = rule.value(key);
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList();
    if (v.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList out;
    for (const QVariant& e : v.toList()) {
        if (e.typeId() != QMetaType::QString)
            return std::nullopt;
        out.append(e.toString());
    }
    return out;
}

} // namespace RuleValues

namespace RuleKeys {

namespace {

QStringList sequenceKeys(const QString& startKey)
{
    return {OptionKey::isAlphaNumericIncrement,
            OptionKey::isAlphaNumericDecrement,
            OptionKey::isAlphaNumericPrefix,
            OptionKey::isAlphaNumericSufix,
            OptionKey::isAlphaNumericSeperator,
            OptionKey::alphaNumericSeperator,
            OptionKey::alphaNumericPaddingMask,
            startKey,
            OptionKey::alphaNumericIncrementBy,
            OptionKey::alphaNumericDecrementBy,
            OptionKey::isAlphaNumericResetSequenceOnEachFolder};
}

QStringList replaceRemoveKeys(const QString& secondKey)
{
    return {OptionKey::replaceRemoveThis,
            secondKey,
            OptionKey::isReplaceRemoveCaseSensitive,
            OptionKey::isReplaceRemoveAllOccurrence,
            OptionKey::replaceRemoveStartFromCharacter,
            OptionKey::replaceRemoveStartOnOccurrence,
            OptionKey::replaceRemoveOccuranceCount,
            OptionKey::replaceRemovePositionDirection,
            OptionKey::replaceRemoveRemoveType};
}

struct KindTable {
    QHash<QString, QStringList> keys; // "kind\ntype" -> option keys
};

QString tableKey(const QString& kind, const QString& type)
{
    return kind + u'\n' + type;
}

const KindTable& kindTable()
{
    using namespace RuleKind;
    static const KindTable t = [] {
        KindTable t;
        t.keys.insert(tableKey(AlphaNumeric, Numeric), sequenceKeys(OptionKey::alphaNumericNumericStartWith));
        t.keys.insert(tableKey(AlphaNumeric, Alphabetic), sequenceKeys(OptionKey::alphaNumericAlphabeticStartWith));
        t.keys.insert(tableKey(InsertDelete, Insert),
                      {OptionKey::insertDeleteInsert, OptionKey::insertDeleteInsertOptionIndex,
                       OptionKey::insertDeleteAtCharacterPositions, OptionKey::insertDeleteInsertAtPostionDirection,
                       OptionKey::insertDeleteInsertAtBeforeText, OptionKey::insertDeleteInsertAtBeforeOccurrence,
                       OptionKey::insertDeleteInsertAtAfterText, OptionKey::insertDeleteInsertAtAfterOccurrence});
        t.keys.insert(tableKey(InsertDelete, Delete),
                      {OptionKey::isInsertDeleteDeleteFromBackWard, OptionKey::insertDeleteFromCharacterPosition,
                       OptionKey::insertDeleteNumberOfCharacters});
        t.keys.insert(tableKey(ReplaceRemove, Replace), replaceRemoveKeys(OptionKey::replaceRemoveWith));
        t.keys.insert(tableKey(ReplaceRemove, Remove), replaceRemoveKeys(OptionKey::isReplaceRemoveRemoveCharacters));
        t.keys.insert(tableKey(ReplaceRemove, RemoveCharacters),
                      replaceRemoveKeys(OptionKey::isReplaceRemoveRemoveCharacters));
        const QStringList prefixSuffix = {OptionKey::isPrefixSuffixString,
                                          OptionKey::isPrefixSuffixDate,
                                          OptionKey::prefixSuffixPrefix,
                                          OptionKey::prefixSuffixSuffix,
                                          OptionKey::isPrefixSuffixDatePrefix,
                                          OptionKey::isPrefixSuffixDateSuffix,
                                          OptionKey::prefixSuffixFileDateAttribute,
                                          OptionKey::prefixSuffixDatePart1,
                                          OptionKey::prefixSuffixDateSeperator1,
                                          OptionKey::prefixSuffixDatePart2,
                                          OptionKey::prefixSuffixDateSeperator2,
                                          OptionKey::prefixSuffixDatePart3,
                                          OptionKey::prefixSuffixTimePart1,
                                          OptionKey::prefixSuffixTimeSeperator1,
                                          OptionKey::prefixSuffixTimePart2,
                                          OptionKey::prefixSuffixTimeSeperator2,
                                          OptionKey::prefixSuffixTimePart3,
                                          OptionKey::prefixSuffixDatePrefix,
                                          OptionKey::prefixSuffixDateSuffix};
        t.keys.insert(tableKey(PrefixSuffix, AsString), prefixSuffix);
        t.keys.insert(tableKey(PrefixSuffix, AsDate), prefixSuffix);
        t.keys.insert(tableKey(DateTime, DateTimeType),
                      {OptionKey::dateTimeDateOptionIndex,
                       OptionKey::hasDateTimeCustomDate,
                       OptionKey::dateTimeCustomDate,
                       OptionKey::dateTimeOptionsIndex,
                       OptionKey::dateTimeAtPositionNo,
                       OptionKey::dateTimeAtPositionDirection,
                       OptionKey::dateTimeAtBeforeText,
                       OptionKey::dateTimeAtBeforeTextOccurrence,
                       OptionKey::dateTimeAtAfterText,
                       OptionKey::dateTimeAtAfterTextOccurrence,
                       OptionKey::hasDateFormat,
                       OptionKey::hasTimeFormat,
                       OptionKey::dateTimeFormatDatePart1,
                       OptionKey::dateTimeFormatDateSeperator1,
                       OptionKey::dateTimeFormatDatePart2,
                       OptionKey::dateTimeFormatDateSeperator2,
                       OptionKey::dateTimeFormatDatePart3,
                       OptionKey::dateTimeFormatTimePart1,
                       OptionKey::dateTimeFormatTimeSeperator1,
                       OptionKey::dateTimeFormatTimePart2,
                       OptionKey::dateTimeFormatTimeSeperator2,
                       OptionKey::dateTimeFormatTimePart3,
                       OptionKey::isDateTimeColonReplace,
                       OptionKey::dateTimeColonReplace,
                       OptionKey::dateTimeSeparator,
                       OptionKey::dateTimePrefix,
                       OptionKey::dateTimeSuffix});
        t.keys.insert(tableKey(General, GeneralType),
                      {OptionKey::generalOptionIndex, OptionKey::generalFileNameCase, OptionKey::generalExtensionCase,
                       OptionKey::generalChangeExtension, OptionKey::generalSwapSeperator,
                       OptionKey::generalSwapPosition, OptionKey::generalRemoveAfterString,
                       OptionKey::generalRemoveFromString, OptionKey::generalRemoveAfterStringOccurrence,
                       OptionKey::generalRemoveFromStringOccurrence, OptionKey::generalConvertWindowsCompatibleString,
                       OptionKey::generalFilenameMask});
        t.keys.insert(tableKey(ID3, ID3Tag),
                      {OptionKey::isID3RenamingSeperator, OptionKey::isID3RenamingColonReplace,
                       OptionKey::id3RenamingSeperator, OptionKey::id3RenamingColonReplace, OptionKey::id3RenamingMask,
                       OptionKey::id3Extensions, OptionKey::id3RenamingTagsList});
        t.keys.insert(tableKey(Photo, PhotoType),
                      {OptionKey::isPhotoRenamingSeperator, OptionKey::isPhotoRenamingColonReplace,
                       OptionKey::photoRenamingSeperator, OptionKey::photoRenamingColonReplace,
                       OptionKey::photoRenamingMask, OptionKey::photoDatePart1, OptionKey::photoDateSeperator1,
                       OptionKey::photoDatePart2, OptionKey::photoDateSeperator2, OptionKey::photoDatePart3,
                       OptionKey::photoTimePart1, OptionKey::photoTimeSeperator1, OptionKey::photoTimePart2,
                       OptionKey::photoTimeSeperator2, OptionKey::photoTimePart3, OptionKey::photoPaddingMask,
                       OptionKey::photoExtensions, OptionKey::photoMetaDataList,
                       OptionKey::isPhotoResetSequenceOnEachFolder});
        t.keys.insert(tableKey(PathComponents, PathComponentsType),
                      {OptionKey::pathComponentsLevelNo, OptionKey::pathComponentsOptionsIndex,
                       OptionKey::pathComponentsAtPositionNo, OptionKey::pathComponentsAtPositionDirection,
                       OptionKey::pathComponentsAtBeforeText, OptionKey::pathComponentsAtBeforeOccurrence,
                       OptionKey::pathComponentsAtAfterText, OptionKey::pathComponentsAtAfterOccurrence,
                       OptionKey::pathComponentsSeparator, OptionKey::pathComponentsPrefix,
                       OptionKey::pathComponentsSuffix});
        return t;
    }();
    return t;
}

} // namespace

const QStringList& optionKeys(const QString& kind, const QString& type)
{
    static const QStringList none;
    const KindTable& t = kindTable();
    const auto it = t.keys.constFind(tableKey(kind, type));
    return it == t.keys.constEnd() ? none : *it;
}

QStringList allKeys(const QString& kind, const QString& type)
{
    QStringList keys = {RuleKey::Rule, RuleKey::Type, RuleKey::IsActive};
    keys += optionKeys(kind, type);
    if (kind == RuleKind::AlphaNumeric && !optionKeys(kind, type).isEmpty())
        keys.append(RuleKey::Sequence);
    if (kind == RuleKind::Photo && !optionKeys(kind, type).isEmpty())
        keys.append(RuleKey::MetaDataList);
    return keys;
}

} // namespace RuleKeys
