#pragma once
// Reading a rename log back for undo: a fast reader for the log as this
// program writes it, and an XML reader for everything else, which agree.
#include "engine/log/RenameLogEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace RenameLog {

struct ReadResult {
    QList<RenameLogEntry> entries; // the <file> children of the root, in document order
    bool readable = false; // a root element was found
    QString root; // its name: "files" in every rename log
    // Broken markup before the end of the file: what follows the damage is
    // unknown, so the log as a whole cannot be trusted. A file that merely ends
    // early (a killed run's "#" log) is not damaged.
    bool damaged = false;
    QString type;
};
// Lenient about a log cut short (a run that was killed): the entries written
// before the cut. Opens only a regular file, never blocking (a FIFO named like
// a log is no log).
ReadResult read(const QString& path);
// From the start of an open log.
ReadResult readFd(int fd);

// A regular file of the folder (links followed), opened read-only without
// blocking; -1 for anything else.
int openRegularAt(int dirFd, const QByteArray& name);

} // namespace RenameLog
