#include "rules/DocumentIO.h"

#include <QFile>
#include <QFileInfo>

namespace DocumentIO {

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
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            reason = f.errorString();
        } else {
            const QByteArray data = f.read(maxDocumentBytes + 1);
            Plist::Error e;
            if (data.size() > maxDocumentBytes)
                reason = u"the file is too large"_qs;
            else if (!Plist::read(data, doc, &e))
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
    Plist::Error e;
    if (Plist::writeFile(path, doc, &e))
        return true;
    if (error)
        *error = e.message.isEmpty() ? u"the file could not be written"_qs : e.message;
    return false;
}

} // namespace DocumentIO
