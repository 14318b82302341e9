#pragma once
// The review prompt, a sheet on the main window: a button that opens the
// review page, a button that only closes, and a "don't ask again" box. Either
// button reports back through reviewWindowControllerDidFinished.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class ReviewWindowController : public QDialog {
    Q_OBJECT
public:
    explicit ReviewWindowController(QWidget* parent = nullptr);

    QString reviewURL() const { return m_reviewURL; }
    void setReviewURL(const QString& url) { m_reviewURL = url; }
    bool neverAskForReview() const;
    void setNeverAskForReview(bool never);

    QLabel* messageLabel = nullptr;
    QCheckBox* neverAskmeAgainButton = nullptr;
    QPushButton* reviewButton = nullptr;
    QPushButton* cancelButton = nullptr;

    void reviewOKAction();
    void reviewCancelAction();

signals:
    void reviewWindowControllerDidFinished(ReviewWindowController* controller);

private:
    QString m_reviewURL;
};
