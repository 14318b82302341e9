#pragma once
// Preview (of the shown tab, or of the rule chain when the rules drawer is
// open), Apply, and the Undo and Export sheets: each checks what it needs,
// then starts its background run or opens its sheet.
#include "rules/RuleDictionary.h"

#include <QObject>
#include <QPointer>
#include <functional>

class AppProgressSink;
class ExportSheetController;
class ListActionsController;
class MainWindow;
class OptionStore;
class Prompter;
class RenameSession;
class RunController;
class UndoSheetController;
class UsageStore;
struct FilePanels;
struct Preferences;

class RenameActionsController : public QObject {
    Q_OBJECT
public:
    struct Context {
        MainWindow& window;
        OptionStore& store;
        RenameSession& session;
        RuleChain& rules;
        const Preferences& preferences;
        AppProgressSink& sink;
        RunController& runs;
        ListActionsController& list;
        Prompter& prompter;
        const FilePanels& panels;
        // The application folder ("" before start-up made it).
        std::function<QString()> appFolder;
        // The usage store (none before start-up opened it).
        std::function<UsageStore*()> usage;
        // Whether the rules drawer is open.
        std::function<bool()> isRulesDrawerOpen;
        // Runs option changes that start no live preview.
        std::function<void(const std::function<void()>&)> quietly;
    };
    // Connects the Preview, Apply, Undo and Export actions.
    explicit RenameActionsController(Context context, QObject* parent = nullptr);
    ~RenameActionsController() override;

    void actionPreview();
    // The rule-chain preview (the Preview action with the rules drawer open and rules in the chain).
    void actionPreviewRule();
    void actionApply();
    void actionUndo();
    void showExport();

    UndoSheetController* undoSheet() const;
    ExportSheetController* exportSheet() const;

private:
    QString appFolderPath() const;
    // The text of the question Apply asks.
    QString applyQuestion(bool files) const;
    // Read anew each time: the preferences may have moved the log folder.
    QString logFolderPath() const;

    Context m_ctx;
    QPointer<UndoSheetController> m_undoSheet;
    QPointer<ExportSheetController> m_exportSheet;
};
