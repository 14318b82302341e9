#pragma once
// The six preferences and their file, preferences.plist in the application
// folder: the folders of rename logs, profiles and rule files, automatic
// saving of the current profile, the hub icon and the image preview.
#include <QString>

class Prompter;

struct Preferences {
    QString defaultLogFolderPath;
    QString defaultProfileFolderPath;
    QString defaultRulesFolderPath;
    bool automaticSaveCurrProfile = false;
    bool isShowHubIcon = true;
    bool isShowImagePreview = true;

    // The start-up defaults: the Logs, Profiles and Rules folders of the application folder.
    static Preferences defaults(const QString& appFolder);

    bool operator==(const Preferences&) const = default;
};

namespace PreferencesFile {

inline const QString FileName = QStringLiteral("preferences.plist");
QString pathIn(const QString& appFolder);

enum class LoadOutcome {
    Loaded, // the keys present in the file were applied
    Created, // no readable file: the current values were written to it
    Unusable, // no readable file, and writing one failed (logged)
};

// Applies each key present in the file; a missing key, a value of the wrong
// kind and a folder that is not an absolute path keep the current value.
// Flags are read as booleans ("1", "Y", "t" ... are true). When the file is
// missing or is no dictionary, the current values are written to it.
LoadOutcome load(const QString& path, Preferences& prefs);

// All six keys, written atomically: the folders and automatic saving as text
// ("1"/"0"), the other two flags as booleans. False with *error on failure.
bool save(const QString& path, const Preferences& prefs, QString* error = nullptr);

} // namespace PreferencesFile

// The preferences sheet: the values of the moment it opened, so that Cancel
// can put them back whatever the controls changed meanwhile.
class PreferencesSheetSession {
public:
    PreferencesSheetSession(Preferences& prefs, QString filePath);

    // Apply: every folder must be an absolute path (else an alert, and the sheet
    // stays open); then the six keys are saved. A failed write is reported and
    // leaves the sheet open. True when the sheet may close.
    bool apply(Prompter& prompter);
    // Cancel: the values of the moment the sheet opened.
    void cancel();
    const Preferences& snapshot() const { return m_snapshot; }

private:
    Preferences& m_prefs;
    Preferences m_snapshot;
    QString m_path;
};
