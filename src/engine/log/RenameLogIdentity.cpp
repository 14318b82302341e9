#include "engine/log/RenameLogIdentity.h"

#include "engine/log/RenameLogFaults.h"
#include "platform/SystemFiles.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace RenameLog {

namespace {

struct Stamp {
    SafeRename::FileIdentity identity;
    std::optional<qint64> birth;
    unsigned type = 0; // the S_IFMT bits
    int error = 0; // the errno when nothing could be read
};

Stamp stampAt(int dirFd, const char* name)
{
    Stamp stamp;
    struct statx stx;
    if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME, &stx) != 0) {
        stamp.error = errno;
        return stamp;
    }
    stamp.type = stx.stx_mode & S_IFMT;
    stamp.identity.device = makedev(stx.stx_dev_major, stx.stx_dev_minor);
    stamp.identity.inode = stx.stx_ino;
    stamp.identity.valid = true;
    if (stx.stx_mask & STATX_BTIME)
        stamp.birth = qint64(stx.stx_btime.tv_sec) * 1000000000 + stx.stx_btime.tv_nsec;
    return stamp;
}

Stamp stampOf(const QString& path)
{
    return stampAt(AT_FDCWD, QFile::encodeName(path).constData());
}

int stamp(RenameLogEntry& entry, const Stamp& stamp, unsigned* type)
{
    entry.identity = stamp.identity;
    entry.birth = stamp.birth;
    if (type)
        *type = stamp.type;
    return stamp.error;
}

} // namespace

int stampIdentity(RenameLogEntry& entry, const QString& path, unsigned* type)
{
    return stamp(entry, stampOf(path), type);
}

int stampIdentityAt(RenameLogEntry& entry, int dirFd, const QByteArray& name, unsigned* type)
{
    return stamp(entry, stampAt(dirFd, name.constData()), type);
}

namespace {

constexpr long overlayFsMagic = 0x794c7630; // OVERLAYFS_SUPER_MAGIC

// `dirFd`: the folder when it is open, else AT_FDCWD.
bool isOverlayFolder(int dirFd, const QString& folder)
{
    const Faults f = currentFaults();
    if (f.isOverlay)
        return f.isOverlay(folder);
    struct statfs st;
    const int rc = dirFd == AT_FDCWD ? ::statfs(QFile::encodeName(folder).constData(), &st) : ::fstatfs(dirFd, &st);
    return rc == 0 && long(st.f_type) == overlayFsMagic;
}

ObjectCheck checkStamp(const RenameLogEntry& entry, const Stamp& stamp, int dirFd, const QString& folder)
{
    if (!stamp.identity.valid)
        return ObjectCheck::Missing;
    if (!entry.identity.valid)
        return ObjectCheck::Recorded;
    if (!(stamp.identity == entry.identity))
        return ObjectCheck::Other;
    if (!entry.birth || !stamp.birth || *entry.birth == *stamp.birth)
        return ObjectCheck::Recorded;
    // Another birth time under the same device and inode: a number reused after
    // a deletion, except on an overlay mount, where copying a file up on its
    // rename gives it a new birth time and keeps its inode number.
    return isOverlayFolder(dirFd, folder) ? ObjectCheck::Recorded : ObjectCheck::Other;
}

} // namespace

ObjectCheck checkRecordedObject(const RenameLogEntry& entry, const QString& path)
{
    const QString folder = splitPath(path).folder;
    return checkStamp(entry, stampOf(path), AT_FDCWD, folder.isEmpty() ? QStringLiteral(".") : folder);
}

ObjectCheck checkRecordedObjectAt(const RenameLogEntry& entry, int dirFd, const QByteArray& name, const QString& folder)
{
    return checkStamp(entry, stampAt(dirFd, name.constData()), dirFd, folder);
}

bool isRecordedFolder(const QString& folder)
{
    if (folder == QLatin1String("/"))
        return true;
    if (!folder.startsWith(QLatin1Char('/')) || folder.contains(QChar(0)))
        return false;
    const QStringView rest = QStringView(folder).mid(1);
    for (const QStringView part : rest.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    }
    return true;
}

QString recordedFolder(const QString& folder)
{
    if (isRecordedFolder(folder) || folder.contains(QChar(0)))
        return folder;
    // Resolved by the kernel, not by the letters: ".." after a link leads
    // where the link's target has its parent.
    char* real = ::realpath(folder.isEmpty() ? "." : QFile::encodeName(folder).constData(), nullptr);
    if (!real)
        return folder;
    const QString resolved = QFile::decodeName(real);
    std::free(real);
    return resolved;
}

} // namespace RenameLog
