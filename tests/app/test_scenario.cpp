// The main road through the real main window: add a folder's files, choose a
// method, type its option, watch the live preview, Preview, Apply (confirmed),
// check the disk, Undo from the sheet, check the disk again. A screenshot of
// the filled window is left beside the test program.
#include "AppTestFixture.h"

#include "app/sheets/UndoSheetController.h"
#include "app/table/FileTableModel.h"
#include "app/tabs/OptionStore.h"
#include "engine/preview/StatusText.h"
#include "platform/Strings.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>

TEST_F(AppTest, AddPreviewApplyAndUndoThroughTheWindow)
{
    makeFiles({"alpha.txt", "beta.txt", "gamma.txt"}, QStringLiteral("photos"));
    const QString folder = tmp.path() + QStringLiteral("/photos");
    w()->resize(1100, 780);
    w()->activateWindow();

    // Add the folder: files mode with subfolders lists the files inside it.
    panelAnswer = {folder};
    ctl->list().addFilesFolders();
    ASSERT_TRUE(waitForIdle());
    QStringList listed = listedNames();
    listed.sort();
    ASSERT_EQ(listed, (QStringList{"alpha.txt", "beta.txt", "gamma.txt"}));

    // Insert / Delete, insert "2024_" at the beginning.
    w()->actionTabs->setCurrentIndex(1);
    auto* insert = w()->findChild<QLineEdit*>(QStringLiteral("insertDeleteInsertField"));
    ASSERT_NE(insert, nullptr);
    insert->setFocus();
    QTest::keyClicks(insert, "2024_");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& f : ctl->session().files)
                if (f->newFilename() != QStringLiteral("2024_") + f->filenameWithExtension())
                    return false;
            return true;
        },
        5000));

    // Preview checks the names against the disk: all three can be renamed.
    QTest::mouseClick(w()->previewButton, Qt::LeftButton);
    ASSERT_TRUE(waitForIdle());
    for (const auto& f : ctl->session().files)
        EXPECT_EQ(f->newFilename(), QStringLiteral("2024_") + f->filenameWithExtension());
    ASSERT_TRUE(w()->applyButton->isEnabled());

    // Apply, confirmed.
    prompter->clear();
    prompter->script({true});
    QTest::mouseClick(w()->applyButton, Qt::LeftButton);
    ASSERT_TRUE(waitForIdle());
    ASSERT_GE(prompter->shown().size(), 1);
    EXPECT_TRUE(prompter->shown().first().isQuestion);
    EXPECT_EQ(prompter->shown().first().title, zvText("ITEMRENAMINGTITLEFILES"));
    EXPECT_EQ(diskNames(QStringLiteral("photos")), (QStringList{"2024_alpha.txt", "2024_beta.txt", "2024_gamma.txt"}));
    for (const auto& f : ctl->session().files)
        EXPECT_EQ(f->newFilename(), StatusText::RenamingOK);
    EXPECT_FALSE(w()->applyButton->isEnabled());
    EXPECT_EQ(w()->totalNosOfFiles->text(), zvText("TOTALNOSFILESRENAMED").arg(3));

    // The filled window, for people to look at.
    QCoreApplication::processEvents();
    const QString shot = QCoreApplication::applicationDirPath() + QStringLiteral("/main-window.png");
    EXPECT_TRUE(w()->grab().save(shot));

    // Undo: the sheet lists the run's log with its count; undo it.
    ctl->renameActions().actionUndo();
    UndoSheetController* sheet = ctl->renameActions().undoSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->logFiles().size(), 1);
    EXPECT_EQ(sheet->logFiles().first().filesCount, 3);
    sheet->logFilesList()->selectRow(0);
    EXPECT_EQ(sheet->totalFilesCanBeUndoFromLog(), 3);
    prompter->clear();
    sheet->findChild<QPushButton*>(QStringLiteral("undoRenamingButton"))->click();
    EXPECT_EQ(diskNames(QStringLiteral("photos")), (QStringList{"alpha.txt", "beta.txt", "gamma.txt"}));
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_EQ(prompter->shown().first().message,
              zvText("UNDOTOTALNOSITEMSFOUND").arg(3) + zvText("UNDOTOTALNOSITEMSRENAMED").arg(3)
                  + zvText("UNDOTOTALNOSITEMDOESNOTEXISTS").arg(0));
    EXPECT_TRUE(sheet->logFiles().isEmpty()); // the log is consumed
    EXPECT_FALSE(ctl->runs().lastActionTimeTaken().isEmpty());
    sheet->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
    EXPECT_FALSE(sheet->isVisible());
}

// After an undo the list shows what is on disk: the items the undo moved back
// carry their old names and no new name, so the next preview finds them; an
// item it could not move back keeps its name and its status.
TEST_F(AppTest, AfterUndoTheListShowsWhatIsOnDisk)
{
    addAndWait(makeFiles({"a.txt", "b.txt", "c.txt"}));
    ctl->store().setValue(OptionKey::selectedTab, int(TabInsertDelete));
    ctl->store().setValue(OptionKey::insertDeleteInsert, QStringLiteral("x_"));
    ctl->renameActions().actionPreview();
    ASSERT_TRUE(waitForIdle());
    prompter->setDefaultAnswer(true);
    ctl->renameActions().actionApply();
    ASSERT_TRUE(waitForIdle());
    ASSERT_EQ(diskNames(), (QStringList{"x_a.txt", "x_b.txt", "x_c.txt"}));
    // One renamed file goes away: the undo cannot bring it back.
    ASSERT_TRUE(QFile::remove(tmp.filePath(QStringLiteral("x_c.txt"))));

    ctl->renameActions().actionUndo();
    UndoSheetController* sheet = ctl->renameActions().undoSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->selectRow(0);
    QTest::mouseClick(sheet->findChild<QPushButton*>(QStringLiteral("undoRenamingButton")), Qt::LeftButton);
    ASSERT_EQ(diskNames(), (QStringList{"a.txt", "b.txt"}));

    EXPECT_EQ(listedNames(), (QStringList{"a.txt", "b.txt", "x_c.txt"}));
    EXPECT_EQ(newNames(), (QStringList{QString(), QString(), StatusText::RenamingOK}));
    const QModelIndex shown = ctl->model()->index(0, 1);
    EXPECT_EQ(shown.data().toString(), QStringLiteral("a.txt"));
    EXPECT_TRUE(ctl->session().filesDic.contains(tmp.filePath(QStringLiteral("a.txt"))));
    sheet->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();

    ctl->renameActions().actionPreview();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(newNames(), (QStringList{"x_a.txt", "x_b.txt", StatusText::FileNotFound}));
}
