#pragma once
// A rule: one rename step, the options of one method frozen when the user
// added it. Held as a dictionary keyed by option name plus "rule" (the kind),
// "type" (the sub-kind), "isActive", and for some kinds "sequence" and
// "MetaDataList". The same dictionary is what the chain holds, what rule files
// store and what "LASTRULE" keeps.
//
// Values: flags and integers as decimal text, texts as they are, the custom
// date as a date, the audio and photo lists as arrays of texts, "sequence" as
// an integer (numeric) or a text (alphabetic), "MetaDataList" as data (the
// photo mask fields in keyed-archive form). Readers take flags and integers
// with the program's text readers; a missing key reads as false, 0 or no text.
#include "engine/methods/RuleKinds.h"
#include "engine/options/RenameOptions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

using RuleDictionary = QVariantMap;
// The chain, in order. Rules are values: the worker of a rule-chain preview
// gets a copy, and changes (the active box, an update, the counters) are made
// on the chain held by the application on the main thread.
using RuleChain = QList<RuleDictionary>;

namespace RuleValues {
// The readers every user of a rule goes through.
QString kind(const RuleDictionary& rule); // "" when missing or not a text
QString type(const RuleDictionary& rule);
bool flag(const RuleDictionary& rule, const QString& key);
int number(const RuleDictionary& rule, const QString& key);
bool isActive(const RuleDictionary& rule);
// A list of texts; nullopt when the key is missing or does not hold an array of texts.
std::optional<QStringList> textList(const RuleDictionary& rule, const QString& key);
} // namespace RuleValues

namespace RuleKeys {
// Every key the builder writes for the kind and sub-kind: the three common
// keys, the method's option keys of the sub-kind in the order it writes them
// and its special keys ("sequence", "MetaDataList"); only the common keys for
// an unknown kind or sub-kind.
QStringList allKeys(const QString& kind, const QString& type);
} // namespace RuleKeys
