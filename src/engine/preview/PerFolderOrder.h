#pragma once
// The order in which a list is processed when a sequence restarts in each
// folder, and in which folders come before their contents: grouped by folder
// (natural, case-insensitive order of the folder paths, exact order among
// paths that differ only in case), inside a folder by name.
#include "engine/FileSystemItem.h"

#include <QList>

namespace PerFolderOrder {

// Stable: items of one folder whose names compare equal keep their order.
void sort(QList<FileSystemItemPtr>& items);

// The folder comparison (<0, 0, >0): compareFiles, then exact order.
int compareFolders(const QString& a, const QString& b);

} // namespace PerFolderOrder
