// Apply then undo over random batches: the tree comes back exactly (name ->
// inode and content), and at no point of either run is a file missing or
// overwritten.
#include "engine/RenameSession.h"
#include "engine/preview/StatusText.h"
#include "engine/undo/UndoLogs.h"

#include "test_apply_tree.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace applytest;

namespace {

const QStringList namePool = {
    "a",
    "b",
    "c",
    "A",
    "B",
    "x:y",
    "tab\tname",
    "R&D <1>",
    QString::fromUtf8("\xf0\x9f\x98\x80 smile"),
    QString::fromUtf8("\xc3\xbcn\xc3\xaf"),
    "file1",
    "File1",
    "file10",
    "a.txt",
    "A.TXT",
    "quote\"d",
    "sp ace",
};

QString caseToggled(const QString& name)
{
    QString out = name;
    for (QChar& c : out) {
        if (c.isLower()) {
            c = c.toUpper();
            return out;
        }
        if (c.isUpper()) {
            c = c.toLower();
            return out;
        }
    }
    return out + "x";
}

// The new names of a batch: fresh names, another item's name (chains and
// swaps), one target for two items, case changes, the name of an item that
// is not renamed, the own name, and status texts.
void planNames(QList<FileSystemItemPtr>& items, const QStringList& siblings, std::mt19937& rng)
{
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    int fresh = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        FileSystemItem& item = *items[i];
        const QString own = item.filenameWithExtension();
        const FileSystemItemPtr& other = items[pick(int(items.size()))];
        switch (pick(9)) {
        case 0:
        case 1:
            item.setNewFilename(QStringLiteral("new %1 ").arg(fresh++) + namePool[pick(int(namePool.size()))]);
            break;
        case 2:
            item.setNewFilename(other->filenameWithExtension());
            break; // chain, or own name
        case 3: // swap
            item.setNewFilename(other->filenameWithExtension());
            other->setNewFilename(own);
            break;
        case 4:
            item.setNewFilename(caseToggled(own));
            break;
        case 5:
            item.setNewFilename(siblings[pick(int(siblings.size()))]);
            break; // maybe not renamed
        case 6:
            item.setNewFilename(QStringLiteral("dup"));
            break; // one target for several
        case 7:
            item.setNewFilename(StatusText::NoChanges);
            break;
        default:
            item.setNewFilename(QStringLiteral("typed/slash %1").arg(fresh++));
            break;
        }
    }
}

class Invariant {
public:
    explicit Invariant(const QString& root) : m_root(root), m_objects(byInode(snapshot(root))) { }
    // Every object is still there, each with its own content, under one name.
    void check(const char* when)
    {
        const Tree now = snapshot(m_root);
        ASSERT_EQ(now.size(), m_objects.size()) << when << ": an object is missing or was duplicated";
        EXPECT_EQ(byInode(now), m_objects) << when << ": an object was replaced";
        ++checks;
    }
    int checks = 0;

private:
    QString m_root;
    QMap<ino_t, Node> m_objects;
};

// Returns the number of items the apply run renamed.
int roundTrip(const QString& root, const QString& logFolder, RenameSession& session, const RenameOptions& options)
{
    const Tree original = snapshot(root);
    Invariant invariant(root);
    WatchingSink sink;
    sink.onPath = [&](const QString&) { invariant.check("during apply"); };
    ApplyContext c;
    c.logFolder = logFolder;
    c.sink = &sink;
    const ApplyResult r = session.applyRenames(options, c);
    invariant.check("after apply");
    EXPECT_TRUE(r.logSaved);

    WatchingSink undoSink;
    undoSink.onPath = [&](const QString&) { invariant.check("during undo"); };
    const UndoResult u = UndoLogs::undoRenaming(r.logPath, undoSink);
    EXPECT_EQ(u.restored, r.renamed);
    EXPECT_TRUE(u.logDeleted);
    EXPECT_EQ(snapshot(root), original) << "the tree did not come back";
    EXPECT_EQ(invariant.checks, sink.paths + undoSink.paths + 1);
    return r.renamed;
}

} // namespace

TEST(RoundTrip, RandomBatchesOfFilesComeBackExactly)
{
    int renamed = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        QTemporaryDir dir, logs;
        const QString root = dir.path();
        QStringList names = namePool;
        std::shuffle(names.begin(), names.end(), rng);
        names = names.mid(0, 6 + int(seed % 8));
        for (const QString& n : names)
            writeBytes(root + "/" + n, n.toUtf8());

        RenameSession session;
        RenameOptions options;
        options.selectedTab = TabSequence;
        for (const QString& n : names) {
            if (rng() % 5 != 0) // some files stay unlisted
                session.files.append(FileSystemItem::initWithPath(root + "/" + n));
        }
        std::shuffle(session.files.begin(), session.files.end(), rng);
        planNames(session.files, names, rng);
        renamed += roundTrip(root, logs.path(), session, options);
        if (HasFailure())
            return;
    }
    EXPECT_GT(renamed, 100); // the batches did rename
}

TEST(RoundTrip, RandomNestedFoldersInFoldersModeComeBackExactly)
{
    int renamed = 0;
    for (unsigned seed = 1; seed <= 25; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        QTemporaryDir dir, logs;
        const QString top = dir.path() + "/top";
        // Folders up to three deep, each with a file, names from the pool (case variants side by side).
        QStringList folders = {top};
        for (int i = 0; i < 10; ++i) {
            const QString parent = folders[rng() % folders.size()];
            if (parent.count('/') - top.count('/') >= 3)
                continue;
            const QString path = parent + "/" + namePool[rng() % namePool.size()];
            if (!folders.contains(path))
                folders.append(path);
        }
        for (const QString& f : folders) {
            QDir().mkpath(f);
            writeBytes(f + "/content.txt", f.toUtf8());
        }

        RenameSession session;
        RenameOptions options;
        options.isFiles = false;
        options.isFolders = true;
        options.isIncludeSubFolders = true;
        options.selectedTab = TabSequence;
        ASSERT_TRUE(session.addFiles({top}, options));
        std::shuffle(session.files.begin(), session.files.end(), rng);
        planNames(session.files, namePool, rng);
        renamed += roundTrip(dir.path(), logs.path(), session, options);
        if (HasFailure())
            return;
    }
    EXPECT_GT(renamed, 50);
}
