#pragma once
// A failed option check: the alert to show and the field to focus.
#include <QString>

struct ValidationFailure {
    QString titleKey; // strings-table key of the alert's title
    QString messageKey; // strings-table key of the alert's message
    QString optionKey; // the option found empty
    QString focusKey; // the option whose field takes the focus, or "": the focus stays
};
