/*
 * Checks when the review prompt comes up and what answering it leaves in the usage store. A test
 * puts a rename total into the running application's store, saves it and restarts, because the
 * prompt is scheduled at launch from the saved total. It is due from 2000 items on, and once
 * answered the stored target is the current total plus 2000. Results are read back from disk
 * through a separate store object, so they show what was saved and not just what the application
 * holds in memory.
 */
#include "AppTestFixture.h"
#include "test_about_links.h"

#include "app/sheets/ReviewWindowController.h"
#include "app/sheets/UsagesReportingWindowController.h"
#include "app/shell/DesktopShell.h"
#include "usage/UsageStore.h"

#include <QCheckBox>
#include <QPushButton>

#include <sys/stat.h>

class ReviewTest : public AppTest {
protected:
    // Every test starts from a new usage store and leaves none behind for other tests.
    void SetUp() override
    {
        // Removed before the fixture starts the application, which would otherwise load the old
        // counts.
        QFile::remove(storePath());
        AppTest::SetUp();
    }
    void TearDown() override
    {
        // The application goes down first, so a store written during shutdown is removed as well.
        AppTest::TearDown();
        QFile::remove(storePath());
    }
    static QString storePath() { return AppFolder::path() + QStringLiteral("/Usages.Log"); }

    // Stores `total` renamed items, then launches again: the prompt is considered then.
    void relaunchWithTotal(int64_t total)
    {
        QList<FeatureUsages> features = ctl->usagesReport()->features();
        // Sets a count rather than adding to it: 4100 after an earlier 2000 gives 4100. The list
        // must not be empty.
        features[0].setFilesCount(total);
        ctl->usagesReport()->setFeatures(features);
        ASSERT_TRUE(ctl->usagesReport()->save());
        restart();
    }
    UsagesReportingWindowController* reporting() const { return ctl->shell()->usagesReporting(); }
    ReviewWindowController* waitForPrompt()
    {
        // The panel may not exist yet, hence the null check before isVisible(). After ten seconds
        // the result is null, so callers assert it.
        const bool shown
            = QTest::qWaitFor([this] { return reporting()->reviewPanel() && reporting()->reviewPanel()->isVisible(); },
                              10000);
        return shown ? reporting()->reviewPanel() : nullptr;
    }
    // What the store holds on disk.
    std::unique_ptr<UsageStore> stored() const
    {
        auto store = std::make_unique<UsageStore>(AppFolder::path(), UsageStore::Product{});
        store->load();
        return store;
    }
};

TEST_F(ReviewTest, ANewStoreRecordsTheExecutablesDateAsItsBuildDate)
{
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(QCoreApplication::applicationFilePath()).constData(), &st), 0);
    // Nanoseconds are cut to whole milliseconds: 3 s and 456789012 ns give 3456.
    const QDateTime modified
        = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    EXPECT_EQ(ctl->usagesReport()->buildDate(), modified);
    EXPECT_TRUE(zvtest::readFile(storePath())
                    .contains("<builddate>" + UsageStore::formatStoreDate(modified).toUtf8() + "</builddate>"));
    // A later start keeps the date of the store's creation.
    EXPECT_EQ(stored()->buildDate(), modified);
}

TEST_F(ReviewTest, BelowTheTargetNothingIsScheduled)
{
    // One below the first target; a total of exactly 2000 is due in a later test.
    relaunchWithTotal(1999);
    EXPECT_FALSE(reporting()->isReviewScheduled());
    // Renames made while the application runs do not bring it up before the next launch.
    QList<FeatureUsages> features = ctl->usagesReport()->features();
    features[0].setFilesCount(5000);
    ctl->usagesReport()->setFeatures(features);
    ctl->applicationDidFinishLaunching(false); // the default-profile reload
    EXPECT_FALSE(reporting()->isReviewScheduled());
}

TEST_F(ReviewTest, PromptAtTheTargetMovesItAndNeverAskIsKept)
{
    OpenedUrls opened;
    relaunchWithTotal(2500);
    EXPECT_TRUE(reporting()->isReviewScheduled());
    ReviewWindowController* prompt = waitForPrompt();
    ASSERT_TRUE(prompt);
    EXPECT_FALSE(prompt->neverAskmeAgainButton->isChecked());
    EXPECT_EQ(prompt->reviewURL(), ctl->usagesReport()->reviewURL());
    prompt->neverAskmeAgainButton->setChecked(true);
    prompt->cancelButton->click();
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_TRUE(opened.urls.isEmpty()); // the other button opens nothing

    const auto after = stored();
    // Counted from the total, 2500 + 2000, not from the old target, which would give 4000.
    EXPECT_EQ(after->nextReviewTargetValue(), 4500);
    EXPECT_TRUE(after->neverAskForReview());
    // 9000 is well past 4500, so only the never-ask flag holds the prompt back.
    relaunchWithTotal(9000);
    EXPECT_FALSE(reporting()->isReviewScheduled());
}

TEST_F(ReviewTest, ReviewButtonOpensThePageAndWithoutAnAddressOnlyCloses)
{
    OpenedUrls opened;
    relaunchWithTotal(2000);
    ReviewWindowController* prompt = waitForPrompt();
    ASSERT_TRUE(prompt);
    prompt->reviewButton->click();
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls[0], QUrl(ctl->usagesReport()->reviewURL()));
    EXPECT_EQ(stored()->nextReviewTargetValue(), 4000);
    EXPECT_FALSE(stored()->neverAskForReview());

    // Due again at a later launch; this time the store names no review page.
    relaunchWithTotal(4100);
    ASSERT_TRUE(reporting()->isReviewScheduled())
        << ctl->usagesReport()->nextReviewTargetValue() << " " << ctl->usagesReport()->totalFilesCount();
    // Emptied after the launch has scheduled the prompt but before the click that reads it.
    ctl->usagesReport()->setReviewURL(QString());
    prompt = waitForPrompt();
    ASSERT_TRUE(prompt);
    prompt->reviewButton->click();
    // Still the one address from the first click.
    EXPECT_EQ(opened.urls.size(), 1);
    EXPECT_FALSE(prompt->isVisible());
    // The target moves even when no page was opened: 4100 + 2000.
    EXPECT_EQ(stored()->nextReviewTargetValue(), 6100);
}
