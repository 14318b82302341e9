#include "platform/AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace AtomicFile {

namespace {

std::atomic<int> g_fileSyncError{0};
std::atomic<int> g_folderSyncError{0};

bool fail(QString* error, const QString& reason, const QString& fallback)
{
    if (error)
        *error = reason.isEmpty() ? fallback : reason;
    return false;
}

QString errnoText(int e)
{
    char buf[256];
    return QString::fromLocal8Bit(strerror_r(e, buf, sizeof buf));
}

// 0 or the errno of the failed sync.
int syncFile(int fd)
{
    if (const int injected = g_fileSyncError.load(std::memory_order_relaxed))
        return injected;
    int rc;
    do
        rc = ::fdatasync(fd);
    while (rc != 0 && errno == EINTR);
    return rc == 0 ? 0 : errno;
}

// The folder that receives the file: QSaveFile writes through a symbolic
// link to its target, so the folder is the target's.
QString folderOfTarget(const QString& path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 128 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absolutePath();
}

// The new directory entry is durable only once the folder is synced;
// QSaveFile::commit() syncs the file alone.
int syncFolder(const QString& folder)
{
    if (const int injected = g_folderSyncError.load(std::memory_order_relaxed))
        return injected;
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int rc;
    do
        rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    const int e = rc == 0 ? 0 : errno;
    ::close(fd);
    return e;
}

} // namespace

bool write(const QString& path, const QByteArray& bytes, QString* error)
{
    // Unbuffered, so that a short write (a full disk, a size limit) is seen
    // here: a buffered device flushes at commit and can take a short write for
    // success, replacing the old file with a truncated one.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, f.errorString(), QStringLiteral("the file cannot be created"));
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = f.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written != bytes.size()) {
        const QString reason = f.errorString();
        f.cancelWriting();
        return fail(error, reason, QStringLiteral("the file could not be written whole"));
    }
    // commit() syncs too but ignores a failed sync, so sync here first: a
    // failure then still leaves the old file as it was.
    if (const int e = syncFile(f.handle())) {
        f.cancelWriting();
        return fail(error, QStringLiteral("the file could not be written to disk (%1)").arg(errnoText(e)), QString());
    }
    if (!f.commit())
        return fail(error, f.errorString(), QStringLiteral("the file could not be saved"));
    if (const int e = syncFolder(folderOfTarget(path))) {
        return fail(error,
                    QStringLiteral("the file was replaced, but its folder could not be written to disk (%1), "
                                   "so the new file may not survive a system crash")
                        .arg(errnoText(e)),
                    QString());
    }
    return true;
}

void setFaults(const Faults& faults)
{
    g_fileSyncError.store(faults.fileSyncError, std::memory_order_relaxed);
    g_folderSyncError.store(faults.folderSyncError, std::memory_order_relaxed);
}

} // namespace AtomicFile
