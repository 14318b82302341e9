#pragma once
// Writing the rename log: one XML file per apply run in the log folder, read back by
// undo. A run writes its log ahead: the file "Log <start>-#.xml" exists from
// the start of the run and receives each entry before the rename it records
// is made, so a run killed at any point leaves a log that undo can use. At the
// end the "#" file, complete, takes the name "Log <start>-<count>.xml", never
// over another file; while the run writes it, it is locked.
#include "engine/log/RenameLogEntry.h"
#include "engine/log/RenameLogFormat.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace RenameLog {

// Writes a complete log atomically (used when undo keeps the entries it could
// not restore): a temporary file in the folder, synced, then renamed over
// `path`. False with *error when any step, syncs included, failed.
bool write(const QString& path, const QString& type, const QList<RenameLogEntry>& entries, QString* error = nullptr);
// The same inside an open folder, by name: the folder may have moved.
bool writeAt(int dirFd, const QString& name, const QString& type, const QList<RenameLogEntry>& entries,
             QString* error = nullptr);

// A run holds a lock on its "#" file while it writes it (an open file
// description lock, or flock where the kernel has none); undo and deletion
// leave a locked log alone.
bool isLocked(int fd);

} // namespace RenameLog

// The log of one apply run, written ahead of its renames. The log folder is
// held open and every file of the log is made, renamed and removed relative to
// it, so the log stays whole when the run renames a folder that holds it. The
// "#" file is locked for as long as the run writes it.
class RenameLogWriter {
public:
    RenameLogWriter() = default;
    ~RenameLogWriter();
    RenameLogWriter(const RenameLogWriter&) = delete;
    RenameLogWriter& operator=(const RenameLogWriter&) = delete;

    // Creates the "#" file in `folder` (never over an existing file). False
    // when it could not be created; entries are then kept in memory only.
    bool create(const QString& folder, const QString& type, const QDateTime& start);
    bool isOnDisk() const { return m_fd >= 0; }
    // The current log: the "#" file while the run works, the final file after
    // finish(); where its folder stands now.
    QString path() const { return m_path; }

    // Before a rename: the entry reaches the "#" file (a write(2) per entry:
    // it survives a killed process; the file is synced at most once a second
    // and at the end, which bounds what a power cut can take). False when the
    // "#" file exists but the entry could not be written: the rename must not
    // be made then.
    bool recordAttempt(const RenameLogEntry& entry);
    QString journalError() const { return m_journalError; }
    // After the rename of the last recorded entry failed.
    void recordFailure(const QString& errorText);
    // The same, and the next attempt recorded in the same write: a run killed
    // between the two never leaves the failure without the move that follows
    // it. False as recordAttempt.
    bool recordFailureThen(const QString& errorText, const RenameLogEntry& next);
    // Takes the last recorded entry out again, when its rename was not
    // attempted after all and nothing was recorded since; false when it
    // could not be taken out (it then stays, to be marked failed).
    bool retractAttempt();

    int entryCount() const { return m_entries; }

    // Leaves the complete log as "Log <start>-<count>.xml" (never replacing
    // another file: a name taken by another log gets a variant), synced with
    // its folder: the "#" file itself takes that name, after a rewrite with
    // the error texts when attempts failed. At no point are there two logs of
    // the run to list. False when the final log could not be written or
    // synced; the "#" file is then kept complete so that the run can still be
    // undone, and path() says where the log stands.
    bool finish(int count, QString* errorText = nullptr);

private:
    bool appendToJournal(const QByteArray& bytes);
    bool appendWhole(const QByteArray& bytes); // all of it, or nothing of it in the "#" file
    bool completeJournal(QString& failure); // footer and sync, once
    void closeAll();
    QString folderNow() const;
    // Gives `from` the final name for the count, never replacing; "" on failure.
    QByteArray placeFinal(const QByteArray& from, int count, QString& failure);

    QString m_folder;
    QString m_type;
    QString m_path;
    QString m_stem;
    QByteArray m_name; // the "#" file's name
    int m_variant = 1;
    QString m_journalError;
    QByteArray m_body; // the entries, when there is no "#" file to hold them
    bool m_hadFailure = false;
    bool m_journalCreated = false;
    bool m_journalComplete = false;
    bool m_journalTorn = false; // part of a failed write could not be cut off again
    qint64 m_journalSize = 0; // bytes of the "#" file written whole
    RenameLogEntry m_lastEntry;
    qsizetype m_lastEntryAt = -1;
    qint64 m_lastEntryStart = -1; // where the last entry begins in the "#" file
    QByteArray m_xml; // the entry being written
    RenameLog::FolderXmlCache m_folderXml;
    int m_entries = 0;
    int m_dirFd = -1;
    int m_fd = -1;
    qint64 m_lastSyncMs = 0;
};
