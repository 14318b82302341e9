/*
 * Converts mask fields to keyed archive bytes and back, one record per field in list order. Both
 * directions share the class name and the four keys below, so they have to change together. The
 * value of a field is not stored, as it belongs to one image.
 */
#include "engine/metadata/MetaDataFieldArchive.h"

#include "platform/KeyedArchive.h"

namespace {

const QString& className()
{
    static const QString s = QStringLiteral("MetaDataField");
    return s;
}

// These keys are part of the stored form: after a change to one, archives written before would
// read that field as empty.
const QString kPrefix = QStringLiteral("prefix");
const QString kLabel = QStringLiteral("label");
const QString kTagCode = QStringLiteral("tagCode");
const QString kMetadataCode = QStringLiteral("metadataCode");

} // namespace

namespace MetaDataFieldArchive {

QByteArray archive(const QList<MetaDataField>& fields)
{
    QList<KeyedArchive::Record> records;
    records.reserve(fields.size());
    for (const MetaDataField& f : fields) {
        KeyedArchive::Record r;
        r.fields.insert(kPrefix, f.prefix);
        r.fields.insert(kLabel, f.label);
        r.fields.insert(kTagCode, f.tagCode);
        r.fields.insert(kMetadataCode, f.metadataCode);
        records.append(r);
    }
    return KeyedArchive::archiveRecords(records, className());
}

bool unarchive(const QByteArray& data, QList<MetaDataField>* fields, QString* error)
{
    QList<KeyedArchive::Record> records;
    QString why;
    // The class name is handed over here as well as when writing, and the reason for a failure is
    // passed on only if the caller gave a place for it.
    if (!KeyedArchive::unarchiveRecords(data, className(), &records, &why)) {
        if (error)
            *error = why;
        return false;
    }
    QList<MetaDataField> out;
    out.reserve(records.size());
    // A field the archive lacks reads as the empty text.
    for (const KeyedArchive::Record& r : records)
        out.append(MetaDataField::make(r.fields.value(kPrefix), r.fields.value(kLabel), r.fields.value(kTagCode),
                                       r.fields.value(kMetadataCode)));
    // The result replaces the caller's list rather than adding to it, and only once it is
    // complete. With a null pointer the call just tells whether the data can be read.
    if (fields)
        *fields = out;
    return true;
}

} // namespace MetaDataFieldArchive
