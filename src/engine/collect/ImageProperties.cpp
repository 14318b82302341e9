#include "engine/collect/ImageProperties.h"

#include "engine/collect/Exiv2Source.h"
#include "engine/collect/ImageHeader.h"

#include <QFile>

#include <exiv2/exiv2.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

namespace {

// Extensions of the formats Exiv2 0.27 reads metadata from (BMFF ones included
// when it is built with them), lower case.
constexpr std::string_view kImageExtensions[] = {
    "3fr",  "arw",  "bmp",
#ifdef EXV_ENABLE_BMFF
    "cr3",
#endif
    "cr2",  "crw",  "dcr",  "dng", "eps",  "erf", "exif", "exv", "gif",
#ifdef EXV_ENABLE_BMFF
    "avif", "heic", "heif",
#endif
    "j2k",  "jfif", "jp2",  "jpe", "jpeg", "jpg", "jpx",  "kdc", "mos", "mrw", "nef", "nrw",  "orf",  "pef",
    "pgf",  "png",  "psd",  "raf", "rw2",  "rwl", "sr2",  "srf", "srw", "tga", "tif", "tiff", "webp", "x3f",
};

// The longest extension in the table.
constexpr qsizetype kLongestExtension = 4;

// Up to four characters as one number, for a cheap lookup.
constexpr uint32_t packed(std::string_view ext)
{
    uint32_t v = 0;
    for (size_t i = 0; i < ext.size(); ++i)
        v |= uint32_t(uint8_t(ext[i])) << (8 * i);
    return v;
}

const std::vector<uint32_t>& imageExtensions()
{
    static const std::vector<uint32_t> sorted = [] {
        std::vector<uint32_t> v;
        for (const std::string_view e : kImageExtensions)
            v.push_back(packed(e));
        std::sort(v.begin(), v.end());
        return v;
    }();
    return sorted;
}

// The extension of the path's last component, lower-cased into `out`; false when
// there is none or it cannot be one of the table's (too long, not ASCII).
bool lowerExtension(const QString& path, char (&out)[kLongestExtension + 1], qsizetype* length)
{
    // The last "." within the last few characters, not behind a "/"; the name
    // must not begin with it.
    const qsizetype size = path.size();
    qsizetype dot = -1;
    for (qsizetype i = size - 1; i >= 0 && i >= size - 1 - kLongestExtension; --i) {
        const char16_t c = path.at(i).unicode();
        if (c == u'.') {
            dot = i;
            break;
        }
        if (c == u'/')
            return false;
    }
    if (dot <= 0 || path.at(dot - 1) == u'/')
        return false;
    const qsizetype n = size - dot - 1;
    if (n == 0)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = path.at(dot + 1 + i).unicode();
        if (c >= 0x80)
            return false;
        out[i] = char(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
    }
    *length = n;
    return true;
}

// Exiv2 texts may carry the NUL terminator of their EXIF field and padding blanks.
QString cleanText(const std::string& s)
{
    QString t = QString::fromUtf8(s.c_str()); // stops at the first NUL
    return t.trimmed();
}

const Exiv2::Exifdatum* findExif(const Exiv2::ExifData& exif, const char* key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end() || it->count() == 0)
        return nullptr;
    return &*it;
}

long positiveLong(const Exiv2::Exifdatum* d)
{
    if (!d)
        return 0;
    const long v = d->toLong(0);
    return v > 0 ? v : 0;
}

std::mutex g_faultsMutex;
ImageProperties::Faults g_faults; // under g_faultsMutex
std::atomic<bool> g_hasAfterHeader{false};

// Exiv2's XMP toolkit is not thread-safe on its own; it takes this lock when
// images are read on several threads at once (a background run and the main thread).
void xmpLock(void* data, bool lock)
{
    auto* m = static_cast<std::recursive_mutex*>(data);
    if (lock)
        m->lock();
    else
        m->unlock();
}

} // namespace

void ImageProperties::prepareExiv2()
{
    static std::once_flag once;
    static std::recursive_mutex xmpMutex;
    std::call_once(once, [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        Exiv2::XmpParser::initialize(xmpLock, &xmpMutex);
#ifdef EXV_ENABLE_BMFF
        Exiv2::enableBMFF(true);
#endif
    });
}

void ImageProperties::setFaults(const Faults& faults)
{
    const std::lock_guard lock(g_faultsMutex);
    g_faults = faults;
    g_hasAfterHeader.store(bool(faults.afterHeader), std::memory_order_release);
}

bool ImageProperties::hasImageExtension(const QString& path)
{
    char lower[kLongestExtension + 1];
    qsizetype n = 0;
    if (!lowerExtension(path, lower, &n))
        return false;
    const auto& table = imageExtensions();
    return std::binary_search(table.begin(), table.end(), packed(std::string_view(lower, size_t(n))));
}

ImageProperties ImageProperties::read(const QString& path)
{
    return read(path, false);
}

ImageProperties ImageProperties::read(const QString& path, bool noFollow)
{
    ImageProperties p;
    if (path.isEmpty() || !hasImageExtension(path))
        return p;
    const QByteArray native = QFile::encodeName(path);
    // Only regular files: a FIFO or device would block or never end, and a file
    // too short to start like an image is not opened at all.
    struct stat st;
    if ((noFollow ? ::lstat(native.constData(), &st) : ::stat(native.constData(), &st)) != 0 || !S_ISREG(st.st_mode)
        || st.st_size < ImageHeader::kShortest)
        return p;
    // The header tells whether Exiv2 can read the file; its own probes throw for
    // every file that is none of its formats. Opened without blocking and checked
    // again on the descriptor, in case something else took the file's place.
    char header[ImageHeader::kLength];
    ssize_t got = -1;
    const int fd
        = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (noFollow ? O_NOFOLLOW : 0));
    if (fd < 0)
        return p;
    // Kept open: the metadata is read from this very file, whatever the path leads to by then.
    const struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        got = ::pread(fd, header, sizeof header, 0);
    if (got <= 0)
        return p;
    char lower[kLongestExtension + 1];
    qsizetype n = 0;
    const bool tgaName = lowerExtension(path, lower, &n) && std::string_view(lower, size_t(n)) == "tga";
    if (!ImageHeader::isImage(QByteArrayView(header, got), tgaName))
        return p;
    if (g_hasAfterHeader.load(std::memory_order_acquire)) {
        std::function<void(const QString&)> hook;
        {
            const std::lock_guard lock(g_faultsMutex);
            hook = g_faults.afterHeader;
        }
        if (hook)
            hook(path);
    }

    prepareExiv2();
    try {
        Exiv2::DataBuf whole; // outlives the image that reads from it
        Exiv2::Image::AutoPtr image = Exiv2Source::open(fd, st, whole);
        if (image.get() == nullptr)
            return p;
        image->readMetadata();
        p.opened = true;
        long width = image->pixelWidth();
        long height = image->pixelHeight();
        const Exiv2::ExifData& exif = image->exifData();

        // Fields are set in this order; a failure part-way keeps those already read.
        if (const Exiv2::Exifdatum* d = findExif(exif, "Exif.Photo.DateTimeOriginal"))
            p.dateTaken = cleanText(d->toString());
        else if (const Exiv2::Exifdatum* d = findExif(exif, "Exif.Image.DateTime"))
            p.dateTaken = cleanText(d->toString());
        if (const Exiv2::Exifdatum* d = findExif(exif, "Exif.Image.Make"))
            p.make = cleanText(d->toString());
        if (const Exiv2::Exifdatum* d = findExif(exif, "Exif.Image.Model"))
            p.model = cleanText(d->toString());
        if (width <= 0 || height <= 0) {
            width = positiveLong(findExif(exif, "Exif.Photo.PixelXDimension"));
            height = positiveLong(findExif(exif, "Exif.Photo.PixelYDimension"));
        }
        if (width > 0 && height > 0) {
            p.width = width;
            p.height = height;
        }
    } catch (const Exiv2::AnyError&) {
    } catch (const std::exception&) {
    } catch (...) {
    }
    return p;
}
