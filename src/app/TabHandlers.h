#pragma once
// The handlers of the method tabs and the list mode: the choices whose derived
// options follow by a rule, the warnings and enabled states that follow the
// options, the rename-list import, and the photo and audio tabs' masks and
// extension editors.
#include "app/tabs/OptionHandlers.h"

#include <QObject>
#include <QPointer>
#include <functional>

class AppProgressSink;
class ExtensionsEditorController;
class ListActionsController;
class MainWindow;
class OptionStore;
class PhotoRenamingMaskEditorController;
class Prompter;
class RenameSession;
class RunController;
struct FilePanels;
struct RenameOptions;

class TabHandlers : public QObject, public OptionHandlers {
    Q_OBJECT
public:
    struct Context {
        MainWindow& window;
        OptionStore& store;
        RenameSession& session;
        AppProgressSink& sink;
        RunController& runs;
        ListActionsController& list;
        Prompter& prompter;
        const FilePanels& panels;
        // The settings-change pulse (the handlers' explicit flips).
        std::function<void()> pulseSettingsChanged;
    };
    explicit TabHandlers(Context context, QObject* parent = nullptr);

    // Any option changed: the mask texts and the padding warning follow theirs.
    void optionChanged(const QString& key);

    void filesFoldersOptionChanged(int tag) override;
    void alphaNumericIncrementDecrementChanged(int tag) override;
    void alphaNumericNumericAlphabeticChanged(int tag) override;
    void insertDeleteChanged(int tag) override;
    void insertOptionsChanged() override;
    void replaceRemoveChanged(int tag) override;
    void replaceRemoveRemoveTypeChanged() override;
    void prefixSuffixChanged(int tag) override;
    void dateTimeDateTypeChanged() override;
    void dateTimeOptionsChanged() override;
    void generalOptionsChanged(int tag) override;
    void pathComponentsOptionsChanged() override;
    void importTypeChanged(int tag) override;
    int importType() const override;
    void validatePaddingMask() override;
    void browseRenameFile() override;
    void loadRenameFile() override;
    void photoRenamingMaskEditor() override;
    void photoRenamingMaskClear() override;
    void id3RenamingMaskActions(int tag) override;
    void id3RenamingMaskRemoveLast() override;
    void id3RenamingMaskClear() override;
    void photoExtensionEditor() override;
    void id3ExtensionEditor() override;

    PhotoRenamingMaskEditorController* photoMaskEditor() const;
    ExtensionsEditorController* extensionsEditor() const;

private:
    RenameOptions& options() const;
    // Changes derived options by a handler's rule; `pulse`: the handler counts as a settings change.
    void changeDerived(const std::function<void(RenameOptions&)>& change, bool pulse = false);
    void PhotoRenamingMaskEditorControllerDidFinish(PhotoRenamingMaskEditorController& editor);
    void ExtensionsEditorControllerDidFinish(ExtensionsEditorController& editor);
    void openExtensionEditor(int itemType);

    Context m_ctx;
    QPointer<PhotoRenamingMaskEditorController> m_photoMaskEditor;
    QPointer<ExtensionsEditorController> m_extensionsEditor;
};
