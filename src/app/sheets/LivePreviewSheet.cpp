/*
 * Shows the choice between a limited and a full preview, and reports what the user does through
 * signals. It stores nothing and does not close itself: OK and Cancel emit signals, and the
 * receiver must call done(). The owner fills the fields with showValues() before opening the
 * sheet.
 */
#include "app/sheets/LivePreviewSheet.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

LivePreviewSheet::LivePreviewSheet(QWidget* parent)
    : QDialog(parent), m_options(new QButtonGroup(this)), m_limit(new QLineEdit(this))
{
    setObjectName(QStringLiteral("livePreviewSheet"));
    setWindowTitle(tr("Live Preview"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Show the new names shortly after each change of an option."), this));
    auto* grid = new QGridLayout;
    auto* limited = new QRadioButton(tr("Preview the first"), this);
    limited->setObjectName(QStringLiteral("filesLimitOption0"));
    auto* all = new QRadioButton(tr("Preview all items"), this);
    all->setObjectName(QStringLiteral("filesLimitOption1"));
    m_options->setObjectName(QStringLiteral("filesLimitOptions"));
    // The ids carry the meaning: 0 is the limit, 1 is all items. showValues(), allFilesChosen()
    // and the signal below rely on them.
    m_options->addButton(limited, 0);
    m_options->addButton(all, 1);
    m_limit->setObjectName(QStringLiteral("livePreviewFilesLimitField"));
    m_limit->setMaximumWidth(90);
    grid->addWidget(limited, 0, 0);
    grid->addWidget(m_limit, 0, 1);
    grid->addWidget(new QLabel(tr("items"), this), 0, 2);
    grid->addWidget(all, 1, 0, 1, 3);
    grid->setColumnStretch(3, 1);
    layout->addLayout(grid);
    auto* buttons
        = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    layout->addWidget(buttons);
    // idClicked and textEdited come from user input, not from setChecked() or setText(), so
    // showValues() does not echo values back to the owner.
    connect(m_options, &QButtonGroup::idClicked, this, [this](int id) { emit fileLimitChanged(id == 1); });
    connect(m_limit, &QLineEdit::textEdited, this, &LivePreviewSheet::limitEdited);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // A limit being typed reaches the owner before OK acts on it.
        emit limitEdited(m_limit->text());
        emit applyLivePreview();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &LivePreviewSheet::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &LivePreviewSheet::showLivePreviewHelp);
}

void LivePreviewSheet::showValues(bool allFiles, const QString& limit)
{
    m_options->button(allFiles ? 1 : 0)->setChecked(true);
    m_limit->setText(limit);
}

bool LivePreviewSheet::allFilesChosen() const
{
    return m_options->checkedId() == 1;
}

// The text is returned as typed, with no check here that it is a number or not empty.
QString LivePreviewSheet::limitText() const
{
    return m_limit->text();
}

// Cancel, Escape and the window's close box all end here. The base class is not called, so the
// sheet stays open until the receiver closes it.
void LivePreviewSheet::reject()
{
    emit closeLivePreview();
}
