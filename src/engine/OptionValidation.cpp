/*
 * Looks up the rename method of a tab and hands it the options. A tab without a method has nothing
 * to check or correct, so it yields no failure.
 */
#include "engine/OptionValidation.h"

#include "engine/methods/RenameMethods.h"

namespace OptionValidation {

std::optional<ValidationFailure> check(const RenameOptions& options, int tab)
{
    const RenameMethod* method = RenameMethods::forTab(tab);
    return method ? method->check(options) : std::nullopt;
}

std::optional<ValidationFailure> validate(RenameOptions& options, int tab)
{
    const RenameMethod* method = RenameMethods::forTab(tab);
    return method ? method->validate(options) : std::nullopt;
}

bool prepareQuietly(RenameOptions& options, int tab)
{
    const RenameMethod* method = RenameMethods::forTab(tab);
    // Without a method this is false, which lets the live-preview pass go on.
    return method && method->prepareQuietly(options);
}

} // namespace OptionValidation
