#pragma once
// The rename log: one XML file per apply run in the log folder, read back by
// undo. A run writes its log ahead: the file "Log <start>-#.xml" exists from
// the start of the run and receives each entry before the rename it records
// is made, so a run killed at any point leaves a log that undo can use. At the
// end the complete log is written under "Log <start>-<count>.xml", never over
// another file, and the "#" file is removed.
//
// Document: <files appversion=".." type="FILES|FOLDERS"> with one
// <file srclocation tarlocation srcfilename tarfilename error device inode/>
// per attempted rename, in order. Names are written in display form (":" as
// "/"); folders as they are. device/inode (and birth, where the file system
// keeps a birth time) identify the renamed object; older readers ignore them. Characters XML cannot hold are written as U+FFFD, with
// the exact text percent-encoded in an extra "...raw" attribute.
#include "platform/SafeRename.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct RenameLogEntry {
    // All in file-system form.
    QString srcLocation;
    QString tarLocation;
    QString srcFilename;
    QString tarFilename;
    std::optional<QString> error;      // absent attribute: nullopt
    SafeRename::FileIdentity identity; // invalid when the log does not hold it
    // Birth time in nanoseconds where the file system keeps one: an inode
    // number freed by a deletion can be given to a new file at once.
    std::optional<qint64> birth;
    bool complete = true;              // all four location and name attributes were present

    QString oldPath() const { return srcLocation + QLatin1Char('/') + srcFilename; }
    QString newPath() const { return tarLocation + QLatin1Char('/') + tarFilename; }
    bool failed() const { return error.has_value() && !error->isEmpty(); }

    // From two full paths.
    static RenameLogEntry fromPaths(const QString& source, const QString& target);
};

namespace RenameLog {

inline const QString TypeFiles = QStringLiteral("FILES");
inline const QString TypeFolders = QStringLiteral("FOLDERS");

// Fills the entry's identity (and birth time) from the object at `path`.
void stampIdentity(RenameLogEntry& entry, const QString& path);
// What is at `path`: nothing, the object the entry recorded (or, for an entry
// without identity, any object), or another object. One statx.
enum class ObjectCheck { Missing, Recorded, Other };
ObjectCheck checkRecordedObject(const RenameLogEntry& entry, const QString& path);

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
QByteArray headerXml(const QString& type);
QByteArray footerXml();

struct ReadResult {
    QList<RenameLogEntry> entries; // the <file> children of the root, in document order
    bool readable = false;         // a root element was found
    QString type;
};
// Lenient: a log cut short (a run that was killed) gives the entries written
// before the cut; damaged markup ends the reading there.
ReadResult read(const QString& path);

// Writes a complete log atomically (used when undo keeps the entries it could
// not restore). Replaces `path`.
bool write(const QString& path, const QString& type, const QList<RenameLogEntry>& entries);

} // namespace RenameLog

// The log of one apply run, written ahead of its renames.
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
    // The current log: the "#" file while the run works, the final file after finish().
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

    int entryCount() const { return m_entries; }

    // Leaves the complete log as "Log <start>-<count>.xml" (never replacing a
    // file: a name taken by another log gets a variant), synced: the "#" file
    // itself takes that name, or, when attempts failed, a new file written
    // with their error texts replaces it. False when the final log could not be written; the
    // "#" file is then completed and kept so that the run can still be undone.
    bool finish(int count, QString* errorText = nullptr);

private:
    bool appendToJournal(const QByteArray& bytes);
    void closeJournal();
    bool completeJournal(); // footer, sync, close
    // Moves `from` to the final name for the count, never replacing; "" on failure.
    QString placeFinal(const QString& from, int count, QString& failure);

    QString m_folder;
    QString m_type;
    QString m_path;
    QString m_stem;
    int m_variant = 1;
    QString m_journalError;
    QByteArray m_body;        // the entries, when there is no "#" file to hold them
    bool m_hadFailure = false;
    bool m_journalCreated = false;
    RenameLogEntry m_lastEntry;
    qsizetype m_lastEntryAt = -1;
    int m_entries = 0;
    int m_fd = -1;
    qint64 m_lastSyncMs = 0;
};
