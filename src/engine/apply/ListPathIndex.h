#pragma once
// The listed items by the part of their current path before its last "/",
// so that a renamed folder finds the items below it as the entry of its own
// path and one range of the ordered keys (those that begin with the folder's
// path and "/") instead of looking at every item. An item renamed in place
// keeps its key. Built only once it is first needed.
#include "engine/FileSystemItem.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

class ListPathIndex {
public:
    explicit ListPathIndex(const QList<FileSystemItemPtr>& files) : m_files(files) { }

    // `item` was renamed from `source` to `target`: when it is a folder, the
    // items below it take the new path (the item itself is left to the caller).
    void renamed(const FileSystemItem& item, const QString& source, const QString& target);
    // `item` moves from `source` to `target`, with the items below it.
    void move(FileSystemItem& item, const QString& source, const QString& target);
    // The listed item whose current path is exactly `path`, or none.
    FileSystemItem* find(const QString& path);

private:
    static QString keyOf(const QString& path);
    void build();
    void buildPaths();

    const QList<FileSystemItemPtr>& m_files;
    QMap<QString, QList<FileSystemItem*>> m_byFolder;
    QHash<QString, FileSystemItem*> m_byPath; // only once find() was asked
    bool m_built = false;
    bool m_pathsBuilt = false;
};
