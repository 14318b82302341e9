/*
 * Judges the whole proposed text of a field against a length limit and, if asked, a number rule.
 * validate() takes both the verdict and the wish to beep from isPartialStringValid(), then sounds
 * the beep or drops it. It never answers Intermediate, so each step of typing must be acceptable
 * by itself.
 */
#include "app/tabs/CustomTextFieldFormatter.h"

#include <QApplication>
#include <QWidget>

CustomTextFieldFormatter::CustomTextFieldFormatter(QObject* parent) : CustomTextFieldFormatter(3, true, parent) { }

CustomTextFieldFormatter::CustomTextFieldFormatter(int maximumLength, bool numberValidate, QObject* parent)
    : QValidator(parent), m_maxLength(maximumLength), m_numberValidate(numberValidate)
{
}

bool CustomTextFieldFormatter::isPartialStringValid(const QString& text, bool* beep) const
{
    *beep = false;
    if (text.size() > m_maxLength)
        return false; // silently: the field keeps its text
    if (!m_numberValidate)
        return true;
    if (text.isEmpty()) {
        *beep = true;
        return true;
    }
    // Only plain digits: a sign (a negative number in particular), blanks,
    // leading zeros or trailing characters are refused.
    bool ok = false;
    // "007" parses as 7, which prints as "7" and so differs; "301" fails the range.
    const int n = text.toInt(&ok, 10);
    const bool plain = ok && n >= 0 && n <= largestNumber && QString::number(n) == text;
    if (!plain)
        *beep = true;
    return plain;
}

QValidator::State CustomTextFieldFormatter::validate(QString& text, int&) const
{
    bool beep = false;
    const bool accepted = isPartialStringValid(text, &beep);
    // A parent that is no widget, or none at all, leaves the beep on.
    if (const auto* field = qobject_cast<const QWidget*>(parent()); field && !field->hasFocus())
        beep = false;
    if (beep) {
        if (m_beeper)
            m_beeper();
        else
            QApplication::beep();
    }
    return accepted ? Acceptable : Invalid;
}
