/*
 * Builds the main window's widgets, actions, menus and toolbar, and leaves the work behind the
 * actions to others. The constructor creates the list and options areas first, then the actions,
 * then the menus and toolbar that show them, and last ties the buttons to the same actions. Menu
 * entry, toolbar item and button therefore share one QAction, with one enabled state and one
 * trigger. The remaining methods serve the finished window: dividing its height, committing an
 * edit, trimming the context menu and letting a handler refuse a close.
 */
#include "app/shell/MainWindow.h"

#include "app/ViewTags.h"
#include "app/shell/AppIcons.h"
#include "app/table/FileTableView.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>

#include <algorithm>
#include <QStackedLayout>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The icon and tip given here last only until pairButtonsWithActions: a tool button with a default
// action takes its icon, text, tip and enabled state from that action.
QToolButton* smallButton(QWidget* parent, const QString& name, const QString& icon, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(AppIcons::named(icon));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("window"));
    setWindowIcon(AppIcons::applicationIcon());
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("mainSplitter"));
    // Stops the user from dragging the handle until one of the areas disappears.
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(buildListArea());
    splitter->addWidget(buildOptionsArea());
    // Index 0 is the list and 1 the options, in the order they were added; giveOptionsTheirHeight
    // relies on the same order. The weights favour the list when the window grows.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    setCentralWidget(splitter);
    // The order matters from here on: menus and toolbar take the action pointers set by
    // buildActions, buildMenus also needs the table from buildListArea, and the pairing needs both
    // buttons and actions.
    buildActions();
    buildMenus();
    buildToolbar();
    pairButtonsWithActions();
    resize(1100, 780);
}

// The list box stacks two pages of which one shows at a time, the file table and the loading box
// with its progress and Cancel button. The row of list buttons lies outside the stack, so it stays
// visible whichever page is current.
QWidget* MainWindow::buildListArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(6, 6, 6, 0);

    listBox = new QFrame(area);
    listBox->setObjectName(QStringLiteral("listBox"));
    listBox->setFrameShape(QFrame::StyledPanel);
    ViewTags::setTag(listBox, ViewTags::ListBox);
    auto* stack = new QStackedLayout(listBox);
    stack->setContentsMargins(0, 0, 0, 0);

    filesList = new FileTableView(listBox);
    // Both members point to the same table widget.
    fileListContainer = filesList;
    stack->addWidget(filesList);

    // The hint is a child of the table's viewport, so it lies over the area where the rows are
    // drawn.
    lableDragAndDrop
        = new QLabel(tr("Drop files or folders here,\nor add them with the toolbar."), filesList->viewport());
    lableDragAndDrop->setObjectName(QStringLiteral("lableDragAndDrop"));
    lableDragAndDrop->setAlignment(Qt::AlignCenter);
    // Without this the label would catch clicks meant for the table underneath.
    lableDragAndDrop->setAttribute(Qt::WA_TransparentForMouseEvents);
    lableDragAndDrop->setStyleSheet(QStringLiteral("color: gray; font-size: 15pt;"));
    // A layout on the viewport keeps the hint centred when the table is resized.
    auto* hintLayout = new QVBoxLayout(filesList->viewport());
    hintLayout->addWidget(lableDragAndDrop, 0, Qt::AlignCenter);

    loadingBox = new QFrame(listBox);
    loadingBox->setObjectName(QStringLiteral("loadingBox"));
    auto* lb = new QVBoxLayout(loadingBox);
    lb->addStretch(1);
    labelProgressMessage = new QLabel(loadingBox);
    labelProgressMessage->setObjectName(QStringLiteral("labelProgressMessage"));
    labelProgressMessage->setAlignment(Qt::AlignCenter);
    QFont big = labelProgressMessage->font();
    // Relative to the default font, so it follows the user's setting: 10 points become 12.
    big.setPointSizeF(big.pointSizeF() * 1.2);
    labelProgressMessage->setFont(big);
    progressSpinner = new QProgressBar(loadingBox);
    progressSpinner->setObjectName(QStringLiteral("progressSpinner"));
    // A range of 0 to 0 would make Qt show a moving busy bar; 0 to 1 gives an ordinary bar at
    // rest.
    progressSpinner->setRange(0, 1);
    progressSpinner->setTextVisible(false);
    progressSpinner->setMaximumWidth(320);
    labelFilesFoldersPath = new QLabel(loadingBox);
    labelFilesFoldersPath->setObjectName(QStringLiteral("labelFilesFoldersPath"));
    labelFilesFoldersPath->setAlignment(Qt::AlignCenter);
    // File names may contain characters that look like markup. With the default automatic format,
    // a name holding "<b>" could be shown as rich text instead of literally.
    labelFilesFoldersPath->setTextFormat(Qt::PlainText);
    labelFilesFoldersPath->setMinimumWidth(10);
    // The width wanted by the text is ignored, so a long path cannot widen the window. The label
    // is added to the layout without an alignment so that it gets the full width offered instead
    // of its size hint.
    labelFilesFoldersPath->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    cancelButton = new QPushButton(AppIcons::named(QStringLiteral("cancel")), tr("Cancel"), loadingBox);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    lb->addWidget(labelProgressMessage);
    lb->addWidget(progressSpinner, 0, Qt::AlignCenter);
    lb->addWidget(labelFilesFoldersPath);
    lb->addWidget(cancelButton, 0, Qt::AlignCenter);
    lb->addStretch(1);
    stack->addWidget(loadingBox);
    stack->setCurrentWidget(filesList);
    // The stretch gives spare height to the list box, while the button row below keeps its own
    // height.
    layout->addWidget(listBox, 1);

    auto* buttons = new QHBoxLayout;
    moveUpButton = smallButton(area, QStringLiteral("moveUpButton"), QStringLiteral("up"), tr("Move Up"));
    moveDownButton = smallButton(area, QStringLiteral("moveDownButton"), QStringLiteral("down"), tr("Move Down"));
    removeSelectedFilesButton = smallButton(area, QStringLiteral("removeSelectedFilesButton"), QStringLiteral("remove"),
                                            tr("Remove the selected items"));
    removeAllFilesButton
        = smallButton(area, QStringLiteral("removeAllFilesButton"), QStringLiteral("clear"), tr("Remove all items"));
    totalNosOfFiles = new QLabel(area);
    totalNosOfFiles->setObjectName(QStringLiteral("totalNosOfFiles"));
    lastActionTimeTakenLabel = new QLabel(area);
    lastActionTimeTakenLabel->setObjectName(QStringLiteral("lastActionTimeTaken"));
    for (QWidget* w : {static_cast<QWidget*>(moveUpButton), static_cast<QWidget*>(moveDownButton),
                       static_cast<QWidget*>(removeSelectedFilesButton), static_cast<QWidget*>(removeAllFilesButton)})
        buttons->addWidget(w);
    buttons->addSpacing(12);
    buttons->addWidget(totalNosOfFiles);
    buttons->addStretch(1);
    buttons->addWidget(lastActionTimeTakenLabel);
    layout->addLayout(buttons);
    return area;
}

// Leaves the controls in a neutral state: the tab widget has no pages yet, and neither radio
// button is checked. Code that uses the window has to fill in both.
QWidget* MainWindow::buildOptionsArea()
{
    auto* area = new QWidget(this);
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(6, 0, 6, 6);

    auto* mode = new QHBoxLayout;
    filesFoldersGroup = new QButtonGroup(area);
    filesFoldersGroup->setObjectName(QStringLiteral("fileFolderIndexGroup"));
    auto* files = new QRadioButton(tr("Files"), area);
    files->setObjectName(QStringLiteral("fileFolderIndexChoice0"));
    auto* folders = new QRadioButton(tr("Folders"), area);
    folders->setObjectName(QStringLiteral("fileFolderIndexChoice1"));
    // The ids are what checkedId() returns: 0 for files, 1 for folders and -1 while neither is
    // checked. The object names end in the same numbers, so keep the two in step.
    filesFoldersGroup->addButton(files, 0);
    filesFoldersGroup->addButton(folders, 1);
    includeSubFoldersCheck = new QCheckBox(tr("Include subfolders"), area);
    includeSubFoldersCheck->setObjectName(QStringLiteral("isIncludeSubFoldersCheck"));
    mode->addWidget(new QLabel(tr("Rename:"), area));
    mode->addWidget(files);
    mode->addWidget(folders);
    mode->addSpacing(16);
    mode->addWidget(includeSubFoldersCheck);
    mode->addStretch(1);
    layout->addLayout(mode);

    actionTabs = new QTabWidget(area);
    actionTabs->setObjectName(QStringLiteral("actionTabs"));
    // When the tabs do not fit, arrows scroll them, so the tab bar does not force the window to be
    // wider.
    actionTabs->setUsesScrollButtons(true);
    layout->addWidget(actionTabs, 1);

    auto* bottom = new QHBoxLayout;
    // This button has an icon but no text, so its tip is the only wording that explains it.
    tabHelpButton = new QPushButton(AppIcons::named(QStringLiteral("help")), QString(), area);
    tabHelpButton->setObjectName(QStringLiteral("tabHelpButton"));
    tabHelpButton->setToolTip(tr("Help for this method"));
    previewButton = new QPushButton(AppIcons::named(QStringLiteral("preview")), tr("Preview"), area);
    previewButton->setObjectName(QStringLiteral("previewButton"));
    applyButton = new QPushButton(AppIcons::named(QStringLiteral("apply")), tr("Apply"), area);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    bottom->addWidget(tabHelpButton);
    bottom->addStretch(1);
    bottom->addWidget(previewButton);
    bottom->addWidget(applyButton);
    layout->addLayout(bottom);
    return area;
}

// Actions are children of the window and are deleted with it. Their triggered signals are not
// connected here. The object name identifies an action independently of its translated text.
void MainWindow::buildActions()
{
    auto make = [this](const QString& name, const QString& text, const QString& icon = QString()) {
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        // The icon is optional: the tab help, About and Quit entries are made without one.
        if (!icon.isEmpty())
            a->setIcon(AppIcons::named(icon));
        return a;
    };
    aboutToolbarItem = make(QStringLiteral("ABOUT"), tr("About"), QStringLiteral("user.png"));
    addFilesFoldersAction
        = make(QStringLiteral("addFilesFolders"), tr("Add Files or Folders..."), QStringLiteral("addFiles"));
    // A shortcut works only once its action belongs to a widget; here the menus provide that. The
    // standard keys, such as Open, Undo and Quit, follow the platform's own bindings.
    addFilesFoldersAction->setShortcut(QKeySequence::Open);
    addFilesAction = make(QStringLiteral("addFilesAction"), tr("Add Files..."), QStringLiteral("addFiles"));
    addFolderAction = make(QStringLiteral("addFolderAction"), tr("Add Folder..."), QStringLiteral("addFolder"));
    removeAction = make(QStringLiteral("RemoveFiles"), tr("Remove Selected Items"), QStringLiteral("remove"));
    removeAllAction = make(QStringLiteral("clearFilesFolders"), tr("Remove All Items..."), QStringLiteral("clear"));
    moveUpAction = make(QStringLiteral("moveUp"), tr("Move Up"), QStringLiteral("up"));
    moveDownAction = make(QStringLiteral("moveDown"), tr("Move Down"), QStringLiteral("down"));
    previewAction = make(QStringLiteral("actionPreview"), tr("Preview"), QStringLiteral("preview"));
    previewAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    applyAction = make(QStringLiteral("actionApply"), tr("Apply"), QStringLiteral("apply"));
    applyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    cancelAction = make(QStringLiteral("cancelProcess"), tr("Cancel"), QStringLiteral("cancel"));
    cancelAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period));
    undoAction = make(QStringLiteral("actionUndo"), tr("Undo..."), QStringLiteral("undo"));
    undoAction->setShortcut(QKeySequence::Undo);
    exportToolbarItem = make(QStringLiteral("exportToolbarItem"), tr("Export..."), QStringLiteral("export"));
    exportToolbarItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Despite its name this is an action, not a widget; the Rename menu and the toolbar both show
    // it.
    livePreviewButton = make(QStringLiteral("livePreviewButton"), tr("Live Preview"), QStringLiteral("preview48.png"));
    helpAction = make(QStringLiteral("showHelp"), tr("Zorvane Help"), QStringLiteral("help"));
    helpAction->setShortcut(QKeySequence::HelpContents);
    tabHelpAction = make(QStringLiteral("showTabHelp"), tr("Help for This Method"));
    aboutMenuItem = make(QStringLiteral("aboutMenuItem"), tr("About Zorvane"));
    quitAction = make(QStringLiteral("quit"), tr("Quit Zorvane"));
    quitAction->setShortcut(QKeySequence::Quit);
}

void MainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(addFilesFoldersAction);
    file->addAction(addFilesAction);
    file->addAction(addFolderAction);
    file->addSeparator();
    file->addAction(exportToolbarItem);
    file->addSeparator();
    file->addAction(quitAction);
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(removeAction);
    edit->addAction(removeAllAction);
    edit->addSeparator();
    edit->addAction(moveUpAction);
    edit->addAction(moveDownAction);
    QMenu* rename = menuBar()->addMenu(tr("&Rename"));
    rename->addAction(previewAction);
    rename->addAction(applyAction);
    rename->addAction(cancelAction);
    rename->addSeparator();
    rename->addAction(undoAction);
    rename->addSeparator();
    rename->addAction(livePreviewButton);
    QMenu* view = menuBar()->addMenu(tr("&View"));
    // The column menu comes from the table and is reused here as a submenu. addMenu does not take
    // ownership, so the menu has to live as long as its entry. The title supplies the text of that
    // entry.
    columnsMenu = filesList->headerContextMenu();
    columnsMenu->setTitle(tr("Columns"));
    view->addMenu(columnsMenu);
    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(helpAction);
    help->addAction(tabHelpAction);
    help->addSeparator();
    help->addAction(aboutMenuItem);
}

void MainWindow::buildToolbar()
{
    toolbar = addToolBar(tr("Toolbar"));
    // QMainWindow::saveState and restoreState recognise a toolbar by its object name, so it should
    // stay unique and unchanged.
    toolbar->setObjectName(QStringLiteral("mainToolbar"));
    // Not customisable: it stays where it is, and no menu hides it.
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    // With PreventContextMenu a right click ends at the toolbar; NoContextMenu would pass it on to
    // the main window, which would offer its own menu.
    toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
    toolbar->toggleViewAction()->setEnabled(false);
    toolbar->toggleViewAction()->setVisible(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar->setIconSize(QSize(32, 32));
    toolbar->addAction(addFilesAction);
    toolbar->addAction(addFolderAction);
    toolbar->addSeparator();
    toolbar->addAction(previewAction);
    toolbar->addAction(applyAction);
    toolbar->addAction(undoAction);
    toolbar->addAction(exportToolbarItem);
    toolbar->addSeparator();
    toolbar->addAction(livePreviewButton);
    toolbar->addAction(helpAction);
}

// Pairs each button with its action in one of two ways, so that code only has to enable the action
// and listen to its triggered signal. Both buttons and actions must exist before this runs.
void MainWindow::pairButtonsWithActions()
{
    // The list buttons show the tips they had before they took their actions.
    removeAction->setToolTip(tr("Remove the selected items"));
    removeAllAction->setToolTip(tr("Remove all items"));
    const std::pair<QToolButton*, QAction*> toolButtons[] = {{moveUpButton, moveUpAction},
                                                             {moveDownButton, moveDownAction},
                                                             {removeSelectedFilesButton, removeAction},
                                                             {removeAllFilesButton, removeAllAction}};
    // A default action also handles the click: pressing the button triggers the action, so no
    // connection is needed.
    for (const auto& [button, action] : toolButtons)
        button->setDefaultAction(action);
    // Push buttons keep their own text and icon, and take the state and the trigger of the action.
    const std::pair<QPushButton*, QAction*> pushButtons[] = {{previewButton, previewAction},
                                                             {applyButton, applyAction},
                                                             {cancelButton, cancelAction},
                                                             {tabHelpButton, tabHelpAction}};
    for (const auto& pair : pushButtons) {
        // Plain variables, not a structured binding: clang 14 (clang-tidy) cannot capture one.
        QPushButton* button = pair.first;
        QAction* action = pair.second;
        // The changed signal reports later changes only, so the present state has to be copied
        // once by hand.
        button->setEnabled(action->isEnabled());
        // The button is the context object, so the connection ends with it and the lambda cannot
        // run on a deleted button. The signal also fires for text or icon changes, when setting
        // the same state again has no effect.
        connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }
}

// Gives the options area the height it asks for and the list the rest, but never less than the
// list's minimum. With 695 to share, options wanting 300 and a list minimum of 150, the list gets
// 395. If the options want 600, the list keeps 150 and the options get 545. Call it once the
// window has been laid out, since it starts from the splitter's current height.
void MainWindow::giveOptionsTheirHeight()
{
    auto* splitter = findChild<QSplitter*>(QStringLiteral("mainSplitter"));
    // The splitter is found by the object name set in the constructor; without it, or with other
    // than two panes, the sizes are left alone.
    if (!splitter || splitter->count() != 2)
        return;
    // The handle takes part of the height but belongs to neither pane, so it is subtracted before
    // sharing.
    const int total = splitter->height() - splitter->handleWidth();
    const int options = splitter->widget(1)->sizeHint().height();
    const int list = std::max(splitter->widget(0)->minimumSizeHint().height(), total - options);
    splitter->setSizes({list, std::max(0, total - list)});
}

// Losing the focus makes an edit field finish its input, as when the user moves to another field.
// DocumentOpener calls this before it saves the current profile.
void MainWindow::endEditing()
{
    if (QWidget* focus = QApplication::focusWidget()) {
        // The focus widget is looked up across the whole application, so a field in a dialog or
        // another window is left alone.
        if (focus->window() == this)
            focus->clearFocus();
    }
}

// Qt calls this for the context menu of the main window, and the caller owns the menu it returns.
// A null result means that no menu appears.
QMenu* MainWindow::createPopupMenu()
{
    QMenu* menu = QMainWindow::createPopupMenu();
    if (!menu)
        return nullptr;
    // removeAction only takes the entry out of this menu; the toolbar still owns the action.
    menu->removeAction(toolbar->toggleViewAction());
    // Separators and hidden entries do not count, so a menu holding only those is treated as
    // empty.
    bool any = false;
    for (QAction* a : menu->actions())
        any = any || (!a->isSeparator() && a->isVisible());
    if (!any) {
        // The caller receives null and could not free the menu, so it is deleted here.
        delete menu;
        return nullptr;
    }
    return menu;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A handler that returns false keeps the window open; with no handler set, the window simply
    // closes. The handler is asked on every close attempt, so it must cope with being called again
    // after a refusal.
    if (m_closeHandler && !m_closeHandler()) {
        event->ignore();
        return;
    }
    event->accept();
}
