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
    return {u"isAlphaNumericIncrement"_qs,
            u"isAlphaNumericDecrement"_qs,
            u"isAlphaNumericPrefix"_qs,
            u"isAlphaNumericSufix"_qs,
            u"isAlphaNumericSeperator"_qs,
            u"alphaNumericSeperator"_qs,
            u"alphaNumericPaddingMask"_qs,
            startKey,
            u"alphaNumericIncrementBy"_qs,
            u"alphaNumericDecrementBy"_qs,
            u"isAlphaNumericResetSequenceOnEachFolder"_qs};
}

QStringList replaceRemoveKeys(const QString& secondKey)
{
    return {u"replaceRemoveThis"_qs,
            secondKey,
            u"isReplaceRemoveCaseSensitive"_qs,
            u"isReplaceRemoveAllOccurrence"_qs,
            u"replaceRemoveStartFromCharacter"_qs,
            u"replaceRemoveStartOnOccurrence"_qs,
            u"replaceRemoveOccuranceCount"_qs,
            u"replaceRemovePositionDirection"_qs,
            u"replaceRemoveRemoveType"_qs};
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
        t.keys.insert(tableKey(AlphaNumeric, Numeric), sequenceKeys(u"alphaNumericNumericStartWith"_qs));
        t.keys.insert(tableKey(AlphaNumeric, Alphabetic), sequenceKeys(u"alphaNumericAlphabeticStartWith"_qs));
        t.keys.insert(tableKey(InsertDelete, Insert),
                      {u"insertDeleteInsert"_qs, u"insertDeleteInsertOptionIndex"_qs,
                       u"insertDeleteAtCharacterPositions"_qs, u"insertDeleteInsertAtPostionDirection"_qs,
                       u"insertDeleteInsertAtBeforeText"_qs, u"insertDeleteInsertAtBeforeOccurrence"_qs,
                       u"insertDeleteInsertAtAfterText"_qs, u"insertDeleteInsertAtAfterOccurrence"_qs});
        t.keys.insert(tableKey(InsertDelete, Delete),
                      {u"isInsertDeleteDeleteFromBackWard"_qs, u"insertDeleteFromCharacterPosition"_qs,
                       u"insertDeleteNumberOfCharacters"_qs});
        t.keys.insert(tableKey(ReplaceRemove, Replace), replaceRemoveKeys(u"replaceRemoveWith"_qs));
        t.keys.insert(tableKey(ReplaceRemove, Remove), replaceRemoveKeys(u"isReplaceRemoveRemoveCharacters"_qs));
        t.keys.insert(tableKey(ReplaceRemove, RemoveCharacters),
                      replaceRemoveKeys(u"isReplaceRemoveRemoveCharacters"_qs));
        const QStringList prefixSuffix = {u"isPrefixSuffixString"_qs,
                                          u"isPrefixSuffixDate"_qs,
                                          u"prefixSuffixPrefix"_qs,
                                          u"prefixSuffixSuffix"_qs,
                                          u"isPrefixSuffixDatePrefix"_qs,
                                          u"isPrefixSuffixDateSuffix"_qs,
                                          u"prefixSuffixFileDateAttribute"_qs,
                                          u"prefixSuffixDatePart1"_qs,
                                          u"prefixSuffixDateSeperator1"_qs,
                                          u"prefixSuffixDatePart2"_qs,
                                          u"prefixSuffixDateSeperator2"_qs,
                                          u"prefixSuffixDatePart3"_qs,
                                          u"prefixSuffixTimePart1"_qs,
                                          u"prefixSuffixTimeSeperator1"_qs,
                                          u"prefixSuffixTimePart2"_qs,
                                          u"prefixSuffixTimeSeperator2"_qs,
                                          u"prefixSuffixTimePart3"_qs,
                                          u"prefixSuffixDatePrefix"_qs,
                                          u"prefixSuffixDateSuffix"_qs};
        t.keys.insert(tableKey(PrefixSuffix, AsString), prefixSuffix);
        t.keys.insert(tableKey(PrefixSuffix, AsDate), prefixSuffix);
        t.keys.insert(tableKey(DateTime, DateTimeType),
                      {u"dateTimeDateOptionIndex"_qs,
                       u"hasDateTimeCustomDate"_qs,
                       u"dateTimeCustomDate"_qs,
                       u"dateTimeOptionsIndex"_qs,
                       u"dateTimeAtPositionNo"_qs,
                       u"dateTimeAtPositionDirection"_qs,
                       u"dateTimeAtBeforeText"_qs,
                       u"dateTimeAtBeforeTextOccurrence"_qs,
                       u"dateTimeAtAfterText"_qs,
                       u"dateTimeAtAfterTextOccurrence"_qs,
                       u"hasDateFormat"_qs,
                       u"hasTimeFormat"_qs,
                       u"dateTimeFormatDatePart1"_qs,
                       u"dateTimeFormatDateSeperator1"_qs,
                       u"dateTimeFormatDatePart2"_qs,
                       u"dateTimeFormatDateSeperator2"_qs,
                       u"dateTimeFormatDatePart3"_qs,
                       u"dateTimeFormatTimePart1"_qs,
                       u"dateTimeFormatTimeSeperator1"_qs,
                       u"dateTimeFormatTimePart2"_qs,
                       u"dateTimeFormatTimeSeperator2"_qs,
                       u"dateTimeFormatTimePart3"_qs,
                       u"isDateTimeColonReplace"_qs,
                       u"dateTimeColonReplace"_qs,
                       u"dateTimeSeparator"_qs,
                       u"dateTimePrefix"_qs,
                       u"dateTimeSuffix"_qs});
        t.keys.insert(tableKey(General, GeneralType),
                      {u"generalOptionIndex"_qs, u"generalFileNameCase"_qs, u"generalExtensionCase"_qs,
                       u"generalChangeExtension"_qs, u"generalSwapSeperator"_qs, u"generalSwapPosition"_qs,
                       u"generalRemoveAfterString"_qs, u"generalRemoveFromString"_qs,
                       u"generalRemoveAfterStringOccurrence"_qs, u"generalRemoveFromStringOccurrence"_qs,
                       u"generalConvertWindowsCompatibleString"_qs, u"generalFilenameMask"_qs});
        t.keys.insert(tableKey(ID3, ID3Tag),
                      {u"isID3RenamingSeperator"_qs, u"isID3RenamingColonReplace"_qs, u"id3RenamingSeperator"_qs,
                       u"id3RenamingColonReplace"_qs, u"id3RenamingMask"_qs, u"id3Extensions"_qs,
                       u"id3RenamingTagsList"_qs});
        t.keys.insert(tableKey(Photo, PhotoType),
                      {u"isPhotoRenamingSeperator"_qs, u"isPhotoRenamingColonReplace"_qs, u"photoRenamingSeperator"_qs,
                       u"photoRenamingColonReplace"_qs, u"photoRenamingMask"_qs, u"photoDatePart1"_qs,
                       u"photoDateSeperator1"_qs, u"photoDatePart2"_qs, u"photoDateSeperator2"_qs, u"photoDatePart3"_qs,
                       u"photoTimePart1"_qs, u"photoTimeSeperator1"_qs, u"photoTimePart2"_qs, u"photoTimeSeperator2"_qs,
                       u"photoTimePart3"_qs, u"photoPaddingMask"_qs, u"photoExtensions"_qs, u"photoMetaDataList"_qs,
                       u"isPhotoResetSequenceOnEachFolder"_qs});
        t.keys.insert(tableKey(PathComponents, PathComponentsType),
                      {u"pathComponentsLevelNo"_qs, u"pathComponentsOptionsIndex"_qs, u"pathComponentsAtPositionNo"_qs,
                       u"pathComponentsAtPositionDirection"_qs, u"pathComponentsAtBeforeText"_qs,
                       u"pathComponentsAtBeforeOccurrence"_qs, u"pathComponentsAtAfterText"_qs,
                       u"pathComponentsAtAfterOccurrence"_qs, u"pathComponentsSeparator"_qs, u"pathComponentsPrefix"_qs,
                       u"pathComponentsSuffix"_qs});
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
