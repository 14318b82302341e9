#pragma once
// Property lists in the XML form (read and write) and the binary form (read).
//
// Values are QVariants of these types only:
//   QString (string), qint64 (integer), double (real), bool (boolean),
//   QDateTime in UTC (date, second precision), QByteArray (data),
//   QVariantList (array), QVariantMap (dict).
// Any other QVariant type is refused by the writer.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace Plist {

struct Document {
    QVariant root;
    // Attributes of the root <plist> element besides version, in order
    // (rule files carry "appversion").
    QList<QPair<QString, QString>> rootAttributes;
};

struct Error {
    QString message;
    bool isError() const { return !message.isEmpty(); }
};

// Reads an XML plist. On any malformed input returns false and fills *error;
// *doc is left untouched then (never a half value).
bool readXml(const QByteArray& data, Document* doc, Error* error);
// Reads a binary plist ("bplist00"). Same contract as readXml.
bool readBinary(const QByteArray& data, Document* doc, Error* error);
// Either form, chosen by the leading bytes.
bool read(const QByteArray& data, Document* doc, Error* error);

// Writes the XML form as the platform writes it (UTF-8, DOCTYPE, tab indent).
// Returns false (and fills *error) for a value of a type a plist cannot hold.
bool writeXml(const Document& doc, QByteArray* out, Error* error);

// Convenience: read / write a file. Writing is atomic (QSaveFile): a failed
// write leaves the old file as it was.
bool readFile(const QString& path, Document* doc, Error* error);
bool writeFile(const QString& path, const Document& doc, Error* error);

} // namespace Plist
