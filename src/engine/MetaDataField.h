#pragma once
// One token of a photo renaming mask: the group it belongs to, its label, the
// tag code that stands in the mask ("<EXIF_Date>"), the metadata code that
// names where its value comes from, and the value read for the current image.
#include <QString>

struct MetaDataField {
    QString prefix;       // group code
    QString label;
    QString tagCode;      // e.g. "<EXIF_Date>"
    QString metadataCode; // e.g. "CreatorContactInfo@CiEmailWork"
    QString value;        // value for the image being renamed (not stored)

    // Identity for storage and comparison: the four stored fields.
    bool operator==(const MetaDataField& o) const
    {
        return prefix == o.prefix && label == o.label && tagCode == o.tagCode
            && metadataCode == o.metadataCode;
    }
};
