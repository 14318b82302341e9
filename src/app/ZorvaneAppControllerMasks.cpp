// The controller's actions of the photo and audio tabs: the photo mask editor,
// the audio mask buttons and the extension editor of both tabs.
#include "app/ZorvaneAppController.h"

#include "app/CustomTagValueWindowController.h"
#include "app/ExtensionsEditorController.h"
#include "app/MainWindow.h"
#include "app/OptionStore.h"
#include "app/PhotoRenamingMaskEditorController.h"
#include "engine/MaskText.h"
#include "engine/MetadataCatalogue.h"

namespace {

// The options hold the empty mask as the empty text, never as an unset one.
QVariant maskValue(const QString& mask)
{
    // isEmpty is true for a null QString as well as for an empty one, so both end up as the same
    // stored text.
    return mask.isEmpty() ? zvEmptyText() : mask;
}

} // namespace

PhotoRenamingMaskEditorController* ZorvaneAppController::photoMaskEditor() const
{
    return m_photoMaskEditor;
}

ExtensionsEditorController* ZorvaneAppController::extensionsEditor() const
{
    return m_extensionsEditor;
}

void ZorvaneAppController::photoRenamingMaskEditor()
{
    // An earlier editor goes first, so at most one exists and can report back through didFinish.
    // Deleting null does nothing, which covers the first opening.
    delete m_photoMaskEditor.data();
    QList<MetaDataField> fields;
    // The editor works on copies. The options take over its fields only in
    // PhotoRenamingMaskEditorControllerDidFinish.
    for (const MetaDataField& f : m_options.photoMetaDataList)
        fields.append(f.copy());
    PhotoRenamingMaskEditorController::Delegate d;
    d.didFinish
        = [this](PhotoRenamingMaskEditorController& editor) { PhotoRenamingMaskEditorControllerDidFinish(editor); };
    m_photoMaskEditor = new PhotoRenamingMaskEditorController(MetadataCatalogue::groups(), std::move(fields),
                                                              std::move(d), m_window.get());
    m_photoMaskEditor->open();
}

void ZorvaneAppController::PhotoRenamingMaskEditorControllerDidFinish(PhotoRenamingMaskEditorController& editor)
{
    endEditing();
    // photoMask builds the text from m_options, so the list has to be stored before the mask. In
    // the other order the text would describe the previous fields.
    m_store->setValue(OptionKey::photoMetaDataList, QVariant::fromValue(editor.metadataFields()));
    // Also when the list is unchanged: the text always follows the list.
    m_store->setValue(OptionKey::photoRenamingMask, maskValue(MaskText::photoMask(m_options)));
}

void ZorvaneAppController::photoRenamingMaskClear()
{
    endEditing();
    m_store->setValue(OptionKey::photoMetaDataList, QVariant::fromValue(QList<MetaDataField>()));
    // The mask text is an option of its own; clearing the list alone would leave the old text
    // standing.
    m_store->setValue(OptionKey::photoRenamingMask, zvEmptyText());
}

void ZorvaneAppController::id3RenamingMaskActions(int tag)
{
    endEditing();
    QString added;
    const QStringList& known = MaskText::knownAudioTags();
    // Tags count from 1. With 5 known audio tags, tag 1 takes known[0], tag 5 takes known[4], tag
    // 6 asks for a custom text, and 0 or 7 add nothing.
    if (tag >= 1 && tag <= known.size()) {
        added = known[tag - 1];
    } else if (tag == known.size() + 1) {
        const QString text
            = CustomTagValueWindowController::cleanText(CustomTagValueWindowController::ask(m_window.get()));
        // A text that is empty after cleaning adds no tag. Otherwise it is put in angle brackets,
        // so "Mood" is listed as "<Mood>".
        if (!text.isEmpty())
            added = u'<' + text + u'>';
    }
    if (!added.isEmpty()) {
        // A copy is extended and set through the store, because appending to m_options directly
        // would bypass the change notice.
        QStringList tags = m_options.id3RenamingTagsList;
        tags.append(added);
        m_store->setValue(OptionKey::id3RenamingTagsList, tags);
    }
    // Rebuilt even when nothing was added, so the mask matches the tag list again after any call.
    m_store->setValue(OptionKey::id3RenamingMask, maskValue(MaskText::id3Mask(m_options)));
}

void ZorvaneAppController::id3RenamingMaskRemoveLast()
{
    endEditing();
    // removeLast requires a list that is not empty. Returning here also leaves the mask text
    // untouched.
    if (m_options.id3RenamingTagsList.isEmpty())
        return;
    QStringList tags = m_options.id3RenamingTagsList;
    tags.removeLast();
    m_store->setValue(OptionKey::id3RenamingTagsList, tags);
    m_store->setValue(OptionKey::id3RenamingMask, maskValue(MaskText::id3Mask(m_options)));
}

void ZorvaneAppController::id3RenamingMaskClear()
{
    endEditing();
    m_store->setValue(OptionKey::id3RenamingTagsList, QStringList());
    m_store->setValue(OptionKey::id3RenamingMask, zvEmptyText());
}

void ZorvaneAppController::photoExtensionEditor()
{
    openExtensionEditor(ExtensionsEditorController::PhotoExtensions);
}

void ZorvaneAppController::id3ExtensionEditor()
{
    openExtensionEditor(ExtensionsEditorController::AudioExtensions);
}

// Any itemType other than PhotoExtensions counts as audio, both here and when the editor finishes.
// The editor carries its type, so the result returns to the option the list came from.
void ZorvaneAppController::openExtensionEditor(int itemType)
{
    // Both tabs share this one pointer, so opening either extension editor removes the other
    // without storing its list here.
    delete m_extensionsEditor.data();
    ExtensionsEditorController::Delegate d;
    d.didFinish = [this](ExtensionsEditorController& editor) { ExtensionsEditorControllerDidFinish(editor); };
    d.openFile = m_panels.openFile;
    const QStringList list
        = itemType == ExtensionsEditorController::PhotoExtensions ? m_options.photoExtensions : m_options.id3Extensions;
    m_extensionsEditor = new ExtensionsEditorController(*m_prompter, itemType, list, std::move(d), m_window.get());
    m_extensionsEditor->open();
}

void ZorvaneAppController::ExtensionsEditorControllerDidFinish(ExtensionsEditorController& editor)
{
    // The tab's view shows the list joined by "; " through its binding.
    const QString key = editor.itemType() == ExtensionsEditorController::PhotoExtensions ? OptionKey::photoExtensions
                                                                                         : OptionKey::id3Extensions;
    m_store->setValue(key, editor.extensions());
}
