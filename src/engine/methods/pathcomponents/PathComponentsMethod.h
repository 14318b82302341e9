#pragma once
// The path-components method (tab 8): the names of the folders that hold the
// item, joined and placed in the name.
#include "engine/FileSystemItem.h"
#include "engine/options/RenameOptions.h"
#include "engine/preview/TransformFrame.h"

#include <QString>

class RenameMethod;

struct PathComponentsOptions {
    int pathComponentsLevelNo = 1; // how many folders, innermost first; out of range: all
    TransformFrame::TextPlacement at{};
    QString pathComponentsSeparator{};
    QString pathComponentsPrefix{};
    QString pathComponentsSuffix{};

    static PathComponentsOptions from(const RenameOptions& options);
};

namespace Transforms {
bool renameByPathComponents(FileSystemItem& item, const PathComponentsOptions& options, QString& error);
} // namespace Transforms

const RenameMethod& pathComponentsMethod();
