/*
 * Decides from the usage store whether the review prompt is due, and records the answer so that
 * the next target lies further on.
 */
#include "usage/ReviewRule.h"

#include "usage/UsageStore.h"

#include <limits>

namespace ReviewRule {

bool isDue(const UsageStore& store)
{
    if (!store.isReviewEnabled() || store.neverAskForReview())
        return false;
    const int64_t total = store.totalFilesCount();
    // The test for at least 1 matters while the target is 0: a total of 0 would otherwise already
    // be due.
    return total >= 1 && total >= store.nextReviewTargetValue();
}

bool answered(UsageStore& store, bool neverAskForReview, const QDateTime& now)
{
    const int64_t total = store.totalFilesCount();
    const int64_t step = store.reviewFileCountLimit();
    // Saturating: a huge total must not wrap the target round to a small value.
    const int64_t next
        = total > std::numeric_limits<int64_t>::max() - step ? std::numeric_limits<int64_t>::max() : total + step;
    store.setNeverAskForReview(neverAskForReview);
    store.setLastReviewAskDate(now);
    store.setNextReviewTargetValue(next);
    return store.save();
}

} // namespace ReviewRule
