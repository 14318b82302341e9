/*
 * Shows the photo options and keeps the renaming mask in step with the list of metadata fields it
 * is made from. The page itself edits neither: its buttons call PhotoHandlers, which open the mask
 * editor or clear the list and write the result to the store. The store's signals then refresh the
 * field display, and optionChanged rebuilds the mask text when one of its sources changes. The
 * remaining controls are bound directly to their options.
 */
#include "app/tabs/PhotoTabPage.h"

#include "app/tabs/OptionBinder.h"
#include "app/tabs/OptionStore.h"
#include "engine/metadata/MetaDataField.h"
#include "app/shell/MainWindow.h"
#include "engine/metadata/MaskText.h"
#include "engine/metadata/MetadataCatalogue.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// The mask is built in the mask editor sheet and shown read-only here, with
// the options around it.
PhotoTabPage::PhotoTabPage(OptionStore& store, PhotoHandlers& handlers, QWidget* parent) : OptionTabPage(store, parent)
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(label(tr("Renaming mask:")), row, 0);
    auto* mask = new QLineEdit(this);
    mask->setObjectName(QStringLiteral("photoRenamingMaskView"));
    OptionBinder::bindDisplay(m_store, mask, OptionKey::photoRenamingMask);
    grid->addWidget(mask, row++, 1, 1, 4);

    grid->addWidget(label(tr("Fields:")), row, 0);
    auto* fields = new QLineEdit(this);
    fields->setObjectName(QStringLiteral("photoMetaDataListView"));
    fields->setReadOnly(true);
    // This view does not go through OptionBinder, so its key property is set by hand and its
    // updates are connected in the block below.
    fields->setProperty("zvOptionKey", OptionKey::photoMetaDataList);
    {
        OptionStore* s = &m_store;
        // Captures the two pointers by value, because the connections below keep using the lambda
        // after the constructor has returned. Fields labelled A and B are shown as "A; B".
        auto show = [s, fields] {
            QStringList labels;
            for (const MetaDataField& f : s->options().photoMetaDataList)
                labels.append(f.label);
            fields->setText(labels.join(QStringLiteral("; ")));
        };
        show();
        // With the field as context object, the connection ends when the field is deleted, so
        // show() cannot reach a dead widget.
        connect(s, &OptionStore::optionChanged, fields, [show](const QString& k) {
            if (k == OptionKey::photoMetaDataList)
                show();
        });
        // A reload has its own signal that carries no key, so the list is shown again without a
        // test.
        connect(s, &OptionStore::optionsReloaded, fields, show);
    }
    grid->addWidget(fields, row++, 1, 1, 4);
    PhotoHandlers* h = &handlers;
    auto* editMask = new QPushButton(tr("Edit Mask..."), this);
    editMask->setObjectName(QStringLiteral("photoMaskEditorButton"));
    connect(editMask, &QPushButton::clicked, this, [h] { h->maskEditor(); });
    auto* clearMask = new QPushButton(tr("Clear"), this);
    clearMask->setObjectName(QStringLiteral("photoClearMaskButton"));
    connect(clearMask, &QPushButton::clicked, this, [h] { h->maskClear(); });
    auto* maskButtons = new QHBoxLayout;
    maskButtons->addWidget(editMask);
    maskButtons->addWidget(clearMask);
    maskButtons->addStretch(1);
    grid->addLayout(maskButtons, row++, 1, 1, 4);

    grid->addWidget(check(tr("Separator:"), OptionKey::isPhotoRenamingSeperator), row, 0);
    QLineEdit* sep = textField(OptionKey::photoRenamingSeperator);
    // Only the enabled state depends on the flag: the separator text stays in its option while the
    // box is off.
    enableWhen(sep, OptionKey::isPhotoRenamingSeperator);
    grid->addWidget(sep, row++, 1);
    grid->addWidget(check(tr("Replace \":\" with:"), OptionKey::isPhotoRenamingColonReplace), row, 0);
    QLineEdit* colon = textField(OptionKey::photoRenamingColonReplace);
    enableWhen(colon, OptionKey::isPhotoRenamingColonReplace);
    grid->addWidget(colon, row++, 1);

    QHBoxLayout* dateRow
        = patternRow(OptionKey::photoDatePart1, OptionKey::photoDateSeperator1, OptionKey::photoDatePart2,
                     OptionKey::photoDateSeperator2, OptionKey::photoDatePart3, datePatterns());
    grid->addWidget(label(tr("Date:")), row, 0);
    grid->addLayout(dateRow, row++, 1, 1, 4);
    QHBoxLayout* timeRow
        = patternRow(OptionKey::photoTimePart1, OptionKey::photoTimeSeperator1, OptionKey::photoTimePart2,
                     OptionKey::photoTimeSeperator2, OptionKey::photoTimePart3, timePatterns());
    grid->addWidget(label(tr("Time:")), row, 0);
    grid->addLayout(timeRow, row++, 1, 1, 4);

    grid->addWidget(label(tr("Number padding mask:")), row, 0);
    grid->addWidget(textField(OptionKey::photoPaddingMask), row++, 1);
    grid->addWidget(check(tr("Restart the number sequence in each folder"),
                          OptionKey::isPhotoResetSequenceOnEachFolder),
                    row++, 0, 1, 3);
    grid->addWidget(label(tr("Extensions:")), row, 0);
    auto* extensions = new QPlainTextEdit(this);
    extensions->setObjectName(QStringLiteral("photoExtensionView"));
    extensions->setMaximumHeight(50);
    OptionBinder::bindListText(m_store, extensions, OptionKey::photoExtensions);
    // Spans the columns 1 to 3 and leaves column 4 of the same row to the edit button; the row is
    // advanced only after that button.
    grid->addWidget(extensions, row, 1, 1, 3);
    auto* editExtensions = new QPushButton(tr("Edit..."), this);
    editExtensions->setObjectName(QStringLiteral("photoExtensionEditorButton"));
    connect(editExtensions, &QPushButton::clicked, this, [h] { h->extensionEditor(); });
    grid->addWidget(editExtensions, row++, 4, Qt::AlignTop | Qt::AlignLeft);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(row, 1);
}

QString PhotoTabPage::helpPage() const
{
    return QStringLiteral("Photo-renaming.html");
}

void PhotoHandlers::maskEditor()
{
    // Drops an editor left from an earlier call, so that there is at most one. On the first call
    // the pointer is null and the delete does nothing.
    delete m_photoMaskEditor.data();
    QList<MetaDataField> fields;
    // The editor works on copies: the stored list stays as it is until maskEditorDidFinish writes
    // the edited one back.
    for (const MetaDataField& f : options().photoMetaDataList)
        fields.append(f.copy());
    PhotoRenamingMaskEditorController::Delegate d;
    d.didFinish = [this](PhotoRenamingMaskEditorController& editor) { maskEditorDidFinish(editor); };
    m_photoMaskEditor = new PhotoRenamingMaskEditorController(MetadataCatalogue::groups(), std::move(fields),
                                                              std::move(d), &m_ctx.window);
    m_photoMaskEditor->open();
}

void PhotoHandlers::maskEditorDidFinish(PhotoRenamingMaskEditorController& editor)
{
    m_ctx.window.endEditing();
    // A new list may already rebuild the mask by way of optionChanged; the reset below gives the
    // same follow-up without depending on that notice.
    m_ctx.store.setValue(OptionKey::photoMetaDataList, QVariant::fromValue(editor.metadataFields()));
    // Also when the list is unchanged: the text always follows the list.
    m_ctx.store.change([](RenameOptions& o) { MaskText::resetPhotoMask(o); });
}

// The list is emptied before the text, and the order matters: the change of the list can make
// optionChanged write a mask of its own, and the empty text must be the last value written.
void PhotoHandlers::maskClear()
{
    m_ctx.window.endEditing();
    m_ctx.store.setValue(OptionKey::photoMetaDataList, QVariant::fromValue(QList<MetaDataField>()));
    m_ctx.store.setValue(OptionKey::photoRenamingMask, zvEmptyText());
}

void PhotoHandlers::extensionEditor()
{
    openExtensionEditor(ExtensionsEditorController::PhotoExtensions, m_extensionsEditor);
}

// Reacts to the three options that the mask is rebuilt from: the separator, its flag and the field
// list. The mask's own key must stay out of the test, or writing it here would call for another
// rebuild. A change of the separator text counts even while its flag is off, as photoMask gets the
// whole set of options.
void PhotoHandlers::optionChanged(const QString& key)
{
    if (key == OptionKey::isPhotoRenamingSeperator || key == OptionKey::photoRenamingSeperator
        || key == OptionKey::photoMetaDataList)
        m_ctx.store.setValue(OptionKey::photoRenamingMask, MaskText::photoMask(options()));
}
