/*
 * Holds the steps common to all renaming methods, built on virtual functions that a method
 * overrides. Two entry points run corrections and checks in different orders, one for a preview
 * and one for the live preview.
 */
#include "engine/methods/RenameMethod.h"

std::optional<bool> RenameMethod::apply(FileSystemItem& item, const RenameOptions& options, TransformPassState& state,
                                        QString& error) const
{
    // Reads the options anew on every call; a pass over many items can call prepare once and keep
    // the result.
    const std::shared_ptr<const PreparedTransform> transform = prepare(options);
    if (!transform)
        return std::nullopt;
    return transform->apply(item, state, error);
}

void RuleValueReader::keys(const QStringList& keys, const QStringList& except)
{
    for (const QString& k : keys)
        if (!except.contains(k))
            key(k);
}

void RenameMethod::loadRule(RenameOptions&, const QString& type, RuleValueReader& read) const
{
    read.keys(ruleKeys(type));
}

QString RenameMethod::chainType(const QString&) const
{
    const QList<RuleTypeKeys>& types = ruleTypes();
    return types.isEmpty() ? QString() : types.front().type;
}

QStringList RenameMethod::usageNames() const
{
    const QString name = usageName(0);
    return name.isEmpty() ? QStringList() : QStringList{name};
}

std::optional<ValidationFailure> RenameMethod::validate(RenameOptions& options) const
{
    correctEarly(options);
    std::optional<ValidationFailure> failed = check(options);
    if (!failed) {
        // Skipped on failure, so the options then carry only the early corrections.
        correctLate(options);
        correctAfterCheck(options);
    }
    return failed;
}

bool RenameMethod::prepareQuietly(RenameOptions& options) const
{
    correctEarly(options);
    // Runs before the check here, so a late correction can still prevent a failure.
    correctLate(options);
    if (const std::optional<ValidationFailure> failed = check(options)) {
        // Only the first failing option is emptied, and the corrections after the check are
        // skipped.
        options.setValue(failed->optionKey, zvEmptyText());
        return true;
    }
    correctAfterCheck(options);
    return false;
}

const QList<RuleTypeKeys>& RenameMethod::ruleTypes() const
{
    // Static because a reference to it is returned.
    static const QList<RuleTypeKeys> none;
    return none;
}

const QStringList& RenameMethod::ruleKeys(const QString& type) const
{
    static const QStringList none;
    for (const RuleTypeKeys& t : ruleTypes())
        if (t.type == type)
            return t.keys;
    return none;
}

namespace MethodSupport {

void fillMissing(std::initializer_list<QString*> texts, const QString& value)
{
    for (QString* t : texts) {
        // Tests for null, not empty: a text set to "" is kept.
        if (t->isNull())
            *t = value;
    }
}

ValidationFailure failure(const char* title, const char* message, const QString& optionKey, bool focusField)
{
    return ValidationFailure{QString::fromLatin1(title), QString::fromLatin1(message), optionKey,
                             focusField ? optionKey : QString()};
}

} // namespace MethodSupport
