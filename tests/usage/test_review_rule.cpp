/*
 * Checks when a store is due to ask for a review and what an answer leaves behind in it.
 * storeWithTotal follows the start-up order and puts the whole total on one record, and the rule
 * is then asked about that store. The parameterized test covers the decision itself; the other two
 * answer the prompt, then open a second store on the same folder to see what was kept.
 */
#include "usage/ReviewRule.h"
#include "usage/UsageStore.h"

#include "common/TestNames.h"
#include "engine/methods/RenameMethods.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

// A store as start-up leaves it, with `total` renamed items on its first feature.
std::unique_ptr<UsageStore> storeWithTotal(const QString& folder, int64_t total)
{
    // Seeding has to come before features[0] is touched, since a new store has no records to
    // index. The list is changed as a local copy, so setFeatures must hand it back.
    auto store
        = std::make_unique<UsageStore>(folder,
                                       UsageStore::Product{QStringLiteral("Zorvane"), QStringLiteral("4.0.0"), {}});
    store->open();
    store->setReviewFileCountLimit(2000);
    store->setIsReviewEnabled(true);
    store->seedFeatureNamesIfEmpty(RenameMethods::usageNames());
    QList<FeatureUsages> features = store->features();
    features[0].setFilesCount(total);
    store->setFeatures(features);
    return store;
}

} // namespace

namespace {

struct DueCase {
    const char* what;
    int64_t total;
    int64_t target; // 0: leave what start-up set (2000)
    bool enabled;
    bool never;
    bool due;
};

class ReviewRuleDue : public ::testing::TestWithParam<DueCase> { };

} // namespace

TEST_P(ReviewRuleDue, IsDueOnlyWhenEnabledNotRefusedAndTheTotalReachedTheTarget)
{
    const DueCase& c = GetParam();
    QTemporaryDir dir;
    auto store = storeWithTotal(dir.path(), c.total);
    if (c.target)
        store->setNextReviewTargetValue(c.target);
    store->setIsReviewEnabled(c.enabled);
    store->setNeverAskForReview(c.never);
    EXPECT_EQ(ReviewRule::isDue(*store), c.due) << c.what;
}

// Reaching the target is enough: 2000 against 2000 is due, 1999 is not. In the last row 0 is above
// -5 and still not due, so a total of zero is ruled out apart from the comparison.
INSTANTIATE_TEST_SUITE_P(, ReviewRuleDue,
                         ::testing::ValuesIn(std::vector<DueCase>{
                             {"one short of the first target", 1999, 0, true, false, false},
                             {"exactly the first target", 2000, 0, true, false, true},
                             {"past the target", 7000, 4500, true, false, true},
                             {"below a later target", 4499, 4500, true, false, false},
                             {"refused for good", 9000, 0, true, true, false},
                             {"reviews off", 9000, 0, false, false, false},
                             {"an empty store never prompts, whatever the target", 0, -5, true, false, false},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

TEST(ReviewRule, AnsweringMovesTheTargetAboveTheTotalAndIsKeptAcrossLaunches)
{
    QTemporaryDir dir;
    const QDateTime asked(QDate(2026, 5, 1), QTime(12, 0));
    {
        auto store = storeWithTotal(dir.path(), 2500);
        ASSERT_TRUE(ReviewRule::isDue(*store));
        // The new target counts from the total, not from the old target: 2500 + 2000 gives 4500,
        // where 2000 + 2000 would give 4000.
        ASSERT_TRUE(ReviewRule::answered(*store, false, asked));
        EXPECT_EQ(store->nextReviewTargetValue(), 4500);
        EXPECT_FALSE(ReviewRule::isDue(*store));
    }
    // The next launch reads the stored target; the step no longer replaces it.
    UsageStore again(dir.path(), UsageStore::Product{});
    again.open();
    again.setReviewFileCountLimit(2000);
    again.setIsReviewEnabled(true);
    EXPECT_EQ(again.nextReviewTargetValue(), 4500);
    EXPECT_EQ(again.lastReviewAskDate(), asked);
    EXPECT_FALSE(again.neverAskForReview());
    EXPECT_FALSE(ReviewRule::isDue(again));
}

TEST(ReviewRule, NeverAskIsStoredAndAHugeTotalDoesNotWrapTheTarget)
{
    QTemporaryDir dir;
    // Adding the step of 2000 to max - 10 would overflow, which is undefined for a signed integer,
    // so the target is expected to stop at max.
    auto store = storeWithTotal(dir.path(), std::numeric_limits<int64_t>::max() - 10);
    ASSERT_TRUE(ReviewRule::answered(*store, true));
    EXPECT_EQ(store->nextReviewTargetValue(), std::numeric_limits<int64_t>::max());
    UsageStore again(dir.path(), UsageStore::Product{});
    again.open();
    again.setIsReviewEnabled(true);
    EXPECT_TRUE(again.neverAskForReview());
    EXPECT_FALSE(ReviewRule::isDue(again));
}
