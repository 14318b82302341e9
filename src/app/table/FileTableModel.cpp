#include "app/table/FileTableModel.h"

#include "engine/Constants.h"

#include <QBrush>
#include <QColor>
#include <algorithm>
#include <numeric>

const QList<FileTableModel::Column>& FileTableModel::columns()
{
    static const QList<Column> c = {
        {QStringLiteral("icon"), QString(), true},
        {QStringLiteral("filenameWithExtension"), QObject::tr("Name"), true},
        {QStringLiteral("newFilename"), QObject::tr("New Name"), true},
        {QStringLiteral("fileLocation"), QObject::tr("Folder"), true},
        {QStringLiteral("fileExtension"), QObject::tr("Extension"), true},
        {QStringLiteral("fileType"), QObject::tr("Kind"), false},
        {QStringLiteral("filename"), QObject::tr("Name without Extension"), false},
        {QStringLiteral("fileWithPath"), QObject::tr("Path"), false},
        {QStringLiteral("make"), QObject::tr("Camera Make"), false},
        {QStringLiteral("model"), QObject::tr("Camera Model"), false},
        {QStringLiteral("dimensions"), QObject::tr("Dimensions"), false},
        {QStringLiteral("pictureTaken"), QObject::tr("Date Taken"), false},
    };
    return c;
}

int FileTableModel::columnOf(const QString& identifier)
{
    const QList<Column>& c = columns();
    for (int i = 0; i < c.size(); ++i) {
        if (c[i].identifier == identifier)
            return i;
    }
    return -1;
}

FileTableModel::FileTableModel(QObject* parent) : QAbstractTableModel(parent) { }

void FileTableModel::setList(QList<FileSystemItemPtr>* list)
{
    beginResetModel();
    m_list = list;
    m_frozen = false;
    m_snapshot.clear();
    endResetModel();
}

void FileTableModel::freeze()
{
    if (m_frozen || !m_list)
        return;
    // Copies of the items (their texts are shared, not duplicated); the rows
    // stay the same, so the view keeps its selection and scroll position.
    m_snapshot.clear();
    m_snapshot.reserve(size_t(m_list->size()));
    for (const FileSystemItemPtr& item : *m_list)
        m_snapshot.push_back(item ? *item : FileSystemItem());
    m_frozen = true;
}

void FileTableModel::reload()
{
    beginResetModel();
    m_frozen = false;
    m_snapshot.clear();
    m_snapshot.shrink_to_fit();
    endResetModel();
}

void FileTableModel::refreshRows()
{
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}

FileSystemItemPtr FileTableModel::itemAt(int row) const
{
    if (m_frozen || !m_list || row < 0 || row >= m_list->size())
        return {};
    return m_list->at(row);
}

const FileSystemItem* FileTableModel::rowItem(int row) const
{
    if (m_frozen)
        return row >= 0 && size_t(row) < m_snapshot.size() ? &m_snapshot[size_t(row)] : nullptr;
    if (!m_list || row < 0 || row >= m_list->size())
        return nullptr;
    return m_list->at(row).get();
}

int FileTableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    if (m_frozen)
        return int(m_snapshot.size());
    return m_list ? int(m_list->size()) : 0;
}

int FileTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns().size());
}

QVariant FileTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const FileSystemItem* item = rowItem(index.row());
    if (!item)
        return {};
    const QString& id = columns().at(index.column()).identifier;
    const bool isIcon = index.column() == 0;
    const bool isNewName = id == u"newFilename";
    switch (role) {
    case Qt::DisplayRole:
        return isIcon ? QVariant() : item->displayField(id);
    case Qt::DecorationRole:
        return isIcon ? QVariant(m_icons.iconFor(*item)) : QVariant();
    case Qt::ForegroundRole: {
        if (!isNewName)
            return {};
        if (item->status() == ItemStatus::RenamingOK)
            return QBrush(QColor(Qt::blue));
        if (item->status() != ItemStatus::None)
            return QBrush(QColor(Qt::red));
        return {};
    }
    case Qt::ToolTipRole:
        if (isNewName && !item->errorMessage().isEmpty())
            return item->errorMessage();
        return {};
    default:
        return {};
    }
}

QVariant FileTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns().size())
        return {};
    if (role == Qt::DisplayRole)
        return columns().at(section).title;
    return {};
}

Qt::ItemFlags FileTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void FileTableModel::sortItems(QList<FileSystemItemPtr>& items, const QString& id, Qt::SortOrder order)
{
    const qsizetype n = items.size();
    std::vector<qsizetype> idx(static_cast<size_t>(n));
    std::iota(idx.begin(), idx.end(), 0);
    auto sortBy = [&](auto keyOf, auto less) {
        using Key = decltype(keyOf(*items.first()));
        std::vector<Key> keys;
        keys.reserve(size_t(n));
        for (const FileSystemItemPtr& it : items)
            keys.push_back(keyOf(*it));
        if (order == Qt::AscendingOrder)
            std::stable_sort(idx.begin(), idx.end(), [&](qsizetype a, qsizetype b) { return less(keys[a], keys[b]); });
        else
            std::stable_sort(idx.begin(), idx.end(), [&](qsizetype a, qsizetype b) { return less(keys[b], keys[a]); });
    };
    if (n == 0)
        return;
    if (id == u"pictureTaken") {
        sortBy([](const FileSystemItem& i) { return i.pictureTaken(); },
               [](const QDateTime& a, const QDateTime& b) {
                   // Items without a date go first, the others by time.
                   if (!a.isValid() || !b.isValid())
                       return !a.isValid() && b.isValid();
                   return a < b;
               });
    } else if (id == u"dimensions") {
        sortBy([](const FileSystemItem& i) { return i.dimensionValue(); }, std::less<int>());
    } else {
        // Natural order (numbers by value, case ignored), from keys made once per row.
        sortBy([&id](const FileSystemItem& i) { return Constants::fileSortKey(i.displayField(id).toString()); },
               [](const Constants::FileSortKey& a, const Constants::FileSortKey& b) {
                   return Constants::compareFileKeys(a, b) < 0;
               });
    }
    QList<FileSystemItemPtr> sorted;
    sorted.reserve(n);
    for (qsizetype i : idx)
        sorted.append(std::move(items[i]));
    items = std::move(sorted);
}

void FileTableModel::sort(int column, Qt::SortOrder order)
{
    if (m_frozen || !m_list || column < 0 || column >= columns().size() || column == 0)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Selections and the current row follow their items.
    const QModelIndexList before = persistentIndexList();
    QList<const FileSystemItem*> beforeItems;
    beforeItems.reserve(before.size());
    for (const QModelIndex& i : before)
        beforeItems.append(m_list->value(i.row()).get());
    sortItems(*m_list, columns().at(column).identifier, order);
    QHash<const FileSystemItem*, int> rowOf;
    if (!before.isEmpty()) {
        rowOf.reserve(m_list->size());
        for (int r = 0; r < m_list->size(); ++r)
            rowOf.insert(m_list->at(r).get(), r);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (int k = 0; k < before.size(); ++k)
        after.append(index(rowOf.value(beforeItems[k], before[k].row()), before[k].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
