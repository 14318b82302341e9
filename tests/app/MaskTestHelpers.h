#pragma once
// Answers the next custom tag dialog the way a user would: types into its
// field and presses OK (or Cancel). The dialog runs modally, so the answer is
// scheduled before the action that opens it.
#include "app/sheets/CustomTagValueWindowController.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <memory>

namespace masktest {

// `typed` goes through the field's validation key by key; `answered` counts
// the dialogs answered.
inline void answerCustomTag(const QString& typed, bool ok = true, int* answered = nullptr)
{
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, typed, ok, answered, ticks] {
        auto* dialog = qobject_cast<CustomTagValueWindowController*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (++*ticks > 400) { // no dialog came: answer nothing later on
                timer->stop();
                timer->deleteLater();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        dialog->valueTextField()->clear();
        QTest::keyClicks(dialog->valueTextField(), typed);
        if (answered)
            ++*answered;
        if (ok)
            dialog->okAction();
        else
            dialog->closeAction();
    });
    timer->start();
}

} // namespace masktest
