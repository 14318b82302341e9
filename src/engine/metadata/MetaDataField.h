#pragma once
// One token of a photo renaming mask: the group it belongs to, its label, the
// tag code that stands in the mask ("<EXIF_Date>"), the metadata code that
// names where its value comes from, and the value read for the current image.
#include <QList>
#include <QString>
#include <QStringList>

struct MetaDataField {
    QString prefix; // group code
    QString label;
    QString tagCode; // e.g. "<EXIF_Date>"
    QString metadataCode; // e.g. "CreatorContactInfo@CiEmailWork"
    QString value; // value for the image being renamed (not stored)

    // Identity for storage and comparison: the four stored fields.
    bool operator==(const MetaDataField& o) const
    {
        return prefix == o.prefix && label == o.label && tagCode == o.tagCode && metadataCode == o.metadataCode;
    }

    // A field with the four stored strings and no value.
    static MetaDataField make(const QString& prefix, const QString& label, const QString& tagCode,
                              const QString& metadataCode)
    {
        return MetaDataField{prefix, label, tagCode, metadataCode, QString()};
    }

    // A literal text of the mask: label and tag code "<text>", metadata code the text.
    static MetaDataField custom(const QString& text)
    {
        const QString tag = u'<' + text + u'>';
        return make(QStringLiteral("CUSTOM"), tag, tag, text);
    }

    bool isCustom() const { return prefix == QLatin1String("CUSTOM"); }

    // A copy carries the four stored strings only; a value belongs to one image.
    MetaDataField copy() const { return make(prefix, label, tagCode, metadataCode); }

    // The tag codes of a mask, in mask order.
    static QStringList getTagsList(const QList<MetaDataField>& fields)
    {
        QStringList tags;
        tags.reserve(fields.size());
        for (const MetaDataField& f : fields)
            tags.append(f.tagCode);
        return tags;
    }
};
