/*
 * Fills a sortable table with the profiles that ProfileLibrary lists and runs the load, delete and
 * save actions on them. m_profiles keeps the listed order while the table may show another, so
 * each name cell carries its index in m_profiles and rows are found through that index. A
 * selection change ends in tableViewSelectionDidChange, which sets m_currProfileFilePath, the path
 * that Load and Delete work on. A deletion or a save into the profile folder lists the folder
 * again and rebuilds the table. The constructor leaves the table empty, so loadProfiles has to be
 * called before profiles show.
 */
#include "app/sheets/ProfileSheetController.h"

#include "app/FilePanels.h"
#include "app/ProfileCommands.h"
#include "app/sheets/ListTable.h"
#include "app/sheets/PreferencesSheetController.h"
#include "engine/Constants.h"
#include "platform/Prompter.h"
#include "platform/Strings.h"
#include "rules/ProfileSession.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
enum Column { ColName = 0, ColDate = 1 };
// Holds a row's index in m_profiles on its name cell; one above Qt::UserRole, which the header
// items use for their column keys.
constexpr int RowIndexRole = Qt::UserRole + 1;
} // namespace

ProfileSheetController::ProfileSheetController(ProfileCommands& commands, QWidget* parent)
    : QDialog(parent),
      m_commands(commands),
      m_table(new QTableView(this)),
      m_model(new QStandardItemModel(0, 2, this)),
      m_newProfileNameTextField(new QLineEdit(this))
{
    setObjectName(QStringLiteral("ProfileSheet"));
    setWindowTitle(zvText("PROFILETITLE"));
    setWindowModality(Qt::WindowModal);
    resize(560, 400);

    m_model->setHorizontalHeaderLabels({tr("Profile"), tr("Date Created")});
    m_model->horizontalHeaderItem(ColName)->setData(QStringLiteral("profileName"), Qt::UserRole);
    m_model->horizontalHeaderItem(ColDate)->setData(QStringLiteral("dateCreated"), Qt::UserRole);
    ListTable::setUp(m_table, QStringLiteral("profileListView"), m_model);
    m_table->setColumnWidth(ColName, 300);
    m_newProfileNameTextField->setObjectName(QStringLiteral("newProfileNameTextField"));
    m_newProfileNameTextField->setPlaceholderText(tr("Name of a new profile"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(tr("Save the current settings as:"), this));
    nameRow->addWidget(m_newProfileNameTextField, 1);
    layout->addLayout(nameRow);
    auto* buttons = new QHBoxLayout;
    // In a dialog, Return in a line edit also presses an auto-default button. With that turned off
    // for every button here, Return in the name field reaches only the returnPressed handler
    // below.
    auto add = [&](const QString& name, const QString& title, void (ProfileSheetController::*action)()) {
        auto* b = new QPushButton(title, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    buttons->addWidget(add(QStringLiteral("helpButton"), tr("Help"), &ProfileSheetController::showHelp));
    m_loadProfileButton = add(QStringLiteral("loadProfileButton"), tr("Load"), &ProfileSheetController::loadProfile);
    m_deleteProfileButton
        = add(QStringLiteral("deleteProfileButton"), tr("Delete"), &ProfileSheetController::deleteProfile);
    m_saveProfileButton = add(QStringLiteral("saveProfileButton"), tr("Save"), &ProfileSheetController::saveProfile);
    m_saveAsProfileButton
        = add(QStringLiteral("saveAsProfileButton"), tr("Save As..."), &ProfileSheetController::saveAsProfile);
    buttons->addWidget(m_loadProfileButton);
    buttons->addWidget(m_deleteProfileButton);
    buttons->addStretch(1);
    buttons->addWidget(m_saveProfileButton);
    buttons->addWidget(m_saveAsProfileButton);
    buttons->addWidget(add(QStringLiteral("cancelButton"), tr("Cancel"), &ProfileSheetController::sheetClosed));
    layout->addLayout(buttons);

    // Needs the selection model that the table gets along with its model, so this comes after
    // ListTable::setUp. Another model set later would bring a new selection model without this
    // connection.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ProfileSheetController::tableViewSelectionDidChange);
    connect(m_newProfileNameTextField, &QLineEdit::textChanged, this, &ProfileSheetController::controlTextDidChange);
    // Return in the name field saves under that name, as the Save button does.
    connect(m_newProfileNameTextField, &QLineEdit::returnPressed, this, [this] {
        if (m_saveProfileButton->isEnabled())
            m_saveProfileButton->click();
    });
    // No text or selection change has been signalled yet, so the starting state is set by hand.
    m_loadProfileButton->setEnabled(false);
    m_deleteProfileButton->setEnabled(false);
    setSaveButtonsEnabled(false);
}

QString ProfileSheetController::defaultProfileFolderPath() const
{
    return m_commands.defaultProfileFolderPath();
}

QString ProfileSheetController::newProfileName() const
{
    return m_newProfileNameTextField->text();
}

void ProfileSheetController::setNewProfileName(const QString& name)
{
    m_newProfileNameTextField->setText(name);
}

// Selects the top row as the table shows it, which after sorting need not be m_profiles[0]. With
// no profiles nothing is selected and Load and Delete stay disabled.
void ProfileSheetController::loadProfiles()
{
    m_profiles = ProfileLibrary::list(defaultProfileFolderPath());
    fillTable();
    selectViewRow(0);
}

void ProfileSheetController::fillTable()
{
    // m_profiles is already the new list while the cells still hold indices into the old one.
    // Without the block, removing the selected row would run tableViewSelectionDidChange on that
    // mix.
    const QSignalBlocker block(m_table->selectionModel());
    // A column the user sorted by keeps its order; otherwise newest first.
    const QHeaderView* header = m_table->horizontalHeader();
    const int sortColumn = header->sortIndicatorSection();
    const Qt::SortOrder order = header->sortIndicatorOrder();
    m_table->setSortingEnabled(false);
    m_model->removeRows(0, m_model->rowCount());
    for (int i = 0; i < m_profiles.size(); ++i) {
        auto* name = new QStandardItem(m_profiles[i].name);
        name->setData(i, RowIndexRole);
        m_model->appendRow({name, new QStandardItem(m_profiles[i].dateCreated)});
    }
    if (sortColumn >= 0 && sortColumn < m_model->columnCount())
        m_model->sort(sortColumn, order);
    m_table->setSortingEnabled(true);
    m_table->clearSelection();
    // With signals blocked the selection handler does not run, and it never clears the path
    // anyway, so the path and the two buttons are reset here.
    m_currProfileFilePath.clear();
    m_loadProfileButton->setEnabled(false);
    m_deleteProfileButton->setEnabled(false);
}

// Returns an index into m_profiles, not a table row. With profiles A, B, C sorted by name
// descending, the top table row is C and the result is 2.
int ProfileSheetController::selectedRow() const
{
    const QModelIndexList sel = m_table->selectionModel()->selectedRows(ColName);
    return sel.isEmpty() ? -1 : sel.first().data(RowIndexRole).toInt();
}

// Takes an index into m_profiles and searches the cells for it, since sorting may have moved the
// row. The handler is also called directly, for the case that the selection does not change and no
// signal comes; running it twice gives the same result.
void ProfileSheetController::selectRow(int row)
{
    if (row < 0 || row >= m_profiles.size()) {
        m_table->clearSelection();
        tableViewSelectionDidChange();
        return;
    }
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->item(r, ColName)->data(RowIndexRole).toInt() == row) {
            m_table->selectRow(r);
            break;
        }
    }
    tableViewSelectionDidChange();
}

// Out of range, the present selection stays; deleteProfile relies on this.
void ProfileSheetController::selectViewRow(int viewRow)
{
    if (viewRow >= 0 && viewRow < m_model->rowCount())
        m_table->selectRow(viewRow);
    tableViewSelectionDidChange();
}

// Deselecting disables both buttons but leaves m_currProfileFilePath as it was; fillTable is what
// empties it.
void ProfileSheetController::tableViewSelectionDidChange()
{
    const int row = selectedRow();
    const bool selected = row >= 0 && row < m_profiles.size();
    m_loadProfileButton->setEnabled(selected);
    m_deleteProfileButton->setEnabled(selected);
    if (selected)
        m_currProfileFilePath = m_profiles[row].path;
}

void ProfileSheetController::controlTextDidChange(const QString& text)
{
    setSaveButtonsEnabled(!text.isEmpty());
}

void ProfileSheetController::setSaveButtonsEnabled(bool enabled)
{
    m_saveProfileButton->setEnabled(enabled);
    m_saveAsProfileButton->setEnabled(enabled);
}

void ProfileSheetController::loadProfile()
{
    const ProfileCommands::Context& app = m_commands.context();
    if (m_currProfileFilePath.isEmpty()) {
        app.prompter.alert(zvText("PROFILETITLE"), zvText("PROFILESELECT"), Prompter::Style::Warning);
        return;
    }
    m_commands.loadProfileFromSheet(m_currProfileFilePath);
    sheetClosed();
}

// Notes the table row before deleting, because loadProfiles rebuilds the table and selects row 0.
// After deleting row 2 of 5, row 2 is selected again, now the profile that followed. After
// deleting row 4 of 5 only rows 0 to 3 remain, so row 0 stays selected. Any outcome but Deleted
// leaves the table untouched.
void ProfileSheetController::deleteProfile()
{
    const ProfileCommands::Context& app = m_commands.context();
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    const int removedRow = selected.isEmpty() ? -1 : selected.first().row();
    const auto outcome = ProfileLibrary::deleteProfile(app.profiles(), m_currProfileFilePath, app.prompter);
    if (outcome != DocumentLibrary::DeleteOutcome::Deleted)
        return;
    loadProfiles();
    selectViewRow(removedRow); // the same place in the table, when it is still a row
    // No profile is current after a deletion.
    app.updateWindowTitle();
}

void ProfileSheetController::afterSave()
{
    m_newProfileNameTextField->clear();
    setSaveButtonsEnabled(false);
}

// DocumentLibrary::saveUnderName gets the folder, the typed name and the extension, and the
// callback passes the writing on to ProfileCommands. When a name is needed the focus returns to
// the field; on other outcomes short of Saved the typed name stays for another try.
void ProfileSheetController::saveProfile()
{
    const ProfileCommands::Context& app = m_commands.context();
    m_newProfileNameTextField->clearFocus();
    QString saved;
    const auto write = [this](const QString& path, QString* error) { return m_commands.saveNewProfile(path, error); };
    const auto outcome
        = DocumentLibrary::saveUnderName(defaultProfileFolderPath(), newProfileName(), ProfileFile::Extension,
                                         ProfileLibrary::messages(), app.prompter, write, &saved);
    if (outcome == DocumentLibrary::SaveOutcome::NeedsName) {
        m_newProfileNameTextField->setFocus();
        return;
    }
    if (outcome != DocumentLibrary::SaveOutcome::Saved)
        return;
    loadProfiles();
    // The whole file name with its extension is compared, so the listed names must have the same
    // form. Without a match the top row chosen by loadProfiles stays selected.
    const QString name = QFileInfo(saved).fileName();
    for (int i = 0; i < m_profiles.size(); ++i) {
        if (m_profiles[i].name == name)
            selectRow(i);
    }
    afterSave();
}

void ProfileSheetController::saveAsProfile()
{
    const ProfileCommands::Context& app = m_commands.context();
    m_newProfileNameTextField->clearFocus();
    if (newProfileName().isEmpty()) {
        app.prompter.alert(zvText("PROFILETITLE"), zvText("PROFILEENTERNEWNAME"), Prompter::Style::Warning);
        m_newProfileNameTextField->setFocus();
        return;
    }
    // A cancelled panel is noticed only after the extension step, so withProfileExtension has to
    // return an empty path for an empty one.
    const QString path = ProfileCommands::withProfileExtension(
        app.panels.saveFile(this, zvText("SAVEASPROFILETITLE"), newProfileName(), ProfileCommands::fileFilter()));
    if (path.isEmpty())
        return;
    bool reload = false;
    const auto write = [this](const QString& p, QString* error) { return m_commands.saveNewProfile(p, error); };
    const auto outcome = DocumentLibrary::saveToPath(path, true, ProfileLibrary::messages(), app.prompter, write);
    if (outcome != DocumentLibrary::SaveOutcome::Saved)
        return;
    // The table lists the profile folder only, so a profile saved elsewhere changes nothing in it.
    // The name field is cleared in both cases.
    reload = DocumentLibrary::isInFolder(path, defaultProfileFolderPath());
    if (reload)
        loadProfiles();
    afterSave();
}

void ProfileSheetController::showHelp()
{
    Constants::showHelpPage(QStringLiteral("Profile.html"));
}

// Calls the base class's reject by name: a plain reject() would reach the override below, which
// calls this method again without end. The dialog result is therefore Rejected after Load as well.
void ProfileSheetController::sheetClosed()
{
    hide();
    QDialog::reject();
}

// Escape and the window's close button arrive here and so take the same way as Cancel.
void ProfileSheetController::reject()
{
    sheetClosed();
}
