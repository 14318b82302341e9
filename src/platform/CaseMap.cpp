#include "platform/CaseMap.h"

#include <unicode/locid.h>
#include <unicode/stringoptions.h>
#include <unicode/ustring.h>
#include <unicode/unistr.h>

namespace {

icu::UnicodeString toIcu(QStringView s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// One word: its first letter title-cased (a word that begins with a digit or a
// bracket has it further in: "(draft)" gives "(Draft)", "3d" gives "3D"), every
// other character lower-cased with full mappings and context (final sigma).
void appendCapitalizedWord(QString& out, QStringView word)
{
    qsizetype letter = 0;
    while (letter < word.size()) {
        char32_t cp = word[letter].unicode();
        qsizetype len = 1;
        if (QChar::isHighSurrogate(cp) && letter + 1 < word.size() && word[letter + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(word[letter], word[letter + 1]);
            len = 2;
        }
        if (QChar::isLetter(cp))
            break;
        letter += len;
    }
    if (letter > 0)
        out += fromIcu(toIcu(word.left(letter)).toLower(icu::Locale::getRoot()));
    if (letter < word.size()) {
        icu::UnicodeString w = toIcu(word.mid(letter));
        w.toTitle(nullptr, icu::Locale::getRoot(), U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT);
        out += fromIcu(w);
    }
}

} // namespace

namespace CaseMap {

QString toUpper(const QString& text)
{
    if (text.isEmpty())
        return text;
    return fromIcu(toIcu(text).toUpper(icu::Locale::getRoot()));
}

QString toLower(const QString& text)
{
    if (text.isEmpty())
        return text;
    return fromIcu(toIcu(text).toLower(icu::Locale::getRoot()));
}

// Words are the runs between white space (blanks, tabs, line ends and the other
// Unicode separators); the white space itself is kept as it is.
QString capitalize(const QString& text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype start = i;
        if (text[i].isSpace()) {
            while (i < n && text[i].isSpace())
                ++i;
            out += QStringView(text).mid(start, i - start);
        } else {
            while (i < n && !text[i].isSpace())
                ++i;
            appendCapitalizedWord(out, QStringView(text).mid(start, i - start));
        }
    }
    return out;
}

} // namespace CaseMap
