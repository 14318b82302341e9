#include "engine/collect/NaturalSortKey.h"

#include "engine/Constants.h"

#include <QString>
#include <QVarLengthArray>

namespace {

bool isDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// UTF-8's layout for any value below 2^21: byte order is value order.
char* put(char* p, char32_t c)
{
    if (c < 0x80) {
        *p++ = char(c);
    } else if (c < 0x800) {
        *p++ = char(0xc0 | (c >> 6));
        *p++ = char(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        *p++ = char(0xe0 | (c >> 12));
        *p++ = char(0x80 | ((c >> 6) & 0x3f));
        *p++ = char(0x80 | (c & 0x3f));
    } else {
        *p++ = char(0xf0 | ((c >> 18) & 0x07));
        *p++ = char(0x80 | ((c >> 12) & 0x3f));
        *p++ = char(0x80 | ((c >> 6) & 0x3f));
        *p++ = char(0x80 | (c & 0x3f));
    }
    return p;
}

// `at(i)` gives the i-th folded character of `n`.
template <typename At> void encode(std::string& out, size_t n, At at)
{
    // At most 4 bytes a character; a run of d digits takes at most d + 5 (mark,
    // length, full length), so 6 a character and the end mark bound it.
    const size_t start = out.size();
    out.resize(start + 6 * n + 1);
    char* const begin = out.data() + start;
    char* p = begin;
    // The full length of each digit run (a name of 255 bytes has at most 128; a
    // path shown in the list may have more).
    QVarLengthArray<char32_t, 128> runs;
    for (size_t i = 0; i < n;) {
        const char32_t c = at(i);
        if (!isDigit(c)) {
            p = put(p, c);
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && isDigit(at(end)))
            ++end;
        size_t from = i;
        while (from < end - 1 && at(from) == U'0')
            ++from;
        *p++ = '0';
        p = put(p, char32_t(end - from));
        for (size_t k = from; k < end; ++k)
            *p++ = char(at(k));
        runs.append(char32_t(end - i));
        i = end;
    }
    *p++ = '\0'; // below every character of a name: a shorter key sorts first
    for (const char32_t run : runs)
        p = put(p, run);
    out.resize(start + size_t(p - begin));
}

// Folded as Constants folds ASCII: A-Z to a-z, nothing else.
char foldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

} // namespace

namespace NaturalSortKey {

void appendAscii(std::string& out, std::string_view name)
{
    // The key of a name of n bytes takes at most 6n + 1 (see encode); a name is
    // at most 255 bytes, longer ones take the general way.
    if (name.size() > 255) {
        encode(out, name.size(), [name](size_t i) { return char32_t(uint8_t(foldAscii(name[i]))); });
        return;
    }
    char buffer[6 * 255 + 1];
    char* p = buffer;
    char runs[128]; // the full length of each run (at most 255, one byte)
    size_t runCount = 0;
    const size_t n = name.size();
    for (size_t i = 0; i < n;) {
        const char c = name[i];
        if (!isDigit(char32_t(uint8_t(c)))) {
            *p++ = foldAscii(c);
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && isDigit(char32_t(uint8_t(name[end]))))
            ++end;
        size_t from = i;
        while (from < end - 1 && name[from] == '0')
            ++from;
        *p++ = '0';
        p = put(p, char32_t(end - from));
        for (size_t k = from; k < end; ++k)
            *p++ = name[k];
        if (runCount < sizeof runs)
            runs[runCount++] = char(end - i);
        i = end;
    }
    *p++ = '\0';
    for (size_t r = 0; r < runCount; ++r)
        p = put(p, char32_t(uint8_t(runs[r])));
    out.append(buffer, size_t(p - buffer));
}

void append(std::string& out, QStringView name)
{
    bool ascii = true;
    for (const QChar c : name) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        // Folded as Constants folds ASCII: A-Z to a-z, nothing else.
        encode(out, size_t(name.size()), [name](size_t i) {
            const char16_t u = name[qsizetype(i)].unicode();
            return char32_t(u >= u'A' && u <= u'Z' ? u + 32 : u);
        });
        return;
    }
    const Constants::FileSortKey key = Constants::fileSortKey(name.toString());
    encode(out, key.folded.size(), [&key](size_t i) { return key.folded[i]; });
}

} // namespace NaturalSortKey
