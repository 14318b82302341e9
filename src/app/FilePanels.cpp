/*
 * Builds the chooser functions the window calls and keeps one remembered folder for them. The open
 * and save choosers start there, return the keyboard to the asking window, then record where the
 * choice was made. Adding paths goes through AddItemsDialog, and its choice is not recorded here.
 */
#include "app/FilePanels.h"

#include "app/sheets/AddItemsDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace {

QString& lastFolder()
{
    // Read and written through the returned reference without a lock, so callers must stay on one
    // thread.
    static QString folder;
    return folder;
}

// The folder a chosen file or folder was picked in.
void rememberChoice(const QString& path)
{
    // A cancelled chooser returns an empty path, which must not overwrite the remembered folder.
    // Choosing /a/b records /a, even when b is a folder.
    if (!path.isEmpty())
        FilePanels::rememberFolder(QFileInfo(path).absolutePath());
}

// The window that opened a chooser (a sheet, often) has the keyboard again
// once the chooser is gone, whatever window the window system picks next.
void giveBackKeyboard(QWidget* parent)
{
    if (QWidget* window = parent ? parent->window() : nullptr; window && window->isVisible()) {
        window->raise();
        window->activateWindow();
    }
}

} // namespace

QString FilePanels::startFolder(const QString& asked)
{
    if (!asked.isEmpty())
        return asked;
    const QString& last = lastFolder();
    // Checked at each use, since the folder may have been deleted or unmounted meanwhile.
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void FilePanels::rememberFolder(const QString& folder)
{
    lastFolder() = folder;
}

FilePanels FilePanels::dialogs()
{
    FilePanels p;
    p.openPaths = [](QWidget* parent, const QString& title, bool files, bool folders) {
        const QStringList paths = AddItemsDialog::choose(parent, title, files, folders);
        giveBackKeyboard(parent);
        return paths;
    };
    p.openFile = [](QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
        const QString path = QFileDialog::getOpenFileName(parent, title, startFolder(folder), filter);
        giveBackKeyboard(parent);
        rememberChoice(path);
        return path;
    };
    p.saveFile = [](QWidget* parent, const QString& title, const QString& proposed, const QString& filter) {
        // An absolute proposed name overrides the start folder, as filePath returns it unchanged.
        const QString path
            = QFileDialog::getSaveFileName(parent, title, QDir(startFolder()).filePath(proposed), filter);
        giveBackKeyboard(parent);
        rememberChoice(path);
        return path;
    };
    return p;
}
