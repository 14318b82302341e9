#include "platform/AtomicFile.h"

#include "platform/SystemFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {

namespace {

std::atomic<int> g_fileSyncError{0};
std::atomic<int> g_folderSyncError{0};

// The temporary file's name: "." + (the end of) the target's name + marker +
// the six letters and digits SystemFiles::createUniqueAt adds.
constexpr char marker[] = ".zvsave-";
constexpr qsizetype markerLength = sizeof marker - 1;
constexpr qsizetype randomLength = 6;

bool isRandomChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool fail(QString* error, const QString& reason, const QString& fallback)
{
    if (error)
        *error = reason.isEmpty() ? fallback : reason;
    return false;
}

using SystemFiles::errnoText;

// 0 or the errno of the failed sync (`injected` by the fault seam when set).
int syncRetrying(int (*sync)(int), int fd, const std::atomic<int>& injected)
{
    if (const int e = injected.load(std::memory_order_relaxed))
        return e;
    int rc;
    do
        rc = sync(fd);
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

int syncFile(int fd)
{
    return syncRetrying(::fdatasync, fd, g_fileSyncError);
}

// The new directory entry is durable only once the folder is synced.
int syncFolder(int dirFd)
{
    return syncRetrying(::fsync, dirFd, g_folderSyncError);
}

// The file a save replaces: a symbolic link is written through to its target,
// so that the link stays a link. A chain that does not end replaces the link.
QFileInfo fileOfTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.isSymLink() ? QFileInfo(path) : info;
}

// The start of a temporary name for `name`. The whole name must fit the
// folder's limit, so a long target's name is cut from the front: its end
// (the kind of document) stays, and the cut falls between UTF-8 characters.
QByteArray temporaryStem(int dirFd, const QByteArray& name)
{
    long limit = ::fpathconf(dirFd, _PC_NAME_MAX);
    if (limit <= 0 || limit > NAME_MAX)
        limit = NAME_MAX;
    const qsizetype room = std::max<qsizetype>(1, limit - 1 - markerLength - randomLength);
    qsizetype from = std::max<qsizetype>(0, name.size() - room);
    while (from < name.size() - 1 && (uchar(name.at(from)) & 0xC0) == 0x80)
        ++from;
    return '.' + name.mid(from) + marker;
}

struct Folder {
    int fd = -1;
    explicit Folder(const QString& path) : fd(SystemFiles::openFolder(path)) { }
    ~Folder()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};

} // namespace

bool write(const QString& path, const QByteArray& bytes, QString* error)
{
    const QFileInfo target = fileOfTarget(path);
    const QByteArray name = QFile::encodeName(target.fileName());
    if (name.isEmpty())
        return fail(error, QString(), QStringLiteral("the file cannot be created"));
    const Folder folder(target.absolutePath());
    if (folder.fd < 0)
        return fail(error, errnoText(errno), QStringLiteral("the file cannot be created"));

    struct stat existing;
    const bool exists = ::fstatat(folder.fd, name.constData(), &existing, 0) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return fail(error, QStringLiteral("a folder has that name"), QString());
    if (exists && ::faccessat(folder.fd, name.constData(), W_OK, 0) != 0)
        return fail(error, QStringLiteral("the existing file is not writable (%1)").arg(errnoText(errno)), QString());

    // A new document gets what the umask leaves of 0666; a replaced one keeps
    // its permissions, and nobody else can open the file until it has them.
    QByteArray temporary;
    // A new file of the folder under a name nobody else uses.
    const int fd = SystemFiles::createUniqueAt(folder.fd, temporaryStem(folder.fd, name), O_WRONLY,
                                               exists ? 0600 : 0666, &temporary);
    if (fd < 0)
        return fail(error, errnoText(errno), QStringLiteral("the file cannot be created"));
    if (exists)
        ::fchmod(fd, existing.st_mode & 0777); // a file system without modes keeps its own
    auto discard = [&](bool open) {
        if (open)
            ::close(fd);
        ::unlinkat(folder.fd, temporary.constData(), 0);
    };

    // Every byte, or a failure: a short write (a full disk, a size limit) must
    // not replace the old file with a truncated one.
    qint64 written = 0;
    int writeError = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            writeError = n < 0 ? errno : 0;
            break;
        }
        written += n;
    }
    if (written != bytes.size()) {
        discard(true);
        return fail(error, writeError ? errnoText(writeError) : QString(),
                    QStringLiteral("the file could not be written whole"));
    }
    // Synced before it replaces the old file: a failure then leaves the old file as it was.
    if (const int e = syncFile(fd)) {
        discard(true);
        return fail(error, QStringLiteral("the file could not be written to disk (%1)").arg(errnoText(e)), QString());
    }
    if (::close(fd) != 0 && errno != EINTR) {
        const int e = errno;
        discard(false);
        return fail(error, errnoText(e), QStringLiteral("the file could not be saved"));
    }
    // Replacing the old version of this same document is what a save is for.
    if (::renameat(folder.fd, temporary.constData(), folder.fd, name.constData()) != 0) {
        const int e = errno;
        discard(false);
        return fail(error, errnoText(e), QStringLiteral("the file could not be saved"));
    }
    if (const int e = syncFolder(folder.fd)) {
        return fail(error,
                    QStringLiteral("the file was replaced, but its folder could not be written to disk (%1), "
                                   "so the new file may not survive a system crash")
                        .arg(errnoText(e)),
                    QString());
    }
    return true;
}

bool isTemporaryName(const QByteArray& name, QByteArray* target)
{
    const qsizetype at = name.size() - randomLength - markerLength; // where the marker starts
    if (at < 2 || name.at(0) != '.' || QByteArrayView(name).sliced(at, markerLength) != QByteArrayView(marker))
        return false;
    for (qsizetype i = name.size() - randomLength; i < name.size(); ++i) {
        if (!isRandomChar(name.at(i)))
            return false;
    }
    if (target)
        *target = name.mid(1, at - 1);
    return true;
}

void setFaults(const Faults& faults)
{
    g_fileSyncError.store(faults.fileSyncError, std::memory_order_relaxed);
    g_folderSyncError.store(faults.folderSyncError, std::memory_order_relaxed);
}

} // namespace AtomicFile
