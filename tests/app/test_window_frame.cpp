// What the window system is given: the titles of the main window and its
// sheets exactly as the windows set them, and a toolbar no menu can hide.
#include "AppTestFixture.h"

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
    QCoreApplication::setApplicationName(QStringLiteral("Zorvane4"));
}

TEST_F(AppTest, WindowsCarryExactlyTheirOwnTitles)
{
    AppIdentity::apply();
    addAndWait(makeFiles({"a.txt"}));
    struct Case {
        const char* what;
        std::function<QWidget*()> open;
        QString title;
    };
    const std::vector<Case> cases = {
        {"main window", [this]() -> QWidget* { return w(); },
         QStringLiteral("Zorvane - Profile [%1]").arg(zvText("DEFAULT"))},
        {"undo sheet",
         [this]() -> QWidget* {
             ctl->renameActions().actionUndo();
             return ctl->renameActions().undoSheet();
         },
         zvText("UNDOFILESFOLDERSTITLE")},
        {"export sheet",
         [this]() -> QWidget* {
             ctl->renameActions().showExport();
             return ctl->renameActions().exportSheet();
         },
         zvText("EXPORTFILESTITLE")},
        {"profile sheet",
         [this]() -> QWidget* {
             ctl->profileCommands()->showProfiles();
             return ctl->profileCommands()->profileSheet();
         },
         zvText("PROFILETITLE")},
        {"preferences sheet",
         [this]() -> QWidget* {
             ctl->profileCommands()->showPreferences();
             return ctl->profileCommands()->preferencesSheet();
         },
         Constants::getAppTitle(zvText("PREFERENCESTITLE"))},
        {"rule library",
         [this]() -> QWidget* {
             ctl->rulesController()->openRule();
             return ctl->rulesController()->rulesPanel();
         },
         Constants::getAppTitle(zvText("RULESETTINGSFILETITLE"))},
        {"hub icon", [this]() -> QWidget* { return ctl->shell()->hubWindow(); }, Constants::getAppTitle()},
        {"rule save sheet",
         [this]() -> QWidget* {
             ctl->rulesController()->saveRule();
             return ctl->rulesController()->saveRulePanel();
         },
         Constants::getAppTitle(zvText("RULESETTINGSFILETITLE"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* window = c.open();
        ASSERT_NE(window, nullptr);
        window->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(window->windowTitle(), c.title);
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_EQ(window->windowHandle()->title(), c.title);
        if (window != w())
            window->hide();
    }
}

TEST_F(AppTest, TheToolbarCannotBeHiddenMovedOrFloated)
{
    QToolBar* bar = w()->toolbar;
    EXPECT_FALSE(bar->isMovable());
    EXPECT_FALSE(bar->isFloatable());
    EXPECT_EQ(bar->contextMenuPolicy(), Qt::PreventContextMenu);
    // The window's own menu of bars and docks does not offer it.
    if (std::unique_ptr<QMenu> menu(w()->createPopupMenu()); menu) {
        EXPECT_FALSE(menu->actions().contains(bar->toggleViewAction()));
    }
    // A right click on the toolbar opens no menu.
    w()->show();
    QCoreApplication::processEvents();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), bar->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(bar, &click);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(bar->isVisible());

    // A window state stored while the toolbar was hidden brings it back shown.
    bar->hide();
    ctl->applicationShouldTerminate();
    ctl.reset();
    start();
    EXPECT_TRUE(w()->toolbar->isVisible());
}
