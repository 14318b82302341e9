#include "engine/apply/ApplyRun.h"

#include "engine/Constants.h"
#include "engine/apply/ListPathIndex.h"
#include "engine/log/RenameLogEntry.h"
#include "engine/log/RenameLogIdentity.h"
#include "engine/log/RenameLogWriter.h"
#include "engine/methods/RenameMethods.h"
#include "engine/methods/RuleKinds.h"
#include "engine/preview/PerFolderOrder.h"
#include "engine/preview/StatusRule.h"
#include "platform/HeldFolder.h"
#include "platform/Prompter.h"
#include "platform/SafeRename.h"
#include "platform/Strings.h"
#include "platform/SystemFiles.h"
#include "platform/TextReaders.h"
#include "usage/UsageReporter.h"

#include <QFile>
#include <QMap>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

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
            ListPathIndex index(in.files);

            // Most items share their folder with the one before: it is opened, and its
            // recorded form made, once for them.
            HeldFolder held;
            QString recorded; // the held folder as the log records it
            auto logWriteFailed = [&] {
                if (ctx.prompter)
                    ctx.prompter->alert(title, zvText("LOGWRITEFAILED").arg(log.journalError()),
                                        Prompter::Style::Critical);
            };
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
                    logWriteFailed();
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
                    moved = SafeRename::changeCaseAt(at, from, to);
                    break;
                case StatusRule::NameChange::Other:
                    moved = SafeRename::moveNoReplaceIn(at, from, to);
                    break;
                }

                // Nothing renames by identity: what was checked is only known to be
                // what moved by a look at the new name just after the move.
                if (moved.ok && change != StatusRule::NameChange::Unchanged) {
                    RenameLogEntry swapped = entry;
                    const int afterError = RenameLog::stampIdentityAt(swapped, at, to);
                    if (afterError == 0 && !(swapped.identity == entry.identity)) {
                        // Recorded before it is moved back, so that undo can do it
                        // should the move back fail.
                        const QString why = zvText("ITEMSWAPPEDDURINGRENAME");
                        const bool recorded = log.recordFailureThen(why, swapped);
                        const SafeRename::Result back = change == StatusRule::NameChange::CaseOnly
                            ? SafeRename::changeCaseAt(at, to, from)
                            : SafeRename::moveNoReplaceIn(at, to, from);
                        if (back.ok) {
                            if (recorded)
                                log.recordFailure(why);
                            item.setErrorMessage(why);
                        } else {
                            item.setErrorMessage(
                                zvText("ITEMSWAPPEDNOTMOVEDBACK")
                                    .arg(back.errorText.isEmpty() ? errnoText(back.errorNumber) : back.errorText));
                        }
                        item.setNewFilename(ItemStatus::RenameFailed);
                        if (!recorded) {
                            logWriteFailed();
                            break;
                        }
                        continue;
                    }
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
                    if (moved.leftover.isEmpty()) {
                        log.recordFailure(text);
                    } else {
                        // A change of case cut short left the item under its temporary
                        // name: that move is recorded, so that undo brings it back.
                        RenameLogEntry hidden = entry;
                        hidden.tarFilename = QFile::decodeName(moved.leftover);
                        if (!log.recordFailureThen(text, hidden)) {
                            logWriteFailed();
                            break;
                        }
                    }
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
