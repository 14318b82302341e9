#pragma once
// Keyed archives in the platform archiver's layout ($archiver, $version,
// $objects, $top, UIDs and class records), for the two shapes the program
// stores: an array of strings, and an array of objects with string fields
// (one class name, e.g. "MetaDataField").
//
// Archives are untrusted input: UIDs are bounds-checked, nesting is limited,
// and objects of unexpected classes are rejected.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace KeyedArchive {

// An object with string fields, e.g. {"prefix": "...", "label": "...", ...}.
struct Record {
    QMap<QString, QString> fields;
    bool operator==(const Record& o) const { return fields == o.fields; }
};

// Archive an array of strings; the result is the archive as XML plist bytes
// (the readers accept the binary and the XML form).
QByteArray archiveStrings(const QStringList& strings);
// Archive an array of objects of class `className` whose fields are strings.
// Each field is its own string object; a field name starting with "$" would
// collide with the archive's own keys and is left out (with a warning).
QByteArray archiveRecords(const QList<Record>& records, const QString& className);

// Unarchive; false (with *error set, when error is not null) on anything that is
// not such an archive; *out is left untouched then. A record field that refers to
// nil ("$null") reads as the empty string. Strings archived as NSString or
// NSMutableString objects ({"NS.string": ...}) are read too.
bool unarchiveStrings(const QByteArray& data, QStringList* out, QString* error);
bool unarchiveRecords(const QByteArray& data, const QString& className, QList<Record>* out, QString* error);

} // namespace KeyedArchive
