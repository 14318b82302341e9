#pragma once
// The batch handed from the rename-list reader to the import run: the paths
// of the accepted rows in file order, the new name of each path (file-system
// form), and the import type (0 files, 1 folders).
#include <QHash>
#include <QString>
#include <QStringList>

class FileRenameItem {
public:
    FileRenameItem() = default;
    FileRenameItem(QStringList paths, QHash<QString, QString> records, int importType)
        : m_paths(std::move(paths)), m_records(std::move(records)), m_importType(importType)
    {
    }

    const QStringList& paths() const { return m_paths; }
    void setPaths(const QStringList& p) { m_paths = p; }
    const QHash<QString, QString>& records() const { return m_records; }
    void setRecords(const QHash<QString, QString>& r) { m_records = r; }
    int importType() const { return m_importType; }
    void setImportType(int t) { m_importType = t; }

private:
    QStringList m_paths;
    QHash<QString, QString> m_records;
    int m_importType = 0;
};
