/*
 * Gives the tab handlers shared access to the options, a way to apply derived-option rules, and
 * the opening of the extension editor, whose result returns through the store.
 */
#include "app/tabs/MethodHandlers.h"

#include "app/FilePanels.h"
#include "app/sheets/ExtensionsEditorController.h"
#include "app/shell/MainWindow.h"
#include "app/tabs/OptionStore.h"

RenameOptions& MethodHandlers::options() const
{
    return m_ctx.store.options();
}

// The store reports the changed options first, so bound controls are already current when the
// pulse runs.
void MethodHandlers::changeDerived(const std::function<void(RenameOptions&)>& change, bool pulse)
{
    m_ctx.store.change(change);
    if (pulse)
        m_ctx.pulseSettingsChanged();
}

void MethodHandlers::openExtensionEditor(int itemType, QPointer<ExtensionsEditorController>& editor)
{
    // At most one editor exists per pointer; deleting a null one does nothing.
    delete editor.data();
    ExtensionsEditorController::Delegate d;
    // The callback captures this, so the handlers must still exist when the editor finishes.
    d.didFinish = [this](ExtensionsEditorController& done) {
        // The tab's view shows the list joined by "; " through its binding.
        const QString key = done.itemType() == ExtensionsEditorController::PhotoExtensions ? OptionKey::photoExtensions
                                                                                           : OptionKey::id3Extensions;
        m_ctx.store.setValue(key, done.extensions());
    };
    d.openFile = m_ctx.panels.openFile;
    const QStringList list
        = itemType == ExtensionsEditorController::PhotoExtensions ? options().photoExtensions : options().id3Extensions;
    editor = new ExtensionsEditorController(m_ctx.prompter, itemType, list, std::move(d), &m_ctx.window);
    editor->open();
}
