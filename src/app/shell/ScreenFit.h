#pragma once
// Windows that open on screen: a window's size is cut to the screen's
// available area (never below its minimum size) and it is centred there, with
// its frame, and its title bar never above the top of that area.
#include <QMargins>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

namespace ScreenFit {

// The geometry inside the frame for a window that would like `wanted`.
QRect centred(const QSize& wanted, const QSize& minimum, const QRect& available, const QMargins& frame);
// Resizes and moves a shown window so: on `screen`, or its own screen when none.
void centreOnScreen(QWidget* window, QScreen* screen = nullptr);

} // namespace ScreenFit
