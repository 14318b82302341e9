#pragma once
// The end-user licence agreement viewer, a sheet on the main window: the text
// with the application's title filled in, printing, and saving as PDF.
#include <QDialog>
#include <functional>

class Prompter;
class QLabel;
class QPushButton;
class QTextBrowser;

class EULAWindowController : public QDialog {
    Q_OBJECT
public:
    // A file to write, "" when cancelled (title, proposed name, filter).
    using SaveChooser = std::function<QString(QWidget* parent, const QString& title, const QString& proposedName,
                                              const QString& filter)>;

    EULAWindowController(SaveChooser chooseSave, Prompter& prompter, QWidget* parent = nullptr);

    QLabel* headerLabel = nullptr;
    QTextBrowser* descriptionTextView = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* saveAsButton = nullptr;
    QPushButton* closeButton = nullptr;

    // The proposed file name of Save As.
    static QString proposedFileName();

    void printAction();
    void saveAsAction();
    // Writes the whole agreement as a PDF, atomically; a failure is reported.
    bool saveAsPdf(const QString& path);
    void closeAction();

private:
    void awakeFromNib();

    SaveChooser m_chooseSave;
    Prompter& m_prompter;
};
