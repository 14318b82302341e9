#include "engine/preview/StatusRule.h"

#include "engine/Constants.h"
#include "engine/preview/FolderNameIndex.h"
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

// New names are stored without "/" already: most need no copy.
QString fileSystemForm(const QString& name)
{
    return name.contains(u'/') ? Constants::toFileSystemForm(name) : name;
}

StatusRule::NameChange changeOfName(QStringView current, const QString& newName)
{
    if (newName == current)
        return StatusRule::NameChange::Unchanged;
    // Names whose first characters differ even ignoring case (outside
    // surrogate pairs, a unit is a character) differ in more than case.
    if (!newName.isEmpty() && !current.isEmpty() && !newName[0].isSurrogate() && !current[0].isSurrogate()
        && newName[0].toCaseFolded() != current[0].toCaseFolded())
        return StatusRule::NameChange::Other;
    return newName.compare(current, Qt::CaseInsensitive) == 0 ? StatusRule::NameChange::CaseOnly
                                                              : StatusRule::NameChange::Other;
}

// The rule of blockedStatus; `target` makes the target path (only when a
// lookup needs it), `taken` answers whether anything is at the target.
template <typename Target, typename Taken>
ItemStatus blockedBy(const FileSystemItem& item, StatusRule::NameChange change, StatusRule::Check check,
                     Target&& target, Taken&& taken)
{
    using StatusRule::Check;
    using StatusRule::NameChange;
    if (check == Check::Nothing)
        return ItemStatus::None;
    if (check == Check::Preview && change == NameChange::Unchanged)
        return ItemStatus::NoChanges;

    // What at the target stops the rename.
    bool inTheWay;
    if (check == Check::Apply && item.isFolder())
        inTheWay = isDirectoryNoFollow(target());
    else if (check == Check::Apply && change != NameChange::Unchanged)
        inTheWay = false; // the never-replace move refuses whatever is there
    else if (change == NameChange::CaseOnly)
        inTheWay = true; // whether it is another object is looked at below
    else
        inTheWay = taken();
    // A change of case alone finds the item itself at the target on a volume
    // that ignores case: only another object is in the way.
    if (inTheWay && change == NameChange::CaseOnly)
        inTheWay = SafeRename::isDistinctObject(item.fullPath(), target());
    return inTheWay ? StatusRule::alreadyExistsStatus(item) : ItemStatus::None;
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
    return blockedBy(
        item, change, check, [&]() -> const QString& { return target; },
        [&] { return SafeRename::existsNoFollow(target); });
}

bool apply(FileSystemItem& item, FolderNameIndex* names)
{
    const QStringView current = item.nameView();
    const QString& computed = item.newFilename();
    const QString newName = computed.isEmpty() ? current.toString() : fileSystemForm(computed);
    // A name that stands for a status (a computed or imported status text) is
    // that status: nothing to rename. An unchanged name is looked at first, so
    // that a status the item held under its own name still becomes "No Changes".
    const NameChange change = changeOfName(current, newName);
    if (change != NameChange::Unchanged && item.status() != ItemStatus::None)
        return false;
    // A name that apply would refuse for what it holds is shown as refused now,
    // with apply's reason. ("." and ".." are taken already: they are stopped below.)
    if (change != NameChange::Unchanged) {
        using SafeRename::NameProblem;
        if (const NameProblem problem = SafeRename::checkNewName(newName);
            problem == NameProblem::HasNul || problem == NameProblem::HasControl || problem == NameProblem::TooLong) {
            item.setNewFilename(ItemStatus::RenameFailed);
            item.setErrorMessage(SafeRename::describe(problem));
            return false;
        }
    }
    QString target;
    const auto targetPath = [&]() -> const QString& {
        if (target.isNull())
            target = SystemFiles::joinPath(item.fileLocation(), newName);
        return target;
    };
    const ItemStatus blocked = blockedBy(item, change, Check::Preview, targetPath, [&] {
        return names ? names->isTaken(item, newName, targetPath) : SafeRename::existsNoFollow(targetPath());
    });
    if (blocked != ItemStatus::None) {
        item.setNewFilename(blocked);
        return false;
    }
    return true;
}

} // namespace StatusRule
