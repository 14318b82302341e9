#pragma once
// The photo-metadata method (tab 7): a name made of EXIF and IPTC values, the
// file's name and a sequence number, in the order of the mask's fields.
#include "engine/FileSystemItem.h"
#include "engine/options/RenameOptions.h"
#include "engine/preview/TransformDates.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class MetadataCache;
class RenameMethod;

struct PhotoOptions {
    QString photoRenamingMask{};
    bool isPhotoRenamingSeperator = false;
    QString photoRenamingSeperator{};
    bool isPhotoRenamingColonReplace = false;
    QString photoRenamingColonReplace{};
    DateParts date{};
    DateParts time{};
    QString photoPaddingMask{};
    QStringList tags{}; // the tag codes of the mask fields in order
    QStringList allowedExtensions{};
    // The date and time patterns of the parts above: made once by from();
    // when empty, each call makes them.
    QString dateFormat{};
    QString timeFormat{};

    static PhotoOptions from(const RenameOptions& options);
};

namespace MetadataTransforms {

// `numberSequence` is the pass's sequence number, advanced for every accepted
// item; `metadataCache` may be null (the metadata is then read uncached).
bool renameByPhotoEXIFTags(FileSystemItem& item, const PhotoOptions& options, int64_t& numberSequence,
                           MetadataCache* metadataCache, QString& error);

// The date (time) pattern of the method: the three parts, "None" left out, with
// the separators between them as quoted literals; "MM/dd/yyyy" ("hh mm ss a")
// when nothing is left. Separators are taken as given (already in name form).
QString photoDateFormat(const DateParts& parts);
QString photoTimeFormat(const DateParts& parts);
// The same of the options' parts as typed (separators made name form first).
QString photoDateFormatOf(const PhotoOptions& options);
QString photoTimeFormatOf(const PhotoOptions& options);

} // namespace MetadataTransforms

const RenameMethod& photoMethod();
