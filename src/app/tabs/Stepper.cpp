/*
 * Turns button clicks and wheel turns into steps of +1 or -1; it holds no number itself, so the
 * receiver of the signal does the counting and the range checks.
 */
#include "app/tabs/Stepper.h"

#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

Stepper::Stepper(QWidget* parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setObjectName(QStringLiteral("stepUp"));
    m_down->setObjectName(QStringLiteral("stepDown"));
    for (QToolButton* b : {m_up, m_down}) {
        // A held button repeats its click, and so its step.
        b->setAutoRepeat(true);
        b->setFixedSize(18, 12);
        // Clicking must not take the focus from the number field.
        b->setFocusPolicy(Qt::NoFocus);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, [this] { emit stepped(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

void Stepper::wheelEvent(QWheelEvent* event)
{
    if (!isEnabled())
        return;
    // Only the direction counts: 120 gives +1, -240 gives a single -1.
    const int dy = event->angleDelta().y();
    if (dy != 0)
        emit stepped(dy > 0 ? 1 : -1);
    event->accept();
}
