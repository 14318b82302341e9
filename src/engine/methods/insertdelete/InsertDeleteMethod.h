#pragma once
// The insert/delete method (tab 1): a text inserted at a place in the name, or
// characters deleted from a position.
#include "engine/FileSystemItem.h"
#include "engine/options/RenameOptions.h"
#include "engine/preview/TransformFrame.h"

#include <QString>

class RenameMethod;

struct InsertDeleteOptions {
    // Insert.
    QString insertText{};
    TransformFrame::TextPlacement at{};
    // Delete.
    bool deleteFromBackward = false;
    int fromCharacterPosition = 1;
    int numberOfCharacters = 1;

    static InsertDeleteOptions from(const RenameOptions& options);
};

namespace Transforms {
bool renameByInsert(FileSystemItem& item, const InsertDeleteOptions& options, QString& error);
bool renameByDelete(FileSystemItem& item, const InsertDeleteOptions& options, QString& error);
} // namespace Transforms

const RenameMethod& insertDeleteMethod();
