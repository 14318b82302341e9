#pragma once
// Entry points of the audio-tag (tab 6) and photo-metadata (tab 7) methods for
// the tab dispatch: they pass the options of their tab to the transforms.
#include "engine/TabTransform.h"

namespace MetadataTransforms {
bool applyAudioTab(FileSystemItem& item, const RenameOptions& options, TransformPassState& state,
                   QString& error);
bool applyPhotoTab(FileSystemItem& item, const RenameOptions& options, TransformPassState& state,
                   QString& error);
} // namespace MetadataTransforms
