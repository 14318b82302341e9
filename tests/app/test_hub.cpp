/*
 * Checks the hub window at two levels. The functions that read, write, place and clamp its frame
 * are called with plain numbers and need no window, while the tests on AppTest drive the hub of a
 * started application with synthetic mouse and drop events. Both meet in the HUBPOSITION setting:
 * the hub writes its frame there as text, and the next start uses that text only if it still fits.
 * A run is played by switching the executing flag by hand, so a test that sets it also has to take
 * it back.
 */
#include "AppTestFixture.h"
#include "TestNames.h"

#include "app/shell/DesktopShell.h"
#include "app/shell/HubIconWindow.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QUrl>
#include <vector>

namespace {

// Delivers the event before it returns, without a real pointer. `buttons` are those still held
// after the event, so a release passes none; a move names no button as its cause.
void sendMouse(QWidget* w, QEvent::Type type, const QPoint& local, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(local), QPointF(w->mapToGlobal(local)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Plays a drag as Qt does: the drop follows only if the enter event was accepted. The result is
// the answer to the enter event and says nothing about what the drop did.
bool dragAccepted(QWidget* w, const QStringList& paths)
{
    // The events keep only a pointer to this object, so it has to outlive both sendEvent calls.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction | Qt::LinkAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    return true;
}

} // namespace

// The text form is position first, then size, and negative coordinates have to survive the round
// trip.
TEST(HubIconWindow, RectangleStringsReadBackOrAreRefused)
{
    const QRect r(10, -20, 30, 40);
    EXPECT_EQ(HubIconWindow::rectString(r), QStringLiteral("{{10, -20}, {30, 40}}"));
    EXPECT_EQ(HubIconWindow::parseRectString(HubIconWindow::rectString(r)), r);
    // Spaces are optional and fractions are rounded, not cut: 1.6 becomes 2.
    EXPECT_EQ(HubIconWindow::parseRectString(QStringLiteral("{{1.6,2},{104, 104.0}}")), QRect(2, 2, 104, 104));
}

namespace {

class HubIconWindowBadRectangle : public ::testing::TestWithParam<const char*> { };

} // namespace

TEST_P(HubIconWindowBadRectangle, IsRefused)
{
    // A refusal is a result that tests false, so callers can tell it from a rectangle that was
    // read.
    EXPECT_FALSE(HubIconWindow::parseRectString(QString::fromLatin1(GetParam())));
}

// The last text begins with two good pairs, so the whole text has to match, not just its start.
INSTANTIATE_TEST_SUITE_P(, HubIconWindowBadRectangle,
                         ::testing::Values("", "{{1, 2}, {3}}", "garbage", "{{1, 2}, {3, 4}, {5, 6}}"),
                         [](const auto& info) { return zvtest::testName(info.param); });

namespace {

const QSize kHub(104, 104);

// `stored` tells a setting that is missing (nullopt) from one that is there but cannot be used.
struct StartFrameCase {
    const char* what;
    std::optional<QString> stored;
    QRect expected;
};

std::vector<StartFrameCase> startFrameCases()
{
    using Case = StartFrameCase;
    // Flush with the right edge and centred on the full screen: x is 1920 - 104 = 1816 and y is
    // (1080 - 104) / 2 = 488. Centring in the visible area would give 502 instead.
    const QRect fallback(1920 - 104, (1080 - 104) / 2, 104, 104);
    const std::vector<Case> cases = {
        {"nothing stored", std::nullopt, fallback},
        {"a frame inside the visible area", QStringLiteral("{{100, 200}, {104, 104}}"), QRect(100, 200, 104, 104)},
        {"another size (a new hub image)", QStringLiteral("{{100, 200}, {64, 64}}"), fallback},
        {"partly under the top bar", QStringLiteral("{{100, 0}, {104, 104}}"), fallback},
        {"off the screen", QStringLiteral("{{5000, 200}, {104, 104}}"), fallback},
        {"unreadable", QStringLiteral("left"), fallback},
    };
    return cases;
}

class HubIconWindowStartFrame : public ::testing::TestWithParam<StartFrameCase> { };

} // namespace

TEST_P(HubIconWindowStartFrame, StartFrameUsesAStoredFrameOnlyWhenItFitsAndHasTheHubsSize)
{
    const QRect screen(0, 0, 1920, 1080);
    // The top 28 rows belong to a bar, which is why a stored frame at y = 0 is refused although it
    // lies on the screen.
    const QRect visible(0, 28, 1920, 1052);
    const StartFrameCase& c = GetParam();
    EXPECT_EQ(HubIconWindow::startFrame(c.stored, kHub, screen, visible), c.expected);
}

INSTANTIATE_TEST_SUITE_P(, HubIconWindowStartFrame, ::testing::ValuesIn(startFrameCases()),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

// A screen that does not start at the origin keeps the hub on it.
TEST(HubIconWindow, StartFrameOnAScreenAwayFromTheOrigin)
{
    // The left edge of the screen has to be added in: x is 1920 + 1280 - 104 = 3096, and y is
    // (1024 - 104) / 2 = 460.
    EXPECT_EQ(HubIconWindow::startFrame(std::nullopt, kHub, QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)),
              QRect(1920 + 1280 - 104, (1024 - 104) / 2, 104, 104));
}

namespace {

struct ClampCase {
    QPoint origin;
    QPoint expected;
};

class HubIconWindowDragging : public ::testing::TestWithParam<ClampCase> { };

} // namespace

TEST_P(HubIconWindowDragging, DraggingStopsAtTheEdgesOfTheVisibleFrame)
{
    const QSize size(100, 100);
    // The origin may reach 1000 - 100 = 900 across and 30 + 700 - 100 = 630 down, so the whole hub
    // stays visible.
    const QRect visible(0, 30, 1000, 700); // a panel along the top
    const ClampCase& c = GetParam();
    EXPECT_EQ(HubIconWindow::clampedOrigin(c.origin, size, visible), c.expected);
}

// Each axis is limited by itself: {-10, 5000} is too far left and too low, and becomes {0, 630}.
INSTANTIATE_TEST_SUITE_P(, HubIconWindowDragging,
                         ::testing::ValuesIn(std::vector<ClampCase>{
                             {{200, 200}, {200, 200}},
                             {{200, -50}, {200, 30}}, // past the top: the top edge stays at the visible top
                             {{-40, 200}, {0, 200}},
                             {{950, 680}, {900, 630}},
                             {{-10, 5000}, {0, 630}},
                         }),
                         [](const auto& info) {
                             // The origin names the test. GoogleTest refuses equal names in one
                             // suite, so an origin can be listed only once.
                             const QPoint o = info.param.origin;
                             return zvtest::testName(QStringLiteral("%1 %2").arg(o.x()).arg(o.y()));
                         });

TEST_F(AppTest, HubStartsAtTheRightEdgeAndStoresThatFrame)
{
    HubIconWindow* hub = ctl->shell()->hubWindow();
    ASSERT_TRUE(hub);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(hub->geometry().right(), screen.right());
    EXPECT_EQ(hub->geometry().center().y(), screen.center().y());
    // The start frame is stored at once, before anyone has moved the hub.
    EXPECT_EQ(QSettings().value(QStringLiteral("HUBPOSITION")).toString(), HubIconWindow::rectString(hub->geometry()));
    EXPECT_EQ(hub->toolTip(), QStringLiteral("Drag and Drop file(s) and folder(s) here!"));

    // A stored frame that fits is used at the next launch.
    const QRect moved(40, 300, hub->width(), hub->height());
    // Has to be written before the restart, and with the hub's present size, since a frame of
    // another size is refused.
    QSettings().setValue(QStringLiteral("HUBPOSITION"), HubIconWindow::rectString(moved));
    restart();
    // The old pointer belongs to the application before the restart, so the window is asked for
    // again.
    EXPECT_EQ(ctl->shell()->hubWindow()->geometry(), moved);
}

TEST_F(AppTest, HubShowsTheBusyStateRefusesDropsAndAClickCancels)
{
    HubIconWindow* hub = ctl->shell()->hubWindow();
    const QStringList files = makeFiles({QStringLiteral("a.txt"), QStringLiteral("b.txt")});
    ctl->runs().setIsExecuting(true);
    EXPECT_TRUE(hub->isRunning());
    EXPECT_EQ(hub->toolTip(), QStringLiteral("Click to cancel current process!"));
    EXPECT_FALSE(dragAccepted(hub, files));

    QSignalSpy clicked(hub, &HubIconWindow::hubClicked);
    sendMouse(hub, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
    sendMouse(hub, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::NoButton);
    // The hub holds a click back until it can no longer become a double click, so the signal has
    // to be waited for. The ten seconds are only an upper limit.
    ASSERT_TRUE(clicked.wait(10000));
    EXPECT_TRUE(ctl->runs().isCancelProcess());

    ctl->runs().setIsExecuting(false);
    EXPECT_FALSE(hub->isRunning());
    EXPECT_EQ(hub->toolTip(), QStringLiteral("Drag and Drop file(s) and folder(s) here!"));
    // No real run was there to take the cancel, so the flag is cleared by hand before the drop.
    ctl->session().isCancelProcess = false;

    // Idle: a drop reaches the list.
    EXPECT_TRUE(dragAccepted(hub, files));
    // The list is read only while no run owns it.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !ctl->runs().isExecuting() && ctl->session().files.size() == 2; }, 10000));
    EXPECT_EQ(listedNames(), (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")}));
}

TEST_F(AppTest, HubDoubleClickAndDragNeverCancel)
{
    HubIconWindow* hub = ctl->shell()->hubWindow();
    ctl->runs().setIsExecuting(true);
    QSignalSpy clicked(hub, &HubIconWindow::hubClicked);
    QSignalSpy doubleClicked(hub, &HubIconWindow::hubDoubleClicked);

    // The order in which Qt reports a double click. The first press and release look like a click,
    // which would cancel the run if the hub reported it at once.
    sendMouse(hub, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
    sendMouse(hub, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::NoButton);
    sendMouse(hub, QEvent::MouseButtonDblClick, QPoint(50, 50), Qt::LeftButton);
    sendMouse(hub, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::NoButton);
    ASSERT_TRUE(doubleClicked.wait(10000));
    EXPECT_EQ(clicked.size(), 0);
    EXPECT_FALSE(ctl->runs().isCancelProcess());

    // A quick drag moves the hub and stores its frame; it is no click.
    QSignalSpy stored(hub, &HubIconWindow::positionStored);
    const QPoint before = hub->pos();
    sendMouse(hub, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
    sendMouse(hub, QEvent::MouseMove, QPoint(20, 60), Qt::LeftButton);
    sendMouse(hub, QEvent::MouseButtonRelease, QPoint(20, 60), Qt::NoButton);
    ASSERT_EQ(stored.size(), 1);
    // The pointer goes from (50, 50) to (20, 60), a shift of (-30, 10), which is then limited to
    // the available area like any other drag.
    EXPECT_EQ(hub->pos(),
              HubIconWindow::clampedOrigin(before + QPoint(-30, 10), hub->size(),
                                           QGuiApplication::primaryScreen()->availableGeometry()));
    EXPECT_EQ(QSettings().value(QStringLiteral("HUBPOSITION")).toString(), HubIconWindow::rectString(hub->geometry()));
    // A missing signal can be shown only by letting the time pass in which it could still come.
    QTest::qWait(500); // longer than the click delay
    EXPECT_EQ(clicked.size(), 0);
    EXPECT_FALSE(ctl->runs().isCancelProcess());
    ctl->runs().setIsExecuting(false);
}

namespace {

struct HubShownCase {
    bool showHub;
    bool mainActive;
    double alpha;
};

// Joins the parameter to the AppTest fixture through the interface class; TestWithParam would
// bring in a second Test base.
class HubShown : public AppTest, public ::testing::WithParamInterface<HubShownCase> { };

} // namespace

TEST_P(HubShown, HubIsShownOnlyWhileTheMainWindowIsInTheBackgroundAndSwitchedOn)
{
    const HubShownCase& c = GetParam();
    // The preference has to be set first, because the call below decides from it whether to show
    // the hub. A hidden hub still exists, with alpha 0.
    ctl->preferences().isShowHubIcon = c.showHub;
    ctl->shell()->mainWindowChanged(c.mainActive);
    EXPECT_EQ(ctl->shell()->hubWindow()->alpha(), c.alpha);
}

INSTANTIATE_TEST_SUITE_P(
    , HubShown,
    ::testing::ValuesIn(std::vector<HubShownCase>{{true, false, 1.0}, {true, true, 0.0}, {false, false, 0.0}}),
    [](const auto& info) {
        return zvtest::testName(std::string(info.param.showHub ? "switched on" : "switched off")
                                + (info.param.mainActive ? " main active" : " main behind"));
    });

TEST_F(AppTest, HidingTheHubSwitchesItOff)
{
    DesktopShell* shell = ctl->shell();
    HubIconWindow* hub = shell->hubWindow();
    ctl->preferences().isShowHubIcon = true;
    // Brings the hub up first, so that hiding it has something to change.
    shell->mainWindowChanged(false);
    shell->hideHubIcon();
    EXPECT_EQ(hub->alpha(), 0.0);
    EXPECT_FALSE(ctl->preferences().isShowHubIcon);
    // Asks for the hub under the same conditions that showed it before. Had only the alpha been
    // changed and not the preference, it would come back here.
    shell->mainWindowChanged(false);
    EXPECT_EQ(hub->alpha(), 0.0);
}
