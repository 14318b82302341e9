#include "engine/ImageProperties.h"

#include <QFile>
#include <QSet>

#include <exiv2/exiv2.hpp>

#include <sys/stat.h>

#include <mutex>

namespace {

// Formats Exiv2 0.27 reads metadata from (BMFF ones included when it is built with them).
const QSet<QString>& imageExtensions()
{
    static const QSet<QString> s = {
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("jpe"),  QStringLiteral("jfif"),
        QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("png"),  QStringLiteral("dng"),
        QStringLiteral("nef"),  QStringLiteral("nrw"),  QStringLiteral("cr2"),  QStringLiteral("crw"),
        QStringLiteral("orf"),  QStringLiteral("arw"),  QStringLiteral("srf"),  QStringLiteral("sr2"),
        QStringLiteral("raf"),  QStringLiteral("rw2"),  QStringLiteral("rwl"),  QStringLiteral("pef"),
        QStringLiteral("srw"),  QStringLiteral("mrw"),  QStringLiteral("x3f"),  QStringLiteral("3fr"),
        QStringLiteral("kdc"),  QStringLiteral("dcr"),  QStringLiteral("erf"),  QStringLiteral("mos"),
        QStringLiteral("webp"), QStringLiteral("psd"),  QStringLiteral("exv"),  QStringLiteral("exif"),
        QStringLiteral("gif"),  QStringLiteral("bmp"),  QStringLiteral("jp2"),  QStringLiteral("j2k"),
        QStringLiteral("jpx"),  QStringLiteral("tga"),  QStringLiteral("pgf"),  QStringLiteral("eps"),
#ifdef EXV_ENABLE_BMFF
        QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("avif"), QStringLiteral("cr3"),
#endif
    };
    return s;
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

bool ImageProperties::hasImageExtension(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot <= slash + 1) // no dot in the name, or only a leading one
        return false;
    return imageExtensions().contains(path.mid(dot + 1).toLower());
}

ImageProperties ImageProperties::read(const QString& path)
{
    ImageProperties p;
    if (path.isEmpty() || !hasImageExtension(path))
        return p;
    const QByteArray native = QFile::encodeName(path);
    // Only regular files (links followed): a FIFO or device would block or never end.
    struct stat st;
    if (::stat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return p;

    prepareExiv2();
    try {
        // A FileIo of our own, so that a name that looks like a URL is never fetched.
        Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(native.toStdString()));
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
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
