/*
 * Works out where a window goes on its screen and puts it there: centreOnScreen measures the live
 * window's frame, and centred turns that, the sizes and the free area into the geometry inside the
 * frame.
 */
#include "app/shell/ScreenFit.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ScreenFit {

QRect centred(const QSize& wanted, const QSize& minimum, const QRect& available, const QMargins& frame)
{
    const int framesWidth = frame.left() + frame.right();
    const int framesHeight = frame.top() + frame.bottom();
    // The minimum wins over the screen: 1200 wanted on 1000 available with 1-pixel side frames
    // gives 998, but a minimum of 1100 gives 1100.
    const int width = std::max(minimum.width(), std::min(wanted.width(), available.width() - framesWidth));
    const int height = std::max(minimum.height(), std::min(wanted.height(), available.height() - framesHeight));
    // Centred; when even the minimum is too large, the top left corner stays on screen.
    const int x = std::max(available.left(), available.left() + (available.width() - width - framesWidth) / 2);
    const int y = std::max(available.top(), available.top() + (available.height() - height - framesHeight) / 2);
    return QRect(x + frame.left(), y + frame.top(), width, height);
}

void centreOnScreen(QWidget* window, QScreen* screen)
{
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    // QRect's right() and bottom() lie one pixel inside the true edge in both rectangles, so the
    // differences are exact.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    const QRect fitted = centred(window->size(), window->minimumSizeHint().expandedTo(window->minimumSize()),
                                 screen->availableGeometry(), frame);
    window->resize(fitted.size());
    // move() places the frame's corner while fitted starts inside the frame, hence the
    // subtraction.
    window->move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
}

} // namespace ScreenFit
