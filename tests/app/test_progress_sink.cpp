// The loading box's labels during a run: a worker that reports far faster
// than anyone can read gets its latest values shown every few milliseconds,
// and the last ones exactly, before the run's end steps.
#include "AppTestFixture.h"

#include "app/AppProgressSink.h"

#include <QElapsedTimer>
#include <QLabel>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr int kBurst = 10000;

const QString kCountFormat = QStringLiteral("%1 found");

// A worker's reports: every count, a message now and then, a path per item,
// a few microseconds apart as a load's system calls space them.
void report(ProgressSink& sink, bool paths)
{
    for (int i = 1; i <= kBurst; ++i) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(10);
        while (std::chrono::steady_clock::now() < until) { }
        sink.runningCount(kCountFormat, i);
        if (i % 1000 == 0)
            sink.progressMessage(QStringLiteral("message %1").arg(i));
        if (paths)
            sink.progressPath(QStringLiteral("/path/%1").arg(i));
    }
}

// Count-label updates a sink may make in `elapsedMs`: one per interval begun,
// and one for the end.
int allowedUpdates(qint64 elapsedMs)
{
    return int(elapsedMs / AppProgressSink::IntervalMs) + 2;
}

} // namespace

// A burst of reports while the main thread serves its events, with and without
// the path label's hand-offs.
TEST(AppProgressSink, ABurstOfReportsLeadsToFewUpdatesEndingOnTheLastValues)
{
    for (const bool paths : {false, true}) {
        SCOPED_TRACE(paths ? "with paths" : "counts and messages");
        QLabel message, path, count;
        AppProgressSink sink(&message, &path, &count);
        QElapsedTimer elapsed;
        elapsed.start();
        sink.reset();
        std::atomic<bool> done{false};
        std::thread worker([&] {
            report(sink, paths);
            done = true;
        });
        // The main thread serves events as it does during a run.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        worker.join();
        QTest::qWait(2 * AppProgressSink::IntervalMs);
        sink.finish();
        const qint64 ms = elapsed.elapsed();
        EXPECT_LE(sink.countUpdates(), allowedUpdates(ms)) << ms << " ms";
        EXPECT_GT(sink.countUpdates(), 0);
        EXPECT_EQ(count.text(), kCountFormat.arg(kBurst));
        EXPECT_EQ(message.text(), QStringLiteral("message %1").arg(kBurst));
        if (paths) {
            EXPECT_EQ(path.text(), QStringLiteral("/path/%1").arg(kBurst));
        }
    }
}

// The run's end shows the exact last count and message before its own end
// steps run, and nothing of the run arrives after them.
TEST_F(AppTest, TheEndOfARunShowsTheExactCountBeforeItsEndSteps)
{
    AppProgressSink& sink = ctl->progressSink();
    QString countAtEnd, messageAtEnd;
    // The first end step (the list's reload, which sets the count label
    // itself) sees what the run reported last.
    RunController::ListSteps steps;
    steps.reload = [&] {
        countAtEnd = w()->totalNosOfFiles->text();
        messageAtEnd = w()->labelProgressMessage->text();
    };
    ctl->runs().setListSteps(steps);
    RunController::RunSpec run;
    run.progressText = QStringLiteral("working");
    run.timeTakenKey = QStringLiteral("LOADINGTIME");
    run.work = [&sink] { report(sink, false); };
    run.ending = [&] { w()->totalNosOfFiles->setText(QStringLiteral("set by the end step")); };
    ctl->runs().start(std::move(run));
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(countAtEnd, kCountFormat.arg(kBurst));
    EXPECT_EQ(messageAtEnd, QStringLiteral("message %1").arg(kBurst));
    QTest::qWait(3 * AppProgressSink::IntervalMs);
    EXPECT_EQ(w()->totalNosOfFiles->text(), QStringLiteral("set by the end step"));
}

// Reports outside a run (no timer shows them) still reach their labels.
TEST(AppProgressSink, ReportsOutsideARunAreShown)
{
    QLabel message, path, count;
    AppProgressSink sink(&message, &path, &count);
    report(sink, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return count.text() == kCountFormat.arg(kBurst); }));
    EXPECT_EQ(message.text(), QStringLiteral("message %1").arg(kBurst));
    EXPECT_LE(sink.countUpdates(), 2);
}
