/*
 * Answers at once in place of a person, so code that asks through Prompter runs unattended; calls
 * of both kinds go into one list, which a test reads back to check what was shown and in what
 * order.
 */
#pragma once
// Test double of Prompter: records every alert and question and answers
// confirmations from a script (default answer when the script runs out).
#include "platform/Prompter.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

class ScriptedPrompter : public Prompter {
public:
    struct Shown {
        QString title;
        QString message;
        bool isQuestion = false;
    };

    void alert(const QString& title, const QString& message, Style) override
    {
        QMutexLocker l(&m_mutex);
        m_shown.append({title, message, false});
    }
    bool confirm(const QString& title, const QString& message, const QString&, const QString&) override
    {
        QMutexLocker l(&m_mutex);
        m_shown.append({title, message, true});
        // Answers are used up from the front: after script({false}) the first confirm() gives
        // false and the next one m_defaultAnswer.
        return m_answers.isEmpty() ? m_defaultAnswer : m_answers.takeFirst();
    }

    // Replaces the answers still left instead of adding to them.
    void script(QList<bool> answers)
    {
        QMutexLocker l(&m_mutex);
        m_answers = std::move(answers);
    }
    void setDefaultAnswer(bool a) { m_defaultAnswer = a; }
    QList<Shown> shown() const
    {
        QMutexLocker l(&m_mutex);
        return m_shown;
    }
    int alertCount() const
    {
        QMutexLocker l(&m_mutex);
        int n = 0;
        for (const auto& s : m_shown)
            n += s.isQuestion ? 0 : 1;
        return n;
    }
    // Forgets only the record; unused answers and the default stay.
    void clear()
    {
        QMutexLocker l(&m_mutex);
        m_shown.clear();
    }

private:
    mutable QMutex m_mutex;
    QList<Shown> m_shown;
    QList<bool> m_answers;
    bool m_defaultAnswer = true;
};
