#pragma once
// Where the main window goes when the rules drawer opens or closes, and how it
// is fitted back into the usable screen area after the screen layout or a
// panel changed. Pure rectangle arithmetic (screen coordinates, origin at the
// top left), so that the window code only applies the results.
//
// "Content frame" is the window's frame without the drawer: the drawer is
// drawn inside the window on the right, so an open drawer widens the window by
// its width and the content keeps its size.
#include <QRect>

namespace RulesDrawerGeometry {

// Where the panel strip of the primary screen lies: 0 at the left edge,
// 1 at the right edge, 2 anywhere else (bottom, top, or none).
int dockOrientation(const QRect& screen, const QRect& visible);
// The strip as a rectangle at (0, 0) of the strip's size: its width and the
// screen's height for a side strip; for 2 the visible width and the height the
// screen loses (menu bar included).
QRect dockArea(const QRect& screen, const QRect& visible);

struct DockState {
    int orientation = 2;
    QRect area;
};
DockState dockState(const QRect& screen, const QRect& visible);

struct OpenResult {
    QRect content; // the content frame to use
    bool resized = false; // the window had to be moved or narrowed
};
// Opening a drawer of width d beside the content frame w within the visible area v.
OpenResult frameForOpening(const QRect& w, int d, const QRect& v);
// Closing it again: a window that was narrowed for the drawer and still sits at
// the visible area's left edge gets the drawer's width back when it fits.
QRect frameForClosing(const QRect& w, int d, const QRect& v, bool isWindowResizeForDrawer);

// The window frame fitted to the visible area after a screen change. `frame`
// is the whole window, an open drawer included (it lies inside the window);
// `old` is the panel state seen last and is replaced by the current one.
QRect getWindowRect(const QRect& frame, const QRect& screen, const QRect& visible, DockState& old);

} // namespace RulesDrawerGeometry
