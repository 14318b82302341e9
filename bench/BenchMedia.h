#pragma once
// The media the photo and audio benchmarks make for themselves, of the size a
// user's files have: camera photos of 2048x1536 pixels with a thumbnail,
// EXIF, IPTC and XMP, and half-minute MPEG audio files with ID3v2 and ID3v1
// tags and a cover picture.
#include "../tests/engine/test_metadata_fixtures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <exiv2/exiv2.hpp>
#include <taglib/attachedpictureframe.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <cstdint>
#include <string>

namespace Bench {

// A picture that compresses as a photo does: gradients under fine noise.
inline QByteArray jpegOfSize(int width, int height, int quality)
{
    QImage image(width, height, QImage::Format_RGB32);
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 28) - 8;
            line[x] = qRgb(qBound(0, x * 255 / width + noise, 255), qBound(0, y * 255 / height + noise, 255),
                           qBound(0, 128 + noise * 2, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// The camera's picture, encoded once for every photo.
inline const QByteArray& cameraJpeg()
{
    static const QByteArray bytes = jpegOfSize(2048, 1536, 90);
    return bytes;
}

inline void fillPhoto(Exiv2::Image& image, int i)
{
    Exiv2::ExifData& exif = image.exifData();
    exif["Exif.Image.Make"] = "Canon";
    exif["Exif.Image.Model"] = ("Model " + std::to_string(i % 7)).c_str();
    exif["Exif.Image.Orientation"] = uint16_t(1);
    exif["Exif.Image.DateTime"] = "2010:05:17 13:45:10";
    exif["Exif.Image.Artist"] = "A. Photographer";
    exif["Exif.Photo.DateTimeOriginal"] = "2010:05:17 13:45:10";
    exif["Exif.Photo.DateTimeDigitized"] = "2010:05:17 13:45:10";
    exif["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
    exif["Exif.Photo.FNumber"] = Exiv2::URational(56, 10);
    exif["Exif.Photo.ISOSpeedRatings"] = uint16_t(200);
    exif["Exif.Photo.FocalLength"] = Exiv2::URational(50, 1);
    exif["Exif.Photo.PixelXDimension"] = uint32_t(2048);
    exif["Exif.Photo.PixelYDimension"] = uint32_t(1536);
    static const QByteArray thumbnail = jpegOfSize(160, 120, 80);
    Exiv2::ExifThumb(exif).setJpegThumbnail(reinterpret_cast<const Exiv2::byte*>(thumbnail.constData()),
                                            long(thumbnail.size()));
    Exiv2::StringValue k1("sea"), k2("sun");
    image.iptcData().add(Exiv2::IptcKey("Iptc.Application2.Keywords"), &k1);
    image.iptcData().add(Exiv2::IptcKey("Iptc.Application2.Keywords"), &k2);
    image.iptcData()["Iptc.Application2.City"] = "Berlin";
    image.iptcData()["Iptc.Application2.Byline"] = "A. Photographer";
    image.xmpData()["Xmp.xmpRights.Marked"] = "True";
    image.xmpData()["Xmp.photoshop.City"] = "Berlin";
    image.xmpData()["Xmp.dc.title"] = ("lang=\"x-default\" Beach " + std::to_string(i)).c_str();
}

// One camera photo at `path`: the picture, then its metadata written by Exiv2.
inline bool writeCameraPhoto(const std::string& path, int i)
{
    if (!metadatatest::writeBytes(QString::fromStdString(path), cameraJpeg()))
        return false;
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path);
        image->readMetadata();
        fillPhoto(*image, i);
        image->writeMetadata();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// One tagged song at `path`: 30 s of 128 kbit/s frames, tagged by TagLib.
inline bool writeTaggedSong(const std::string& path, int i)
{
    if (!metadatatest::writeBytes(QString::fromStdString(path), metadatatest::silentMp3Frames(30 * 44100 / 1152)))
        return false;
    TagLib::MPEG::File f(path.c_str());
    if (!f.isValid())
        return false;
    TagLib::ID3v2::Tag* tag = f.ID3v2Tag(true);
    tag->setArtist("Artist");
    tag->setAlbum("Album");
    tag->setTitle(TagLib::String("Title ") + TagLib::String::number(i));
    tag->setYear(2010);
    tag->setTrack(unsigned(i % 20 + 1));
    tag->setGenre("Pop");
    static const QByteArray cover = jpegOfSize(500, 500, 85);
    auto* picture = new TagLib::ID3v2::AttachedPictureFrame;
    picture->setMimeType("image/jpeg");
    picture->setType(TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    picture->setPicture(TagLib::ByteVector(cover.constData(), unsigned(cover.size())));
    tag->addFrame(picture);
    f.ID3v1Tag(true);
    return f.save(TagLib::MPEG::File::AllTags, TagLib::File::StripOthers, TagLib::ID3v2::v4, TagLib::File::Duplicate);
}

} // namespace Bench
