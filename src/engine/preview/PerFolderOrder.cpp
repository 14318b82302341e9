#include "engine/preview/PerFolderOrder.h"

#include "engine/Constants.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace PerFolderOrder {

int compareFolders(const QString& a, const QString& b)
{
    const int c = Constants::compareFiles(a, b);
    if (c != 0)
        return c;
    // Folders that differ only in case must not interleave: order them exactly.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The same result as a stable sort by name followed by a stable sort by folder,
// with far fewer comparisons: items are grouped by their exact folder, the
// folders are sorted once, and each group is sorted by name on its own.
void sort(QList<FileSystemItemPtr>& items)
{
    struct Keyed {
        FileSystemItemPtr item;
        QString name;
    };
    struct Group {
        QString folder;
        std::vector<Keyed> members;
    };
    std::vector<Group> groups;
    QHash<QString, size_t> groupOf;
    groupOf.reserve(items.size() / 4 + 1);
    for (FileSystemItemPtr& item : items) {
        QString folder = item->fileLocation();
        auto it = groupOf.constFind(folder);
        size_t g;
        if (it == groupOf.constEnd()) {
            g = groups.size();
            groupOf.insert(folder, g);
            groups.push_back(Group{std::move(folder), {}});
        } else {
            g = it.value();
        }
        groups[g].members.push_back(Keyed{std::move(item), QString()});
    }

    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return compareFolders(a.folder, b.folder) < 0; });

    qsizetype out = 0;
    for (Group& group : groups) {
        for (Keyed& k : group.members)
            k.name = k.item->filenameWithExtension();
        std::stable_sort(group.members.begin(), group.members.end(),
                         [](const Keyed& a, const Keyed& b) { return Constants::compareFiles(a.name, b.name) < 0; });
        for (Keyed& k : group.members)
            items[out++] = std::move(k.item);
    }
}

} // namespace PerFolderOrder
