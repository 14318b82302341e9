/*
 * Splits the photo tab into a page that lays out the controls and handlers that open the editors
 * and write their results to the option store.
 */
#pragma once
// The photo tab: its page and the handlers of its controls.
#include "app/sheets/ExtensionsEditorController.h"
#include "app/sheets/PhotoRenamingMaskEditorController.h"
#include "app/tabs/MethodHandlers.h"
#include "app/tabs/OptionTabPage.h"

#include <QPointer>

class PhotoHandlers final : public MethodHandlers {
public:
    using MethodHandlers::MethodHandlers;
    void maskEditor();
    void maskClear();
    void extensionEditor();
    // Null before the first opening and after the editor has been deleted.
    PhotoRenamingMaskEditorController* photoMaskEditor() const { return m_photoMaskEditor; }
    ExtensionsEditorController* extensionsEditor() const { return m_extensionsEditor; }
    void optionChanged(const QString& key) override;

private:
    void maskEditorDidFinish(PhotoRenamingMaskEditorController& editor);
    // A QPointer turns null by itself when the editor is deleted elsewhere, for example together
    // with its parent window.
    QPointer<PhotoRenamingMaskEditorController> m_photoMaskEditor;
    QPointer<ExtensionsEditorController> m_extensionsEditor;
};

class PhotoTabPage : public OptionTabPage {
    Q_OBJECT
public:
    PhotoTabPage(OptionStore& store, PhotoHandlers& handlers, QWidget* parent = nullptr);
    QString helpPage() const override;
};
