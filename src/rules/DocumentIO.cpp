#include "rules/DocumentIO.h"

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

namespace DocumentIO {

namespace {
bool fail(QString* error, const QString& reason, const QString& fallback)
{
    if (error)
        *error = reason.isEmpty() ? fallback : reason;
    return false;
}
} // namespace

bool read(const QString& path, Plist::Document* doc, QString* error)
{
    const QFileInfo info(path);
    QString reason;
    if (path.isEmpty() || !info.exists())
        reason = u"the file does not exist"_qs;
    else if (!info.isFile())
        reason = u"not a regular file"_qs;
    else if (info.size() > maxDocumentBytes)
        reason = u"the file is too large"_qs;
    if (reason.isEmpty()) {
        // Opened only as a regular file and without blocking: the path may lead elsewhere since the look.
        QByteArray data;
        if (RegularFile::readWhole(path, &data, &reason, nullptr, maxDocumentBytes)) {
            Plist::Error e;
            if (!Plist::read(data, doc, &e))
                reason = e.message.isEmpty() ? u"not a property list"_qs : e.message;
        }
    }
    if (reason.isEmpty())
        return true;
    if (error)
        *error = reason;
    return false;
}

bool write(const QString& path, const Plist::Document& doc, QString* error)
{
    QByteArray bytes;
    Plist::Error e;
    if (!Plist::writeXml(doc, &bytes, &e))
        return fail(error, e.message, u"the document cannot be written as a property list"_qs);
    QString reason;
    if (!AtomicFile::write(path, bytes, &reason))
        return fail(error, reason, u"the file could not be saved"_qs);
    return true;
}

} // namespace DocumentIO
