#pragma once
// The few image properties read when a file is listed: pixel size, camera maker
// and model, and the date-time text of the picture. One adapter over Exiv2 so
// every caller opens images the same safe way: only regular files whose name
// suggests an image format (so a folder of text files or a FIFO is never opened)
// and whose first bytes are those of one (ImageHeader), only as local files, and
// with every Exiv2 failure caught and Exiv2 kept silent.
#include <QString>

#include <functional>

struct ImageProperties {
    long width = 0; // 0 when the image data gives no width
    long height = 0; // 0 when the image data gives no height
    QString make; // trimmed; "" when there is none
    QString model; // trimmed; "" when there is none
    // "DateTimeOriginal" of the EXIF data, else the TIFF "DateTime"; a null
    // QString when neither is present (the text is not checked here).
    QString dateTaken;
    bool opened = false; // an image could be opened and its metadata read

    bool hasSize() const { return width > 0 && height > 0; }

    // Reads the properties of the file at the path; all fields stay empty when it
    // is not a readable image. Never throws.
    static ImageProperties read(const QString& path);
    // The same; `noFollow` when the path is known to be no link (a listing said
    // so), so that it is never followed should one take its place.
    static ImageProperties read(const QString& path, bool noFollow);

    // True when the name's extension is one of the image formats Exiv2 reads.
    static bool hasImageExtension(const QString& path);

    // Mutes Exiv2's console output and prepares it for use from worker threads.
    // Called by read(); callers that use Exiv2 directly call it first too.
    static void prepareExiv2();

    // Test seam: what another program may do between the header read and the
    // metadata read. Process-wide; reset with Faults{}.
    struct Faults {
        std::function<void(const QString& path)> afterHeader;
    };
    static void setFaults(const Faults& faults);
};
