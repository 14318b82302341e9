/*
 * Exercises the tab-separated rename list in both directions. Bytes go through parse() into rows
 * and problems, buildBatch() turns rows into paths with their new names, and ListExport::build()
 * produces text that parse() must read back unchanged. Two tables of cases drive the parser; the
 * remaining tests need real files and each makes its own temporary folder. No test leaves state
 * for another, so their order is free.
 */
#include "engine/Constants.h"
#include "TestEnv.h"
#include "TestNames.h"
#include "engine/FileSystemItem.h"
#include "engine/ListExport.h"
#include "engine/collect/RenameListFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

using RenameListFile::parse;

namespace {

// Carries no line break, so each case can append the kind it is about.
QByteArray header()
{
    return (RenameListFile::headerName() + u'\t' + RenameListFile::headerNewName() + u'\t'
            + RenameListFile::headerLocation())
        .toUtf8();
}

} // namespace

namespace {

// The header line and its name field in lower case, filled in when the row runs:
// the texts come from the string table.
const QByteArray kHeader = "{header}";
const QByteArray kLowerName = "{lower name}";

// One input for the parser and what must come out. lastFolder counts only when rows are expected.
struct LineEndCase {
    const char* what;
    QByteArray data;
    bool hadHeader;
    QStringList names; // name -> newName pairs flattened
    QString lastFolder;
};

std::vector<LineEndCase> lineEndCases()
{
    using Case = LineEndCase;
    const QByteArray h = kHeader;
    // A first line that is neither a header nor a full row gives up the whole input: "a\tb"
    // followed by the complete "a\tb\t/x" yields no rows. A short line further down is merely
    // skipped, and the rows around it stay.
    const std::vector<Case> cases = {
        {"LF with header", h + "\na.txt\tb.txt\t/x\n", true, {"a.txt", "b.txt"}, "/x"},
        {"CRLF: folder loses its CR", h + "\r\na.txt\tb.txt\t/x\r\n", true, {"a.txt", "b.txt"}, "/x"},
        {"CR only", h + "\ra.txt\tb.txt\t/x\rc\td\t/y\r", true, {"a.txt", "b.txt", "c", "d"}, "/y"},
        {"byte-order mark", "\xEF\xBB\xBF" + h + "\na\tb\t/x\n", true, {"a", "b"}, "/x"},
        {"single row without final break", "a\tb\t/x", false, {"a", "b"}, "/x"},
        {"no header: first line is a row", "a\tb\t/x\nc\td\t/y\n", false, {"a", "b", "c", "d"}, "/y"},
        {"header matched on one field, any case", kLowerName + "\tfoo\tbar\na\tb\t/x\n", true, {"a", "b"}, "/x"},
        {"short first line yields nothing", "a\tb\na\tb\t/x\n", false, {}, ""},
        {"short and empty lines skipped, extra fields ignored", "a\tb\t/x\tmore\n\nshort\n", false, {"a", "b"}, "/x"},
        {"slash typed in a name is stored as colon", "a/b\tc/d\t/x\n", false, {"a:b", "c:d"}, "/x"},
        {"empty new name stays empty", "a\t\t/x\n", false, {"a", ""}, "/x"},
    };
    return cases;
}

class RenameListLineEnds : public ::testing::TestWithParam<LineEndCase> { };

} // namespace

TEST_P(RenameListLineEnds, LineEndsHeaderAndLastLine)
{
    const LineEndCase& c = GetParam();
    // QByteArray::replace() edits in place and the parameter is const, hence the copy. Cases
    // without a placeholder pass through unchanged.
    const QByteArray data = QByteArray(c.data)
                                .replace(kHeader, header())
                                .replace(kLowerName, RenameListFile::headerName().toLower().toUtf8());
    const auto r = parse(data);
    ASSERT_TRUE(r.readable);
    EXPECT_EQ(r.hadHeader, c.hadHeader);
    // Flattened like the expected list: the rows a.txt to b.txt and c to d become a.txt, b.txt, c,
    // d, so one comparison covers count, order and both names.
    QStringList got;
    for (const auto& row : r.rows)
        got << row.name << row.newName;
    EXPECT_EQ(got, c.names);
    // last() must not be called on an empty list, and one case expects no rows.
    if (!r.rows.isEmpty()) {
        EXPECT_EQ(r.rows.last().folder, c.lastFolder);
    }
}

INSTANTIATE_TEST_SUITE_P(, RenameListLineEnds, ::testing::ValuesIn(lineEndCases()),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

TEST(RenameListFile, RefusesWhatIsNotUtf8)
{
    // The bytes FF and FE cannot occur in UTF-8. The good first row does not rescue the input: it
    // is refused as a whole, not reported line by line.
    EXPECT_FALSE(parse(QByteArray("a\tb\t/x\n\xff\xfe\n")).readable);
}

namespace {

struct UnsafeRowCase {
    const char* what;
    QByteArray line;
};

class RenameListUnsafeRow : public ::testing::TestWithParam<UnsafeRowCase> { };

} // namespace

TEST_P(RenameListUnsafeRow, RefusesUnsafeRows)
{
    const UnsafeRowCase& c = GetParam();
    const auto r = parse("ok\tnew\t/x\n" + c.line + "\n");
    ASSERT_EQ(r.rows.size(), 1);
    ASSERT_EQ(r.problems.size(), 1);
    EXPECT_EQ(r.problems.first().line, 2);
    EXPECT_FALSE(r.problems.first().reason.isEmpty());
}

// "a\tb\t" does have its third field, only empty, so it counts as a row with a bad folder and must
// be reported. An empty name is refused here too, while an empty new name is accepted elsewhere.
INSTANTIATE_TEST_SUITE_P(, RenameListUnsafeRow,
                         ::testing::ValuesIn(std::vector<UnsafeRowCase>{
                             {"empty name", "\tb\t/x"},
                             {"dot", ".\tb\t/x"},
                             {"dot dot", "..\tb\t/x"},
                             {"new name dot dot", "a\t..\t/x"},
                             {"control character in name", "a\x01z\tb\t/x"},
                             {"control character in new name", "a\tb\x1b[2J\t/x"},
                             {"relative folder", "a\tb\tsub/dir"},
                             {"empty folder", "a\tb\t"},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

TEST(RenameListFile, BatchKeepsLinksAndReportsDuplicates)
{
    QTemporaryDir dir;
    ASSERT_TRUE(zvtest::writeFile(dir.filePath("a.txt"), "A"));
    ASSERT_TRUE(zvtest::writeFile(dir.filePath("target/t.txt"), "T"));
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath("target")).constData(),
                        QFile::encodeName(dir.filePath("link")).constData()),
              0);
    // The temporary folder may itself be reached through a link, as on macOS. Paths are compared
    // as text below, so the expected ones start from the resolved folder.
    const QString folder = QDir(dir.path()).canonicalPath();
    const QByteArray f = folder.toUtf8();
    // The fourth row reaches a.txt through "/.", so it is a duplicate only once the folder's
    // spelling has been normalised. The parser still returns it as a row; buildBatch() is what
    // drops it.
    const auto parsed = parse("a.txt\t\t" + f + "\n" + "link\tlink2\t" + f + "\n" + "gone.txt\tnew.txt\t" + f + "\n"
                              + "a.txt\tother.txt\t" + f + "/.\n");
    ASSERT_EQ(parsed.rows.size(), 4);
    const auto batch = RenameListFile::buildBatch(parsed.rows, 0);
    const QStringList paths = batch.item.paths();
    ASSERT_EQ(paths.size(), 3);
    EXPECT_EQ(paths[0], folder + "/a.txt");
    EXPECT_EQ(batch.item.records().value(paths[0]), "a.txt"); // empty new name keeps the name
    EXPECT_EQ(paths[1], folder + "/link"); // the link, not its target
    EXPECT_EQ(batch.item.records().value(paths[1]), "link2");
    EXPECT_EQ(batch.item.records().value(paths[2]), ""); // nothing there: no new name
    ASSERT_EQ(batch.problems.size(), 1); // a.txt named twice
    // The first naming wins and the later row is reported.
    EXPECT_EQ(batch.problems.first().line, 4);
}

TEST(ListExport, ColumnsStayInPlaceAndNamesReadBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(zvtest::writeFile(dir.filePath("one.txt")));
    ASSERT_TRUE(zvtest::writeFile(dir.filePath("a:b.txt")));
    ASSERT_TRUE(zvtest::writeFile(dir.filePath("tab\there.txt")));
    const QString folder = QDir(dir.path()).canonicalPath();
    auto one = FileSystemItem::initWithPath(folder + "/one.txt");
    auto colon = FileSystemItem::initWithPath(folder + "/a:b.txt");
    auto tab = FileSystemItem::initWithPath(folder + "/tab\there.txt");
    ASSERT_TRUE(one && colon && tab);
    // Only this item gets a new name; the other two export an empty one.
    colon->setNewFilename("c:d.txt");
    const QList<FileSystemItemPtr> files{one, colon, tab};

    const auto out = ListExport::build(files, ListExport::Options{});
    EXPECT_EQ(out.written, 2);
    // A tab inside a name would split it over two columns, so the item is left out and reported by
    // its full path.
    EXPECT_EQ(out.leftOut, QStringList{folder + "/tab\there.txt"});
    const QStringList lines = QString::fromUtf8(out.text).split(u'\n');
    ASSERT_EQ(lines.size(), 4); // header, two rows, empty piece after the last "\n"
    // Two tabs in a row hold the place of the empty new name, keeping the folder in the third
    // column.
    EXPECT_EQ(lines[1], "one.txt\t\t" + folder);
    EXPECT_EQ(lines[2], "a:b.txt\tc:d.txt\t" + folder);

    // Read back: the same rows; the never-previewed item keeps its name.
    const auto back = parse(out.text);
    EXPECT_TRUE(back.hadHeader);
    ASSERT_EQ(back.rows.size(), 2);
    EXPECT_EQ(back.rows[1].name, "a:b.txt");
    EXPECT_EQ(back.rows[1].newName, "c:d.txt");
    const auto batch = RenameListFile::buildBatch(back.rows, 0);
    EXPECT_EQ(batch.item.records().value(folder + "/one.txt"), "one.txt");

    // Only the new-name column: an empty value is still a line, never a shifted column.
    ListExport::Options onlyNew;
    onlyNew.isFilename = false;
    onlyNew.isLocation = false;
    onlyNew.addColumnNamesInHeader = false;
    EXPECT_EQ(ListExport::build({one, colon}, onlyNew).text, QByteArray("\nc:d.txt\n"));

    // Merging puts the folder in front of both names, and the separate folder column disappears
    // from header and rows.
    ListExport::Options merged;
    merged.isIncludeLocation = true;
    const QStringList m = QString::fromUtf8(ListExport::build({colon}, merged).text).split(u'\n');
    EXPECT_EQ(m[0], RenameListFile::headerName() + u'\t' + RenameListFile::headerNewName());
    EXPECT_EQ(m[1], folder + "/a:b.txt\t" + folder + "/c:d.txt");
}

TEST(ListExport, ColumnChecksAndAtomicWrite)
{
    // The checks build on one another: the folder alone is fine, merging it fails with no name
    // column to join, and switching it off leaves nothing to write.
    ListExport::Options o;
    o.isFilename = o.isNewFilename = false;
    EXPECT_EQ(ListExport::checkColumns(o), ListExport::ColumnCheck::Ok); // folder only
    o.isIncludeLocation = true;
    EXPECT_EQ(ListExport::checkColumns(o), ListExport::ColumnCheck::LocationOnlyMerged);
    o.isLocation = false;
    EXPECT_EQ(ListExport::checkColumns(o), ListExport::ColumnCheck::NoColumn);

    QTemporaryDir dir;
    const QString target = dir.filePath("export.txt");
    ASSERT_TRUE(zvtest::writeFile(target, "old"));
    QString error;
    EXPECT_TRUE(ListExport::write(target, "new", &error));
    EXPECT_EQ(zvtest::readFile(target), "new");
    // A file where the folder should be: the write fails and reports why.
    ASSERT_TRUE(zvtest::writeFile(dir.filePath("notafolder"), "x"));
    // A regular file stands where a parent folder is needed, so nothing can be created beneath it;
    // that file must keep its content.
    EXPECT_FALSE(ListExport::write(dir.filePath("notafolder/export.txt"), "new", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(zvtest::readFile(dir.filePath("notafolder")), "x");
}
