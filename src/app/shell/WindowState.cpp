/*
 * Writes the main window's layout to the settings and applies it again at the next launch. Both
 * functions share the four keys below, and a key that was never stored leaves that part of the
 * window as it was built. After applying the stored states, restore overrides the parts that must
 * not vary: the toolbar's visibility, the leading table columns and the sort mark.
 */
#include "app/shell/WindowState.h"

#include "app/shell/MainWindow.h"
#include "app/table/FileTableModel.h"
#include "app/table/FileTableView.h"

#include <QHeaderView>
#include <QSettings>
#include <QSplitter>
#include <QToolBar>

namespace {

const QString kGeometry = QStringLiteral("MainWindow/geometry");
const QString kWindowState = QStringLiteral("MainWindow/state");
const QString kSplitter = QStringLiteral("MainWindow/splitter");
const QString kTableHeader = QStringLiteral("MainWindow/fileTableHeader");

} // namespace

namespace WindowState {

void save(const MainWindow& window)
{
    QSettings s;
    s.setValue(kGeometry, window.saveGeometry());
    s.setValue(kWindowState, window.saveState());
    // The splitter has no member in MainWindow, so it is found by its object name; restore looks
    // for the same name, and a rename must change both.
    if (auto* splitter = window.findChild<QSplitter*>(QStringLiteral("mainSplitter")))
        s.setValue(kSplitter, splitter->saveState());
    s.setValue(kTableHeader, window.filesList->horizontalHeader()->saveState());
}

bool restore(MainWindow& window)
{
    QSettings s;
    if (s.contains(kGeometry))
        window.restoreGeometry(s.value(kGeometry).toByteArray());
    if (s.contains(kWindowState))
        window.restoreState(s.value(kWindowState).toByteArray());
    // A state stored by a version whose toolbar could be hidden never hides it now.
    window.toolbar->setVisible(true);
    // Stays false when the splitter or its entry is missing, or when Qt rejects the stored bytes.
    bool splitterRestored = false;
    if (auto* splitter = window.findChild<QSplitter*>(QStringLiteral("mainSplitter"));
        splitter && s.contains(kSplitter))
        splitterRestored = splitter->restoreState(s.value(kSplitter).toByteArray());
    if (s.contains(kTableHeader)) {
        QHeaderView* header = window.filesList->horizontalHeader();
        header->restoreState(s.value(kTableHeader).toByteArray());
        // Whatever was stored, the first columns stay where and as they are.
        for (int c = 0; c < FileTableModel::FixedColumns; ++c) {
            header->setSectionHidden(c, false);
            // Going upwards, columns 0 to c-1 are already in place, so column c can only stand at
            // c or to the right of it, and moving it left does not disturb them.
            const int visual = header->visualIndex(c);
            if (visual != c)
                header->moveSection(visual, c);
        }
        // The header's state includes its sort arrow. Section -1 clears it, since the arrow would
        // claim an order that the list need not have.
        header->setSortIndicator(-1, Qt::AscendingOrder);
    }
    return splitterRestored;
}

} // namespace WindowState
