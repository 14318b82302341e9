#pragma once
// When to ask for a review, and what answering the prompt changes. The prompt
// is considered once per launch; it is due when the renamed-item total kept in
// the usage store has reached the next target. Answering it (either button)
// moves the target one review step above the total of that moment.
#include <QDateTime>

class UsageStore;

namespace ReviewRule {

// Whether the prompt is due now: reviews on, not refused for good, at least
// one renamed item, and the total at or past the next target.
bool isDue(const UsageStore& store);

// After either button of the prompt: takes the never-ask answer, stamps the
// ask date, sets the next target to step + total and saves. Returns whether
// the store was written (a failure is only logged by the store).
bool answered(UsageStore& store, bool neverAskForReview, const QDateTime& now = QDateTime::currentDateTime());

} // namespace ReviewRule
