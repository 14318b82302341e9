#pragma once
// Case mapping with ICU's root-locale full mappings (ß -> SS), and
// capitalising of white-space separated words.
#include <QString>

namespace CaseMap {
QString toUpper(const QString& text);
QString toLower(const QString& text);
// First letter of each white-space separated word upper case, the rest lower case.
QString capitalize(const QString& text);
} // namespace CaseMap
