#pragma once
// The metadata the photo benchmarks write into each generated image.
#include <exiv2/exiv2.hpp>

#include <string>

namespace Bench {

inline void fillPhoto(Exiv2::Image& image, int i)
{
    image.exifData()["Exif.Photo.DateTimeOriginal"] = "2010:05:17 13:45:10";
    image.exifData()["Exif.Image.Make"] = "Canon";
    image.exifData()["Exif.Image.Model"] = ("Model " + std::to_string(i % 7)).c_str();
    Exiv2::StringValue k1("sea"), k2("sun");
    image.iptcData().add(Exiv2::IptcKey("Iptc.Application2.Keywords"), &k1);
    image.iptcData().add(Exiv2::IptcKey("Iptc.Application2.Keywords"), &k2);
    image.xmpData()["Xmp.xmpRights.Marked"] = "True";
    image.xmpData()["Xmp.photoshop.City"] = "Berlin";
}

} // namespace Bench
