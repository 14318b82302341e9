#pragma once
// The mask texts of the photo and audio methods, rebuilt from their field (tag)
// lists and separator options: the tag codes in order, with the separator
// between them when separator mode is set, except directly after a custom tag.
// The separator goes in as typed. Whatever changes the lists or the separator
// options (the mask editor, the audio mask buttons, the separator setters,
// loading a rule or a settings dictionary) calls the reset functions.
#include "engine/options/RenameOptions.h"

#include <QString>
#include <QStringList>

namespace MaskText {

// The text rebuilt from photoMetaDataList (resp. id3RenamingTagsList).
QString photoMask(const RenameOptions& options);
QString id3Mask(const RenameOptions& options);

// Store the rebuilt text in photoRenamingMask (resp. id3RenamingMask); whether a
// mask is set is then simply whether that text is non-empty.
void resetPhotoMask(RenameOptions& options);
void resetID3Mask(RenameOptions& options);

// The eight tags the audio method fills in, in the order it replaces them.
const QStringList& knownAudioTags();

} // namespace MaskText
