#pragma once
// Undo from a rename log: listing the logs of the log folder, reading and
// checking a log, moving the items of a run back, deleting a log.
//
// Undo acts only on what the run made: entries with an error are skipped, the
// object at the new path must be the one the run renamed (device and inode,
// when the log holds them), nothing is ever replaced, and the entries that
// could not be restored stay in the log.
#include "engine/ProgressSink.h"
#include "engine/RenameLog.h"

#include <QList>
#include <QString>

struct LogFileRow {
    QString logFileName;  // name with extension
    QString dateCreated;  // "yyyy-MM-dd HH:mm:ss +hhmm"
    int filesCount = 0;   // the count in the name; for a "#" log, its number of entries
    bool unfinished = false; // a "#" log: the run did not end (killed) or is running
    QString path;
};

struct UndoResult {
    int entriesRead = 0;  // <file> entries in the log
    int restored = 0;     // items moved back
    int notRestored = 0;  // entriesRead - restored
    bool logDeleted = false;
    bool logKept = false; // the log was rewritten with the entries that could not be restored
};

namespace UndoLogs {

// The logs of the folder (not descending), newest first by creation-date text.
QList<LogFileRow> loadUserLogFiles(const QString& folder);
QList<RenameLogEntry> readLogFile(const QString& path);
// Number of entries of the file; a file with none is not a log.
int verifyLogFile(const QString& path);
bool deleteLog(const QString& path); // logs "Error in deleteLogFile : ..." on failure

// Moves the items of the log back, the last rename first, then deletes the log
// or, when some real renames could not be undone, keeps just those in it.
UndoResult undoRenaming(const QString& path, ProgressSink& sink = NullProgressSink::instance());

// "2026-03-07 09:05:04 +0100"
QString dateText(const QDateTime& date);

} // namespace UndoLogs
