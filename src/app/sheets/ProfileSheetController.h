#pragma once
// The profile sheet: the profiles of the profile folder (name and creation
// date, newest first unless a column header was clicked), and Load, Delete,
// Save under a typed name and Save As. The sheet stays open across saves and
// deletions and closes on Load or Cancel.
#include "rules/DocumentLibrary.h"

#include <QDialog>

class ProfileCommands;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

class ProfileSheetController : public QDialog {
    Q_OBJECT
public:
    ProfileSheetController(ProfileCommands& commands, QWidget* parent = nullptr);

    // Lists the profile folder anew.
    void reset() { loadProfiles(); }
    void loadProfiles();

    // Actions.
    void loadProfile();
    void deleteProfile();
    void saveProfile();
    void saveAsProfile();
    void showHelp();
    void sheetClosed();

    QString defaultProfileFolderPath() const;
    const QList<DocumentLibrary::Row>& profiles() const { return m_profiles; }
    QString currProfileFilePath() const { return m_currProfileFilePath; }
    QString newProfileName() const;
    void setNewProfileName(const QString& name);
    // Selects the row of `profiles()` at `row` (-1: none).
    void selectRow(int row);
    int selectedRow() const;
    QTableView* profileListView() const { return m_table; }

protected:
    void reject() override;

private:
    void fillTable();
    // Selects a row as the table shows it (sorted); nothing when out of range.
    void selectViewRow(int viewRow);
    void tableViewSelectionDidChange();
    void controlTextDidChange(const QString& text);
    void setSaveButtonsEnabled(bool enabled);
    void afterSave();

    ProfileCommands& m_commands;
    QList<DocumentLibrary::Row> m_profiles;
    QString m_currProfileFilePath;
    QTableView* m_table;
    QStandardItemModel* m_model;
    QLineEdit* m_newProfileNameTextField;
    QPushButton* m_loadProfileButton;
    QPushButton* m_deleteProfileButton;
    QPushButton* m_saveProfileButton;
    QPushButton* m_saveAsProfileButton;
};
