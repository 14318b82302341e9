#include "engine/RenameSession.h"
#include "engine/log/RenameLogEntry.h"
#include "engine/log/RenameLogFaults.h"
#include "engine/log/RenameLogIdentity.h"
#include "engine/log/RenameLogReader.h"
#include "engine/log/RenameLogWriter.h"
#include "engine/undo/UndoLogs.h"
#include "platform/SafeRename.h"

#include "TestNames.h"
#include "common/TestEnv.h"
#include "common/Watchdog.h"
#include "test_apply_tree.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <future>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>
#include <vector>

using namespace applytest;

using zvtest::withoutBlocking;

class Undo : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QTemporaryDir logs;
    QString root;
    RenameSession session;
    RenameOptions options;
    SeamReset seamReset;

    void SetUp() override { root = dir.path(); }
    QString p(const QString& rel) const { return root + "/" + rel; }
    void rename(const QString& rel, const QString& newName) { session.files.append(itemWithNewName(p(rel), newName)); }
    ApplyResult apply()
    {
        ApplyContext c;
        c.logFolder = logs.path();
        const ApplyResult r = session.applyRenames(options, c);
        session.files.clear();
        return r;
    }
    // A log written by hand, as an older version wrote it: no identities.
    QString handLog(const QList<RenameLogEntry>& entries)
    {
        const QString path = logs.path() + "/Log 01-01-2026 10-00-00-" + QString::number(entries.size()) + ".xml";
        RenameLog::write(path, RenameLog::TypeFiles, entries);
        return path;
    }
    RenameLogEntry entry(const QString& fromRel, const QString& toRel, const QString& error = "")
    {
        RenameLogEntry e = RenameLogEntry::fromPaths(p(fromRel), p(toRel));
        e.error = error;
        return e;
    }
};

TEST_F(Undo, AChainIsUndoneLastRenameFirst)
{
    build(root, {"a", "b"});
    const Tree before = snapshot(root);
    rename("b", "c");
    rename("a", "b");
    const ApplyResult r = apply();
    ASSERT_EQ(r.renamed, 2);
    WatchingSink sink;
    QStringList order;
    sink.onPath = [&](const QString& path) { order.append(QFileInfo(path).fileName()); };
    const UndoResult u = UndoLogs::undoRenaming(r.logPath, sink);
    EXPECT_EQ(order, QStringList({"b", "c"})); // first b back to a, then c back to b
    EXPECT_EQ(u.entriesRead, 2);
    EXPECT_EQ(u.restored, 2);
    EXPECT_EQ(u.notRestored, 0);
    EXPECT_TRUE(u.logDeleted);
    EXPECT_FALSE(QFile::exists(r.logPath));
    EXPECT_EQ(snapshot(root), before);
}

TEST_F(Undo, AnItemInsideARenamedFolderIsUndoneFirst)
{
    build(root, {"A/in.txt"});
    const Tree before = snapshot(root);
    options.isFiles = false;
    options.isFolders = true;
    options.isIncludeSubFolders = true;
    session.files.append(itemWithNewName(p("A/in.txt"), "out.txt"));
    session.files.append(itemWithNewName(p("A"), "B"));
    const ApplyResult r = apply();
    ASSERT_EQ(r.renamed, 2);
    EXPECT_EQ(UndoLogs::undoRenaming(r.logPath).restored, 2);
    EXPECT_EQ(snapshot(root), before);
}

TEST_F(Undo, ACaseChangeIsUndone)
{
    build(root, {"a.txt", "Dir/"});
    const Tree before = snapshot(root);
    rename("a.txt", "A.txt");
    rename("Dir", "DIR");
    const ApplyResult r = apply();
    ASSERT_EQ(r.renamed, 2);
    EXPECT_EQ(UndoLogs::undoRenaming(r.logPath).restored, 2);
    EXPECT_EQ(snapshot(root), before);
}

TEST_F(Undo, OnlyWhatTheRunMadeIsMovedBack)
{
    build(root, {"a", "b", "x", "other"});
    rename("a", "a2");
    rename("x", "other"); // fails: taken
    const ApplyResult r = apply();
    ASSERT_EQ(r.renamed, 1);

    // Meanwhile a2 was replaced by another file, and x went away: the failed
    // entry must not move "other" onto x's free name.
    QFile::remove(p("a2"));
    writeBytes(p("a2"), "new");
    QFile::remove(p("x"));
    const Tree meanwhile = snapshot(root);

    const UndoResult u = UndoLogs::undoRenaming(r.logPath);
    EXPECT_EQ(u.entriesRead, 2);
    EXPECT_EQ(u.restored, 0);
    EXPECT_EQ(snapshot(root), meanwhile);
    // The rename that could not be undone stays in the log; the failed attempt does not.
    ASSERT_TRUE(u.logKept);
    const QList<RenameLogEntry> kept = UndoLogs::readLogFile(r.logPath);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(s(kept[0].newPath()), s(p("a2")));
}

TEST_F(Undo, NeverReplacesAndKeepsWhatItCouldNotRestore)
{
    build(root, {"a", "c"});
    rename("a", "b");
    rename("c", "d");
    const ApplyResult r = apply();
    writeBytes(p("a"), "someone else's"); // the old name is taken again
    const UndoResult u = UndoLogs::undoRenaming(r.logPath);
    EXPECT_EQ(u.restored, 1);
    EXPECT_EQ(u.notRestored, 1);
    EXPECT_EQ(snapshot(root).value("a").content, "someone else's");
    EXPECT_EQ(snapshot(root).value("b").content, "a");
    ASSERT_EQ(UndoLogs::readLogFile(r.logPath).size(), 1);

    // Once the way is free, undoing the kept log finishes the job.
    QFile::remove(p("a"));
    const UndoResult again = UndoLogs::undoRenaming(r.logPath);
    EXPECT_EQ(again.restored, 1);
    EXPECT_TRUE(again.logDeleted);
    EXPECT_EQ(snapshot(root).value("a").content, "a");
}

TEST_F(Undo, LogsWithoutIdentitiesAreUndoneByWhatExists)
{
    build(root, {"new1", "new2", "A.txt"});
    const QString log = handLog({entry("old1", "new1"), entry("old2", "new2", "File exists"), entry("a.txt", "A.txt"),
                                 entry("gone", "missing")});
    const UndoResult u = UndoLogs::undoRenaming(log);
    EXPECT_EQ(u.entriesRead, 4);
    EXPECT_EQ(u.restored, 2);
    EXPECT_EQ(u.notRestored, 2);
    const Tree t = snapshot(root);
    EXPECT_TRUE(t.contains("old1") && t.contains("new2") && t.contains("a.txt"));
    EXPECT_FALSE(t.contains("old2"));
}

TEST_F(Undo, AnItemLeftHalfwayThroughACaseChangeIsFound)
{
    build(root, {".zv-case-00000000000000aa"});
    RenameLogEntry e = entry("photo.jpg", "PHOTO.jpg");
    e.identity = SafeRename::identityOf(p(".zv-case-00000000000000aa"));
    const QString log = handLog({e});
    EXPECT_EQ(UndoLogs::undoRenaming(log).restored, 1);
    EXPECT_EQ(snapshot(root).keys(), QStringList({"photo.jpg"}));
}

TEST_F(Undo, ListingShowsLogsNewestFirstAndOffersUnfinishedOnes)
{
    const QString folder = logs.path();
    struct File {
        const char* name;
        int entries;
        int failed;
        int ageSeconds;
    };
    const std::vector<File> files = {
        {"Log 07-03-2026 09-05-04-12.xml", 12, 0, 300}, {"Log 07-03-2026 09-06-00-0.XML", 1, 1, 200},
        {"Log 07-03-2026 09-07-00-#.xml", 3, 1, 100}, // left by a run that was killed
        {"Log 07-03-2026 09-05-04.xml", 1, 0, 50}, // five parts
        {"Log 07-03-2026 09-05-04-3.txt", 1, 0, 50},
    };
    for (const File& f : files) {
        QList<RenameLogEntry> entries;
        for (int i = 0; i < f.entries; ++i)
            entries.append(entry("x", "y", i < f.failed ? "failed" : ""));
        const QString path = folder + "/" + f.name;
        RenameLog::write(path, RenameLog::TypeFiles, entries);
        const time_t t = time(nullptr) - f.ageSeconds;
        utimbuf times{t, t};
        ::utime(QFile::encodeName(path).constData(), &times);
    }
    QDir().mkpath(folder + "/Log 07-03-2026 09-05-04-9.xml.d/Log 01-01-2026 00-00-00-1.xml");

    const QList<LogFileRow> rows = UndoLogs::loadUserLogFiles(folder);
    ASSERT_EQ(rows.size(), 3);
    // Creation times are equal to within a second here; the order is by date text, newest first.
    QStringList names;
    for (const LogFileRow& r : rows)
        names.append(r.logFileName);
    EXPECT_TRUE(names.contains("Log 07-03-2026 09-05-04-12.xml"));
    EXPECT_TRUE(names.contains("Log 07-03-2026 09-06-00-0.XML"));
    for (const LogFileRow& r : rows) {
        if (r.logFileName.endsWith("-#.xml")) {
            EXPECT_TRUE(r.unfinished);
            EXPECT_EQ(r.filesCount, 2); // its renames, not 0
        } else if (r.logFileName.endsWith("-12.xml")) {
            EXPECT_EQ(r.filesCount, 12);
        } else {
            EXPECT_EQ(r.filesCount, 0);
        }
        EXPECT_EQ(r.dateCreated.size(), 25) << s(r.dateCreated);
    }
    for (qsizetype i = 1; i < rows.size(); ++i)
        EXPECT_GE(rows[i - 1].dateCreated, rows[i].dateCreated);
    EXPECT_TRUE(UndoLogs::loadUserLogFiles(folder + "/missing").isEmpty());
}

TEST_F(Undo, DateTextAndDeletion)
{
    zvtest::ScopedTimeZone tz("Europe/Berlin");
    EXPECT_EQ(s(UndoLogs::dateText(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4)))), "2026-03-07 09:05:04 +0100");
    const QString path = logs.path() + "/Log 07-03-2026 09-05-04-0.xml";
    RenameLog::write(path, RenameLog::TypeFiles, {});
    EXPECT_TRUE(UndoLogs::deleteLog(path));
    EXPECT_FALSE(UndoLogs::deleteLog(path));
}

namespace {

// Row names for texts that differ only in quoted punctuation, which names cannot hold.
std::string spelledName(std::string text)
{
    const std::pair<const char*, const char*> words[]
        = {{"\"..\"", " dot dot "}, {"\".\"", " dot "}, {"\"//\"", " double slash "}, {"\"/\"", " slash "}};
    for (const auto& [mark, word] : words) {
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.replace(at, std::string_view(mark).size(), word);
    }
    return zvtest::testName(text);
}

struct HandEntryCase {
    const char* what;
    QString folder; // "{root}" stands for the test's folder
    QString newName;
    int restored;
};

// Makes the working folder another one for a while.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const QString& folder) : m_saved(QDir::currentPath()) { QDir::setCurrent(folder); }
    ~ScopedCurrentFolder() { QDir::setCurrent(m_saved); }

private:
    QString m_saved;
};

class UndoHandWrittenEntry : public Undo, public ::testing::WithParamInterface<HandEntryCase> { };

} // namespace

// A run records each item under its folder's full, normalised path and gives
// it a checked name. An entry that says otherwise was written by hand: undo
// moves nothing for it, with or without identities to check.
TEST_P(UndoHandWrittenEntry, EntriesThatNoRunCouldHaveWrittenMoveNothing)
{
    const HandEntryCase& c = GetParam();
    build(root, {"in/", "out/new", "new", "sub/new", QString("ctl") + QChar(1)});
    const ScopedCurrentFolder here(root); // a relative folder would be taken from here
    const Tree before = snapshot(root);
    RenameLogEntry e;
    e.srcLocation = e.tarLocation = QString(c.folder).replace(QStringLiteral("{root}"), root);
    e.srcFilename = "old";
    e.tarFilename = c.newName;
    e.error = "";
    const QString log = handLog({e});
    const UndoResult u = UndoLogs::undoRenaming(log);
    EXPECT_EQ(u.restored, c.restored);
    if (c.restored == 0) {
        EXPECT_EQ(snapshot(root), before);
        EXPECT_TRUE(u.logKept);
    } else {
        EXPECT_TRUE(snapshot(root).contains("old"));
    }
}

INSTANTIATE_TEST_SUITE_P(, UndoHandWrittenEntry,
                         ::testing::ValuesIn(std::vector<HandEntryCase>{
                             {"a relative folder", "sub", "new", 0},
                             {"an empty folder", "", "new", 0},
                             {"the folder \".\"", ".", "new", 0},
                             {"a \".\" part", "{root}/./sub", "new", 0},
                             {"a \"..\" part", "{root}/in/../out", "new", 0},
                             {"a \"..\" at the end", "{root}/in/..", "new", 0},
                             {"a leading \"//\"", "/{root}", "new", 0},
                             {"a \"//\" inside", "{root}//sub", "new", 0},
                             {"a trailing \"/\"", "{root}/", "new", 0},
                             {"a new name with a control character", "{root}", QString("ctl") + QChar(1), 0},
                             {"a plain entry, for contrast", "{root}", "new", 1},
                         }),
                         [](const auto& info) { return spelledName(info.param.what); });

// An old name may hold a control character: the run found it on disk.
TEST_F(Undo, AnOldNameWithAControlCharacterIsRestored)
{
    build(root, {"plain"});
    const QString log = handLog({entry(QString("tab\there"), "plain")});
    EXPECT_EQ(UndoLogs::undoRenaming(log).restored, 1);
    EXPECT_TRUE(snapshot(root).contains("tab\there"));
}

namespace {

struct MoveCutShortCase {
    const char* what;
    bool noRenameNoReplace;
};

class UndoMoveCutShort : public Undo, public ::testing::WithParamInterface<MoveCutShortCase> { };

} // namespace

// Where the file system refuses RENAME_NOREPLACE a file moves by link and
// unlink: a run (or an undo) killed between the two leaves the file under
// both names. Undo takes the new name away, and the old one keeps the file.
TEST_P(UndoMoveCutShort, AFileLeftUnderBothNamesByAMoveCutShortIsRestored)
{
    const MoveCutShortCase& c = GetParam();
    build(root, {"old"});
    const Tree before = snapshot(root);
    rename("old", "new");
    const ApplyResult r = apply();
    ASSERT_EQ(r.renamed, 1);
    // The state a kill between link and unlink leaves.
    ASSERT_EQ(::link(QFile::encodeName(p("new")).constData(), QFile::encodeName(p("old")).constData()), 0);
    SafeRename::Faults faults;
    faults.noRenameNoReplace = c.noRenameNoReplace;
    SafeRename::setFaults(faults);
    const UndoResult u = UndoLogs::undoRenaming(r.logPath);
    SafeRename::setFaults({});
    EXPECT_EQ(u.restored, 1);
    EXPECT_TRUE(u.logDeleted);
    EXPECT_EQ(snapshot(root), before);
}

INSTANTIATE_TEST_SUITE_P(, UndoMoveCutShort,
                         ::testing::Values(MoveCutShortCase{"with RENAME_NOREPLACE", false},
                                           MoveCutShortCase{"without RENAME_NOREPLACE", true}),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

// What took the log's name while undo worked is not the log: the entries not
// restored are never written over it.
TEST_F(Undo, AFileThatTookTheLogsNameDuringTheUndoIsNeverReplaced)
{
    build(root, {"new1"});
    const QString log = handLog({entry("old1", "new1"), entry("old2", "new2")}); // new2 is gone
    const QString other = logs.path() + "/moved.xml";
    WatchingSink sink;
    sink.onPath = [&](const QString&) {
        if (QFile::exists(other))
            return;
        ASSERT_TRUE(QFile::rename(log, other));
        writeBytes(log, "another file");
    };
    const UndoResult u = UndoLogs::undoRenaming(log, sink);
    EXPECT_EQ(u.restored, 1);
    EXPECT_FALSE(u.logKept);
    EXPECT_FALSE(u.logDeleted);
    QFile back(log);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), "another file");
    EXPECT_EQ(RenameLog::read(other).entries.size(), 2); // the log itself, as it was
}

namespace {

struct HandedInPathCase {
    const char* what;
    QString path; // below the root, as handed in
    bool folder;
};

class UndoPaths : public ::testing::TestWithParam<HandedInPathCase> { };

} // namespace

// However the path of an item was written when it was handed in, the log
// names its folder so that undo takes it, and the rename is undone.
TEST_P(UndoPaths, ARenameOfAnItemHandedInByAnyPathIsUndone)
{
    const HandedInPathCase& c = GetParam();
    QTemporaryDir dir, logs;
    const QString root = dir.path();
    build(root, {"in/", "out/deep/", "out/in/old", c.folder ? "in/old/" : "in/old"});
    ASSERT_TRUE(QFile::link(root + "/out/deep", root + "/link"));
    const Tree before = snapshot(root);
    RenameSession session;
    RenameOptions options;
    options.isFiles = !c.folder;
    options.isFolders = c.folder;
    session.files.append(itemWithNewName(root + c.path, "new"));
    ApplyContext context;
    context.logFolder = logs.path();
    const ApplyResult r = session.applyRenames(options, context);
    ASSERT_EQ(r.renamed, 1);
    EXPECT_NE(snapshot(root), before);
    const UndoResult u = UndoLogs::undoRenaming(r.logPath);
    EXPECT_EQ(u.restored, 1);
    EXPECT_TRUE(u.logDeleted);
    EXPECT_EQ(snapshot(root), before);
}

INSTANTIATE_TEST_SUITE_P(, UndoPaths,
                         ::testing::ValuesIn(std::vector<HandedInPathCase>{
                             {"a \"//\" before the folder", "//in/old", false},
                             {"a \"//\" before the name", "/in//old", false},
                             {"a \".\" part", "/./in/old", false},
                             {"a \"..\" part", "/out/../in/old", false},
                             {"a \"..\" after a link", "/link/../in/old", false}, // leads to out/in/old
                             {"a folder with a trailing \"/\"", "/in/old/", true},
                             {"a plain path, for contrast", "/in/old", false},
                         }),
                         [](const auto& info) { return spelledName(info.param.what); });

namespace {

const QByteArray kRootMark = "{root}";

// One entry of a log in the test's folder, written as {root} until the test knows it.
QByteArray logFileLine(const QByteArray& from, const QByteArray& to)
{
    return "    <file srclocation=\"" + kRootMark + "\" tarlocation=\"" + kRootMark + "\" srcfilename=\"" + from
        + "\" tarfilename=\"" + to + "\" error=\"\"/>\n";
}

struct DamagedLogCase {
    const char* what;
    QByteArray body;
    QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<files type=\"FILES\">\n";
};

std::vector<DamagedLogCase> damagedLogCases()
{
    using Case = DamagedLogCase;
    const auto file = logFileLine;
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    const QByteArray all = file("old1", "new1") + file("old2", "new2") + file("old3", "new3");
    const std::vector<Case> cases = {
        {"an unescaped \"&\" in the second entry",
         file("old1", "new1") + file("old & 2", "new2") + file("old3", "new3")},
        // Damage before the root element: the entries after it are no less there.
        {"a root tag left open", all, declaration + "<files type=\"FILES>\n"},
        {"a stray \"&\" in the root tag", all, declaration + "<files type=\"FILES\" & >\n"},
        {"text before the root", all, declaration + "x<files type=\"FILES\">\n"},
        {"a broken declaration", all, "<?xml versio=\"1.0\"?>\n<files type=\"FILES\">\n"},
        {"a stray tag", file("old1", "new1") + "<file <\n" + file("old3", "new3")},
        {"a NUL byte", file("old1", "new1") + QByteArray(1, '\0') + file("old3", "new3")},
        {"text after the end", file("old1", "new1") + file("old2", "new2") + "</files>\n<files>"},
    };
    return cases;
}

class UndoDamagedLog : public Undo, public ::testing::WithParamInterface<DamagedLogCase> { };

} // namespace

// Damage in the middle of a log, or in its head: nothing is undone and the
// log stays as it is, so that once mended it still undoes every rename.
TEST_P(UndoDamagedLog, ALogDamagedBeforeItsEndIsRefusedWholeAndKept)
{
    const DamagedLogCase& c = GetParam();
    build(root, {"new1", "new2", "new3"});
    const Tree before = snapshot(root);
    const QString log = logs.path() + "/Log 01-01-2026 10-00-00-3.xml";
    const QByteArray bytes = QByteArray(c.head + c.body + "</files>\n").replace(kRootMark, QFile::encodeName(root));
    writeBytes(log, bytes);
    EXPECT_EQ(UndoLogs::refusalFor(log), LogRefusal::Damaged);
    const UndoResult u = UndoLogs::undoRenaming(log);
    EXPECT_EQ(u.refusal, LogRefusal::Damaged);
    EXPECT_EQ(u.restored, 0);
    EXPECT_FALSE(u.logDeleted);
    EXPECT_FALSE(u.logKept);
    EXPECT_EQ(snapshot(root), before);
    QFile back(log);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), bytes);
}

INSTANTIATE_TEST_SUITE_P(, UndoDamagedLog, ::testing::ValuesIn(damagedLogCases()),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

namespace {

class UndoNotALog : public Undo, public ::testing::WithParamInterface<const char*> { };

} // namespace

// Another document that carries a log's name is neither undone nor deleted as
// an empty log, whatever count its name gives.
TEST_P(UndoNotALog, ADocumentThatIsNoLogIsRefusedAndKept)
{
    const QByteArray plist = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<plist version=\"1.0\"><dict><key>a</key><string>b</string></dict></plist>\n";
    const QString log = logs.path() + "/" + GetParam();
    writeBytes(log, plist);
    EXPECT_EQ(UndoLogs::refusalFor(log), LogRefusal::Unreadable);
    const UndoResult u = UndoLogs::undoRenaming(log);
    EXPECT_EQ(u.refusal, LogRefusal::Unreadable);
    EXPECT_FALSE(u.logDeleted);
    QFile back(log);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), plist);
}

INSTANTIATE_TEST_SUITE_P(, UndoNotALog,
                         ::testing::Values("Log 01-01-2026 10-00-00-3.xml", "Log 01-01-2026 10-00-00-0.xml",
                                           "Log 01-01-2026 10-00-00-#.xml"),
                         [](const auto& info) { return zvtest::testName(info.param); });

// A killed run's "#" log ends anywhere, even inside a character: it is never
// taken for a damaged one, and gives the entries written whole.
TEST_F(Undo, AHashLogCutAnywhereIsNoDamagedLog)
{
    build(root, {"a", QString::fromUtf8("\xc3\xa9t\xc3\xa9")});
    rename("a", QString::fromUtf8("b \xf0\x9f\x98\x80 & <c>"));
    rename(QString::fromUtf8("\xc3\xa9t\xc3\xa9"), "summer");
    const ApplyResult r = apply();
    ASSERT_EQ(r.renamed, 2);
    QFile full(r.logPath);
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    const QByteArray bytes = full.readAll();
    const qsizetype footer = bytes.lastIndexOf("</files>");
    const QString cut = logs.path() + "/Log 01-01-2026 10-00-00-#.xml";
    qsizetype lastCount = 0;
    for (qsizetype n = 0; n <= footer; ++n) {
        writeBytes(cut, bytes.left(n));
        const RenameLog::ReadResult read = RenameLog::read(cut);
        ASSERT_FALSE(read.damaged) << "cut at " << n;
        EXPECT_GE(read.entries.size(), lastCount);
        lastCount = read.entries.size();
    }
    EXPECT_EQ(lastCount, 2);
    // Zero bytes where a power cut left the end of the file unwritten.
    writeBytes(cut, bytes.left(footer - 10) + QByteArray(4096, '\0'));
    EXPECT_FALSE(RenameLog::read(cut).damaged);
    EXPECT_EQ(RenameLog::read(cut).entries.size(), 1);
    // Cut inside its last entry, the log undoes the rename before it.
    writeBytes(cut, bytes.left(bytes.lastIndexOf("tarfilename")));
    const UndoResult u = UndoLogs::undoRenaming(cut);
    EXPECT_EQ(u.restored, 1);
    EXPECT_TRUE(snapshot(root).contains("a"));
}

// A FIFO named like a log is no log: listing, checking, reading, undoing and
// deleting never open it for reading, so nothing blocks.
TEST_F(Undo, AFifoNamedLikeALogNeverBlocks)
{
    const QStringList fifos
        = {logs.path() + "/Log 07-03-2026 09-05-04-#.xml", logs.path() + "/Log 07-03-2026 09-05-04-3.xml"};
    for (const QString& f : fifos)
        ASSERT_EQ(::mkfifo(QFile::encodeName(f).constData(), 0644), 0);
    RenameLog::write(logs.path() + "/Log 07-03-2026 09-06-00-1.xml", RenameLog::TypeFiles, {entry("x", "y")});
    withoutBlocking(fifos, [&] {
        const QList<LogFileRow> rows = UndoLogs::loadUserLogFiles(logs.path());
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(s(rows[0].logFileName), "Log 07-03-2026 09-06-00-1.xml");
        for (const QString& f : fifos) {
            SCOPED_TRACE(s(f));
            EXPECT_EQ(UndoLogs::verifyLogFile(f), 0);
            EXPECT_TRUE(UndoLogs::readLogFile(f).isEmpty());
            EXPECT_EQ(UndoLogs::refusalFor(f), LogRefusal::Unreadable);
            EXPECT_EQ(UndoLogs::undoRenaming(f).refusal, LogRefusal::Unreadable);
            EXPECT_FALSE(UndoLogs::deleteLog(f));
        }
    });
    for (const QString& f : fifos)
        EXPECT_TRUE(QFileInfo(f).exists());
}

namespace {

struct BirthTimeCase {
    const char* what;
    bool overlay;
    int restored;
};

class UndoChangedBirthTime : public Undo, public ::testing::WithParamInterface<BirthTimeCase> { };

} // namespace

// On an overlay mount a rename copies a lower-layer file up: same device and
// inode, another birth time. Only there is the birth time let go.
TEST_P(UndoChangedBirthTime, AChangedBirthTimeIsTheSameObjectOnlyOnAnOverlayMount)
{
    const BirthTimeCase& c = GetParam();
    build(root, {"new"});
    RenameLogEntry e = entry("old", "new");
    RenameLog::stampIdentity(e, p("new"));
    ASSERT_TRUE(e.identity.valid);
    e.birth = e.birth.value_or(0) + 1000000000;
    RenameLog::Faults faults;
    QStringList asked;
    faults.isOverlay = [&](const QString& folder) {
        asked.append(folder);
        return c.overlay;
    };
    RenameLog::setFaults(faults);
    const UndoResult u = UndoLogs::undoRenaming(handLog({e}));
    RenameLog::setFaults({});
    EXPECT_EQ(u.restored, c.restored);
    EXPECT_EQ(asked, QStringList({root})) << "the folder of the new name is asked";
}

INSTANTIATE_TEST_SUITE_P(, UndoChangedBirthTime,
                         ::testing::Values(BirthTimeCase{"an overlay mount", true, 1},
                                           BirthTimeCase{"any other file system", false, 0}),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

TEST_F(Undo, ARunOnARealOverlayMountIsUndone)
{
    const QString lower = p("lower"), upper = p("upper"), work = p("work"), merged = p("merged");
    for (const QString& d : {lower, upper, work, merged})
        QDir().mkpath(d);
    build(lower, {"photo.jpg", "notes.txt"});
    const QByteArray options = "lowerdir=" + QFile::encodeName(lower) + ",upperdir=" + QFile::encodeName(upper)
        + ",workdir=" + QFile::encodeName(work);
    if (::mount("overlay", QFile::encodeName(merged).constData(), "overlay", 0, options.constData()) != 0)
        GTEST_SKIP() << "no overlay mount here: " << strerror(errno);
    struct Unmount {
        QString at;
        ~Unmount() { ::umount2(QFile::encodeName(at).constData(), MNT_DETACH); }
    } unmount{merged};
    const Tree before = snapshot(merged);
    session.files.append(itemWithNewName(merged + "/photo.jpg", "holiday.jpg"));
    session.files.append(itemWithNewName(merged + "/notes.txt", "todo.txt"));
    const ApplyResult r = apply();
    ASSERT_EQ(r.renamed, 2);
    const UndoResult u = UndoLogs::undoRenaming(r.logPath);
    EXPECT_EQ(u.restored, 2);
    EXPECT_TRUE(u.logDeleted);
    const Tree after = snapshot(merged);
    EXPECT_EQ(after.keys(), before.keys());
    EXPECT_EQ(after.value("photo.jpg").content, before.value("photo.jpg").content);
}

namespace {

// Calls `at` when the undo comes to its n-th entry.
class EntrySink : public ProgressSink {
public:
    EntrySink(int n, std::function<void()> at) : m_n(n), m_at(std::move(at)) { }
    void progressMessage(const QString&) override { }
    void runningCount(const QString&) override { }
    void progressPath(const QString&) override
    {
        if (++m_seen == m_n)
            m_at();
    }

private:
    int m_n;
    int m_seen = 0;
    std::function<void()> m_at;
};

struct UndoSwappedCase {
    const char* name;
    std::function<void(const QString&)> putInstead;
};

class UndoSwappedFolder : public Undo, public ::testing::WithParamInterface<UndoSwappedCase> { };

} // namespace

// Undo looks at and moves each object back inside the folder it found it in,
// held open: what takes the folder's place during the undo is never touched,
// and the rest of the folder's items come back where the folder now stands.
TEST_P(UndoSwappedFolder, WhatTakesAFoldersPlaceDuringTheUndoIsNeverTouched)
{
    build(root, {"F/a1.txt", "F/a2.txt", "F/a3.txt"});
    rename("F/a1.txt", "b1.txt");
    rename("F/a2.txt", "b2.txt");
    rename("F/a3.txt", "b3.txt");
    const ApplyResult r = apply();
    ASSERT_EQ(r.renamed, 3);
    Tree newcomer;
    EntrySink sink(2, [&] {
        ASSERT_EQ(::rename(qPrintable(p("F")), qPrintable(p("F-moved"))), 0);
        GetParam().putInstead(p("F"));
        newcomer = snapshot(root);
    });
    const UndoResult u = UndoLogs::undoRenaming(r.logPath, sink);

    EXPECT_EQ(u.restored, 3);
    const Tree now = snapshot(root);
    for (auto it = newcomer.cbegin(); it != newcomer.cend(); ++it) {
        if (it.key() == "F" || it.key().startsWith("F/")) {
            EXPECT_EQ(now.value(it.key()), it.value()) << s(it.key());
        }
    }
    for (const char* name : {"a1.txt", "a2.txt", "a3.txt"})
        EXPECT_EQ(now.value(QString("F-moved/") + name).content, "F/" + QByteArray(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(, UndoSwappedFolder,
                         ::testing::ValuesIn(std::vector<UndoSwappedCase>{
                             {"another folder with the new names",
                              [](const QString& f) {
                                  build(f, {"b1.txt", "b2.txt"});
                              }},
                             {"a file", [](const QString& f) { writeBytes(f, "newcomer"); }},
                         }),
                         zvtest::RowName());

namespace {

struct SecondLinkCase {
    const char* name;
    const char* linked; // the name that holds the file beside the temporary name
};

class UndoSecondCaseLink : public Undo, public ::testing::WithParamInterface<SecondLinkCase> { };

} // namespace

// A change of case made by link and unlink, killed between the two, leaves the
// file under two names: the temporary one goes once the file is back under its
// old name, and nothing else does.
TEST_P(UndoSecondCaseLink, TheTemporaryLinkOfAKilledCaseChangeGoes)
{
    build(root, {GetParam().linked, "other"});
    const QString temp = p(QString(SafeRename::caseChangePrefix) + "00000000000000ab");
    ASSERT_EQ(::link(qPrintable(p(GetParam().linked)), qPrintable(temp)), 0);
    // Another file's second link under such a name stays.
    const QString foreign = p(QString(SafeRename::caseChangePrefix) + "00000000000000cd");
    ASSERT_EQ(::link(qPrintable(p("other")), qPrintable(foreign)), 0);
    RenameLogEntry e = entry("a.txt", "A.txt");
    e.identity = SafeRename::identityOf(temp);
    const UndoResult u = UndoLogs::undoRenaming(handLog({e}));
    EXPECT_EQ(u.restored, 1);
    EXPECT_TRUE(u.logDeleted);
    const Tree t = snapshot(root);
    EXPECT_EQ(t.keys(), QStringList({QString(SafeRename::caseChangePrefix) + "00000000000000cd", "a.txt", "other"}));
    EXPECT_EQ(t.value("a.txt").content, GetParam().linked);
}

INSTANTIATE_TEST_SUITE_P(, UndoSecondCaseLink,
                         ::testing::ValuesIn(std::vector<SecondLinkCase>{
                             {"killed in the first step", "a.txt"},
                             {"killed in the second step", "A.txt"},
                         }),
                         zvtest::RowName());

// An entry kept inside a folder that undo then moves back is kept with the
// folder's restored path: once the obstacle is gone, the next undo finishes it.
TEST_F(Undo, AnEntryKeptInsideARestoredFolderStaysUndoable)
{
    build(root, {"Q/t", "Q/s"}); // Q/s: made after the run, in the way
    RenameLogEntry folder = entry("P", "Q");
    folder.identity = SafeRename::identityOf(p("Q"));
    RenameLogEntry inside = entry("Q/s", "Q/t");
    inside.identity = SafeRename::identityOf(p("Q/t"));
    const QString log = logs.path() + "/Log 01-01-2026 10-00-00-2.xml";
    ASSERT_TRUE(RenameLog::write(log, RenameLog::TypeFolders, {folder, inside}));

    UndoResult u = UndoLogs::undoRenaming(log);
    EXPECT_EQ(u.restored, 1);
    EXPECT_TRUE(u.logKept);
    EXPECT_TRUE(snapshot(root).contains("P/t"));

    ASSERT_EQ(::unlink(qPrintable(p("P/s"))), 0);
    u = UndoLogs::undoRenaming(log);
    EXPECT_EQ(u.restored, 1);
    EXPECT_TRUE(u.logDeleted);
    const Tree t = snapshot(root);
    EXPECT_EQ(t.keys(), QStringList({"P", "P/s"}));
    EXPECT_EQ(t.value("P/s").content, "Q/t");
}
