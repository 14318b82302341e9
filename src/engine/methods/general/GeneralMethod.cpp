/*
 * Fits the general operations, a set of alternatives chosen by generalOptionIndex, into the common
 * RenameMethod interface. That index decides which usage name is reported and which text check()
 * insists on, and it travels with the copied options to renameByGeneral(). The numbers in
 * usageName(), in check() and in the transform must therefore mean the same operation.
 */
#include "engine/methods/general/GeneralMethod.h"

#include "engine/methods/RenameMethod.h"
#include "engine/methods/RuleKinds.h"
#include "engine/options/OptionDerivedState.h"

// Copies the options of all operations, not just the selected one. The swap position and the
// occurrences remain texts here, unlike in the date method, where from() converts them.
GeneralOptions GeneralOptions::from(const RenameOptions& o)
{
    GeneralOptions g;
    g.generalOptionIndex = o.generalOptionIndex;
    g.generalFileNameCase = o.generalFileNameCase;
    g.generalExtensionCase = o.generalExtensionCase;
    g.generalChangeExtension = o.generalChangeExtension;
    g.generalSwapSeperator = o.generalSwapSeperator;
    g.generalSwapPosition = o.generalSwapPosition;
    g.generalRemoveAfterString = o.generalRemoveAfterString;
    g.generalRemoveFromString = o.generalRemoveFromString;
    g.generalRemoveAfterStringOccurrence = o.generalRemoveAfterStringOccurrence;
    g.generalRemoveFromStringOccurrence = o.generalRemoveFromStringOccurrence;
    g.generalConvertWindowsCompatibleString = o.generalConvertWindowsCompatibleString;
    g.generalFilenameMask = o.generalFilenameMask;
    return g;
}

namespace {

using MethodSupport::failure;

class GeneralMethod final : public RenameMethod {
public:
    int tab() const override { return TabGeneral; }
    // The argument is the operation number, so one method reports a different name for each
    // operation. Numbers 8 and 9, the removals that check() tests, fall to the default, as does a
    // number outside the known operations.
    QString usageName(int generalOptionIndex) const override
    {
        switch (generalOptionIndex) {
        case 0:
            return QStringLiteral("General:Convert Filename to");
        case 1:
            return QStringLiteral("General:Convert Extension to");
        case 2:
            return QStringLiteral("General:Remove Extension");
        case 3:
            return QStringLiteral("General:Add/Change Extension");
        case 4:
            return QStringLiteral("General:Reverse Filename");
        case 5:
            return QStringLiteral("General:Remove Spaces");
        case 6:
            return QStringLiteral("General:Swap Filename by separator");
        case 7:
            return QStringLiteral("General:Swap Filename by position");
        case 10:
            return QStringLiteral("General:Filename Padding Mask");
        case 11:
            return QStringLiteral("General:Convert filename to windows compatible");
        default:
            return QString(); // the two removals report nothing
        }
    }

    // Asks usageName() for each operation in the option's valid range, so the names are written in
    // one place only. A new operation needs its case there and a range that includes it.
    QStringList usageNames() const override
    {
        QStringList names;
        // The dereference relies on a range being defined for generalOptionIndex.
        const OptionDerivedState::IndexRange operations
            = *OptionDerivedState::indexRange(OptionKey::generalOptionIndex);
        // Both ends are included. Empty names are skipped, so a range of 0 to 11 gives ten names,
        // without 8 and 9.
        for (int operation = operations.min; operation <= operations.max; ++operation)
            if (const QString name = usageName(operation); !name.isEmpty())
                names.append(name);
        return names;
    }

    std::shared_ptr<const PreparedTransform> prepare(const RenameOptions& o) const override
    {
        return MethodSupport::prepared(GeneralOptions::from(o),
                                       [](FileSystemItem& item, const GeneralOptions& g, TransformPassState&,
                                          QString& error) { return Transforms::renameByGeneral(item, g, error); });
    }

    std::optional<ValidationFailure> check(const RenameOptions& o) const override
    {
        // Only the text of the selected operation is tested: with index 8, an empty
        // generalFilenameMask passes. The operations other than 8, 9 and 10 have no required text
        // and pass at once.
        if (o.generalOptionIndex == 8 && o.generalRemoveAfterString.isEmpty())
            return failure("GENERALINVALIDINPUT", "ENTERVALIDVALUE", OptionKey::generalRemoveAfterString);
        if (o.generalOptionIndex == 9 && o.generalRemoveFromString.isEmpty())
            return failure("GENERALINVALIDINPUT", "ENTERVALIDVALUE", OptionKey::generalRemoveFromString);
        if (o.generalOptionIndex == 10 && o.generalFilenameMask.isEmpty())
            return failure("GENERALINVALIDINPUT", "ENTERVALIDVALUE", OptionKey::generalFilenameMask);
        return std::nullopt;
    }
    void correctEarly(RenameOptions& o) const override
    {
        // Two groups with different fill values: these texts get the default of fillMissing().
        MethodSupport::fillMissing({&o.generalChangeExtension, &o.generalSwapSeperator, &o.generalRemoveAfterString,
                                    &o.generalRemoveFromString, &o.generalConvertWindowsCompatibleString,
                                    &o.generalFilenameMask});
        // These three stand for numbers, so a missing one becomes "1": a removal without an
        // occurrence then works with the first.
        MethodSupport::fillMissing({&o.generalSwapPosition, &o.generalRemoveAfterStringOccurrence,
                                    &o.generalRemoveFromStringOccurrence},
                                   QStringLiteral("1"));
    }

    // The kind and the type are both "General", yet they come from separate constants, because one
    // is stored under "rule" and the other under "type".
    QString ruleKind() const override { return RuleKind::General; }
    std::optional<QString> ruleType(const RenameOptions&) const override { return RuleKind::GeneralType; }
    const QList<RuleTypeKeys>& ruleTypes() const override
    {
        // One type covers all operations, so a rule carries the texts of the unselected ones too.
        // The twelve keys match the twelve fields copied by GeneralOptions::from(); a new option
        // belongs in both.
        static const QList<RuleTypeKeys> types
            = {{RuleKind::GeneralType,
                {OptionKey::generalOptionIndex, OptionKey::generalFileNameCase, OptionKey::generalExtensionCase,
                 OptionKey::generalChangeExtension, OptionKey::generalSwapSeperator, OptionKey::generalSwapPosition,
                 OptionKey::generalRemoveAfterString, OptionKey::generalRemoveFromString,
                 OptionKey::generalRemoveAfterStringOccurrence, OptionKey::generalRemoveFromStringOccurrence,
                 OptionKey::generalConvertWindowsCompatibleString, OptionKey::generalFilenameMask}}};
        return types;
    }
};

} // namespace

const RenameMethod& generalMethod()
{
    // Created on the first call and shared by all callers, which works because the class has no
    // fields to change.
    static const GeneralMethod method;
    return method;
}
