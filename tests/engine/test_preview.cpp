/*
 * Drives the rename preview from its options to the names it shows, and checks the result at each
 * stage. Option checks run first on plain RenameOptions objects; the status rule then decides,
 * from what is on disk, whether a computed name is pending or replaced by a status text. The
 * session tests put these stages together: a transform writes a new name into each item it is
 * called for, and the expectations read names, flags and list order back from the session. Full
 * preview tests work on real temporary trees, while quick preview tests use items whose paths need
 * not exist. Trees are built before items are listed, because some tests then delete an entry to
 * make it go missing.
 */
#include "engine/methods/RenameMethods.h"
#include "engine/RenameSession.h"
#include "engine/preview/PerFolderOrder.h"
#include "engine/preview/StatusRule.h"
#include "engine/preview/StatusText.h"
#include "platform/SafeRename.h"

#include "TestNames.h"
#include "test_apply_tree.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace applytest;

namespace {

// A transform for the tests: the name becomes a number from the pass's counter.
std::optional<bool> numbering(FileSystemItem& item, const RenameOptions&, TransformPassState& state, QString&)
{
    // Post-increment hands out the current value first, so a counter at 0 gives n0 and then n1. A
    // number is used up only when the transform is called, which lets tests see which items were
    // skipped.
    item.setNewFilename(QStringLiteral("n%1").arg(state.numericCounter++));
    return true;
}

// A transform that gives every item the same name (with the item's own extension kept out).
TransformDispatch fixedName(const QString& name)
{
    // The name is captured by value because the returned function is used after the caller's
    // temporary string is gone.
    return [name](FileSystemItem& item, const RenameOptions&, TransformPassState&, QString&) -> std::optional<bool> {
        item.setNewFilename(name);
        return true;
    };
}

// Builds an item from a path alone, so tests can describe files that are not there. Type 0 is a
// file, 1 a folder and any other value a link to a file; the case tables below use the same
// numbers.
FileSystemItemPtr memoryItem(const QString& path, int type = 0)
{
    auto item = std::make_shared<FileSystemItem>();
    item->setFullPath(path);
    item->setKind(type == 0 ? ItemKind::File : type == 1 ? ItemKind::Folder : ItemKind::LinkToFile);
    return item;
}

// Names come back in list order, so one comparison checks both the names and which item got which.
QStringList newNames(const QList<FileSystemItemPtr>& files)
{
    QStringList out;
    for (const FileSystemItemPtr& f : files)
        out.append(f->newFilename());
    return out;
}

QStringList paths(const QList<FileSystemItemPtr>& files)
{
    QStringList out;
    for (const FileSystemItemPtr& f : files)
        out.append(f->fullPath());
    return out;
}

} // namespace

// ---- option checks ---------------------------------------------------------

namespace {

// One row of the option table. The set function changes a default RenameOptions, so a row that
// leaves a field alone depends on its default value.
struct ValidationCase {
    const char* name;
    int tab;
    std::function<void(RenameOptions&)> set;
    const char* title; // "" when the options pass
    const char* message;
    const char* focusKey; // the option whose field takes the focus; "": none
};

// Rows that choose a position "before" or "after" a text leave that text at its default, which is
// what makes the check fail. Each passing row has an empty title.
std::vector<ValidationCase> validationCases()
{
    using Case = ValidationCase;
    const std::vector<Case> cases = {
        {"insert text empty, before-text too: only the first", TabInsertDelete,
         [](RenameOptions& o) { o.insertDeleteInsertOptionIndex = 3; }, "INSERTINVALIDINPUT", "ENTERVALIDVALUE",
         "insertDeleteInsert"},
        {"insert before an empty text", TabInsertDelete,
         [](RenameOptions& o) {
             // The insert text is filled so that its own check passes and the check of the
             // before-text is reached. With both empty, as in the row above, the insert text is
             // the one reported.
             o.insertDeleteInsert = "x";
             o.insertDeleteInsertOptionIndex = 3;
         },
         "INSERTTEXTATBEFORETEXT", "ENTERSOMETEXT", "insertDeleteInsertAtBeforeText"},
        {"insert after an empty text", TabInsertDelete,
         [](RenameOptions& o) {
             o.insertDeleteInsert = "x";
             o.insertDeleteInsertOptionIndex = 4;
         },
         "INSERTTEXTATAFTERTEXT", "ENTERSOMETEXT", "insertDeleteInsertAtAfterText"},
        {"delete mode has no check", TabInsertDelete,
         [](RenameOptions& o) {
             // Both flags are switched so that the options describe a delete and not an insert;
             // the insert text stays empty and must not be reported.
             o.isInsertDeleteInsert = false;
             o.isInsertDeleteDelete = true;
         },
         "", "", ""},
        {"replace text missing", TabReplaceRemove, [](RenameOptions& o) { o.replaceRemoveThis = QString(); },
         "REPLACEREMOVEINVALIDINPUT", "ENTERVALIDVALUE", "replaceRemoveThis"},
        {"date before an empty text", TabDateTime, [](RenameOptions& o) { o.dateTimeOptionsIndex = 3; },
         "DATETIMEATBEFORETEXTINVALIDINPUT", "ENTERSOMETEXT", "dateTimeAtBeforeText"},
        {"date after an empty text", TabDateTime, [](RenameOptions& o) { o.dateTimeOptionsIndex = 4; },
         "DATETIMEATAFTERTEXTINVALIDINPUT", "ENTERSOMETEXT", "dateTimeAtAfterText"},
        {"general 8", TabGeneral, [](RenameOptions& o) { o.generalOptionIndex = 8; }, "GENERALINVALIDINPUT",
         "ENTERVALIDVALUE", "generalRemoveAfterString"},
        {"general 9", TabGeneral, [](RenameOptions& o) { o.generalOptionIndex = 9; }, "GENERALINVALIDINPUT",
         "ENTERVALIDVALUE", "generalRemoveFromString"},
        {"general 10", TabGeneral, [](RenameOptions& o) { o.generalOptionIndex = 10; }, "GENERALINVALIDINPUT",
         "ENTERVALIDVALUE", "generalFilenameMask"},
        {"general 10 with a mask", TabGeneral,
         [](RenameOptions& o) {
             // The same index fails in the row above with no mask, so the mask is what makes this
             // row pass.
             o.generalOptionIndex = 10;
             o.generalFilenameMask = "###";
         },
         "", "", ""},
        {"audio mask", TabAudio, [](RenameOptions&) {}, "ID3INVALIDINPUT", "INVALIDID3RENAMINGMASK", ""},
        {"photo mask", TabPhoto, [](RenameOptions&) {}, "PHOTOINVALIDINPUT", "INVALIDPHOTORENAMINGMASK", ""},
        {"path before an empty text", TabPathComponents, [](RenameOptions& o) { o.pathComponentsOptionsIndex = 3; },
         "PATHTEXTATBEFORETEXT", "ENTERSOMETEXT", "pathComponentsAtBeforeText"},
        {"path after an empty text", TabPathComponents, [](RenameOptions& o) { o.pathComponentsOptionsIndex = 4; },
         "PATHTEXTATAFTERTEXT", "ENTERSOMETEXT", "pathComponentsAtAfterText"},
        {"sequence has no check", TabSequence, [](RenameOptions& o) { o.alphaNumericPaddingMask = QString(); }, "", "",
         ""},
        {"list tab has no check", TabRenameFromList, [](RenameOptions&) {}, "", "", ""},
    };
    return cases;
}

class OptionValidationOfTab : public ::testing::TestWithParam<ValidationCase> { };

} // namespace

// Runs validate on the tab's own method object and compares the translation keys of the failure,
// not translated text.
TEST_P(OptionValidationOfTab, FirstFailingCheckOfTheTabWithItsField)
{
    const ValidationCase& c = GetParam();
    RenameOptions o;
    o.selectedTab = c.tab;
    c.set(o);
    const std::optional<ValidationFailure> f = RenameMethods::forTab(c.tab)->validate(o);
    // The first character of an empty C string is its terminator, so this branch takes the rows
    // that must pass. Their message and focus key are not compared.
    if (!*c.title) {
        EXPECT_FALSE(f);
        return;
    }
    // A fatal assertion, because the lines below dereference the result.
    ASSERT_TRUE(f);
    EXPECT_EQ(s(f->titleKey), c.title);
    EXPECT_EQ(s(f->messageKey), c.message);
    EXPECT_EQ(s(f->focusKey), c.focusKey);
    // The pure check agrees with it.
    RenameOptions again;
    // A fresh object is set up again because validate may already have rewritten fields of the
    // first one.
    c.set(again);
    EXPECT_EQ(s(RenameMethods::forTab(c.tab)->check(again)->titleKey), c.title);
}

// The empty first argument leaves the suite without a prefix, and RowName supplies the test names.
INSTANTIATE_TEST_SUITE_P(, OptionValidationOfTab, ::testing::ValuesIn(validationCases()), zvtest::RowName());

// validate takes the options by reference and corrects them in place, so the caller continues with
// the corrected values. When the correction happens differs by tab: before the checks on one,
// after them on another.
TEST(OptionValidation, NormalisationIsWrittenBack)
{
    RenameOptions o;
    o.isAlphaNumericNumeric = false;
    o.isAlphaNumericAlphabetic = true;
    // In alphabetic mode a step of 30 is cut to 26, while 7 is within range and stays.
    o.alphaNumericIncrementBy = "30";
    o.alphaNumericDecrementBy = "7";
    o.alphaNumericAlphabeticStartWith = "";
    // A null QString also counts as empty, so the expectation below has to ask isNull to see that
    // the mask was replaced.
    o.alphaNumericPaddingMask = QString();
    EXPECT_FALSE(RenameMethods::forTab(TabSequence)->validate(o));
    EXPECT_EQ(s(o.alphaNumericIncrementBy), "26");
    EXPECT_EQ(s(o.alphaNumericDecrementBy), "7");
    EXPECT_EQ(s(o.alphaNumericAlphabeticStartWith), "a");
    EXPECT_FALSE(o.alphaNumericPaddingMask.isNull());

    RenameOptions n;
    // Zero and negative steps both become 1.
    n.alphaNumericIncrementBy = "0";
    n.alphaNumericDecrementBy = "-4";
    RenameMethods::forTab(TabSequence)->validate(n);
    EXPECT_EQ(s(n.alphaNumericIncrementBy), "1");
    EXPECT_EQ(s(n.alphaNumericDecrementBy), "1");

    // Tab 5 is corrected before its checks, so also when one fails.
    RenameOptions g;
    // Index 8 with no text to search for makes the check fail, yet the swap position and the
    // extension must still come out corrected.
    g.generalOptionIndex = 8;
    g.generalSwapPosition = QString();
    g.generalChangeExtension = QString();
    EXPECT_TRUE(RenameMethods::forTab(TabGeneral)->validate(g));
    EXPECT_EQ(s(g.generalSwapPosition), "1");
    EXPECT_FALSE(g.generalChangeExtension.isNull());

    // Tab 2 only after its check passed.
    RenameOptions r;
    // The text to replace is still empty here, so the first call fails and leaves the null
    // replacement as it is. Once that text is "x", the second call passes and turns the null into
    // an empty string.
    r.replaceRemoveWith = QString();
    EXPECT_TRUE(RenameMethods::forTab(TabReplaceRemove)->validate(r));
    EXPECT_TRUE(r.replaceRemoveWith.isNull());
    r.replaceRemoveThis = "x";
    EXPECT_FALSE(RenameMethods::forTab(TabReplaceRemove)->validate(r));
    EXPECT_FALSE(r.replaceRemoveWith.isNull());
}

// prepareQuietly returns true when the options stop the pass and false when it may go on. It
// reports no failure details, but it does change the options it is given.
TEST(OptionValidation, TheQuietVariantEmptiesTheOptionAndStops)
{
    RenameOptions o;
    o.insertDeleteInsert = QString();
    EXPECT_TRUE(RenameMethods::forTab(TabInsertDelete)->prepareQuietly(o));
    EXPECT_FALSE(o.insertDeleteInsert.isNull());
    EXPECT_TRUE(o.insertDeleteInsert.isEmpty());

    RenameOptions p;
    p.photoRenamingSeperator = QString();
    EXPECT_TRUE(RenameMethods::forTab(TabPhoto)->prepareQuietly(p));
    EXPECT_FALSE(p.photoRenamingSeperator.isNull()); // corrected before the check here
    // The sequence tab has nothing to refuse, so the same options object gives false here.
    EXPECT_FALSE(RenameMethods::forTab(TabSequence)->prepareQuietly(p));
}

// ---- status rule -------------------------------------------------------------

namespace {

// A folder for the tree the status rule looks at.
class StatusRuleTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test builds its tree
        // under an invalid path.
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
    }
    // The tree, with a link of the given name that leads nowhere.
    void makeTree(const QStringList& rel, const char* link)
    {
        // Entries that end in a slash stand for folders, the others for files.
        build(root, rel);
        ::symlink("nowhere", QFile::encodeName(root + "/" + link).constData());
    }
    // The tree of the pending checks.
    void makePendingTree()
    {
        // "both" holds two names that differ only in case, so these rows need a file system that
        // tells them apart. "Renaming (OK)" is a real file whose name equals a status text.
        makeTree({"a.txt", "b.txt", "F/", "G/", "both/x.txt", "both/X.txt", "Renaming (OK)"}, "dangling");
    }
    // The directory is deleted with the fixture, so each test starts from an empty tree of its
    // own.
    QTemporaryDir dir;
    QString root;
};

// A row gives the item, the name computed for it and what the item must show afterwards.
struct PendingCase {
    const char* name;
    const char* path;
    int type;
    QString newName;
    QString expected; // "" means pending with the new name kept
};

class StatusRulePending : public StatusRuleTree, public ::testing::WithParamInterface<PendingCase> { };

} // namespace

// StatusRule::apply gives its answer twice: the return value says whether the rename is pending,
// and the item's new name is kept or overwritten with the status text. Both are checked, since the
// list shows the one and the session acts on the other.
TEST_P(StatusRulePending, PendingOrStatusByWhatIsOnDisk)
{
    const PendingCase& c = GetParam();
    makePendingTree();
    FileSystemItemPtr item = memoryItem(root + "/" + c.path, c.type);
    item->setNewFilename(c.newName);
    const bool pending = StatusRule::apply(*item);
    if (c.expected.isEmpty()) {
        EXPECT_TRUE(pending);
        // This holds for "b/c.txt" too: the item must still report the name with its slash,
        // although the test on disk uses a colon.
        EXPECT_EQ(s(item->newFilename()), s(c.newName));
    } else {
        EXPECT_FALSE(pending);
        EXPECT_EQ(s(item->newFilename()), s(c.expected));
    }
}

// The length limit counts encoded bytes, not characters. 252 letters plus ".txt" make 256 bytes
// and are refused, 251 plus 4 make 255 and pass, and 128 letters of two bytes each make 256 and
// are refused.
INSTANTIATE_TEST_SUITE_P(
    , StatusRulePending,
    ::testing::ValuesIn(std::vector<PendingCase>{
        {"same name", "a.txt", 0, "a.txt", StatusText::NoChanges},
        {"no name computed", "a.txt", 0, "", StatusText::NoChanges},
        {"taken by another file", "a.txt", 0, "b.txt", StatusText::FileAlreadyExists},
        {"a folder item: the kind of the item decides", "F", 1, "b.txt", StatusText::FolderAlreadyExists},
        {"an alias item", "dangling", 2, "a.txt", StatusText::FolderAlreadyExists},
        {"a dangling link is something", "a.txt", 0, "dangling", StatusText::FileAlreadyExists},
        {"free name", "a.txt", 0, "c.txt", ""},
        {"case only, nothing else of that name", "a.txt", 0, "A.txt", ""},
        {"case only, another object has the name", "both/x.txt", 0, "X.txt", StatusText::FileAlreadyExists},
        {"a computed status text is that status", "a.txt", 0, "No Changes", StatusText::NoChanges},
        {"a slash becomes a colon before the test", "a.txt", 0, "b/c.txt", ""},
        // The equality test comes first: a file named like a status is still unchanged.
        {"own name is a status text, unchanged", "Renaming (OK)", 0, "Renaming (OK)", StatusText::NoChanges},
        {"own name is a status text, no name computed", "Renaming (OK)", 0, "", StatusText::NoChanges},
        {"own name is a status text, computed to another status", "Renaming (OK)", 0, "Rename Failed",
         StatusText::RenameFailed},
        {"own name is a status text, renamed", "Renaming (OK)", 0, "done.txt", ""},
        // What apply would refuse is refused here already.
        {"a C0 control", "a.txt", 0, u"c\u0001.txt"_qs, StatusText::RenameFailed},
        {"a line feed", "a.txt", 0, u"c\n.txt"_qs, StatusText::RenameFailed},
        {"a tab", "a.txt", 0, u"c\t.txt"_qs, StatusText::RenameFailed},
        {"DEL", "a.txt", 0, u"c\u007f.txt"_qs, StatusText::RenameFailed},
        {"a C1 control", "a.txt", 0, u"c\u009b.txt"_qs, StatusText::RenameFailed},
        {"NUL", "a.txt", 0, u"c"_qs + QChar(0) + u".txt"_qs, StatusText::RenameFailed},
        {"256 bytes", "a.txt", 0, QString(252, u'x') + u".txt"_qs, StatusText::RenameFailed},
        {"255 bytes", "a.txt", 0, QString(251, u'x') + u".txt"_qs, ""},
        {"128 letters of two bytes each", "a.txt", 0, QString(128, u'\u00e9'), StatusText::RenameFailed},
    }),
    zvtest::RowName());

// The link's target does not exist, so a test that followed the link would call the name free. The
// link itself still occupies the name.
TEST_F(StatusRuleTree, ADanglingLinkExistsOnDisk)
{
    makePendingTree();
    EXPECT_TRUE(StatusRule::isFileExistsOnDisk(root + "/dangling"));
    EXPECT_FALSE(StatusRule::isFileExistsOnDisk(root + "/missing"));
}

namespace {

struct BlockCase {
    const char* name;
    const char* path;
    int type;
    QString newName;
    // The status expected from the preview check and from the apply check; None means the rename
    // is not stopped.
    ItemStatus preview, apply;
};

class StatusRuleBlock : public StatusRuleTree, public ::testing::WithParamInterface<BlockCase> { };

// Rows come mostly in pairs that differ in one point. Folder F onto folder G is blocked in both
// checks, but F onto file b.txt only in the preview. A kept name shows as NoChanges in the preview
// and as already existing in apply, because the item itself is at the target.
std::vector<BlockCase> blockCases()
{
    using Case = BlockCase;
    const ItemStatus none = ItemStatus::None, noChanges = ItemStatus::NoChanges;
    const ItemStatus fileExists = ItemStatus::FileAlreadyExists, folderExists = ItemStatus::FolderAlreadyExists;
    const std::vector<Case> cases = {
        {"free name", "a.txt", 0, "c.txt", none, none},
        {"a file in the way of a file", "a.txt", 0, "b.txt", fileExists, none},
        {"a folder in the way of a file", "a.txt", 0, "G", fileExists, none},
        {"a file that keeps its name", "a.txt", 0, "a.txt", noChanges, fileExists},
        {"case only, nothing else of that name", "a.txt", 0, "A.txt", none, none},
        {"case only, another file has the name", "both/x.txt", 0, "X.txt", fileExists, none},
        {"a folder in the way of a folder", "F", 1, "G", folderExists, folderExists},
        {"a file in the way of a folder", "F", 1, "b.txt", folderExists, none},
        {"a folder that keeps its name", "F", 1, "F", noChanges, folderExists},
        {"case only, another folder has the name", "dirs/d", 1, "D", folderExists, folderExists},
        {"a folder, case only, nothing else of that name", "F", 1, "f", none, none},
        {"a file in the way of an alias", "link", 2, "b.txt", folderExists, none},
        {"an alias that keeps its name", "link", 2, "link", noChanges, folderExists},
    };
    return cases;
}

} // namespace

// The one rule that stops a rename, as the preview and the apply run ask it: the
// preview stops at anything in the way; apply leaves to the never-replace move
// what it refuses anyway, except a folder in the way of a folder item and an
// item in the way of its own unchanged name; the case operations skip it.
TEST_P(StatusRuleBlock, WhatStopsARenameInPreviewAndApply)
{
    const BlockCase& c = GetParam();
    // "dirs" adds two folders that differ only in case, and the dangling link is called "link"
    // here to serve as the alias item.
    makeTree({"a.txt", "b.txt", "F/", "G/", "both/x.txt", "both/X.txt", "dirs/d/", "dirs/D/"}, "link");
    const FileSystemItemPtr item = memoryItem(root + "/" + c.path, c.type);
    // The target lies in the item's own folder: a rename changes the last part of the path and
    // does not move the item.
    const QString target = item->fileLocation() + "/" + c.newName;
    // Statuses are compared as texts, so a failing row prints readable words and not enum numbers.
    const auto blocked = [&](StatusRule::Check check) {
        const StatusRule::NameChange change = StatusRule::changeOf(item->filenameWithExtension(), c.newName);
        return s(StatusText::of(StatusRule::blockedStatus(*item, change, target, check)));
    };
    EXPECT_EQ(blocked(StatusRule::Check::Preview), s(StatusText::of(c.preview)));
    EXPECT_EQ(blocked(StatusRule::Check::Apply), s(StatusText::of(c.apply)));
    // With the check switched off, each row gives the empty text of None, even those whose name
    // does not change.
    EXPECT_EQ(blocked(StatusRule::Check::Nothing), "");
}

INSTANTIATE_TEST_SUITE_P(, StatusRuleBlock, ::testing::ValuesIn(blockCases()), zvtest::RowName());

// ---- per-folder order --------------------------------------------------------

TEST(PerFolderOrder, GroupsByFolderThenNaturalNameOrder)
{
    // The input mixes folders and puts img10 before img2, so neither list order nor plain text
    // order gives the expected result. Digits compare by value, hence 2 before 10.
    QList<FileSystemItemPtr> files
        = {memoryItem("/r/B/x1"),   memoryItem("/r/A/img10"), memoryItem("/r/a/m"), memoryItem("/r/A/img2"),
           memoryItem("/r/A/IMG2"), memoryItem("/r/a/k"),     memoryItem("/r/A/z")};
    PerFolderOrder::sort(files);
    // "A" and "a" compare the same; they are ordered exactly and never interleave.
    // 'img2' and 'IMG2' compare the same and keep their order.
    EXPECT_EQ(paths(files),
              QStringList({"/r/A/img2", "/r/A/IMG2", "/r/A/img10", "/r/A/z", "/r/a/k", "/r/a/m", "/r/B/x1"}));
    // The exact comparison breaks the tie between names that differ only in case, and the capital
    // comes first. Without it the contents of the two folders could mix.
    EXPECT_LT(PerFolderOrder::compareFolders("/r/A", "/r/a"), 0);
    EXPECT_LT(PerFolderOrder::compareFolders("/r/A", "/r/A/b"), 0); // a folder before its contents
}

// ---- preview pass --------------------------------------------------------------

class Preview : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root;
    RenameSession session;
    RenameOptions options;
    void SetUp() override { root = dir.path(); }
    void list(const QStringList& rel)
    {
        // Items are made from paths whether or not the entry exists; one test lists a file that
        // was never built.
        for (const QString& r : rel)
            session.files.append(FileSystemItem::initWithPath(root + "/" + r));
    }
    QStringList listedRel() const
    {
        QStringList out;
        // Drops the root and the slash after it, so expectations don't depend on the temporary
        // directory's name.
        for (const FileSystemItemPtr& f : session.files)
            out.append(f->fullPath().mid(root.size() + 1));
        return out;
    }
};

// The list is sorted by folder and then by name, and the counter starts again at the configured 1
// when the folder changes. A/img2 and A/img10 get n1 and n2, then B/x1 gets n1 again.
TEST_F(Preview, PerFolderModeSortsAndRestartsTheSequenceInEachFolder)
{
    build(root, {"A/img10", "A/img2", "A/gone", "B/x1"});
    list({"B/x1", "A/img10", "A/gone", "A/img2"});
    // Deleted after listing, so the item stays in the list but its file is gone when the pass
    // looks for it.
    QFile::remove(root + "/A/gone");
    options.selectedTab = TabSequence;
    options.isAlphaNumericResetSequenceOnEachFolder = true;
    options.alphaNumericNumericStartWith = "1";
    QString error;
    EXPECT_TRUE(session.preview(options, error, NullProgressSink::instance(), numbering));
    EXPECT_EQ(listedRel(), QStringList({"A/gone", "A/img2", "A/img10", "B/x1"}));
    // The missing item takes no number.
    EXPECT_EQ(newNames(session.files), QStringList({"File Not Found", "n1", "n2", "n1"}));
    EXPECT_TRUE(session.isHasFilesForRenaming);
}

// The counter runs on across folders from its default start of 0, so B/x1 gets n0 and the items in
// A get n1 and n2.
TEST_F(Preview, WithoutPerFolderModeTheListKeepsItsOrder)
{
    build(root, {"A/img10", "A/img2", "B/x1"});
    list({"B/x1", "A/img10", "A/img2"});
    options.selectedTab = TabSequence;
    QString error;
    session.preview(options, error, NullProgressSink::instance(), numbering);
    EXPECT_EQ(listedRel(), QStringList({"B/x1", "A/img10", "A/img2"}));
    EXPECT_EQ(newNames(session.files), QStringList({"n0", "n1", "n2"}));
}

TEST_F(Preview, SameNewNameTwiceIsPendingTwiceAndAFolderGoneIsNotFound)
{
    build(root, {"a.txt", "b.txt", "F/"});
    list({"a.txt", "b.txt", "F"});
    // The folder has to exist while it is listed: the item learns its kind then, and that kind
    // later selects "Folder Not Found" over "File Not Found".
    QDir(root + "/F").removeRecursively();
    options.selectedTab = TabSequence;
    QString error;
    // Both files stay pending because the status rule looks at the disk, where same.txt does not
    // exist yet, and not at the names computed for other items.
    EXPECT_TRUE(session.preview(options, error, NullProgressSink::instance(), fixedName("same.txt")));
    EXPECT_EQ(newNames(session.files), QStringList({"same.txt", "same.txt", "Folder Not Found"}));
}

TEST_F(Preview, ANameApplyWouldRefuseIsShownRefusedWithApplysReason)
{
    build(root, {"a.txt", "b.txt"});
    list({"a.txt", "b.txt"});
    options.selectedTab = TabSequence;
    const auto refused
        = [](FileSystemItem& item, const RenameOptions&, TransformPassState&, QString&) -> std::optional<bool> {
        // The first file gets an escape character in its name and the second 300 letters, which is
        // over the 255-byte limit, so each one fails for a different reason.
        item.setNewFilename(item.filename() == u"a"_qs ? u"x\u001b[2J.txt"_qs : QString(300, u'y'));
        return true;
    };
    QString error;
    EXPECT_TRUE(session.preview(options, error, NullProgressSink::instance(), refused));
    EXPECT_EQ(newNames(session.files), QStringList({"Rename Failed", "Rename Failed"}));
    // The visible text is the same for both items; the reason is found in the error message,
    // worded by the same function that describes name problems for SafeRename.
    EXPECT_EQ(session.files[0]->errorMessage(), SafeRename::describe(SafeRename::NameProblem::HasControl));
    EXPECT_EQ(session.files[1]->errorMessage(), SafeRename::describe(SafeRename::NameProblem::TooLong));
    EXPECT_FALSE(session.isHasFilesForRenaming);
}

// A failure on one item does not end the pass: the transform is called for the second file as
// well, and the pass as a whole returns false.
TEST_F(Preview, AFailingTransformLeavesNoChangesAndFailsThePass)
{
    build(root, {"a.txt", "b.txt"});
    list({"a.txt", "b.txt"});
    options.selectedTab = TabSequence;
    int calls = 0;
    const TransformDispatch failing
        = [&](FileSystemItem&, const RenameOptions&, TransformPassState&, QString& error) -> std::optional<bool> {
        ++calls;
        if (calls == 1)
            error = "broken";
        return error.isEmpty();
    };
    QString error;
    EXPECT_FALSE(session.preview(options, error, NullProgressSink::instance(), failing));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(newNames(session.files), QStringList({"No Changes", "No Changes"}));
    EXPECT_FALSE(session.isHasFilesForRenaming);
}

TEST_F(Preview, AnUnchangedNameThatIsAStatusTextIsNoChangesAndNeverApplied)
{
    build(root, {"Renaming (OK)", "File Not Found"});
    list({"Renaming (OK)", "File Not Found"});
    options.selectedTab = TabSequence;
    const TransformDispatch unchanged
        = [](FileSystemItem& item, const RenameOptions&, TransformPassState&, QString&) -> std::optional<bool> {
        // The new name equals the current one, and that name is itself a status text. It must be
        // recognised as unchanged before its text is read as a status.
        item.setNewFilename(item.filenameWithExtension());
        return true;
    };
    QString error;
    EXPECT_TRUE(session.preview(options, error, NullProgressSink::instance(), unchanged));
    EXPECT_EQ(newNames(session.files), QStringList({"No Changes", "No Changes"}));
    EXPECT_FALSE(session.isHasFilesForRenaming);
    // The session's own question is asked besides the flag, since a file called "Renaming (OK)"
    // could otherwise pass for a pending rename.
    EXPECT_FALSE(session.hasPendingRenames());
}

TEST_F(Preview, TheListTabKeepsImportedNames)
{
    build(root, {"a.txt", "b.txt", "c.txt", "x.txt"});
    list({"a.txt", "b.txt", "c.txt", "gone.txt"});
    // One item for each outcome: a free name, the item's own name, a name taken by x.txt, which is
    // on disk but not listed, and a file that does not exist.
    session.files[0]->setNewFilename("new-a.txt");
    session.files[1]->setNewFilename("b.txt");
    session.files[2]->setNewFilename("x.txt");
    session.files[3]->setNewFilename("whatever.txt");
    options.selectedTab = TabRenameFromList;
    int calls = 0;
    // Counts its calls to prove that the list tab does not run the transform; the imported names
    // go straight to the status rule.
    const TransformDispatch counting
        = [&](FileSystemItem&, const RenameOptions&, TransformPassState&, QString&) -> std::optional<bool> {
        ++calls;
        return false;
    };
    QString error;
    EXPECT_TRUE(session.preview(options, error, NullProgressSink::instance(), counting));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(newNames(session.files),
              QStringList({"new-a.txt", "No Changes", "File Already Exists", "File Not Found"}));
    EXPECT_TRUE(session.isHasFilesForRenaming);
}

TEST_F(Preview, CancelStopsAfterTheCurrentItem)
{
    build(root, {"a", "b", "c"});
    list({"a", "b", "c"});
    // A name from before the pass, to show that an item not reached keeps what it had.
    session.files[2]->setNewFilename("earlier");
    session.isCancelProcess = true; // cleared when the pass starts
    options.selectedTab = TabSequence;
    WatchingSink sink;
    sink.onPath = [&](const QString& path) {
        // The flag is raised while b is being reported. That item is still finished and gets n1,
        // and the loop stops before c, so the sink sees two paths.
        if (path.endsWith("/b"))
            session.isCancelProcess = true;
    };
    QString error;
    session.preview(options, error, sink, numbering);
    EXPECT_EQ(newNames(session.files), QStringList({"n0", "n1", "earlier"}));
    EXPECT_EQ(sink.paths, 2);
}

// ---- live preview pass -----------------------------------------------------------

class QuickPreview : public ::testing::Test {
protected:
    RenameSession session;
    RenameOptions options;
    // Names run from f0 upwards, and a second call appends another folder to the same list.
    void listInMemory(int n, const QString& folder = "/nowhere")
    {
        for (int i = 0; i < n; ++i)
            session.files.append(memoryItem(QStringLiteral("%1/f%2").arg(folder).arg(i)));
    }
    // Counts the items that don't show the "No New Name" text. An empty new name would count as
    // computed too.
    int computed() const
    {
        int n = 0;
        for (const FileSystemItemPtr& f : session.files)
            n += f->newFilename() != StatusText::NoNewName ? 1 : 0;
        return n;
    }
};

// With a limit of 2500 the items at index 0 to 2499 get names, so the last one is n2499, and index
// 2500 shows "No New Name".
TEST_F(QuickPreview, StopsAtTheLimitWithoutTouchingTheCancelFlag)
{
    listInMemory(3000);
    options.selectedTab = TabSequence;
    QString error;
    EXPECT_TRUE(session.quickPreview(options, "2500", false, error, numbering));
    EXPECT_EQ(computed(), 2500);
    EXPECT_EQ(s(session.files[2499]->newFilename()), "n2499");
    EXPECT_EQ(s(session.files[2500]->newFilename()), "No New Name");
    EXPECT_FALSE(session.isCancelProcess);
    EXPECT_TRUE(session.isHasFilesForRenaming);

    // A cancel requested meanwhile stays requested.
    session.isCancelProcess = true;
    // The raised flag neither stops this pass nor is cleared by it, unlike in the full preview.
    // The count falls from 2500 to 10, so names from the earlier pass beyond the new limit are
    // reset.
    session.quickPreview(options, "10", false, error, numbering);
    EXPECT_TRUE(session.isCancelProcess);
    EXPECT_EQ(computed(), 10);
}

namespace {

// The limit is text, so zero, negative and non-numeric input are all possible. The second field
// asks for all items whatever the limit says.
struct LimitCase {
    const char* limit;
    bool all;
};

class QuickPreviewLimit : public QuickPreview, public ::testing::WithParamInterface<LimitCase> { };

} // namespace

TEST_P(QuickPreviewLimit, LimitsThatAreNoPositiveNumberComputeEverything)
{
    const LimitCase& c = GetParam();
    // 40 items are more than the limit of 3 in the last row, so that row passes only if the
    // request for all items wins.
    listInMemory(40);
    options.selectedTab = TabSequence;
    QString error;
    session.quickPreview(options, c.limit, c.all, error, numbering);
    EXPECT_EQ(computed(), 40);
}

INSTANTIATE_TEST_SUITE_P(, QuickPreviewLimit,
                         ::testing::Values(LimitCase{"0", false}, LimitCase{"abc", false}, LimitCase{"-5", false},
                                           LimitCase{"3", true}),
                         [](const auto& info) {
                             // Starting with a std::string makes each plus join text, and the "
                             // all" suffix marks the row that sets the flag.
                             return zvtest::testName(std::string("limit ") + info.param.limit
                                                     + (info.param.all ? " all" : ""));
                         });

TEST_F(QuickPreview, ARefusedOptionShowsNoNewNameEverywhere)
{
    listInMemory(5);
    options.selectedTab = TabInsertDelete;
    // A null insert text is refused by the quiet check. The pass still returns true, since
    // incomplete options are not an error while the user is typing.
    options.insertDeleteInsert = QString();
    // Set beforehand so that the expectation can tell "left alone" from "cleared".
    session.isHasFilesForRenaming = true;
    QString error;
    EXPECT_TRUE(session.quickPreview(options, "2500", false, error, numbering));
    EXPECT_EQ(computed(), 0);
    EXPECT_TRUE(session.isHasFilesForRenaming); // left as it was
    EXPECT_FALSE(options.insertDeleteInsert.isNull());
}

// On a path that does not exist the full preview would show "File Not Found", and for item f1 the
// name f1 is no change. The live pass skips both tests.
TEST_F(QuickPreview, NamesAreShownAsComputedWithoutDiskTests)
{
    listInMemory(2);
    options.selectedTab = TabSequence;
    QString error;
    // The item does not exist and its name does not change: both show the name.
    EXPECT_TRUE(session.quickPreview(options, "2500", false, error, fixedName("f1")));
    EXPECT_EQ(newNames(session.files), QStringList({"f1", "f1"}));
}

// The second item keeps its empty new name, so the pass does not even reset names to "No New Name"
// on this tab.
TEST_F(QuickPreview, OnTheListTabNothingChanges)
{
    listInMemory(2);
    session.files[0]->setNewFilename("imported.txt");
    options.selectedTab = TabRenameFromList;
    QString error;
    EXPECT_TRUE(session.quickPreview(options, "2500", false, error, numbering));
    EXPECT_EQ(newNames(session.files), QStringList({"imported.txt", ""}));
}

TEST_F(QuickPreview, AFailingTransformFailsThePass)
{
    listInMemory(3);
    options.selectedTab = TabSequence;
    // Starts as true, so the false below shows that a failing transform clears the flag, whereas
    // refused options leave it as it was.
    session.isHasFilesForRenaming = true;
    const TransformDispatch failing
        = [](FileSystemItem& item, const RenameOptions&, TransformPassState&, QString& error) -> std::optional<bool> {
        item.setNewFilename("x");
        error = "broken";
        return false;
    };
    QString error;
    EXPECT_FALSE(session.quickPreview(options, "2500", false, error, failing));
    EXPECT_FALSE(session.isHasFilesForRenaming);
}

TEST_F(QuickPreview, PerFolderModeRestartsInEachFolder)
{
    // B is listed before A, so the expected order shows that the live pass sorts the session's own
    // list too. The counter restarts at 0 in each folder.
    listInMemory(2, "/r/B");
    listInMemory(2, "/r/A");
    options.selectedTab = TabSequence;
    options.isAlphaNumericResetSequenceOnEachFolder = true;
    QString error;
    session.quickPreview(options, "2500", false, error, numbering);
    EXPECT_EQ(paths(session.files), QStringList({"/r/A/f0", "/r/A/f1", "/r/B/f0", "/r/B/f1"}));
    EXPECT_EQ(newNames(session.files), QStringList({"n0", "n1", "n0", "n1"}));
}
