// Adversarial runs: whatever names a run is handed, every object that was in
// the tree is still there afterwards, under some name, with its bytes.
#include "engine/RenameSession.h"
#include "engine/log/RenameLogEntry.h"
#include "engine/log/RenameLogWriter.h"
#include "engine/preview/StatusText.h"
#include "engine/undo/UndoLogs.h"
#include "platform/SafeRename.h"
#include "platform/ScriptedPrompter.h"

#include "TestNames.h"
#include "test_apply_tree.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>
#include <vector>

using namespace applytest;

namespace {

struct Step {
    QString rel; // the item, relative to the root
    QString newName; // the name the preview gave it
};

struct Case {
    const char* what;
    QStringList tree;
    std::vector<Step> steps;
    bool folders; // folders mode instead of files
    QStringList statuses; // expected, one per step
    QStringList mustExist; // relative paths present afterwards
    std::function<void(const QString&)> prepare; // extra set-up (links ...)
    bool prepareBeforeListing = false; // else the set-up changes the disk after the items were listed
};

} // namespace

namespace {

std::vector<Case> safetyCases()
{
    const std::vector<Case> cases = {
        {"two items previewed to one name",
         {"a", "b"},
         {{"a", "x"}, {"b", "x"}},
         false,
         {"Renaming (OK)", "Rename Failed"},
         {"x", "b"},
         {}},
        {"a swap within one run",
         {"a", "b"},
         {{"a", "b"}, {"b", "a"}},
         false,
         {"Rename Failed", "Rename Failed"},
         {"a", "b"},
         {}},
        {"a hard-linked pair onto each other",
         {"h1"},
         {{"h1", "h2"}},
         false,
         {"Rename Failed"},
         {"h1", "h2"},
         [](const QString& root) { ASSERT_EQ(::link(qPrintable(root + "/h1"), qPrintable(root + "/h2")), 0); }},
        {"a case change onto a different file",
         {"a.txt", "A.txt"},
         {{"a.txt", "A.txt"}},
         false,
         {"Rename Failed"},
         {"a.txt", "A.txt"},
         {}},
        {"a slash in a name never moves into a folder",
         {"a", "x/"},
         {{"a", "x/y"}},
         false,
         {"Renaming (OK)"},
         {"x:y", "x/"},
         {}},
        {"a folder and a file inside it",
         {"F/f.txt"},
         {{"F/f.txt", "g.txt"}, {"F", "G"}},
         true,
         {"Renaming (OK)", "Renaming (OK)"},
         {"G/g.txt"},
         {}},
        {"a folder first, then a file inside it",
         {"F/f.txt"},
         {{"F", "G"}, {"F/f.txt", "g.txt"}},
         true,
         {"Renaming (OK)", "Renaming (OK)"},
         {"G/g.txt"},
         {}},
        {"an item whose folder went away",
         {"F/f.txt"},
         {{"F/f.txt", "g.txt"}},
         false,
         {"Rename Failed"},
         {"E/f.txt"},
         [](const QString& root) { QDir(root).rename("F", "E"); }},
        {"a symbolic link is renamed, never its target",
         {"t"},
         {{"l", "m"}},
         false,
         {"Renaming (OK)"},
         {"t", "m"},
         [](const QString& root) { ASSERT_EQ(::symlink("t", qPrintable(root + "/l")), 0); },
         true},
        {"a dangling link holds its name",
         {"a"},
         {{"a", "d"}},
         false,
         {"Rename Failed"},
         {"a"},
         [](const QString& root) { ASSERT_EQ(::symlink("nowhere", qPrintable(root + "/d")), 0); }},
    };
    return cases;
}

class SafetyReviewRun : public ::testing::TestWithParam<Case> { };

} // namespace

TEST_P(SafetyReviewRun, NoObjectIsLostWhateverTheNames)
{
    const Case& c = GetParam();
    QTemporaryDir dir;
    QTemporaryDir logs;
    const QString root = dir.path();
    build(root, c.tree);
    if (c.prepare && c.prepareBeforeListing)
        c.prepare(root);
    RenameSession session;
    for (const Step& st : c.steps)
        session.files.append(itemWithNewName(root + "/" + st.rel, st.newName));
    if (c.prepare && !c.prepareBeforeListing)
        c.prepare(root);
    const QMap<ino_t, Node> before = byInode(snapshot(root));

    RenameOptions options;
    options.selectedTab = TabSequence;
    options.isFiles = !c.folders;
    options.isFolders = c.folders;
    options.isIncludeSubFolders = false;
    ScriptedPrompter prompter;
    ApplyContext context;
    context.logFolder = logs.path();
    context.prompter = &prompter;
    const ApplyResult r = session.applyRenames(options, context);

    QStringList statuses;
    for (const FileSystemItemPtr& f : session.files)
        statuses.append(f->newFilename());
    EXPECT_EQ(statuses, c.statuses);
    const Tree after = snapshot(root);
    EXPECT_EQ(byInode(after), before);
    for (const QString& rel : c.mustExist)
        EXPECT_TRUE(after.contains(rel.chopped(rel.endsWith('/') ? 1 : 0))) << s(rel);

    // And undo puts every object back where it was.
    UndoLogs::undoRenaming(r.logPath);
    EXPECT_EQ(byInode(snapshot(root)), before);
}

INSTANTIATE_TEST_SUITE_P(, SafetyReviewRun, ::testing::ValuesIn(safetyCases()),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

namespace {

struct Hostile {
    const char* what;
    QString fromRel, toRel; // old and new path, relative to the root
};

class SafetyReviewHostileEntry : public ::testing::TestWithParam<Hostile> { };

} // namespace

// A run renames every item in its own folder under a plain name. A log that
// says otherwise was edited by hand: undo moves nothing for such an entry,
// even when the log holds no identities to check.
TEST_P(SafetyReviewHostileEntry, UndoNeverMovesAnObjectOutOfItsFolder)
{
    const Hostile& h = GetParam();
    QTemporaryDir dir;
    QTemporaryDir logs;
    const QString root = dir.path();
    build(root, {"victim", "elsewhere/victim"});
    const Tree before = snapshot(root);
    const QString log = logs.path() + "/Log 01-01-2026 10-00-00-1.xml";
    ASSERT_TRUE(RenameLog::write(log, RenameLog::TypeFiles,
                                 {RenameLogEntry::fromPaths(root + "/" + h.fromRel, root + "/" + h.toRel)}));
    const UndoResult u = UndoLogs::undoRenaming(log);
    EXPECT_EQ(u.restored, 0);
    EXPECT_EQ(snapshot(root), before);
    EXPECT_TRUE(u.logKept);
}

INSTANTIATE_TEST_SUITE_P(, SafetyReviewHostileEntry,
                         ::testing::ValuesIn(std::vector<Hostile>{
                             {"into another folder", "elsewhere/taken", "victim"},
                             {"out of a folder", "victim2", "elsewhere/victim"},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

TEST(SafetyReview, UndoNeverTakesANameOutOfItsFolder)
{
    // Names that climb out of the folder, set in the attributes directly: a
    // "/" in a logged name reads back as ":", and ".." is never a name.
    QTemporaryDir dir;
    QTemporaryDir logs;
    const QString root = dir.path();
    build(root, {"in/victim", "in/victim2"});
    RenameLogEntry up = RenameLogEntry::fromPaths(root + "/in/x", root + "/in/victim");
    up.srcFilename = "../escaped";
    RenameLogEntry dotdot = RenameLogEntry::fromPaths(root + "/in/x", root + "/in/victim2");
    dotdot.srcFilename = "..";
    const QString log = logs.path() + "/Log 01-01-2026 10-00-00-2.xml";
    ASSERT_TRUE(RenameLog::write(log, RenameLog::TypeFiles, {up, dotdot}));
    EXPECT_EQ(UndoLogs::undoRenaming(log).restored, 1);
    const Tree after = snapshot(root);
    EXPECT_EQ(after.keys(), QStringList({"in", "in/..:escaped", "in/victim2"}));
}

// Another program takes a new name while the run is under way, after every
// check the run could have made before it started.
TEST(SafetyReview, ANameTakenDuringTheRunIsNeverReplaced)
{
    QTemporaryDir dir;
    QTemporaryDir logs;
    const QString root = dir.path();
    build(root, {"a", "b"});
    RenameSession session;
    session.files.append(itemWithNewName(root + "/a", "a2"));
    session.files.append(itemWithNewName(root + "/b", "b2"));
    RenameOptions options;
    options.selectedTab = TabSequence;
    ApplyContext context;
    context.logFolder = logs.path();
    context.afterEachMove = [&](int renamed) {
        if (renamed == 1)
            writeBytes(root + "/b2", "another program's");
    };
    const ApplyResult r = session.applyRenames(options, context);
    EXPECT_EQ(r.renamed, 1);
    EXPECT_EQ(session.files[1]->newFilename(), StatusText::RenameFailed);
    const Tree after = snapshot(root);
    EXPECT_EQ(after.value("b2").content, "another program's");
    EXPECT_EQ(after.value("b").content, "b");

    // Undo moves back only what the run renamed.
    const UndoResult u = UndoLogs::undoRenaming(r.logPath);
    EXPECT_EQ(u.restored, 1);
    EXPECT_EQ(snapshot(root).keys(), QStringList({"a", "b", "b2"}));
}

// A case operation may leave a name as it was; its entry is undone by leaving the item alone.
TEST(SafetyReview, AnEntryThatKeptItsNameIsUndoneInPlace)
{
    QTemporaryDir dir;
    QTemporaryDir logs;
    const QString root = dir.path();
    build(root, {"same.txt"});
    RenameSession session;
    session.files.append(itemWithNewName(root + "/same.txt", "same.txt"));
    RenameOptions options;
    options.selectedTab = TabGeneral;
    options.generalOptionIndex = 0;
    ApplyContext context;
    context.logFolder = logs.path();
    const ApplyResult r = session.applyRenames(options, context);
    ASSERT_EQ(r.renamed, 1);
    const Tree before = snapshot(root);
    const UndoResult u = UndoLogs::undoRenaming(r.logPath);
    EXPECT_EQ(u.restored, 1);
    EXPECT_TRUE(u.logDeleted);
    EXPECT_EQ(snapshot(root), before);
}
