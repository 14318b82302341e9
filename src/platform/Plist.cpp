/*
 * Converts between XML property lists and trees of QVariants. Reading first rewrites raw control
 * characters as processing instructions, then walks the XML tokens recursively, with a table of
 * parsers turning element text into typed values. Writing walks the tree the other way and uses
 * the same instruction for characters that XML cannot hold, so reader and writer must agree on its
 * name and form. Both directions limit nesting to maxDepth. Results are built in local objects and
 * handed to the caller on success only, with the reason for a failure in the optional Error.
 */
#include "platform/Plist.h"

#include "platform/AtomicFile.h"

#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace Plist {

namespace {

// Target of the instruction that carries one UTF-16 code unit. escapeRawControls() spells the same
// name out in its own literal, so the two must be changed together.
const QString kCharTarget = QStringLiteral("zv-char");

void setError(Error* error, const QString& message)
{
    if (error)
        error->message = message;
}

// Called on success, so a message left from an earlier call with the same Error object does not
// survive.
void clearError(Error* error)
{
    if (error)
        error->message.clear();
}

bool isXmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// Strips only the four characters that XML counts as white space. A no-break space, for instance,
// stays in place and makes a number or date invalid.
QString trimmedXml(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isXmlSpace(s[b]))
        ++b;
    while (e > b && isXmlSpace(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// Integer text: optional sign, then decimal digits or "0x" and hex digits.
// Values above the qint64 range (up to 2^64 - 1) come back as quint64.
bool parseInteger(const QString& raw, QVariant* out)
{
    // Example: " -0x1F " is trimmed, the sign is taken, base 16 is chosen, and the digits 1 and F
    // give 31, so the result is -31.
    const QString s = trimmedXml(raw);
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // A lone sign or a bare "0x" has no digits left at this point and is refused.
    if (i >= s.size())
        return false;
    quint64 magnitude = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        int digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else
            return false;
        // Tests for overflow before multiplying, as unsigned arithmetic would wrap silently. For
        // 18446744073709551615 the last step compares 1844674407370955161 with the same limit and
        // passes; with a final 6 the limit is one lower and the number is refused.
        if (magnitude > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(base))
            return false;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    if (negative) {
        // The negative range reaches one further than the positive one, to 2^63. That magnitude is
        // mapped directly to the minimum, because it has no positive qint64 that could be negated.
        const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + 1;
        if (magnitude > limit)
            return false;
        *out = magnitude == limit ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    } else if (magnitude > quint64(std::numeric_limits<qint64>::max())) {
        *out = QVariant::fromValue<quint64>(magnitude);
    } else {
        *out = qint64(magnitude);
    }
    return true;
}

bool parseReal(const QString& raw, QVariant* out)
{
    const QString s = trimmedXml(raw);
    // The special names are matched without regard to case. They include the forms writeReal()
    // produces: "nan", "+infinity" and "-infinity".
    const QString lower = s.toLower();
    if (lower == u"nan") {
        *out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (lower == u"inf" || lower == u"+inf" || lower == u"infinity" || lower == u"+infinity") {
        *out = std::numeric_limits<double>::infinity();
        return true;
    }
    if (lower == u"-inf" || lower == u"-infinity") {
        *out = -std::numeric_limits<double>::infinity();
        return true;
    }
    // Otherwise decimal notation only: toDouble would take other spellings too.
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (!(u >= u'0' && u <= u'9') && u != u'.' && u != u'e' && u != u'E' && u != u'+' && u != u'-')
            return false;
    }
    bool ok = false;
    // The loop above checks only which characters occur; their order is judged here, so "1e" or
    // "1-2" passes the loop and fails now. The conversion to Latin-1 loses nothing, as only ASCII
    // is left.
    const double d = s.toLatin1().toDouble(&ok);
    if (!ok)
        return false;
    *out = d;
    return true;
}

// Reads exactly `count` decimal digits, with no sign or blank allowed. The caller must make sure
// that pos + count lies within the text; parseDate() does so by checking the length first.
bool parseFixedDigits(const QString& s, qsizetype pos, int count, int* out)
{
    int v = 0;
    for (int k = 0; k < count; ++k) {
        const char16_t c = s[pos + k].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    *out = v;
    return true;
}

// "YYYY-MM-DDTHH:MM:SSZ", years 0001 to 9999, always UTC.
bool parseDate(const QString& raw, QVariant* out)
{
    const QString s = trimmedXml(raw);
    // The fixed length comes first, since it makes the indexing here and in parseFixedDigits()
    // valid.
    if (s.size() != 20 || s[4] != u'-' || s[7] != u'-' || s[10] != u'T' || s[13] != u':' || s[16] != u':'
        || s[19] != u'Z')
        return false;
    int y, mo, d, h, mi, se;
    if (!parseFixedDigits(s, 0, 4, &y) || !parseFixedDigits(s, 5, 2, &mo) || !parseFixedDigits(s, 8, 2, &d)
        || !parseFixedDigits(s, 11, 2, &h) || !parseFixedDigits(s, 14, 2, &mi) || !parseFixedDigits(s, 17, 2, &se))
        return false;
    // Month and day are left to QDate, which knows the month lengths and leap years: 2023-02-29
    // passes here and is refused below.
    if (y < 1 || h > 23 || mi > 59 || se > 59)
        return false;
    const QDate date(y, mo, d);
    if (!date.isValid())
        return false;
    *out = QDateTime(date, QTime(h, mi, se), Qt::UTC);
    return true;
}

// Base64 as the platform writes it: blanks anywhere, padding only at the end.
bool parseData(const QString& raw, QVariant* out)
{
    // Blanks are dropped while copying, because the strict decoder below would stop at the line
    // breaks and indents of a wrapped block.
    QByteArray packed;
    packed.reserve(raw.size());
    int padding = 0;
    for (QChar c : raw) {
        if (isXmlSpace(c))
            continue;
        const char16_t u = c.unicode();
        if (u == u'=') {
            ++padding;
        } else if (padding > 0) {
            return false;
        } else if (!((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'+'
                     || u == u'/')) {
            return false;
        }
        packed.append(char(u));
    }
    // One symbol over a multiple of four carries only 6 bits, too few for a byte. Padding may be
    // absent, but if present it must fill the last group: "TWE" and "TWE=" pass, "TWE==" does not.
    const qsizetype symbols = packed.size() - padding;
    if (padding > 2 || symbols % 4 == 1 || (padding > 0 && packed.size() % 4 != 0))
        return false;
    auto result
        = QByteArray::fromBase64Encoding(packed, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    *out = std::move(result.decoded);
    return true;
}

// Text is taken as it is, blanks included; only the other parsers trim.
bool parseString(const QString& raw, QVariant* out)
{
    *out = raw;
    return true;
}

// <true/> and <false/> hold nothing but blanks.
bool parseTrue(const QString& raw, QVariant* out)
{
    *out = true;
    return trimmedXml(raw).isEmpty();
}

// Same contract as parseTrue(): the return value alone tells whether *out may be used.
bool parseFalse(const QString& raw, QVariant* out)
{
    *out = false;
    return trimmedXml(raw).isEmpty();
}

// The elements that hold text, and how that text becomes a value.
struct ScalarElement {
    // Element name compared exactly, so case matters.
    QStringView tag;
    // Returns false for malformed text. The function does not record a message; readValue() builds
    // one from the tag and the text.
    bool (*parse)(const QString& text, QVariant* out);
};

const ScalarElement kScalars[] = {
    {u"string", parseString}, {u"integer", parseInteger}, {u"real", parseReal},   {u"date", parseDate},
    {u"data", parseData},     {u"true", parseTrue},       {u"false", parseFalse},
};

// The platform's writer puts raw control characters into the text; XML 1.0
// refuses them. They become the same processing instruction our writer uses, so
// such files read back exactly. Bytes below 0x20 are never part of a multi-byte
// UTF-8 sequence, so this cannot split a character. Inside a CDATA section the
// instruction would turn into literal text, so input with CDATA is left alone.
QByteArray escapeRawControls(const QByteArray& data)
{
    // A first pass only looks for such a byte, so ordinary documents are returned without building
    // a second copy.
    bool any = false;
    for (char c : data) {
        const uchar u = uchar(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') {
            any = true;
            break;
        }
    }
    // A UTF-16 or UTF-32 document is full of such bytes; leave it to the XML reader.
    const bool wide = data.startsWith("\xFE\xFF") || data.startsWith("\xFF\xFE")
        || (data.size() >= 2 && (data[0] == '\0' || data[1] == '\0'));
    if (!any || wide || data.contains("<![CDATA["))
        return data;
    // Each control byte becomes an instruction with four hex digits: 0x01 turns into <?zv-char
    // 0001?>, which readText() changes back into the character.
    QByteArray out;
    out.reserve(data.size() + 64);
    for (char c : data) {
        const uchar u = uchar(c);
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r')
            out += "<?zv-char " + QByteArray::number(u, 16).rightJustified(4, '0') + "?>";
        else
            out += c;
    }
    return out;
}

// Recursive reader over a QXmlStreamReader. readRoot() drives it, readValue() chooses by element
// name, and the container functions call readValue() again for their children. Each function
// leaves the stream just after the end tag of what it read, which is how the callers know that the
// next end tag is their own.
class XmlReader {
public:
    explicit XmlReader(const QByteArray& data) : m_xml(data) { }

    bool read(Document* doc, QString* message)
    {
        // Filled in place of *doc, so that a failure halfway leaves the caller's document as it
        // was.
        Document result;
        if (!readRoot(&result)) {
            *message = errorText();
            return false;
        }
        *doc = std::move(result);
        return true;
    }

private:
    QString errorText() const
    {
        // An XML error goes first: it also makes the callers record a general message such as "no
        // root element", which would hide the real cause.
        if (m_xml.hasError())
            return QStringLiteral("XML error at line %1: %2").arg(m_xml.lineNumber()).arg(m_xml.errorString());
        if (!m_message.isEmpty())
            return QStringLiteral("line %1: %2").arg(m_xml.lineNumber()).arg(m_message);
        return QStringLiteral("malformed property list");
    }

    bool fail(const QString& message)
    {
        // Keeps the first message. When nextStructural() has reported unexpected text, the
        // caller's "unterminated <array>" does not replace it.
        if (m_message.isEmpty())
            m_message = message;
        return false;
    }

    // Next token that matters inside a container or outside the root: skips
    // blanks, comments, other processing instructions and the DTD.
    QXmlStreamReader::TokenType nextStructural()
    {
        // Callers get a start tag, an end tag, the document end or Invalid. Invalid covers both
        // errors of the stream and content refused here, so testing for the expected token is
        // enough.
        for (;;) {
            const auto t = m_xml.readNext();
            switch (t) {
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace()) {
                    fail(QStringLiteral("unexpected text \"%1\"").arg(m_xml.text().left(40)));
                    return QXmlStreamReader::Invalid;
                }
                continue;
            case QXmlStreamReader::ProcessingInstruction:
                // This instruction stands for a character, so between elements it counts as stray
                // text and is not skipped like other instructions.
                if (m_xml.processingInstructionTarget() == kCharTarget) {
                    fail(QStringLiteral("unexpected text"));
                    return QXmlStreamReader::Invalid;
                }
                continue;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::DTD:
            case QXmlStreamReader::StartDocument:
                continue;
            case QXmlStreamReader::EntityReference:
                fail(QStringLiteral("unresolved entity &%1;").arg(m_xml.name()));
                return QXmlStreamReader::Invalid;
            default:
                return t;
            }
        }
    }

    // Expects one <plist> element with exactly one value in it and nothing but ignorable tokens
    // after it.
    bool readRoot(Document* doc)
    {
        auto t = nextStructural();
        if (t != QXmlStreamReader::StartElement)
            return fail(QStringLiteral("no root element"));
        if (m_xml.qualifiedName() != u"plist")
            return fail(QStringLiteral("root element is <%1>, not <plist>").arg(m_xml.qualifiedName()));
        for (const QXmlStreamAttribute& a : m_xml.attributes()) {
            // The version is left out because the writer puts its own version attribute on the
            // root; the rest is kept in document order.
            if (a.qualifiedName() != u"version")
                doc->rootAttributes.append({a.qualifiedName().toString(), a.value().toString()});
        }
        t = nextStructural();
        if (t != QXmlStreamReader::StartElement)
            return fail(QStringLiteral("<plist> holds no value"));
        if (!readValue(&doc->root, 0))
            return false;
        // readValue() has consumed the value's end tag, so the next end tag can only be that of
        // <plist>. A start tag here means a second value.
        t = nextStructural();
        if (t != QXmlStreamReader::EndElement)
            return fail(QStringLiteral("<plist> holds more than one value"));
        t = nextStructural();
        if (t != QXmlStreamReader::EndDocument)
            return fail(QStringLiteral("content after </plist>"));
        return !m_xml.hasError();
    }

    // The text of the current element up to its end tag; elements inside are errors.
    bool readText(QString* out)
    {
        // Text may arrive in several pieces, split by comments, instructions or the parser itself,
        // so the pieces are joined until the end tag.
        QString text;
        for (;;) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::Characters:
                text += m_xml.text();
                break;
            case QXmlStreamReader::ProcessingInstruction:
                // Instructions with another target are ignored. This one is decoded to a single
                // code unit, which may be half of a surrogate pair, so even unpaired surrogates
                // are restored.
                if (m_xml.processingInstructionTarget() == kCharTarget) {
                    bool ok = false;
                    const QString hex = trimmedXml(m_xml.processingInstructionData().toString());
                    const uint code = hex.toUInt(&ok, 16);
                    if (!ok || hex.size() > 4 || code > 0xFFFF)
                        return fail(QStringLiteral("bad escaped character \"%1\"").arg(hex));
                    text += QChar(char16_t(code));
                }
                break;
            case QXmlStreamReader::Comment:
                break;
            case QXmlStreamReader::EndElement:
                *out = std::move(text);
                return true;
            case QXmlStreamReader::StartElement:
                return fail(QStringLiteral("unexpected element <%1> in text").arg(m_xml.qualifiedName()));
            case QXmlStreamReader::EntityReference:
                return fail(QStringLiteral("unresolved entity &%1;").arg(m_xml.name()));
            default:
                return fail(QStringLiteral("unexpected end of document"));
            }
        }
    }

    // At a StartElement: reads the value up to and including its end tag.
    bool readValue(QVariant* out, int depth)
    {
        const QString name = m_xml.qualifiedName().toString();
        // Only containers count towards the depth, since only they recurse. The root container is
        // entered at depth 0, so exactly maxDepth containers can be nested; the limit keeps a
        // deeply nested document from exhausting the stack.
        if (name == u"dict" || name == u"array") {
            if (depth >= maxDepth)
                return fail(QStringLiteral("nested deeper than %1 levels").arg(maxDepth));
            return name == u"dict" ? readDict(out, depth + 1) : readArray(out, depth + 1);
        }
        for (const ScalarElement& scalar : kScalars) {
            if (name != scalar.tag)
                continue;
            // An empty element such as <true/> yields a start tag and an end tag, so its text is
            // simply empty.
            QString text;
            if (!readText(&text))
                return false;
            QVariant value;
            if (!scalar.parse(text, &value))
                return fail(QStringLiteral("bad <%1> \"%2\"").arg(name, text.left(40)));
            *out = std::move(value);
            return true;
        }
        // A proper <key> is consumed by readDict() and never gets here; the separate message is
        // for one in an array or directly under <plist>.
        if (name == u"key")
            return fail(QStringLiteral("<key> outside a dict"));
        return fail(QStringLiteral("unknown element <%1>").arg(name));
    }

    bool readArray(QVariant* out, int depth)
    {
        QVariantList list;
        for (;;) {
            const auto t = nextStructural();
            // Children consume their own end tags, so this one closes the array. An empty array
            // ends here on the first pass.
            if (t == QXmlStreamReader::EndElement)
                break;
            if (t != QXmlStreamReader::StartElement)
                return fail(QStringLiteral("unterminated <array>"));
            QVariant v;
            if (!readValue(&v, depth))
                return false;
            list.append(std::move(v));
        }
        *out = std::move(list);
        return true;
    }

    bool readDict(QVariant* out, int depth)
    {
        // A QVariantMap sorts by key, so the order in the document is not kept.
        QVariantMap map;
        for (;;) {
            auto t = nextStructural();
            if (t == QXmlStreamReader::EndElement)
                break;
            if (t != QXmlStreamReader::StartElement)
                return fail(QStringLiteral("unterminated <dict>"));
            if (m_xml.qualifiedName() != u"key")
                return fail(QStringLiteral("<%1> in a dict where a <key> belongs").arg(m_xml.qualifiedName()));
            QString key;
            if (!readText(&key))
                return false;
            t = nextStructural();
            // A second <key> in place of a value is caught here, where the message can still name
            // the key that lacks one.
            if (t != QXmlStreamReader::StartElement || m_xml.qualifiedName() == u"key")
                return fail(QStringLiteral("key \"%1\" has no value").arg(key.left(40)));
            QVariant v;
            if (!readValue(&v, depth))
                return false;
            // For a repeated key the later value replaces the earlier one.
            map.insert(key, std::move(v));
        }
        *out = std::move(map);
        return true;
    }

    // Forward-only: tokens cannot be read again, which is why each function must consume exactly
    // its own element.
    QXmlStreamReader m_xml;
    QString m_message;
};

// Builds the whole document as one QString by walking the QVariant tree and encodes it as UTF-8 at
// the end. Functions that can fail return false after storing a message, and the partial text is
// then never handed out.
class XmlWriter {
public:
    bool write(const Document& doc, QByteArray* out, QString* message)
    {
        m_text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                "<plist version=\"1.0\"");
        for (const auto& [name, value] : doc.rootAttributes) {
            // "version" is refused because the header already contains it, and XML does not allow
            // the same attribute twice on one element.
            if (!isAttributeName(name) || name == u"version") {
                *message = QStringLiteral("invalid root attribute name \"%1\"").arg(name);
                return false;
            }
            m_text += QLatin1Char(' ') + name + QLatin1String("=\"");
            if (!appendAttributeValue(value)) {
                *message = QStringLiteral("root attribute \"%1\" holds a control character").arg(name);
                return false;
            }
            m_text += u'"';
        }
        m_text += u">\n";
        if (!writeValue(doc.root, 0)) {
            *message = m_message;
            return false;
        }
        m_text += u"</plist>\n";
        *out = m_text.toUtf8();
        return true;
    }

private:
    // Accepts ASCII names only: a letter or underscore first, then also digits, "-" and ".". A
    // colon is not accepted, so "xml:lang" is refused.
    static bool isAttributeName(const QString& name)
    {
        if (name.isEmpty())
            return false;
        for (qsizetype i = 0; i < name.size(); ++i) {
            const char16_t c = name[i].unicode();
            const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
            const bool more = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
            if (!letter && !(i > 0 && more))
                return false;
        }
        return true;
    }

    // Returns false for a control character other than tab and line ends, and for 0xFFFE and
    // 0xFFFF. Element text can hold these as a processing instruction, but an attribute value
    // cannot contain one.
    bool appendAttributeValue(const QString& value)
    {
        for (QChar c : value) {
            switch (c.unicode()) {
            case u'<':
                m_text += u"&lt;";
                break;
            case u'>':
                m_text += u"&gt;";
                break;
            case u'&':
                m_text += u"&amp;";
                break;
            case u'"':
                m_text += u"&quot;";
                break;
            // Attribute values turn raw white space into blanks.
            case u'\t':
                m_text += u"&#9;";
                break;
            case u'\n':
                m_text += u"&#10;";
                break;
            case u'\r':
                m_text += u"&#13;";
                break;
            default:
                if (c.unicode() < 0x20 || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
                    return false;
                m_text += c;
            }
        }
        return true;
    }

    // Writes one code unit as four upper-case hex digits, so 0x1F becomes <?zv-char 001F?>.
    // readText() accepts at most four digits, which is enough for any char16_t.
    void appendEscapedChar(char16_t code)
    {
        m_text += QLatin1String("<?") + kCharTarget + QLatin1Char(' ')
            + QString::number(uint(code), 16).toUpper().rightJustified(4, u'0') + QLatin1String("?>");
    }

    void appendText(const QString& s)
    {
        const qsizetype n = s.size();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = s[i].unicode();
            // A complete surrogate pair is an ordinary character and is copied whole. Only a
            // surrogate without its partner gets to the switch below.
            if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(s[i + 1].unicode())) {
                m_text += s[i];
                m_text += s[i + 1];
                ++i;
                continue;
            }
            switch (c) {
            case u'<':
                m_text += u"&lt;";
                break;
            case u'>':
                m_text += u"&gt;";
                break;
            case u'&':
                m_text += u"&amp;";
                break;
            // A parser turns a raw carriage return into a line feed, so it must be written as a
            // character reference to survive.
            case u'\r':
                m_text += u"&#13;";
                break;
            case u'\t':
            case u'\n':
                m_text += QChar(c);
                break;
            default:
                // None of these are valid XML characters, and an unpaired surrogate has no UTF-8
                // form, so toUtf8() would replace it. As instructions they read back unchanged.
                if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || QChar::isSurrogate(c))
                    appendEscapedChar(c);
                else
                    m_text += QChar(c);
            }
        }
    }

    void indent(int depth) { m_text += QString(depth, u'\t'); }

    // Only `text` is escaped. `tag` is written as given and so must be a valid element name; the
    // callers pass fixed ones.
    void element(int depth, const QString& tag, const QString& text)
    {
        indent(depth);
        m_text += QLatin1Char('<') + tag + QLatin1Char('>');
        appendText(text);
        m_text += QLatin1String("</") + tag + QLatin1String(">\n");
    }

    bool fail(const QString& message)
    {
        m_message = message;
        return false;
    }

    bool writeDate(const QDateTime& value, int depth)
    {
        if (!value.isValid())
            return fail(QStringLiteral("invalid date"));
        const QDateTime utc = value.toUTC();
        const QDate d = utc.date();
        const QTime t = utc.time();
        // Checked after the conversion to UTC, which can change the year: 9999-12-31 23:30 at two
        // hours behind UTC falls in the year 10000 and is refused. The format has four digits for
        // the year.
        if (d.year() < 1 || d.year() > 9999)
            return fail(QStringLiteral("date out of the years 1 to 9999"));
        // The format ends at whole seconds, so milliseconds are cut off and not rounded:
        // 12:00:00.900 is written as 12:00:00.
        const QString text = QStringLiteral("%1-%2-%3T%4:%5:%6Z")
                                 .arg(d.year(), 4, 10, QLatin1Char('0'))
                                 .arg(d.month(), 2, 10, QLatin1Char('0'))
                                 .arg(d.day(), 2, 10, QLatin1Char('0'))
                                 .arg(t.hour(), 2, 10, QLatin1Char('0'))
                                 .arg(t.minute(), 2, 10, QLatin1Char('0'))
                                 .arg(t.second(), 2, 10, QLatin1Char('0'));
        element(depth, QStringLiteral("date"), text);
        return true;
    }

    void writeReal(double d, int depth)
    {
        QString text;
        if (std::isnan(d))
            text = QStringLiteral("nan");
        else if (std::isinf(d))
            text = d > 0 ? QStringLiteral("+infinity") : QStringLiteral("-infinity");
        else if (d == 0)
            text = std::signbit(d) ? QStringLiteral("-0") : QStringLiteral("0");
        else
            text = QString::number(d, 'g', QLocale::FloatingPointShortest);
        element(depth, QStringLiteral("real"), text);
    }

    // Lines of base64 at the element's own indent, 76 columns counting a tab
    // as 8, as the platform lays them out.
    void writeData(const QByteArray& bytes, int depth)
    {
        indent(depth);
        m_text += u"<data>\n";
        const QByteArray b64 = bytes.toBase64();
        // The cap at 8 keeps the width positive: it falls from 76 at depth 0 to 12 at depth 8 and
        // stays there, while depth 10 uncapped would give -4 and the loop would not advance. At
        // depth 2 the width is 60, so 100 bytes, which are 136 symbols, make lines of 60, 60 and
        // 16.
        const qsizetype width = 76 - 8 * qMin(depth, 8);
        for (qsizetype pos = 0; pos < b64.size(); pos += width) {
            indent(depth);
            m_text += QString::fromLatin1(b64.mid(pos, width));
            m_text += u'\n';
        }
        indent(depth);
        m_text += u"</data>\n";
    }

    // Entries are written in the map's key order, so equal maps give identical text. Keys and
    // values stand one level deeper than the dict's own tags.
    bool writeMap(const QVariantMap& map, int depth)
    {
        indent(depth);
        if (map.isEmpty()) {
            m_text += u"<dict/>\n";
            return true;
        }
        m_text += u"<dict>\n";
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            element(depth + 1, QStringLiteral("key"), it.key());
            if (!writeValue(it.value(), depth + 1))
                return false;
        }
        indent(depth);
        m_text += u"</dict>\n";
        return true;
    }

    // Stops at the first element that cannot be stored; the message set by the inner call is
    // passed on as it is.
    bool writeList(const QVariantList& list, int depth)
    {
        indent(depth);
        if (list.isEmpty()) {
            m_text += u"<array/>\n";
            return true;
        }
        m_text += u"<array>\n";
        for (const QVariant& v : list) {
            if (!writeValue(v, depth + 1))
                return false;
        }
        indent(depth);
        m_text += u"</array>\n";
        return true;
    }

    // Chooses the element by the exact type in the QVariant, without trying conversions. Types not
    // listed fail, among them the invalid QVariant, as a property list has no null.
    bool writeValue(const QVariant& v, int depth)
    {
        const int type = v.typeId();
        // A Uid counts as a container because it is written as a dict with one entry. The limit is
        // the same as in readValue(), so what is written here is not too deep to be read again.
        if (type == QMetaType::QVariantMap || type == QMetaType::QVariantList || type == QMetaType::QStringList
            || type == qMetaTypeId<Uid>()) {
            if (depth >= maxDepth)
                return fail(QStringLiteral("nested deeper than %1 levels").arg(maxDepth));
        }
        switch (type) {
        case QMetaType::QString:
            element(depth, QStringLiteral("string"), v.toString());
            return true;
        case QMetaType::Bool:
            indent(depth);
            m_text += v.toBool() ? u"<true/>\n" : u"<false/>\n";
            return true;
        case QMetaType::Int:
        case QMetaType::LongLong:
            element(depth, QStringLiteral("integer"), QString::number(v.toLongLong()));
            return true;
        // Unsigned values need their own conversion: 2^64 - 1 does not fit a signed 64-bit number.
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            element(depth, QStringLiteral("integer"), QString::number(v.toULongLong()));
            return true;
        case QMetaType::Double:
        case QMetaType::Float:
            writeReal(v.toDouble(), depth);
            return true;
        case QMetaType::QDateTime:
            return writeDate(v.toDateTime(), depth);
        case QMetaType::QByteArray:
            writeData(v.toByteArray(), depth);
            return true;
        case QMetaType::QVariantList:
            return writeList(v.toList(), depth);
        case QMetaType::QStringList: {
            QVariantList list;
            for (const QString& s : v.toStringList())
                list.append(s);
            return writeList(list, depth);
        }
        case QMetaType::QVariantMap:
            return writeMap(v.toMap(), depth);
        default:
            break;
        }
        // The id of a custom type is not a compile-time constant here, so it cannot be a case
        // label above.
        if (type == qMetaTypeId<Uid>()) {
            QVariantMap map;
            map.insert(QStringLiteral("CF$UID"), QVariant::fromValue<quint64>(v.value<Uid>().value));
            return writeMap(map, depth);
        }
        return fail(QStringLiteral("a value of type %1 cannot be stored in a property list")
                        .arg(v.isValid() ? QString::fromLatin1(v.typeName()) : QStringLiteral("(none)")));
    }

    QString m_text;
    QString m_message;
};

} // namespace

// Returns the first match. An absent attribute and one with an empty value both give an empty
// string, so callers cannot tell them apart.
QString Document::rootAttribute(const QString& name) const
{
    for (const auto& [key, value] : rootAttributes) {
        if (key == name)
            return value;
    }
    return QString();
}

bool readXml(const QByteArray& data, Document* doc, Error* error)
{
    // The control characters must be replaced before the parser sees the data, because it would
    // stop with an error at the first one.
    XmlReader reader(escapeRawControls(data));
    QString message;
    if (!reader.read(doc, &message)) {
        setError(error, message);
        return false;
    }
    clearError(error);
    return true;
}

bool read(const QByteArray& data, Document* doc, Error* error)
{
    // The binary form is recognised by its leading bytes; everything else, empty input included,
    // goes to the XML reader, which reports what is wrong.
    if (data.startsWith("bplist"))
        return readBinary(data, doc, error);
    return readXml(data, doc, error);
}

bool writeXml(const Document& doc, QByteArray* out, Error* error)
{
    XmlWriter writer;
    QString message;
    // The writer fills this buffer, and *out is replaced only after success, so a failed call
    // leaves the caller's bytes alone.
    QByteArray bytes;
    if (!writer.write(doc, &bytes, &message)) {
        setError(error, message);
        return false;
    }
    *out = std::move(bytes);
    clearError(error);
    return true;
}

bool readFile(const QString& path, Document* doc, Error* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray data = file.readAll();
    // readAll() has no error result of its own and may return only part of the data, so the file's
    // state is checked before the bytes are parsed.
    if (file.error() != QFileDevice::NoError) {
        setError(error, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    return read(data, doc, error);
}

bool writeFile(const QString& path, const Document& doc, Error* error)
{
    // The document is converted completely before the file is touched, so a value that cannot be
    // stored leaves an existing file as it was.
    QByteArray bytes;
    if (!writeXml(doc, &bytes, error))
        return false;
    QString reason;
    if (!AtomicFile::write(path, bytes, &reason)) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(path, reason));
        return false;
    }
    clearError(error);
    return true;
}

// Accepts a Uid value or the dict form that XML uses, {"CF$UID": n}. On false, *uid is unchanged.
bool uidFromValue(const QVariant& value, Uid* uid)
{
    if (value.typeId() == qMetaTypeId<Uid>()) {
        *uid = value.value<Uid>();
        return true;
    }
    if (value.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap map = value.toMap();
    // The dict must hold this one key and nothing else, so an ordinary dict that also contains
    // "CF$UID" is not mistaken for a reference.
    if (map.size() != 1)
        return false;
    const QVariant n = map.value(QStringLiteral("CF$UID"));
    // Negative numbers are refused here, as the cast would turn -1 into 2^64 - 1. parseInteger()
    // delivers values above the qint64 range as quint64, which the next check takes.
    if (n.typeId() == QMetaType::LongLong && n.toLongLong() >= 0) {
        uid->value = quint64(n.toLongLong());
        return true;
    }
    if (n.typeId() == QMetaType::ULongLong) {
        uid->value = n.toULongLong();
        return true;
    }
    return false;
}

} // namespace Plist
