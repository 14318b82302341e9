/*
 * Builds the main window and the controllers around it, wires them together and carries the
 * application from start-up to quit. The parts work on one set of options, one session with its
 * file list and one rule chain, all held here and handed out by reference. Option changes arrive
 * through the store's signals, refresh the tab pages and may schedule a live preview. While a run
 * is under way its worker owns the list, so changes to it are queued until the run's end steps are
 * done. The usage store and the profile session exist only after awakeFromNib has succeeded, which
 * is why other methods test them for null.
 */
#include "app/ZorvaneAppController.h"

#include "app/AppProgressSink.h"
#include "app/ListActionsController.h"
#include "app/ProfileCommands.h"
#include "app/RenameActionsController.h"
#include "app/RunController.h"
#include "app/TabHandlers.h"
#include "app/ViewTags.h"
#include "app/rules/RulesController.h"
#include "app/sheets/LivePreviewController.h"
#include "app/sheets/PreferencesSheetController.h"
#include "app/sheets/ProfileSheetController.h"
#include "app/shell/DesktopShell.h"
#include "app/shell/DocumentOpener.h"
#include "app/shell/MainWindow.h"
#include "app/shell/MessageBoxPrompter.h"
#include "app/shell/RecentFolders.h"
#include "app/shell/ScreenFit.h"
#include "app/shell/WindowState.h"
#include "app/table/FileTableModel.h"
#include "app/table/FileTableView.h"
#include "app/tabs/OptionBinder.h"
#include "app/tabs/OptionStore.h"
#include "app/tabs/OptionTabPages.h"
#include "engine/Constants.h"
#include "engine/methods/RenameMethods.h"
#include "engine/options/SettingsDictionary.h"
#include "engine/preview/StatusText.h"
#include "engine/undo/UndoLogs.h"
#include "platform/Strings.h"
#include "rules/AppFolder.h"
#include "rules/ProfileSession.h"
#include "rules/RuleFile.h"
#include "rules/UserDefaults.h"
#include "usage/UsageStore.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>

namespace {

// A method tab's page in a scroll area that asks for the page's whole size,
// so that the options pane opens with every option in view.
class OptionPageScroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // QScrollArea limits its own hint to a few dozen text heights, so a tall page would open cut
    // off; the page's hint has no such limit.
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
};

} // namespace

// The order of the calls matters: the parts take references to the window, the prompter and the
// progress sink, connectWindow uses the parts, and the helpers take references to the parts as
// well.
ZorvaneAppController::ZorvaneAppController(Prompter* prompter, QObject* parent)
    : QObject(parent), m_prompter(prompter), m_store(new OptionStore(&m_options, this)), m_panels(dialogPanels())
{
    // Comes first because createParts builds the pages on these options and connectWindow shows
    // the tab named by selectedTab.
    m_options.resetToDefaults();
    buildWindow();
    // A prompter passed in stays the caller's. Without one, message boxes are made and owned here,
    // which has to wait for the window that is their parent.
    if (!m_prompter) {
        m_ownPrompter = std::make_unique<MessageBoxPrompter>(m_window.get());
        m_prompter = m_ownPrompter.get();
    }
    createParts();
    connectWindow();
    createHelpers();
}

ZorvaneAppController::~ZorvaneAppController()
{
    // A run still working would write into the list being destroyed.
    m_runs->cancelAndWait();
    // QObject deletes its children after the members of this class, the window among them, are
    // gone. The objects deleted by hand here go while the window still exists.
    delete m_renameActions;
    m_renameActions = nullptr;
    // Before the window goes: the drawer's controller points into it.
    delete m_rulesController;
    // Set to null because executingChanged and the isRulesDrawerOpen callback test this pointer; a
    // call later in the teardown must not reach a deleted object.
    m_rulesController = nullptr;
    delete m_shell; // the hub and the pop-ups follow the main window's activation
    m_shell = nullptr;
}

// ---------------------------------------------------------------------------
// The window

void ZorvaneAppController::buildWindow()
{
    m_window = std::make_unique<MainWindow>();
    MainWindow* w = m_window.get();
    m_model = new FileTableModel(this);
    // The model gets the address of the session's list, so code that changes the list has to tell
    // the view through reloadTable or refreshRows.
    m_model->setList(&m_session.files);
    // Set before the header is touched: sections exist only once a model supplies columns, and
    // hiding or sizing them earlier would have no effect.
    w->filesList->setModel(m_model);
    QHeaderView* header = w->filesList->horizontalHeader();
    const auto& columns = FileTableModel::columns();
    for (int c = 0; c < columns.size(); ++c)
        header->setSectionHidden(c, !columns[c].visibleByDefault);
    header->resizeSection(0, 28);
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->resizeSection(1, 260);
    header->resizeSection(2, 260);
    header->resizeSection(3, 300);
    w->filesList->setSortingEnabled(true);
    // Section -1 is Qt's value for no column: the header shows no arrow, and the rows are not
    // sorted by a column until a header is clicked.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // Made here because the run controller, the list and the handlers take it by reference in
    // createParts.
    m_sink = std::make_unique<AppProgressSink>(w->labelProgressMessage, w->labelFilesFoldersPath, w->totalNosOfFiles);
    m_livePreview = new LivePreviewController(w, w->livePreviewButton, this);
}

void ZorvaneAppController::createParts()
{
    MainWindow& w = *m_window;
    m_runs = new RunController(w, m_session, m_options, *m_sink, this);
    // Needs the run controller by reference, so it comes second; the handlers and the rename
    // actions need both. This is also why the run controller gets its list steps afterwards and
    // not in its constructor.
    m_list
        = new ListActionsController({w, m_session, m_options, *m_model, *m_sink, *m_runs, *m_prompter, m_panels}, this);
    m_runs->setListSteps({[this] {
                              m_list->runStarting();
                              // A live preview still pending would overwrite what the run writes.
                              m_livePreview->stop();
                          },
                          [this] { m_list->reloadTable(); },
                          [this] {
                              // Ending the busy state does not enable Preview, Apply, Export and
                              // Remove again. These two calls work them out from the list; without
                              // them the buttons would stay disabled after a run.
                              m_list->updateListDependentActions();
                              m_list->updateApplyEnabled();
                          }});
    m_handlers = new TabHandlers({w, *m_store, m_session, *m_sink, *m_runs, *m_list, *m_prompter, m_panels,
                                  [this] { pulseSettingsChanged(); }},
                                 this);
    // The application folder, the usage store and the rules drawer do not exist yet at this point,
    // so they are passed as functions that look them up at each call.
    m_renameActions
        = new RenameActionsController({w, *m_store, m_session, m_rules, m_prefs, *m_sink, *m_runs, *m_list, *m_prompter,
                                       m_panels, [this] { return m_appFolder; }, [this] { return m_usage.get(); },
                                       [this] { return m_rulesController && m_rulesController->isDrawerOpen(); },
                                       [this](const std::function<void()>& changes) { quietly(changes); }},
                                      this);
    // Each page scrolls, so that the options pane can give the list most of
    // the window's height and still shows every option.
    for (int tab = 0; tab < tabPageCount(); ++tab) {
        auto* scroll = new OptionPageScroll(w.actionTabs);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        // Stays null for a page that sets no handlers; the null entry is stored all the same and
        // skipped later.
        MethodHandlers* handlers = nullptr;
        scroll->setWidget(createTabPage(tab, m_handlers->context(), scroll, &handlers));
        m_handlers->add(tab, handlers);
        // addTab appends, so the pages must be added in order: the tab bar, the handler list and
        // selectedTab share one numbering. Adding the first page makes Qt emit currentChanged(0);
        // nothing is connected to it yet, so selectedTab is not overwritten.
        w.actionTabs->addTab(scroll, tabTitle(tab));
    }
}

void ZorvaneAppController::createHelpers()
{
    MainWindow& w = *m_window;
    // Dereferences m_profiles, which is null until awakeFromNib has made it. The helpers may keep
    // this function but must not call it before then.
    auto profiles = [this]() -> ProfileSession& { return *m_profiles; };
    auto title = [this] { updateWindowTitle(); };
    auto pulse = [this] { pulseSettingsChanged(); };
    m_rulesController = new RulesController({w, *m_store, m_rules, m_prefs, *m_prompter, m_panels, *m_runs, *m_handlers,
                                             [this](const std::function<void()>& changes) { quietly(changes); }},
                                            this);
    m_profileCommands = new ProfileCommands({w, m_prefs, m_options, m_session, *m_runs, *m_prompter, m_panels, profiles,
                                             title, pulse, [this] { m_rulesController->chainReplaced(); }},
                                            this);
    m_recentFolders = new RecentFolders({w, m_session, *m_store, *m_model, *m_runs, *m_list}, this);
    m_list->setFoldersChosenHandler([this](const QStringList& folders) { m_recentFolders->addRecentItem(folders); });
    m_documentOpener = new DocumentOpener({w, m_options, m_rules, *m_prompter, *m_runs, *m_list, profiles, title,
                                           [this] { m_rulesController->toggleDrawer(); }},
                                          this);
    m_shell = new DesktopShell({w, m_prefs, m_options, m_session, *m_runs, *m_prompter, m_panels,
                                [this] { return m_usage.get(); },
                                [this](const QStringList& paths) { m_documentOpener->openFiles(paths); }},
                               this);
    m_shell->setupWindow();
    connect(w.aboutToolbarItem, &QAction::triggered, m_shell, &DesktopShell::aboutAction);
    connect(w.aboutMenuItem, &QAction::triggered, m_shell, &DesktopShell::aboutAction);
    connect(m_profileCommands, &ProfileCommands::preferencesApplied, m_shell, [this] {
        // The hub icon and the image-preview button follow their preferences at once.
        m_shell->mainWindowChanged(m_window->isActiveWindow());
        m_shell->updatePreviewButton();
    });
}

void ZorvaneAppController::connectWindow()
{
    MainWindow* w = m_window.get();
    // The options that follow others first, then the live preview's pulse.
    connect(m_store, &OptionStore::optionChanged, m_handlers, &TabHandlers::optionChanged);
    // Qt calls directly connected slots in the order of connection, so this one must stay below
    // the handlers' connection to see the dependent options already adjusted.
    connect(m_store, &OptionStore::optionChanged, this, [this](const QString& key) {
        if (RenameOptions::isPulseKey(key))
            pulseSettingsChanged();
    });
    connect(m_runs, &RunController::executingChanged, this, &ZorvaneAppController::executingChanged);

    // The list mode.
    OptionBinder::bindGroup(*m_store, w->filesFoldersGroup, OptionKey::fileFolderIndex,
                            [this](int id) { m_handlers->filesFoldersOptionChanged(id); });
    OptionBinder::bindFlag(*m_store, w->includeSubFoldersCheck, OptionKey::isIncludeSubFolders);
    // RunController::setIsExecuting sets this check box by the same condition. Change both
    // together, or the box will depend on which of them ran last.
    OptionBinder::bindEnabled(*m_store, w->includeSubFoldersCheck,
                              [this] { return m_options.isFiles && !m_runs->isExecuting(); });

    // The tabs follow selectedTab; a click on a tab is the tab switch.
    auto showTab = [this] {
        // Without the block, a tab set from the options would come back through currentChanged as
        // if clicked, and actionChanged would drop the pending names.
        const QSignalBlocker block(m_window->actionTabs);
        m_window->actionTabs->setCurrentIndex(m_options.selectedTab);
    };
    showTab();
    connect(m_store, &OptionStore::optionChanged, w->actionTabs, [showTab](const QString& key) {
        if (key == OptionKey::selectedTab)
            showTab();
    });
    connect(m_store, &OptionStore::optionsReloaded, w->actionTabs, showTab);
    // A click on tab 2 arrives with the page already switched: the store takes 2, showTab finds
    // index 2 in place, and actionChanged(2) follows. The store goes first so that code called
    // from actionChanged reads the new selectedTab.
    connect(w->actionTabs, &QTabWidget::currentChanged, this, [this](int tab) {
        m_store->setValue(OptionKey::selectedTab, tab);
        actionChanged(tab);
    });

    // This only raises the cancel flag. The window stays busy until the run's work has returned
    // and its end steps are done.
    connect(w->cancelAction, &QAction::triggered, m_runs, &RunController::cancelProcess);
    connect(w->helpAction, &QAction::triggered, this, [] { Constants::showHelpPage(QString()); });
    connect(w->tabHelpAction, &QAction::triggered, this, &ZorvaneAppController::showTabHelp);
    connect(w->quitAction, &QAction::triggered, w, &QWidget::close);
    // The Quit action closes the window too, so both ways out store the state here. The answer is
    // true in every case, also when the state was stored before.
    w->setCloseHandler([this] {
        applicationShouldTerminate();
        return true;
    });
    connect(m_livePreview, &LivePreviewController::timerFired, this, &ZorvaneAppController::quickPreviewTimerMethod);

    // No signal has announced the first state yet, so the controls are brought in line with the
    // empty list by hand.
    m_list->updateListControls();
    m_list->tableViewSelectionDidChange();
    m_list->updateApplyEnabled();
    m_handlers->refreshStates();
}

void ZorvaneAppController::executingChanged(bool executing)
{
    // Forwarded whether the drawer is open or not, so that opening it during a run shows it busy.
    if (m_rulesController)
        m_rulesController->setIsExecuting(executing);
    if (m_shell)
        m_shell->executingChanged(executing);
    // Only the shown page is refreshed; actionChanged refreshes another one when its tab is
    // chosen.
    m_handlers->refreshStates(m_options.selectedTab);
}

void ZorvaneAppController::setupVersion()
{
    const QString title = Constants::getAppTitle();
    const QString product = QStringLiteral("Zorvane");
    const QList<QAction*> menus = m_window->menuBar()->actions();
    if (menus.isEmpty())
        return;
    // With atEnd set, an item matches when its text ends with the product name, otherwise when it
    // starts with it. Items that do not match, and menu bar entries without a menu, are left
    // alone.
    auto rewrite = [&](QAction* menuAction, bool atEnd) {
        QMenu* menu = menuAction->menu();
        if (!menu)
            return;
        for (QAction* a : menu->actions()) {
            const QString t = a->text();
            if (atEnd ? t.endsWith(product) : t.startsWith(product))
                a->setText(QString(t).replace(product, title));
        }
    };
    rewrite(menus.first(), true);
    rewrite(menus.last(), false);
}

void ZorvaneAppController::updateWindowTitle()
{
    // Empty when no profile is open or the profile session is not made yet; the title then shows
    // the default text. For a profile stored as /home/photos.abc the brackets hold photos.abc.
    const QString current = currProfileFile();
    const QString profile = current.isEmpty() ? zvText("DEFAULT") : QFileInfo(current).fileName();
    m_window->setWindowTitle(QStringLiteral("%1 - Profile [%2]").arg(Constants::getAppTitle(), profile));
}

QString ZorvaneAppController::currProfileFile() const
{
    return m_profiles ? m_profiles->currProfileFile() : QString();
}

void ZorvaneAppController::showTabHelp()
{
    // Each page sits inside the scroll area made in createParts, so it is reached in two casts. If
    // either fails, the same empty page name is passed as by the general Help action.
    auto* scroll = qobject_cast<QScrollArea*>(m_window->actionTabs->currentWidget());
    auto* page = scroll ? qobject_cast<OptionTabPage*>(scroll->widget()) : nullptr;
    Constants::showHelpPage(page ? page->helpPage() : QString());
}

// ---------------------------------------------------------------------------
// Start-up and quit

bool ZorvaneAppController::awakeFromNib()
{
    // The application folder with its Logs, Profiles and Rules folders.
    QString error;
    // The preferences, usage data and profiles below depend on these folders. On failure the
    // caller gets false, and the usage store and profile session are not created.
    if (!AppFolder::createFolders(&error)) {
        m_prompter->alert(zvText("APPLICATIONINITTITLE"), zvText("APPLICATIONCREATEFOLDERFAILED").arg(error),
                          Prompter::Style::Critical);
        return false;
    }
    m_appFolder = AppFolder::path();
    // PreferencesFile::load below takes these preferences by reference, so the defaults must be in
    // place before it.
    m_prefs = Preferences::defaults(m_appFolder);
    m_options.resetToDefaults();
    // The options were reset directly, without going through the store, so the controls have to be
    // told.
    m_store->reloadAll();
    // Also emits executingChanged(false), which brings the drawer, the shell and the shown page to
    // the idle state.
    m_runs->resetState();
    m_session.isHasFilesForRenaming = false;
    m_session.importType = 0;
    m_session.files.clear();
    m_session.filesDic.clear();
    m_rules.clear();
    m_list->reloadTable();
    m_window->filesList->setFocus();
    // The menu titles, and the About item first in the toolbar.
    setupVersion();
    QToolBar* bar = m_window->toolbar;
    const QList<QAction*> items = bar->actions();
    bool hasAbout = false;
    for (QAction* a : items)
        hasAbout = hasAbout || a->objectName() == u"ABOUT";
    if (!hasAbout) {
        QAction* about = m_window->aboutToolbarItem;
        about->setText(tr("About"));
        about->setToolTip(QStringLiteral("About ") + Constants::getAppTitle());
        // In an empty toolbar the null position makes insertAction append, which is the first
        // place too.
        bar->insertAction(items.isEmpty() ? nullptr : items.first(), about);
    }
    // Must come before the clean-up and the profile session: the preferences may name other log,
    // profile and rules folders than the defaults, and both have to work with the ones in force.
    PreferencesFile::load(PreferencesFile::pathIn(m_appFolder), m_prefs);
    // What killed runs and saves left behind (temporary files, never a log), in
    // the folders the saves write to.
    UndoLogs::removeLeftoverFiles(m_prefs.defaultLogFolderPath,
                                  {{m_appFolder,
                                    {PreferencesFile::FileName, QString::fromLatin1(UsageStore::fileName)}},
                                   {m_prefs.defaultProfileFolderPath, {u'.' + ProfileFile::Extension}},
                                   {m_prefs.defaultRulesFolderPath, {u'.' + RuleFile::Extension}}});
    m_usage = std::make_unique<UsageStore>(m_appFolder,
                                           UsageStore::Product{Constants::getAppTitle(), Constants::appVersion(),
                                                               UsageStore::executableDate()});
    m_usage->open();
    m_usage->setReviewFileCountLimit(2000);
    m_usage->setIsReviewEnabled(true);
    m_usage->seedFeatureNamesIfEmpty(RenameMethods::usageNames());
    // The shell gets the usage store through a function that returned null until m_usage was set
    // above, so this call cannot move up.
    m_shell->setupUsageReporting();
    m_defaults = std::make_unique<UserDefaults>();
    m_profiles = std::make_unique<ProfileSession>(m_options, m_rules, m_prefs, *m_defaults, *m_prompter);
    // Set before restoreAtLaunch runs, so that options replaced at launch already reach the
    // controls, the list and the title.
    m_profiles->setOptionsReplacedHandler(
        [this](const SettingsDictionary::ApplyReport& report) { optionsReplaced(report.modeChanged); });
    m_recentFolders->restore(m_defaults->settings());
    m_shell->showHubIcon();
    return true;
}

void ZorvaneAppController::applicationWillFinishLaunching()
{
    // Restored before the window is shown, so that it does not appear in one place and jump to
    // another. The result tells whether the splitter had a stored position; if not, the options
    // pane gets its height once the window is shown and has its real size.
    const bool splitterRestored = WindowState::restore(*m_window);
    m_window->show();
    if (!splitterRestored)
        m_window->giveOptionsTheirHeight();
    m_window->raise();
    m_window->activateWindow();
}

void ZorvaneAppController::applicationDidFinishLaunching(bool justLaunched)
{
    // The rule chain, then the last profile or the last option state.
    if (m_profiles)
        m_profiles->restoreAtLaunch();
    // Called even if no profile was restored, because the drawer has to read whatever chain now
    // stands.
    if (m_rulesController)
        m_rulesController->chainReplaced();
    if (m_livePreview->restore()) {
        // First run: the window starts in the middle of the screen, made to fit it.
        ScreenFit::centreOnScreen(m_window.get());
    }
    // Comes after restoreAtLaunch, which may have changed the current profile named in the title.
    updateWindowTitle();
    // The one point where the review prompt is considered.
    if (justLaunched)
        m_shell->launchFinished();
}

void ZorvaneAppController::applicationShouldTerminate()
{
    // A further close request after the state has been stored must not store it again while the
    // parts are being taken down.
    if (m_terminated)
        return;
    // A run under way is stopped, and its end steps (its log) are waited for.
    m_runs->cancelAndWait();
    // Comes before the storing below, so that an edit ended here can still get into the saved
    // options.
    m_window->endEditing();
    WindowState::save(*m_window);
    if (m_defaults)
        m_recentFolders->store(m_defaults->settings());
    // The current profile (automatic saving), "DEFAULTS", "LASTPROFILE", "LASTRULE".
    if (m_profiles)
        m_profiles->storeAtQuit();
    if (m_usage)
        m_usage->save();
    m_terminated = true;
}

// ---------------------------------------------------------------------------
// The tab switch and wholesale option changes

void ZorvaneAppController::actionChanged(int tab)
{
    // After a click this index is already set and Qt emits nothing. Called for a tab that is not
    // shown, it triggers currentChanged, which stores selectedTab and runs a nested actionChanged
    // before this one goes on.
    m_window->actionTabs->setCurrentIndex(tab);
    m_store->setValue(OptionKey::renameFile, QString());
    // The worker owns the list and the pending flag: the names a run makes
    // are for the tab that was shown, so they are dropped once it ends.
    const bool busy = m_runs->isExecuting();
    if (busy) {
        // If the user goes from tab 1 to tab 2 during a preview, the run still finishes for tab 1
        // and may mark its names as pending. This step is queued behind the run's end steps, so it
        // clears that mark last and Apply is worked out afresh.
        m_runs->whenIdle([this] {
            m_session.isHasFilesForRenaming = false;
            m_list->updatePreviewEnabledForTab();
            m_list->updateApplyEnabled();
        });
    } else {
        m_session.isHasFilesForRenaming = false;
    }
    if (QWidget* addRule = ViewTags::viewWithTag(m_window.get(), ViewTags::RuleAddControl))
        addRule->setEnabled(tab != TabRenameFromList);
    if (m_rulesController) {
        m_rulesController->deselectAll();
        m_rulesController->tabChanged(tab);
    }
    if (!busy) {
        m_list->updatePreviewEnabledForTab();
        m_list->updateApplyEnabled();
    }
    // Pulses and busy changes refresh just the shown page, so a page that was hidden catches up
    // here.
    m_handlers->refreshStates(tab);
}

void ZorvaneAppController::optionsReplaced(bool modeChanged)
{
    // Reloading the controls can report option changes, and each could schedule a live preview on
    // half-replaced options.
    quietly([this, modeChanged] {
        m_store->reloadAll();
        // A profile of the other list mode cannot keep the list; a run's list is
        // the worker's until the run ends.
        m_runs->whenIdle([this, modeChanged] {
            // With 12 files listed, a profile that switches to folders clears them, while one of
            // the same mode keeps them. In both cases the pending names are dropped below, since
            // they were made with the old options. During a run this executes later, outside the
            // quiet section, hence modeChanged is captured by value.
            if (modeChanged && !m_session.files.isEmpty())
                m_list->clearFilesFolders();
            m_list->updateListControls();
            m_session.isHasFilesForRenaming = false;
            m_list->updateApplyEnabled();
            m_list->updatePreviewEnabledForTab();
        });
        // A replaced set of options can touch every tab, so all pages are refreshed and not just
        // the shown one.
        m_handlers->refreshStates();
        updateWindowTitle();
        // A profile may bring its own chain: the drawer reads it again, nothing selected.
        if (m_rulesController) {
            m_rulesController->chainReplaced();
            m_rulesController->tabChanged(m_options.selectedTab);
        }
    });
}

// ---------------------------------------------------------------------------
// Live preview

bool ZorvaneAppController::isProfileLoading() const
{
    return m_isProfileLoading || (m_profiles && m_profiles->isProfileLoading());
}

void ZorvaneAppController::quietly(const std::function<void()>& changes)
{
    // The old value is put back, not false, so that calls can nest: an outer call saves false and
    // sets true, an inner one saves true and restores true, and the outer one stays quiet until it
    // restores false.
    const bool wasLoading = m_isProfileLoading;
    m_isProfileLoading = true;
    changes();
    m_isProfileLoading = wasLoading;
}

void ZorvaneAppController::pulseSettingsChanged()
{
    // Runs whether or not a preview follows, so the page's states and warnings stay current with
    // an empty list or live preview switched off.
    m_handlers->refreshStates(m_options.selectedTab);
    // Busy first: during a run the list is the worker's.
    if (!m_runs->isExecuting() && !m_session.files.isEmpty() && !isProfileLoading() && m_livePreview->isEnabled())
        m_livePreview->schedule();
}

void ZorvaneAppController::quickPreviewTimerMethod()
{
    if (m_runs->isExecuting())
        return; // dropped, not retried
    bool ok = false;
    QString error;
    quietly([&] {
        // The preview works on the options directly and may change them. The copy lets the store
        // find which keys differ and signal only those. These signals are the reason for the quiet
        // section: a pulse key among them would schedule the next live preview from within this
        // one, again and again.
        const RenameOptions before = m_options;
        ok = m_session.quickPreview(m_options, m_livePreview->filesLimit(), m_livePreview->isAllFiles(), error);
        m_store->notifyChangedSince(before);
        // After a failure or an error text the rows are not redrawn, but Apply is still worked out
        // again and livePreviewDone is still emitted.
        if (ok && error.isEmpty()) {
            if (RenameMethods::of(m_options).isPerFolder(m_options))
                m_list->reloadTable();
            else
                m_model->refreshRows();
        }
    });
    m_list->updateApplyEnabled();
    emit livePreviewDone();
}
