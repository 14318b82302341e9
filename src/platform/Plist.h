#pragma once
// Property lists in the XML form (read and write) and the binary form (read).
//
// Values are QVariants of these types only:
//   QString (string), qint64 (integer), double (real), bool (boolean),
//   QDateTime in UTC (date, second precision, years 1 to 9999), QByteArray (data),
//   QVariantList (array), QVariantMap (dict), Plist::Uid (keyed-archive reference).
// Readers also give quint64 for an integer above the qint64 range, and the binary
// reader gives an invalid QVariant for the binary form's null object.
// The writer also takes int, uint, quint64, float and QStringList, and refuses
// every other type. Nesting is limited to maxDepth arrays and dicts on both sides.
//
// Text that XML 1.0 cannot carry (control characters other than tab, LF and CR,
// U+FFFE, U+FFFF, unpaired surrogates) is written as <?zv-char XXXX?>, a processing
// instruction holding the UTF-16 code unit in hex, which the reader turns back into
// that code unit; CR is written as &#13; so that XML line-end handling keeps it.
// Everything else is written as it stands, with <, > and & as entities.
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVariant>

namespace Plist {

// Deepest nesting of arrays and dicts that the readers accept and the writer writes.
inline constexpr int maxDepth = 512;
// The most that the values of one binary document may take once spelled out
// (every shared part counted at each place it is referred to from); a larger
// one is refused as damaged. The program's own documents need a few hundred KB.
inline constexpr quint64 maxDecodedBytes = 64 * 1024 * 1024;

// A keyed-archive object reference. The binary form has a type of its own for it;
// the XML form writes it as <dict><key>CF$UID</key><integer>N</integer></dict>
// and reads that back as an ordinary dict (see uidFromValue).
struct Uid {
    quint64 value = 0;
    bool operator==(const Uid& o) const { return value == o.value; }
    bool operator!=(const Uid& o) const { return value != o.value; }
};

struct Document {
    QVariant root;
    // Attributes of the root <plist> element besides version, in order
    // (rule files carry "appversion").
    QList<QPair<QString, QString>> rootAttributes;

    // The value of a root attribute, or a null QString when it is absent.
    QString rootAttribute(const QString& name) const;
};

struct Error {
    QString message;
    bool isError() const { return !message.isEmpty(); }
};

// Every function below accepts a null Error pointer.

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

// Convenience: read / write a file. Writing is atomic (AtomicFile): a failed
// write leaves the old file as it was.
bool readFile(const QString& path, Document* doc, Error* error);
bool writeFile(const QString& path, const Document& doc, Error* error);

// A Plist::Uid, or its XML form (a dict whose only key is "CF$UID" holding an
// integer >= 0), as a Uid. False for anything else.
bool uidFromValue(const QVariant& value, Uid* uid);

} // namespace Plist

Q_DECLARE_METATYPE(Plist::Uid)
