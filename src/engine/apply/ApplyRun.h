#pragma once
// The apply run: every item that carries a new name is renamed in place, in
// its own folder, through the never-replace move; each attempt is logged ahead
// of the rename; the paths of listed items below a renamed folder follow it;
// the count goes to usage reporting at the end.
#include "engine/FileSystemItem.h"
#include "engine/ProgressSink.h"
#include "engine/options/RenameOptions.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <functional>

// What the last Preview action previewed: the current tab or the rule chain.
// The apply run reports its usage names by it.
enum class PreviewType { Tab = 0, RuleChain = 1 };

class Prompter;
class UsageReporter;

struct ApplyContext {
    QString logFolder; // where the rename log goes
    Prompter* prompter = nullptr; // the log-creation question; without one the run goes on
    ProgressSink* sink = nullptr; // null: no progress shown
    UsageReporter* usage = nullptr; // null: nothing reported
    PreviewType previewType = PreviewType::Tab;
    QList<QVariantMap> rules; // a copy of the rule chain (for PreviewType::RuleChain)
    // Seam for crash tests: called right after each successful move with the
    // number of items renamed so far.
    std::function<void(int)> afterEachMove;
};

struct ApplyResult {
    int renamed = 0; // items renamed by the run
    QString logPath; // the run's log as left on disk ("" when none could be written)
    bool logSaved = false; // the final log was written
    bool aborted = false; // the log could not be created and the user chose to stop
};

struct ApplyInput {
    QList<FileSystemItemPtr>& files;
    std::atomic<bool>& isCancelProcess;
};

namespace ApplyRun {

ApplyResult run(ApplyInput in, const RenameOptions& options, const ApplyContext& context);

// The names a run reports, in order.
QStringList reportedFeatures(const RenameOptions& options, PreviewType previewType, const QList<QVariantMap>& rules);

} // namespace ApplyRun
