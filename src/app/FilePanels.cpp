/*
 * Fills the replaceable choosers with real dialogs: the application's own for adding, Qt's for
 * opening and saving.
 */
#include "app/FilePanels.h"

#include "app/sheets/AddItemsDialog.h"

#include <QDir>
#include <QFileDialog>

FilePanels FilePanels::dialogs()
{
    FilePanels p;
    p.openPaths = &AddItemsDialog::choose;
    p.openFile = [](QWidget* parent, const QString& title, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, folder, filter);
    };
    p.saveFile = [](QWidget* parent, const QString& title, const QString& proposed, const QString& filter) {
        // filePath puts a bare name in the home folder and returns an absolute path unchanged.
        return QFileDialog::getSaveFileName(parent, title, QDir::home().filePath(proposed), filter);
    };
    return p;
}
