#include "app/ZorvaneAppController.h"

#include "app/AddItemsDialog.h"
#include "app/AppIcons.h"
#include "app/BubbleMessage.h"
#include "app/DesktopShell.h"
#include "app/DocumentOpener.h"
#include "app/ExportSheetController.h"
#include "app/FileTableModel.h"
#include "app/FileTableView.h"
#include "app/LivePreviewController.h"
#include "app/LivePreviewSheet.h"
#include "app/MainWindow.h"
#include "app/MessageBoxPrompter.h"
#include "app/OptionBinder.h"
#include "app/OptionStore.h"
#include "app/OptionTabPages.h"
#include "app/PreferencesSheetController.h"
#include "app/ProfileCommands.h"
#include "app/ProfileSheetController.h"
#include "app/RecentFolders.h"
#include "app/RulesController.h"
#include "app/UndoSheetController.h"
#include "app/ViewTags.h"
#include "engine/Constants.h"
#include "engine/ImportRun.h"
#include "engine/RenameListFile.h"
#include "engine/MaskText.h"
#include "engine/OptionDerivedState.h"
#include "engine/OptionValidation.h"
#include "engine/SettingsDictionary.h"
#include "engine/StatusText.h"
#include "platform/Strings.h"
#include "rules/AppFolder.h"
#include "rules/ProfileSession.h"
#include "rules/RuleFile.h"
#include "rules/RuleChainPreview.h"
#include "rules/UserDefaults.h"
#include "usage/UsageStore.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QStackedLayout>
#include <QTabWidget>
#include <QThread>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace {

const QString kGeometry = QStringLiteral("MainWindow/geometry");
const QString kWindowState = QStringLiteral("MainWindow/state");
const QString kSplitter = QStringLiteral("MainWindow/splitter");
const QString kTableHeader = QStringLiteral("MainWindow/fileTableHeader");

double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// The options whose change rebuilds a mask text.
bool rebuildsPhotoMask(const QString& key)
{
    return key == OptionKey::isPhotoRenamingSeperator || key == OptionKey::photoRenamingSeperator
        || key == OptionKey::photoMetaDataList;
}
bool rebuildsAudioMask(const QString& key)
{
    return key == OptionKey::isID3RenamingSeperator || key == OptionKey::id3RenamingSeperator
        || key == OptionKey::id3RenamingTagsList;
}
bool affectsPaddingWarning(const QString& key)
{
    return key == OptionKey::alphaNumericPaddingMask || key == OptionKey::alphaNumericNumericStartWith
        || key == OptionKey::alphaNumericAlphabeticStartWith || key == OptionKey::isAlphaNumericNumeric;
}

} // namespace

ZorvaneAppController::Panels ZorvaneAppController::dialogPanels()
{
    Panels p;
    p.openPaths = &AddItemsDialog::choose;
    p.openFile = [](QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    };
    p.saveFile = [](QWidget* parent, const QString& title, const QString& proposed, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, title, QDir::home().filePath(proposed), filter);
    };
    return p;
}

ZorvaneAppController::ZorvaneAppController(Prompter* prompter, QObject* parent)
    : QObject(parent), m_prompter(prompter), m_store(new OptionStore(&m_options, this)), m_panels(dialogPanels())
{
    m_options.resetToDefaults();
    buildWindow();
    if (!m_prompter) {
        m_ownPrompter = std::make_unique<MessageBoxPrompter>(m_window.get());
        m_prompter = m_ownPrompter.get();
    }
    connectWindow();
    m_rulesController = new RulesController(*this, this);
    m_profileCommands = new ProfileCommands(*this);
    m_recentFolders = new RecentFolders(*this);
    m_documentOpener = new DocumentOpener(*this);
    m_shell = new DesktopShell(*this);
    m_shell->setupWindow();
}

ZorvaneAppController::~ZorvaneAppController()
{
    // A run still working would write into the list being destroyed.
    if (m_worker) {
        m_session.isCancelProcess = true;
        waitForRun();
    }
    delete m_undoSheet.data();
    delete m_exportSheet.data();
    // Before the window goes: the drawer's controller points into it.
    delete m_rulesController;
    m_rulesController = nullptr;
    delete m_shell; // the hub and the pop-ups follow the main window's activation
    m_shell = nullptr;
}

RenameOptions& ZorvaneAppController::options()
{
    return m_options;
}

LivePreviewSheet* ZorvaneAppController::livePreviewSheet() const
{
    return m_livePreview->sheet();
}

bool ZorvaneAppController::isLivePreviewEnabled() const
{
    return m_livePreview->isEnabled();
}

bool ZorvaneAppController::isLivePreviewAllFiles() const
{
    return m_livePreview->isAllFiles();
}

QString ZorvaneAppController::livePreviewFilesLimit() const
{
    return m_livePreview->filesLimit();
}

UndoSheetController* ZorvaneAppController::undoSheet() const
{
    return m_undoSheet;
}

ExportSheetController* ZorvaneAppController::exportSheet() const
{
    return m_exportSheet;
}

// ---------------------------------------------------------------------------
// The window

void ZorvaneAppController::buildWindow()
{
    m_window = std::make_unique<MainWindow>();
    MainWindow* w = m_window.get();
    m_model = new FileTableModel(this);
    m_model->setList(&m_session.files);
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
    header->setSortIndicator(-1, Qt::AscendingOrder);

    for (int tab = 0; tab < 10; ++tab)
        w->actionTabs->addTab(createTabPage(tab, *m_store, *this, w->actionTabs), tabTitle(tab));

    m_sink = std::make_unique<AppProgressSink>(w->labelProgressMessage, w->labelFilesFoldersPath, w->totalNosOfFiles);
    m_bubble = new BubbleMessage(w);
    m_livePreview = new LivePreviewController(w, w->livePreviewButton, this);
}

void ZorvaneAppController::connectWindow()
{
    MainWindow* w = m_window.get();
    connect(m_store, &OptionStore::optionChanged, this, &ZorvaneAppController::onOptionChanged);

    // The list mode.
    OptionBinder::bindGroup(*m_store, w->filesFoldersGroup, OptionKey::fileFolderIndex,
                            [this](int id) { filesFoldersOptionChanged(id); });
    OptionBinder::bindFlag(*m_store, w->includeSubFoldersCheck, OptionKey::isIncludeSubFolders);
    OptionBinder::bindEnabled(*m_store, w->includeSubFoldersCheck,
                              [this] { return m_options.isFiles && !m_isExecuting; });

    // The tabs follow selectedTab; a click on a tab is the tab switch.
    auto showTab = [this] {
        const QSignalBlocker block(m_window->actionTabs);
        m_window->actionTabs->setCurrentIndex(m_options.selectedTab);
    };
    showTab();
    connect(m_store, &OptionStore::optionChanged, w->actionTabs, [showTab](const QString& key) {
        if (key == OptionKey::selectedTab)
            showTab();
    });
    connect(m_store, &OptionStore::optionsReloaded, w->actionTabs, showTab);
    connect(w->actionTabs, &QTabWidget::currentChanged, this, [this](int tab) {
        m_store->setValue(OptionKey::selectedTab, tab);
        actionChanged(tab);
    });

    // Table.
    FileTableView* table = w->filesList;
    table->setDropAllowed([this] { return !m_isExecuting; });
    connect(table, &FileTableView::filesDropped, this, &ZorvaneAppController::loadFiles);
    connect(table, &FileTableView::deleteKeyPressed, this, [this] {
        if (!m_session.files.isEmpty())
            RemoveFiles();
    });
    connect(table, &FileTableView::moveUpKeyPressed, this, [this] {
        if (m_window->moveUpButton->isEnabled())
            moveUp();
    });
    connect(table, &FileTableView::moveDownKeyPressed, this, [this] {
        if (m_window->moveDownButton->isEnabled())
            moveDown();
    });
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ZorvaneAppController::tableViewSelectionDidChange);
    // The controls follow the list when it changes, never when the view asks for rows.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ZorvaneAppController::updateListControls);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &ZorvaneAppController::updateListControls);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &ZorvaneAppController::updateListControls);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &ZorvaneAppController::updateListControls);

    // Buttons and actions.
    connect(w->moveUpButton, &QToolButton::clicked, this, &ZorvaneAppController::moveUp);
    connect(w->moveDownButton, &QToolButton::clicked, this, &ZorvaneAppController::moveDown);
    connect(w->removeSelectedFilesButton, &QToolButton::clicked, this, &ZorvaneAppController::RemoveFiles);
    connect(w->removeAllFilesButton, &QToolButton::clicked, this, &ZorvaneAppController::clearFilesFolders);
    connect(w->cancelButton, &QPushButton::clicked, this, &ZorvaneAppController::cancelProcess);
    connect(w->previewButton, &QPushButton::clicked, this, &ZorvaneAppController::actionPreview);
    connect(w->applyButton, &QPushButton::clicked, this, &ZorvaneAppController::actionApply);
    connect(w->tabHelpButton, &QPushButton::clicked, this, &ZorvaneAppController::showTabHelp);
    connect(w->aboutToolbarItem, &QAction::triggered, this, &ZorvaneAppController::aboutAction);
    connect(w->aboutMenuItem, &QAction::triggered, this, &ZorvaneAppController::aboutAction);
    connect(w->addFilesFoldersAction, &QAction::triggered, this, &ZorvaneAppController::addFilesFolders);
    connect(w->addFilesAction, &QAction::triggered, this, &ZorvaneAppController::addFilesAction);
    connect(w->addFolderAction, &QAction::triggered, this, &ZorvaneAppController::addFolderAction);
    connect(w->removeAction, &QAction::triggered, this, &ZorvaneAppController::RemoveFiles);
    connect(w->removeAllAction, &QAction::triggered, this, &ZorvaneAppController::clearFilesFolders);
    connect(w->moveUpAction, &QAction::triggered, this, &ZorvaneAppController::moveUp);
    connect(w->moveDownAction, &QAction::triggered, this, &ZorvaneAppController::moveDown);
    connect(w->previewAction, &QAction::triggered, this, &ZorvaneAppController::actionPreview);
    connect(w->applyAction, &QAction::triggered, this, &ZorvaneAppController::actionApply);
    connect(w->cancelAction, &QAction::triggered, this, &ZorvaneAppController::cancelProcess);
    connect(w->undoAction, &QAction::triggered, this, &ZorvaneAppController::actionUndo);
    connect(w->exportToolbarItem, &QAction::triggered, this, &ZorvaneAppController::showExport);
    connect(w->helpAction, &QAction::triggered, this, [] { Constants::showHelpPage(QString()); });
    connect(w->tabHelpAction, &QAction::triggered, this, &ZorvaneAppController::showTabHelp);
    connect(w->quitAction, &QAction::triggered, w, &QWidget::close);
    w->setCloseHandler([this] {
        applicationShouldTerminate();
        return true;
    });

    // Live preview.
    connect(m_livePreview, &LivePreviewController::timerFired, this, &ZorvaneAppController::quickPreviewTimerMethod);

    updateListControls();
    tableViewSelectionDidChange();
    updateApplyEnabled();
    validatePaddingMask();
    replaceRemoveRemoveTypeChanged();
}

void ZorvaneAppController::onOptionChanged(const QString& key)
{
    if (rebuildsPhotoMask(key))
        m_store->setValue(OptionKey::photoRenamingMask, MaskText::photoMask(m_options));
    if (rebuildsAudioMask(key))
        m_store->setValue(OptionKey::id3RenamingMask, MaskText::id3Mask(m_options));
    if (affectsPaddingWarning(key))
        validatePaddingMask();
    if (RenameOptions::isPulseKey(key))
        pulseSettingsChanged();
}

void ZorvaneAppController::notifyChangedSince(const RenameOptions& before)
{
    if (before == m_options)
        return;
    for (const OptionInfo& info : RenameOptions::allOptions()) {
        if (before.value(info.key) != m_options.value(info.key))
            emit m_store->optionChanged(info.key);
    }
}

void ZorvaneAppController::changeDerived(const std::function<void(RenameOptions&)>& change, bool pulse)
{
    const RenameOptions before = m_options;
    change(m_options);
    notifyChangedSince(before);
    if (pulse)
        pulseSettingsChanged();
}

void ZorvaneAppController::endEditing()
{
    // Leaving the field commits what is being typed (and its final filtering).
    if (QWidget* focus = QApplication::focusWidget()) {
        if (focus->window() == m_window.get())
            focus->clearFocus();
    }
}

bool ZorvaneAppController::focusField(const QString& outlet, int viewTag)
{
    QWidget* field = nullptr;
    if (!outlet.isEmpty())
        field = m_window->findChild<QWidget*>(outlet);
    if (!field && viewTag != 0)
        field = ViewTags::viewWithTag(m_window.get(), viewTag);
    if (!field)
        return false;
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    return true;
}

void ZorvaneAppController::showBubble(const QString& key)
{
    if (m_bubble->isOpen())
        return;
    m_bubble->showAt(ViewTags::viewWithTag(m_window.get(), ViewTags::ListBox), zvText(key.toLatin1().constData()));
}

bool ZorvaneAppController::answerEmptyList(const QString& key)
{
    if (m_session.files.isEmpty()) {
        showBubble(key);
        return true;
    }
    m_bubble->close();
    return false;
}

QString ZorvaneAppController::shownBubbleText() const
{
    return m_bubble->isOpen() ? m_bubble->text() : QString();
}

void ZorvaneAppController::setupVersion()
{
    const QString title = Constants::getAppTitle();
    const QString product = QStringLiteral("Zorvane");
    const QList<QAction*> menus = m_window->menuBar()->actions();
    if (menus.isEmpty())
        return;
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
    const QString current = currProfileFile();
    const QString profile = current.isEmpty() ? zvText("DEFAULT") : QFileInfo(current).fileName();
    m_window->setWindowTitle(QStringLiteral("%1 - Profile [%2]").arg(Constants::getAppTitle(), profile));
}

QString ZorvaneAppController::currProfileFile() const
{
    return m_profiles ? m_profiles->currProfileFile() : QString();
}

bool ZorvaneAppController::isProfileLoading() const
{
    return m_isProfileLoading || (m_profiles && m_profiles->isProfileLoading());
}

void ZorvaneAppController::aboutAction()
{
    m_shell->aboutAction();
}

void ZorvaneAppController::showTabHelp()
{
    auto* page = qobject_cast<OptionTabPage*>(m_window->actionTabs->currentWidget());
    Constants::showHelpPage(page ? page->helpPage() : QString());
}

// ---------------------------------------------------------------------------
// Start-up and quit

bool ZorvaneAppController::awakeFromNib()
{
    // 1. The application folder and its Logs, Profiles and Rules folders.
    QString error;
    if (!AppFolder::createFolders(&error)) {
        m_prompter->alert(zvText("APPLICATIONINITTITLE"), zvText("APPLICATIONCREATEFOLDERFAILED").arg(error),
                          Prompter::Style::Critical);
        return false;
    }
    m_appFolder = AppFolder::path();
    // 3. Preference defaults; 4. options and run state.
    m_prefs = Preferences::defaults(m_appFolder);
    m_options.resetToDefaults();
    m_store->reloadAll();
    m_session.isCancelProcess = false;
    setIsExecuting(false);
    m_session.isHasFilesForRenaming = false;
    m_lastActionTimeTaken.clear();
    m_session.startTime = m_session.endTime = 0;
    m_session.importType = 0;
    // 5. The table.
    m_session.files.clear();
    m_session.filesDic.clear();
    m_rules.clear();
    reloadTable();
    m_window->filesList->setFocus();
    // 6. Menu titles and the About item.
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
        bar->insertAction(items.isEmpty() ? nullptr : items.first(), about);
    }
    // 7. The preferences file.
    PreferencesFile::load(PreferencesFile::pathIn(m_appFolder), m_prefs);
    // What killed runs and saves left behind (temporary files, never a log), in
    // the folders the saves write to.
    UndoLogs::removeLeftoverFiles(m_prefs.defaultLogFolderPath,
                                  {{m_appFolder,
                                    {PreferencesFile::FileName, QString::fromLatin1(UsageStore::fileName)}},
                                   {m_prefs.defaultProfileFolderPath, {u'.' + ProfileFile::Extension}},
                                   {m_prefs.defaultRulesFolderPath, {u'.' + RuleFile::Extension}}});
    // 11. Usage reporting.
    m_usage = std::make_unique<UsageStore>(m_appFolder,
                                           UsageStore::Product{Constants::getAppTitle(), Constants::appVersion(),
                                                               UsageStore::executableDate()});
    m_usage->open();
    m_usage->setReviewFileCountLimit(2000);
    m_usage->setIsReviewEnabled(true);
    m_usage->seedFeatureNamesIfEmpty();
    m_shell->setupUsageReporting();
    m_defaults = std::make_unique<UserDefaults>();
    m_profiles = std::make_unique<ProfileSession>(m_options, m_rules, m_prefs, *m_defaults, *m_prompter);
    m_profiles->setOptionsReplacedHandler(
        [this](const SettingsDictionary::ApplyReport& report) { optionsReplaced(report.modeChanged); });
    m_recentFolders->restore(m_defaults->settings());
    // 13. The hub icon.
    m_shell->showHubIcon();
    return true;
}

void ZorvaneAppController::applicationWillFinishLaunching()
{
    restoreWindowState();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void ZorvaneAppController::applicationDidFinishLaunching(bool justLaunched)
{
    // 2-4: the rule chain, then the last profile or the last option state.
    if (m_profiles)
        m_profiles->restoreAtLaunch();
    if (m_rulesController)
        m_rulesController->chainReplaced();
    // 5. Live-preview settings; 6. the title.
    if (m_livePreview->restore()) {
        // First run: the window starts in the middle of the screen.
        if (QScreen* screen = m_window->screen()) {
            QRect frame = m_window->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            m_window->move(frame.topLeft());
        }
    }
    updateWindowTitle();
    // 8. The one point where the review prompt is considered.
    if (justLaunched)
        m_shell->launchFinished();
}

void ZorvaneAppController::applicationShouldTerminate()
{
    if (m_terminated)
        return;
    // A run under way is stopped, and its end steps (its log) are waited for.
    if (m_worker) {
        // A run clears the cancel flag as it starts; a cancel set just before
        // that would be lost, so it is asserted again until the run has ended.
        QTimer keepCancelling;
        connect(&keepCancelling, &QTimer::timeout, this, [this] { m_session.isCancelProcess = true; });
        keepCancelling.start(50);
        m_session.isCancelProcess = true;
        waitForRun();
    }
    endEditing();
    saveWindowState();
    if (m_defaults)
        m_recentFolders->store(m_defaults->settings());
    // The current profile (automatic saving), "DEFAULTS", "LASTPROFILE", "LASTRULE".
    if (m_profiles)
        m_profiles->storeAtQuit();
    if (m_usage)
        m_usage->save();
    m_terminated = true;
}

void ZorvaneAppController::saveWindowState()
{
    QSettings s;
    s.setValue(kGeometry, m_window->saveGeometry());
    s.setValue(kWindowState, m_window->saveState());
    if (auto* splitter = m_window->findChild<QSplitter*>(QStringLiteral("mainSplitter")))
        s.setValue(kSplitter, splitter->saveState());
    s.setValue(kTableHeader, m_window->filesList->horizontalHeader()->saveState());
}

void ZorvaneAppController::restoreWindowState()
{
    QSettings s;
    if (s.contains(kGeometry))
        m_window->restoreGeometry(s.value(kGeometry).toByteArray());
    if (s.contains(kWindowState))
        m_window->restoreState(s.value(kWindowState).toByteArray());
    // A state stored by a version whose toolbar could be hidden never hides it now.
    m_window->toolbar->setVisible(true);
    if (auto* splitter = m_window->findChild<QSplitter*>(QStringLiteral("mainSplitter"));
        splitter && s.contains(kSplitter))
        splitter->restoreState(s.value(kSplitter).toByteArray());
    if (s.contains(kTableHeader)) {
        QHeaderView* header = m_window->filesList->horizontalHeader();
        header->restoreState(s.value(kTableHeader).toByteArray());
        // Whatever was stored, the first columns stay where and as they are.
        for (int c = 0; c < FileTableModel::FixedColumns; ++c) {
            header->setSectionHidden(c, false);
            const int visual = header->visualIndex(c);
            if (visual != c)
                header->moveSection(visual, c);
        }
        header->setSortIndicator(-1, Qt::AscendingOrder);
    }
}

// ---------------------------------------------------------------------------
// Run state and background runs

void ZorvaneAppController::setIsExecuting(bool executing)
{
    m_isExecuting = executing;
    MainWindow* w = m_window.get();
    // Controls whose action is refused while busy show it.
    for (QAbstractButton* b : w->filesFoldersGroup->buttons())
        b->setEnabled(!executing);
    w->includeSubFoldersCheck->setEnabled(!executing && m_options.isFiles);
    for (QAction* a : {w->addFilesFoldersAction, w->addFilesAction, w->addFolderAction, w->undoAction})
        a->setEnabled(!executing);
    w->cancelAction->setEnabled(executing);
    // Forwarded whether the drawer is open or not, so that opening it during a run shows it busy.
    if (m_rulesController)
        m_rulesController->setIsExecuting(executing);
    if (m_shell)
        m_shell->executingChanged(executing);
    observeExecuting();
}

void ZorvaneAppController::cancelProcess()
{
    m_session.isCancelProcess = true;
}

void ZorvaneAppController::setLastActionTimeTaken(const QString& text)
{
    m_lastActionTimeTaken = text;
    m_window->lastActionTimeTakenLabel->setText(text);
}

QString ZorvaneAppController::timeTakenText(const QString& label, double seconds)
{
    if (!std::isfinite(seconds)) {
        qWarning("Error in showLastActionTimeTaken : the interval is not a number");
        seconds = 0;
    }
    const double clamped = std::clamp(std::trunc(seconds), -2147483648.0, 2147483647.0);
    return zvText("TIMETAKEN").arg(label).arg(int(clamped));
}

void ZorvaneAppController::showLastActionTimeTaken(const QString& label)
{
    m_session.endTime = nowSeconds();
    setLastActionTimeTaken(timeTakenText(label, m_session.endTime - m_session.startTime));
}

void ZorvaneAppController::startBackgroundRun(RunSpec spec)
{
    MainWindow* w = m_window.get();
    m_run = std::move(spec);
    // 1-2: the loading box in place of the list, on screen before the work starts.
    w->labelProgressMessage->setText(m_run.progressText);
    w->labelFilesFoldersPath->clear();
    if (m_run.isLoading)
        w->lableDragAndDrop->hide();
    static_cast<QStackedLayout*>(w->listBox->layout())->setCurrentWidget(w->loadingBox);
    w->progressSpinner->setRange(0, 0);
    w->listBox->repaint();
    // 3-6: busy before the worker starts, so that nothing else can start a run.
    m_selectionBeforeRun.clear();
    for (int row : selectedRows())
        m_selectionBeforeRun.append(m_model->itemAt(row));
    m_model->freeze();
    // A live preview still pending would overwrite what the run writes.
    m_livePreview->stop();
    setIsExecuting(true);
    w->moveUpButton->setEnabled(false);
    w->moveDownButton->setEnabled(false);
    w->moveUpAction->setEnabled(false);
    w->moveDownAction->setEnabled(false);
    m_session.startTime = nowSeconds();
    m_session.endTime = 0;
    m_session.isCancelProcess = false;
    m_sink->reset();

    std::function<void()> work = m_run.work;
    m_worker = QThread::create([work] {
        try {
            work();
        } catch (const std::exception& e) {
            qWarning("Error in backgroundRun : %s", e.what());
        } catch (...) {
            qWarning("Error in backgroundRun : unknown failure");
        }
    });
    m_worker->setObjectName(QStringLiteral("zorvane-run"));
    connect(m_worker, &QThread::finished, this, &ZorvaneAppController::finishBackgroundRun, Qt::QueuedConnection);
    connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
    m_worker->start();
}

void ZorvaneAppController::whenIdle(std::function<void()> fn)
{
    if (!m_isExecuting) {
        fn();
        return;
    }
    m_run.after = [after = std::move(m_run.after), fn = std::move(fn)] {
        if (after)
            after();
        fn();
    };
}

void ZorvaneAppController::finishBackgroundRun()
{
    MainWindow* w = m_window.get();
    m_worker = nullptr;
    RunSpec run = std::move(m_run);
    m_run = RunSpec();
    // 7: the list as the run left it (the run's own end step decides on the focus).
    reloadTable();
    if (run.ending)
        run.ending();
    // 8-11.
    setIsExecuting(false);
    tableViewSelectionDidChange();
    static_cast<QStackedLayout*>(w->listBox->layout())->setCurrentWidget(w->filesList);
    w->progressSpinner->setRange(0, 1);
    showLastActionTimeTaken(zvText(run.timeTakenKey.toLatin1().constData()));
    updateApplyEnabled();
    if (run.after)
        run.after();
    emit runFinished();
}

void ZorvaneAppController::waitForRun()
{
    // The worker may be waiting for the main thread (a label, a question), so
    // the events are served while it finishes.
    while (m_worker)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
}

void ZorvaneAppController::reloadTable()
{
    QList<FileSystemItemPtr> keep = m_selectionBeforeRun;
    if (keep.isEmpty() && !m_model->isFrozen()) {
        for (int row : selectedRows())
            keep.append(m_model->itemAt(row));
    }
    m_selectionBeforeRun.clear();
    m_model->reload();
    if (keep.isEmpty())
        return;
    // The selection follows its items, wherever they stand now.
    QHash<const FileSystemItem*, int> rowOf;
    const auto& files = m_session.files;
    rowOf.reserve(files.size());
    for (int r = 0; r < files.size(); ++r)
        rowOf.insert(files[r].get(), r);
    QList<int> rows;
    for (const FileSystemItemPtr& item : keep) {
        auto it = rowOf.constFind(item.get());
        if (it != rowOf.constEnd())
            rows.append(*it);
    }
    selectRows(rows);
}

// ---------------------------------------------------------------------------
// The list and its controls

QList<int> ZorvaneAppController::selectedRows() const
{
    QList<int> rows;
    const QModelIndexList sel = m_window->filesList->selectionModel()->selectedRows();
    rows.reserve(sel.size());
    for (const QModelIndex& i : sel)
        rows.append(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ZorvaneAppController::selectRows(const QList<int>& rows)
{
    QItemSelectionModel* sm = m_window->filesList->selectionModel();
    QItemSelection selection;
    const int lastColumn = m_model->columnCount() - 1;
    for (int r : rows)
        selection.select(m_model->index(r, 0), m_model->index(r, lastColumn));
    sm->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!rows.isEmpty())
        sm->setCurrentIndex(m_model->index(rows.first(), 1), QItemSelectionModel::NoUpdate);
}

void ZorvaneAppController::tableViewSelectionDidChange()
{
    if (m_isExecuting)
        return; // the buttons keep the state they had when the run began
    MainWindow* w = m_window.get();
    const QList<int> rows = selectedRows();
    const int count = int(m_session.files.size());
    const bool up = !rows.isEmpty() && rows.first() != 0;
    const bool down = !rows.isEmpty() && rows.last() != count - 1;
    w->moveUpButton->setEnabled(up);
    w->moveUpAction->setEnabled(up);
    w->moveDownButton->setEnabled(down);
    w->moveDownAction->setEnabled(down);
    w->removeSelectedFilesButton->setEnabled(!rows.isEmpty());
    w->removeAction->setEnabled(!rows.isEmpty());
    w->removeAllFilesButton->setEnabled(count > 0);
    w->removeAllAction->setEnabled(count > 0);
    w->exportToolbarItem->setEnabled(count > 0);
}

void ZorvaneAppController::updateListControls()
{
    MainWindow* w = m_window.get();
    const int count = int(m_session.files.size());
    tableViewSelectionDidChange();
    w->totalNosOfFiles->setText(zvText(m_options.isFolders ? "TOTALFOLDERSSELECTED" : "TOTALFILESSELECTED").arg(count));
    w->previewButton->setEnabled(count > 0);
    w->previewAction->setEnabled(count > 0);
    w->lableDragAndDrop->setVisible(count == 0);
}

void ZorvaneAppController::updatePreviewEnabledForTab()
{
    const bool on = m_options.selectedTab != TabRenameFromList && !m_session.files.isEmpty();
    m_window->previewButton->setEnabled(on);
    m_window->previewAction->setEnabled(on);
}

void ZorvaneAppController::updateApplyEnabled()
{
    const bool on = m_session.isHasFilesForRenaming && !m_isExecuting;
    m_window->applyButton->setEnabled(on);
    m_window->applyAction->setEnabled(on);
}

void ZorvaneAppController::showDropHintForList()
{
    m_window->lableDragAndDrop->setVisible(m_session.files.isEmpty());
}

void ZorvaneAppController::clearTableColumnSortIndicator()
{
    // The indicator only: the list keeps its order.
    m_window->filesList->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void ZorvaneAppController::addByPanel(const char* titleKey, bool files, bool folders,
                                      const std::function<void(const QStringList&)>& beforeLoad)
{
    if (m_isExecuting)
        return;
    endEditing();
    const QStringList paths = m_panels.openPaths(m_window.get(), zvText(titleKey), files, folders);
    if (!paths.isEmpty() && beforeLoad)
        beforeLoad(paths);
    if (!paths.isEmpty())
        loadFiles(paths);
}

void ZorvaneAppController::addFilesFolders()
{
    addByPanel("CHOOSEFILESORFOLDERSTITLE", m_options.isFiles, m_options.isIncludeSubFolders || m_options.isFolders);
}

void ZorvaneAppController::addFilesAction()
{
    addByPanel("CHOOSEFILESTITLE", m_options.isFiles, m_options.isIncludeSubFolders);
}

void ZorvaneAppController::addFolderAction()
{
    addByPanel("CHOOSEFOLDERSTITLE", false, true,
               [this](const QStringList& folders) { m_recentFolders->addRecentItem(folders); });
}

void ZorvaneAppController::loadFiles(const QStringList& paths)
{
    if (m_isExecuting || paths.isEmpty())
        return;
    endEditing();
    const RenameOptions copy = m_options;
    RunSpec run;
    run.progressText = zvText("LOADINGMESSAGE").arg(zvText(copy.isFolders ? "FOLDERS" : "FILES"));
    run.timeTakenKey = QStringLiteral("LOADINGTIME");
    run.isLoading = true;
    auto added = std::make_shared<bool>(false);
    run.work = [this, paths, copy, added] { *added = m_session.addFiles(paths, copy, *m_sink); };
    run.ending = [this, added] {
        if (*added)
            m_window->filesList->setFocus();
        showDropHintForList();
    };
    run.after = [this] {
        m_session.isHasFilesForRenaming = false;
        updateApplyEnabled();
        updatePreviewEnabledForTab();
        // Names the list cannot hold are said at the end of the load, not left out in silence.
        if (m_session.skippedNamesCount > 0)
            setLastActionTimeTaken(
                zvText("LOADSKIPPEDNAMES").arg(m_lastActionTimeTaken, QString::number(m_session.skippedNamesCount)));
    };
    startBackgroundRun(std::move(run));
}

void ZorvaneAppController::removeRows(const QList<int>& rows)
{
    QList<FileSystemItemPtr>& files = m_session.files;
    QList<FileSystemItemPtr> kept;
    kept.reserve(files.size() - rows.size());
    int next = 0;
    for (int r = 0; r < files.size(); ++r) {
        if (next < rows.size() && rows[next] == r) {
            ++next;
            continue;
        }
        kept.append(std::move(files[r]));
    }
    files = std::move(kept);
}

void ZorvaneAppController::RemoveFiles()
{
    if (m_isExecuting)
        return;
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        showBubble(QStringLiteral("NOITEMSTOREMOVE"));
        return;
    }
    m_bubble->close();
    removeRows(rows);
    m_session.resetFilesDic();
    m_model->reload();
    m_window->filesList->setFocus();
    if (m_session.files.isEmpty())
        clearTableColumnSortIndicator();
}

void ZorvaneAppController::clearFilesFolders()
{
    if (m_isExecuting)
        return;
    if (!m_session.files.isEmpty()
        && !m_prompter->confirm(Constants::getAppTitle(),
                                QStringLiteral("Are you sure to remove all file(s)/folder(s)?"), QStringLiteral("Yes"),
                                QStringLiteral("No")))
        return;
    emptyList();
}

void ZorvaneAppController::emptyList()
{
    setLastActionTimeTaken(QString());
    m_session.files.clear();
    m_session.isHasFilesForRenaming = false;
    m_session.resetFilesDic();
    m_model->reload();
    clearTableColumnSortIndicator();
    updateApplyEnabled();
}

void ZorvaneAppController::showMovedRows(const QList<int>& moved, bool scrollToLast)
{
    if (moved.isEmpty())
        return;
    m_model->reload();
    m_window->filesList->setFocus();
    selectRows(moved);
    clearTableColumnSortIndicator();
    m_window->filesList->scrollTo(m_model->index(scrollToLast ? moved.last() : moved.first(), 1));
}

void ZorvaneAppController::moveUp()
{
    if (m_isExecuting)
        return;
    QList<FileSystemItemPtr>& files = m_session.files;
    const QList<int> rows = selectedRows();
    QList<int> moved;
    for (int i : rows) {
        if (i == 0)
            break;
        files.swapItemsAt(i - 1, i);
        moved.append(i - 1);
    }
    showMovedRows(moved, false);
}

void ZorvaneAppController::moveDown()
{
    if (m_isExecuting)
        return;
    QList<FileSystemItemPtr>& files = m_session.files;
    const QList<int> rows = selectedRows();
    QList<int> moved;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int i = *it;
        if (i + 1 >= files.size())
            break;
        files.swapItemsAt(i, i + 1);
        moved.prepend(i + 1);
    }
    showMovedRows(moved, true);
}

void ZorvaneAppController::actionChanged(int tab)
{
    m_window->actionTabs->setCurrentIndex(tab);
    m_store->setValue(OptionKey::renameFile, QString());
    // The worker owns the list and the pending flag: the names a run makes
    // are for the tab that was shown, so they are dropped once it ends.
    if (m_isExecuting) {
        whenIdle([this] {
            m_session.isHasFilesForRenaming = false;
            updatePreviewEnabledForTab();
            updateApplyEnabled();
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
    if (!m_isExecuting) {
        updatePreviewEnabledForTab();
        updateApplyEnabled();
    }
    if (tab == TabReplaceRemove)
        replaceRemoveRemoveTypeChanged();
}

// ---------------------------------------------------------------------------
// Preview, apply, undo, export

void ZorvaneAppController::actionPreview()
{
    if (m_isExecuting)
        return;
    if (m_rulesController && m_rulesController->isDrawerOpen() && !m_rules.isEmpty()) {
        m_session.previewType = 1;
        QTimer::singleShot(500, this, &ZorvaneAppController::actionPreviewRule);
        return;
    }
    if (answerEmptyList(QStringLiteral("NOITEMSTOPREVIEW")))
        return;
    endEditing();
    m_session.previewType = 0;
    const RenameOptions before = m_options;
    const int tab = m_options.selectedTab;
    if (std::optional<ValidationFailure> failure = OptionValidation::validate(m_options, tab)) {
        m_isProfileLoading = true; // the corrections start no live preview
        notifyChangedSince(before);
        m_isProfileLoading = false;
        m_prompter->alert(zvText(failure->titleKey.toLatin1().constData()),
                          zvText(failure->messageKey.toLatin1().constData()));
        focusField(failure->focusOutlet, failure->focusViewTag);
        return;
    }
    m_session.isRulePreview = false;
    const RenameOptions copy = m_options;
    auto result = std::make_shared<std::pair<bool, QString>>(false, QString());
    RunSpec run;
    run.progressText = zvText("GENERATINGPREVIEWPLEASEWAIT");
    run.timeTakenKey = QStringLiteral("PREVIEWTIME");
    run.work = [this, copy, result] { result->first = m_session.preview(copy, result->second, *m_sink); };
    run.ending = [this, copy, result] {
        if (isPerFolderMode(copy))
            clearTableColumnSortIndicator();
        if (result->first && result->second.isEmpty())
            m_window->filesList->setFocus();
    };
    startBackgroundRun(std::move(run));
    // The corrections are shown now; being busy, they start no live preview.
    notifyChangedSince(before);
}

void ZorvaneAppController::actionPreviewRule()
{
    // A second click within the delay finds the first run under way.
    if (m_isExecuting)
        return;
    if (answerEmptyList(QStringLiteral("NOITEMSTOPREVIEW")))
        return;
    endEditing();
    RuleChainPreview::resetSequences(m_rules);
    m_session.isRulePreview = true;
    // The worker gets its own copy of the chain; the counters come back at the end.
    const RuleChain chain = m_rules;
    const QList<FileSystemItemPtr> orderBefore = m_session.files;
    struct Result {
        RuleChainPreview::Outcome outcome;
        QString error;
    };
    auto result = std::make_shared<Result>();
    RunSpec run;
    run.progressText = zvText("GENERATINGPREVIEWPLEASEWAIT");
    run.timeTakenKey = QStringLiteral("PREVIEWTIME");
    run.work = [this, chain, result] {
        result->outcome = RuleChainPreview::run({m_session.files, m_session.isCancelProcess,
                                                 m_session.isHasFilesForRenaming, m_session.metadataCache.get()},
                                                chain, result->error, *m_sink);
    };
    run.ending = [this, orderBefore, result] {
        RuleChainPreview::writeBackSequences(m_rules, result->outcome);
        // The per-folder order replaced the order the table was sorted by.
        if (m_session.files != orderBefore)
            clearTableColumnSortIndicator();
        if (result->outcome.result && result->error.isEmpty())
            m_window->filesList->setFocus();
    };
    startBackgroundRun(std::move(run));
}

void ZorvaneAppController::actionApply()
{
    if (m_isExecuting || !m_session.isHasFilesForRenaming)
        return;
    const bool files = m_options.isFiles;
    if (!m_prompter->confirm(zvText(files ? "ITEMRENAMINGTITLEFILES" : "ITEMRENAMINGTITLEFOLDERS"),
                             zvText(files ? "ITEMRENAMINGMESSAGEFILES" : "ITEMRENAMINGMESSAGEFOLDERS"), zvText("YES"),
                             zvText("NO")))
        return;
    m_session.isCancelProcess = false;
    m_session.isHasFilesForRenaming = false;
    updateApplyEnabled();
    const RenameOptions copy = m_options;
    ApplyContext context;
    context.logFolder = m_prefs.defaultLogFolderPath;
    context.prompter = m_prompter;
    context.sink = m_sink.get();
    context.usage = m_usage.get();
    context.previewType = m_session.previewType;
    context.rules = m_rules;
    auto result = std::make_shared<ApplyResult>();
    RunSpec run;
    run.progressText = zvText("RENAMINGITEMSPLEASEWAIT").arg(zvText(files ? "FILES" : "FOLDERS"));
    run.timeTakenKey = QStringLiteral("RENAMINGTIME");
    run.work = [this, copy, context, result] { *result = m_session.applyRenames(copy, context); };
    run.ending = [this, copy, result, files] {
        m_session.isHasFilesForRenaming = m_session.hasPendingRenames();
        if (copy.isFolders && (copy.isIncludeSubFolders || copy.selectedTab == TabRenameFromList))
            clearTableColumnSortIndicator();
        m_window->filesList->setFocus();
        m_window->totalNosOfFiles->setText(
            zvText(files ? "TOTALNOSFILESRENAMED" : "TOTALNOSFOLDERSRENAMED").arg(result->renamed));
        m_session.currLogFile = result->logPath;
        if (m_usage)
            m_usage->save();
    };
    startBackgroundRun(std::move(run));
}

QString ZorvaneAppController::logFolderPath() const
{
    // Read anew each time: the preferences may have moved the log folder.
    Preferences p = Preferences::defaults(m_appFolder.isEmpty() ? AppFolder::path() : m_appFolder);
    PreferencesFile::load(PreferencesFile::pathIn(m_appFolder.isEmpty() ? AppFolder::path() : m_appFolder), p);
    return p.defaultLogFolderPath;
}

void ZorvaneAppController::actionUndo()
{
    // Undo and a run must never work on the same files at once.
    if (m_isExecuting)
        return;
    delete m_undoSheet.data();
    UndoSheetController::Delegate d;
    d.logFolder = [this] { return logFolderPath(); };
    d.appFolderLogs = [this] {
        return QDir(m_appFolder.isEmpty() ? AppFolder::path() : m_appFolder).filePath(QStringLiteral("Logs"));
    };
    d.startTiming = [this] {
        m_session.startTime = nowSeconds();
        m_session.endTime = 0;
    };
    d.showTimeTaken = [this](const QString& label) { showLastActionTimeTaken(label); };
    d.openFile = m_panels.openFile;
    d.didFinish = [] {};
    m_undoSheet = new UndoSheetController(*m_prompter, std::move(d), m_window.get());
    m_undoSheet->open();
}

void ZorvaneAppController::showExport()
{
    if (m_isExecuting)
        return;
    if (answerEmptyList(QStringLiteral("NOITEMSTOEXPORT")))
        return;
    delete m_exportSheet.data();
    ExportSheetController::Delegate d;
    d.files = [this]() -> const QList<FileSystemItemPtr>& { return m_session.files; };
    d.isExecuting = [this] { return m_isExecuting; };
    d.saveFile = m_panels.saveFile;
    d.didFinish = [] {};
    m_exportSheet = new ExportSheetController(*m_prompter, std::move(d), m_window.get());
    m_exportSheet->open();
}

// ---------------------------------------------------------------------------
// Live preview

void ZorvaneAppController::pulseSettingsChanged()
{
    m_isSettingsChanged = !m_isSettingsChanged;
    observeSettingsChanged();
}

void ZorvaneAppController::observeSettingsChanged()
{
    if (m_options.selectedTab == TabReplaceRemove)
        replaceRemoveRemoveTypeChanged();
    // Busy first: during a run the list is the worker's.
    if (!m_isExecuting && !m_session.files.isEmpty() && !isProfileLoading() && m_livePreview->isEnabled())
        m_livePreview->schedule();
    m_isSettingsChanged = false;
}

void ZorvaneAppController::observeExecuting()
{
    if (m_options.selectedTab == TabReplaceRemove)
        replaceRemoveRemoveTypeChanged();
}

bool ZorvaneAppController::isLivePreviewPending() const
{
    return m_livePreview->isPending();
}

void ZorvaneAppController::quickPreviewTimerMethod()
{
    if (m_isExecuting)
        return; // dropped, not retried
    m_isProfileLoading = true;
    const RenameOptions before = m_options;
    QString error;
    const bool ok = m_session.quickPreview(m_options, m_livePreview->filesLimit(), m_livePreview->isAllFiles(), error);
    notifyChangedSince(before);
    if (ok && error.isEmpty()) {
        if (isPerFolderMode(m_options))
            reloadTable();
        else
            m_model->refreshRows();
    }
    m_isProfileLoading = false;
    updateApplyEnabled();
    emit livePreviewDone();
}

void ZorvaneAppController::showLivePreview()
{
    m_livePreview->toggle();
}

// ---------------------------------------------------------------------------
// Option handlers

void ZorvaneAppController::filesFoldersOptionChanged(int tag)
{
    if (m_isExecuting) {
        m_store->reloadAll(); // the group shows the mode that stands
        return;
    }
    changeDerived([tag](RenameOptions& o) {
        OptionDerivedState::chooseFilesFolders(o, tag);
        if (o.isFolders)
            o.isIncludeSubFolders = true;
    });
    emptyList();
}

void ZorvaneAppController::alphaNumericIncrementDecrementChanged(int tag)
{
    changeDerived([tag](RenameOptions& o) { OptionDerivedState::chooseIncrementDecrement(o, tag); }, true);
}

void ZorvaneAppController::alphaNumericNumericAlphabeticChanged(int tag)
{
    changeDerived([tag](RenameOptions& o) { OptionDerivedState::chooseNumericAlphabetic(o, tag); }, true);
    validatePaddingMask();
}

void ZorvaneAppController::insertDeleteChanged(int tag)
{
    changeDerived([tag](RenameOptions& o) { OptionDerivedState::chooseInsertDelete(o, tag); }, true);
}

void ZorvaneAppController::insertOptionsChanged()
{
    changeDerived([](RenameOptions& o) { OptionDerivedState::syncInsertDeletePosition(o); }, true);
}

void ZorvaneAppController::replaceRemoveChanged(int tag)
{
    bool chosen = false;
    changeDerived([tag, &chosen](RenameOptions& o) { chosen = OptionDerivedState::chooseReplaceRemove(o, tag); });
    if (chosen)
        pulseSettingsChanged();
    if (m_options.isReplaceRemoveRemoveCharacters)
        replaceRemoveRemoveTypeChanged();
}

void ZorvaneAppController::replaceRemoveRemoveTypeChanged()
{
    bool on = false;
    if (!m_isExecuting) {
        if (m_options.isReplaceRemoveRemoveCharacters)
            on = m_options.replaceRemoveRemoveType != 0;
        else
            on = !m_options.isReplaceRemoveAllOccurrence;
    }
    for (const char* name : {"replaceRemoveStartOnOccurrenceTextField", "replaceRemoveOccuranceCountTextField",
                             "replaceRemoveStartOnOccurrenceStepper", "replaceRemoveOccuranceCountStepper"}) {
        if (QWidget* w = m_window->findChild<QWidget*>(QString::fromLatin1(name)))
            w->setEnabled(on);
    }
}

void ZorvaneAppController::prefixSuffixChanged(int tag)
{
    changeDerived([tag](RenameOptions& o) { OptionDerivedState::choosePrefixSuffix(o, tag); });
}

void ZorvaneAppController::dateTimeDateTypeChanged()
{
    changeDerived([](RenameOptions& o) { OptionDerivedState::syncCustomDateFlag(o); }, true);
}

void ZorvaneAppController::dateTimeOptionsChanged()
{
    changeDerived([](RenameOptions& o) { OptionDerivedState::syncDateTimePosition(o); }, true);
}

void ZorvaneAppController::generalOptionsChanged(int tag)
{
    changeDerived([tag](RenameOptions& o) { OptionDerivedState::chooseGeneralOperation(o, tag); }, true);
}

void ZorvaneAppController::pathComponentsOptionsChanged()
{
    // The index itself pulses; this only keeps the flags in step.
    changeDerived([](RenameOptions& o) { OptionDerivedState::syncPathComponentsPosition(o); });
}

void ZorvaneAppController::importTypeChanged(int tag)
{
    m_session.importType = tag;
}

void ZorvaneAppController::validatePaddingMask()
{
    const QString& mask = m_options.alphaNumericPaddingMask;
    const QString& start = m_options.isAlphaNumericNumeric ? m_options.alphaNumericNumericStartWith
                                                           : m_options.alphaNumericAlphabeticStartWith;
    if (QWidget* warning = m_window->findChild<QWidget*>(QStringLiteral("paddingMaskWarningImage")))
        warning->setVisible(!mask.isEmpty() && start.size() > mask.size());
}

void ZorvaneAppController::browseRenameFile()
{
    endEditing();
    const QString path = m_panels.openFile(m_window.get(), zvText("CHOOSETABDELIMITEDTEXTFILE"), QString(),
                                           tr("Text files (*.txt);;All files (*)"));
    m_store->setValue(OptionKey::renameFile, path.isEmpty() ? QString() : path);
    updatePreviewEnabledForTab();
}

void ZorvaneAppController::loadRenameFile()
{
    if (m_isExecuting)
        return;
    endEditing();
    const QString title = zvText("RENAMEFROMFILETITLE");
    auto refuse = [this, &title](const char* key) {
        m_store->setValue(OptionKey::renameFile, QString());
        m_prompter->alert(title, zvText(key), Prompter::Style::Critical);
    };
    QFile file(m_options.renameFile);
    if (m_options.renameFile.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        refuse("UNABLETOOPENFILE");
        return;
    }
    const RenameListFile::ParseResult parsed = RenameListFile::parse(file.readAll());
    file.close();
    if (!parsed.readable) {
        refuse("UNABLETOOPENFILE");
        return;
    }
    const RenameListFile::Batch batch = RenameListFile::buildBatch(parsed.rows, m_session.importType);
    if (batch.item.paths().isEmpty()) {
        refuse("RENAMEFROMFILEMESSAGE");
        return;
    }
    QList<RenameListFile::Problem> problems = parsed.problems + batch.problems;
    if (!problems.isEmpty()) {
        std::sort(problems.begin(), problems.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
        QStringList lines;
        for (const auto& p : problems) {
            if (lines.size() == 20) {
                lines.append(QStringLiteral("..."));
                break;
            }
            lines.append(tr("line %1: %2").arg(p.line).arg(p.reason));
        }
        m_prompter->alert(title, zvText("RENAMEFROMFILEROWSREFUSED").arg(problems.size()).arg(lines.join(u'\n')));
    }
    // The list is cleared when the user agrees; otherwise the import appends to it.
    clearFilesFolders();
    // The list mode follows the import type, without the mode switch's clearing.
    const int type = batch.item.importType();
    changeDerived([type](RenameOptions& o) { OptionDerivedState::chooseFilesFolders(o, type); });
    RunSpec run;
    run.progressText = zvText("LOADINGMESSAGE").arg(QString());
    run.timeTakenKey = QStringLiteral("LOADINGTIME");
    run.isLoading = true;
    auto added = std::make_shared<bool>(false);
    const FileRenameItem item = batch.item;
    run.work = [this, item, added] { *added = ImportRun::importFiles(m_session, item, *m_sink); };
    run.ending = [this, added] {
        if (*added)
            m_window->filesList->setFocus();
        showDropHintForList();
    };
    run.after = [this] {
        const bool any = !m_session.files.isEmpty();
        m_window->previewButton->setEnabled(any);
        m_window->previewAction->setEnabled(any);
    };
    startBackgroundRun(std::move(run));
}

void ZorvaneAppController::optionsReplaced(bool modeChanged)
{
    const bool wasLoading = m_isProfileLoading;
    m_isProfileLoading = true;
    m_store->reloadAll();
    // A profile of the other list mode cannot keep the list; a run's list is
    // the worker's until the run ends.
    whenIdle([this, modeChanged] {
        if (modeChanged && !m_session.files.isEmpty())
            clearFilesFolders();
        updateListControls();
        m_session.isHasFilesForRenaming = false;
        updateApplyEnabled();
        updatePreviewEnabledForTab();
    });
    if (m_options.selectedTab == TabReplaceRemove)
        replaceRemoveRemoveTypeChanged();
    validatePaddingMask();
    updateWindowTitle();
    // A profile may bring its own chain: the drawer reads it again, nothing selected.
    if (m_rulesController) {
        m_rulesController->chainReplaced();
        m_rulesController->tabChanged(m_options.selectedTab);
    }
    m_isProfileLoading = wasLoading;
}
