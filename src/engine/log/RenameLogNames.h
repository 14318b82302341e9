#pragma once
// The names of the log files: "Log <start>-#.xml" while a run writes it,
// "Log <start>-<count>.xml" once it is complete.
#include <QDateTime>
#include <QString>

namespace RenameLog {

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

// The prefix of the log's own temporary files: never a log, removed when found.
inline constexpr char temporaryPrefix[] = ".zv-log-";

} // namespace RenameLog
