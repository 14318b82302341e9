/*
 * Shows a text in a translucent pop-up that fades and closes by itself. showAt() fills and places
 * the bubble and starts a single-shot timer; its first tick starts the opacity animation and sets
 * a second tick. Whichever comes first, the end of the animation or a tick that finds the opacity
 * at zero, leads to close(), which stops both and makes the window opaque for its next use.
 */
#include "app/table/BubbleMessage.h"

#include <QApplication>
#include <QLabel>
#include <QPropertyAnimation>

namespace {

constexpr int kFirstTickMs = 500;
constexpr int kFadeMs = 1000;

} // namespace

PopupStyle BubbleMessage::bubbleStyle()
{
    PopupStyle s;
    s.side = 3;
    s.distance = 30;
    s.viewMargin = 2;
    s.borderWidth = 1;
    s.cornerRadius = 8;
    s.arrowBaseWidth = 15;
    s.arrowHeight = 15;
    s.hasArrow = true;
    s.drawRoundCornerBesideArrow = true;
    s.borderColor = Qt::white;
    s.backgroundColor = QColor(0, 0, 0, 128);
    return s;
}

BubbleMessage::BubbleMessage(QWidget* parent)
    : AttachedPopupWindow(new QLabel, bubbleStyle(), parent),
      m_textField(static_cast<QLabel*>(content())),
      m_fade(new QPropertyAnimation(this, "windowOpacity", this))
{
    setObjectName(QStringLiteral("bubbleMessage"));
    m_textField->setObjectName(QStringLiteral("textField"));
    // Plain text keeps angle brackets or ampersands in a message from being read as markup.
    m_textField->setTextFormat(Qt::PlainText);
    m_textField->setWordWrap(true);
    m_textField->setMaximumWidth(360);
    m_textField->setMargin(8);
    m_textField->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
    m_toolTipTimer.setSingleShot(true);
    connect(&m_toolTipTimer, &QTimer::timeout, this, &BubbleMessage::targetMethod);
    m_fade->setDuration(kFadeMs);
    m_fade->setEndValue(0.0);
    // The end of the fade closes the bubble: a timer tick that finds the fade a
    // hair short of zero would otherwise leave an invisible bubble open for good.
    connect(m_fade, &QPropertyAnimation::finished, this, &BubbleMessage::close);
}

void BubbleMessage::showAt(QWidget* view, const QString& text, int distance)
{
    if (isOpen()) {
        close();
        return;
    }
    m_target = view;
    PopupStyle s = bubbleStyle();
    s.distance = distance;
    m_textField->setText(text);
    m_textField->adjustSize();
    // Without a view the bubble is placed relative to the screen origin (0, 0).
    const QPoint centre = view ? view->mapToGlobal(view->rect().center()) : QPoint();
    // A bubble hidden by another way than close() could still be fading, so the animation and
    // opacity are reset before showing.
    m_fade->stop();
    setWindowOpacity(1.0);
    setPopupStyle(s);
    attachTo(centre, s.side);
    show();
    raise();
    QApplication::beep();
    m_toolTipTimer.start(kFirstTickMs);
}

void BubbleMessage::targetMethod()
{
    if (!isOpen())
        return;
    if (windowOpacity() <= 0.0) {
        // The first tick at 500 ms finds opacity 1 and starts the fade, with the next tick due at
        // about 1500 ms. A tick that finds, say, 0.01 does nothing and leaves closing to the
        // animation's finished signal.
        close();
    } else if (windowOpacity() >= 1.0) {
        m_fade->setStartValue(1.0);
        m_fade->start();
        m_toolTipTimer.start(kFadeMs);
    }
}

void BubbleMessage::close()
{
    m_toolTipTimer.stop();
    // Stopping a running animation does not emit finished, so this does not call close() again.
    m_fade->stop();
    hide();
    setWindowOpacity(1.0);
}

QString BubbleMessage::text() const
{
    return m_textField->text();
}
