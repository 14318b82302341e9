#pragma once
// File collection: the paths handed in by the user become items of the list,
// by mode (files or folders) and the include-subfolders flag. Names beginning
// with "." are never listed or entered, a path already listed is refused, and
// nothing but folders is ever opened.
#include "engine/FileSystemItem.h"
#include "engine/options/RenameOptions.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>

class ProgressSink;

struct CollectionInput {
    QList<FileSystemItemPtr>& files;
    QSet<QString>& filesDic;
    std::atomic<bool>& isCancelProcess;
    int& searchFilesCount;
    // Entries left out because their names are not valid UTF-8 (a folder with
    // everything inside it counts once); optional, zeroed by addFiles.
    int* skippedNames = nullptr;
};

namespace FileCollection {

// The walk: depth first, the paths in their order, each folder's entries in
// natural order (compareFiles of the names). True when the current load run
// has added at least one item.
bool addFilesToList(CollectionInput in, const QStringList& paths, const RenameOptions& options, ProgressSink& sink);

// The load run's work around the walk (see RenameSession::addFiles).
bool addFiles(CollectionInput in, const QStringList& paths, const RenameOptions& options, ProgressSink& sink);

// `filesDic` rebuilt from the items' current paths.
void resetFilesDic(QSet<QString>& filesDic, const QList<FileSystemItemPtr>& files);

// Whether the item is a real folder: exists, a folder, not an alias or package.
bool isRealFolder(const FileSystemItem& item);

} // namespace FileCollection
