// Every document saver reports a save whose data did not reach the disk: a
// failed sync of the file (the old file stays as it was) or of its folder
// (the file is replaced, but the save is still reported as failed).
#include "TestEnv.h"
#include "TestNames.h"
#include "engine/ListExport.h"
#include "platform/AtomicFile.h"
#include "rules/Preferences.h"
#include "rules/ProfileSession.h"
#include "rules/RuleFile.h"
#include "usage/UsageStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace {

// Clears the injected faults when a test ends, even if an ASSERT returns early. The faults are not
// tied to an object, so they would otherwise carry over into the next test in the same process.
struct SyncFaultReset {
    ~SyncFaultReset() { AtomicFile::setFaults({}); }
};

// Wraps one saver in a common signature. The callback gets both the folder and the full path, and
// each row passes on what its saver takes.
struct Saver {
    const char* name;
    const char* fileName;
    // Saves into the folder; answers whether the saver reported success.
    std::function<bool(const QString& folder, const QString& path)> save;
};

// Built on the first call and kept until the program ends. Rows whose saver fills an error text
// also check that it is empty exactly when the save succeeded, so a failure without a message is
// caught too.
const std::vector<Saver>& savers()
{
    static const std::vector<Saver> table = {
        {"profile", "current.zvprofile",
         [](const QString&, const QString& path) {
             QString error;
             const bool ok = ProfileFile::write(path, RenameSettings{{QStringLiteral("selectedTab"), 2}}, &error);
             EXPECT_EQ(ok, error.isEmpty());
             return ok;
         }},
        {"rule file", "chain.zvrule",
         [](const QString&, const QString& path) {
             RuleDictionary rule;
             rule.insert(QStringLiteral("rule"), QStringLiteral("InsertDelete"));
             rule.insert(QStringLiteral("type"), QStringLiteral("Insert/Delete"));
             QString error;
             const bool ok = RuleFile::write(path, RuleChain{rule}, &error);
             EXPECT_EQ(ok, error.isEmpty());
             return ok;
         }},
        {"preferences", "preferences.plist",
         [](const QString& folder, const QString& path) {
             QString error;
             const bool ok = PreferencesFile::save(path, Preferences::defaults(folder), &error);
             EXPECT_EQ(ok, error.isEmpty());
             return ok;
         }},
        {"usage store", UsageStore::fileName,
         [](const QString& folder, const QString&) {
             // The store takes a folder and not a path. The row therefore gets its file name from
             // UsageStore itself, as the old content must lie in the very file the store replaces.
             UsageStore store(folder, {QStringLiteral("Zorvane"), QStringLiteral("4.0.0"), QDateTime()});
             return store.save();
         }},
        {"export", "list.txt",
         [](const QString&, const QString& path) {
             QString error;
             const bool ok = ListExport::write(path, "a.txt\tb.txt\t/x\n", &error);
             EXPECT_EQ(ok, error.isEmpty());
             return ok;
         }},
    };
    return table;
}

class SaveSyncSaver : public ::testing::TestWithParam<Saver> { };

} // namespace

TEST_P(SaveSyncSaver, AFailedSyncOfTheFileIsAFailedSaveThatKeepsTheOldFile)
{
    const SyncFaultReset reset;
    const Saver& saver = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(saver.fileName));
    ASSERT_TRUE(zvtest::writeFile(path, "old content"));

    // The first value is the error for the sync of the file, the second the one for its folder; 0
    // means no fault.
    AtomicFile::setFaults({EIO, 0});
    EXPECT_FALSE(saver.save(dir.path(), path));
    EXPECT_EQ(zvtest::readFile(path), "old content");
    // Hidden files are listed too, so a leftover whose name starts with a dot would be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QString::fromLatin1(saver.fileName)}); // no temporary file left

    // The same save must now succeed and change the file, which shows that the failure above came
    // from the injected error and not from the data being saved.
    AtomicFile::setFaults({});
    EXPECT_TRUE(saver.save(dir.path(), path));
    EXPECT_NE(zvtest::readFile(path), "old content");
}

TEST_P(SaveSyncSaver, AFailedSyncOfTheFolderIsAFailedSave)
{
    const SyncFaultReset reset;
    const Saver& saver = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QString::fromLatin1(saver.fileName));
    ASSERT_TRUE(zvtest::writeFile(path, "old content"));

    // Just the folder's sync fails here. The result is false as in the other test, but the content
    // is new, so a caller must not take a failed save to mean that the old file is still there.
    AtomicFile::setFaults({0, EIO});
    EXPECT_FALSE(saver.save(dir.path(), path));
    // The replacement had already happened: the new file is whole.
    EXPECT_NE(zvtest::readFile(path), "old content");
    // An empty file would also differ from the old content, so the check above is not enough.
    EXPECT_FALSE(zvtest::readFile(path).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(saver.fileName)});
}

INSTANTIATE_TEST_SUITE_P(, SaveSyncSaver, ::testing::ValuesIn(savers()), zvtest::RowName());
