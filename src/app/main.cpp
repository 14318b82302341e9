#include "app/ZorvaneAppController.h"
#include "app/shell/AppIdentity.h"
#include "app/shell/DocumentOpener.h"
#include "app/shell/HelpViewer.h"
#include "app/shell/MainWindow.h"
#include "app/shell/SingleInstance.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    AppIdentity::apply();

    // The files and folders the launch was given (the desktop entry's %F).
    const QStringList paths = DocumentOpener::pathsFromArguments(app.arguments().mid(1), QDir::currentPath());
    // A program already running for this user takes them over.
    if (SingleInstance::forward(paths))
        return 0;
    SingleInstance instance;
    if (!instance.listen())
        qWarning("Error in SingleInstance : cannot receive the requests of later launches");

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
    // After the launch restore, so that a profile or rule document given here
    // is what the window shows, not the state of the last quit.
    controller.documentOpener()->openExternalPaths(paths);
    QObject::connect(&instance, &SingleInstance::pathsReceived, &controller, [&controller](const QStringList& p) {
        MainWindow* w = controller.window();
        w->show();
        w->raise();
        w->activateWindow();
        controller.documentOpener()->openExternalPaths(p);
    });
    return app.exec();
}
