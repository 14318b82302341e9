/*
 * Checks the picture preview beside the file table and the bubble that appears when there is
 * nothing to remove. The rules for size, side and readable files are called as plain functions,
 * with tables of numbers and without a window. The other tests send mouse events to the table's
 * viewport and ask the shell whether a preview is open. They depend on the order in which SetUp
 * adds the files, since a file's place there is the row that a case names. A popup opens before
 * its picture is read, so a test waits for the picture before it looks at the size.
 */
#include "AppTestFixture.h"
#include "TestNames.h"

#include "app/shell/DesktopShell.h"
#include "app/shell/ImagePreviewPopup.h"
#include "app/table/BubbleMessage.h"
#include "app/table/FileTableView.h"
#include "rules/Preferences.h"

#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QToolButton>
#include <sys/stat.h>
#include <vector>

namespace {

// The pixel size is what the tests need; the colour has no meaning. The image format follows from
// the extension of the path, and the result is false when the file could not be saved.
bool writeImage(const QString& path, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image.save(path);
}

} // namespace

namespace {

// A picture's own size and the size expected for it within a limit of 517 by 388.
struct ShrinkCase {
    QSizeF size;
    QSizeF shown;
};

class ImagePreviewShrink : public ::testing::TestWithParam<ShrinkCase> { };

} // namespace

// The tighter of the two limits sets the scale for both sides. A picture of 1034 by 400 is halved
// to 517 by 200 because of its width. One of 500 by 800 is held by its height: 388 / 800 = 0.485,
// and 500 times that is 242.5.
TEST_P(ImagePreviewShrink, PicturesAreShrunkInProportionAndNeverEnlarged)
{
    const ShrinkCase& c = GetParam();
    const QSizeF got = ImagePreviewPopup::resizeImage(c.size, 517, 388, true);
    EXPECT_DOUBLE_EQ(got.width(), c.shown.width());
    EXPECT_DOUBLE_EQ(got.height(), c.shown.height());
}

// Besides shrinking, the table holds the edges: a picture exactly at the limit is left alone, and
// one with a side of zero comes back unchanged, even at a width of 2000.
INSTANTIATE_TEST_SUITE_P(, ImagePreviewShrink,
                         ::testing::ValuesIn(std::vector<ShrinkCase>{
                             {{400, 300}, {400, 300}},
                             {{1034, 400}, {517, 200}},
                             {{500, 800}, {242.5, 388}},
                             {{32, 32}, {32, 32}},
                             {{517, 388}, {517, 388}},
                             {{0, 300}, {0, 300}},
                             {{2000, 0}, {2000, 0}},
                         }),
                         [](const auto& info) {
                             const QSizeF s = info.param.size;
                             return zvtest::testName(QStringLiteral("%1 by %2").arg(s.width()).arg(s.height()));
                         });

// The width sets the scale: 517 / 100 = 5.17, which takes the height from 50 to 258.5 and so stays
// under 388.
TEST(ImagePreviewPopup, WithoutTheOnlyIfWiderFlagASmallPictureIsEnlarged)
{
    // Without the only-if-wider flag a small picture is enlarged to the width.
    EXPECT_EQ(ImagePreviewPopup::resizeImage(QSizeF(100, 50), 517, 388, false), QSizeF(517, 258.5));
}

TEST(ImagePreviewPopup, PicturesAreReadOnlyFromRegularImageFiles)
{
    QTemporaryDir dir;
    const QString wide = dir.filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(writeImage(wide, 1034, 400));
    // The loader returns the picture already shrunk, with the same numbers as the table above:
    // 1034 by 400 becomes 517 by 200.
    EXPECT_EQ(ImagePreviewPopup::loadPreviewImage(wide).size(), QSize(517, 200));
    // Text under a picture's name: the extension alone must not be enough.
    const QString text = dir.filePath(QStringLiteral("notes.png"));
    ASSERT_TRUE(zvtest::writeFile(text, "not a picture"));
    // A FIFO would block a reader for ever; it is refused before it is opened.
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Text, a FIFO, a folder, a missing file and an empty path have the same outcome, a null
    // image. The path is added to the message because a failure in a loop would not say which one
    // it was.
    for (const QString& path : {text, fifo, dir.path(), dir.filePath(QStringLiteral("gone.png")), QString()})
        EXPECT_TRUE(ImagePreviewPopup::loadPreviewImage(path).isNull()) << path.toStdString();
}

namespace {

const QSizeF kPopupContent(400, 300);

// The number of a side joins direction and alignment. In the cases below 0 is left, 1 below and 2
// right; 4 and 6 are left and right extending upward, 10 and 11 are below extending left and
// right.
struct BestSideCase {
    const char* what;
    QPointF point;
    int side;
};

class AttachedPopupBestSide : public ::testing::TestWithParam<BestSideCase> { };

} // namespace

TEST_P(AttachedPopupBestSide, BestSidePrefersBelowThenRightLeftAndAbove)
{
    const PopupStyle style = ImagePreviewPopup::previewStyle();
    const QRectF screen(0, 0, 1600, 1000);
    // The window covers 300 to 1300 across and ends at the screen's bottom edge, 1000. With
    // content of 400 by 300, a point at height 800 has no room below, as 800 + 300 is 1100. At 900
    // a popup centred beside the point would reach 1050, so it extends upward. A point at 350
    // would put a centred popup's left edge at 150, outside the window, so it extends to the
    // right.
    const QRectF window(300, 50, 1000, 950);
    const BestSideCase& c = GetParam();
    AttachedPopupWindow::Placement where{screen, window, c.point, kPopupContent};
    EXPECT_EQ(AttachedPopupWindow::bestSideForAutomaticPosition(where, style), c.side);
}

INSTANTIATE_TEST_SUITE_P(, AttachedPopupBestSide,
                         ::testing::ValuesIn(std::vector<BestSideCase>{
                             {"room below", {800, 300}, 1},
                             {"near the bottom of the screen: right", {800, 800}, 2},
                             {"near the bottom and the right edge: left", {1400, 800}, 0},
                             {"left, hanging below the window: extending upward", {1400, 900}, 4},
                             {"hanging below the window: right, extending upward", {800, 900}, 6},
                             {"room below, near the window's left edge: extending right", {350, 300}, 11},
                             {"room below, near the window's right edge: extending left", {1250, 300}, 10},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

TEST(AttachedPopupWindow, OnANarrowScreenThePopupGoesAbove)
{
    const PopupStyle style = ImagePreviewPopup::previewStyle();
    const QSizeF content = kPopupContent;
    // No room below, right or left on a narrow screen: above.
    AttachedPopupWindow::Placement narrow{QRectF(0, 0, 500, 1000), QRectF(0, 0, 500, 1000), {250, 900}, content};
    EXPECT_EQ(AttachedPopupWindow::bestSideForAutomaticPosition(narrow, style), 3);
}

namespace {

class AttachedPopupSide : public ::testing::TestWithParam<int> { };

} // namespace

TEST_P(AttachedPopupSide, EverySideKeepsTheDistanceFromThePoint)
{
    const QPointF p(500, 500);
    const QSizeF s(200, 100);
    const QRectF f = AttachedPopupWindow::frameFor(GetParam(), p, s, 20, 10);
    EXPECT_EQ(f.size(), s);
    // A difference is positive only where the point lies outside the frame on that side, so the
    // largest one is the gap. With the frame to the right of the point, its left edge is at 520
    // and gives 20, while the right edge at 720 gives -220. A frame that covered the point would
    // give no positive number.
    const double gap = std::max({f.left() - p.x(), p.x() - f.right(), f.top() - p.y(), p.y() - f.bottom()});
    EXPECT_DOUBLE_EQ(gap, 20);
}

// Range leaves out its upper end, so this covers the sides 0 to 11.
INSTANTIATE_TEST_SUITE_P(, AttachedPopupSide, ::testing::Range(0, 12),
                         [](const auto& info) { return "side_" + std::to_string(info.param); });

// The icon column, which the preview follows, and the name column beside it.
constexpr int kIcon = 0;
constexpr int kName = 1;

// Shows the window with two real pictures, one.png in row 0 and two.png in row 1. The first fits
// the preview as it is, the second has to be shrunk.
class PreviewTest : public AppTest {
protected:
    void SetUp() override
    {
        // The base class has to run first, since the folder, the window and the controller used
        // below come from it.
        AppTest::SetUp();
        ASSERT_TRUE(writeImage(tmp.filePath(QStringLiteral("one.png")), 400, 300));
        ASSERT_TRUE(writeImage(tmp.filePath(QStringLiteral("two.png")), 1034, 400));
        addAndWait({tmp.filePath(QStringLiteral("one.png")), tmp.filePath(QStringLiteral("two.png"))});
        w()->resize(1200, 800);
        w()->show();
        // The positions and sizes that cell() reads must belong to a table that is laid out and on
        // the screen, so the events from showing it are handled before a test starts.
        QCoreApplication::processEvents();
    }

    QWidget* viewport() const { return w()->filesList->viewport(); }
    // The middle of a row's cell in a column, in the viewport.
    QPoint cell(int row, int column) const
    {
        const FileTableView* t = w()->filesList;
        return QPoint(t->columnViewportPosition(column) + t->columnWidth(column) / 2,
                      t->rowViewportPosition(row) + t->rowHeight(row) / 2);
    }
    // Sends an event straight to the viewport. The handlers have run when the call returns, so a
    // test may check the outcome in its next line. Entering needs an event class of its own with a
    // position, and leaving has no position, so the point is ignored there.
    void mouse(QEvent::Type type, const QPoint& at)
    {
        if (type == QEvent::Enter) {
            QEnterEvent e{QPointF(at), QPointF(at), QPointF(viewport()->mapToGlobal(at))};
            QApplication::sendEvent(viewport(), &e);
            return;
        }
        if (type == QEvent::Leave) {
            QEvent e(QEvent::Leave);
            QApplication::sendEvent(viewport(), &e);
            return;
        }
        // A press is sent without a button too, so opening a preview must not depend on which
        // button it was.
        QMouseEvent e(type, QPointF(at), QPointF(viewport()->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(viewport(), &e);
    }
    DesktopShell* shell() const { return ctl->shell(); }
};

TEST_F(PreviewTest, PreviewFollowsTheMouseDownTheFirstColumnAndClosesBesideIt)
{
    mouse(QEvent::Enter, cell(0, kIcon));
    ASSERT_TRUE(shell()->isPreviewOpen());
    // The pointer is kept across the move to the next row: the open popup takes over the other
    // picture, and no second window is made.
    ImagePreviewPopup* preview = shell()->previewWindow();
    EXPECT_EQ(preview->caption(), QStringLiteral("one.png"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->hasPicture(); }, 10000));
    EXPECT_EQ(preview->shownImageSize(), QSize(400, 300));

    mouse(QEvent::MouseMove, cell(1, kIcon));
    EXPECT_EQ(preview->caption(), QStringLiteral("two.png"));
    // The wait is useful only if hasPicture turns false with the change of row. Otherwise the size
    // read next would still be the first picture's 400 by 300.
    ASSERT_TRUE(QTest::qWaitFor([&] { return preview->hasPicture(); }, 10000));
    EXPECT_EQ(preview->shownImageSize(), QSize(517, 200));

    mouse(QEvent::MouseMove, cell(1, kName));
    EXPECT_FALSE(shell()->isPreviewOpen());
    mouse(QEvent::MouseMove, cell(0, kIcon)); // a move never opens one
    EXPECT_FALSE(shell()->isPreviewOpen());
    // A press on the very cell where the move did nothing opens the preview again, so what matters
    // is the kind of event and not the place.
    mouse(QEvent::MouseButtonPress, cell(0, kIcon));
    EXPECT_TRUE(shell()->isPreviewOpen());
    mouse(QEvent::Leave, QPoint());
    EXPECT_FALSE(shell()->isPreviewOpen());
}

TEST_F(PreviewTest, NoPreviewInFoldersModeOrWhenSwitchedOffAndTheSwitchIsSaved)
{
    shell()->toggleImagePreview();
    EXPECT_FALSE(ctl->preferences().isShowImagePreview);
    EXPECT_EQ(shell()->showImagePreviewButton()->property("imageName").toString(),
              QStringLiteral("ImagePreviewDisabled.png"));
    // The file is loaded into a fresh object, so the value in memory cannot stand in for one that
    // was not saved.
    Preferences saved = Preferences::defaults(AppFolder::path());
    PreferencesFile::load(PreferencesFile::pathIn(AppFolder::path()), saved);
    EXPECT_FALSE(saved.isShowImagePreview);
    mouse(QEvent::Enter, cell(0, kIcon));
    EXPECT_FALSE(shell()->isPreviewOpen());

    shell()->toggleImagePreview();
    EXPECT_EQ(shell()->showImagePreviewButton()->property("imageName").toString(), QStringLiteral("ImagePreview.png"));
    // Written straight into the options, not through the mode buttons, so the two pictures stay
    // listed and the mode alone is what prevents the preview.
    ctl->options().isFolders = true;
    mouse(QEvent::Enter, cell(0, kIcon));
    EXPECT_FALSE(shell()->isPreviewOpen());
    ctl->options().isFolders = false;
}

TEST_F(PreviewTest, NoPreviewWhileARunOwnsTheList)
{
    QStringList names;
    // So many files keep the run going while the mouse events are sent. The assertion after the
    // load stops the test if the run is already over, because the checks would then prove nothing.
    for (int i = 0; i < 400; ++i)
        names << QStringLiteral("r%1.png").arg(i);
    ctl->list().loadFiles(makeFiles(names));
    ASSERT_TRUE(ctl->runs().isExecuting());
    // The frozen table still shows its rows; the worker is appending to the list meanwhile.
    mouse(QEvent::Enter, cell(0, kIcon));
    EXPECT_FALSE(shell()->isPreviewOpen());
    mouse(QEvent::MouseButtonPress, cell(1, kIcon));
    EXPECT_FALSE(shell()->isPreviewOpen());
    ASSERT_TRUE(waitForIdle());
    // The same event that did nothing during the run opens a preview after it, so the run was what
    // held it back.
    mouse(QEvent::Enter, cell(0, kIcon));
    EXPECT_TRUE(shell()->isPreviewOpen());
}

TEST_F(AppTest, RemovingNothingTwiceShowsOneBubbleThatGoesAwayByItself)
{
    addAndWait(makeFiles({QStringLiteral("a.txt")}));
    // With no row selected there is nothing to remove, and the command answers with a bubble
    // instead. The file is still listed at the end.
    w()->filesList->clearSelection();
    ctl->list().RemoveFiles();
    const QString shown = ctl->list().shownBubbleText();
    EXPECT_FALSE(shown.isEmpty());
    ctl->list().RemoveFiles(); // a bubble is open: nothing more
    EXPECT_EQ(ctl->list().shownBubbleText(), shown);
    auto* bubble = ctl->window()->findChild<BubbleMessage*>(QStringLiteral("bubbleMessage"));
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->side(), 3);
    EXPECT_EQ(bubble->style().distance, 30);
    // Nothing here closes the bubble. Its text has to become empty by itself within ten seconds,
    // while the wait keeps the event loop and its timers going.
    ASSERT_TRUE(QTest::qWaitFor([this] { return ctl->list().shownBubbleText().isEmpty(); }, 10000));
    EXPECT_EQ(ctl->session().files.size(), 1);
}

namespace {

// Beside the two pictures: a text file, a text file named like a picture, and a
// picture named like a text file (rows 2, 3 and 4).
class PreviewOfKinds : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        others = makeFiles({"notes.txt", "fake.png"}); // fake.png holds text
        QImage png(20, 10, QImage::Format_RGB32);
        png.fill(Qt::darkCyan);
        // The format is named outright because ".txt" tells the writer nothing about an image.
        ASSERT_TRUE(png.save(tmp.filePath(QStringLiteral("picture.txt")), "PNG")); // a PNG by its content
        addAndWait(others + QStringList{tmp.filePath(QStringLiteral("picture.txt"))});
        // With five files listed, the two groups were added one after the other and the row
        // numbers used by the cases hold.
        ASSERT_EQ(ctl->session().files.size(), 5);
    }
    QStringList others;
};

// One mouse event on one cell and whether a preview should be open after it.
struct PreviewRequestCase {
    int row;
    QEvent::Type how;
    int column;
    bool opens;
};

class PreviewRequest : public PreviewOfKinds, public ::testing::WithParamInterface<PreviewRequestCase> { };

} // namespace

TEST_F(PreviewOfKinds, OnlyPicturesTheReaderCanShowOpenAPreview)
{
    EXPECT_TRUE(ImagePreviewPopup::canShowPicture(tmp.filePath(QStringLiteral("one.png"))));
    EXPECT_FALSE(ImagePreviewPopup::canShowPicture(others[0]));
    EXPECT_FALSE(ImagePreviewPopup::canShowPicture(tmp.path())); // a folder
}

TEST_P(PreviewRequest, OnlyPicturesTheReaderCanShowOpenAPreview)
{
    const PreviewRequestCase& c = GetParam();
    // Starts from a closed preview, so whatever is open afterwards comes from the one event under
    // test.
    mouse(QEvent::Leave, QPoint());
    ASSERT_FALSE(shell()->isPreviewOpen());
    mouse(c.how, cell(c.row, c.column));
    EXPECT_EQ(shell()->isPreviewOpen(), c.opens);
}

INSTANTIATE_TEST_SUITE_P(, PreviewRequest,
                         ::testing::ValuesIn(std::vector<PreviewRequestCase>{
                             {0, QEvent::MouseButtonPress, kName, false}, // a click on the name is no request
                             {0, QEvent::Enter, kName, false},
                             {0, QEvent::MouseButtonPress, kIcon, true},
                             {0, QEvent::Enter, kIcon, true},
                             {2, QEvent::MouseButtonPress, kIcon, false}, // not a picture
                             {2, QEvent::Enter, kIcon, false},
                             {3, QEvent::MouseButtonPress, kIcon, false}, // a picture's name, not a picture
                             {4, QEvent::MouseButtonPress, kIcon, true}, // a picture under another name
                         }),
                         [](const auto& info) {
                             const PreviewRequestCase& c = info.param;
                             return zvtest::testName(
                                 QStringLiteral("row %1 %2 %3")
                                     .arg(c.row)
                                     .arg(c.column == kIcon ? QStringLiteral("icon") : QStringLiteral("name"))
                                     .arg(c.how == QEvent::Enter ? QStringLiteral("entered")
                                                                 : QStringLiteral("clicked")));
                         });

// Moving down the icon column from a picture onto a text file closes the preview.
TEST_F(PreviewOfKinds, MovingFromAPictureOntoATextFileClosesThePreview)
{
    mouse(QEvent::Leave, QPoint());
    mouse(QEvent::Enter, cell(1, kIcon));
    ASSERT_TRUE(shell()->isPreviewOpen());
    // Row 2 is the text file. The preview must close and not go on showing two.png beside a row
    // that it does not belong to.
    mouse(QEvent::MouseMove, cell(2, kIcon));
    EXPECT_FALSE(shell()->isPreviewOpen());
}
