#pragma once
// The user defaults of the option state: "LASTPROFILE" (the current profile's
// path), "DEFAULTS" (the settings dictionary) and "LASTRULE" (the rule chain),
// kept in QSettings (organisation "Talverin", application "Zorvane4").
// Dictionaries and arrays are stored as XML property-list text.
#include "engine/options/SettingsDictionary.h"
#include "rules/RuleDictionary.h"

#include <QSettings>
#include <QString>
#include <memory>
#include <optional>

class UserDefaults {
public:
    inline static const QString LastProfileKey = QStringLiteral("LASTPROFILE");
    inline static const QString DefaultsKey = QStringLiteral("DEFAULTS");
    inline static const QString LastRuleKey = QStringLiteral("LASTRULE");

    // The application's settings store.
    UserDefaults();

    // None when the key is missing.
    std::optional<QString> lastProfile() const;
    void setLastProfile(const QString& path);

    // None when the key is missing or does not hold a dictionary (logged).
    std::optional<RenameSettings> defaults() const;
    void setDefaults(const RenameSettings& settings);

    enum class ChainState { Missing, Read, Unreadable };
    // The stored chain; Unreadable when the value is not a rule chain.
    ChainState lastRule(RuleChain* chain) const;
    void setLastRule(const RuleChain& chain);
    void removeLastRule();

    // Writes the store out now.
    void sync();
    QSettings& settings() { return *m_settings; }

private:
    std::unique_ptr<QSettings> m_settings;
};
