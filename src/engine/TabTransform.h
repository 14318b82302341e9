#pragma once
// Dispatch from the selected tab to its transform, with the options passed to
// it, and the running state one pass keeps between items.
#include "engine/FileSystemItem.h"
#include "engine/RenameOptions.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

class MetadataCache; // photo and audio metadata read once per file

struct TransformPassState {
    int64_t numericCounter = 0;
    QString alphabeticCounter;
    int64_t photoSequence = 1;
    QString currentFolder;
    QDateTime now; // "now" of the whole pass
    MetadataCache* metadataCache = nullptr; // may be null: metadata is then read uncached

    // Counters back to their start values (start of a pass, a new folder in per-folder mode).
    void resetCounters(const RenameOptions& options);
};

// Calls the transform of options.selectedTab for the item. nullopt when the
// tab has no transform to call (tab 9; tab 0 with neither counter kind);
// otherwise the transform's result.
std::optional<bool> applyTabTransform(FileSystemItem& item, const RenameOptions& options, TransformPassState& state,
                                      QString& error);

// Whether the pass processes the list in the per-folder order.
bool isPerFolderMode(const RenameOptions& options);
