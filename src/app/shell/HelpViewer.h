#pragma once
// The in-app help: a window with a text browser over the bundled help pages
// (":/help/<page>"). Installed as the viewer behind Constants::showHelpPage.
#include <QPointer>
#include <QString>
#include <QWidget>

class QTextBrowser;

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows page (and anchor); an empty or unknown page shows the start page.
    // 0 when the page was found, -43 when the start page stood in for it.
    int showPage(const QString& page, const QString& anchor = QString());
    QString currentPage() const;

    static bool pageExists(const QString& page);
    // Makes Constants::showHelpPage open pages in the one viewer of the application.
    static void install();
    static HelpViewer* instance();

private:
    QTextBrowser* m_browser;
};
