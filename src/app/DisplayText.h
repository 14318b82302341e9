#pragma once
// Texts the window builds from what the user named or counted: a file or
// profile name in a menu, on a button or in a label shows exactly as typed,
// and a count of one reads in the singular.
#include <QString>

class QLabel;
class QMessageBox;

namespace DisplayText {

// A name as the text of a menu item, action or button: "&" would otherwise
// mark a shortcut ("Tom & Jerry" would show as "Tom _Jerry").
QString menuText(const QString& name);
// A label that may show a name: never taken for rich text.
void setPlainText(QLabel* label, const QString& text);
// The texts of a message box that may hold names, shown as they are.
void setPlainTexts(QMessageBox* box, const QString& text, const QString& informativeText);

// The strings-table text of `key` with the count; for a count of 1 the
// singular form under key + "ONE" when the table has one.
QString countText(const char* key, qint64 count);

} // namespace DisplayText
