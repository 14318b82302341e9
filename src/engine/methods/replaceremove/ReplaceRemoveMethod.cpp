#include "engine/methods/replaceremove/ReplaceRemoveMethod.h"

#include "engine/methods/RenameMethod.h"
#include "engine/methods/RuleKinds.h"
#include "platform/TextReaders.h"

using TextReaders::leadingInteger;

ReplaceRemoveOptions ReplaceRemoveOptions::from(const RenameOptions& o)
{
    ReplaceRemoveOptions r;
    r.replaceThis = o.replaceRemoveThis;
    r.caseSensitive = o.isReplaceRemoveCaseSensitive;
    r.startFromCharacter = leadingInteger(o.replaceRemoveStartFromCharacter);
    r.replaceRemovePositionDirection = o.replaceRemovePositionDirection;
    r.replaceRemoveRemoveType = o.replaceRemoveRemoveType;
    bool all = o.isReplaceRemoveAllOccurrence;
    if (o.isReplaceRemoveReplace) {
        r.replaceWith = o.replaceRemoveWith;
        r.removeCharacters = false;
    } else {
        r.replaceWith = zvEmptyText();
        r.removeCharacters = o.isReplaceRemoveRemoveCharacters;
        // Removing characters always uses the two occurrence options.
        all = all && o.isReplaceRemoveRemove;
    }
    r.startOnOccurrence = all ? 1 : leadingInteger(o.replaceRemoveStartOnOccurrence);
    r.occurrenceCount = all ? -1 : leadingInteger(o.replaceRemoveOccuranceCount);
    return r;
}

namespace {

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

class ReplaceRemoveMethod final : public RenameMethod {
public:
    int tab() const override { return TabReplaceRemove; }
    QString usageName(int) const override { return QStringLiteral("Remove/Replace"); }

    std::shared_ptr<const PreparedTransform> prepare(const RenameOptions& o) const override
    {
        if (!o.isReplaceRemoveReplace && !o.isReplaceRemoveRemove && !o.isReplaceRemoveRemoveCharacters)
            return nullptr;
        return MethodSupport::prepared(ReplaceRemoveOptions::from(o),
                                       [](FileSystemItem& item, const ReplaceRemoveOptions& r, TransformPassState&,
                                          QString& error) {
                                           return Transforms::renameByReplaceRemove(item, r, error);
                                       });
    }

    std::optional<ValidationFailure> check(const RenameOptions& o) const override
    {
        if (o.replaceRemoveThis.isEmpty())
            return MethodSupport::failure("REPLACEREMOVEINVALIDINPUT", "ENTERVALIDVALUE", OptionKey::replaceRemoveThis);
        return std::nullopt;
    }
    void correctLate(RenameOptions& o) const override { MethodSupport::fillMissing({&o.replaceRemoveWith}); }

    QString ruleKind() const override { return RuleKind::ReplaceRemove; }
    std::optional<QString> ruleType(const RenameOptions& o) const override
    {
        if (o.isReplaceRemoveReplace)
            return RuleKind::Replace;
        if (o.isReplaceRemoveRemove)
            return RuleKind::Remove;
        if (o.isReplaceRemoveRemoveCharacters)
            return RuleKind::RemoveCharacters;
        return std::nullopt;
    }
    const QList<RuleTypeKeys>& ruleTypes() const override
    {
        static const QList<RuleTypeKeys> types = {
            {RuleKind::Replace, replaceRemoveKeys(OptionKey::replaceRemoveWith)},
            {RuleKind::Remove, replaceRemoveKeys(OptionKey::isReplaceRemoveRemoveCharacters)},
            {RuleKind::RemoveCharacters, replaceRemoveKeys(OptionKey::isReplaceRemoveRemoveCharacters)},
        };
        return types;
    }
    void addRuleExtras(const RenameOptions& o, const QString& type, QVariantMap& rule) const override
    {
        if (type != RuleKind::RemoveCharacters && o.isReplaceRemoveAllOccurrence) {
            // The range that the replace transform reads as every occurrence.
            rule.insert(OptionKey::replaceRemoveStartOnOccurrence, u"1"_qs);
            rule.insert(OptionKey::replaceRemoveOccuranceCount, u"-1"_qs);
        }
    }
};

} // namespace

const RenameMethod& replaceRemoveMethod()
{
    static const ReplaceRemoveMethod method;
    return method;
}
