#pragma once
// Small helpers shared by the transform tests: items made from a path (nothing
// on disk unless a test creates it) and the outcome of one call.
#include "engine/FileSystemItem.h"

#include <QString>
#include <ostream>

namespace transformtest {

inline FileSystemItem itemAt(const QString& path, int itemType = 0)
{
    FileSystemItem item;
    item.setFullPath(path);
    item.setKind(itemType == 0 ? ItemKind::File : itemType == 1 ? ItemKind::Folder : ItemKind::LinkToFile);
    return item;
}

// An item in a folder that does not exist, named `name`.
inline FileSystemItem named(const QString& name, int itemType = 0)
{
    return itemAt(QStringLiteral("/nonexistent-zv-folder/") + name, itemType);
}

struct Outcome {
    bool ok = false;
    QString newName;
    QString error;
};

inline std::ostream& operator<<(std::ostream& os, const Outcome& o)
{
    return os << (o.ok ? "ok " : "failed ") << '"' << o.newName.toStdString() << "\" error=\"" << o.error.toStdString()
              << '"';
}

// Runs a transform body `f(item, error)` and collects what it left behind.
template <typename F> Outcome run(FileSystemItem& item, F&& f)
{
    Outcome o;
    o.ok = f(item, o.error);
    o.newName = item.newFilename();
    return o;
}

} // namespace transformtest
