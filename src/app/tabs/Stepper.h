#pragma once
// The small up/down control beside a number field: it steps the number of the
// option it is bound to.
#include <QWidget>

class QToolButton;

class Stepper : public QWidget {
    Q_OBJECT
public:
    explicit Stepper(QWidget* parent = nullptr);

signals:
    void stepped(int delta);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
};
