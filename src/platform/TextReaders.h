#pragma once
// The one reader for integers and the one reader for flags that every text
// value (profiles, rules, option fields) goes through.
#include <QString>
#include <QVariant>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace TextReaders {

// Leading decimal integer of a text: leading blanks skipped, an optional sign,
// then digits; 0 when there is none. Saturates instead of overflowing.
int64_t leadingInteger64(QStringView text);
int leadingInteger(QStringView text); // saturated to the int range

// A flag is true when the value is a non-zero number, or a text whose first
// character after leading blanks, an optional sign and leading zeros is a
// digit 1-9 or one of Y, y, T, t.
bool readFlag(QStringView text);
bool readFlag(const QVariant& value);
int readInteger(const QVariant& value); // numbers as they are (saturated), texts through leadingInteger
// A list of texts: a text list, or an array whose every element is a text;
// nullopt for anything else (a missing value included).
std::optional<QStringList> textList(const QVariant& value);

} // namespace TextReaders
