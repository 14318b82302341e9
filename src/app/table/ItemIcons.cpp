/*
 * Makes a row's icon from a base picture for the item's kind and a round badge for its status.
 * iconFor() is the way in: it derives a text key from both, returns the cached icon if the key is
 * known, and otherwise runs baseIcon() and composed() and stores the result. Entries are not
 * removed here, so the cache grows with the number of different extensions and badges, not with
 * rows.
 */
#include "app/table/ItemIcons.h"

#include "engine/FileSystemItem.h"

#include <QApplication>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

// NoChanges counts as an error too. A status without a case of its own would end up with no badge.
ItemIcons::Badge ItemIcons::badgeFor(ItemStatus status)
{
    switch (status) {
    case ItemStatus::RenamingOK:
        return Badge::Success;
    case ItemStatus::NoChanges:
    case ItemStatus::FileAlreadyExists:
    case ItemStatus::FolderAlreadyExists:
    case ItemStatus::FileNotFound:
    case ItemStatus::FolderNotFound:
    case ItemStatus::RenameFailed:
        return Badge::Error;
    case ItemStatus::None:
    case ItemStatus::NoNewName:
        break;
    }
    return Badge::None; // a new name, "No New Name" or nothing yet
}

QPixmap ItemIcons::badgePixmap(Badge badge, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    if (badge == Badge::None)
        return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1-pixel outline stays inside the pixmap: at size 16 the circle
    // runs from 0.5 to 15.5.
    const QRectF r(0.5, 0.5, size - 1.0, size - 1.0);
    p.setPen(QPen(Qt::white, 1.0));
    p.setBrush(badge == Badge::Error ? QColor(0xd0, 0x21, 0x21) : QColor(0x2e, 0x9d, 0x3a));
    p.drawEllipse(r);
    QPen mark(Qt::white, size / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(mark);
    const double s = size;
    if (badge == Badge::Error) {
        p.drawLine(QPointF(s * 0.32, s * 0.32), QPointF(s * 0.68, s * 0.68));
        p.drawLine(QPointF(s * 0.68, s * 0.32), QPointF(s * 0.32, s * 0.68));
    } else {
        QPainterPath tick;
        tick.moveTo(s * 0.27, s * 0.52);
        tick.lineTo(s * 0.44, s * 0.69);
        tick.lineTo(s * 0.74, s * 0.33);
        // drawPath() also fills, and with a brush set it would close the open tick into a
        // triangle.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
    return pm;
}

QIcon ItemIcons::baseIcon(const QString& key, const FileSystemItem& item)
{
    QStyle* style = QApplication::style();
    // A link to a folder shows as the folder it leads to.
    if (item.kind() == ItemKind::LinkToFile) {
        QIcon icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
        if (icon.isNull())
            icon = style->standardIcon(QStyle::SP_FileLinkIcon);
        return icon;
    }
    if (item.isFolder()) {
        QIcon icon = QIcon::fromTheme(QStringLiteral("folder"));
        return icon.isNull() ? style->standardIcon(QStyle::SP_DirIcon) : icon;
    }
    // Files: the icon of the type that the name's extension stands for.
    static const QMimeDatabase db;
    // Only the name is matched and the file is not opened, so a made-up name such as "x.pdf" will
    // do; an unknown extension yields the default type.
    const QMimeType type = db.mimeTypeForFile(key, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull())
        icon = style->standardIcon(QStyle::SP_FileIcon);
    return icon;
}

QIcon ItemIcons::composed(const QIcon& base, Badge badge)
{
    if (badge == Badge::None)
        return base;
    QIcon out;
    for (int size : {16, 32}) {
        QPixmap pm = base.pixmap(size, size);
        // An icon with no picture gives a null pixmap, which cannot be painted on; a blank one
        // leaves just the badge visible.
        if (pm.isNull()) {
            pm = QPixmap(size, size);
            pm.fill(Qt::transparent);
        }
        QPainter p(&pm);
        const int b = size == 16 ? 10 : 16;
        p.drawPixmap(pm.width() - b, pm.height() - b, badgePixmap(badge, b));
        p.end();
        out.addPixmap(pm);
    }
    return out;
}

QIcon ItemIcons::iconFor(const FileSystemItem& item)
{
    const Badge badge = badgeFor(item.status());
    // "Error" shows the generic folder icon for everything that is not a file item.
    const bool folderLike = item.kind() != ItemKind::File && badge == Badge::Error;
    QString kindKey;
    if (item.kind() == ItemKind::LinkToFile && !folderLike)
        kindKey = QStringLiteral("link-file");
    else if (item.isFolder() || folderLike)
        kindKey = QStringLiteral("dir");
    else
        kindKey = QStringLiteral("file.") + item.fileExtension().toLower();
    // A file with the extension "PDF" and an error badge gets "file.pdf|1"; a link to a file with
    // an error gets "dir|1", shared with failed folders.
    const QString key = kindKey + u'|' + QString::number(int(badge));
    auto it = m_cache.constFind(key);
    if (it != m_cache.constEnd())
        return *it;
    QIcon base;
    if (kindKey == u"dir") {
        // A blank folder item is used because the real one may be a link to a file, for which
        // baseIcon() would return the file icon.
        FileSystemItem folderItem;
        folderItem.setKind(ItemKind::Folder);
        base = baseIcon(QString(), folderItem);
    } else if (kindKey.startsWith(u"link-")) {
        base = baseIcon(QString(), item);
    } else {
        base = baseIcon(QStringLiteral("x.") + item.fileExtension(), item);
    }
    const QIcon icon = composed(base, badge);
    m_cache.insert(key, icon);
    return icon;
}
