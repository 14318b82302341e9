#pragma once
// The About box, a sheet on the main window: the icon, the title with the
// version, a thank-you line, the support mail link and the copyright line.
#include <QDialog>

class QLabel;
class QPushButton;

class AboutWindowController : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindowController(QWidget* parent = nullptr);

    // The URL behind the support link (a mailto: address).
    QString emailLinkUrl() const { return m_emailUrl; }

    QLabel* logoImage = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* headerLabel = nullptr;
    QLabel* copyrightLabel = nullptr;
    QPushButton* emailLink = nullptr;
    QPushButton* okButton = nullptr;

    void okAction();

private:
    void awakeFromNib();

    QString m_emailUrl;
};
