#pragma once
// Paths that reach the program from outside its window: documents named on the
// command line or handed over by a second launch (see SingleInstance). A single
// profile or rule document is loaded (after a question when it would replace a
// current profile or a non-empty rule chain); everything else is added to the
// list after a short delay, so that a burst of opens ends in one load run.
// Nothing is accepted while a background run executes.
#include "rules/RuleDictionary.h"

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

class ListActionsController;
class MainWindow;
class ProfileSession;
class Prompter;
class RunController;
struct RenameOptions;

class DocumentOpener : public QObject {
    Q_OBJECT
public:
    static constexpr int LoadDelayMs = 500;

    enum class Kind { Other, Profile, Rule };
    // By the path's extension, without regard to letter case.
    static Kind documentKind(const QString& path);

    // Paths as a launch received them: relative ones are taken against `workingFolder`.
    static QStringList pathsFromArguments(const QStringList& arguments, const QString& workingFolder);
    // The paths of an outside request that may be acted on: absolute, local
    // paths of something that exists (links are not followed to decide); the
    // rest is dropped. Nothing named here is ever executed.
    static QStringList acceptablePaths(const QStringList& paths);

    struct Context {
        MainWindow& window;
        const RenameOptions& options;
        RuleChain& rules;
        Prompter& prompter;
        RunController& runs;
        ListActionsController& list;
        std::function<ProfileSession&()> profiles;
        std::function<void()> updateWindowTitle;
        // Opens or closes the rules drawer (a new chain shows with its top rule selected).
        std::function<void()> toggleRulesDrawer;
    };
    explicit DocumentOpener(Context context, QObject* parent = nullptr);

    // One document: a profile or rule document is loaded; any other path is
    // listed after the delay in files mode and ignored in folders mode.
    bool openFile(const QString& path);
    // Several documents: a single profile or rule document is loaded, every
    // other request is listed after the delay (in either list mode).
    enum class Reply { Success = 0, Cancel = 1, Failure = 2 };
    Reply openFiles(const QStringList& paths);
    // A request from outside the process (command line, second launch): the
    // acceptable paths go through openFiles.
    void openExternalPaths(const QStringList& paths);

    // The delayed load (the timer's action).
    void loadFilesFromFinder();
    bool hasPendingLoad() const { return m_loadFilesTimer.isActive(); }
    QStringList pendingPaths() const { return m_pendingPaths; }

private:
    bool openDocument(const QString& path, Kind kind);
    void openRuleDocument(const QString& path);
    void openProfileDocument(const QString& path);
    void scheduleLoad(const QStringList& paths);
    void bringWindowToFront();

    Context m_ctx;
    QTimer m_loadFilesTimer;
    QStringList m_pendingPaths;
};
