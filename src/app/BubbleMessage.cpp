/*
 * Sets up a frameless label once and reuses it: each showAt replaces the text, places the bubble
 * and starts the hide timer anew.
 */
#include "app/BubbleMessage.h"

#include <QApplication>

BubbleMessage::BubbleMessage(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("bubbleMessage"));
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setMaximumWidth(360);
    setMargin(10);
    setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, 160);"
                                 " border: 1px solid white; border-radius: 8px; }"));
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(4000);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void BubbleMessage::showAt(QWidget* view, const QString& text, int distance)
{
    QApplication::beep();
    setText(text);
    // The size must fit the new text before width() and height() are used below.
    adjustSize();
    QPoint centre = view ? view->mapToGlobal(view->rect().center()) : QPoint();
    // With the view's centre at y 400, a height of 50 and a distance of 30, the top is at 320 and
    // the lower edge at 370.
    move(centre.x() - width() / 2, centre.y() - height() - distance);
    show();
    raise();
    m_hideTimer.start();
}
