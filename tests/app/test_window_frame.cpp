// What the window system is given: the titles of the main window and its
// sheets exactly as the windows set them, and a toolbar no menu can hide.
#include "AppTestFixture.h"
#include "TestNames.h"

#include "app/ProfileCommands.h"
#include "app/rules/RuleOpenWindowController.h"
#include "app/rules/RuleSaveWindowController.h"
#include "app/rules/RulesController.h"
#include "app/sheets/ExportSheetController.h"
#include "app/sheets/PreferencesSheetController.h"
#include "app/sheets/ProfileSheetController.h"
#include "app/sheets/UndoSheetController.h"
#include "app/shell/AppIdentity.h"
#include "app/shell/DesktopShell.h"
#include "app/shell/HubIconWindow.h"
#include "engine/Constants.h"
#include "platform/Strings.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QToolBar>
#include <QWindow>
#include <functional>

TEST(AppIdentity, SetsNoDisplayNameForQtToAppendToTitles)
{
    AppIdentity::apply();
    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("Talverin"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Zorvane4"));
    // An unset display name follows the application name; a set one would
    // stay, and the window system would get "<title> — <display name>".
    QCoreApplication::setApplicationName(QStringLiteral("zv-probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("zv-probe"));
    // The name is shared by the whole process, so the probe must not stay for later tests.
    QCoreApplication::setApplicationName(QStringLiteral("Zorvane4"));
}

namespace {

// Declared ahead because the two types need each other: a row's callback takes the fixture, and
// the fixture takes the row as its parameter.
class WindowTitle;

struct TitleCase {
    const char* what;
    std::function<QWidget*(WindowTitle&)> open;
    // A function rather than a string, so the text is looked up while the test runs. The table
    // itself is built when the tests are registered, before the application object exists.
    std::function<QString()> title;
};

// The table's callbacks are not members of the fixture, so these two public accessors hand them
// the controller and the main window.
class WindowTitle : public AppTest, public ::testing::WithParamInterface<TitleCase> {
public:
    ZorvaneAppController& app() { return *ctl; }
    MainWindow* mainWindow() const { return w(); }
};

// Each row for a sheet first runs the command that opens it and then fetches the window. Asking
// for the window first could give a null pointer.
std::vector<TitleCase> titleCases()
{
    return {
        {"main window", [](WindowTitle& t) -> QWidget* { return t.mainWindow(); },
         [] { return QStringLiteral("Zorvane - Profile [%1]").arg(zvText("DEFAULT")); }},
        {"undo sheet",
         [](WindowTitle& t) -> QWidget* {
             t.app().renameActions().actionUndo();
             return t.app().renameActions().undoSheet();
         },
         [] { return zvText("UNDOFILESFOLDERSTITLE"); }},
        {"export sheet",
         [](WindowTitle& t) -> QWidget* {
             t.app().renameActions().showExport();
             return t.app().renameActions().exportSheet();
         },
         [] { return zvText("EXPORTFILESTITLE"); }},
        {"profile sheet",
         [](WindowTitle& t) -> QWidget* {
             t.app().profileCommands()->showProfiles();
             return t.app().profileCommands()->profileSheet();
         },
         [] { return zvText("PROFILETITLE"); }},
        {"preferences sheet",
         [](WindowTitle& t) -> QWidget* {
             t.app().profileCommands()->showPreferences();
             return t.app().profileCommands()->preferencesSheet();
         },
         [] { return Constants::getAppTitle(zvText("PREFERENCESTITLE")); }},
        {"rule library",
         [](WindowTitle& t) -> QWidget* {
             t.app().rulesController()->openRule();
             return t.app().rulesController()->rulesPanel();
         },
         [] { return Constants::getAppTitle(zvText("RULESETTINGSFILETITLE")); }},
        {"hub icon", [](WindowTitle& t) -> QWidget* { return t.app().shell()->hubWindow(); },
         [] { return Constants::getAppTitle(); }},
        {"rule save sheet",
         [](WindowTitle& t) -> QWidget* {
             // The save sheet is expected to carry the same title as the rule library, so the two
             // rows differ in the window they open and not in the text.
             t.app().rulesController()->saveRule();
             return t.app().rulesController()->saveRulePanel();
         },
         [] { return Constants::getAppTitle(zvText("RULESETTINGSFILETITLE")); }},
    };
}

} // namespace

// The title is checked twice, on the widget and on its native window. Qt appends a display name
// only on the way to the window system, so the widget's own title would not reveal it.
TEST_P(WindowTitle, WindowsCarryExactlyTheirOwnTitles)
{
    AppIdentity::apply();
    addAndWait(makeFiles({"a.txt"}));
    const TitleCase& c = GetParam();
    const QString title = c.title();
    QWidget* window = c.open(*this);
    ASSERT_NE(window, nullptr);
    // A widget gets its native window when it is first shown. Without this windowHandle() could be
    // null below.
    window->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), title);
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->title(), title);
    if (window != w())
        window->hide();
}

// Turns "main window" into "main_window". The shared RowName generator reads a member called name,
// which these rows do not have.
INSTANTIATE_TEST_SUITE_P(, WindowTitle, ::testing::ValuesIn(titleCases()),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

TEST_F(AppTest, TheToolbarCannotBeHiddenMovedOrFloated)
{
    QToolBar* bar = w()->toolbar;
    EXPECT_FALSE(bar->isMovable());
    EXPECT_FALSE(bar->isFloatable());
    // PreventContextMenu stops the click at the toolbar. With NoContextMenu it would pass on to
    // the main window, whose default menu lists the toolbars and can switch them off.
    EXPECT_EQ(bar->contextMenuPolicy(), Qt::PreventContextMenu);
    // The window's own menu of bars and docks does not offer it.
    if (std::unique_ptr<QMenu> menu(w()->createPopupMenu()); menu) {
        // The menu may be null when there is nothing to list, and the caller owns it. A toolbar
        // hands out the same toggle action each time, so looking for the pointer is enough.
        EXPECT_FALSE(menu->actions().contains(bar->toggleViewAction()));
    }
    // A right click on the toolbar opens no menu.
    w()->show();
    QCoreApplication::processEvents();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), bar->mapToGlobal(QPoint(5, 5)));
    // sendEvent delivers the click before it returns, so a menu opened by it would already be the
    // active popup on the next line.
    QCoreApplication::sendEvent(bar, &click);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(bar->isVisible());

    // A window state stored while the toolbar was hidden brings it back shown.
    bar->hide();
    // Terminating comes while the bar is still hidden, so the stored state is the unwanted one.
    // The controller is then destroyed before start() builds the next.
    ctl->applicationShouldTerminate();
    ctl.reset();
    start();
    // The toolbar is fetched again, since `bar` belonged to the window that has been destroyed.
    EXPECT_TRUE(w()->toolbar->isVisible());
}
