#include "engine/StatusRule.h"

#include "engine/Constants.h"
#include "engine/StatusText.h"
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

const QString& notFoundStatus(const FileSystemItem& item)
{
    return item.itemType() == 0 ? StatusText::FileNotFound : StatusText::FolderNotFound;
}

const QString& alreadyExistsStatus(const FileSystemItem& item)
{
    return item.itemType() == 0 ? StatusText::FileAlreadyExists : StatusText::FolderAlreadyExists;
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
        item.setNewFilename(StatusText::NoChanges);
        return false;
    }
    // A name that is a status text is that status: nothing to rename.
    if (StatusText::isStatus(newName)) {
        item.setNewFilename(newName);
        return false;
    }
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
