#pragma once
// One entry of a rename log: the move of one item, from its folder and name to
// its new folder and name, with the identity of the object it moved.
#include "platform/SafeRename.h"
#include "platform/SystemFiles.h"

#include <QString>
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

} // namespace RenameLog
