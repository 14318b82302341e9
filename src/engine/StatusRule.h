#pragma once
// The rule that turns a computed new name into either a pending rename or a
// status, shared by every preview and by the rename-list import.
#include "engine/FileSystemItem.h"

#include <QString>

namespace StatusRule {

// Something exists at the path (lstat: a dangling link is something).
bool isFileExistsOnDisk(const QString& path);

// The item's folder joined with its new name in file-system form ("" when the
// new name is empty).
QString targetPathOf(const FileSystemItem& item);

// Applies the status rule to the item. Returns true when a rename is pending:
// the new name stays. Otherwise the item's status becomes "No Changes",
// "File Already Exists" or "Folder Already Exists" (or stays the status it
// already holds).
bool apply(FileSystemItem& item);

// The "not found" status for the item's kind.
ItemStatus notFoundStatus(const FileSystemItem& item);
// The "already exists" status for the item's kind.
ItemStatus alreadyExistsStatus(const FileSystemItem& item);

} // namespace StatusRule
