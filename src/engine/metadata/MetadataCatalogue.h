#pragma once
// The metadata catalogue from which photo masks are built: ten named groups of
// mask fields (custom, file details, number sequence, EXIF and six IPTC groups),
// and the names of three IPTC codes (urgency, scene, subject reference).
//
// The catalogue is immutable and shared: the values of an image are never kept
// in it (they belong to the item being renamed, see PhotoMetadataValues), so two
// passes can use it at the same time.
#include "engine/metadata/MetaDataField.h"

#include <QList>
#include <QString>
#include <QStringList>

struct MetaDataGroup {
    QString name; // shown in the catalogue outline
    QList<MetaDataField> fields; // in catalogue order
};

namespace MetadataCatalogue {

// The ten groups, built once.
const QList<MetaDataGroup>& groups();

// Fills `metaDataList` with the catalogue when it is empty; leaves it alone otherwise.
void initializeMetaDataList(QList<MetaDataGroup>& metaDataList);

// The first catalogue field with this tag code, or nullptr.
const MetaDataField* findByTagCode(const QString& tagCode);

// Text of an IPTC urgency: 0..8 give "None", "High", "Normal + 3" ... "Low"; any
// other value gives the input unchanged; "" on failure.
QString getUrgency(const QString& value);

// The codes joined with "," and each code replaced, in list order, by its name
// from the "scene" (resp. "subjectcode") code list. A code the list lacks ends
// the replacement there (logged). "" when the list cannot be loaded.
QString getScene(const QStringList& codes);
QString getSubjectCode(const QStringList& codes);

} // namespace MetadataCatalogue
