#pragma once
// The Undo sheet: the rename logs of the log folder with their date and item
// count; open a log from anywhere, view one, delete one, and undo the chosen
// one. Undo runs on the main thread inside the action; its owner then moves
// the listed items it restored back to their old paths. The log is deleted
// afterwards, or kept with the entries that could not be restored. The log of
// a run that is still going is shown as in use and is neither undone nor
// deleted; a damaged log is not undone.
#include "engine/undo/UndoLogs.h"

#include <QDialog>
#include <functional>

class Prompter;
class QLabel;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTableView;

class UndoSheetController : public QDialog {
    Q_OBJECT
public:
    // What the sheet needs of its owner.
    struct Delegate {
        std::function<QString()> logFolder; // read anew at every listing
        std::function<QString()> appFolderLogs; // where the open panel starts
        std::function<void()> startTiming; // startTime now, endTime 0
        std::function<void(const QString&)> showTimeTaken; // the time-taken text of a label key's text
        std::function<QString(QWidget*, const QString& title, const QString& folder, const QString& filter)> openFile;
        std::function<void()> didFinish; // UndoSheetControllerDidFinish
        std::function<void(const UndoResult&)> didUndo; // after an undo that moved items back
    };

    UndoSheetController(Prompter& prompter, Delegate delegate, QWidget* parent = nullptr);

    // Actions of the sheet.
    void openLogFile();
    void viewLogFileContent();
    void deleteLogFile();
    void undoRenaming();
    void sheetClosed();
    void showHelp();

    void loadUserLogFiles();
    const QList<LogFileRow>& logFiles() const { return m_rows; }
    QString currLogFilePath() const { return m_currLogFilePath; }
    int totalFilesCanBeUndoFromLog() const { return m_totalFilesCanBeUndoFromLog; }
    bool isUndoing() const { return m_isUndoing; }
    QTableView* logFilesList() const { return m_table; }
    QString totalFilesInLogText() const;
    QString logTotalNosOfFilesText() const;
    void selectRow(int row);

protected:
    void reject() override;

private:
    void fillTable();
    void tableViewSelectionDidChange();
    void removeSelectedFileFromList(bool deleteFile);
    void setUndoing(bool undoing);
    bool refuseLogInUse(); // alerts when the current log is in use
    void showRefusal(LogRefusal refusal);
    int selectedRow() const; // index into m_rows, -1 when none

    Prompter& m_prompter;
    Delegate m_delegate;
    QList<LogFileRow> m_rows;
    QString m_currLogFilePath;
    int m_totalFilesCanBeUndoFromLog = 0;
    bool m_isUndoing = false;
    QTableView* m_table;
    QStandardItemModel* m_model;
    QLabel* m_logTotalNosOfFiles;
    QLabel* m_totalFilesInLog;
    QProgressBar* m_progressIndicator;
    QList<QPushButton*> m_buttons;
};
