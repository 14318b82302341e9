/*
 * Turns each alert or question into a window-modal message box that runs until the user answers.
 * The public methods only pass the work to alertHere and confirmHere through
 * MainThread::runBlocking, so the boxes are created there alone.
 */
#include "app/shell/MessageBoxPrompter.h"

#include "app/DisplayText.h"
#include "app/MainThread.h"

#include <QMessageBox>
#include <QPushButton>

void MessageBoxPrompter::alert(const QString& title, const QString& message, Style style)
{
    MainThread::runBlocking([&] { alertHere(title, message, style); });
}

bool MessageBoxPrompter::confirm(const QString& title, const QString& message, const QString& yesText,
                                 const QString& noText)
{
    bool answer = false;
    // Capturing by reference, and reading `answer` afterwards, relies on runBlocking returning
    // only once the lambda has finished.
    MainThread::runBlocking([&] { answer = confirmHere(title, message, yesText, noText); });
    return answer;
}

void MessageBoxPrompter::alertHere(const QString& title, const QString& message, Style style)
{
    QMessageBox box(m_parent);
    box.setWindowModality(Qt::WindowModal);
    box.setIcon(style == Style::Critical      ? QMessageBox::Critical
                    : style == Style::Warning ? QMessageBox::Warning
                                              : QMessageBox::Information);
    box.setWindowTitle(title);
    DisplayText::setPlainTexts(&box, title, message); // messages may hold file names
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool MessageBoxPrompter::confirmHere(const QString& title, const QString& message, const QString& yesText,
                                     const QString& noText)
{
    QMessageBox box(m_parent);
    box.setWindowModality(Qt::WindowModal);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(title);
    DisplayText::setPlainTexts(&box, title, message); // messages may hold file names
    QPushButton* yes = box.addButton(yesText, QMessageBox::YesRole);
    box.addButton(noText, QMessageBox::NoRole);
    // The Return key therefore answers yes.
    box.setDefaultButton(yes);
    box.exec();
    // Compared by button, not by the result of exec(): leaving the box with Escape counts as no.
    return box.clickedButton() == yes;
}
