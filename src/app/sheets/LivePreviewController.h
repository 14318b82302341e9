#pragma once
// The live preview's settings and trigger: on or off, all items or a limit,
// the 0.4 s single-shot timer that a settings change restarts, the settings
// sheet and the toolbar item's image, and the three user defaults that keep
// the settings between runs. The pass itself is run by the owner when the
// timer fires.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class LivePreviewSheet;
class QAction;
class QWidget;

class LivePreviewController : public QObject {
    Q_OBJECT
public:
    static constexpr int DelayMs = 400; // after a settings change
    static constexpr int AfterApplyMs = 100; // after the sheet's OK

    LivePreviewController(QWidget* window, QAction* toolbarItem, QObject* parent = nullptr);
    ~LivePreviewController() override;

    bool isEnabled() const { return m_enabled; }
    bool isAllFiles() const { return m_allFiles; }
    QString filesLimit() const { return m_limit; }
    LivePreviewSheet* sheet() const;

    // The launch restore; true on a first run (the settings were not all stored
    // yet and have now been written).
    bool restore();
    // The toolbar item: on -> off at once; off -> the sheet.
    void toggle();
    // The sheet's OK and Cancel.
    void apply();
    void cancel();

    void schedule(int ms = DelayMs) { m_timer.start(ms); }
    void stop() { m_timer.stop(); }
    bool isPending() const { return m_timer.isActive(); }

signals:
    void timerFired();

private:
    void store();
    void showImage();

    QAction* m_toolbarItem;
    QPointer<LivePreviewSheet> m_sheet;
    QTimer m_timer;
    bool m_enabled = true;
    bool m_allFiles = false;
    QString m_limit = QStringLiteral("2500");
};
