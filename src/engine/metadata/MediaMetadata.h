#pragma once
// What the photo and audio methods read from a file, as plain values. Texts are
// already cleaned of control characters (NUL included): they end up in names.
#include <QDateTime>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <mutex>
#include <optional>

struct PhotoMetadata {
    bool opened = false; // the file could be read as an image

    // Top-level pixel size of the image; "" when unknown.
    QString pixelWidth;
    QString pixelHeight;

    // EXIF ("{Exif}") and TIFF ("{TIFF}") entries; nullopt when absent.
    std::optional<QString> dateTimeOriginal;
    std::optional<QString> pixelXDimension;
    std::optional<QString> pixelYDimension;
    std::optional<QString> userComment;
    std::optional<QString> make;
    std::optional<QString> model;
    std::optional<QString> dateTime;

    // The picture's date, parsed on first use and kept with the values (the
    // parse costs a tenth of the file's read); shared by copies. Set by the reader.
    struct DateMemo {
        std::mutex mutex;
        bool parsed = false;
        QString zone; // the local zone the date was read in
        std::optional<QDateTime> taken;
    };
    std::shared_ptr<DateMemo> dateMemo;

    // The IPTC properties under their conventional names ("ObjectName",
    // "Keywords", "CreatorContactInfo" ...): QString, QStringList, or a QVariantMap
    // of QStrings for the nested contact record. Taken from the IIM record, with
    // the IPTC Core XMP properties where the record lacks a value. nullopt when
    // the image holds no IPTC data at all.
    std::optional<QVariantMap> iptc;

    // The XMP properties that no IPTC dictionary holds; nullopt when absent.
    std::optional<QString> xmpRightsMarked; // xmpRights:Marked
    std::optional<QString> xmpRightsWebStatement; // xmpRights:WebStatement
    std::optional<QString> xmpDateCreated; // photoshop:DateCreated
};

struct AudioMetadata {
    bool opened = false; // the file could be read by the tag reader
    QStringList artists;
    QStringList composers;
    QString title;
    QString album;
    QString genre;
    QString comment;
    unsigned int year = 0; // 0 when none
    unsigned int track = 0; // 0 when none
};

// Files the readers could not read (damaged, truncated, of another format) are
// ordinary in a media folder; they are reported here at debug level only.
Q_DECLARE_LOGGING_CATEGORY(lcMediaMetadata)

namespace MediaMetadata {
// Removes every control character (C0, DEL, C1; NUL included).
QString cleanText(const QString& text);
// Decodes bytes from a file: UTF-8 when they are valid UTF-8, else Latin-1; then cleaned.
QString decodeText(const char* data, qsizetype size);
} // namespace MediaMetadata
