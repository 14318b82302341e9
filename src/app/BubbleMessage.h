#pragma once
// A short message in a bubble above a view of the main window, for requests
// that find nothing to work on (nothing to remove, preview or export). It
// beeps, hides itself after a few seconds or at the next click, and never
// takes the focus.
#include <QLabel>
#include <QTimer>

class BubbleMessage : public QLabel {
    Q_OBJECT
public:
    explicit BubbleMessage(QWidget* parent = nullptr);

    // Above the centre of `view`, `distance` pixels over it.
    void showAt(QWidget* view, const QString& text, int distance = 30);
    bool isOpen() const { return isVisible(); }
    void close() { hide(); }

private:
    QTimer m_hideTimer;
};
