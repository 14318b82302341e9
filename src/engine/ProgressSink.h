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
};

// A sink that shows nothing: tests, benchmarks and callers without a window.
class NullProgressSink final : public ProgressSink {
public:
    void progressMessage(const QString&) override {}
    void progressPath(const QString&) override {}
    void runningCount(const QString&) override {}

    static NullProgressSink& instance()
    {
        static NullProgressSink sink;
        return sink;
    }
};
