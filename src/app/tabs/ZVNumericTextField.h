#pragma once
// A field for a whole number that falls back to a preset value when its text
// is not a number (empty, no leading digits, or zero).
//
// The text is normalised at every edit and handed on at once (never when the
// field is merely left, which changes no value): a cleared field
// shows its fallback straight away, selected, so that the digit typed next
// replaces it (clearing "5" to type "8" gives "8", not "18").
#include "app/tabs/ZVTextField.h"

class ZVNumericTextField : public ZVTextField {
    Q_OBJECT
public:
    explicit ZVNumericTextField(int fallbackValue = 1, QWidget* parent = nullptr);

    int fallbackValue() const { return m_fallback; }
    void setFallbackValue(int v) { m_fallback = v; }

    // The number the text stands for: its leading integer, or the fallback for 0.
    int numericValue() const;
    static int numericValueOf(const QString& text, int fallback);

signals:
    // The normalised value as text, after every edit.
    void valueEdited(const QString& value);

private:
    // Puts the normalised number in place of the text; whether it changed.
    bool normalise();

    int m_fallback;
};
