/*
 * Turns texts and variants into integers and flags with no error result: what cannot be read
 * becomes 0 or false, and what is too large stops at the end of the range. The variant readers
 * switch on the stored type and pass texts on to the text readers, so both follow the same text
 * rules. textList differs, answering nullopt for a value that does not fit.
 */
#include "platform/TextReaders.h"

#include <limits>

namespace TextReaders {

int64_t leadingInteger64(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate as a negative number so INT64_MIN is reachable, and saturate.
    constexpr int64_t minV = std::numeric_limits<int64_t>::min();
    int64_t v = 0;
    bool saturated = false;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        const int d = text[i].unicode() - u'0';
        if (!saturated) {
            // Tests whether v * 10 - d would pass the minimum before computing it, since signed
            // overflow is undefined. With v at -922337203685477580, a next digit 8 gives exactly
            // INT64_MIN and is accepted, while 9 moves the bound to -922337203685477579 and
            // saturates. Later digits are then skipped without effect.
            if (v < (minV + d) / 10)
                saturated = true;
            else
                v = v * 10 - d;
        }
    }
    if (saturated)
        return negative ? minV : std::numeric_limits<int64_t>::max();
    if (negative)
        return v;
    // The minimum has no positive counterpart, so 9223372036854775808 without a minus sign gives
    // the maximum.
    return v == minV ? std::numeric_limits<int64_t>::max() : -v;
}

int leadingInteger(QStringView text)
{
    const int64_t v = leadingInteger64(text);
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(v);
}

bool readFlag(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r'))
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // "007" is true through its 7, while "000" runs out of characters and is false.
    while (i < n && text[i] == u'0')
        ++i;
    if (i >= n)
        return false;
    const QChar c = text[i];
    return (c >= u'1' && c <= u'9') || c == u'Y' || c == u'y' || c == u'T' || c == u't';
}

bool readFlag(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return value.toLongLong() != 0;
    case QMetaType::ULongLong:
        return value.toULongLong() != 0;
    case QMetaType::Double: {
        // Fractions count here: the double 0.5 is true, whereas the text "0.5" stops at its point
        // and is false.
        const double d = value.toDouble();
        return d == d && d != 0.0; // NaN is no number, so no flag
    }
    case QMetaType::QString:
        return readFlag(QStringView(value.toString()));
    default:
        return false;
    }
}

int readInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
        return value.toInt();
    case QMetaType::ULongLong: {
        // Compared while still unsigned, because a value above the signed range could turn
        // negative if converted first.
        const qulonglong u = value.toULongLong();
        return u > qulonglong(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(u);
    }
    case QMetaType::LongLong:
    case QMetaType::UInt: {
        const qlonglong v = value.toLongLong();
        if (v > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
        if (v < std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();
        return int(v);
    }
    case QMetaType::Double: {
        const double d = value.toDouble();
        // NaN fails the two range checks below and would reach the cast, which is undefined for
        // it, so it is caught first. Within the range the cast cuts toward zero: 2.9 gives 2 and
        // -2.9 gives -2.
        if (!(d == d))
            return 0;
        if (d >= double(std::numeric_limits<int>::max()))
            return std::numeric_limits<int>::max();
        if (d <= double(std::numeric_limits<int>::min()))
            return std::numeric_limits<int>::min();
        return int(d);
    }
    case QMetaType::QString:
        return leadingInteger(QStringView(value.toString()));
    default:
        return 0;
    }
}

std::optional<QStringList> textList(const QVariant& value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList out;
    for (const QVariant& e : value.toList()) {
        // One element of another type refuses the entire list, while an empty array gives an empty
        // list, not nullopt.
        if (e.typeId() != QMetaType::QString)
            return std::nullopt;
        out.append(e.toString());
    }
    return out;
}

} // namespace TextReaders
