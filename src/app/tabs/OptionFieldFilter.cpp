/*
 * Cleans field texts in two stages chosen by tag: a trim applied while typing, and a final value
 * that adds fallbacks on top of it.
 */
#include "app/tabs/OptionFieldFilter.h"

#include "platform/TextReaders.h"

#include <functional>

namespace {

// Only the ends are cut: with digits kept, "a12b3x" becomes "12b3". A text with no kept character
// comes out empty.
QString trimEnds(const QString& text, const std::function<bool(QChar)>& keep)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && !keep(text.at(begin)))
        ++begin;
    while (end > begin && !keep(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

bool isWindowsForbidden(QChar c)
{
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    return forbidden.contains(c);
}

} // namespace

namespace OptionFieldFilter {

bool isFilteredTag(int tag)
{
    // This range test relies on the tag values being consecutive; a new filtered tag must extend
    // the range.
    return tag >= AlphabeticStartTag && tag <= PaddingMaskTag;
}

QString whileTyping(int tag, const QString& text)
{
    switch (tag) {
    case AlphabeticStartTag:
        // Lower-casing comes first, otherwise capitals at the ends would be trimmed away instead
        // of converted.
        return trimEnds(text.toLower(), [](QChar c) { return c.isLower(); });
    case NumericStartTag:
    case WholeNumberTag2:
    case WholeNumberTag3:
        return trimEnds(text, [](QChar c) { return c.isDigit(); });
    case WindowsReplacementTag:
        return trimEnds(text, [](QChar c) { return !isWindowsForbidden(c); });
    case PaddingMaskTag:
        return trimEnds(text, [](QChar c) { return c != u':'; });
    default:
        return text;
    }
}

QString finalValue(int tag, const QString& text)
{
    // Trimming again makes the function usable on raw and already trimmed text alike.
    const QString typed = whileTyping(tag, text);
    switch (tag) {
    case AlphabeticStartTag:
        return typed.isEmpty() ? QStringLiteral("a") : typed;
    case NumericStartTag:
    case WholeNumberTag2:
    case WholeNumberTag3:
        // 007 stays 007; empty and 0 become 1.
        return TextReaders::leadingInteger64(typed) == 0 ? QStringLiteral("1") : typed;
    default:
        return typed;
    }
}

} // namespace OptionFieldFilter
