#pragma once
// The one way documents are written: to a temporary file beside the target
// that replaces it only once every byte is on disk. A failed write leaves the
// old file as it was and says why.
#include <QByteArray>
#include <QString>

namespace AtomicFile {
bool write(const QString& path, const QByteArray& bytes, QString* error);
} // namespace AtomicFile
