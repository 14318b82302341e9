#pragma once
// The profile menu: Open, Save, Save As, Load Default Profile, Load Empty
// Profile and the profile sheet, and the two operations the sheet asks of the
// application (load and save under a path). The logic lives in ProfileSession;
// this adds the panels, the title and the sheet. The preferences sheet, which
// holds the profile folder and automatic saving, opens from here too (Edit menu).
#include <QObject>
#include <QPointer>
#include <functional>

class PreferencesSheetController;
class ProfileSheetController;
class QMenu;
class MainWindow;
class ProfileSession;
class Prompter;
class RenameSession;
class RunController;
struct FilePanels;
struct Preferences;
struct RenameOptions;

class ProfileCommands : public QObject {
    Q_OBJECT
public:
    struct Context {
        MainWindow& window;
        Preferences& preferences;
        const RenameOptions& options;
        RenameSession& session;
        RunController& runs;
        Prompter& prompter;
        const FilePanels& panels;
        std::function<ProfileSession&()> profiles;
        std::function<void()> updateWindowTitle;
        // The settings-change pulse.
        std::function<void()> pulseSettingsChanged;
        // The rules drawer reads the chain again.
        std::function<void()> chainReplaced;
    };
    // Puts the profile menu into the window's menu bar.
    explicit ProfileCommands(Context context, QObject* parent = nullptr);

    // Menu commands.
    void loadProfile();
    void saveProfile();
    void saveAsProfile();
    void loadDefaultProfile();
    // Every option back to its default, no profile current.
    void loadEmptyProfile();
    void showProfiles();
    void showPreferences();

    // The sheet's load (always true) and save (whether the write succeeded).
    bool loadProfileFromSheet(const QString& path);
    bool saveNewProfile(const QString& path, QString* error = nullptr);

    QString defaultProfileFolderPath() const;
    ProfileSheetController* profileSheet() const { return m_sheet; }
    PreferencesSheetController* preferencesSheet() const { return m_preferencesSheet; }
    // What the profile sheet works with too.
    const Context& context() const { return m_ctx; }
    QMenu* profileMenu() const { return m_menu; }

    // The chosen path with the profile extension, added when it is missing.
    static QString withProfileExtension(const QString& path);
    // The file filter of the profile panels.
    static QString fileFilter();

signals:
    // The preferences sheet saved its values.
    void preferencesApplied();

private:
    Context m_ctx;
    QMenu* m_menu;
    QPointer<ProfileSheetController> m_sheet;
    QPointer<PreferencesSheetController> m_preferencesSheet;
};
