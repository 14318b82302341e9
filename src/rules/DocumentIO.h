#pragma once
// Reading and writing the program's own documents (rule files, profiles, the
// preferences file) as property lists. A document is read only from a regular
// file of sane size, so that a FIFO or a device named like a document can
// never hang the program; it is written atomically.
#include "platform/Plist.h"

#include <QString>

namespace DocumentIO {

// The largest document the program reads.
inline constexpr qint64 maxDocumentBytes = 32 * 1024 * 1024;

// False (with *error) for a missing path, anything but a regular file (links
// followed), a file above maxDocumentBytes or content that is no property list.
bool read(const QString& path, Plist::Document* doc, QString* error);

// Atomic: a failed write (a short write included) leaves the old file as it was.
bool write(const QString& path, const Plist::Document& doc, QString* error);

} // namespace DocumentIO
