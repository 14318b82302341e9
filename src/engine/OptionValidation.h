#pragma once
// The checks that refuse a preview (and a new rule) with an alert, and the
// silent corrections of the options that go with them.
#include "engine/RenameOptions.h"
#include "engine/ValidationFailure.h"

#include <QString>
#include <optional>

namespace OptionValidation {

// The checks of the tab, in order; the first failing one, or nullopt.
// Pure: the options are not changed (the rule builder uses these as they are).
std::optional<ValidationFailure> check(const RenameOptions& options, int tab);

// Before a preview run: corrects the options of the tab in place, then checks
// them. Corrections that follow the checks are made only when they pass.
std::optional<ValidationFailure> validate(RenameOptions& options, int tab);

// Before a live-preview pass: the same corrections, but where a check fails the
// empty option is set to the empty text and true is returned (the pass then
// computes nothing).
bool prepareQuietly(RenameOptions& options, int tab);

} // namespace OptionValidation
