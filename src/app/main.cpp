#include "app/HelpViewer.h"
#include "app/MainWindow.h"
#include "app/ZorvaneAppController.h"
#include "app/AppIcons.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Talverin"));
    QCoreApplication::setApplicationName(QStringLiteral("Zorvane4"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZV_APP_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zorvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zorvane"));
    QGuiApplication::setWindowIcon(AppIcons::applicationIcon());
    // Closing the main window ends the application (after the quit steps).
    app.setQuitOnLastWindowClosed(false);
    HelpViewer::install();

    ZorvaneAppController controller;
    if (!controller.awakeFromNib())
        return 1;
    controller.applicationWillFinishLaunching();
    controller.applicationDidFinishLaunching();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &controller,
                     [&controller] { controller.applicationShouldTerminate(); });
    controller.window()->setCloseHandler([&controller] {
        controller.applicationShouldTerminate();
        QCoreApplication::quit();
        return true;
    });
    return app.exec();
}
