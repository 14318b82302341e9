#pragma once
// The application's own images, drawn in code so that they scale and need no
// image files: the toolbar images and the window icon. Names as the window
// expects them ("user.png", "preview48.png", "preview48_disabled.png", ...).
#include <QIcon>
#include <QString>

namespace AppIcons {

QIcon named(const QString& name);
QIcon applicationIcon();

} // namespace AppIcons
