#pragma once
// The file table: hands the delete and move keys to the controller, accepts
// drops of local files from outside, and keeps its first three columns in
// place while the others may be reordered, hidden and shown (column menu).
#include <QStringList>
#include <QTableView>
#include <functional>

class QMenu;

class FileTableView : public QTableView {
    Q_OBJECT
public:
    explicit FileTableView(QWidget* parent = nullptr);

    // Asked before a drop is accepted: false while a background run executes.
    void setDropAllowed(std::function<bool()> allowed) { m_dropAllowed = std::move(allowed); }

    // The local file paths a drop carries; empty when it carries none.
    static QStringList localPaths(const class QMimeData* data);

    // The column menu: one checkable entry per column after the fixed ones.
    QMenu* headerContextMenu() const { return m_columnMenu; }
    void menuNeedsUpdate();
    void setColumnShown(int column, bool shown);

signals:
    void deleteKeyPressed();
    void moveUpKeyPressed();
    void moveDownKeyPressed();
    void filesDropped(const QStringList& paths);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool acceptsDrag(const QDropEvent* event) const;
    void keepFixedColumns(int logical, int oldVisual, int newVisual);

    std::function<bool()> m_dropAllowed;
    QMenu* m_columnMenu;
    bool m_revertingMove = false;
};
