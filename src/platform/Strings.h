#pragma once
// The strings table: upper-case keys to the English texts shown to the user.
// The table is the resource :/strings/strings.json; a missing key shows the key.
#include <QString>

namespace Strings {
QString text(const QString& key);
bool has(const QString& key);
} // namespace Strings

// Shorthand used across the code: localized text of a strings-table key.
inline QString zvText(const char* key)
{
    return Strings::text(QString::fromLatin1(key));
}
