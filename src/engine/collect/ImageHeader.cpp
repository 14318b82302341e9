#include "engine/collect/ImageHeader.h"

#include <exiv2/exv_conf.h>

#include <cstring>

namespace {

struct Magic {
    qsizetype offset;
    const char* bytes;
    qsizetype length;
};

#define ZV_MAGIC(offset, text)                                                                                         \
    Magic                                                                                                              \
    {                                                                                                                  \
        offset, text, qsizetype(sizeof(text) - 1)                                                                      \
    }

// The signatures Exiv2 looks for, each as few bytes as tell the format apart;
// a file that passes is still only a candidate, Exiv2 has the last word.
constexpr Magic kMagics[] = {
    ZV_MAGIC(0, "\xff\xd8"), // JPEG
    ZV_MAGIC(0,
             "\xff\x01"
             "Exiv2"), // Exiv2 sidecar
    ZV_MAGIC(0, "II*\0"), // TIFF and the raws built on it (DNG, NEF, CR2, ARW, PEF, ...)
    ZV_MAGIC(0, "MM\0*"),
    ZV_MAGIC(0, "IIRO"), // Olympus
    ZV_MAGIC(0, "IIRS"),
    ZV_MAGIC(0, "MMOR"),
    ZV_MAGIC(0, "IIU\0"), // Panasonic
    ZV_MAGIC(6, "HEAPCCDR"), // Canon CRW (after "II" or "MM" and the header length)
    ZV_MAGIC(0, "\0MRM"), // Minolta
    ZV_MAGIC(0, "FUJIFILM"), // Fuji
    ZV_MAGIC(0, "\x89PNG\r\n\x1a\n"),
    ZV_MAGIC(8, "WEBP"), // after "RIFF" and the size
    ZV_MAGIC(0, "GIF87a"),
    ZV_MAGIC(0, "GIF89a"),
    ZV_MAGIC(0, "BM"),
    ZV_MAGIC(0, "8BPS"), // Photoshop
    ZV_MAGIC(0,
             "\0\0\0\x0c"
             "jP  \r\n\x87\n"), // JPEG 2000
    ZV_MAGIC(0, "PGF"),
    ZV_MAGIC(0, "%!PS-Adobe-"), // EPS, as text or behind a DOS header
    ZV_MAGIC(0, "\xc5\xd0\xd3\xc6"),
#if defined(EXV_ENABLE_BMFF) || defined(EXV_ENABLE_VIDEO)
    ZV_MAGIC(4, "ftyp"), // HEIF, AVIF, CR3; QuickTime
#endif
#ifdef EXV_ENABLE_VIDEO
    // Exiv2 reads videos too, whatever their names say.
    ZV_MAGIC(0, "RIFF"),
    ZV_MAGIC(0, "\x1a\x45\xdf\xa3"), // Matroska
    ZV_MAGIC(0, "\x30\x26\xb2\x75\x8e\x66\xcf\x11\xa6\xd9\x00\xaa\x00\x62\xce\x6c"), // ASF
    ZV_MAGIC(4, "moov"),
    ZV_MAGIC(4, "mdat"),
    ZV_MAGIC(4, "free"),
    ZV_MAGIC(4, "wide"),
    ZV_MAGIC(4, "skip"),
    ZV_MAGIC(4, "pnot"),
    ZV_MAGIC(4, "junk"),
    ZV_MAGIC(4, "uuid"),
    ZV_MAGIC(4, "PICT"),
#endif
};

#undef ZV_MAGIC

bool at(QByteArrayView header, qsizetype offset, const char* bytes, qsizetype length)
{
    return header.size() >= offset + length && std::memcmp(header.data() + offset, bytes, size_t(length)) == 0;
}

// An XMP sidecar: the packet, or an XML document, after an optional byte order mark.
bool isXmp(QByteArrayView header)
{
    if (at(header, 0, "\xef\xbb\xbf", 3))
        header = header.sliced(3);
    return at(header, 0, "<?xpacket", 9) || at(header, 0, "<x:xmpmeta", 10) || at(header, 0, "<?xml", 5);
}

} // namespace

namespace ImageHeader {

bool isImage(QByteArrayView header, bool tgaName)
{
    if (header.size() < kShortest)
        return false;
    if (tgaName)
        return true;
    for (const Magic& m : kMagics) {
        if (at(header, m.offset, m.bytes, m.length))
            return true;
    }
    return isXmp(header);
}

} // namespace ImageHeader
