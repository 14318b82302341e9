/*
 * Builds the controls of the option pages and ties them to the option store. The builders name a
 * control after its option key and pass it to OptionBinder, so a page has little more to do than
 * place the result in its layout. The larger ones are put together from the smaller: patternRow
 * from textField and patternPopup, placeRows from radio buttons, number fields and text fields.
 * The controls are created as children of the page, or of a row widget inside it, and are deleted
 * with it.
 */
#include "app/tabs/OptionTabPage.h"

#include "app/ViewTags.h"
#include "app/tabs/CustomTextFieldFormatter.h"
#include "app/tabs/OptionBinder.h"
#include "app/tabs/OptionStore.h"
#include "app/tabs/Stepper.h"
#include "app/tabs/ZVNumericTextField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include <functional>

// The store is kept by reference, and the bindings made later point to it too, so it must outlive
// the page.
OptionTabPage::OptionTabPage(OptionStore& store, QWidget* parent) : QWidget(parent), m_store(store) { }

// Without an explicit object name the field is named after its key: key "abc" gives "abcField".
QLineEdit* OptionTabPage::textField(const QString& key, int tag, const QString& objectName)
{
    auto* field = new ZVTextField(this);
    field->setObjectName(objectName.isEmpty() ? key + QStringLiteral("Field") : objectName);
    if (tag != 0)
        ViewTags::setTag(field, tag);
    OptionBinder::bindText(m_store, field, key);
    return field;
}

// Returns the row widget and not the field, so that placing or disabling the result covers the
// field and its stepper together. Both are bound to the same key and have no connection to each
// other here: they meet only through the store.
QWidget* OptionTabPage::numberField(const QString& key, ZVNumericTextField** out, const QString& fieldName,
                                    const QString& stepperName)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* field = new ZVNumericTextField(1, row);
    field->setObjectName(fieldName.isEmpty() ? key + QStringLiteral("Field") : fieldName);
    field->setMaximumWidth(70);
    // Positions, occurrences and counts: small plain numbers, a beep for anything else.
    field->setValidator(new CustomTextFieldFormatter(field));
    auto* stepper = new Stepper(row);
    stepper->setObjectName(stepperName.isEmpty() ? key + QStringLiteral("Stepper") : stepperName);
    OptionBinder::bindText(m_store, field, key);
    // The upper bound is the formatter's own constant, so a change of that limit reaches the
    // stepper as well.
    OptionBinder::bindStepper(m_store, stepper, key, 1, CustomTextFieldFormatter::largestNumber);
    layout->addWidget(field);
    layout->addWidget(stepper);
    // Takes up the spare width, which keeps the stepper next to its field.
    layout->addStretch(1);
    if (out)
        *out = field;
    return row;
}

QCheckBox* OptionTabPage::check(const QString& title, const QString& key)
{
    auto* box = new QCheckBox(title, this);
    box->setObjectName(key + QStringLiteral("Check"));
    OptionBinder::bindFlag(m_store, box, key);
    return box;
}

// Each item pairs a title with the option value it stands for. The values go into a list in the
// order of the titles, so entry i of the box belongs to values[i] and the option values need not
// equal the positions.
QComboBox* OptionTabPage::popup(const QString& key, std::initializer_list<std::pair<QString, int>> items,
                                const QString& objectName, std::function<void()> handler)
{
    auto* box = new QComboBox(this);
    box->setObjectName(objectName.isEmpty() ? key + QStringLiteral("Popup") : objectName);
    QList<int> values;
    for (const auto& [title, value] : items) {
        box->addItem(title);
        values.append(value);
    }
    // The handler is passed on untested and can be empty, as it is for directionPopup.
    OptionBinder::bindIndex(m_store, box, key, values, std::move(handler));
    return box;
}

QComboBox* OptionTabPage::patternPopup(const QString& key, const QStringList& patterns)
{
    auto* box = new QComboBox(this);
    box->setObjectName(key + QStringLiteral("Popup"));
    box->addItems(patterns);
    // Reserves room for five characters, so that a box does not shrink around short patterns such
    // as "d" or "a".
    box->setMinimumContentsLength(5);
    OptionBinder::bindPattern(m_store, box, key);
    return box;
}

// The returned layout has no parent yet: the caller must add it to another layout, which then owns
// it.
QHBoxLayout* OptionTabPage::patternRow(const QString& part1, const QString& separator1, const QString& part2,
                                       const QString& separator2, const QString& part3, const QStringList& patterns)
{
    auto* row = new QHBoxLayout;
    row->addWidget(patternPopup(part1, patterns));
    // Each pass adds a separator and the part that follows it, which gives the order part 1,
    // separator 1, part 2, separator 2, part 3.
    for (const auto& [separator, part] : {std::pair{separator1, part2}, std::pair{separator2, part3}}) {
        QLineEdit* field = textField(separator);
        field->setMaximumWidth(60);
        row->addWidget(field);
        row->addWidget(patternPopup(part, patterns));
    }
    row->addStretch(1);
    return row;
}

QComboBox* OptionTabPage::directionPopup(const QString& key)
{
    return popup(key, {{tr("from the start"), 0}, {tr("from the end"), 1}});
}

// Creates the buttons but neither binds nor places them. The callers bind the group with their own
// form of handler, and the pages fetch the buttons with button(id) to lay them out. An id must not
// be -1, because QButtonGroup then assigns one itself.
QButtonGroup* OptionTabPage::makeGroup(const QString& key, std::initializer_list<std::pair<QString, int>> choices)
{
    auto* group = new QButtonGroup(this);
    group->setObjectName(key + QStringLiteral("Group"));
    for (const auto& [title, id] : choices) {
        auto* b = new QRadioButton(title, this);
        b->setObjectName(key + QStringLiteral("Choice") + QString::number(id));
        group->addButton(b, id);
    }
    return group;
}

QButtonGroup* OptionTabPage::radioGroup(const QString& key, std::initializer_list<std::pair<QString, int>> choices,
                                        std::function<void(int)> handler)
{
    QButtonGroup* group = makeGroup(key, choices);
    OptionBinder::bindGroup(m_store, group, key, [handler = std::move(handler)](int id) {
        // The handler is optional here, and calling an empty std::function would throw.
        if (handler)
            handler(id);
    });
    return group;
}

// For handlers that do not need the chosen id. The handler has no default and is called without a
// test, so it must not be empty.
QButtonGroup* OptionTabPage::radioGroupNoTag(const QString& key, std::initializer_list<std::pair<QString, int>> choices,
                                             std::function<void()> handler)
{
    QButtonGroup* group = makeGroup(key, choices);
    OptionBinder::bindGroup(m_store, group, key, [handler = std::move(handler)](int) { handler(); });
    return group;
}

// Uses four grid rows and the columns 0 to 3. Called with row 1, it puts beginning and end in row
// 1, the position in row 2, the two texts in rows 3 and 4, and returns 5.
int OptionTabPage::placeRows(QGridLayout* grid, int row, const PlaceKeys& k, const std::function<void()>& handler)
{
    QButtonGroup* where = radioGroupNoTag(k.index,
                                          {{tr("At the beginning"), 0},
                                           {tr("At the end"), 1},
                                           {tr("At position:"), 2},
                                           {tr("Before text:"), 3},
                                           {tr("After text:"), 4}},
                                          handler);
    grid->addWidget(where->button(0), row, 0);
    grid->addWidget(where->button(1), row++, 1);
    grid->addWidget(where->button(2), row, 0);
    grid->addWidget(numberField(k.position), row, 1);
    grid->addWidget(directionPopup(k.direction), row++, 2);
    // The order matters: entry 0 goes with button id 3 (before) and entry 1 with id 4 (after).
    const std::pair<QString, QString> texts[] = {{k.beforeText, k.beforeOccurrence}, {k.afterText, k.afterOccurrence}};
    for (int i = 0; i < 2; ++i) {
        grid->addWidget(where->button(3 + i), row, 0);
        grid->addWidget(textField(texts[i].first), row, 1);
        grid->addWidget(label(tr("occurrence:")), row, 2);
        grid->addWidget(numberField(texts[i].second), row++, 3);
    }
    return row;
}

void OptionTabPage::enableWhen(QWidget* w, const QString& flagKey)
{
    // The predicate outlives this call, so it holds the store's address and its own copy of the
    // key.
    OptionStore* s = &m_store;
    OptionBinder::bindEnabled(m_store, w, [s, flagKey] { return s->flag(flagKey); });
}

void OptionTabPage::enableWhenIndex(QWidget* w, const QString& intKey, int value)
{
    OptionStore* s = &m_store;
    OptionBinder::bindEnabled(m_store, w, [s, intKey, value] { return s->integer(intKey) == value; });
}

QLabel* OptionTabPage::label(const QString& text)
{
    return new QLabel(text, this);
}

// The entries do not go through tr(), so they are the same in every language.
QStringList OptionTabPage::datePatterns()
{
    return {QStringLiteral("dd"),  QStringLiteral("d"),    QStringLiteral("MM"),   QStringLiteral("M"),
            QStringLiteral("MMM"), QStringLiteral("MMMM"), QStringLiteral("yyyy"), QStringLiteral("yy"),
            QStringLiteral("EEE"), QStringLiteral("EEEE"), QStringLiteral("None")};
}

QStringList OptionTabPage::timePatterns()
{
    return {QStringLiteral("HH"), QStringLiteral("H"),  QStringLiteral("hh"), QStringLiteral("h"),
            QStringLiteral("mm"), QStringLiteral("ss"), QStringLiteral("a"),  QStringLiteral("None")};
}
