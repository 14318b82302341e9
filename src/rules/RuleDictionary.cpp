/*
 * Reads single values from a rule with a fixed answer for a wrong stored type, and lists the keys
 * a rule of a given kind carries by asking the method registered for that kind.
 */
#include "rules/RuleDictionary.h"

#include "engine/methods/RenameMethods.h"
#include "platform/TextReaders.h"

namespace RuleValues {

QString kind(const RuleDictionary& rule)
{
    // toString() would turn a stored number into text, so the type is checked first and 7 reads as
    // "", not "7".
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
    return TextReaders::textList(rule.value(key));
}

} // namespace RuleValues

namespace RuleKeys {

QStringList allKeys(const QString& kind, const QString& type)
{
    QStringList keys = {RuleKey::Rule, RuleKey::Type, RuleKey::IsActive};
    const RenameMethod* method = RenameMethods::forRuleKind(kind);
    // A sub-kind without option keys is treated like an unknown kind, so the extra keys are left
    // out too.
    if (!method || method->ruleKeys(type).isEmpty())
        return keys;
    return keys + method->ruleKeys(type) + method->ruleExtraKeys();
}

} // namespace RuleKeys
