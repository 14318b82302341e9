/*
 * Keeps a line edit numeric: each edit reports the number read from the text, and the end of
 * editing rewrites the text to that number.
 */
#include "app/ZVNumericTextField.h"

#include "platform/TextReaders.h"

ZVNumericTextField::ZVNumericTextField(int fallbackValue, QWidget* parent)
    : ZVTextField(parent)
    , m_fallback(fallbackValue)
{
    connect(this, &QLineEdit::textEdited, this,
            [this] { emit valueEdited(QString::number(numericValue())); });
    connect(this, &QLineEdit::editingFinished, this, &ZVNumericTextField::finishEditing);
}

int ZVNumericTextField::numericValueOf(const QString& text, int fallback)
{
    const int n = TextReaders::leadingInteger(text);
    // Zero counts as no number: with a fallback of 1, a typed "0" becomes 1.
    return n == 0 ? fallback : n;
}

int ZVNumericTextField::numericValue() const
{
    return numericValueOf(text(), m_fallback);
}

void ZVNumericTextField::finishEditing()
{
    const QString normalised = QString::number(numericValue());
    if (text() != normalised) {
        // setText raises no textEdited, so the change is emitted by hand.
        setText(normalised);
        emit valueEdited(normalised);
    }
}
