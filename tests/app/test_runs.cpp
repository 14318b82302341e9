// Background runs and the live preview: busy before the worker starts, the
// options copied for the run, the frozen table, the time taken, quitting
// during a run, and the live-preview trigger with its settings.
#include "AppTestFixture.h"
#include "TestNames.h"

#include "app/sheets/LivePreviewSheet.h"
#include "app/table/FileTableModel.h"
#include "app/tabs/OptionStore.h"
#include "engine/Constants.h"
#include "engine/options/SettingsDictionary.h"
#include "engine/preview/StatusText.h"
#include "engine/undo/UndoLogs.h"
#include "platform/Strings.h"
#include "rules/ProfileSession.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QToolBar>

namespace {

struct TimeTakenCase {
    double seconds;
    int shown;
};

class TimeTaken : public ::testing::TestWithParam<TimeTakenCase> { };

} // namespace

TEST_P(TimeTaken, WholeSecondsCutTowardZero)
{
    const TimeTakenCase& c = GetParam();
    EXPECT_EQ(RunController::timeTakenText(QStringLiteral("Preview"), c.seconds),
              zvText("TIMETAKEN").arg(QStringLiteral("Preview")).arg(c.shown));
}

INSTANTIATE_TEST_SUITE_P(
    , TimeTaken,
    ::testing::ValuesIn(std::vector<TimeTakenCase>{{0.9, 0}, {61.7, 61}, {0, 0}, {-0.5, 0}, {1e12, 2147483647}}),
    [](const auto& info) { return zvtest::testName(QStringLiteral("%1 seconds").arg(info.param.seconds)); });

TEST_F(AppTest, BusyIsSetBeforeTheWorkerSoASecondClickStartsNothing)
{
    QStringList names;
    for (int i = 0; i < 300; ++i)
        names << QStringLiteral("f%1.txt").arg(i);
    addAndWait(makeFiles(names));
    ctl->store().setValue(QStringLiteral("selectedTab"), 1);
    ctl->store().setValue(QStringLiteral("insertDeleteInsert"), QStringLiteral("old_"));
    QSignalSpy finished(&ctl->runs(), &RunController::runFinished);
    ctl->renameActions().actionPreview();
    // Busy at once, on this thread: the list is frozen and a second click is refused.
    EXPECT_TRUE(ctl->runs().isExecuting());
    EXPECT_TRUE(ctl->model()->isFrozen());
    ctl->renameActions().actionPreview();
    // The run works on a copy of the options: what is typed now is for the next run.
    ctl->store().setValue(QStringLiteral("insertDeleteInsert"), QStringLiteral("new_"));
    ASSERT_TRUE(waitForIdle());
    QTest::qWait(50);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(ctl->model()->isFrozen());
    for (const auto& f : ctl->session().files)
        EXPECT_TRUE(f->newFilename().startsWith(QStringLiteral("old_"))) << f->newFilename().toStdString();
    EXPECT_TRUE(w()->applyButton->isEnabled());
    EXPECT_TRUE(ctl->runs().lastActionTimeTaken().startsWith(zvText("TIMETAKEN").arg(zvText("PREVIEWTIME")).left(4)));
    // The end of the run starts no live preview: the statuses stay.
    EXPECT_FALSE(ctl->livePreview().isPending());
}

TEST_F(AppTest, ATabSwitchDuringAPreviewLeavesTheRunItsListAndDropsItsNames)
{
    QStringList names;
    for (int i = 0; i < 400; ++i)
        names << QStringLiteral("t%1.txt").arg(i);
    addAndWait(makeFiles(names));
    ctl->store().setValue(QStringLiteral("selectedTab"), 1);
    ctl->store().setValue(QStringLiteral("insertDeleteInsert"), QStringLiteral("x_"));
    ctl->renameActions().actionPreview();
    ASSERT_TRUE(ctl->runs().isExecuting());
    // The worker is writing the names and the pending flag meanwhile.
    w()->actionTabs->setCurrentIndex(2);
    ASSERT_TRUE(waitForIdle());
    // The names were made for the other tab: nothing is offered for renaming.
    EXPECT_FALSE(ctl->session().isHasFilesForRenaming);
    EXPECT_FALSE(w()->applyButton->isEnabled());
    EXPECT_TRUE(w()->previewButton->isEnabled());
}

TEST_F(AppTest, CancelWhileIdleDoesNotCancelTheNextRun)
{
    const QStringList paths = makeFiles({"a.txt", "b.txt", "c.txt"});
    ctl->runs().cancelProcess();
    addAndWait(paths);
    EXPECT_EQ(listedNames().size(), 3);
    EXPECT_FALSE(ctl->runs().isCancelProcess());
}

TEST_F(AppTest, AFailedCheckFocusesTheFieldAndStartsNoRun)
{
    addAndWait(makeFiles({"a.txt"}));
    w()->activateWindow();
    w()->actionTabs->setCurrentIndex(5);
    w()->findChild<QButtonGroup*>(QStringLiteral("generalOptionsIndexGroup"))->button(8)->click();
    prompter->clear();
    QSignalSpy finished(&ctl->runs(), &RunController::runFinished);
    ctl->renameActions().actionPreview();
    EXPECT_FALSE(ctl->runs().isExecuting());
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_EQ(prompter->shown().first().title, zvText("GENERALINVALIDINPUT"));
    EXPECT_EQ(prompter->shown().first().message, zvText("ENTERVALIDVALUE"));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->objectName(), QStringLiteral("generalRemoveAfterStringField"));
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(AppTest, ThePreviewBubbleAnswersAnEmptyList)
{
    ctl->renameActions().actionPreview();
    EXPECT_EQ(ctl->list().shownBubbleText(), zvText("NOITEMSTOPREVIEW"));
    EXPECT_FALSE(ctl->runs().isExecuting());
    ctl->renameActions().showExport();
    EXPECT_EQ(ctl->renameActions().exportSheet(), nullptr);
}

TEST_F(AppTest, QuittingDuringAnApplyWaitsForItsLog)
{
    QStringList names;
    for (int i = 0; i < 1500; ++i)
        names << QStringLiteral("q%1.txt").arg(i, 4, 10, QLatin1Char('0'));
    addAndWait(makeFiles(names));
    ctl->store().setValue(QStringLiteral("selectedTab"), 1);
    ctl->store().setValue(QStringLiteral("insertDeleteInsert"), QStringLiteral("z_"));
    ctl->renameActions().actionPreview();
    ASSERT_TRUE(waitForIdle());
    prompter->setDefaultAnswer(true);
    ctl->renameActions().actionApply();
    ASSERT_TRUE(ctl->runs().isExecuting());
    ctl->applicationShouldTerminate();
    EXPECT_FALSE(ctl->runs().isExecuting());
    // Whatever the run had renamed is in a log on disk, and undo restores it all.
    const QList<LogFileRow> logs = UndoLogs::loadUserLogFiles(ctl->preferences().defaultLogFolderPath);
    ASSERT_EQ(logs.size(), 1);
    UndoLogs::undoRenaming(logs.first().path);
    EXPECT_EQ(diskNames(), [&] {
        QStringList sorted = names;
        sorted.sort();
        return sorted;
    }());
}

TEST_F(AppTest, LivePreviewStartsOnlyWhenItShould)
{
    ctl->store().setValue(QStringLiteral("selectedTab"), 1);
    // An empty list: no timer.
    ctl->store().setValue(QStringLiteral("insertDeleteInsert"), QStringLiteral("x"));
    EXPECT_FALSE(ctl->livePreview().isPending());
    addAndWait(makeFiles({"a.txt", "b.txt", "c.txt"}));
    // A burst of typing gives one pass, after the last key.
    QSignalSpy passes(ctl.get(), &ZorvaneAppController::livePreviewDone);
    w()->activateWindow();
    w()->actionTabs->setCurrentIndex(1);
    auto* field = w()->findChild<QLineEdit*>(QStringLiteral("insertDeleteInsertField"));
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "abcde");
    EXPECT_TRUE(ctl->livePreview().isPending());
    ASSERT_TRUE(QTest::qWaitFor([&] { return passes.count() >= 1; }, 10000));
    QTest::qWait(600);
    EXPECT_EQ(passes.count(), 1);
    EXPECT_EQ(newNames(), (QStringList{"abcdea.txt", "abcdeb.txt", "abcdec.txt"}));
    EXPECT_TRUE(w()->applyButton->isEnabled());
    // Keys outside the pulse list, and a loading, start nothing.
    ctl->store().setValue(QStringLiteral("prefixSuffixPrefix"), QStringLiteral("p"));
    EXPECT_FALSE(ctl->livePreview().isPending());
    RenameSettings settings = SettingsDictionary::getCurrentSettings(ctl->options());
    settings.insert(QStringLiteral("insertDeleteInsert"), QStringLiteral("loaded_"));
    settings.insert(QStringLiteral("alphaNumericSeperator"), QStringLiteral("-"));
    const QString profile = tmp.path() + QStringLiteral("/holiday.zvprofile");
    ASSERT_TRUE(ProfileFile::write(profile, settings, nullptr));
    ASSERT_TRUE(ctl->profiles().setCurrentSettings(profile));
    ctl->updateWindowTitle(); // as the profile's window action does
    EXPECT_FALSE(ctl->livePreview().isPending());
    EXPECT_EQ(field->text(), QStringLiteral("loaded_"));
    EXPECT_EQ(w()->windowTitle(), QStringLiteral("%1 - Profile [holiday.zvprofile]").arg(Constants::getAppTitle()));
    // The path-components index pulses by itself.
    ctl->store().setValue(QStringLiteral("pathComponentsOptionsIndex"), 1);
    EXPECT_TRUE(ctl->livePreview().isPending());
}

TEST_F(AppTest, LivePreviewLimitLeavesTheRestWithoutANewName)
{
    addAndWait(makeFiles({"a.txt", "b.txt", "c.txt"}));
    ctl->store().setValue(QStringLiteral("selectedTab"), 1);
    // The sheet: limit 2.
    ctl->livePreview().toggle(); // on -> off
    ctl->livePreview().toggle(); // off -> sheet
    LivePreviewSheet* sheet = ctl->livePreview().sheet();
    ASSERT_TRUE(sheet->isVisible());
    sheet->limitField()->setText(QStringLiteral("2"));
    sheet->filesLimitOptions()->button(0)->click();
    QSignalSpy passes(ctl.get(), &ZorvaneAppController::livePreviewDone);
    ctl->store().setValue(QStringLiteral("insertDeleteInsert"), QStringLiteral("n_"));
    emit sheet->applyLivePreview();
    ASSERT_TRUE(QTest::qWaitFor([&] { return passes.count() >= 1; }, 10000));
    EXPECT_EQ(newNames(), (QStringList{"n_a.txt", "n_b.txt", StatusText::NoNewName}));
    EXPECT_EQ(QSettings().value(QStringLiteral("LIVEPREVIEWFILESLIMIT")).toString(), QStringLiteral("2"));
    EXPECT_FALSE(sheet->isVisible());
}

TEST_F(AppTest, LivePreviewToolbarItemAndSheetCancel)
{
    EXPECT_TRUE(ctl->livePreview().isEnabled());
    ctl->livePreview().toggle();
    EXPECT_FALSE(ctl->livePreview().isEnabled());
    EXPECT_FALSE(QSettings().value(QStringLiteral("LIVEPREVIEW")).toBool());
    EXPECT_FALSE(ctl->livePreview().sheet()->isVisible());
    // Off: option changes start nothing.
    addAndWait(makeFiles({"a.txt"}));
    ctl->store().setValue(QStringLiteral("insertDeleteInsert"), QStringLiteral("y"));
    EXPECT_FALSE(ctl->livePreview().isPending());
    // Again: the sheet. All files chosen, then Cancel: the stored choice stands.
    ctl->livePreview().toggle();
    LivePreviewSheet* sheet = ctl->livePreview().sheet();
    ASSERT_TRUE(sheet->isVisible());
    sheet->filesLimitOptions()->button(1)->click();
    EXPECT_TRUE(ctl->livePreview().isAllFiles());
    emit sheet->closeLivePreview();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(ctl->livePreview().isAllFiles());
    EXPECT_FALSE(ctl->livePreview().isEnabled());
    // The next launch reads the stored settings back.
    restart();
    EXPECT_FALSE(ctl->livePreview().isEnabled());
}

namespace {

struct BlockedControlCase {
    const char* name;
    QAction* MainWindow::*action;
};

class ControlsDuringARun : public AppTest, public ::testing::WithParamInterface<BlockedControlCase> { };

} // namespace

// What a run refuses does not look enabled while it works, on the toolbar and
// in the menus, and comes back with the run's end.
TEST_P(ControlsDuringARun, WhatTheRunRefusesIsDisabledUntilItEnds)
{
    QAction* action = w()->*GetParam().action;
    addAndWait(makeFiles({"a.txt", "b.txt"}));
    w()->show();
    ctl->list().selectRows({0});
    ctl->store().setValue(OptionKey::selectedTab, int(TabInsertDelete));
    ctl->store().setValue(OptionKey::insertDeleteInsert, QStringLiteral("x_"));
    ctl->renameActions().actionPreview();
    ASSERT_TRUE(ctl->runs().isExecuting());
    EXPECT_FALSE(action->isEnabled());
    if (QWidget* button = w()->toolbar->widgetForAction(action)) {
        EXPECT_FALSE(button->isEnabled());
    }
    // A switch of tab meanwhile enables nothing either.
    w()->actionTabs->setCurrentIndex(TabGeneral);
    EXPECT_FALSE(action->isEnabled());
    ASSERT_TRUE(waitForIdle());
    ctl->list().selectRows({0});
    EXPECT_TRUE(action->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(, ControlsDuringARun,
                         ::testing::ValuesIn(std::vector<BlockedControlCase>{
                             {"Preview", &MainWindow::previewAction},
                             {"Export", &MainWindow::exportToolbarItem},
                             {"Remove", &MainWindow::removeAction},
                             {"RemoveAll", &MainWindow::removeAllAction},
                             {"AddFiles", &MainWindow::addFilesAction},
                             {"Undo", &MainWindow::undoAction},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });
