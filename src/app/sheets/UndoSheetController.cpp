/*
 * Lists the rename logs of a folder, lets one be viewed, deleted or undone, and accepts a log file
 * from elsewhere through the Open panel. The actions work on m_currLogFilePath and
 * m_totalFilesCanBeUndoFromLog, which a table selection or openLogFile sets, and not on the
 * selection itself. m_rows keeps the order in which UndoLogs returned the logs; each name cell
 * stores its index there, since the table can be sorted differently. Undo checks the log, runs
 * UndoLogs::undoRenaming, reports the result, and then either lists the folder again or removes
 * the row.
 */
#include "app/sheets/UndoSheetController.h"

#include "app/DisplayText.h"
#include "app/sheets/ListTable.h"
#include "engine/Constants.h"
#include "platform/Prompter.h"
#include "platform/Strings.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// ColCount is the column of the item counts, not the number of columns, which is three.
enum Column { ColName = 0, ColDate = 1, ColCount = 2 };
constexpr int RowIndexRole = Qt::UserRole + 1;
} // namespace

// Loads the logs as its last step, so the delegate's logFolder is already called during
// construction and must be ready by then. The delegate's callbacks may be unset; each is tested
// before it is called.
UndoSheetController::UndoSheetController(Prompter& prompter, Delegate delegate, QWidget* parent)
    : QDialog(parent),
      m_prompter(prompter),
      m_delegate(std::move(delegate)),
      m_table(new QTableView(this)),
      m_model(new QStandardItemModel(0, 3, this)),
      m_logTotalNosOfFiles(new QLabel(this)),
      m_totalFilesInLog(new QLabel(this)),
      m_progressIndicator(new QProgressBar(this))
{
    setObjectName(QStringLiteral("UndoSheet"));
    setWindowTitle(zvText("UNDOFILESFOLDERSTITLE"));
    setWindowModality(Qt::WindowModal);
    resize(640, 420);

    m_model->setHorizontalHeaderLabels({tr("Log"), tr("Date"), tr("Items")});
    ListTable::setUp(m_table, QStringLiteral("logFilesList"), m_model);
    m_table->setColumnWidth(ColName, 300);
    m_table->setColumnWidth(ColDate, 190);
    m_logTotalNosOfFiles->setObjectName(QStringLiteral("logTotalNosOfFiles"));
    m_totalFilesInLog->setObjectName(QStringLiteral("totalFilesInLog"));
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setRange(0, 1);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setMaximumWidth(120);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    auto* labels = new QHBoxLayout;
    labels->addWidget(m_logTotalNosOfFiles);
    labels->addStretch(1);
    labels->addWidget(m_totalFilesInLog);
    labels->addWidget(m_progressIndicator);
    layout->addLayout(labels);
    auto* buttons = new QHBoxLayout;
    // Every button also goes into m_buttons, the list that setUndoing disables and enables. A
    // button made without this helper would stay clickable during an undo.
    auto add = [&](const QString& name, const QString& title, void (UndoSheetController::*action)()) {
        auto* b = new QPushButton(title, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        m_buttons.append(b);
        return b;
    };
    buttons->addWidget(add(QStringLiteral("helpButton"), tr("Help"), &UndoSheetController::showHelp));
    buttons->addWidget(add(QStringLiteral("openLogFileButton"), tr("Open..."), &UndoSheetController::openLogFile));
    buttons->addWidget(add(QStringLiteral("viewLogFileButton"), tr("View"), &UndoSheetController::viewLogFileContent));
    buttons->addWidget(add(QStringLiteral("deleteLogFileButton"), tr("Delete"), &UndoSheetController::deleteLogFile));
    buttons->addStretch(1);
    buttons->addWidget(add(QStringLiteral("undoRenamingButton"), tr("Undo"), &UndoSheetController::undoRenaming));
    buttons->addWidget(add(QStringLiteral("closeButton"), tr("Close"), &UndoSheetController::sheetClosed));
    layout->addLayout(buttons);

    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &UndoSheetController::tableViewSelectionDidChange);
    // The row the table shows as current (it takes one when it gets the focus)
    // is the chosen log: a highlighted row is never one that Undo does not see.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && !m_table->selectionModel()->isRowSelected(current.row()))
                    m_table->selectRow(current.row());
            });
    loadUserLogFiles();
}

// Leaves m_currLogFilePath and its count alone, so a caller that wants no current log after
// reloading clears them itself, as undoRenaming does.
void UndoSheetController::loadUserLogFiles()
{
    m_rows = UndoLogs::loadUserLogFiles(m_delegate.logFolder ? m_delegate.logFolder() : QString());
    fillTable();
}

void UndoSheetController::fillTable()
{
    // Keeps the removal of old rows from reaching tableViewSelectionDidChange, which would look up
    // old cell indices in the new m_rows and could make a wrong log current.
    const QSignalBlocker block(m_table->selectionModel());
    m_table->setSortingEnabled(false);
    m_model->removeRows(0, m_model->rowCount());
    for (int i = 0; i < m_rows.size(); ++i) {
        const LogFileRow& r = m_rows[i];
        auto* name = new QStandardItem(r.logFileName);
        name->setData(i, RowIndexRole);
        auto* date = new QStandardItem(r.dateCreated);
        auto* count = new QStandardItem;
        // Set as a number rather than as text so that the column sorts by value: 9 comes before
        // 10, while as text "10" would come before "9".
        count->setData(r.filesCount, Qt::DisplayRole);
        if (r.inUse) {
            // The log of a run that is still going: shown, but set apart.
            for (QStandardItem* cell : {name, date, count}) {
                QFont font = cell->font();
                font.setItalic(true);
                cell->setFont(font);
                cell->setToolTip(zvText("LOGINUSEROW"));
            }
        }
        m_model->appendRow({name, date, count});
    }
    // Turning sorting on makes the table sort at once by the header's current column and order.
    m_table->setSortingEnabled(true);
    // The labels follow the list, not the table's questions about it.
    m_logTotalNosOfFiles->setText(DisplayText::countText("TOTALLOGFILES", m_rows.size()));
    m_totalFilesInLog->setText(DisplayText::countText("TOTALNOSRENAMEDITEMSFOUND", 0));
}

// Returns the index in m_rows stored on the name cell, or -1 when no row is selected; after
// sorting it can differ from the table row.
int UndoSheetController::selectedRow() const
{
    const QModelIndexList sel = m_table->selectionModel()->selectedRows(ColName);
    if (sel.isEmpty())
        return -1;
    return sel.first().data(RowIndexRole).toInt();
}

// Takes an index into m_rows. The resulting selection signal makes that log current; an index that
// no cell holds leaves the selection as it is.
void UndoSheetController::selectRow(int row)
{
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->item(r, ColName)->data(RowIndexRole).toInt() == row) {
            m_table->selectRow(r);
            return;
        }
    }
}

void UndoSheetController::tableViewSelectionDidChange()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_rows.size())
        return; // deselecting keeps the current log
    const LogFileRow& r = m_rows[row];
    m_currLogFilePath = r.path;
    m_totalFilesCanBeUndoFromLog = r.filesCount;
    m_totalFilesInLog->setText(r.inUse ? zvText("LOGINUSEROW")
                                       : DisplayText::countText("TOTALNOSRENAMEDITEMSFOUND", r.filesCount));
}

// Asks UndoLogs afresh instead of using the row's inUse, which dates from the last listing and
// does not exist for a file opened from elsewhere.
bool UndoSheetController::refuseLogInUse()
{
    if (!UndoLogs::isInUse(m_currLogFilePath))
        return false;
    m_prompter.alert(zvText("UNDOFILESFOLDERSTITLE"), zvText("LOGINUSE"));
    return true;
}

QString UndoSheetController::totalFilesInLogText() const
{
    return m_totalFilesInLog->text();
}

QString UndoSheetController::logTotalNosOfFilesText() const
{
    return m_logTotalNosOfFiles->text();
}

void UndoSheetController::setUndoing(bool undoing)
{
    m_isUndoing = undoing;
    // A range of 0 to 0 makes a QProgressBar show its busy state; 0 to 1 brings back the plain
    // bar.
    m_progressIndicator->setRange(0, undoing ? 0 : 1);
    for (QPushButton* b : m_buttons)
        b->setEnabled(!undoing);
    m_table->setEnabled(!undoing);
    // Paints at once, because the caller goes straight on to the work and an ordinary update would
    // wait for the event loop.
    repaint();
}

void UndoSheetController::openLogFile()
{
    const QString folder = m_delegate.appFolderLogs ? m_delegate.appFolderLogs() : QString();
    const QString title = zvText("SELECTLOGFILETITLE").arg(Constants::getAppTitle());
    const QString path
        = m_delegate.openFile ? m_delegate.openFile(this, title, folder, tr("Rename logs (*.xml *.XML)")) : QString();
    if (path.isEmpty())
        return;
    m_currLogFilePath = path;
    // This emits selectionChanged with no row selected. tableViewSelectionDidChange then returns
    // early, so the path set just above survives; the currentRowChanged handler ignores the
    // invalid index.
    m_table->selectionModel()->clear(); // no row stays highlighted either
    setUndoing(true);
    m_totalFilesInLog->setText(zvText("CHECKINGLOGFILE"));
    m_totalFilesInLog->repaint();
    m_totalFilesCanBeUndoFromLog = UndoLogs::verifyLogFile(path);
    setUndoing(false);
    m_totalFilesInLog->setText(DisplayText::countText("TOTALNOSRENAMEDITEMSFOUND", m_totalFilesCanBeUndoFromLog));
    // A count of zero or less from verifyLogFile is treated as no usable log. With the path
    // emptied, View, Delete and Undo answer that no log is chosen.
    if (m_totalFilesCanBeUndoFromLog <= 0) {
        m_prompter.alert(zvText("UNDOFILESFOLDERSTITLE"), zvText("UNDOFILESFOLDERSINVALIDFILE"));
        // The file can no longer be taken for a log.
        m_currLogFilePath.clear();
        m_totalFilesCanBeUndoFromLog = 0;
    }
}

// The text is a snapshot read before the window opens, so a log still being written can be viewed
// too. open() returns at once; the window is a child of the sheet and deletes itself when closed.
void UndoSheetController::viewLogFileContent()
{
    if (m_currLogFilePath.isEmpty()) {
        m_prompter.alert(zvText("VIEWLOGFILETITLE"), zvText("VIEWLOGFILETITLEMESSAGE"));
        return;
    }
    // Shown here as text: a desktop often has no application for XML, and
    // opening one then fails with no more than a line on the terminal.
    QFile file(m_currLogFilePath);
    if (!file.open(QIODevice::ReadOnly)) {
        m_prompter.alert(zvText("VIEWLOGFILETITLE"), zvText("VIEWLOGFILEUNREADABLE").arg(file.errorString()));
        return;
    }
    const QString text = QString::fromUtf8(file.readAll());
    auto* view = new QDialog(this);
    view->setObjectName(QStringLiteral("logTextWindow"));
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowModality(Qt::WindowModal);
    view->setWindowTitle(QFileInfo(m_currLogFilePath).fileName());
    auto* edit = new QPlainTextEdit(view);
    edit->setObjectName(QStringLiteral("logText"));
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setPlainText(text);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, view);
    connect(close, &QDialogButtonBox::rejected, view, &QDialog::reject);
    auto* layout = new QVBoxLayout(view);
    layout->addWidget(edit, 1);
    layout->addWidget(close);
    view->resize(720, 480);
    view->open();
}

// The in-use check comes before the question, so the user is never asked to confirm a deletion
// that would then be refused.
void UndoSheetController::deleteLogFile()
{
    if (m_currLogFilePath.isEmpty()) {
        m_prompter.alert(zvText("UNDOFILESFOLDERSTITLE"), zvText("UNDOFILESFOLDERSNOLOGSELECTED"));
        return;
    }
    if (refuseLogInUse())
        return;
    if (m_prompter.confirm(zvText("UNDOFILESFOLDERSTITLE"), zvText("UNDOFILESFOLDERSDELETECONFIRM"), zvText("YES"),
                           zvText("NO")))
        removeSelectedFileFromList(true);
}

// Removes the current log from the list, and from the disk if deleteFile is set; undoRenaming
// passes false when the undo has already deleted the file. A log opened from elsewhere has no row
// in m_rows, so for it the work ends after the deletion and the reset of the current log.
void UndoSheetController::removeSelectedFileFromList(bool deleteFile)
{
    if (deleteFile)
        UndoLogs::deleteLog(m_currLogFilePath); // a failure is logged; the row still goes
    const QString removedPath = m_currLogFilePath;
    m_currLogFilePath.clear();
    m_totalFilesCanBeUndoFromLog = 0;
    int removedAt = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].path == removedPath) {
            removedAt = i;
            break;
        }
    }
    if (removedAt < 0)
        return;
    // The table's order may differ from the list's: find the removed row's
    // place in the table, then select what stands there afterwards.
    int tableRow = -1;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->item(r, ColName)->data(RowIndexRole).toInt() == removedAt)
            tableRow = r;
    }
    // The table row had to be found before this point, since fillTable numbers the cells anew from
    // the shortened list.
    m_rows.removeAt(removedAt);
    const int sortColumn = m_table->horizontalHeader()->sortIndicatorSection();
    const Qt::SortOrder order = m_table->horizontalHeader()->sortIndicatorOrder();
    fillTable();
    if (sortColumn >= 0)
        m_model->sort(sortColumn, order);
    if (m_model->rowCount() == 0)
        return;
    // With A, B, C shown in descending order as C, B, A, removing B (table row 1) leaves C, A and
    // selects row 1, A. Removing A (table row 2) leaves two rows, so min(2, 1) selects row 1, B.
    // The selection signal makes that log the current one.
    const int next = std::min(tableRow, m_model->rowCount() - 1);
    m_table->selectRow(std::max(next, 0));
}

void UndoSheetController::undoRenaming()
{
    if (m_currLogFilePath.isEmpty()) {
        m_prompter.alert(zvText("UNDOFILESFOLDERSTITLE"), zvText("UNDOFILESFOLDERSNOLOGSELECTED"));
        return;
    }
    // A log that a running run still writes, a damaged one, or another
    // document under a log's name stays as it is.
    const LogRefusal refusal = UndoLogs::refusalFor(m_currLogFilePath);
    if (refusal != LogRefusal::None) {
        showRefusal(refusal);
        return;
    }
    if (m_totalFilesCanBeUndoFromLog <= 0) {
        // A run that renamed nothing: its log goes without a word.
        removeSelectedFileFromList(true);
        return;
    }
    // Set before setUndoing, whose repaint then shows it; openLogFile sets its text afterwards and
    // has to repaint the label itself.
    m_totalFilesInLog->setText(zvText("UNDOINGITEMS"));
    setUndoing(true);
    if (m_delegate.startTiming)
        m_delegate.startTiming();
    const UndoResult result = UndoLogs::undoRenaming(m_currLogFilePath);
    setUndoing(false);
    // The undo can refuse the log as well, even though refusalFor accepted it a moment ago. The
    // label goes back to the item count and the log stays current.
    if (result.refusal != LogRefusal::None) {
        m_totalFilesInLog->setText(DisplayText::countText("TOTALNOSRENAMEDITEMSFOUND", m_totalFilesCanBeUndoFromLog));
        showRefusal(result.refusal);
        return;
    }
    if (m_delegate.didUndo && !result.moves.isEmpty())
        m_delegate.didUndo(result);
    m_totalFilesInLog->setText(DisplayText::countText("ITEMSRESTORED", result.restored));
    // Called before the alert opens, so the time the user takes to read the message comes after
    // it.
    if (m_delegate.showTimeTaken)
        m_delegate.showTimeTaken(zvText("UNDOINGTIME"));
    m_prompter.alert(zvText("UNDOFILESFOLDERSTITLE"),
                     zvText("UNDOTOTALNOSITEMSFOUND").arg(result.entriesRead)
                         + zvText("UNDOTOTALNOSITEMSRENAMED").arg(result.restored)
                         + zvText("UNDOTOTALNOSITEMDOESNOTEXISTS").arg(result.notRestored),
                     Prompter::Style::Informational);
    if (result.logKept) {
        // The entries that could not be restored stay in the log: list it again.
        const QString kept = m_currLogFilePath;
        loadUserLogFiles();
        // The path and count from before the undo are dropped first; selectRow then sets both from
        // the fresh row. If the kept log is not in the listed folder, no log is current
        // afterwards.
        m_currLogFilePath.clear();
        m_totalFilesCanBeUndoFromLog = 0;
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].path == kept)
                selectRow(i);
        }
        return;
    }
    removeSelectedFileFromList(!result.logDeleted);
}

// Everything other than InUse and Damaged gets the text for an invalid file, so callers must rule
// out None first, as undoRenaming does.
void UndoSheetController::showRefusal(LogRefusal refusal)
{
    const char* key = refusal == LogRefusal::InUse ? "LOGINUSE"
        : refusal == LogRefusal::Damaged           ? "LOGDAMAGED"
                                                   : "UNDOFILESFOLDERSINVALIDFILE";
    m_prompter.alert(zvText("UNDOFILESFOLDERSTITLE"), zvText(key));
}

// didFinish runs while this object is still needed for the two steps after it, so it must not
// delete the sheet directly. Emptying the delegate keeps a second close from reporting again, but
// also drops logFolder, so a closed sheet cannot list its logs again. done() is used because
// reject() leads back here.
void UndoSheetController::sheetClosed()
{
    if (m_delegate.didFinish)
        m_delegate.didFinish();
    m_delegate = {};
    done(QDialog::Accepted);
}

// Escape and the window's close button also report didFinish this way, and the dialog result is
// Accepted for them too.
void UndoSheetController::reject()
{
    sheetClosed();
}

void UndoSheetController::showHelp()
{
    Constants::showHelpPage(QStringLiteral("Undo.html"));
}
