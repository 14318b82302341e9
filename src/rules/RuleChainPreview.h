#pragma once
// The rule-chain preview: every active rule of the chain applied to each item,
// in chain order, each rule starting from the name the rules before it made;
// then the status rule of the preview.
//
// The pass runs on a worker over a copy of the chain and never touches the
// chain the window shows: the sequence counters it reaches are returned, and
// the caller writes them into the application's chain on the main thread once
// the run has ended.
#include "engine/preview/PreviewPass.h"
#include "rules/RuleDictionary.h"

#include <QList>
#include <QVariant>
#include <optional>

class ProgressSink;

namespace RuleChainPreview {

// Before the run starts (main thread): the counter of every sequence rule,
// active or not, back to "not started" (-1 for a numeric rule, "" for an
// alphabetic one).
void resetSequences(RuleChain& chain);

// An active rule holding a value that its reader cannot take (a list where a
// text belongs, an index out of range): such a chain is not run.
struct UnreadableRule {
    int index = 0; // in the chain
    QString kind;
    QStringList keys;
};
// The first such rule of the chain, read as the pass reads it.
std::optional<UnreadableRule> unreadableRule(const RuleChain& chain);

struct Outcome {
    bool result = false; // the result of the last transform that ran; false when none ran
    // For each rule of the chain, by index: the "sequence" it reached (an
    // integer or a text), or an invalid QVariant for a rule that keeps none.
    QList<QVariant> sequences;
    // Set when the pass did not run because of that rule (the items are untouched).
    std::optional<UnreadableRule> unreadable;
};

// The pass (worker thread). Clears the cancel flag and isHasFilesForRenaming;
// in per-folder mode (an active sequence or photo rule that restarts in each
// folder) the list is put in the per-folder order and every sequence rule and
// the photo number counter start again at the first item of each folder.
// Photo rules share one number counter. A missing item gets its not-found
// status and no rule. Stops after the item at which a cancel is seen.
// `error` is shared by every transform, as in the preview. A chain with an
// unreadable rule changes nothing and says which (Outcome::unreadable).
Outcome run(PreviewInput in, const RuleChain& chain, QString& error, ProgressSink& sink);

// After the run (main thread): the counters into the chain. Rules whose place
// or kind changed meanwhile are left alone.
void writeBackSequences(RuleChain& chain, const Outcome& outcome);

} // namespace RuleChainPreview
