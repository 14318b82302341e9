#pragma once
// A flat key per name whose byte order is the natural order of
// Constants::compareFiles (case folded, digit runs by value, then the first
// run with more leading zeros after), so that sorting a large folder compares
// bytes instead of folding names and parsing digit runs in every comparison.
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>

namespace NaturalSortKey {

// Appends the name's key to `out`. The folded characters are written in an
// order-keeping UTF-8 form; each digit run becomes '0', its length without
// leading zeros and those digits ('0' sorts like any digit against other
// characters, and stands nowhere else); then a 0 byte and the full length of
// each run, for the tie.
void append(std::string& out, QStringView name);
// The same for a name that is all ASCII, as its bytes.
void appendAscii(std::string& out, std::string_view name);

// Eight bytes of a key from `at` on (zeros past its end) as a number in the
// same order: most comparisons of two keys end there.
inline uint64_t eightBytes(std::string_view key, size_t at = 0)
{
    uint64_t v = 0;
    for (size_t i = 0; i < 8; ++i)
        v = (v << 8) | (at + i < key.size() ? uint8_t(key[at + i]) : 0);
    return v;
}

} // namespace NaturalSortKey
