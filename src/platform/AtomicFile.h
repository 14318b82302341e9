#pragma once
// The one way documents are written: to a temporary file beside the target
// that replaces it only once every byte is on disk. A failed write leaves the
// old file as it was and says why. A save counts as done only once the file
// and its folder are synced: when the folder cannot be synced the new file is
// already in place but may not survive a crash, and the save still fails.
#include <QByteArray>
#include <QString>

namespace AtomicFile {
bool write(const QString& path, const QByteArray& bytes, QString* error);

// Fault seam for tests: a nonzero errno makes that sync fail as the system
// would. Process-wide; reset with Faults{}.
struct Faults {
    int fileSyncError = 0;   // the sync of the written file, before it replaces the old one
    int folderSyncError = 0; // the sync of the folder, after the replacement
};
void setFaults(const Faults& faults);
} // namespace AtomicFile
