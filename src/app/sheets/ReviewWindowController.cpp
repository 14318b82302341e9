/*
 * Shows the review prompt and reports its end through one signal, whichever way it is closed. The
 * review button emits that signal itself after accept(); the other button, Escape and closing the
 * window go through reject(), whose rejected signal is passed on. As accept() emits no rejected
 * signal, each way reports once. The URL has to be set before the review button is pressed.
 */
#include "app/sheets/ReviewWindowController.h"

#include "app/shell/AppLinks.h"
#include "engine/Constants.h"
#include "platform/Strings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ReviewWindowController::ReviewWindowController(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReviewUs"));
    setWindowModality(Qt::WindowModal);
    const QString title = Constants::getAppTitle();
    setWindowTitle(zvText("REVIEWTITLE").arg(title));
    // arg() with two strings fills %1 and %2 in one pass, so a percent sign in the app title is
    // not taken for a marker.
    messageLabel = new QLabel(zvText("REVIEWMESSAGE").arg(QStringLiteral("2000"), title), this);
    messageLabel->setWordWrap(true);
    neverAskmeAgainButton = new QCheckBox(zvText("REVIEWNEVERASK"), this);
    neverAskmeAgainButton->setObjectName(QStringLiteral("neverAskmeAgainButton"));
    reviewButton = new QPushButton(zvText("REVIEWBUTTON"), this);
    cancelButton = new QPushButton(zvText("REVIEWLATERBUTTON"), this);
    reviewButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(neverAskmeAgainButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(reviewButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(messageLabel);
    layout->addLayout(buttons);
    connect(reviewButton, &QPushButton::clicked, this, &ReviewWindowController::reviewOKAction);
    connect(cancelButton, &QPushButton::clicked, this, &ReviewWindowController::reviewCancelAction);
    // Closing the sheet by its window counts as the other button.
    connect(this, &QDialog::rejected, this, [this] { emit reviewWindowControllerDidFinished(this); });
}

bool ReviewWindowController::neverAskForReview() const
{
    return neverAskmeAgainButton->isChecked();
}

void ReviewWindowController::setNeverAskForReview(bool never)
{
    neverAskmeAgainButton->setChecked(never);
}

void ReviewWindowController::reviewOKAction()
{
    // Without a URL the button only closes the prompt.
    if (!m_reviewURL.isEmpty())
        AppLinks::open(m_reviewURL);
    accept();
    // Emitted last: the dialog is already hidden and no member is used after it.
    emit reviewWindowControllerDidFinished(this);
}

void ReviewWindowController::reviewCancelAction()
{
    reject(); // reports through rejected()
}
