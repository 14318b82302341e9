#include "engine/log/RenameLogFormat.h"

#include "engine/Constants.h"

#include <charconv>
#include <cstring>

namespace RenameLog {

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

namespace {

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

} // namespace

// Appends the attribute; where the text holds characters XML cannot carry, they
// are shown as U+FFFD and the exact text follows percent-encoded in name+"raw".
// `display`: a name, written in display form.
void appendAttribute(QByteArray& out, const char* name, const QString& given, bool display)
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

QByteArray documentOf(const QString& type, const QList<RenameLogEntry>& entries)
{
    QByteArray bytes = headerXml(type);
    for (const RenameLogEntry& e : entries)
        bytes += entryXml(e);
    bytes += footerXml();
    return bytes;
}

} // namespace RenameLog
