#pragma once
// A borderless pop-up beside a point of a window, with an arrow pointing at
// it: the frame of the bubble messages and of the image preview. It sits on
// one of twelve sides of the point: 0 left, 1 below, 2 right, 3 above, each
// centred on the point; 4/5 left extending up/down, 6/7 right extending
// up/down, 8/9 above extending left/right, 10/11 below extending left/right.
// Screen coordinates are Qt's (y grows downward).
#include <QColor>
#include <QPointer>
#include <QRectF>
#include <QWidget>

struct PopupStyle {
    int side = 3;
    double distance = 30;
    double viewMargin = 2;
    double borderWidth = 1;
    double cornerRadius = 8;
    double arrowBaseWidth = 15;
    double arrowHeight = 15;
    bool hasArrow = true;
    bool drawRoundCornerBesideArrow = true;
    QColor borderColor = Qt::white;
    QColor backgroundColor = QColor(0, 0, 0, 128);

    // How far the arrow's centre sits from the pop-up's edge on the extending sides.
    double arrowInset() const { return (drawRoundCornerBesideArrow ? cornerRadius : 0) + arrowBaseWidth / 2; }
};

class AttachedPopupWindow : public QWidget {
    Q_OBJECT
public:
    AttachedPopupWindow(QWidget* content, const PopupStyle& style, QWidget* parent = nullptr);

    QWidget* content() const { return m_content; }
    const PopupStyle& style() const { return m_style; }
    void setPopupStyle(const PopupStyle& style) { m_style = style; }
    int side() const { return m_style.side; }

    // Places the pop-up at `globalPoint` on `side` (its size follows the content).
    void attachTo(const QPoint& globalPoint, int side);
    QPoint attachedPoint() const { return m_point; }

    // The frame, in screen coordinates, of a pop-up of `size` on `side` of `point`.
    static QRectF frameFor(int side, const QPointF& point, const QSizeF& size, double distance, double inset);

    struct Placement {
        QRectF screen; // visible frame of the parent window's screen
        QRectF parentFrame; // the parent window's frame (the screen when there is none)
        QPointF point; // the point, in screen coordinates
        QSizeF content; // the content's size
    };
    // The side on which a pop-up of this style fits best around the point:
    // below, else right, else left, else above; a side pop-up that would hang
    // past the parent window extends the other way, when the screen has room.
    static int bestSideForAutomaticPosition(const Placement& where, const PopupStyle& style);
    int bestSideForAutomaticPosition(const QPoint& globalPoint) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF bodySize() const;
    QRectF bodyRect() const; // inside the window, without the arrow

    QWidget* m_content;
    PopupStyle m_style;
    QPoint m_point;
};
