/*
 * Reads values out of rule dictionaries and tells which keys a kind of rule carries. Tabs and keys
 * are asked from the rename method registered for the kind, so an unknown kind ends in nullopt or
 * an empty list. The readers accept missing or wrongly typed entries and fall back to a plain
 * value.
 */
#include "rules/RuleDictionary.h"

#include "engine/methods/RenameMethods.h"
#include "platform/TextReaders.h"

namespace RuleKind {

std::optional<int> tabOfKind(const QString& kind)
{
    if (const RenameMethod* method = RenameMethods::forRuleKind(kind))
        return method->tab();
    return std::nullopt;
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

// One element that is not a text rejects the whole list, while an empty array gives an empty list
// and not nullopt.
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

const QStringList& optionKeys(const QString& kind, const QString& type)
{
    // Static because a reference to it is returned and must outlive the call.
    static const QStringList none;
    const RenameMethod* method = RenameMethods::forRuleKind(kind);
    return method ? method->ruleKeys(type) : none;
}

QStringList allKeys(const QString& kind, const QString& type)
{
    QStringList keys = {RuleKey::Rule, RuleKey::Type, RuleKey::IsActive};
    const QStringList& options = optionKeys(kind, type);
    keys += options;
    // A non-empty list proves that the kind has a method, so the second lookup can be
    // dereferenced.
    if (!options.isEmpty())
        keys += RenameMethods::forRuleKind(kind)->ruleExtraKeys();
    return keys;
}

} // namespace RuleKeys
