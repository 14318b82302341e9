#pragma once
// Whether the object at a path is the one a log entry recorded, and the
// folders a log records: undo moves back only what the run renamed.
#include "engine/log/RenameLogEntry.h"

#include <QByteArray>
#include <QString>

namespace RenameLog {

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

} // namespace RenameLog
