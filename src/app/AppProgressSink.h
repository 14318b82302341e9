#pragma once
// The progress of a background run, shown in the loading box. Called on the
// worker thread; every label is set on the main thread. The path label is
// handed over and waited for, but at most every few milliseconds: a run over
// 100,000 items would otherwise spend its time waiting on a label that no one
// can read at that speed. The count label is never waited for.
#include "engine/ProgressSink.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <atomic>

class QLabel;

class AppProgressSink : public ProgressSink {
public:
    AppProgressSink(QLabel* message, QLabel* path, QLabel* count);

    void progressMessage(const QString& text) override;
    void progressPath(const QString& displayPath) override;
    void runningCount(const QString& text) override;
    void runningCount(const QString& format, qint64 count) override;

    // Clears the throttle before a run.
    void reset();
    static constexpr int PathIntervalMs = 25;

private:
    QPointer<QLabel> m_message;
    QPointer<QLabel> m_path;
    QPointer<QLabel> m_count;
    QElapsedTimer m_sincePath;
    QMutex m_countMutex;
    QString m_pendingCount; // a text, or a format filled with m_pendingNumber
    qint64 m_pendingNumber = -1;
    std::atomic<bool> m_countPosted{false};
};
