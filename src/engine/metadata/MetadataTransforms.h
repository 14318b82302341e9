#pragma once
// What the audio-tag (tab 6) and photo-metadata (tab 7) methods share.
//
// Their transforms follow the shared transform frame (TransformFrame.h). They
// read a file's metadata at most once per call, through the metadata cache when
// there is one; a file that cannot be read gives empty values, never a failure.
// Every value that reaches a name is free of control characters, and a "/" in
// it becomes ":".
#include "engine/FileSystemItem.h"
#include "engine/options/RenameOptions.h"
#include "engine/preview/TabTransform.h"

#include <QString>
#include <QStringList>

namespace MetadataTransforms {

// Renamed by the method: the list holds ".EXT" in upper case, and there is a mask.
bool isAccepted(const QString& extension, const QString& mask, const QStringList& allowedExtensions);
// Every ":" of the text replaced when `enabled`.
QString replaceColons(QString text, bool enabled, const QString& replacement);

} // namespace MetadataTransforms
