#pragma once
// The export sheet: which columns to write (file name, new name, folder),
// whether the folder is merged into the names, whether a header comes first;
// Export writes the list as a tab-separated text file and the sheet stays
// open for another export until it is closed.
#include "engine/FileSystemItem.h"
#include "engine/ListExport.h"

#include <QDialog>
#include <QList>
#include <functional>

class Prompter;
class QCheckBox;
class QProgressBar;
class QPushButton;

class ExportSheetController : public QDialog {
    Q_OBJECT
public:
    struct Delegate {
        std::function<const QList<FileSystemItemPtr>&()> files;
        std::function<bool()> isExecuting; // exporting reads the list: refused while a run works on it
        std::function<QString(QWidget*, const QString& title, const QString& proposedName, const QString& filter)>
            saveFile;
        std::function<void()> didFinish; // ExportSheetControllerDidFinish
    };

    ExportSheetController(Prompter& prompter, Delegate delegate, QWidget* parent = nullptr);

    ListExport::Options options() const;
    bool isExporting() const { return m_isExporting; }
    // The pause between the Export button and the export (1 s).
    void setExportDelayMs(int ms) { m_delayMs = ms; }

    // Actions.
    void exportClicked(); // the Export button: the export runs after the pause
    void exportNow(); // the export itself
    void sheetClosed();
    void showHelp();

signals:
    void exportFinished();

protected:
    void reject() override;

private:
    void setExporting(bool on);

    Prompter& m_prompter;
    Delegate m_delegate;
    QCheckBox* m_isFilename;
    QCheckBox* m_isNewFilename;
    QCheckBox* m_isLocation;
    QCheckBox* m_isIncludeLocation;
    QCheckBox* m_addColumnNamesInHeader;
    QProgressBar* m_progressIndicator;
    QPushButton* m_exportButton;
    QPushButton* m_closeButton;
    bool m_isExporting = false;
    int m_delayMs = 1000;
};
