#include "app/RunController.h"

#include "app/AppProgressSink.h"
#include "app/shell/MainWindow.h"
#include "app/table/FileTableView.h"
#include "engine/RenameSession.h"
#include "engine/options/RenameOptions.h"
#include "engine/preview/StatusText.h"
#include "platform/Strings.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QStackedLayout>
#include <QThread>
#include <QTimer>

#include <cmath>

namespace {

double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

} // namespace

RunController::RunController(MainWindow& window, RenameSession& session, const RenameOptions& options,
                             AppProgressSink& sink, QObject* parent)
    : QObject(parent), m_window(window), m_session(session), m_options(options), m_sink(sink)
{
}

void RunController::resetState()
{
    m_session.isCancelProcess = false;
    setIsExecuting(false);
    m_lastActionTimeTaken.clear();
    m_session.startTime = m_session.endTime = 0;
}

void RunController::setIsExecuting(bool executing)
{
    m_isExecuting = executing;
    MainWindow& w = m_window;
    // Controls whose action is refused while busy show it.
    for (QAbstractButton* b : w.filesFoldersGroup->buttons())
        b->setEnabled(!executing);
    w.includeSubFoldersCheck->setEnabled(!executing && m_options.isFiles);
    for (QAction* a : {w.addFilesFoldersAction, w.addFilesAction, w.addFolderAction, w.undoAction})
        a->setEnabled(!executing);
    // The list's own controls come back with the list's state at the end (the idle step).
    if (executing) {
        for (QAction* a : {w.previewAction, w.applyAction, w.exportToolbarItem, w.removeAction, w.removeAllAction})
            a->setEnabled(false);
    }
    w.cancelAction->setEnabled(executing);
    emit executingChanged(executing);
}

bool RunController::isCancelProcess() const
{
    return m_session.isCancelProcess;
}

void RunController::cancelProcess()
{
    m_session.isCancelProcess = true;
}

void RunController::startTiming()
{
    m_session.startTime = nowSeconds();
    m_session.endTime = 0;
}

void RunController::setLastActionTimeTaken(const QString& text)
{
    m_lastActionTimeTaken = text;
    m_window.lastActionTimeTakenLabel->setText(text);
}

QString RunController::timeTakenText(const QString& label, double seconds)
{
    if (!std::isfinite(seconds)) {
        qWarning("Error in showLastActionTimeTaken : the interval is not a number");
        seconds = 0;
    }
    const double clamped = std::clamp(std::trunc(seconds), -2147483648.0, 2147483647.0);
    return zvText("TIMETAKEN").arg(label).arg(int(clamped));
}

void RunController::showLastActionTimeTaken(const QString& label)
{
    m_session.endTime = nowSeconds();
    setLastActionTimeTaken(timeTakenText(label, m_session.endTime - m_session.startTime));
}

void RunController::start(RunSpec spec)
{
    MainWindow& w = m_window;
    m_run = std::move(spec);
    // The loading box in place of the list, on screen before the work starts.
    w.labelProgressMessage->setText(m_run.progressText);
    w.labelFilesFoldersPath->clear();
    if (m_run.isLoading)
        w.lableDragAndDrop->hide();
    static_cast<QStackedLayout*>(w.listBox->layout())->setCurrentWidget(w.loadingBox);
    w.progressSpinner->setRange(0, 0);
    w.listBox->repaint();
    // Busy before the worker starts, so that nothing else can start a run.
    if (m_list.starting)
        m_list.starting();
    setIsExecuting(true);
    w.moveUpAction->setEnabled(false);
    w.moveDownAction->setEnabled(false);
    startTiming();
    m_session.isCancelProcess = false;
    m_sink.reset();

    std::function<void()> work = m_run.work;
    m_worker = QThread::create([work] {
        try {
            work();
        } catch (const std::exception& e) {
            qWarning("Error in backgroundRun : %s", e.what());
        } catch (...) {
            qWarning("Error in backgroundRun : unknown failure");
        }
    });
    m_worker->setObjectName(QStringLiteral("zorvane-run"));
    connect(m_worker, &QThread::finished, this, &RunController::finish, Qt::QueuedConnection);
    connect(m_worker, &QThread::finished, m_worker, &QObject::deleteLater);
    m_worker->start();
}

void RunController::whenIdle(std::function<void()> fn)
{
    if (!m_isExecuting) {
        fn();
        return;
    }
    m_run.after = [after = std::move(m_run.after), fn = std::move(fn)] {
        if (after)
            after();
        fn();
    };
}

void RunController::finish()
{
    MainWindow& w = m_window;
    m_worker = nullptr;
    // The run's last progress, shown before any end step sets the labels.
    m_sink.finish();
    RunSpec run = std::move(m_run);
    m_run = RunSpec();
    // The list as the run left it (the run's own end step decides on the focus).
    if (m_list.reload)
        m_list.reload();
    if (run.ending)
        run.ending();
    setIsExecuting(false);
    if (m_list.idle)
        m_list.idle();
    static_cast<QStackedLayout*>(w.listBox->layout())->setCurrentWidget(w.filesList);
    w.progressSpinner->setRange(0, 1);
    showLastActionTimeTaken(zvText(run.timeTakenKey.toLatin1().constData()));
    if (run.after)
        run.after();
    emit runFinished();
}

void RunController::waitForRun()
{
    // The worker may be waiting for the main thread (a label, a question), so
    // the events are served while it finishes.
    while (m_worker)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
}

void RunController::cancelAndWait()
{
    if (!m_worker)
        return;
    // A run clears the cancel flag as it starts; a cancel set just before
    // that would be lost, so it is asserted again until the run has ended.
    QTimer keepCancelling;
    connect(&keepCancelling, &QTimer::timeout, this, [this] { m_session.isCancelProcess = true; });
    keepCancelling.start(50);
    m_session.isCancelProcess = true;
    waitForRun();
}
