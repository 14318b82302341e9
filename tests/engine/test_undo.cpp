#include "engine/RenameSession.h"
#include "engine/UndoLogs.h"
#include "platform/SafeRename.h"

#include "common/TestEnv.h"
#include "test_apply_tree.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utime.h>
#include <vector>

using namespace applytest;

namespace {

} // namespace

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
        {"Log 07-03-2026 09-05-04-12.xml", 12, 0, 300},
        {"Log 07-03-2026 09-06-00-0.XML", 1, 1, 200},
        {"Log 07-03-2026 09-07-00-#.xml", 3, 1, 100}, // left by a run that was killed
        {"Log 07-03-2026 09-05-04.xml", 1, 0, 50},    // five parts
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
