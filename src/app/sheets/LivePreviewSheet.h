#pragma once
// The live-preview settings sheet: preview a limited number of items or all of
// them, the limit as typed, OK, Cancel and Help. It edits the values it is
// given directly; the owner decides what OK and Cancel mean.
#include <QDialog>

class QButtonGroup;
class QLineEdit;

class LivePreviewSheet : public QDialog {
    Q_OBJECT
public:
    explicit LivePreviewSheet(QWidget* parent = nullptr);

    // Shows the values before the sheet opens.
    void showValues(bool allFiles, const QString& limit);
    bool allFilesChosen() const;
    QString limitText() const;

    QButtonGroup* filesLimitOptions() const { return m_options; }
    QLineEdit* limitField() const { return m_limit; }

signals:
    void fileLimitChanged(bool allFiles); // the option control (tag 1: all files)
    void limitEdited(const QString& limit); // the field writes the limit as typed
    void applyLivePreview();
    void closeLivePreview();
    void showLivePreviewHelp();

protected:
    void reject() override;

private:
    QButtonGroup* m_options;
    QLineEdit* m_limit;
};
