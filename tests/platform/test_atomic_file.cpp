#include "platform/AtomicFile.h"
#include "platform/Plist.h"
#include "TestEnv.h"
#include "TestNames.h"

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
namespace {

class AtomicFileShortWrite : public ::testing::TestWithParam<int> { };

} // namespace

TEST_P(AtomicFileShortWrite, ShortWriteFailsAndKeepsTheOldFile)
{
    const int size = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.plist");
    ASSERT_TRUE(zvtest::writeFile(path, "old content"));
    {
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
    // Without the limit the same file saves again.
    QString error;
    EXPECT_TRUE(AtomicFile::write(path, "new", &error));
    EXPECT_EQ(zvtest::readFile(path), "new");
}

INSTANTIATE_TEST_SUITE_P(, AtomicFileShortWrite, ::testing::Values(100, 5000, 100000),
                         [](const auto& info) { return std::to_string(info.param) + "Bytes"; });

// A sync that fails is a failed save: before the replacement the old file
// stays; after it (the folder's sync) the save still fails and says that the
// new file may not survive a crash.
namespace {

struct SyncCase {
    const char* name;
    AtomicFile::Faults faults;
    QByteArray expectedContent;
};

class AtomicFileSync : public ::testing::TestWithParam<SyncCase> { };

} // namespace

TEST_P(AtomicFileSync, AFailedSyncIsAFailedSave)
{
    const SyncCase& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(, AtomicFileSync,
                         ::testing::Values(SyncCase{"file sync", {EIO, 0}, "old content"},
                                           SyncCase{"folder sync", {0, EIO}, "new content"}),
                         zvtest::RowName());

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
namespace {

struct LeftoverCase {
    const char* what;
    QString name;
    bool replaces;
};

class AtomicFileLeftovers : public ::testing::TestWithParam<LeftoverCase> { };

} // namespace

TEST_P(AtomicFileLeftovers, ASaveLeavesNothingButItsFile)
{
    const LeftoverCase& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(, AtomicFileLeftovers,
                         ::testing::ValuesIn(std::vector<LeftoverCase>{
                             {"a new file", QStringLiteral("doc.plist"), false},
                             {"over an old file", QStringLiteral("doc.plist"), true},
                             {"a hidden name", QStringLiteral(".doc"), true},
                             {"a 255-byte name", longName(QStringLiteral("n")), false},
                             {"a 255-byte name over an old file", longName(QStringLiteral("n")), true},
                             {"a 255-byte name of two-byte characters", longName(QStringLiteral("\u00e9")), true},
                             {"a 255-byte name of three-byte characters", longName(QStringLiteral("\u20ac")), true},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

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
namespace {

struct PermissionCase {
    const char* what;
    int oldMode; // -1: no old file
    mode_t umask;
    int expected;
};

class AtomicFilePermissions : public ::testing::TestWithParam<PermissionCase> { };

} // namespace

TEST_P(AtomicFilePermissions, ASaveKeepsThePermissions)
{
    const PermissionCase& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(, AtomicFilePermissions,
                         ::testing::ValuesIn(std::vector<PermissionCase>{
                             {"over a 0640 file", 0640, 022, 0640},
                             {"over a 0600 file", 0600, 022, 0600},
                             {"over a 0755 file", 0755, 077, 0755},
                             {"a new file, umask 022", -1, 022, 0644},
                             {"a new file, umask 077", -1, 077, 0600},
                             {"a new file, umask 002", -1, 002, 0664},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

// A save that fails before the replacement leaves no temporary file, hidden
// or not, whether or not there was an old file.
namespace {

struct FailedSaveCase {
    const char* what;
    bool sizeLimit;
    AtomicFile::Faults faults;
};

// The failure, and whether an old file is replaced.
class AtomicFileFailedSave : public ::testing::TestWithParam<std::tuple<FailedSaveCase, bool>> { };

} // namespace

TEST_P(AtomicFileFailedSave, AFailedSaveLeavesNoTemporaryFile)
{
    const auto& [c, replaces] = GetParam();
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

INSTANTIATE_TEST_SUITE_P(
    , AtomicFileFailedSave,
    ::testing::Combine(::testing::Values(FailedSaveCase{"a short write", true, {}},
                                         FailedSaveCase{"a failed sync of the file", false, {EIO, 0}}),
                       ::testing::Bool()),
    [](const auto& info) {
        return zvtest::testName(std::string(std::get<0>(info.param).what)
                                + (std::get<1>(info.param) ? " over an old file" : " a new file"));
    });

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
namespace {

struct TemporaryNameCase {
    QByteArray name;
    bool temporary;
    QByteArray target;
};

class AtomicFileTemporaryName : public ::testing::TestWithParam<TemporaryNameCase> { };

} // namespace

TEST_P(AtomicFileTemporaryName, TemporaryNamesAreTold)
{
    const TemporaryNameCase& c = GetParam();
    QByteArray target;
    EXPECT_EQ(AtomicFile::isTemporaryName(c.name, &target), c.temporary);
    if (c.temporary) {
        EXPECT_EQ(target, c.target);
    }
}

INSTANTIATE_TEST_SUITE_P(, AtomicFileTemporaryName,
                         ::testing::ValuesIn(std::vector<TemporaryNameCase>{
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
                         }),
                         [](const auto& info) {
                             return zvtest::numberedTestName(info.index, info.param.name.toStdString());
                         });
