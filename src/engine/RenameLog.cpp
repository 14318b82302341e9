#include "engine/RenameLog.h"

#include "engine/Constants.h"
#include "platform/TextReaders.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QXmlStreamReader>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Durability of the "#" file. Each entry is handed to the kernel with one
// write(2) before its rename is made: from then on it is in the page cache,
// which outlives a killed or crashed process, so a run stopped at any point
// (SIGKILL included) leaves every rename it made in its log. Only a power cut
// can lose what has not reached the disk; fdatasync per entry would cost a
// disk round trip per rename, so the file is synced once when it is created,
// then at most once a second, and at the end.

namespace {

constexpr qint64 syncIntervalMs = 1000;

qint64 monotonicMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Characters XML 1.0 can carry (tab, line feed and carriage return only as
// character references inside an attribute, or a reader would turn them into blanks).
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// Appends the attribute; where the text holds characters XML cannot carry, they
// are shown as U+FFFD and the exact text follows percent-encoded in name+"raw".
// Whether the text needs no escaping at all (the common case: plain names).
bool isPlainText(const QString& value)
{
    for (const QChar ch : value) {
        const char16_t c = ch.unicode();
        if (c < 0x20 || c == '&' || c == '<' || c == '>' || c == '"' || (c >= 0xD800 && c <= 0xDFFF) || c >= 0xFFFE)
            return false;
    }
    return true;
}

void appendAttribute(QByteArray& out, const char* name, const QString& value)
{
    out += ' ';
    out += name;
    out += "=\"";
    if (isPlainText(value)) {
        out += value.toUtf8();
        out += '"';
        return;
    }
    bool lossy = false;
    QString text;
    text.reserve(value.size());
    const char16_t* p = reinterpret_cast<const char16_t*>(value.utf16());
    const qsizetype n = value.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = p[i];
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            c = QChar::surrogateToUcs4(char16_t(c), p[i + 1]);
            text += QChar(p[i]);
            text += QChar(p[++i]);
            continue;
        }
        if (!isXmlChar(c)) {
            lossy = true;
            text += QChar(0xFFFD);
            continue;
        }
        switch (c) {
        case '&': text += QLatin1String("&amp;"); break;
        case '<': text += QLatin1String("&lt;"); break;
        case '>': text += QLatin1String("&gt;"); break;
        case '"': text += QLatin1String("&quot;"); break;
        case '\t': text += QLatin1String("&#9;"); break;
        case '\n': text += QLatin1String("&#10;"); break;
        case '\r': text += QLatin1String("&#13;"); break;
        default: text += QChar(char16_t(c)); break;
        }
    }
    out += text.toUtf8();
    out += '"';
    if (lossy) {
        out += ' ';
        out += name;
        out += "raw=\"";
        out += value.toUtf8().toPercentEncoding();
        out += '"';
    }
}

// Names are written in display form (":" as "/") and read back the other way;
// the two forms map one to one because a stored name never holds "/".
QString nameToLog(const QString& name)
{
    QString s = name;
    return s.replace(QLatin1Char(':'), QLatin1Char('/'));
}

QString nameFromLog(const QString& name)
{
    QString s = name;
    return s.replace(QLatin1Char('/'), QLatin1Char(':'));
}

// One pass over the attributes of a <file> element; an exact "...raw" text
// takes the place of its shown form.
RenameLogEntry entryFrom(const QXmlStreamAttributes& attrs)
{
    RenameLogEntry e;
    std::optional<QString> text[5]; // srclocation, tarlocation, srcfilename, tarfilename, error
    static const QLatin1String names[5] = {QLatin1String("srclocation"), QLatin1String("tarlocation"),
                                           QLatin1String("srcfilename"), QLatin1String("tarfilename"),
                                           QLatin1String("error")};
    std::optional<qulonglong> device, inode;
    std::optional<qint64> birth;
    bool raw[5] = {};
    for (const QXmlStreamAttribute& a : attrs) {
        const QStringView name = a.qualifiedName();
        bool ok = false;
        if (name == u"device") {
            const qulonglong v = a.value().toULongLong(&ok);
            if (ok)
                device = v;
            continue;
        }
        if (name == u"inode") {
            const qulonglong v = a.value().toULongLong(&ok);
            if (ok)
                inode = v;
            continue;
        }
        if (name == u"birth") {
            const qint64 v = a.value().toLongLong(&ok);
            if (ok)
                birth = v;
            continue;
        }
        const bool isRaw = name.endsWith(u"raw");
        const QStringView base = isRaw ? name.chopped(3) : name;
        for (int i = 0; i < 5; ++i) {
            if (base != names[i])
                continue;
            if (isRaw) {
                text[i] = QString::fromUtf8(QByteArray::fromPercentEncoding(a.value().toLatin1()));
                raw[i] = true;
            } else if (!raw[i]) {
                text[i] = a.value().toString();
            }
            break;
        }
    }
    e.complete = text[0] && text[1] && text[2] && text[3];
    e.srcLocation = text[0].value_or(QString());
    e.tarLocation = text[1].value_or(QString());
    e.srcFilename = nameFromLog(text[2].value_or(QString()));
    e.tarFilename = nameFromLog(text[3].value_or(QString()));
    e.error = text[4];
    if (device && inode) {
        e.identity.device = dev_t(*device);
        e.identity.inode = ino_t(*inode);
        e.identity.valid = true;
        e.birth = birth;
    }
    return e;
}

QString attribute(const QXmlStreamAttributes& attrs, QLatin1String name, bool* present)
{
    const QString rawName = name + QLatin1String("raw");
    if (attrs.hasAttribute(rawName)) {
        *present = true;
        return QString::fromUtf8(QByteArray::fromPercentEncoding(attrs.value(rawName).toLatin1()));
    }
    *present = attrs.hasAttribute(name);
    return attrs.value(name).toString();
}

struct Split {
    QString folder;
    QString name;
};

Split splitPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QString(), path};
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString errnoText(int e)
{
    char buf[256];
    return QString::fromLocal8Bit(strerror_r(e, buf, sizeof buf));
}

} // namespace

RenameLogEntry RenameLogEntry::fromPaths(const QString& source, const QString& target)
{
    RenameLogEntry e;
    const Split s = splitPath(source);
    const Split t = splitPath(target);
    e.srcLocation = s.folder;
    e.srcFilename = s.name;
    e.tarLocation = t.folder;
    e.tarFilename = t.name;
    return e;
}

namespace RenameLog {

namespace {

struct Stamp {
    SafeRename::FileIdentity identity;
    std::optional<qint64> birth;
};

Stamp stampOf(const QString& path)
{
    Stamp stamp;
    struct statx stx;
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &stx)
        != 0)
        return stamp;
    stamp.identity.device = makedev(stx.stx_dev_major, stx.stx_dev_minor);
    stamp.identity.inode = stx.stx_ino;
    stamp.identity.valid = true;
    if (stx.stx_mask & STATX_BTIME)
        stamp.birth = qint64(stx.stx_btime.tv_sec) * 1000000000 + stx.stx_btime.tv_nsec;
    return stamp;
}

} // namespace

void stampIdentity(RenameLogEntry& entry, const QString& path)
{
    const Stamp stamp = stampOf(path);
    entry.identity = stamp.identity;
    entry.birth = stamp.birth;
}

ObjectCheck checkRecordedObject(const RenameLogEntry& entry, const QString& path)
{
    const Stamp stamp = stampOf(path);
    if (!stamp.identity.valid)
        return ObjectCheck::Missing;
    if (!entry.identity.valid)
        return ObjectCheck::Recorded;
    if (!(stamp.identity == entry.identity))
        return ObjectCheck::Other;
    return !entry.birth || !stamp.birth || *entry.birth == *stamp.birth ? ObjectCheck::Recorded : ObjectCheck::Other;
}

QString logStem(const QDateTime& start)
{
    return QStringLiteral("Log ") + start.toString(QStringLiteral("dd-MM-yyyy HH-mm-ss"));
}

QString logFileName(const QString& stem, int variant, const QString& last)
{
    QString name = stem;
    if (variant > 1)
        name += QStringLiteral(" (%1)").arg(variant);
    return name + QLatin1Char('-') + last + QStringLiteral(".xml");
}

QString getNewLogFileName(const QDateTime& start)
{
    return logFileName(logStem(start), 1, QStringLiteral("#"));
}

QString finalLogFileName(const QString& placeholderName, int count)
{
    const qsizetype dash = placeholderName.lastIndexOf(QLatin1Char('-'));
    const qsizetype dot = placeholderName.lastIndexOf(QLatin1Char('.'));
    if (dash < 0 || dot < dash)
        return placeholderName;
    return placeholderName.left(dash + 1) + QString::number(count) + placeholderName.mid(dot);
}

bool isLogFileName(const QString& fileName, int* count, bool* unfinished)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || fileName.mid(dot + 1).toLower() != QLatin1String("xml"))
        return false;
    const QStringList parts = fileName.left(dot).split(QLatin1Char('-'));
    if (parts.size() != 6)
        return false;
    if (count)
        *count = TextReaders::leadingInteger(parts.last());
    if (unfinished)
        *unfinished = parts.last() == QLatin1String("#");
    return true;
}

QByteArray entryXml(const RenameLogEntry& e)
{
    QByteArray out;
    out.reserve(96 + 2 * (e.srcLocation.size() + e.tarLocation.size() + e.srcFilename.size()
                          + e.tarFilename.size()));
    out += "    <file";
    appendAttribute(out, "srclocation", e.srcLocation);
    appendAttribute(out, "tarlocation", e.tarLocation);
    appendAttribute(out, "srcfilename", nameToLog(e.srcFilename));
    appendAttribute(out, "tarfilename", nameToLog(e.tarFilename));
    if (e.error)
        appendAttribute(out, "error", *e.error);
    if (e.identity.valid) {
        out += " device=\"";
        out += QByteArray::number(qulonglong(e.identity.device));
        out += "\" inode=\"";
        out += QByteArray::number(qulonglong(e.identity.inode));
        out += '"';
        if (e.birth) {
            out += " birth=\"";
            out += QByteArray::number(*e.birth);
            out += '"';
        }
    }
    out += "/>\n";
    return out;
}

QByteArray headerXml(const QString& type)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<files";
    appendAttribute(out, "appversion", Constants::appVersion());
    appendAttribute(out, "type", type);
    out += ">\n";
    return out;
}

QByteArray footerXml()
{
    return "</files>\n";
}

ReadResult read(const QString& path)
{
    ReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Error in readLogFile : %s", qPrintable(file.errorString()));
        return result;
    }
    QXmlStreamReader xml(&file);
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QXmlStreamAttributes attrs = xml.attributes();
            if (depth == 1) {
                result.readable = true;
                result.type = attrs.value(QLatin1String("type")).toString();
            } else if (depth == 2 && xml.name() == QLatin1String("file")) {
                result.entries.append(entryFrom(attrs));
            } else if (depth == 2 && xml.name() == QLatin1String("failed") && !result.entries.isEmpty()) {
                // The "#" file records a failure after the entry it belongs to.
                bool present = false;
                result.entries.last().error = attribute(attrs, QLatin1String("error"), &present);
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        qWarning("Error in readLogFile : %s", qPrintable(xml.errorString()));
    return result;
}

bool write(const QString& path, const QString& type, const QList<RenameLogEntry>& entries)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(headerXml(type));
    for (const RenameLogEntry& e : entries)
        file.write(entryXml(e));
    file.write(footerXml());
    return file.commit();
}

} // namespace RenameLog

RenameLogWriter::~RenameLogWriter()
{
    closeJournal();
}

void RenameLogWriter::closeJournal()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

bool RenameLogWriter::create(const QString& folder, const QString& type, const QDateTime& start)
{
    m_folder = folder;
    m_type = type;
    m_stem = RenameLog::logStem(start);
    for (int variant = 1; variant < 1000; ++variant) {
        const QString path = folder + QLatin1Char('/') + RenameLog::logFileName(m_stem, variant, QStringLiteral("#"));
        // O_EXCL: the "#" file of another run (perhaps one that was killed) is never replaced.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            m_journalError = errnoText(errno);
            qWarning("Error in createLogFile : Could not write document out (%s)", qPrintable(m_journalError));
            return false;
        }
        m_fd = fd;
        m_journalCreated = true;
        m_path = path;
        m_variant = variant;
        const QByteArray header = RenameLog::headerXml(type);
        if (!writeAll(m_fd, header.constData(), header.size())) {
            m_journalError = errnoText(errno);
            qWarning("Error in createLogFile : Could not write document out (%s)", qPrintable(m_journalError));
            closeJournal();
            m_journalCreated = false;
            ::unlink(QFile::encodeName(path).constData());
            return false;
        }
        m_lastSyncMs = monotonicMs();
        return true;
    }
    qWarning("Error in createLogFile : Could not write document out (no free log name)");
    return false;
}

bool RenameLogWriter::appendToJournal(const QByteArray& bytes)
{
    if (!writeAll(m_fd, bytes.constData(), bytes.size())) {
        m_journalError = errnoText(errno);
        return false;
    }
    const qint64 now = monotonicMs();
    if (now - m_lastSyncMs >= syncIntervalMs) {
        ::fdatasync(m_fd);
        m_lastSyncMs = now;
    }
    return true;
}

bool RenameLogWriter::recordAttempt(const RenameLogEntry& entry)
{
    const QByteArray xml = RenameLog::entryXml(entry);
    if (m_fd >= 0) {
        if (!appendToJournal(xml))
            return false;
    } else {
        // No log file (the user chose to go on): the log is kept in memory.
        m_lastEntry = entry;
        m_lastEntryAt = m_body.size();
        m_body += xml;
    }
    ++m_entries;
    return true;
}

void RenameLogWriter::recordFailure(const QString& errorText)
{
    if (m_entries == 0)
        return;
    m_hadFailure = true;
    if (m_fd >= 0) {
        QByteArray marker = "    <failed";
        appendAttribute(marker, "error", errorText);
        marker += "/>\n";
        appendToJournal(marker);
    } else if (m_lastEntryAt >= 0) {
        m_lastEntry.error = errorText;
        m_body.truncate(m_lastEntryAt);
        m_body += RenameLog::entryXml(m_lastEntry);
    }
}

QString RenameLogWriter::placeFinal(const QString& from, int count, QString& failure)
{
    const QString last = QString::number(count);
    for (int variant = m_variant; variant < m_variant + 1000; ++variant) {
        const QString path = m_folder + QLatin1Char('/') + RenameLog::logFileName(m_stem, variant, last);
        const SafeRename::Result moved = SafeRename::moveNoReplace(from, path);
        if (moved.ok) {
            syncFolder(m_folder);
            return path;
        }
        if (moved.errorNumber != EEXIST) {
            failure = moved.errorText;
            return QString();
        }
    }
    failure = QStringLiteral("no free log name");
    return QString();
}

bool RenameLogWriter::completeJournal()
{
    if (m_fd < 0)
        return true;
    const QByteArray footer = RenameLog::footerXml();
    const bool ok = writeAll(m_fd, footer.constData(), footer.size()) && ::fdatasync(m_fd) == 0;
    closeJournal();
    return ok;
}

bool RenameLogWriter::finish(int count, QString* errorText)
{
    QString failure;
    const QByteArray footer = RenameLog::footerXml();
    if (m_fd >= 0 && !m_hadFailure) {
        // The "#" file already is the complete log: close it and give it its final name.
        if (!completeJournal()) {
            failure = errnoText(errno);
        } else {
            const QString path = placeFinal(m_path, count, failure);
            if (!path.isEmpty()) {
                m_path = path;
                return true;
            }
        }
    } else if (!m_folder.isEmpty()) {
        // Failures carry their text in the entry's error attribute: write the log anew.
        QByteArray body;
        if (m_fd >= 0) {
            for (const RenameLogEntry& e : RenameLog::read(m_path).entries)
                body += RenameLog::entryXml(e);
        } else {
            body = m_body;
        }
        QTemporaryFile temp(m_folder + QStringLiteral("/.zv-log-XXXXXX"));
        if (!temp.open()) {
            failure = temp.errorString();
        } else {
            temp.write(RenameLog::headerXml(m_type));
            temp.write(body);
            temp.write(footer);
            if (!temp.flush() || ::fdatasync(temp.handle()) != 0) {
                failure = temp.errorString();
            } else {
                const QString path = placeFinal(temp.fileName(), count, failure);
                if (!path.isEmpty()) {
                    temp.setAutoRemove(false);
                    if (m_fd >= 0) {
                        // The complete log is safely on disk: the "#" file has served.
                        closeJournal();
                        ::unlink(QFile::encodeName(m_path).constData());
                    }
                    m_path = path;
                    return true;
                }
            }
        }
    } else {
        failure = QStringLiteral("no log folder");
    }

    // Keep the "#" file, complete, so the run can still be undone from it.
    if (m_journalCreated)
        completeJournal();
    else
        m_path.clear();
    qWarning("Error in saveLog : %s", qPrintable(failure));
    if (errorText)
        *errorText = failure;
    return false;
}
