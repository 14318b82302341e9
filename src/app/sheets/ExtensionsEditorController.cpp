/*
 * Edits a list of file extensions through a small modal sheet, where each new entry comes from a
 * sample file the user picks. m_extensions is the working list and the string model holds a copy
 * for the table, so a change goes to the list first, then through reload() and then selectRow().
 * The selected row in turn decides whether Remove and Apply are enabled. The owner receives the
 * result through the didFinish callback, which reads it from the controller itself.
 */
#include "app/sheets/ExtensionsEditorController.h"

#include "app/sheets/ListTable.h"

#include "engine/Constants.h"
#include "engine/FileSystemItem.h"
#include "platform/Prompter.h"
#include "platform/Strings.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

ExtensionsEditorController::ExtensionsEditorController(Prompter& prompter, int itemType, QStringList extensions,
                                                       Delegate delegate, QWidget* parent)
    : QDialog(parent),
      m_prompter(prompter),
      m_itemType(itemType),
      m_extensions(std::move(extensions)),
      m_delegate(std::move(delegate)),
      m_model(new QStringListModel(this)),
      m_table(new QTableView(this))
{
    setObjectName(QStringLiteral("ExtensionEditorSheet"));
    setWindowTitle(zvText(m_itemType == PhotoExtensions ? "EXTENSIONEDITORPHOTOTITLE" : "EXTENSIONEDITORAUDIOTITLE"));
    setWindowModality(Qt::WindowModal);
    resize(360, 320);

    // setUpRows() leaves sorting off on purpose of indexing: a sorted QStringListModel reorders
    // its own strings, and a table row would then no longer be an index into m_extensions.
    ListTable::setUpRows(m_table, QStringLiteral("ruleTableView"), m_model);
    m_table->horizontalHeader()->hide();
    // The table gets its selection model in setModel(), so this connection has to follow
    // setUpRows().
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ExtensionsEditorController::tableViewSelectionDidChange);

    auto button = [this](const char* name, const char* key, void (ExtensionsEditorController::*act)()) {
        auto* b = new QPushButton(zvText(key), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, act);
        return b;
    };
    QPushButton* help = button("helpButton", "EXTENSIONEDITORHELP", &ExtensionsEditorController::showHelp);
    m_add = button("addExtButton", "EXTENSIONEDITORADD", &ExtensionsEditorController::addExtension);
    m_remove = button("removeButton", "EXTENSIONEDITORREMOVE", &ExtensionsEditorController::removeExtension);
    QPushButton* cancel = button("cancelButton", "EXTENSIONEDITORCANCEL", &ExtensionsEditorController::sheetClosed);
    m_apply = button("applyButton", "EXTENSIONEDITORAPPLY", &ExtensionsEditorController::applyExtensions);
    m_apply->setDefault(true); // Return applies

    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(zvText("EXTENSIONEDITORMESSAGE"), this);
    message->setWordWrap(true);
    layout->addWidget(message);
    layout->addWidget(m_table, 1);
    auto* edit = new QHBoxLayout;
    edit->addWidget(m_add);
    edit->addWidget(m_remove);
    edit->addStretch(1);
    layout->addLayout(edit);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(help);
    bottom->addStretch(1);
    bottom->addWidget(cancel);
    bottom->addWidget(m_apply);
    layout->addLayout(bottom);

    // The rows must be in the model before one can be selected, and both buttons must exist by now
    // because every selection change sets their state.
    reload();
    if (!m_extensions.isEmpty())
        selectRow(0);
    tableViewSelectionDidChange();
}

int ExtensionsEditorController::selectedRow() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// Selects one row; an index outside the list, such as -1, just leaves nothing selected.
void ExtensionsEditorController::selectRow(int row)
{
    m_table->clearSelection();
    if (row >= 0 && row < m_extensions.size())
        m_table->selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    tableViewSelectionDidChange();
}

// Setting the strings resets the model, which drops the selection without a selectionChanged
// signal. The buttons are therefore updated by hand, and callers that want a selected row must
// select it afterwards.
void ExtensionsEditorController::reload()
{
    m_model->setStringList(m_extensions);
    tableViewSelectionDidChange();
}

void ExtensionsEditorController::tableViewSelectionDidChange()
{
    // An empty list cannot be applied: nothing is selected then.
    const bool selected = selectedRow() >= 0;
    m_remove->setEnabled(selected);
    m_apply->setEnabled(selected);
}

// Only the last path component is examined, so a dot in a folder name does not count. A file
// "/a.b/photo.jpg" gives ".JPG".
QString ExtensionsEditorController::entryOf(const QString& fileName)
{
    const QString ext = FileSystemItem::extensionOfName(QFileInfo(fileName).fileName());
    return ext.isEmpty() ? QString() : u'.' + ext.toUpper();
}

void ExtensionsEditorController::addExtension()
{
    if (!m_delegate.openFile)
        return;
    const QString path = m_delegate.openFile(this, zvText("EXTENSIONEDITORCHOOSEFILE"), QString(), QString());
    if (path.isEmpty())
        return;
    const QString entry = entryOf(path);
    if (entry.isEmpty())
        return;
    // The comparison is case-sensitive; it finds duplicates because entryOf() has already put the
    // new entry in upper case.
    if (m_extensions.contains(entry)) {
        m_prompter.alert(zvText("ADDFILEEXTENSIONTITLE"), zvText("ADDFILEEXTENSIONALREADYEXISTS").arg(entry),
                         Prompter::Style::Warning);
        return;
    }
    m_extensions.append(entry);
    reload();
    selectRow(int(m_extensions.size()) - 1);
}

void ExtensionsEditorController::removeExtension()
{
    // The row is read before reload(), which clears the selection.
    const int row = selectedRow();
    if (row >= 0)
        m_extensions.removeAt(row);
    reload();
    // The row above the removed one is selected next: removing row 2 selects row 1, and removing
    // row 0 selects the new row 0. Once the list is empty, nothing is selected and Apply stays
    // disabled.
    if (row >= 0 && !m_extensions.isEmpty())
        selectRow(row > 0 ? row - 1 : 0);
}

void ExtensionsEditorController::applyExtensions()
{
    // The owner collects the list before accept() closes the sheet.
    if (m_delegate.didFinish)
        m_delegate.didFinish(*this);
    accept();
}

void ExtensionsEditorController::sheetClosed()
{
    reject();
}

void ExtensionsEditorController::showHelp()
{
    Constants::showHelpPage(QStringLiteral("Extensions.html"));
}
