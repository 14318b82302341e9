#pragma once
// Profiles: the whole option state saved in a .zvprofile file (the settings
// dictionary as an XML property list), the current profile, automatic saving,
// the default and the empty profile, and what the launch restores and the
// quit stores in the user defaults.
//
// The session works on state that the application controller owns (the
// options, the rule chain, the preferences) and talks to the user through the
// Prompter. Paths chosen in open and save panels are passed in.
#include "engine/options/RenameOptions.h"
#include "engine/options/SettingsDictionary.h"
#include "rules/DocumentLibrary.h"
#include "rules/RuleDictionary.h"

#include <QString>
#include <functional>

class Prompter;
class UserDefaults;
struct Preferences;

namespace ProfileFile {
inline const QString Extension = QStringLiteral("zvprofile");
// The settings dictionary of the file; false (with *error) when the file is
// not a readable property-list dictionary.
bool read(const QString& path, RenameSettings* settings, QString* error);
// Atomic; the dictionary carries "appVersion" already (getCurrentSettings).
bool write(const QString& path, const RenameSettings& settings, QString* error);
} // namespace ProfileFile

class ProfileSession {
public:
    ProfileSession(RenameOptions& options, RuleChain& rules, const Preferences& prefs, UserDefaults& defaults,
                   Prompter& prompter);

    // The current profile's file, "" for the default profile.
    const QString& currProfileFile() const { return m_currProfileFile; }
    // Set while a profile or the settings dictionary is being applied, so that
    // option changes do not start the live preview.
    bool isProfileLoading() const { return m_isProfileLoading; }

    // Told after the options were replaced wholesale (the window reloads its
    // controls, clears the list when report.modeChanged, updates its title,
    // deselects the drawer and tells it the tab).
    using OptionsReplaced = std::function<void(const SettingsDictionary::ApplyReport& report)>;
    void setOptionsReplacedHandler(OptionsReplaced handler) { m_optionsReplaced = std::move(handler); }

    // Loads a profile file into the options (Open, the sheet's Load, a profile
    // document); on success it becomes the current profile. A file that cannot
    // be read changes nothing, the current profile stays, and the user is told.
    bool setCurrentSettings(const QString& path);

    enum class SaveOutcome { Saved, NeedsSaveAs, Failed };
    // Menu Save: the current profile is rewritten; with none current, the
    // window runs Save As instead. A failed write is reported.
    SaveOutcome saveProfile();
    // Menu Save As, to the path chosen in the save panel: written, and on
    // success the current profile. A failed write is reported and changes nothing.
    bool saveAsProfile(const QString& path);
    // The profile sheet's write: the current settings to the path; the current
    // profile does not change. No alert (the sheet reports).
    bool saveNewProfile(const QString& path, QString* error = nullptr);
    // Automatic saving, before the default or the empty profile is loaded,
    // before a profile document is opened and at quit: writes the current
    // profile when one is current and automatic saving is on. True when
    // nothing had to be written or the write succeeded.
    bool autoSaveCurrentProfile();

    // Menu "Load default profile": automatic saving, no current profile
    // ("LASTPROFILE" emptied and written out), then the restore below.
    void loadDefaultProfile();
    // Every option back to its default and no current profile.
    void loadEmptyProfile();
    // The launch restore: the chain from "LASTRULE" (an unreadable one gives an
    // empty chain and the key is removed), then the profile named by
    // "LASTPROFILE", or else the option state of "DEFAULTS". A last profile
    // that cannot be read is reported, is not made current, "LASTPROFILE" is
    // emptied, and the options come from "DEFAULTS".
    void restoreAtLaunch();
    // The quit: automatic saving, then "DEFAULTS", "LASTPROFILE" (when a profile
    // is current) and "LASTRULE" stored and written out.
    void storeAtQuit();

    // A profile of the sheet was deleted: no profile is current any more.
    void forgetCurrentProfile() { m_currProfileFile.clear(); }

private:
    bool applySettings(const RenameSettings& settings);
    bool writeCurrent(const QString& path, QString* error);
    void reportSaveFailure(const QString& path, const QString& error);

    RenameOptions& m_options;
    RuleChain& m_rules;
    const Preferences& m_prefs;
    UserDefaults& m_defaults;
    Prompter& m_prompter;
    QString m_currProfileFile;
    bool m_isProfileLoading = false;
    OptionsReplaced m_optionsReplaced;
};

// The profile sheet's operations on the profile folder.
namespace ProfileLibrary {

DocumentLibrary::Messages messages();
QList<DocumentLibrary::Row> list(const QString& profileFolder);

// Load: "PROFILESELECT" without a selection; else the profile is loaded.
// True when the sheet closes (a selection was there).
bool loadProfile(ProfileSession& session, const QString& selectedPath, Prompter& prompter);
// Delete with confirmation; after a deletion no profile is current.
DocumentLibrary::DeleteOutcome deleteProfile(ProfileSession& session, const QString& selectedPath, Prompter& prompter);
// Save under the typed name in the profile folder.
DocumentLibrary::SaveOutcome saveProfile(ProfileSession& session, const QString& profileFolder, const QString& name,
                                         Prompter& prompter, QString* savedPath = nullptr);
// Save As to the path chosen in the save panel (asks before replacing).
// *reloadList tells whether the file went into the profile folder.
DocumentLibrary::SaveOutcome saveAsProfile(ProfileSession& session, const QString& profileFolder, const QString& path,
                                           Prompter& prompter, bool* reloadList = nullptr);

} // namespace ProfileLibrary
