#include "app/shell/MessageBoxPrompter.h"

#include "app/DisplayText.h"
#include "app/MainThread.h"

#include <QApplication>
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

namespace {

// The window in front: a sheet or dialog open over the main window, else the
// main window. An alert belongs to it, so that the window system gives the
// alert the keyboard and gives it back to that window afterwards.
QWidget* windowInFront(QWidget* mainWindow)
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->isVisible() ? modal : mainWindow;
}

void runInFront(QMessageBox& box, QWidget* front)
{
    box.show();
    box.raise();
    box.activateWindow();
    box.exec();
    if (front && front->isVisible()) {
        front->raise();
        front->activateWindow();
    }
}

} // namespace

void MessageBoxPrompter::alertHere(const QString& title, const QString& message, Style style)
{
    QWidget* front = windowInFront(m_parent);
    QMessageBox box(front);
    box.setWindowModality(Qt::WindowModal);
    box.setIcon(style == Style::Critical      ? QMessageBox::Critical
                    : style == Style::Warning ? QMessageBox::Warning
                                              : QMessageBox::Information);
    box.setWindowTitle(title);
    DisplayText::setPlainTexts(&box, title, message); // messages may hold file names
    box.setStandardButtons(QMessageBox::Ok);
    runInFront(box, front);
}

bool MessageBoxPrompter::confirmHere(const QString& title, const QString& message, const QString& yesText,
                                     const QString& noText)
{
    QWidget* front = windowInFront(m_parent);
    QMessageBox box(front);
    box.setWindowModality(Qt::WindowModal);
    box.setIcon(QMessageBox::Question);
    box.setWindowTitle(title);
    DisplayText::setPlainTexts(&box, title, message); // messages may hold file names
    QPushButton* yes = box.addButton(yesText, QMessageBox::YesRole);
    box.addButton(noText, QMessageBox::NoRole);
    box.setDefaultButton(yes);
    runInFront(box, front);
    return box.clickedButton() == yes;
}
