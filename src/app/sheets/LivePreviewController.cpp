/*
 * Keeps the live preview settings in memory and in QSettings, and fires a timer after which the
 * owner runs the preview. Edits in the sheet reach the members at once but are stored only by
 * apply(). The toolbar item switches the preview off directly, while switching on goes through the
 * sheet and takes effect with its OK.
 */
#include "app/sheets/LivePreviewController.h"

#include "app/sheets/LivePreviewSheet.h"
#include "app/shell/AppIcons.h"
#include "engine/Constants.h"

#include <QAction>
#include <QSettings>

namespace {
// Changing one of these keys makes restore() treat existing settings as a first run and overwrite
// them with the defaults.
const QString kEnabled = QStringLiteral("LIVEPREVIEW");
const QString kAllFiles = QStringLiteral("LIVEPREVIEWALLFILES");
const QString kLimit = QStringLiteral("LIVEPREVIEWFILESLIMIT");
} // namespace

LivePreviewController::LivePreviewController(QWidget* window, QAction* toolbarItem, QObject* parent)
    : QObject(parent), m_toolbarItem(toolbarItem), m_sheet(new LivePreviewSheet(window))
{
    // Restarting a single-shot timer merges a burst: changes at 0, 200 and 300 ms with the 400 ms
    // delay fire once, at 700 ms.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &LivePreviewController::timerFired);
    connect(m_toolbarItem, &QAction::triggered, this, &LivePreviewController::toggle);
    connect(m_sheet, &LivePreviewSheet::fileLimitChanged, this, [this](bool all) { m_allFiles = all; });
    // The field writes the limit as typed; Cancel does not take it back.
    connect(m_sheet, &LivePreviewSheet::limitEdited, this, [this](const QString& limit) { m_limit = limit; });
    connect(m_sheet, &LivePreviewSheet::applyLivePreview, this, &LivePreviewController::apply);
    connect(m_sheet, &LivePreviewSheet::closeLivePreview, this, &LivePreviewController::cancel);
    connect(m_sheet, &LivePreviewSheet::showLivePreviewHelp, this,
            [] { Constants::showHelpPage(QStringLiteral("LivePreview.html")); });
    showImage();
}

LivePreviewController::~LivePreviewController()
{
    // The sheet belongs to the window, which may have deleted it already; the QPointer is then
    // null and the delete does nothing.
    delete m_sheet.data();
}

LivePreviewSheet* LivePreviewController::sheet() const
{
    return m_sheet;
}

bool LivePreviewController::restore()
{
    m_enabled = true;
    m_allFiles = false;
    m_limit = QStringLiteral("2500");
    QSettings s;
    // All or nothing: if one of the three keys is absent, the other two are ignored and the
    // defaults are written for all.
    const bool stored = s.contains(kEnabled) && s.contains(kAllFiles) && s.contains(kLimit);
    if (stored) {
        m_enabled = s.value(kEnabled).toBool();
        m_allFiles = s.value(kAllFiles).toBool();
        m_limit = s.value(kLimit).toString();
    } else {
        store();
    }
    showImage();
    m_sheet->showValues(m_allFiles, m_limit);
    return !stored;
}

void LivePreviewController::store()
{
    QSettings s;
    s.setValue(kEnabled, m_enabled);
    s.setValue(kAllFiles, m_allFiles);
    s.setValue(kLimit, m_limit);
    s.sync();
}

void LivePreviewController::showImage()
{
    m_toolbarItem->setIcon(
        AppIcons::named(m_enabled ? QStringLiteral("preview48.png") : QStringLiteral("preview48_disabled.png")));
    m_toolbarItem->setToolTip(m_enabled ? tr("Live preview is on: click to turn it off")
                                        : tr("Live preview is off: click to turn it on"));
}

void LivePreviewController::toggle()
{
    if (m_enabled) {
        m_enabled = false;
        QSettings s;
        // Only the on/off key is written, so a limit edited but not applied stays out of the
        // stored settings.
        s.setValue(kEnabled, false);
        s.sync();
        showImage();
        return;
    }
    m_sheet->showValues(m_allFiles, m_limit);
    m_sheet->open();
}

void LivePreviewController::apply()
{
    m_allFiles = m_sheet->allFilesChosen();
    m_limit = m_sheet->limitText();
    m_enabled = true;
    store();
    showImage();
    m_sheet->done(1);
    schedule(AfterApplyMs);
}

void LivePreviewController::cancel()
{
    // The radio buttons changed m_allFiles as they were clicked, so the stored choice is read
    // back.
    m_allFiles = QSettings().value(kAllFiles, false).toBool();
    // done() and not reject(): the sheet's reject() emits closeLivePreview, which would call
    // cancel() again without end.
    m_sheet->done(0);
}
