#include "platform/AtomicFile.h"
#include "platform/Plist.h"
#include "TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/stat.h>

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

namespace {

QStringList everythingIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A name of exactly 255 bytes ending in ".zvprofile".
QString longName(const QString& unit)
{
    QString name;
    while (name.toUtf8().size() + unit.toUtf8().size() <= 245)
        name += unit;
    while (name.toUtf8().size() < 245)
        name += QLatin1Char('n');
    return name + QStringLiteral(".zvprofile");
}

} // namespace

// A save, new or over an old file, leaves the target and nothing else; a
// name as long as a file name can be still saves (the temporary file's name
// holds only as much of it as fits).
TEST(AtomicFile, ASaveLeavesNothingButItsFile)
{
    struct Case {
        const char* what;
        QString name;
        bool replaces;
    };
    const Case cases[] = {
        {"a new file", QStringLiteral("doc.plist"), false},
        {"over an old file", QStringLiteral("doc.plist"), true},
        {"a hidden name", QStringLiteral(".doc"), true},
        {"a 255-byte name", longName(QStringLiteral("n")), false},
        {"a 255-byte name over an old file", longName(QStringLiteral("n")), true},
        {"a 255-byte name of two-byte characters", longName(QStringLiteral("\u00e9")), true},
        {"a 255-byte name of three-byte characters", longName(QStringLiteral("\u20ac")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.name.toUtf8().size() > 200, c.name.toUtf8().size() == 255);
        QTemporaryDir dir;
        const QString path = dir.filePath(c.name);
        if (c.replaces) {
            ASSERT_TRUE(zvtest::writeFile(path, "old content"));
        }
        QString error;
        EXPECT_TRUE(AtomicFile::write(path, "new content", &error)) << qPrintable(error);
        EXPECT_EQ(zvtest::readFile(path), "new content");
        EXPECT_EQ(everythingIn(dir.path()), QStringList{c.name});
    }
}

// Written through a symbolic link: the link stays, its target gets the new
// content, and the temporary file was the target folder's.
TEST(AtomicFile, ASaveThroughALinkWritesItsTarget)
{
    QTemporaryDir links, targets;
    const QString target = targets.filePath("doc.plist");
    ASSERT_TRUE(zvtest::writeFile(target, "old content"));
    const QString link = links.filePath("doc.plist");
    ASSERT_TRUE(QFile::link(target, link));
    QString error;
    ASSERT_TRUE(AtomicFile::write(link, "new content", &error)) << qPrintable(error);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(zvtest::readFile(target), "new content");
    EXPECT_EQ(everythingIn(links.path()), QStringList{"doc.plist"});
    EXPECT_EQ(everythingIn(targets.path()), QStringList{"doc.plist"});
}

// The saved file has the permissions of the file it replaced, and a new one
// what the umask leaves of 0666, as before.
TEST(AtomicFile, ASaveKeepsThePermissions)
{
    struct Case {
        const char* what;
        int oldMode; // -1: no old file
        mode_t umask;
        int expected;
    };
    const Case cases[] = {
        {"over a 0640 file", 0640, 022, 0640},    {"over a 0600 file", 0600, 022, 0600},
        {"over a 0755 file", 0755, 077, 0755},    {"a new file, umask 022", -1, 022, 0644},
        {"a new file, umask 077", -1, 077, 0600}, {"a new file, umask 002", -1, 002, 0664},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("doc.plist");
        const QByteArray native = QFile::encodeName(path);
        if (c.oldMode >= 0) {
            ASSERT_TRUE(zvtest::writeFile(path, "old content"));
            ASSERT_EQ(::chmod(native.constData(), mode_t(c.oldMode)), 0);
        }
        const mode_t old = ::umask(c.umask);
        QString error;
        const bool ok = AtomicFile::write(path, "new content", &error);
        ::umask(old);
        EXPECT_TRUE(ok) << qPrintable(error);
        struct stat st;
        ASSERT_EQ(::stat(native.constData(), &st), 0);
        EXPECT_EQ(int(st.st_mode & 07777), c.expected);
    }
}

// A save that fails before the replacement leaves no temporary file, hidden
// or not, whether or not there was an old file.
TEST(AtomicFile, AFailedSaveLeavesNoTemporaryFile)
{
    struct Case {
        const char* what;
        bool sizeLimit;
        AtomicFile::Faults faults;
    };
    const Case cases[] = {
        {"a short write", true, {}},
        {"a failed sync of the file", false, {EIO, 0}},
    };
    for (const Case& c : cases) {
        for (const bool replaces : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (replaces ? ", over an old file" : ", a new file"));
            QTemporaryDir dir;
            const QString path = dir.filePath("doc.plist");
            if (replaces) {
                ASSERT_TRUE(zvtest::writeFile(path, "old content"));
            }
            AtomicFile::setFaults(c.faults);
            QString error;
            bool ok = true;
            {
                std::optional<zvtest::ScopedFileSizeLimit> limit;
                if (c.sizeLimit)
                    limit.emplace(64);
                ok = AtomicFile::write(path, QByteArray(5000, 'x'), &error);
            }
            AtomicFile::setFaults({});
            EXPECT_FALSE(ok);
            EXPECT_FALSE(error.isEmpty());
            EXPECT_EQ(everythingIn(dir.path()), replaces ? QStringList{"doc.plist"} : QStringList{});
            if (replaces) {
                EXPECT_EQ(zvtest::readFile(path), "old content");
            }
        }
    }
}

// A folder where the file should be is refused before anything is written.
TEST(AtomicFile, AFolderOfThatNameIsNotReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.plist");
    ASSERT_TRUE(zvtest::writeFile(path + "/inside", "kept"));
    QString error;
    EXPECT_FALSE(AtomicFile::write(path, "new content", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(zvtest::readFile(path + "/inside"), "kept");
    EXPECT_EQ(everythingIn(dir.path()), QStringList{"doc.plist"});
}

// The names of write()'s temporary files, and names that only look alike.
TEST(AtomicFile, TemporaryNamesAreTold)
{
    struct Case {
        QByteArray name;
        bool temporary;
        QByteArray target;
    };
    const Case cases[] = {
        {".Work.zvprofile.zvsave-AbC12x", true, "Work.zvprofile"},
        {".preferences.plist.zvsave-000000", true, "preferences.plist"},
        {"..doc.zvsave-zzzzzz", true, ".doc"},
        {".x.zvsave-AbCdEf", true, "x"},
        {"..zvsave-AbCdEf", false, {}}, // holds no name
        {".Work.zvprofile.zvsave-AbCdE", false, {}}, // five characters
        {".Work.zvprofile.zvsave-AbCdEfG", false, {}},
        {".Work.zvprofile.zvsave-AbC_Ef", false, {}},
        {".Work.zvprofile.zvsave-AbC\xc3\xa9", false, {}},
        {"Work.zvprofile.zvsave-AbCdEf", false, {}}, // not hidden
        {".Work.zvprofile.zvsave_AbCdEf", false, {}},
        {"Work.zvprofile.AbCdEf", false, {}}, // QSaveFile's shape
        {"Work.zvprofile.Backup", false, {}},
        {"notes.txt", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QByteArray target;
        EXPECT_EQ(AtomicFile::isTemporaryName(c.name, &target), c.temporary);
        if (c.temporary) {
            EXPECT_EQ(target, c.target);
        }
    }
}
