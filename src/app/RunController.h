#pragma once
// Background runs (load, preview, apply, import): one at a time on a worker
// thread, with the loading box over the list, the busy state of the window's
// controls, the cancel flag, the end steps back on the main thread and the
// time the run took.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class AppProgressSink;
class MainWindow;
class QThread;
struct RenameOptions;
class RenameSession;

class RunController : public QObject {
    Q_OBJECT
public:
    struct RunSpec {
        QString progressText;
        QString timeTakenKey;
        bool isLoading = false;
        std::function<void()> work; // on the worker thread
        std::function<void()> ending; // on the main thread, before the common end steps
        std::function<void()> after; // on the main thread, after them
    };
    // What a run asks of the file list around it.
    struct ListSteps {
        std::function<void()> starting; // before the worker starts: the list keeps its selection and stands still
        std::function<void()> reload; // the first end step: the list as the run left it
        std::function<void()> idle; // once the busy state is gone: the list's controls follow the list again
    };

    RunController(MainWindow& window, RenameSession& session, const RenameOptions& options, AppProgressSink& sink,
                  QObject* parent = nullptr);
    void setListSteps(ListSteps steps) { m_list = std::move(steps); }

    // Refused by the callers while busy; the run's work starts at once on a new thread.
    void start(RunSpec spec);
    // Main-thread work on the list, done now when idle, else after the run's end steps.
    void whenIdle(std::function<void()> fn);
    // Cancels a run under way and waits for its end steps (quit, teardown).
    void cancelAndWait();

    bool isExecuting() const { return m_isExecuting; }
    void setIsExecuting(bool executing);
    bool isCancelProcess() const;
    void cancelProcess();

    // Start-up: not busy, not cancelled, no time taken.
    void resetState();
    void startTiming();
    QString lastActionTimeTaken() const { return m_lastActionTimeTaken; }
    void setLastActionTimeTaken(const QString& text);
    void showLastActionTimeTaken(const QString& label);
    // The "TIMETAKEN" text for an interval (whole seconds, cut toward zero).
    static QString timeTakenText(const QString& label, double seconds);

signals:
    // The busy state was set (also when it did not change).
    void executingChanged(bool executing);
    // A background run has finished its end steps.
    void runFinished();

private:
    void finish();
    // Serves the events until a started run has finished its end steps.
    void waitForRun();

    MainWindow& m_window;
    RenameSession& m_session;
    const RenameOptions& m_options;
    AppProgressSink& m_sink;
    ListSteps m_list;
    bool m_isExecuting = false;
    QString m_lastActionTimeTaken;
    QThread* m_worker = nullptr;
    RunSpec m_run;
};
