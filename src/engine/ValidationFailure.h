#pragma once
// A failed option check: the alert to show and the field to focus.
#include <QString>

struct ValidationFailure {
    QString titleKey; // strings-table key of the alert's title
    QString messageKey; // strings-table key of the alert's message
    QString focusOutlet; // field to focus by its outlet name, or ""
    int focusViewTag = 0; // field to focus by its view tag, or 0
    QString optionKey; // the option found empty
};
