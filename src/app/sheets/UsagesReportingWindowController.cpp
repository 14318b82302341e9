/*
 * Puts the review prompt up when the review rule says it is due and writes the answer back to the
 * usage store. validate starts a one-shot timer, the timer runs submitReview, and the panel's
 * finished signal leads to the handler that records the answer. The store is held by reference, so
 * it must outlive this object.
 */
#include "app/sheets/UsagesReportingWindowController.h"

#include "app/sheets/ReviewWindowController.h"
#include "usage/ReviewRule.h"
#include "usage/UsageStore.h"

#include <QTimer>

#include <stdexcept>
#include <QWidget>

#include <exception>

UsagesReportingWindowController::UsagesReportingWindowController(UsageStore& store, QWidget* mainWindow,
                                                                 QObject* parent)
    : QObject(parent), m_store(store), m_mainWindow(mainWindow)
{
}

UsagesReportingWindowController::~UsagesReportingWindowController()
{
    // The QPointer is null if the panel was destroyed elsewhere, and deleting null does nothing.
    delete m_reviewPanel.data();
}

void UsagesReportingWindowController::validate(bool flag)
{
    Q_UNUSED(flag);
    // The flag is not reset, so later calls start no second timer.
    if (m_scheduled || !ReviewRule::isDue(m_store))
        return;
    m_scheduled = true;
    QTimer::singleShot(reviewDelayMs, this, &UsagesReportingWindowController::submitReview);
}

void UsagesReportingWindowController::submitReview()
{
    try {
        // The window can be destroyed during the delay, which leaves the QPointer null.
        if (!m_mainWindow)
            throw std::runtime_error("there is no main window");
        if (!m_reviewPanel) {
            m_reviewPanel = new ReviewWindowController(m_mainWindow);
            connect(m_reviewPanel, &ReviewWindowController::reviewWindowControllerDidFinished, this,
                    &UsagesReportingWindowController::reviewWindowControllerDidFinished);
        }
        m_reviewPanel->setReviewURL(m_store.reviewURL());
        m_reviewPanel->setNeverAskForReview(m_store.neverAskForReview());
        m_reviewPanel->open();
    } catch (const std::exception& e) {
        qWarning("Error in submitReview : %s", e.what());
    }
}

void UsagesReportingWindowController::reviewWindowControllerDidFinished(ReviewWindowController* controller)
{
    // Without a controller the stored choice is passed on unchanged.
    ReviewRule::answered(m_store, controller ? controller->neverAskForReview() : m_store.neverAskForReview());
}
