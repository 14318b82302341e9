/*
 * Runs the rules drawer of the main window: a table over the rule chain, the buttons that edit the
 * chain, and the sheets that load and save it. The chain lives outside and is shared with the
 * runs, so the editing actions do nothing while one executes. Selecting a row loads that rule into
 * the options through the store; Add and Update go the other way, from the options into the chain.
 * Changes to the chain's length or order reload the table, which forgets the selection, and the
 * methods that want a row selected pick it afterwards. Opening and closing the drawer also resizes
 * the window, and an event filter tells these resizes from the user's.
 */
#include "app/rules/RulesController.h"

#include "app/sheets/ListTable.h"

#include "app/FilePanels.h"
#include "app/RunController.h"
#include "app/TabHandlers.h"
#include "app/rules/RuleSaveWindowController.h"
#include "app/rules/RulesDrawerModel.h"
#include "app/rules/RulesMenu.h"
#include "app/shell/MainWindow.h"
#include "app/tabs/OptionBinder.h"
#include "app/tabs/OptionStore.h"
#include "engine/Constants.h"
#include "engine/options/ValidationFailure.h"
#include "platform/Strings.h"
#include "rules/Preferences.h"
#include "rules/RuleBuilder.h"
#include "rules/RuleLibrary.h"
#include "rules/RuleLoader.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

// The screen without the desktop's panels. Without a screen the rectangle is invalid, and the
// drawer then opens and closes without resizing the window.
QRect visibleArea()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}
QRect screenArea()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect();
}

} // namespace

RulesController::RulesController(Context context, QObject* parent) : QObject(parent), m_ctx(std::move(context))
{
    MainWindow* w = &m_ctx.window;
    // The model gets the chain's address, so the chain is changed in place; clearAll, for one,
    // assigns an empty chain into the same object.
    m_model = new RulesDrawerModel(
        &m_ctx.rules, [this] { return !m_isExecuting; }, this);

    m_drawer = new QDockWidget(zvText("RULESDRAWERTITLE"), w);
    m_drawer->setObjectName(QStringLiteral("drawerRules"));
    // A drawer belongs to its window: it is neither floated, moved nor closed on its own.
    m_drawer->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_drawer->setAllowedAreas(Qt::RightDockWidgetArea);
    m_drawer->setWidget(buildDrawerContent());
    w->addDockWidget(Qt::RightDockWidgetArea, m_drawer);
    m_drawer->hide();

    placeActions();
    w->installEventFilter(this);
    // Taken before the first screen change can arrive, since screenDidResize passes it on with the
    // new areas.
    m_oldDock = RulesDrawerGeometry::dockState(screenArea(), visibleArea());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, &RulesController::screenDidResize);

    tabChanged(m_ctx.store.options().selectedTab);
    applyButtonRule();
}

RulesController::~RulesController() = default;

QWidget* RulesController::buildDrawerContent()
{
    auto* content = new QWidget;
    m_table = new QTableView(content);
    ListTable::setUpRows(m_table, QStringLiteral("ruleTableView"), m_model);
    m_table->setColumnWidth(0, 28);
    m_table->setColumnWidth(1, 120);
    // The selection model exists only once the table has its model, so this follows
    // ListTable::setUpRows.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RulesController::tableViewSelectionDidChange);

    // SP_CustomBase stands for "no icon" here; the buttons that pass no icon show their text
    // alone.
    auto make = [content](const QString& name, const char* key, QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
        auto* b = new QPushButton(zvText(key), content);
        b->setObjectName(name);
        b->setAutoDefault(false);
        if (icon != QStyle::SP_CustomBase)
            b->setIcon(QApplication::style()->standardIcon(icon));
        return b;
    };
    addButton = make(QStringLiteral("addButton"), "RULESDRAWERADD");
    updateRuleButton = make(QStringLiteral("updateRuleButton"), "RULESDRAWERUPDATE");
    clearButton = make(QStringLiteral("clearButton"), "RULESDRAWERREMOVE");
    clearAllButton = make(QStringLiteral("clearAllButton"), "RULESDRAWERCLEARALL");
    moveUp = make(QStringLiteral("moveUp"), "RULESDRAWERMOVEUP", QStyle::SP_ArrowUp);
    moveDown = make(QStringLiteral("moveDown"), "RULESDRAWERMOVEDOWN", QStyle::SP_ArrowDown);
    openRuleButton = make(QStringLiteral("openRuleButton"), "RULESDRAWEROPEN");
    saveRuleButton = make(QStringLiteral("saveRuleButton"), "RULESDRAWERSAVE");
    helpButton = make(QStringLiteral("rulesHelpButton"), "RULESDRAWERHELP", QStyle::SP_DialogHelpButton);
    connect(addButton, &QPushButton::clicked, this, &RulesController::addToRule);
    connect(updateRuleButton, &QPushButton::clicked, this, &RulesController::updateRule);
    connect(clearButton, &QPushButton::clicked, this, &RulesController::clearSelected);
    connect(clearAllButton, &QPushButton::clicked, this, &RulesController::clearAll);
    connect(moveUp, &QPushButton::clicked, this, &RulesController::moveUpAction);
    connect(moveDown, &QPushButton::clicked, this, &RulesController::moveDownAction);
    connect(openRuleButton, &QPushButton::clicked, this, &RulesController::openRule);
    connect(saveRuleButton, &QPushButton::clicked, this, &RulesController::saveRule);
    connect(helpButton, &QPushButton::clicked, this, &RulesController::showHelp);

    auto* layout = new QVBoxLayout(content);
    layout->addWidget(m_table, 1);
    auto* grid = new QGridLayout;
    grid->addWidget(addButton, 0, 0);
    grid->addWidget(updateRuleButton, 0, 1);
    grid->addWidget(clearButton, 1, 0);
    grid->addWidget(clearAllButton, 1, 1);
    grid->addWidget(moveUp, 2, 0);
    grid->addWidget(moveDown, 2, 1);
    grid->addWidget(openRuleButton, 3, 0);
    grid->addWidget(saveRuleButton, 3, 1);
    grid->addWidget(helpButton, 4, 1);
    layout->addLayout(grid);
    content->setMinimumWidth(260);
    return content;
}

// The window's own menus must already be in the bar, because the places for the new entries are
// found by looking through it.
void RulesController::placeActions()
{
    MainWindow* w = &m_ctx.window;
    m_rulesButton = new QAction(zvText("RULESDRAWERTOGGLE"), w);
    m_rulesButton->setObjectName(QStringLiteral("rulesButton"));
    m_rulesButton->setCheckable(true);
    m_rulesButton->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The action follows the drawer, not the click: the toggle decides.
    connect(m_rulesButton, &QAction::triggered, this, [this] { actionToggleRulesDrawer(); });
    m_actionRules = new QAction(zvText("RULESLIBRARYMENUITEM"), w);
    m_actionRules->setObjectName(QStringLiteral("actionRules"));
    connect(m_actionRules, &QAction::triggered, this, &RulesController::actionRules);

    if (w->toolbar)
        w->toolbar->insertAction(w->helpAction, m_rulesButton);
    // The View menu holds the drawer's toggle and the library; the rules
    // menu holds only the rule files.
    QMenuBar* bar = w->menuBar();
    // The last menu is taken to be Help, and the rules menu goes in front of it. For an empty bar
    // the null pointer makes insertMenu append.
    QAction* helpMenu = bar->actions().isEmpty() ? nullptr : bar->actions().last();
    for (QAction* top : bar->actions()) {
        // The View menu is recognised by the columns submenu it holds, so the search does not
        // depend on a translated title.
        if (top->menu() && w->columnsMenu && top->menu()->actions().contains(w->columnsMenu->menuAction())) {
            top->menu()->addSeparator();
            top->menu()->addAction(m_rulesButton);
            top->menu()->addAction(m_actionRules);
        }
    }
    auto* menu = new QMenu(zvText("RULESMENUTITLE"), bar);
    bar->insertMenu(helpMenu, menu);
    m_rulesMenu = new RulesMenu(
        menu, [this] { return rulesFolder(); }, [this](const QString& path) { ruleMenuFileChosen(path); }, this);
}

// Read from the preferences at each call. The menu and both sheets hold this as a function, so a
// changed folder reaches them without a notice.
QString RulesController::rulesFolder() const
{
    return m_ctx.preferences.defaultRulesFolderPath;
}

// ---------------------------------------------------------------------------
// The drawer and the window

bool RulesController::isDrawerOpen() const
{
    // Tests isHidden and not isVisible, so the drawer counts as open even while the main window
    // itself is not on screen.
    return m_drawer && !m_drawer->isHidden();
}

// A hidden drawer counts as 0 wide, so its size hints decide. Hidden with hints of 280 and 260 it
// gives 280; shown at 300 with the same hints it gives 300.
int RulesController::drawerWidth() const
{
    const int shown = m_drawer->isHidden() ? 0 : m_drawer->width();
    return std::max({shown, m_drawer->sizeHint().width(), m_drawer->minimumSizeHint().width()});
}

void RulesController::setWindowGeometry(const QRect& geometry)
{
    // Noted before the call, because the resize event may arrive before setGeometry returns and
    // eventFilter compares its size with this one.
    m_ownResize = geometry.size();
    m_ctx.window.setGeometry(geometry);
}

// Opening widens the window by the drawer, closing takes that width away again. With a window 800
// wide, a drawer of 260 and enough room on the screen, the window goes to 1060 and the drawer
// takes the added part; on closing, 1060 - 260 gives back a content width of 800.
void RulesController::actionToggleRulesDrawer()
{
    MainWindow* w = &m_ctx.window;
    // A maximized or full-screen window keeps its frame; the drawer then takes its room from the
    // content.
    const bool sized = !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    const QRect v = visibleArea();
    const int d = drawerWidth();
    if (!isDrawerOpen()) {
        m_rulesButton->setChecked(true);
        if (sized && v.isValid()) {
            const auto fit = RulesDrawerGeometry::frameForOpening(w->geometry(), d, v);
            // Kept until the drawer closes, when frameForClosing gets it; a resize by the user in
            // between clears it in eventFilter.
            if (fit.resized)
                m_isWindowResizeForDrawer = true;
            // The drawer lies inside the window: the window grows by it, the content keeps its size.
            const QRect content = fit.content;
            m_drawer->show();
            setWindowGeometry(QRect(content.x(), content.y(), content.width() + d, content.height()));
        } else {
            m_drawer->show();
        }
        // The drawer opens on the chain as it is now, its first rule selected.
        resetData(true);
        return;
    }
    m_rulesButton->setChecked(false);
    // The width the drawer really has, read before it is hidden. The user may have dragged it, and
    // d can be larger because it also counts the size hints.
    const int shownWidth = m_drawer->width();
    m_drawer->hide();
    if (!sized || !v.isValid()) {
        m_isWindowResizeForDrawer = false;
        return;
    }
    const QRect g = w->geometry();
    // The content is not taken below the window's minimum: 1060 - 260 with a minimum of 850 gives
    // 850, not 800.
    const QRect content(g.x(), g.y(), std::max(g.width() - shownWidth, w->minimumWidth()), g.height());
    const QRect back = RulesDrawerGeometry::frameForClosing(content, shownWidth, v, m_isWindowResizeForDrawer);
    m_isWindowResizeForDrawer = false;
    setWindowGeometry(back);
}

// Opens the drawer if needed and never closes it. Either way the table is rebuilt and the first
// rule selected, which also loads that rule into the options.
void RulesController::toggleDrawer()
{
    if (!isDrawerOpen())
        actionToggleRulesDrawer(); // which resets the table
    else
        resetData(true);
}

void RulesController::actionRules()
{
    openRule();
}

void RulesController::screenDidResize()
{
    MainWindow* w = &m_ctx.window;
    QRect r = RulesDrawerGeometry::getWindowRect(w->geometry(), screenArea(), visibleArea(), m_oldDock);
    // Qt would hold the window at its minimum size anyway. Raising the rectangle first keeps the
    // size noted in setWindowGeometry equal to the one the event reports; otherwise the resize
    // would pass for the user's.
    r.setWidth(std::max(r.width(), w->minimumWidth()));
    r.setHeight(std::max(r.height(), w->minimumHeight()));
    // An unchanged rectangle brings no resize event, and the noted size would be left waiting for
    // a later one.
    if (r != w->geometry())
        setWindowGeometry(r);
}

// Only watches: the event is passed on in each case, so the window still handles its resize.
bool RulesController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_ctx.window && event->type() == QEvent::Resize) {
        // Only a resize the user made keeps the window as it is when the drawer closes.
        const QSize size = static_cast<QResizeEvent*>(event)->size();
        // A noted size is used up by one match. After the controller asks for 1060 x 600, the
        // first event of that size is its own; the next one counts as the user's.
        if (m_ownResize.isValid() && size == m_ownResize)
            m_ownResize = QSize();
        else
            m_isWindowResizeForDrawer = false;
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// The table and its buttons

QList<QPair<QString, QWidget*>> RulesController::controls() const
{
    // The names are also the keys of m_controlStatus. The help button is not listed, so it stays
    // usable while a run disables the others.
    return {{QStringLiteral("ruleTableView"), m_table},
            {QStringLiteral("addButton"), addButton},
            {QStringLiteral("clearButton"), clearButton},
            {QStringLiteral("clearAllButton"), clearAllButton},
            {QStringLiteral("openRuleButton"), openRuleButton},
            {QStringLiteral("saveRuleButton"), saveRuleButton},
            {QStringLiteral("updateRuleButton"), updateRuleButton},
            {QStringLiteral("moveUp"), moveUp},
            {QStringLiteral("moveDown"), moveDown}};
}

void RulesController::setControlEnabled(const QString& name, bool enabled)
{
    // While a run executes the controls stay disabled; what they would show
    // is kept for the end of the run.
    if (m_isExecuting) {
        m_controlStatus.insert(name, enabled);
        return;
    }
    for (const auto& [key, widget] : controls()) {
        if (key == name)
            widget->setEnabled(enabled);
    }
}

// Derives the buttons' states from the chain's length and the selected row. With three rules, row
// 0 allows only Move Down, row 2 only Move Up and row 1 both; with no selection (-1) both are off,
// and so are Remove and Update. Call it after a change to either value.
void RulesController::applyButtonRule()
{
    const int n = int(m_ctx.rules.size());
    const int r = m_selectedRule;
    setControlEnabled(QStringLiteral("moveUp"), n > 1 && r >= 1);
    setControlEnabled(QStringLiteral("moveDown"), n > 1 && r >= 0 && r < n - 1);
    setControlEnabled(QStringLiteral("saveRuleButton"), n > 0);
    setControlEnabled(QStringLiteral("clearAllButton"), n > 0);
    setControlEnabled(QStringLiteral("clearButton"), r >= 0);
    setControlEnabled(QStringLiteral("updateRuleButton"), r >= 0);
    setControlEnabled(QStringLiteral("addButton"), m_ctx.store.options().selectedTab != TabRenameFromList);
}

void RulesController::reloadTable()
{
    // Reset by hand, so that the old index cannot outlive the reload even if the table reports no
    // change of selection.
    m_selectedRule = -1;
    m_model->reload();
    applyButtonRule();
}

// An index out of range leaves the selection as it is. A valid one has a wide effect: the
// selection signal runs setRule, which overwrites the current options with the rule's.
void RulesController::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_table->selectRow(row);
}

void RulesController::deselectAll()
{
    m_table->clearSelection();
}

void RulesController::tableViewSelectionDidChange()
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    const int row = rows.isEmpty() ? -1 : rows.first().row();
    // Checked against the chain and not the table, because the chain may already be shorter than
    // the rows shown, as in clearSelected before its reload.
    m_selectedRule = row >= 0 && row < m_ctx.rules.size() ? row : -1;
    applyButtonRule();
    if (m_selectedRule >= 0)
        setRule();
}

void RulesController::setRule()
{
    if (m_selectedRule < 0)
        return;
    // Each option goes through the store, as an ordinary change, so that the
    // controls and the mask texts follow; being a load, it starts no live preview.
    m_ctx.quietly([this] {
        OptionStore& store = m_ctx.store;
        // The rule is loaded into a copy first, so a refused rule leaves the store's options
        // untouched.
        RenameOptions next = store.options();
        const RuleDictionary rule = m_ctx.rules.at(m_selectedRule);
        const RuleLoader::LoadResult loaded = RuleLoader::setRule(next, &rule);
        if (!loaded.skippedKeys.isEmpty()) {
            // The panel would show the values it had, and Update would write
            // them over the rule's: the rule is refused and left unselected.
            const int index = m_selectedRule;
            // This runs the selection handler, which sets m_selectedRule to -1; the index for the
            // report was therefore saved beforehand.
            deselectAll();
            RuleLoader::reportUnreadableRule(m_ctx.prompter, index, RuleValues::kind(rule), loaded.skippedKeys);
            return;
        }
        const RenameOptions before = store.options();
        for (const OptionInfo& info : RenameOptions::allOptions()) {
            // Only values that differ are written. The tab is held back until the others are in
            // place, so that the switch finds the rule's values already set.
            if (info.key != OptionKey::selectedTab && before.value(info.key) != next.value(info.key))
                store.setValue(info.key, next.value(info.key));
        }
        store.setValue(OptionKey::selectedTab, next.selectedTab);
        m_ctx.handlers.refreshStates(next.selectedTab);
        m_table->setFocus(Qt::OtherFocusReason);
        tabChanged(store.options().selectedTab);
    });
}

void RulesController::focusFailure(const ValidationFailure& failure)
{
    OptionBinder::focusField(&m_ctx.window, failure.focusKey);
}

void RulesController::addToRule()
{
    if (m_isExecuting)
        return;
    m_ctx.window.endEditing();
    OptionStore& store = m_ctx.store;
    // Taken before the builder works on the options, since notifyChangedSince finds the corrected
    // values by comparing with this copy.
    const RenameOptions before = store.options();
    const RuleBuilder::AddResult added = RuleBuilder::addToRule(m_ctx.rules, store.options(), m_ctx.prompter);
    // The builder's corrections are shown without starting the live preview.
    m_ctx.quietly([&] { store.notifyChangedSince(before); });
    // A new rule stands last in the chain, and resetData(false) selects the last row: the fourth
    // rule of four gets row 3. Without a rule or a failure, nothing further happens.
    if (added.outcome == RuleBuilder::AddOutcome::Added)
        resetData(false);
    else if (added.failure)
        focusFailure(*added.failure);
}

// The rule keeps its index, so only its row is refreshed and the selection stays, unlike in the
// actions that reload the whole table.
void RulesController::updateRule()
{
    if (m_isExecuting || m_selectedRule < 0)
        return;
    m_ctx.window.endEditing();
    OptionStore& store = m_ctx.store;
    const RenameOptions before = store.options();
    RuleBuilder::BuildResult built;
    const bool changed = RuleBuilder::updateRule(m_ctx.rules, m_selectedRule, store.options(), m_ctx.prompter, &built);
    m_ctx.quietly([&] { store.notifyChangedSince(before); });
    if (changed)
        m_model->rowChanged(m_selectedRule);
    else if (built.failure)
        focusFailure(*built.failure);
}

void RulesController::clearSelected()
{
    // Copied because reloadTable sets m_selectedRule to -1 before the next row is worked out from
    // it.
    const int r = m_selectedRule;
    if (m_isExecuting || r < 0 || r >= m_ctx.rules.size())
        return;
    m_ctx.rules.removeAt(r);
    reloadTable();
    if (!m_ctx.rules.isEmpty()) {
        // Should the table still hold the wanted row as selected, selectRow would change nothing
        // and send no signal, leaving m_selectedRule at -1. Clearing first makes it a real change.
        deselectAll();
        // The rule above the removed one is selected: removing row 2 selects row 1. After row 0 is
        // removed, the new row 0 is selected.
        selectRow(std::max(r - 1, 0));
    }
}

void RulesController::clearAll()
{
    if (m_isExecuting)
        return;
    m_ctx.rules = RuleChain();
    reloadTable();
}

void RulesController::moveUpAction()
{
    const int r = m_selectedRule;
    if (m_isExecuting || r < 1 || r >= m_ctx.rules.size())
        return;
    // The selection follows the moved rule: from row 2 it goes to row 1, and that row is selected
    // after the reload. The local r is needed because the reload resets m_selectedRule.
    m_ctx.rules.move(r, r - 1);
    reloadTable();
    selectRow(r - 1);
    applyButtonRule();
}

void RulesController::moveDownAction()
{
    const int r = m_selectedRule;
    const int n = int(m_ctx.rules.size());
    // The last row has nowhere to go: with three rules, r may be 0 or 1. An empty chain has no
    // valid r at all.
    if (m_isExecuting || r < 0 || r >= n - 1)
        return;
    m_ctx.rules.move(r, r + 1);
    reloadTable();
    selectRow(r + 1);
    applyButtonRule();
}

void RulesController::showHelp()
{
    Constants::showHelpPage(QStringLiteral("Rules.html"));
}

// Rebuilds the table and selects either the first or the last rule; an empty chain leaves nothing
// selected. The selected rule is loaded into the options, so this is more than a redraw.
void RulesController::resetData(bool selectTopRow)
{
    reloadTable();
    deselectAll();
    m_table->setFocus(Qt::OtherFocusReason);
    const int n = int(m_ctx.rules.size());
    if (n > 0)
        selectRow(selectTopRow ? 0 : n - 1);
}

void RulesController::tabChanged(int tab)
{
    setControlEnabled(QStringLiteral("addButton"), tab != TabRenameFromList);
}

// No row is selected afterwards, so a replaced chain does not write one of its rules over the
// current options.
void RulesController::chainReplaced()
{
    reloadTable();
    m_rulesButton->setChecked(isDrawerOpen());
}

void RulesController::setIsExecuting(bool executing)
{
    if (m_controlStatus.isEmpty()) {
        for (const auto& [name, widget] : controls())
            m_controlStatus.insert(name, widget->isEnabled());
    }
    // A repeated call must stop here: a second "true" would record the controls as disabled, and
    // the end of the run would leave them so.
    if (executing == m_isExecuting)
        return;
    if (executing) {
        for (const auto& [name, widget] : controls()) {
            // The state is read before the control is disabled, as it is what the end of the run
            // restores.
            m_controlStatus.insert(name, widget->isEnabled());
            widget->setEnabled(false);
        }
        m_isExecuting = true;
        return;
    }
    m_isExecuting = false;
    // Changes that setControlEnabled recorded during the run are in this map too, so the buttons
    // come back as they should be now and not as they were at the start. A name without an entry
    // counts as enabled.
    for (const auto& [name, widget] : controls())
        widget->setEnabled(m_controlStatus.value(name, true));
}

// ---------------------------------------------------------------------------
// The rule library

void RulesController::openRule()
{
    if (m_isExecuting)
        return;
    // Made at the first use and then kept; the window is its parent and deletes it.
    if (!m_rulesPanel) {
        m_rulesPanel = new RuleOpenWindowController(
            m_ctx.prompter, [this] { return rulesFolder(); }, m_ctx.panels.openFile, &m_ctx.window);
        m_rulesPanel->setDelegate(this);
    }
    // The kept sheet still holds the list of its last showing, so the folder is read again before
    // it opens.
    m_rulesPanel->reset();
    m_rulesPanel->open();
}

void RulesController::saveRule()
{
    if (m_isExecuting)
        return;
    if (!m_saveRulePanel) {
        // The lambda states its return type because it would otherwise return a copy, and the
        // sheet would be left with a reference to a destroyed chain.
        m_saveRulePanel = new RuleSaveWindowController(
            m_ctx.prompter, [this] { return rulesFolder(); }, [this]() -> const RuleChain& { return m_ctx.rules; },
            m_ctx.panels.saveFile, &m_ctx.window);
    }
    m_saveRulePanel->open();
}

void RulesController::ruleFileSelected(RuleOpenWindowController* sheet, const QString& filePath)
{
    Q_UNUSED(sheet);
    // The chain may be in use by a run.
    if (m_ctx.runs.isExecuting())
        return;
    // The sheet calls this from a slot, and exceptions must not pass through Qt's signal delivery.
    // Caught here, they also let the sheet go on and close.
    try {
        // The drawer opens on the old chain first, so the table has to be reloaded once the file
        // is in. After a failed load the old chain's first rule is selected again.
        toggleDrawer();
        // A file that cannot be read is reported and leaves the chain as it was.
        RuleLibrary::loadRuleFile(filePath, m_ctx.rules, m_ctx.prompter);
        reloadTable();
        if (!m_ctx.rules.isEmpty()) {
            deselectAll();
            selectRow(0);
        }
    } catch (const std::exception& e) {
        qWarning("Error in ruleFileSelected : %s", e.what());
    }
}

void RulesController::ruleMenuFileChosen(const QString& path)
{
    // The chain may be in use by a run.
    if (m_ctx.runs.isExecuting())
        return;
    RuleLibrary::loadRuleFile(path, m_ctx.rules, m_ctx.prompter);
    MainWindow* w = &m_ctx.window;
    w->raise();
    w->activateWindow();
    // Comes after the load, so the reset inside it already shows the new chain and no separate
    // reload is needed.
    toggleDrawer();
}
