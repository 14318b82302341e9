#include "engine/apply/ListPathIndex.h"

#include <vector>

QString ListPathIndex::keyOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

void ListPathIndex::build()
{
    for (const FileSystemItemPtr& f : m_files)
        m_byFolder[keyOf(f->fullPath())].append(f.get());
    m_built = true;
}

void ListPathIndex::buildPaths()
{
    m_byPath.reserve(m_files.size());
    for (const FileSystemItemPtr& f : m_files)
        m_byPath.insert(f->fullPath(), f.get());
    m_pathsBuilt = true;
}

void ListPathIndex::renamed(const FileSystemItem& item, const QString& source, const QString& target)
{
    if (!item.isFolder())
        return; // nothing can lie below a file
    if (!m_built)
        build();

    const QString prefix = source + QLatin1Char('/');
    std::vector<QString> keys;
    if (m_byFolder.contains(source))
        keys.push_back(source);
    for (auto it = m_byFolder.lowerBound(prefix); it != m_byFolder.end() && it.key().startsWith(prefix); ++it)
        keys.push_back(it.key());
    for (const QString& key : keys) {
        const QList<FileSystemItem*> inside = m_byFolder.take(key);
        for (FileSystemItem* inner : inside) {
            const QString moved = target + inner->fullPath().mid(source.size());
            if (m_pathsBuilt) {
                m_byPath.remove(inner->fullPath());
                m_byPath.insert(moved, inner);
            }
            // The folder's old path is replaced once, at the start only.
            inner->setFullPath(moved);
        }
        m_byFolder[target + key.mid(source.size())] += inside;
    }
}

void ListPathIndex::move(FileSystemItem& item, const QString& source, const QString& target)
{
    renamed(item, source, target);
    if (m_pathsBuilt) {
        m_byPath.remove(source);
        m_byPath.insert(target, &item);
    }
    if (m_built && keyOf(source) != keyOf(target)) {
        m_byFolder[keyOf(source)].removeOne(&item);
        m_byFolder[keyOf(target)].append(&item);
    }
    item.setFullPath(target);
}

FileSystemItem* ListPathIndex::find(const QString& path)
{
    if (!m_pathsBuilt)
        buildPaths();
    return m_byPath.value(path, nullptr);
}
