#pragma once
// The hub icon: a small frameless window that floats above ordinary windows
// while the main window is in the background. Files and folders dropped on it
// are handed on, a click cancels the running background run, a double click
// brings the main window back, it can be dragged anywhere on the screen and
// hidden from its context menu. While busy it shows a rotating ring.
#include <QElapsedTimer>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <optional>

class QMenu;
class QVariantAnimation;

class HubIconWindow : public QWidget {
    Q_OBJECT
public:
    explicit HubIconWindow(QWidget* parent = nullptr);

    // The window frame as "{{x, y}, {w, h}}", the notation "HUBPOSITION" holds.
    static QString rectString(const QRect& rect);
    // The four numbers of such a string; none when it does not hold four.
    static std::optional<QRect> parseRectString(const QString& text);
    // Where the hub starts: the stored frame when it lies wholly inside the
    // visible frame and has the hub's size, else the right edge of the screen,
    // vertically centred.
    static QRect startFrame(const std::optional<QString>& stored, const QSize& hubSize, const QRect& screen,
                            const QRect& visible);
    // A frame moved to `origin`, kept inside `visible`.
    static QPoint clampedOrigin(const QPoint& origin, const QSize& size, const QRect& visible);

    void setActiveImage(const QPixmap& image);
    void setDeactiveImage(const QPixmap& image);
    void setSyncImage(const QPixmap& image);
    QPixmap activeImage() const { return m_activeImage; }

    void setHalfTransparency(double alpha) { m_halfTransparency = alpha; }
    void setFullTransparency(double alpha) { m_fullTransparency = alpha; }
    // Shows the hub at alpha > 0, hides it at 0: an invisible window must not catch clicks.
    void setAlpha(double alpha);
    double alpha() const;

    void startHub(double interval);
    void stopHub();
    bool isRunning() const { return m_isRunning; }

    QMenu* contextMenu() const { return m_contextMenu; }

signals:
    void hubClicked();
    void hubDoubleClicked();
    void filesReceived(const QStringList& paths);
    // The frame after the user moved the hub (already stored under "HUBPOSITION").
    void positionStored(const QRect& frame);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void mainWindowChanged();
    void delayedClick();
    void storePosition();

    QMenu* m_contextMenu;
    QPixmap m_activeImage;
    QPixmap m_deactiveImage;
    QPixmap m_background;
    QPixmap m_syncImage;
    QVariantAnimation* m_rotation = nullptr;
    double m_angle = 0;
    double m_halfTransparency = 0.5;
    double m_fullTransparency = 1.0;
    QPoint m_initialLocation;
    QElapsedTimer m_pressTime;
    bool m_pressed = false;
    bool m_moved = false;
    bool m_secondPress = false;
    bool m_isDoubleClick = false;
    bool m_isRunning = false;
};
