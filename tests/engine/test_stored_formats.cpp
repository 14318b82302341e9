// Golden documents of the engine's stored files: the rename log (complete, and
// the "#" file a run writes ahead) and the rename list that export writes and
// import reads. Each is built from fixed values through the program's writer
// and compared byte for byte, read back, and read as an earlier version left
// it and written again unchanged. The goldens were written by version 4.0.0;
// the version stamp is the only part that follows the running program.
#include "engine/Constants.h"
#include "engine/FileSystemItem.h"
#include "engine/ListExport.h"
#include "engine/collect/RenameListFile.h"
#include "engine/log/RenameLogEntry.h"
#include "engine/log/RenameLogReader.h"
#include "engine/log/RenameLogWriter.h"

#include "common/TestEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace {

QByteArray restamped(QByteArray golden)
{
    const QByteArray from = "appversion=\"4.0.0\"";
    EXPECT_EQ(golden.count(from), 1) << "the golden carries one version stamp";
    return golden.replace(from, "appversion=\"" + Constants::appVersion().toUtf8() + '"');
}

std::string lines(const QByteArray& bytes)
{
    return "\n" + bytes.toStdString();
}

RenameLogEntry logEntry(const QString& srcLocation, const QString& srcName, const QString& tarLocation,
                        const QString& tarName, std::optional<QString> error, SafeRename::FileIdentity identity = {},
                        std::optional<qint64> birth = std::nullopt)
{
    RenameLogEntry e;
    e.srcLocation = srcLocation;
    e.srcFilename = srcName;
    e.tarLocation = tarLocation;
    e.tarFilename = tarName;
    e.error = std::move(error);
    e.identity = identity;
    e.birth = birth;
    return e;
}

// Every form an entry takes: identity with and without a birth time, none at
// all (an older log), an error text, an empty one and none; names with ":",
// markup characters, a tab and characters XML cannot hold.
QList<RenameLogEntry> goldenEntries()
{
    return {
        logEntry(u"/srv/zv/Photos"_qs, u"IMG:0001.jpg"_qs, u"/srv/zv/Photos"_qs, u"2024-02-29 Trip.jpg"_qs, u""_qs,
                 {dev_t(2049), ino_t(131073), true}, qint64(1709247598123456789)),
        logEntry(u"/srv/zv/A & <B> \"q\""_qs, u"tab\there.txt"_qs, u"/srv/zv/A & <B> \"q\""_qs,
                 u"ctrl"_qs + QChar(1) + u"x"_qs + QChar(0xFFFF), u"Rename Failed: File exists"_qs,
                 {dev_t(64768), ino_t(18446744073709551557ULL), true}),
        logEntry(u"/"_qs, QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x98\x80"), u"/"_qs, u"cafe"_qs, std::nullopt),
    };
}

void expectSameEntries(const QList<RenameLogEntry>& read, const QList<RenameLogEntry>& expected)
{
    ASSERT_EQ(read.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const RenameLogEntry& a = read[i];
        const RenameLogEntry& b = expected[i];
        EXPECT_EQ(a.srcLocation, b.srcLocation);
        EXPECT_EQ(a.srcFilename, b.srcFilename);
        EXPECT_EQ(a.tarLocation, b.tarLocation);
        EXPECT_EQ(a.tarFilename, b.tarFilename);
        EXPECT_EQ(a.error, b.error);
        EXPECT_EQ(a.identity.valid, b.identity.valid);
        EXPECT_EQ(a.identity.device, b.identity.device);
        EXPECT_EQ(a.identity.inode, b.identity.inode);
        EXPECT_EQ(a.birth, b.birth);
        EXPECT_TRUE(a.complete);
    }
}

const QDateTime runStart(QDate(2024, 2, 29), QTime(23, 59, 58));

// A complete log (undo writes one when it keeps what it could not restore).
// A name XML cannot carry is written with U+FFFD (the "�" below) and kept
// exactly in the "...raw" attribute.
const QByteArray goldenLog = R"(<?xml version="1.0" encoding="UTF-8"?>
<files appversion="4.0.0" type="FOLDERS">
    <file srclocation="/srv/zv/Photos" tarlocation="/srv/zv/Photos" srcfilename="IMG/0001.jpg" tarfilename="2024-02-29 Trip.jpg" error="" device="2049" inode="131073" birth="1709247598123456789"/>
    <file srclocation="/srv/zv/A &amp; &lt;B&gt; &quot;q&quot;" tarlocation="/srv/zv/A &amp; &lt;B&gt; &quot;q&quot;" srcfilename="tab&#9;here.txt" tarfilename="ctrl�x�" tarfilenameraw="ctrl%01x%EF%BF%BF" error="Rename Failed: File exists" device="64768" inode="18446744073709551557"/>
    <file srclocation="/" tarlocation="/" srcfilename="café 😀" tarfilename="cafe"/>
</files>
)";

// The "#" file of a run after two attempts, the second of which failed: what
// a run killed at that point leaves behind.
const QByteArray goldenHashFile = R"(<?xml version="1.0" encoding="UTF-8"?>
<files appversion="4.0.0" type="FILES">
    <file srclocation="/srv/zv/Photos" tarlocation="/srv/zv/Photos" srcfilename="IMG/0001.jpg" tarfilename="2024-02-29 Trip.jpg" device="2049" inode="131073" birth="1709247598123456789"/>
    <file srclocation="/srv/zv/A &amp; &lt;B&gt; &quot;q&quot;" tarlocation="/srv/zv/A &amp; &lt;B&gt; &quot;q&quot;" srcfilename="tab&#9;here.txt" tarfilename="ctrl�x�" tarfilenameraw="ctrl%01x%EF%BF%BF" device="64768" inode="18446744073709551557"/>
    <failed error="File exists"/>
)";

// The same run's final log: the failure's text is in its entry.
const QByteArray goldenFinalLog = R"(<?xml version="1.0" encoding="UTF-8"?>
<files appversion="4.0.0" type="FILES">
    <file srclocation="/srv/zv/Photos" tarlocation="/srv/zv/Photos" srcfilename="IMG/0001.jpg" tarfilename="2024-02-29 Trip.jpg" device="2049" inode="131073" birth="1709247598123456789"/>
    <file srclocation="/srv/zv/A &amp; &lt;B&gt; &quot;q&quot;" tarlocation="/srv/zv/A &amp; &lt;B&gt; &quot;q&quot;" srcfilename="tab&#9;here.txt" tarfilename="ctrl�x�" tarfilenameraw="ctrl%01x%EF%BF%BF" error="File exists" device="64768" inode="18446744073709551557"/>
</files>
)";

// The two attempts of that run, as the apply run records them (no error yet).
QList<RenameLogEntry> runAttempts()
{
    QList<RenameLogEntry> attempts = goldenEntries().mid(0, 2);
    for (RenameLogEntry& e : attempts)
        e.error.reset();
    return attempts;
}

} // namespace

TEST(RenameLogGolden, TheWriterGivesTheGoldenBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"log.xml"_qs);
    QString error;
    ASSERT_TRUE(RenameLog::write(path, RenameLog::TypeFolders, goldenEntries(), &error)) << error.toStdString();
    EXPECT_EQ(lines(zvtest::readFile(path)), lines(restamped(goldenLog)));
}

TEST(RenameLogGolden, TheGoldenReadsBackToTheEntries)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Log 29-02-2024 23-59-58-3.xml"_qs);
    ASSERT_TRUE(zvtest::writeFile(path, goldenLog));
    const RenameLog::ReadResult read = RenameLog::read(path);
    EXPECT_TRUE(read.readable);
    EXPECT_FALSE(read.damaged);
    EXPECT_EQ(read.root, u"files"_qs);
    EXPECT_EQ(read.type, RenameLog::TypeFolders);
    expectSameEntries(read.entries, goldenEntries());
    ASSERT_EQ(read.entries.size(), 3);
    EXPECT_EQ(read.entries[0].srcFilename, u"IMG:0001.jpg"_qs); // display form "/" back to ":"
    EXPECT_EQ(read.entries[1].tarFilename, u"ctrl"_qs + QChar(1) + u"x"_qs + QChar(0xFFFF)); // from the raw form
    EXPECT_FALSE(read.entries[2].identity.valid);
}

TEST(RenameLogGolden, ALogOfAnEarlierVersionIsWrittenAgainUnchanged)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Log 29-02-2024 23-59-58-3.xml"_qs);
    ASSERT_TRUE(zvtest::writeFile(path, goldenLog));
    const RenameLog::ReadResult read = RenameLog::read(path);
    ASSERT_TRUE(read.readable);
    ASSERT_TRUE(RenameLog::write(path, read.type, read.entries));
    EXPECT_EQ(lines(zvtest::readFile(path)), lines(restamped(goldenLog)));
}

TEST(RenameLogGolden, ARunWritesTheHashFileAheadAndThenTheFinalLog)
{
    QTemporaryDir dir;
    RenameLogWriter writer;
    ASSERT_TRUE(writer.create(dir.path(), RenameLog::TypeFiles, runStart));
    const QList<RenameLogEntry> attempts = runAttempts();
    ASSERT_TRUE(writer.recordAttempt(attempts[0]));
    ASSERT_TRUE(writer.recordAttempt(attempts[1]));
    writer.recordFailure(u"File exists"_qs);
    EXPECT_EQ(writer.path(), dir.filePath(u"Log 29-02-2024 23-59-58-#.xml"_qs));
    EXPECT_EQ(lines(zvtest::readFile(writer.path())), lines(restamped(goldenHashFile)));

    QString error;
    ASSERT_TRUE(writer.finish(1, &error)) << error.toStdString();
    EXPECT_EQ(writer.path(), dir.filePath(u"Log 29-02-2024 23-59-58-1.xml"_qs));
    EXPECT_EQ(lines(zvtest::readFile(writer.path())), lines(restamped(goldenFinalLog)));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Log 29-02-2024 23-59-58-1.xml"_qs});
}

TEST(RenameLogGolden, TheHashFileOfAKilledRunReadsWithItsFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Log 29-02-2024 23-59-58-#.xml"_qs);
    ASSERT_TRUE(zvtest::writeFile(path, goldenHashFile));
    const RenameLog::ReadResult read = RenameLog::read(path);
    EXPECT_TRUE(read.readable);
    EXPECT_FALSE(read.damaged); // cut short, not damaged
    EXPECT_EQ(read.type, RenameLog::TypeFiles);
    QList<RenameLogEntry> expected = runAttempts();
    expected[1].error = u"File exists"_qs;
    expectSameEntries(read.entries, expected);

    // Written again complete, it is the run's final log.
    ASSERT_TRUE(RenameLog::write(path, read.type, read.entries));
    EXPECT_EQ(lines(zvtest::readFile(path)), lines(restamped(goldenFinalLog)));
}

namespace {

FileSystemItemPtr listItem(const QString& path, const QString& newName,
                           FileSystemItem::KnownKind kind = FileSystemItem::KnownKind::RegularFile)
{
    FileSystemItemPtr item = FileSystemItem::initWithPath(path, kind);
    if (!newName.isNull())
        item->setNewFilename(newName);
    return item;
}

// Paths that need not exist: export reads names only. One item was never
// previewed (no new name), one holds a tab that no rename list can carry.
QList<FileSystemItemPtr> listItems()
{
    return {
        listItem(u"/srv/zv/Photos/IMG:0001.jpg"_qs, u"2024-02-29 Trip.jpg"_qs),
        listItem(u"/srv/zv/Photos/never previewed.txt"_qs, QString()),
        listItem(QString::fromUtf8("/srv/zv/M\xc3\xbcsik/\xc3\x84rger & <x>.mp3"),
                 QString::fromUtf8("\xc3\xa4rger.mp3")),
        listItem(u"/srv/zv/tab\there.txt"_qs, u"tab.txt"_qs),
        listItem(u"/srv/zv/Folder A"_qs, u"Folder B"_qs, FileSystemItem::KnownKind::Directory),
    };
}

// The rename list as export writes it with the default columns, and as import reads it.
const QByteArray goldenList = "File Name\tNew File Name\tLocation\n"
                              "IMG:0001.jpg\t2024-02-29 Trip.jpg\t/srv/zv/Photos\n"
                              "never previewed.txt\t\t/srv/zv/Photos\n"
                              "\xc3\x84rger & <x>.mp3\t\xc3\xa4rger.mp3\t/srv/zv/M\xc3\xbcsik\n"
                              "Folder A\tFolder B\t/srv/zv\n";

struct ExportCase {
    const char* name;
    ListExport::Options options;
    QByteArray expected;
};

ListExport::Options exportOptions(bool header, bool name, bool newName, bool location, bool merged)
{
    ListExport::Options o;
    o.addColumnNamesInHeader = header;
    o.isFilename = name;
    o.isNewFilename = newName;
    o.isLocation = location;
    o.isIncludeLocation = merged;
    return o;
}

void PrintTo(const ExportCase& c, std::ostream* os)
{
    *os << c.name;
}

class ListExportGolden : public ::testing::TestWithParam<ExportCase> { };

} // namespace

TEST_P(ListExportGolden, GivesTheGoldenBytes)
{
    const ExportCase& c = GetParam();
    const ListExport::Output out = ListExport::build(listItems(), c.options);
    EXPECT_EQ(lines(out.text), lines(c.expected));

    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.txt"_qs);
    ASSERT_TRUE(ListExport::write(path, out.text, nullptr));
    EXPECT_EQ(zvtest::readFile(path), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Columns, ListExportGolden,
    ::testing::Values(ExportCase{"Default", exportOptions(true, true, true, true, false), goldenList},
                      ExportCase{"LocationMergedIntoNames", exportOptions(true, true, true, true, true),
                                 "File Name\tNew File Name\n"
                                 "/srv/zv/Photos/IMG:0001.jpg\t/srv/zv/Photos/2024-02-29 Trip.jpg\n"
                                 "/srv/zv/Photos/never previewed.txt\t/srv/zv/Photos/\n"
                                 "/srv/zv/M\xc3\xbcsik/\xc3\x84rger & <x>.mp3\t/srv/zv/M\xc3\xbcsik/\xc3\xa4rger.mp3\n"
                                 "/srv/zv/Folder A\t/srv/zv/Folder B\n"},
                      ExportCase{"NewNameAndLocationWithoutHeader", exportOptions(false, false, true, true, false),
                                 "2024-02-29 Trip.jpg\t/srv/zv/Photos\n"
                                 "\t/srv/zv/Photos\n"
                                 "\xc3\xa4rger.mp3\t/srv/zv/M\xc3\xbcsik\n"
                                 "tab.txt\t/srv/zv\n"
                                 "Folder B\t/srv/zv\n"}),
    [](const ::testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

TEST(RenameListGolden, TheGoldenReadsBackToTheRows)
{
    const RenameListFile::ParseResult r = RenameListFile::parse(goldenList);
    EXPECT_TRUE(r.readable);
    EXPECT_TRUE(r.hadHeader);
    EXPECT_TRUE(r.problems.isEmpty());
    struct Row {
        int line;
        QString name, newName, folder;
    };
    const std::vector<Row> expected = {
        {2, u"IMG:0001.jpg"_qs, u"2024-02-29 Trip.jpg"_qs, u"/srv/zv/Photos"_qs},
        {3, u"never previewed.txt"_qs, u""_qs, u"/srv/zv/Photos"_qs},
        {4, QString::fromUtf8("\xc3\x84rger & <x>.mp3"), QString::fromUtf8("\xc3\xa4rger.mp3"),
         QString::fromUtf8("/srv/zv/M\xc3\xbcsik")},
        {5, u"Folder A"_qs, u"Folder B"_qs, u"/srv/zv"_qs},
    };
    ASSERT_EQ(r.rows.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.rows[i].line, expected[i].line);
        EXPECT_EQ(r.rows[i].name, expected[i].name);
        EXPECT_EQ(r.rows[i].newName, expected[i].newName);
        EXPECT_EQ(r.rows[i].folder, expected[i].folder);
    }
}

// A list read as an earlier version wrote it, its rows made items again and
// exported: the same bytes.
TEST(RenameListGolden, AListOfAnEarlierVersionIsWrittenAgainUnchanged)
{
    const RenameListFile::ParseResult r = RenameListFile::parse(goldenList);
    QList<FileSystemItemPtr> items;
    for (const RenameListFile::Row& row : r.rows)
        items.append(listItem(row.folder + u'/' + row.name, row.newName.isEmpty() ? QString() : row.newName));
    EXPECT_EQ(lines(ListExport::build(items, ListExport::Options{}).text), lines(goldenList));
}
