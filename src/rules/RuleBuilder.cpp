#include "rules/RuleBuilder.h"

#include "engine/MetaDataFieldArchive.h"
#include "engine/OptionValidation.h"
#include "platform/Prompter.h"
#include "platform/Strings.h"
#include "platform/TextReaders.h"

#include <QVariantList>

namespace RuleBuilder {

namespace {

using TextReaders::leadingInteger;

bool isAlphabeticKind(const RenameOptions& o)
{
    return !o.isAlphaNumericNumeric && o.isAlphaNumericAlphabetic;
}

// The sequence tab's corrections are the builder's own: steps below 1 become 1
// for both counter kinds, above 26 become 26 for letters, and only an unset
// letter start becomes "a" (an empty one stays empty). Every other tab is
// corrected as the preview corrects it.
void normaliseSequence(RenameOptions& o)
{
    for (QString* step : {&o.alphaNumericIncrementBy, &o.alphaNumericDecrementBy}) {
        if (leadingInteger(*step) < 1)
            *step = u"1"_qs;
        else if (isAlphabeticKind(o) && leadingInteger(*step) > 26)
            *step = u"26"_qs;
    }
    for (QString* text : {&o.alphaNumericPaddingMask, &o.alphaNumericSeperator})
        if (text->isNull())
            *text = zvEmptyText();
    if (o.alphaNumericAlphabeticStartWith.isNull())
        o.alphaNumericAlphabeticStartWith = u"a"_qs;
}

struct Kind {
    QString rule;
    QString type;
};

std::optional<Kind> chooseKind(const RenameOptions& o)
{
    using namespace RuleKind;
    switch (o.selectedTab) {
    case TabSequence:
        if (o.isAlphaNumericNumeric)
            return Kind{AlphaNumeric, Numeric};
        if (o.isAlphaNumericAlphabetic)
            return Kind{AlphaNumeric, Alphabetic};
        return std::nullopt;
    case TabInsertDelete:
        if (o.isInsertDeleteInsert)
            return Kind{InsertDelete, Insert};
        if (o.isInsertDeleteDelete)
            return Kind{InsertDelete, Delete};
        return std::nullopt;
    case TabReplaceRemove:
        if (o.isReplaceRemoveReplace)
            return Kind{ReplaceRemove, Replace};
        if (o.isReplaceRemoveRemove)
            return Kind{ReplaceRemove, Remove};
        if (o.isReplaceRemoveRemoveCharacters)
            return Kind{ReplaceRemove, RemoveCharacters};
        return std::nullopt;
    case TabPrefixSuffix:
        return Kind{PrefixSuffix, o.isPrefixSuffixString ? AsString : AsDate};
    case TabDateTime:
        return Kind{DateTime, DateTimeType};
    case TabGeneral:
        return Kind{General, GeneralType};
    case TabAudio:
        return Kind{ID3, ID3Tag};
    case TabPhoto:
        return Kind{Photo, PhotoType};
    case TabPathComponents:
        return Kind{PathComponents, PathComponentsType};
    default:
        return std::nullopt;
    }
}

QVariantList toArray(const QStringList& list)
{
    QVariantList out;
    out.reserve(list.size());
    for (const QString& s : list)
        out.append(s);
    return out;
}

// One option in its rule form.
QVariant encode(const RenameOptions& o, const QString& key)
{
    if (key == OptionKey::photoMetaDataList) // a rule holds the fields' tag codes under this key
        return toArray(MetaDataField::getTagsList(o.photoMetaDataList));
    const OptionInfo* info = RenameOptions::info(key);
    const QVariant v = o.value(key);
    switch (info->kind) {
    case OptionKind::Flag:
        return v.toBool() ? u"1"_qs : u"0"_qs;
    case OptionKind::Int:
        return QString::number(v.toInt());
    case OptionKind::Text: {
        const QString t = v.toString();
        return t.isNull() ? zvEmptyText() : t;
    }
    case OptionKind::Date: {
        const QDateTime d = v.toDateTime();
        return d.isValid() ? QVariant(d.toUTC()) : QVariant();
    }
    case OptionKind::StringList:
        return toArray(v.toStringList());
    case OptionKind::FieldList:
        break;
    }
    return {};
}

RuleDictionary buildDictionary(const RenameOptions& o, const Kind& kind)
{
    RuleDictionary rule;
    rule.insert(RuleKey::Rule, kind.rule);
    rule.insert(RuleKey::Type, kind.type);
    rule.insert(RuleKey::IsActive, u"1"_qs);
    for (const QString& key : RuleKeys::optionKeys(kind.rule, kind.type)) {
        const QVariant v = encode(o, key);
        if (v.isValid())
            rule.insert(key, v);
    }
    if (kind.rule == RuleKind::AlphaNumeric) // not started
        rule.insert(RuleKey::Sequence, kind.type == RuleKind::Numeric ? QVariant(qint64(-1)) : QVariant(zvEmptyText()));
    if (kind.rule == RuleKind::ReplaceRemove && kind.type != RuleKind::RemoveCharacters
        && o.isReplaceRemoveAllOccurrence) {
        // The range that the replace transform reads as every occurrence.
        rule.insert(OptionKey::replaceRemoveStartOnOccurrence, u"1"_qs);
        rule.insert(OptionKey::replaceRemoveOccuranceCount, u"-1"_qs);
    }
    if (kind.rule == RuleKind::Photo)
        rule.insert(RuleKey::MetaDataList, MetaDataFieldArchive::archive(o.photoMetaDataList));
    return rule;
}

} // namespace

BuildResult getRule(RenameOptions& o, Prompter& prompter)
{
    BuildResult result;
    if (o.selectedTab < TabSequence || o.selectedTab > TabPathComponents)
        return result;
    std::optional<ValidationFailure> failure;
    if (o.selectedTab == TabSequence)
        normaliseSequence(o); // the tab has no check
    else
        failure = OptionValidation::validate(o, o.selectedTab);
    if (failure) {
        result.error = Strings::text(failure->messageKey);
        prompter.alert(Strings::text(failure->titleKey), result.error, Prompter::Style::Warning);
        result.failure = std::move(failure);
        return result;
    }
    const auto kind = chooseKind(o);
    if (!kind)
        return result;
    result.rule = buildDictionary(o, *kind);
    return result;
}

AddResult addToRule(RuleChain& chain, RenameOptions& o, Prompter& prompter)
{
    BuildResult built = getRule(o, prompter);
    if (built.rule) {
        chain.append(*built.rule);
        return {AddOutcome::Added, {}};
    }
    if (!built.error.isEmpty())
        return {AddOutcome::CheckFailed, built.failure};
    prompter.alert(zvText("UNABLETOADDRULE"), zvEmptyText(), Prompter::Style::Warning);
    return {AddOutcome::NoRule, {}};
}

bool updateRule(RuleChain& chain, int index, RenameOptions& o, Prompter& prompter, BuildResult* result)
{
    if (index < 0 || index >= chain.size())
        return false;
    BuildResult built = getRule(o, prompter);
    const bool sameKind = built.rule && RuleValues::kind(*built.rule) == RuleValues::kind(chain[index]);
    if (sameKind)
        chain[index] = *built.rule;
    if (result)
        *result = std::move(built);
    return sameKind;
}

} // namespace RuleBuilder
