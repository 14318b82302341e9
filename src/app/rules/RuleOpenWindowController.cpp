/*
 * Lists the rule files of one folder in a two-column table and hands the path of the chosen one to
 * the delegate. loadRules fills the model and selects the first row; the selection signal then
 * sets the current path and the two buttons that depend on it, and loading and deleting work from
 * that path. A file picked through the open panel goes to the same delegate call without passing
 * through the table. The delegate is called while the sheet is still open; closing comes after it.
 */
#include "app/rules/RuleOpenWindowController.h"

#include "app/sheets/ListTable.h"

#include "engine/Constants.h"
#include "platform/Strings.h"
#include "rules/RuleFile.h"
#include "rules/RuleLibrary.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The name column's items carry the full path under this role, so a row keeps its path wherever a
// sort moves it.
constexpr int PathRole = Qt::UserRole + 1;
} // namespace

// The folder comes as a function and is called at each use, so a reload lists whatever folder it
// returns then. The prompter is held by reference and must outlive the sheet.
RuleOpenWindowController::RuleOpenWindowController(Prompter& prompter, std::function<QString()> folder,
                                                   OpenPanel openPanel, QWidget* parent)
    : QDialog(parent),
      m_prompter(prompter),
      m_folder(std::move(folder)),
      m_openPanel(std::move(openPanel)),
      m_view(new QTableView(this)),
      m_model(new QStandardItemModel(0, 2, this)),
      m_load(new QPushButton(zvText("RULEOPENLOAD"), this)),
      m_delete(new QPushButton(zvText("RULEOPENDELETE"), this))
{
    setObjectName(QStringLiteral("RuleOpenSheet"));
    setWindowTitle(Constants::getAppTitle(zvText("RULESETTINGSFILETITLE")));
    setWindowModality(Qt::WindowModal);
    resize(520, 360);

    m_model->setHorizontalHeaderLabels({zvText("RULEOPENCOLUMNNAME"), zvText("RULEOPENCOLUMNDATE")});
    // A header click sorts; without one the list stays newest first.
    ListTable::setUp(m_view, QStringLiteral("ruleListView"), m_model);
    m_view->setColumnWidth(0, 280);
    // A sort moves other files under the old row numbers. Clearing the selection also empties the
    // current path, so a row has to be picked again after a header click.
    connect(m_view->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] { m_view->clearSelection(); });
    // A view gets its selection model together with its model, so this connection has to follow
    // ListTable::setUp.
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RuleOpenWindowController::tableViewSelectionDidChange);
    connect(m_view, &QTableView::doubleClicked, this, &RuleOpenWindowController::loadRule);

    auto* fromDisk = new QPushButton(zvText("RULEOPENFROMDISK"), this);
    auto* cancel = new QPushButton(zvText("CANCEL"), this);
    m_load->setObjectName(QStringLiteral("loadRuleButton"));
    m_delete->setObjectName(QStringLiteral("deleteRuleButton"));
    fromDisk->setObjectName(QStringLiteral("loadRuleFromDiskButton"));
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Buttons in a dialog are auto-default, and the focused one would take the Enter key. With
    // that off, Enter goes to Load wherever the focus is.
    for (QPushButton* b : {m_load, m_delete, fromDisk, cancel})
        b->setAutoDefault(false);
    m_load->setDefault(true);
    connect(m_load, &QPushButton::clicked, this, &RuleOpenWindowController::loadRule);
    connect(m_delete, &QPushButton::clicked, this, &RuleOpenWindowController::deleteRule);
    connect(fromDisk, &QPushButton::clicked, this, &RuleOpenWindowController::loadRuleFromDisk);
    connect(cancel, &QPushButton::clicked, this, &RuleOpenWindowController::sheetClosed);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_delete);
    buttons->addWidget(fromDisk);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_load);
    layout->addLayout(buttons);
    m_load->setEnabled(false);
    m_delete->setEnabled(false);
}

void RuleOpenWindowController::reset()
{
    loadRules();
}

void RuleOpenWindowController::loadRules()
{
    // Done while the rows still exist, so that the selection signal empties the current path
    // before its row goes.
    m_view->clearSelection();
    m_model->removeRows(0, m_model->rowCount());
    m_load->setEnabled(false);
    m_delete->setEnabled(false);
    const QList<DocumentLibrary::Row> rows = RuleLibrary::list(defaultRuleFolderPath());
    for (const DocumentLibrary::Row& row : rows) {
        auto* name = new QStandardItem(row.name);
        name->setData(row.path, PathRole);
        m_model->appendRow({name, new QStandardItem(row.dateCreated)});
    }
    // The order the user chose by a header click holds while the sheet lives.
    const QHeaderView* header = m_view->horizontalHeader();
    // When the header reports no sort section, or one outside the two columns, the order
    // RuleLibrary::list returned is kept.
    if (header->sortIndicatorSection() >= 0 && header->sortIndicatorSection() < m_model->columnCount())
        m_model->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
    m_view->clearSelection();
    if (m_model->rowCount() > 0)
        selectRow(0);
}

QStringList RuleOpenWindowController::ruleNames() const
{
    QStringList names;
    for (int r = 0; r < m_model->rowCount(); ++r)
        names << m_model->item(r, 0)->text();
    return names;
}

// The index counts in the table's present order, so the same file has another one after a sort; -1
// means no selection.
int RuleOpenWindowController::selectedRow() const
{
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// An index out of range clears the selection, so deleteRule can pass on its result even when no
// rows are left.
void RuleOpenWindowController::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        m_view->clearSelection();
    else
        m_view->selectRow(row);
}

void RuleOpenWindowController::tableViewSelectionDidChange()
{
    const int row = selectedRow();
    m_load->setEnabled(row >= 0);
    m_delete->setEnabled(row >= 0);
    // Without a selection no stale path may be loaded or deleted.
    m_currRuleFilePath = row >= 0 ? m_model->item(row, 0)->data(PathRole).toString() : QString();
}

void RuleOpenWindowController::loadRule()
{
    if (m_currRuleFilePath.isEmpty())
        return;
    // The delegate takes a reference. The copy keeps its value if the selection, and with it the
    // current path, changes during the call.
    const QString path = m_currRuleFilePath;
    if (m_delegate)
        m_delegate->ruleFileSelected(this, path);
    sheetClosed();
}

void RuleOpenWindowController::loadRuleFromDisk()
{
    const QString title = zvText("CHOOSERULESETTINGSFILETITLE").arg(Constants::getAppTitle());
    // The extension is given in both cases for panels that match case-sensitively: an extension
    // xyz would give "(*.xyz *.XYZ)".
    const QString filter = QStringLiteral("%1 (*.%2 *.%3)")
                               .arg(zvText("RULEFILEFILTER"), RuleFile::Extension, RuleFile::Extension.toUpper());
    // A missing panel function counts as a cancelled panel: the sheet stays open and the delegate
    // hears nothing.
    const QString path = m_openPanel ? m_openPanel(this, title, defaultRuleFolderPath(), filter) : QString();
    if (path.isEmpty())
        return;
    if (m_delegate)
        m_delegate->ruleFileSelected(this, path);
    sheetClosed();
}

void RuleOpenWindowController::deleteRule()
{
    // Read before the reload, since loadRules selects row 0 and the deleted file's position would
    // be lost.
    const int row = selectedRow();
    if (RuleLibrary::deleteRule(m_currRuleFilePath, m_prompter) != DocumentLibrary::DeleteOutcome::Deleted)
        return;
    loadRules();
    // The file after the deleted one becomes the selection.
    selectRow(DocumentLibrary::selectionAfterDelete(row, m_model->rowCount()));
}

void RuleOpenWindowController::sheetClosed()
{
    // The base class is named on purpose: a plain reject() would run the override below, which
    // calls back here without end.
    QDialog::reject();
}

// Escape and the window's close button reach a dialog through reject, so they leave the same way
// as Cancel.
void RuleOpenWindowController::reject()
{
    sheetClosed();
}
