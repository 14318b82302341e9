#pragma once
// The rule library: the rule files of the rules folder, and the operations of
// its open and save sheets, of the rules menu and of an opened rule document.
#include "rules/DocumentLibrary.h"
#include "rules/RuleDictionary.h"

#include <QString>

class Prompter;

namespace RuleLibrary {

// Alert title and message keys of the rule library.
DocumentLibrary::Messages messages();

// The library, newest first (open sheet), or by name (rules menu).
QList<DocumentLibrary::Row> list(const QString& rulesFolder);
QList<DocumentLibrary::Row> listForMenu(const QString& rulesFolder);

// Every reader of a rule file (the open sheet, the rules menu, an opened
// document): on success the chain is replaced by the file's rules; a file that
// cannot be read leaves the chain as it was and is reported through the
// prompter. False when nothing was loaded.
bool loadRuleFile(const QString& path, RuleChain& chain, Prompter& prompter);

// The save sheet's Save: the chain under the typed name in the rules folder.
DocumentLibrary::SaveOutcome saveRule(const QString& rulesFolder, const QString& name, const RuleChain& chain,
                                      Prompter& prompter, QString* savedPath = nullptr);
// The save sheet's Save As, to a path chosen in the save panel (which has
// asked about replacing already).
DocumentLibrary::SaveOutcome saveRuleAs(const QString& path, const RuleChain& chain, Prompter& prompter);
// The open sheet's Delete.
DocumentLibrary::DeleteOutcome deleteRule(const QString& path, Prompter& prompter);

} // namespace RuleLibrary
