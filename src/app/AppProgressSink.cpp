#include "app/AppProgressSink.h"

#include "app/MainThread.h"

#include <QLabel>

AppProgressSink::AppProgressSink(QLabel* message, QLabel* path, QLabel* count)
    : m_message(message), m_path(path), m_count(count)
{
}

void AppProgressSink::reset()
{
    m_sincePath.invalidate();
}

void AppProgressSink::progressMessage(const QString& text)
{
    QPointer<QLabel> label = m_message;
    MainThread::post([label, text] {
        if (label)
            label->setText(text);
    });
}

void AppProgressSink::progressPath(const QString& displayPath)
{
    if (m_sincePath.isValid() && m_sincePath.elapsed() < PathIntervalMs)
        return;
    m_sincePath.start();
    QPointer<QLabel> label = m_path;
    MainThread::runBlocking([label, &displayPath] {
        if (label)
            label->setText(displayPath);
    });
}

void AppProgressSink::runningCount(const QString& text)
{
    runningCount(text, -1);
}

void AppProgressSink::runningCount(const QString& format, qint64 count)
{
    {
        QMutexLocker lock(&m_countMutex);
        m_pendingCount = format;
        m_pendingNumber = count;
    }
    // One queued update at a time, showing the latest count.
    if (m_countPosted.exchange(true))
        return;
    MainThread::post([this] {
        m_countPosted = false;
        QString t;
        {
            QMutexLocker lock(&m_countMutex);
            t = m_pendingNumber < 0 ? m_pendingCount : m_pendingCount.arg(m_pendingNumber);
        }
        if (m_count)
            m_count->setText(t);
    });
}
