/*
 * Turns the user's actions on the file table into changes of the session's file list, and keeps
 * the table, buttons and labels in step with it. Menu actions, keys, drops and panels come in
 * through signals; loading goes to RunController as a run, while removing, clearing and moving
 * edit `session.files` in place and then reload the model. Signals of the model and of the
 * selection lead back to the methods that set the controls. A row number is an index into
 * `session.files`, so a selection that has to survive a reorder is kept as items and turned back
 * into rows. Changes to the list are refused while a run is executing.
 */
#include "app/ListActionsController.h"

#include "app/AppProgressSink.h"
#include "app/DisplayText.h"
#include "app/FilePanels.h"
#include "app/RunController.h"
#include "app/ViewTags.h"
#include "app/shell/MainWindow.h"
#include "app/table/BubbleMessage.h"
#include "app/table/FileTableModel.h"
#include "app/table/FileTableView.h"
#include "engine/Constants.h"
#include "engine/RenameSession.h"
#include "engine/options/RenameOptions.h"
#include "engine/preview/StatusText.h"
#include "platform/Prompter.h"
#include "platform/Strings.h"

#include <QAction>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QToolButton>

ListActionsController::ListActionsController(Context context, QObject* parent)
    : QObject(parent), m_ctx(context), m_bubble(new BubbleMessage(&context.window))
{
    MainWindow* w = &m_ctx.window;
    FileTableView* table = w->filesList;
    // The table gets a callback, not a flag, so each question is answered with the run state of
    // that moment.
    table->setDropAllowed([this] { return !m_ctx.runs.isExecuting(); });
    connect(table, &FileTableView::filesDropped, this, &ListActionsController::loadFiles);
    // On an empty list the key does nothing. With items but no selection it still reaches
    // RemoveFiles, which answers with the bubble.
    connect(table, &FileTableView::deleteKeyPressed, this, [this] {
        if (!m_ctx.session.files.isEmpty())
            RemoveFiles();
    });
    // The key obeys the enabled state of the button, so with row 0 selected it does nothing, just
    // as the greyed button would.
    connect(table, &FileTableView::moveUpKeyPressed, this, [this] {
        if (m_ctx.window.moveUpAction->isEnabled())
            moveUp();
    });
    connect(table, &FileTableView::moveDownKeyPressed, this, [this] {
        if (m_ctx.window.moveDownAction->isEnabled())
            moveDown();
    });
    // The model must already be set on the table. Qt gives a view a new selection model on
    // setModel(), and this connection would stay with the old one.
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListActionsController::tableViewSelectionDidChange);
    // The controls follow the list when it changes, never when the view asks for rows.
    FileTableModel* model = &m_ctx.model;
    connect(model, &QAbstractItemModel::modelReset, this, &ListActionsController::updateListControls);
    connect(model, &QAbstractItemModel::layoutChanged, this, &ListActionsController::updateListControls);
    connect(model, &QAbstractItemModel::rowsInserted, this, &ListActionsController::updateListControls);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ListActionsController::updateListControls);

    connect(w->addFilesFoldersAction, &QAction::triggered, this, &ListActionsController::addFilesFolders);
    connect(w->addFilesAction, &QAction::triggered, this, &ListActionsController::addFilesAction);
    connect(w->addFolderAction, &QAction::triggered, this, &ListActionsController::addFolderAction);
    connect(w->removeAction, &QAction::triggered, this, &ListActionsController::RemoveFiles);
    connect(w->removeAllAction, &QAction::triggered, this, &ListActionsController::clearFilesFolders);
    connect(w->moveUpAction, &QAction::triggered, this, &ListActionsController::moveUp);
    connect(w->moveDownAction, &QAction::triggered, this, &ListActionsController::moveDown);
}

// ---------------------------------------------------------------------------
// Selection

QList<int> ListActionsController::selectedRows() const
{
    QList<int> rows;
    // Qt lists a row here only if all its columns are selected, which is why selectRows() selects
    // through to the last column.
    const QModelIndexList sel = m_ctx.window.filesList->selectionModel()->selectedRows();
    rows.reserve(sel.size());
    for (const QModelIndex& i : sel)
        rows.append(i.row());
    // Qt gives no promise of row order. The button rules read first() and last() as top and
    // bottom, and removeRows() and the moves walk the rows in ascending order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Replaces the whole selection in one step, so listeners get one change instead of one per row. An
// empty list of rows clears the selection.
void ListActionsController::selectRows(const QList<int>& rows)
{
    FileTableModel& model = m_ctx.model;
    QItemSelectionModel* sm = m_ctx.window.filesList->selectionModel();
    QItemSelection selection;
    const int lastColumn = model.columnCount() - 1;
    for (int r : rows)
        selection.select(model.index(r, 0), model.index(r, lastColumn));
    sm->select(selection, QItemSelectionModel::ClearAndSelect);
    // The current cell is set apart from the selection. NoUpdate is needed, as another flag could
    // reduce a selection of several rows to this one.
    if (!rows.isEmpty())
        sm->setCurrentIndex(model.index(rows.first(), 1), QItemSelectionModel::NoUpdate);
}

// Keeps the selected items themselves, since row numbers would point at other items if the run
// reorders the list. The selection is read before the freeze; reloadTable() does not read it from
// a frozen model.
void ListActionsController::runStarting()
{
    m_selectionBeforeRun.clear();
    for (int row : selectedRows())
        m_selectionBeforeRun.append(m_ctx.model.itemAt(row));
    m_ctx.model.freeze();
}

// The items kept by runStarting() take precedence. Without them the present selection is used,
// unless the model is frozen.
void ListActionsController::reloadTable()
{
    FileTableModel& model = m_ctx.model;
    QList<FileSystemItemPtr> keep = m_selectionBeforeRun;
    if (keep.isEmpty() && !model.isFrozen()) {
        for (int row : selectedRows())
            keep.append(model.itemAt(row));
    }
    // Cleared once used, or a later reload outside a run would bring back this old selection
    // instead of the present one.
    m_selectionBeforeRun.clear();
    model.reload();
    if (keep.isEmpty())
        return;
    // The selection follows its items, wherever they stand now.
    QHash<const FileSystemItem*, int> rowOf;
    // Mapping each item to its row once avoids a search through the whole list for every kept
    // item.
    const auto& files = m_ctx.session.files;
    rowOf.reserve(files.size());
    for (int r = 0; r < files.size(); ++r)
        rowOf.insert(files[r].get(), r);
    QList<int> rows;
    // Items that have left the list are dropped. If A and C were kept and the list is now C, B, A,
    // the rows come out as 2, 0, so A also becomes the current row.
    for (const FileSystemItemPtr& item : keep) {
        auto it = rowOf.constFind(item.get());
        if (it != rowOf.constEnd())
            rows.append(*it);
    }
    selectRows(rows);
}

// ---------------------------------------------------------------------------
// The controls that follow the list

void ListActionsController::tableViewSelectionDidChange()
{
    if (m_ctx.runs.isExecuting())
        return; // the buttons keep the state they had when the run began
    MainWindow& w = m_ctx.window;
    const QList<int> rows = selectedRows();
    const int count = int(m_ctx.session.files.size());
    // A selection touching the edge blocks that direction as a whole. With five files and rows 0
    // and 3 selected, up is off because first() is 0, and down is on because 3 is not 4.
    w.moveUpAction->setEnabled(!rows.isEmpty() && rows.first() != 0);
    w.moveDownAction->setEnabled(!rows.isEmpty() && rows.last() != count - 1);
    w.removeAction->setEnabled(!rows.isEmpty());
    w.removeAllAction->setEnabled(count > 0);
    w.exportToolbarItem->setEnabled(count > 0);
}

void ListActionsController::updateListControls()
{
    MainWindow& w = m_ctx.window;
    const int count = int(m_ctx.session.files.size());
    updateListDependentActions();
    // The end of an apply run writes its count of renamed items into this same label; the next
    // update here puts the total back.
    w.totalNosOfFiles->setText(
        DisplayText::countText(m_ctx.options.isFolders ? "TOTALFOLDERSSELECTED" : "TOTALFILESSELECTED", count));
    w.lableDragAndDrop->setVisible(count == 0);
}

void ListActionsController::updateListDependentActions()
{
    tableViewSelectionDidChange();
    if (!m_ctx.runs.isExecuting()) // a run refuses it
        m_ctx.window.previewAction->setEnabled(!m_ctx.session.files.isEmpty());
}

// Unlike updateListDependentActions(), which leaves the button alone during a run, this sets it in
// every case and also looks at the tab.
void ListActionsController::updatePreviewEnabledForTab()
{
    m_ctx.window.previewAction->setEnabled(m_ctx.options.selectedTab != TabRenameFromList
                                           && !m_ctx.session.files.isEmpty() && !m_ctx.runs.isExecuting());
}

// Reads the session's flag at the moment of the call, so code that changes the flag has to call
// this afterwards for the button to follow.
void ListActionsController::updateApplyEnabled()
{
    m_ctx.window.applyAction->setEnabled(m_ctx.session.isHasFilesForRenaming && !m_ctx.runs.isExecuting());
}

void ListActionsController::showDropHintForList()
{
    m_ctx.window.lableDragAndDrop->setVisible(m_ctx.session.files.isEmpty());
}

void ListActionsController::clearTableColumnSortIndicator()
{
    // Section -1 makes the Qt header show no indicator at all.
    m_ctx.window.filesList->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void ListActionsController::showBubble(const QString& key)
{
    // An open bubble keeps its text and place; a second message does not replace it.
    if (m_bubble->isOpen())
        return;
    // The bytes from toLatin1() live until the end of this statement. Storing the pointer in a
    // variable first would leave it dangling.
    m_bubble->showAt(ViewTags::viewWithTag(&m_ctx.window, ViewTags::ListBox), zvText(key.toLatin1().constData()));
}

bool ListActionsController::answerEmptyList(const QString& key)
{
    if (m_ctx.session.files.isEmpty()) {
        showBubble(key);
        return true;
    }
    m_bubble->close();
    return false;
}

QString ListActionsController::shownBubbleText() const
{
    return m_bubble->isOpen() ? m_bubble->text() : QString();
}

// ---------------------------------------------------------------------------
// Adding

void ListActionsController::addByPanel(const char* titleKey, bool files, bool folders,
                                       const std::function<void(const QStringList&)>& beforeLoad)
{
    if (m_ctx.runs.isExecuting())
        return;
    m_ctx.window.endEditing();
    const QStringList paths = m_ctx.panels.openPaths(&m_ctx.window, zvText(titleKey), files, folders);
    // The callback sees the paths before their load starts, and is skipped when the panel returns
    // none.
    if (!paths.isEmpty() && beforeLoad)
        beforeLoad(paths);
    if (!paths.isEmpty())
        loadFiles(paths);
}

void ListActionsController::addFilesFolders()
{
    const RenameOptions& o = m_ctx.options;
    // Folders can be picked in folder mode, or in file mode when subfolders are included. With
    // only isFiles set, the panel offers files alone.
    addByPanel("CHOOSEFILESORFOLDERSTITLE", o.isFiles, o.isIncludeSubFolders || o.isFolders);
}

void ListActionsController::addFilesAction()
{
    addByPanel("CHOOSEFILESTITLE", m_ctx.options.isFiles, m_ctx.options.isIncludeSubFolders);
}

void ListActionsController::addFolderAction()
{
    addByPanel("CHOOSEFOLDERSTITLE", false, true, [this](const QStringList& folders) {
        // The handler is optional, and calling an empty std::function throws.
        if (m_foldersChosen)
            m_foldersChosen(folders);
    });
}

void ListActionsController::loadFiles(const QStringList& paths)
{
    if (m_ctx.runs.isExecuting() || paths.isEmpty())
        return;
    m_ctx.window.endEditing();
    // The run works on the options as they stand now, whatever the user changes while it loads.
    const RenameOptions copy = m_ctx.options;
    RenameSession* session = &m_ctx.session;
    AppProgressSink* sink = &m_ctx.sink;
    RunController::RunSpec run;
    run.progressText = zvText("LOADINGMESSAGE").arg(zvText(copy.isFolders ? "FOLDERS" : "FILES"));
    run.timeTakenKey = QStringLiteral("LOADINGTIME");
    run.isLoading = true;
    // Shared between the two callbacks because both outlive this function: the work writes it and
    // the ending reads it.
    auto added = std::make_shared<bool>(false);
    run.work = [session, sink, paths, copy, added] { *added = session->addFiles(paths, copy, *sink); };
    run.ending = [this, added] {
        if (*added)
            m_ctx.window.filesList->setFocus();
        showDropHintForList();
    };
    run.after = [this] {
        // Newly loaded files make an earlier preview incomplete, so Apply goes off until the flag
        // is set again.
        m_ctx.session.isHasFilesForRenaming = false;
        updateApplyEnabled();
        // This can enable the button only once isExecuting() is false.
        updatePreviewEnabledForTab();
        // Names the list cannot hold are said at the end of the load, not left out in silence.
        if (m_ctx.session.skippedNamesCount > 0)
            m_ctx.runs.setLastActionTimeTaken(
                zvText("LOADSKIPPEDNAMES")
                    .arg(m_ctx.runs.lastActionTimeTaken(), QString::number(m_ctx.session.skippedNamesCount)));
    };
    m_ctx.runs.start(std::move(run));
}

// ---------------------------------------------------------------------------
// Removing and moving

void ListActionsController::removeRows(const QList<int>& rows)
{
    // One pass over both lists, which needs `rows` ascending and without duplicates. With five
    // files and rows 1 and 3, the files 0, 2 and 4 are kept. Given as 3, 1, only file 3 would go,
    // because the walk has passed row 1 by the time it looks for it.
    QList<FileSystemItemPtr>& files = m_ctx.session.files;
    QList<FileSystemItemPtr> kept;
    kept.reserve(files.size() - rows.size());
    int next = 0;
    for (int r = 0; r < files.size(); ++r) {
        if (next < rows.size() && rows[next] == r) {
            ++next;
            continue;
        }
        // Moving leaves empty pointers behind in `files`, until the assignment after the loop
        // replaces the whole list.
        kept.append(std::move(files[r]));
    }
    files = std::move(kept);
}

void ListActionsController::RemoveFiles()
{
    if (m_ctx.runs.isExecuting())
        return;
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) {
        showBubble(QStringLiteral("NOITEMSTOREMOVE"));
        return;
    }
    m_bubble->close();
    removeRows(rows);
    // Called whenever items leave the list here; the moves, which only reorder it, do not need it.
    m_ctx.session.resetFilesDic();
    m_ctx.model.reload();
    m_ctx.window.filesList->setFocus();
    // Removing some rows leaves the others in their order, so the sort indicator still holds until
    // the list is empty.
    if (m_ctx.session.files.isEmpty())
        clearTableColumnSortIndicator();
}

void ListActionsController::clearFilesFolders()
{
    if (m_ctx.runs.isExecuting())
        return;
    // An empty list skips the question but still goes on to emptyList(), which also resets the
    // time text and Apply.
    if (!m_ctx.session.files.isEmpty()
        && !m_ctx.prompter.confirm(Constants::getAppTitle(),
                                   QStringLiteral("Are you sure to remove all file(s)/folder(s)?"),
                                   QStringLiteral("Yes"), QStringLiteral("No")))
        return;
    emptyList();
}

// Neither asks nor checks for a run; clearFilesFolders() does both before it calls this.
void ListActionsController::emptyList()
{
    m_ctx.runs.setLastActionTimeTaken(QString());
    m_ctx.session.files.clear();
    m_ctx.session.isHasFilesForRenaming = false;
    m_ctx.session.resetFilesDic();
    m_ctx.model.reload();
    clearTableColumnSortIndicator();
    updateApplyEnabled();
}

void ListActionsController::showMovedRows(const QList<int>& moved, bool scrollToLast)
{
    // Nothing moved, so the table, its selection and the sort indicator stay as they are.
    if (moved.isEmpty())
        return;
    m_ctx.model.reload();
    m_ctx.window.filesList->setFocus();
    // The rows are positions after the move, so they can be selected only once the model has read
    // the new order.
    selectRows(moved);
    clearTableColumnSortIndicator();
    m_ctx.window.filesList->scrollTo(m_ctx.model.index(scrollToLast ? moved.last() : moved.first(), 1));
}

void ListActionsController::moveUp()
{
    if (m_ctx.runs.isExecuting())
        return;
    QList<FileSystemItemPtr>& files = m_ctx.session.files;
    const QList<int> rows = selectedRows();
    QList<int> moved;
    // Going from the top down moves a block intact: in A B C D with C and D selected, the swaps
    // give A C B D, then A C D B. If row 0 is selected it comes first and ends the loop at once,
    // so nothing moves.
    for (int i : rows) {
        if (i == 0)
            break;
        files.swapItemsAt(i - 1, i);
        moved.append(i - 1);
    }
    showMovedRows(moved, false);
}

void ListActionsController::moveDown()
{
    if (m_ctx.runs.isExecuting())
        return;
    QList<FileSystemItemPtr>& files = m_ctx.session.files;
    const QList<int> rows = selectedRows();
    QList<int> moved;
    // Going from the bottom up keeps a block together: in A B C D with B and C selected, the swaps
    // give A B D C, then A D B C. From the top down, B would be swapped twice and C pushed up.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int i = *it;
        if (i + 1 >= files.size())
            break;
        files.swapItemsAt(i, i + 1);
        // Prepending keeps the rows ascending, so last() is the lowest one, to which the table
        // scrolls.
        moved.prepend(i + 1);
    }
    showMovedRows(moved, true);
}
