/*
 * Runs the SafeRename functions against real files, folders and links in a fresh temporary folder
 * for each test that touches the disk. Such a test builds its objects, records names and snapshots
 * where it needs them, sets the simulated faults, makes the move, then compares both the returned
 * Result and the folder with what it expects. The fault settings are state shared by the whole
 * process, so a test that sets them holds a FaultGuard that puts the defaults back. Most of the
 * cases are table rows, and the suites multiply them by switches such as the link fallback or
 * moving by name inside an open folder.
 */
#include "platform/SafeRename.h"
#include "platform/Strings.h"

#include "common/TestEnv.h"
#include "common/TestNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <tuple>
#include <unistd.h>

using namespace SafeRename;

namespace {

// Resets the fault seam whatever a test set.
struct FaultGuard {
    // The faults are set on construction and cleared on destruction. A failed ASSERT leaves the
    // test by returning early, so clearing them in a last statement would be skipped and the next
    // test would run with faults it never asked for.
    explicit FaultGuard(const Faults& f = Faults{}) { setFaults(f); }
    ~FaultGuard() { setFaults(Faults{}); }
};

// The exact names in a folder, read byte for byte.
QStringList listing(const QString& folder)
{
    // A folder that can't be opened gives an empty list, the same answer as an empty folder, so an
    // empty result alone does not prove that the folder exists.
    QStringList names;
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return names;
    // Reading the directory directly also reports hidden names and dangling links, which QDir
    // leaves out by default. A leftover temporary name therefore shows up even if it begins with a
    // dot.
    while (const dirent* e = readdir(dir)) {
        const QByteArray n(e->d_name);
        if (n != "." && n != "..")
            names << QFile::decodeName(n);
    }
    closedir(dir);
    // readdir returns names in no set order, so sorting is what makes two listings comparable.
    // Expected lists must be written in the same order: capitals come before small letters, and
    // "b.txt" before "taken".
    names.sort();
    return names;
}

// readlink adds no terminating zero, so the byte count it returns sets the length of the string. A
// path that is not a link, or can't be read, gives a null string.
QString readLinkTarget(const QString& path)
{
    char buf[4096];
    const ssize_t n = readlink(QFile::encodeName(path).constData(), buf, sizeof buf);
    return n < 0 ? QString() : QFile::decodeName(QByteArray(buf, int(n)));
}

// The target is stored as plain text and need not exist, which is how the dangling links are made.
// A relative target such as "file" is looked up from the folder that holds the link.
bool makeSymlink(const QString& target, const QString& link)
{
    return symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

// Gives the same file a second name, so both names share one identity. The call fails if the new
// name is already taken.
bool makeHardLink(const QString& existing, const QString& link)
{
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(link).constData()) == 0;
}

// What a path holds, to prove that a refused move touched nothing.
struct Snapshot {
    // Its valid flag is false when nothing exists at the path, which lets a snapshot record a free
    // name as well as an object.
    FileIdentity id;
    QByteArray content;
    QString linkTarget;
    // Names one level down only; the contents of a subfolder are not recorded.
    QStringList children;
};

// Fills just the field that fits the object: link target, child names or file content. A missing
// path leaves them all empty, with an invalid identity.
Snapshot snap(const QString& path)
{
    Snapshot s;
    s.id = identityOf(path);
    const QFileInfo fi(path);
    // Links must be tested first, because isDir follows them: a link to a folder would otherwise
    // be recorded by the folder's children and its own target would go unchecked.
    if (fi.isSymLink())
        s.linkTarget = readLinkTarget(path);
    else if (fi.isDir())
        s.children = listing(path);
    else if (s.id.valid)
        s.content = zvtest::readFile(path);
    return s;
}

void expectUnchanged(const QString& path, const Snapshot& before)
{
    const Snapshot now = snap(path);
    EXPECT_EQ(now.id.valid, before.id.valid) << qPrintable(path);
    // Two invalid identities do not compare equal, so a name that was free before is checked by
    // the valid flag alone. Without this condition, each check of a target that stays free would
    // fail.
    if (before.id.valid) {
        EXPECT_TRUE(now.id == before.id) << qPrintable(path);
    }
    EXPECT_EQ(now.content, before.content) << qPrintable(path);
    EXPECT_EQ(now.linkTarget, before.linkTarget) << qPrintable(path);
    EXPECT_EQ(now.children, before.children) << qPrintable(path);
}

// The move by full paths, or by names inside the source's folder held open.
Result moveBy(bool byName, const QString& src, const QString& dst)
{
    if (!byName)
        return moveNoReplace(src, dst);
    const QFileInfo from(src), to(dst);
    // The second form passes bare names relative to a single folder descriptor, so it can only
    // express a move within one folder. A target elsewhere would silently lose its folder part.
    EXPECT_EQ(from.absolutePath(), to.absolutePath());
    // O_PATH gives a descriptor that can serve as the base for calls relative to a folder, without
    // opening the folder for reading. It stays open until the move has returned.
    const int dirFd = ::open(QFile::encodeName(from.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(dirFd, 0);
    const Result r = moveNoReplaceIn(dirFd, QFile::encodeName(from.fileName()), QFile::encodeName(to.fileName()));
    ::close(dirFd);
    return r;
}

} // namespace

// Every kind of object at the target stops the move, with and without the
// file system's no-replace flag; both sides stay as they were.
namespace {

struct ReplaceCase {
    const char* label;
    // Creates both sides of the case from full paths. An ASSERT inside it ends only this function
    // and not the test that called it, so the test checks afterwards that the target is really
    // there.
    std::function<void(const QString& src, const QString& dst)> make;
    // When true, the test passes the source path as the target too, and make ignores its second
    // argument.
    bool samePath = false;
};

// The target, whether the file system lacks the no-replace flag, and whether
// the move goes by names inside the folder held open.
class SafeRenameNeverReplaces : public ::testing::TestWithParam<std::tuple<ReplaceCase, bool, bool>> { };

const std::vector<ReplaceCase> replaceCases = {
    {"file onto file",
     [](const QString& s, const QString& d) {
         zvtest::writeFile(s, "source");
         zvtest::writeFile(d, "target");
     }},
    {"folder onto empty folder",
     [](const QString& s, const QString& d) {
         // The source has a child and the target has none. This is the folder case a plain rename
         // would carry out, since rename may replace an empty folder.
         QDir().mkpath(s + "/inner");
         QDir().mkpath(d);
     }},
    {"file onto folder",
     [](const QString& s, const QString& d) {
         zvtest::writeFile(s, "source");
         QDir().mkpath(d);
     }},
    {"folder onto file",
     [](const QString& s, const QString& d) {
         QDir().mkpath(s);
         zvtest::writeFile(d, "target");
     }},
    {"file onto dangling link",
     [](const QString& s, const QString& d) {
         zvtest::writeFile(s, "source");
         // An existence check that follows links would call this name free, although the link
         // itself is an object that must not be replaced.
         ASSERT_TRUE(makeSymlink("nowhere", d));
     }},
    {"file onto link to a file",
     [](const QString& s, const QString& d) {
         zvtest::writeFile(s, "source");
         // The file behind the link is a third object, "src.other". The listing covers its name,
         // and the target's snapshot covers the link and not this content.
         zvtest::writeFile(s + ".other", "other");
         ASSERT_TRUE(makeSymlink(s + ".other", d));
     }},
    {"hard link onto its twin",
     [](const QString& s, const QString& d) {
         // A plain rename between two names of one file does nothing and reports success, so this
         // row shows that such a move is reported as a refusal instead.
         zvtest::writeFile(s, "shared");
         ASSERT_TRUE(makeHardLink(s, d));
     }},
    {"file onto itself", [](const QString& s, const QString&) { zvtest::writeFile(s, "source"); }, true},
};

} // namespace

TEST_P(SafeRenameNeverReplaces, NeverReplacesAnyExistingTarget)
{
    const auto& [c, fallback, byName] = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString src = tmp.filePath("src");
    const QString dst = c.samePath ? src : tmp.filePath("dst");
    c.make(src, dst);
    // Names and snapshots are taken before the move and hold the state that a refusal must
    // preserve.
    const QStringList namesBefore = listing(tmp.path());
    const Snapshot srcBefore = snap(src);
    const Snapshot dstBefore = snap(dst);
    // Guards against a make step that failed to create the target. The move would then go to a
    // free name, and its success would say nothing about replacing.
    ASSERT_TRUE(dstBefore.id.valid);

    // Set outside a lambda: clang 14 (clang-tidy) cannot capture a structured binding.
    Faults faults;
    faults.noRenameNoReplace = fallback;
    FaultGuard guard(faults);
    const Result r = moveBy(byName, src, dst);

    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.errorNumber, 0);
    EXPECT_FALSE(r.errorText.isEmpty());
    // Comparing the whole folder, and not just the two paths, also catches a temporary name left
    // by the refused move.
    EXPECT_EQ(listing(tmp.path()), namesBefore);
    expectUnchanged(src, srcBefore);
    expectUnchanged(dst, dstBefore);
}

// Eight rows times two switches give 32 tests. The first macro argument is empty, so the suite
// name carries no prefix.
INSTANTIATE_TEST_SUITE_P(, SafeRenameNeverReplaces,
                         ::testing::Combine(::testing::ValuesIn(replaceCases), ::testing::Bool(), ::testing::Bool()),
                         [](const auto& info) {
                             // Test names within a suite must be unique, so the suffixes tell
                             // apart the four runs of one label, for example "file onto file" and
                             // "file onto file link fallback".
                             return zvtest::testName(std::string(std::get<0>(info.param).label)
                                                     + (std::get<1>(info.param) ? " link fallback" : "")
                                                     + (std::get<2>(info.param) ? " by name in its folder" : ""));
                         });

namespace {

struct MoveCase {
    const char* label;
    QString newName;
    bool folder;
    // Simulates a file system without the no-replace flag. No row combines this with a folder,
    // because the link fallback refuses folders with EINVAL, as
    // LinkFallbackRefusesWhatIsNotARegularFile shows.
    bool fallback;
};

// A move, and whether it goes by names inside the folder held open.
class SafeRenameMove : public ::testing::TestWithParam<std::tuple<MoveCase, bool>> { };

} // namespace

TEST_P(SafeRenameMove, MovesKeepTheObjectAndTheExactName)
{
    const auto& [c, byName] = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString src = tmp.filePath("a.txt");
    if (c.folder) {
        ASSERT_TRUE(QDir().mkpath(src + "/inner"));
    } else {
        ASSERT_TRUE(zvtest::writeFile(src, "payload"));
    }
    // Kept to show after the move that the very same object now has the new name. A copy followed
    // by a delete would have the right content but another identity.
    const FileIdentity before = identityOf(src);

    Faults f;
    f.noRenameNoReplace = c.fallback;
    FaultGuard guard(f);
    const QString dst = tmp.filePath(c.newName);
    const Result r = moveBy(byName, src, dst);

    ASSERT_TRUE(r.ok) << qPrintable(r.errorText);
    EXPECT_EQ(r.errorNumber, 0);
    EXPECT_TRUE(r.errorText.isEmpty());
    // A single exact name proves two things: the new name arrived unaltered, and the old one is
    // gone. The second matters most for the link fallback, where a file can have both names for a
    // moment.
    EXPECT_EQ(listing(tmp.path()), QStringList{c.newName});
    EXPECT_TRUE(identityOf(dst) == before);
    EXPECT_FALSE(existsNoFollow(src));
    if (c.folder)
        EXPECT_EQ(listing(dst), QStringList{"inner"});
    else
        EXPECT_EQ(zvtest::readFile(dst), QByteArray("payload"));
}

// Five rows, each by full path and by name, give ten tests. The unusual names run once with the
// flag and once through the link fallback, so both routes must pass the bytes on unchanged.
INSTANTIATE_TEST_SUITE_P(, SafeRenameMove,
                         ::testing::Combine(::testing::ValuesIn(std::vector<MoveCase>{
                                                {"plain file", "b.txt", false, false},
                                                {"plain folder", "b", true, false},
                                                {"colon tab ampersand emoji",
                                                 QString::fromUtf8("a:b\tc&d \xF0\x9F\x98\x80.txt"), false, false},
                                                {"link fallback for a file", "b.txt", false, true},
                                                {"link fallback, unusual name",
                                                 QString::fromUtf8("x:\t&\xF0\x9F\x98\x80"), false, true},
                                            }),
                                            ::testing::Bool()),
                         [](const auto& info) {
                             return zvtest::testName(std::string(std::get<0>(info.param).label)
                                                     + (std::get<1>(info.param) ? " by name in its folder" : ""));
                         });

namespace {

// The name of the source: a folder, or a link to it.
class SafeRenameLinkFallback : public ::testing::TestWithParam<const char*> { };

} // namespace

// The target name is free here, so the refusal comes from the kind of the source and not from a
// conflict. Linux does not let a folder have a second hard link, and a symbolic link is refused
// too, even when it leads to a folder.
TEST_P(SafeRenameLinkFallback, LinkFallbackRefusesWhatIsNotARegularFile)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString folder = tmp.filePath("folder");
    ASSERT_TRUE(QDir().mkpath(folder + "/inner"));
    const QString link = tmp.filePath("link");
    ASSERT_TRUE(makeSymlink("folder", link));
    Faults f;
    f.noRenameNoReplace = true;
    FaultGuard guard(f);

    const QString src = tmp.filePath(QString::fromUtf8(GetParam()));
    // For "link" this records the link's own target text and identity, so the later comparison is
    // about the link and not the folder behind it.
    const Snapshot before = snap(src);
    const Result r = moveNoReplace(src, tmp.filePath("free"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, EINVAL);
    EXPECT_FALSE(r.errorText.isEmpty());
    expectUnchanged(src, before);
    EXPECT_FALSE(existsNoFollow(tmp.filePath("free")));
}

INSTANTIATE_TEST_SUITE_P(, SafeRenameLinkFallback, ::testing::Values("folder", "link"),
                         [](const auto& info) { return std::string(info.param); });

// Without RENAME_NOREPLACE and without hard links (FAT, exFAT, some network
// mounts) no move can be made that is sure not to replace: every object and
// every kind of move is refused with a reason the user can act on, and
// nothing moves.
namespace {

struct RiskyMoveCase {
    const char* src;
    const char* dst;
    // One signature lets a row hold moveNoReplace, changeCase or a lambda. All three receive full
    // paths.
    std::function<Result(const QString&, const QString&)> move;
    const char* how;
};

class SafeRenameRiskyMove : public ::testing::TestWithParam<RiskyMoveCase> { };

} // namespace

TEST_P(SafeRenameRiskyMove, WithoutNoReplaceAndHardLinksEveryMoveIsRefusedAndSaysWhy)
{
    const RiskyMoveCase& c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(zvtest::writeFile(tmp.filePath("file"), "payload"));
    ASSERT_TRUE(zvtest::writeFile(tmp.filePath("taken"), "other"));
    ASSERT_TRUE(QDir().mkpath(tmp.filePath("folder/inner")));
    ASSERT_TRUE(makeSymlink("file", tmp.filePath("link")));
    // Both faults are needed: with only the first, a regular file would still move through the
    // link fallback.
    Faults f;
    f.noRenameNoReplace = true;
    f.noHardLinks = true;
    FaultGuard guard(f);
    const QString reason = Strings::text(QStringLiteral("RENAMEWOULDRISKREPLACING"));
    // Stops the test if the lookup merely hands back its key. Otherwise an error text made of that
    // bare key would pass the comparison below, and a user would read a code instead of a reason.
    ASSERT_NE(reason, QStringLiteral("RENAMEWOULDRISKREPLACING"));

    const QString src = tmp.filePath(c.src);
    const QString dst = tmp.filePath(c.dst);
    const Snapshot srcBefore = snap(src);
    // In the rows whose target is "free", this snapshot is invalid, and expectUnchanged then
    // checks that nothing has appeared under that name.
    const Snapshot dstBefore = snap(dst);
    const QStringList namesBefore = listing(tmp.path());
    const Result r = c.move(src, dst);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.errorNumber, 0);
    EXPECT_EQ(r.errorText, reason);
    expectUnchanged(src, srcBefore);
    expectUnchanged(dst, dstBefore);
    EXPECT_EQ(listing(tmp.path()), namesBefore); // no temporary name left behind
}

// The rows cover a file, a folder and a link, a target that is taken, and all three kinds of call.
// renameInPlace takes a bare name, so its lambda cuts the file name from the full target path.
INSTANTIATE_TEST_SUITE_P(
    , SafeRenameRiskyMove,
    ::testing::ValuesIn(std::vector<RiskyMoveCase>{
        {"file", "free", moveNoReplace, "move"},
        {"file", "taken", moveNoReplace, "move"},
        {"file", "File", changeCase, "case change"},
        {"folder", "free", moveNoReplace, "move"},
        {"folder", "Folder", changeCase, "case change"},
        {"link", "free", moveNoReplace, "move"},
        {"file", "free",
         [](const QString& from, const QString& to) { return renameInPlace(from, QFileInfo(to).fileName()); },
         "checked rename"},
    }),
    [](const auto& info) {
        // The kind of move must be part of the name, because "file to free" occurs twice: once as
        // "move" and once as "checked rename".
        return zvtest::testName(std::string(info.param.how) + " " + info.param.src + " to " + info.param.dst);
    });

TEST(SafeRenameTest, MissingSourceFailsWithItsReason)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const Result r = moveNoReplace(tmp.filePath("missing"), tmp.filePath("b"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, ENOENT);
    // The expected text is the system's own message for the error number, decoded from the local
    // encoding.
    EXPECT_EQ(r.errorText, QString::fromLocal8Bit(strerror(ENOENT)));
}

// A NUL would cut the path short in the system call and create a wrong name.
TEST(SafeRenameTest, PathWithNulIsRefusedBeforeTheSystemCall)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString src = tmp.filePath("src");
    ASSERT_TRUE(zvtest::writeFile(src, "x"));
    // Built in pieces to put the NUL inside the string. Read as a C string the path would end at
    // "b", so a move that got through would create "b", which the listing at the end would reveal.
    QString dst = tmp.filePath("b");
    dst += QChar(0);
    dst += "tail";
    const Result r = moveNoReplace(src, dst);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, EINVAL);
    EXPECT_EQ(listing(tmp.path()), QStringList{"src"});
}

namespace {

struct NewNameCase {
    QString name;
    NameProblem expected;
};

// Joined from parts because a QString made from a C string literal stops at the first NUL and
// would hold only "a".
const QString nul = QString("a") + QChar(0) + "b";

std::string problemName(NameProblem p)
{
    // With no default branch, a compiler can warn when a new enumerator is missing here. "Unknown"
    // is returned only for a value that no case lists.
    switch (p) {
    case NameProblem::None:
        return "None";
    case NameProblem::Empty:
        return "Empty";
    case NameProblem::Dot:
        return "Dot";
    case NameProblem::DotDot:
        return "DotDot";
    case NameProblem::HasNul:
        return "HasNul";
    case NameProblem::HasControl:
        return "HasControl";
    case NameProblem::HasSlash:
        return "HasSlash";
    case NameProblem::TooLong:
        return "TooLong";
    }
    return "Unknown";
}

class SafeRenameNewName : public ::testing::TestWithParam<NewNameCase> { };

} // namespace

TEST_P(SafeRenameNewName, CheckNewNameJudgesEveryProblem)
{
    const NewNameCase& c = GetParam();
    EXPECT_EQ(checkNewName(c.name), c.expected);
}

// The rows sit on the edges of the rules. Length is counted in encoded bytes and not in
// characters: 255 pass and 256 fail, so 128 two-byte characters are too long while 85 three-byte
// ones fit. For control characters, 0x1F, 0x7F and 0x9F are refused, while the space and 0xA0 are
// accepted.
INSTANTIATE_TEST_SUITE_P(, SafeRenameNewName,
                         ::testing::ValuesIn(std::vector<NewNameCase>{
                             {"", NameProblem::Empty},
                             {".", NameProblem::Dot},
                             {"..", NameProblem::DotDot},
                             {nul, NameProblem::HasNul},
                             {"a\tb", NameProblem::HasControl},
                             {"a\nb", NameProblem::HasControl},
                             {"a\x1f", NameProblem::HasControl},
                             {"a\x7f", NameProblem::HasControl},
                             {QString("a") + QChar(0x85) + "b", NameProblem::HasControl},
                             {QString("a") + QChar(0x9F), NameProblem::HasControl},
                             {"a/b", NameProblem::HasSlash},
                             {"/", NameProblem::HasSlash},
                             {QString(256, u'a'), NameProblem::TooLong},
                             {QString(128, QChar(0xE9)), NameProblem::TooLong}, // 2 bytes each: 256
                             {QString(255, u'a'), NameProblem::None},
                             {QString(85, QChar(0x20AC)), NameProblem::None}, // 3 bytes each: 255
                             {QString::fromUtf8("a:b&c \xF0\x9F\x98\x80"), NameProblem::None},
                             {"...", NameProblem::None},
                             {".hidden", NameProblem::None},
                             {"-rf", NameProblem::None},
                             {" ", NameProblem::None},
                             {QString(QChar(0xA0)), NameProblem::None}, // first character after C1
                         }),
                         [](const auto& info) {
                             // Several rows expect the same problem, so the row index keeps the
                             // names unique: the tab row becomes "4_HasControl" and the newline
                             // row "5_HasControl".
                             return std::to_string(info.index) + "_" + problemName(info.param.expected);
                         });

TEST(SafeRenameTest, NoProblemHasNoDescription)
{
    EXPECT_TRUE(describe(NameProblem::None).isEmpty());
}

// The checked rename refuses each bad name and leaves source and folder alone.
namespace {

struct BadNameCase {
    const char* name;
    QString newName;
    NameProblem problem;
};

// Holds each problem except None exactly once. EveryBadNameHasItsOwnReason counts on this, so a
// second row for the same problem would make that test fail.
const std::vector<BadNameCase> badNames = {
    {"empty", "", NameProblem::Empty},
    {"dot", ".", NameProblem::Dot},
    {"dot dot", "..", NameProblem::DotDot},
    {"NUL", QString("x") + QChar(0) + "y", NameProblem::HasNul},
    {"tab", "x\ty", NameProblem::HasControl},
    {"slash", "sub/x", NameProblem::HasSlash},
    {"256 bytes", QString(256, u'x'), NameProblem::TooLong},
};

class SafeRenameBadName : public ::testing::TestWithParam<BadNameCase> { };

} // namespace

TEST_P(SafeRenameBadName, RenameInPlaceRefusesBadNamesAndTouchesNothing)
{
    const BadNameCase& c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString src = tmp.filePath("a.txt");
    ASSERT_TRUE(zvtest::writeFile(src, "payload"));
    // The folder "sub" and the file "x" are there to expose a check that lets a name through.
    // "sub/x" would then have a folder to land in, and a name cut at its NUL would point at the
    // existing "x".
    ASSERT_TRUE(QDir().mkpath(tmp.filePath("sub")));
    ASSERT_TRUE(zvtest::writeFile(tmp.filePath("x"), "other"));
    const Snapshot before = snap(src);
    const QStringList namesBefore = listing(tmp.path());

    // Confirms the row's own problem first, so that the error text below is compared with the
    // description of the right one.
    ASSERT_EQ(checkNewName(c.newName), c.problem);
    const Result r = renameInPlace(src, c.newName);

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, EINVAL);
    EXPECT_EQ(r.errorText, describe(c.problem));
    // Needed beside the comparison above, which would also hold if both texts were empty.
    EXPECT_FALSE(r.errorText.isEmpty());
    expectUnchanged(src, before);
    EXPECT_EQ(listing(tmp.path()), namesBefore);
    EXPECT_TRUE(listing(tmp.filePath("sub")).isEmpty());
    EXPECT_EQ(zvtest::readFile(tmp.filePath("x")), QByteArray("other"));
}

INSTANTIATE_TEST_SUITE_P(, SafeRenameBadName, ::testing::ValuesIn(badNames), zvtest::RowName());

// The refusals above give the user a reason of its own for every problem.
TEST(SafeRenameTest, EveryBadNameHasItsOwnReason)
{
    QStringList reasons;
    for (const BadNameCase& c : badNames)
        reasons << describe(c.problem);
    // Any two problems that share a text collapse into one entry here, which leaves fewer reasons
    // than the seven rows.
    reasons.removeDuplicates();
    EXPECT_EQ(reasons.size(), qsizetype(badNames.size()));
}

TEST(SafeRenameTest, RenameInPlaceMovesWithinTheFolderAndNeverReplaces)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString src = tmp.filePath("a.txt");
    ASSERT_TRUE(zvtest::writeFile(src, "payload"));
    ASSERT_TRUE(zvtest::writeFile(tmp.filePath("taken"), "other"));

    // The refused call must leave "a.txt" in place, because the second rename starts from the same
    // source.
    Result r = renameInPlace(src, "taken");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, EEXIST);
    EXPECT_EQ(zvtest::readFile(tmp.filePath("taken")), QByteArray("other"));

    r = renameInPlace(src, "b.txt");
    ASSERT_TRUE(r.ok) << qPrintable(r.errorText);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(listing(tmp.path()), (QStringList{"b.txt", "taken"}));
}

TEST(SafeRenameTest, ExistenceAndIdentityDoNotFollowLinks)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString file = tmp.filePath("file");
    ASSERT_TRUE(zvtest::writeFile(file, "x"));
    ASSERT_TRUE(makeSymlink("nowhere", tmp.filePath("dangling")));
    ASSERT_TRUE(makeSymlink("file", tmp.filePath("tofile")));
    ASSERT_TRUE(makeHardLink(file, tmp.filePath("twin")));

    EXPECT_TRUE(existsNoFollow(tmp.filePath("dangling")));
    EXPECT_TRUE(identityOf(tmp.filePath("dangling")).valid);
    EXPECT_FALSE(existsNoFollow(tmp.filePath("missing")));
    EXPECT_FALSE(identityOf(tmp.filePath("missing")).valid);
    // An invalid identity equals nothing, not even that of the same missing path, so two absent
    // objects are never taken for one and the same.
    EXPECT_FALSE(identityOf(tmp.filePath("missing")) == identityOf(tmp.filePath("missing")));
    EXPECT_FALSE(identityOf(tmp.filePath("tofile")) == identityOf(file));
    EXPECT_TRUE(identityOf(tmp.filePath("twin")) == identityOf(file));

    // The answer is true only when both names exist and are different objects. False therefore has
    // two meanings, the same object or nothing at the second path, and a caller can't read it as
    // "this name is free".
    EXPECT_TRUE(isDistinctObject(file, tmp.filePath("tofile")));
    EXPECT_TRUE(isDistinctObject(file, tmp.filePath("dangling")));
    EXPECT_FALSE(isDistinctObject(file, tmp.filePath("twin")));
    EXPECT_FALSE(isDistinctObject(file, file));
    EXPECT_FALSE(isDistinctObject(file, tmp.filePath("missing")));
}

TEST(SafeRenameTest, CaseOnlyChangeDetection)
{
    EXPECT_TRUE(isCaseOnlyChange("a.txt", "A.txt"));
    // Letters outside ASCII count as well, so a comparison that folds only A to Z would fail here.
    EXPECT_TRUE(isCaseOnlyChange(QString::fromUtf8("\xC3\xA9t\xC3\xA9"), QString::fromUtf8("\xC3\x89T\xC3\x89")));
    EXPECT_FALSE(isCaseOnlyChange("a.txt", "a.txt"));
    EXPECT_FALSE(isCaseOnlyChange("a.txt", "b.txt"));
    // The trailing space is a further difference, so this is more than a change of case.
    EXPECT_FALSE(isCaseOnlyChange("a.txt", "A.txt "));
}

namespace {

// Whether the object is a folder.
class SafeRenameChangeCase : public ::testing::TestWithParam<bool> { };

} // namespace

TEST_P(SafeRenameChangeCase, ChangeCaseRenamesFilesAndFolders)
{
    const bool folder = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString src = tmp.filePath("a.txt");
    if (folder) {
        ASSERT_TRUE(QDir().mkpath(src + "/inner"));
    } else {
        ASSERT_TRUE(zvtest::writeFile(src, "payload"));
    }
    const FileIdentity before = identityOf(src);

    const Result r = changeCase(src, tmp.filePath("A.txt"));

    ASSERT_TRUE(r.ok) << qPrintable(r.errorText);
    EXPECT_EQ(r.errorNumber, 0);
    // The listing compares names exactly, so it fails if the object kept the name "a.txt" or if a
    // temporary name from the change remained.
    EXPECT_EQ(listing(tmp.path()), QStringList{"A.txt"});
    EXPECT_TRUE(identityOf(tmp.filePath("A.txt")) == before);
}

INSTANTIATE_TEST_SUITE_P(, SafeRenameChangeCase, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "folder" : "file"); });

// The folder ends as it began: the original object under its name, any other
// object untouched, and no temporary name left behind.
namespace {

struct ChangeCaseFailureCase {
    const char* label;
    Faults faults;
    bool distinctTarget; // a different file already named A.txt
    bool hardLinkTarget; // A.txt is a second name of the same file
    // Zero means that the row does not fix the number; the test then only requires that some error
    // number is set.
    int expectedErrno;
};

// Builds a constant Faults with one field changed, whatever the order of the fields. It takes a
// plain function pointer, so the lambdas passed in can't capture anything.
Faults withFaults(void (*set)(Faults&))
{
    Faults f;
    set(f);
    return f;
}

// With this fault a move that changes only letter case reports success and leaves the old name, so
// changeCase has to notice that nothing happened and report a failure.
const Faults noop = withFaults([](Faults& f) { f.caseInsensitiveNoop = true; });
// Breaks a case change after its first step, so the object has to get its original name back
// before the failure with EIO is returned.
const Faults second = withFaults([](Faults& f) { f.failCaseSecondStep = true; });
const Faults fallback = withFaults([](Faults& f) { f.noRenameNoReplace = true; });

class SafeRenameChangeCaseFailure : public ::testing::TestWithParam<ChangeCaseFailureCase> { };

} // namespace

TEST_P(SafeRenameChangeCaseFailure, ChangeCaseFailuresLeaveTheOriginalName)
{
    const ChangeCaseFailureCase& c = GetParam();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString src = tmp.filePath("a.txt");
    const QString dst = tmp.filePath("A.txt");
    ASSERT_TRUE(zvtest::writeFile(src, "payload"));
    if (c.distinctTarget) {
        ASSERT_TRUE(zvtest::writeFile(dst, "other"));
    }
    if (c.hardLinkTarget) {
        // Needs a temporary folder that tells "a.txt" from "A.txt"; where letter case is ignored,
        // the second name is already taken and the link can't be made.
        ASSERT_TRUE(makeHardLink(src, dst));
    }
    // A second hard link is not a distinct object, yet its row still expects EEXIST: the name is
    // taken, and completing the change would cost the file one of its two names.
    EXPECT_EQ(isDistinctObject(src, dst), c.distinctTarget);
    const QStringList namesBefore = listing(tmp.path());
    const Snapshot srcBefore = snap(src);
    // For the rows without a target this snapshot is invalid, and the later check then proves that
    // "A.txt" was not left behind.
    const Snapshot dstBefore = snap(dst);

    FaultGuard guard(c.faults);
    const Result r = changeCase(src, dst);

    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.errorText.isEmpty());
    if (c.expectedErrno != 0)
        EXPECT_EQ(r.errorNumber, c.expectedErrno);
    else
        EXPECT_NE(r.errorNumber, 0);
    EXPECT_EQ(listing(tmp.path()), namesBefore);
    expectUnchanged(src, srcBefore);
    expectUnchanged(dst, dstBefore);
}

// The first three rows are refused because the new name is taken, with or without the link
// fallback. In the last two the name is free, and the failure comes from the simulated fault.
INSTANTIATE_TEST_SUITE_P(, SafeRenameChangeCaseFailure,
                         ::testing::ValuesIn(std::vector<ChangeCaseFailureCase>{
                             {"distinct file under the new name", {}, true, false, EEXIST},
                             {"distinct file, link fallback", fallback, true, false, EEXIST},
                             {"second name of the same file", {}, false, true, EEXIST},
                             {"mount that ignores letter case", noop, false, false, 0},
                             {"second step fails", second, false, false, EIO},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.label); });

namespace {

// The target, in the folder that holds a.txt and an empty folder "sub".
class SafeRenameNotACaseChange : public ::testing::TestWithParam<const char*> { };

} // namespace

TEST_P(SafeRenameNotACaseChange, ChangeCaseRefusesWhatIsNotACaseChange)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(zvtest::writeFile(tmp.filePath("a.txt"), "payload"));
    ASSERT_TRUE(QDir().mkpath(tmp.filePath("sub")));
    const QStringList namesBefore = listing(tmp.path());

    const Result r = changeCase(tmp.filePath("a.txt"), tmp.filePath(QString::fromUtf8(GetParam())));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, EINVAL);
    EXPECT_EQ(listing(tmp.path()), namesBefore);
    EXPECT_TRUE(listing(tmp.filePath("sub")).isEmpty());
}

// Each row breaks a different condition: other letters, no change at all, and a proper case change
// that would land in another folder.
INSTANTIATE_TEST_SUITE_P(, SafeRenameNotACaseChange, ::testing::Values("b.txt", "a.txt", "sub/A.txt"),
                         [](const auto& info) { return zvtest::testName(info.param); });

TEST(SafeRenameTest, ChangeCaseOfAMissingObjectFails)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const Result missing = changeCase(tmp.filePath("m.txt"), tmp.filePath("M.txt"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.errorNumber, ENOENT);
}

TEST(SafeRenameTest, CaseInsensitiveMountMakesACaseOnlyMoveANoop)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(zvtest::writeFile(tmp.filePath("a.txt"), "payload"));
    Faults f;
    f.caseInsensitiveNoop = true;
    FaultGuard guard(f);

    // The simulated mount answers success, so callers must look for themselves.
    EXPECT_TRUE(moveNoReplace(tmp.filePath("a.txt"), tmp.filePath("A.txt")).ok);
    EXPECT_EQ(listing(tmp.path()), QStringList{"a.txt"});
    // Any other move still happens.
    EXPECT_TRUE(moveNoReplace(tmp.filePath("a.txt"), tmp.filePath("b.txt")).ok);
    EXPECT_EQ(listing(tmp.path()), QStringList{"b.txt"});
}

TEST(SafeRenameTest, FailAfterMovesCountsSuccessfulMovesSinceSet)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    ASSERT_TRUE(zvtest::writeFile(tmp.filePath("a"), "x"));
    ASSERT_TRUE(zvtest::writeFile(tmp.filePath("c"), "y"));
    ASSERT_TRUE(zvtest::writeFile(tmp.filePath("taken"), "z"));

    Faults f;
    // Two moves may succeed before further ones fail. Here the refused move leaves the count at 0,
    // "a" to "b" makes it 1, and "c" to "C" makes it 2.
    f.failAfterMoves = 2;
    FaultGuard guard(f);
    EXPECT_EQ(faults().failAfterMoves, 2);

    // A refused move does not count.
    EXPECT_EQ(moveNoReplace(tmp.filePath("a"), tmp.filePath("taken")).errorNumber, EEXIST);
    EXPECT_TRUE(moveNoReplace(tmp.filePath("a"), tmp.filePath("b")).ok);
    // A case change counts once, though it takes two steps.
    EXPECT_TRUE(changeCase(tmp.filePath("c"), tmp.filePath("C")).ok);

    const QStringList namesBefore = listing(tmp.path());
    // The target "d" is free, so the EIO comes from the limit and not from a conflict. The calls
    // that follow show that changeCase and renameInPlace obey the same limit.
    Result r = moveNoReplace(tmp.filePath("b"), tmp.filePath("d"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.errorNumber, EIO);
    r = changeCase(tmp.filePath("C"), tmp.filePath("c"));
    EXPECT_EQ(r.errorNumber, EIO);
    r = renameInPlace(tmp.filePath("b"), "d");
    EXPECT_EQ(r.errorNumber, EIO);
    EXPECT_EQ(listing(tmp.path()), namesBefore);

    // Setting the faults again starts the count afresh.
    setFaults(f);
    // The same move failed with EIO just above, so its success shows that the count was reset
    // along with the settings.
    EXPECT_TRUE(moveNoReplace(tmp.filePath("b"), tmp.filePath("d")).ok);
    setFaults(Faults{});
    // The default of -1 sets no limit, so the last move succeeds.
    EXPECT_EQ(faults().failAfterMoves, -1);
    EXPECT_TRUE(moveNoReplace(tmp.filePath("d"), tmp.filePath("e")).ok);
}
