/*
 * Registers the names, version and window icon with Qt. QSettings objects created without
 * arguments take their location from these names, so this must run before the first of them.
 */
#include "app/shell/AppIdentity.h"

#include "app/shell/AppIcons.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace AppIdentity {

void apply()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Talverin"));
    QCoreApplication::setApplicationName(QStringLiteral("Zorvane4"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZV_APP_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("com.talverin.zorvane"));
    QGuiApplication::setWindowIcon(AppIcons::applicationIcon());
}

} // namespace AppIdentity
