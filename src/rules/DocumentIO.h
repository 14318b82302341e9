#pragma once
// Reading and writing the program's own documents (rule files, profiles, the
// preferences file) as property lists. A document is read only from a regular
// file of sane size, so that a FIFO or a device named like a document can
// never hang the program; it is written atomically.
#include "platform/Plist.h"

#include <QString>

namespace DocumentIO {

// The largest document the program reads, as a file or as a stored user
// default. Its own profiles and rule files are a few KB to a few hundred KB;
// a larger one is refused before it is parsed, which would hold the window
// for seconds.
inline constexpr qint64 maxDocumentBytes = 4 * 1024 * 1024;

// Parses property-list bytes (XML or binary). False (with *error) for more
// than maxDocumentBytes, content that is no property list, and any failure
// while parsing (memory included): a document never stops the program.
bool parse(const QByteArray& data, Plist::Document* doc, QString* error);

// False (with *error) for a missing path, anything but a regular file (links
// followed), a file above maxDocumentBytes or content that parse refuses.
bool read(const QString& path, Plist::Document* doc, QString* error);

// Atomic: a failed write (a short write included) leaves the old file as it was.
bool write(const QString& path, const Plist::Document& doc, QString* error);

} // namespace DocumentIO
