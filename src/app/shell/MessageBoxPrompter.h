#pragma once
// The application's Prompter: message boxes over the main window. A call from
// a worker thread is handed to the main thread, which shows the box while the
// worker waits for the answer.
#include "platform/Prompter.h"

#include <QPointer>
#include <QWidget>

class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parentWindow = nullptr) : m_parent(parentWindow) { }
    void setParentWindow(QWidget* w) { m_parent = w; }

    void alert(const QString& title, const QString& message, Style style = Style::Warning) override;
    bool confirm(const QString& title, const QString& message, const QString& yesText, const QString& noText) override;

private:
    void alertHere(const QString& title, const QString& message, Style style);
    bool confirmHere(const QString& title, const QString& message, const QString& yesText, const QString& noText);

    QPointer<QWidget> m_parent;
};
