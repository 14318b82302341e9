#include "engine/StatusRule.h"

#include "engine/Constants.h"
#include "platform/SafeRename.h"
#include "platform/SystemFiles.h"

#include <QFile>

#include <sys/stat.h>

namespace {

bool isDirectoryNoFollow(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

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
    return SystemFiles::joinPath(item.fileLocation(), name);
}

ItemStatus notFoundStatus(const FileSystemItem& item)
{
    return item.kind() == ItemKind::File ? ItemStatus::FileNotFound : ItemStatus::FolderNotFound;
}

ItemStatus alreadyExistsStatus(const FileSystemItem& item)
{
    return item.kind() == ItemKind::File ? ItemStatus::FileAlreadyExists : ItemStatus::FolderAlreadyExists;
}

NameChange changeOf(const QString& current, const QString& newName)
{
    if (newName == current)
        return NameChange::Unchanged;
    return SafeRename::isCaseOnlyChange(current, newName) ? NameChange::CaseOnly : NameChange::Other;
}

ItemStatus blockedStatus(const FileSystemItem& item, NameChange change, const QString& target, Check check)
{
    if (check == Check::Nothing)
        return ItemStatus::None;
    if (check == Check::Preview && change == NameChange::Unchanged)
        return ItemStatus::NoChanges;

    // What at the target stops the rename.
    bool inTheWay;
    if (check == Check::Apply && item.kind() == ItemKind::Folder)
        inTheWay = isDirectoryNoFollow(target);
    else if (check == Check::Apply && change != NameChange::Unchanged)
        inTheWay = false; // the never-replace move refuses whatever is there
    else if (change == NameChange::CaseOnly)
        inTheWay = true; // whether it is another object is looked at below
    else
        inTheWay = SafeRename::existsNoFollow(target);
    // A change of case alone finds the item itself at the target on a volume
    // that ignores case: only another object is in the way.
    if (inTheWay && change == NameChange::CaseOnly)
        inTheWay = SafeRename::isDistinctObject(item.fullPath(), target);
    return inTheWay ? alreadyExistsStatus(item) : ItemStatus::None;
}

bool apply(FileSystemItem& item)
{
    const QString current = item.filenameWithExtension();
    QString newName = Constants::toFileSystemForm(item.newFilename());
    if (newName.isEmpty())
        newName = current;
    // A name that stands for a status (a computed or imported status text) is
    // that status: nothing to rename. An unchanged name is looked at first, so
    // that a status the item held under its own name still becomes "No Changes".
    if (newName != current && item.status() != ItemStatus::None)
        return false;
    const QString target = SystemFiles::joinPath(item.fileLocation(), newName);
    const ItemStatus blocked = blockedStatus(item, changeOf(current, newName), target, Check::Preview);
    if (blocked != ItemStatus::None) {
        item.setNewFilename(blocked);
        return false;
    }
    return true;
}

} // namespace StatusRule
