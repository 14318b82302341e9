#pragma once
// A line edit that reports every edit the user makes to its delegate, the way
// the option fields and the name fields of the sheets expect.
#include <QLineEdit>

class ZVTextField : public QLineEdit {
    Q_OBJECT
public:
    explicit ZVTextField(QWidget* parent = nullptr);

signals:
    // Every edit by the user (not programmatic changes).
    void controlTextDidChange(ZVTextField* field);
};
