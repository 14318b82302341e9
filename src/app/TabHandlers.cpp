#include "app/TabHandlers.h"

#include "app/AppProgressSink.h"
#include "app/FilePanels.h"
#include "app/ListActionsController.h"
#include "app/RunController.h"
#include "app/sheets/CustomTagValueWindowController.h"
#include "app/sheets/ExtensionsEditorController.h"
#include "app/sheets/PhotoRenamingMaskEditorController.h"
#include "app/shell/MainWindow.h"
#include "app/table/FileTableView.h"
#include "app/tabs/OptionStore.h"
#include "engine/RenameSession.h"
#include "engine/collect/ImportRun.h"
#include "engine/collect/RenameListFile.h"
#include "engine/metadata/MaskText.h"
#include "engine/metadata/MetadataCatalogue.h"
#include "engine/options/OptionDerivedState.h"
#include "engine/preview/StatusText.h"
#include "platform/Prompter.h"
#include "platform/RegularFile.h"
#include "platform/Strings.h"

#include <QAction>

namespace {

// The options hold the empty mask as the empty text, never as an unset one.
QVariant maskValue(const QString& mask)
{
    return mask.isEmpty() ? zvEmptyText() : mask;
}

// The options whose change rebuilds a mask text.
bool rebuildsPhotoMask(const QString& key)
{
    return key == OptionKey::isPhotoRenamingSeperator || key == OptionKey::photoRenamingSeperator
        || key == OptionKey::photoMetaDataList;
}
bool rebuildsAudioMask(const QString& key)
{
    return key == OptionKey::isID3RenamingSeperator || key == OptionKey::id3RenamingSeperator
        || key == OptionKey::id3RenamingTagsList;
}
bool affectsPaddingWarning(const QString& key)
{
    return key == OptionKey::alphaNumericPaddingMask || key == OptionKey::alphaNumericNumericStartWith
        || key == OptionKey::alphaNumericAlphabeticStartWith || key == OptionKey::isAlphaNumericNumeric;
}

} // namespace

TabHandlers::TabHandlers(Context context, QObject* parent) : QObject(parent), m_ctx(std::move(context)) { }

RenameOptions& TabHandlers::options() const
{
    return m_ctx.store.options();
}

void TabHandlers::changeDerived(const std::function<void(RenameOptions&)>& change, bool pulse)
{
    m_ctx.store.change(change);
    if (pulse)
        m_ctx.pulseSettingsChanged();
}

// ---------------------------------------------------------------------------
// Choices and the options that follow them

void TabHandlers::optionChanged(const QString& key)
{
    const RenameOptions& o = options();
    if (rebuildsPhotoMask(key))
        m_ctx.store.setValue(OptionKey::photoRenamingMask, MaskText::photoMask(o));
    if (rebuildsAudioMask(key))
        m_ctx.store.setValue(OptionKey::id3RenamingMask, MaskText::id3Mask(o));
    if (affectsPaddingWarning(key))
        validatePaddingMask();
}

void TabHandlers::filesFoldersOptionChanged(int tag)
{
    if (m_ctx.runs.isExecuting()) {
        m_ctx.store.reloadAll(); // the group shows the mode that stands
        return;
    }
    changeDerived([tag](RenameOptions& o) {
        OptionDerivedState::chooseFilesFolders(o, tag);
        if (o.isFolders)
            o.isIncludeSubFolders = true;
    });
    m_ctx.list.emptyList();
}

void TabHandlers::alphaNumericIncrementDecrementChanged(int tag)
{
    changeDerived([tag](RenameOptions& o) { OptionDerivedState::chooseIncrementDecrement(o, tag); }, true);
}

void TabHandlers::alphaNumericNumericAlphabeticChanged(int tag)
{
    changeDerived([tag](RenameOptions& o) { OptionDerivedState::chooseNumericAlphabetic(o, tag); }, true);
    validatePaddingMask();
}

void TabHandlers::insertDeleteChanged(int tag)
{
    changeDerived([tag](RenameOptions& o) { OptionDerivedState::chooseInsertDelete(o, tag); }, true);
}

void TabHandlers::insertOptionsChanged()
{
    changeDerived([](RenameOptions& o) { OptionDerivedState::syncInsertDeletePosition(o); }, true);
}

void TabHandlers::replaceRemoveChanged(int tag)
{
    bool chosen = false;
    changeDerived([tag, &chosen](RenameOptions& o) { chosen = OptionDerivedState::chooseReplaceRemove(o, tag); });
    if (chosen)
        m_ctx.pulseSettingsChanged();
    if (options().isReplaceRemoveRemoveCharacters)
        replaceRemoveRemoveTypeChanged();
}

void TabHandlers::replaceRemoveRemoveTypeChanged()
{
    const RenameOptions& o = options();
    bool on = false;
    if (!m_ctx.runs.isExecuting()) {
        if (o.isReplaceRemoveRemoveCharacters)
            on = o.replaceRemoveRemoveType != 0;
        else
            on = !o.isReplaceRemoveAllOccurrence;
    }
    for (const char* name : {"replaceRemoveStartOnOccurrenceTextField", "replaceRemoveOccuranceCountTextField",
                             "replaceRemoveStartOnOccurrenceStepper", "replaceRemoveOccuranceCountStepper"}) {
        if (QWidget* w = m_ctx.window.findChild<QWidget*>(QString::fromLatin1(name)))
            w->setEnabled(on);
    }
}

void TabHandlers::prefixSuffixChanged(int tag)
{
    changeDerived([tag](RenameOptions& o) { OptionDerivedState::choosePrefixSuffix(o, tag); });
}

void TabHandlers::dateTimeDateTypeChanged()
{
    changeDerived([](RenameOptions& o) { OptionDerivedState::syncCustomDateFlag(o); }, true);
}

void TabHandlers::dateTimeOptionsChanged()
{
    changeDerived([](RenameOptions& o) { OptionDerivedState::syncDateTimePosition(o); }, true);
}

void TabHandlers::generalOptionsChanged(int tag)
{
    changeDerived([tag](RenameOptions& o) { OptionDerivedState::chooseGeneralOperation(o, tag); }, true);
}

void TabHandlers::pathComponentsOptionsChanged()
{
    // The index itself pulses; this only keeps the flags in step.
    changeDerived([](RenameOptions& o) { OptionDerivedState::syncPathComponentsPosition(o); });
}

void TabHandlers::importTypeChanged(int tag)
{
    m_ctx.session.importType = tag;
}

int TabHandlers::importType() const
{
    return m_ctx.session.importType;
}

void TabHandlers::validatePaddingMask()
{
    const RenameOptions& o = options();
    const QString& mask = o.alphaNumericPaddingMask;
    const QString& start = o.isAlphaNumericNumeric ? o.alphaNumericNumericStartWith : o.alphaNumericAlphabeticStartWith;
    if (QWidget* warning = m_ctx.window.findChild<QWidget*>(QStringLiteral("paddingMaskWarningImage")))
        warning->setVisible(!mask.isEmpty() && start.size() > mask.size());
}

// ---------------------------------------------------------------------------
// The rename-list import

void TabHandlers::browseRenameFile()
{
    m_ctx.window.endEditing();
    const QString path = m_ctx.panels.openFile(&m_ctx.window, zvText("CHOOSETABDELIMITEDTEXTFILE"), QString(),
                                               tr("Text files (*.txt);;All files (*)"));
    m_ctx.store.setValue(OptionKey::renameFile, path.isEmpty() ? QString() : path);
    m_ctx.list.updatePreviewEnabledForTab();
}

void TabHandlers::loadRenameFile()
{
    if (m_ctx.runs.isExecuting())
        return;
    m_ctx.window.endEditing();
    const QString title = zvText("RENAMEFROMFILETITLE");
    auto refuse = [this, &title](const char* key) {
        m_ctx.store.setValue(OptionKey::renameFile, QString());
        m_ctx.prompter.alert(title, zvText(key), Prompter::Style::Critical);
    };
    const QString renameFile = options().renameFile;
    // Only a regular file is opened, and without blocking: a FIFO named here
    // would hold the window for ever.
    QByteArray bytes;
    bool notRegular = false;
    if (!RegularFile::readWhole(renameFile, &bytes, nullptr, &notRegular)) {
        refuse(notRegular ? "RENAMEFILENOTREGULAR" : "UNABLETOOPENFILE");
        return;
    }
    const RenameListFile::ParseResult parsed = RenameListFile::parse(bytes);
    if (!parsed.readable) {
        refuse("UNABLETOOPENFILE");
        return;
    }
    const RenameListFile::Batch batch = RenameListFile::buildBatch(parsed.rows, m_ctx.session.importType);
    if (batch.item.paths().isEmpty()) {
        refuse("RENAMEFROMFILEMESSAGE");
        return;
    }
    QList<RenameListFile::Problem> problems = parsed.problems + batch.problems;
    if (!problems.isEmpty()) {
        std::sort(problems.begin(), problems.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
        QStringList lines;
        for (const auto& p : problems) {
            if (lines.size() == 20) {
                lines.append(QStringLiteral("..."));
                break;
            }
            lines.append(tr("line %1: %2").arg(p.line).arg(p.reason));
        }
        m_ctx.prompter.alert(title, zvText("RENAMEFROMFILEROWSREFUSED").arg(problems.size()).arg(lines.join(u'\n')));
    }
    // The list is cleared when the user agrees; otherwise the import appends to it.
    m_ctx.list.clearFilesFolders();
    // The list mode follows the import type, without the mode switch's clearing.
    const int type = batch.item.importType();
    changeDerived([type](RenameOptions& o) { OptionDerivedState::chooseFilesFolders(o, type); });
    RunController::RunSpec run;
    run.progressText = zvText("LOADINGMESSAGE").arg(QString());
    run.timeTakenKey = QStringLiteral("LOADINGTIME");
    run.isLoading = true;
    auto added = std::make_shared<bool>(false);
    const FileRenameItem item = batch.item;
    RenameSession* session = &m_ctx.session;
    AppProgressSink* sink = &m_ctx.sink;
    run.work = [session, sink, item, added] { *added = ImportRun::importFiles(*session, item, *sink); };
    run.ending = [this, added] {
        if (*added)
            m_ctx.window.filesList->setFocus();
        m_ctx.list.showDropHintForList();
    };
    run.after = [this] { m_ctx.window.previewAction->setEnabled(!m_ctx.session.files.isEmpty()); };
    m_ctx.runs.start(std::move(run));
}

// ---------------------------------------------------------------------------
// The photo mask editor, the audio mask buttons and the extension editors

PhotoRenamingMaskEditorController* TabHandlers::photoMaskEditor() const
{
    return m_photoMaskEditor;
}

ExtensionsEditorController* TabHandlers::extensionsEditor() const
{
    return m_extensionsEditor;
}

void TabHandlers::photoRenamingMaskEditor()
{
    delete m_photoMaskEditor.data();
    QList<MetaDataField> fields;
    for (const MetaDataField& f : options().photoMetaDataList)
        fields.append(f.copy());
    PhotoRenamingMaskEditorController::Delegate d;
    d.didFinish
        = [this](PhotoRenamingMaskEditorController& editor) { PhotoRenamingMaskEditorControllerDidFinish(editor); };
    m_photoMaskEditor = new PhotoRenamingMaskEditorController(MetadataCatalogue::groups(), std::move(fields),
                                                              std::move(d), &m_ctx.window);
    m_photoMaskEditor->open();
}

void TabHandlers::PhotoRenamingMaskEditorControllerDidFinish(PhotoRenamingMaskEditorController& editor)
{
    m_ctx.window.endEditing();
    m_ctx.store.setValue(OptionKey::photoMetaDataList, QVariant::fromValue(editor.metadataFields()));
    // Also when the list is unchanged: the text always follows the list.
    m_ctx.store.setValue(OptionKey::photoRenamingMask, maskValue(MaskText::photoMask(options())));
}

void TabHandlers::photoRenamingMaskClear()
{
    m_ctx.window.endEditing();
    m_ctx.store.setValue(OptionKey::photoMetaDataList, QVariant::fromValue(QList<MetaDataField>()));
    m_ctx.store.setValue(OptionKey::photoRenamingMask, zvEmptyText());
}

void TabHandlers::id3RenamingMaskActions(int tag)
{
    m_ctx.window.endEditing();
    QString added;
    const QStringList& known = MaskText::knownAudioTags();
    if (tag >= 1 && tag <= known.size()) {
        added = known[tag - 1];
    } else if (tag == known.size() + 1) {
        const QString text
            = CustomTagValueWindowController::cleanText(CustomTagValueWindowController::ask(&m_ctx.window));
        if (!text.isEmpty())
            added = u'<' + text + u'>';
    }
    if (!added.isEmpty()) {
        QStringList tags = options().id3RenamingTagsList;
        tags.append(added);
        m_ctx.store.setValue(OptionKey::id3RenamingTagsList, tags);
    }
    m_ctx.store.setValue(OptionKey::id3RenamingMask, maskValue(MaskText::id3Mask(options())));
}

void TabHandlers::id3RenamingMaskRemoveLast()
{
    m_ctx.window.endEditing();
    if (options().id3RenamingTagsList.isEmpty())
        return;
    QStringList tags = options().id3RenamingTagsList;
    tags.removeLast();
    m_ctx.store.setValue(OptionKey::id3RenamingTagsList, tags);
    m_ctx.store.setValue(OptionKey::id3RenamingMask, maskValue(MaskText::id3Mask(options())));
}

void TabHandlers::id3RenamingMaskClear()
{
    m_ctx.window.endEditing();
    m_ctx.store.setValue(OptionKey::id3RenamingTagsList, QStringList());
    m_ctx.store.setValue(OptionKey::id3RenamingMask, zvEmptyText());
}

void TabHandlers::photoExtensionEditor()
{
    openExtensionEditor(ExtensionsEditorController::PhotoExtensions);
}

void TabHandlers::id3ExtensionEditor()
{
    openExtensionEditor(ExtensionsEditorController::AudioExtensions);
}

void TabHandlers::openExtensionEditor(int itemType)
{
    delete m_extensionsEditor.data();
    ExtensionsEditorController::Delegate d;
    d.didFinish = [this](ExtensionsEditorController& editor) { ExtensionsEditorControllerDidFinish(editor); };
    d.openFile = m_ctx.panels.openFile;
    const QStringList list
        = itemType == ExtensionsEditorController::PhotoExtensions ? options().photoExtensions : options().id3Extensions;
    m_extensionsEditor = new ExtensionsEditorController(m_ctx.prompter, itemType, list, std::move(d), &m_ctx.window);
    m_extensionsEditor->open();
}

void TabHandlers::ExtensionsEditorControllerDidFinish(ExtensionsEditorController& editor)
{
    // The tab's view shows the list joined by "; " through its binding.
    const QString key = editor.itemType() == ExtensionsEditorController::PhotoExtensions ? OptionKey::photoExtensions
                                                                                         : OptionKey::id3Extensions;
    m_ctx.store.setValue(key, editor.extensions());
}
