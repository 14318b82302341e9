#include "app/shell/HelpViewer.h"

#include "app/shell/ScreenFit.h"
#include "engine/Constants.h"

#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// The application's resources live in a static library: nothing refers to
// them, so the linker would leave them out unless they are registered.
static void initAppResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {
const QString kStartPage = QStringLiteral("index.html");
QPointer<HelpViewer> g_viewer;
} // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this))
{
    initAppResources();
    setObjectName(QStringLiteral("helpViewer"));
    setWindowTitle(QStringLiteral("%1 Help").arg(Constants::getAppTitle()));
    m_browser->setSearchPaths({QStringLiteral(":/help")});
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(720, 600);
    // Closed from the keyboard as any document window.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
        connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
}

bool HelpViewer::pageExists(const QString& page)
{
    initAppResources();
    // Page names are plain file names of the help folder; nothing else is looked up.
    if (page.isEmpty() || page.contains(u'/') || page.startsWith(u'.'))
        return false;
    return QFile::exists(QStringLiteral(":/help/") + page);
}

int HelpViewer::showPage(const QString& page, const QString& anchor)
{
    const bool found = pageExists(page);
    QUrl url(QStringLiteral("qrc:/help/") + (found ? page : kStartPage));
    if (found && !anchor.isEmpty())
        url.setFragment(anchor);
    m_browser->setSource(url);
    if (!isVisible()) {
        show();
        // On the screen of the window it was asked from, whole.
        QWidget* from = QApplication::activeWindow();
        ScreenFit::centreOnScreen(this, from && from != this ? from->screen() : nullptr);
    }
    raise();
    activateWindow();
    return found ? 0 : -43;
}

QString HelpViewer::currentPage() const
{
    return m_browser->source().fileName();
}

HelpViewer* HelpViewer::instance()
{
    if (!g_viewer)
        g_viewer = new HelpViewer();
    return g_viewer;
}

void HelpViewer::install()
{
    Constants::setHelpViewer(
        [](const QString& page, const QString& anchor) { return HelpViewer::instance()->showPage(page, anchor); });
}
