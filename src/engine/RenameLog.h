#pragma once
// The rename log: one XML file per apply run in the log folder, read back by
// undo. A run writes its log ahead: the file "Log <start>-#.xml" exists from
// the start of the run and receives each entry before the rename it records
// is made, so a run killed at any point leaves a log that undo can use. At the
// end the "#" file, complete, takes the name "Log <start>-<count>.xml", never
// over another file; while the run writes it, it is locked.
//
// Document: <files appversion=".." type="FILES|FOLDERS"> with one
// <file srclocation tarlocation srcfilename tarfilename error device inode/>
// per attempted rename, in order. Names are written in display form (":" as
// "/"); folders as they are. device/inode (and birth, where the file system
// keeps a birth time) identify the renamed object; older readers ignore them. Characters XML cannot hold are written as
// U+FFFD, with the exact text percent-encoded in an extra "...raw" attribute.
#include "platform/SafeRename.h"
#include "platform/SystemFiles.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

struct RenameLogEntry {
    // All in file-system form.
    QString srcLocation;
    QString tarLocation;
    QString srcFilename;
    QString tarFilename;
    std::optional<QString> error; // absent attribute: nullopt
    SafeRename::FileIdentity identity; // invalid when the log does not hold it
    // Birth time in nanoseconds where the file system keeps one: an inode
    // number freed by a deletion can be given to a new file at once.
    std::optional<qint64> birth;
    bool complete = true; // all four location and name attributes were present

    // A recorded folder "/" gives "/name".
    QString oldPath() const { return SystemFiles::joinPath(srcLocation, srcFilename); }
    QString newPath() const { return SystemFiles::joinPath(tarLocation, tarFilename); }
    bool failed() const { return error.has_value() && !error->isEmpty(); }

    // From two full paths.
    static RenameLogEntry fromPaths(const QString& source, const QString& target);
};

namespace RenameLog {

// A path's folder ("/" at the root, "" for a bare name) and its last component.
struct PathSplit {
    QString folder;
    QString name;
};
PathSplit splitPath(const QString& path);

inline const QString TypeFiles = QStringLiteral("FILES");
inline const QString TypeFolders = QStringLiteral("FOLDERS");

// Fills the entry's identity (and birth time) from the object at `path` (a
// link itself); *type, when given, receives its S_IFMT bits. 0, or the errno
// when nothing can be read there.
int stampIdentity(RenameLogEntry& entry, const QString& path, unsigned* type = nullptr);
// What is at `path`: nothing, the object the entry recorded (or, for an entry
// without identity, any object), or another object. One statx. On an overlay
// mount a rename copies a lower file up, which gives it a new birth time while
// device and inode stay: there the birth time is not compared.
enum class ObjectCheck { Missing, Recorded, Other };
ObjectCheck checkRecordedObject(const RenameLogEntry& entry, const QString& path);
// The same two for a name inside an open folder (`folder` is its path, for
// the overlay test's seam).
int stampIdentityAt(RenameLogEntry& entry, int dirFd, const QByteArray& name, unsigned* type = nullptr);
ObjectCheck checkRecordedObjectAt(const RenameLogEntry& entry, int dirFd, const QByteArray& name,
                                  const QString& folder);

// A folder as a run records it and undo accepts it: absolute and normalised
// ("/" alone, or "/a/b" without empty, "." or ".." parts).
bool isRecordedFolder(const QString& folder);
// The item's folder as the log records it: `folder` itself when it is in that
// form, else where it leads (an item handed in as "/a//b/c", "/a/./b/c" or
// "/a/../b/c" is renamed all the same, and must be undone all the same).
QString recordedFolder(const QString& folder);

// "Log dd-MM-yyyy HH-mm-ss" for the local time `start`.
QString logStem(const QDateTime& start);
// stem + "-" + last + ".xml"; a variant above 1 sets the name apart from a
// taken one: "Log dd-MM-yyyy HH-mm-ss (2)-12.xml" (still six "-" parts).
QString logFileName(const QString& stem, int variant, const QString& last);
// "Log dd-MM-yyyy HH-mm-ss-#.xml" for the local time `start`.
QString getNewLogFileName(const QDateTime& start);
// The name with its "#" (the last "-" part) replaced by the count.
QString finalLogFileName(const QString& placeholderName, int count);
// Whether the file name has the shape of a log: extension "xml" in any case,
// six "-" separated parts; *count receives the last part as a number and
// *unfinished whether it is the "#" placeholder.
bool isLogFileName(const QString& fileName, int* count = nullptr, bool* unfinished = nullptr);

// One <file> element (with its line end), as written in the log.
QByteArray entryXml(const RenameLogEntry& entry);
// The folder attributes last written, kept for the entries that follow in the same folder.
struct FolderXmlCache {
    QString folder;
    QByteArray xml;
};
void appendEntryXml(QByteArray& out, const RenameLogEntry& entry, FolderXmlCache* folders = nullptr);
QByteArray headerXml(const QString& type);
QByteArray footerXml();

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

// Writes a complete log atomically (used when undo keeps the entries it could
// not restore): a temporary file in the folder, synced, then renamed over
// `path`. False with *error when any step, syncs included, failed.
bool write(const QString& path, const QString& type, const QList<RenameLogEntry>& entries, QString* error = nullptr);
// The same inside an open folder, by name: the folder may have moved.
bool writeAt(int dirFd, const QString& name, const QString& type, const QList<RenameLogEntry>& entries,
             QString* error = nullptr);

// The prefix of the log's own temporary files: never a log, removed when found.
inline constexpr char temporaryPrefix[] = ".zv-log-";

// A run holds a lock on its "#" file while it writes it (an open file
// description lock, or flock where the kernel has none); undo and deletion
// leave a locked log alone.
bool isLocked(int fd);

// A regular file of the folder (links followed), opened read-only without
// blocking; -1 for anything else.
int openRegularAt(int dirFd, const QByteArray& name);

// Test seam: the steps of a run's log where a kill or a failed sync matters.
// Process-wide; reset with Faults{}.
enum class Step {
    EntryWritten, // an entry reached the "#" file; its rename is still to come
    FinalWritten, // the complete log is in a temporary file
    HashReplaced, // the "#" file holds the complete log
    FinalReserved, // the final name is taken by an empty file (no RENAME_NOREPLACE)
    FinalPlaced, // the log carries its final name
};
struct Faults {
    std::function<void(Step step, int entries)> at;
    bool failFileSync = false; // fsync/fdatasync of the final log answers EIO
    bool failFolderSync = false; // fsync of the log folder answers EIO
    // Replaces the overlay test (statfs) of the identity check; answers for a folder.
    std::function<bool(const QString& folder)> isOverlay;
    bool xmlReaderOnly = false; // every log is read by the XML reader, also one in the writer's own form
};
void setFaults(const Faults& faults);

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
