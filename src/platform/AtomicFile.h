#pragma once
// The one way documents are written: to a temporary file beside the target
// that replaces it only once every byte is on disk. A failed write leaves the
// old file as it was and says why. A save counts as done only once the file
// and its folder are synced: when the folder cannot be synced the new file is
// already in place but may not survive a crash, and the save still fails.
//
// The temporary file has a name of its own, ".<name>.zvsave-XXXXXX" (<name>
// the target's, shortened from the front when it would be too long; X a
// letter or digit), so that what a killed save left can be told from the
// user's files and removed.
#include <QByteArray>
#include <QString>

namespace AtomicFile {
bool write(const QString& path, const QByteArray& bytes, QString* error);

// Whether a file name has the shape of a temporary file of write(); if so,
// *target (when given) receives the part of the target's name it holds.
bool isTemporaryName(const QByteArray& name, QByteArray* target = nullptr);

// Fault seam for tests: a nonzero errno makes that sync fail as the system
// would. Process-wide; reset with Faults{}.
struct Faults {
    int fileSyncError = 0; // the sync of the written file, before it replaces the old one
    int folderSyncError = 0; // the sync of the folder, after the replacement
};
void setFaults(const Faults& faults);
} // namespace AtomicFile
