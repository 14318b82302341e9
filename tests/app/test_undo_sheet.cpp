// The undo sheet and the logs it must leave alone: the log of a run that is
// still going, a damaged log; and the leftovers that start-up removes.
#include "AppTestFixture.h"

#include "app/sheets/UndoSheetController.h"
#include "engine/log/RenameLogWriter.h"
#include "platform/Strings.h"
#include "engine/log/RenameLogEntry.h"
#include "rules/AppFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTableView>

// The writer object stands in for the running rename: until finish() is called on it, the sheet
// treats its log as in use.
TEST_F(AppTest, UndoSheetShowsALogInUseAndNeitherUndoesNorDeletesIt)
{
    const QString logs = ctl->preferences().defaultLogFolderPath;
    // Just the new name "b" exists on disk, the state after a rename of "a" to "b", so the undo at
    // the end has a file to move back.
    zvtest::writeFile(tmp.path() + QStringLiteral("/b"), "b");
    RenameLogWriter running;
    ASSERT_TRUE(running.create(logs, RenameLog::TypeFiles, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4))));
    // One entry is written but the log isn't closed. The later finish(1) gives the matching count.
    ASSERT_TRUE(running.recordAttempt(
        RenameLogEntry::fromPaths(tmp.path() + QStringLiteral("/a"), tmp.path() + QStringLiteral("/b"))));
    ctl->renameActions().actionUndo();
    UndoSheetController* sheet = ctl->renameActions().undoSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->logFiles().size(), 1);
    EXPECT_TRUE(sheet->logFiles()[0].inUse);
    // qobject_cast gives null if the list has another class of model, and the assertion then stops
    // the test before item() is called on it.
    const auto* model = qobject_cast<QStandardItemModel*>(sheet->logFilesList()->model());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->item(0, 0)->toolTip(), zvText("LOGINUSEROW"));
    sheet->selectRow(0);
    EXPECT_EQ(sheet->totalFilesInLogText(), zvText("LOGINUSEROW"));

    // Emptied first, so that index 0 below belongs to the undo and index 1 to the delete.
    prompter->clear();
    sheet->undoRenaming();
    sheet->deleteLogFile();
    ASSERT_EQ(prompter->shown().size(), 2);
    EXPECT_EQ(prompter->shown()[0].message, zvText("LOGINUSE"));
    EXPECT_EQ(prompter->shown()[1].message, zvText("LOGINUSE"));
    // A plain notice, not a request to confirm: deleting is refused outright, so there is nothing
    // to answer.
    EXPECT_FALSE(prompter->shown()[1].isQuestion);
    EXPECT_TRUE(QFile::exists(running.path()));
    EXPECT_TRUE(QFile::exists(tmp.path() + QStringLiteral("/b")));
    EXPECT_EQ(sheet->logFiles().size(), 1);

    // Once the run has ended its log is undone as any other.
    ASSERT_TRUE(running.finish(1));
    // The row checked above was read while the writer was open, so the folder is read again and
    // the row selected again before undoing.
    sheet->loadUserLogFiles();
    ASSERT_EQ(sheet->logFiles().size(), 1);
    EXPECT_FALSE(sheet->logFiles()[0].inUse);
    sheet->selectRow(0);
    prompter->clear();
    sheet->undoRenaming();
    EXPECT_TRUE(QFile::exists(tmp.path() + QStringLiteral("/a")));
    // A successful undo takes the log away with it: the list goes from one row to none.
    EXPECT_TRUE(sheet->logFiles().isEmpty());
}

// Named like the log of a run that renamed nothing ("-0"), which Undo removes
// without a word: another document under that name is refused and kept.
TEST_F(AppTest, UndoSheetKeepsADocumentThatIsNoLog)
{
    const QString path = ctl->preferences().defaultLogFolderPath + QStringLiteral("/Log 07-03-2026 09-05-04-0.xml");
    // Well-formed XML whose root element is "plist" and not "files", so the refusal must come from
    // what the document is, not from a syntax error.
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict/></plist>\n";
    zvtest::writeFile(path, bytes);
    ctl->renameActions().actionUndo();
    UndoSheetController* sheet = ctl->renameActions().undoSheet();
    ASSERT_EQ(sheet->logFiles().size(), 1);
    sheet->selectRow(0);
    prompter->clear();
    sheet->undoRenaming();
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_EQ(prompter->shown()[0].message, zvText("UNDOFILESFOLDERSINVALIDFILE"));
    // Compared byte for byte, so a rewritten file fails here just as a deleted one does.
    EXPECT_EQ(zvtest::readFile(path), bytes);
}

TEST_F(AppTest, UndoSheetRefusesADamagedLogAndKeepsIt)
{
    const QString logs = ctl->preferences().defaultLogFolderPath;
    zvtest::writeFile(tmp.path() + QStringLiteral("/new1"), "1");
    // The path in the bytes the file system uses, as it is spliced into a byte array and not into
    // a QString.
    const QByteArray f = QFile::encodeName(tmp.path());
    // The first entry is sound and its file "new1" exists, so it could be undone by itself. The
    // second has a bare "&", which XML doesn't allow, and that spoils the whole document.
    const QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<files type=\"FILES\">\n"
                             "    <file srclocation=\""
        + f + "\" tarlocation=\"" + f
        + "\" srcfilename=\"old1\" tarfilename=\"new1\" error=\"\"/>\n"
          "    <file srclocation=\""
        + f + "\" tarlocation=\"" + f + "\" srcfilename=\"a & b\" tarfilename=\"new2\" error=\"\"/>\n</files>\n";
    const QString path = logs + QStringLiteral("/Log 07-03-2026 09-05-04-2.xml");
    zvtest::writeFile(path, bytes);
    ctl->renameActions().actionUndo();
    UndoSheetController* sheet = ctl->renameActions().undoSheet();
    ASSERT_EQ(sheet->logFiles().size(), 1);
    sheet->selectRow(0);
    prompter->clear();
    sheet->undoRenaming();
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_EQ(prompter->shown()[0].message, zvText("LOGDAMAGED"));
    EXPECT_EQ(zvtest::readFile(path), bytes);
    // "new1" keeps its name: the readable entry ahead of the damage is not undone either, so a
    // damaged log has no partial effect.
    EXPECT_TRUE(QFile::exists(tmp.path() + QStringLiteral("/new1")));
    EXPECT_EQ(sheet->logFiles().size(), 1);
    // The refused log is still the current one in the sheet, not merely a file left on disk.
    EXPECT_EQ(sheet->currLogFilePath(), path);
}

TEST_F(AppTest, StartUpRemovesWhatKilledSavesLeft)
{
    const QString app = AppFolder::path();
    // The saves' leftovers share one shape: a dot, the file's name, ".zvsave-" and six characters.
    // The log's leftover has ".zv-log-" and sixteen hex digits instead.
    const QStringList leftovers = {
        ctl->preferences().defaultLogFolderPath + QStringLiteral("/.zv-log-00000000deadbeef"),
        app + QStringLiteral("/.preferences.plist.zvsave-KdjeRw"),
        app + QStringLiteral("/.Usages.Log.zvsave-bQwErT"),
        app + QStringLiteral("/Profiles/.Holiday.zvprofile.zvsave-HgTrEw"),
        app + QStringLiteral("/Rules/.Dates.zvrule.zvsave-PoIu7t"),
    };
    // The user's files: QSaveFile's shape (nothing makes it any more), words, and a
    // folder and a link of a temporary file's shape.
    QStringList kept = {
        app + QStringLiteral("/Profiles/Holiday.zvprofile.backup"),
        app + QStringLiteral("/Rules/Dates.zvrule"),
    };
    // Three names for each of three folders, such as "Profiles/Work.zvprofile.AbCdEf": six
    // characters at the end, but neither the leading dot nor "zvsave", so the ending alone must
    // not condemn a file.
    for (const auto& [folder, base] : {std::pair{app, QStringLiteral("preferences.plist")},
                                       std::pair{app + QStringLiteral("/Profiles"), QStringLiteral("Work.zvprofile")},
                                       std::pair{app + QStringLiteral("/Rules"), QStringLiteral("Dates.zvrule")}}) {
        kept.append(folder + u'/' + base + QStringLiteral(".Backup"));
        kept.append(folder + u'/' + base + QStringLiteral(".AbCdEf"));
        kept.append(folder + QStringLiteral("/notes.txt"));
    }
    // These names fit the leftovers' shape completely. Being folders is what must save them.
    const QStringList keptFolders = {app + QStringLiteral("/Profiles/.Work.zvprofile.zvsave-AbCdEf"),
                                     app + QStringLiteral("/Rules/.Dates.zvrule.zvsave-AbCdEf")};
    const QStringList keptLinks = {app + QStringLiteral("/Profiles/.Work.zvprofile.zvsave-Gh1jKl"),
                                   app + QStringLiteral("/.preferences.plist.zvsave-Gh1jKl")};
    for (const QString& p : leftovers + kept)
        ASSERT_TRUE(zvtest::writeFile(p, "x")) << p.toStdString();
    for (const QString& p : keptFolders)
        ASSERT_TRUE(QDir().mkpath(p)) << p.toStdString();
    // The target is relative, so it means the "notes.txt" beside the link, written by the first
    // loop. That loop has also made the parent folders, which QFile::link doesn't create.
    for (const QString& p : keptLinks)
        ASSERT_TRUE(QFile::link(QStringLiteral("notes.txt"), p)) << p.toStdString();
    restart();
    for (const QString& p : leftovers)
        EXPECT_FALSE(QFile::exists(p)) << p.toStdString();
    for (const QString& p : kept) {
        EXPECT_TRUE(QFile::exists(p)) << p.toStdString();
        QFile::remove(p);
    }
    for (const QString& p : keptFolders) {
        EXPECT_TRUE(QFileInfo(p).isDir()) << p.toStdString();
        QDir(p).removeRecursively();
    }
    for (const QString& p : keptLinks) {
        // "notes.txt" was removed with the kept files above, so the links now dangle. isSymLink
        // looks at the link itself and still holds, whereas QFile::exists would follow it and
        // answer false.
        EXPECT_TRUE(QFileInfo(p).isSymLink()) << p.toStdString();
        QFile::remove(p);
    }
}
