// A run killed with SIGKILL after k renames, between writing an entry and its
// rename, or during the final log's steps: undo from the log it left restores
// the tree, and nothing else of the run stays behind.
#include "engine/undo/UndoLogs.h"

#include "TestNames.h"
#include "test_apply_tree.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace applytest;

#ifndef ZV_ENGINE_CHILD
#error "ZV_ENGINE_CHILD names the helper program"
#endif

namespace {

struct Plan {
    const char* mode;
    QStringList tree;
    std::vector<std::pair<const char*, const char*>> renames; // relative path -> new name, in list order
};

const Plan filesPlan = {"files",
                        {"a", "b", "c.txt", "d", "e", "x:y", "tab\tname"},
                        {{"b", "c"}, // chain: b -> c, then a -> b
                         {"a", "b"},
                         {"c.txt", "C.TXT"}, // case change
                         {"d", "e"}, // fails: taken
                         {"x:y", "x:y & z"},
                         {"tab\tname", "\xf0\x9f\x98\x80"},
                         {"e", "e2"}}};
const Plan cleanPlan = {"files", {"a", "b", "c.txt"}, {{"b", "c"}, {"a", "b"}, {"c.txt", "C.TXT"}}};

void writePlan(const QString& path, const QString& root, const Plan& plan)
{
    QByteArray bytes;
    for (const auto& [rel, name] : plan.renames) {
        bytes += (root + "/" + QString::fromUtf8(rel)).toUtf8() + '\0';
        bytes += QByteArray(name) + '\0';
    }
    writeBytes(path, bytes);
}

const Plan foldersPlan
    = {"folders", {"A/B/C/in.txt", "A/B/C2/", "D/"}, {{"A/B/C", "C3"}, {"A", "Z"}, {"A/B", "b"}, {"D", "d"}}};

struct KilledAfterCase {
    const Plan* plan;
    int k;
};

class KilledRunAfterRenames : public ::testing::TestWithParam<KilledAfterCase> { };

} // namespace

TEST_P(KilledRunAfterRenames, UndoFromTheHashLogRestoresTheTree)
{
    const KilledAfterCase& c = GetParam();
    QTemporaryDir dir, logs, scratch;
    const QString root = dir.path();
    build(root, c.plan->tree);
    const Tree original = snapshot(root);
    const QString planPath = scratch.path() + "/plan";
    writePlan(planPath, root, *c.plan);

    QProcess child;
    child.start(ZV_ENGINE_CHILD, {planPath, logs.path(), QString::number(c.k), c.plan->mode});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
        << "the child was not killed: " << child.readAllStandardOutput().toStdString();
    EXPECT_NE(snapshot(root), original);

    // The "#" log is offered for undo with the renames it holds.
    const QList<LogFileRow> rows = UndoLogs::loadUserLogFiles(logs.path());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].unfinished);
    EXPECT_EQ(rows[0].filesCount, c.k);

    const UndoResult u = UndoLogs::undoRenaming(rows[0].path);
    EXPECT_EQ(u.restored, c.k);
    EXPECT_TRUE(u.logDeleted);
    EXPECT_EQ(snapshot(root), original);
}

INSTANTIATE_TEST_SUITE_P(, KilledRunAfterRenames,
                         ::testing::ValuesIn(std::vector<KilledAfterCase>{{&filesPlan, 1},
                                                                          {&filesPlan, 2},
                                                                          {&filesPlan, 3},
                                                                          {&filesPlan, 5},
                                                                          {&foldersPlan, 1},
                                                                          {&foldersPlan, 2},
                                                                          {&foldersPlan, 3}}),
                         [](const auto& info) {
                             return zvtest::testName(std::string(info.param.plan->mode) + " k "
                                                     + std::to_string(info.param.k));
                         });

namespace {

struct KillPointCase {
    const Plan* plan;
    const char* point;
    int k;
    bool noReplace;
    int renamed; // what the listed log offers
};

class KilledRunAtPoint : public ::testing::TestWithParam<KillPointCase> { };

} // namespace

// Killed after the k-th entry reached the log but before its rename: the item
// still has its old name, and undo counts it as restored instead of keeping
// the log for ever. Killed during the final log's steps: one log to list.
TEST_P(KilledRunAtPoint, EveryKillPointLeavesOneLogThatUndoesTheRunAndNothingElse)
{
    const KillPointCase& c = GetParam();
    QTemporaryDir dir, logs, scratch;
    const QString root = dir.path();
    build(root, c.plan->tree);
    const Tree original = snapshot(root);
    const QString planPath = scratch.path() + "/plan";
    writePlan(planPath, root, *c.plan);

    QProcess child;
    QStringList args = {planPath, logs.path(), QString::number(c.k), c.plan->mode, c.point};
    if (c.noReplace)
        args.append("noreplace");
    child.start(ZV_ENGINE_CHILD, args);
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit)
        << "the child was not killed: " << child.readAllStandardOutput().toStdString();

    const QList<LogFileRow> rows = UndoLogs::loadUserLogFiles(logs.path());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_FALSE(rows[0].inUse);
    EXPECT_EQ(rows[0].filesCount, c.renamed);

    const UndoResult u = UndoLogs::undoRenaming(rows[0].path);
    EXPECT_EQ(u.refusal, LogRefusal::None);
    EXPECT_EQ(u.notRestored, u.entriesRead - u.restored);
    EXPECT_TRUE(u.logDeleted);
    EXPECT_EQ(snapshot(root), original);

    // What the run's log left besides (a temporary file, a reserved name) goes at the next start.
    UndoLogs::removeLeftoverFiles(logs.path(), {});
    EXPECT_TRUE(
        QDir(logs.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, KilledRunAtPoint,
                         ::testing::ValuesIn(std::vector<KillPointCase>{
                             {&filesPlan, "written", 1, false, 1},
                             {&filesPlan, "written", 2, false, 2},
                             {&filesPlan, "written", 4, false, 4}, // the entry whose rename would fail: "e" is taken
                             {&filesPlan, "written", 6, false, 5},
                             {&filesPlan, "final-written", 0, false, 6},
                             {&filesPlan, "hash-replaced", 0, false, 6},
                             {&filesPlan, "final-placed", 0, false, 6},
                             {&filesPlan, "final-reserved", 0, true, 6},
                             {&filesPlan, "final-placed", 0, true, 6},
                             {&cleanPlan, "final-placed", 0, false, 3},
                             {&cleanPlan, "final-reserved", 0, true, 3},
                         }),
                         [](const auto& info) {
                             const KillPointCase& c = info.param;
                             return zvtest::testName(std::string(c.plan == &filesPlan ? "files" : "clean") + " "
                                                     + c.point + " k " + std::to_string(c.k)
                                                     + (c.noReplace ? " without RENAME_NOREPLACE" : ""));
                         });

// While the run is going, its "#" log is shown as in use and neither undone
// nor deleted; once the run has ended (here: killed), the same log undoes it.
TEST(KilledRun, TheLogOfARunThatIsStillGoingIsLeftAlone)
{
    QTemporaryDir dir, logs, scratch;
    const QString root = dir.path();
    build(root, cleanPlan.tree);
    const Tree original = snapshot(root);
    const QString planPath = scratch.path() + "/plan";
    writePlan(planPath, root, cleanPlan);

    QProcess child;
    child.start(ZV_ENGINE_CHILD, {planPath, logs.path(), "2", "files", "hold"});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray out;
    while (!out.contains("ready\n") && child.waitForReadyRead(30000))
        out += child.readAllStandardOutput();
    ASSERT_TRUE(out.contains("ready\n")) << out.toStdString();

    const QList<LogFileRow> rows = UndoLogs::loadUserLogFiles(logs.path());
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].unfinished);
    EXPECT_TRUE(rows[0].inUse);
    const Tree during = snapshot(root);
    EXPECT_TRUE(UndoLogs::isInUse(rows[0].path));
    const UndoResult u = UndoLogs::undoRenaming(rows[0].path);
    EXPECT_EQ(u.refusal, LogRefusal::InUse);
    EXPECT_EQ(u.restored, 0);
    EXPECT_EQ(snapshot(root), during);
    EXPECT_FALSE(UndoLogs::deleteLog(rows[0].path));
    EXPECT_TRUE(QFile::exists(rows[0].path));

    child.closeWriteChannel();
    ASSERT_TRUE(child.waitForFinished(30000));
    const QList<LogFileRow> after = UndoLogs::loadUserLogFiles(logs.path());
    ASSERT_EQ(after.size(), 1);
    EXPECT_FALSE(after[0].inUse);
    const UndoResult done = UndoLogs::undoRenaming(after[0].path);
    EXPECT_EQ(done.refusal, LogRefusal::None);
    EXPECT_TRUE(done.logDeleted);
    EXPECT_EQ(snapshot(root), original);
}
