/*
 * Builds a window-modal dialog in two steps: the constructor creates, arranges and connects the
 * widgets, then awakeFromNib fills in the texts and sets the size. The mail address is stored in
 * between for the link button, which opens it when clicked.
 */
#include "app/sheets/AboutWindowController.h"

#include "app/shell/AppIcons.h"
#include "app/shell/AppLinks.h"
#include "engine/Constants.h"
#include "platform/Strings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutWindowController::AboutWindowController(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("About"));
    setWindowModality(Qt::WindowModal);
    logoImage = new QLabel(this);
    titleLabel = new QLabel(this);
    headerLabel = new QLabel(this);
    copyrightLabel = new QLabel(this);
    emailLink = new QPushButton(this);
    okButton = new QPushButton(tr("OK"), this);
    titleLabel->setObjectName(QStringLiteral("titleLabel"));
    headerLabel->setObjectName(QStringLiteral("headerLabel"));
    copyrightLabel->setObjectName(QStringLiteral("copyrightLabel"));
    emailLink->setObjectName(QStringLiteral("emailLink"));
    okButton->setObjectName(QStringLiteral("okButton"));
    // Flat drawing and the style sheet make a push button look like a link while it keeps its
    // clicked signal and keyboard handling.
    emailLink->setFlat(true);
    emailLink->setCursor(Qt::PointingHandCursor);
    emailLink->setStyleSheet(QStringLiteral("QPushButton { color: palette(link); text-decoration: underline;"
                                            " border: none; text-align: left; }"));
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    okButton->setDefault(true);

    auto* text = new QVBoxLayout;
    text->addWidget(titleLabel);
    text->addWidget(headerLabel);
    // Left alignment keeps the button as wide as its text; otherwise the clickable area would fill
    // the whole column.
    text->addWidget(emailLink, 0, Qt::AlignLeft);
    text->addWidget(copyrightLabel);
    text->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(logoImage, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &AboutWindowController::okAction);
    // The address is read at the click, not at the connection, so it may still be empty here.
    connect(emailLink, &QPushButton::clicked, this, [this] { AppLinks::open(m_emailUrl); });
    // Has to come last, because it writes to the widgets made above and measures the finished
    // layout.
    awakeFromNib();
}

void AboutWindowController::awakeFromNib()
{
    const QString title = Constants::getAppTitle();
    setWindowTitle(tr("About %1").arg(title));
    logoImage->setPixmap(AppIcons::applicationIcon().pixmap(64, 64));
    titleLabel->setText(QStringLiteral("%1 (%2)").arg(title, Constants::appVersion()));
    headerLabel->setText(QStringLiteral("Thank you for using %1.").arg(title));
    // Takes the title and version from the label, so the label's text must be set before this
    // line.
    m_emailUrl = AppLinks::supportMailLink(titleLabel->text());
    emailLink->setText(AppLinks::supportMail());
    emailLink->setToolTip(m_emailUrl);
    copyrightLabel->setText(zvText("ABOUTCOPYRIGHT"));
    okButton->setToolTip(QStringLiteral("Click to continue with %1.").arg(title));
    adjustSize();
    // Runs after adjustSize, which has settled the width from the texts. The height is at least
    // 207: a minimum hint of 180 gives 207, while one of 240 stays 240.
    resize(width(), std::max(207, minimumSizeHint().height()));
}

void AboutWindowController::okAction()
{
    accept();
}
