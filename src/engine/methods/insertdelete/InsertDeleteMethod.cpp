/*
 * Turns the stored insert/delete options into work for one of two transforms, and describes the
 * same choice for saved rules and chained rules. from() copies the options into a compact struct;
 * prepare() pairs that struct with the insert or the delete transform, while check() looks at the
 * insert texts alone. Two flags in RenameOptions select the operation, and insert is tested first
 * wherever both are read. Rules carry the choice in their type instead of in those flags, so
 * loadRule() and completeChainOptions() have to set it again from the type.
 */
#include "engine/methods/insertdelete/InsertDeleteMethod.h"

#include "engine/methods/RenameMethod.h"
#include "engine/methods/RuleKinds.h"
#include "engine/options/OptionDerivedState.h"
#include "platform/TextReaders.h"

using TextReaders::leadingInteger;

// Numbers typed as text are parsed once here, not again for each item. The texts are copied as
// typed: the transforms pass them through userText() and userPlacement() themselves.
InsertDeleteOptions InsertDeleteOptions::from(const RenameOptions& o)
{
    InsertDeleteOptions d;
    d.insertText = o.insertDeleteInsert;
    d.at.insertPosition = o.insertDeleteInsertOptionIndex;
    d.at.characterPosition = leadingInteger(o.insertDeleteAtCharacterPositions);
    d.at.direction = o.insertDeleteInsertAtPostionDirection;
    d.at.beforeText = o.insertDeleteInsertAtBeforeText;
    d.at.beforeOccurrence = leadingInteger(o.insertDeleteInsertAtBeforeOccurrence);
    d.at.afterText = o.insertDeleteInsertAtAfterText;
    d.at.afterOccurrence = leadingInteger(o.insertDeleteInsertAtAfterOccurrence);
    d.deleteFromBackward = o.isInsertDeleteDeleteFromBackWard;
    d.fromCharacterPosition = leadingInteger(o.insertDeleteFromCharacterPosition);
    d.numberOfCharacters = leadingInteger(o.insertDeleteNumberOfCharacters);
    return d;
}

namespace {

using MethodSupport::failure;

class InsertDeleteMethod final : public RenameMethod {
public:
    int tab() const override { return TabInsertDelete; }
    QString usageName(int) const override { return QStringLiteral("Insert/Delete"); }

    // Insert wins if both flags are set; with neither set there is no transform and the result is
    // null, so a caller has to test it. The pass state goes unused because neither operation
    // carries anything from one item to the next.
    std::shared_ptr<const PreparedTransform> prepare(const RenameOptions& o) const override
    {
        if (o.isInsertDeleteInsert)
            return MethodSupport::prepared(InsertDeleteOptions::from(o),
                                           [](FileSystemItem& item, const InsertDeleteOptions& d, TransformPassState&,
                                              QString& error) { return Transforms::renameByInsert(item, d, error); });
        if (o.isInsertDeleteDelete)
            return MethodSupport::prepared(InsertDeleteOptions::from(o),
                                           [](FileSystemItem& item, const InsertDeleteOptions& d, TransformPassState&,
                                              QString& error) { return Transforms::renameByDelete(item, d, error); });
        return nullptr;
    }

    // Delete passes unchecked: its numbers are judged per item, where a count below 1 stores the
    // old name and position 0 fails. The before and after texts are required only while their own
    // placement is selected.
    std::optional<ValidationFailure> check(const RenameOptions& o) const override
    {
        if (!o.isInsertDeleteInsert)
            return std::nullopt;
        if (o.insertDeleteInsert.isEmpty())
            return failure("INSERTINVALIDINPUT", "ENTERVALIDVALUE", OptionKey::insertDeleteInsert);
        if (o.insertDeleteInsertOptionIndex == InsertBeforeText && o.insertDeleteInsertAtBeforeText.isEmpty())
            return failure("INSERTTEXTATBEFORETEXT", "ENTERSOMETEXT", OptionKey::insertDeleteInsertAtBeforeText);
        if (o.insertDeleteInsertOptionIndex == InsertAfterText && o.insertDeleteInsertAtAfterText.isEmpty())
            return failure("INSERTTEXTATAFTERTEXT", "ENTERSOMETEXT", OptionKey::insertDeleteInsertAtAfterText);
        return std::nullopt;
    }

    QString ruleKind() const override { return RuleKind::InsertDelete; }
    // Tests the flags in the order prepare() does, so the type written to a rule names the
    // operation that would run.
    std::optional<QString> ruleType(const RenameOptions& o) const override
    {
        if (o.isInsertDeleteInsert)
            return RuleKind::Insert;
        if (o.isInsertDeleteDelete)
            return RuleKind::Delete;
        return std::nullopt;
    }
    const QList<RuleTypeKeys>& ruleTypes() const override
    {
        // Neither list holds the insert or delete flag, since the type stands for it. The list is
        // static because a reference to it is returned.
        static const QList<RuleTypeKeys> types = {
            {RuleKind::Insert,
             {OptionKey::insertDeleteInsert, OptionKey::insertDeleteInsertOptionIndex,
              OptionKey::insertDeleteAtCharacterPositions, OptionKey::insertDeleteInsertAtPostionDirection,
              OptionKey::insertDeleteInsertAtBeforeText, OptionKey::insertDeleteInsertAtBeforeOccurrence,
              OptionKey::insertDeleteInsertAtAfterText, OptionKey::insertDeleteInsertAtAfterOccurrence}},
            {RuleKind::Delete,
             {OptionKey::isInsertDeleteDeleteFromBackWard, OptionKey::insertDeleteFromCharacterPosition,
              OptionKey::insertDeleteNumberOfCharacters}},
        };
        return types;
    }

    void loadRule(RenameOptions& o, const QString& type, RuleValueReader& read) const override
    {
        // The operation has to come from the type, as no key read below carries it. An unknown
        // type leaves the choice as it was.
        if (type == RuleKind::Insert)
            OptionDerivedState::chooseInsertDelete(o, 0);
        else if (type == RuleKind::Delete)
            OptionDerivedState::chooseInsertDelete(o, 1);
        read.keys(ruleKeys(type));
    }
    QString chainType(const QString& type) const override
    {
        // Whatever is not Insert counts as Delete, the same reading completeChainOptions() gives.
        return type == RuleKind::Insert ? RuleKind::Insert : RuleKind::Delete;
    }
    void completeChainOptions(RenameOptions& o, const QString& type, const QVariantMap&) const override
    {
        // Sets exactly one flag, so prepare() finds an operation for any type.
        o.isInsertDeleteInsert = type == RuleKind::Insert;
        o.isInsertDeleteDelete = !o.isInsertDeleteInsert;
    }
};

} // namespace

const RenameMethod& insertDeleteMethod()
{
    static const InsertDeleteMethod method;
    return method;
}
