/*
 * Both hand-offs queue the function on the application object, so the thread that owns it runs it
 * from its event loop. Without an application object they call it in place, on the caller's
 * thread.
 */
#include "app/MainThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace MainThread {

bool isCurrent()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

void runBlocking(const std::function<void()>& fn)
{
    if (isCurrent() || !QCoreApplication::instance()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), fn, Qt::BlockingQueuedConnection);
}

void post(std::function<void()> fn)
{
    if (!QCoreApplication::instance()) {
        fn();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

} // namespace MainThread
