/*
 * Lets the user choose columns and writes the owner's file list to a text file, leaving the sheet
 * open afterwards. A click locks the sheet and starts a pause; exportNow() then checks that the
 * list is free, checks the columns, asks for a path, builds the text and writes it. The exits of
 * exportNow() go through one local function that unlocks the sheet and signals the end. The
 * exporting flag ties this together: while it is set, neither another click nor closing has an
 * effect.
 */
#include "app/sheets/ExportSheetController.h"

#include "engine/Constants.h"
#include "platform/Prompter.h"
#include "platform/Strings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// The prompter is held by reference and must outlive the sheet. The delegate's callbacks are
// tested before use except `files`, which has to be set for an export to get past the path
// question.
ExportSheetController::ExportSheetController(Prompter& prompter, Delegate delegate, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_delegate(std::move(delegate))
{
    setObjectName(QStringLiteral("ExportSheet"));
    setWindowTitle(zvText("EXPORTFILESTITLE"));
    setWindowModality(Qt::WindowModal);
    auto box = [this](const QString& name, const QString& title, bool on) {
        auto* c = new QCheckBox(title, this);
        c->setObjectName(name);
        c->setChecked(on);
        return c;
    };
    // The check boxes start from the defaults of ListExport::Options, so a changed default there
    // shows up here without an edit.
    const ListExport::Options defaults;
    m_isFilename = box(QStringLiteral("isFilename"), tr("File name"), defaults.isFilename);
    m_isNewFilename = box(QStringLiteral("isNewFilename"), tr("New name"), defaults.isNewFilename);
    m_isLocation = box(QStringLiteral("isLocation"), tr("Folder"), defaults.isLocation);
    m_isIncludeLocation
        = box(QStringLiteral("isIncludeLocation"), tr("Full paths in the name columns"), defaults.isIncludeLocation);
    m_addColumnNamesInHeader = box(QStringLiteral("addColumnNamesInHeader"), tr("Column names in a first line"),
                                   defaults.addColumnNamesInHeader);
    m_progressIndicator = new QProgressBar(this);
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressIndicator->setValue(0);
    auto* help = new QPushButton(tr("Help"), this);
    help->setObjectName(QStringLiteral("helpButton"));
    // Push buttons in a dialog are auto-default: with the focus they would take the Return key
    // from Export. Close is set the same way.
    help->setAutoDefault(false);
    m_exportButton = new QPushButton(tr("Export..."), this);
    m_exportButton->setObjectName(QStringLiteral("exportButton"));
    m_exportButton->setDefault(true);
    m_closeButton = new QPushButton(tr("Close"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* c : {m_isFilename, m_isNewFilename, m_isLocation, m_isIncludeLocation, m_addColumnNamesInHeader})
        layout->addWidget(c);
    layout->addWidget(m_progressIndicator);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(help);
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    buttons->addWidget(m_exportButton);
    layout->addLayout(buttons);
    connect(help, &QPushButton::clicked, this, &ExportSheetController::showHelp);
    connect(m_exportButton, &QPushButton::clicked, this, &ExportSheetController::exportClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &ExportSheetController::sheetClosed);
}

ListExport::Options ExportSheetController::options() const
{
    ListExport::Options o;
    o.isFilename = m_isFilename->isChecked();
    o.isNewFilename = m_isNewFilename->isChecked();
    o.isLocation = m_isLocation->isChecked();
    o.isIncludeLocation = m_isIncludeLocation->isChecked();
    o.addColumnNamesInHeader = m_addColumnNamesInHeader->isChecked();
    return o;
}

// The flag matters beyond the disabled buttons: Escape does not go through a button, and
// sheetClosed() tests the flag to refuse it.
void ExportSheetController::setExporting(bool on)
{
    m_isExporting = on;
    m_exportButton->setEnabled(!on);
    m_closeButton->setEnabled(!on);
}

void ExportSheetController::exportClicked()
{
    if (m_isExporting)
        return;
    setExporting(true);
    // With `this` as the context object, the call is dropped if the sheet is destroyed during the
    // pause.
    QTimer::singleShot(m_delayMs, this, &ExportSheetController::exportNow);
}

void ExportSheetController::exportNow()
{
    const QString title = zvText("EXPORTFILESTITLE");
    // A written file leaves the bar full; anything else empties it again.
    auto finish = [this](bool written = false) {
        // Unlock before emitting, so a receiver of exportFinished() finds isExporting() false and
        // may start another export or close the sheet.
        setExporting(false);
        m_progressIndicator->setValue(written ? m_progressIndicator->maximum() : 0);
        emit exportFinished();
    };
    // Tested here and not at the click, because a run may have begun during the pause. The export
    // then ends without a message.
    if (m_delegate.isExecuting && m_delegate.isExecuting()) {
        finish();
        return;
    }
    // One snapshot serves both the column check and the build, so the text is made from the same
    // choices that were checked.
    const ListExport::Options o = options();
    // Unusable column choices are refused before the user is asked for a file name.
    switch (ListExport::checkColumns(o)) {
    case ListExport::ColumnCheck::NoColumn:
        m_prompter.alert(title, zvText("EXPORTNOCOLUMN"), Prompter::Style::Critical);
        finish();
        return;
    case ListExport::ColumnCheck::LocationOnlyMerged:
        m_prompter.alert(title, zvText("EXPORTFILESFAILED"), Prompter::Style::Critical);
        finish();
        return;
    case ListExport::ColumnCheck::Ok:
        break;
    }
    // Without a saveFile callback the path is empty, which is handled just like a cancelled file
    // dialog.
    const QString path = m_delegate.saveFile
        ? m_delegate.saveFile(this, zvText("EXPORTFILELISTTITLE"), QStringLiteral("export.txt"),
                              tr("Text files (*.txt);;All files (*)"))
        : QString();
    if (path.isEmpty()) {
        finish();
        return;
    }
    const QList<FileSystemItemPtr>& files = m_delegate.files();
    // A range of 0 to 0 would turn the bar into a busy indicator, so an empty list gets 0 to 1 and
    // can still be shown as full.
    m_progressIndicator->setRange(0, std::max<int>(1, int(files.size())));
    m_progressIndicator->setValue(0);
    const ListExport::Output out = ListExport::build(files, o, [this](int done) {
        // Repainting for each item would slow a long list: counts 256 and 512 move the bar, 257 to
        // 511 do not. The line after the build fills in the rest.
        if (done % 256 == 0)
            m_progressIndicator->setValue(done);
    });
    m_progressIndicator->setValue(m_progressIndicator->maximum());
    QString error;
    const bool written = ListExport::write(path, out.text, &error);
    if (written) {
        QString message = zvText("EXPORTFILESEXPORTEDSUCCESS");
        // Items left out do not make the export a failure; their number is added to the success
        // message.
        if (!out.leftOut.isEmpty())
            message += QLatin1Char(' ') + zvText("EXPORTFILESLEFTOUT").arg(out.leftOut.size());
        m_prompter.alert(title, message, Prompter::Style::Informational);
    } else {
        m_prompter.alert(title, zvText("EXPORTFILESEXPORTEDFAILED").arg(error), Prompter::Style::Critical);
    }
    finish(written);
}

void ExportSheetController::sheetClosed()
{
    if (m_isExporting)
        return;
    if (m_delegate.didFinish)
        m_delegate.didFinish();
    // Cleared after the call, so closing the sheet again does not notify the owner a second time.
    m_delegate.didFinish = nullptr;
    done(QDialog::Accepted);
}

// Escape and the window's close box arrive here; sending them through sheetClosed() gives them the
// same lock and the same notification as the Close button.
void ExportSheetController::reject()
{
    sheetClosed();
}

void ExportSheetController::showHelp()
{
    Constants::showHelpPage(QStringLiteral("Export.html"));
}
