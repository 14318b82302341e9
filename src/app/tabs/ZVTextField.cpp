/*
 * Passes each user edit on, with the field as argument.
 */
#include "app/tabs/ZVTextField.h"

ZVTextField::ZVTextField(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] { emit controlTextDidChange(this); });
}
