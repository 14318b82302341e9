/*
 * Surrounds the main window with a floating hub, a picture popup for the file table, extra menu
 * items, and the dialogs and links they open. setupWindow creates the preview button and hooks the
 * table, focus and scroll signals, so it has to run before anything that touches the button.
 * Events on the table's viewport pass through eventFilter into tableMouse, which opens, moves or
 * closes the popup. The hub reacts to two separate inputs: the run state picks its image and
 * tooltip, while window focus and the preference pick its alpha. Calls that arrive before the hub
 * exists are dropped, and showHubIcon catches up with a run already going.
 */
#include "app/shell/DesktopShell.h"

#include "app/FilePanels.h"
#include "app/RunController.h"
#include "app/sheets/AboutWindowController.h"
#include "app/sheets/EULAWindowController.h"
#include "app/sheets/UsagesReportingWindowController.h"
#include "app/shell/AppIcons.h"
#include "app/shell/AppLinks.h"
#include "app/shell/HubIconWindow.h"
#include "app/shell/ImagePreviewPopup.h"
#include "app/shell/MainWindow.h"
#include "app/table/FileTableView.h"
#include "engine/Constants.h"
#include "engine/RenameSession.h"
#include "engine/options/RenameOptions.h"
#include "platform/Strings.h"
#include "rules/AppFolder.h"
#include "rules/Preferences.h"
#include "usage/UsageStore.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QToolBar>
#include <QWindow>

namespace {

// Settings key of the hub's frame. Under a different key showHubIcon would find nothing stored and
// work out a fresh start position.
const QString kHubPosition = QStringLiteral("HUBPOSITION");
const QString kIdleToolTip = QStringLiteral("Drag and Drop file(s) and folder(s) here!");
const QString kBusyToolTip = QStringLiteral("Click to cancel current process!");
constexpr int kHubSize = 104;
// The file table's icon column: the image preview follows the mouse over it.
constexpr int kPreviewColumn = 0;

// The hub's images, drawn in code like the application's other images.
QPixmap hubBackground()
{
    // The disc is inset by 6 pixels on each side, 104 - 12 = 92 across, which leaves a transparent
    // rim for the glow to show in.
    QPixmap pm(kHubSize, kHubSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 200), 2));
    p.setBrush(QColor(30, 34, 40, 220));
    p.drawEllipse(QRectF(6, 6, kHubSize - 12, kHubSize - 12));
    return pm;
}

QPixmap hubOuterGlow()
{
    QPixmap pm(kHubSize, kHubSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QPointF(kHubSize / 2.0, kHubSize / 2.0), kHubSize / 2.0);
    // The stops are fractions of the 52-pixel radius: clear up to 39, strongest near 46 and clear
    // again at 52. The peak therefore falls on the edge of the 92-pixel background disc, whose
    // radius is 46.
    glow.setColorAt(0.75, QColor(80, 220, 120, 0));
    glow.setColorAt(0.88, QColor(80, 220, 120, 170));
    glow.setColorAt(1.0, QColor(80, 220, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QRectF(0, 0, kHubSize, kHubSize));
    return pm;
}

QPixmap greenComet()
{
    QPixmap pm(kHubSize, kHubSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient starts at twelve o'clock and runs counter-clockwise. It is opaque at the start
    // and fully clear from 0.6 of the turn, 216 degrees, so the ring reads as a head with a fading
    // tail.
    QConicalGradient comet(QPointF(kHubSize / 2.0, kHubSize / 2.0), 90);
    comet.setColorAt(0.0, QColor(90, 240, 120, 255));
    comet.setColorAt(0.6, QColor(90, 240, 120, 0));
    comet.setColorAt(1.0, QColor(90, 240, 120, 0));
    p.setPen(QPen(QBrush(comet), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QRectF(8, 8, kHubSize - 16, kHubSize - 16));
    return pm;
}

QPixmap composed(const QPixmap& base, const QList<QPair<QPoint, QPixmap>>& layers)
{
    // Works on a copy, so one background can serve several states. Layers are painted in list
    // order, later ones on top: the glow has to come before the icon.
    QPixmap pm = base.copy();
    QPainter p(&pm);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (const auto& [at, image] : layers)
        p.drawPixmap(at, image);
    return pm;
}

// "ImagePreview.png" / "ImagePreviewDisabled.png": a small picture, crossed out when off.
QIcon imagePreviewIcon(bool on)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = on ? QColor(0x3b, 0x6e, 0xa8) : QColor(0x99, 0x99, 0x99);
    p.setPen(QPen(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 6, 26, 20), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(11, 13), 2.5, 2.5);
    QPolygonF hill;
    hill << QPointF(6, 24) << QPointF(14, 16) << QPointF(19, 21) << QPointF(22, 18) << QPointF(27, 24);
    p.drawPolygon(hill);
    // Drawn last so that the stroke lies over the picture instead of under it.
    if (!on) {
        p.setPen(QPen(QColor(0xc0, 0x30, 0x30), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5, 28), QPointF(27, 4));
    }
    return QIcon(pm);
}

} // namespace

// The context holds references, apart from its two callbacks, so the window, preferences, options,
// session, runs, prompter and panels must all outlive this object.
DesktopShell::DesktopShell(Context context, QObject* parent) : QObject(parent), m_ctx(std::move(context)) { }

DesktopShell::~DesktopShell()
{
    // The hub is created without a parent, so nothing else deletes it. The preview sits in a
    // QPointer, which turns null if the popup was already destroyed, and deleting null does
    // nothing.
    delete m_hub;
    delete m_preview.data();
}

// ---------------------------------------------------------------------------
// Start-up

void DesktopShell::setupWindow()
{
    // Needs a finished menu bar, because the last top-level menu is taken as the place for the new
    // items. With an empty bar, or a last entry that has no submenu, the three items are left out
    // and the rest of the set-up still runs.
    MainWindow* w = &m_ctx.window;
    // The agreement and the two links sit beside the About item.
    if (QMenu* help = w->menuBar()->actions().isEmpty() ? nullptr : w->menuBar()->actions().last()->menu()) {
        auto* eula = new QAction(QStringLiteral("End-User License Agreement..."), w);
        eula->setObjectName(QStringLiteral("licenseAgreementMenuItem"));
        eula->setToolTip(QStringLiteral("End-User License Agreement"));
        eula->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
        connect(eula, &QAction::triggered, this, &DesktopShell::showLicenseAgreement);
        auto* website = new QAction(zvText("WEBSITEMENUITEM").arg(Constants::getAppTitle()), w);
        website->setObjectName(QStringLiteral("websiteMenuItem"));
        connect(website, &QAction::triggered, this, &DesktopShell::websiteAction);
        auto* rate = new QAction(zvText("RATEUSMENUITEM"), w);
        rate->setObjectName(QStringLiteral("rateUsMenuItem"));
        connect(rate, &QAction::triggered, this, &DesktopShell::rateUs);
        help->addSeparator();
        help->addAction(eula);
        help->addAction(website);
        help->addAction(rate);
    }

    m_showImagePreviewButton = new QAction(w);
    m_showImagePreviewButton->setObjectName(QStringLiteral("showImagePreviewButton"));
    m_showImagePreviewButton->setText(tr("Image Preview"));
    m_showImagePreviewButton->setToolTip(zvText("IMAGEPREVIEWTOOLTIP"));
    connect(m_showImagePreviewButton, &QAction::triggered, this, &DesktopShell::toggleImagePreview);
    w->toolbar->addAction(m_showImagePreviewButton);
    updatePreviewButton();

    FileTableView* table = w->filesList;
    // Without tracking, move events arrive only while a button is held. The filter goes on the
    // viewport because that is the widget that receives the table's mouse events.
    table->setMouseTracking(true);
    table->viewport()->setMouseTracking(true);
    table->viewport()->installEventFilter(this);
    // Scrolling slides rows under a resting cursor without a mouse move, so the position is read
    // from the cursor and mapped into the viewport.
    connect(table->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        tableMouse(MouseKind::Scrolled, m_ctx.window.filesList->viewport()->mapFromGlobal(QCursor::pos()));
    });

    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] {
        MainWindow* main = &m_ctx.window;
        if (!main) // gone while the controller is torn down
            return;
        // A sheet or another window of the main window keeps it the active one.
        bool active = false;
        // Climbs from the active window through the windows of its parents. A sheet opened on the
        // main window reaches it in the second step and counts as active; the parentless hub, or
        // no active window at all, ends the walk with false.
        for (QWidget* w = QApplication::activeWindow(); w && !active;
             w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
            active = w == main;
        mainWindowChanged(active);
    });
}

void DesktopShell::setupUsageReporting()
{
    // With no store the controller stays null and launchFinished does nothing. The review address
    // goes into the store first, as rateUs reads it back from there. A second call replaces the
    // earlier controller.
    if (UsageStore* store = m_ctx.usage()) {
        store->setReviewURL(AppLinks::reviewPage());
        delete m_reporting;
        m_reporting = new UsagesReportingWindowController(*store, &m_ctx.window, this);
    }
}

void DesktopShell::launchFinished()
{
    if (m_reporting)
        m_reporting->validate(false);
}

// ---------------------------------------------------------------------------
// Hub icon

void DesktopShell::showHubIcon()
{
    // The window and its connections are made once; a repeated call refreshes the images and the
    // placement without connecting the signals twice.
    if (!m_hub) {
        m_hub = new HubIconWindow;
        QAction* hide = m_hub->contextMenu()->addAction(zvText("HUBMENUHIDE"));
        connect(hide, &QAction::triggered, this, &DesktopShell::hideHubIcon);
        connect(m_hub, &HubIconWindow::hubClicked, this, &DesktopShell::hubClicked);
        connect(m_hub, &HubIconWindow::hubDoubleClicked, this, &DesktopShell::hubDoubleClicked);
        connect(m_hub, &HubIconWindow::filesReceived, this, &DesktopShell::filesReceived);
    }
    const QPixmap background = hubBackground();
    const QPixmap icon = AppIcons::applicationIcon().pixmap(64, 64);
    // A 64-pixel icon at offset 20 is centred in the 104-pixel hub: (104 - 64) / 2 = 20.
    m_normalStateImage = composed(background, {{QPoint(20, 20), icon}});
    m_processStateImage = composed(background, {{QPoint(-2, 0), hubOuterGlow()}, {QPoint(20, 20), icon}});
    // The hub's own activation never changes its alpha; the main window's does.
    m_hub->setHalfTransparency(1.0);
    m_hub->setActiveImage(m_normalStateImage);
    m_hub->setDeactiveImage(m_normalStateImage);
    m_hub->setSyncImage(greenComet());
    m_hub->setToolTip(kIdleToolTip);
    // Must come before startFrame, which is given the hub's size.
    m_hub->resize(background.size());

    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect screenFrame = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    const QRect visible = screen ? screen->availableGeometry() : screenFrame;
    QSettings settings;
    // Stays empty when the key is absent, which startFrame can tell apart from a stored but empty
    // text. The frame is written back below only in that case, so an existing entry is not
    // overwritten here.
    std::optional<QString> stored;
    if (settings.contains(kHubPosition))
        stored = settings.value(kHubPosition).toString();
    const QRect frame = HubIconWindow::startFrame(stored, m_hub->size(), screenFrame, visible);
    if (!stored)
        settings.setValue(kHubPosition, HubIconWindow::rectString(frame));
    m_hub->setGeometry(frame);
    m_hub->setAlpha(m_ctx.preferences.isShowHubIcon ? 1.0 : 0.0);
    if (m_hub->isVisible())
        m_hub->raise();
    // Done after the hub is placed and raised, so that the main window ends up in front with the
    // focus.
    MainWindow* w = &m_ctx.window;
    w->raise();
    w->activateWindow();
    // A run may have begun before the hub existed, when executingChanged had nothing to update.
    if (m_ctx.runs.isExecuting())
        startHub();
}

void DesktopShell::executingChanged(bool executing)
{
    if (!m_hub)
        return;
    if (executing)
        startHub();
    else
        stopHub();
}

void DesktopShell::startHub()
{
    // Expects m_hub to exist; both callers, executingChanged and showHubIcon, make sure of it.
    m_hub->setActiveImage(m_processStateImage);
    m_hub->startHub(2.0);
    m_hub->setToolTip(kBusyToolTip);
}

void DesktopShell::stopHub()
{
    m_hub->setActiveImage(m_normalStateImage);
    m_hub->stopHub();
    m_hub->setToolTip(kIdleToolTip);
}

void DesktopShell::mainWindowChanged(bool mainWindowActive)
{
    if (!m_hub)
        return;
    // A click on the hub makes it the active window: that keeps it shown.
    const bool hubActive = m_hub->isActiveWindow();
    // The hub stands in for the main window while that is inactive. With the preference on, an
    // active main window gives 0.0 and an inactive one 1.0; with the preference off it is 0.0
    // either way.
    const bool show = m_ctx.preferences.isShowHubIcon && (!mainWindowActive || hubActive);
    m_hub->setAlpha(show ? 1.0 : 0.0);
}

void DesktopShell::hideHubIcon()
{
    // Saved by the preferences sheet, not here.
    m_ctx.preferences.isShowHubIcon = false;
    if (m_hub)
        m_hub->setAlpha(0.0);
}

void DesktopShell::hubClicked()
{
    // No busy check is made here: the click is passed on even when the hub shows its idle image.
    m_ctx.runs.cancelProcess();
}

void DesktopShell::hubDoubleClicked()
{
    MainWindow* w = &m_ctx.window;
    w->show();
    w->raise();
    w->activateWindow();
}

void DesktopShell::filesReceived(const QStringList& paths)
{
    // As documents handed over from outside; refused while a run executes.
    m_ctx.openFiles(paths);
}

// ---------------------------------------------------------------------------
// Image preview

void DesktopShell::updatePreviewButton()
{
    // Uses the button without a null check, so setupWindow must have run. The imageName property
    // keeps the state readable as text, which the drawn icon does not offer.
    const bool on = m_ctx.preferences.isShowImagePreview;
    m_showImagePreviewButton->setIcon(imagePreviewIcon(on));
    m_showImagePreviewButton->setProperty("imageName",
                                          on ? QStringLiteral("ImagePreview.png")
                                             : QStringLiteral("ImagePreviewDisabled.png"));
}

void DesktopShell::toggleImagePreview()
{
    Preferences& prefs = m_ctx.preferences;
    prefs.isShowImagePreview = !prefs.isShowImagePreview;
    updatePreviewButton();
    if (!prefs.isShowImagePreview)
        closePreview();
    // The whole preferences object is handed to save, so other changes held in memory, such as
    // isShowHubIcon cleared by hideHubIcon, go with it. A failed save is only logged, and the new
    // setting stays in force in memory.
    QString error;
    if (!PreferencesFile::save(PreferencesFile::pathIn(AppFolder::path()), prefs, &error))
        qWarning("Error in toggleImagePreview : %s", qPrintable(error));
}

bool DesktopShell::isPreviewOpen() const
{
    // closePreview hides the popup and keeps it for reuse, so a non-null pointer alone does not
    // mean that it is on screen.
    return m_preview && m_preview->isVisible();
}

void DesktopShell::closePreview()
{
    m_probedPath.clear(); // a file may have changed by the next time
    if (m_preview)
        m_preview->hide();
}

QPoint DesktopShell::anchorPoint(int row, const QPoint& viewportPos) const
{
    Q_UNUSED(row);
    const FileTableView* table = m_ctx.window.filesList;
    // The x is pinned to the right edge of the icon column and only the y follows the mouse. With
    // the column at 0 and 40 wide, a mouse at (12, 75) gives (40, 75), then mapped to the screen.
    const int right = table->columnViewportPosition(kPreviewColumn) + table->columnWidth(kPreviewColumn);
    return table->viewport()->mapToGlobal(QPoint(right, viewportPos.y()));
}

bool DesktopShell::isPreviewableRow(int row)
{
    // The row must be a valid index into the session's files; tableMouse checks that first. The
    // cache holds one answer, keyed by path and not by row, so a reordered list does not return
    // another file's result.
    const QString path = m_ctx.session.files.at(row)->fullPath();
    // The mouse moves over the same row many times: its file is looked at once.
    if (path != m_probedPath) {
        m_probedPath = path;
        m_probedIsImage = ImagePreviewPopup::canShowPicture(path);
    }
    return m_probedIsImage;
}

void DesktopShell::openPreview(int row, const QPoint& viewportPos)
{
    if (!m_preview)
        m_preview = new ImagePreviewPopup(&m_ctx.window);
    const QPoint anchor = anchorPoint(row, viewportPos);
    // Image and anchor are set before show, so that the popup does not appear with its previous
    // picture or place.
    m_preview->setPreviewImage(m_ctx.session.files.at(row)->fullPath(), anchor);
    m_preview->show();
    m_preview->raise();
}

void DesktopShell::tableMouse(MouseKind kind, const QPoint& pos)
{
    // A run's worker owns the list (the table shows a frozen copy): no item is read meanwhile.
    if (kind == MouseKind::Exited || m_ctx.runs.isExecuting()) {
        closePreview();
        return;
    }
    if (m_ctx.options.isFolders || !m_ctx.preferences.isShowImagePreview)
        return;
    const FileTableView* table = m_ctx.window.filesList;
    // The row is checked against the session's list, not the table's, because that list is what
    // gets indexed. rowAt and columnAt give -1 past the last row or column.
    const int rows = int(m_ctx.session.files.size());
    const int row = table->rowAt(pos.y());
    const int column = table->columnAt(pos.x());
    // The preview belongs to the icon column, and only to pictures.
    const bool onRow = row >= 0 && row < rows;
    const bool inFirst = onRow && column == kPreviewColumn;
    const bool outside = column < 0;
    switch (kind) {
    case MouseKind::Down:
    case MouseKind::Entered:
        if (rows == 0 || isPreviewOpen())
            break;
        // Entering opens the popup only over the icon column, while a press also works in the
        // blank area right of the last column, as long as it is level with a row. The picture test
        // comes last, so files are not probed for other positions.
        if ((inFirst || (kind == MouseKind::Down && outside && onRow)) && isPreviewableRow(row))
            openPreview(row, pos);
        break;
    case MouseKind::Moved:
    case MouseKind::Scrolled:
        // A move through the blank area right of the columns leaves an open popup as it is.
        if (outside && kind == MouseKind::Moved)
            break;
        // Moves and scrolls never open the popup; they shift or close one that is open. On another
        // picture's row it changes image, and on a row without a picture it closes. Over column 2,
        // or below the last row within the columns, inFirst and outside are both false and it
        // closes too. A scroll with the cursor right of the columns follows the row at its height,
        // or closes when there is none.
        if ((inFirst || (outside && onRow)) && isPreviewOpen()) {
            if (isPreviewableRow(row))
                m_preview->setPreviewImage(m_ctx.session.files.at(row)->fullPath(), anchorPoint(row, pos));
            else
                closePreview();
        } else if (!inFirst && !outside)
            closePreview();
        else if (kind == MouseKind::Scrolled && row < 0)
            closePreview();
        break;
    // Already handled at the top; listed so that the switch covers each kind.
    case MouseKind::Exited:
        break;
    }
}

bool DesktopShell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ctx.window.filesList->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            tableMouse(MouseKind::Down, static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::Enter:
            tableMouse(MouseKind::Entered, static_cast<QEnterEvent*>(event)->position().toPoint());
            break;
        case QEvent::MouseMove:
            tableMouse(MouseKind::Moved, static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::Leave:
            tableMouse(MouseKind::Exited, QPoint());
            break;
        default:
            break;
        }
    }
    // The base version returns false, so the table still receives the events watched here.
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// About box, agreement, links

void DesktopShell::aboutAction()
{
    // Removes the box of an earlier call, so at most one exists. With delete-on-close off,
    // aboutWindow still returns the box after it is closed.
    delete m_about.data();
    m_about = new AboutWindowController(&m_ctx.window);
    m_about->setAttribute(Qt::WA_DeleteOnClose, false);
    m_about->open();
}

void DesktopShell::showLicenseAgreement()
{
    // As with the About box, an earlier viewer is deleted before the new one is made.
    delete m_eula.data();
    m_eula = new EULAWindowController(m_ctx.panels.saveFile, m_ctx.prompter, &m_ctx.window);
    m_eula->open();
}

void DesktopShell::websiteAction()
{
    // The result is ignored, so an empty or invalid address makes the menu item do nothing.
    AppLinks::open(AppLinks::webPage());
}

void DesktopShell::rateUs()
{
    const UsageStore* store = m_ctx.usage();
    // The store's address wins when there is a store; the AppLinks one serves when it has not been
    // opened.
    AppLinks::open(store ? store->reviewURL() : AppLinks::reviewPage());
}
