#pragma once
// The review prompt's side of usage reporting: considered once when the
// launch has finished, shown two seconds later when it is due, and its
// answer kept in the usage store.
#include <QObject>
#include <QPointer>

class QWidget;
#include "app/sheets/ReviewWindowController.h"
class UsageStore;

class UsagesReportingWindowController : public QObject {
    Q_OBJECT
public:
    UsagesReportingWindowController(UsageStore& store, QWidget* mainWindow, QObject* parent = nullptr);
    ~UsagesReportingWindowController() override;

    static constexpr int reviewDelayMs = 2000;

    // The review check; the flag is not used by it.
    void validate(bool flag);
    // Shows the review sheet on the main window.
    void submitReview();
    void reviewWindowControllerDidFinished(ReviewWindowController* controller);

    ReviewWindowController* reviewPanel() const { return m_reviewPanel; }
    bool isReviewScheduled() const { return m_scheduled; }

private:
    UsageStore& m_store;
    QPointer<QWidget> m_mainWindow;
    QPointer<ReviewWindowController> m_reviewPanel;
    bool m_scheduled = false;
};
