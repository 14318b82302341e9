#include "rules/RuleLoader.h"

#include "engine/Constants.h"
#include "engine/methods/RenameMethods.h"
#include "engine/options/OptionDerivedState.h"
#include "engine/options/SettingsDictionary.h"
#include "platform/Prompter.h"
#include "platform/Strings.h"

#include <QDebug>
#include <QLocale>
#include <optional>

namespace RuleLoader {

namespace {

// The rules' reader of values for the methods' loaders.
class Reader final : public RuleValueReader {
public:
    Reader(RenameOptions& o, const RuleDictionary& rule, LoadResult& result)
        : m_o(o), m_rule(rule), m_result(result) { }
    const QVariantMap& rule() const override { return m_rule; }
    void key(const QString& k) override
    {
        if (!loadKey(m_o, m_rule, k))
            m_result.skippedKeys.append(k);
    }

private:
    RenameOptions& m_o;
    const RuleDictionary& m_rule;
    LoadResult& m_result;
};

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
        return true; // a rule's field list travels in "MetaDataList", which its method reads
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
    const RenameMethod* method = RenameMethods::forRuleKind(RuleValues::kind(*rule));
    if (!method)
        return result;
    Reader read(o, *rule, result);
    method->loadRule(o, RuleValues::type(*rule), read);
    o.selectedTab = method->tab();
    OptionDerivedState::syncDerivedFlags(o);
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
