#pragma once
// The texts a rule dictionary is keyed and typed by: the common keys, and the
// kinds and sub-kinds stored under "rule" and "type". Stored in rule files and
// "LASTRULE", so they keep their exact letters.
#include <QString>

namespace RuleKey {
inline const QString Rule = QStringLiteral("rule");
inline const QString Type = QStringLiteral("type");
inline const QString IsActive = QStringLiteral("isActive");
inline const QString Sequence = QStringLiteral("sequence");
inline const QString MetaDataList = QStringLiteral("MetaDataList");
} // namespace RuleKey

namespace RuleKind {
inline const QString AlphaNumeric = QStringLiteral("AlphaNumeric");
inline const QString InsertDelete = QStringLiteral("InsertDelete");
inline const QString ReplaceRemove = QStringLiteral("ReplaceRemove");
inline const QString PrefixSuffix = QStringLiteral("PrefixSuffix");
inline const QString DateTime = QStringLiteral("Date & Time");
inline const QString General = QStringLiteral("General");
inline const QString ID3 = QStringLiteral("ID3");
inline const QString Photo = QStringLiteral("Photo");
inline const QString PathComponents = QStringLiteral("PathComponents");

inline const QString Numeric = QStringLiteral("Numeric");
inline const QString Alphabetic = QStringLiteral("Alphabetic");
inline const QString Insert = QStringLiteral("Insert");
inline const QString Delete = QStringLiteral("Delete");
inline const QString Replace = QStringLiteral("Replace");
inline const QString Remove = QStringLiteral("Remove");
inline const QString RemoveCharacters = QStringLiteral("Remove Characters");
inline const QString AsString = QStringLiteral("As String");
inline const QString AsDate = QStringLiteral("As Date");
inline const QString DateTimeType = QStringLiteral("DateTime");
inline const QString GeneralType = QStringLiteral("General");
inline const QString ID3Tag = QStringLiteral("ID3Tag");
inline const QString PhotoType = QStringLiteral("Photo");
inline const QString PathComponentsType = QStringLiteral("Path Components");
} // namespace RuleKind
