#pragma once
// The small modal dialog that asks for the text of a custom mask tag. The text
// ends up in file names: at most 20 characters, "/" typed or pasted becomes ":",
// and control characters are refused.
#include <QDialog>
#include <QString>

class QLineEdit;

class CustomTagValueWindowController : public QDialog {
    Q_OBJECT
public:
    explicit CustomTagValueWindowController(const QString& value = QString(), QWidget* parent = nullptr);

    // The text stored by OK; "" when created and after Cancel.
    QString value() const { return m_value; }
    QLineEdit* valueTextField() const { return m_valueTextField; }

    void okAction();
    void closeAction();

    // Runs a new dialog filled with `initial` modally and returns what OK stored
    // ("" when cancelled).
    static QString ask(QWidget* parent, const QString& initial = QString());

    // The text as the dialog keeps it: "/" made ":", control characters
    // removed, cut to the maximum length.
    static QString cleanText(const QString& text);
    static constexpr int kMaximumLength = 20;

private:
    QString m_value;
    QLineEdit* m_valueTextField;
};
