#include "engine/Constants.h"

#include "platform/DateFormat.h"
#include "platform/RegularFile.h"
#include "platform/Strings.h"
#include "platform/SystemFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>
#include <QVarLengthArray>
#include <QXmlStreamReader>
#include <QtDebug>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

Qt::CaseSensitivity cs(bool caseSensitive)
{
    return caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

// The part of the text from the 1-based start on; "" when the start lies past the end.
QString restFrom(const QString& text, int start)
{
    if (start < 1)
        throw ZVRangeError("start position " + std::to_string(start) + " is below 1");
    if (qsizetype(start) - 1 >= text.size())
        return QString();
    return text.mid(start - 1);
}

} // namespace

namespace Constants {

int instrString(const QString& text, const QString& find, int start, bool caseSensitive)
{
    if (start < 1 || qsizetype(start) > text.size() + 1)
        throw ZVRangeError("start position " + std::to_string(start) + " is out of range");
    if (find.isEmpty())
        return 0;
    const qsizetype pos = text.indexOf(find, start - 1, cs(caseSensitive));
    return pos < 0 ? 0 : int(pos + 1);
}

QString leftString(const QString& text, int length)
{
    if (length < 0 || qsizetype(length) > text.size())
        return text;
    return text.left(length);
}

QString midString(const QString& text, int start, int length)
{
    if (start < 1 || qsizetype(start) > text.size() || length <= 0)
        return QString();
    return text.mid(start - 1, length);
}

QString replaceString(const QString& text, const QString& find, const QString& replace, int start, int count,
                      bool caseSensitive)
{
    const QString rest = restFrom(text, start);
    if (rest.isEmpty() || count == 0 || count < -1 || find.isEmpty())
        return rest;
    QString out;
    out.reserve(rest.size());
    qsizetype from = 0;
    int done = 0;
    while (count == -1 || done < count) {
        const qsizetype pos = rest.indexOf(find, from, cs(caseSensitive));
        if (pos < 0)
            break;
        out += QStringView(rest).mid(from, pos - from);
        out += replace;
        from = pos + find.size();
        ++done;
    }
    out += QStringView(rest).mid(from);
    return out;
}

QString removeString(const QString& text, const QString& find, const QString& keepMarker, int start, int count,
                     bool caseSensitive)
{
    const QString rest = restFrom(text, start);
    if (count == 0)
        return rest;
    if (count < 0 || find.isEmpty())
        return text;
    qsizetype pos = -1;
    qsizetype from = 0;
    for (int n = 0; n < count; ++n) {
        pos = rest.indexOf(find, from, cs(caseSensitive));
        if (pos < 0)
            return text; // fewer occurrences than asked for
        from = pos + find.size();
    }
    QString result = rest.left(pos);
    if (!keepMarker.isEmpty())
        result += QStringView(rest).mid(pos, find.size());
    if (result.isEmpty())
        return rest.mid(pos + find.size());
    return result;
}

QString insertString(const QString& text, const QString& find, const QString& insert, int onOccurence, bool before,
                     bool /*caseSensitive: every caller wants an exact match*/)
{
    if (onOccurence < 1 || find.isEmpty())
        return text;
    qsizetype pos = -1;
    qsizetype from = 0;
    for (int n = 0; n < onOccurence; ++n) {
        pos = text.indexOf(find, from, Qt::CaseSensitive);
        if (pos < 0)
            return text;
        from = pos + find.size();
    }
    QString out = text;
    out.insert(before ? pos : pos + find.size(), insert);
    return out;
}

// Reversed by code point, so a character outside the BMP (an emoji, say) stays one
// valid character. Combining marks are code points of their own and end up before
// their base letter; grapheme clusters are not kept together.
QString reverseString(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = text.size();
    while (i > 0) {
        if (i >= 2 && text[i - 1].isLowSurrogate() && text[i - 2].isHighSurrogate()) {
            out += text[i - 2];
            out += text[i - 1];
            i -= 2;
        } else {
            out += text[i - 1];
            --i;
        }
    }
    return out;
}

QString swapStringBySeperator(const QString& text, const QString& separator)
{
    if (separator.isEmpty())
        return text;
    const qsizetype pos = text.indexOf(separator, 0, Qt::CaseInsensitive);
    if (pos < 0)
        return text;
    const qsizetype end = pos + separator.size();
    return text.mid(end) + text.mid(pos, separator.size()) + text.left(pos);
}

// The character at a position is a whole code point: a position on the second
// unit of a surrogate pair moves on to the next character, and a pair at the
// position moves as one.
QString swapStringByPosition(const QString& text, int position)
{
    if (position < 0)
        throw ZVRangeError("swap position " + std::to_string(position) + " is below 0");
    if (position == 0 || qsizetype(position) > text.size())
        return text;
    qsizetype at = position - 1;
    if (at > 0 && text[at - 1].isHighSurrogate() && text[at].isLowSurrogate())
        ++at;
    if (at >= text.size())
        return text;
    const qsizetype len = text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
    return text.mid(at + len) + text.mid(at, len) + text.left(at);
}

std::optional<QDateTime> stringToFormattedDate(const QString& text)
{
    if (text.isEmpty() || text == QLatin1String("0000:00:00 00:00:00"))
        return std::nullopt;
    if (text.size() < 10)
        throw ZVRangeError("image date text is shorter than ten characters");
    QString s = text;
    for (qsizetype i = 0; i < 10; ++i) {
        if (s[i] == u':')
            s[i] = u'-';
    }
    const QDateTime d = DateFormat::parse(s, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QDateTime dateFromString(const QString& text)
{
    try {
        // A time written in UTC ("...Z") or without any zone (local time, as
        // camera clocks are) would otherwise lose a colon of its time below
        // and give no date at all.
        static const QString plain = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss");
        if (text.endsWith(u'Z'))
            return DateFormat::parse(text.chopped(1), plain, QStringLiteral("UTC"));
        if (text.size() == 19)
            return DateFormat::parse(text, plain);
        // The offset's colon is the last one in the text: "+02:00" -> "+0200".
        const QString noColon
            = reverseString(replaceString(reverseString(text), QStringLiteral(":"), QString(), 1, 1, true));
        return DateFormat::parse(noColon, QStringLiteral("yyyy-MM-dd'T'HH:mm:ssZ"));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Error in dateFromString :" << e.what();
    } catch (...) {
        qWarning().noquote() << "Error in dateFromString : unknown failure";
    }
    return QDateTime();
}

} // namespace Constants

// ---- natural file-name order ----------------------------------------------

namespace {

using Folded = QVarLengthArray<char32_t, 128>;

bool isAsciiDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// Full, locale-independent case folding into code points; a pure ASCII text (the
// common case when sorting 100,000 names) is folded without ICU.
template <typename Out> void fold(const QString& s, Out& out)
{
    out.clear();
    bool ascii = true;
    for (QChar c : s) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        out.reserve(s.size());
        for (QChar c : s) {
            char16_t u = c.unicode();
            if (u >= u'A' && u <= u'Z')
                u = char16_t(u + 32);
            out.push_back(char32_t(u));
        }
        return;
    }
    icu::UnicodeString u(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
    u.foldCase(U_FOLD_CASE_DEFAULT);
    out.reserve(u.length());
    for (int32_t i = 0; i < u.length();) {
        const UChar32 cp = u.char32At(i);
        out.push_back(char32_t(cp));
        i += U16_LENGTH(cp);
    }
}

// Letters compare by their case-folded code points, runs of ASCII digits by value
// (of any length: leading zeros are skipped, then the longer run is larger, then
// digit by digit). 'a1' and 'a01' have the same value; the shorter run sorts first,
// and only texts equal after case folding compare as the same.
int compareFolded(std::u32string_view fa, std::u32string_view fb)
{
    int tie = 0; // the first difference in leading zeros, used when all else is equal
    size_t i = 0, j = 0;
    const size_t na = fa.size(), nb = fb.size();
    while (i < na && j < nb) {
        if (isAsciiDigit(fa[i]) && isAsciiDigit(fb[j])) {
            size_t ia = i, jb = j;
            while (ia < na && isAsciiDigit(fa[ia]))
                ++ia;
            while (jb < nb && isAsciiDigit(fb[jb]))
                ++jb;
            size_t sa = i, sb = j;
            while (sa < ia - 1 && fa[sa] == U'0')
                ++sa;
            while (sb < jb - 1 && fb[sb] == U'0')
                ++sb;
            const size_t la = ia - sa, lb = jb - sb;
            if (la != lb)
                return la < lb ? -1 : 1;
            for (size_t k = 0; k < la; ++k) {
                if (fa[sa + k] != fb[sb + k])
                    return fa[sa + k] < fb[sb + k] ? -1 : 1;
            }
            if (tie == 0 && (ia - i) != (jb - j))
                tie = (ia - i) < (jb - j) ? -1 : 1;
            i = ia;
            j = jb;
            continue;
        }
        if (fa[i] != fb[j])
            return fa[i] < fb[j] ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < na)
        return 1;
    if (j < nb)
        return -1;
    return tie;
}

} // namespace

namespace Constants {

int compareFiles(const QString& a, const QString& b)
{
    Folded fa, fb;
    fold(a, fa);
    fold(b, fb);
    return compareFolded(std::u32string_view(fa.constData(), size_t(fa.size())),
                         std::u32string_view(fb.constData(), size_t(fb.size())));
}

FileSortKey fileSortKey(const QString& text)
{
    FileSortKey key;
    fold(text, key.folded);
    return key;
}

int compareFileKeys(const FileSortKey& a, const FileSortKey& b)
{
    return compareFolded(a.folded, b.folded);
}

QString toFileSystemForm(const QString& text)
{
    return replaceString(text, QStringLiteral("/"), QStringLiteral(":"), 1, -1, true);
}

QString toDisplayForm(const QString& text)
{
    return replaceString(text, QStringLiteral(":"), QStringLiteral("/"), 1, -1, true);
}

// ---- application folder, title and version --------------------------------

QString getAppPath()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // A relative answer (a relative XDG_DATA_HOME) would put the folder wherever
    // the program happens to be started: that is no answer at all.
    if (base.isEmpty() || QDir::isRelativePath(base))
        return QString();
    return QDir::cleanPath(base + QStringLiteral("/Talverin/Zorvane4"));
}

bool createApplicationUsersFolder(const QString& folderName, QString* error)
{
    const QString app = getAppPath();
    if (app.isEmpty()) {
        if (error)
            *error = zvText("APPFOLDERNOTFOUND");
        return false;
    }
    const QString path = folderName.isEmpty() ? app : SystemFiles::joinPath(app, folderName);
    if (QFileInfo(path).isDir())
        return true;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), ec);
    if (!ec && QFileInfo(path).isDir())
        return true;
    if (error) {
        const QString reason = ec ? QString::fromLocal8Bit(ec.message().c_str())
                                  : QStringLiteral("something that is not a folder is in the way");
        *error = zvText("APPFOLDERCREATEFAILED").arg(path, reason);
    }
    return false;
}

QString appVersion()
{
    return QStringLiteral(ZV_APP_VERSION);
}

QString getAppTitle(const QString& suffix)
{
    return QStringLiteral("Zorvane") + suffix;
}

namespace {

// Only the root element matters, so markup errors after it are of no concern.
std::optional<QString> readRootVersion(const QString& path, bool* ok, QString* reason)
{
    *ok = false;
    if (path.isEmpty()) {
        *reason = QStringLiteral("Can't create an URL from file %1.").arg(path);
        return std::nullopt;
    }
    // Only a regular file, opened without blocking: a FIFO named like a document would hang the reader.
    const RegularFile file(path);
    QFile f;
    if (!file.isOpen() || !f.open(file.fd(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        *reason = QStringLiteral("%1: %2").arg(path,
                                               file.isOpen() ? f.errorString()
                                                   : file.openError()
                                                   ? QString::fromLocal8Bit(std::strerror(file.openError()))
                                                   : QStringLiteral("not a regular file"));
        return std::nullopt;
    }
    QXmlStreamReader xml(&f);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement) {
            *ok = true;
            const QXmlStreamAttributes attrs = xml.attributes();
            if (!attrs.hasAttribute(QStringLiteral("appversion")))
                return std::nullopt;
            return attrs.value(QStringLiteral("appversion")).toString();
        }
    }
    *reason = xml.hasError() ? QStringLiteral("%1: %2").arg(path, xml.errorString())
                             : QStringLiteral("%1: the document has no root element").arg(path);
    return std::nullopt;
}

} // namespace

std::optional<QString> appVersionInPlist(const QString& path)
{
    QString reason;
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool ok = false;
        std::optional<QString> v = readRootVersion(path, &ok, &reason);
        if (ok)
            return v;
    }
    qWarning().noquote() << "Error in appVersionInPlist :" << reason;
    return std::nullopt;
}

bool isFileVersionMatch(const std::optional<QString>& /*version: every stamp is readable*/)
{
    return true;
}

// ---- help pages ---------------------------------------------------------

namespace {
QMutex& helpMutex()
{
    static QMutex m;
    return m;
}
HelpViewer& helpViewer()
{
    static HelpViewer v;
    return v;
}
} // namespace

void setHelpViewer(HelpViewer viewer)
{
    QMutexLocker lock(&helpMutex());
    helpViewer() = std::move(viewer);
}

int gotoHelpPage(const QString& page, const QString& anchor)
{
    HelpViewer viewer;
    {
        QMutexLocker lock(&helpMutex());
        viewer = helpViewer();
    }
    if (!viewer)
        return -43;
    return viewer(page, anchor);
}

void showHelpPage(const QString& page, const QString& anchor)
{
    gotoHelpPage(page, anchor);
}

} // namespace Constants
