// The preview's statuses whichever way a folder is looked at: its names read
// once, lookups relative to the folder, lookups of full paths, and a folder
// that ignores letter case (faked through the index's seam).
#include "engine/RenameSession.h"
#include "engine/preview/FolderNameIndex.h"
#include "engine/preview/StatusText.h"

#include "TestNames.h"
#include "test_apply_tree.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace applytest;

namespace {

enum class Way { NamesRead, FolderLookups, FullPaths, IgnoresCase };

const char* wayName(Way w)
{
    switch (w) {
    case Way::NamesRead:
        return "names read";
    case Way::FolderLookups:
        return "folder lookups";
    case Way::FullPaths:
        return "full paths";
    case Way::IgnoresCase:
        return "ignores case";
    }
    return "";
}

struct LookupCase {
    const char* name;
    const char* item; // relative to the folder
    int type; // 0 file, 1 folder, 2 alias
    QString newName; // "" keeps the name the item had
    QString expected; // "" means pending with the new name kept
};

void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every case looks at one item of the folder "in"; the folder holds these.
const QStringList kTree
    = {"in/a.txt", "in/b.txt", "in/x.txt", "in/X.txt", "in/é.txt", "in/gone.txt", "in/F/", "in/G/", "in/Gone/"};
// Listed beside the item where the folder's names are to be read or looked up in it.
const QStringList kNeighbours = {"in/n1.txt", "in/n2.txt", "in/n3.txt", "in/n4.txt", "in/n5.txt"};

const LookupCase kCases[] = {
    {"target taken by a file", "a.txt", 0, "b.txt", StatusText::FileAlreadyExists},
    {"target taken by a folder", "a.txt", 0, "F", StatusText::FileAlreadyExists},
    {"target free", "a.txt", 0, "c.txt", ""},
    {"target free, not plain ascii", "a.txt", 0, "ü.txt", ""},
    {"target taken, not plain ascii", "a.txt", 0, "é.txt", StatusText::FileAlreadyExists},
    {"a dangling link at the target", "a.txt", 0, "dangling", StatusText::FileAlreadyExists},
    {"the parent folder's entry", "a.txt", 0, "..", StatusText::FileAlreadyExists},
    {"unchanged", "a.txt", 0, "", StatusText::NoChanges},
    {"case only, nothing else of that name", "b.txt", 0, "B.txt", ""},
    {"case only, another file has the name", "x.txt", 0, "X.txt", StatusText::FileAlreadyExists},
    {"case only, not plain ascii", "é.txt", 0, "É.txt", ""},
    {"a folder, target taken", "F", 1, "a.txt", StatusText::FolderAlreadyExists},
    {"a folder, target free", "F", 1, "H", ""},
    {"a link item, target taken", "dangling", 2, "a.txt", StatusText::FolderAlreadyExists},
    {"a file gone since listing", "gone.txt", 0, "c.txt", StatusText::FileNotFound},
    {"a folder gone since listing", "Gone", 1, "H", StatusText::FolderNotFound},
};

class PreviewLookups : public ::testing::TestWithParam<std::tuple<Way, LookupCase>> {
protected:
    void TearDown() override { FolderNameIndex::setEveryFolderIgnoresCase(false); }
};

FileSystemItemPtr listed(const QString& path)
{
    FileSystemItemPtr item = FileSystemItem::initWithPath(path);
    EXPECT_TRUE(item) << s(path);
    return item;
}

} // namespace

TEST_P(PreviewLookups, StatusesAreThoseOfTheDisk)
{
    const auto& [way, c] = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    build(root, kTree);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(root + "/in/dangling").constData()), 0);
    const bool withNeighbours = way != Way::FullPaths;
    if (withNeighbours)
        build(root, kNeighbours);
    if (way == Way::FolderLookups) {
        // Far more entries than a listing of the few listed items is worth.
        QStringList padding;
        for (int i = 0; i < 200; ++i)
            padding << QStringLiteral("in/pad%1").arg(i);
        build(root, padding);
    }
    FolderNameIndex::setEveryFolderIgnoresCase(way == Way::IgnoresCase);

    RenameSession session;
    const FileSystemItemPtr item = listed(root + "/in/" + c.item);
    ASSERT_EQ(item->itemType(), c.type);
    session.files.append(item);
    if (withNeighbours)
        for (const QString& n : kNeighbours)
            session.files.append(listed(root + "/" + n));
    // Gone after the listing, before the preview.
    QFile::remove(root + "/in/gone.txt");
    QDir(root + "/in/Gone").removeRecursively();

    {
        // The folder is looked at the way the row names.
        FolderNameIndex index(session.files);
        EXPECT_EQ(index.isRead(*item), way == Way::NamesRead);
        EXPECT_EQ(index.isLookedUpInFolder(*item), way != Way::FullPaths);
    }

    const QString newName = c.newName;
    const TransformDispatch rename
        = [&](FileSystemItem& i, const RenameOptions&, TransformPassState&, QString&) -> std::optional<bool> {
        i.setNewFilename(&i == item.get() ? newName : QString());
        return true;
    };
    RenameOptions options;
    options.selectedTab = TabSequence;
    QString error;
    session.preview(options, error, NullProgressSink::instance(), rename);
    if (c.expected.isEmpty()) {
        EXPECT_EQ(item->status(), ItemStatus::None) << s(item->newFilename());
        EXPECT_EQ(s(item->newFilename()), s(newName));
    } else {
        EXPECT_EQ(s(item->newFilename()), s(c.expected));
    }
    // The neighbours keep their names.
    for (qsizetype i = 1; i < session.files.size(); ++i)
        EXPECT_EQ(s(session.files[i]->newFilename()), s(StatusText::NoChanges));
}

INSTANTIATE_TEST_SUITE_P(
    , PreviewLookups,
    ::testing::Combine(::testing::Values(Way::NamesRead, Way::FolderLookups, Way::FullPaths, Way::IgnoresCase),
                       ::testing::ValuesIn(kCases)),
    [](const auto& info) {
        return zvtest::testName(std::string(wayName(std::get<0>(info.param))) + " " + std::get<1>(info.param).name);
    });

// Imported names (the list tab) are checked against the disk the same way.
TEST(PreviewLookupsOfImportedNames, TakenFreeAndGoneThroughTheFolderNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    build(root, {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"});
    RenameSession session;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
        session.files.append(listed(root + "/" + name));
    const QStringList imported = {"b.txt", "free.txt", "c.txt", "other.txt", "e.txt"};
    for (qsizetype i = 0; i < session.files.size(); ++i)
        session.files[i]->setNewFilename(imported[i]);
    QFile::remove(root + "/d.txt");
    {
        FolderNameIndex index(session.files);
        ASSERT_TRUE(index.isRead(*session.files[0]));
    }
    RenameOptions options;
    options.selectedTab = TabRenameFromList;
    QString error;
    EXPECT_TRUE(session.preview(options, error));
    QStringList got;
    for (const FileSystemItemPtr& f : std::as_const(session.files))
        got << f->newFilename();
    EXPECT_EQ(got,
              QStringList({StatusText::FileAlreadyExists, "free.txt", StatusText::NoChanges, StatusText::FileNotFound,
                           StatusText::NoChanges}));
}

// Where only a few items of a folder are listed, its names are not read.
TEST(FolderNameIndex, FewListedItemsOfALargeFolderAreLookedUp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList many;
    for (int i = 0; i < 300; ++i)
        many << QStringLiteral("f%1").arg(i);
    build(dir.path(), many);
    const struct Row {
        int listed;
        bool read;
        bool inFolder;
    } rows[] = {
        {1, false, false}, // too few for a descriptor: full paths
        {int(FolderNameIndex::kMinimumListed), false, true},
        {40, false, true},
        {100, true, true}, // 300 entries are worth listing for 100 items
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.listed);
        QList<FileSystemItemPtr> items;
        for (int i = 0; i < r.listed; ++i)
            items.append(listed(dir.path() + QStringLiteral("/f%1").arg(i)));
        FolderNameIndex index(items);
        EXPECT_EQ(index.isRead(*items[0]), r.read);
        EXPECT_EQ(index.isLookedUpInFolder(*items[0]), r.inFolder);
        for (const FileSystemItemPtr& item : std::as_const(items))
            EXPECT_TRUE(index.itemExists(*item));
    }
}
