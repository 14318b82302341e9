#include "app/sheets/AddItemsDialog.h"

#include "app/FilePanels.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QListView>
#include <QTreeView>

AddItemsDialog::AddItemsDialog(QWidget* parent, const QString& title, bool files, bool folders)
    : QFileDialog(parent, title), m_files(files), m_folders(folders || !files)
{
    setObjectName(QStringLiteral("addItemsPanel"));
    // Links are added as links; no folders are made from here.
    setOption(QFileDialog::DontResolveSymlinks);
    setOption(QFileDialog::ReadOnly);
    if (!m_folders) {
        // Files only: the platform's own panel does that well.
        setFileMode(QFileDialog::ExistingFiles);
        return;
    }
    // Qt's own panel, whose views can be told to choose several folders.
    setOption(QFileDialog::DontUseNativeDialog);
    if (m_files) {
        setFileMode(QFileDialog::ExistingFiles);
    } else {
        setFileMode(QFileDialog::Directory);
        setOption(QFileDialog::ShowDirsOnly);
    }
    for (QAbstractItemView* view : itemViews())
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QList<QAbstractItemView*> AddItemsDialog::itemViews() const
{
    QList<QAbstractItemView*> views;
    if (auto* list = findChild<QListView*>(QStringLiteral("listView")))
        views.append(list);
    if (auto* tree = findChild<QTreeView*>(QStringLiteral("treeView")))
        views.append(tree);
    return views;
}

QStringList AddItemsDialog::selectedInViews() const
{
    QStringList paths;
    // The two views share one selection.
    const QList<QAbstractItemView*> views = itemViews();
    if (views.isEmpty() || !views.first()->selectionModel())
        return paths;
    for (const QModelIndex& index : views.first()->selectionModel()->selectedRows())
        paths.append(index.data(QFileSystemModel::FilePathRole).toString());
    return paths;
}

void AddItemsDialog::accept()
{
    m_chosen.clear();
    const QStringList selected = m_folders ? selectedInViews() : QStringList();
    bool takeSelection = !selected.isEmpty();
    for (const QString& path : selected) {
        const QFileInfo info(path);
        // Something gone meanwhile, or a file where only folders may be chosen:
        // the panel's own handling says so.
        if (!info.exists() && !info.isSymLink())
            takeSelection = false;
        if (!m_files && !info.isDir())
            takeSelection = false;
    }
    if (!takeSelection) {
        // Nothing selected (a typed name, or the folder shown): as the panel does it.
        QFileDialog::accept();
        return;
    }
    m_chosen = selected;
    QDialog::accept();
}

QStringList AddItemsDialog::chosenPaths() const
{
    return m_chosen.isEmpty() ? selectedFiles() : m_chosen;
}

QStringList AddItemsDialog::choose(QWidget* parent, const QString& title, bool files, bool folders)
{
    AddItemsDialog dialog(parent, title, files, folders);
    dialog.setDirectory(FilePanels::startFolder());
    if (dialog.exec() != QDialog::Accepted)
        return QStringList();
    FilePanels::rememberFolder(dialog.directory().absolutePath());
    return dialog.chosenPaths();
}
