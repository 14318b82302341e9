#pragma once
// The settings dictionary: the whole option state as one dictionary keyed by
// option name. It is the content of profile files and of the "DEFAULTS" user
// default.
//
// Value forms: flags and integers as decimal text ("0"/"1" for flags), texts
// as they are (an unset text as ""), the custom date as a date, the four lists
// as keyed archives (data), and "appVersion" with the writer's version.
#include "engine/options/RenameOptions.h"

#include <QString>
#include <QVariantMap>

using RenameSettings = QVariantMap;

namespace SettingsDictionary {

inline const QString AppVersionKey = QStringLiteral("appVersion");

// Every option of the set plus "appVersion".
RenameSettings getCurrentSettings(const RenameOptions& options);

struct ApplyReport {
    // The list mode changed (files <-> folders): the item list must be cleared,
    // with the user's confirmation when it is not empty.
    bool modeChanged = false;
    int appliedKeys = 0;
    // Option keys whose value was of the wrong kind or out of range (the option kept its value).
    QStringList skippedKeys;
};

// Applies the dictionary: unknown keys and "appVersion" are ignored, a value of
// the wrong kind or an index out of range keeps the option's old value, keys
// the dictionary lacks leave their options as they are. Afterwards the derived
// flags and choice indexes follow the primary options and the photo and audio
// mask texts are rebuilt from their lists. Never fails on the content of the
// dictionary; returns false only after a logged internal failure.
bool setSettings(RenameOptions& options, const RenameSettings& settings, ApplyReport* report = nullptr);

// Reads one dictionary value into one option by the option's kind, with the
// flag and integer readers of the program; false (option unchanged) for a value
// of the wrong kind or an index out of its range. Shared with the rule loader.
bool setOptionFromValue(RenameOptions& options, const OptionInfo& info, const QVariant& value);

// Whether a stored value can be read as a flag or an integer (a boolean, a
// number or a text); anything else keeps the option's value.
bool isNumberOrText(const QVariant& value);

} // namespace SettingsDictionary
