#include "engine/UndoLogs.h"

#include "engine/FileSystemItem.h"
#include "platform/SafeRename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <exception>

namespace {

// The temporary names through which a change of letter case passes. A run
// killed between the two steps leaves the item under such a name.
constexpr char caseChangeTempPrefix[] = ".zv-case-";

// The object with this identity under a case-change temporary name in the folder, or "".
QString findCaseChangeLeftover(const QString& folder, const RenameLogEntry& e)
{
    QString found;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return found;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strncmp(entry->d_name, caseChangeTempPrefix, sizeof caseChangeTempPrefix - 1) != 0)
            continue;
        const QString path = folder + QLatin1Char('/') + QFile::decodeName(entry->d_name);
        if (RenameLog::checkRecordedObject(e, path) == RenameLog::ObjectCheck::Recorded) {
            found = path;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// A name the run could have given or found in the folder: nothing that leads
// out of it. Control characters stay allowed: an old name may hold them.
bool isPlainName(const QString& name)
{
    const SafeRename::NameProblem problem = SafeRename::checkNewName(name);
    return problem == SafeRename::NameProblem::None || problem == SafeRename::NameProblem::HasControl
        || problem == SafeRename::NameProblem::TooLong;
}

bool restore(const RenameLogEntry& e)
{
    // A run renames in place; an entry that moves an object to another folder
    // was not written by one.
    if (e.srcLocation != e.tarLocation || !isPlainName(e.srcFilename) || !isPlainName(e.tarFilename))
        return false;
    const QString oldPath = e.oldPath();
    const QString newPath = e.newPath();
    const bool caseOnly = e.srcLocation == e.tarLocation && SafeRename::isCaseOnlyChange(e.tarFilename, e.srcFilename);

    // Only the object the run renamed is moved back.
    const RenameLog::ObjectCheck atNew = RenameLog::checkRecordedObject(e, newPath);
    if (atNew == RenameLog::ObjectCheck::Other)
        return false;
    if (atNew == RenameLog::ObjectCheck::Recorded) {
        // A case operation that left the name as it was: the item already is where it was.
        if (e.srcFilename == e.tarFilename)
            return true;
        const SafeRename::Result moved = SafeRename::moveNoReplace(newPath, oldPath);
        if (moved.ok)
            return true;
        // Both names lead to one object: a change of case on a volume that ignores case.
        if (moved.errorNumber == EEXIST && caseOnly
            && SafeRename::identityOf(oldPath) == SafeRename::identityOf(newPath))
            return SafeRename::changeCase(newPath, oldPath).ok;
        return false;
    }
    // Nothing at the new path. Killed halfway through a change of case: the
    // item waits under a temporary name.
    if (caseOnly && e.identity.valid && !SafeRename::existsNoFollow(oldPath)) {
        const QString leftover = findCaseChangeLeftover(e.tarLocation, e);
        if (!leftover.isEmpty())
            return SafeRename::moveNoReplace(leftover, oldPath).ok;
    }
    return false;
}

int renamesIn(const QList<RenameLogEntry>& entries)
{
    return int(std::count_if(entries.cbegin(), entries.cend(), [](const RenameLogEntry& e) { return !e.failed(); }));
}

} // namespace

namespace UndoLogs {

QString dateText(const QDateTime& date)
{
    const int offset = date.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss "))
        + QLatin1Char(offset < 0 ? '-' : '+')
        + QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QList<LogFileRow> loadUserLogFiles(const QString& folder)
{
    QList<LogFileRow> rows;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    for (const QString& name : names) {
        int count = 0;
        bool unfinished = false;
        if (!RenameLog::isLogFileName(name, &count, &unfinished))
            continue;
        const QFileInfo info(dir.filePath(name));
        if (!info.exists())
            continue; // its attributes cannot be read
        QDateTime created = info.birthTime();
        if (!created.isValid())
            created = info.lastModified();
        LogFileRow row;
        row.logFileName = name;
        row.dateCreated = dateText(created);
        row.path = info.filePath();
        row.unfinished = unfinished;
        // A run that did not end left its renames in its "#" file: count them
        // so that the log is offered for undo instead of being taken as empty.
        row.filesCount = unfinished ? renamesIn(RenameLog::read(row.path).entries) : count;
        rows.append(row);
    }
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

bool deleteLog(const QString& path)
{
    QFile file(path);
    if (!file.remove()) {
        qWarning("Error in deleteLogFile : %s", qPrintable(file.errorString()));
        return false;
    }
    return true;
}

UndoResult undoRenaming(const QString& path, ProgressSink& sink)
{
    UndoResult result;
    const RenameLog::ReadResult log = RenameLog::read(path);
    result.entriesRead = int(log.entries.size());
    QList<RenameLogEntry> kept;
    try {
        // The last rename of the run first.
        for (qsizetype i = log.entries.size() - 1; i >= 0; --i) {
            const RenameLogEntry& e = log.entries[i];
            // A failed attempt renamed nothing; an entry without its paths names nothing.
            if (!e.complete || e.failed())
                continue;
            sink.progressPath(FileSystemItem::getDisplayFilePath(e.newPath()));
            if (restore(e))
                ++result.restored;
            else
                kept.append(e);
        }
    } catch (const std::exception& e) {
        qWarning("Error in undoRenaming : %s", e.what());
    }
    result.notRestored = result.entriesRead - result.restored;
    std::reverse(kept.begin(), kept.end()); // back to the order of the run

    if (kept.isEmpty()) {
        result.logDeleted = deleteLog(path);
    } else {
        result.logKept = RenameLog::write(path, log.type.isEmpty() ? RenameLog::TypeFiles : log.type, kept);
        if (!result.logKept)
            qWarning("Error in undoRenaming : the log could not be rewritten with the items not restored");
    }
    return result;
}

} // namespace UndoLogs
