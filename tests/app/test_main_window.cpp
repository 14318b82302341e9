// The main window driven through its controller: the busy rule, the list
// actions and their controls, the tab switch, the handlers of the choice
// groups, the column menu, and start-up and quit.
#include "AppTestFixture.h"

#include "TestNames.h"
#include "app/ViewTags.h"
#include "app/shell/HelpViewer.h"
#include "app/table/FileTableModel.h"
#include "app/table/FileTableView.h"
#include "app/tabs/OptionBinder.h"
#include "app/tabs/OptionStore.h"
#include "app/tabs/OptionTabPages.h"
#include "engine/Constants.h"
#include "engine/methods/RenameMethods.h"
#include "engine/options/SettingsDictionary.h"
#include "engine/preview/StatusText.h"
#include "platform/Strings.h"
#include "rules/ProfileSession.h"
#include "rules/UserDefaults.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

// Sends a made-up drag of the given paths to the table and reports whether it was accepted. The
// event goes to the viewport because a Qt scroll area gets its drag events there, and sendEvent
// delivers it before it returns, so the answer can be read at once.
bool dragAccepted(FileTableView* table, const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    // A path that starts with "/" becomes a file URL and anything else is parsed as a URL as it
    // stands, so a test can pass "/tmp/a.txt" or a web link through the same list.
    for (const QString& p : paths)
        urls << (p.startsWith(u'/') ? QUrl::fromLocalFile(p) : QUrl(p));
    data.setUrls(urls);
    // The event keeps only a pointer to the MIME data, so data has to live until the event has
    // been sent and read.
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(table->viewport(), &event);
    return event.isAccepted();
}

} // namespace

// Each action is first given something it could really do: a filled list, a finished preview, a
// selected row and answers for the panels. What then stops it is the busy flag alone and not a
// lack of work.
TEST_F(AppTest, EveryListActionIsRefusedWhileARunExecutes)
{
    addAndWait(makeFiles({"a.txt", "b.txt", "c.txt"}));
    ctl->store().setValue(QStringLiteral("selectedTab"), 1);
    ctl->store().setValue(QStringLiteral("insertDeleteInsert"), QStringLiteral("x_"));
    ctl->renameActions().actionPreview();
    ASSERT_TRUE(waitForIdle());
    ASSERT_TRUE(ctl->session().isHasFilesForRenaming);
    // Row 1 of rows 0 to 2 has a neighbour on both sides, so a move up and a move down would each
    // change the order if they were let through.
    w()->filesList->selectRow(1);
    // d.txt is not in the list yet, so an add or a drop that got past the busy rule would show up
    // as a fourth item.
    panelAnswer = QStringList{makeFiles({"d.txt"})};
    openFileAnswer = panelAnswer.first();
    ctl->store().setValue(QStringLiteral("renameFile"), openFileAnswer);

    // The name goes into the failure message of each check, since all the actions share one loop.
    struct Action {
        const char* name;
        std::function<void()> run;
    };
    const std::vector<Action> actions = {
        {"add files or folders", [this] { ctl->list().addFilesFolders(); }},
        {"add files", [this] { ctl->list().addFilesAction(); }},
        {"add folder", [this] { ctl->list().addFolderAction(); }},
        {"drop", [this] { ctl->list().loadFiles(panelAnswer); }},
        {"remove", [this] { ctl->list().RemoveFiles(); }},
        {"clear", [this] { ctl->list().clearFilesFolders(); }},
        {"move up", [this] { ctl->list().moveUp(); }},
        {"move down", [this] { ctl->list().moveDown(); }},
        {"preview", [this] { ctl->renameActions().actionPreview(); }},
        {"apply", [this] { ctl->renameActions().actionApply(); }},
        {"import a rename list", [this] { listHandlers().loadRenameFile(); }},
        {"export", [this] { ctl->renameActions().showExport(); }},
        {"undo", [this] { ctl->renameActions().actionUndo(); }},
        {"files / folders", [this] { ctl->handlers().filesFoldersOptionChanged(1); }},
        {"live preview pass", [this] { ctl->quickPreviewTimerMethod(); }},
    };
    // The flag is set by hand and no run is started, so nothing works in the background and any
    // change seen in the loop comes from the action just called.
    ctl->runs().setIsExecuting(true);
    for (const Action& a : actions) {
        // The state is noted afresh before each action, so an action that gets through is reported
        // under its own name and does not make the ones after it fail too.
        const QList<FileSystemItemPtr> before = ctl->session().files;
        const QStringList names = newNames();
        const int shown = int(prompter->shown().size());
        const int panels = panelCalls;
        // Any progress message an action writes would replace this text, so finding it unchanged
        // shows that the refusal is silent as well.
        w()->labelProgressMessage->setText(QStringLiteral("sentinel"));
        a.run();
        EXPECT_EQ(ctl->session().files, before) << a.name;
        EXPECT_EQ(newNames(), names) << a.name;
        EXPECT_EQ(prompter->shown().size(), shown) << a.name;
        EXPECT_EQ(panelCalls, panels) << a.name;
        EXPECT_EQ(w()->labelProgressMessage->text(), QStringLiteral("sentinel")) << a.name;
        EXPECT_EQ(ctl->renameActions().undoSheet(), nullptr) << a.name;
        EXPECT_EQ(ctl->renameActions().exportSheet(), nullptr) << a.name;
        // The list starts in files mode, and the "files / folders" action asks for button 1,
        // folders, so a switch that got through would clear this flag.
        EXPECT_TRUE(ctl->options().isFiles) << a.name;
    }
    // The same paths are refused while the flag is set and accepted once it is cleared, which ties
    // the refusal to the flag and not to the paths.
    EXPECT_FALSE(dragAccepted(w()->filesList, panelAnswer));
    ctl->runs().setIsExecuting(false);
    EXPECT_TRUE(dragAccepted(w()->filesList, panelAnswer));
}

// Covers four kinds of drag: local files, a web link, plain text and a mix. A drag is judged by
// its URLs, so text that merely looks like a file name is refused.
TEST_F(AppTest, DropsTakeLocalFilesOnly)
{
    const QStringList local = makeFiles({"a.txt"});
    EXPECT_TRUE(dragAccepted(w()->filesList, local));
    EXPECT_FALSE(dragAccepted(w()->filesList, {QStringLiteral("https://example.org/a.txt")}));
    QMimeData text;
    text.setText(QStringLiteral("a.txt"));
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w()->filesList->viewport(), &event);
    EXPECT_FALSE(event.isAccepted());
    QMimeData mixed;
    // The web link comes first on purpose: localPaths has to pass over it and still return the
    // local file behind it.
    mixed.setUrls({QUrl(QStringLiteral("https://example.org/b.txt")), QUrl::fromLocalFile(local.first())});
    EXPECT_EQ(FileTableView::localPaths(&mixed), local);
}

namespace {

// One way of adding through the panel, with the title and the choices the panel should then offer.
// The title is a key for zvText, not the text shown. The action takes the controller as an
// argument because the cases are built outside any fixture, where no window exists yet.
struct AddByPanelCase {
    const char* what;
    std::function<void(ListActionsController&)> action;
    const char* title;
    bool files;
    bool folders;
};

class AddByPanel : public AppTest, public ::testing::WithParamInterface<AddByPanelCase> { };

} // namespace

// An empty panelAnswer stands for a cancelled panel, so the test can look at what the panel was
// asked to offer without loading anything. The "add files" case expects folders to be allowed as
// well, which depends on isIncludeSubFolders; the next test turns that option off and gets files
// only.
TEST_P(AddByPanel, AddByPanelUsesTheModeForWhatCanBeChosen)
{
    const AddByPanelCase& c = GetParam();
    makeFiles({"a.txt", "b.txt"});
    panelAnswer.clear(); // cancelled
    c.action(ctl->list());
    EXPECT_EQ(lastPanelTitle, zvText(c.title));
    EXPECT_EQ(lastPanelFiles, c.files);
    EXPECT_EQ(lastPanelFolders, c.folders);
    // A cancelled panel must not leave the window busy, or the busy rule would refuse every list
    // action after it.
    EXPECT_FALSE(ctl->runs().isExecuting());
}

INSTANTIATE_TEST_SUITE_P(
    , AddByPanel,
    ::testing::ValuesIn(std::vector<AddByPanelCase>{
        {"add files or folders", [](ListActionsController& l) { l.addFilesFolders(); }, "CHOOSEFILESORFOLDERSTITLE",
         true, true},
        {"add files", [](ListActionsController& l) { l.addFilesAction(); }, "CHOOSEFILESTITLE", true, true},
        {"add folder", [](ListActionsController& l) { l.addFolderAction(); }, "CHOOSEFOLDERSTITLE", false, true},
    }),
    [](const auto& info) { return zvtest::testName(info.param.what); });

// The first call only looks at what the panel offers with subfolders off. The second one answers
// with two paths and follows them into the list, the count label and the time taken.
TEST_F(AppTest, AddFilesWithoutSubfoldersChoosesFilesOnlyAndListsThem)
{
    const QStringList paths = makeFiles({"a.txt", "b.txt"});
    ctl->store().setValue(QStringLiteral("isIncludeSubFolders"), false);
    ctl->list().addFilesAction();
    EXPECT_FALSE(lastPanelFolders);
    panelAnswer = paths;
    ctl->list().addFilesAction();
    // The load may still be running when addFilesAction returns, so the list and the labels are
    // read only after the window is idle again.
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(listedNames(), (QStringList{"a.txt", "b.txt"}));
    EXPECT_EQ(w()->totalNosOfFiles->text(), zvText("TOTALFILESSELECTED").arg(2));
    EXPECT_FALSE(w()->lableDragAndDrop->isVisible());
    EXPECT_FALSE(ctl->runs().lastActionTimeTaken().isEmpty());
}

// Runs through 0, 1 and 2 items in both modes within one window. Only exactly 1 takes the
// singular; 0 reads "0 files" and "0 folders".
TEST_F(AppTest, TheCountLabelReadsInTheSingularForOneItem)
{
    struct Case {
        const char* what;
        bool folders;
        QStringList names;
        QString shown;
    };
    const std::vector<Case> cases = {
        {"no file", false, {}, QStringLiteral("0 files")},
        {"one file", false, {"a.txt"}, QStringLiteral("1 file")},
        {"two files", false, {"a.txt", "b.txt"}, QStringLiteral("2 files")},
        {"no folder", true, {}, QStringLiteral("0 folders")},
        {"one folder", true, {"one"}, QStringLiteral("1 folder")},
        {"two folders", true, {"one", "two"}, QStringLiteral("2 folders")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // emptyList clears without a question, so the cases can follow one another without an
        // answer scripted for the prompter.
        ctl->list().emptyList();
        w()->filesFoldersGroup->button(c.folders ? 1 : 0)->click();
        // This has to come after the click above: switching to folders turns isIncludeSubFolders
        // on, which would undo a value set earlier.
        ctl->store().setValue(QStringLiteral("isIncludeSubFolders"), false);
        QStringList paths;
        for (const QString& n : c.names) {
            const QString p = tmp.path() + QStringLiteral("/singular/") + n;
            if (c.folders)
                ASSERT_TRUE(QDir().mkpath(p));
            else
                ASSERT_TRUE(zvtest::writeFile(p, "x"));
            paths << p;
        }
        // With no names there is nothing to load, so the "0 files" and "0 folders" texts have to
        // come from emptying the list and switching the mode.
        if (!paths.isEmpty())
            addAndWait(paths);
        EXPECT_EQ(w()->totalNosOfFiles->text(), c.shown);
    }
}

namespace {

using ButtonParts = std::pair<QAbstractButton*, QAction*>;

// A button and the action it should follow. The pair is fetched through a function because the
// cases are built before there is a window to take the widgets from.
struct ButtonActionPair {
    const char* name;
    std::function<ButtonParts(MainWindow*)> parts;
    bool click; // the help button would open the help viewer
};

class ButtonFollowsAction : public AppTest, public ::testing::WithParamInterface<ButtonActionPair> { };

} // namespace

// Checks the link in both directions: the button takes its enabled state from the action, and a
// click on the button triggers the action. The state is forced by hand, so the result does not
// depend on whether the list holds files.
TEST_P(ButtonFollowsAction, EachButtonFollowsItsAction)
{
    const ButtonActionPair& p = GetParam();
    const auto [button, action] = p.parts(w());
    const bool was = action->isEnabled();
    QSignalSpy triggered(action, &QAction::triggered);
    action->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    // QAbstractButton::click() does nothing on a disabled button, so the spy must still be empty
    // here.
    button->click();
    EXPECT_EQ(triggered.size(), 0);
    action->setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
    if (p.click) {
        button->click();
        // Exactly one signal is expected: 0 would mean that the button is not connected, and 2
        // that it is connected twice.
        EXPECT_EQ(triggered.size(), 1);
    }
    // The state found at the start is put back, and the last check shows that the button follows
    // this change too.
    action->setEnabled(was);
    EXPECT_EQ(button->isEnabled(), was);
}

using ButtonParts = std::pair<QAbstractButton*, QAction*>;

INSTANTIATE_TEST_SUITE_P(, ButtonFollowsAction,
                         ::testing::ValuesIn(std::vector<ButtonActionPair>{
                             {"move up",
                              [](MainWindow* m) {
                                  return ButtonParts{m->moveUpButton, m->moveUpAction};
                              },
                              true},
                             {"move down",
                              [](MainWindow* m) {
                                  return ButtonParts{m->moveDownButton, m->moveDownAction};
                              },
                              true},
                             {"remove",
                              [](MainWindow* m) {
                                  return ButtonParts{m->removeSelectedFilesButton, m->removeAction};
                              },
                              true},
                             {"remove all",
                              [](MainWindow* m) {
                                  return ButtonParts{m->removeAllFilesButton, m->removeAllAction};
                              },
                              true},
                             {"preview",
                              [](MainWindow* m) {
                                  return ButtonParts{m->previewButton, m->previewAction};
                              },
                              true},
                             {"apply",
                              [](MainWindow* m) {
                                  return ButtonParts{m->applyButton, m->applyAction};
                              },
                              true},
                             {"cancel",
                              [](MainWindow* m) {
                                  return ButtonParts{m->cancelButton, m->cancelAction};
                              },
                              true},
                             {"tab help",
                              [](MainWindow* m) {
                                  return ButtonParts{m->tabHelpButton, m->tabHelpAction};
                              },
                              false},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.name); });

// Follows one list of four files down to empty through the ways of removing: the Remove action,
// the delete key and Clear. After each step the list is checked, and where it matters also the
// path lookup, the buttons and the questions asked.
TEST_F(AppTest, RemoveClearAndTheirControls)
{
    addAndWait(makeFiles({"a.txt", "b.txt", "c.txt", "d.txt"}));
    // Nothing selected: the move and remove controls are off, a bubble answers Remove.
    w()->filesList->clearSelection();
    EXPECT_FALSE(w()->moveUpButton->isEnabled());
    EXPECT_FALSE(w()->moveDownButton->isEnabled());
    EXPECT_FALSE(w()->removeSelectedFilesButton->isEnabled());
    EXPECT_TRUE(w()->removeAllFilesButton->isEnabled());
    // The action is called directly because its button is disabled at this point; it has to cope
    // with an empty selection by itself and leave all four files in place.
    ctl->list().RemoveFiles();
    EXPECT_EQ(ctl->list().shownBubbleText(), zvText("NOITEMSTOREMOVE"));
    EXPECT_EQ(listedNames().size(), 4);

    // In the first row only down is possible, and in row 3, the last of four, only up.
    w()->filesList->selectRow(0);
    EXPECT_FALSE(w()->moveUpButton->isEnabled());
    EXPECT_TRUE(w()->moveDownButton->isEnabled());
    w()->filesList->selectRow(3);
    EXPECT_TRUE(w()->moveUpButton->isEnabled());
    EXPECT_FALSE(w()->moveDownButton->isEnabled());
    ctl->list().RemoveFiles();
    EXPECT_EQ(listedNames(), (QStringList{"a.txt", "b.txt", "c.txt"}));
    // filesDic is keyed by full path and has to shrink together with the list. A path left behind
    // here would no longer match any listed file.
    EXPECT_EQ(ctl->session().filesDic.size(), 3);
    EXPECT_FALSE(ctl->session().filesDic.contains(tmp.path() + QStringLiteral("/d.txt")));

    // The delete key does what Remove does; on an empty list it does nothing.
    w()->filesList->selectRow(0);
    w()->filesList->setFocus();
    QTest::keyClick(w()->filesList, Qt::Key_Delete);
    EXPECT_EQ(listedNames(), (QStringList{"b.txt", "c.txt"}));

    // Clear asks with its fixed texts; "No" keeps the list.
    prompter->clear();
    // The prompter gives the scripted answers in place of a user; false stands for "No" and true
    // for "Yes".
    prompter->script({false});
    ctl->list().clearFilesFolders();
    ASSERT_EQ(prompter->shown().size(), 1);
    // The text is spelled out here and not fetched through zvText, so a change to the wording
    // makes this check fail.
    EXPECT_EQ(prompter->shown().first().message, QStringLiteral("Are you sure to remove all file(s)/folder(s)?"));
    EXPECT_EQ(listedNames().size(), 2);
    prompter->script({true});
    ctl->list().clearFilesFolders();
    EXPECT_TRUE(ctl->session().files.isEmpty());
    EXPECT_TRUE(ctl->session().filesDic.isEmpty());
    EXPECT_TRUE(ctl->runs().lastActionTimeTaken().isEmpty());
    EXPECT_FALSE(w()->removeAllFilesButton->isEnabled());
    EXPECT_FALSE(w()->previewButton->isEnabled());
    // isHidden() asks for the label's own setting and not whether it is on screen, so the check
    // also holds when the window itself is not showing.
    EXPECT_FALSE(w()->lableDragAndDrop->isHidden());
    // An empty list is cleared without asking.
    prompter->clear();
    ctl->list().clearFilesFolders();
    EXPECT_TRUE(prompter->shown().isEmpty());
    // The prompter was emptied above and has no new answers scripted, so an empty record shows
    // that neither Clear nor the delete key asked anything.
    QTest::keyClick(w()->filesList, Qt::Key_Delete);
    EXPECT_TRUE(prompter->shown().isEmpty());
}

// Moves the block c, d up to the top and back down to the end. At either edge a further move must
// leave the order alone and must not push the selected rows past each other.
TEST_F(AppTest, MoveKeepsABlockTogetherAndSelected)
{
    addAndWait(makeFiles({"a.txt", "b.txt", "c.txt", "d.txt"}));
    QHeaderView* header = w()->filesList->horizontalHeader();
    // A sort column is marked first so that the test can see the mark go away: once rows are moved
    // by hand, the list is no longer in the order of any column.
    header->setSortIndicator(FileTableModel::columnOf(QStringLiteral("fileLocation")), Qt::AscendingOrder);
    QItemSelectionModel* sel = w()->filesList->selectionModel();
    // The selection covers rows 2 and 3, c.txt and d.txt. The Rows flag widens it to whole rows,
    // which selectedRows() needs in order to report them.
    sel->select(QItemSelection(ctl->model()->index(2, 0), ctl->model()->index(3, 1)),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    w()->filesList->setFocus();
    QTest::keyClick(w()->filesList, Qt::Key_Up, Qt::ControlModifier);
    // The block moves by one place and b.txt drops below it: a b [c d] becomes a [c d] b, which
    // puts the selected rows at 1 and 2.
    EXPECT_EQ(listedNames(), (QStringList{"a.txt", "c.txt", "d.txt", "b.txt"}));
    QList<int> rows;
    for (const QModelIndex& i : sel->selectedRows())
        rows << i.row();
    // selectedRows() promises no order, so the rows are sorted before they are compared.
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (QList<int>{1, 2}));
    // Section -1 is how Qt says that no column carries the sort mark.
    EXPECT_EQ(header->sortIndicatorSection(), -1);
    ctl->list().moveUp();
    EXPECT_EQ(listedNames(), (QStringList{"c.txt", "d.txt", "a.txt", "b.txt"}));
    ctl->list().moveUp(); // already at the top: nothing moves
    EXPECT_EQ(listedNames(), (QStringList{"c.txt", "d.txt", "a.txt", "b.txt"}));
    // The selection has stayed with the block, so two steps down lead from [c d] a b through a [c
    // d] b to a b [c d].
    ctl->list().moveDown();
    ctl->list().moveDown();
    EXPECT_EQ(listedNames(), (QStringList{"a.txt", "b.txt", "c.txt", "d.txt"}));
    ctl->list().moveDown(); // the last selected item is in the last row
    EXPECT_EQ(listedNames(), (QStringList{"a.txt", "b.txt", "c.txt", "d.txt"}));
}

// There are two ways to change the tab. A change in the tab widget runs the switch, which drops
// the chosen rename list; a change in the option store only shows the other tab and keeps that
// file.
TEST_F(AppTest, TabSwitchAndWindowTitle)
{
    EXPECT_EQ(w()->windowTitle(), QStringLiteral("%1 - Profile [%2]").arg(Constants::getAppTitle(), zvText("DEFAULT")));
    addAndWait(makeFiles({"a.txt"}));
    ctl->store().setValue(QStringLiteral("renameFile"), QStringLiteral("/x/list.txt"));
    // Tab 9 renames from a list file. The switch clears renameFile, so Preview is off here
    // although the list holds a file.
    w()->actionTabs->setCurrentIndex(9);
    EXPECT_EQ(ctl->options().selectedTab, 9);
    EXPECT_TRUE(ctl->options().renameFile.isNull());
    EXPECT_FALSE(w()->previewButton->isEnabled());
    w()->actionTabs->setCurrentIndex(5);
    // Tab 5 needs no list file, so one listed item is enough for Preview. Apply stays off, as no
    // preview has been made in this test.
    EXPECT_TRUE(w()->previewButton->isEnabled());
    EXPECT_FALSE(w()->applyButton->isEnabled());
    // A loaded tab is shown without running the switch.
    ctl->store().setValue(QStringLiteral("renameFile"), QStringLiteral("/x/list.txt"));
    ctl->store().setValue(QStringLiteral("selectedTab"), 2);
    EXPECT_EQ(w()->actionTabs->currentIndex(), 2);
    // The path set just before the tab change is still there, which shows that the switch did not
    // run. A loaded profile would otherwise lose its rename list.
    EXPECT_EQ(ctl->options().renameFile, QStringLiteral("/x/list.txt"));
}

// A renaming method the engine has but the window does not show is a trap:
// every method gets its page, its handlers and its title, and a help page it
// names exists.
TEST_F(AppTest, EveryRenamingMethodHasItsTabPage)
{
    QTabWidget* tabs = w()->actionTabs;
    // The counts are compared with ASSERT because the loop uses each method's tab number as an
    // index into the tab widget.
    ASSERT_EQ(tabs->count(), int(RenameMethods::all().size()));
    for (const RenameMethod* method : RenameMethods::all()) {
        SCOPED_TRACE(method->tab());
        EXPECT_FALSE(tabs->tabText(method->tab()).isEmpty());
        auto* page = tabs->widget(method->tab())->findChild<OptionTabPage*>();
        ASSERT_NE(page, nullptr);
        EXPECT_NE(ctl->handlers().of<MethodHandlers>(method->tab()), nullptr);
        // "" opens the help at its start (the prefix and suffix tab has no page).
        const QString help = page->helpPage();
        EXPECT_TRUE(help.isEmpty() || QFile::exists(QStringLiteral(":/help/") + help)) << help.toStdString();
    }
    // tabs->count() is one past the last tab number, so this asks for a tab that does not exist
    // and expects an empty title.
    EXPECT_EQ(tabTitle(tabs->count()), QString());
}

// In a choice group one index and several flags describe the same choice, so every click has to
// set one flag and clear the others.
TEST_F(AppTest, ChoiceGroupsKeepTheirFlagsInStep)
{
    // The position in this list is the button id, so the order matters: button 3, for example,
    // must set isGeneralChangeExtension. An entry in the wrong place makes the loop below fail.
    const QStringList generalFlags
        = {"isGeneralConvertFilenameCase", "isGeneralConvertExtension", "isGeneralRemoveExtension",
           "isGeneralChangeExtension",     "isGeneralReverseFileName",  "isGeneralRemoveSpaces",
           "isGeneralSwapFromSeperator",   "isGeneralSwapFromPostion",  "isGeneralRemoveAfterString",
           "isGeneralRemoveFromString",    "isGeneralFilenameMask",     "isGeneralConvertWindowsCompatible"};
    auto* group = w()->findChild<QButtonGroup*>(QStringLiteral("generalOptionsIndexGroup"));
    ASSERT_NE(group, nullptr);
    for (int op = 0; op < 12; ++op) {
        group->button(op)->click();
        EXPECT_EQ(ctl->options().generalOptionIndex, op);
        // All twelve flags are read after each click, not just the new one, so a flag left over
        // from the previous choice is noticed.
        for (int f = 0; f < 12; ++f)
            EXPECT_EQ(ctl->store().flag(generalFlags[f]), f == op) << op << " " << f;
    }
    auto* insertAt = w()->findChild<QButtonGroup*>(QStringLiteral("insertDeleteInsertOptionIndexGroup"));
    insertAt->button(4)->click();
    EXPECT_EQ(ctl->options().insertDeleteInsertOptionIndex, 4);
    EXPECT_TRUE(ctl->options().isInsertDeleteInsertAtAfterText);
    EXPECT_FALSE(ctl->options().isInsertDeleteInsertAtBeginning);
    auto* dateSource = w()->findChild<QButtonGroup*>(QStringLiteral("dateTimeDateOptionIndexGroup"));
    // Button 2 is the custom date, the choice that makes the date field usable. Going back to
    // button 0 has to clear the flag again.
    dateSource->button(2)->click();
    EXPECT_TRUE(ctl->options().hasDateTimeCustomDate);
    EXPECT_TRUE(w()->findChild<QWidget*>(QStringLiteral("dateTimeCustomDateEdit"))->isEnabled());
    dateSource->button(0)->click();
    EXPECT_FALSE(ctl->options().hasDateTimeCustomDate);
}

// The switch to folders clears a filled list without a question, unlike Clear, which asks first.
TEST_F(AppTest, FilesFoldersSwitchEmptiesTheListWithoutAsking)
{
    addAndWait(makeFiles({"a.txt", "b.txt"}));
    ctl->store().setValue(QStringLiteral("isIncludeSubFolders"), false);
    prompter->clear();
    w()->filesFoldersGroup->button(1)->click();
    EXPECT_TRUE(ctl->session().files.isEmpty());
    EXPECT_TRUE(prompter->shown().isEmpty());
    EXPECT_TRUE(ctl->options().isFolders);
    // Subfolders were turned off above, so the switch to folders must have turned them on. The
    // check box is locked as well, so the user cannot turn them off in this mode.
    EXPECT_TRUE(ctl->options().isIncludeSubFolders);
    EXPECT_FALSE(w()->includeSubFoldersCheck->isEnabled());
    EXPECT_EQ(w()->totalNosOfFiles->text(), zvText("TOTALFOLDERSSELECTED").arg(0));
    ctl->store().setValue(QStringLiteral("isIncludeSubFolders"), false);
    w()->filesFoldersGroup->button(0)->click();
    EXPECT_TRUE(ctl->options().isFiles);
    EXPECT_FALSE(ctl->options().isIncludeSubFolders); // files mode leaves it as it was
}

// Several conditions decide together whether the occurrence controls are enabled: the removal
// mode, the type of removal, "all occurrences" and a running job. The test changes one at a time.
TEST_F(AppTest, OccurrenceControlsFollowTheRemovalMode)
{
    w()->actionTabs->setCurrentIndex(2);
    auto* field = w()->findChild<QWidget*>(QStringLiteral("replaceRemoveStartOnOccurrenceTextField"));
    auto* stepper = w()->findChild<QWidget*>(QStringLiteral("replaceRemoveOccuranceCountStepper"));
    ASSERT_TRUE(field && stepper);
    auto* mode = w()->findChild<QButtonGroup*>(QStringLiteral("removeReplaceIndexGroup"));
    auto* types = w()->findChild<QComboBox*>(QStringLiteral("replaceRemoveRemoveTypesPopup"));
    mode->button(2)->click();
    EXPECT_TRUE(ctl->options().isReplaceRemoveRemoveCharacters);
    EXPECT_FALSE(field->isEnabled()); // type 0: every character of a set
    types->setCurrentIndex(1);
    // setCurrentIndex() does not send activated(), which Qt keeps for a choice made by the user,
    // so the signal is sent by hand to reach the handler.
    emit types->activated(1);
    EXPECT_EQ(ctl->options().replaceRemoveRemoveType, 1);
    EXPECT_TRUE(field->isEnabled());
    EXPECT_TRUE(stepper->isEnabled());
    ctl->runs().setIsExecuting(true);
    EXPECT_FALSE(field->isEnabled());
    EXPECT_FALSE(stepper->isEnabled());
    ctl->runs().setIsExecuting(false);
    // When the run ends the field has to return to what the mode asks for, and that is enabled
    // here because the removal type is still 1.
    EXPECT_TRUE(field->isEnabled());
    mode->button(0)->click();
    // In mode 0 the "all occurrences" option decides: with every occurrence taken, there is none
    // to start from.
    ctl->store().setValue(QStringLiteral("isReplaceRemoveAllOccurrence"), true);
    EXPECT_FALSE(field->isEnabled());
    ctl->store().setValue(QStringLiteral("isReplaceRemoveAllOccurrence"), false);
    EXPECT_TRUE(field->isEnabled());
}

namespace {

// A mask, a start value for numbers and one for letters. Both start values are set in every case,
// so a check against the wrong one gives the wrong result.
struct PaddingMaskCase {
    QString mask;
    QString numericStart;
    QString alphaStart;
    bool alphabetic;
    bool shown;
};

class PaddingMask : public AppTest, public ::testing::WithParamInterface<PaddingMaskCase> { };

} // namespace

// The warning belongs to a mask that is not empty but shorter than the start value in use. "00"
// warns for "123", since 2 is less than 3, and "000" does not. With letters, "00" warns for "abc"
// although the numeric start is just "1".
TEST_P(PaddingMask, PaddingMaskWarning)
{
    const PaddingMaskCase& c = GetParam();
    QWidget* warning = w()->findChild<QWidget*>(QStringLiteral("paddingMaskWarningImage"));
    ASSERT_NE(warning, nullptr);
    auto* kind = w()->findChild<QButtonGroup*>(QStringLiteral("alphaNumericNumericAlphabeticIndexGroup"));
    kind->button(c.alphabetic ? 1 : 0)->click();
    ctl->store().setValue(QStringLiteral("alphaNumericPaddingMask"), c.mask);
    ctl->store().setValue(QStringLiteral("alphaNumericNumericStartWith"), c.numericStart);
    ctl->store().setValue(QStringLiteral("alphaNumericAlphabeticStartWith"), c.alphaStart);
    EXPECT_EQ(!warning->isHidden(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(, PaddingMask,
                         ::testing::ValuesIn(std::vector<PaddingMaskCase>{
                             {"00", "123", "a", false, true},
                             {"", "123", "a", false, false},
                             {"000", "123", "a", false, false},
                             {"00", "1", "abc", true, true},
                             {"00", "123", "ab", true, false},
                         }),
                         [](const auto& info) {
                             // The name is built from the fields that tell the cases apart, for
                             // example "mask 00 letters from abc". It has to stay unique, because
                             // GoogleTest does not accept two cases with the same name in one
                             // suite.
                             const PaddingMaskCase& c = info.param;
                             return zvtest::testName(
                                 QStringLiteral("mask %1 %2 from %3")
                                     .arg(c.mask.isEmpty() ? QStringLiteral("none") : c.mask,
                                          c.alphabetic ? QStringLiteral("letters") : QStringLiteral("numbers"),
                                          c.alphabetic ? c.alphaStart : c.numericStart));
                         });

// Each option must be either bound to a control or listed as derived, and not both. A new option
// therefore fails this test until it gets a control or is added to the list below.
TEST_F(AppTest, EveryOptionHasAControl)
{
    // Options set by a choice group's handler, not by a control of their own.
    const QSet<QString> derived = {"isFiles",
                                   "isFolders",
                                   "isAlphaNumericIncrement",
                                   "isAlphaNumericDecrement",
                                   "isAlphaNumericNumeric",
                                   "isAlphaNumericAlphabetic",
                                   "isInsertDeleteInsert",
                                   "isInsertDeleteDelete",
                                   "isInsertDeleteInsertAtBeginning",
                                   "isInsertDeleteInsertAtEnd",
                                   "isInsertDeleteInsertAtPosition",
                                   "isInsertDeleteInsertAtBeforeText",
                                   "isInsertDeleteInsertAtAfterText",
                                   "isReplaceRemoveReplace",
                                   "isReplaceRemoveRemove",
                                   "isReplaceRemoveRemoveCharacters",
                                   "isPrefixSuffixString",
                                   "isPrefixSuffixDate",
                                   "hasDateTimeCustomDate",
                                   "isDateTimeAtBeginning",
                                   "isDateTimeAtEnd",
                                   "isDateTimeAtPosition",
                                   "isDateTimeAtBeforeText",
                                   "isDateTimeAtAfterText",
                                   "generalOptionIndex",
                                   "isGeneralConvertFilenameCase",
                                   "isGeneralConvertExtension",
                                   "isGeneralRemoveExtension",
                                   "isGeneralChangeExtension",
                                   "isGeneralReverseFileName",
                                   "isGeneralRemoveSpaces",
                                   "isGeneralSwapFromSeperator",
                                   "isGeneralSwapFromPostion",
                                   "isGeneralRemoveAfterString",
                                   "isGeneralRemoveFromString",
                                   "isGeneralConvertWindowsCompatible",
                                   "isGeneralFilenameMask",
                                   "isPathComponentsAtBeginning",
                                   "isPathComponentsAtEnd",
                                   "isPathComponentsAtPosition",
                                   "isPathComponentsAtBeforeText",
                                   "isPathComponentsAtAfterText",
                                   "selectedTab"};
    QSet<QString> bound;
    // A control names its option in the zvOptionKey property. The search covers all objects in the
    // window, and those without the property give an empty key and are passed over.
    for (QObject* o : w()->findChildren<QObject*>()) {
        const QString key = o->property("zvOptionKey").toString();
        if (!key.isEmpty())
            bound.insert(key);
    }
    for (const OptionInfo& info : RenameOptions::allOptions()) {
        EXPECT_TRUE(bound.contains(info.key) || derived.contains(info.key)) << info.key.toStdString();
        EXPECT_FALSE(bound.contains(info.key) && derived.contains(info.key)) << info.key.toStdString();
    }
}

TEST_F(AppTest, ColumnMenuAndFixedColumns)
{
    FileTableView* table = w()->filesList;
    // The menu is brought up to date before its items are read.
    table->menuNeedsUpdate();
    const QList<QAction*> items = table->headerContextMenu()->actions();
    // The menu offers only the columns that can be hidden, so the fixed ones are missing from it.
    // Each item carries its column number as data, which the search below relies on.
    ASSERT_EQ(items.size(), FileTableModel::columns().size() - FileTableModel::FixedColumns);
    for (QAction* a : items)
        EXPECT_GE(a->data().toInt(), FileTableModel::FixedColumns);
    QHeaderView* header = table->horizontalHeader();
    const int location = FileTableModel::columnOf(QStringLiteral("fileLocation"));
    QAction* locationItem = nullptr;
    for (QAction* a : items)
        if (a->data().toInt() == location)
            locationItem = a;
    ASSERT_NE(locationItem, nullptr);
    EXPECT_TRUE(locationItem->isChecked());
    locationItem->trigger();
    EXPECT_TRUE(header->isSectionHidden(location));
    table->setColumnShown(1, false); // the fixed columns stay
    EXPECT_FALSE(header->isSectionHidden(1));
    // Nothing moves into the first three places, and they do not move.
    const int ext = FileTableModel::columnOf(QStringLiteral("fileExtension"));
    // moveSection() works with places on screen and not with column numbers, so the column is
    // first looked up with visualIndex(). Place 1 lies among the fixed columns, and the header has
    // to push the column back out.
    header->moveSection(header->visualIndex(ext), 1);
    EXPECT_GE(header->visualIndex(ext), FileTableModel::FixedColumns);
    header->moveSection(0, 5);
    EXPECT_EQ(header->visualIndex(0), 0);
    const int kind = FileTableModel::columnOf(QStringLiteral("fileType"));
    // FixedColumns is also the first place after the fixed columns, so this move is allowed and
    // has to stay. It shows that the rule does not block moves in general.
    header->moveSection(header->visualIndex(kind), FileTableModel::FixedColumns);
    EXPECT_EQ(header->visualIndex(kind), FileTableModel::FixedColumns);
}

TEST_F(AppTest, MenuTitlesAndAboutItem)
{
    QMenu* first = w()->menuBar()->actions().first()->menu();
    QMenu* last = w()->menuBar()->actions().last()->menu();
    EXPECT_TRUE(first->actions().last()->text().endsWith(Constants::getAppTitle()));
    EXPECT_TRUE(last->actions().first()->text().startsWith(Constants::getAppTitle()));
    // One "ABOUT" item, at the front, also when start-up runs again.
    ctl->awakeFromNib();
    int abouts = 0;
    for (QAction* a : w()->toolbar->actions())
        abouts += a->objectName() == u"ABOUT" ? 1 : 0;
    EXPECT_EQ(abouts, 1);
    EXPECT_EQ(w()->toolbar->actions().first()->objectName(), QStringLiteral("ABOUT"));
    EXPECT_EQ(w()->toolbar->actions().first()->toolTip(), QStringLiteral("About ") + Constants::getAppTitle());
}

// Sets options in different ways, through the store, by a tab click and by typing, then quits and
// starts again to see what comes back.
TEST_F(AppTest, QuitStoresTheStateAndTheNextLaunchRestoresIt)
{
    // First run: the live-preview keys are written.
    {
        QSettings s;
        EXPECT_TRUE(s.value(QStringLiteral("LIVEPREVIEW")).toBool());
        EXPECT_FALSE(s.value(QStringLiteral("LIVEPREVIEWALLFILES")).toBool());
        // The limit is compared as text, so the check holds whether the settings store gives it
        // back as a number or as a string.
        EXPECT_EQ(s.value(QStringLiteral("LIVEPREVIEWFILESLIMIT")).toString(), QStringLiteral("2500"));
    }
    ctl->store().setValue(QStringLiteral("selectedTab"), 5);
    ctl->store().setValue(QStringLiteral("generalChangeExtension"), QStringLiteral("jpeg"));
    auto* field = w()->findChild<QLineEdit*>(QStringLiteral("alphaNumericSeperatorField"));
    ASSERT_NE(field, nullptr);
    ctl->store().setValue(QStringLiteral("isAlphaNumericSeperator"), true);
    // This replaces the 5 set above, so the next launch has to open tab 0, the last one shown.
    w()->actionTabs->setCurrentIndex(0);
    w()->activateWindow();
    field->setFocus();
    // The text is typed without Enter and the field keeps the focus, so quitting has to take over
    // an edit that is still open.
    QTest::keyClicks(field, "-");
    restart();
    EXPECT_EQ(ctl->options().generalChangeExtension, QStringLiteral("jpeg"));
    EXPECT_EQ(ctl->options().alphaNumericSeperator, QStringLiteral("-"));
    EXPECT_EQ(ctl->options().selectedTab, 0);
    EXPECT_EQ(w()->findChild<QLineEdit*>(QStringLiteral("generalChangeExtensionField"))->text(),
              QStringLiteral("jpeg"));
    UserDefaults defaults;
    RuleChain chain;
    // The result says that a stored chain was read, and the next line that it holds no rules. An
    // empty chain is thus told apart from one that could not be read.
    EXPECT_EQ(defaults.lastRule(&chain), UserDefaults::ChainState::Read);
    EXPECT_TRUE(chain.isEmpty());
}

TEST_F(AppTest, AnUnreadableLastRuleIsDropped)
{
    {
        QSettings s;
        s.setValue(QStringLiteral("LASTRULE"), QByteArray("not an archive"));
        // The value is written out before the controller is started again, so the new launch finds
        // it.
        s.sync();
    }
    ctl.reset();
    start();
    EXPECT_TRUE(ctl->rules().isEmpty());
    // The unreadable value is also removed from the settings, so the next launch does not run into
    // it again.
    EXPECT_FALSE(QSettings().contains(QStringLiteral("LASTRULE")));
}

// The profile file says "png" and the stored defaults say "gif", so the value found after the
// launch shows which of the two was used.
TEST_F(AppTest, TheLastProfileIsRestoredAtLaunch)
{
    RenameOptions o;
    o.resetToDefaults();
    o.generalChangeExtension = QStringLiteral("png");
    const QString profile = tmp.path() + QStringLiteral("/web.zvprofile");
    // The profile has to be on disk before the launch, because the settings hold only its path.
    ASSERT_TRUE(ProfileFile::write(profile, SettingsDictionary::getCurrentSettings(o), nullptr));
    {
        UserDefaults defaults;
        defaults.setLastProfile(profile);
        RenameOptions other;
        other.generalChangeExtension = QStringLiteral("gif");
        defaults.setDefaults(SettingsDictionary::getCurrentSettings(other));
        defaults.sync();
    }
    // The old controller is destroyed before the new one starts, which makes this a second launch
    // that reads what was stored above.
    ctl.reset();
    start();
    EXPECT_EQ(ctl->options().generalChangeExtension, QStringLiteral("png")); // "DEFAULTS" is not applied
    EXPECT_EQ(ctl->currProfileFile(), profile);
    // The title shows only the file name of the profile, while currProfileFile() keeps the full
    // path.
    EXPECT_EQ(w()->windowTitle(), QStringLiteral("%1 - Profile [web.zvprofile]").arg(Constants::getAppTitle()));
}

TEST_F(AppTest, EachTabOpensItsHelpPage)
{
    HelpViewer::install();
    // The position in this list is the tab number. Tab 3 has no page of its own and opens
    // index.html.
    const QStringList pages = {"Alphabetic-numerical-sequence-renaming.html",
                               "Insert-Delete.html",
                               "Replace-Remove.html",
                               "index.html",
                               "Date-time.html",
                               "General_Tab.html",
                               "Mp3-renaming.html",
                               "Photo-renaming.html",
                               "Path-component-renaming.html",
                               "Rename-from-list.html"};
    for (int tab = 0; tab < 10; ++tab) {
        w()->actionTabs->setCurrentIndex(tab);
        ctl->showTabHelp();
        EXPECT_EQ(HelpViewer::instance()->currentPage(), pages[tab]) << tab;
    }
    for (const char* page : {"LivePreview.html", "Undo.html", "Export.html", "Preferences.html"})
        EXPECT_TRUE(HelpViewer::pageExists(QString::fromLatin1(page))) << page;
    // A name that leads out of the help folder does not count as a page.
    EXPECT_FALSE(HelpViewer::pageExists(QStringLiteral("../strings/app.json")));
    // The page shown before this call belongs to tab 9, so finding index.html afterwards shows
    // that a missing page sends the viewer back to the start and does not leave the old page open.
    EXPECT_EQ(HelpViewer::instance()->showPage(QStringLiteral("Missing.html")), -43);
    EXPECT_EQ(HelpViewer::instance()->currentPage(), QStringLiteral("index.html"));
    // The viewer is reached through one shared instance and not through this test's window, so it
    // is closed here and does not stay open for the tests that follow.
    HelpViewer::instance()->close();
}
