#pragma once
// The application controller: owns the engine session (options, item list,
// run state), the preferences, the usage store and the rule chain, and adds
// the window behaviour around them: start-up and quit, the file table and its
// actions, the method tabs and their handlers, background runs with their busy
// state, and the live preview.
#include "app/AppProgressSink.h"
#include "app/OptionHandlers.h"
#include "engine/RenameOptions.h"
#include "engine/RenameSession.h"
#include "rules/Preferences.h"
#include "rules/RuleDictionary.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

class BubbleMessage;
class DesktopShell;
class DocumentOpener;
class ProfileCommands;
class RecentFolders;
class ExportSheetController;
class ExtensionsEditorController;
class PhotoRenamingMaskEditorController;
class FileTableModel;
class LivePreviewController;
class LivePreviewSheet;
class MainWindow;
class MessageBoxPrompter;
class OptionStore;
class ProfileSession;
class RulesController;
class Prompter;
class QThread;
class UndoSheetController;
class UsageStore;
class UserDefaults;

class ZorvaneAppController : public QObject, public OptionHandlers {
    Q_OBJECT
public:
    // File choosers, replaceable so that window tests run without dialogs.
    struct Panels {
        // Paths chosen for adding (files and/or folders selectable); empty when cancelled.
        std::function<QStringList(QWidget* parent, const QString& title, bool files, bool folders)> openPaths;
        // One existing file; "" when cancelled.
        std::function<QString(QWidget* parent, const QString& title, const QString& folder, const QString& filter)>
            openFile;
        // A file to write; "" when cancelled.
        std::function<QString(QWidget* parent, const QString& title, const QString& proposedName,
                              const QString& filter)>
            saveFile;
    };
    static Panels dialogPanels();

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
    RenameOptions& options();
    RenameSession& session() { return m_session; }
    FileTableModel* model() const { return m_model; }
    Prompter& prompter() const { return *m_prompter; }
    Preferences& preferences() { return m_prefs; }
    UsageStore* usagesReport() const { return m_usage.get(); }
    RuleChain& rules() { return m_rules; }
    void setPanels(Panels panels) { m_panels = std::move(panels); }
    // The hub icon, the image preview, the About box and the review prompt.
    DesktopShell* shell() const { return m_shell; }
    const Panels& panels() const { return m_panels; }

    // Run state.
    bool isExecuting() const { return m_isExecuting; }
    void setIsExecuting(bool executing);
    bool isCancelProcess() const { return m_session.isCancelProcess; }
    void cancelProcess();
    QString lastActionTimeTaken() const { return m_lastActionTimeTaken; }
    void setLastActionTimeTaken(const QString& text);
    void setStartTime(double t) { m_session.startTime = t; }
    void setEndTime(double t) { m_session.endTime = t; }
    double startTime() const { return m_session.startTime; }
    void showLastActionTimeTaken(const QString& label);
    // The "TIMETAKEN" text for an interval (whole seconds, cut toward zero).
    static QString timeTakenText(const QString& label, double seconds);

    // The current profile ("" for the default).
    QString currProfileFile() const;
    ProfileSession& profiles() const { return *m_profiles; }
    void updateWindowTitle();

    // Live preview.
    bool isLivePreviewEnabled() const;
    bool isLivePreviewAllFiles() const;
    QString livePreviewFilesLimit() const;
    bool isProfileLoading() const;
    void setIsProfileLoading(bool loading) { m_isProfileLoading = loading; }
    bool isLivePreviewPending() const;
    void showLivePreview();
    void quickPreviewTimerMethod();
    LivePreviewSheet* livePreviewSheet() const;
    // The settings-change pulse (the handlers' explicit flips).
    void pulseSettingsChanged();

    // Actions of the window.
    void addFilesFolders();
    void addFilesAction();
    void addFolderAction();
    void loadFiles(const QStringList& paths); // drop on the table, and other callers
    // Commits the text being typed in the main window.
    void endEditing();
    // The profile menu and the preferences sheet; recent folders; paths from outside.
    ProfileCommands* profileCommands() const { return m_profileCommands; }
    RecentFolders* recentFolders() const { return m_recentFolders; }
    DocumentOpener* documentOpener() const { return m_documentOpener; }
    void RemoveFiles();
    void clearFilesFolders();
    void moveUp();
    void moveDown();
    void actionChanged(int tab);
    void actionPreview();
    // The rule-chain preview (the Preview action with the rules drawer open and rules in the chain).
    void actionPreviewRule();
    void actionApply();
    void actionUndo();
    void showExport();
    void showTabHelp();
    void aboutAction();
    UndoSheetController* undoSheet() const;
    RulesController* rulesController() const { return m_rulesController; }
    ExportSheetController* exportSheet() const;
    // The message of the last bubble shown at the list ("" when none is open).
    QString shownBubbleText() const;

    // Handlers (OptionHandlers).
    void filesFoldersOptionChanged(int tag) override;
    void alphaNumericIncrementDecrementChanged(int tag) override;
    void alphaNumericNumericAlphabeticChanged(int tag) override;
    void insertDeleteChanged(int tag) override;
    void insertOptionsChanged() override;
    void replaceRemoveChanged(int tag) override;
    void replaceRemoveRemoveTypeChanged() override;
    void prefixSuffixChanged(int tag) override;
    void dateTimeDateTypeChanged() override;
    void dateTimeOptionsChanged() override;
    void generalOptionsChanged(int tag) override;
    void pathComponentsOptionsChanged() override;
    void importTypeChanged(int tag) override;
    int importType() const override { return m_session.importType; }
    void validatePaddingMask() override;
    void browseRenameFile() override;
    void loadRenameFile() override;
    void photoRenamingMaskEditor() override;
    void photoRenamingMaskClear() override;
    void id3RenamingMaskActions(int tag) override;
    void id3RenamingMaskRemoveLast() override;
    void id3RenamingMaskClear() override;
    void photoExtensionEditor() override;
    void id3ExtensionEditor() override;
    PhotoRenamingMaskEditorController* photoMaskEditor() const;
    ExtensionsEditorController* extensionsEditor() const;

    // After the options were replaced wholesale (a profile, the last state):
    // the controls, the list mode, the tab's controls and the title follow.
    void optionsReplaced(bool modeChanged);

    // The menu-title rewrite with the application title.
    void setupVersion();

signals:
    // A background run has finished its end steps.
    void runFinished();
    // A live-preview pass has run.
    void livePreviewDone();

private:
    // The rules drawer edits the chain and the options as the window's own controls do.
    friend class RulesController;

    struct RunSpec {
        QString progressText;
        QString timeTakenKey;
        bool isLoading = false;
        std::function<void()> work; // on the worker thread
        std::function<void()> ending; // on the main thread, before the frame's end steps
        std::function<void()> after; // on the main thread, after them
    };
    void startBackgroundRun(RunSpec spec);
    // Main-thread work on the list, done now when idle, else after the run's end steps.
    void whenIdle(std::function<void()> fn);
    void finishBackgroundRun();
    void waitForRun();

    void addByPanel(const char* titleKey, bool files, bool folders,
                    const std::function<void(const QStringList&)>& beforeLoad = {});
    void buildWindow();
    void connectWindow();
    void onOptionChanged(const QString& key);
    void observeSettingsChanged();
    void observeExecuting();
    void updateListControls();
    void tableViewSelectionDidChange();
    void updatePreviewEnabledForTab();
    void updateApplyEnabled();
    void showDropHintForList();
    void clearTableColumnSortIndicator();
    void reloadTable();
    void showBubble(const QString& key);
    // An empty list answers with the bubble of `key` (true); else any open bubble closes.
    bool answerEmptyList(const QString& key);
    // The list emptied (clear, mode switch), with its table and buttons.
    void emptyList();
    // Rows moved up or down shown selected, scrolled to the first or last of them.
    void showMovedRows(const QList<int>& moved, bool scrollToLast);
    QList<int> selectedRows() const;
    void selectRows(const QList<int>& rows);
    QString logFolderPath() const;
    void saveWindowState();
    void restoreWindowState();
    bool focusField(const QString& outlet, int viewTag);
    // Tells the bound controls of every option that differs from `before`.
    void notifyChangedSince(const RenameOptions& before);
    // Changes derived options by a handler's rule; `pulse`: the handler counts as a settings change.
    void changeDerived(const std::function<void(RenameOptions&)>& change, bool pulse = false);
    void removeRows(const QList<int>& rows);
    void PhotoRenamingMaskEditorControllerDidFinish(PhotoRenamingMaskEditorController& editor);
    void ExtensionsEditorControllerDidFinish(ExtensionsEditorController& editor);
    void openExtensionEditor(int itemType);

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

    bool m_isExecuting = false;
    bool m_terminated = false;
    QString m_lastActionTimeTaken;
    QThread* m_worker = nullptr;
    RunSpec m_run;
    QList<FileSystemItemPtr> m_selectionBeforeRun;

    bool m_isSettingsChanged = false;
    bool m_isProfileLoading = false;
    LivePreviewController* m_livePreview = nullptr;
    QPointer<UndoSheetController> m_undoSheet;
    QPointer<ExportSheetController> m_exportSheet;
    RulesController* m_rulesController = nullptr;
    QPointer<PhotoRenamingMaskEditorController> m_photoMaskEditor;
    QPointer<ExtensionsEditorController> m_extensionsEditor;
    BubbleMessage* m_bubble = nullptr;
    DesktopShell* m_shell = nullptr;
    ProfileCommands* m_profileCommands = nullptr;
    RecentFolders* m_recentFolders = nullptr;
    DocumentOpener* m_documentOpener = nullptr;
};
