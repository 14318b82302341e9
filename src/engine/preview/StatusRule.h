#pragma once
// The rule that turns a computed new name into either a pending rename or a
// status, shared by every preview and by the rename-list import.
#include "engine/FileSystemItem.h"

class FolderNameIndex;

#include <QString>

namespace StatusRule {

// Something exists at the path (lstat: a dangling link is something).
bool isFileExistsOnDisk(const QString& path);

// The item's folder joined with its new name in file-system form ("" when the
// new name is empty).
QString targetPathOf(const FileSystemItem& item);

// How a new name differs from the item's current name.
enum class NameChange { Unchanged, CaseOnly, Other };
NameChange changeOf(const QString& current, const QString& newName);

// Where a rename is checked. The two places differ on purpose.
enum class Check {
    // The preview: anything of the new name in the item's folder is in the
    // way, and a name that does not change is "No Changes".
    Preview,
    // Just before the move, which itself refuses every object in the way and
    // says why ("Rename Failed"): only a folder stops a folder item, and any
    // other item is stopped only by itself, when its name does not change.
    Apply,
    // The general method's case operations: nothing stops them here.
    Nothing,
};

// The status that stops the rename of the item to `newName` (file-system
// form; its current name when none was computed) at `target`, its folder
// joined with that name: "No Changes", "File Already Exists" or
// "Folder Already Exists" (by the item's kind, whatever is in the way);
// None when the rename may go ahead. A change of case alone is stopped only by
// another object: on a volume that ignores case the item itself answers there.
ItemStatus blockedStatus(const FileSystemItem& item, NameChange change, const QString& target, Check check);

// Applies the status rule to the item. Returns true when a rename is pending:
// the new name stays. Otherwise the item's status becomes "No Changes",
// "File Already Exists" or "Folder Already Exists", or "Rename Failed" with the
// reason as its error text for a name that apply refuses (a control
// character, more than 255 bytes), or stays the status it already holds. A pass hands in its index of folder names,
// which answers what is at the target in place of a lookup where it can.
bool apply(FileSystemItem& item, FolderNameIndex* names = nullptr);

// The "not found" status for the item's kind.
ItemStatus notFoundStatus(const FileSystemItem& item);
// The "already exists" status for the item's kind.
ItemStatus alreadyExistsStatus(const FileSystemItem& item);

} // namespace StatusRule
