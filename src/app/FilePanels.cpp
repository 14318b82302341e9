#include "app/FilePanels.h"

#include "app/sheets/AddItemsDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

QString& lastFolder()
{
    static QString folder;
    return folder;
}

// The folder a chosen file or folder was picked in.
void rememberChoice(const QString& path)
{
    if (!path.isEmpty())
        FilePanels::rememberFolder(QFileInfo(path).absolutePath());
}

} // namespace

QString FilePanels::startFolder(const QString& asked)
{
    if (!asked.isEmpty())
        return asked;
    const QString& last = lastFolder();
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath();
}

void FilePanels::rememberFolder(const QString& folder)
{
    lastFolder() = folder;
}

FilePanels FilePanels::dialogs()
{
    FilePanels p;
    p.openPaths = &AddItemsDialog::choose;
    p.openFile = [](QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
        const QString path = QFileDialog::getOpenFileName(parent, title, startFolder(folder), filter);
        rememberChoice(path);
        return path;
    };
    p.saveFile = [](QWidget* parent, const QString& title, const QString& proposed, const QString& filter) {
        const QString path
            = QFileDialog::getSaveFileName(parent, title, QDir(startFolder()).filePath(proposed), filter);
        rememberChoice(path);
        return path;
    };
    return p;
}
