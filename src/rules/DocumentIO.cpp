/*
 * Moves property lists between disk and Plist::Document. read checks the path, loads the bytes and
 * hands them to parse, which applies the size limit again to what was really loaded; write turns
 * the document into bytes and then replaces the file. Failures pass through fail, which fills the
 * caller's error text.
 */
#include "rules/DocumentIO.h"

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QFileInfo>
#include <exception>

namespace DocumentIO {

namespace {
// Returns false in every case, so that a caller can report and leave in one statement; error may
// be null.
bool fail(QString* error, const QString& reason, const QString& fallback)
{
    if (error)
        *error = reason.isEmpty() ? fallback : reason;
    return false;
}
const QString tooLarge = QStringLiteral("the document is too large");

} // namespace

bool parse(const QByteArray& data, Plist::Document* doc, QString* error)
{
    if (data.size() > maxDocumentBytes)
        return fail(error, tooLarge, tooLarge);
    QString reason;
    // An exception such as std::bad_alloc becomes an ordinary failure with a reason, so callers
    // need no handler of their own.
    try {
        Plist::Error e;
        if (Plist::read(data, doc, &e))
            return true;
        reason = e.message;
    } catch (const std::exception& e) {
        reason = QStringLiteral("the document could not be read: %1").arg(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reason = QStringLiteral("the document could not be read");
    }
    return fail(error, reason, u"not a property list"_qs);
}

bool read(const QString& path, Plist::Document* doc, QString* error)
{
    const QFileInfo info(path);
    QString reason;
    if (path.isEmpty() || !info.exists())
        reason = u"the file does not exist"_qs;
    else if (!info.isFile())
        reason = u"not a regular file"_qs;
    else if (info.size() > maxDocumentBytes)
        reason = tooLarge;
    if (reason.isEmpty()) {
        // Opened only as a regular file and without blocking: the path may lead elsewhere since the look.
        // One byte past the limit is read, so that a file that grew since is still refused as too large.
        QByteArray data;
        // The limit is 4194304 bytes, so a file that grew yields 4194305 here and parse refuses
        // it.
        if (RegularFile::readWhole(path, &data, &reason, nullptr, maxDocumentBytes + 1))
            return parse(data, doc, error);
    }
    return fail(error, reason, reason);
}

bool write(const QString& path, const Plist::Document& doc, QString* error)
{
    QByteArray bytes;
    Plist::Error e;
    // The bytes are complete in memory before the path is touched, so a document that cannot be
    // serialised leaves the file alone.
    if (!Plist::writeXml(doc, &bytes, &e))
        return fail(error, e.message, u"the document cannot be written as a property list"_qs);
    QString reason;
    if (!AtomicFile::write(path, bytes, &reason))
        return fail(error, reason, u"the file could not be saved"_qs);
    return true;
}

} // namespace DocumentIO
