#pragma once
// The handlers of one method's tab page: the choices whose derived options
// follow by a rule, and the states and texts that follow its options. Each
// page makes its own; the controller reaches them all through TabHandlers.
#include <QObject>
#include <QPointer>
#include <functional>

class AppProgressSink;
class ExtensionsEditorController;
class ListActionsController;
class MainWindow;
class OptionStore;
class Prompter;
class RenameSession;
class RunController;
struct FilePanels;
struct RenameOptions;

class MethodHandlers : public QObject {
    Q_OBJECT
public:
    // What every method's handlers may use.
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
    explicit MethodHandlers(const Context& context) : m_ctx(context) { }

    // An option changed: what follows it on this page (a mask text, a warning).
    virtual void optionChanged(const QString& /*key*/) { }
    // The enabled states and warnings that follow the options and the run
    // state, shown again (options replaced, a run started or ended).
    virtual void refreshStates() { }

protected:
    RenameOptions& options() const;
    // Changes derived options by a handler's rule; `pulse`: the handler counts as a settings change.
    void changeDerived(const std::function<void(RenameOptions&)>& change, bool pulse = false);
    // Opens the extension editor of the photo or audio list (an
    // ExtensionsEditorController item type) into `editor`.
    void openExtensionEditor(int itemType, QPointer<ExtensionsEditorController>& editor);

    Context m_ctx;
};
