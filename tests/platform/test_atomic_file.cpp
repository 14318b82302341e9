#include "platform/AtomicFile.h"
#include "platform/Plist.h"
#include "TestEnv.h"

#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

// A write that cannot complete (here a file-size limit, which binds root too)
// must fail and leave the old file byte-identical, also for small documents
// that a buffered device would only flush at commit.
TEST(AtomicFile, ShortWriteFailsAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.plist");
    ASSERT_TRUE(zvtest::writeFile(path, "old content"));
    for (int size : {100, 5000, 100000}) {
        SCOPED_TRACE(size);
        QString error;
        bool ok = true;
        {
            const zvtest::ScopedFileSizeLimit limit(64);
            ok = AtomicFile::write(path, QByteArray(size, 'x'), &error);
        }
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(zvtest::readFile(path), "old content");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"doc.plist"}); // no stray temp file

        Plist::Document doc;
        doc.root = QVariantMap{{"key", QString(size, 'y')}};
        Plist::Error perr;
        {
            const zvtest::ScopedFileSizeLimit limit(64);
            ok = Plist::writeFile(path, doc, &perr);
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(perr.isError());
        EXPECT_EQ(zvtest::readFile(path), "old content");
    }
    QString error;
    EXPECT_TRUE(AtomicFile::write(path, "new", &error));
    EXPECT_EQ(zvtest::readFile(path), "new");
}

// A sync that fails is a failed save: before the replacement the old file
// stays; after it (the folder's sync) the save still fails and says that the
// new file may not survive a crash.
TEST(AtomicFile, AFailedSyncIsAFailedSave)
{
    struct Case {
        const char* name;
        AtomicFile::Faults faults;
        QByteArray expectedContent;
    };
    const Case cases[] = {
        {"file sync", {EIO, 0}, "old content"},
        {"folder sync", {0, EIO}, "new content"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.plist");
        ASSERT_TRUE(zvtest::writeFile(path, "old content"));
        AtomicFile::setFaults(c.faults);
        QString error;
        const bool ok = AtomicFile::write(path, "new content", &error);
        AtomicFile::setFaults({});
        EXPECT_FALSE(ok);
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(strerror(EIO)))) << qPrintable(error);
        EXPECT_EQ(zvtest::readFile(path), c.expectedContent);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.plist"});
    }
}
