/*
 * Draws a small floating icon and turns mouse and drop input into signals, leaving the work to
 * their receivers. startHub and stopHub switch m_isRunning, which shows the ring and makes the hub
 * ignore drops. A press records place and time, moves drag the window, and the release decides: a
 * drag or long press stores the position, a short click is reported later through a timer. The
 * position is stored as text by rectString, and startFrame reads such text back through
 * parseRectString and checks it. The ring image belongs before startHub, because setSyncImage
 * creates the animation without starting it.
 */
#include "app/shell/HubIconWindow.h"

#include "app/table/FileTableView.h"
#include "engine/Constants.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStyleHints>
#include <QTimer>
#include <QVariantAnimation>

namespace {

const QString kHubPosition = QStringLiteral("HUBPOSITION");
// A single click is held back this long, so that a second one can still turn it into a double
// click.
constexpr int kClickDelayMs = 300;
constexpr int kDropDelayMs = 500;

} // namespace

HubIconWindow::HubIconWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_contextMenu(new QMenu(this))
{
    setObjectName(QStringLiteral("hubWindow"));
    // Window lists name it by the application title, not the settings name.
    setWindowTitle(Constants::getAppTitle());
    setAttribute(Qt::WA_TranslucentBackground);
    // Showing the hub must not take the keyboard focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAcceptDrops(true);
    setMouseTracking(true);
    m_contextMenu->setObjectName(QStringLiteral("hubContextMenu"));
}

QString HubIconWindow::rectString(const QRect& r)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

std::optional<QRect> HubIconWindow::parseRectString(const QString& text)
{
    // Fractions are accepted and rounded: "{{10.5, 20}, {64, 64}}" gives x = 11. The braces are
    // not checked, just the count of numbers.
    static const QRegularExpression number(QStringLiteral("[-+]?\\d+(?:\\.\\d*)?"));
    QList<double> values;
    for (auto it = number.globalMatch(text); it.hasNext();)
        values.append(it.next().captured().toDouble());
    if (values.size() != 4)
        return std::nullopt;
    return QRect(qRound(values[0]), qRound(values[1]), qRound(values[2]), qRound(values[3]));
}

// A stored frame of another size is refused, so a changed icon size falls back to the default
// place. On a 1920 x 1080 screen at (0, 0) a 64 x 64 hub then starts at (1856, 508).
QRect HubIconWindow::startFrame(const std::optional<QString>& stored, const QSize& hubSize, const QRect& screen,
                                const QRect& visible)
{
    if (stored) {
        const std::optional<QRect> frame = parseRectString(*stored);
        if (frame && frame->size() == hubSize && visible.contains(*frame))
            return *frame;
    }
    // The screen's origin counts: a primary screen need not start at (0, 0).
    return QRect(QPoint(screen.x() + screen.width() - hubSize.width(),
                        screen.y() + (screen.height() - hubSize.height()) / 2),
                 hubSize);
}

QPoint HubIconWindow::clampedOrigin(const QPoint& origin, const QSize& size, const QRect& visible)
{
    const QRect moved(origin, size);
    if (visible.contains(moved))
        return origin;
    // With a visible width of 1920 from 0 and a hub 64 wide, x = 1900 becomes 1856 and x = -10
    // becomes 0. The outer max wins when the hub is larger than the area, which keeps its left and
    // top edges in view.
    const int x = std::max(visible.x(), std::min(origin.x(), visible.x() + visible.width() - size.width()));
    const int y = std::max(visible.y(), std::min(origin.y(), visible.y() + visible.height() - size.height()));
    return QPoint(x, y);
}

void HubIconWindow::setActiveImage(const QPixmap& image)
{
    m_activeImage = image;
    m_background = image;
    update();
}

// Shares m_background with setActiveImage: the later call decides what is painted, until stopHub
// returns to the active image.
void HubIconWindow::setDeactiveImage(const QPixmap& image)
{
    m_deactiveImage = image;
    m_background = image;
    update();
}

void HubIconWindow::setSyncImage(const QPixmap& image)
{
    m_syncImage = image;
    // A later ring image reuses the animation; a second one would drive m_angle as well.
    if (!m_rotation) {
        m_rotation = new QVariantAnimation(this);
        m_rotation->setStartValue(0.0);
        m_rotation->setEndValue(-360.0); // clockwise
        m_rotation->setDuration(500);
        m_rotation->setLoopCount(-1);
        m_rotation->setEasingCurve(QEasingCurve::Linear);
        connect(m_rotation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_angle = v.toDouble();
            update();
        });
    }
}

void HubIconWindow::setAlpha(double alpha)
{
    setWindowOpacity(alpha);
    setVisible(alpha > 0.0);
}

// A hidden window keeps its last opacity, so visibility has to be asked first.
double HubIconWindow::alpha() const
{
    return isVisible() ? windowOpacity() : 0.0;
}

void HubIconWindow::startHub(double interval)
{
    Q_UNUSED(interval); // the ring keeps its own pace
    m_isRunning = true;
    if (m_rotation)
        m_rotation->start();
    update();
}

void HubIconWindow::stopHub()
{
    if (m_rotation)
        m_rotation->stop();
    m_angle = 0;
    m_background = m_activeImage;
    m_isRunning = false;
    update();
}

void HubIconWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_background.isNull())
        p.drawPixmap(0, 0, m_background);
    if (m_isRunning && !m_syncImage.isNull()) {
        const QSizeF ring = m_syncImage.deviceIndependentSize();
        // Moving the origin to the ring's centre makes it turn in place instead of around the
        // window's corner. At an angle of -90 the painter rotates by +90, a quarter turn
        // clockwise.
        p.translate(ring.width() / 2, ring.height() / 2);
        p.rotate(-m_angle); // the animation's angle is counter-clockwise positive
        p.drawPixmap(QPointF(-ring.width() / 2, -ring.height() / 2), m_syncImage);
    }
}

void HubIconWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange)
        mainWindowChanged();
    QWidget::changeEvent(event);
}

// Follows the hub's own activation. With equal opacities there is nothing to switch, and the value
// given to setAlpha stays.
void HubIconWindow::mainWindowChanged()
{
    if (qFuzzyCompare(m_halfTransparency, m_fullTransparency))
        return;
    setWindowOpacity(isActiveWindow() ? m_fullTransparency : m_halfTransparency);
}

void HubIconWindow::dragEnterEvent(QDragEnterEvent* event)
{
    dragMoveEvent(event);
}

void HubIconWindow::dragMoveEvent(QDragMoveEvent* event)
{
    if (!m_isRunning && !FileTableView::localPaths(event->mimeData()).isEmpty()) {
        // A link action tells the drag's source that its files are not being moved, so it has no
        // reason to delete them.
        event->setDropAction(Qt::LinkAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void HubIconWindow::dropEvent(QDropEvent* event)
{
    const QStringList paths = FileTableView::localPaths(event->mimeData());
    event->acceptProposedAction();
    if (paths.isEmpty() || m_isRunning)
        return;
    // The drop handler returns first and the paths follow half a second later; the timer is bound
    // to this object, so nothing is emitted once the hub is destroyed.
    QTimer::singleShot(kDropDelayMs, this, [this, paths] { emit filesReceived(paths); });
}

void HubIconWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_initialLocation = event->position().toPoint();
    m_pressTime.start();
    m_pressed = true;
    m_moved = false;
}

// Qt sends this event in place of the second press, so the press state must be set up here too or
// the release would be ignored.
void HubIconWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_secondPress = true;
}

void HubIconWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton))
        return;
    // Both points are relative to the window, which follows the pointer, so each delta is just the
    // step still missing. Pressed at (10, 10) and now at (15, 10), the hub moves 5 to the right.
    const QPoint delta = event->position().toPoint() - m_initialLocation;
    if (delta.isNull())
        return;
    QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen the hub's own frame is the limit, which holds it where it is.
    const QRect visible = primary ? primary->availableGeometry() : QRect(pos(), size());
    move(clampedOrigin(pos() + delta, size(), visible));
    m_moved = true;
}

void HubIconWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    const bool second = m_secondPress;
    m_secondPress = false;
    // Cleared on each left release, so that a leftover mark can't turn a new single click into a
    // double one.
    m_isDoubleClick = false;
    // A long press or a drag is no click: it never cancels a run, it places the hub.
    const bool held = m_pressTime.elapsed() > QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (m_moved || held) {
        storePosition();
        return;
    }
    // The second release starts no timer of its own: it marks the first click's timer, still
    // waiting, to report a double click.
    if (second)
        m_isDoubleClick = true;
    else
        QTimer::singleShot(kClickDelayMs, this, &HubIconWindow::delayedClick);
}

void HubIconWindow::delayedClick()
{
    if (m_isDoubleClick) {
        m_isDoubleClick = false;
        emit hubDoubleClicked();
        return;
    }
    emit hubClicked();
}

void HubIconWindow::storePosition()
{
    QSettings settings;
    settings.setValue(kHubPosition, rectString(geometry()));
    // Written out at once, so the position is in the settings before positionStored is emitted.
    settings.sync();
    emit positionStored(geometry());
}

void HubIconWindow::contextMenuEvent(QContextMenuEvent* event)
{
    m_contextMenu->popup(event->globalPos());
}
