/*
 * Computes the new names of a list in two ways: run also checks the disk and sets statuses, quick
 * only computes, up to a limit. Both make one pass state and one dispatch before the loop, then
 * hand items over in list order, so counters in the state carry on from item to item. In
 * per-folder mode the list is sorted first, since the counters restart when the folder changes.
 */
#include "engine/preview/PreviewPass.h"

#include "engine/ProgressSink.h"
#include "engine/methods/RenameMethods.h"
#include "engine/preview/FolderNameIndex.h"
#include "engine/preview/PerFolderOrder.h"
#include "engine/preview/StatusRule.h"
#include "platform/Strings.h"
#include "platform/TextReaders.h"

#include <QDateTime>

namespace {

// The time is taken once, so a pass that runs past midnight still gives its items one date. The
// folder starts empty, which makes enterFolder start the counters afresh at the first item that
// has a location.
TransformPassState startState(const RenameOptions& options, MetadataCache* cache)
{
    TransformPassState state;
    RenameMethods::of(options).startPass(state, options);
    state.currentFolder = QString();
    state.now = QDateTime::currentDateTime();
    state.metadataCache = cache;
    return state;
}

// In per-folder mode the counters start again at every change of folder
// (exact comparison: folders "A" and "a" are two folders).
void enterFolder(TransformPassState& state, const RenameOptions& options, const FileSystemItem& item)
{
    const QString folder = item.fileLocation();
    // Only the previous folder is remembered, so items of one folder must stand together: in the
    // order A, B, A the third item would start the counters again. The sort before the loop sees
    // to that.
    if (folder != state.currentFolder) {
        state.currentFolder = folder;
        RenameMethods::of(options).startPass(state, options);
    }
}

// The pass's call of the transform: the test's own, else the method's
// transform with the options read once.
TransformDispatch passDispatch(const RenameOptions& options, const TransformDispatch& dispatch)
{
    if (dispatch)
        return dispatch;
    // The closure shares ownership, so the prepared transform lives as long as the dispatch. When
    // prepare gives null, nullopt goes back and the pass keeps the result it had.
    std::shared_ptr<const PreparedTransform> transform = RenameMethods::of(options).prepare(options);
    return [transform](FileSystemItem& item, const RenameOptions&, TransformPassState& state,
                       QString& error) -> std::optional<bool> {
        if (!transform)
            return std::nullopt;
        return transform->apply(item, state, error);
    };
}

} // namespace

namespace PreviewPass {

bool run(PreviewInput in, const RenameOptions& options, QString& error, ProgressSink& sink,
         const TransformDispatch& injected)
{
    const int tab = options.selectedTab;
    const bool keepsImportedNames = tab == TabRenameFromList;
    sink.progressMessage(zvText("GENERATINGPREVIEWPLEASEWAIT"));
    in.isCancelProcess = false;
    in.isHasFilesForRenaming = false;
    TransformPassState state = startState(options, in.metadataCache);
    const TransformDispatch dispatch = passDispatch(options, injected);
    bool result = keepsImportedNames;

    const bool perFolder = RenameMethods::of(options).isPerFolder(options);
    if (perFolder)
        PerFolderOrder::sort(in.files);
    FolderNameIndex names(in.files);

    for (const FileSystemItemPtr& itemPtr : std::as_const(in.files)) {
        if (in.isCancelProcess)
            break;
        FileSystemItem& item = *itemPtr;
        if (perFolder)
            enterFolder(state, options, item);
        // TransformFrame::oldName takes a non-empty new name as its input, so one left from an
        // earlier pass would be transformed a second time.
        if (!keepsImportedNames)
            item.setNewFilename(zvEmptyText());
        sink.progressPath(FileSystemItem::getDisplayFilePath(item.fullPath()));

        if (!names.itemExists(item)) {
            // Not computed, so a missing item takes no number of a sequence.
            item.setNewFilename(StatusRule::notFoundStatus(item));
        } else {
            if (!keepsImportedNames) {
                if (const std::optional<bool> r = dispatch(item, options, state, error))
                    result = *r;
            }
            // Imported names go through the rule too. One pending rename sets the flag for the
            // whole pass; later items do not take it back.
            if (StatusRule::apply(item, &names))
                in.isHasFilesForRenaming = true;
        }
        names.done(item);
        if (in.isCancelProcess)
            break;
    }
    return result;
}

bool quick(QList<FileSystemItemPtr>& files, bool& isHasFilesForRenaming, RenameOptions& options,
           const QString& livePreviewFilesLimit, bool isLivePreviewAllFiles, QString& error,
           const TransformDispatch& injected, MetadataCache* metadataCache, qsizetype* computed)
{
    if (computed)
        *computed = -1;
    const int tab = options.selectedTab;
    // The names on this tab come from the imported list; computing would wipe them.
    if (tab == TabRenameFromList)
        return true;

    // Set before the options are looked at, so refused options and items beyond the limit both
    // leave this status showing.
    for (const FileSystemItemPtr& item : std::as_const(files))
        item->setNewFilename(ItemStatus::NoNewName);

    const RenameMethod& method = RenameMethods::of(options);
    if (method.prepareQuietly(options))
        return true;

    isHasFilesForRenaming = false;
    TransformPassState state = startState(options, metadataCache);
    const TransformDispatch dispatch = passDispatch(options, injected);
    bool result = false;

    // Sorting comes before the limit is applied, so the limit counts items in per-folder order.
    const bool perFolder = method.isPerFolder(options);
    if (perFolder)
        PerFolderOrder::sort(files);

    // A limit that is not a positive number never stops the pass.
    const int64_t limit = isLivePreviewAllFiles ? 0 : TextReaders::leadingInteger64(livePreviewFilesLimit);
    int64_t processed = 0;
    for (const FileSystemItemPtr& itemPtr : std::as_const(files)) {
        FileSystemItem& item = *itemPtr;
        item.setNewFilename(zvEmptyText());
        if (perFolder)
            enterFolder(state, options, item);
        if (const std::optional<bool> r = dispatch(item, options, state, error))
            result = *r;
        ++processed;
        // With a limit of 50, a list of 200 items reports 50, while a list of exactly 50 keeps the
        // -1, as nothing was left out.
        if (limit > 0 && processed == limit) {
            if (computed && processed < files.size())
                *computed = qsizetype(processed);
            break;
        }
    }
    isHasFilesForRenaming = result;
    return result;
}

} // namespace PreviewPass
