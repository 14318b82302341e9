#pragma once
// The progress of a background run, shown in the loading box. Called on the
// worker thread; every label is set on the main thread. A run over 100,000
// items reports far faster than anyone can read, so the sink keeps only the
// latest message, path and count, and the main thread shows them every few
// milliseconds while a run is busy, and once more as the run ends, before its
// end steps: the last count is exact and no message arrives after the end.
// The path label is handed over and waited for (at most that often); the
// count and message never make the run wait.
#include "engine/ProgressSink.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <atomic>

class QLabel;

class AppProgressSink : public ProgressSink {
public:
    AppProgressSink(QLabel* message, QLabel* path, QLabel* count);

    void progressMessage(const QString& text) override;
    void progressPath(const QString& displayPath) override;
    void runningCount(const QString& text) override;
    void runningCount(const QString& format, qint64 count) override;

    // Main thread: a run starts (nothing left from the last one is shown) ...
    void reset();
    // ... and has ended: the latest values are shown now.
    void finish();
    static constexpr int IntervalMs = 25;

    // How many times the count label was set (the tests and benchmark count them).
    int countUpdates() const { return m_countUpdates; }

private:
    // Main thread: the values not shown yet (the path alone, or all of them).
    void showPending(bool pathOnly = false);
    // Outside a run nothing shows on a timer: one queued update at a time.
    void postOutsideRun();

    QPointer<QLabel> m_message;
    QPointer<QLabel> m_path;
    QPointer<QLabel> m_count;
    QTimer m_timer;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_posted{false};
    int m_countUpdates = 0;

    // Written by the worker, read by the main thread.
    QMutex m_mutex;
    QString m_pendingMessage;
    QString m_pendingPath;
    QString m_pendingCount; // a text, or a format filled with m_pendingNumber
    qint64 m_pendingNumber = -1;
    bool m_messageDirty = false;
    bool m_pathDirty = false;
    bool m_countDirty = false;
    QElapsedTimer m_sincePath; // the worker's last wait for the path label
};
