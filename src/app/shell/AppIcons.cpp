/*
 * Maps the window's image names to icons and keeps each result for the next request. Some icons
 * are painted here at several sizes; the others come from the desktop theme, with the widget
 * style's standard picture as the fallback. Names ending in ".png" are only keys: no image file is
 * read. The cache has no lock and the work uses pixmaps, so the functions belong on the GUI
 * thread.
 */
#include "app/shell/AppIcons.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

using Painter = void (*)(QPainter&, double s);

// Coordinates are fractions of the edge length s, so one routine serves all sizes: at s = 32 the
// head is a circle about 10 pixels wide.
void drawUser(QPainter& p, double s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3b, 0x6e, 0xa8));
    p.drawEllipse(QRectF(s * 0.34, s * 0.12, s * 0.32, s * 0.32));
    QPainterPath body;
    body.moveTo(s * 0.16, s * 0.9);
    // Both control points lie at 0.5 s, but the curve itself peaks at 0.6 s, which leaves a gap
    // below the head's lower edge at 0.44 s.
    body.cubicTo(s * 0.16, s * 0.5, s * 0.84, s * 0.5, s * 0.84, s * 0.9);
    body.closeSubpath();
    p.drawPath(body);
}

void drawEye(QPainter& p, double s, bool enabled)
{
    const QColor c = enabled ? QColor(0x1f, 0x7a, 0x3a) : QColor(0x99, 0x99, 0x99);
    QPainterPath eye;
    eye.moveTo(s * 0.08, s * 0.5);
    // A quadratic curve goes only halfway towards its control point: the lids reach 0.29 s and
    // 0.71 s, not 0.08 s and 0.92 s.
    eye.quadTo(s * 0.5, s * 0.08, s * 0.92, s * 0.5);
    eye.quadTo(s * 0.5, s * 0.92, s * 0.08, s * 0.5);
    p.setPen(QPen(c, s * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawPath(eye);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(s * 0.5, s * 0.5), s * 0.14, s * 0.14);
    // Drawn last so that the stroke lies over the pupil.
    if (!enabled) {
        p.setPen(QPen(QColor(0xc0, 0x30, 0x30), s * 0.08, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.18, s * 0.82), QPointF(s * 0.82, s * 0.18));
    }
}

void drawPreview(QPainter& p, double s)
{
    drawEye(p, s, true);
}
void drawPreviewDisabled(QPainter& p, double s)
{
    drawEye(p, s, false);
}

void drawHelp(QPainter& p, double s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3b, 0x6e, 0xa8));
    p.drawEllipse(QRectF(s * 0.08, s * 0.08, s * 0.84, s * 0.84));
    QFont f = p.font();
    f.setBold(true);
    // Truncated to whole pixels: 9 for the 16 pixel icon.
    f.setPixelSize(int(s * 0.62));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("?"));
}

void drawApp(QPainter& p, double s)
{
    // A page whose name line turns into another: the program's mark.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2b, 0x57, 0x97));
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88), s * 0.18, s * 0.18);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(s * 0.2, s * 0.26, s * 0.36, s * 0.12), s * 0.04, s * 0.04);
    p.setBrush(QColor(0xff, 0xc8, 0x3d));
    p.drawRoundedRect(QRectF(s * 0.44, s * 0.62, s * 0.36, s * 0.12), s * 0.04, s * 0.04);
    QPainterPath arrow;
    // Starts under the white bar and ends just left of the yellow one, at its middle height of
    // 0.68 s.
    arrow.moveTo(s * 0.32, s * 0.44);
    arrow.quadTo(s * 0.32, s * 0.68, s * 0.42, s * 0.68);
    p.setPen(QPen(Qt::white, s * 0.05, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arrow);
}

QIcon draw(Painter painter)
{
    QIcon icon;
    // One pixmap is painted for each size, so that small icons get their own rendering and are not
    // scaled down from a large one.
    for (int size : {16, 22, 24, 32, 48, 64, 128}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        painter(p, size);
        // Painting has to be finished before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

QIcon themed(const char* themeName, QStyle::StandardPixmap fallback)
{
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(themeName));
    return icon.isNull() ? QApplication::style()->standardIcon(fallback) : icon;
}

} // namespace

namespace AppIcons {

QIcon named(const QString& name)
{
    static QHash<QString, QIcon> cache;
    auto it = cache.constFind(name);
    // A hit returns here, before anything is drawn or looked up in the theme.
    if (it != cache.constEnd())
        return *it;
    // Stays null for an unknown name, and that null icon is cached like the others.
    QIcon icon;
    if (name == u"user.png")
        icon = draw(drawUser);
    else if (name == u"preview48.png")
        icon = draw(drawPreview);
    else if (name == u"preview48_disabled.png")
        icon = draw(drawPreviewDisabled);
    else if (name == u"addFiles")
        icon = themed("document-open", QStyle::SP_FileIcon);
    else if (name == u"addFolder")
        icon = themed("folder-open", QStyle::SP_DirOpenIcon);
    else if (name == u"preview")
        icon = themed("view-refresh", QStyle::SP_BrowserReload);
    else if (name == u"apply")
        icon = themed("document-save", QStyle::SP_DialogApplyButton);
    else if (name == u"undo")
        icon = themed("edit-undo", QStyle::SP_ArrowBack);
    else if (name == u"export")
        icon = themed("document-export", QStyle::SP_DialogSaveButton);
    else if (name == u"help")
        icon = QIcon::fromTheme(QStringLiteral("help-contents"), draw(drawHelp));
    else if (name == u"remove")
        icon = themed("list-remove", QStyle::SP_TrashIcon);
    else if (name == u"clear")
        icon = themed("edit-clear-all", QStyle::SP_DialogResetButton);
    else if (name == u"up")
        icon = themed("go-up", QStyle::SP_ArrowUp);
    else if (name == u"down")
        icon = themed("go-down", QStyle::SP_ArrowDown);
    else if (name == u"cancel")
        icon = themed("process-stop", QStyle::SP_BrowserStop);
    cache.insert(name, icon);
    return icon;
}

QIcon applicationIcon()
{
    // Built at the first call and not at program load, because pixmaps need the application object
    // to exist.
    static const QIcon icon = draw(drawApp);
    return icon;
}

} // namespace AppIcons
