#pragma once
// Icons of the file table: the icon of an item's kind (by its extension, never
// by reading the file) with the status badge of its new name. Icons are made
// once per kind and badge and then shared, so painting 100,000 rows costs a
// hash lookup per row.
#include <QHash>
#include <QIcon>
#include <QString>

class FileSystemItem;
enum class ItemStatus;

class ItemIcons {
public:
    enum class Badge { None, Error, Success };

    static Badge badgeFor(ItemStatus status);
    // The icon for an item (decoration of the "icon" column).
    QIcon iconFor(const FileSystemItem& item);

    // The badge images, drawn in code (16 x 16 device-independent pixels).
    static QPixmap badgePixmap(Badge badge, int size = 16);

private:
    QIcon baseIcon(const QString& key, const FileSystemItem& item);
    QIcon composed(const QIcon& base, Badge badge);

    QHash<QString, QIcon> m_cache;
};
