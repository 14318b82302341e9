/*
 * Cuts full paths at their last slash and fills an entry's location and name fields from two of
 * them.
 */
#include "engine/log/RenameLogEntry.h"

namespace RenameLog {

PathSplit splitPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QString(), path};
    // The root keeps its slash: "/a" gives "/" and "a", "/a/b" gives "/a" and "b".
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

} // namespace RenameLog

using Split = RenameLog::PathSplit;
using RenameLog::splitPath;

RenameLogEntry RenameLogEntry::fromPaths(const QString& source, const QString& target)
{
    RenameLogEntry e;
    const Split s = splitPath(source);
    const Split t = splitPath(target);
    e.srcLocation = s.folder;
    e.srcFilename = s.name;
    e.tarLocation = t.folder;
    e.tarFilename = t.name;
    return e;
}
