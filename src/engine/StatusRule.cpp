#include "engine/StatusRule.h"

#include "engine/Constants.h"
#include "platform/SafeRename.h"

namespace StatusRule {

bool isFileExistsOnDisk(const QString& path)
{
    return SafeRename::existsNoFollow(path);
}

QString targetPathOf(const FileSystemItem& item)
{
    const QString name = Constants::toFileSystemForm(item.newFilename());
    if (name.isEmpty())
        return QString();
    const QString folder = item.fileLocation();
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

ItemStatus notFoundStatus(const FileSystemItem& item)
{
    return item.kind() == ItemKind::File ? ItemStatus::FileNotFound : ItemStatus::FolderNotFound;
}

ItemStatus alreadyExistsStatus(const FileSystemItem& item)
{
    return item.kind() == ItemKind::File ? ItemStatus::FileAlreadyExists : ItemStatus::FolderAlreadyExists;
}

bool apply(FileSystemItem& item)
{
    const QString current = item.filenameWithExtension();
    QString newName = Constants::toFileSystemForm(item.newFilename());
    if (newName.isEmpty())
        newName = current;
    // Equality first: a file whose own name is a status text ("Renaming (OK)")
    // and stays unchanged is "No Changes", not that status.
    if (newName == current) {
        item.setNewFilename(ItemStatus::NoChanges);
        return false;
    }
    // A name that stands for a status (a computed or imported status text) is
    // that status: nothing to rename.
    if (item.status() != ItemStatus::None)
        return false;
    const QString folder = item.fileLocation();
    const QString target = folder.endsWith(QLatin1Char('/')) ? folder + newName : folder + QLatin1Char('/') + newName;
    if (SafeRename::isCaseOnlyChange(current, newName)) {
        // A change of case alone: only another object of that name is in the
        // way; on a volume that ignores case the item's own name is not.
        if (SafeRename::isDistinctObject(item.fullPath(), target)) {
            item.setNewFilename(alreadyExistsStatus(item));
            return false;
        }
        return true;
    }
    if (isFileExistsOnDisk(target)) {
        item.setNewFilename(alreadyExistsStatus(item));
        return false;
    }
    return true;
}

} // namespace StatusRule
