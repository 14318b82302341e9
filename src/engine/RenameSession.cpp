/*
 * Runs the load, preview, live preview and apply passes over one item list and keeps what is
 * derived from it in step: the set of listed paths, the flag for pending names and the
 * live-preview count. The passes get the session's members and work on them in place. Apply and
 * undo change item paths, so both rebuild the path set before they set the flag again from the
 * item statuses.
 */
#include "engine/RenameSession.h"

#include "engine/apply/ListPathIndex.h"
#include "engine/collect/FileCollection.h"

namespace {

bool anyPending(const QList<FileSystemItemPtr>& files)
{
    for (const FileSystemItemPtr& item : files) {
        if (item->status() == ItemStatus::None)
            return true;
    }
    return false;
}

} // namespace

bool RenameSession::addFiles(const QStringList& paths, const RenameOptions& options, ProgressSink& sink)
{
    forgetLivePreviewLimit();
    const bool added
        = FileCollection::addFiles({files, filesDic, isCancelProcess, searchFilesCount, &skippedNamesCount}, paths,
                                   options, sink);
    isHasFilesForRenaming = false;
    return added;
}

void RenameSession::resetFilesDic()
{
    FileCollection::resetFilesDic(filesDic, files);
}

bool RenameSession::preview(const RenameOptions& options, QString& error, ProgressSink& sink,
                            const TransformDispatch& dispatch)
{
    forgetLivePreviewLimit();
    return PreviewPass::run({files, isCancelProcess, isHasFilesForRenaming, metadataCache.get()}, options, error, sink,
                            dispatch);
}

bool RenameSession::quickPreview(RenameOptions& options, const QString& livePreviewFilesLimit,
                                 bool isLivePreviewAllFiles, QString& error, const TransformDispatch& dispatch)
{
    forgetLivePreviewLimit();
    qsizetype computed = -1;
    const bool result = PreviewPass::quick(files, isHasFilesForRenaming, options, livePreviewFilesLimit,
                                           isLivePreviewAllFiles, error, dispatch, metadataCache.get(), &computed);
    // The -1 stays when the pass reports no count. Then m_liveComputed keeps the 0 set above, and
    // livePreviewLeftOutCount() answers 0 however many items lack a new name.
    if (computed > 0)
        m_liveComputed = computed;
    return result;
}

ApplyResult RenameSession::applyRenames(const RenameOptions& options, const ApplyContext& context)
{
    isHasFilesForRenaming = false;
    forgetLivePreviewLimit();
    const ApplyResult result = ApplyRun::run({files, isCancelProcess}, options, context);
    currLogFile = result.logPath;
    resetFilesDic();
    // The flag was cleared before the run; a single item still at status None afterwards turns it
    // on again.
    isHasFilesForRenaming = anyPending(files);
    return result;
}

bool RenameSession::hasPendingRenames() const
{
    return anyPending(files);
}

qsizetype RenameSession::pendingRenameCount() const
{
    qsizetype n = 0;
    for (const FileSystemItemPtr& item : files) {
        if (item->status() == ItemStatus::None)
            ++n;
    }
    return n;
}

qsizetype RenameSession::livePreviewLeftOutCount() const
{
    if (m_liveComputed == 0)
        return 0;
    qsizetype n = 0;
    for (const FileSystemItemPtr& item : files) {
        if (item->status() == ItemStatus::NoNewName)
            ++n;
    }
    return n;
}

void RenameSession::forgetLivePreviewLimit()
{
    m_liveComputed = 0;
}

int RenameSession::takeBackUndone(const QList<std::pair<QString, QString>>& moves)
{
    ListPathIndex index(files);
    int restored = 0;
    // The order matters: each move is looked up under the paths the earlier ones left. After
    // ("/b", "/a") a file listed as /b/x is found as /a/x, so its own move must start there.
    for (const auto& [now, before] : moves) {
        FileSystemItem* item = index.find(now);
        if (!item)
            continue;
        index.move(*item, now, before);
        item->setNewFilename(QString());
        ++restored;
    }
    // Without a match no item changed, so the path set, the flag and the live count stay as they
    // are.
    if (restored > 0) {
        resetFilesDic();
        forgetLivePreviewLimit();
        isHasFilesForRenaming = anyPending(files);
    }
    return restored;
}
