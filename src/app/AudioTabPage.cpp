/*
 * Lays out the options of audio renaming in one grid: the mask, the tags, two optional
 * replacements and the extensions. Each widget is tied to the option store by a string key,
 * through OptionBinder or the base class helpers, so the page itself keeps no values.
 */
#include "app/OptionTabPages.h"

#include "app/OptionBinder.h"
#include "app/OptionStore.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

// The mask itself is built by the mask buttons; this page shows it and holds
// the options around it.
AudioTabPage::AudioTabPage(OptionStore& store, OptionHandlers& handlers, QWidget* parent)
    : OptionTabPage(store, handlers, parent)
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(label(tr("Renaming mask:")), row, 0);
    auto* mask = new QLineEdit(this);
    mask->setObjectName(QStringLiteral("id3RenamingMaskView"));
    OptionBinder::bindDisplay(m_store, mask, QStringLiteral("id3RenamingMask"));
    // The row number moves on only with the last widget of a row, so a label and its field share
    // one row.
    grid->addWidget(mask, row++, 1, 1, 2);
    grid->addWidget(label(tr("Tags:")), row, 0);
    auto* tags = new QLineEdit(this);
    tags->setObjectName(QStringLiteral("id3RenamingTagsView"));
    OptionBinder::bindListText(m_store, tags, QStringLiteral("id3RenamingTagsList"));
    grid->addWidget(tags, row++, 1, 1, 2);

    grid->addWidget(check(tr("Separator:"), QStringLiteral("isID3RenamingSeperator")), row, 0);
    QLineEdit* sep = textField(QStringLiteral("id3RenamingSeperator"));
    // The check box and this call must name the same key, in the same spelling; the compiler
    // cannot catch a mismatch between strings.
    enableWhen(sep, QStringLiteral("isID3RenamingSeperator"));
    grid->addWidget(sep, row++, 1);
    grid->addWidget(check(tr("Replace \":\" with:"), QStringLiteral("isID3RenamingColonReplace")), row, 0);
    QLineEdit* colon = textField(QStringLiteral("id3RenamingColonReplace"));
    enableWhen(colon, QStringLiteral("isID3RenamingColonReplace"));
    grid->addWidget(colon, row++, 1);

    grid->addWidget(label(tr("Extensions:")), row, 0);
    auto* extensions = new QPlainTextEdit(this);
    extensions->setObjectName(QStringLiteral("id3ExtensionView"));
    extensions->setMaximumHeight(50);
    OptionBinder::bindListText(m_store, extensions, QStringLiteral("id3Extensions"));
    grid->addWidget(extensions, row++, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    // row is now 5, one past the extensions, so the empty row below takes the spare height.
    grid->setRowStretch(row, 1);
}

QString AudioTabPage::helpPage() const
{
    return QStringLiteral("Mp3-renaming.html");
}
