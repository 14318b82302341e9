#include "engine/ApplyRun.h"

#include "engine/Constants.h"
#include "engine/PerFolderOrder.h"
#include "engine/RenameLog.h"
#include "engine/StatusRule.h"
#include "engine/methods/RenameMethods.h"
#include "engine/methods/RuleKinds.h"
#include "platform/HeldFolder.h"
#include "platform/Prompter.h"
#include "platform/SafeRename.h"
#include "platform/Strings.h"
#include "platform/SystemFiles.h"
#include "platform/TextReaders.h"
#include "usage/UsageReporter.h"

#include <QMap>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The listed items by the part of their current path before its last "/",
// so that renaming a folder finds the items below it as the entry of its own
// path and one range of the ordered keys (those that begin with the folder's
// path and "/") instead of looking at every item. An item renamed in place
// keeps its key. Built only once a folder has been renamed.
class PathIndex {
public:
    explicit PathIndex(const QList<FileSystemItemPtr>& files) : m_files(files) { }

    void renamed(const FileSystemItem& item, const QString& source, const QString& target)
    {
        if (!item.isFolder())
            return; // nothing can lie below a file
        if (!m_built)
            build();

        const QString prefix = source + QLatin1Char('/');
        std::vector<QString> keys;
        if (m_byFolder.contains(source))
            keys.push_back(source);
        for (auto it = m_byFolder.lowerBound(prefix); it != m_byFolder.end() && it.key().startsWith(prefix); ++it)
            keys.push_back(it.key());
        for (const QString& key : keys) {
            const QList<FileSystemItem*> inside = m_byFolder.take(key);
            for (FileSystemItem* inner : inside) {
                // The folder's old path is replaced once, at the start only.
                inner->setFullPath(target + inner->fullPath().mid(source.size()));
            }
            m_byFolder[target + key.mid(source.size())] += inside;
        }
    }

private:
    static QString keyOf(const QString& path)
    {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        return slash < 0 ? QString() : path.left(slash);
    }

    void build()
    {
        for (const FileSystemItemPtr& f : m_files)
            m_byFolder[keyOf(f->fullPath())].append(f.get());
        m_built = true;
    }

    const QList<FileSystemItemPtr>& m_files;
    QMap<QString, QList<FileSystemItem*>> m_byFolder;
    bool m_built = false;
};

// Whether `path` is exactly `folder` joined with `name` (what joinPath makes).
bool isFolderAndName(const QString& path, const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return path == name;
    const bool slash = !folder.endsWith(QLatin1Char('/'));
    return path.size() == folder.size() + (slash ? 1 : 0) + name.size() && path.startsWith(folder)
        && (!slash || path.at(folder.size()) == QLatin1Char('/')) && path.endsWith(name);
}

using SystemFiles::errnoText;

// Why the object found at the item's path (`found`, of S_IFMT `type`, or the
// errno `error` of the look) is not the one the item was made from (another
// kind, or another device and inode), "" when it is. Looked at just before the
// move: between preview and apply anything may have taken the item's place,
// and a folder must not be renamed as the file listed there.
QString replacedSinceListed(const FileSystemItem& item, const SafeRename::FileIdentity& found, unsigned type, int error)
{
    if (error)
        return errnoText(error);
    const bool link = S_ISLNK(type);
    const bool folder = S_ISDIR(type);
    const char* now = nullptr;
    if (item.isAlias() ? !link : item.isFolder() ? !folder : link || folder)
        now = link ? "ITEMNOWALINK" : folder ? "ITEMNOWAFOLDER" : "ITEMNOWAFILE";
    else if (!(item.identity() == found))
        now = "ITEMNOWANOTHER";
    return now ? zvText("ITEMREPLACEDSINCELISTED").arg(zvText(now)) : QString();
}

} // namespace

namespace ApplyRun {

QStringList reportedFeatures(const RenameOptions& o, PreviewType previewType, const QList<QVariantMap>& rules)
{
    QStringList names;
    if (previewType == PreviewType::Tab) {
        const QString name = RenameMethods::of(o).usageName(o.generalOptionIndex);
        if (!name.isEmpty())
            names.append(name);
    } else if (previewType == PreviewType::RuleChain) {
        for (const QVariantMap& rule : rules) {
            if (!TextReaders::readFlag(rule.value(RuleKey::IsActive)))
                continue;
            const RenameMethod* method = RenameMethods::forRuleKind(rule.value(RuleKey::Rule).toString());
            const QString name = method
                ? method->usageName(TextReaders::readInteger(rule.value(OptionKey::generalOptionIndex)))
                : QString();
            if (!name.isEmpty())
                names.append(name);
        }
    }
    return names;
}

ApplyResult run(ApplyInput in, const RenameOptions& o, const ApplyContext& ctx)
{
    ProgressSink& sink = ctx.sink ? *ctx.sink : NullProgressSink::instance();
    const bool filesMode = o.isFiles;
    const int tab = o.selectedTab;
    const QString title = zvText(filesMode ? "ITEMRENAMINGTITLEFILES" : "ITEMRENAMINGTITLEFOLDERS");
    // The general method's case operations skip the conflict test.
    const bool caseOperation = tab == TabGeneral && (o.generalOptionIndex == 0 || o.generalOptionIndex == 1);

    const QString filesRenamed = zvText("TOTALFILESRENAMED");
    const QString foldersRenamed = zvText("TOTALFOLDERSRENAMED");
    ApplyResult result;
    RenameLogWriter log;
    int count = 0;
    sink.progressMessage(zvText("RENAMINGITEMSPLEASEWAIT").arg(zvText(filesMode ? "FILES" : "FOLDERS")));
    try {
        bool go = true;
        if (!log.create(ctx.logFolder, filesMode ? RenameLog::TypeFiles : RenameLog::TypeFolders,
                        QDateTime::currentDateTime())) {
            if (ctx.prompter)
                go = ctx.prompter->confirm(title, zvText("LOGCREATEFAILED"), zvText("CONTINUE"), zvText("ABORT"));
            result.aborted = !go;
        }
        if (go) {
            // Parents first, so that a folder is renamed before what lies inside it.
            if (!filesMode && (o.isIncludeSubFolders || tab == TabRenameFromList))
                PerFolderOrder::sort(in.files);
            PathIndex index(in.files);

            // Most items share their folder with the one before: it is opened, and its
            // recorded form made, once for them.
            HeldFolder held;
            QString recorded; // the held folder as the log records it
            for (const FileSystemItemPtr& itemPtr : std::as_const(in.files)) {
                if (in.isCancelProcess)
                    break;
                FileSystemItem& item = *itemPtr;
                if (item.status() != ItemStatus::None)
                    continue;
                // Most new names hold no "/": they are their file-system form already.
                const QString newName = item.newFilename().contains(u'/')
                    ? Constants::toFileSystemForm(item.newFilename())
                    : item.newFilename();
                sink.progressPath(FileSystemItem::getDisplayFilePath(item.fullPath()));

                const QString source = item.fullPath();
                const QString current = item.filenameWithExtension();
                const QString folder = item.fileLocation();
                const QString target = SystemFiles::joinPath(folder, newName);

                // A name that cannot be a name is never attempted.
                const SafeRename::NameProblem problem = SafeRename::checkNewName(newName);
                if (problem != SafeRename::NameProblem::None) {
                    item.setErrorMessage(SafeRename::describe(problem));
                    item.setNewFilename(ItemStatus::RenameFailed);
                    continue;
                }

                const StatusRule::NameChange change = StatusRule::changeOf(current, newName);
                const StatusRule::Check check = caseOperation ? StatusRule::Check::Nothing : StatusRule::Check::Apply;
                // Only a folder in the way stops a folder item, and the move to another
                // name refuses that folder anyway: it is looked for only when the move
                // was not made.
                const bool lookAfter
                    = check == StatusRule::Check::Apply && item.isFolder() && change == StatusRule::NameChange::Other;
                if (!lookAfter) {
                    const ItemStatus blocked = StatusRule::blockedStatus(item, change, target, check);
                    if (blocked != ItemStatus::None) {
                        item.setNewFilename(blocked);
                        continue;
                    }
                }
                // The item is looked at and moved by its name in its folder, held open;
                // an item whose path is not plainly folder and name goes by its full path.
                if (!held.holds(folder)) {
                    held.hold(folder, true);
                    recorded = RenameLog::recordedFolder(folder);
                }
                const bool byName = held.fd() != AT_FDCWD && isFolderAndName(source, folder, current);
                const QByteArray from = SystemFiles::encodeName(byName ? current : source);
                const QByteArray to = SystemFiles::encodeName(byName ? newName : target);
                const int at = byName ? held.fd() : AT_FDCWD;

                // Folder and names as undo takes them, however the item's path was written
                // (a folder handed in as "/a/b/" has no name after its last "/").
                RenameLogEntry entry;
                entry.srcLocation = entry.tarLocation = recorded;
                entry.srcFilename = current;
                entry.tarFilename = newName;
                entry.error = zvEmptyText();
                // One look at the object serves the log's identity and the check below.
                unsigned type = 0;
                const int lookError = RenameLog::stampIdentityAt(entry, at, from, &type);
                // Written ahead: the entry is in the log before the item moves.
                if (!log.recordAttempt(entry)) {
                    if (ctx.prompter)
                        ctx.prompter->alert(title, zvText("LOGWRITEFAILED").arg(log.journalError()),
                                            Prompter::Style::Critical);
                    break;
                }
                // A folder item that the move did not rename: when a folder stands in
                // the way, the item gets that status and the attempt leaves the log.
                auto blockedAfter = [&]() {
                    if (!lookAfter)
                        return false;
                    const ItemStatus blocked
                        = StatusRule::blockedStatus(item, change, target, StatusRule::Check::Apply);
                    if (blocked == ItemStatus::None)
                        return false;
                    if (!log.retractAttempt())
                        log.recordFailure(StatusText::of(blocked));
                    item.setNewFilename(blocked);
                    return true;
                };

                SafeRename::Result moved;
                if (const QString changed = replacedSinceListed(item, entry.identity, type, lookError);
                    !changed.isEmpty()) {
                    if (blockedAfter())
                        continue;
                    item.setErrorMessage(changed);
                    item.setNewFilename(ItemStatus::RenameFailed);
                    log.recordFailure(changed);
                    continue;
                }
                switch (change) {
                case StatusRule::NameChange::Unchanged:
                    moved.ok = true; // a case operation that leaves the name as it is
                    break;
                case StatusRule::NameChange::CaseOnly:
                    moved = SafeRename::changeCase(source, target);
                    break;
                case StatusRule::NameChange::Other:
                    moved = SafeRename::moveNoReplaceIn(at, from, to);
                    break;
                }

                if (moved.ok) {
                    ++count;
                    if (ctx.afterEachMove)
                        ctx.afterEachMove(count);
                    item.setNewFilename(ItemStatus::RenamingOK);
                    index.renamed(item, source, target);
                    item.setFullPath(target);
                    sink.runningCount(item.kind() == ItemKind::File ? filesRenamed : foldersRenamed, count);
                } else if (!blockedAfter()) {
                    const QString text = moved.errorText.isEmpty() ? errnoText(moved.errorNumber) : moved.errorText;
                    item.setErrorMessage(text);
                    item.setNewFilename(ItemStatus::RenameFailed);
                    log.recordFailure(text);
                }
                if (in.isCancelProcess)
                    break;
            }
        }
    } catch (const std::exception& e) {
        qWarning("Error in applyRenames : %s", e.what());
    }

    QString logError;
    result.logSaved = log.finish(count, &logError);
    result.logPath = log.path();
    if (!result.logSaved && !result.aborted && ctx.prompter) {
        const QString message = result.logPath.isEmpty()
            ? zvText("LOGSAVEFAILEDNOLOG").arg(logError)
            : zvText("LOGSAVEFAILED").arg(logError, FileSystemItem::getDisplayFilePath(result.logPath));
        ctx.prompter->alert(title, message, Prompter::Style::Critical);
    }
    sink.runningCount(zvText(filesMode ? "TOTALNOSFILESRENAMED" : "TOTALNOSFOLDERSRENAMED").arg(count));

    if (ctx.usage) {
        for (const QString& name : reportedFeatures(o, ctx.previewType, ctx.rules))
            ctx.usage->updateUsages(name, count);
    }
    result.renamed = count;
    return result;
}

} // namespace ApplyRun
