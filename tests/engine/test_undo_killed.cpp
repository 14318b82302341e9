// A run killed with SIGKILL after k renames: undo from the "#" log it left
// restores the tree.
#include "engine/UndoLogs.h"

#include "test_apply_tree.h"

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

void writePlan(const QString& path, const QString& root, const Plan& plan)
{
    QByteArray bytes;
    for (const auto& [rel, name] : plan.renames) {
        bytes += (root + "/" + QString::fromUtf8(rel)).toUtf8() + '\0';
        bytes += QByteArray(name) + '\0';
    }
    writeBytes(path, bytes);
}

} // namespace

TEST(KilledRun, UndoFromTheHashLogRestoresTheTree)
{
    const Plan files = {"files",
                        {"a", "b", "c.txt", "d", "e", "x:y", "tab\tname"},
                        {{"b", "c"}, // chain: b -> c, then a -> b
                         {"a", "b"},
                         {"c.txt", "C.TXT"}, // case change
                         {"d", "e"},         // fails: taken
                         {"x:y", "x:y & z"},
                         {"tab\tname", "\xf0\x9f\x98\x80"},
                         {"e", "e2"}}};
    const Plan folders = {"folders",
                          {"A/B/C/in.txt", "A/B/C2/", "D/"},
                          {{"A/B/C", "C3"}, {"A", "Z"}, {"A/B", "b"}, {"D", "d"}}};
    struct Case {
        const Plan* plan;
        int k;
    };
    const std::vector<Case> cases = {{&files, 1}, {&files, 2}, {&files, 3}, {&files, 5}, {&folders, 1},
                                     {&folders, 2}, {&folders, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.plan->mode) + " k=" + std::to_string(c.k));
        QTemporaryDir dir, logs, scratch;
        const QString root = dir.path();
        build(root, c.plan->tree);
        const Tree original = snapshot(root);
        const QString planPath = scratch.path() + "/plan";
        writePlan(planPath, root, *c.plan);

        QProcess child;
        child.start(ZV_ENGINE_CHILD, {planPath, logs.path(), QString::number(c.k), c.plan->mode});
        ASSERT_TRUE(child.waitForFinished(60000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child was not killed: "
                                                             << child.readAllStandardOutput().toStdString();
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
}
