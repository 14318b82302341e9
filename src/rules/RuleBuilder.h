#pragma once
// Building a rule from the current tab's options, and adding it to the chain.
#include "engine/options/RenameOptions.h"
#include "engine/options/ValidationFailure.h"
#include "rules/RuleDictionary.h"

#include <QString>
#include <optional>

class Prompter;

namespace RuleBuilder {

struct BuildResult {
    std::optional<RuleDictionary> rule;
    // When a check failed: its alert has been shown, `error` holds the alert's
    // message text and `failure` names the field the window focuses
    // (its focusKey; "": the focus stays).
    QString error;
    std::optional<ValidationFailure> failure;
};

// The rule of the current tab (getRule): normalises the options (writing the
// corrected values back), checks them with the preview's option check (one
// alert through the prompter on the first failure), chooses the sub-kind and
// builds a new dictionary with every key of its kind. No rule for tab 9, for
// a tab whose mode flags are all off, or after a failed check.
BuildResult getRule(RenameOptions& options, Prompter& prompter);

enum class AddOutcome {
    Added, // appended at the end of the chain
    CheckFailed, // the option check has shown its alert; the window focuses the failure's field
    NoRule, // nothing to add (tab 9, no mode): "UNABLETOADDRULE" has been shown
};

struct AddResult {
    AddOutcome outcome = AddOutcome::NoRule;
    std::optional<ValidationFailure> failure;
};

// The drawer's Add (addToRule): the caller ends text editing first, and after
// Added reloads the drawer's table and selects the last row.
AddResult addToRule(RuleChain& chain, RenameOptions& options, Prompter& prompter);

// The drawer's Update (getCurrentRule, then the replacement): the rule at
// `index` takes the whole content of the current tab's rule when both are of
// the same kind ("rule" equal); keys the new rule lacks disappear and
// "isActive" takes the new value. False when nothing changed: no such row,
// another kind, or no rule built (a failed check has shown its alert, and
// result->failure names the field).
bool updateRule(RuleChain& chain, int index, RenameOptions& options, Prompter& prompter, BuildResult* result = nullptr);

} // namespace RuleBuilder
