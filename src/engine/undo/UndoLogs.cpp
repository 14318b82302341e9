#include "engine/undo/UndoLogs.h"

#include "engine/FileSystemItem.h"
#include "engine/log/RenameLogEntry.h"
#include "engine/log/RenameLogIdentity.h"
#include "engine/log/RenameLogNames.h"
#include "engine/log/RenameLogReader.h"
#include "engine/log/RenameLogWriter.h"
#include "platform/AtomicFile.h"
#include "platform/HeldFolder.h"
#include "platform/SafeRename.h"
#include "platform/SystemFiles.h"

#include <QDateTime>
#include <QFile>
#include <QMap>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The case-change temporary names in the folder (held open as `at`, or by its
// path where it could not be opened). A run killed between the two steps of a
// change of case leaves the item under such a name.
QList<QByteArray> caseChangeNames(int at, const QString& folder)
{
    QList<QByteArray> names;
    const int dirFd = at == AT_FDCWD ? SystemFiles::openFolder(folder) : at;
    if (dirFd < 0)
        return names;
    for (const QByteArray& name : SystemFiles::entryNames(dirFd)) {
        if (name.startsWith(SafeRename::caseChangePrefix))
            names.append(name);
    }
    if (dirFd != at)
        ::close(dirFd);
    return names;
}

// A name of the folder as `at` takes it: the name itself in a held folder, else its path.
QByteArray refIn(int at, const QString& folder, const QByteArray& name)
{
    return at == AT_FDCWD ? QFile::encodeName(SystemFiles::joinPath(folder, QFile::decodeName(name))) : name;
}

// The object the entry recorded under a case-change temporary name, or "".
QByteArray findCaseChangeLeftover(const RenameLogEntry& e, int at)
{
    for (const QByteArray& name : caseChangeNames(at, e.tarLocation)) {
        if (RenameLog::checkRecordedObjectAt(e, at, refIn(at, e.tarLocation, name), e.tarLocation)
            == RenameLog::ObjectCheck::Recorded)
            return name;
    }
    return QByteArray();
}

// A change of case made by link and unlink (no RENAME_NOREPLACE) and killed
// between the two leaves a second link of the file under a temporary name.
// Once the file is back under its old name, such links of that very file go.
void removeSecondCaseLinks(const RenameLogEntry& e, int at, const QByteArray& oldRef)
{
    struct stat restored;
    // A file with one link has none to lose: the folder is read only when there can be one.
    if (!e.identity.valid || ::fstatat(at, oldRef.constData(), &restored, AT_SYMLINK_NOFOLLOW) != 0
        || !S_ISREG(restored.st_mode) || restored.st_nlink < 2)
        return;
    for (const QByteArray& name : caseChangeNames(at, e.srcLocation)) {
        const QByteArray ref = refIn(at, e.srcLocation, name);
        struct stat st;
        if (::fstatat(at, ref.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)
            && st.st_dev == restored.st_dev && st.st_ino == restored.st_ino)
            ::unlinkat(at, ref.constData(), 0);
    }
}

// A name the run found in the folder: nothing that leads out of it. Control
// characters stay allowed: an old name may hold them.
bool isOldName(const QString& name)
{
    const SafeRename::NameProblem problem = SafeRename::checkNewName(name);
    return problem == SafeRename::NameProblem::None || problem == SafeRename::NameProblem::HasControl
        || problem == SafeRename::NameProblem::TooLong;
}

// A name the run could have given: what apply attempts, no more.
bool isNewName(const QString& name)
{
    return SafeRename::checkNewName(name) == SafeRename::NameProblem::None;
}

// Whether the entry's old and new names are two links of one regular file:
// both listed exactly (a folder that folds case or Unicode forms finds one
// entry under both spellings, and taking that name away would take the file).
bool isSecondLink(const RenameLogEntry& e)
{
    struct stat st;
    if (::lstat(QFile::encodeName(e.newPath()).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2)
        return false;
    const QByteArray oldName = QFile::encodeName(e.srcFilename);
    const QByteArray newName = QFile::encodeName(e.tarFilename);
    bool oldListed = false, newListed = false;
    DIR* dir = ::opendir(QFile::encodeName(e.srcLocation).constData());
    if (!dir)
        return false;
    while (const dirent* entry = ::readdir(dir)) {
        oldListed = oldListed || oldName == entry->d_name;
        newListed = newListed || newName == entry->d_name;
    }
    ::closedir(dir);
    return oldListed && newListed;
}

// The folder of the entries being undone, held while they come one after
// another; only a folder a run can have written is opened.
struct UndoFolder {
    HeldFolder held;
    bool recorded = false; // a folder a run can have written

    void hold(const QString& folder)
    {
        if (held.holds(folder))
            return;
        recorded = RenameLog::isRecordedFolder(folder);
        held.hold(folder, recorded);
    }
    int fd() const { return held.fd(); }
};

bool restoreEntry(const RenameLogEntry& e, const QString& newPath, int at, const QByteArray& newRef,
                  const QByteArray& oldRef)
{
    // Only the object the run renamed is moved back.
    const RenameLog::ObjectCheck atNew = RenameLog::checkRecordedObjectAt(e, at, newRef, e.srcLocation);
    if (atNew != RenameLog::ObjectCheck::Recorded && e.identity.valid
        && RenameLog::checkRecordedObjectAt(e, at, oldRef, e.srcLocation) == RenameLog::ObjectCheck::Recorded) {
        // Written ahead, then the run was killed before the rename: the item
        // never left its old name.
        return true;
    }
    if (atNew == RenameLog::ObjectCheck::Other)
        return false;
    if (atNew == RenameLog::ObjectCheck::Recorded) {
        // A case operation that left the name as it was: the item already is where it was.
        if (e.srcFilename == e.tarFilename)
            return true;
        const SafeRename::Result moved = SafeRename::moveNoReplaceIn(at, newRef, oldRef);
        if (moved.ok)
            return true;
        // Both names lead to one object: a change of case on a volume that
        // ignores case, or two links of one file.
        const QString oldPath = e.oldPath();
        if (moved.errorNumber == EEXIST && SafeRename::identityOf(oldPath) == SafeRename::identityOf(newPath)) {
            if (SafeRename::isCaseOnlyChange(e.tarFilename, e.srcFilename))
                return SafeRename::changeCaseAt(at, newRef, oldRef).ok;
            // Two names of one file: a move by link and unlink (no RENAME_NOREPLACE)
            // stopped between its steps. The old name holds the file again; only
            // the new name has to go, and no object goes with it.
            if (isSecondLink(e))
                return ::unlink(QFile::encodeName(newPath).constData()) == 0;
        }
        return false;
    }
    // Nothing at the new path. Killed halfway through a change of case: the
    // item waits under a temporary name.
    struct stat st;
    if (SafeRename::isCaseOnlyChange(e.tarFilename, e.srcFilename) && e.identity.valid
        && ::fstatat(at, oldRef.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        const QByteArray leftover = findCaseChangeLeftover(e, at);
        if (!leftover.isEmpty())
            return SafeRename::moveNoReplaceIn(at, refIn(at, e.tarLocation, leftover), oldRef).ok;
    }
    return false;
}

bool restore(const RenameLogEntry& e, const QString& newPath, UndoFolder& folder)
{
    // A run renames in place, in a folder it was given by its full path, to a
    // name it checked; an entry that says otherwise was not written by one.
    if (e.srcLocation != e.tarLocation)
        return false;
    folder.hold(e.srcLocation);
    if (!folder.recorded || !isOldName(e.srcFilename) || !isNewName(e.tarFilename))
        return false;
    // By name in the held folder, or by full path where it could not be opened.
    const int at = folder.fd();
    const QByteArray newRef = SystemFiles::encodeName(at == AT_FDCWD ? newPath : e.tarFilename);
    const QByteArray oldRef = SystemFiles::encodeName(at == AT_FDCWD ? e.oldPath() : e.srcFilename);
    if (!restoreEntry(e, newPath, at, newRef, oldRef))
        return false;
    if (SafeRename::isCaseOnlyChange(e.tarFilename, e.srcFilename))
        removeSecondCaseLinks(e, at, oldRef);
    return true;
}

int renamesIn(const QList<RenameLogEntry>& entries)
{
    return int(std::count_if(entries.cbegin(), entries.cend(), [](const RenameLogEntry& e) { return !e.failed(); }));
}

using SystemFiles::openFolder;

// A log opened for undo or deletion: its folder (held, so that an undo that
// moves the folder back still finds the log) and the file, when it is a regular one.
struct OpenLog {
    int dirFd = -1;
    int fd = -1;
    QByteArray name;
    explicit OpenLog(const QString& path)
    {
        if (path.contains(QChar(0)))
            return;
        const RenameLog::PathSplit split = RenameLog::splitPath(path);
        name = QFile::encodeName(split.name);
        dirFd = openFolder(split.folder.isEmpty() ? QStringLiteral(".") : split.folder);
        if (dirFd >= 0)
            fd = RenameLog::openRegularAt(dirFd, name);
    }
    ~OpenLog()
    {
        if (fd >= 0)
            ::close(fd);
        if (dirFd >= 0)
            ::close(dirFd);
    }
    OpenLog(const OpenLog&) = delete;
    OpenLog& operator=(const OpenLog&) = delete;
    bool isOpen() const { return fd >= 0; }
    // The log's name still leads to the file read.
    bool nameHoldsIt() const { return SystemFiles::nameLeadsTo(dirFd, name, fd); }
};

using SystemFiles::entryNames;

// `target`: the part of the saved document's name that a temporary name holds
// (its end, when the name was long).
bool isSavedKind(const QString& target, const QStringList& kinds)
{
    for (const QString& kind : kinds) {
        if (kind.startsWith(QLatin1Char('.'))
                ? target.endsWith(kind, Qt::CaseInsensitive) && target.size() > kind.size()
                : target == kind)
            return true;
    }
    return false;
}

// A regular file of the folder that no writer holds (a run of another
// instance may be writing its temporary files), and optionally an empty one.
bool isUnlockedFile(int dirFd, const QByteArray& name, bool mustBeEmpty)
{
    const int fd = RenameLog::openRegularAt(dirFd, name);
    if (fd < 0)
        return false;
    struct stat st;
    const bool fits = ::fstat(fd, &st) == 0 && (!mustBeEmpty || st.st_size == 0) && !RenameLog::isLocked(fd);
    ::close(fd);
    return fits;
}

} // namespace

namespace UndoLogs {

QString dateText(const QDateTime& date)
{
    const int offset = date.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")) + QLatin1Char(offset < 0 ? '-' : '+')
        + QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QList<LogFileRow> loadUserLogFiles(const QString& folder)
{
    QList<LogFileRow> rows;
    const int dirFd = openFolder(folder);
    if (dirFd < 0)
        return rows;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (const QByteArray& native : entryNames(dirFd)) {
        const QString name = QFile::decodeName(native);
        int count = 0;
        bool unfinished = false;
        if (!RenameLog::isLogFileName(name, &count, &unfinished))
            continue;
        // Only a regular file is opened (a FIFO would block the reader) and
        // read; an empty one is no log (a final name reserved, a "#" file
        // without its header).
        const int fd = RenameLog::openRegularAt(dirFd, native);
        if (fd < 0)
            continue; // its attributes cannot be read, or no file
        struct statx stx;
        if (::statx(fd, "", AT_EMPTY_PATH, STATX_BTIME | STATX_MTIME | STATX_SIZE, &stx) != 0 || stx.stx_size == 0) {
            ::close(fd);
            continue;
        }
        const statx_timestamp& t = (stx.stx_mask & STATX_BTIME) ? stx.stx_btime : stx.stx_mtime;
        LogFileRow row;
        row.logFileName = name;
        row.dateCreated = dateText(QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000));
        row.path = prefix + name;
        row.unfinished = unfinished;
        if (unfinished) {
            row.inUse = RenameLog::isLocked(fd);
            // A run that did not end left its renames in its "#" file: count them
            // so that the log is offered for undo instead of being taken as empty.
            row.filesCount = renamesIn(RenameLog::readFd(fd).entries);
        } else {
            row.filesCount = count;
        }
        ::close(fd);
        rows.append(row);
    }
    ::close(dirFd);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LogFileRow& a, const LogFileRow& b) { return a.dateCreated > b.dateCreated; });
    return rows;
}

QList<RenameLogEntry> readLogFile(const QString& path)
{
    return RenameLog::read(path).entries;
}

int verifyLogFile(const QString& path)
{
    try {
        return int(readLogFile(path).size());
    } catch (const std::exception& e) {
        qWarning("Error in verifyLogFile : %s", e.what());
        return 0;
    }
}

// Why an open log must not be undone, or None. `read` is filled unless the log
// is in use.
static LogRefusal refusalOf(const OpenLog& log, RenameLog::ReadResult& read)
{
    if (!log.isOpen())
        return LogRefusal::Unreadable;
    // A running run still adds to its "#" file: undoing it now would lose the
    // record of what the run renames next.
    if (RenameLog::isLocked(log.fd))
        return LogRefusal::InUse;
    read = RenameLog::readFd(log.fd);
    // Damage before the end: the entries after it are unknown, and undoing the
    // ones before it, then keeping or deleting the log, would lose the rest.
    if (read.damaged)
        return LogRefusal::Damaged;
    // Another well-formed document under a log's name holds no entries, and
    // deleting it as an empty log would lose it. A file with no root at all (a
    // "#" log killed before its header) is an empty log.
    if (read.readable && read.root != QLatin1String("files"))
        return LogRefusal::Unreadable;
    return LogRefusal::None;
}

LogRefusal refusalFor(const QString& path)
{
    RenameLog::ReadResult read;
    return refusalOf(OpenLog(path), read);
}

bool isInUse(const QString& path)
{
    const OpenLog log(path);
    return log.isOpen() && RenameLog::isLocked(log.fd);
}

bool deleteLog(const QString& path)
{
    const OpenLog log(path);
    const char* problem = nullptr;
    if (!log.isOpen())
        problem = log.dirFd < 0 ? strerror(errno) : "no rename log there";
    else if (RenameLog::isLocked(log.fd))
        problem = "the log is in use by a running run";
    else if (::unlinkat(log.dirFd, log.name.constData(), 0) != 0)
        problem = strerror(errno);
    if (problem) {
        qWarning("Error in deleteLogFile : %s", problem);
        return false;
    }
    return true;
}

int removeLeftoverFiles(const QString& logFolder, const QList<SavedDocuments>& saved)
{
    int removed = 0;
    auto sweep = [&](const QString& folder, const std::function<bool(int, const QByteArray&)>& isLeftover) {
        const int dirFd = openFolder(folder);
        if (dirFd < 0)
            return;
        for (const QByteArray& name : entryNames(dirFd)) {
            struct stat st;
            if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
                continue;
            if (isLeftover(dirFd, name) && ::unlinkat(dirFd, name.constData(), 0) == 0)
                ++removed;
        }
        ::close(dirFd);
    };
    if (!logFolder.isEmpty()) {
        sweep(logFolder, [](int dirFd, const QByteArray& native) {
            if (native.startsWith(RenameLog::temporaryPrefix))
                return isUnlockedFile(dirFd, native, false);
            return RenameLog::isLogFileName(QFile::decodeName(native)) && isUnlockedFile(dirFd, native, true);
        });
    }
    for (const SavedDocuments& place : saved) {
        sweep(place.folder, [&](int, const QByteArray& native) {
            QByteArray target;
            return AtomicFile::isTemporaryName(native, &target) && isSavedKind(QFile::decodeName(target), place.names);
        });
    }
    return removed;
}

UndoResult undoRenaming(const QString& path, ProgressSink& sink)
{
    UndoResult result;
    const OpenLog file(path);
    RenameLog::ReadResult log;
    result.refusal = refusalOf(file, log);
    result.entriesRead = int(log.entries.size());
    if (result.refusal != LogRefusal::None) {
        result.notRestored = result.entriesRead;
        if (result.refusal == LogRefusal::Unreadable)
            qWarning("Error in undoRenaming : %s is not a readable rename log", qPrintable(path));
        return result;
    }
    QList<RenameLogEntry> kept;
    // The kept entries by folder: one kept inside a folder that is then moved
    // back is rewritten to where that folder stands again, or no later undo
    // could find it.
    QMap<QString, QList<qsizetype>> keptByFolder;
    auto followFolder = [&](const QString& from, const QString& to) {
        const QString prefix = from + QLatin1Char('/');
        QStringList keys;
        if (keptByFolder.contains(from))
            keys.append(from);
        for (auto it = keptByFolder.lowerBound(prefix); it != keptByFolder.end() && it.key().startsWith(prefix); ++it)
            keys.append(it.key());
        for (const QString& key : std::as_const(keys)) {
            const QString moved = to + key.mid(from.size());
            const QList<qsizetype> inside = keptByFolder.take(key);
            for (const qsizetype i : inside) {
                RenameLogEntry& k = kept[i];
                if (k.tarLocation == k.srcLocation)
                    k.tarLocation = moved;
                k.srcLocation = moved;
            }
            keptByFolder[moved] += inside;
        }
    };
    try {
        UndoFolder folder;
        // The last rename of the run first.
        for (qsizetype i = log.entries.size() - 1; i >= 0; --i) {
            const RenameLogEntry& e = log.entries[i];
            // A failed attempt renamed nothing; an entry without its paths names nothing.
            if (!e.complete || e.failed())
                continue;
            const QString newPath = e.newPath();
            sink.progressPath(FileSystemItem::getDisplayFilePath(newPath));
            if (restore(e, newPath, folder)) {
                ++result.restored;
                result.moves.append({newPath, e.oldPath()});
                if (!keptByFolder.isEmpty() && e.srcFilename != e.tarFilename)
                    followFolder(newPath, e.oldPath());
            } else {
                keptByFolder[e.srcLocation].append(kept.size());
                kept.append(e);
            }
        }
    } catch (const std::exception& e) {
        qWarning("Error in undoRenaming : %s", e.what());
    }
    result.notRestored = result.entriesRead - result.restored;
    std::reverse(kept.begin(), kept.end()); // back to the order of the run

    // By name in the folder held open: the undo may have moved the folder back.
    if (kept.isEmpty()) {
        if (!file.nameHoldsIt()) {
            qWarning("Error in deleteLogFile : the log was replaced during the undo");
        } else if (::unlinkat(file.dirFd, file.name.constData(), 0) == 0) {
            result.logDeleted = true;
        } else {
            qWarning("Error in deleteLogFile : %s", strerror(errno));
        }
    } else if (!file.nameHoldsIt()) {
        // Whatever has its name now is not the log: never written over. The
        // log that was read is left as it was, with every entry.
        qWarning("Error in undoRenaming : the log was replaced during the undo; the items not restored stay in it");
    } else {
        QString error;
        result.logKept = RenameLog::writeAt(file.dirFd, QFile::decodeName(file.name),
                                            log.type.isEmpty() ? RenameLog::TypeFiles : log.type, kept, &error);
        if (!result.logKept)
            qWarning("Error in undoRenaming : the log could not be rewritten with the items not restored (%s)",
                     qPrintable(error));
    }
    return result;
}

} // namespace UndoLogs
