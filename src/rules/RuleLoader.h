#pragma once
// Loading a rule back into the options (setRule), so that the window shows
// the rule's values on its tab and the user can change and update them.
#include "engine/metadata/MetaDataField.h"
#include "engine/options/RenameOptions.h"
#include "rules/RuleDictionary.h"

#include <QString>
#include <optional>

class Prompter;

namespace RuleLoader {

struct LoadResult {
    bool known = false; // the rule is of a known kind; its tab is now selectedTab
    QStringList skippedKeys; // keys whose value was of the wrong kind (the option kept its value)
};

// Loads the rule (none: nothing but the rename-list file) into the options:
// the options of its kind and sub-kind, the mode and choice flags of its
// sub-kind, the flags derived from its indexes, the rebuilt mask texts, and
// selectedTab. A rule of an unknown kind changes nothing but renameFile.
// A key the rule lacks reads as false, 0 or no text; a value of the wrong kind
// keeps the option's old value and loading goes on. A photo rule's fields come
// from its archived "MetaDataList", or else from the catalogue by its tag codes.
// renameFile is always cleared. The caller marks the load (no live preview),
// shows the tab and tells the drawer.
LoadResult setRule(RenameOptions& options, const RuleDictionary* rule);

// Reads one rule key into its option by the rule reading rules (missing: false,
// 0, no text; texts lists from arrays). False when the value was of the wrong
// kind (the option is unchanged).
bool loadKey(RenameOptions& options, const RuleDictionary& rule, const QString& key);

// Tells the user that rule `index` (0-based) of the kind holds values that
// cannot be read (`keys`), and that it is not used.
void reportUnreadableRule(Prompter& prompter, int index, const QString& kind, const QStringList& keys);

} // namespace RuleLoader
