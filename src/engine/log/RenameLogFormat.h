#pragma once
// The log document as this program writes it.
//
// Document: <files appversion=".." type="FILES|FOLDERS"> with one
// <file srclocation tarlocation srcfilename tarfilename error device inode/>
// per attempted rename, in order. Names are written in display form (":" as
// "/"); folders as they are. device/inode (and birth, where the file system
// keeps a birth time) identify the renamed object; older readers ignore them. Characters XML cannot hold are written as
// U+FFFD, with the exact text percent-encoded in an extra "...raw" attribute.
#include "engine/log/RenameLogEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace RenameLog {

// One <file> element (with its line end), as written in the log.
QByteArray entryXml(const RenameLogEntry& entry);
// The folder attributes last written, kept for the entries that follow in the same folder.
struct FolderXmlCache {
    QString folder;
    QByteArray xml;
};
void appendEntryXml(QByteArray& out, const RenameLogEntry& entry, FolderXmlCache* folders = nullptr);
QByteArray headerXml(const QString& type);
QByteArray footerXml();

// A whole log of these entries.
QByteArray documentOf(const QString& type, const QList<RenameLogEntry>& entries);

// Appends the attribute; where the text holds characters XML cannot carry, they
// are shown as U+FFFD and the exact text follows percent-encoded in name+"raw".
// `display`: a name, written in display form.
void appendAttribute(QByteArray& out, const char* name, const QString& given, bool display = false);
// Names are written in display form (":" as "/") and read back the other way;
// the two forms map one to one because a stored name never holds "/".
QString nameToLog(const QString& name);
QString nameFromLog(const QString& name);
// Characters XML 1.0 can carry (tab, line feed and carriage return only as
// character references inside an attribute, or a reader would turn them into blanks).
bool isXmlChar(char32_t c);

} // namespace RenameLog
