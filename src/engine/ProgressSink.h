#pragma once
// How a run reports its progress. The application forwards these calls to the
// main thread; the engine never touches a widget.
#include <QString>

class ProgressSink {
public:
    virtual ~ProgressSink() = default;

    // The run's progress message (loading box).
    virtual void progressMessage(const QString& text) = 0;
    // The path being worked on, in display form. The application shows it and
    // returns only once it is shown, so the run waits here.
    virtual void progressPath(const QString& displayPath) = 0;
    // The running count label; the application must not block the run here.
    virtual void runningCount(const QString& text) = 0;
    // The same from a count text with one "%1" and the count: a sink that
    // shows only the latest count formats it once, not once per item.
    virtual void runningCount(const QString& format, qint64 count) { runningCount(format.arg(count)); }
};

// A sink that shows nothing: tests, benchmarks and callers without a window.
class NullProgressSink final : public ProgressSink {
public:
    void progressMessage(const QString&) override { }
    void progressPath(const QString&) override { }
    void runningCount(const QString&) override { }
    void runningCount(const QString&, qint64) override { }

    static NullProgressSink& instance()
    {
        static NullProgressSink sink;
        return sink;
    }
};
