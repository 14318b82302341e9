// The window on a laptop's screen and the room of the list: the first window
// fits the screen's available area with its title bar on it, and the splitter
// lets the list take the height down to the options pane's own minimum.
#include "AppTestFixture.h"

#include "app/shell/ScreenFit.h"
#include "app/table/FileTableView.h"

#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QSplitterHandle>
#include <gtest/gtest.h>

namespace {

struct FitCase {
    const char* name;
    QSize wanted;
    QSize minimum;
    QRect available;
    QMargins frame;
    QRect expected; // inside the frame
};

class ScreenFitCentred : public ::testing::TestWithParam<FitCase> { };

} // namespace

TEST_P(ScreenFitCentred, FitsTheAvailableAreaWithItsFrame)
{
    const FitCase& c = GetParam();
    const QRect got = ScreenFit::centred(c.wanted, c.minimum, c.available, c.frame);
    EXPECT_EQ(got, c.expected);
    // The title bar is never above the available area.
    EXPECT_GE(got.top() - c.frame.top(), c.available.top());
}

INSTANTIATE_TEST_SUITE_P(
    , ScreenFitCentred,
    ::testing::ValuesIn(std::vector<FitCase>{
        // 1366x768 with a 32-pixel panel at the top, a 30-pixel title bar: cut to the height left.
        {"Laptop", {1100, 780}, {356, 397}, {0, 32, 1366, 736}, {1, 30, 1, 1}, {133, 62, 1100, 705}},
        // 1440x900 (also 2880x1800 at scale 2): the whole size, centred.
        {"Desktop", {1100, 780}, {356, 397}, {0, 0, 1440, 900}, {1, 30, 1, 1}, {170, 74, 1100, 780}},
        // A second screen to the right of the first.
        {"SecondScreen", {720, 600}, {100, 100}, {1440, 0, 1920, 1080}, {0, 0, 0, 0}, {2040, 240, 720, 600}},
        // Smaller than the minimum: the minimum, from the top left corner of the area.
        {"TooSmall", {1100, 780}, {356, 397}, {0, 0, 320, 240}, {0, 20, 0, 0}, {0, 20, 356, 397}},
    }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, TheFirstWindowFitsTheScreen)
{
    QScreen* screen = w()->screen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    EXPECT_TRUE(available.contains(w()->frameGeometry()));
}

// The handle dragged to the bottom: the options pane keeps its own minimum
// height and the list takes the rest, most of the window.
TEST_F(AppTest, TheSplitterGivesTheListMostOfTheHeight)
{
    w()->resize(1100, 780);
    w()->show();
    auto* splitter = w()->findChild<QSplitter*>(QStringLiteral("mainSplitter"));
    ASSERT_NE(splitter, nullptr);
    QWidget* options = splitter->widget(1);
    QWidget* list = splitter->widget(0);
    // At first every option is in view.
    EXPECT_GE(options->height(), options->sizeHint().height());
    QSplitterHandle* handle = splitter->handle(1);
    const QPoint grip(handle->width() / 2, handle->height() / 2);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(handle, grip + QPoint(0, splitter->height()));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(0, splitter->height()));
    EXPECT_EQ(options->height(), options->minimumSizeHint().height());
    EXPECT_GT(list->height(), 2 * options->height());
    const int rows = w()->filesList->viewport()->height() / w()->filesList->verticalHeader()->defaultSectionSize();
    EXPECT_GE(rows, 20);
}
