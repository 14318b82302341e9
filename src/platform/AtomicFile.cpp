#include "platform/AtomicFile.h"

#include <QSaveFile>

namespace AtomicFile {

namespace {
bool fail(QString* error, const QString& reason, const QString& fallback)
{
    if (error)
        *error = reason.isEmpty() ? fallback : reason;
    return false;
}
} // namespace

bool write(const QString& path, const QByteArray& bytes, QString* error)
{
    // Unbuffered, so that a short write (a full disk, a size limit) is seen
    // here: a buffered device flushes at commit and can take a short write for
    // success, replacing the old file with a truncated one.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(error, f.errorString(), QStringLiteral("the file cannot be created"));
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = f.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written != bytes.size()) {
        const QString reason = f.errorString();
        f.cancelWriting();
        return fail(error, reason, QStringLiteral("the file could not be written whole"));
    }
    if (!f.commit())
        return fail(error, f.errorString(), QStringLiteral("the file could not be saved"));
    return true;
}

} // namespace AtomicFile
