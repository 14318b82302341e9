#pragma once
// The running state one pass keeps between items, and a method's transform
// made ready for a pass.
#include "engine/FileSystemItem.h"
#include "engine/options/RenameOptions.h"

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
};

// A method's transform with its options read once, called for every item of a pass.
class PreparedTransform {
public:
    virtual ~PreparedTransform() = default;
    virtual std::optional<bool> apply(FileSystemItem& item, TransformPassState& state, QString& error) const = 0;
};
