#pragma once
// The preview: the new name of every item, computed with the transform of the
// selected tab, and a status text where no rename can happen. The live-preview
// pass is its cheap, quiet variant for the main thread.
#include "engine/FileSystemItem.h"
#include "engine/options/RenameOptions.h"
#include "engine/preview/TabTransform.h"

#include <QList>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>

class ProgressSink;

// How a pass computes one item's new name, when a test injects its own; empty:
// the transform of the selected tab, prepared once for the pass.
using TransformDispatch
    = std::function<std::optional<bool>(FileSystemItem&, const RenameOptions&, TransformPassState&, QString&)>;

struct PreviewInput {
    QList<FileSystemItemPtr>& files;
    std::atomic<bool>& isCancelProcess;
    bool& isHasFilesForRenaming;
    MetadataCache* metadataCache = nullptr;
};

namespace PreviewPass {

// One pass over the list. Clears the cancel flag, puts the list in the
// per-folder order when the options ask for it, then for each item: its new
// name cleared (not on tab 9, whose imported names stay), "File Not Found" /
// "Folder Not Found" when it has gone, else the transform and the status rule.
// Stops after the item at which a cancel is seen. Returns the result of the
// last transform (true on tab 9); `error` is shared by every transform.
bool run(PreviewInput in, const RenameOptions& options, QString& error, ProgressSink& sink,
         const TransformDispatch& dispatch);

// The live-preview pass: every item first shows "No New Name"; options that a
// preview would refuse stop it at once with true; then at most `limit` items
// (all with allFiles, or a limit that is not a positive number) get the name
// the transform computes, with no disk test and no status. It keeps its own
// stop flag and leaves the shared cancel flag alone. On tab 9 it does nothing,
// so the imported names stay. isHasFilesForRenaming takes the result.
// `computed`, when given, is the number of items the pass computed when its
// limit stopped it before the end of the list, and -1 otherwise.
bool quick(QList<FileSystemItemPtr>& files, bool& isHasFilesForRenaming, RenameOptions& options,
           const QString& livePreviewFilesLimit, bool isLivePreviewAllFiles, QString& error,
           const TransformDispatch& dispatch, MetadataCache* metadataCache = nullptr, qsizetype* computed = nullptr);

} // namespace PreviewPass
