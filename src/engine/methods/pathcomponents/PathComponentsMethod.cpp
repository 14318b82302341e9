/*
 * Prepares the transform that puts folder names into an item's name, and lists the option keys a
 * saved rule of this method holds. There is a single operation, so neither prepare() nor
 * ruleType() has a mode to choose. from() gathers level, placement and the joining texts into one
 * struct, which the transform then reads for each item. check() is limited to the placement texts,
 * since the transform itself copes with any level.
 */
#include "engine/methods/pathcomponents/PathComponentsMethod.h"

#include "engine/methods/RenameMethod.h"
#include "engine/methods/RuleKinds.h"
#include "platform/TextReaders.h"

using TextReaders::leadingInteger;

// Occurrences and the character position are parsed from text here, once for all items. The level
// is copied unchecked: for an item in /a/b/c, level 2 gives b and c, level 0 gives no folder, and
// -1 or 9 gives all three.
PathComponentsOptions PathComponentsOptions::from(const RenameOptions& o)
{
    PathComponentsOptions p;
    p.pathComponentsLevelNo = o.pathComponentsLevelNo;
    p.at.insertPosition = o.pathComponentsOptionsIndex;
    p.at.characterPosition = leadingInteger(o.pathComponentsAtPositionNo);
    p.at.direction = o.pathComponentsAtPositionDirection;
    p.at.beforeText = o.pathComponentsAtBeforeText;
    p.at.beforeOccurrence = leadingInteger(o.pathComponentsAtBeforeOccurrence);
    p.at.afterText = o.pathComponentsAtAfterText;
    p.at.afterOccurrence = leadingInteger(o.pathComponentsAtAfterOccurrence);
    p.pathComponentsSeparator = o.pathComponentsSeparator;
    p.pathComponentsPrefix = o.pathComponentsPrefix;
    p.pathComponentsSuffix = o.pathComponentsSuffix;
    return p;
}

namespace {

using MethodSupport::failure;

class PathComponentsMethod final : public RenameMethod {
public:
    int tab() const override { return TabPathComponents; }
    QString usageName(int) const override { return QStringLiteral("Path Components"); }

    std::shared_ptr<const PreparedTransform> prepare(const RenameOptions& o) const override
    {
        return MethodSupport::prepared(PathComponentsOptions::from(o),
                                       [](FileSystemItem& item, const PathComponentsOptions& p, TransformPassState&,
                                          QString& error) {
                                           return Transforms::renameByPathComponents(item, p, error);
                                       });
    }

    // An empty search text is refused only for the placement that uses it. Separator, prefix and
    // suffix may be empty: the folder names are then joined directly.
    std::optional<ValidationFailure> check(const RenameOptions& o) const override
    {
        if (o.pathComponentsOptionsIndex == InsertBeforeText && o.pathComponentsAtBeforeText.isEmpty())
            return failure("PATHTEXTATBEFORETEXT", "ENTERSOMETEXT", OptionKey::pathComponentsAtBeforeText);
        if (o.pathComponentsOptionsIndex == InsertAfterText && o.pathComponentsAtAfterText.isEmpty())
            return failure("PATHTEXTATAFTERTEXT", "ENTERSOMETEXT", OptionKey::pathComponentsAtAfterText);
        return std::nullopt;
    }
    void correctLate(RenameOptions& o) const override
    {
        // These are the three texts check() accepts without a test; the before and after texts are
        // left out.
        MethodSupport::fillMissing({&o.pathComponentsSeparator, &o.pathComponentsPrefix, &o.pathComponentsSuffix});
    }

    QString ruleKind() const override { return RuleKind::PathComponents; }
    std::optional<QString> ruleType(const RenameOptions&) const override { return RuleKind::PathComponentsType; }
    const QList<RuleTypeKeys>& ruleTypes() const override
    {
        // Built on the first call and kept, because the caller receives a reference. The keys
        // match the fields that from() reads, so a setting added there needs its key here too.
        static const QList<RuleTypeKeys> types = {
            {RuleKind::PathComponentsType,
             {OptionKey::pathComponentsLevelNo, OptionKey::pathComponentsOptionsIndex,
              OptionKey::pathComponentsAtPositionNo, OptionKey::pathComponentsAtPositionDirection,
              OptionKey::pathComponentsAtBeforeText, OptionKey::pathComponentsAtBeforeOccurrence,
              OptionKey::pathComponentsAtAfterText, OptionKey::pathComponentsAtAfterOccurrence,
              OptionKey::pathComponentsSeparator, OptionKey::pathComponentsPrefix, OptionKey::pathComponentsSuffix}}};
        return types;
    }
};

} // namespace

const RenameMethod& pathComponentsMethod()
{
    static const PathComponentsMethod method;
    return method;
}
