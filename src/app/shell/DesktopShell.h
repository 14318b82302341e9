#pragma once
// The desktop pieces around the main window: the hub icon, the image preview
// beside the file table, the About box, the agreement viewer, the web links
// and the review prompt. The application controller owns one and tells it
// about start-up and the busy state; everything runs on the main thread.
#include "app/sheets/AboutWindowController.h"
#include "app/sheets/EULAWindowController.h"
#include "app/shell/ImagePreviewPopup.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <functional>

class HubIconWindow;
class QAction;
class QModelIndex;
class UsagesReportingWindowController;
class MainWindow;
class Prompter;
class RenameSession;
class RunController;
class UsageStore;
struct FilePanels;
struct Preferences;
struct RenameOptions;

class DesktopShell : public QObject {
    Q_OBJECT
public:
    struct Context {
        MainWindow& window;
        Preferences& preferences;
        const RenameOptions& options;
        RenameSession& session;
        RunController& runs;
        Prompter& prompter;
        const FilePanels& panels;
        // The usage store (none before start-up opened it).
        std::function<UsageStore*()> usage;
        // Paths dropped on the hub, taken as documents handed over from outside.
        std::function<void(const QStringList&)> openFiles;
    };
    explicit DesktopShell(Context context, QObject* parent = nullptr);
    ~DesktopShell() override;

    // Start-up: the menu items and the image preview button (once the window exists).
    void setupWindow();
    // Start-up: the review prompt's controller (after the usage store was opened).
    void setupUsageReporting();
    // Start-up: builds and places the hub icon.
    void showHubIcon();
    // The launch has finished: the one point where the review prompt is considered.
    void launchFinished();

    // The busy state changed.
    void executingChanged(bool executing);
    // The main window became or stopped being the active window.
    void mainWindowChanged(bool mainWindowActive);

    // Hub icon.
    HubIconWindow* hubWindow() const { return m_hub; }
    void hideHubIcon();
    void hubClicked();
    void hubDoubleClicked();
    void filesReceived(const QStringList& paths);

    // Image preview.
    QAction* showImagePreviewButton() const { return m_showImagePreviewButton; }
    void toggleImagePreview();
    ImagePreviewPopup* previewWindow() const { return m_preview; }
    bool isPreviewOpen() const;

    // About box, agreement viewer, links.
    void aboutAction();
    void showLicenseAgreement();
    void websiteAction();
    void rateUs();
    AboutWindowController* aboutWindow() const { return m_about; }
    EULAWindowController* licenseWindow() const { return m_eula; }

    UsagesReportingWindowController* usagesReporting() const { return m_reporting; }

    // The image-preview toolbar button shows the preference as it stands.
    void updatePreviewButton();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class MouseKind { Down, Entered, Moved, Exited, Scrolled };
    void tableMouse(MouseKind kind, const QPoint& viewportPos);
    QPoint anchorPoint(int row, const QPoint& viewportPos) const;
    // Whether the row's file is a picture the image reader can show.
    bool isPreviewableRow(int row);
    void openPreview(int row, const QPoint& viewportPos);
    void closePreview();
    void startHub();
    void stopHub();

    Context m_ctx;
    HubIconWindow* m_hub = nullptr;
    QPixmap m_normalStateImage;
    QPixmap m_processStateImage;
    QPointer<ImagePreviewPopup> m_preview;
    QString m_probedPath;
    bool m_probedIsImage = false;
    QAction* m_showImagePreviewButton = nullptr;
    QPointer<AboutWindowController> m_about;
    QPointer<EULAWindowController> m_eula;
    UsagesReportingWindowController* m_reporting = nullptr;
};
