/*
 * Turns each path of an import batch into a list item and adds those of the wanted kind to the
 * session, reporting progress to the sink on the way. An item first takes its new name from the
 * batch's records; a path that names nothing then gets a status text in its place. The kind and
 * duplicate checks come last, just before the item is listed and counted.
 */
#include "engine/collect/ImportRun.h"

#include "engine/RenameSession.h"
#include "engine/preview/StatusRule.h"
#include "platform/Strings.h"

#include <exception>

namespace ImportRun {

bool importFiles(RenameSession& session, const FileRenameItem& batch, ProgressSink& sink)
{
    session.searchFilesCount = 0;
    session.isCancelProcess = false;
    const bool foldersImport = batch.importType() != 0;
    const QString countText = zvText(foldersImport ? "TOTALFOLDERSFOUND" : "TOTALFILESFOUND");
    sink.progressMessage(zvText("LOADINGMESSAGE").arg(QString()));
    try {
        for (const QString& path : batch.paths()) {
            if (session.isCancelProcess)
                break;
            FileSystemItemPtr item = FileSystemItem::initWithPath(path);
            if (!item)
                continue;
            sink.progressPath(FileSystemItem::getDisplayFilePath(path));
            item->setNewFilename(batch.records().value(path));

            // Setting the kind here lets a missing item pass the kind check below, so it is listed
            // with its status text.
            if (!StatusRule::isFileExistsOnDisk(path)) {
                // A row naming nothing is listed as a missing item of the import's kind.
                item->setKind(foldersImport ? ItemKind::Folder : ItemKind::File);
                item->setNewFilename(foldersImport ? ItemStatus::FolderNotFound : ItemStatus::FileNotFound);
            } else if (StatusRule::apply(*item)) {
                session.isHasFilesForRenaming = true;
            }

            const bool matches = foldersImport ? item->isFolder() : item->isFile();
            if (!matches)
                continue;
            if (session.filesDic.contains(path))
                continue; // a listed item keeps its current new name
            session.filesDic.insert(path);
            session.files.append(item);
            ++session.searchFilesCount;
            sink.runningCount(countText, session.searchFilesCount);
        }
    } catch (const std::exception& e) {
        qWarning("importFiles Error : %s", e.what());
    }
    // Still true after a cancel or an exception if an item was added before it.
    return session.searchFilesCount > 0;
}

} // namespace ImportRun
