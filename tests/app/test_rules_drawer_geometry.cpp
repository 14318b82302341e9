// Where the window goes when the rules drawer opens and closes, and how it is
// fitted back after the screen's usable area changed.
#include "app/rules/RulesDrawerGeometry.h"
#include "TestNames.h"

#include <gtest/gtest.h>

using namespace RulesDrawerGeometry;

namespace {

const QRect kPlain(0, 0, 1000, 700);

struct DrawerCase {
    const char* what;
    QRect visible;
    QRect window;
    int drawer;
    QRect opened;
    bool resized;
    QRect closed; // after closing again, the window untouched meanwhile
};

std::vector<DrawerCase> drawerCases()
{
    using Case = DrawerCase;
    const QRect plain = kPlain;
    const QRect leftPanel(100, 0, 900, 700); // a panel strip of 100 at the left
    const std::vector<Case> cases = {
        {"fits: nothing moves", plain, {100, 50, 500, 400}, 300, {100, 50, 500, 400}, false, {100, 50, 500, 400}},
        {"fits exactly at the edge", plain, {200, 50, 500, 400}, 300, {200, 50, 500, 400}, false, {200, 50, 500, 400}},
        {"near the right edge: moved left by the overflow, stays there",
         plain,
         {400, 50, 500, 400},
         300,
         {200, 50, 500, 400},
         true,
         {200, 50, 500, 400}},
        {"too wide to move: at the left edge, narrowed, widened back",
         plain,
         {50, 50, 900, 400},
         300,
         {0, 50, 650, 400},
         true,
         {0, 50, 950, 400}},
        // With a left panel the visible right edge is 1000, not the visible width 900.
        {"left panel: a window that fits is not moved",
         leftPanel,
         {150, 50, 500, 400},
         300,
         {150, 50, 500, 400},
         false,
         {150, 50, 500, 400}},
        {"left panel: moved left by the overflow only",
         leftPanel,
         {400, 50, 500, 400},
         300,
         {200, 50, 500, 400},
         true,
         {200, 50, 500, 400}},
        {"left panel: clamped at the visible left edge, not under the panel",
         leftPanel,
         {150, 50, 800, 400},
         300,
         {100, 50, 550, 400},
         true,
         {100, 50, 850, 400}},
    };
    return cases;
}

class RulesDrawerOpening : public ::testing::TestWithParam<DrawerCase> { };

} // namespace

TEST_P(RulesDrawerOpening, OpeningAndClosingKeepWindowAndDrawerInTheVisibleArea)
{
    const DrawerCase& c = GetParam();
    const OpenResult open = frameForOpening(c.window, c.drawer, c.visible);
    EXPECT_EQ(open.content, c.opened);
    EXPECT_EQ(open.resized, c.resized);
    EXPECT_EQ(frameForClosing(open.content, c.drawer, c.visible, open.resized), c.closed);
}

INSTANTIATE_TEST_SUITE_P(, RulesDrawerOpening, ::testing::ValuesIn(drawerCases()),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

// A resize by the user meanwhile clears the flag: closing leaves the window as it is.
TEST(RulesDrawerGeometry, AfterAResizeByTheUserClosingLeavesTheWindow)
{
    EXPECT_EQ(frameForClosing({0, 50, 650, 400}, 300, kPlain, false), QRect(0, 50, 650, 400));
}

namespace {

struct PanelCase {
    const char* name;
    QRect visible;
    int orientation;
    QRect area;
};

class RulesDrawerPanel : public ::testing::TestWithParam<PanelCase> { };

} // namespace

TEST_P(RulesDrawerPanel, PanelSideAndArea)
{
    const QRect screen(0, 0, 1200, 800);
    const PanelCase& c = GetParam();
    EXPECT_EQ(dockOrientation(screen, c.visible), c.orientation);
    EXPECT_EQ(dockArea(screen, c.visible), c.area);
}

INSTANTIATE_TEST_SUITE_P(, RulesDrawerPanel,
                         ::testing::ValuesIn(std::vector<PanelCase>{
                             {"a strip at the left", {80, 0, 1120, 800}, 0, {0, 0, 80, 800}},
                             {"a strip at the right", {0, 0, 1100, 800}, 1, {0, 0, 100, 800}},
                             {"bars at the top and bottom", {0, 30, 1200, 700}, 2, {0, 0, 1200, 100}},
                             {"no strip", {0, 0, 1200, 800}, 2, {0, 0, 1200, 0}},
                         }),
                         zvtest::RowName());

TEST(RulesDrawerGeometry, ScreenChangeFitsTheWindowAndRecordsThePanel)
{
    const QRect screen(0, 0, 1200, 800);
    // Inside the visible area: unchanged, but the new panel state is recorded.
    DockState old{0, QRect(0, 0, 80, 800)};
    const QRect inside(200, 100, 600, 400);
    EXPECT_EQ(getWindowRect(inside, screen, QRect(0, 0, 1200, 740), old), inside);
    EXPECT_EQ(old.orientation, 2);
    EXPECT_EQ(old.area, QRect(0, 0, 1200, 60));

    // The panel moved from the left to the bottom under a window of full height:
    // the height is cut to the visible height (top edge kept) and the old left
    // strip's width is given back.
    old = {0, QRect(0, 0, 80, 800)};
    EXPECT_EQ(getWindowRect(QRect(80, 0, 1000, 800), screen, QRect(0, 0, 1200, 740), old), QRect(0, 0, 1080, 740));

    // A panel that appeared at the right: the window is cut at the visible right edge.
    old = {2, QRect(0, 0, 1200, 0)};
    EXPECT_EQ(getWindowRect(QRect(300, 0, 850, 700), screen, QRect(0, 0, 1100, 800), old), QRect(300, 0, 800, 700));
}
