#pragma once
// Test seam: the steps of a run's log where a kill or a failed sync matters.
#include <QString>
#include <functional>

namespace RenameLog {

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
// Process-wide; reset with Faults{}.
void setFaults(const Faults& faults);

// What the seam holds now (nothing set: every field empty).
Faults currentFaults();

} // namespace RenameLog
