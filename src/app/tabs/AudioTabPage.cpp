/*
 * Lays out the audio tags tab and answers its buttons, with the option store between the two: the
 * handlers change options in the store and do not touch the page's widgets. The list of tags is
 * the source, and MaskText works out the mask from the options. A tag button thus leads through
 * maskActions() to a longer list and then to a new mask, while optionChanged() rebuilds the mask
 * when the list or a separator option changes.
 */
#include "app/tabs/AudioTabPage.h"

#include "app/ViewTags.h"
#include "app/tabs/OptionBinder.h"
#include "app/tabs/OptionStore.h"
#include "app/sheets/CustomTagValueWindowController.h"
#include "app/shell/MainWindow.h"
#include "engine/metadata/MaskText.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// The mask is built by the tag buttons (tags 1-8 the audio tags, 9 a custom
// text) and shown read-only; the options around it follow.
AudioTabPage::AudioTabPage(OptionStore& store, AudioHandlers& handlers, QWidget* parent) : OptionTabPage(store, parent)
{
    auto* grid = new QGridLayout(this);
    // The last item of each grid row advances the counter, so it then names the next free row;
    // after the extensions it is 7, the empty row that takes the stretch.
    int row = 0;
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

    AudioHandlers* h = &handlers;
    auto* tagButtons = new QGridLayout;
    const QString titles[] = {tr("Artist"),   tr("Year"),         tr("Genre"),    tr("Title"),    tr("Album"),
                              tr("Comments"), tr("Track Number"), tr("Composer"), tr("Custom...")};
    // Titles must keep the order of MaskText::knownAudioTags(), because maskActions() picks by
    // number. Tag 7, "Track Number", lands in row 1, column 1 (6 / 5 and 6 % 5). Button 9 asks for
    // a custom text only while that list holds eight tags.
    for (int tag = 1; tag <= 9; ++tag) {
        auto* b = new QPushButton(titles[tag - 1], this);
        b->setObjectName(QStringLiteral("id3TagButton%1").arg(tag));
        ViewTags::setTag(b, tag);
        connect(b, &QPushButton::clicked, this, [h, tag] { h->maskActions(tag); });
        tagButtons->addWidget(b, (tag - 1) / 5, (tag - 1) % 5);
    }
    auto* removeLast = new QPushButton(tr("Remove Last"), this);
    removeLast->setObjectName(QStringLiteral("id3RemoveLastButton"));
    connect(removeLast, &QPushButton::clicked, this, [h] { h->maskRemoveLast(); });
    auto* clear = new QPushButton(tr("Clear"), this);
    clear->setObjectName(QStringLiteral("id3ClearMaskButton"));
    connect(clear, &QPushButton::clicked, this, [h] { h->maskClear(); });
    auto* edits = new QHBoxLayout;
    edits->addWidget(removeLast);
    edits->addWidget(clear);
    edits->addStretch(1);
    grid->addLayout(tagButtons, row++, 1, 1, 2);
    grid->addLayout(edits, row++, 1, 1, 2);

    grid->addWidget(check(tr("Separator:"), OptionKey::isID3RenamingSeperator), row, 0);
    QLineEdit* sep = textField(OptionKey::id3RenamingSeperator);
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
    grid->addWidget(extensions, row, 1);
    auto* editExtensions = new QPushButton(tr("Edit..."), this);
    editExtensions->setObjectName(QStringLiteral("id3ExtensionEditorButton"));
    connect(editExtensions, &QPushButton::clicked, this, [h] { h->extensionEditor(); });
    grid->addWidget(editExtensions, row++, 2, Qt::AlignTop | Qt::AlignLeft);
    // Spare width goes to column 2, so the separator and colon fields stay narrow while the mask
    // and tags, which span columns 1 and 2, grow.
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(row, 1);
}

QString AudioTabPage::helpPage() const
{
    return QStringLiteral("Mp3-renaming.html");
}

void AudioHandlers::maskActions(int tag)
{
    m_ctx.window.endEditing();
    QString added;
    const QStringList& known = MaskText::knownAudioTags();
    // With eight known tags, 3 adds known[2], 9 asks for a text, and 0 or 10 adds nothing.
    if (tag >= 1 && tag <= known.size()) {
        added = known[tag - 1];
    } else if (tag == known.size() + 1) {
        const QString text
            = CustomTagValueWindowController::cleanText(CustomTagValueWindowController::ask(&m_ctx.window));
        if (!text.isEmpty())
            added = u'<' + text + u'>';
    }
    // Duplicates are not filtered: a tag pressed twice is listed twice.
    if (!added.isEmpty()) {
        QStringList tags = options().id3RenamingTagsList;
        tags.append(added);
        m_ctx.store.setValue(OptionKey::id3RenamingTagsList, tags);
    }
    // Runs even when no tag was added, for instance after an empty custom text.
    m_ctx.store.change([](RenameOptions& o) { MaskText::resetID3Mask(o); });
}

void AudioHandlers::maskRemoveLast()
{
    m_ctx.window.endEditing();
    // removeLast() needs a list that is not empty; the mask is left as it is too.
    if (options().id3RenamingTagsList.isEmpty())
        return;
    QStringList tags = options().id3RenamingTagsList;
    tags.removeLast();
    m_ctx.store.setValue(OptionKey::id3RenamingTagsList, tags);
    m_ctx.store.change([](RenameOptions& o) { MaskText::resetID3Mask(o); });
}

void AudioHandlers::maskClear()
{
    m_ctx.window.endEditing();
    // The list goes first, since optionChanged() writes the mask for that key; the explicit write
    // comes last.
    m_ctx.store.setValue(OptionKey::id3RenamingTagsList, QStringList());
    m_ctx.store.setValue(OptionKey::id3RenamingMask, zvEmptyText());
}

void AudioHandlers::extensionEditor()
{
    // The QPointer turns null when the editor is destroyed, so extensionsEditor() does not return
    // a dangling pointer.
    openExtensionEditor(ExtensionsEditorController::AudioExtensions, m_extensionsEditor);
}

void AudioHandlers::optionChanged(const QString& key)
{
    // The mask's own key is not among these, so writing it asks for no further rebuild. The colon
    // options are absent too: changing them does not rebuild the mask here.
    if (key == OptionKey::isID3RenamingSeperator || key == OptionKey::id3RenamingSeperator
        || key == OptionKey::id3RenamingTagsList)
        m_ctx.store.setValue(OptionKey::id3RenamingMask, MaskText::id3Mask(options()));
}
