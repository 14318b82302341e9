#include "app/rules/RulesDrawerGeometry.h"

#include <algorithm>

namespace RulesDrawerGeometry {

namespace {
// One past the visible area's right edge (QRect::right() is inclusive).
int rightEdge(const QRect& v)
{
    return v.x() + v.width();
}
} // namespace

int dockOrientation(const QRect& screen, const QRect& visible)
{
    if (visible.x() > screen.x())
        return 0;
    if (screen.width() > visible.width())
        return 1;
    return 2;
}

QRect dockArea(const QRect& screen, const QRect& visible)
{
    switch (dockOrientation(screen, visible)) {
    case 0:
        return QRect(0, 0, visible.x() - screen.x(), screen.height());
    case 1:
        return QRect(0, 0, screen.width() - visible.width(), screen.height());
    case 2:
        return QRect(0, 0, visible.width(), screen.height() - visible.height());
    }
    return QRect();
}

DockState dockState(const QRect& screen, const QRect& visible)
{
    return {dockOrientation(screen, visible), dockArea(screen, visible)};
}

OpenResult frameForOpening(const QRect& w, int d, const QRect& v)
{
    OpenResult result{w, false};
    // Where the drawer's right edge would be, against the visible area's right
    // edge (a left panel shifts that edge; comparing with the width alone
    // would move a window that fits, even to the right).
    const int r = w.x() + w.width() + d;
    if (r <= rightEdge(v))
        return result;
    result.resized = true;
    const int over = r - rightEdge(v);
    QRect moved(w.x() - over, w.y(), w.width(), w.height());
    if (moved.x() < v.x())
        moved = QRect(v.x(), w.y(), w.width() - over, w.height());
    result.content = moved;
    return result;
}

QRect frameForClosing(const QRect& w, int d, const QRect& v, bool isWindowResizeForDrawer)
{
    if (!isWindowResizeForDrawer)
        return w;
    if (w.x() == v.x() && v.width() >= w.width() + d)
        return QRect(w.x(), w.y(), w.width() + d, w.height());
    return w;
}

QRect getWindowRect(const QRect& frame, const QRect& screen, const QRect& visible, DockState& old)
{
    int x = frame.x();
    int y = frame.y();
    int w = frame.width();
    int h = frame.height();
    const DockState now = dockState(screen, visible);
    if (!visible.contains(QRect(x, y, w, h))) {
        switch (now.orientation) {
        case 0:
        case 1:
            x = std::max(visible.x(), x);
            if (x + w > rightEdge(visible))
                w = rightEdge(visible) - x;
            break;
        default:
            // Cut to the visible height, keeping the top edge.
            if (h > visible.height())
                h = visible.height();
            break;
        }
        // Give back the room of a panel that has moved away.
        if (old.orientation == 0 && now.orientation != 0) {
            x -= old.area.width();
            w += old.area.width();
        } else if (old.orientation == 1 && now.orientation != 1) {
            w += old.area.width() - x;
        } else if (old.orientation == 2 && now.orientation != 2) {
            h += old.area.height();
        }
    }
    old = now;
    return QRect(x, y, w, h);
}

} // namespace RulesDrawerGeometry
