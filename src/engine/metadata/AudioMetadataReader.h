#pragma once
// Reads the eight audio values of the audio-tag method (artists, year, genre,
// title, album, comment, track number, composers) through TagLib: ID3 tags of
// MPEG audio, the item list of MPEG-4 audio, and whatever else TagLib knows.
//
// Only regular files are read (see RegularFile); a file TagLib cannot read
// gives an empty AudioMetadata (opened false). Never throws.
#include "engine/metadata/MediaMetadata.h"

#include <QString>

namespace AudioMetadataReader {
AudioMetadata read(const QString& path);
}
