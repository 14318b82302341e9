// A save killed while it writes leaves its temporary file beside the old
// document, which stays as it was; the next start removes that file and
// nothing of the user's, however alike its name.
#include "engine/undo/UndoLogs.h"
#include "platform/AtomicFile.h"

#include "test_apply_tree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>

using namespace applytest;

namespace {

// The process dies the way a kill would, in the middle of the write: a file
// size limit with its signal's default action ends it at the first write
// beyond the limit.
[[noreturn]] void saveKilledMidway(const QString& path)
{
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit size;
    ::getrlimit(RLIMIT_FSIZE, &size);
    size.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &size);
    AtomicFile::write(path, QByteArray(100000, 'n'), nullptr);
    std::_Exit(0);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList everythingIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(KilledSaveDeathTest, StartUpRemovesWhatItLeftAndNothingElse)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must write into this test's folders
    QTemporaryDir app;
    const QString logs = app.path() + "/Logs", profiles = app.path() + "/Profiles", rules = app.path() + "/Rules";
    for (const QString& f : {logs, profiles, rules})
        QDir().mkpath(f);
    // As the application names its places.
    const QList<SavedDocuments> places
        = {{app.path(), {"preferences.plist", "Usages.Log"}}, {profiles, {".zvprofile"}}, {rules, {".zvrule"}}};

    // The user's files, of names like a temporary file's or the old QSaveFile one's.
    struct UserFile {
        QString path;
        enum Kind { File, Folder, Link } kind;
    };
    std::vector<UserFile> userFiles;
    for (const auto& [folder, base] :
         {std::pair{app.path(), QString("preferences.plist")}, std::pair{profiles, QString("Work.zvprofile")},
          std::pair{rules, QString("Dates.zvrule")}}) {
        const QString at = folder + "/";
        userFiles.push_back({at + base + ".Backup", UserFile::File});
        userFiles.push_back({at + base + ".AbCdEf", UserFile::File});
        userFiles.push_back({at + "notes.txt", UserFile::File});
        userFiles.push_back({at + "." + base + ".zvsave-AbCdE", UserFile::File});
        userFiles.push_back({at + "." + base + ".zvsave-AbCdEf", UserFile::Folder});
        userFiles.push_back({at + "." + base + ".zvsave-Gh1jKl", UserFile::Link});
    }
    for (const UserFile& f : userFiles) {
        if (f.kind == UserFile::File)
            writeBytes(f.path, "mine");
        else if (f.kind == UserFile::Folder)
            ASSERT_TRUE(QDir().mkpath(f.path));
        else
            ASSERT_TRUE(QFile::link("notes.txt", f.path));
    }

    // A 255-byte name, cut inside a two-byte character where the temporary name shortens it.
    QString longProfile = "n";
    while (longProfile.toUtf8().size() < 245)
        longProfile += QChar(0xe9);
    longProfile += ".zvprofile";
    ASSERT_EQ(longProfile.toUtf8().size(), 255);
    const QStringList documents
        = {app.path() + "/preferences.plist", app.path() + "/Usages.Log", profiles + "/Holiday.zvprofile",
           profiles + "/" + longProfile, rules + "/Dates.zvrule"};
    for (const QString& path : documents) {
        SCOPED_TRACE(s(path));
        writeBytes(path, "old content");
        const QString folder = QFileInfo(path).path();
        const QStringList before = everythingIn(folder);
        EXPECT_EXIT(saveKilledMidway(path), ::testing::KilledBySignal(SIGXFSZ), "");
        EXPECT_EQ(readBytes(path), "old content");
        QStringList added = everythingIn(folder);
        for (const QString& name : before)
            added.removeOne(name);
        ASSERT_EQ(added.size(), 1);
        const QByteArray leftover = QFile::encodeName(added[0]);
        EXPECT_TRUE(AtomicFile::isTemporaryName(leftover)) << leftover.toStdString();
        EXPECT_LE(leftover.size(), 255);
        EXPECT_EQ(QString::fromUtf8(leftover).toUtf8(), leftover); // whole characters only
        EXPECT_TRUE(QFileInfo(folder + "/" + added[0]).isFile());
    }

    EXPECT_EQ(UndoLogs::removeLeftoverFiles(logs, places), documents.size());
    for (const QString& path : documents)
        EXPECT_EQ(readBytes(path), "old content");
    for (const UserFile& f : userFiles) {
        SCOPED_TRACE(s(f.path));
        const QFileInfo info(f.path);
        EXPECT_TRUE(f.kind == UserFile::Link ? info.isSymLink() : info.exists());
    }
    // Nothing else went either.
    QStringList expected = {"Logs", "Profiles", "Rules"};
    for (const QString& path : documents)
        expected.append(QFileInfo(path).filePath().mid(app.path().size() + 1));
    for (const UserFile& f : userFiles)
        expected.append(f.path.mid(app.path().size() + 1));
    QStringList all;
    for (const QString& sub : {QString(), QString("Profiles/"), QString("Rules/")}) {
        for (const QString& name : everythingIn(app.path() + "/" + sub))
            all.append(sub + name);
    }
    expected.sort();
    all.sort();
    EXPECT_EQ(all, expected);
}
