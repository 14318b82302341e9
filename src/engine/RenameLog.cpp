#include "engine/RenameLog.h"

#include "engine/Constants.h"
#include "platform/RegularFile.h"
#include "platform/SystemFiles.h"
#include "platform/TextReaders.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Durability of the "#" file. Each entry is handed to the kernel with one
// write(2) before its rename is made: from then on it is in the page cache,
// which outlives a killed or crashed process, so a run stopped at any point
// (SIGKILL included) leaves every rename it made in its log. Only a power cut
// can lose what has not reached the disk; fdatasync per entry would cost a
// disk round trip per rename, so the file is synced once when it is created,
// then at most once a second, and at the end.

namespace RenameLog {
namespace {

std::mutex g_faultsMutex;
Faults g_faults;
std::atomic<bool> g_anyFault{false};

Faults currentFaults()
{
    if (!g_anyFault.load(std::memory_order_acquire))
        return {};
    const std::lock_guard<std::mutex> lock(g_faultsMutex);
    return g_faults;
}

} // namespace

void setFaults(const Faults& faults)
{
    const std::lock_guard<std::mutex> lock(g_faultsMutex);
    g_faults = faults;
    g_anyFault.store(faults.at || faults.failFileSync || faults.failFolderSync || faults.isOverlay
                         || faults.xmlReaderOnly,
                     std::memory_order_release);
}

PathSplit splitPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {QString(), path};
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

} // namespace RenameLog

namespace {

void reached(RenameLog::Step step, int entries)
{
    const RenameLog::Faults f = RenameLog::currentFaults();
    if (f.at)
        f.at(step, entries);
}

// The syncs that decide whether the final log is saved; the seam can fail them.
int syncFile(int fd)
{
    if (RenameLog::currentFaults().failFileSync) {
        errno = EIO;
        return -1;
    }
    return ::fdatasync(fd);
}

int syncFolderFd(int dirFd)
{
    if (RenameLog::currentFaults().failFolderSync) {
        errno = EIO;
        return -1;
    }
    return ::fsync(dirFd);
}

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

// Writes the UTF-8 form of a text that needs no escaping at all (the common
// case: plain names) at `d`, which has room for three bytes per character,
// and moves it on; false, with `d` anywhere, when the text holds anything
// else. `display`: ":" is written as "/".
bool writePlain(char*& d, const QString& value, bool display)
{
    for (const QChar ch : value) {
        char16_t c = ch.unicode();
        if (c < 0x80) {
            if (c < 0x20 || c == '&' || c == '<' || c == '>' || c == '"')
                return false;
            *d++ = char(display && c == ':' ? '/' : c);
        } else if (c < 0x800) {
            *d++ = char(0xC0 | (c >> 6));
            *d++ = char(0x80 | (c & 0x3F));
        } else if ((c >= 0xD800 && c <= 0xDFFF) || c >= 0xFFFE) {
            return false;
        } else {
            *d++ = char(0xE0 | (c >> 12));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
        }
    }
    return true;
}

// The same appended to `out`; false, with `out` as it was, for any other text.
bool appendPlain(QByteArray& out, const QString& value, bool display)
{
    const qsizetype at = out.size();
    out.resize(at + 3 * value.size());
    char* d = out.data() + at;
    if (!writePlain(d, value, display)) {
        out.resize(at);
        return false;
    }
    out.resize(d - out.constData());
    return true;
}

QString nameToLog(const QString& name);

// Appends the attribute; where the text holds characters XML cannot carry, they
// are shown as U+FFFD and the exact text follows percent-encoded in name+"raw".
// `display`: a name, written in display form.
void appendAttribute(QByteArray& out, const char* name, const QString& given, bool display = false)
{
    out += ' ';
    out += name;
    out += "=\"";
    if (appendPlain(out, given, display)) {
        out += '"';
        return;
    }
    const QString value = display ? nameToLog(given) : given;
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
        case '&':
            text += QLatin1String("&amp;");
            break;
        case '<':
            text += QLatin1String("&lt;");
            break;
        case '>':
            text += QLatin1String("&gt;");
            break;
        case '"':
            text += QLatin1String("&quot;");
            break;
        case '\t':
            text += QLatin1String("&#9;");
            break;
        case '\n':
            text += QLatin1String("&#10;");
            break;
        case '\r':
            text += QLatin1String("&#13;");
            break;
        default:
            text += QChar(char16_t(c));
            break;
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

// The entry made of its five texts (srclocation, tarlocation, srcfilename,
// tarfilename, error) and its identity, as either reader found them.
void fillEntry(RenameLogEntry& e, const std::optional<QString> (&text)[5], std::optional<qulonglong> device,
               std::optional<qulonglong> inode, std::optional<qint64> birth)
{
    e.complete = text[0] && text[1] && text[2] && text[3];
    e.srcLocation = text[0].value_or(QString());
    // Most entries name one folder twice: one text serves both.
    e.tarLocation = text[1] && *text[1] == e.srcLocation ? e.srcLocation : text[1].value_or(QString());
    e.srcFilename = nameFromLog(text[2].value_or(QString()));
    e.tarFilename = nameFromLog(text[3].value_or(QString()));
    e.error = text[4];
    if (device && inode) {
        e.identity.device = dev_t(*device);
        e.identity.inode = ino_t(*inode);
        e.identity.valid = true;
        e.birth = birth;
    }
}

// One pass over the attributes of a <file> element; an exact "...raw" text
// takes the place of its shown form.
RenameLogEntry entryFrom(const QXmlStreamAttributes& attrs)
{
    RenameLogEntry e;
    std::optional<QString> text[5]; // srclocation, tarlocation, srcfilename, tarfilename, error
    static const QLatin1String names[5]
        = {QLatin1String("srclocation"), QLatin1String("tarlocation"), QLatin1String("srcfilename"),
           QLatin1String("tarfilename"), QLatin1String("error")};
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
    fillEntry(e, text, device, inode, birth);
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

using RenameLog::splitPath;
using Split = RenameLog::PathSplit;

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

using SystemFiles::errnoText;
using SystemFiles::openFolder;

// The path of an open folder as it stands now (a run may have moved it): `fallback`
// while that still leads to it.
QString folderPathOf(int dirFd, const QString& fallback)
{
    if (dirFd < 0)
        return fallback;
    struct stat held, named;
    if (::fstat(dirFd, &held) == 0 && ::stat(QFile::encodeName(fallback).constData(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        return fallback; // still where it was: the path as the caller wrote it
    char buf[4096];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(dirFd);
    const ssize_t n = ::readlink(link.constData(), buf, sizeof buf - 1);
    if (n <= 0 || buf[0] != '/')
        return fallback;
    const QString path = QFile::decodeName(QByteArray(buf, int(n)));
    return path.endsWith(QLatin1String(" (deleted)")) ? fallback : path;
}

bool lockForWriting(int fd)
{
    struct flock lock { };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return true;
    // A kernel without open file description locks.
    return errno == EINVAL && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
}

using SystemFiles::nameLeadsTo;

// Writes the document to a new temporary file of the folder and syncs it;
// its fd (locked) and name, or -1 with the reason.
int writeTemporary(int dirFd, const QByteArray& bytes, QByteArray& name, QString& failure)
{
    // A fresh file of the folder for the log's own temporary use.
    const int fd = SystemFiles::createUniqueAt(dirFd, RenameLog::temporaryPrefix, O_RDWR, 0644, &name);
    if (fd < 0) {
        failure = errnoText(errno);
        return -1;
    }
    lockForWriting(fd);
    if (!writeAll(fd, bytes.constData(), bytes.size()) || syncFile(fd) != 0) {
        failure = errnoText(errno);
        ::close(fd);
        ::unlinkat(dirFd, name.constData(), 0);
        return -1;
    }
    return fd;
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
    unsigned type = 0; // the S_IFMT bits
    int error = 0; // the errno when nothing could be read
};

Stamp stampAt(int dirFd, const char* name)
{
    Stamp stamp;
    struct statx stx;
    if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_INO | STATX_BTIME, &stx) != 0) {
        stamp.error = errno;
        return stamp;
    }
    stamp.type = stx.stx_mode & S_IFMT;
    stamp.identity.device = makedev(stx.stx_dev_major, stx.stx_dev_minor);
    stamp.identity.inode = stx.stx_ino;
    stamp.identity.valid = true;
    if (stx.stx_mask & STATX_BTIME)
        stamp.birth = qint64(stx.stx_btime.tv_sec) * 1000000000 + stx.stx_btime.tv_nsec;
    return stamp;
}

Stamp stampOf(const QString& path)
{
    return stampAt(AT_FDCWD, QFile::encodeName(path).constData());
}

int stamp(RenameLogEntry& entry, const Stamp& stamp, unsigned* type)
{
    entry.identity = stamp.identity;
    entry.birth = stamp.birth;
    if (type)
        *type = stamp.type;
    return stamp.error;
}

} // namespace

int stampIdentity(RenameLogEntry& entry, const QString& path, unsigned* type)
{
    return stamp(entry, stampOf(path), type);
}

int stampIdentityAt(RenameLogEntry& entry, int dirFd, const QByteArray& name, unsigned* type)
{
    return stamp(entry, stampAt(dirFd, name.constData()), type);
}

namespace {

constexpr long overlayFsMagic = 0x794c7630; // OVERLAYFS_SUPER_MAGIC

// `dirFd`: the folder when it is open, else AT_FDCWD.
bool isOverlayFolder(int dirFd, const QString& folder)
{
    const Faults f = currentFaults();
    if (f.isOverlay)
        return f.isOverlay(folder);
    struct statfs st;
    const int rc = dirFd == AT_FDCWD ? ::statfs(QFile::encodeName(folder).constData(), &st) : ::fstatfs(dirFd, &st);
    return rc == 0 && long(st.f_type) == overlayFsMagic;
}

ObjectCheck checkStamp(const RenameLogEntry& entry, const Stamp& stamp, int dirFd, const QString& folder)
{
    if (!stamp.identity.valid)
        return ObjectCheck::Missing;
    if (!entry.identity.valid)
        return ObjectCheck::Recorded;
    if (!(stamp.identity == entry.identity))
        return ObjectCheck::Other;
    if (!entry.birth || !stamp.birth || *entry.birth == *stamp.birth)
        return ObjectCheck::Recorded;
    // Another birth time under the same device and inode: a number reused after
    // a deletion, except on an overlay mount, where copying a file up on its
    // rename gives it a new birth time and keeps its inode number.
    return isOverlayFolder(dirFd, folder) ? ObjectCheck::Recorded : ObjectCheck::Other;
}

} // namespace

ObjectCheck checkRecordedObject(const RenameLogEntry& entry, const QString& path)
{
    const QString folder = splitPath(path).folder;
    return checkStamp(entry, stampOf(path), AT_FDCWD, folder.isEmpty() ? QStringLiteral(".") : folder);
}

ObjectCheck checkRecordedObjectAt(const RenameLogEntry& entry, int dirFd, const QByteArray& name, const QString& folder)
{
    return checkStamp(entry, stampAt(dirFd, name.constData()), dirFd, folder);
}

bool isRecordedFolder(const QString& folder)
{
    if (folder == QLatin1String("/"))
        return true;
    if (!folder.startsWith(QLatin1Char('/')) || folder.contains(QChar(0)))
        return false;
    const QStringView rest = QStringView(folder).mid(1);
    for (const QStringView part : rest.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    }
    return true;
}

QString recordedFolder(const QString& folder)
{
    if (isRecordedFolder(folder) || folder.contains(QChar(0)))
        return folder;
    // Resolved by the kernel, not by the letters: ".." after a link leads
    // where the link's target has its parent.
    char* real = ::realpath(folder.isEmpty() ? "." : QFile::encodeName(folder).constData(), nullptr);
    if (!real)
        return folder;
    const QString resolved = QFile::decodeName(real);
    std::free(real);
    return resolved;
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

namespace {

// Appends bytes through a pointer into space made beforehand: an entry is
// written without a call per piece.
struct Cursor {
    char* d;
    template <size_t N> void put(const char (&literal)[N])
    {
        std::memcpy(d, literal, N - 1);
        d += N - 1;
    }
    void put(const QByteArray& bytes)
    {
        std::memcpy(d, bytes.constData(), size_t(bytes.size()));
        d += bytes.size();
    }
    template <typename T> void number(T value) { d = std::to_chars(d, d + 24, value).ptr; }
};

} // namespace

void appendEntryXml(QByteArray& out, const RenameLogEntry& e, FolderXmlCache* folders)
{
    // The two folders of a run's entry are one, and most entries share it with the one before.
    const bool shared = folders && e.srcLocation == e.tarLocation;
    if (shared && (folders->folder != e.srcLocation || folders->xml.isEmpty())) {
        folders->folder = e.srcLocation;
        folders->xml.resize(0);
        appendAttribute(folders->xml, "srclocation", e.srcLocation);
        appendAttribute(folders->xml, "tarlocation", e.tarLocation);
    }
    if (!shared) {
        out += "    <file";
        appendAttribute(out, "srclocation", e.srcLocation);
        appendAttribute(out, "tarlocation", e.tarLocation);
    }
    // Plain names (the common case) go straight into the space made for them.
    const qsizetype at = out.size();
    out.resize(at + 200 + (shared ? folders->xml.size() : 0) + 3 * (e.srcFilename.size() + e.tarFilename.size()));
    Cursor c{out.data() + at};
    if (shared) {
        c.put("    <file");
        c.put(folders->xml);
    }
    const auto plainName = [&](const char* attr, size_t attrSize, const QString& name) {
        std::memcpy(c.d, attr, attrSize);
        char* start = c.d;
        c.d += attrSize;
        if (!writePlain(c.d, name, true)) {
            c.d = start;
            return false;
        }
        *c.d++ = '"';
        return true;
    };
    static constexpr char src[] = " srcfilename=\"";
    static constexpr char tar[] = " tarfilename=\"";
    bool plain = plainName(src, sizeof src - 1, e.srcFilename);
    if (plain && !plainName(tar, sizeof tar - 1, e.tarFilename)) {
        plain = false;
        out.resize(c.d - out.constData());
        appendAttribute(out, "tarfilename", e.tarFilename, true);
    } else if (!plain) {
        out.resize(c.d - out.constData());
        appendAttribute(out, "srcfilename", e.srcFilename, true);
        appendAttribute(out, "tarfilename", e.tarFilename, true);
    }
    if (!plain || (e.error && !e.error->isEmpty())) {
        if (plain)
            out.resize(c.d - out.constData());
        if (e.error)
            appendAttribute(out, "error", *e.error);
        const qsizetype end = out.size();
        out.resize(end + 100);
        c.d = out.data() + end;
    } else if (e.error) {
        c.put(" error=\"\"");
    }
    if (e.identity.valid) {
        c.put(" device=\"");
        c.number(qulonglong(e.identity.device));
        c.put("\" inode=\"");
        c.number(qulonglong(e.identity.inode));
        *c.d++ = '"';
        if (e.birth) {
            c.put(" birth=\"");
            c.number(qlonglong(*e.birth));
            *c.d++ = '"';
        }
    }
    c.put("/>\n");
    out.resize(c.d - out.constData());
}

QByteArray entryXml(const RenameLogEntry& e)
{
    QByteArray out;
    appendEntryXml(out, e);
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

namespace {

// The log as this program writes it, read without a general XML parser: one
// element per line, attributes in double quotes, only the character
// references the writer makes. Anything else (a log cut short, damage, a log
// written by hand or by another tool) is left to the XML reader: nullopt.
class PlainLogReader {
public:
    // Reads the device in blocks, line by line, so that a long log is never
    // held whole; nullopt as soon as a line is not in the writer's form.
    std::optional<ReadResult> read(QIODevice& device)
    {
        constexpr qsizetype block = qsizetype(1) << 20;
        QByteArray buf;
        qsizetype from = 0; // where the first line not yet read begins in buf
        for (bool atEnd = false;;) {
            for (;;) {
                const char* start = buf.constData() + from;
                const char* stop = buf.constData() + buf.size();
                if (m_state == State::Done) {
                    // Only the zero bytes a power cut can leave may follow the root's end.
                    if (std::any_of(start, stop, [](char c) { return c != '\0'; }))
                        return std::nullopt;
                    from = buf.size();
                    break;
                }
                const char* lineEnd = static_cast<const char*>(std::memchr(start, '\n', size_t(stop - start)));
                if (!lineEnd)
                    break;
                m_p = start;
                m_end = lineEnd;
                if (!line())
                    return std::nullopt;
                from = lineEnd + 1 - buf.constData();
            }
            if (atEnd)
                break;
            buf.remove(0, from);
            from = 0;
            const qsizetype had = buf.size();
            buf.resize(had + block);
            const qint64 n = device.read(buf.data() + had, block);
            if (n < 0)
                return std::nullopt;
            buf.resize(had + qsizetype(n));
            atEnd = n == 0;
        }
        if (m_state != State::Done || from != buf.size())
            return std::nullopt; // cut short: the XML reader says how far it can be read
        return std::move(m_result);
    }

private:
    enum class State { Declaration, Root, Body, Done };

    // One line, without its line end, between m_p and m_end.
    bool line()
    {
        switch (m_state) {
        case State::Declaration:
            if (!take("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") || m_p != m_end)
                return false;
            m_state = State::Root;
            return true;
        case State::Root:
            if (!take("<files") || !attributes())
                return false;
            for (int i = 0; i < m_count; ++i) {
                if (!same(m_attrs[i].name, "type", 4))
                    continue;
                std::optional<QString> type = text(m_attrs[i]);
                if (!type)
                    return false;
                m_result.type = *type;
            }
            if (!take(">") || m_p != m_end)
                return false;
            m_result.readable = true;
            m_result.root = QStringLiteral("files");
            m_state = State::Body;
            return true;
        case State::Body:
            if (take("</files>")) {
                m_state = State::Done;
                return m_p == m_end;
            }
            if (take("    <file")) {
                if (!attributes() || !take("/>") || m_p != m_end)
                    return false;
                std::optional<RenameLogEntry> e = entry();
                if (!e)
                    return false;
                m_result.entries.append(std::move(*e));
                return true;
            }
            if (take("    <failed")) {
                if (!attributes() || !take("/>") || m_p != m_end)
                    return false;
                return m_result.entries.isEmpty() || failure(m_result.entries.last());
            }
            return false;
        case State::Done:
            break;
        }
        return false;
    }

private:
    struct Attr {
        QByteArrayView name;
        QByteArrayView value; // as written, references included
        bool plain = true; // no reference in it
        bool ascii = true;
    };

    template <size_t N> bool take(const char (&literal)[N])
    {
        const size_t n = N - 1;
        if (size_t(m_end - m_p) < n || std::memcmp(m_p, literal, n) != 0)
            return false;
        m_p += n;
        return true;
    }

    // ` name="value"` pairs up to the element's end; false on anything else.
    bool attributes()
    {
        m_count = 0;
        while (m_p < m_end && *m_p == ' ') {
            ++m_p;
            const char* name = m_p;
            while (m_p < m_end && *m_p >= 'a' && *m_p <= 'z')
                ++m_p;
            if (m_p == name || m_end - m_p < 2 || m_p[0] != '=' || m_p[1] != '"' || m_count == maxAttrs)
                return false;
            Attr& a = m_attrs[m_count];
            a.name = QByteArrayView(name, m_p - name);
            for (int i = 0; i < m_count; ++i) {
                if (same(m_attrs[i].name, a.name.data(), a.name.size()))
                    return false; // twice: the XML reader says how bad that is
            }
            m_p += 2;
            const char* value = m_p;
            const char* quote = static_cast<const char*>(std::memchr(m_p, '"', size_t(m_end - m_p)));
            if (!quote)
                return false;
            a.plain = a.ascii = true;
            while (m_p < quote) {
                const unsigned char c = *m_p;
                if (c >= 0x20 && c < 0x80 && c != '<' && c != '&') {
                    ++m_p;
                    continue;
                }
                if (c < 0x20 || c == '<')
                    return false;
                if (c == '&') {
                    // Every value is checked, also of attributes no entry takes: the
                    // XML reader refuses a log for an unknown reference anywhere.
                    const qsizetype n = referenceLength(m_p, quote);
                    if (n == 0)
                        return false;
                    a.plain = false;
                    m_p += n;
                    continue;
                }
                a.ascii = false;
                const qsizetype n = utf8Sequence(m_p, quote);
                if (n == 0)
                    return false;
                m_p += n;
            }
            a.value = QByteArrayView(value, quote - value);
            m_p = quote + 1;
            ++m_count;
        }
        return true;
    }

    // The length of one well-formed UTF-8 sequence of an XML character at p, 0 if none.
    static qsizetype utf8Sequence(const char* p, const char* end)
    {
        const auto b = [&](qsizetype i) { return (unsigned char)p[i]; };
        const auto cont = [&](qsizetype i) { return p + i < end && (b(i) & 0xC0) == 0x80; };
        const unsigned char c = b(0);
        if (c >= 0xC2 && c <= 0xDF)
            return cont(1) ? 2 : 0;
        if (c >= 0xE0 && c <= 0xEF) {
            if (!cont(1) || !cont(2))
                return 0;
            const char32_t u = char32_t(c & 0x0F) << 12 | char32_t(b(1) & 0x3F) << 6 | char32_t(b(2) & 0x3F);
            return u < 0x800 || (u >= 0xD800 && u <= 0xDFFF) || u >= 0xFFFE ? 0 : 3;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            if (!cont(1) || !cont(2) || !cont(3))
                return 0;
            const char32_t u = char32_t(c & 0x07) << 18 | char32_t(b(1) & 0x3F) << 12 | char32_t(b(2) & 0x3F) << 6
                | char32_t(b(3) & 0x3F);
            return u < 0x10000 || u > 0x10FFFF ? 0 : 4;
        }
        return 0;
    }

    // The references the writer makes.
    struct Reference {
        const char* ref;
        char c;
    };
    static constexpr Reference refs[] = {{"&amp;", '&'},   {"&lt;", '<'},  {"&gt;", '>'},   {"&quot;", '"'},
                                         {"&apos;", '\''}, {"&#9;", '\t'}, {"&#10;", '\n'}, {"&#13;", '\r'}};

    // The length of the writer's reference at p, 0 if there is none.
    static qsizetype referenceLength(const char* p, const char* end)
    {
        for (const Reference& r : refs) {
            const size_t n = std::strlen(r.ref);
            if (size_t(end - p) >= n && std::memcmp(p, r.ref, n) == 0)
                return qsizetype(n);
        }
        return 0;
    }

    // The value's bytes with the writer's references resolved; false for any other reference.
    static bool resolve(const Attr& a, QByteArray& out)
    {
        out.clear();
        out.reserve(a.value.size());
        const char* p = a.value.data();
        const char* end = p + a.value.size();
        while (p < end) {
            if (*p != '&') {
                out += *p++;
                continue;
            }
            bool known = false;
            for (const auto& r : refs) {
                const size_t n = std::strlen(r.ref);
                if (size_t(end - p) >= n && std::memcmp(p, r.ref, n) == 0) {
                    out += r.c;
                    p += n;
                    known = true;
                    break;
                }
            }
            if (!known)
                return false;
        }
        return true;
    }

    // The value as text; nullopt when it holds a reference the writer does not make.
    std::optional<QString> text(const Attr& a)
    {
        if (a.plain)
            return QString::fromUtf8(a.value);
        QByteArray bytes;
        if (!resolve(a, bytes))
            return std::nullopt;
        return QString::fromUtf8(bytes);
    }

    // A "...raw" value: percent-encoded ASCII.
    std::optional<QString> rawText(const Attr& a)
    {
        if (!a.ascii)
            return std::nullopt;
        QByteArray bytes;
        if (a.plain)
            bytes = a.value.toByteArray();
        else if (!resolve(a, bytes))
            return std::nullopt;
        return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
    }

    static bool isNumber(QByteArrayView v, bool sign)
    {
        if (sign && !v.isEmpty() && v.front() == '-')
            v = v.sliced(1);
        if (v.isEmpty() || v.size() > 20)
            return false;
        for (const char c : v) {
            if (c < '0' || c > '9')
                return false;
        }
        return true;
    }

    // Whether the folder attribute is written as the last folder read, so that its text serves again.
    bool isLastFolder(const Attr& a) const { return m_lastFolderBytes && a.value == *m_lastFolderBytes; }

    // Keeps the folder text just made for the entries that follow.
    void keepFolder(const Attr& a, const QString& made)
    {
        m_lastFolderBytes = a.value.toByteArray(); // as written: one text per spelling
        m_lastFolder = made;
    }

    // The <file> element just read, as entryFrom makes it.
    static bool same(QByteArrayView a, const char* b, qsizetype n)
    {
        return a.size() == n && std::memcmp(a.data(), b, size_t(n)) == 0;
    }

    // 0..4: srclocation, tarlocation, srcfilename, tarfilename, error; 5..7:
    // device, inode, birth; -1 for any other name.
    static int fieldOf(QByteArrayView n)
    {
        switch (n.size()) {
        case 5:
            return same(n, "error", 5) ? 4 : same(n, "inode", 5) ? 6 : same(n, "birth", 5) ? 7 : -1;
        case 6:
            return same(n, "device", 6) ? 5 : -1;
        case 11:
            return same(n, "srclocation", 11) ? 0
                : same(n, "tarlocation", 11)  ? 1
                : same(n, "srcfilename", 11)  ? 2
                : same(n, "tarfilename", 11)  ? 3
                                              : -1;
        default:
            return -1;
        }
    }

    template <typename T> static std::optional<T> numberOf(QByteArrayView v)
    {
        T value{};
        const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), value);
        if (error != std::errc() || end != v.data() + v.size())
            return std::nullopt; // too large: as if there were none
        return value;
    }

    // The <file> element just read, as entryFrom makes it.
    std::optional<RenameLogEntry> entry()
    {
        RenameLogEntry e;
        std::optional<QString> text5[5];
        bool raw[5] = {};
        std::optional<qulonglong> device, inode;
        std::optional<qint64> birth;
        for (int k = 0; k < m_count; ++k) {
            const Attr& a = m_attrs[k];
            const bool isRaw = a.name.size() > 3 && same(a.name.last(3), "raw", 3);
            const int field = fieldOf(isRaw ? a.name.chopped(3) : a.name);
            if (field < 0 || (isRaw && field > 4))
                continue;
            if (field == 5 || field == 6) {
                if (!a.plain || !isNumber(a.value, false))
                    return std::nullopt;
                (field == 5 ? device : inode) = numberOf<qulonglong>(a.value);
                continue;
            }
            if (field == 7) {
                if (!a.plain || !isNumber(a.value, true))
                    return std::nullopt;
                birth = numberOf<qint64>(a.value);
                continue;
            }
            if (isRaw) {
                text5[field] = rawText(a);
                if (!text5[field])
                    return std::nullopt;
                raw[field] = true;
            } else if (!raw[field]) {
                // The folders: mostly the text of the entry before.
                if (field <= 1 && isLastFolder(a)) {
                    text5[field] = m_lastFolder;
                } else {
                    text5[field] = text(a);
                    if (!text5[field])
                        return std::nullopt;
                    if (field <= 1)
                        keepFolder(a, *text5[field]);
                }
            }
        }
        fillEntry(e, text5, device, inode, birth);
        return e;
    }

    // The <failed> element just read: its error goes to the entry before it.
    bool failure(RenameLogEntry& last)
    {
        const Attr* plainAttr = nullptr;
        const Attr* rawAttr = nullptr;
        for (int k = 0; k < m_count; ++k) {
            if (m_attrs[k].name == "errorraw")
                rawAttr = &m_attrs[k];
            else if (m_attrs[k].name == "error")
                plainAttr = &m_attrs[k];
        }
        std::optional<QString> error = rawAttr ? rawText(*rawAttr) : plainAttr ? text(*plainAttr) : QString();
        if (!error)
            return false;
        last.error = *error;
        return true;
    }

    static constexpr int maxAttrs = 16;
    State m_state = State::Declaration;
    ReadResult m_result;
    const char* m_p = nullptr;
    const char* m_end = nullptr;
    Attr m_attrs[maxAttrs];
    int m_count = 0;
    std::optional<QByteArray> m_lastFolderBytes; // none before the first folder
    QString m_lastFolder;
};

ReadResult readDevice(QIODevice& device)
{
    if (!RenameLog::currentFaults().xmlReaderOnly) {
        if (std::optional<ReadResult> plain = PlainLogReader().read(device))
            return *plain;
        if (!device.seek(0)) {
            qWarning("Error in readLogFile : %s", qPrintable(device.errorString()));
            return {};
        }
    }
    ReadResult result;
    // A power cut can leave the end of a file that was being written as zero
    // bytes: that is a log cut short too, not damage.
    QByteArray bytes = device.readAll();
    qsizetype end = bytes.size();
    while (end > 0 && bytes.at(end - 1) == '\0')
        --end;
    bytes.truncate(end);
    QXmlStreamReader xml(bytes);
    int depth = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QXmlStreamAttributes attrs = xml.attributes();
            if (depth == 1) {
                result.readable = true;
                result.root = xml.name().toString();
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
    if (xml.hasError() && xml.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        // Only a file that ends early is a log cut short; anything else is
        // damage, also before the root element: the entries may follow it.
        result.damaged = true;
        qWarning("Error in readLogFile : %s", qPrintable(xml.errorString()));
    }
    return result;
}

QByteArray documentOf(const QString& type, const QList<RenameLogEntry>& entries)
{
    QByteArray bytes = headerXml(type);
    for (const RenameLogEntry& e : entries)
        bytes += entryXml(e);
    bytes += footerXml();
    return bytes;
}

} // namespace

ReadResult readFd(int fd)
{
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0 || ::lseek(own, 0, SEEK_SET) != 0) {
        if (own >= 0)
            ::close(own);
        qWarning("Error in readLogFile : %s", qPrintable(errnoText(errno)));
        return {};
    }
    QFile file;
    if (!file.open(own, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(own);
        qWarning("Error in readLogFile : %s", qPrintable(file.errorString()));
        return {};
    }
    return readDevice(file);
}

ReadResult read(const QString& path)
{
    const RegularFile file(path);
    if (!file.isOpen()) {
        qWarning("Error in readLogFile : %s is not a readable regular file", qPrintable(path));
        return {};
    }
    return readFd(file.fd());
}

int openRegularAt(int dirFd, const QByteArray& name)
{
    return RegularFile(dirFd, name).release();
}

bool isLocked(int fd)
{
    struct flock lock { };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK)
        return true;
    // A writer on a kernel without open file description locks holds an flock.
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    ::flock(fd, LOCK_UN);
    return false;
}

bool writeAt(int dirFd, const QString& name, const QString& type, const QList<RenameLogEntry>& entries, QString* error)
{
    QString failure;
    QByteArray temp;
    const int fd = writeTemporary(dirFd, documentOf(type, entries), temp, failure);
    if (fd >= 0) {
        // The log's own rewrite: it replaces the file it was read from.
        if (::renameat(dirFd, temp.constData(), dirFd, QFile::encodeName(name).constData()) != 0) {
            failure = errnoText(errno);
            ::unlinkat(dirFd, temp.constData(), 0);
        } else if (syncFolderFd(dirFd) != 0) {
            failure = errnoText(errno);
        }
        ::close(fd);
    }
    if (failure.isEmpty())
        return true;
    if (error)
        *error = failure;
    return false;
}

bool write(const QString& path, const QString& type, const QList<RenameLogEntry>& entries, QString* error)
{
    const Split split = splitPath(path);
    const int dirFd = openFolder(split.folder.isEmpty() ? QStringLiteral(".") : split.folder);
    if (dirFd < 0) {
        if (error)
            *error = errnoText(errno);
        return false;
    }
    const bool ok = writeAt(dirFd, split.name, type, entries, error);
    ::close(dirFd);
    return ok;
}

} // namespace RenameLog

namespace {

// The marker of a failed attempt, after the entry it belongs to.
QByteArray failureXml(const QString& errorText)
{
    QByteArray marker = "    <failed";
    appendAttribute(marker, "error", errorText);
    marker += "/>\n";
    return marker;
}

} // namespace

RenameLogWriter::~RenameLogWriter()
{
    closeAll();
}

void RenameLogWriter::closeAll()
{
    if (m_fd >= 0) {
        ::close(m_fd); // releases the lock
        m_fd = -1;
    }
    if (m_dirFd >= 0) {
        ::close(m_dirFd);
        m_dirFd = -1;
    }
}

QString RenameLogWriter::folderNow() const
{
    return folderPathOf(m_dirFd, m_folder);
}

bool RenameLogWriter::create(const QString& folder, const QString& type, const QDateTime& start)
{
    m_folder = folder;
    m_type = type;
    m_stem = RenameLog::logStem(start);
    m_dirFd = openFolder(folder);
    if (m_dirFd < 0) {
        m_journalError = errnoText(errno);
        qWarning("Error in createLogFile : Could not write document out (%s)", qPrintable(m_journalError));
        return false;
    }
    for (int variant = 1; variant < 1000; ++variant) {
        const QByteArray name = QFile::encodeName(RenameLog::logFileName(m_stem, variant, QStringLiteral("#")));
        // O_EXCL: the "#" file of another run (perhaps one that was killed) is never replaced.
        const int fd = ::openat(m_dirFd, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            m_journalError = errnoText(errno);
            qWarning("Error in createLogFile : Could not write document out (%s)", qPrintable(m_journalError));
            return false;
        }
        // Held until the log is final: undo and deletion leave a locked log alone.
        lockForWriting(fd);
        m_fd = fd;
        m_journalCreated = true;
        m_name = name;
        m_path = SystemFiles::joinPath(folder, QFile::decodeName(name));
        m_variant = variant;
        const QByteArray header = RenameLog::headerXml(type);
        if (!writeAll(m_fd, header.constData(), header.size())) {
            m_journalError = errnoText(errno);
            qWarning("Error in createLogFile : Could not write document out (%s)", qPrintable(m_journalError));
            ::close(m_fd);
            m_fd = -1;
            m_journalCreated = false;
            ::unlinkat(m_dirFd, name.constData(), 0);
            return false;
        }
        m_journalSize = header.size();
        ::fdatasync(m_fd);
        ::fsync(m_dirFd);
        m_lastSyncMs = monotonicMs();
        return true;
    }
    qWarning("Error in createLogFile : Could not write document out (no free log name)");
    return false;
}

bool RenameLogWriter::appendWhole(const QByteArray& bytes)
{
    if (m_journalTorn) {
        errno = EIO;
        return false;
    }
    if (!writeAll(m_fd, bytes.constData(), bytes.size())) {
        const int e = errno;
        // A full disk takes part of an element: cut it off again, or what is
        // written next (the footer) would follow broken markup and the whole
        // log would read as damaged. Failing that, nothing more is added: a
        // log that ends early is still read.
        if (::ftruncate(m_fd, m_journalSize) != 0)
            m_journalTorn = true;
        errno = e;
        return false;
    }
    m_journalSize += bytes.size();
    return true;
}

bool RenameLogWriter::appendToJournal(const QByteArray& bytes)
{
    if (!appendWhole(bytes)) {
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
    // One buffer for every entry of the run: no allocation per rename.
    m_xml.resize(0);
    RenameLog::appendEntryXml(m_xml, entry, &m_folderXml);
    const QByteArray& xml = m_xml;
    if (m_fd >= 0) {
        m_lastEntryStart = m_journalSize;
        if (!appendToJournal(xml))
            return false;
    } else {
        // No log file (the user chose to go on): the log is kept in memory.
        m_lastEntry = entry;
        m_lastEntryAt = m_body.size();
        m_body += xml;
    }
    ++m_entries;
    reached(RenameLog::Step::EntryWritten, m_entries);
    return true;
}

bool RenameLogWriter::retractAttempt()
{
    if (m_entries == 0)
        return false;
    if (m_fd >= 0) {
        if (m_lastEntryStart < 0 || m_journalTorn || ::ftruncate(m_fd, m_lastEntryStart) != 0)
            return false;
        m_journalSize = m_lastEntryStart;
    } else {
        if (m_lastEntryAt < 0)
            return false;
        m_body.truncate(m_lastEntryAt);
    }
    m_lastEntryStart = -1;
    m_lastEntryAt = -1;
    --m_entries;
    return true;
}

void RenameLogWriter::recordFailure(const QString& errorText)
{
    if (m_entries == 0)
        return;
    m_hadFailure = true;
    m_lastEntryStart = -1; // the marker belongs to the entry: it stays
    if (m_fd >= 0) {
        appendToJournal(failureXml(errorText));
    } else if (m_lastEntryAt >= 0) {
        m_lastEntry.error = errorText;
        m_body.truncate(m_lastEntryAt);
        m_body += RenameLog::entryXml(m_lastEntry);
    }
}

bool RenameLogWriter::recordFailureThen(const QString& errorText, const RenameLogEntry& next)
{
    if (m_fd < 0 || m_entries == 0) {
        recordFailure(errorText);
        return recordAttempt(next);
    }
    m_hadFailure = true;
    QByteArray bytes = failureXml(errorText);
    const qint64 nextStart = m_journalSize + bytes.size();
    RenameLog::appendEntryXml(bytes, next, &m_folderXml);
    if (!appendToJournal(bytes))
        return false;
    m_lastEntryStart = nextStart;
    ++m_entries;
    reached(RenameLog::Step::EntryWritten, m_entries);
    return true;
}

QByteArray RenameLogWriter::placeFinal(const QByteArray& from, int count, QString& failure)
{
    const QString last = QString::number(count);
    for (int variant = m_variant; variant < m_variant + 1000; ++variant) {
        const QByteArray name = QFile::encodeName(RenameLog::logFileName(m_stem, variant, last));
        const SafeRename::Result moved = SafeRename::moveNoReplaceAt(m_dirFd, from, m_dirFd, name);
        if (moved.ok)
            return name;
        if (moved.errorNumber == EEXIST)
            continue;
        if (moved.errorNumber != EINVAL && moved.errorNumber != ENOSYS && moved.errorNumber != EOPNOTSUPP) {
            failure = moved.errorText;
            return QByteArray();
        }
        // No RENAME_NOREPLACE here (and a hard link would show the log under
        // two names): take the final name with an empty file, then move the
        // log onto that reservation of ours. An empty file is never listed.
        const int reserved = ::openat(m_dirFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (reserved < 0) {
            if (errno == EEXIST)
                continue;
            failure = errnoText(errno);
            return QByteArray();
        }
        struct stat mine;
        const bool statted = ::fstat(reserved, &mine) == 0;
        ::close(reserved);
        reached(RenameLog::Step::FinalReserved, m_entries);
        struct stat now;
        const bool stillMine = statted && ::fstatat(m_dirFd, name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0
            && now.st_dev == mine.st_dev && now.st_ino == mine.st_ino && now.st_size == 0;
        if (!stillMine)
            continue;
        if (::renameat(m_dirFd, from.constData(), m_dirFd, name.constData()) != 0) {
            failure = errnoText(errno);
            ::unlinkat(m_dirFd, name.constData(), 0);
            return QByteArray();
        }
        return name;
    }
    failure = QStringLiteral("no free log name");
    return QByteArray();
}

bool RenameLogWriter::completeJournal(QString& failure)
{
    if (m_fd < 0 || m_journalComplete)
        return true;
    if (!appendWhole(RenameLog::footerXml())) {
        failure = errnoText(errno);
        return false;
    }
    m_journalComplete = true;
    if (syncFile(m_fd) != 0) {
        failure = errnoText(errno);
        return false;
    }
    return true;
}

bool RenameLogWriter::finish(int count, QString* errorText)
{
    QString failure;
    if (m_dirFd < 0 && !m_folder.isEmpty())
        m_dirFd = openFolder(m_folder); // the log could not be created: try once more
    if (m_dirFd < 0) {
        failure = m_folder.isEmpty() ? QStringLiteral("no log folder") : errnoText(errno);
    } else if (completeJournal(failure)) {
        QByteArray from = m_name;
        QByteArray temp;
        bool ready = true;
        // Failures carry their text in the entry's error attribute, and a "#" name
        // that no longer leads to the journal (removed, or taken by another file)
        // cannot be the final log: then the log is written anew from the journal.
        if (m_fd < 0 || m_hadFailure || !nameLeadsTo(m_dirFd, m_name, m_fd)) {
            QByteArray bytes = RenameLog::headerXml(m_type);
            if (m_fd >= 0) {
                // Only a whole read-back may take the journal's place.
                const RenameLog::ReadResult journal = RenameLog::readFd(m_fd);
                if (journal.damaged || journal.entries.size() != m_entries) {
                    failure = QStringLiteral("the unfinished log could not be read back whole");
                    ready = false;
                }
                for (const RenameLogEntry& e : journal.entries)
                    bytes += RenameLog::entryXml(e);
            } else {
                bytes += m_body;
            }
            bytes += RenameLog::footerXml();
            const int tempFd = ready ? writeTemporary(m_dirFd, bytes, temp, failure) : -1;
            ready = tempFd >= 0;
            if (ready) {
                reached(RenameLog::Step::FinalWritten, m_entries);
                if (m_fd >= 0 && nameLeadsTo(m_dirFd, m_name, m_fd)) {
                    // The complete log takes the "#" file's place in one step,
                    // so that there is one log of the run at every moment.
                    if (::renameat(m_dirFd, temp.constData(), m_dirFd, m_name.constData()) != 0) {
                        failure = errnoText(errno);
                        ::unlinkat(m_dirFd, temp.constData(), 0);
                        ::close(tempFd);
                        ready = false;
                    } else {
                        ::close(m_fd);
                        m_fd = tempFd; // locked like the journal it replaces
                        reached(RenameLog::Step::HashReplaced, m_entries);
                    }
                } else {
                    if (m_fd >= 0) {
                        // The "#" name no longer holds this run's journal: leave it alone.
                        ::close(m_fd);
                        m_journalCreated = false;
                    }
                    m_fd = tempFd;
                    from = temp;
                }
            }
        }
        if (ready) {
            const QByteArray placed = placeFinal(from, count, failure);
            if (!placed.isEmpty()) {
                reached(RenameLog::Step::FinalPlaced, m_entries);
                m_path = SystemFiles::joinPath(folderNow(), QFile::decodeName(placed));
                if (syncFolderFd(m_dirFd) != 0) {
                    // The log stands under its final name, but the name may not survive a power cut.
                    failure = errnoText(errno);
                    qWarning("Error in saveLog : %s", qPrintable(failure));
                    if (errorText)
                        *errorText = failure;
                    closeAll();
                    return false;
                }
                closeAll();
                return true;
            }
            if (from == temp)
                ::unlinkat(m_dirFd, temp.constData(), 0);
        }
    }

    // Keep the "#" file, complete, so the run can still be undone from it;
    // unless its name no longer leads to it: then there is no log to name.
    if (m_journalCreated && m_fd >= 0 && nameLeadsTo(m_dirFd, m_name, m_fd)) {
        QString ignored;
        completeJournal(ignored);
        m_path = SystemFiles::joinPath(folderNow(), QFile::decodeName(m_name));
    } else {
        m_path.clear();
    }
    closeAll();
    qWarning("Error in saveLog : %s", qPrintable(failure));
    if (errorText)
        *errorText = failure;
    return false;
}
