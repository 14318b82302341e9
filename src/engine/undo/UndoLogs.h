#pragma once
// Undo from a rename log: listing the logs of the log folder, reading and
// checking a log, moving the items of a run back, deleting a log.
//
// Undo acts only on what the run made: entries with an error are skipped, an
// entry must name what a run can rename (one absolute, normalised folder and a
// name the run could give), the object at the new path must be the one the run
// renamed (device and inode, when the log holds them), nothing is ever
// replaced, and the entries that could not be restored stay in the log. A log
// that a running run still writes, or one damaged before its end, is left as
// it is. Only regular files of the log folder are ever opened.
#include "engine/ProgressSink.h"
#include "engine/log/RenameLogEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct LogFileRow {
    QString logFileName; // name with extension
    QString dateCreated; // "yyyy-MM-dd HH:mm:ss +hhmm"
    int filesCount = 0; // the count in the name; for a "#" log, its number of entries
    bool unfinished = false; // a "#" log: the run did not end (killed) or is running
    bool inUse = false; // a "#" log that a running run still writes
    QString path;
};

// Why undo (or deletion) left a log alone.
enum class LogRefusal {
    None,
    InUse, // a running run writes it
    Damaged, // broken markup before its end: undoing part of it would lose the way back for the rest
    Unreadable, // not a regular file, or it cannot be opened
};

struct UndoResult {
    int entriesRead = 0; // <file> entries in the log
    int restored = 0; // items moved back
    int notRestored = 0; // entriesRead - restored
    bool logDeleted = false;
    bool logKept = false; // the log was rewritten with the entries that could not be restored
    LogRefusal refusal = LogRefusal::None; // set: nothing was moved and the log is as it was
    // Each restored item's path before the undo and its path now, in the order of the undo.
    QList<std::pair<QString, QString>> moves;
};

// A folder of documents saved atomically, and the names of the kinds saved
// there (a whole file name, or an ending such as ".zvprofile").
struct SavedDocuments {
    QString folder;
    QStringList names;
};

namespace UndoLogs {

// The logs of the folder (not descending), newest first by creation-date text.
QList<LogFileRow> loadUserLogFiles(const QString& folder);
QList<RenameLogEntry> readLogFile(const QString& path);
// Number of entries of the file; a file with none is not a log.
int verifyLogFile(const QString& path);
// Whether undo would leave the log alone, and why (InUse, Damaged, Unreadable).
LogRefusal refusalFor(const QString& path);
bool isInUse(const QString& path);
// Logs "Error in deleteLogFile : ..." on failure; a log in use is never deleted.
bool deleteLog(const QString& path);

// Moves the items of the log back, the last rename first, then deletes the log
// or, when some real renames could not be undone, keeps just those in it.
UndoResult undoRenaming(const QString& path, ProgressSink& sink = NullProgressSink::instance());

// What killed runs and saves left behind, removed at start-up: the log's own
// temporary files and empty, unlocked files named like logs (a final name
// reserved, a "#" file created without its header) in the log folder, and
// the temporary files of atomic saves (AtomicFile's own names, nothing that
// only looks alike) of the named kinds, in the given folders. Only regular
// files; never a log. Answers the number of files removed.
int removeLeftoverFiles(const QString& logFolder, const QList<SavedDocuments>& saved);

// "2026-03-07 09:05:04 +0100"
QString dateText(const QDateTime& date);

} // namespace UndoLogs
