#pragma once
// The file table's model: presents the item list, one row per item, one
// column per item field. It computes nothing in data() (no stat, no metadata:
// the fields were read when the item was listed, icons come from a cache by
// kind) and changes no state in rowCount() or data().
//
// While a background run owns the list, the model shows a frozen copy of the
// items taken on the main thread before the run started, so painting never
// reads an item the worker is writing; the end of the run resets the model.
#include "app/table/ItemIcons.h"
#include "engine/FileSystemItem.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <vector>

class FileTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString identifier;
        QString title;
        bool visibleByDefault;
    };
    static const QList<Column>& columns();
    static int columnOf(const QString& identifier); // -1 when unknown
    // The first columns, which cannot be moved, hidden or shown.
    static constexpr int FixedColumns = 3;

    explicit FileTableModel(QObject* parent = nullptr);

    // The list shown; the model reads it but never changes it except by sort().
    void setList(QList<FileSystemItemPtr>* list);
    QList<FileSystemItemPtr>* list() const { return m_list; }

    // Copies the items as they are now and shows the copies until reload().
    void freeze();
    bool isFrozen() const { return m_frozen; }
    // Shows the list again from scratch (end of a run, or after any change).
    void reload();
    // The rows of items whose fields changed (a live preview pass).
    void refreshRows();

    FileSystemItemPtr itemAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Stable sort of the list by a column; refused while frozen. Selections
    // follow their items.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The same order for a list outside any model (shared with the benchmark).
    static void sortItems(QList<FileSystemItemPtr>& items, const QString& identifier, Qt::SortOrder order);

private:
    const FileSystemItem* rowItem(int row) const;

    QList<FileSystemItemPtr>* m_list = nullptr;
    std::vector<FileSystemItem> m_snapshot;
    bool m_frozen = false;
    mutable ItemIcons m_icons;
};
