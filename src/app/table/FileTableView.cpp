/*
 * Turns input on the table into signals and leaves acting on them to the receivers: delete and
 * move keys and dropped local files are emitted, not applied to the model. Header work runs
 * through Qt signals: a finished column move reaches keepFixedColumns(), which may undo it, and a
 * right click pops up the column menu, whose entries are rebuilt just before it shows. A drag is
 * judged by acceptsDrag() on entering, on moving and again on dropping, so the answer may change
 * on the way.
 */
#include "app/table/FileTableView.h"

#include "app/table/FileTableModel.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

FileTableView::FileTableView(QWidget* parent) : QTableView(parent), m_columnMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("filesList"));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab and Shift+Tab move between the window's controls; the arrow keys between cells.
    setTabKeyNavigation(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    setAcceptDrops(true);
    setDragEnabled(false);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideMiddle);
    setIconSize(QSize(16, 16));
    // Fixed row heights: the view never measures 100,000 rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Measured once: a font 14 pixels high gives rows of 20, and a later font change does not
    // alter them.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->hide();
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_columnMenu->setObjectName(QStringLiteral("headerContextMenu"));
    connect(m_columnMenu, &QMenu::aboutToShow, this, &FileTableView::menuNeedsUpdate);
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& p) { m_columnMenu->popup(horizontalHeader()->mapToGlobal(p)); });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &FileTableView::keepFixedColumns);
}

// Undoes a move unless both the column and its new position lie past the fixed ones. Column 5
// dropped at position 1 is sent back for its position, column 0 dropped at position 4 for itself.
void FileTableView::keepFixedColumns(int logical, int oldVisual, int newVisual)
{
    if (m_revertingMove)
        return;
    if (logical >= FileTableModel::FixedColumns && newVisual >= FileTableModel::FixedColumns)
        return;
    // moveSection() emits sectionMoved again before it returns. Without the flag, sending column 0
    // back would look like another forbidden move and be undone without end.
    m_revertingMove = true;
    horizontalHeader()->moveSection(newVisual, oldVisual);
    m_revertingMove = false;
}

void FileTableView::menuNeedsUpdate()
{
    m_columnMenu->clear();
    if (!model())
        return;
    // In the order the columns stand, without the fixed ones.
    QHeaderView* header = horizontalHeader();
    // count() includes hidden sections, so a hidden column stays listed, unchecked, and can be
    // shown again.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (logical < FileTableModel::FixedColumns)
            continue;
        QAction* a = m_columnMenu->addAction(model()->headerData(logical, Qt::Horizontal).toString());
        a->setCheckable(true);
        a->setChecked(!header->isSectionHidden(logical));
        a->setData(logical);
        connect(a, &QAction::triggered, this, [this, logical](bool on) { setColumnShown(logical, on); });
    }
}

void FileTableView::setColumnShown(int column, bool shown)
{
    if (column < FileTableModel::FixedColumns)
        return;
    horizontalHeader()->setSectionHidden(column, !shown);
}

void FileTableView::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (!ctrl && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        emit deleteKeyPressed();
        return;
    }
    // Returning here keeps the base class from also moving the current cell.
    if (ctrl && event->key() == Qt::Key_Up) {
        emit moveUpKeyPressed();
        return;
    }
    if (ctrl && event->key() == Qt::Key_Down) {
        emit moveDownKeyPressed();
        return;
    }
    QTableView::keyPressEvent(event);
}

QStringList FileTableView::localPaths(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl& url : data->urls()) {
        // Only files of this machine: a remote address is no path to rename.
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths.append(url.toLocalFile());
    }
    return paths;
}

// Without a callback, drops are allowed. A drag from another program has a null source(), so it
// passes the second test.
bool FileTableView::acceptsDrag(const QDropEvent* event) const
{
    if (m_dropAllowed && !m_dropAllowed())
        return false;
    if (event->source() == this || event->source() == viewport())
        return false;
    return !localPaths(event->mimeData()).isEmpty();
}

void FileTableView::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void FileTableView::dragMoveEvent(QDragMoveEvent* event)
{
    // Dropped on the whole table, never between rows.
    if (acceptsDrag(event)) {
        // Copy is set whatever the source proposes, so a source offering a move is not told to
        // remove its files.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void FileTableView::dropEvent(QDropEvent* event)
{
    if (!acceptsDrag(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit filesDropped(localPaths(event->mimeData()));
}
