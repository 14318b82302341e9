#include "engine/RenameLog.h"
#include "engine/UndoLogs.h"
#include "platform/SafeRename.h"

#include "test_apply_tree.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

using namespace applytest;

namespace {

const QDateTime start(QDate(2026, 3, 7), QTime(9, 5, 4));

QStringList xmlFiles(const QString& folder)
{
    return QDir(folder).entryList({"*.xml"}, QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

RenameLogEntry entry(const QString& from, const QString& to, const QString& error = "")
{
    RenameLogEntry e = RenameLogEntry::fromPaths(from, to);
    e.error = error;
    return e;
}

} // namespace

TEST(RenameLogName, PlaceholderFinalNameAndShape)
{
    EXPECT_EQ(s(RenameLog::getNewLogFileName(start)), "Log 07-03-2026 09-05-04-#.xml");
    EXPECT_EQ(s(RenameLog::finalLogFileName("Log 07-03-2026 09-05-04-#.xml", 12)), "Log 07-03-2026 09-05-04-12.xml");
    EXPECT_EQ(s(RenameLog::logFileName(RenameLog::logStem(start), 2, "12")), "Log 07-03-2026 09-05-04 (2)-12.xml");

    struct Case {
        const char* name;
        bool isLog;
        int count;
        bool unfinished;
    };
    const std::vector<Case> cases = {
        {"Log 07-03-2026 09-05-04-12.xml", true, 12, false},
        {"Log 07-03-2026 09-05-04-12.XML", true, 12, false},
        {"Log 07-03-2026 09-05-04-#.xml", true, 0, true},
        {"Log 07-03-2026 09-05-04 (3)-0.xml", true, 0, false},
        {"Log 07-03-2026 09-05-04.xml", false, 0, false},
        {"Log 07-03-2026 09-05-04-12.txt", false, 0, false},
        {"Log 07-03-2026 09-05-04-1-2.xml", false, 0, false},
    };
    for (const Case& c : cases) {
        int count = -1;
        bool unfinished = false;
        EXPECT_EQ(RenameLog::isLogFileName(c.name, &count, &unfinished), c.isLog) << c.name;
        if (c.isLog) {
            EXPECT_EQ(count, c.count) << c.name;
            EXPECT_EQ(unfinished, c.unfinished) << c.name;
        }
    }
}

TEST(RenameLogFormat, EntriesKeepEveryNameExactly)
{
    QTemporaryDir dir;
    const QString folderWithColon = dir.path() + "/in:side";
    const std::vector<std::pair<QString, QString>> names = {
        {"a:b.txt", "a/b"}, // ":" is written as "/" in names, and read back
        {"tab\there.txt", "amp & <lt> \"q\".txt"},
        {QString::fromUtf8("emoji \xf0\x9f\x98\x80.txt"), QString::fromUtf8("\xe2\x80\x8f rtl")},
        {QString("ctrl") + QChar(1) + "x", QString("del") + QChar(0xFFFF)}, // characters XML cannot hold
    };
    QList<RenameLogEntry> written;
    for (const auto& [from, to] : names) {
        RenameLogEntry e = entry(folderWithColon + "/" + from, folderWithColon + "/" + to, "failed: \"why\"\n");
        e.identity = {dev_t(2049), ino_t(1234567890123ULL), true};
        written.append(e);
    }
    written.append(entry("/plain/x", "/plain/y")); // no identity
    const QString path = dir.path() + "/log.xml";
    ASSERT_TRUE(RenameLog::write(path, RenameLog::TypeFolders, written));

    const QByteArray bytes = fileBytes(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<files appversion=\""));
    EXPECT_TRUE(bytes.contains("type=\"FOLDERS\">\n    <file srclocation=\""));
    EXPECT_TRUE(bytes.contains("srcfilename=\"a/b.txt\""));
    EXPECT_TRUE(bytes.contains("srclocation=\"" + QFile::encodeName(folderWithColon) + "\""));

    const RenameLog::ReadResult read = RenameLog::read(path);
    EXPECT_TRUE(read.readable);
    EXPECT_EQ(s(read.type), "FOLDERS");
    ASSERT_EQ(read.entries.size(), written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        const RenameLogEntry& a = written[i];
        const RenameLogEntry& b = read.entries[i];
        EXPECT_EQ(s(b.srcLocation), s(a.srcLocation)) << i;
        EXPECT_EQ(s(b.tarLocation), s(a.tarLocation)) << i;
        EXPECT_EQ(s(b.srcFilename), s(a.srcFilename)) << i;
        EXPECT_EQ(s(b.tarFilename), s(a.tarFilename)) << i;
        EXPECT_EQ(s(b.error.value_or("<none>")), s(a.error.value_or("<none>"))) << i;
        EXPECT_EQ(b.identity.valid, a.identity.valid) << i;
        EXPECT_EQ(b.identity.device, a.identity.device) << i;
        EXPECT_EQ(b.identity.inode, a.identity.inode) << i;
        EXPECT_TRUE(b.complete);
    }
}

TEST(RenameLogFormat, ReadingIsLenient)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray content;
        bool readable;
        int entries;
        bool firstComplete;
    };
    const std::vector<Case> cases = {
        {"cut short by a killed run",
         "<?xml version=\"1.0\"?>\n<files type=\"FILES\">\n    <file srclocation=\"/a\" tarlocation=\"/a\" "
         "srcfilename=\"x\" tarfilename=\"y\" error=\"\"/>\n    <file srcloc",
         true, 1, true},
        {"another root, a missing attribute, a nested file ignored",
         "<other><file srclocation=\"/a\" srcfilename=\"x\" tarfilename=\"y\"><file/></file></other>", true, 1, false},
        {"an xml file that is no log", "<plist><dict/></plist>", true, 0, false},
        {"not xml at all", "just text", false, 0, false},
        {"empty", "", false, 0, false},
    };
    for (const Case& c : cases) {
        const QString path = dir.path() + "/" + c.name + ".xml";
        writeBytes(path, c.content);
        const RenameLog::ReadResult r = RenameLog::read(path);
        EXPECT_EQ(r.readable, c.readable) << c.name;
        ASSERT_EQ(r.entries.size(), c.entries) << c.name;
        if (c.entries) {
            EXPECT_EQ(r.entries[0].complete, c.firstComplete) << c.name;
        }
        EXPECT_EQ(UndoLogs::verifyLogFile(path), c.entries) << c.name;
    }
    EXPECT_EQ(UndoLogs::verifyLogFile(dir.path() + "/missing.xml"), 0);
}

TEST(RenameLogWriter, EachEntryIsOnDiskBeforeItsRenameAndTheFinalLogReplacesTheHashFile)
{
    QTemporaryDir dir;
    RenameLogWriter log;
    ASSERT_TRUE(log.create(dir.path(), RenameLog::TypeFiles, start));
    const QString hashPath = dir.path() + "/Log 07-03-2026 09-05-04-#.xml";
    EXPECT_EQ(s(log.path()), s(hashPath));
    EXPECT_EQ(RenameLog::read(hashPath).entries.size(), 0);

    ASSERT_TRUE(log.recordAttempt(entry("/f/a", "/f/b")));
    // Another reader (undo after a crash) already sees it.
    EXPECT_EQ(RenameLog::read(hashPath).entries.size(), 1);
    ASSERT_TRUE(log.recordAttempt(entry("/f/c", "/f/d")));
    log.recordFailure("File exists");
    const RenameLog::ReadResult journal = RenameLog::read(hashPath);
    ASSERT_EQ(journal.entries.size(), 2);
    EXPECT_FALSE(journal.entries[0].failed());
    EXPECT_EQ(s(*journal.entries[1].error), "File exists");

    ASSERT_TRUE(log.finish(1));
    const QString finalPath = dir.path() + "/Log 07-03-2026 09-05-04-1.xml";
    EXPECT_EQ(s(log.path()), s(finalPath));
    EXPECT_EQ(xmlFiles(dir.path()), QStringList({"Log 07-03-2026 09-05-04-1.xml"}));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
    const RenameLog::ReadResult final = RenameLog::read(finalPath);
    ASSERT_EQ(final.entries.size(), 2);
    EXPECT_EQ(s(*final.entries[1].error), "File exists");
    // One element per line in the final log, as the journal wrote them.
    EXPECT_EQ(fileBytes(finalPath).count('\n'), 5);
}

TEST(RenameLogWriter, RunsOfTheSameSecondNeverShareALog)
{
    QTemporaryDir dir;
    RenameLogWriter first, second;
    ASSERT_TRUE(first.create(dir.path(), RenameLog::TypeFiles, start));
    ASSERT_TRUE(second.create(dir.path(), RenameLog::TypeFiles, start));
    EXPECT_NE(s(first.path()), s(second.path()));
    first.recordAttempt(entry("/f/a", "/f/b"));
    second.recordAttempt(entry("/f/c", "/f/d"));
    ASSERT_TRUE(first.finish(1));
    ASSERT_TRUE(second.finish(1));
    EXPECT_EQ(xmlFiles(dir.path()),
              QStringList({"Log 07-03-2026 09-05-04 (2)-1.xml", "Log 07-03-2026 09-05-04-1.xml"}));

    // A third run of that second finds both final names taken.
    RenameLogWriter third;
    ASSERT_TRUE(third.create(dir.path(), RenameLog::TypeFiles, start));
    EXPECT_EQ(s(QFileInfo(third.path()).fileName()), "Log 07-03-2026 09-05-04-#.xml");
    ASSERT_TRUE(third.finish(1));
    EXPECT_EQ(s(QFileInfo(third.path()).fileName()), "Log 07-03-2026 09-05-04 (3)-1.xml");
    EXPECT_EQ(RenameLog::read(dir.path() + "/Log 07-03-2026 09-05-04-1.xml").entries[0].srcFilename, "a");
}

TEST(RenameLogWriter, AFolderWithAHashKeepsItsPath)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + "/logs #1-#";
    QDir().mkpath(folder);
    RenameLogWriter log;
    ASSERT_TRUE(log.create(folder, RenameLog::TypeFiles, start));
    ASSERT_TRUE(log.finish(0));
    EXPECT_EQ(s(log.path()), s(folder + "/Log 07-03-2026 09-05-04-0.xml"));
}

TEST(RenameLogWriter, WhenTheFinalLogCannotBeWrittenTheHashFileStaysComplete)
{
    QTemporaryDir dir;
    SeamReset reset;
    RenameLogWriter log;
    ASSERT_TRUE(log.create(dir.path(), RenameLog::TypeFiles, start));
    log.recordAttempt(entry("/f/a", "/f/b"));
    SafeRename::Faults faults;
    faults.failAfterMoves = 0; // the final log's move fails
    SafeRename::setFaults(faults);
    QString error;
    EXPECT_FALSE(log.finish(1, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(xmlFiles(dir.path()), QStringList({"Log 07-03-2026 09-05-04-#.xml"}));
    EXPECT_TRUE(fileBytes(log.path()).endsWith("</files>\n"));
    EXPECT_EQ(RenameLog::read(log.path()).entries.size(), 1);
}

TEST(RenameLogWriter, AFolderThatCannotHoldTheLogIsReported)
{
    QTemporaryDir dir;
    writeBytes(dir.path() + "/file", "x");
    RenameLogWriter log;
    EXPECT_FALSE(log.create(dir.path() + "/file", RenameLog::TypeFiles, start));
    EXPECT_FALSE(log.isOnDisk());
    EXPECT_TRUE(log.recordAttempt(entry("/f/a", "/f/b"))); // kept in memory
    EXPECT_FALSE(log.finish(1));
    EXPECT_TRUE(log.path().isEmpty());
}
