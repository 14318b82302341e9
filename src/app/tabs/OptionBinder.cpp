/*
 * Connects widgets to options in both directions: a user's edit goes to OptionStore::setValue, and
 * the store's signals make the widget read its option again. Most bindings share follow for the
 * store-to-widget half and add their own connection for the other half. Loops are broken in two
 * places: setValue reports only real differences, and most show functions block the widget's
 * signals while they update it. The store is captured by reference, so it must outlive the bound
 * widgets' use of it.
 */
#include "app/tabs/OptionBinder.h"

#include "app/ViewTags.h"
#include "app/tabs/OptionFieldFilter.h"
#include "app/tabs/OptionStore.h"
#include "app/tabs/Stepper.h"
#include "app/tabs/ZVNumericTextField.h"
#include "platform/TextReaders.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>

namespace {

const char* const kKeyProperty = "zvOptionKey";

// Runs `show` now, after every change of `key` and after a reload, for as long
// as `widget` lives.
void follow(OptionStore& store, QWidget* widget, const QString& key, const std::function<void()>& show)
{
    // The tag is what keyOf and focusField search for later.
    widget->setProperty(kKeyProperty, key);
    show();
    // The widget is the connection's context, so Qt drops the connection when the widget is
    // destroyed and show never touches a dead pointer.
    QObject::connect(&store, &OptionStore::optionChanged, widget, [key, show](const QString& changed) {
        if (changed == key)
            show();
    });
    QObject::connect(&store, &OptionStore::optionsReloaded, widget, show);
}

void setTextKeepingCursor(QLineEdit* field, const QString& text)
{
    // Setting an equal text again would still clear the selection and the undo history.
    if (field->text() == text)
        return;
    const int pos = field->cursorPosition();
    const QSignalBlocker block(field);
    field->setText(text);
    // setText moves the cursor to the end, so it is put back, limited to the new length: position
    // 5 in a text cut to 3 characters becomes 3.
    field->setCursorPosition(std::min<int>(pos, int(text.size())));
}

} // namespace

namespace OptionBinder {

QString keyOf(const QWidget* widget)
{
    return widget ? widget->property(kKeyProperty).toString() : QString();
}

bool focusField(QWidget* root, const QString& key)
{
    // An unbound field has the key "", so without this test an empty key would match the first
    // such field.
    if (!root || key.isEmpty())
        return false;
    const QList<QLineEdit*> fields = root->findChildren<QLineEdit*>();
    for (QLineEdit* field : fields) {
        if (keyOf(field) == key) {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
            return true;
        }
    }
    return false;
}

void bindText(OptionStore& store, QLineEdit* field, const QString& key)
{
    follow(store, field, key, [&store, field, key] {
        // A field being typed in keeps what the user sees while its option
        // holds the filtered value (the fallback of an emptied field).
        const QString v = store.text(key);
        // Example: a focused whole-number field is cleared, and the option becomes "1". finalValue
        // of the empty text is also "1", so the field stays empty instead of filling in under the
        // cursor.
        if (field->hasFocus() && OptionFieldFilter::finalValue(ViewTags::tagOf(field), field->text()) == v)
            return;
        setTextKeepingCursor(field, v);
    });
    // This field type reports its own normalised value, so the filtering connections below are
    // left out for it.
    if (auto* numeric = qobject_cast<ZVNumericTextField*>(field)) {
        QObject::connect(numeric, &ZVNumericTextField::valueEdited, field,
                         [&store, key](const QString& v) { store.setValue(key, v); });
        return;
    }
    QObject::connect(field, &QLineEdit::textEdited, field, [&store, field, key](const QString& typed) {
        const int tag = ViewTags::tagOf(field);
        if (OptionFieldFilter::isFilteredTag(tag)) {
            setTextKeepingCursor(field, OptionFieldFilter::whileTyping(tag, typed));
            // finalValue trims by itself, so it may be given the raw text rather than the trimmed
            // one.
            store.setValue(key, OptionFieldFilter::finalValue(tag, typed));
        } else {
            store.setValue(key, typed);
        }
    });
    // Editing ends: the field shows what its option already holds (the
    // fallback of a text typed empty). Leaving a field changes no value.
    QObject::connect(field, &QLineEdit::editingFinished, field, [&store, field, key] {
        if (OptionFieldFilter::isFilteredTag(ViewTags::tagOf(field)))
            setTextKeepingCursor(field, store.text(key));
    });
}

void bindFlag(OptionStore& store, QAbstractButton* box, const QString& key)
{
    box->setCheckable(true);
    follow(store, box, key, [&store, box, key] {
        // Without the blocker, setChecked would emit toggled and write the value back while it is
        // only being shown.
        const QSignalBlocker block(box);
        box->setChecked(store.flag(key));
    });
    QObject::connect(box, &QAbstractButton::toggled, box, [&store, key](bool on) { store.setValue(key, on); });
}

void bindIndex(OptionStore& store, QComboBox* popup, const QString& key, const QList<int>& values,
               std::function<void()> after)
{
    follow(store, popup, key, [&store, popup, key, values] {
        const int v = store.integer(key);
        // With values {1, 2, 3}, option 2 selects item 1; an option not in the list gives -1,
        // which leaves the pop-up without a selection.
        const int i = values.isEmpty() ? v : int(values.indexOf(v));
        const QSignalBlocker block(popup);
        popup->setCurrentIndex(i >= 0 && i < popup->count() ? i : -1);
    });
    // activated fires only for a choice by the user, even of the item already shown, so after may
    // run without any change of the option.
    QObject::connect(popup, &QComboBox::activated, popup, [&store, key, values, after](int i) {
        if (i < 0)
            return;
        store.setValue(key, values.isEmpty() ? i : values.value(i));
        if (after)
            after();
    });
}

void bindPattern(OptionStore& store, QComboBox* popup, const QString& key)
{
    popup->setEditable(true);
    // Typed patterns go to the option but are not added to the list.
    popup->setInsertPolicy(QComboBox::NoInsert);
    follow(store, popup, key, [&store, popup, key] {
        const QString v = store.text(key);
        if (popup->currentText() == v)
            return;
        const QSignalBlocker block(popup);
        // Case matters here: "MM" and "mm" must not select the same entry.
        const int i = popup->findText(v, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (i >= 0)
            popup->setCurrentIndex(i);
        else
            popup->setEditText(v);
    });
    QObject::connect(popup, &QComboBox::currentTextChanged, popup,
                     [&store, key](const QString& t) { store.setValue(key, t); });
}

void bindGroup(OptionStore& store, QButtonGroup* group, const QString& key, std::function<void(int)> after)
{
    // A button group is not a widget, so follow can't be used; the same two connections are made
    // with the group as context, and every button carries the key.
    auto show = [&store, group, key] {
        // An option value without a matching button leaves the current choice as it is.
        QAbstractButton* b = group->button(store.integer(key));
        if (b && !b->isChecked()) {
            const QSignalBlocker block(b);
            b->setChecked(true);
        }
    };
    for (QAbstractButton* b : group->buttons())
        b->setProperty(kKeyProperty, key);
    show();
    QObject::connect(&store, &OptionStore::optionChanged, group, [key, show](const QString& changed) {
        if (changed == key)
            show();
    });
    QObject::connect(&store, &OptionStore::optionsReloaded, group, show);
    QObject::connect(group, &QButtonGroup::idClicked, group, [&store, key, after](int id) {
        // The store is written before after runs, because handlers read the new value from the
        // options.
        store.setValue(key, id);
        if (after)
            after(id);
    });
}

void bindInt(OptionStore& store, QSpinBox* box, const QString& key)
{
    follow(store, box, key, [&store, box, key] {
        // The spin box limits the value to its range; with signals blocked, that limited value is
        // not written back to the option.
        const QSignalBlocker block(box);
        box->setValue(store.integer(key));
    });
    QObject::connect(box, &QSpinBox::valueChanged, box, [&store, key](int v) { store.setValue(key, v); });
}

void bindStepper(OptionStore& store, Stepper* stepper, const QString& key, int minimum, int maximum)
{
    stepper->setProperty(kKeyProperty, key);
    QObject::connect(stepper, &Stepper::stepped, stepper, [&store, key, minimum, maximum](int delta) {
        // The sum is 64 bits wide, so a step past the largest int is limited to maximum instead of
        // overflowing. At the default minimum, stepping down from 1 gives 0, which is raised to 1
        // again. The stepper displays nothing itself; a field bound to the same key shows the
        // result.
        const int64_t now = TextReaders::leadingInteger64(store.text(key));
        const int64_t next = std::clamp<int64_t>(now + delta, minimum, maximum);
        store.setValue(key, QString::number(next));
    });
}

void bindDate(OptionStore& store, QDateTimeEdit* edit, const QString& key)
{
    follow(store, edit, key, [&store, edit, key] {
        const QDateTime v = store.value(key).toDateTime();
        // An invalid date in the option leaves the edit showing its previous date.
        if (!v.isValid() || edit->dateTime() == v)
            return;
        const QSignalBlocker block(edit);
        edit->setDateTime(v);
    });
    QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, edit,
                     [&store, key](const QDateTime& v) { store.setValue(key, v); });
}

void bindDisplay(OptionStore& store, QLineEdit* view, const QString& key)
{
    view->setReadOnly(true);
    // No connection leads back to the store, so setText needs no blocker here.
    follow(store, view, key, [&store, view, key] { view->setText(store.text(key)); });
}

void bindListText(OptionStore& store, QPlainTextEdit* view, const QString& key)
{
    view->setReadOnly(true);
    follow(store, view, key,
           [&store, view, key] { view->setPlainText(store.value(key).toStringList().join(QStringLiteral("; "))); });
}

void bindListText(OptionStore& store, QLineEdit* view, const QString& key)
{
    view->setReadOnly(true);
    follow(store, view, key,
           [&store, view, key] { view->setText(store.value(key).toStringList().join(QStringLiteral("; "))); });
}

void bindEnabled(OptionStore& store, QWidget* widget, std::function<bool()> when)
{
    // The condition is opaque, so it runs again after a change of any option; it should stay cheap
    // and must already be callable while binding.
    auto update = [widget, when] { widget->setEnabled(when()); };
    update();
    QObject::connect(&store, &OptionStore::optionChanged, widget, update);
    QObject::connect(&store, &OptionStore::optionsReloaded, widget, update);
}

} // namespace OptionBinder
