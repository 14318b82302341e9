#pragma once
// The stored form of mask fields: a keyed archive of "MetaDataField" objects
// with the string fields "prefix", "label", "tagCode" and "metadataCode".
#include "engine/metadata/MetaDataField.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace MetaDataFieldArchive {
QByteArray archive(const QList<MetaDataField>& fields);
// False (fields untouched) when the data is not such an archive.
bool unarchive(const QByteArray& data, QList<MetaDataField>* fields, QString* error);
} // namespace MetaDataFieldArchive
