/*
 * Turns paths handed in from outside into either an immediate document load or a delayed list
 * load. External requests are filtered by acceptablePaths and passed to openFiles, which sends a
 * single profile or rule document to openDocument and other requests to scheduleLoad. There the
 * batch waits in m_pendingPaths until the timer calls loadFilesFromFinder, which hands it to the
 * list.
 */
#include "app/shell/DocumentOpener.h"

#include "app/ListActionsController.h"
#include "app/RunController.h"
#include "app/shell/MainWindow.h"
#include "engine/Constants.h"
#include "engine/options/RenameOptions.h"
#include "platform/ParallelRanges.h"
#include "platform/Prompter.h"
#include "platform/Strings.h"
#include "rules/ProfileSession.h"
#include "rules/RuleFile.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <vector>

DocumentOpener::Kind DocumentOpener::documentKind(const QString& path)
{
    // Only the text after the last dot counts, so "a.b.txt" gives "txt"; the file itself is not
    // read.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(ProfileFile::Extension, Qt::CaseInsensitive) == 0)
        return Kind::Profile;
    if (suffix.compare(RuleFile::Extension, Qt::CaseInsensitive) == 0)
        return Kind::Rule;
    return Kind::Other;
}

QStringList DocumentOpener::pathsFromArguments(const QStringList& arguments, const QString& workingFolder)
{
    QStringList paths;
    const QDir base(workingFolder);
    for (const QString& a : arguments) {
        if (a.isEmpty() || a == u"--")
            continue;
        // An absolute argument ignores the base folder. "../a.txt" taken against "/home/u/docs"
        // becomes "/home/u/a.txt"; whether it exists is not checked here.
        paths << QDir::cleanPath(base.absoluteFilePath(a));
    }
    return paths;
}

QStringList DocumentOpener::acceptablePaths(const QStringList& paths)
{
    // One lookup per path: a long command line is looked up in a few ranges at once.
    const size_t n = size_t(paths.size());
    // One slot per input path: a range writes only its own indexes, so the slots need no lock and
    // the input order survives. A rejected path leaves its slot empty.
    std::vector<QString> clean(n);
    ParallelRanges::run(n, ParallelRanges::count(n, 4096), [&](size_t, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            const QString& p = paths[qsizetype(i)];
            // lstat takes a C string, which ends at the first NUL, so a path containing one would
            // be looked up under a shorter name.
            if (!p.startsWith(u'/') || p.contains(QChar(0)))
                continue;
            QString c = QDir::cleanPath(p);
            struct stat st;
            if (::lstat(QFile::encodeName(c).constData(), &st) == 0)
                clean[i] = std::move(c);
        }
    });
    QStringList accepted;
    for (QString& c : clean) {
        if (!c.isEmpty())
            accepted << std::move(c);
    }
    return accepted;
}

DocumentOpener::DocumentOpener(Context context, QObject* parent) : QObject(parent), m_ctx(std::move(context))
{
    m_loadFilesTimer.setSingleShot(true);
    m_loadFilesTimer.setInterval(LoadDelayMs);
    connect(&m_loadFilesTimer, &QTimer::timeout, this, &DocumentOpener::loadFilesFromFinder);
}

// The result is true on every path, even when the request is ignored, so it does not tell whether
// anything was loaded.
bool DocumentOpener::openFile(const QString& path)
{
    if (m_ctx.runs.isExecuting())
        return true;
    const Kind kind = documentKind(path);
    if (kind != Kind::Other) {
        openDocument(path, kind);
        return true;
    }
    if (m_ctx.options.isFiles)
        scheduleLoad({path});
    return true;
}

DocumentOpener::Reply DocumentOpener::openFiles(const QStringList& paths)
{
    // Tested before the empty check, so an empty list gives Cancel during a run and Failure
    // otherwise.
    if (m_ctx.runs.isExecuting())
        return Reply::Cancel;
    // A document is recognised only when it comes alone; a profile among three paths is listed
    // like any other file.
    if (paths.size() == 1) {
        const Kind kind = documentKind(paths.first());
        if (kind != Kind::Other) {
            openDocument(paths.first(), kind);
            return Reply::Success;
        }
    }
    if (paths.isEmpty())
        return Reply::Failure;
    scheduleLoad(paths);
    return Reply::Success;
}

void DocumentOpener::openExternalPaths(const QStringList& paths)
{
    const QStringList accepted = acceptablePaths(paths);
    // Paths are dropped but never merged, so the difference in size is the number ignored. If one
    // of two paths is dropped and the other is a profile, openFiles sees a single document and
    // loads it.
    if (accepted.size() != paths.size())
        qWarning().noquote() << "Error in openFiles :" << paths.size() - accepted.size()
                             << "path(s) ignored (not an absolute path of an existing item)";
    if (!accepted.isEmpty())
        openFiles(accepted);
}

// Exceptions from loading end here as a warning and false. openFiles does not look at this result,
// so its Success means that the request was taken.
bool DocumentOpener::openDocument(const QString& path, Kind kind)
{
    try {
        if (kind == Kind::Rule)
            openRuleDocument(path);
        else
            openProfileDocument(path);
    } catch (const std::exception& e) {
        qWarning("Error in application:openFile : %s", e.what());
        return false;
    }
    return true;
}

void DocumentOpener::openRuleDocument(const QString& path)
{
    const RuleFile::ReadResult read = RuleFile::read(path);
    Constants::isFileVersionMatch(read.appVersion);
    const QString title = Constants::getAppTitle(zvText("RULESETTINGSFILETITLE"));
    if (!m_ctx.rules.isEmpty()
        && !m_ctx.prompter.confirm(title, zvText("RULEALREADYEXISTS").arg(QFileInfo(path).fileName()), zvText("YES"),
                                   zvText("NO")))
        return;
    if (!read.chain) {
        // The chain the user has is worth more than an empty one.
        qWarning().noquote() << "Error in application:openFile :" << path << read.error;
        m_ctx.prompter.alert(title, zvText("RULESETTINGSFILEUNABLETOLOAD").arg(path, read.error),
                             Prompter::Style::Critical);
        return;
    }
    m_ctx.rules = *read.chain;
    bringWindowToFront();
    // The drawer opens and shows the new chain with its top rule selected.
    m_ctx.toggleRulesDrawer();
}

void DocumentOpener::openProfileDocument(const QString& path)
{
    ProfileSession& profiles = m_ctx.profiles();
    if (!profiles.currProfileFile().isEmpty()) {
        if (!m_ctx.prompter.confirm(Constants::getAppTitle(zvText("PROFILESETTINGSFILETITLE")),
                                    zvText("PROFILELOADMESSAGE").arg(QFileInfo(path).fileName()), zvText("YES"),
                                    zvText("NO")))
            return;
        // Clearing the focus lets a field that is still being edited commit its text before the
        // outgoing profile is saved. Answering no returns earlier, with nothing saved or replaced.
        m_ctx.window.endEditing();
        profiles.autoSaveCurrentProfile();
    }
    bringWindowToFront();
    profiles.setCurrentSettings(path);
    // The options were replaced before the profile became current.
    m_ctx.updateWindowTitle();
}

// Each call restarts the full delay: with batches at 0 and 300 ms, only the second is loaded, at
// about 800 ms.
void DocumentOpener::scheduleLoad(const QStringList& paths)
{
    // A newer batch replaces one that is still waiting.
    m_loadFilesTimer.stop();
    m_pendingPaths = paths;
    m_loadFilesTimer.start();
}

void DocumentOpener::loadFilesFromFinder()
{
    // The batch is taken out first, so it is used up even when a run makes this return early, and
    // a second call finds nothing to load.
    const QStringList paths = std::exchange(m_pendingPaths, {});
    // A run may have started during the delay.
    if (m_ctx.runs.isExecuting() || paths.isEmpty())
        return;
    m_ctx.list.loadFiles(paths);
}

void DocumentOpener::bringWindowToFront()
{
    MainWindow* w = &m_ctx.window;
    w->show();
    w->raise();
    w->activateWindow();
}
