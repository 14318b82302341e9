/*
 * Presents a list of file items as table rows and sorts that list in place. The list belongs to
 * the caller, and the model reads it through a pointer. Between freeze and reload the rows come
 * from a snapshot instead: data and rowCount go on working, while itemAt gives nothing and sort
 * does nothing. Sorting goes from sort, which keeps the view's indexes on their items, to
 * sortItems, which picks a comparison by column; text columns go through NaturalKeys, which splits
 * a long list among threads.
 */
#include "app/table/FileTableModel.h"

#include "platform/ParallelRanges.h"

#include "engine/collect/NaturalSortKey.h"

#include <QBrush>
#include <QColor>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <numeric>

const QList<FileTableModel::Column>& FileTableModel::columns()
{
    // The identifiers select the field in data and the comparison in sortItems. The icon must stay
    // first, because data and sort recognise it by column 0. The titles are translated once, at
    // the first call, so a translator has to be installed before that.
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

// Only the pointer is kept, so the list must outlive its use here. Null is allowed and shows no
// rows. A snapshot of the former list is dropped.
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
    // A second call keeps the first snapshot, since the list may have changed since then.
    if (m_frozen || !m_list)
        return;
    // Copies of the items (their texts are shared, not duplicated); the rows
    // stay the same, so the view keeps its selection and scroll position.
    m_snapshot.clear();
    m_snapshot.reserve(size_t(m_list->size()));
    // A null entry becomes an empty item, so that row numbers still match the list.
    for (const FileSystemItemPtr& item : *m_list)
        m_snapshot.push_back(item ? *item : FileSystemItem());
    m_frozen = true;
}

// Ends a freeze and shows the list as it is now. The reset is needed because the number of rows
// may differ, and it makes views drop their selection. shrink_to_fit is there because clear alone
// keeps the snapshot's memory.
void FileTableModel::reload()
{
    beginResetModel();
    m_frozen = false;
    m_snapshot.clear();
    m_snapshot.shrink_to_fit();
    endResetModel();
}

// For changed contents in unchanged rows: no reset, so selection and scroll position stay. After
// adding or removing items reload is needed instead.
void FileTableModel::refreshRows()
{
    const int rows = rowCount();
    if (rows > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
}

FileSystemItemPtr FileTableModel::itemAt(int row) const
{
    // No live item while frozen: the row on display is a copy, and the list may no longer match
    // it.
    if (m_frozen || !m_list || row < 0 || row >= m_list->size())
        return {};
    return m_list->at(row);
}

// The source of what data shows: the snapshot while frozen, else the list. Null for a row out of
// range or an empty entry, which data shows as blank.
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
        // The new name is blue after a successful rename, red for any other status that was set,
        // and in the view's own colour when there is none.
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

namespace {

// The natural order of the texts (Constants::compareFiles) through the keys
// of NaturalSortKey, so that a sort compares with memcmp instead of walking
// digit runs on every comparison.
class NaturalKeys {
public:
    // The keys of textOf(0) ... textOf(n - 1), sorted. A long list is shared
    // among a few threads, each making and sorting the keys of one range
    // (reading items only); the sorted ranges are then merged.
    template <typename TextOf> NaturalKeys(size_t n, TextOf textOf, bool descending) : m_entries(n)
    {
        // The vectors get their final size before the threads start, so each thread writes only
        // its own chunk and its own range of entries, and no lock is needed.
        const size_t count = ParallelRanges::count(n, 16384);
        m_chunks.resize(count);
        m_bytesOf.resize(count);
        m_sign = descending ? -1 : 1;
        ParallelRanges::run(n, count, [&](size_t c, size_t from, size_t to) {
            Chunk& chunk = m_chunks[c];
            chunk.bytes.reserve((to - from) * 32);
            for (size_t i = from; i < to; ++i) {
                Entry& e = m_entries[i];
                e.index = uint32_t(i);
                e.chunk = uint32_t(c);
                add(chunk, e, textOf(i));
            }
            // Taken only once the range's keys are complete, as the string may move its bytes
            // while it grows. The sort below reads them through this pointer.
            m_bytesOf[c] = chunk.bytes.data();
            std::sort(m_entries.begin() + from, m_entries.begin() + to, Less{this});
        });
        // Neighbouring ranges merged until one is left.
        std::vector<Entry> merged(n);
        // With 3 ranges, the first pass merges 0 with 1, and range 2 meets an empty partner and is
        // simply copied; the second pass merges the pair with range 2. The copy matters because
        // the swap makes the merged vector the current one.
        for (size_t width = 1; width < count; width *= 2) {
            for (size_t c = 0; c < count; c += 2 * width) {
                const size_t from = ParallelRanges::bound(n, count, c),
                             mid = ParallelRanges::bound(n, count, std::min(c + width, count)),
                             to = ParallelRanges::bound(n, count, std::min(c + 2 * width, count));
                std::merge(m_entries.begin() + from, m_entries.begin() + mid, m_entries.begin() + mid,
                           m_entries.begin() + to, merged.begin() + from, Less{this});
            }
            m_entries.swap(merged);
        }
    }

    // The indices of the texts in order, equal texts in their first order.
    std::vector<qsizetype> order() const
    {
        std::vector<qsizetype> out;
        out.reserve(m_entries.size());
        for (const Entry& e : m_entries)
            out.push_back(qsizetype(e.index));
        return out;
    }

private:
    // Small and without a string of its own, so that sorting moves little memory. The 32-bit
    // fields limit a list to 4294967296 entries and the keys of one chunk to 4 GiB.
    struct Entry {
        uint64_t prefix; // the first 8 bytes, most significant first; most comparisons end here
        uint32_t offset; // in the bytes of its chunk
        uint32_t length;
        uint32_t index;
        uint32_t chunk;
    };
    struct Chunk {
        std::string bytes;
    };
    struct Less {
        const NaturalKeys* keys;
        bool operator()(const Entry& a, const Entry& b) const
        {
            // The sign turns only the comparison of keys. Equal keys still go by rising index, so
            // descending order keeps their first order too, and the result does not depend on how
            // many ranges there were.
            const int c = keys->compare(a, b) * keys->m_sign;
            return c != 0 ? c < 0 : a.index < b.index;
        }
    };

    int compare(const Entry& a, const Entry& b) const
    {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix ? -1 : 1;
        // The bytes the prefix held are the same in both.
        const uint32_t shorter = std::min(a.length, b.length);
        // Keys of 12 and 10 bytes with equal prefixes skip 8 and compare 2 more; if those match,
        // the shorter goes first. With 5 and 12 bytes, 5 are skipped, nothing is left to compare,
        // and the length decides.
        const uint32_t skip = std::min(shorter, uint32_t(8));
        const int c
            = std::memcmp(m_bytesOf[a.chunk] + a.offset + skip, m_bytesOf[b.chunk] + b.offset + skip, shorter - skip);
        return c != 0 ? c : a.length < b.length ? -1 : a.length > b.length ? 1 : 0;
    }

    // Appends the key of one text to the chunk's shared bytes. The entry stores an offset rather
    // than a pointer, since a later append may move the bytes.
    static void add(Chunk& chunk, Entry& e, const QString& text)
    {
        std::string& bytes = chunk.bytes;
        const size_t start = bytes.size();
        NaturalSortKey::append(bytes, text);
        e.offset = uint32_t(start);
        e.length = uint32_t(bytes.size() - start);
        e.prefix = NaturalSortKey::eightBytes(std::string_view(bytes).substr(start));
    }

    std::vector<Chunk> m_chunks;
    std::vector<const char*> m_bytesOf; // the bytes of each chunk, once made
    std::vector<Entry> m_entries;
    int m_sign = 1;
};

} // namespace

// Sorts a list of row numbers first and moves the items once at the end. Each entry must point to
// an item, as the keys are read from it.
void FileTableModel::sortItems(QList<FileSystemItemPtr>& items, const QString& id, Qt::SortOrder order)
{
    const qsizetype n = items.size();
    if (n == 0)
        return;
    std::vector<qsizetype> idx(static_cast<size_t>(n));
    std::iota(idx.begin(), idx.end(), 0);
    // Reads each key once instead of on every comparison. Descending swaps the arguments rather
    // than reversing the result, so equal items keep their order in both directions.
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
    // Two items without a date count as equal. In descending order they come last, since the
    // comparison is swapped as a whole.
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
        // Natural order (numbers by value, case ignored) of the text the column shows.
        const QList<FileSystemItemPtr>& list = items;
        // The text is fetched from several threads at once when the list is long, so displayField
        // must only read the item.
        const NaturalKeys keys(
            size_t(n), [&list, &id](size_t i) { return list.at(qsizetype(i))->displayField(id).toString(); },
            order == Qt::DescendingOrder);
        idx = keys.order();
    }
    QList<FileSystemItemPtr> sorted;
    sorted.reserve(n);
    // Each row number occurs once in idx, so no item is moved from twice.
    for (qsizetype i : idx)
        sorted.append(std::move(items[i]));
    items = std::move(sorted);
}

void FileTableModel::sort(int column, Qt::SortOrder order)
{
    // Qt uses column -1 for no sorting; that and the icon column leave the list in its present
    // order.
    if (m_frozen || !m_list || column < 0 || column >= columns().size() || column == 0)
        return;
    // Must come before the persistent indexes are read: selection models answer this signal by
    // turning their selection into such indexes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Selections and the current row follow their items.
    const QModelIndexList before = persistentIndexList();
    // Plain pointers identify the items across the sort, which moves the list's pointers but not
    // the items they refer to.
    QList<const FileSystemItem*> beforeItems;
    beforeItems.reserve(before.size());
    for (const QModelIndex& i : before)
        beforeItems.append(m_list->value(i.row()).get());
    sortItems(*m_list, columns().at(column).identifier, order);
    QHash<const FileSystemItem*, int> rowOf;
    // The map is made only when there are indexes to carry over; it avoids searching the list for
    // each of them.
    if (!before.isEmpty()) {
        rowOf.reserve(m_list->size());
        for (int r = 0; r < m_list->size(); ++r)
            rowOf.insert(m_list->at(r).get(), r);
    }
    QModelIndexList after;
    after.reserve(before.size());
    // An item that went from row 5 to row 0 turns index (5, 2) into (0, 2). One that is not found
    // keeps its old row.
    for (int k = 0; k < before.size(); ++k)
        after.append(index(rowOf.value(beforeItems[k], before[k].row()), before[k].column()));
    // Done before layoutChanged, because views read their selection and current row again on that
    // signal.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
