#pragma once
// Dispatch from the selected tab to its transform, with the options passed to
// it, and the running state one pass keeps between items.
#include "engine/FileSystemItem.h"
#include "engine/RenameOptions.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class MetadataCache; // photo and audio metadata read once per file
class PreparedTransform;

struct TransformPassState {
    int64_t numericCounter = 0;
    QString alphabeticCounter;
    int64_t photoSequence = 1;
    QString currentFolder;
    QDateTime now; // "now" of the whole pass
    MetadataCache* metadataCache = nullptr; // may be null: metadata is then read uncached
    // The transform of the pass's tab with its options read once (see
    // prepareTabTransform); null when that tab has nothing to call.
    std::shared_ptr<const PreparedTransform> transform;
    const RenameOptions* transformOptions = nullptr; // the options it was prepared with

    // Counters back to their start values (start of a pass, a new folder in per-folder mode).
    void resetCounters(const RenameOptions& options);
};

// A method's transform with its options read once, called for every item of a pass.
class PreparedTransform {
public:
    virtual ~PreparedTransform() = default;
    virtual std::optional<bool> apply(FileSystemItem& item, TransformPassState& state, QString& error) const = 0;
};

// Prepares the transform of options.selectedTab once for a pass: applyTabTransform
// then uses it for these options (the same object, unchanged during the pass).
void prepareTabTransform(TransformPassState& state, const RenameOptions& options);

// Calls the transform of options.selectedTab for the item. nullopt when the
// tab has no transform to call (tab 9; tab 0 with neither counter kind);
// otherwise the transform's result.
std::optional<bool> applyTabTransform(FileSystemItem& item, const RenameOptions& options, TransformPassState& state,
                                      QString& error);

// Whether the pass processes the list in the per-folder order.
bool isPerFolderMode(const RenameOptions& options);
