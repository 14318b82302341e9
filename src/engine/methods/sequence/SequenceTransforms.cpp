// Numeric and alphabetic sequences: a running counter placed before, after or
// instead of the name, stepped once per item.
#include "engine/methods/sequence/SequenceMethod.h"

#include "engine/preview/TransformFrame.h"
#include "platform/Strings.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace Transforms {

namespace {

constexpr int kLetterA = u'a';
constexpr int kLetterZ = u'z';
constexpr int kMaxCode = 0xFFFF;

int clampCode(int64_t code)
{
    return int(std::clamp<int64_t>(code, 0, kMaxCode));
}

int64_t saturatingAdd(int64_t a, int64_t b)
{
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return r;
}

QString placeCounter(const QString& base, const QString& counter, bool prefix, bool suffix, bool separator,
                     const QString& separatorText)
{
    if (!prefix && !suffix)
        return counter; // the counter replaces the name
    QString result;
    if (prefix) {
        result += counter;
        if (separator)
            result += separatorText;
    }
    result += base;
    if (suffix) {
        if (separator)
            result += separatorText;
        result += counter;
    }
    return result;
}

int64_t stepNumber(int64_t c, bool increment, bool decrement, int64_t incrementBy, int64_t decrementBy)
{
    if (decrement)
        c = saturatingAdd(c, -std::max<int64_t>(1, decrementBy));
    else if (increment)
        c = saturatingAdd(c, std::max<int64_t>(1, incrementBy));
    return std::max<int64_t>(0, c);
}

int letterStep(int64_t step)
{
    return int(std::clamp<int64_t>(step, 1, 26));
}

// The UTF-16 codes of a letter value behind a carry slot (slot 0) that counting may fill.
std::vector<int64_t> codesWithCarry(const QString& value)
{
    std::vector<int64_t> codes(size_t(value.size()) + 1, 0);
    for (qsizetype i = 0; i < value.size(); ++i)
        codes[size_t(i) + 1] = value[i].unicode();
    return codes;
}

// The text of the codes from slot `first` on; codes of 0 and below are left out when asked.
QString textOfCodes(const std::vector<int64_t>& codes, size_t first, bool skipEmpty)
{
    QString text;
    text.reserve(qsizetype(codes.size() - first));
    for (size_t i = first; i < codes.size(); ++i) {
        if (!skipEmpty || codes[i] > 0)
            text += QChar(char16_t(clampCode(codes[i])));
    }
    return text;
}

// Counting a value that holds characters outside a-z steps on until the value
// is in range. Done one step at a time that can take astronomically many steps
// (a character below "a" that is not the last only moves on a carry from all
// the characters behind it), so the value those steps end at is computed
// directly. Only values that would still be out of range are skipped.
QString settleOutOfRange(const QString& value, int step, bool decrement)
{
    if (value.isEmpty())
        return value;
    std::vector<int64_t> codes = codesWithCarry(value);
    const size_t last = codes.size() - 1;
    // After a step up no code is above "z", after a step down none is below "a"
    // (the walk resets those); the remaining ones only move by carries or borrows.
    const auto waiting = [&](int64_t code) { return decrement ? code > kLetterZ : code < kLetterA; };
    size_t inner = last;
    for (size_t i = 1; i < last; ++i) {
        if (waiting(codes[i])) {
            inner = i;
            break;
        }
    }
    if (inner < last) {
        // The value when that character finally reaches "a" (or "z"): everything
        // behind it has just rolled over.
        for (size_t i = inner; i < last; ++i)
            codes[i] = decrement ? kLetterZ : kLetterA;
        codes[last] = decrement ? kLetterZ - step + 1 : kLetterA + step - 1;
    } else if (waiting(codes[last])) {
        // The last character moves by the step until it lands in a-z.
        const int64_t c = codes[last];
        if (decrement)
            codes[last] = c - ((c - kLetterZ + step - 1) / step) * step;
        else
            codes[last] = c + ((kLetterA - c + step - 1) / step) * step;
    }
    return textOfCodes(codes, 1, false);
}

QString stepLetters(QString value, bool increment, bool decrement, int64_t incrementBy, int64_t decrementBy)
{
    if (!decrement && !increment)
        return value;
    const int step = letterStep(decrement ? decrementBy : incrementBy);
    // Two rounds always suffice (the wrap below "a" takes the second); the bound
    // only guards against a mistake turning into an endless loop on the main thread.
    for (int round = 0; round < 4; ++round) {
        if (decrement) {
            value = previousAlphabeticNumber(value, step);
            if (value.isEmpty()) // below "a": wrap to the last letters on the next round
                value = QStringLiteral("a") + QChar(u'\0');
        } else {
            value = nextAlphabeticNumber(value, step);
        }
        if (isAlphabeticNumericInRange(value))
            return value;
        value = settleOutOfRange(value, step, decrement);
        if (isAlphabeticNumericInRange(value))
            return value;
    }
    TransformFrame::fail(zvText("TRANSFORMCOUNTERSTEP").arg(value));
}

} // namespace

bool renameByNumeric(FileSystemItem& item, const SequenceOptions& o, int64_t& numericStartWith, QString& error)
{
    const int64_t c = std::max<int64_t>(0, numericStartWith);
    int64_t next = c; // a failed call leaves the counter where it was
    const bool ok = TransformFrame::run(error, [&] {
        const TransformFrame::OldName old = TransformFrame::oldName(item);
        const QString counter = TransformFrame::applyMask(QString::number(c), TransformFrame::userText(o.addingMask));
        TransformFrame::store(item,
                              placeCounter(old.base, counter, o.prefix, o.subffix, o.seperator,
                                           TransformFrame::userText(o.seperatorString)),
                              old.extension);
        next = stepNumber(c, o.increment, o.decrement, o.incrementBy, o.decrementBy);
    });
    numericStartWith = next;
    return ok;
}

bool renameByAlphabetic(FileSystemItem& item, const SequenceOptions& o, QString& alphabeticStartWith, QString& error)
{
    QString value = alphabeticStartWith.isEmpty() ? QStringLiteral("a") : alphabeticStartWith;
    const bool ok = TransformFrame::run(error, [&] {
        const TransformFrame::OldName old = TransformFrame::oldName(item);
        const QString mask = TransformFrame::userText(o.addingMask);
        // A value longer than the mask is cut, and counting goes on from the cut value.
        if (!mask.isEmpty() && value.size() > mask.size())
            value = value.left(TransformFrame::pastSplitCharacter(value, mask.size()));
        const QString counter = TransformFrame::applyMask(value, mask);
        TransformFrame::store(item,
                              placeCounter(old.base, counter, o.prefix, o.subffix, o.seperator,
                                           TransformFrame::userText(o.seperatorString)),
                              old.extension);
        value = stepLetters(value, o.increment, o.decrement, o.incrementBy, o.decrementBy);
    });
    alphabeticStartWith = value; // the value reached, also after a failure
    return ok;
}

QString nextAlphabeticNumber(const QString& value, int incrementBy)
{
    std::vector<int64_t> digits = codesWithCarry(value);
    const size_t last = digits.size() - 1;
    digits[last] = clampCode(digits[last] + incrementBy);
    const int wrapped = clampCode(int64_t(kLetterA) + incrementBy - 1);
    for (size_t i = last; i >= 1; --i) {
        if (digits[i] > kLetterZ) {
            digits[i] = i == last ? wrapped : kLetterA;
            if (i == 1)
                digits[0] = kLetterA;
            else
                digits[i - 1] = clampCode(digits[i - 1] + 1);
        }
    }
    return textOfCodes(digits, digits[0] != 0 ? 0 : 1, false);
}

QString previousAlphabeticNumber(const QString& value, int decrementBy)
{
    std::vector<int64_t> digits = codesWithCarry(value);
    const size_t last = digits.size() - 1;
    digits[last] -= decrementBy;
    const int wrapped = clampCode(int64_t(kLetterZ) - decrementBy + 1);
    for (size_t i = last; i >= 1; --i) {
        if (digits[i] < kLetterA) {
            digits[i] = i == last ? wrapped : kLetterZ;
            if (i == 1)
                digits[1] = 0; // the first letter disappears
            else
                digits[i - 1] -= 1;
        }
    }
    // The carry slot is never part of a value counted down.
    return textOfCodes(digits, 1, true);
}

bool isAlphabeticNumericInRange(const QString& value)
{
    for (const QChar c : value) {
        if (c.unicode() < kLetterA || c.unicode() > kLetterZ)
            return false;
    }
    return true;
}

} // namespace Transforms
