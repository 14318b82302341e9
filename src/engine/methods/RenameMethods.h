#pragma once
// The renaming methods, one per tab (0 to 9).
#include "engine/methods/RenameMethod.h"

#include <QString>
#include <vector>

namespace RenameMethods {

// The method of a tab; null for a number that names no tab.
const RenameMethod* forTab(int tab);
// The method of options.selectedTab; for a number that names no tab, a method
// that checks, corrects and computes nothing.
const RenameMethod& of(const RenameOptions& options);
// The method whose rules are of this kind; null for a text that names no kind.
const RenameMethod* forRuleKind(const QString& kind);
// Every method, in tab order.
const std::vector<const RenameMethod*>& all();
// The usage names of every method, in tab order: the records a new usage store is seeded with.
const QStringList& usageNames();

} // namespace RenameMethods
