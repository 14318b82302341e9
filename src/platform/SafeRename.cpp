#include "platform/SafeRename.h"

#include "platform/Strings.h"
#include "platform/SystemFiles.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SafeRename {

namespace {

// The seam is read on every move of an apply run, so it is a handful of
// relaxed atomics rather than a locked struct.
std::atomic<bool> g_noRenameNoReplace{false};
std::atomic<bool> g_noHardLinks{false};
std::atomic<bool> g_caseInsensitiveNoop{false};
std::atomic<bool> g_failCaseSecondStep{false};
std::atomic<int> g_failAfterMoves{-1};
std::atomic<int> g_movesDone{0};
std::mutex g_hookMutex;
std::function<void()> g_betweenCaseSteps; // under g_hookMutex

constexpr auto relaxed = std::memory_order_relaxed;

std::function<void()> betweenCaseStepsHook()
{
    const std::lock_guard lock(g_hookMutex);
    return g_betweenCaseSteps;
}

using SystemFiles::errnoText;
using SystemFiles::joinPath;

Result failure(int e, const QString& text = QString())
{
    Result r;
    r.errorNumber = e;
    r.errorText = text.isEmpty() ? errnoText(e) : text;
    return r;
}

Result success()
{
    Result r;
    r.ok = true;
    return r;
}

struct Split {
    QString folder; // "." when the path has no folder part
    QString name;
};

Split splitPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {QStringLiteral("."), path};
    return {slash == 0 ? QStringLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

// The lstat identity of a name in an open folder (or of a path, with AT_FDCWD).
FileIdentity identityAt(int dirFd, const QByteArray& name, int* error = nullptr)
{
    FileIdentity id;
    struct stat st;
    if (::fstatat(dirFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        id.device = st.st_dev;
        id.inode = st.st_ino;
        id.valid = true;
    } else if (error) {
        *error = errno;
    }
    return id;
}

// A failed public move is reported before anything is touched once the
// simulated failure point has been reached.
bool injectedFailureDue()
{
    const int after = g_failAfterMoves.load(relaxed);
    return after >= 0 && g_movesDone.load(relaxed) >= after;
}

void countMove()
{
    if (g_failAfterMoves.load(relaxed) >= 0)
        g_movesDone.fetch_add(1, relaxed);
}

// The move itself, without the move-count fault: renameat2 with
// RENAME_NOREPLACE, else link + unlink for a regular file. Each side is a
// folder fd (or AT_FDCWD) and a name (or path) relative to it.
Result rawMoveAt(int fromDirFd, const char* src, int toDirFd, const char* dst)
{
    if (g_caseInsensitiveNoop.load(relaxed)) {
        // The same folder: one fd, or the same folder part of two paths.
        const char* a = std::strrchr(src, '/');
        const char* b = std::strrchr(dst, '/');
        const qsizetype folderSize = a ? a - src : -1;
        const bool sameFolder = fromDirFd == toDirFd && folderSize == (b ? b - dst : -1)
            && (folderSize <= 0 || std::memcmp(src, dst, size_t(folderSize)) == 0);
        if (sameFolder && isCaseOnlyChange(QFile::decodeName(a ? a + 1 : src), QFile::decodeName(b ? b + 1 : dst)))
            return success();
    }

    int rc;
    if (g_noRenameNoReplace.load(relaxed)) {
        errno = EINVAL;
        rc = -1;
    } else {
        rc = ::renameat2(fromDirFd, src, toDirFd, dst, RENAME_NOREPLACE);
    }
    if (rc == 0)
        return success();
    if (errno != EINVAL)
        return failure(errno);

    // The file system refuses the flag. A hard link cannot replace anything
    // (it fails with EEXIST), but it exists only for regular files, and only
    // where the file system has hard links. Without either there is no way to
    // rename that cannot replace: refuse, never fall back to a plain rename.
    struct stat st;
    if (::fstatat(fromDirFd, src, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return failure(errno);
    if (!S_ISREG(st.st_mode))
        return failure(EINVAL, zvText("RENAMEWOULDRISKREPLACING"));
    if (g_noHardLinks.load(relaxed)) {
        errno = EPERM;
        rc = -1;
    } else {
        rc = ::linkat(fromDirFd, src, toDirFd, dst, 0);
    }
    if (rc != 0) {
        const int e = errno;
        // EPERM is what FAT, exFAT and many network mounts answer for link().
        if (e == EPERM || e == EOPNOTSUPP || e == ENOSYS)
            return failure(e, zvText("RENAMEWOULDRISKREPLACING"));
        return failure(e);
    }
    if (::unlinkat(fromDirFd, src, 0) != 0) {
        const int e = errno;
        // Take the new name away again, but only if it is still our object.
        struct stat made;
        if (::fstatat(toDirFd, dst, &made, AT_SYMLINK_NOFOLLOW) == 0 && made.st_dev == st.st_dev
            && made.st_ino == st.st_ino)
            ::unlinkat(toDirFd, dst, 0);
        return failure(e);
    }
    return success();
}

Result rawMove(const QString& from, const QString& to)
{
    if (from.contains(QChar(0)) || to.contains(QChar(0)))
        return failure(EINVAL, QStringLiteral("The name holds a NUL character"));
    return rawMoveAt(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData());
}

// A name in the folder that does not exist yet, reserved by moving `name` onto
// it. Answers the temporary name, or "" with the failure in `result`.
QByteArray moveToFreshName(int dirFd, const QByteArray& name, Result& result)
{
    for (int attempt = 0; attempt < 32; ++attempt) {
        const QByteArray temp = caseChangePrefix
            + QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, '0');
        result = rawMoveAt(dirFd, name.constData(), dirFd, temp.constData());
        if (result.ok)
            return temp;
        if (result.errorNumber != EEXIST)
            return QByteArray();
    }
    return QByteArray();
}

// Whether the open folder lists an entry of exactly these bytes. Only a
// listing can tell: on a mount that ignores case, lstat finds every spelling.
bool folderListsExactly(int dirFd, const QByteArray& wanted)
{
    return SystemFiles::entryNames(dirFd).contains(wanted);
}

QString quoted(const QString& name)
{
    return u'\u201C' + name + u'\u201D';
}

} // namespace

FileIdentity identityOf(const QString& path)
{
    if (path.contains(QChar(0)))
        return {};
    return identityAt(AT_FDCWD, QFile::encodeName(path));
}

bool existsNoFollow(const QString& path)
{
    return identityOf(path).valid;
}

NameProblem checkNewName(const QString& name)
{
    if (name.isEmpty())
        return NameProblem::Empty;
    if (name.size() <= 2 && name.front() == u'.' && name.back() == u'.')
        return name.size() == 1 ? NameProblem::Dot : NameProblem::DotDot;
    bool control = false;
    bool slash = false;
    bool surrogate = false;
    qsizetype utf8Size = 0; // of the UTF-8 form, counted without making it
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u == 0)
            return NameProblem::HasNul;
        if (isControlInName(u))
            control = true;
        else if (u == u'/')
            slash = true;
        surrogate = surrogate || (u >= 0xD800 && u <= 0xDFFF);
        utf8Size += u < 0x80 ? 1 : u < 0x800 ? 2 : 3;
    }
    if (control)
        return NameProblem::HasControl;
    if (slash)
        return NameProblem::HasSlash;
    if (surrogate)
        utf8Size = name.toUtf8().size(); // as the encoder counts pairs and strays
    if (utf8Size > 255)
        return NameProblem::TooLong;
    return NameProblem::None;
}

QString describe(NameProblem problem)
{
    switch (problem) {
    case NameProblem::None:
        return QString();
    case NameProblem::Empty:
        return QStringLiteral("The new name is empty");
    case NameProblem::Dot:
        return QStringLiteral("\".\" cannot be used as a name");
    case NameProblem::DotDot:
        return QStringLiteral("\"..\" cannot be used as a name");
    case NameProblem::HasNul:
        return QStringLiteral("The new name holds a NUL character");
    case NameProblem::HasControl:
        return QStringLiteral("The new name holds a control character");
    case NameProblem::HasSlash:
        return QStringLiteral("The new name holds a \"/\"");
    case NameProblem::TooLong:
        return QStringLiteral("The new name is longer than 255 bytes");
    }
    return QString();
}

bool isCaseOnlyChange(const QString& fromName, const QString& toName)
{
    return fromName != toName && fromName.compare(toName, Qt::CaseInsensitive) == 0;
}

bool isDistinctObject(const QString& from, const QString& to)
{
    const FileIdentity target = identityOf(to);
    return target.valid && !(identityOf(from) == target);
}

Result moveNoReplace(const QString& from, const QString& to)
{
    if (injectedFailureDue())
        return failure(EIO);
    Result r = rawMove(from, to);
    if (r.ok)
        countMove();
    return r;
}

Result moveNoReplaceIn(int dirFd, const QByteArray& fromName, const QByteArray& toName)
{
    if (injectedFailureDue())
        return failure(EIO);
    if (fromName.contains('\0') || toName.contains('\0'))
        return failure(EINVAL, QStringLiteral("The name holds a NUL character"));
    Result r = rawMoveAt(dirFd, fromName.constData(), dirFd, toName.constData());
    if (r.ok)
        countMove();
    return r;
}

Result renameInPlace(const QString& from, const QString& newName)
{
    const NameProblem problem = checkNewName(newName);
    if (problem != NameProblem::None)
        return failure(EINVAL, describe(problem));
    return moveNoReplace(from, joinPath(splitPath(from).folder, newName));
}

Result moveNoReplaceAt(int fromDirFd, const QByteArray& fromName, int toDirFd, const QByteArray& toName)
{
    if (injectedFailureDue())
        return failure(EIO);
    if (g_noRenameNoReplace.load(relaxed))
        return failure(EINVAL);
    if (::renameat2(fromDirFd, fromName.constData(), toDirFd, toName.constData(), RENAME_NOREPLACE) != 0)
        return failure(errno);
    countMove();
    return success();
}

Result changeCase(const QString& from, const QString& to)
{
    const Split a = splitPath(from);
    const Split b = splitPath(to);
    if (a.folder != b.folder || a.name.isEmpty() || !isCaseOnlyChange(a.name, b.name))
        return failure(EINVAL, QStringLiteral("The new name is not a change of letter case"));
    if (from.contains(QChar(0)) || to.contains(QChar(0)))
        return failure(EINVAL, QStringLiteral("The name holds a NUL character"));
    const int dirFd = ::open(QFile::encodeName(a.folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return failure(errno);
    Result r = changeCaseAt(dirFd, QFile::encodeName(a.name), QFile::encodeName(b.name));
    ::close(dirFd);
    return r;
}

Result changeCaseAt(int dirFd, const QByteArray& fromName, const QByteArray& toName)
{
    if (dirFd == AT_FDCWD)
        return changeCase(QFile::decodeName(fromName), QFile::decodeName(toName));
    if (fromName.isEmpty() || fromName.contains('/') || toName.contains('/')
        || !isCaseOnlyChange(QFile::decodeName(fromName), QFile::decodeName(toName)))
        return failure(EINVAL, QStringLiteral("The new name is not a change of letter case"));
    if (fromName.contains('\0') || toName.contains('\0'))
        return failure(EINVAL, QStringLiteral("The name holds a NUL character"));

    int lstatError = ENOENT;
    const FileIdentity original = identityAt(dirFd, fromName, &lstatError);
    if (!original.valid)
        return failure(lstatError);
    // Another object under the new spelling (a case-sensitive folder): never
    // touch either of them.
    const FileIdentity atTarget = identityAt(dirFd, toName);
    if (atTarget.valid && !(atTarget == original))
        return failure(EEXIST);
    if (injectedFailureDue())
        return failure(EIO);

    Result step;
    const QByteArray temp = moveToFreshName(dirFd, fromName, step);
    if (temp.isEmpty())
        return step;

    if (const std::function<void()> hook = betweenCaseStepsHook())
        hook();
    if (g_failCaseSecondStep.load(relaxed)) {
        step = failure(EIO);
    } else if (g_caseInsensitiveNoop.load(relaxed)) {
        // The simulated mount keeps the spelling the folder held before.
        step = rawMoveAt(dirFd, temp.constData(), dirFd, fromName.constData());
    } else {
        step = rawMoveAt(dirFd, temp.constData(), dirFd, toName.constData());
    }

    if (!step.ok) {
        const Result back = rawMoveAt(dirFd, temp.constData(), dirFd, fromName.constData());
        if (!back.ok) {
            // Both names are taken: the item stays under the temporary name,
            // which the caller must record so that it can be brought back.
            step.leftover = temp;
            step.errorText += QStringLiteral("; the item was left as %1 (%2)")
                                  .arg(quoted(QFile::decodeName(temp)), back.errorText);
        }
        return step;
    }

    // Verify. Cheap proof first: the old spelling no longer resolves and the
    // new one resolves to our object, so lookups tell the two apart and the
    // folder holds the exact new name. Otherwise read the folder.
    const bool oldResolves = identityAt(dirFd, fromName).valid;
    if (!oldResolves && identityAt(dirFd, toName) == original) {
        countMove();
        return success();
    }
    const bool newListed = folderListsExactly(dirFd, toName);
    const bool oldListed = folderListsExactly(dirFd, fromName);
    if (newListed && !oldListed && identityAt(dirFd, toName) == original) {
        countMove();
        return success();
    }

    Result r = failure(ENOTSUP, QStringLiteral("The file system did not store the new letter case"));
    if (oldListed && identityAt(dirFd, fromName) == original)
        return r; // it kept its original name

    // Stored under some other spelling: put it back under the original name
    // through a fresh temporary name again.
    if (identityAt(dirFd, toName) == original) {
        Result hop;
        const QByteArray again = moveToFreshName(dirFd, toName, hop);
        if (!again.isEmpty()) {
            hop = rawMoveAt(dirFd, again.constData(), dirFd, fromName.constData());
            if (hop.ok && folderListsExactly(dirFd, fromName))
                return r;
            if (!hop.ok && !rawMoveAt(dirFd, again.constData(), dirFd, toName.constData()).ok) {
                r.leftover = again;
                r.errorText += QStringLiteral("; the item was left as %1").arg(quoted(QFile::decodeName(again)));
                return r;
            }
        }
    }
    r.errorText += QStringLiteral("; the original name could not be restored");
    return r;
}

void setFaults(const Faults& f)
{
    g_noRenameNoReplace.store(f.noRenameNoReplace, relaxed);
    g_noHardLinks.store(f.noHardLinks, relaxed);
    g_caseInsensitiveNoop.store(f.caseInsensitiveNoop, relaxed);
    g_failCaseSecondStep.store(f.failCaseSecondStep, relaxed);
    g_movesDone.store(0, relaxed);
    g_failAfterMoves.store(f.failAfterMoves, relaxed);
    const std::lock_guard lock(g_hookMutex);
    g_betweenCaseSteps = f.betweenCaseSteps;
}

Faults faults()
{
    Faults f;
    f.noRenameNoReplace = g_noRenameNoReplace.load(relaxed);
    f.noHardLinks = g_noHardLinks.load(relaxed);
    f.caseInsensitiveNoop = g_caseInsensitiveNoop.load(relaxed);
    f.failCaseSecondStep = g_failCaseSecondStep.load(relaxed);
    f.failAfterMoves = g_failAfterMoves.load(relaxed);
    const std::lock_guard lock(g_hookMutex);
    f.betweenCaseSteps = g_betweenCaseSteps;
    return f;
}

} // namespace SafeRename
