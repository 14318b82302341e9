// The keyboard always reaches the window in front: an alert after a file
// chooser opened from a sheet takes Return, and the sheet takes Escape after
// it; Tab moves between controls, not cells; Return does the default action
// of a sheet's field; the help window closes from the keyboard.
#include "AppTestFixture.h"

#include "app/FilePanels.h"
#include "app/ProfileCommands.h"
#include "app/TabHandlers.h"
#include "app/sheets/ExtensionsEditorController.h"
#include "app/sheets/PreferencesSheetController.h"
#include "app/sheets/ProfileSheetController.h"
#include "app/shell/HelpViewer.h"
#include "app/shell/MessageBoxPrompter.h"
#include "app/table/FileTableView.h"
#include "app/tabs/OptionStore.h"
#include "rules/AppFolder.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>

namespace {

// A key as the keyboard gives it: to the window that has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWindow* focus = QGuiApplication::focusWindow();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key, modifiers);
}

QWidget* visibleTopLevel(const std::function<bool(QWidget*)>& is)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && is(w))
            return w;
    }
    return nullptr;
}

} // namespace

// A sheet saves through a real file chooser, then says so in an alert: Return
// closes the alert and Escape then the sheet, each sent where the keyboard is.
TEST(Keyboard, AnAlertAfterAFileChooserOfASheetTakesTheKeys)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FilePanels::rememberFolder(folder.path());
    QWidget mainWindow;
    mainWindow.resize(400, 300);
    mainWindow.show();
    QApplication::setActiveWindow(&mainWindow);
    MessageBoxPrompter prompter(&mainWindow);
    const FilePanels panels = FilePanels::dialogs();

    QDialog sheet(&mainWindow);
    sheet.setWindowModality(Qt::WindowModal);
    auto* exportButton = new QPushButton(QStringLiteral("Export..."), &sheet);
    auto* layout = new QVBoxLayout(&sheet);
    layout->addWidget(exportButton);
    QString saved;
    QObject::connect(exportButton, &QPushButton::clicked, &sheet, [&] {
        saved = panels.saveFile(&sheet, QStringLiteral("Export"), QStringLiteral("export.txt"), QString());
        prompter.alert(QStringLiteral("Export"), QStringLiteral("The list was exported."),
                       Prompter::Style::Informational);
    });
    sheet.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet.isVisible(); }, 2000));

    bool chooserAnswered = false;
    bool alertShown = false;
    bool alertInFrontOfTheSheet = false;
    bool alertClosedByReturn = false;
    QTimer keys;
    QObject::connect(&keys, &QTimer::timeout, [&] {
        if (!chooserAnswered) {
            auto* chooser = qobject_cast<QFileDialog*>(
                visibleTopLevel([](QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; }));
            if (chooser) {
                // Typed and confirmed from the keyboard.
                if (auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    name->setText(QStringLiteral("list.txt"));
                QMetaObject::invokeMethod(chooser, "accept");
                chooserAnswered = !chooser->isVisible();
            }
            return;
        }
        auto* alert = qobject_cast<QMessageBox*>(
            visibleTopLevel([](QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; }));
        if (alert && !alertShown) {
            alertShown = true;
            alertInFrontOfTheSheet = alert->parentWidget() == &sheet;
            press(Qt::Key_Return);
            alertClosedByReturn = !alert->isVisible();
            if (!alertClosedByReturn)
                alert->done(0); // so that the test goes on
        }
    });
    keys.start(20);
    QTest::mouseClick(exportButton, Qt::LeftButton);
    keys.stop();

    EXPECT_TRUE(chooserAnswered);
    EXPECT_EQ(QFileInfo(saved).fileName(), QStringLiteral("list.txt"));
    ASSERT_TRUE(alertShown);
    EXPECT_TRUE(alertInFrontOfTheSheet);
    EXPECT_TRUE(alertClosedByReturn);
    // The sheet has the keyboard again.
    ASSERT_TRUE(sheet.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == sheet.windowHandle(); }, 2000));
    press(Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    FilePanels::rememberFolder(QString());
}

namespace {

struct TableKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool leavesTheTable;
    int row; // the current cell's row afterwards
};

class TableKeys : public AppTest, public ::testing::WithParamInterface<TableKeyCase> { };

} // namespace

// Tab and Shift+Tab move between the window's controls; the arrow keys between cells.
TEST_P(TableKeys, TabLeavesTheTableArrowsMoveInIt)
{
    const TableKeyCase& c = GetParam();
    addAndWait(makeFiles({"a.txt", "b.txt", "c.txt"}));
    w()->show();
    QApplication::setActiveWindow(w());
    FileTableView* table = w()->filesList;
    table->setFocus();
    table->setCurrentIndex(table->model()->index(0, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->hasFocus(); }, 2000));
    press(c.key, c.modifiers);
    EXPECT_EQ(!table->hasFocus(), c.leavesTheTable);
    EXPECT_EQ(table->currentIndex().row(), c.row);
}

INSTANTIATE_TEST_SUITE_P(, TableKeys,
                         ::testing::ValuesIn(std::vector<TableKeyCase>{
                             {"Tab", Qt::Key_Tab, Qt::NoModifier, true, 0},
                             {"ShiftTab", Qt::Key_Backtab, Qt::ShiftModifier, true, 0},
                             {"Down", Qt::Key_Down, Qt::NoModifier, false, 1},
                             {"Right", Qt::Key_Right, Qt::NoModifier, false, 0},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// Return in the profile sheet's name field saves under that name.
TEST_F(AppTest, ReturnInTheProfileNameFieldSaves)
{
    QDir(AppFolder::path() + QStringLiteral("/Profiles")).removeRecursively();
    QDir().mkpath(AppFolder::path() + QStringLiteral("/Profiles"));
    w()->show();
    ctl->profileCommands()->showProfiles();
    ProfileSheetController* sheet = ctl->profileCommands()->profileSheet();
    ASSERT_NE(sheet, nullptr);
    auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("newProfileNameTextField"));
    ASSERT_NE(name, nullptr);
    QApplication::setActiveWindow(sheet);
    name->setFocus();
    QTest::keyClicks(name, "holiday");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(QFile::exists(AppFolder::path() + QStringLiteral("/Profiles/holiday.zvprofile")));
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(sheet->newProfileName().isEmpty());
}

// Return in the extension editor applies its list.
TEST_F(AppTest, ReturnInTheExtensionEditorApplies)
{
    w()->show();
    ctl->store().setValue(QStringLiteral("photoExtensions"),
                          QStringList{QStringLiteral(".JPG"), QStringLiteral(".GIF")});
    photoHandlers().extensionEditor();
    ExtensionsEditorController* editor = photoHandlers().extensionsEditor();
    ASSERT_NE(editor, nullptr);
    editor->selectRow(1);
    editor->removeButton()->click();
    QApplication::setActiveWindow(editor);
    editor->ruleTableView()->setFocus();
    QTest::keyClick(editor->ruleTableView(), Qt::Key_Return);
    EXPECT_EQ(ctl->options().photoExtensions, QStringList{QStringLiteral(".JPG")});
    EXPECT_FALSE(editor->isVisible());
}

namespace {

struct CloseKeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

class HelpWindowKeys : public ::testing::TestWithParam<CloseKeyCase> { };

} // namespace

// The help window opens whole on the screen and closes from the keyboard.
TEST_P(HelpWindowKeys, CloseTheHelpWindow)
{
    HelpViewer::install();
    HelpViewer* viewer = HelpViewer::instance();
    viewer->close();
    viewer->showPage(QStringLiteral("Undo.html"));
    ASSERT_TRUE(viewer->isVisible());
    ASSERT_NE(viewer->screen(), nullptr);
    EXPECT_TRUE(viewer->screen()->availableGeometry().contains(viewer->frameGeometry()));
    QApplication::setActiveWindow(viewer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == viewer->windowHandle(); }, 2000));
    press(GetParam().key, GetParam().modifiers);
    EXPECT_FALSE(viewer->isVisible());
}

INSTANTIATE_TEST_SUITE_P(, HelpWindowKeys,
                         ::testing::ValuesIn(std::vector<CloseKeyCase>{
                             {"Escape", Qt::Key_Escape, Qt::NoModifier},
                             {"CtrlW", Qt::Key_W, Qt::ControlModifier},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });
