#pragma once
// A short message in a bubble above a view of the main window, for requests
// that find nothing to work on (nothing to remove, preview or export). It
// beeps when it opens, starts fading half a second later and is gone about
// a second after that; it never takes the focus.
#include "app/shell/AttachedPopupWindow.h"

#include <QTimer>

class QLabel;
class QPropertyAnimation;

class BubbleMessage : public AttachedPopupWindow {
    Q_OBJECT
public:
    explicit BubbleMessage(QWidget* parent = nullptr);

    // The style of every bubble message: above, 30 from the point, white on translucent black.
    static PopupStyle bubbleStyle();

    // Above the centre of `view`, `distance` pixels over it. While a bubble is
    // open this only closes it: the caller shows its bubble when none is open.
    void showAt(QWidget* view, const QString& text, int distance = 30);
    bool isOpen() const { return isVisible(); }
    void close();
    QString text() const;
    QWidget* toolTipTarget() const { return m_target; }

private:
    // The bubble's timer: opaque, start fading; faded out, close.
    void targetMethod();

    QLabel* m_textField;
    QPointer<QWidget> m_target;
    QTimer m_toolTipTimer;
    QPropertyAnimation* m_fade;
};
