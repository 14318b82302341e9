#pragma once
// Bindings between the option controls and the options: a control writes its
// option when the user changes it and shows the option whenever it changes
// (also after a wholesale reload). Every bound control carries its key in the
// property "zvOptionKey".
#include <QList>
#include <QString>
#include <functional>
#include <limits>

class OptionStore;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QDateTimeEdit;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;
class Stepper;

namespace OptionBinder {

// Text option. Fields with a filter tag (ViewTags::tagOf, 300301-300306) are
// filtered as typed; a ZVNumericTextField hands on its normalised number.
void bindText(OptionStore& store, QLineEdit* field, const QString& key);
// Flag option.
void bindFlag(OptionStore& store, QAbstractButton* box, const QString& key);
// Integer option shown as the item of a pop-up: item i stands for values[i]
// (for i itself when values is empty); `after` runs once the option holds the choice.
void bindIndex(OptionStore& store, QComboBox* popup, const QString& key, const QList<int>& values = {},
               std::function<void()> after = {});
// Text option shown by an editable pop-up of patterns (any text may be typed).
void bindPattern(OptionStore& store, QComboBox* popup, const QString& key);
// Integer option chosen by a group of buttons (the button ids are the values);
// `after` runs once the option holds the new value (the group's handler).
void bindGroup(OptionStore& store, QButtonGroup* group, const QString& key, std::function<void(int id)> after = {});
void bindInt(OptionStore& store, QSpinBox* box, const QString& key);
// Steps a text option that holds a number, never below `minimum` nor above `maximum`.
void bindStepper(OptionStore& store, Stepper* stepper, const QString& key, int minimum = 1,
                 int maximum = std::numeric_limits<int>::max());
void bindDate(OptionStore& store, QDateTimeEdit* edit, const QString& key);
// A text option shown read-only (changed by other controls or sheets).
void bindDisplay(OptionStore& store, QLineEdit* view, const QString& key);
// A list option shown read-only, its elements joined with "; ".
void bindListText(OptionStore& store, QPlainTextEdit* view, const QString& key);
void bindListText(OptionStore& store, QLineEdit* view, const QString& key);
// Enables the widget exactly when `when` holds; re-checked after every change.
void bindEnabled(OptionStore& store, QWidget* widget, std::function<bool()> when);

QString keyOf(const QWidget* widget);
// Puts the focus on the field under root bound to the option `key`, its text
// selected; false when there is none ("" names none).
bool focusField(QWidget* root, const QString& key);

} // namespace OptionBinder
