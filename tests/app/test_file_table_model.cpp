// The file table's model over the item list: the model tester, the values it
// presents, the frozen copy during a run, and sorting.
#include "TestNames.h"
#include "app/table/FileTableModel.h"
#include "app/table/FileTableView.h"
#include "app/table/ItemIcons.h"
#include "engine/Constants.h"
#include "engine/preview/StatusText.h"

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QHeaderView>
#include <QTest>
#include <QColor>
#include <QIcon>
#include <QItemSelectionModel>
#include <algorithm>
#include <numeric>
#include <gtest/gtest.h>

namespace {

FileSystemItemPtr item(const QString& path, int type = 0, const QString& newName = QString())
{
    auto i = std::make_shared<FileSystemItem>();
    i->setFullPath(path);
    i->setKind(type == 0 ? ItemKind::File : type == 1 ? ItemKind::Folder : ItemKind::LinkToFile);
    i->setNewFilename(newName);
    return i;
}

int col(const char* id)
{
    return FileTableModel::columnOf(QString::fromLatin1(id));
}

} // namespace

TEST(FileTableModel, PassesTheModelTester)
{
    QList<FileSystemItemPtr> files = {item("/d/b.txt"), item("/d/a.txt", 0, "x.txt"), item("/e", 1)};
    FileTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setList(&files);
    model.sort(col("filenameWithExtension"));
    files.append(item("/d/c.txt"));
    model.reload();
    model.freeze();
    model.reload();
    model.refreshRows();
    EXPECT_EQ(model.rowCount(), 4);
}

namespace {

struct NewNameCase {
    QString newName;
    QString errorMessage;
    QColor colour; // invalid: the column's own colour
    ItemIcons::Badge badge;
};

std::vector<NewNameCase> newNameCases()
{
    using Case = NewNameCase;
    const QColor red(Qt::red), blue(Qt::blue);
    const std::vector<Case> cases = {
        {StatusText::RenamingOK, "", blue, ItemIcons::Badge::Success},
        {StatusText::NoChanges, "", red, ItemIcons::Badge::Error},
        {StatusText::FileAlreadyExists, "", red, ItemIcons::Badge::Error},
        {StatusText::FolderAlreadyExists, "", red, ItemIcons::Badge::Error},
        {StatusText::FileNotFound, "", red, ItemIcons::Badge::Error},
        {StatusText::FolderNotFound, "", red, ItemIcons::Badge::Error},
        {StatusText::NoNewName, "", red, ItemIcons::Badge::None},
        {StatusText::RenameFailed, "Permission denied", red, ItemIcons::Badge::Error},
        {"renaming (ok)", "", QColor(), ItemIcons::Badge::None}, // exact letters only
        {"new.txt", "", QColor(), ItemIcons::Badge::None},
    };
    return cases;
}

class FileTableModelNewName : public ::testing::TestWithParam<NewNameCase> { };

} // namespace

TEST_P(FileTableModelNewName, NewNameColourToolTipAndBadge)
{
    const NewNameCase& c = GetParam();
    QList<FileSystemItemPtr> files = {item("/d/a.txt", 0, c.newName)};
    files[0]->setErrorMessage(c.errorMessage);
    FileTableModel model;
    model.setList(&files);
    const QModelIndex newName = model.index(0, col("newFilename"));
    const QVariant fg = model.data(newName, Qt::ForegroundRole);
    if (c.colour.isValid())
        EXPECT_EQ(fg.value<QBrush>().color(), c.colour);
    else
        EXPECT_FALSE(fg.isValid());
    // Other columns keep their colour; the error shows only on the new name.
    EXPECT_FALSE(model.data(model.index(0, col("filenameWithExtension")), Qt::ForegroundRole).isValid());
    EXPECT_EQ(model.data(newName, Qt::ToolTipRole).toString(), c.errorMessage);
    EXPECT_FALSE(model.data(model.index(0, col("fileLocation")), Qt::ToolTipRole).isValid());
    EXPECT_EQ(ItemIcons::badgeFor(StatusText::statusOf(c.newName)), c.badge);
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DisplayRole).isValid());
}

// Status texts that differ only in letter case keep apart by the row's place.
INSTANTIATE_TEST_SUITE_P(, FileTableModelNewName, ::testing::ValuesIn(newNameCases()), [](const auto& info) {
    return zvtest::numberedTestName(info.index, info.param.newName.toStdString());
});

TEST(FileTableModel, ShowsNamesAsStoredAndTheFolder)
{
    QList<FileSystemItemPtr> files = {item("/d/a:b.txt", 0, "c:d.txt")};
    FileTableModel model;
    model.setList(&files);
    // Names are shown as they are stored on this platform, ":" included.
    EXPECT_EQ(model.data(model.index(0, col("newFilename"))).toString(), QStringLiteral("c:d.txt"));
    EXPECT_EQ(model.data(model.index(0, col("fileLocation"))).toString(), QStringLiteral("/d"));
    EXPECT_EQ(model.headerData(col("newFilename"), Qt::Horizontal).toString(), QStringLiteral("New Name"));
}

TEST(FileTableModel, FrozenCopyIsShownUntilReload)
{
    QList<FileSystemItemPtr> files = {item("/d/a.txt", 0, "one.txt"), item("/d/b.txt")};
    FileTableModel model;
    model.setList(&files);
    model.freeze();
    // What a run does to the list meanwhile is not what the table shows.
    files[0]->setNewFilename(QStringLiteral("two.txt"));
    files.append(item("/d/c.txt"));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.data(model.index(0, col("newFilename"))).toString(), QStringLiteral("one.txt"));
    EXPECT_EQ(model.itemAt(0), nullptr);
    model.sort(col("filenameWithExtension"), Qt::DescendingOrder); // refused while frozen
    EXPECT_EQ(files[0]->fullPath(), QStringLiteral("/d/a.txt"));
    model.reload();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0, col("newFilename"))).toString(), QStringLiteral("two.txt"));
}

TEST(FileTableModel, SortIsStableNaturalAndSelectionFollowsItems)
{
    QList<FileSystemItemPtr> files
        = {item("/d/img10.jpg"), item("/d/img2.jpg"), item("/e/img2.jpg"), item("/d/IMG1.jpg")};
    const FileSystemItemPtr selected = files[1];
    FileTableModel model;
    model.setList(&files);
    QItemSelectionModel selection(&model);
    selection.select(model.index(1, 1), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    model.sort(col("filenameWithExtension"));
    QStringList order;
    for (const auto& f : files)
        order << f->fullPath();
    EXPECT_EQ(order, (QStringList{"/d/IMG1.jpg", "/d/img2.jpg", "/e/img2.jpg", "/d/img10.jpg"}));
    ASSERT_EQ(selection.selectedRows().size(), 1);
    EXPECT_EQ(model.itemAt(selection.selectedRows().first().row()), selected);
    model.sort(col("filenameWithExtension"), Qt::DescendingOrder);
    order.clear();
    for (const auto& f : files)
        order << f->fullPath();
    // Equal keys keep their order in both directions.
    EXPECT_EQ(order, (QStringList{"/d/img10.jpg", "/d/img2.jpg", "/e/img2.jpg", "/d/IMG1.jpg"}));
    model.sort(0); // the icon column does not sort
    model.sort(-1);
    EXPECT_EQ(files.first()->fullPath(), QStringLiteral("/d/img10.jpg"));
}

// A click on the name or folder header sorts in natural order: numbers by value,
// letter case ignored (names that differ only in case keep their order).
TEST(FileTableModel, AHeaderClickSortsNameAndFolderInNaturalOrder)
{
    // "txt" before "TXT": a sort by exact letters would swap them.
    QList<FileSystemItemPtr> files
        = {item("/r/txt2/b"),  item("/r/TXT10/a"),          item("/r/Img/IMG_0010.jpg"), item("/r/Img/img_0009.jpg"),
           item("/r/Img/txt"), item("/r/Img/IMG_0002.jpg"), item("/r/Img/TXT")};
    FileTableModel model;
    model.setList(&files);
    FileTableView view;
    view.setModel(&model);
    view.setSortingEnabled(true);
    view.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view.resize(900, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    auto clickHeader = [&](int column) {
        QHeaderView* header = view.horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    };
    auto names = [&] {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.data(model.index(r, col("filenameWithExtension"))).toString();
        return out;
    };
    auto folders = [&] {
        QStringList out;
        for (int r = 0; r < model.rowCount(); ++r)
            out << model.data(model.index(r, col("fileLocation"))).toString();
        return out;
    };

    clickHeader(col("filenameWithExtension"));
    EXPECT_EQ(view.horizontalHeader()->sortIndicatorSection(), col("filenameWithExtension"));
    EXPECT_EQ(names(), (QStringList{"a", "b", "IMG_0002.jpg", "img_0009.jpg", "IMG_0010.jpg", "txt", "TXT"}));

    clickHeader(col("fileLocation"));
    EXPECT_EQ(folders(), (QStringList{"/r/Img", "/r/Img", "/r/Img", "/r/Img", "/r/Img", "/r/txt2", "/r/TXT10"}));
    // Stable: inside a folder the name order of the last sort stays.
    EXPECT_EQ(names().mid(0, 5), (QStringList{"IMG_0002.jpg", "img_0009.jpg", "IMG_0010.jpg", "txt", "TXT"}));

    clickHeader(col("fileLocation")); // a second click sorts descending
    EXPECT_EQ(folders().mid(0, 2), (QStringList{"/r/TXT10", "/r/txt2"}));
}

namespace {

// Texts that trouble a natural order: digit runs of every length and with
// leading zeros, case, accents and other non-ASCII letters, characters just
// below and above the digits, runs longer than any integer, and equal texts.
const QStringList kTrickyTexts = {
    QString(),
    QStringLiteral("a"),
    QStringLiteral("A"),
    QStringLiteral("a1"),
    QStringLiteral("a01"),
    QStringLiteral("a001"),
    QStringLiteral("a1b01"),
    QStringLiteral("a01b1"),
    QStringLiteral("a2"),
    QStringLiteral("a10"),
    QStringLiteral("a0"),
    QStringLiteral("a00"),
    QStringLiteral("a."), // just below the digits
    QStringLiteral("a:"), // just above them
    QStringLiteral("a 1"),
    QStringLiteral("a-1"),
    QStringLiteral("a1 "),
    QStringLiteral("12345678901234567890123"),
    QStringLiteral("12345678901234567890124"),
    QStringLiteral("0012345678901234567890123"),
    QStringLiteral("IMG_000001 Beach Day.jpg"),
    QStringLiteral("img_1 beach day.JPG"),
    QStringLiteral("IMG_10.HEIC"),
    QStringLiteral("IMG_9.heic"),
    QString::fromUtf8("\xc3\x89t\xc3\xa9 2.png"), // "Été 2.png"
    QString::fromUtf8("\xc3\xa9t\xc3\xa9 10.png"),
    QString::fromUtf8("ete 3.png"),
    QString::fromUtf8("Stra\xc3\x9f"
                      "e 1"), // sharp s folds to "ss"
    QStringLiteral("STRASSE 1"),
    QString::fromUtf8("\xef\xac\x81le 7"), // the "fi" ligature folds to "fi"
    QStringLiteral("file 7"),
    QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac 5"),
    QString::fromUtf8("\xf0\x9f\x93\xb7 photo 1"), // outside the BMP
    QString::fromUtf8("\xf0\x9f\x93\xb7 photo 01"),
    QStringLiteral("~tilde"),
    QString(QChar(0x7f)) + QStringLiteral("del"),
    QString(QChar(0x80)) + QStringLiteral("ctrl"),
    QString(QChar(0x7ff)) + QStringLiteral("x"),
    QString(QChar(0x800)) + QStringLiteral("x"),
    QString::fromUtf8("\xef\xbf\xbd"),
};

QStringList sortedPaths(QList<FileSystemItemPtr> items, const QString& id, Qt::SortOrder order)
{
    FileTableModel::sortItems(items, id, order);
    QStringList out;
    for (const auto& i : items)
        out << i->fullPath();
    return out;
}

// The order the table has always had: the natural comparison of the shown
// texts, equal texts in their order before the sort, in both directions.
QStringList referencePaths(const QList<FileSystemItemPtr>& items, const QString& id, Qt::SortOrder order)
{
    QStringList texts;
    for (const auto& i : items)
        texts << i->displayField(id).toString();
    std::vector<qsizetype> rows(size_t(items.size()));
    std::iota(rows.begin(), rows.end(), 0);
    std::stable_sort(rows.begin(), rows.end(), [&](qsizetype a, qsizetype b) {
        const int c = Constants::compareFiles(texts[a], texts[b]);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    QStringList out;
    for (qsizetype r : rows)
        out << items[r]->fullPath();
    return out;
}

// `count` items whose every text field takes its value from the tricky texts,
// each field in its own rhythm so that all pairs of texts meet.
QList<FileSystemItemPtr> trickyItems(int count)
{
    const int n = int(kTrickyTexts.size());
    QList<FileSystemItemPtr> items;
    for (int i = 0; i < count; ++i) {
        const QString name = kTrickyTexts[i % n].isEmpty() ? QStringLiteral("x") : kTrickyTexts[i % n];
        const QString folder = kTrickyTexts[(i / n + i * 7) % n];
        // Names repeat only in another folder, so that each path tells the item.
        auto it = item(QStringLiteral("/%1/%2/%3").arg(folder).arg(i).arg(name), i % 3 == 0 ? 1 : 0,
                       kTrickyTexts[(i * 5 + 3) % n]);
        it->setMake(kTrickyTexts[(i * 3) % n]);
        it->setModel(kTrickyTexts[(i * 11 + 1) % n]);
        items.append(it);
    }
    return items;
}

} // namespace

// The sort of every text column matches the natural comparison of its texts,
// on a short list and on one long enough to be sorted in several parts.
TEST(FileTableModel, EveryTextColumnSortsInTheNaturalOrderOfItsTexts)
{
    const QStringList columns
        = {"filenameWithExtension", "newFilename", "fileLocation", "fileExtension", "fileType", "filename",
           "fileWithPath",          "make",        "model"};
    for (const int count : {int(kTrickyTexts.size()) * 3, 33000}) {
        const QList<FileSystemItemPtr> items = trickyItems(count);
        for (const QString& id : columns) {
            for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                SCOPED_TRACE(QStringLiteral("%1 items by %2 %3")
                                 .arg(count)
                                 .arg(id, order == Qt::AscendingOrder ? "ascending" : "descending")
                                 .toStdString());
                EXPECT_EQ(sortedPaths(items, id, order), referencePaths(items, id, order));
            }
        }
    }
}

// Texts the natural order holds equal keep their order; texts it tells apart
// come in its order, whatever their bytes.
TEST(FileTableModel, TheNameSortOrdersTrickyNamesAsExpected)
{
    struct Case {
        QStringList names; // in the order listed
        QStringList ascending;
    };
    const std::vector<Case> cases = {
        {{"a10", "a2", "a1"}, {"a1", "a2", "a10"}},
        {{"A", "a"}, {"A", "a"}}, // case only: equal
        {{"a", "A"}, {"a", "A"}},
        {{"a01", "a1", "a001"}, {"a1", "a01", "a001"}}, // fewer leading zeros first
        {{"a01b1", "a1b01"}, {"a1b01", "a01b1"}}, // the first run that differs decides
        {{"a:", "a1", "a."}, {"a.", "a1", "a:"}}, // a digit between "." and ":"
        {{"12345678901234567890124", "12345678901234567890123", "9"},
         {"9", "12345678901234567890123", "12345678901234567890124"}},
        {{QString::fromUtf8("Stra\xc3\x9f"
                            "e"),
          "STRASSE", "strasse"},
         {QString::fromUtf8("Stra\xc3\x9f"
                            "e"),
          "STRASSE", "strasse"}},
        {{"b", QString::fromUtf8("\xc3\xa9"), "a"}, {"a", "b", QString::fromUtf8("\xc3\xa9")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(u' ').toStdString());
        QList<FileSystemItemPtr> items;
        for (int i = 0; i < c.names.size(); ++i)
            items.append(item(QStringLiteral("/d%1/").arg(i) + c.names[i]));
        FileTableModel::sortItems(items, QStringLiteral("filenameWithExtension"), Qt::AscendingOrder);
        QStringList got;
        for (const auto& i : items)
            got << i->filenameWithExtension();
        EXPECT_EQ(got, c.ascending);
    }
}

// A file whose own name is a status text, shown with that name unchanged (as the
// live preview leaves it), is shown as a name: neither coloured nor badged.
TEST(FileTableModel, AnOwnNameLikeAStatusIsShownAsAName)
{
    QList<FileSystemItemPtr> files
        = {item("/d/Renaming (OK)", 0, "Renaming (OK)"), item("/d/No Changes", 0, "No Changes"), item("/d/x", 0, "x")};
    files.append(item("/d/y"));
    files.last()->setNewFilename(ItemStatus::RenamingOK);
    FileTableModel model;
    model.setList(&files);
    const qint64 plainIcon = model.data(model.index(2, 0), Qt::DecorationRole).value<QIcon>().cacheKey();
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(model.data(model.index(row, col("newFilename")), Qt::ForegroundRole).isValid());
        EXPECT_EQ(model.data(model.index(row, 0), Qt::DecorationRole).value<QIcon>().cacheKey(), plainIcon);
    }
    EXPECT_TRUE(model.data(model.index(3, col("newFilename")), Qt::ForegroundRole).isValid());
    EXPECT_NE(model.data(model.index(3, 0), Qt::DecorationRole).value<QIcon>().cacheKey(), plainIcon);
}
