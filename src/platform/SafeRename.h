#pragma once
// The one move primitive of the program, and the checks every rename obeys:
//  - a move never replaces anything (renameat2 RENAME_NOREPLACE; where the file
//    system refuses the flag, link + unlink for regular files, else a refusal
//    that says the file system cannot rename without that risk);
//  - every "exists" test is an lstat (a dangling link exists);
//  - a case-only change goes through a fresh temporary name in the same folder
//    and succeeds only when the folder then holds the exact new name;
//  - new names are checked before anything moves.
#include <QString>
#include <functional>
#include <sys/types.h>

namespace SafeRename {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool valid = false;
    bool operator==(const FileIdentity& o) const { return valid && o.valid && device == o.device && inode == o.inode; }
};

// lstat identity of the path (the link itself for a symbolic link).
FileIdentity identityOf(const QString& path);
// Something exists at the path (lstat; a dangling link counts).
bool existsNoFollow(const QString& path);

// C0, DEL and the C1 block: invisible in a file name, never put into one.
inline bool isControlInName(char16_t u)
{
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

enum class NameProblem { None, Empty, Dot, DotDot, HasNul, HasControl, HasSlash, TooLong };
// Checks a new name (one path component): empty, ".", "..", NUL, control
// characters, "/" or more than 255 bytes of UTF-8 are refused.
NameProblem checkNewName(const QString& name);
QString describe(NameProblem problem); // English reason, for error texts

struct Result {
    bool ok = false;
    int errorNumber = 0; // errno of the failing call, 0 when ok
    QString errorText; // human-readable reason, "" when ok
    // A change of case cut short where neither name could take the object
    // back: the temporary name it was left under, "" otherwise.
    QByteArray leftover;
};

// The temporary names a change of letter case passes through.
inline constexpr char caseChangePrefix[] = ".zv-case-";

// Moves `from` to `to` without ever replacing an existing object. The names
// are taken byte for byte (no name check here: undo must be able to restore
// any name the disk held); a path holding NUL is refused.
Result moveNoReplace(const QString& from, const QString& to);

// The same move within one open folder (or AT_FDCWD), by names relative to
// it: a folder renamed or replaced after it was opened is never written into
// through its old path. Counts as a move for the fault seam.
Result moveNoReplaceIn(int dirFd, const QByteArray& fromName, const QByteArray& toName);

// Checks `newName` with checkNewName (a refusal carries EINVAL and describe()),
// then moves `from` to the sibling of that name, never replacing.
Result renameInPlace(const QString& from, const QString& newName);

// The never-replace move of a name within open folders (the rename log's own
// final step, which must follow its folder wherever a run moves it), without
// the hard-link fallback: a second name would show the log twice. Where the
// file system refuses RENAME_NOREPLACE it answers EINVAL and the caller
// decides. Counts as a move for the fault seam.
Result moveNoReplaceAt(int fromDirFd, const QByteArray& fromName, int toDirFd, const QByteArray& toName);

// True when the two names (single components) differ exactly but are equal
// when letter case is ignored: the kind of change changeCase makes.
bool isCaseOnlyChange(const QString& fromName, const QString& toName);

// A case-only change (names equal ignoring case, different exactly) of the
// object at `from` to `to` in the same folder: two never-replace steps through
// a fresh temporary name; verified by reading the folder. On failure of the
// second step the object is moved back to `from`; where that is impossible,
// Result::leftover names where it stays.
Result changeCase(const QString& from, const QString& to);
// The same by names inside an open folder: both steps and every look stay in
// that folder, wherever its path leads meanwhile. AT_FDCWD: the names are
// paths, as for changeCase.
Result changeCaseAt(int dirFd, const QByteArray& fromName, const QByteArray& toName);

// True when `to` names another object than `from` (by identity), i.e. a
// case-only rename onto it would clash with a distinct file.
bool isDistinctObject(const QString& from, const QString& to);

// Fault seam for tests: simulate a file system without RENAME_NOREPLACE or
// without hard links, one that ignores letter case (answers 0 without change),
// or a failure of the second step of a case change. Process-wide; reset with
// Faults{}.
struct Faults {
    bool noRenameNoReplace = false; // renameat2 answers EINVAL
    bool noHardLinks = false; // link answers EPERM, as FAT and exFAT mounts do
    // A mount that ignores letter case: a move within one folder between names
    // that differ only in case answers 0 and does nothing, and changeCase's
    // second step lands on the old spelling again (answering 0).
    bool caseInsensitiveNoop = false;
    bool failCaseSecondStep = false; // the second step of changeCase fails with EIO
    // Called between the two steps of a change of case, with the item under
    // its temporary name: what another program may do meanwhile.
    std::function<void()> betweenCaseSteps;
    // >= 0: once this many moves succeeded since setFaults, every further move
    // fails with EIO before touching anything. moveNoReplace, renameInPlace and
    // changeCase (as a whole) each count as one move.
    int failAfterMoves = -1;
};
void setFaults(const Faults& faults);
Faults faults();

} // namespace SafeRename
