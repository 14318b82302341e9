#include "engine/log/RenameLogWriter.h"

#include "engine/log/RenameLogFaults.h"
#include "engine/log/RenameLogFormat.h"
#include "engine/log/RenameLogNames.h"
#include "engine/log/RenameLogReader.h"
#include "platform/SystemFiles.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Durability of the "#" file. Each entry is handed to the kernel with one
// write(2) before its rename is made: from then on it is in the page cache,
// which outlives a killed or crashed process, so a run stopped at any point
// (SIGKILL included) leaves every rename it made in its log. Only a power cut
// can lose what has not reached the disk; fdatasync per entry would cost a
// disk round trip per rename, so the file is synced once when it is created,
// then at most once a second, and at the end.

namespace {

void reached(RenameLog::Step step, int entries)
{
    const RenameLog::Faults f = RenameLog::currentFaults();
    if (f.at)
        f.at(step, entries);
}

// The syncs that decide whether the final log is saved; the seam can fail them.
int syncFile(int fd)
{
    if (RenameLog::currentFaults().failFileSync) {
        errno = EIO;
        return -1;
    }
    return ::fdatasync(fd);
}

int syncFolderFd(int dirFd)
{
    if (RenameLog::currentFaults().failFolderSync) {
        errno = EIO;
        return -1;
    }
    return ::fsync(dirFd);
}

constexpr qint64 syncIntervalMs = 1000;

qint64 monotonicMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

using RenameLog::splitPath;
using Split = RenameLog::PathSplit;

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

using SystemFiles::errnoText;
using SystemFiles::openFolder;

// The path of an open folder as it stands now (a run may have moved it): `fallback`
// while that still leads to it.
QString folderPathOf(int dirFd, const QString& fallback)
{
    if (dirFd < 0)
        return fallback;
    struct stat held, named;
    if (::fstat(dirFd, &held) == 0 && ::stat(QFile::encodeName(fallback).constData(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        return fallback; // still where it was: the path as the caller wrote it
    char buf[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(dirFd);
    const ssize_t n = ::readlink(link.constData(), buf, sizeof buf - 1);
    if (n <= 0 || buf[0] != '/')
        return fallback;
    const QString path = QFile::decodeName(QByteArray(buf, int(n)));
    return path.endsWith(QLatin1String(" (deleted)")) ? fallback : path;
}

bool lockForWriting(int fd)
{
    struct flock lock { };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return true;
    // A kernel without open file description locks.
    return errno == EINVAL && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

using SystemFiles::nameLeadsTo;

// Writes the document to a new temporary file of the folder and syncs it;
// its fd (locked) and name, or -1 with the reason.
int writeTemporary(int dirFd, const QByteArray& bytes, QByteArray& name, QString& failure)
{
    // A fresh file of the folder for the log's own temporary use.
    const int fd = SystemFiles::createUniqueAt(dirFd, RenameLog::temporaryPrefix, O_RDWR, 0644, &name);
    if (fd < 0) {
        failure = errnoText(errno);
        return -1;
    }
    lockForWriting(fd);
    if (!writeAll(fd, bytes.constData(), bytes.size()) || syncFile(fd) != 0) {
        failure = errnoText(errno);
        ::close(fd);
        ::unlinkat(dirFd, name.constData(), 0);
        return -1;
    }
    return fd;
}

} // namespace

namespace RenameLog {

bool isLocked(int fd)
{
    struct flock lock { };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK)
        return true;
    // A writer on a kernel without open file description locks holds an flock.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    ::flock(fd, LOCK_UN);
    return false;
}

bool writeAt(int dirFd, const QString& name, const QString& type, const QList<RenameLogEntry>& entries, QString* error)
{
    QString failure;
    QByteArray temp;
    const int fd = writeTemporary(dirFd, documentOf(type, entries), temp, failure);
    if (fd >= 0) {
        // The log's own rewrite: it replaces the file it was read from.
        if (::renameat(dirFd, temp.constData(), dirFd, QFile::encodeName(name).constData()) != 0) {
            failure = errnoText(errno);
            ::unlinkat(dirFd, temp.constData(), 0);
        } else if (syncFolderFd(dirFd) != 0) {
            failure = errnoText(errno);
        }
        ::close(fd);
    }
    if (failure.isEmpty())
        return true;
    if (error)
        *error = failure;
    return false;
}

bool write(const QString& path, const QString& type, const QList<RenameLogEntry>& entries, QString* error)
{
    const Split split = splitPath(path);
    const int dirFd = openFolder(split.folder.isEmpty() ? QStringLiteral(".") : split.folder);
    if (dirFd < 0) {
        if (error)
            *error = errnoText(errno);
        return false;
    }
    const bool ok = writeAt(dirFd, split.name, type, entries, error);
    ::close(dirFd);
    return ok;
}

} // namespace RenameLog

namespace {

using RenameLog::appendAttribute;

// The marker of a failed attempt, after the entry it belongs to.
QByteArray failureXml(const QString& errorText)
{
    QByteArray marker = "    <failed";
    appendAttribute(marker, "error", errorText);
    marker += "/>\n";
    return marker;
}

} // namespace

RenameLogWriter::~RenameLogWriter()
{
    closeAll();
}

void RenameLogWriter::closeAll()
{
    if (m_fd >= 0) {
        ::close(m_fd); // releases the lock
        m_fd = -1;
    }
    if (m_dirFd >= 0) {
        ::close(m_dirFd);
        m_dirFd = -1;
    }
}

QString RenameLogWriter::folderNow() const
{
    return folderPathOf(m_dirFd, m_folder);
}

bool RenameLogWriter::create(const QString& folder, const QString& type, const QDateTime& start)
{
    m_folder = folder;
    m_type = type;
    m_stem = RenameLog::logStem(start);
    m_dirFd = openFolder(folder);
    if (m_dirFd < 0) {
        m_journalError = errnoText(errno);
        qWarning("Error in createLogFile : Could not write document out (%s)", qPrintable(m_journalError));
        return false;
    }
    for (int variant = 1; variant < 1000; ++variant) {
        const QByteArray name = QFile::encodeName(RenameLog::logFileName(m_stem, variant, QStringLiteral("#")));
        // O_EXCL: the "#" file of another run (perhaps one that was killed) is never replaced.
        const int fd = ::openat(m_dirFd, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            m_journalError = errnoText(errno);
            qWarning("Error in createLogFile : Could not write document out (%s)", qPrintable(m_journalError));
            return false;
        }
        // Held until the log is final: undo and deletion leave a locked log alone.
        lockForWriting(fd);
        m_fd = fd;
        m_journalCreated = true;
        m_name = name;
        m_path = SystemFiles::joinPath(folder, QFile::decodeName(name));
        m_variant = variant;
        const QByteArray header = RenameLog::headerXml(type);
        if (!writeAll(m_fd, header.constData(), header.size())) {
            m_journalError = errnoText(errno);
            qWarning("Error in createLogFile : Could not write document out (%s)", qPrintable(m_journalError));
            ::close(m_fd);
            m_fd = -1;
            m_journalCreated = false;
            ::unlinkat(m_dirFd, name.constData(), 0);
            return false;
        }
        m_journalSize = header.size();
        ::fdatasync(m_fd);
        ::fsync(m_dirFd);
        m_lastSyncMs = monotonicMs();
        return true;
    }
    qWarning("Error in createLogFile : Could not write document out (no free log name)");
    return false;
}

bool RenameLogWriter::appendWhole(const QByteArray& bytes)
{
    if (m_journalTorn) {
        errno = EIO;
        return false;
    }
    if (!writeAll(m_fd, bytes.constData(), bytes.size())) {
        const int e = errno;
        // A full disk takes part of an element: cut it off again, or what is
        // written next (the footer) would follow broken markup and the whole
        // log would read as damaged. Failing that, nothing more is added: a
        // log that ends early is still read.
        if (::ftruncate(m_fd, m_journalSize) != 0)
            m_journalTorn = true;
        errno = e;
        return false;
    }
    m_journalSize += bytes.size();
    return true;
}

bool RenameLogWriter::appendToJournal(const QByteArray& bytes)
{
    if (!appendWhole(bytes)) {
        m_journalError = errnoText(errno);
        return false;
    }
    const qint64 now = monotonicMs();
    if (now - m_lastSyncMs >= syncIntervalMs) {
        ::fdatasync(m_fd);
        m_lastSyncMs = now;
    }
    return true;
}

bool RenameLogWriter::recordAttempt(const RenameLogEntry& entry)
{
    // One buffer for every entry of the run: no allocation per rename.
    m_xml.resize(0);
    RenameLog::appendEntryXml(m_xml, entry, &m_folderXml);
    const QByteArray& xml = m_xml;
    if (m_fd >= 0) {
        m_lastEntryStart = m_journalSize;
        if (!appendToJournal(xml))
            return false;
    } else {
        // No log file (the user chose to go on): the log is kept in memory.
        m_lastEntry = entry;
        m_lastEntryAt = m_body.size();
        m_body += xml;
    }
    ++m_entries;
    reached(RenameLog::Step::EntryWritten, m_entries);
    return true;
}

bool RenameLogWriter::retractAttempt()
{
    if (m_entries == 0)
        return false;
    if (m_fd >= 0) {
        if (m_lastEntryStart < 0 || m_journalTorn || ::ftruncate(m_fd, m_lastEntryStart) != 0)
            return false;
        m_journalSize = m_lastEntryStart;
    } else {
        if (m_lastEntryAt < 0)
            return false;
        m_body.truncate(m_lastEntryAt);
    }
    m_lastEntryStart = -1;
    m_lastEntryAt = -1;
    --m_entries;
    return true;
}

void RenameLogWriter::recordFailure(const QString& errorText)
{
    if (m_entries == 0)
        return;
    m_hadFailure = true;
    m_lastEntryStart = -1; // the marker belongs to the entry: it stays
    if (m_fd >= 0) {
        appendToJournal(failureXml(errorText));
    } else if (m_lastEntryAt >= 0) {
        m_lastEntry.error = errorText;
        m_body.truncate(m_lastEntryAt);
        m_body += RenameLog::entryXml(m_lastEntry);
    }
}

bool RenameLogWriter::recordFailureThen(const QString& errorText, const RenameLogEntry& next)
{
    if (m_fd < 0 || m_entries == 0) {
        recordFailure(errorText);
        return recordAttempt(next);
    }
    m_hadFailure = true;
    QByteArray bytes = failureXml(errorText);
    const qint64 nextStart = m_journalSize + bytes.size();
    RenameLog::appendEntryXml(bytes, next, &m_folderXml);
    if (!appendToJournal(bytes))
        return false;
    m_lastEntryStart = nextStart;
    ++m_entries;
    reached(RenameLog::Step::EntryWritten, m_entries);
    return true;
}

QByteArray RenameLogWriter::placeFinal(const QByteArray& from, int count, QString& failure)
{
    const QString last = QString::number(count);
    for (int variant = m_variant; variant < m_variant + 1000; ++variant) {
        const QByteArray name = QFile::encodeName(RenameLog::logFileName(m_stem, variant, last));
        const SafeRename::Result moved = SafeRename::moveNoReplaceAt(m_dirFd, from, m_dirFd, name);
        if (moved.ok)
            return name;
        if (moved.errorNumber == EEXIST)
            continue;
        if (moved.errorNumber != EINVAL && moved.errorNumber != ENOSYS && moved.errorNumber != EOPNOTSUPP) {
            failure = moved.errorText;
            return QByteArray();
        }
        // No RENAME_NOREPLACE here (and a hard link would show the log under
        // two names): take the final name with an empty file, then move the
        // log onto that reservation of ours. An empty file is never listed.
        const int reserved = ::openat(m_dirFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (reserved < 0) {
            if (errno == EEXIST)
                continue;
            failure = errnoText(errno);
            return QByteArray();
        }
        struct stat mine;
        const bool statted = ::fstat(reserved, &mine) == 0;
        ::close(reserved);
        reached(RenameLog::Step::FinalReserved, m_entries);
        struct stat now;
        const bool stillMine = statted && ::fstatat(m_dirFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0
            && now.st_dev == mine.st_dev && now.st_ino == mine.st_ino && now.st_size == 0;
        if (!stillMine)
            continue;
        if (::renameat(m_dirFd, from.constData(), m_dirFd, name.constData()) != 0) {
            failure = errnoText(errno);
            ::unlinkat(m_dirFd, name.constData(), 0);
            return QByteArray();
        }
        return name;
    }
    failure = QStringLiteral("no free log name");
    return QByteArray();
}

bool RenameLogWriter::completeJournal(QString& failure)
{
    if (m_fd < 0 || m_journalComplete)
        return true;
    if (!appendWhole(RenameLog::footerXml())) {
        failure = errnoText(errno);
        return false;
    }
    m_journalComplete = true;
    if (syncFile(m_fd) != 0) {
        failure = errnoText(errno);
        return false;
    }
    return true;
}

bool RenameLogWriter::finish(int count, QString* errorText)
{
    QString failure;
    if (m_dirFd < 0 && !m_folder.isEmpty())
        m_dirFd = openFolder(m_folder); // the log could not be created: try once more
    if (m_dirFd < 0) {
        failure = m_folder.isEmpty() ? QStringLiteral("no log folder") : errnoText(errno);
    } else if (completeJournal(failure)) {
        QByteArray from = m_name;
        QByteArray temp;
        bool ready = true;
        // Failures carry their text in the entry's error attribute, and a "#" name
        // that no longer leads to the journal (removed, or taken by another file)
        // cannot be the final log: then the log is written anew from the journal.
        if (m_fd < 0 || m_hadFailure || !nameLeadsTo(m_dirFd, m_name, m_fd)) {
            QByteArray bytes = RenameLog::headerXml(m_type);
            if (m_fd >= 0) {
                // Only a whole read-back may take the journal's place.
                const RenameLog::ReadResult journal = RenameLog::readFd(m_fd);
                if (journal.damaged || journal.entries.size() != m_entries) {
                    failure = QStringLiteral("the unfinished log could not be read back whole");
                    ready = false;
                }
                for (const RenameLogEntry& e : journal.entries)
                    bytes += RenameLog::entryXml(e);
            } else {
                bytes += m_body;
            }
            bytes += RenameLog::footerXml();
            const int tempFd = ready ? writeTemporary(m_dirFd, bytes, temp, failure) : -1;
            ready = tempFd >= 0;
            if (ready) {
                reached(RenameLog::Step::FinalWritten, m_entries);
                if (m_fd >= 0 && nameLeadsTo(m_dirFd, m_name, m_fd)) {
                    // The complete log takes the "#" file's place in one step,
                    // so that there is one log of the run at every moment.
                    if (::renameat(m_dirFd, temp.constData(), m_dirFd, m_name.constData()) != 0) {
                        failure = errnoText(errno);
                        ::unlinkat(m_dirFd, temp.constData(), 0);
                        ::close(tempFd);
                        ready = false;
                    } else {
                        ::close(m_fd);
                        m_fd = tempFd; // locked like the journal it replaces
                        reached(RenameLog::Step::HashReplaced, m_entries);
                    }
                } else {
                    if (m_fd >= 0) {
                        // The "#" name no longer holds this run's journal: leave it alone.
                        ::close(m_fd);
                        m_journalCreated = false;
                    }
                    m_fd = tempFd;
                    from = temp;
                }
            }
        }
        if (ready) {
            const QByteArray placed = placeFinal(from, count, failure);
            if (!placed.isEmpty()) {
                reached(RenameLog::Step::FinalPlaced, m_entries);
                m_path = SystemFiles::joinPath(folderNow(), QFile::decodeName(placed));
                if (syncFolderFd(m_dirFd) != 0) {
                    // The log stands under its final name, but the name may not survive a power cut.
                    failure = errnoText(errno);
                    qWarning("Error in saveLog : %s", qPrintable(failure));
                    if (errorText)
                        *errorText = failure;
                    closeAll();
                    return false;
                }
                closeAll();
                return true;
            }
            if (from == temp)
                ::unlinkat(m_dirFd, temp.constData(), 0);
        }
    }

    // Keep the "#" file, complete, so the run can still be undone from it;
    // unless its name no longer leads to it: then there is no log to name.
    if (m_journalCreated && m_fd >= 0 && nameLeadsTo(m_dirFd, m_name, m_fd)) {
        QString ignored;
        completeJournal(ignored);
        m_path = SystemFiles::joinPath(folderNow(), QFile::decodeName(m_name));
    } else {
        m_path.clear();
    }
    closeAll();
    qWarning("Error in saveLog : %s", qPrintable(failure));
    if (errorText)
        *errorText = failure;
    return false;
}
