/*
 * Wraps a content widget in a rounded, translucent frame with an arrow and places it beside a
 * screen point. A caller can let bestSideForAutomaticPosition choose the side and then pass it to
 * attachTo, which stores point and side, sizes the window and moves the content. paintEvent later
 * derives the outline from the same stored values. The content's size is read when attachTo runs,
 * so the content must have its final size by then, and a later change of size or style needs
 * another attachTo.
 */
#include "app/shell/AttachedPopupWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

AttachedPopupWindow::AttachedPopupWindow(QWidget* content, const PopupStyle& style, QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint), m_content(content), m_style(style)
{
    // Lets what lies behind the window show through beside the arrow and at the rounded corners.
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    // Reparenting makes the pop-up the owner: the content is destroyed with it.
    if (m_content)
        m_content->setParent(this);
}

QSizeF AttachedPopupWindow::bodySize() const
{
    const QSize c = m_content ? m_content->size() : QSize();
    return QSizeF(c.width() + 2 * m_style.viewMargin, c.height() + 2 * m_style.viewMargin);
}

// Here d is the gap between the point and the window, and inset is how far the extending sides
// reach back past the point. For the point (100, 100), a size of 60 x 40 and d = 10, side 1 gives
// the corner (70, 110); side 11 with an inset of 15.5 gives (84.5, 110).
QRectF AttachedPopupWindow::frameFor(int side, const QPointF& p, const QSizeF& s, double d, double inset)
{
    const double w = s.width();
    const double h = s.height();
    switch (side) {
    case 0:
        return QRectF(p.x() - d - w, p.y() - h / 2, w, h);
    case 1:
        return QRectF(p.x() - w / 2, p.y() + d, w, h);
    case 2:
        return QRectF(p.x() + d, p.y() - h / 2, w, h);
    case 3:
        return QRectF(p.x() - w / 2, p.y() - d - h, w, h);
    case 4:
        // The lower edge ends up inset below the point, so the pop-up extends upwards from there.
        return QRectF(p.x() - d - w, p.y() + inset - h, w, h);
    case 5:
        return QRectF(p.x() - d - w, p.y() - inset, w, h);
    case 6:
        return QRectF(p.x() + d, p.y() + inset - h, w, h);
    case 7:
        return QRectF(p.x() + d, p.y() - inset, w, h);
    case 8:
        return QRectF(p.x() + inset - w, p.y() - d - h, w, h);
    case 9:
        return QRectF(p.x() - inset, p.y() - d - h, w, h);
    case 10:
        return QRectF(p.x() + inset - w, p.y() + d, w, h);
    default:
        return QRectF(p.x() - inset, p.y() + d, w, h);
    }
}

namespace {

// The arrow's edge: 0 right, 1 top, 2 left, 3 bottom of the window.
int arrowEdge(int side)
{
    // The arrow is on the edge that faces the point: a pop-up to the left of the point has it on
    // its right.
    switch (side) {
    case 0:
    case 4:
    case 5:
        return 0;
    case 1:
    case 10:
    case 11:
        return 1;
    case 2:
    case 6:
    case 7:
        return 2;
    default:
        return 3;
    }
}

} // namespace

QRectF AttachedPopupWindow::bodyRect() const
{
    const QSizeF body = bodySize();
    const double a = m_style.hasArrow ? m_style.arrowHeight : 0;
    // Only an arrow at the top or left pushes the body away from the window's origin; at the right
    // or bottom the arrow's room comes after the body.
    switch (arrowEdge(m_style.side)) {
    case 1:
        return QRectF(QPointF(0, a), body);
    case 2:
        return QRectF(QPointF(a, 0), body);
    default:
        return QRectF(QPointF(0, 0), body);
    }
}

void AttachedPopupWindow::attachTo(const QPoint& globalPoint, int side)
{
    m_point = globalPoint;
    // Set before the geometry is worked out, because bodyRect reads the side from the style.
    m_style.side = std::clamp(side, 0, 11);
    const QSizeF body = bodySize();
    const double a = m_style.hasArrow ? m_style.arrowHeight : 0;
    // The even edges are right and left, where the arrow adds to the width; at the top and bottom
    // it adds to the height.
    const bool horizontal = arrowEdge(m_style.side) % 2 == 0;
    const QSizeF total = horizontal ? QSizeF(body.width() + a, body.height()) : QSizeF(body.width(), body.height() + a);
    const QRect frame = frameFor(m_style.side, globalPoint, total, m_style.distance, m_style.arrowInset()).toRect();
    setGeometry(frame);
    if (m_content)
        m_content->move((bodyRect().topLeft() + QPointF(m_style.viewMargin, m_style.viewMargin)).toPoint());
    // A new side can leave the size unchanged, and the outline must still be redrawn.
    update();
}

// Works in two steps: first a centred side with room on the screen, then a shift along that side
// if the pop-up would pass the parent window. Take a 1600 x 1000 screen, the point (500, 950),
// content of 100 x 50, the default style and a parent window ending at y = 960. Below needs 950 +
// 54 + 45 = 1049, which is too much; right needs 649 and fits. Centred, it would reach 977, past
// 960, and extending up starts at 911.5, still on the screen, so the result is 6.
int AttachedPopupWindow::bestSideForAutomaticPosition(const Placement& where, const PopupStyle& style)
{
    const QRectF& S = where.screen;
    const QRectF& F = where.parentFrame;
    const QPointF& P = where.point;
    const double wt = where.content.width() + 2 * style.viewMargin;
    const double ht = where.content.height() + 2 * style.viewMargin;
    const double d = style.distance + style.arrowHeight;
    const double i = style.arrowInset();
    const double sBottom = S.y() + S.height();
    const double sRight = S.x() + S.width();

    // The first side that fits wins; if none does, below is used all the same.
    int side;
    if (P.y() + ht + d <= sBottom)
        side = 1;
    else if (P.x() + wt + d < sRight)
        side = 2;
    else if (P.x() - wt - d >= S.x())
        side = 0;
    else if (P.y() - ht - d > S.y())
        side = 3;
    else
        side = 1;

    if (side == 0 || side == 2) {
        const double half = ht / 2;
        if (P.y() + half > F.y() + F.height()) { // a centred pop-up would hang below the window
            // Without room on the screen for the shifted frame, the centred side is kept.
            if (P.y() - ht + i > S.y())
                side = side == 0 ? 4 : 6;
        } else if (P.y() - half <= F.y() && P.y() + ht - i <= sBottom) {
            side = side == 0 ? 5 : 7;
        }
    } else {
        const double half = wt / 2;
        if (F.x() > P.x() - half) { // past the window's left edge
            if (P.x() + wt - i < sRight)
                side = side == 1 ? 11 : 9;
        } else if (P.x() + half >= F.x() + F.width() && P.x() - wt + i >= S.x()) {
            side = side == 1 ? 10 : 8;
        }
    }
    return side;
}

int AttachedPopupWindow::bestSideForAutomaticPosition(const QPoint& globalPoint) const
{
    QWidget* parentWindow = parentWidget() ? parentWidget()->window() : nullptr;
    // Without a parent window the primary screen supplies both the limits and the parent frame.
    QScreen* screen
        = parentWindow && parentWindow->screen() ? parentWindow->screen() : QGuiApplication::primaryScreen();
    Placement where;
    where.screen = screen ? QRectF(screen->availableGeometry()) : QRectF();
    where.parentFrame = parentWindow ? QRectF(parentWindow->frameGeometry()) : where.screen;
    where.point = globalPoint;
    where.content = m_content ? QSizeF(m_content->size()) : QSizeF();
    return bestSideForAutomaticPosition(where, m_style);
}

void AttachedPopupWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double bw = m_style.borderWidth;
    // A pen is centred on its path, so half the border width is taken off each edge to keep the
    // stroke inside the window.
    const QRectF body = bodyRect().adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    QPainterPath path;
    path.addRoundedRect(body, m_style.cornerRadius, m_style.cornerRadius);
    if (m_style.hasArrow) {
        // The tip points at the attached point; the base sits on the body's edge.
        const QPointF tip = QPointF(mapFromGlobal(m_point));
        const double half = m_style.arrowBaseWidth / 2;
        QPolygonF arrow;
        switch (arrowEdge(m_style.side)) {
        case 0: {
            // Near a corner the arrow slides along the edge only as far as its whole base still
            // lies on the body.
            const double y = std::clamp(tip.y(), body.top() + half, body.bottom() - half);
            arrow << QPointF(body.right(), y - half) << QPointF(width() - bw / 2, y) << QPointF(body.right(), y + half);
            break;
        }
        case 1: {
            const double x = std::clamp(tip.x(), body.left() + half, body.right() - half);
            arrow << QPointF(x - half, body.top()) << QPointF(x, bw / 2) << QPointF(x + half, body.top());
            break;
        }
        case 2: {
            const double y = std::clamp(tip.y(), body.top() + half, body.bottom() - half);
            arrow << QPointF(body.left(), y - half) << QPointF(bw / 2, y) << QPointF(body.left(), y + half);
            break;
        }
        default: {
            const double x = std::clamp(tip.x(), body.left() + half, body.right() - half);
            arrow << QPointF(x - half, body.bottom()) << QPointF(x, height() - bw / 2)
                  << QPointF(x + half, body.bottom());
            break;
        }
        }
        QPainterPath tri;
        tri.addPolygon(arrow);
        tri.closeSubpath();
        // Merged into one outline, so that no border line is drawn between the body and the arrow.
        path = path.united(tri);
    }
    p.setPen(QPen(m_style.borderColor, bw));
    p.setBrush(m_style.backgroundColor);
    p.drawPath(path);
}
