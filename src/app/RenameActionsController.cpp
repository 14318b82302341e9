/*
 * Carries out preview, apply, undo and export for the window, and declines each of them while a
 * run is executing. Preview and apply check their input, then hand RunController a RunSpec: its
 * work uses copies of the options or rules and leaves its outcome in a shared object, which the
 * ending reads to update the window. A preview records its kind in `session.previewType`, which
 * apply passes on, and apply goes ahead only while `isHasFilesForRenaming` is set. Undo and export
 * open sheets that reach the session, the list and the runs through callbacks.
 */
#include "app/RenameActionsController.h"

#include "app/AppProgressSink.h"
#include "app/FilePanels.h"
#include "app/ListActionsController.h"
#include "app/RunController.h"
#include "app/sheets/ExportSheetController.h"
#include "app/sheets/UndoSheetController.h"
#include "app/shell/MainWindow.h"
#include "app/table/FileTableView.h"
#include "app/tabs/OptionBinder.h"
#include "app/tabs/OptionStore.h"
#include "engine/RenameSession.h"
#include "engine/methods/RenameMethods.h"
#include "engine/preview/StatusText.h"
#include "platform/Prompter.h"
#include "platform/Strings.h"
#include "rules/AppFolder.h"
#include "rules/Preferences.h"
#include "rules/RuleChainPreview.h"
#include "rules/RuleLoader.h"
#include "usage/UsageStore.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QTimer>

RenameActionsController::RenameActionsController(Context context, QObject* parent)
    : QObject(parent), m_ctx(std::move(context))
{
    MainWindow* w = &m_ctx.window;
    connect(w->previewAction, &QAction::triggered, this, &RenameActionsController::actionPreview);
    connect(w->applyAction, &QAction::triggered, this, &RenameActionsController::actionApply);
    connect(w->undoAction, &QAction::triggered, this, &RenameActionsController::actionUndo);
    connect(w->exportToolbarItem, &QAction::triggered, this, &RenameActionsController::showExport);
}

// The sheets are handed the window, not this controller, and their callbacks capture `this`, so
// they have to go before it does.
RenameActionsController::~RenameActionsController()
{
    delete m_undoSheet.data();
    delete m_exportSheet.data();
}

UndoSheetController* RenameActionsController::undoSheet() const
{
    return m_undoSheet;
}

ExportSheetController* RenameActionsController::exportSheet() const
{
    return m_exportSheet;
}

void RenameActionsController::actionPreview()
{
    if (m_ctx.runs.isExecuting())
        return;
    RenameSession& session = m_ctx.session;
    // An open drawer with an empty chain falls through to the preview of the current tab.
    if (m_ctx.isRulesDrawerOpen() && !m_ctx.rules.isEmpty()) {
        session.previewType = PreviewType::RuleChain;
        // The timer is bound to this object, so it does not fire once the controller is gone. Much
        // can change in the delay, so actionPreviewRule() checks the run and the list itself.
        QTimer::singleShot(500, this, &RenameActionsController::actionPreviewRule);
        return;
    }
    if (m_ctx.list.answerEmptyList(QStringLiteral("NOITEMSTOPREVIEW")))
        return;
    m_ctx.window.endEditing();
    session.previewType = PreviewType::Tab;
    RenameOptions& options = m_ctx.store.options();
    // Validation works on the live options and may correct them. This snapshot lets
    // notifyChangedSince() find what changed.
    const RenameOptions before = options;
    if (std::optional<ValidationFailure> failure = RenameMethods::of(options).validate(options)) {
        // No run is under way on this path, so the notice has to be wrapped in quietly(); on the
        // successful path the started run has that effect.
        m_ctx.quietly([&] { m_ctx.store.notifyChangedSince(before); });
        m_ctx.prompter.alert(zvText(failure->titleKey.toLatin1().constData()),
                             zvText(failure->messageKey.toLatin1().constData()));
        OptionBinder::focusField(&m_ctx.window, failure->focusKey);
        return;
    }
    // Copied after validation, so the run works with the corrected values.
    const RenameOptions copy = options;
    // Holds the success flag and the error text; shared because the callbacks outlive this
    // function.
    auto result = std::make_shared<std::pair<bool, QString>>(false, QString());
    AppProgressSink* sink = &m_ctx.sink;
    RunController::RunSpec run;
    run.progressText = zvText("GENERATINGPREVIEWPLEASEWAIT");
    run.timeTakenKey = QStringLiteral("PREVIEWTIME");
    run.work = [&session, sink, copy, result] { result->first = session.preview(copy, result->second, *sink); };
    run.ending = [this, copy, result] {
        if (RenameMethods::of(copy).isPerFolder(copy))
            m_ctx.list.clearTableColumnSortIndicator();
        // The list takes the focus only after a preview that succeeded without an error text.
        if (result->first && result->second.isEmpty())
            m_ctx.window.filesList->setFocus();
    };
    m_ctx.runs.start(std::move(run));
    // The corrections are shown now; being busy, they start no live preview.
    m_ctx.store.notifyChangedSince(before);
}

void RenameActionsController::actionPreviewRule()
{
    // A second click within the delay finds the first run under way.
    if (m_ctx.runs.isExecuting())
        return;
    if (m_ctx.list.answerEmptyList(QStringLiteral("NOITEMSTOPREVIEW")))
        return;
    m_ctx.window.endEditing();
    // One unreadable rule stops the whole preview, before any counter is reset or run started.
    if (const auto unreadable = RuleChainPreview::unreadableRule(m_ctx.rules)) {
        RuleLoader::reportUnreadableRule(m_ctx.prompter, unreadable->index, unreadable->kind, unreadable->keys);
        return;
    }
    RenameSession& session = m_ctx.session;
    // Has to come before the chain is copied, or the worker would count on from where the last
    // preview stopped.
    RuleChainPreview::resetSequences(m_ctx.rules);
    session.forgetLivePreviewLimit();
    // The worker gets its own copy of the chain; the counters come back at the end.
    const RuleChain chain = m_ctx.rules;
    // The list holds pointers, so the later comparison notices a changed order or membership, not
    // a new name inside an item.
    const QList<FileSystemItemPtr> orderBefore = session.files;
    struct Result {
        RuleChainPreview::Outcome outcome;
        QString error;
    };
    auto result = std::make_shared<Result>();
    AppProgressSink* sink = &m_ctx.sink;
    RunController::RunSpec run;
    run.progressText = zvText("GENERATINGPREVIEWPLEASEWAIT");
    run.timeTakenKey = QStringLiteral("PREVIEWTIME");
    run.work = [&session, sink, chain, result] {
        result->outcome = RuleChainPreview::run({session.files, session.isCancelProcess, session.isHasFilesForRenaming,
                                                 session.metadataCache.get()},
                                                chain, result->error, *sink);
    };
    run.ending = [this, orderBefore, result] {
        RuleChainPreview::writeBackSequences(m_ctx.rules, result->outcome);
        // The per-folder order replaced the order the table was sorted by.
        if (m_ctx.session.files != orderBefore)
            m_ctx.list.clearTableColumnSortIndicator();
        if (result->outcome.result && result->error.isEmpty())
            m_ctx.window.filesList->setFocus();
    };
    m_ctx.runs.start(std::move(run));
}

// Asks first, then takes the pending renames of the last preview into a run. Answering no leaves
// the session untouched.
void RenameActionsController::actionApply()
{
    RenameSession& session = m_ctx.session;
    if (m_ctx.runs.isExecuting() || !session.isHasFilesForRenaming)
        return;
    const bool files = m_ctx.store.options().isFiles;
    if (!m_ctx.prompter.confirm(zvText(files ? "ITEMRENAMINGTITLEFILES" : "ITEMRENAMINGTITLEFOLDERS"),
                                applyQuestion(files), zvText("YES"), zvText("NO")))
        return;
    // A cancel left over from an earlier run must not reach this one. The rename flag is dropped
    // so that Apply goes off at once; the ending works it out again.
    session.isCancelProcess = false;
    session.isHasFilesForRenaming = false;
    m_ctx.list.updateApplyEnabled();
    // The options as they stand once the question is answered.
    const RenameOptions copy = m_ctx.store.options();
    // Prompter, sink and usage store go in as plain pointers, so they must live until the run is
    // over.
    ApplyContext context;
    context.logFolder = m_ctx.preferences.defaultLogFolderPath;
    context.prompter = &m_ctx.prompter;
    context.sink = &m_ctx.sink;
    context.usage = m_ctx.usage();
    context.previewType = session.previewType;
    context.rules = m_ctx.rules;
    auto result = std::make_shared<ApplyResult>();
    RunController::RunSpec run;
    run.progressText = zvText("RENAMINGITEMSPLEASEWAIT").arg(zvText(files ? "FILES" : "FOLDERS"));
    run.timeTakenKey = QStringLiteral("RENAMINGTIME");
    run.work = [&session, copy, context, result] { *result = session.applyRenames(copy, context); };
    run.ending = [this, copy, result, files] {
        RenameSession& session = m_ctx.session;
        // Asked of the session instead of simply set to false: items still waiting after the run
        // keep the flag set, so they can be applied without a new preview.
        session.isHasFilesForRenaming = session.hasPendingRenames();
        if (copy.isFolders && (copy.isIncludeSubFolders || copy.selectedTab == TabRenameFromList))
            m_ctx.list.clearTableColumnSortIndicator();
        m_ctx.window.filesList->setFocus();
        m_ctx.window.totalNosOfFiles->setText(
            zvText(files ? "TOTALNOSFILESRENAMED" : "TOTALNOSFOLDERSRENAMED").arg(result->renamed));
        session.currLogFile = result->logPath;
        // Fetched again at the end instead of being kept from the start, and it may be null.
        if (UsageStore* usage = m_ctx.usage())
            usage->save();
    };
    m_ctx.runs.start(std::move(run));
}

QString RenameActionsController::applyQuestion(bool files) const
{
    // How many items the run renames, and why the others of a long list are
    // left alone when the live preview stopped at its limit.
    const RenameSession& session = m_ctx.session;
    // Each arg() fills the lowest numbered place left, so the pending count goes in first and the
    // list size second: 3 and 10 for three renames among ten items.
    QString text = zvText(files ? "ITEMRENAMINGMESSAGEFILES" : "ITEMRENAMINGMESSAGEFOLDERS")
                       .arg(session.pendingRenameCount())
                       .arg(session.files.size());
    // With 200 items computed and 50 left out, a second paragraph names both numbers; with none
    // left out, the question stays short.
    if (const qsizetype leftOut = session.livePreviewLeftOutCount(); leftOut > 0)
        text += QStringLiteral("\n\n")
            + zvText("ITEMRENAMINGLEFTOUTBYLIVEPREVIEW").arg(session.livePreviewComputed()).arg(leftOut);
    return text;
}

// An empty answer from the context means the standard application folder.
QString RenameActionsController::appFolderPath() const
{
    const QString folder = m_ctx.appFolder();
    return folder.isEmpty() ? AppFolder::path() : folder;
}

// Starts from the defaults and reads the preferences file over them at each call, so undo looks in
// the folder named in the file, whereas apply takes it from the preferences in memory.
QString RenameActionsController::logFolderPath() const
{
    Preferences p = Preferences::defaults(appFolderPath());
    PreferencesFile::load(PreferencesFile::pathIn(appFolderPath()), p);
    return p.defaultLogFolderPath;
}

void RenameActionsController::actionUndo()
{
    // Undo and a run must never work on the same files at once.
    if (m_ctx.runs.isExecuting())
        return;
    // Each opening builds a new sheet, so nothing from the last showing carries over.
    delete m_undoSheet.data();
    UndoSheetController::Delegate d;
    // The callbacks run while the sheet is in use, so the log folder is looked up when it is asked
    // for, not when the sheet opens.
    d.logFolder = [this] { return logFolderPath(); };
    d.appFolderLogs = [this] { return QDir(appFolderPath()).filePath(QStringLiteral("Logs")); };
    d.startTiming = [this] { m_ctx.runs.startTiming(); };
    d.showTimeTaken = [this](const QString& label) { m_ctx.runs.showLastActionTimeTaken(label); };
    d.openFile = m_ctx.panels.openFile;
    d.didFinish = [] {};
    // The list shows what is on disk again: the items moved back lose their new names.
    d.didUndo = [this](const UndoResult& result) {
        // With no item of the list taken back, the table is not reloaded. Otherwise Apply is set
        // again after the reload, to match the session's flag.
        if (m_ctx.session.takeBackUndone(result.moves) > 0) {
            m_ctx.list.reloadTable();
            m_ctx.list.updateApplyEnabled();
        }
    };
    m_undoSheet = new UndoSheetController(m_ctx.prompter, std::move(d), &m_ctx.window);
    m_undoSheet->open();
}

void RenameActionsController::showExport()
{
    if (m_ctx.runs.isExecuting())
        return;
    if (m_ctx.list.answerEmptyList(QStringLiteral("NOITEMSTOEXPORT")))
        return;
    delete m_exportSheet.data();
    ExportSheetController::Delegate d;
    // The written return type matters: without it the lambda would return a copy of the whole list
    // instead of a reference to the session's own.
    d.files = [this]() -> const QList<FileSystemItemPtr>& { return m_ctx.session.files; };
    // The check on entry covers only the opening; through this the sheet can ask again later.
    d.isExecuting = [this] { return m_ctx.runs.isExecuting(); };
    d.saveFile = m_ctx.panels.saveFile;
    d.didFinish = [] {};
    m_exportSheet = new ExportSheetController(m_ctx.prompter, std::move(d), &m_ctx.window);
    m_exportSheet->open();
}
