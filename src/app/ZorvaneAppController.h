#pragma once
// The application controller: owns the engine session (options, item list,
// run state), the preferences, the usage store and the rule chain, creates the
// main window and the controllers of its parts, and connects them. Start-up
// and quit, the tab switch, and the live preview's trigger live here; the
// parts do the rest.
#include "app/FilePanels.h"
#include "engine/RenameSession.h"
#include "engine/options/RenameOptions.h"
#include "rules/Preferences.h"
#include "rules/RuleDictionary.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class AppProgressSink;
class DesktopShell;
class DocumentOpener;
class FileTableModel;
class ListActionsController;
class LivePreviewController;
class MainWindow;
class MessageBoxPrompter;
class OptionStore;
class ProfileCommands;
class ProfileSession;
class Prompter;
class RecentFolders;
class RenameActionsController;
class RulesController;
class RunController;
class TabHandlers;
class UsageStore;
class UserDefaults;

class ZorvaneAppController : public QObject {
    Q_OBJECT
public:
    using Panels = FilePanels;
    static Panels dialogPanels() { return FilePanels::dialogs(); }

    // Without a prompter the controller shows message boxes over its window.
    explicit ZorvaneAppController(Prompter* prompter = nullptr, QObject* parent = nullptr);
    ~ZorvaneAppController() override;

    // Start-up, in order: awakeFromNib (false: the application must quit),
    // applicationWillFinishLaunching (the window comes up), then the launch
    // restore; applicationShouldTerminate performs the quit steps.
    bool awakeFromNib();
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching(bool justLaunched = true);
    void applicationShouldTerminate();
    bool hasTerminated() const { return m_terminated; }

    MainWindow* window() const { return m_window.get(); }
    OptionStore& store() const { return *m_store; }
    RenameOptions& options() { return m_options; }
    RenameSession& session() { return m_session; }
    FileTableModel* model() const { return m_model; }
    Prompter& prompter() const { return *m_prompter; }
    Preferences& preferences() { return m_prefs; }
    UsageStore* usagesReport() const { return m_usage.get(); }
    RuleChain& rules() { return m_rules; }
    void setPanels(Panels panels) { m_panels = std::move(panels); }
    const Panels& panels() const { return m_panels; }

    // The parts of the window.
    RunController& runs() const { return *m_runs; }
    AppProgressSink& progressSink() const { return *m_sink; }
    ListActionsController& list() const { return *m_list; }
    TabHandlers& handlers() const { return *m_handlers; }
    RenameActionsController& renameActions() const { return *m_renameActions; }
    RulesController* rulesController() const { return m_rulesController; }
    // The hub icon, the image preview, the About box and the review prompt.
    DesktopShell* shell() const { return m_shell; }
    // The profile menu and the preferences sheet; recent folders; paths from outside.
    ProfileCommands* profileCommands() const { return m_profileCommands; }
    RecentFolders* recentFolders() const { return m_recentFolders; }
    DocumentOpener* documentOpener() const { return m_documentOpener; }

    // The current profile ("" for the default).
    QString currProfileFile() const;
    ProfileSession& profiles() const { return *m_profiles; }
    void updateWindowTitle();

    // Live preview: a pass of the quick preview (the timer's action).
    LivePreviewController& livePreview() const { return *m_livePreview; }
    void quickPreviewTimerMethod();

    // The help page of the shown tab.
    void showTabHelp();

signals:
    // A live-preview pass has run.
    void livePreviewDone();

private:
    void buildWindow();
    void createParts();
    void createHelpers();
    void connectWindow();
    // The menu-title rewrite with the application title.
    void setupVersion();
    // The tab switch.
    void actionChanged(int tab);
    // After the options were replaced wholesale (a profile, the last state):
    // the controls, the list mode, the tab's controls and the title follow.
    void optionsReplaced(bool modeChanged);
    void executingChanged(bool executing);
    // The settings-change pulse: a live preview is scheduled when one may run.
    void pulseSettingsChanged();
    bool isProfileLoading() const;
    // Runs option changes that start no live preview.
    void quietly(const std::function<void()>& changes);

    std::unique_ptr<MessageBoxPrompter> m_ownPrompter;
    Prompter* m_prompter;
    RenameOptions m_options;
    RenameSession m_session;
    OptionStore* m_store;
    std::unique_ptr<MainWindow> m_window;
    FileTableModel* m_model = nullptr;
    std::unique_ptr<AppProgressSink> m_sink;
    std::unique_ptr<UsageStore> m_usage;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<ProfileSession> m_profiles;
    Preferences m_prefs;
    RuleChain m_rules;
    Panels m_panels;
    QString m_appFolder;
    bool m_terminated = false;
    bool m_isProfileLoading = false;

    RunController* m_runs = nullptr;
    ListActionsController* m_list = nullptr;
    TabHandlers* m_handlers = nullptr;
    RenameActionsController* m_renameActions = nullptr;
    LivePreviewController* m_livePreview = nullptr;
    RulesController* m_rulesController = nullptr;
    DesktopShell* m_shell = nullptr;
    ProfileCommands* m_profileCommands = nullptr;
    RecentFolders* m_recentFolders = nullptr;
    DocumentOpener* m_documentOpener = nullptr;
};
