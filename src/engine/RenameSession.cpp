#include "engine/RenameSession.h"

#include "engine/FileCollection.h"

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
    return PreviewPass::run({files, isCancelProcess, isHasFilesForRenaming, metadataCache.get()}, options, error, sink,
                            dispatch);
}

bool RenameSession::quickPreview(RenameOptions& options, const QString& livePreviewFilesLimit,
                                 bool isLivePreviewAllFiles, QString& error, const TransformDispatch& dispatch)
{
    return PreviewPass::quick(files, isHasFilesForRenaming, options, livePreviewFilesLimit, isLivePreviewAllFiles,
                              error, dispatch, metadataCache.get());
}

ApplyResult RenameSession::applyRenames(const RenameOptions& options, const ApplyContext& context)
{
    isHasFilesForRenaming = false;
    const ApplyResult result = ApplyRun::run({files, isCancelProcess}, options, context);
    currLogFile = result.logPath;
    resetFilesDic();
    isHasFilesForRenaming = anyPending(files);
    return result;
}

bool RenameSession::hasPendingRenames() const
{
    return anyPending(files);
}
