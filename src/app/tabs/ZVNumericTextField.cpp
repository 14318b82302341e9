/*
 * Turns the text into a whole number at each user edit, then emits the result.
 */
#include "app/tabs/ZVNumericTextField.h"

#include "platform/TextReaders.h"

#include <algorithm>

ZVNumericTextField::ZVNumericTextField(int fallbackValue, QWidget* parent)
    : ZVTextField(parent), m_fallback(fallbackValue)
{
    // textEdited is not emitted for setText, so the rewrite in normalise does not start this
    // again.
    connect(this, &QLineEdit::textEdited, this, [this] {
        normalise();
        emit valueEdited(text());
    });
}

int ZVNumericTextField::numericValueOf(const QString& text, int fallback)
{
    const int n = TextReaders::leadingInteger(text);
    return n == 0 ? fallback : n;
}

int ZVNumericTextField::numericValue() const
{
    return numericValueOf(text(), m_fallback);
}

bool ZVNumericTextField::normalise()
{
    const QString normalised = QString::number(numericValue());
    if (text() == normalised)
        return false;
    // Read before setText, which replaces the text and moves the cursor.
    const bool fellBack = TextReaders::leadingInteger(text()) == 0;
    const int cursor = cursorPosition();
    setText(normalised);
    if (fellBack)
        selectAll();
    else
        setCursorPosition(std::min<int>(cursor, int(normalised.size())));
    // For "12ab" with the cursor at 4, the text becomes "12" and the cursor 2.
    return true;
}
