#include "engine/methods/replaceremove/ReplaceRemoveMethod.h"

#include "engine/methods/RenameMethod.h"
#include "engine/methods/RuleKinds.h"
#include "engine/options/OptionDerivedState.h"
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
    // Replace wins over the two removing modes. In those, the typed replacement is not used, so a
    // text left over in that field has no effect.
    if (o.isReplaceRemoveReplace) {
        r.replaceWith = o.replaceRemoveWith;
        r.removeCharacters = false;
    } else {
        r.replaceWith = zvEmptyText();
        r.removeCharacters = o.isReplaceRemoveRemoveCharacters;
        // Removing characters always uses the two occurrence options.
        all = all && o.isReplaceRemoveRemove;
    }
    // Starting at 1 with a count of -1 stands for every occurrence. With the fields "3" and "2",
    // the result is 1 and -1 when `all` is set, and 3 and 2 when it is not.
    r.startOnOccurrence = all ? 1 : leadingInteger(o.replaceRemoveStartOnOccurrence);
    r.occurrenceCount = all ? -1 : leadingInteger(o.replaceRemoveOccuranceCount);
    return r;
}

namespace {

// The types differ in one key only: `secondKey` is the replacement text for Replace and the
// remove-characters flag for the other two.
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
        // Without a mode there is nothing to prepare. ruleType() tests the same three flags and
        // gives no type in that case.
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
        // The order of the tests sets the type when several flags are on. Replace comes first, as
        // in from(). With both removing flags on the type is Remove, and the flag for characters
        // still travels with the rule because the key list of Remove holds it.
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
        // RemoveCharacters is left out because from() gives it the typed numbers even when the
        // all-occurrences option is on. The values are texts, as the two options are, and insert()
        // replaces a value already held under the key.
        if (type != RuleKind::RemoveCharacters && o.isReplaceRemoveAllOccurrence) {
            // The range that the replace transform reads as every occurrence.
            rule.insert(OptionKey::replaceRemoveStartOnOccurrence, u"1"_qs);
            rule.insert(OptionKey::replaceRemoveOccuranceCount, u"-1"_qs);
        }
    }

    void loadRule(RenameOptions& o, const QString& type, RuleValueReader& read) const override
    {
        if (type == RuleKind::Replace) {
            OptionDerivedState::chooseReplaceRemove(o, 0);
            read.key(OptionKey::replaceRemoveWith);
        } else if (type == RuleKind::Remove) {
            OptionDerivedState::chooseReplaceRemove(o, 1);
        } else if (type == RuleKind::RemoveCharacters) {
            OptionDerivedState::chooseReplaceRemove(o, 2);
        }
        read.keys({OptionKey::replaceRemoveThis, OptionKey::isReplaceRemoveCaseSensitive,
                   OptionKey::isReplaceRemoveAllOccurrence, OptionKey::replaceRemoveRemoveType,
                   OptionKey::replaceRemovePositionDirection, OptionKey::replaceRemoveStartFromCharacter});
        // With all occurrences the rule holds the range 1 / -1 there, not the user's fields.
        if (!o.isReplaceRemoveAllOccurrence) {
            read.key(OptionKey::replaceRemoveStartOnOccurrence);
            if (type != RuleKind::RemoveCharacters)
                read.key(OptionKey::replaceRemoveOccuranceCount);
        }
    }
    QString chainType(const QString& type) const override
    {
        return type == RuleKind::Replace ? RuleKind::Replace : RuleKind::Remove;
    }
    void completeChainOptions(RenameOptions& o, const QString& type, const QVariantMap&) const override
    {
        // The rule stores the occurrence range itself (1 and -1 for all
        // occurrences), so the transform gets the stored values as they are.
        o.isReplaceRemoveAllOccurrence = false;
        o.isReplaceRemoveReplace = type == RuleKind::Replace;
        o.isReplaceRemoveRemove = type != RuleKind::Replace;
        if (type == RuleKind::Replace)
            o.isReplaceRemoveRemoveCharacters = false;
    }
};

} // namespace

const RenameMethod& replaceRemoveMethod()
{
    static const ReplaceRemoveMethod method;
    return method;
}
