#pragma once
// The audio tags tab: its page and the handlers of its controls.
#include "app/sheets/ExtensionsEditorController.h"
#include "app/tabs/MethodHandlers.h"
#include "app/tabs/OptionTabPage.h"

#include <QPointer>

class AudioHandlers final : public MethodHandlers {
public:
    using MethodHandlers::MethodHandlers;
    // The tag buttons: 1..n add a known tag, n+1 asks for a custom one; the mask text follows.
    void maskActions(int tag);
    void maskRemoveLast();
    void maskClear();
    void extensionEditor();
    ExtensionsEditorController* extensionsEditor() const { return m_extensionsEditor; }
    void optionChanged(const QString& key) override;

private:
    QPointer<ExtensionsEditorController> m_extensionsEditor;
};

class AudioTabPage : public OptionTabPage {
    Q_OBJECT
public:
    AudioTabPage(OptionStore& store, AudioHandlers& handlers, QWidget* parent = nullptr);
    QString helpPage() const override;
};
