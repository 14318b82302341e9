/*
 * Checks how the rows of a rename list become items of a session, from the text through
 * RenameListFile::parse and buildBatch to ImportRun::importFiles. Each row is name, tab, new name,
 * tab, folder, and ends up as a pending name, as a status text in place of the name, or not in the
 * list at all. Two of the tests go on to applyRenames and read the files back, so they also show
 * that what was imported is what happens on disk.
 */
#include "engine/collect/ImportRun.h"
#include "TestEnv.h"
#include "engine/ListExport.h"
#include "engine/RenameSession.h"
#include "engine/collect/RenameListFile.h"
#include "engine/preview/StatusText.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Keeps the session between calls, so a test can import a second list into it. The flag holds the
// outcome of the latest import.
struct Imported {
    RenameSession session;
    bool added = false;
};

// importType is 0 for a list of files and 1 for a list of folders.
void importText(Imported& into, const QByteArray& text, int importType)
{
    const auto parsed = RenameListFile::parse(text);
    const auto batch = RenameListFile::buildBatch(parsed.rows, importType);
    into.added = ImportRun::importFiles(into.session, batch.item);
}

QString newNameOf(const RenameSession& s, const QString& path)
{
    for (const auto& item : s.files)
        if (item->fullPath() == path)
            return item->newFilename();
    // Tells a row that was left out from one that is listed with an empty or unexpected name.
    return QStringLiteral("<not listed>");
}

} // namespace

TEST(ImportRun, RowsBecomeItemsWithNamesOrStatuses)
{
    QTemporaryDir dir;
    // Items are looked up by comparing path strings, so a temporary folder reached through a link
    // is resolved first.
    const QString f = QDir(dir.path()).canonicalPath();
    ASSERT_TRUE(zvtest::writeFile(f + "/a.txt"));
    ASSERT_TRUE(zvtest::writeFile(f + "/b.txt"));
    ASSERT_TRUE(zvtest::writeFile(f + "/taken.txt"));
    ASSERT_TRUE(QDir().mkpath(f + "/sub"));
    const QByteArray F = f.toUtf8();

    Imported files;
    importText(files,
               "a.txt\tA.txt\t" + F
                   + "\n" // case-only change: pending
                     "b.txt\ttaken.txt\t"
                   + F
                   + "\n" // target taken
                     "taken.txt\t\t"
                   + F
                   + "\n" // empty new name: unchanged
                     "gone.txt\tnew.txt\t"
                   + F
                   + "\n" // missing: listed as not found
                     "sub\tsub2\t"
                   + F + "\n", // a folder in a files import: left out
               0);
    EXPECT_TRUE(files.added);
    // Five rows give four items. The missing file is kept so that its status can be shown, while
    // the folder is dropped.
    EXPECT_EQ(files.session.files.size(), 4);
    EXPECT_EQ(newNameOf(files.session, f + "/a.txt"), "A.txt");
    EXPECT_EQ(newNameOf(files.session, f + "/b.txt"), StatusText::FileAlreadyExists);
    EXPECT_EQ(newNameOf(files.session, f + "/taken.txt"), StatusText::NoChanges);
    EXPECT_EQ(newNameOf(files.session, f + "/gone.txt"), StatusText::FileNotFound);
    EXPECT_EQ(newNameOf(files.session, f + "/sub"), "<not listed>");
    // One pending name is enough, and "a.txt" has it; the other three rows carry statuses.
    EXPECT_TRUE(files.session.isHasFilesForRenaming);
    EXPECT_EQ(files.session.filesDic.size(), files.session.files.size());

    Imported folders;
    // The same rules from the other side: the file "a.txt" is now the row left out, and the
    // missing "gone" is reported as a folder because the import type says so.
    importText(folders,
               "sub\tsub2\t" + F
                   + "\n"
                     "a.txt\tx\t"
                   + F
                   + "\n"
                     "gone\tx\t"
                   + F + "\n",
               1);
    EXPECT_EQ(folders.session.files.size(), 2);
    EXPECT_EQ(newNameOf(folders.session, f + "/sub"), "sub2");
    EXPECT_EQ(newNameOf(folders.session, f + "/gone"), StatusText::FolderNotFound);
    // Stops the test here if the list is short, since last() must not be called on an empty list.
    ASSERT_EQ(folders.session.files.size(), 2);
    EXPECT_EQ(folders.session.files.last()->itemType(), 1);

    // A path already listed keeps its item and its new name.
    importText(files, "a.txt\tzzz.txt\t" + F + "\n", 0);
    EXPECT_FALSE(files.added);
    EXPECT_EQ(newNameOf(files.session, f + "/a.txt"), "A.txt");
}

TEST(ImportRun, ExportedListImportsAndAppliesBack)
{
    QTemporaryDir dir;
    QTemporaryDir logs;
    const QString f = QDir(dir.path()).canonicalPath();
    ASSERT_TRUE(zvtest::writeFile(f + "/one.txt", "1"));
    ASSERT_TRUE(zvtest::writeFile(f + "/two.txt", "2"));

    Imported first;
    // The second name has a "/" in it, which is expected back as ":" and so asks for no folder
    // "a".
    importText(first,
               "one.txt\tuno.txt\t" + f.toUtf8()
                   + "\n"
                     "two.txt\ta/b.txt\t"
                   + f.toUtf8() + "\n",
               0);
    ASSERT_EQ(first.session.files.size(), 2);

    // Export the imported list, read it back: the same rows.
    const auto exported = ListExport::build(first.session.files, ListExport::Options{});
    // A fresh session, so that its items can come from the exported text alone.
    Imported second;
    importText(second, exported.text, 0);
    ASSERT_EQ(second.session.files.size(), 2);
    EXPECT_EQ(newNameOf(second.session, f + "/one.txt"), "uno.txt");
    EXPECT_EQ(newNameOf(second.session, f + "/two.txt"), "a:b.txt");

    RenameOptions options;
    options.selectedTab = TabRenameFromList;
    ApplyContext context;
    context.logFolder = logs.path();
    const ApplyResult result = second.session.applyRenames(options, context);
    EXPECT_EQ(result.renamed, 2);
    // The contents show which file got which name; a swap of the two would still count as two
    // renames.
    EXPECT_EQ(zvtest::readFile(f + "/uno.txt"), "1");
    EXPECT_EQ(zvtest::readFile(f + "/a:b.txt"), "2");
}

// A list read back may hold status texts in its new-name column (an exported
// list of a finished run does): each is that status and nothing moves, except
// where the text is the item's own name, which is a name that does not change.
TEST(ImportRun, AStatusTextInAListIsThatStatusUnlessItIsTheItemsOwnName)
{
    QTemporaryDir dir;
    QTemporaryDir logs;
    const QString f = QDir(dir.path()).canonicalPath();
    struct Row {
        QString name;
        QString newName;
        // None stands for a row whose new name is still waiting to be applied.
        ItemStatus status; // after the import
        QString after; // after apply
    };
    // The last two rows are files that are themselves named like a status. "No Changes" is given
    // its own name and so stays, while "Renaming (OK)" has an ordinary new name and is the one
    // file to move.
    const std::vector<Row> rows = {
        {"a.txt", StatusText::RenamingOK, ItemStatus::RenamingOK, StatusText::RenamingOK},
        {"b.txt", StatusText::NoNewName, ItemStatus::NoNewName, StatusText::NoNewName},
        {"c.txt", StatusText::RenameFailed, ItemStatus::RenameFailed, StatusText::RenameFailed},
        {"No Changes", StatusText::NoChanges, ItemStatus::NoChanges, StatusText::NoChanges},
        {"Renaming (OK)", "done.txt", ItemStatus::None, StatusText::RenamingOK},
    };
    QByteArray text;
    for (const Row& r : rows) {
        // Each file contains its own first name, so it can be recognised after the renaming.
        ASSERT_TRUE(zvtest::writeFile(f + "/" + r.name, r.name.toUtf8()));
        text += (r.name + "\t" + r.newName + "\t" + f + "\n").toUtf8();
    }
    Imported list;
    importText(list, text, 0);
    ASSERT_EQ(list.session.files.size(), qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name.toStdString());
        // A pending row shows its new name at this point. The others already show the status text
        // that applying leaves in place, so "after" serves for both checks.
        EXPECT_EQ(list.session.files[i]->newFilename(),
                  rows[i].status == ItemStatus::None ? rows[i].newName : rows[i].after);
        EXPECT_EQ(StatusText::of(list.session.files[i]->status()), StatusText::of(rows[i].status));
    }

    RenameOptions options;
    options.selectedTab = TabRenameFromList;
    ApplyContext context;
    context.logFolder = logs.path();
    EXPECT_EQ(list.session.applyRenames(options, context).renamed, 1);
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(list.session.files[i]->newFilename(), rows[i].after) << rows[i].name.toStdString();
    EXPECT_EQ(zvtest::readFile(f + "/done.txt"), "Renaming (OK)");
    EXPECT_EQ(zvtest::readFile(f + "/a.txt"), "a.txt");
}
