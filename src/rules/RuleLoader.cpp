#include "rules/RuleLoader.h"

#include "engine/Constants.h"
#include "engine/MetadataCatalogue.h"
#include "engine/MaskText.h"
#include "engine/MetaDataFieldArchive.h"
#include "engine/OptionDerivedState.h"
#include "engine/SettingsDictionary.h"
#include "platform/Prompter.h"
#include "platform/Strings.h"

#include <QDebug>
#include <QLocale>
#include <optional>

namespace RuleLoader {

namespace {

using namespace RuleKind;

struct Loader {
    RenameOptions& o;
    const RuleDictionary& rule;
    LoadResult& result;

    void key(const QString& k)
    {
        if (!loadKey(o, rule, k))
            result.skippedKeys.append(k);
    }
    void keys(const QStringList& ks, const QStringList& except = {})
    {
        for (const QString& k : ks)
            if (!except.contains(k))
                key(k);
    }
};

void loadPhotoFields(RenameOptions& o, const RuleDictionary& rule)
{
    o.photoMetaDataList.clear();
    if (rule.contains(RuleKey::MetaDataList)) {
        const QVariant data = rule.value(RuleKey::MetaDataList);
        QList<MetaDataField> fields;
        QString error;
        if (data.typeId() != QMetaType::QByteArray)
            error = u"MetaDataList is not data"_qs;
        else if (MetaDataFieldArchive::unarchive(data.toByteArray(), &fields, &error))
            o.photoMetaDataList = fields;
        if (!error.isEmpty())
            qWarning().noquote() << "Error in parsing Photo rule :" << error;
        return;
    }
    const auto codes = RuleValues::textList(rule, OptionKey::photoMetaDataList);
    if (!codes)
        return;
    for (const QString& code : *codes) {
        if (const MetaDataField* field = MetadataCatalogue::findByTagCode(code))
            o.photoMetaDataList.append(field->copy()); // a code the catalogue lacks is dropped
    }
}

// A rule value where a text belongs: a text as it stands, and a number or a
// flag as its text ("1"/"0" for a flag), as the flag and integer readers
// take texts. None for any other type.
std::optional<QString> textOfValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        // As the program writes a flag.
        return v.toBool() ? u"1"_qs : u"0"_qs;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toString();
    case QMetaType::Double:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return std::nullopt;
    }
}

} // namespace

bool loadKey(RenameOptions& o, const RuleDictionary& rule, const QString& key)
{
    const OptionInfo* info = RenameOptions::info(key);
    if (!info)
        return false;
    const auto it = rule.constFind(key);
    if (it == rule.constEnd()) {
        // A missing key reads as no value.
        switch (info->kind) {
        case OptionKind::Flag:
            return o.setValue(key, false);
        case OptionKind::Int:
            return o.setValue(key, 0);
        case OptionKind::Text:
            return o.setValue(key, QString());
        case OptionKind::StringList:
            return o.setValue(key, QStringList());
        case OptionKind::Date:
        case OptionKind::FieldList:
            return true; // no usable "no value": keep the option's own
        }
        return false;
    }
    if (info->kind == OptionKind::StringList) {
        const auto list = RuleValues::textList(rule, key);
        return list && o.setValue(key, *list);
    }
    if (info->kind == OptionKind::FieldList)
        return false; // a rule's field list travels in "MetaDataList"
    if (info->kind == OptionKind::Text) {
        const std::optional<QString> text = textOfValue(it.value());
        return text && o.setValue(key, *text);
    }
    return SettingsDictionary::setOptionFromValue(o, *info, it.value());
}

LoadResult setRule(RenameOptions& o, const RuleDictionary* rule)
{
    LoadResult result;
    o.renameFile = QString();
    if (!rule)
        return result;
    const QString kind = RuleValues::kind(*rule);
    const QString type = RuleValues::type(*rule);
    const auto tab = tabOfKind(kind);
    if (!tab)
        return result;
    Loader load{o, *rule, result};
    const QStringList& keys = RuleKeys::optionKeys(kind, type);

    if (kind == AlphaNumeric) {
        if (type == Numeric)
            OptionDerivedState::chooseNumericAlphabetic(o, 0);
        else if (type == Alphabetic)
            OptionDerivedState::chooseNumericAlphabetic(o, 1);
        // Of a rule of another sub-kind, everything but the start value.
        const QStringList& common = RuleKeys::optionKeys(kind, Numeric);
        load.keys(keys.isEmpty() ? common : keys,
                  keys.isEmpty() ? QStringList{OptionKey::alphaNumericNumericStartWith} : QStringList{});
    } else if (kind == InsertDelete) {
        if (type == Insert)
            OptionDerivedState::chooseInsertDelete(o, 0);
        else if (type == Delete)
            OptionDerivedState::chooseInsertDelete(o, 1);
        load.keys(keys);
    } else if (kind == ReplaceRemove) {
        if (type == Replace) {
            OptionDerivedState::chooseReplaceRemove(o, 0);
            load.key(OptionKey::replaceRemoveWith);
        } else if (type == Remove) {
            OptionDerivedState::chooseReplaceRemove(o, 1);
        } else if (type == RemoveCharacters) {
            OptionDerivedState::chooseReplaceRemove(o, 2);
        }
        load.keys({OptionKey::replaceRemoveThis, OptionKey::isReplaceRemoveCaseSensitive,
                   OptionKey::isReplaceRemoveAllOccurrence, OptionKey::replaceRemoveRemoveType,
                   OptionKey::replaceRemovePositionDirection, OptionKey::replaceRemoveStartFromCharacter});
        // With all occurrences the rule holds the range 1 / -1 there, not the user's fields.
        if (!o.isReplaceRemoveAllOccurrence) {
            load.key(OptionKey::replaceRemoveStartOnOccurrence);
            if (type != RemoveCharacters)
                load.key(OptionKey::replaceRemoveOccuranceCount);
        }
    } else if (kind == PrefixSuffix) {
        load.keys(RuleKeys::optionKeys(kind, AsString)); // whatever its sub-kind
    } else if (kind == Photo) {
        if (!keys.isEmpty()) {
            load.keys(keys, {OptionKey::photoMetaDataList});
            loadPhotoFields(o, *rule);
        }
    } else {
        load.keys(keys); // date and time, general, audio, path components: their one sub-kind only
    }

    o.selectedTab = *tab;
    OptionDerivedState::syncDerivedFlags(o);
    if (kind == Photo)
        MaskText::resetPhotoMask(o);
    if (kind == ID3)
        MaskText::resetID3Mask(o);
    result.known = true;
    return result;
}

void reportUnreadableRule(Prompter& prompter, int index, const QString& kind, const QStringList& keys)
{
    qWarning().noquote() << "Error in setRule :" << kind << keys.join(u", "_qs);
    prompter.alert(Constants::getAppTitle(zvText("RULESETTINGSFILETITLE")),
                   zvText("RULEVALUESUNREADABLE").arg(QString::number(index + 1), kind, keys.join(u", "_qs)),
                   Prompter::Style::Critical);
}

} // namespace RuleLoader
