#pragma once
// The file choosers of the window, replaceable so that window tests run without dialogs.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

struct FilePanels {
    // Paths chosen for adding (files and/or folders selectable); empty when cancelled.
    std::function<QStringList(QWidget* parent, const QString& title, bool files, bool folders)> openPaths;
    // One existing file; "" when cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& folder, const QString& filter)>
        openFile;
    // A file to write; "" when cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& proposedName, const QString& filter)>
        saveFile;

    // The application's own dialogs.
    static FilePanels dialogs();

    // Where a chooser opens that was given no folder: the folder of the last
    // choice made in one (in this run of the program), else the home folder,
    // never the working folder of the process.
    static QString startFolder(const QString& asked = QString());
    // Records the folder of a choice; "" forgets it.
    static void rememberFolder(const QString& folder);
};
