#include "engine/Constants.h"
#include "platform/Strings.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Talverin"));
    QCoreApplication::setApplicationName(QStringLiteral("Zorvane4"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Zorvane"));
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("%1 - Profile [%2]").arg(Constants::getAppTitle(), zvText("DEFAULT")));
    w.resize(1000, 700);
    w.show();
    return app.exec();
}
