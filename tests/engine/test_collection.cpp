#include "engine/collect/FileCollection.h"
#include "engine/RenameSession.h"
#include "engine/preview/StatusText.h"
#include "platform/Strings.h"

#include "TestNames.h"
#include "test_apply_tree.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <vector>

using namespace applytest;

namespace {

RenameOptions mode(bool files, bool subfolders, int tab = TabSequence)
{
    RenameOptions o;
    o.isFiles = files;
    o.isFolders = !files;
    o.isIncludeSubFolders = subfolders;
    o.selectedTab = tab;
    return o;
}

// Listed paths relative to the root, in list order.
QStringList listed(const RenameSession& s, const QString& root)
{
    QStringList out;
    for (const FileSystemItemPtr& item : s.files)
        out.append(item->fullPath().mid(root.size() + 1));
    return out;
}

QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

void expectDicMatchesList(const RenameSession& s)
{
    QSet<QString> paths;
    for (const FileSystemItemPtr& item : s.files)
        paths.insert(item->fullPath());
    EXPECT_EQ(s.filesDic, paths);
    EXPECT_EQ(qsizetype(paths.size()), s.files.size()) << "a path is listed twice";
}

} // namespace

class Collection : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root;
    void SetUp() override
    {
        root = dir.path();
        build(root,
              {"top.txt", "A/a1.txt", "A/.hidden", "A/B/b1.txt", "A/B/C/", "A/.dotdir/inner.txt", "D/d1.txt", "E/"});
        ::symlink(QFile::encodeName(root + QStringLiteral("/D")).constData(),
                  QFile::encodeName(root + QStringLiteral("/A/linkToD")).constData());
    }
    QString p(const char* rel) const { return root + QLatin1Char('/') + QLatin1String(rel); }
};

TEST_F(Collection, FilesModeWithSubfoldersListsEveryFileAtAnyDepth)
{
    RenameSession s;
    EXPECT_TRUE(s.addFiles({p("top.txt"), p("A"), p("E")}, mode(true, true)));
    // Depth first; a link to a folder is one item and is not entered; dot names never.
    EXPECT_EQ(sorted(listed(s, root)), QStringList({"A/B/b1.txt", "A/a1.txt", "A/linkToD", "top.txt"}));
    EXPECT_EQ(listed(s, root).first(), "top.txt");
    EXPECT_EQ(s.searchFilesCount, 4);
    expectDicMatchesList(s);
}

TEST_F(Collection, FilesModeWithoutSubfoldersIgnoresFolders)
{
    RenameSession s;
    EXPECT_FALSE(s.addFiles({p("A"), p("E")}, mode(true, false)));
    EXPECT_TRUE(s.files.isEmpty());
    EXPECT_TRUE(s.addFiles({p("A"), p("top.txt"), p("A/.hidden")}, mode(true, false)));
    EXPECT_EQ(listed(s, root), QStringList({"top.txt"}));
}

TEST_F(Collection, APathIsListedOnce)
{
    RenameSession s;
    WatchingSink sink;
    EXPECT_TRUE(s.addFiles({p("top.txt"), p("top.txt"), p("D")}, mode(true, true), sink));
    EXPECT_EQ(listed(s, root), QStringList({"top.txt", "D/d1.txt"}));
    EXPECT_EQ(sink.counts, QStringList({zvText("TOTALFILESFOUND").arg(1), zvText("TOTALFILESFOUND").arg(2)}));

    // Handing in listed paths again adds nothing, and the count label stays as it was.
    sink.counts.clear();
    EXPECT_FALSE(s.addFiles({p("top.txt"), p("D")}, mode(true, true), sink));
    EXPECT_EQ(s.searchFilesCount, 0);
    EXPECT_TRUE(sink.counts.isEmpty());
    EXPECT_EQ(s.files.size(), 2);
    expectDicMatchesList(s);
}

TEST_F(Collection, FoldersModeWithSubfoldersReplacesTheFolderHandedIn)
{
    RenameSession s;
    // Listed before: A stays out afterwards all the same.
    EXPECT_TRUE(s.addFiles({p("A")}, mode(false, false)));
    EXPECT_EQ(listed(s, root), QStringList({"A"}));

    EXPECT_TRUE(s.addFiles({p("A"), p("top.txt")}, mode(false, true)));
    // Real folders only (the link is not one), a folder before its contents.
    EXPECT_EQ(listed(s, root), QStringList({"A/B", "A/B/C"}));
    expectDicMatchesList(s);

    // A folder without subfolders: added, then removed again.
    EXPECT_TRUE(s.addFiles({p("E")}, mode(false, true)));
    EXPECT_EQ(listed(s, root), QStringList({"A/B", "A/B/C"}));
    expectDicMatchesList(s);
}

TEST_F(Collection, FoldersModeWithoutSubfoldersListsTheFolderAlone)
{
    RenameSession s;
    EXPECT_TRUE(s.addFiles({p("A"), p("top.txt"), p("A/linkToD"), p("missing")}, mode(false, false)));
    EXPECT_EQ(listed(s, root), QStringList({"A"}));
}

TEST_F(Collection, OnTheListTabNewItemsShowNoChanges)
{
    RenameSession s;
    s.addFiles({p("top.txt"), p("D")}, mode(true, true, TabRenameFromList));
    ASSERT_EQ(s.files.size(), 2);
    for (const FileSystemItemPtr& item : s.files)
        EXPECT_EQ(applytest::s(item->newFilename()), "No Changes");
    EXPECT_FALSE(s.isHasFilesForRenaming);
}

TEST_F(Collection, AMissingPathIsListedAsAFileInFilesMode)
{
    RenameSession s;
    EXPECT_TRUE(s.addFiles({p("gone.txt")}, mode(true, true)));
    EXPECT_EQ(listed(s, root), QStringList({"gone.txt"}));
    EXPECT_EQ(s.files[0]->itemType(), 0);
}

TEST_F(Collection, CancelKeepsWhatWasAddedSoFar)
{
    RenameSession s;
    s.isCancelProcess = true; // a cancel while idle does not stop the next run
    WatchingSink sink;
    sink.onPath = [&](const QString& path) {
        if (path == p("A"))
            s.isCancelProcess = true;
    };
    EXPECT_TRUE(s.addFiles({p("top.txt"), p("A"), p("D")}, mode(true, true), sink));
    EXPECT_EQ(listed(s, root), QStringList({"top.txt"}));
    expectDicMatchesList(s);
}

TEST_F(Collection, SpecialFilesAreListedButNeverOpened)
{
    const QString fifo = p("D/pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray sockPath = QFile::encodeName(p("D/sock"));
    ASSERT_LT(size_t(sockPath.size()), sizeof addr.sun_path);
    std::memcpy(addr.sun_path, sockPath.constData(), size_t(sockPath.size()));
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);

    RenameSession s;
    // Opening the FIFO for reading would block this test for good.
    EXPECT_TRUE(s.addFiles({p("D")}, mode(true, true)));
    EXPECT_EQ(sorted(listed(s, root)), QStringList({"D/d1.txt", "D/pipe", "D/sock"}));
    ::close(sock);
}

TEST_F(Collection, NamesThatAreNotUtf8AreSkippedAndCounted)
{
    const QByteArray bad = QFile::encodeName(p("D")) + "/bad\xff\xfe.txt";
    const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // A folder of such a name is skipped with everything inside it, and counts once.
    const QByteArray badFolder = QFile::encodeName(p("D")) + "/dir\xe9";
    ASSERT_EQ(::mkdir(badFolder.constData(), 0755), 0);
    const QByteArray inside = badFolder + "/inner.txt";
    const int fd2 = ::open(inside.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd2, 0);
    ::close(fd2);
    build(root, {QString::fromUtf8("D/caf\xc3\xa9 \xf0\x9f\x98\x80.txt")});

    RenameSession s;
    s.addFiles({p("D")}, mode(true, true));
    EXPECT_EQ(sorted(listed(s, root)),
              QStringList({QString::fromUtf8("D/caf\xc3\xa9 \xf0\x9f\x98\x80.txt"), "D/d1.txt"}));
    EXPECT_EQ(s.skippedNamesCount, 2);

    // Folders mode only looks at folders; the next run counts afresh.
    RenameSession folders;
    folders.addFiles({p("D")}, mode(false, true));
    EXPECT_EQ(folders.skippedNamesCount, 1);
    folders.addFiles({p("A")}, mode(false, true));
    EXPECT_EQ(folders.skippedNamesCount, 0);
    // Without include-subfolders no folder is read, so nothing is skipped.
    RenameSession flat;
    flat.addFiles({p("D")}, mode(true, false));
    EXPECT_EQ(flat.skippedNamesCount, 0);

    ::unlink(inside.constData()); // QTemporaryDir cannot remove them
    ::rmdir(badFolder.constData());
    ::unlink(bad.constData());
}

// The directory returns its entries in hash order; the list shows each folder's
// entries in natural order (numbers by value, case ignored), a folder's contents
// where the folder stands, and the paths handed in in their own order.
class CollectionOrder : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root;
    void SetUp() override
    {
        root = dir.path();
        // Created in an order that is neither the natural one nor its reverse.
        build(root,
              {"IMG_0010.jpg", "TXT", "img_0009.jpg", "sub2/a.txt", "IMG_0002.jpg", "txt", "Sub10/b.txt",
               "Sub10/a10.txt", "Sub10/x10/", "Sub10/a2.txt", "Sub10/x9/", "file10", "File2"});
    }
    QString p(const char* rel) const { return root + QLatin1Char('/') + QLatin1String(rel); }
};

namespace {

struct OrderCase {
    const char* what;
    bool files;
    QStringList handedIn;
    QStringList expected;
};

class CollectionOrderOf : public CollectionOrder, public ::testing::WithParamInterface<OrderCase> { };

} // namespace

TEST_P(CollectionOrderOf, EachFolderIsListedInNaturalOrder)
{
    const OrderCase& c = GetParam();
    RenameSession s;
    QStringList paths;
    for (const QString& rel : c.handedIn)
        paths.append(rel.isEmpty() ? root : root + u'/' + rel);
    EXPECT_TRUE(s.addFiles(paths, mode(c.files, true)));
    EXPECT_EQ(listed(s, root), c.expected);
}

INSTANTIATE_TEST_SUITE_P(, CollectionOrderOf,
                         ::testing::ValuesIn(std::vector<OrderCase>{
                             {"files with subfolders",
                              true,
                              {""},
                              {"File2", "file10", "IMG_0002.jpg", "img_0009.jpg", "IMG_0010.jpg", "sub2/a.txt",
                               "Sub10/a2.txt", "Sub10/a10.txt", "Sub10/b.txt", "TXT", "txt"}},
                             {"folders with subfolders", false, {""}, {"sub2", "Sub10", "Sub10/x9", "Sub10/x10"}},
                             {"paths handed in keep their order",
                              true,
                              {"txt", "IMG_0010.jpg", "Sub10", "IMG_0002.jpg"},
                              {"txt", "IMG_0010.jpg", "Sub10/a2.txt", "Sub10/a10.txt", "Sub10/b.txt", "IMG_0002.jpg"}},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

TEST_F(Collection, ResetFilesDicFollowsTheList)
{
    RenameSession s;
    s.addFiles({p("top.txt"), p("A")}, mode(true, true));
    s.files.removeFirst();
    s.resetFilesDic();
    expectDicMatchesList(s);
    EXPECT_FALSE(s.filesDic.contains(p("top.txt")));
}

// A file manager or a command line can hand in 100,000 paths; they are looked
// up on a few threads at once, and each must become the item the factory makes
// of it alone, in the order handed in.
TEST_F(Collection, ALongListOfPathsHandedInKeepsItsOrderKindsAndIdentities)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(p("D/pipe")).constData(), 0644), 0);
    ::symlink("nowhere", QFile::encodeName(p("dangling")).constData());
    ::symlink(QFile::encodeName(p("top.txt")).constData(), QFile::encodeName(p("linkToTop")).constData());
    QStringList paths;
    const QStringList odd = {p("A"),         p("A/linkToD"), p("dangling"),  p("gone.txt"), p("E/"),
                             p("A/.hidden"), p("D/pipe"),    p("linkToTop"), p("A/B/")};
    for (int i = 0; i < 9000; ++i) {
        if (i % 1000 == 500) {
            paths.append(odd.at((i / 1000) % odd.size()));
            continue;
        }
        const QString file = root + QStringLiteral("/many/f%1.txt").arg(i);
        if (i == 0)
            QDir().mkpath(root + QStringLiteral("/many"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        paths.append(file);
    }

    QList<FileSystemItemPtr> expected;
    for (const QString& path : std::as_const(paths)) {
        const FileSystemItemPtr item = FileSystemItem::initWithPath(path);
        if (item && !FileCollection::isRealFolder(*item))
            expected.append(item);
    }
    RenameSession s;
    ASSERT_TRUE(s.addFiles(paths, mode(true, false)));
    ASSERT_EQ(s.files.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(s.files[i]->fullPath().toStdString());
        EXPECT_EQ(s.files[i]->fullPath(), expected[i]->fullPath());
        EXPECT_EQ(s.files[i]->kind(), expected[i]->kind());
        EXPECT_EQ(s.files[i]->identity().valid, expected[i]->identity().valid);
        if (expected[i]->identity().valid) {
            EXPECT_EQ(s.files[i]->identity(), expected[i]->identity());
        }
    }
    expectDicMatchesList(s);
}
