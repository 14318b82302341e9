#pragma once
// Rule files (.zvrule): the rule chain as an XML property list, one array of
// rule dictionaries, whose root element carries the writer's version in the
// attribute "appversion". The same array, as XML property-list text, is what
// the "LASTRULE" user default keeps.
//
// Reading is all or nothing: a file that is not an array of rule dictionaries
// gives no chain, so the caller keeps the chain it has.
#include "rules/RuleDictionary.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace RuleFile {

inline const QString Extension = QStringLiteral("zvrule");
inline const QString VersionAttribute = QStringLiteral("appversion");

struct ReadResult {
    std::optional<RuleChain> chain; // none when the file could not be read as a chain
    QString error; // why, when there is no chain
    std::optional<QString> appVersion; // the root's "appversion", when present
};

// Parses property-list bytes (XML or binary). Every element must be a
// dictionary whose "rule" and "type" are texts; every "Rule - " is removed
// from each "rule" value.
ReadResult parse(const QByteArray& data);
ReadResult read(const QString& path);

// The chain as rule-file bytes, stamped with the application's version.
// False (with *error) for a value a property list cannot hold.
bool serialize(const RuleChain& chain, QByteArray* out, QString* error);
// Writes the stamped file atomically: on failure the old file is left as it was.
bool write(const QString& path, const RuleChain& chain, QString* error);

} // namespace RuleFile
