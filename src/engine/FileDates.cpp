/*
 * Reads a path's modification and birth times with one statx call, unless a replacement reader is
 * installed, in which case read() hands the path to that instead.
 */
#include "engine/FileDates.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QDateTime fromTimestamp(const struct statx_timestamp& t)
{
    // Nanoseconds count forward even before 1970: -1 s with 500000000 ns gives -1000 + 500 = -500
    // ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

FileDateInfo readWithStatx(const QString& path)
{
    FileDateInfo info;
    struct statx sx { };
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty()
        || statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW, STATX_MTIME | STATX_BTIME, &sx) != 0) {
        // An empty path never reaches statx, so errno would be stale.
        info.errorNumber = native.isEmpty() ? ENOENT : errno;
        return info;
    }
    info.readable = true;
    // statx can succeed without supplying every requested field; the mask tells which are real.
    if (sx.stx_mask & STATX_MTIME)
        info.modified = fromTimestamp(sx.stx_mtime);
    if (sx.stx_mask & STATX_BTIME)
        info.created = fromTimestamp(sx.stx_btime);
    return info;
}

std::atomic<FileDates::Reader> g_reader{nullptr};

} // namespace

namespace FileDates {

FileDateInfo read(const QString& path)
{
    const Reader r = g_reader.load(std::memory_order_relaxed);
    return r ? r(path) : readWithStatx(path);
}

void setReaderForTesting(Reader reader)
{
    g_reader.store(reader, std::memory_order_relaxed);
}

} // namespace FileDates
