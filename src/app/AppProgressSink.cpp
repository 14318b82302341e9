/*
 * Keeps the newest message, path and count behind one mutex, each with a dirty flag, and copies
 * them to the labels on the main thread. The worker's calls store a value and raise its flag;
 * showPending lowers the flags under the lock and sets the labels after releasing it. It is
 * reached by the timer between reset and finish, by the blocking call in progressPath, and by a
 * posted update outside a run.
 */
#include "app/AppProgressSink.h"

#include "app/MainThread.h"

#include <QLabel>
#include <utility>

AppProgressSink::AppProgressSink(QLabel* message, QLabel* path, QLabel* count)
    : m_message(message), m_path(path), m_count(count)
{
    m_timer.setInterval(IntervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { showPending(); });
}

void AppProgressSink::reset()
{
    {
        QMutexLocker lock(&m_mutex);
        m_messageDirty = m_pathDirty = m_countDirty = false;
        m_sincePath.invalidate();
    }
    m_running = true;
    m_timer.start();
}

void AppProgressSink::finish()
{
    m_timer.stop();
    m_running = false;
    showPending();
}

void AppProgressSink::progressMessage(const QString& text)
{
    {
        QMutexLocker lock(&m_mutex);
        m_pendingMessage = text;
        m_messageDirty = true;
    }
    postOutsideRun();
}

void AppProgressSink::progressPath(const QString& displayPath)
{
    {
        QMutexLocker lock(&m_mutex);
        m_pendingPath = displayPath;
        m_pathDirty = true;
        // A path that comes less than 25 ms after the last wait began stays pending for the timer.
        // reset invalidates the clock, so the first path of a run is shown at once.
        if (m_sincePath.isValid() && m_sincePath.elapsed() < IntervalMs)
            return;
        m_sincePath.start();
    }
    // The run waits until the path (or a later one) is shown.
    MainThread::runBlocking([this] { showPending(true); });
}

void AppProgressSink::runningCount(const QString& text)
{
    runningCount(text, -1);
}

void AppProgressSink::runningCount(const QString& format, qint64 count)
{
    {
        QMutexLocker lock(&m_mutex);
        m_pendingCount = format;
        m_pendingNumber = count;
        m_countDirty = true;
    }
    postOutsideRun();
}

void AppProgressSink::postOutsideRun()
{
    // exchange returns the old value, so one update is queued however many values arrive before it
    // runs.
    if (m_running || m_posted.exchange(true))
        return;
    MainThread::post([this] {
        // Lowered before the values are read: one stored after that read can then queue another
        // update.
        m_posted = false;
        showPending();
    });
}

// Takes m_mutex, which is not recursive, so callers must have released it.
void AppProgressSink::showPending(bool pathOnly)
{
    QString message, path, count;
    bool showMessage = false, showPath = false, showCount = false;
    {
        QMutexLocker lock(&m_mutex);
        showPath = std::exchange(m_pathDirty, false);
        if (showPath)
            path = m_pendingPath;
        if (!pathOnly) {
            showMessage = std::exchange(m_messageDirty, false);
            showCount = std::exchange(m_countDirty, false);
            if (showMessage)
                message = m_pendingMessage;
            // A negative number marks a finished text, so a percent sign in it is not taken for a
            // placeholder.
            if (showCount)
                count = m_pendingNumber < 0 ? m_pendingCount : m_pendingCount.arg(m_pendingNumber);
        }
    }
    if (showMessage && m_message)
        m_message->setText(message);
    if (showPath && m_path)
        m_path->setText(path);
    if (showCount && m_count) {
        ++m_countUpdates;
        m_count->setText(count);
    }
}
