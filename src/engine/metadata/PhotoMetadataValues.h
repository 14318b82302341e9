#pragma once
// The values of the metadata catalogue's fields for one image. They are
// computed from that image's metadata alone and handed back to the caller; the
// shared catalogue never holds them, so no image's values can reach another
// image's name.
#include "engine/metadata/MediaMetadata.h"

#include <QHash>
#include <QString>
#include <optional>

namespace PhotoMetadataValues {

// The picture's date: "DateTimeOriginal" when present, else the TIFF "DateTime",
// read as local time. A text too short or malformed to be a date-time is no date.
std::optional<QDateTime> parseDateTaken(const PhotoMetadata& metadata);
// The same, parsed once per file and local zone (kept in the metadata's memo).
std::optional<QDateTime> dateTaken(const PhotoMetadata& metadata);
// Names the local zone the dates are read in.
QString localZoneKey();

// Readers of the XMP properties that no IPTC dictionary holds.
// xmpRights:Marked: "Copyrighted" for a value reading "true" in any letter case,
// "Public Domain" for any other value, "Unknown" when it is absent.
QString getCopyrightStatus(const std::optional<QString>& marked);
// xmpRights:WebStatement as it stands; "" when absent.
QString getCopyrightInfoURL(const std::optional<QString>& webStatement);
// photoshop:DateCreated formatted with the date (time) pattern; the text itself
// when it does not read as a date-time with a zone offset; "" when absent.
QString getDateCreated(const std::optional<QString>& dateCreated, const QString& dateFormat);
QString getTimeCreated(const std::optional<QString>& dateCreated, const QString& timeFormat);

// The value of one catalogue field (by its metadata code) for the image. "" for
// an image without IPTC data and for a field whose value the image lacks.
QString fieldValue(const QString& metadataCode, const PhotoMetadata& metadata, const QString& dateFormat,
                   const QString& timeFormat);

// The values of every catalogue field for the image, by tag code.
QHash<QString, QString> resetMetaDataList(const PhotoMetadata& metadata, const QString& dateFormat,
                                          const QString& timeFormat);

// The value of a mask tag that is not built in: a catalogue field gives its
// value for the image (custom flag off); any other tag in angle brackets is a
// custom tag and gives its inner text (flag on); anything else gives "".
// `metadata` null: the image was not read, catalogue fields are "".
QString getTagValue(const QString& tag, const PhotoMetadata* metadata, const QString& dateFormat,
                    const QString& timeFormat, bool* isCustomTag);

} // namespace PhotoMetadataValues
