/*
 * Turns the options of the selected tab into a rule dictionary and puts that into a chain. getRule
 * finds the tab's method, lets it correct and check the options, asks it for the sub-kind, and
 * only then has the keys encoded. addToRule and updateRule both build through getRule and touch
 * the chain only when a rule came back.
 */
#include "rules/RuleBuilder.h"

#include "engine/methods/RenameMethods.h"
#include "platform/Prompter.h"
#include "platform/Strings.h"

#include <QVariantList>

namespace RuleBuilder {

namespace {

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
    // Stored in UTC. An invalid date gives an invalid variant, which buildDictionary skips, so the
    // key is absent from the rule.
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

RuleDictionary buildDictionary(const RenameOptions& o, const RenameMethod& method, const QString& type)
{
    RuleDictionary rule;
    rule.insert(RuleKey::Rule, method.ruleKind());
    rule.insert(RuleKey::Type, type);
    rule.insert(RuleKey::IsActive, u"1"_qs);
    for (const QString& key : method.ruleKeys(type)) {
        const QVariant v = encode(o, key);
        if (v.isValid())
            rule.insert(key, v);
    }
    method.addRuleExtras(o, type, rule);
    return rule;
}

} // namespace

BuildResult getRule(RenameOptions& o, Prompter& prompter)
{
    BuildResult result;
    const RenameMethod* method = RenameMethods::forTab(o.selectedTab);
    if (!method || method->ruleKind().isEmpty())
        return result;
    // Runs before ruleType and the encoding because it may change the options: both must read the
    // corrected values.
    if (std::optional<ValidationFailure> failure = method->prepareRule(o)) {
        result.error = Strings::text(failure->messageKey);
        prompter.alert(Strings::text(failure->titleKey), result.error, Prompter::Style::Warning);
        result.failure = std::move(failure);
        return result;
    }
    const std::optional<QString> type = method->ruleType(o);
    if (!type)
        return result;
    result.rule = buildDictionary(o, *method, *type);
    return result;
}

AddResult addToRule(RuleChain& chain, RenameOptions& o, Prompter& prompter)
{
    BuildResult built = getRule(o, prompter);
    if (built.rule) {
        chain.append(*built.rule);
        return {AddOutcome::Added, {}};
    }
    // A non-empty error means that getRule has already shown its alert, so no second one follows.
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
    // Only the kind has to match, not the sub-kind: a numeric AlphaNumeric rule can be replaced by
    // an alphabetic one.
    const bool sameKind = built.rule && RuleValues::kind(*built.rule) == RuleValues::kind(chain[index]);
    if (sameKind)
        chain[index] = *built.rule;
    // Moved out last, since the lines above still read built.rule. The caller gets it even when
    // the kinds differ.
    if (result)
        *result = std::move(built);
    return sameKind;
}

} // namespace RuleBuilder
