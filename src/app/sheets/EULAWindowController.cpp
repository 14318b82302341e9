/*
 * Shows the licence text from the application's resources and lets the user print it or save it as
 * a PDF. The constructor builds the widgets and then has awakeFromNib() fill them, so the text
 * view's document is ready before a button can be pressed. Printing and saving both take their
 * content from that document. Saving runs from the injected chooser to saveAsPdf(), which reports
 * its own failures through the prompter.
 */
#include "app/sheets/EULAWindowController.h"

#include "engine/Constants.h"
#include "platform/Prompter.h"
#include "platform/Strings.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include <memory>

namespace {

// A missing resource gives an empty string and a log line, so the dialog still opens, with no
// agreement text in it.
QString agreementText()
{
    QFile file(QStringLiteral(":/licence/EULA.html"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Error in awakeFromNib : the agreement text is missing");
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace

// The prompter is held by reference and must outlive the dialog; the chooser may be empty, which
// turns Save As into a no-op.
EULAWindowController::EULAWindowController(SaveChooser chooseSave, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_chooseSave(std::move(chooseSave)), m_prompter(prompter)
{
    setObjectName(QStringLiteral("EULA"));
    setWindowModality(Qt::WindowModal);
    headerLabel = new QLabel(this);
    descriptionTextView = new QTextBrowser(this);
    // A followed link would replace the browser's document, which is also what gets printed and
    // saved.
    descriptionTextView->setOpenLinks(false);
    printButton = new QPushButton(tr("Print..."), this);
    saveAsButton = new QPushButton(tr("Save As..."), this);
    closeButton = new QPushButton(tr("Close"), this);
    closeButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printButton);
    buttons->addWidget(saveAsButton);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headerLabel);
    layout->addWidget(descriptionTextView, 1);
    layout->addLayout(buttons);
    resize(560, 460);

    connect(printButton, &QPushButton::clicked, this, &EULAWindowController::printAction);
    connect(saveAsButton, &QPushButton::clicked, this, &EULAWindowController::saveAsAction);
    connect(closeButton, &QPushButton::clicked, this, &EULAWindowController::closeAction);
    // Must stay last: it writes to the label, the browser and the buttons created above.
    awakeFromNib();
}

void EULAWindowController::awakeFromNib()
{
    const QString title = Constants::getAppTitle();
    setWindowTitle(Constants::getAppTitle(QStringLiteral(" End-User License Agreement")));
    headerLabel->setText(QStringLiteral("%1 End-User License Agreement:").arg(title));
    // The title is text, not markup.
    descriptionTextView->setHtml(agreementText().replace(QStringLiteral("##APPTITLE##"), title.toHtmlEscaped()));
    closeButton->show();
    printButton->setToolTip(QStringLiteral("Click to print End-User License Agreement."));
    saveAsButton->setToolTip(QStringLiteral("Click to save End-User License Agreement."));
    closeButton->setToolTip(QStringLiteral("Click to close dialog."));
}

QString EULAWindowController::proposedFileName()
{
    return Constants::getAppTitle(QStringLiteral(" End-User License Agreement")) + QStringLiteral(".pdf");
}

void EULAWindowController::printAction()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        descriptionTextView->document()->print(&printer);
}

void EULAWindowController::saveAsAction()
{
    if (!m_chooseSave)
        return;
    const QString path
        = m_chooseSave(this, tr("Save End-User License Agreement"), proposedFileName(), tr("PDF documents (*.pdf)"));
    // An empty path means cancelled. The result of saveAsPdf() can be ignored here because it has
    // already told the user about a failure.
    if (!path.isEmpty())
        saveAsPdf(path);
}

// QSaveFile writes to a temporary file and replaces `path` only in commit(), so a failed save
// leaves an existing file there as it was.
bool EULAWindowController::saveAsPdf(const QString& path)
{
    QSaveFile file(path);
    QString reason;
    if (file.open(QIODevice::WriteOnly)) {
        {
            // The inner block destroys the writer before commit(), so nothing still holds the file
            // when it is put in place.
            QPdfWriter pdf(&file);
            pdf.setTitle(Constants::getAppTitle(QStringLiteral(" End-User License Agreement")));
            pdf.setPageSize(QPageSize(QPageSize::A4));
            // A4 is 210 x 297 mm, so 15 mm on each side leaves 180 x 267 mm for the text.
            pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
            // A copy, so that the pages' size does not reflow the text shown on screen.
            std::unique_ptr<QTextDocument> doc(descriptionTextView->document()->clone());
            doc->print(&pdf);
        }
        if (file.commit())
            return true;
    }
    // Reached when either open() or commit() failed; the file's error text covers both.
    reason = file.errorString();
    qWarning("Error in saveAsAction : %s", qPrintable(reason));
    // The two-argument arg() fills both places in one pass, so a "%2" inside the path is not taken
    // for a placeholder.
    m_prompter.alert(zvText("EULASAVEFAILEDTITLE"), zvText("EULASAVEFAILED").arg(path, reason),
                     Prompter::Style::Critical);
    return false;
}

void EULAWindowController::closeAction()
{
    accept();
}
