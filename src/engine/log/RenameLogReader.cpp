#include "engine/log/RenameLogReader.h"

#include "engine/log/RenameLogFaults.h"
#include "engine/log/RenameLogFormat.h"
#include "platform/RegularFile.h"
#include "platform/SystemFiles.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace RenameLog {

namespace {

using SystemFiles::errnoText;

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

} // namespace RenameLog
