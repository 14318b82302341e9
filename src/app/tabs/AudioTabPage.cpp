/*
 * Builds the page on which a renaming mask is put together from audio tags. The buttons only call
 * the handlers, while the fields are tied to option keys through the binder or the base page's
 * helpers, so nothing here changes the mask directly. One row counter runs through the whole grid,
 * which makes the order of the statements the order on screen.
 */
#include "app/tabs/OptionTabPages.h"

#include "app/ViewTags.h"
#include "app/tabs/OptionBinder.h"
#include "app/tabs/OptionHandlers.h"
#include "app/tabs/OptionStore.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// The mask is built by the tag buttons (tags 1-8 the audio tags, 9 a custom
// text) and shown read-only; the options around it follow.
AudioTabPage::AudioTabPage(OptionStore& store, OptionHandlers& handlers, QWidget* parent)
    : OptionTabPage(store, handlers, parent)
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    // The label takes the row without advancing it; the last widget placed in a row does the
    // row++. Keep that order when adding rows, or a label and its field end up on different lines.
    grid->addWidget(label(tr("Renaming mask:")), row, 0);
    auto* mask = new QLineEdit(this);
    mask->setObjectName(QStringLiteral("id3RenamingMaskView"));
    OptionBinder::bindDisplay(m_store, mask, OptionKey::id3RenamingMask);
    grid->addWidget(mask, row++, 1, 1, 2);
    grid->addWidget(label(tr("Tags:")), row, 0);
    auto* tags = new QLineEdit(this);
    tags->setObjectName(QStringLiteral("id3RenamingTagsView"));
    OptionBinder::bindListText(m_store, tags, OptionKey::id3RenamingTagsList);
    grid->addWidget(tags, row++, 1, 1, 2);

    // The lambdas copy this pointer, so the handlers must live as long as the buttons can be
    // clicked.
    OptionHandlers* h = &m_handlers;
    auto* tagButtons = new QGridLayout;
    const QString titles[] = {tr("Artist"),   tr("Year"),         tr("Genre"),    tr("Title"),    tr("Album"),
                              tr("Comments"), tr("Track Number"), tr("Composer"), tr("Custom...")};
    // Tags count from 1 but the titles from 0, so the order of the titles decides which number a
    // button sends: "Artist" sends 1, "Custom..." sends 9.
    for (int tag = 1; tag <= 9; ++tag) {
        auto* b = new QPushButton(titles[tag - 1], this);
        b->setObjectName(QStringLiteral("id3TagButton%1").arg(tag));
        ViewTags::setTag(b, tag);
        // The tag is captured by value; a reference would outlive the loop variable.
        connect(b, &QPushButton::clicked, this, [h, tag] { h->id3RenamingMaskActions(tag); });
        // Five buttons to a line: tag 5 lands at (0, 4), tag 6 at (1, 0) and tag 9 at (1, 3).
        tagButtons->addWidget(b, (tag - 1) / 5, (tag - 1) % 5);
    }
    auto* removeLast = new QPushButton(tr("Remove Last"), this);
    removeLast->setObjectName(QStringLiteral("id3RemoveLastButton"));
    connect(removeLast, &QPushButton::clicked, this, [h] { h->id3RenamingMaskRemoveLast(); });
    auto* clear = new QPushButton(tr("Clear"), this);
    clear->setObjectName(QStringLiteral("id3ClearMaskButton"));
    connect(clear, &QPushButton::clicked, this, [h] { h->id3RenamingMaskClear(); });
    auto* edits = new QHBoxLayout;
    edits->addWidget(removeLast);
    edits->addWidget(clear);
    edits->addStretch(1);
    grid->addLayout(tagButtons, row++, 1, 1, 2);
    grid->addLayout(edits, row++, 1, 1, 2);

    grid->addWidget(check(tr("Separator:"), OptionKey::isID3RenamingSeperator), row, 0);
    QLineEdit* sep = textField(OptionKey::id3RenamingSeperator);
    // The field follows the same key as the checkbox beside it, so the two belong together; the
    // colon replacement below is paired in the same way.
    enableWhen(sep, OptionKey::isID3RenamingSeperator);
    grid->addWidget(sep, row++, 1);
    grid->addWidget(check(tr("Replace \":\" with:"), OptionKey::isID3RenamingColonReplace), row, 0);
    QLineEdit* colon = textField(OptionKey::id3RenamingColonReplace);
    enableWhen(colon, OptionKey::isID3RenamingColonReplace);
    grid->addWidget(colon, row++, 1);

    grid->addWidget(label(tr("Extensions:")), row, 0);
    auto* extensions = new QPlainTextEdit(this);
    extensions->setObjectName(QStringLiteral("id3ExtensionView"));
    extensions->setMaximumHeight(50);
    OptionBinder::bindListText(m_store, extensions, OptionKey::id3Extensions);
    // The row is not advanced yet because the edit button shares it in column 2.
    grid->addWidget(extensions, row, 1);
    auto* editExtensions = new QPushButton(tr("Edit..."), this);
    editExtensions->setObjectName(QStringLiteral("id3ExtensionEditorButton"));
    connect(editExtensions, &QPushButton::clicked, this, [h] { h->id3ExtensionEditor(); });
    grid->addWidget(editExtensions, row++, 2, Qt::AlignTop | Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    // By now row is one past the last used row; that empty row takes the spare height and keeps
    // the rest at the top.
    grid->setRowStretch(row, 1);
}

QString AudioTabPage::helpPage() const
{
    return QStringLiteral("Mp3-renaming.html");
}
