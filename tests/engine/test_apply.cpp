/*
 * Runs the apply step of a rename session on real files in a temporary folder and checks what it
 * leaves behind. A test builds a tree, queues items that already carry their new names, and
 * applies them; it then compares status texts, error messages, log entries and snapshots of the
 * tree. Faults and hooks must be set before the run, since they let a test swap files or make a
 * step fail at a chosen moment. Where a log must be good enough to go back by, the test feeds it
 * to the undo code and looks at the disk again.
 */
#include "engine/RenameSession.h"
#include "engine/log/RenameLogFaults.h"
#include "engine/preview/StatusText.h"
#include "engine/undo/UndoLogs.h"
#include "platform/SafeRename.h"
#include "platform/ScriptedPrompter.h"
#include "platform/Strings.h"
#include "usage/UsageReporter.h"

#include "TestNames.h"
#include "test_apply_tree.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <tuple>
#include <vector>

using namespace applytest;

namespace {

// Keeps the reported names and counts in the order of the calls, so tests can check the number of
// reports as well as their content.
class RecordingUsage : public UsageReporter {
public:
    QList<std::pair<QString, int64_t>> calls;
    void updateUsages(const QString& name, int64_t count) override { calls.append({name, count}); }
};

// A file that can't be opened gives empty bytes, not an error of its own. Callers still notice,
// because build() fills a file with its own relative path: after "a.txt" becomes "a2.txt" the
// content must still read "a.txt".
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

} // namespace

// Shared state of the tests: a tree to rename, a folder for logs, and the session with its options
// and recording helpers. Queue items with rename() or by appending to session.files, then call
// apply(), or applyRenames() with a context changed by the test.
class Apply : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Apart from the tree, so that a snapshot of root holds no log files and can be compared as a
    // whole.
    QTemporaryDir logs;
    QString root;
    RenameSession session;
    RenameOptions options;
    ScriptedPrompter prompter;
    RecordingUsage usage;
    WatchingSink sink;
    // Declared last and therefore destroyed first, while the session and both folders still exist.
    SeamReset seamReset;

    void SetUp() override
    {
        root = dir.path();
        // The tab the tests run under unless they choose another. It decides the feature name that
        // is reported as used.
        options.selectedTab = TabSequence;
    }
    QString p(const QString& rel) const { return root + "/" + rel; }
    // Queues the item and moves nothing. The new name is taken as given, so a test can pass a
    // status text or a name that is not allowed.
    void rename(const QString& rel, const QString& newName) { session.files.append(itemWithNewName(p(rel), newName)); }
    // The context points at members of the fixture, so it must not outlive the test. It is
    // returned by value: a test can change its own copy, for example the log folder or the hook
    // after each move.
    ApplyContext context()
    {
        ApplyContext c;
        c.logFolder = logs.path();
        c.prompter = &prompter;
        c.usage = &usage;
        c.sink = &sink;
        return c;
    }
    ApplyResult apply() { return session.applyRenames(options, context()); }
    // The field for the new name also carries the status. After a run a handled item reads
    // "Renaming (OK)" or the like, while one that was not reached still shows its planned name,
    // such as "c2".
    QStringList statuses() const
    {
        QStringList out;
        for (const FileSystemItemPtr& f : session.files)
            out.append(f->newFilename());
        return out;
    }
    QList<RenameLogEntry> logEntries(const ApplyResult& r) const { return UndoLogs::readLogFile(r.logPath); }
};

TEST_F(Apply, RenamesLogsCountsAndReports)
{
    build(root, {"a.txt", "b.txt", "keep.txt"});
    rename("a.txt", "a2.txt");
    rename("b.txt", "b2.txt");
    // A status text in place of a name: the item takes part in the list but there is nothing to
    // rename it to, so the run passes it over.
    rename("keep.txt", StatusText::NoChanges);
    const ApplyResult r = apply();

    EXPECT_EQ(r.renamed, 2);
    EXPECT_TRUE(r.logSaved);
    EXPECT_EQ(statuses(), QStringList({"Renaming (OK)", "Renaming (OK)", "No Changes"}));
    EXPECT_EQ(s(session.files[0]->fullPath()), s(p("a2.txt")));
    EXPECT_EQ(contentOf(p("a2.txt")), "a.txt");
    // The dictionary is keyed by full path, so the entry has to move to the new key with the file;
    // a stale key would find the item under a name that is gone.
    EXPECT_TRUE(session.filesDic.contains(p("a2.txt")));
    EXPECT_FALSE(session.filesDic.contains(p("a.txt")));
    EXPECT_FALSE(session.isHasFilesForRenaming);
    EXPECT_EQ(s(session.currLogFile), s(r.logPath));
    // The log's name ends in the number of items renamed, 2 here, and not the 3 in the list.
    EXPECT_TRUE(r.logPath.endsWith("-2.xml"));

    const QList<RenameLogEntry> entries = logEntries(r);
    ASSERT_EQ(entries.size(), 2); // the skipped item is not logged
    EXPECT_EQ(s(entries[0].oldPath()), s(p("a.txt")));
    EXPECT_EQ(s(entries[0].newPath()), s(p("a2.txt")));
    // The error of an entry that succeeded is present but empty, which is why it can be
    // dereferenced.
    EXPECT_EQ(s(*entries[0].error), "");
    EXPECT_TRUE(entries[0].identity.valid);

    ASSERT_EQ(usage.calls.size(), 1);
    EXPECT_EQ(s(usage.calls[0].first), "Numeric And Alphabetic Sequence Renaming");
    EXPECT_EQ(usage.calls[0].second, 2);
    EXPECT_EQ(sink.counts.last(), zvText("TOTALNOSFILESRENAMED").arg(2));
    EXPECT_EQ(sink.paths, 2);
}

TEST_F(Apply, NothingIsEverReplaced)
{
    build(root, {"a.txt", "b.txt", "F/", "G/"});
    rename("a.txt", "b.txt");
    session.files.append(itemWithNewName(p("F"), "G"));
    // These options are for folders, yet the file in the list is still attempted, as its status
    // shows.
    options.isFiles = false;
    options.isFolders = true;
    options.isIncludeSubFolders = false;
    const ApplyResult r = apply();

    EXPECT_EQ(r.renamed, 0);
    // Two kinds of refusal: the file fails in its move and gets an error message, while the folder
    // is stopped with a status of its own.
    EXPECT_EQ(statuses(), QStringList({"Rename Failed", "Folder Already Exists"}));
    EXPECT_FALSE(session.files[0]->errorMessage().isEmpty());
    EXPECT_EQ(contentOf(p("a.txt")), "a.txt");
    EXPECT_EQ(contentOf(p("b.txt")), "b.txt");
    // The failed attempt is logged with its reason; the stopped folder is not.
    const QList<RenameLogEntry> entries = logEntries(r);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(s(*entries[0].error), s(session.files[0]->errorMessage()));
    EXPECT_TRUE(r.logPath.endsWith("-0.xml"));
    // A run that renamed nothing still reports one use.
    ASSERT_EQ(usage.calls.size(), 1);
    EXPECT_EQ(usage.calls[0].second, 0);
}

TEST_F(Apply, NamesThatCannotBeNamesAreNeverAttempted)
{
    build(root, {"a", "b", "c", "d"});
    // 256 one-byte characters are one byte too long. The limit counts bytes, not characters: item
    // "d" has just 85 characters of three bytes each, which makes exactly 255.
    rename("a", QString(256, QChar('x')));
    rename("b", QString("bad") + QChar(7));
    rename("c", ".");
    rename("d", QString(85, QChar(0x20AC))); // 255 bytes of UTF-8: allowed
    const ApplyResult r = apply();
    EXPECT_EQ(statuses(), QStringList({"Rename Failed", "Rename Failed", "Rename Failed", "Renaming (OK)"}));
    EXPECT_EQ(s(session.files[0]->errorMessage()), s(SafeRename::describe(SafeRename::NameProblem::TooLong)));
    EXPECT_EQ(s(session.files[1]->errorMessage()), s(SafeRename::describe(SafeRename::NameProblem::HasControl)));
    // The three bad names are turned down before anything is logged, unlike a move that is tried
    // and fails, which leaves an entry.
    EXPECT_EQ(logEntries(r).size(), 1);
    EXPECT_TRUE(QFile::exists(p("a")) && QFile::exists(p("b")) && QFile::exists(p("c")));
}

TEST_F(Apply, AfterOnlyALivePreviewAnUnchangedNameIsAConflict)
{
    build(root, {"same.txt", "F/"});
    rename("same.txt", "same.txt");
    session.files.append(itemWithNewName(p("F"), "F"));
    apply();
    // The new name is found taken, by the item itself: without a change of name the conflict test
    // can't tell the item from another one in the way.
    EXPECT_EQ(statuses(), QStringList({"File Already Exists", "Folder Already Exists"}));

    // The general method's case operations skip the conflict test.
    session.files.clear();
    // The file is still there under its old name, since the first run changed nothing.
    rename("same.txt", "same.txt");
    options.selectedTab = TabGeneral;
    options.generalOptionIndex = 0;
    const ApplyResult r = apply();
    EXPECT_EQ(statuses(), QStringList({"Renaming (OK)"}));
    // With the conflict test skipped, a name that stays the same counts as a rename.
    EXPECT_EQ(r.renamed, 1);
    EXPECT_EQ(s(usage.calls.last().first), "General:Convert Filename to");
}

// The live preview writes computed names without the status rule. A computed
// name that is a status text is that status, unless it is the item's own name:
// then it is a name that does not change, shown as a name, and apply meets it
// like every other unchanged name.
TEST_F(Apply, AfterOnlyALivePreviewAnOwnNameLikeAStatusIsAName)
{
    // One file and what the transform computes for it, with the state expected after the preview
    // and the text expected after the run.
    struct Case {
        QString own;
        QString computed;
        ItemStatus shown; // after the live preview
        QString after; // after apply
    };
    // In the first two rows the computed text equals the file's own name, so it is a name and
    // later conflicts with itself. In the other three it differs: "b.txt" with "Renaming (OK)" is
    // taken as a status and skipped, though nothing was renamed.
    const std::vector<Case> cases = {
        {"Renaming (OK)", "Renaming (OK)", ItemStatus::None, StatusText::FileAlreadyExists},
        {"No Changes", "No Changes", ItemStatus::None, StatusText::FileAlreadyExists},
        {"a.txt", "No Changes", ItemStatus::NoChanges, StatusText::NoChanges},
        {"b.txt", "Renaming (OK)", ItemStatus::RenamingOK, StatusText::RenamingOK},
        {"File Not Found", "Rename Failed", ItemStatus::RenameFailed, StatusText::RenameFailed},
    };
    QHash<QString, QString> computed;
    for (const Case& c : cases) {
        build(root, {c.own});
        session.files.append(FileSystemItem::initWithPath(p(c.own)));
        computed.insert(c.own, c.computed);
    }
    const Tree before = snapshot(root);
    // Replaces the real transforms: it looks the result up by the file's current name, stores it
    // unchanged and reports success, so the session alone decides what is a status.
    const TransformDispatch fromTable
        = [&](FileSystemItem& item, const RenameOptions&, TransformPassState&, QString&) -> std::optional<bool> {
        item.setObjectForKey(computed.value(item.filenameWithExtension()), QStringLiteral("newFilename"));
        return true;
    };
    QString error;
    ASSERT_TRUE(session.quickPreview(options, "2500", false, error, fromTable));
    for (int i = 0; i < int(cases.size()); ++i) {
        SCOPED_TRACE(s(cases[i].own));
        EXPECT_EQ(s(session.files[i]->newFilename()), s(cases[i].computed));
        EXPECT_EQ(s(StatusText::of(session.files[i]->status())), s(StatusText::of(cases[i].shown)));
    }
    // The two rows that hold names keep the list pending, even though neither can be renamed in
    // the end.
    EXPECT_TRUE(session.hasPendingRenames());

    const ApplyResult r = apply();
    for (int i = 0; i < int(cases.size()); ++i) {
        SCOPED_TRACE(s(cases[i].own));
        EXPECT_EQ(s(session.files[i]->newFilename()), s(cases[i].after));
        EXPECT_EQ(s(session.files[i]->fullPath()), s(p(cases[i].own)));
    }
    // The count comes from real moves. An item that merely reads "Renaming (OK)" adds nothing to
    // it, nor to the log.
    EXPECT_EQ(r.renamed, 0);
    EXPECT_TRUE(logEntries(r).isEmpty());
    EXPECT_EQ(snapshot(root), before);
    EXPECT_FALSE(session.isHasFilesForRenaming);
}

TEST_F(Apply, ACaseChangeWorksInEveryTabAndForFolders)
{
    // Names that differ just in case stand side by side in "both", so this test needs a file
    // system that tells them apart.
    build(root, {"a.txt", "Dir/x", "both/x.txt", "both/X.txt"});
    options.isFiles = false;
    options.isFolders = true;
    options.isIncludeSubFolders = true;
    rename("a.txt", "A.txt");
    session.files.append(itemWithNewName(p("Dir"), "DIR"));
    rename("both/x.txt", "X.txt"); // another file has that exact name
    const ApplyResult r = apply();
    EXPECT_EQ(r.renamed, 2);
    const Tree t = snapshot(root);
    EXPECT_TRUE(t.contains("A.txt") && !t.contains("a.txt"));
    EXPECT_TRUE(t.contains("DIR/x") && !t.contains("Dir"));
    // The content is a file's original path, so this shows that neither of the two took the
    // other's place.
    EXPECT_EQ(t.value("both/x.txt").content, "both/x.txt");
    EXPECT_EQ(t.value("both/X.txt").content, "both/X.txt");
    EXPECT_EQ(s(session.files.last()->newFilename()), "Rename Failed");
}

TEST_F(Apply, PathsBelowARenamedFolderFollowIt)
{
    // "AB" and "A-x" begin with the same letter as the folder "A". A comparison of paths that left
    // out the separator would take them for its contents.
    build(root, {"A/inner/deep.txt", "AB/", "A-x/"});
    options.isFiles = false;
    options.isFolders = true;
    options.isIncludeSubFolders = true;
    // Listed out of order: the run puts each folder before its contents.
    session.files.append(itemWithNewName(p("A/inner/deep.txt"), "deep2.txt"));
    session.files.append(itemWithNewName(p("A/inner"), "inner2"));
    session.files.append(itemWithNewName(p("AB"), "AB2"));
    session.files.append(itemWithNewName(p("A-x"), "A-y"));
    session.files.append(itemWithNewName(p("A"), "Z"));
    const ApplyResult r = apply();
    // Trace of the deepest item: "A" becomes "Z", so "A/inner" is "Z/inner" when its turn comes
    // and turns into "Z/inner2"; the file is then looked for in "Z/inner2" and gets its new name
    // there.
    EXPECT_EQ(r.renamed, 5);
    QStringList now;
    for (const FileSystemItemPtr& f : session.files)
        now.append(f->fullPath().mid(root.size() + 1));
    // Siblings whose names merely begin with "A" keep their paths.
    EXPECT_EQ(now, QStringList({"Z", "A-y", "AB2", "Z/inner2", "Z/inner2/deep2.txt"}));
    EXPECT_EQ(contentOf(p("Z/inner2/deep2.txt")), "A/inner/deep.txt");
    // The log names the folder's new path for the items inside it.
    const QList<RenameLogEntry> entries = logEntries(r);
    ASSERT_EQ(entries.size(), 5);
    // Entries 3 and 4 are "inner" and "deep.txt", in the order of the run, by depth. Undo needs
    // the location as it was at the moment of the move, not as it was listed.
    EXPECT_EQ(s(entries[3].srcLocation), s(p("Z")));
    EXPECT_EQ(s(entries[4].srcLocation), s(p("Z/inner2")));
}

TEST_F(Apply, PathsFollowARenamedFolderInAnyMode)
{
    build(root, {"A/B/"});
    options.isFiles = false;
    options.isFolders = true;
    options.isIncludeSubFolders = false; // both added by hand
    session.files.append(itemWithNewName(p("A"), "A2"));
    // Once "A" is "A2", this item's stored path must read "A2/B" before its own move, or it would
    // not be found.
    session.files.append(itemWithNewName(p("A/B"), "B2"));
    EXPECT_EQ(apply().renamed, 2);
    EXPECT_TRUE(QFileInfo(p("A2/B2")).isDir());
    EXPECT_EQ(s(session.files[1]->fullPath()), s(p("A2/B2")));
}

TEST_F(Apply, EveryEntryIsInTheLogBeforeItsRename)
{
    build(root, {"a", "b", "c"});
    rename("a", "a2");
    rename("b", "b2");
    rename("c", "c2");
    ApplyContext c = context();
    QList<int> seen;
    // Runs after a move, with the number of moves so far. It reads the unfinished log back from
    // disk and notes how many more entries than moves it holds.
    c.afterEachMove = [&](int count) {
        QString hashLog;
        for (const LogFileRow& row : UndoLogs::loadUserLogFiles(logs.path()))
            hashLog = row.unfinished ? row.path : hashLog;
        // After the second move, for example, two entries less two moves gives 0. An entry not yet
        // in the file would give -1, and one written ahead for a later item would give 1.
        seen.append(int(UndoLogs::readLogFile(hashLog).size()) - count);
    };
    session.applyRenames(options, c);
    EXPECT_EQ(seen, QList<int>({0, 0, 0}));
}

TEST_F(Apply, CancelStopsBeforeTheNextItem)
{
    build(root, {"a", "b", "c"});
    rename("a", "a2");
    rename("b", "b2");
    rename("c", "c2");
    // The flag is raised when "b" is announced, yet "b" is still renamed: a cancel takes effect
    // between items, so no item is left half done.
    sink.onPath = [&](const QString& path) {
        if (path.endsWith("/b"))
            session.isCancelProcess = true;
    };
    const ApplyResult r = apply();
    EXPECT_EQ(r.renamed, 2);
    EXPECT_EQ(statuses(), QStringList({"Renaming (OK)", "Renaming (OK)", "c2"}));
    EXPECT_EQ(logEntries(r).size(), 2);
    EXPECT_TRUE(session.isHasFilesForRenaming); // Apply stays offered
}

TEST_F(Apply, ALogThatCannotBeCreatedAsksFirst)
{
    build(root, {"a", "b"});
    // An ordinary file stands where the log folder should be, so creating a log in it fails
    // whatever rights the test runs with.
    writeBytes(root + "/notAFolder", "x");
    ApplyContext c = context();
    c.logFolder = root + "/notAFolder";

    rename("a", "a2");
    // The answer must be scripted before the run, since the question comes up inside it.
    prompter.script({false}); // ABORT
    ApplyResult r = session.applyRenames(options, c);
    EXPECT_TRUE(r.aborted);
    EXPECT_EQ(r.renamed, 0);
    EXPECT_EQ(statuses(), QStringList({"a2"}));
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].message, zvText("LOGCREATEFAILED"));
    // An aborted run is still reported as one use.
    EXPECT_EQ(usage.calls.size(), 1);

    prompter.clear();
    prompter.script({true}); // CONTINUE: renamed, and told that the run cannot be undone
    // The same item can be applied again, because the abort left its planned name "a2" in place.
    r = session.applyRenames(options, c);
    EXPECT_EQ(r.renamed, 1);
    EXPECT_FALSE(r.logSaved);
    // First the question whether to go on without a log, then the closing notice, which expects no
    // answer.
    ASSERT_EQ(prompter.shown().size(), 2);
    EXPECT_FALSE(prompter.shown()[1].isQuestion);
}

TEST_F(Apply, NoItemMovesOnceItsEntryCannotBeWritten)
{
    build(root, {"a", "b"});
    rename("a", "a2");
    rename("b", "b2");
    // A full disk, simulated by a file size limit that lets the log take one entry.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    // The limit holds for the whole process, so the old values are saved here and put back right
    // after the run. The signal is ignored so that a write beyond the limit fails with an error
    // and doesn't end the test program.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // A copy, so the hard limit stays as it was. Lowering just the soft one lets a process without
    // special rights raise it again.
    rlimit small = old;
    ApplyContext c = context();
    bool limited = false;
    c.afterEachMove = [&](int) {
        if (!limited) {
            QString hashLog;
            for (const LogFileRow& row : UndoLogs::loadUserLogFiles(logs.path()))
                hashLog = row.path;
            // The limit becomes the log's present size, with the first entry in it, so the entry
            // for "b" has no room to grow into.
            small.rlim_cur = rlim_t(QFileInfo(hashLog).size());
            ::setrlimit(RLIMIT_FSIZE, &small);
            limited = true;
        }
    };
    const ApplyResult r = session.applyRenames(options, c);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, previous);

    EXPECT_EQ(r.renamed, 1);
    // "b" still shows its planned name: it was not attempted, which is different from a failed
    // rename.
    EXPECT_EQ(statuses(), QStringList({"Renaming (OK)", "b2"}));
    EXPECT_TRUE(QFile::exists(p("b")));
    ASSERT_FALSE(prompter.shown().isEmpty());
    // The text has a placeholder for details, so the message is compared up to "%1".
    EXPECT_TRUE(prompter.shown()[0].message.startsWith(zvText("LOGWRITEFAILED").section("%1", 0, 0)));
    // What the log holds still undoes the run.
    const QList<LogFileRow> rows = UndoLogs::loadUserLogFiles(logs.path());
    ASSERT_EQ(rows.size(), 1);
    // The log was cut off by the failed write, yet its one complete entry is enough to bring "a"
    // back.
    EXPECT_EQ(UndoLogs::undoRenaming(rows[0].path).restored, 1);
    EXPECT_TRUE(QFile::exists(p("a")));
}

namespace {

// Options and rules of one run, with the feature names it should report, in order. An empty list
// means that nothing is reported.
struct UsageCase {
    const char* name;
    int tab;
    int generalOption;
    PreviewType previewType;
    QList<QVariantMap> rules;
    QStringList expected;
};

// The active flag is a QVariant because rules hold it as text or as a number. An option left out
// is an invalid QVariant, and its key is then not put into the map at all.
QVariantMap usageRule(const char* kind, QVariant active, QVariant general = QVariant())
{
    QVariantMap m{{"rule", kind}, {"isActive", active}};
    if (general.isValid())
        m.insert("generalOptionIndex", general);
    return m;
}

// A rule chain with an inactive rule and a rule that reports nothing.
QList<QVariantMap> mixedRuleChain()
{
    // Active is given once as the number 1 and otherwise as text, and both must count. Of the four
    // rules two report: "PrefixSuffix" is silent and "ID3" is switched off.
    return {usageRule("InsertDelete", "1"), usageRule("PrefixSuffix", "1"), usageRule("General", 1, "10"),
            usageRule("ID3", "0")};
}

std::vector<UsageCase> usageCases()
{
    using Case = UsageCase;
    // The last row casts 2 to the enum to get a preview type that is neither a tab nor a rule
    // chain; it must report nothing and not fall back to the tab.
    const std::vector<Case> cases = {
        {"prefix and suffix reports nothing", TabPrefixSuffix, 0, PreviewType::Tab, {}, {}},
        {"general by operation", TabGeneral, 7, PreviewType::Tab, {}, {"General:Swap Filename by position"}},
        {"general 8 reports nothing", TabGeneral, 8, PreviewType::Tab, {}, {}},
        {"list tab", TabRenameFromList, 0, PreviewType::Tab, {}, {"Rename from list"}},
        {"rule chain: active rules in order, prefix rule silent",
         TabSequence,
         0,
         PreviewType::RuleChain,
         mixedRuleChain(),
         {"Insert/Delete", "General:Filename Padding Mask"}},
        {"unknown preview type", TabSequence, 0, static_cast<PreviewType>(2), {}, {}},
    };
    return cases;
}

class ApplyUsageNames : public ::testing::TestWithParam<UsageCase> { };

} // namespace

TEST_P(ApplyUsageNames, UsageNamesFollowTheTabOrTheActiveRules)
{
    const UsageCase& c = GetParam();
    RenameOptions o;
    o.selectedTab = c.tab;
    o.generalOptionIndex = c.generalOption;
    // The names follow from options, preview type and rules alone, so no files and no run are
    // needed here.
    EXPECT_EQ(ApplyRun::reportedFeatures(o, c.previewType, c.rules), c.expected);
}

// The row names go through zvtest::RowName, since gtest takes no spaces or punctuation: "general 8
// reports nothing" becomes "general_8_reports_nothing".
INSTANTIATE_TEST_SUITE_P(, ApplyUsageNames, ::testing::ValuesIn(usageCases()), zvtest::RowName());

TEST_F(Apply, UsageIsReportedOncePerActiveRule)
{
    build(root, {"a"});
    rename("a", "b");
    ApplyContext ctx = context();
    ctx.previewType = PreviewType::RuleChain;
    ctx.rules = mixedRuleChain();
    session.applyRenames(options, ctx);
    ASSERT_EQ(usage.calls.size(), 2);
    // One file was renamed and both features are reported with 1: the count is given in full to
    // each feature and not shared out.
    EXPECT_EQ(usage.calls[0].second, 1);
    EXPECT_EQ(usage.calls[1].second, 1);
}

// ---- the fault seam ------------------------------------------------------------

TEST_F(Apply, WithoutRenameNoReplaceFilesMoveByLinkAndFoldersAreRefused)
{
    // Covers the three outcomes without the flag: a file with a free target, a file whose target
    // is taken, and a folder.
    build(root, {"a.txt", "b.txt", "F/x", "taken.txt"});
    SafeRename::Faults f;
    f.noRenameNoReplace = true;
    SafeRename::setFaults(f);
    options.isFiles = false;
    options.isFolders = true;
    options.isIncludeSubFolders = false;
    rename("a.txt", "a2.txt");
    rename("b.txt", "taken.txt");
    session.files.append(itemWithNewName(p("F"), "F2"));
    const Tree before = snapshot(root);
    apply();
    EXPECT_EQ(statuses(), QStringList({"Renaming (OK)", "Rename Failed", "Rename Failed"}));
    const Tree after = snapshot(root);
    // A hard link at the new name followed by removal of the old one keeps the inode. Making a
    // link fails if the name exists, so "taken.txt" can't be replaced; Linux makes no hard links
    // to folders, which is why "F" stays.
    EXPECT_EQ(after.value("a2.txt"), before.value("a.txt")); // same inode, same content
    EXPECT_EQ(after.value("taken.txt"), before.value("taken.txt"));
    EXPECT_EQ(after.value("b.txt"), before.value("b.txt"));
    EXPECT_TRUE(after.contains("F/x"));
}

TEST_F(Apply, WithoutRenameNoReplaceOrHardLinksEveryItemFailsAndSaysWhy)
{
    build(root, {"a.txt", "b.txt", "F/x", "taken.txt"});
    SafeRename::Faults f;
    f.noRenameNoReplace = true;
    // Without hard links the last way to move without risk is gone, so even "a2.txt", a free name,
    // is refused.
    f.noHardLinks = true;
    SafeRename::setFaults(f);
    options.isFiles = false;
    options.isFolders = true;
    options.isIncludeSubFolders = false;
    rename("a.txt", "a2.txt");
    rename("b.txt", "taken.txt");
    session.files.append(itemWithNewName(p("F"), "F2"));
    const Tree before = snapshot(root);
    const ApplyResult r = apply();
    EXPECT_EQ(r.renamed, 0);
    EXPECT_EQ(statuses(), QStringList({"Rename Failed", "Rename Failed", "Rename Failed"}));
    for (const FileSystemItemPtr& item : session.files) {
        SCOPED_TRACE(s(item->fullPath()));
        EXPECT_EQ(s(item->errorMessage()), s(zvText("RENAMEWOULDRISKREPLACING")));
    }
    EXPECT_EQ(snapshot(root), before); // nothing replaced, nothing lost
}

TEST_F(Apply, AVolumeThatIgnoresCaseAndAnswersZeroIsNotTakenForSuccess)
{
    build(root, {"a.txt"});
    SafeRename::Faults f;
    // The move answers success but the name on disk does not change, so the run can't rely on the
    // answer and has to look at the name afterwards.
    f.caseInsensitiveNoop = true;
    SafeRename::setFaults(f);
    rename("a.txt", "A.txt");
    const ApplyResult r = apply();
    EXPECT_EQ(r.renamed, 0);
    EXPECT_EQ(statuses(), QStringList({"Rename Failed"}));
    EXPECT_FALSE(session.files[0]->errorMessage().isEmpty());
    EXPECT_TRUE(snapshot(root).contains("a.txt"));
    // A single name in the tree also means that no temporary name from the change of case is left
    // over.
    EXPECT_EQ(snapshot(root).size(), 1);
    ASSERT_EQ(logEntries(r).size(), 1);
    // The entry was written before the move, so it stays in the log and is marked as failed.
    EXPECT_TRUE(logEntries(r)[0].failed());
}

TEST_F(Apply, AFailedSecondStepOfACaseChangePutsTheItemBack)
{
    build(root, {"a.txt"});
    const Tree before = snapshot(root);
    SafeRename::Faults f;
    // A change of case goes by way of a temporary name. The first step succeeds here and the
    // second, to "A.txt", fails, which leaves the item to be taken back to "a.txt".
    f.failCaseSecondStep = true;
    SafeRename::setFaults(f);
    rename("a.txt", "A.txt");
    apply();
    EXPECT_EQ(statuses(), QStringList({"Rename Failed"}));
    EXPECT_FALSE(session.files[0]->errorMessage().isEmpty());
    EXPECT_EQ(snapshot(root), before);
    EXPECT_EQ(s(session.files[0]->fullPath()), s(p("a.txt")));
}

// ---- the item is what was listed ------------------------------------------------

namespace {

// An assertion in a helper leaves just the helper; the calling test goes on and fails in its own
// checks.
void makeFolder(const QString& path)
{
    ASSERT_TRUE(QDir().mkdir(path));
}

// The content differs from the path that build() writes, so a newcomer can be told from the listed
// file.
void makeFile(const QString& path)
{
    writeBytes(path, "newcomer");
}

// The target doesn't exist. The link itself is what stands in the item's place, so a check that
// followed it would find nothing.
void makeLink(const QString& path)
{
    ASSERT_EQ(::symlink("elsewhere", qPrintable(path)), 0);
}

// What was listed, what replaces it, and the key of the text that names the reason. "listedAs" is
// used just by the runs that make the item as from a folder listing.
struct ReplacedCase {
    const char* what;
    const char* original; // ending in "/": a folder
    FileSystemItem::KnownKind listedAs;
    std::function<void(const QString&)> replace;
    const char* reason;
};

// A replaced item, and whether it was listed from a folder or added by path.
using ReplacedRow = std::tuple<ReplacedCase, bool>;

class ApplyReplacedItem : public Apply, public ::testing::WithParamInterface<ReplacedRow> { };

} // namespace

// Between preview and apply anything may take an item's place. The run moves
// only the object the item was made from: another kind or another object at
// the path is refused, and nothing on disk changes.
TEST_P(ApplyReplacedItem, AnItemReplacedSinceItWasListedIsNotRenamed)
{
    const ReplacedCase& c = std::get<0>(GetParam());
    const bool fromListing = std::get<1>(GetParam());
    build(root, {c.original});
    // The trailing slash tells build() to make a folder; the item's name is "a.txt" in either
    // case.
    const bool folder = QString(c.original).endsWith('/');
    options.isFiles = !folder;
    options.isFolders = folder;
    options.isIncludeSubFolders = false;
    // The item has to be made before the swap, because it is the object found at this moment that
    // the run later compares with.
    FileSystemItemPtr item
        = fromListing ? FileSystemItem::initWithPath(p("a.txt"), c.listedAs) : FileSystemItem::initWithPath(p("a.txt"));
    item->setNewFilename("b.txt");
    session.files.append(item);

    // Moving the original aside, not deleting it, also keeps its inode in use, so the newcomer
    // can't be given the same number and pass for the listed object.
    ASSERT_EQ(::rename(qPrintable(p("a.txt")), qPrintable(p("listed"))), 0); // kept, to be checked
    c.replace(p("a.txt"));
    const Tree before = snapshot(root);
    const ApplyResult r = apply();

    EXPECT_EQ(r.renamed, 0);
    EXPECT_EQ(statuses(), QStringList({"Rename Failed"}));
    // The message is put together from two texts: a general sentence with the reason filled in.
    EXPECT_EQ(s(item->errorMessage()), s(zvText("ITEMREPLACEDSINCELISTED").arg(zvText(c.reason))));
    EXPECT_EQ(s(item->fullPath()), s(p("a.txt")));
    EXPECT_EQ(snapshot(root), before);
    const QList<RenameLogEntry> entries = logEntries(r);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(entries[0].failed());
}

// Five replacements, each with both ways of making the item, give ten tests.
INSTANTIATE_TEST_SUITE_P(
    , ApplyReplacedItem,
    ::testing::Combine(
        ::testing::ValuesIn(std::vector<ReplacedCase>{
            {"a file replaced by a folder", "a.txt", FileSystemItem::KnownKind::RegularFile, makeFolder,
             "ITEMNOWAFOLDER"},
            {"a file replaced by another file", "a.txt", FileSystemItem::KnownKind::RegularFile, makeFile,
             "ITEMNOWANOTHER"},
            {"a file replaced by a link", "a.txt", FileSystemItem::KnownKind::RegularFile, makeLink, "ITEMNOWALINK"},
            {"a folder replaced by a file", "a.txt/", FileSystemItem::KnownKind::Directory, makeFile, "ITEMNOWAFILE"},
            {"a folder replaced by another folder", "a.txt/", FileSystemItem::KnownKind::Directory, makeFolder,
             "ITEMNOWANOTHER"},
        }),
        ::testing::Bool()),
    [](const ::testing::TestParamInfo<ReplacedRow>& info) {
        // The suffix keeps the two variants of a replacement apart, as gtest needs distinct names
        // within a suite.
        return zvtest::testName(std::string(std::get<0>(info.param).what)
                                + (std::get<1>(info.param) ? " listed from a folder" : " added by path"));
    });

// ---- the folder is what was listed ----------------------------------------------

namespace {

// What takes the folder's place and when. An empty function means that nothing does and the path
// stays vacant.
struct SwappedFolderCase {
    const char* name;
    bool duringRun; // after the run's first move; else between listing and apply
    std::function<void(const QString&)> putInstead; // what takes the folder's place
};

class ApplySwappedFolder : public Apply, public ::testing::WithParamInterface<SwappedFolderCase> { };

// The same file names as in the listed folder, so a run that went by path would find something to
// rename here. The content is overwritten to tell these files from the listed ones.
void putFolderWithTheSameNames(const QString& folder)
{
    build(folder, {"a1.txt", "a2.txt", "a3.txt"});
    for (const char* name : {"a1.txt", "a2.txt", "a3.txt"})
        writeBytes(folder + "/" + name, "newcomer");
}

} // namespace

// The items of a folder are looked at and moved inside the folder they were
// listed in, held open: whatever takes that folder's place by its path is never
// written into. Taken away before the run, the folder's items are not found;
// taken away during the run, its items are renamed where it now stands.
TEST_P(ApplySwappedFolder, WhatTakesAFoldersPlaceIsNeverWrittenInto)
{
    const SwappedFolderCase& c = GetParam();
    build(root, {"F/a1.txt", "F/a2.txt", "F/a3.txt"});
    rename("F/a1.txt", "b1.txt");
    rename("F/a2.txt", "b2.txt");
    rename("F/a3.txt", "b3.txt");
    // The listed folder lives on as "F-listed", so the test can look at its files later.
    auto swap = [&] {
        ASSERT_EQ(::rename(qPrintable(p("F")), qPrintable(p("F-listed"))), 0);
        if (c.putInstead)
            c.putInstead(p("F"));
    };
    ApplyContext ctx = context();
    Tree newcomer;
    if (c.duringRun) {
        // At the first move the folder is already held open by the run. The newcomer is recorded
        // right after the swap, so later changes to it show up.
        ctx.afterEachMove = [&](int count) {
            if (count == 1) {
                swap();
                newcomer = snapshot(root);
            }
        };
    } else {
        swap();
        newcomer = snapshot(root);
    }
    const ApplyResult r = session.applyRenames(options, ctx);

    // What stands at "F" now is as it was put there.
    Tree atF, now = snapshot(root);
    for (auto it = newcomer.cbegin(); it != newcomer.cend(); ++it) {
        // The slash in the second test matters: "F-listed" also begins with "F", but its content
        // is meant to change during the run.
        if (it.key() == "F" || it.key().startsWith("F/"))
            atF.insert(it.key(), it.value());
    }
    // Compared both ways: this loop finds newcomers that were changed or lost, the next one finds
    // names that were added.
    for (auto it = atF.cbegin(); it != atF.cend(); ++it)
        EXPECT_EQ(now.value(it.key()), it.value()) << s(it.key());
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        EXPECT_TRUE(!it.key().startsWith("F/") || atF.contains(it.key())) << s(it.key());

    if (c.duringRun) {
        EXPECT_EQ(r.renamed, 3);
        EXPECT_EQ(statuses(), QStringList({"Renaming (OK)", "Renaming (OK)", "Renaming (OK)"}));
        // The old content follows from the new name: "b1.txt" without its first letter is "1.txt",
        // and "F/a" before it gives "F/a1.txt".
        for (const char* name : {"b1.txt", "b2.txt", "b3.txt"})
            EXPECT_EQ(contentOf(p("F-listed/") + name), "F/a" + QByteArray(name).mid(1)) << name;
    } else {
        // Before the run the folder is not yet open, so its items are looked for by path and none
        // of them is found.
        EXPECT_EQ(r.renamed, 0);
        EXPECT_EQ(statuses(), QStringList({"Rename Failed", "Rename Failed", "Rename Failed"}));
        for (const char* name : {"a1.txt", "a2.txt", "a3.txt"})
            EXPECT_EQ(contentOf(p("F-listed/") + name), "F/" + QByteArray(name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(, ApplySwappedFolder,
                         ::testing::ValuesIn(std::vector<SwappedFolderCase>{
                             {"another folder with the same names before the run", false, putFolderWithTheSameNames},
                             {"a file before the run", false, [](const QString& f) { writeBytes(f, "newcomer"); }},
                             {"nothing before the run", false, nullptr},
                             {"another folder with the same names during the run", true, putFolderWithTheSameNames},
                             {"a file during the run", true, [](const QString& f) { writeBytes(f, "newcomer"); }},
                             {"nothing during the run", true, nullptr},
                         }),
                         zvtest::RowName());

namespace {

// Ways in which the folder's move would fail for some other reason first. The folder in the way
// must still decide the status.
struct FolderInTheWayCase {
    const char* name;
    bool noRenameNoReplace; // the move refuses before it looks at the target
    bool itemReplaced; // the item's own place was taken as well
};

class ApplyFolderInTheWay : public Apply, public ::testing::WithParamInterface<FolderInTheWayCase> { };

} // namespace

// A folder item is stopped by a folder at its new name, however its move would
// have failed: it gets the status, and the log keeps no entry of it.
TEST_P(ApplyFolderInTheWay, AFolderInTheWayStopsAFolderItemAndLeavesNoEntry)
{
    const FolderInTheWayCase& c = GetParam();
    build(root, {"F/inner", "G/"});
    options.isFiles = false;
    options.isFolders = true;
    options.isIncludeSubFolders = false;
    session.files.append(itemWithNewName(p("F"), "G"));
    // "G" is still in its place when "F" is handled, and moves away just afterwards. Its entry
    // shows that the run went on.
    session.files.append(itemWithNewName(p("G"), "H")); // renamed after it: the run goes on
    if (c.itemReplaced) {
        ASSERT_EQ(::rename(qPrintable(p("F")), qPrintable(p("F-listed"))), 0);
        // Another folder now stands at "F", so the item is no longer the one that was listed.
        build(root, {"F/"});
    }
    SafeRename::Faults f;
    f.noRenameNoReplace = c.noRenameNoReplace;
    SafeRename::setFaults(f);
    const ApplyResult r = apply();

    EXPECT_EQ(statuses()[0], "Folder Already Exists");
    // The status says it all; there is no error message beside it, unlike with a failed rename.
    EXPECT_TRUE(session.files[0]->errorMessage().isEmpty());
    const QList<RenameLogEntry> entries = logEntries(r);
    // The one entry is that of "G". Nothing about "F" remains in the log, so undo has no step for
    // it.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(s(entries[0].srcFilename), "G");
    EXPECT_EQ(entries[0].failed(), c.noRenameNoReplace); // folders are not moved without the flag
}

INSTANTIATE_TEST_SUITE_P(, ApplyFolderInTheWay,
                         ::testing::ValuesIn(std::vector<FolderInTheWayCase>{
                             {"the move refuses it", false, false},
                             {"without RENAME_NOREPLACE", true, false},
                             {"the item replaced as well", false, true},
                         }),
                         zvtest::RowName());

// ---- changes of case and objects swapped in while they move ----------------------

namespace {

// The log's faults are set for the whole program. Clearing them in a destructor also covers a test
// that an assertion ends early.
struct LogSeamReset {
    ~LogSeamReset() { RenameLog::setFaults({}); }
};

// Paths whose last part begins with the prefix of the temporary names. An empty list means that no
// item was left in the middle of a change of case.
QStringList caseChangeNames(const Tree& t)
{
    QStringList names;
    for (const QString& key : t.keys()) {
        if (key.section('/', -1).startsWith(SafeRename::caseChangePrefix))
            names.append(key);
    }
    return names;
}

} // namespace

// Both steps of a change of case go by name in the folder held open: a link to
// another folder put in the listed folder's place after the first move leads
// nowhere, and undo, once the folder is back, restores exactly what was renamed.
TEST_F(Apply, ACaseChangeStaysInTheFolderItWasListedIn)
{
    // "G" has "b.txt", "c.txt" and "d.txt" but no "a.txt", which is renamed before the swap. A run
    // that followed the link would find the remaining three there and rename them.
    build(root, {"F/a.txt", "F/b.txt", "F/c.txt", "F/d.txt", "G/b.txt", "G/c.txt", "G/d.txt"});
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        rename(QString("F/") + name, QString(name).toUpper());
    ApplyContext ctx = context();
    ctx.afterEachMove = [&](int count) {
        if (count != 1)
            return;
        ASSERT_EQ(::rename(qPrintable(p("F")), qPrintable(p("F-listed"))), 0);
        ASSERT_EQ(::symlink("G", qPrintable(p("F"))), 0);
    };
    const Tree other = snapshot(p("G"));
    const ApplyResult r = session.applyRenames(options, ctx);

    EXPECT_EQ(snapshot(p("G")), other);
    EXPECT_EQ(snapshot(p("F-listed")).keys(), QStringList({"A.TXT", "B.TXT", "C.TXT", "D.TXT"}));
    EXPECT_EQ(r.renamed, 4);

    // unlink removes the link and leaves "G" alone. The log holds paths below "F", so the real
    // folder must be back under that name before undo.
    ASSERT_EQ(::unlink(qPrintable(p("F"))), 0);
    ASSERT_EQ(::rename(qPrintable(p("F-listed")), qPrintable(p("F"))), 0);
    const UndoResult u = UndoLogs::undoRenaming(r.logPath);
    EXPECT_EQ(u.restored, 4);
    EXPECT_EQ(snapshot(p("F")).keys(), QStringList({"a.txt", "b.txt", "c.txt", "d.txt"}));
    EXPECT_EQ(snapshot(p("G")), other);
}

namespace {

struct CaseStepsCase {
    const char* name;
    // At this moment the item has its temporary name, so the old and the new name are both free
    // for someone else to take.
    std::function<void(const QString& root)> meanwhile; // between the two steps
    bool renamed;
    QString folderAfter; // where the item is found after the run
};

class ApplyCaseChangeCutShort : public Apply, public ::testing::WithParamInterface<CaseStepsCase> { };

} // namespace

// A change of case cut short never hides the item: it finishes in the held
// folder, or goes back to its old name, or, where both names were taken, its
// log entry and message name the temporary name and undo brings it back.
TEST_P(ApplyCaseChangeCutShort, TheItemIsNeverLeftHidden)
{
    const CaseStepsCase& c = GetParam();
    build(root, {"F/a.txt"});
    rename("F/a.txt", "A.txt");
    SafeRename::Faults f;
    bool once = false;
    f.betweenCaseSteps = [&] {
        // The action must happen once: a second call would, for example, try to move "F" again
        // when it is already "F2".
        if (!std::exchange(once, true))
            c.meanwhile(root);
    };
    SafeRename::setFaults(f);
    const ApplyResult r = apply();
    // Cleared before the undo below, so the hook can't act there, and because it refers to local
    // variables of this test.
    SafeRename::setFaults({});

    const Tree after = snapshot(root);
    EXPECT_EQ(statuses(), QStringList({c.renamed ? "Renaming (OK)" : "Rename Failed"}));
    if (c.renamed) {
        EXPECT_EQ(after.value(c.folderAfter + "/A.txt").content, "F/a.txt");
        EXPECT_TRUE(caseChangeNames(after).isEmpty());
        return;
    }
    // Both names were taken: the item waits under its temporary name, and says so.
    const QStringList hidden = caseChangeNames(after);
    ASSERT_EQ(hidden.size(), 1);
    EXPECT_EQ(after.value(hidden[0]).content, "F/a.txt");
    // The message names the temporary file, so the user can find it without the log.
    EXPECT_TRUE(session.files[0]->errorMessage().contains(hidden[0].section('/', -1)));
    // With the old name free again undo can use it. The racer's file had the same content as the
    // item, so without this removal the last content check would prove nothing.
    ASSERT_EQ(::unlink(qPrintable(p("F/a.txt"))), 0); // the racer's file goes
    UndoLogs::undoRenaming(r.logPath);
    const Tree undone = snapshot(root);
    EXPECT_EQ(undone.value("F/a.txt").content, "F/a.txt");
    EXPECT_TRUE(caseChangeNames(undone).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, ApplyCaseChangeCutShort,
                         ::testing::ValuesIn(std::vector<CaseStepsCase>{
                             {"the folder moved between the steps",
                              [](const QString& root) {
                                  ASSERT_EQ(::rename(qPrintable(root + "/F"), qPrintable(root + "/F2")), 0);
                              },
                              true, "F2"},
                             {"both names taken between the steps",
                              [](const QString& root) {
                                  build(root, {"F/a.txt", "F/A.txt"});
                              },
                              false, "F"},
                         }),
                         zvtest::RowName());

namespace {

// The new name decides the kind of move, plain or change of case. The flag decides whether the way
// back is open.
struct SwappedInCase {
    const char* name;
    const char* newName;
    bool moveBackFails;
};

class ApplySwappedIn : public Apply, public ::testing::WithParamInterface<SwappedInCase> { };

} // namespace

// Linux has no rename by identity: an object swapped in between the check and
// the move is moved, found at the new name just after, and moved back. Where
// that fails its move is in the log, and undo moves it back.
TEST_P(ApplySwappedIn, AnObjectSwappedInJustBeforeTheMoveIsMovedBack)
{
    const SwappedInCase& c = GetParam();
    build(root, {"a.txt"});
    rename("a.txt", c.newName);
    LogSeamReset logReset;
    RenameLog::Faults lf;
    // The hook fires when the first entry has been written, after the item was checked and before
    // it is moved, which is the gap the swap needs.
    lf.at = [&](RenameLog::Step step, int entries) {
        if (step != RenameLog::Step::EntryWritten || entries != 1)
            return;
        ASSERT_EQ(::rename(qPrintable(p("a.txt")), qPrintable(p("listed"))), 0);
        writeBytes(p("a.txt"), "newcomer");
    };
    RenameLog::setFaults(lf);
    SafeRename::Faults f;
    // The value 1 lets one move through and fails those after it; -1 leaves moves undisturbed.
    f.failAfterMoves = c.moveBackFails ? 1 : -1; // the run's own move, then no more
    SafeRename::setFaults(f);
    const ApplyResult r = apply();
    // The faults go before undo is called, as it has to make a move of its own.
    SafeRename::setFaults({});
    RenameLog::setFaults({});

    EXPECT_EQ(r.renamed, 0);
    EXPECT_EQ(statuses(), QStringList({"Rename Failed"}));
    const Tree t = snapshot(root);
    EXPECT_EQ(t.value("listed").content, "a.txt");
    if (!c.moveBackFails) {
        EXPECT_EQ(s(session.files[0]->errorMessage()), s(zvText("ITEMSWAPPEDDURINGRENAME")));
        EXPECT_EQ(t.value("a.txt").content, "newcomer");
        // Just "listed" and "a.txt" remain: the newcomer is back and nothing stands at the new
        // name or a temporary one.
        EXPECT_EQ(t.size(), 2);
        return;
    }
    EXPECT_TRUE(session.files[0]->errorMessage().startsWith(zvText("ITEMSWAPPEDNOTMOVEDBACK").section('%', 0, 0)));
    EXPECT_EQ(t.value(c.newName).content, "newcomer");
    const UndoResult u = UndoLogs::undoRenaming(r.logPath);
    // The run counted no rename, yet undo restores one item, because the entry for the move that
    // could not be taken back is still in the log.
    EXPECT_EQ(u.restored, 1);
    EXPECT_EQ(snapshot(root).value("a.txt").content, "newcomer");
    EXPECT_EQ(snapshot(root).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(, ApplySwappedIn,
                         ::testing::ValuesIn(std::vector<SwappedInCase>{
                             {"another name", "b.txt", false},
                             {"another name, the move back failing", "b.txt", true},
                             {"a change of case", "A.txt", false},
                             {"a change of case, the move back failing", "A.txt", true},
                         }),
                         zvtest::RowName());
