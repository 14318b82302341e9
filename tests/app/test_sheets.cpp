// The export and undo sheets on their own: the export file and its column
// checks, the undo sheet's list, its removals and its refusals.
#include "AppTestFixture.h"
#include "TestNames.h"

#include "app/sheets/ExportSheetController.h"
#include "app/sheets/UndoSheetController.h"
#include "engine/collect/RenameListFile.h"
#include "engine/preview/StatusText.h"
#include "platform/Strings.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

namespace {

// A log file of the log folder, by hand: `count` is the last part of its name.
QString writeLog(const QString& folder, const QString& stem, const QString& count, const QByteArray& body)
{
    // The pieces are joined with hyphens, so the stem "Log 07-03-2026 09-05-04" and the count "0"
    // give "Log 07-03-2026 09-05-04-0.xml": six parts when cut at the hyphens, the last one being
    // the count.
    const QString path = folder + u'/' + stem + u'-' + count + QStringLiteral(".xml");
    // The body goes in as it is, so callers pass finished XML elements. An empty body gives a log
    // without entries, whatever count its name claims.
    zvtest::writeFile(path,
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<files appversion=\"4.0.0\" type=\"FILES\">\n" + body
                          + "</files>\n");
    return path;
}

} // namespace

TEST_F(AppTest, ExportWritesARenameListThatReadsBack)
{
    addAndWait(makeFiles({"a.txt", "b.txt"}));
    ctl->session().files[0]->setNewFilename(QStringLiteral("new a.txt"));
    ctl->renameActions().showExport();
    ExportSheetController* sheet = ctl->renameActions().exportSheet();
    ASSERT_NE(sheet, nullptr);
    // No pause between steps, so the test does not wait longer than the export itself takes.
    sheet->setExportDelayMs(0);
    saveFileAnswer = tmp.path() + QStringLiteral("/export.txt");
    // The spy has to be connected before the click. A signal sent earlier would not be recorded,
    // and the wait below would run into its ten seconds.
    QSignalSpy done(sheet, &ExportSheetController::exportFinished);
    prompter->clear();
    sheet->findChild<QPushButton*>(QStringLiteral("exportButton"))->click();
    // The click returns while the export is still running. The rest of it happens in the event
    // loop, which the wait on the spy keeps turning.
    EXPECT_TRUE(sheet->isExporting());
    ASSERT_TRUE(done.wait(10000));
    EXPECT_FALSE(sheet->isExporting());
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_EQ(prompter->shown().first().message, zvText("EXPORTFILESEXPORTEDSUCCESS"));
    // A written export leaves the bar full.
    auto* bar = sheet->findChild<QProgressBar*>(QStringLiteral("progressIndicator"));
    ASSERT_NE(bar, nullptr);
    // One step for each of the two listed files.
    EXPECT_EQ(bar->maximum(), 2);
    EXPECT_EQ(bar->value(), bar->maximum());
    // The file is read back with the program's own list parser, so writer and reader are held to
    // one format. The header line has to be recognised as such and must not count as a third row.
    const RenameListFile::ParseResult back = RenameListFile::parse(zvtest::readFile(saveFileAnswer));
    EXPECT_TRUE(back.hadHeader);
    ASSERT_EQ(back.rows.size(), 2);
    EXPECT_EQ(back.rows[0].name, QStringLiteral("a.txt"));
    EXPECT_EQ(back.rows[0].newName, QStringLiteral("new a.txt"));
    EXPECT_EQ(back.rows[0].folder, tmp.path());
    EXPECT_TRUE(sheet->isVisible()); // stays open for another export
    sheet->findChild<QPushButton*>(QStringLiteral("closeButton"))->click();
    EXPECT_FALSE(sheet->isVisible());
}

namespace {

// One choice of the four column boxes and the text key of the refusal it must bring. `merged` is
// the state of the isIncludeLocation box.
struct ExportColumnsCase {
    const char* what;
    bool name, newName, location, merged;
    const char* message; // nullptr: the save panel is asked
};

class ExportColumns : public AppTest, public ::testing::WithParamInterface<ExportColumnsCase> { };

} // namespace

TEST_P(ExportColumns, ExportRefusesColumnChoicesThatWriteNothing)
{
    const ExportColumnsCase& c = GetParam();
    addAndWait(makeFiles({"a.txt"}));
    ctl->renameActions().showExport();
    ExportSheetController* sheet = ctl->renameActions().exportSheet();
    sheet->setExportDelayMs(0);
    // All four boxes are set in each case, so the result does not depend on the state in which the
    // sheet opens.
    sheet->findChild<QCheckBox*>(QStringLiteral("isFilename"))->setChecked(c.name);
    sheet->findChild<QCheckBox*>(QStringLiteral("isNewFilename"))->setChecked(c.newName);
    sheet->findChild<QCheckBox*>(QStringLiteral("isLocation"))->setChecked(c.location);
    sheet->findChild<QCheckBox*>(QStringLiteral("isIncludeLocation"))->setChecked(c.merged);
    prompter->clear();
    // The count is taken before the export and compared as a difference, so panels asked for
    // earlier do not disturb the check.
    const int panels = panelCalls;
    saveFileAnswer.clear(); // a cancelled panel
    sheet->exportNow();
    // A refused choice must stop before the save panel: one message, and the panel count stays the
    // same. A valid one, such as the folder alone, goes on to the panel without a message and
    // raises the count by one. Both outcomes are read straight after exportNow() returns, without
    // waiting.
    if (c.message) {
        ASSERT_EQ(prompter->shown().size(), 1);
        EXPECT_EQ(prompter->shown().first().message, zvText(c.message));
        EXPECT_EQ(panelCalls, panels);
    } else {
        EXPECT_TRUE(prompter->shown().isEmpty());
        EXPECT_EQ(panelCalls, panels + 1);
    }
    EXPECT_FALSE(sheet->isExporting());
}

// The first two rows are refused for different reasons. With no box ticked there is no column at
// all; with the location merged into the name there is one ticked, but the name that should carry
// it is not exported.
INSTANTIATE_TEST_SUITE_P(, ExportColumns,
                         ::testing::ValuesIn(std::vector<ExportColumnsCase>{
                             {"no column", false, false, false, false, "EXPORTNOCOLUMN"},
                             {"the location merged into no name", false, false, true, true, "EXPORTFILESFAILED"},
                             // The folder alone is a valid export.
                             {"the folder alone", false, false, true, false, nullptr},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

TEST_F(AppTest, UndoSheetListsLogsAndRemovesThem)
{
    const QString logs = ctl->preferences().defaultLogFolderPath;
    writeLog(logs, QStringLiteral("Log 07-03-2026 09-05-04"), QStringLiteral("0"), QByteArray());
    writeLog(logs, QStringLiteral("Log 08-03-2026 09-05-04"), QStringLiteral("2"), QByteArray());
    zvtest::writeFile(logs + QStringLiteral("/Log 07-03-2026 09-05-04.xml"), "<files/>"); // five parts
    zvtest::writeFile(logs + QStringLiteral("/notes.txt"), "x");
    ctl->renameActions().actionUndo();
    UndoSheetController* sheet = ctl->renameActions().undoSheet();
    ASSERT_NE(sheet, nullptr);
    // Four files lie in the folder and two are listed: the name without a count part and the text
    // file are passed over.
    ASSERT_EQ(sheet->logFiles().size(), 2);
    EXPECT_EQ(sheet->logTotalNosOfFilesText(), zvText("TOTALLOGFILES").arg(2));

    // No log chosen: Undo and Delete ask for one, View too.
    prompter->clear();
    // Each of the three calls must show exactly one message, since the checks below match them by
    // their order.
    sheet->undoRenaming();
    sheet->deleteLogFile();
    sheet->viewLogFileContent();
    ASSERT_EQ(prompter->shown().size(), 3);
    EXPECT_EQ(prompter->shown()[0].message, zvText("UNDOFILESFOLDERSNOLOGSELECTED"));
    EXPECT_EQ(prompter->shown()[1].message, zvText("UNDOFILESFOLDERSNOLOGSELECTED"));
    EXPECT_EQ(prompter->shown()[2].message, zvText("VIEWLOGFILETITLEMESSAGE"));

    // A run that renamed nothing: Undo deletes its log at once, without a word.
    int zeroRow = -1;
    // The order of the rows is not taken for granted, so the log with count 0 is searched for. If
    // none is found, -1 remains and the assertion stops the test before it is used as an index.
    for (int i = 0; i < sheet->logFiles().size(); ++i)
        if (sheet->logFiles()[i].filesCount == 0)
            zeroRow = i;
    ASSERT_GE(zeroRow, 0);
    // Copied before the undo, because the undo takes this entry out of the list and the path is
    // still needed to look at the disk.
    const QString zeroPath = sheet->logFiles()[zeroRow].path;
    sheet->selectRow(zeroRow);
    prompter->clear();
    sheet->undoRenaming();
    EXPECT_TRUE(prompter->shown().isEmpty());
    EXPECT_FALSE(QFile::exists(zeroPath));
    ASSERT_EQ(sheet->logFiles().size(), 1);
    // The next row is chosen: deleting it after "No" keeps it, after "Yes" removes it.
    EXPECT_EQ(sheet->currLogFilePath(), sheet->logFiles().first().path);
    // The answers are used up one per question: the first delete gets "No" and leaves the single
    // log listed, the second gets "Yes" and empties the list and the chosen path.
    prompter->script({false, true});
    sheet->deleteLogFile();
    EXPECT_EQ(sheet->logFiles().size(), 1);
    sheet->deleteLogFile();
    EXPECT_TRUE(sheet->logFiles().isEmpty());
    EXPECT_TRUE(sheet->currLogFilePath().isEmpty());
}

TEST_F(AppTest, UndoSheetRefusesAFileThatIsNoLog)
{
    openFileAnswer = tmp.path() + QStringLiteral("/other.xml");
    // Well-formed XML with a different root element, so the refusal has to come from what the file
    // contains and not from a parse error.
    zvtest::writeFile(openFileAnswer, "<?xml version=\"1.0\"?><list><item/></list>");
    ctl->renameActions().actionUndo();
    UndoSheetController* sheet = ctl->renameActions().undoSheet();
    prompter->clear();
    sheet->openLogFile();
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_EQ(prompter->shown().first().message, zvText("UNDOFILESFOLDERSINVALIDFILE"));
    EXPECT_TRUE(sheet->currLogFilePath().isEmpty());
    prompter->clear();
    // The refused file must not have become the chosen log, so Undo asks for one, as it does when
    // nothing was picked. The file itself has to survive, although an undo deletes the log it has
    // worked through.
    sheet->undoRenaming();
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_EQ(prompter->shown().first().message, zvText("UNDOFILESFOLDERSNOLOGSELECTED"));
    EXPECT_TRUE(QFile::exists(openFileAnswer));
}

TEST_F(AppTest, AnExportThatWasNotWrittenLeavesTheBarEmpty)
{
    const QStringList files = makeFiles({"a.txt"});
    addAndWait(files);
    ctl->renameActions().showExport();
    ExportSheetController* sheet = ctl->renameActions().exportSheet();
    sheet->setExportDelayMs(0);
    auto* bar = sheet->findChild<QProgressBar*>(QStringLiteral("progressIndicator"));
    saveFileAnswer = files.first() + QStringLiteral("/export.txt"); // a file where a folder should be
    prompter->clear();
    // There is no wait here, unlike in the successful export: the failure has to be reported by
    // the time exportNow() returns.
    sheet->exportNow();
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_NE(prompter->shown().first().message, zvText("EXPORTFILESEXPORTEDSUCCESS"));
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(AppTest, UndoSheetCountsInTheSingularAndUndoesTheRowItShowsCurrent)
{
    const QString logs = ctl->preferences().defaultLogFolderPath;
    const QString path = writeLog(logs, QStringLiteral("Log 08-03-2026 09-05-04"), QStringLiteral("1"), QByteArray());
    ctl->renameActions().actionUndo();
    UndoSheetController* sheet = ctl->renameActions().undoSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->logTotalNosOfFilesText(), zvText("TOTALLOGFILESONE").arg(1));
    // The line above compares two lookups of the same text and would also pass with a wrong
    // wording. This one pins the words the user reads.
    EXPECT_EQ(sheet->logTotalNosOfFilesText(), QStringLiteral("1 rename log"));

    // Shown, the table takes the focus and with it a current row: that row is the chosen log.
    QApplication::setActiveWindow(sheet);
    sheet->logFilesList()->setFocus(Qt::TabFocusReason);
    // Focus arrives through the event loop, so the current row may not exist yet when setFocus()
    // returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->logFilesList()->currentIndex().isValid(); }, 5000));
    QTableView* table = sheet->logFilesList();
    // Current row and selection are separate states in a Qt view. The row drawn as current has to
    // be selected too, or Undo would ask for a log while one seems to be chosen.
    EXPECT_TRUE(table->selectionModel()->isRowSelected(table->currentIndex().row()));
    EXPECT_EQ(sheet->currLogFilePath(), path);
    // The log has no entries, so this 1 comes from the count in its file name.
    EXPECT_EQ(sheet->totalFilesInLogText(), QStringLiteral("1 renamed item found"));
    prompter->clear();
    sheet->undoRenaming();
    ASSERT_FALSE(prompter->shown().isEmpty());
    // An empty log cannot bring anything back, so some message is expected. Which one does not
    // matter here, as long as it is not the request to choose a log.
    EXPECT_NE(prompter->shown().first().message, zvText("UNDOFILESFOLDERSNOLOGSELECTED"));

    // An opened file is the chosen log: no row stays highlighted beside it.
    const QString other = writeLog(logs, QStringLiteral("Log 09-03-2026 09-05-04"), QStringLiteral("2"), QByteArray());
    // The second log was written after the sheet had opened, so the folder has to be read again.
    // Row 0 is then selected to give openLogFile() a highlight to clear.
    sheet->loadUserLogFiles();
    sheet->selectRow(0);
    openFileAnswer = other;
    sheet->openLogFile();
    EXPECT_FALSE(table->currentIndex().isValid());
    EXPECT_TRUE(table->selectionModel()->selectedRows().isEmpty());
}

// View shows the chosen log as text in a window of the program: no XML
// viewer needs to be registered with the desktop.
TEST_F(AppTest, UndoSheetViewShowsTheLogAsText)
{
    const QString logs = ctl->preferences().defaultLogFolderPath;
    const QByteArray entry = "<file srclocation=\"/x\" tarlocation=\"/x\" srcfilename=\"old name.txt\" "
                             "tarfilename=\"new name.txt\" error=\"\"/>\n";
    writeLog(logs, QStringLiteral("Log 08-03-2026 09-05-04"), QStringLiteral("1"), entry);
    ctl->renameActions().actionUndo();
    UndoSheetController* sheet = ctl->renameActions().undoSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->selectRow(0);
    ASSERT_FALSE(sheet->currLogFilePath().isEmpty());
    auto* view = sheet->findChild<QPushButton*>(QStringLiteral("viewLogFileButton"));
    ASSERT_NE(view, nullptr);
    prompter->clear();
    QTest::mouseClick(view, Qt::LeftButton);
    // Looked up directly after the click, so the window has to open without blocking: a dialog
    // running its own loop would hold the test in the click.
    auto* window = sheet->findChild<QDialog*>(QStringLiteral("logTextWindow"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    auto* text = window->findChild<QPlainTextEdit*>(QStringLiteral("logText"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("new name.txt")));
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_TRUE(prompter->shown().isEmpty());
    // Escape closes it.
    QTest::keyClick(window, Qt::Key_Escape);
    // The wait ends when the dialog is no longer a child of the sheet, which means destroyed and
    // not merely hidden. It searches by name each time because the old pointer may be dangling by
    // then.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet->findChild<QDialog*>(QStringLiteral("logTextWindow")); }, 2000));
}
