#pragma once
// Tells from the first bytes of a file whether it can be an image Exiv2 reads
// metadata from, so that only such files are handed to Exiv2: its own format
// probes throw for every short or foreign file, which costs far more than
// listing it.
#include <QByteArrayView>

namespace ImageHeader {

// Bytes to read from the start of a file for isImage.
constexpr qsizetype kLength = 32;
// No image format starts with fewer bytes: a shorter file is never opened.
constexpr long long kShortest = 2;

// Whether the header (the file's first bytes, fewer when the file is shorter)
// starts like one of the formats Exiv2 reads. TGA files have no signature at
// their start: `tgaName` says the name is one, and then any header will do.
bool isImage(QByteArrayView header, bool tgaName = false);

} // namespace ImageHeader
