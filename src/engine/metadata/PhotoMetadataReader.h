#pragma once
// Reads what the photo method needs from an image file, through Exiv2, in one
// open: top-level pixel size, the EXIF and TIFF entries, the IPTC properties (IIM
// record first, IPTC Core XMP where the record lacks a value) and the few XMP
// properties no IPTC dictionary holds. XMP values come from Exiv2's parsed XMP,
// so attribute and element serialisations read alike; from a packet it cannot
// parse, those few properties are read from the packet's text instead.
//
// Only regular files are read (see RegularFile); a file that is not a readable
// image gives an empty PhotoMetadata (opened false). Never throws.
#include "engine/metadata/MediaMetadata.h"

#include <QString>

namespace PhotoMetadataReader {
PhotoMetadata read(const QString& path);
}
