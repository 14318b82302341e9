// The option fields: the small-number formatter, the numeric field with its
// fallback, and the filtering of the option fields by tag, typed for real.
#include "AppTestFixture.h"
#include "TestNames.h"

#include "app/ViewTags.h"
#include "app/tabs/CustomTextFieldFormatter.h"
#include "app/tabs/OptionBinder.h"
#include "app/tabs/OptionFieldFilter.h"
#include "app/tabs/OptionStore.h"
#include "app/tabs/ZVNumericTextField.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The expected verdict on one text. Refusal and beep are independent of each other: "1000" is
// refused in silence, while an empty count is accepted with a beep.
struct FormatterCase {
    int maxLength;
    bool numbers;
    QString text;
    bool accepted;
    bool beeps;
};

class CustomTextFieldFormatterPartial : public ::testing::TestWithParam<FormatterCase> { };

} // namespace

TEST_P(CustomTextFieldFormatterPartial, AcceptsSmallPlainNumbersOnly)
{
    const FormatterCase& c = GetParam();
    CustomTextFieldFormatter f(c.maxLength, c.numbers);
    // Starts as false, so a silent verdict is seen as silent even if the formatter leaves the flag
    // untouched.
    bool beep = false;
    EXPECT_EQ(f.isPartialStringValid(c.text, &beep), c.accepted);
    EXPECT_EQ(beep, c.beeps);
}

// "" and "-" clean to one name: the row's place keeps them apart.
INSTANTIATE_TEST_SUITE_P(, CustomTextFieldFormatterPartial,
                         ::testing::ValuesIn(std::vector<FormatterCase>{
                             {3, true, "3", true, false},
                             {3, true, "30", true, false},
                             {3, true, "300", true, false},
                             {3, true, "0", true, false},
                             {3, true, "301", false, true},
                             {3, true, "999", false, true},
                             {3, true, "1000", false, false}, // too long: refused without a beep
                             {3, true, "007", false, true},
                             {3, true, "1a", false, true},
                             {3, true, "", true, true}, // clearing is allowed, with a beep
                             {3, true, "-", false, true},
                             {3, true, "-5", false, true}, // a negative number is no count
                             {3, true, "-0", false, true},
                             {3, true, "+5", false, true},
                             {3, true, " 5", false, true},
                             {20, false, "any text of twenty c", true, false},
                             {20, false, "any text of twenty ch", false, false},
                             {20, false, "", true, false},
                         }),
                         [](const auto& info) {
                             const FormatterCase& c = info.param;
                             // The row's number goes into the name along with kind, length and
                             // text, so the row with "30" is described as "count of 3 30" before
                             // cleaning.
                             return zvtest::numberedTestName(info.index,
                                                             QStringLiteral("%1 of %2 %3")
                                                                 .arg(c.numbers ? QStringLiteral("count")
                                                                                : QStringLiteral("text"))
                                                                 .arg(c.maxLength)
                                                                 .arg(c.text)
                                                                 .toStdString());
                         });

TEST(CustomTextFieldFormatter, NormalCreationAndTyping)
{
    CustomTextFieldFormatter f;
    // Without arguments the formatter checks counts of up to three characters.
    EXPECT_EQ(f.maximumLength(), 3);
    EXPECT_TRUE(f.numberValidate());
    int beeps = 0;
    f.setBeeper([&beeps] { ++beeps; });
    QLineEdit field;
    // A line edit does not own its validator. The field is declared after the formatter and the
    // counter, so it is destroyed first and never points to a formatter that is gone.
    field.setValidator(&f);
    field.show();
    field.setFocus();
    QTest::keyClicks(&field, "3019");
    // "301" is refused at its third digit; the fourth is typed after "30".
    EXPECT_EQ(field.text(), QStringLiteral("30"));
    // "301" and "309" are both over 300, but the test asks only for one beep at least.
    EXPECT_GE(beeps, 1);
    // "30-" has three characters and so fits the length. It is refused because a hyphen is not a
    // digit.
    QTest::keyClicks(&field, "-");
    EXPECT_EQ(field.text(), QStringLiteral("30"));
}

TEST(ZVNumericTextField, AClearedFieldShowsItsFallbackAtOnce)
{
    RenameOptions options;
    // The store writes into `options` through this pointer. Both are declared before the window,
    // so they outlive the fields bound to them.
    OptionStore store(&options);
    QWidget window;
    auto* field = new ZVNumericTextField(1, &window);
    auto* other = new QLineEdit(&window);
    // Ties the field to the option of this name, so each typed change can be read from `options`
    // without leaving the field.
    OptionBinder::bindText(store, field, QStringLiteral("insertDeleteAtCharacterPositions"));
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    // Selecting everything first makes the digit replace what the field showed, whatever that was.
    field->selectAll();
    QTest::keyClicks(field, "5");
    EXPECT_EQ(options.insertDeleteAtCharacterPositions, QStringLiteral("5"));
    QTest::keyClick(field, Qt::Key_Backspace);
    // Cleared: the field and the option hold the fallback, selected for the next digit.
    EXPECT_EQ(field->text(), QStringLiteral("1"));
    // The selection is what lets the next digit replace the fallback. Without it the 8 typed below
    // would be added to the 1.
    EXPECT_EQ(field->selectedText(), QStringLiteral("1"));
    EXPECT_EQ(options.insertDeleteAtCharacterPositions, QStringLiteral("1"));
    QTest::keyClicks(field, "8");
    EXPECT_EQ(field->text(), QStringLiteral("8")); // not "18"
    EXPECT_EQ(options.insertDeleteAtCharacterPositions, QStringLiteral("8"));
    // Without the formatter a text is cut to its number as it is typed.
    QTest::keyClicks(field, "abc");
    EXPECT_EQ(field->text(), QStringLiteral("8"));
    EXPECT_EQ(options.insertDeleteAtCharacterPositions, QStringLiteral("8"));
    field->selectAll();
    // Zero is not accepted as a value here: typed over the 8, it turns into the fallback 1 at
    // once.
    QTest::keyClicks(field, "0");
    EXPECT_EQ(field->text(), QStringLiteral("1"));
    other->setFocus(); // editing ends: nothing more to change
    EXPECT_EQ(field->text(), QStringLiteral("1"));
    EXPECT_EQ(options.insertDeleteAtCharacterPositions, QStringLiteral("1"));
    // The same rule without a widget: 0 gives way to the fallback passed in, here 7, while "12abc"
    // keeps its leading digits.
    EXPECT_EQ(ZVNumericTextField::numericValueOf(QStringLiteral("0"), 7), 7);
    EXPECT_EQ(ZVNumericTextField::numericValueOf(QStringLiteral("12abc"), 7), 12);
}

TEST(CustomTextFieldFormatter, BeepsOnlyForWhatIsTypedIntoItsField)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    // The field is the formatter's parent and deletes it, so the test must not.
    auto* f = new CustomTextFieldFormatter(field);
    int beeps = 0;
    f->setBeeper([&beeps] { ++beeps; });
    field->setValidator(f);
    window.show();
    QApplication::setActiveWindow(&window);
    other->setFocus();
    // Typed, both "999" and clearing the field would beep. Set by the program while the focus is
    // elsewhere, they must stay silent.
    field->setText(QStringLiteral("999")); // put there by the program (a loaded profile)
    field->setText(QString());
    EXPECT_EQ(beeps, 0);
    field->setFocus();
    QTest::keyClicks(field, "x");
    // Exactly one: the count was still 0 before the key, and the single refused "x" adds one beep.
    EXPECT_EQ(beeps, 1);
}

namespace {

// A filter has two stages: the text left in place while the user types, and the value that counts
// in the end. They differ where a half-typed text is not yet usable.
struct FilterCase {
    int tag;
    QString typed;
    QString whileTyping;
    QString final;
};

std::vector<FilterCase> filterCases()
{
    using namespace OptionFieldFilter;
    // An empty result is tolerated during typing and replaced only in the final value: "12" in an
    // alphabetic start loses both digits and ends as "a". A typed "0" stays while typing, since it
    // may be the beginning of "007", but ends as "1". Trimming works from the outside: ":00:"
    // becomes "00", while the colon inside "0:0" stays.
    const std::vector<FilterCase> cases = {
        {AlphabeticStartTag, "Ab1", "ab", "ab"},
        {AlphabeticStartTag, "12", "", "a"},
        {AlphabeticStartTag, "1b2c3", "b2c", "b2c"}, // inner characters stay
        {AlphabeticStartTag, "", "", "a"},
        {NumericStartTag, "x5y", "5", "5"},
        {NumericStartTag, "", "", "1"},
        {NumericStartTag, "0", "0", "1"},
        {NumericStartTag, "007", "007", "007"},
        {WholeNumberTag2, "-3", "3", "3"},
        {WholeNumberTag3, "abc", "", "1"},
        {WindowsReplacementTag, "<_>", "_", "_"},
        {WindowsReplacementTag, "a:b", "a:b", "a:b"},
        {WindowsReplacementTag, "\\/:*?\"<>|", "", ""},
        {PaddingMaskTag, ":00:", "00", "00"},
        {PaddingMaskTag, "0:0", "0:0", "0:0"},
        {0, " any text ", " any text ", " any text "},
    };
    return cases;
}

class OptionFieldFilterByTag : public ::testing::TestWithParam<FilterCase> { };

// Readable words for the test names. Tag 0, which filters nothing, falls to the default.
const char* tagName(int tag)
{
    using namespace OptionFieldFilter;
    switch (tag) {
    case AlphabeticStartTag:
        return "alphabetic start";
    case NumericStartTag:
        return "numeric start";
    case WholeNumberTag2:
        return "whole number 2";
    case WholeNumberTag3:
        return "whole number 3";
    case WindowsReplacementTag:
        return "Windows replacement";
    case PaddingMaskTag:
        return "padding mask";
    default:
        return "untagged";
    }
}

} // namespace

TEST_P(OptionFieldFilterByTag, FiltersByTag)
{
    using namespace OptionFieldFilter;
    const FilterCase& c = GetParam();
    // Both stages get the raw typed text, so the final value is checked on its own and not on the
    // output of the first stage.
    EXPECT_EQ(whileTyping(c.tag, c.typed), c.whileTyping);
    EXPECT_EQ(finalValue(c.tag, c.typed), c.final);
}

// Typed texts that clean alike keep apart by the row's place.
INSTANTIATE_TEST_SUITE_P(, OptionFieldFilterByTag, ::testing::ValuesIn(filterCases()), [](const auto& info) {
    return zvtest::numberedTestName(
        info.index,
        QStringLiteral("%1 %2").arg(QLatin1String(tagName(info.param.tag)), info.param.typed).toStdString());
});

TEST(OptionFieldFilter, TypedIntoABoundField)
{
    RenameOptions options;
    OptionStore store(&options);
    QWidget window;
    auto* start = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    // The tag selects the filter. The line edit itself is a plain one.
    ViewTags::setTag(start, OptionFieldFilter::AlphabeticStartTag);
    OptionBinder::bindText(store, start, QStringLiteral("alphaNumericAlphabeticStartWith"));
    window.show();
    QApplication::setActiveWindow(&window);
    start->setFocus();
    start->selectAll();
    // Key by key: "A" is lowered to "a", "b" gives "ab", and the 1 is dropped because digits at
    // the end do not stay.
    QTest::keyClicks(start, "Ab1");
    EXPECT_EQ(start->text(), QStringLiteral("ab"));
    EXPECT_EQ(options.alphaNumericAlphabeticStartWith, QStringLiteral("ab"));
    start->selectAll();
    QTest::keyClicks(start, "12");
    // The option already holds the final value "a" although nothing typed so far was a letter. The
    // field's own text is checked only after the focus has left it.
    EXPECT_EQ(options.alphaNumericAlphabeticStartWith, QStringLiteral("a"));
    other->setFocus();
    EXPECT_EQ(start->text(), QStringLiteral("a"));
}

namespace {

struct FieldCase {
    const char* field;
    // A disabled field takes no focus and no keys, so these options are set before typing. An
    // empty list means that the field is usable as the window opens.
    std::vector<std::pair<const char*, QVariant>> enabling; // options that enable the field
};

const std::vector<FieldCase>& numberFields()
{
    // Built on the first call and kept, so the parameter list and the counting test work on the
    // same rows and the returned reference stays valid.
    static const std::vector<FieldCase> cases = {
        {"insertDeleteAtCharacterPositionsField", {}},
        {"insertDeleteInsertAtBeforeOccurrenceField", {}},
        {"insertDeleteInsertAtAfterOccurrenceField", {}},
        {"insertDeleteFromCharacterPositionField", {{"isInsertDeleteDelete", true}}},
        {"insertDeleteNumberOfCharactersField", {{"isInsertDeleteDelete", true}}},
        {"replaceRemoveStartFromCharacterField", {}},
        {"replaceRemoveStartOnOccurrenceTextField", {}},
        {"replaceRemoveOccuranceCountTextField", {}},
        {"dateTimeAtPositionNoField", {}},
        {"dateTimeAtBeforeTextOccurrenceField", {}},
        {"dateTimeAtAfterTextOccurrenceField", {}},
        {"generalSwapPositionField", {{"generalOptionIndex", 7}}},
        {"generalRemoveAfterStringOccurrenceField", {{"generalOptionIndex", 8}}},
        {"generalRemoveFromStringOccurrenceField", {{"generalOptionIndex", 9}}},
        {"pathComponentsAtPositionNoField", {}},
        {"pathComponentsAtBeforeOccurrenceField", {}},
        {"pathComponentsAtAfterOccurrenceField", {}},
    };
    return cases;
}

class NumberField : public AppTest, public ::testing::WithParamInterface<FieldCase> { };

} // namespace

// The table of number fields covers every number field of the window.
TEST_F(AppTest, EveryNumberFieldIsInTheTable)
{
    // Compares numbers only. A new number field makes this fail until it gets a row; a wrong name
    // in a row is caught by the NumberField test, which looks the field up by it.
    EXPECT_EQ(w()->findChildren<ZVNumericTextField*>().size(), qsizetype(numberFields().size()));
}

// Every number field of the method tabs, typed into through the real window.
TEST_P(NumberField, NumberFieldsTakeSmallPlainNumbersAndFallBackAtOnce)
{
    const FieldCase& c = GetParam();
    w()->show();
    QApplication::setActiveWindow(w());
    auto* field = w()->findChild<ZVNumericTextField*>(QString::fromLatin1(c.field));
    ASSERT_NE(field, nullptr);
    // The name of the option bound to this field. An empty key would mean that typing reaches no
    // option.
    const QString key = OptionBinder::keyOf(field);
    ASSERT_FALSE(key.isEmpty());
    // QLineEdit hands out its validator as const, but setting the beeper changes it, hence the
    // cast.
    auto* formatter = qobject_cast<CustomTextFieldFormatter*>(const_cast<QValidator*>(field->validator()));
    ASSERT_NE(formatter, nullptr);
    EXPECT_EQ(formatter->maximumLength(), 3);
    EXPECT_TRUE(formatter->numberValidate());
    int beeps = 0;
    formatter->setBeeper([&beeps] { ++beeps; });
    for (const auto& [option, value] : c.enabling)
        ctl->store().setValue(QString::fromLatin1(option), value);
    // Climbs from the field through its parents. indexOf() is -1 for a widget that is not a page
    // of the tab widget, so only the page holding the field is brought to the front.
    for (QWidget* p = field; p; p = p->parentWidget()) {
        if (w()->actionTabs->indexOf(p) >= 0)
            w()->actionTabs->setCurrentWidget(p);
    }
    ASSERT_TRUE(field->isEnabled());
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));

    field->selectAll();
    // The first two nines are accepted. Each further one would make 999, which is over 300, so the
    // field stays at 99 and the formatter beeps.
    QTest::keyClicks(field, "999999999999");
    EXPECT_EQ(field->text(), QStringLiteral("99")); // 999 is over the limit
    EXPECT_EQ(ctl->store().text(key), QStringLiteral("99"));
    EXPECT_GE(beeps, 1);
    // The first Backspace leaves 9, the second empties the field, and the fallback takes its
    // place, selected.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("1")); // the fallback, at once
    EXPECT_EQ(ctl->store().text(key), QStringLiteral("1"));
    // The 3 replaces the selected fallback, and the zeros bring it to 300, the highest number
    // allowed. The 7 would make a fourth character and is refused.
    QTest::keyClicks(field, "3007");
    EXPECT_EQ(field->text(), QStringLiteral("300"));
    EXPECT_EQ(ctl->store().text(key), QStringLiteral("300"));
    // The beeper refers to the local counter, while the formatter belongs to a window that
    // outlives this function. It is taken off so that no later beep writes to a dead variable.
    formatter->setBeeper({});
}

// The field names are plain identifiers, so they can serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(, NumberField, ::testing::ValuesIn(numberFields()),
                         [](const auto& info) { return std::string(info.param.field); });

namespace {

// A value a field may hold without its user having typed it (the defaults, a
// loaded profile) that the field's filter would change if it were typed.
struct LeftFieldCase {
    // Becomes the test name as it stands, so it may hold only letters, digits and underscores.
    const char* name;
    const char* field;
    const char* value;
    std::vector<std::pair<const char*, QVariant>> enabling;
};

class LeavingAField : public AppTest, public ::testing::WithParamInterface<LeftFieldCase> { };

} // namespace

// Clicking into a field and into another one changes no value.
TEST_P(LeavingAField, KeepsTheValueItHolds)
{
    const LeftFieldCase& c = GetParam();
    w()->show();
    QApplication::setActiveWindow(w());
    auto* field = w()->findChild<QLineEdit*>(QString::fromLatin1(c.field));
    ASSERT_NE(field, nullptr);
    const QString key = OptionBinder::keyOf(field);
    for (const auto& [option, value] : c.enabling)
        ctl->store().setValue(QString::fromLatin1(option), value);
    // Set through the store and not typed, so the value gets into the field without passing the
    // checks on keys. Typed into a number field, "007" would be refused and "0" would turn into 1.
    ctl->store().setValue(key, QString::fromUtf8(c.value));
    QWidget* page = nullptr;
    for (QWidget* p = field; p; p = p->parentWidget()) {
        // The page is kept as well as shown, because the second field has to come from the same
        // tab.
        if (w()->actionTabs->indexOf(p) >= 0)
            page = p;
    }
    ASSERT_NE(page, nullptr);
    w()->actionTabs->setCurrentWidget(page);
    ASSERT_TRUE(field->isEnabled());
    QLineEdit* other = nullptr;
    // This search has to follow the tab change: fields on a hidden page are not visible and would
    // be skipped. Of the usable ones the last is taken.
    for (QLineEdit* e : page->findChildren<QLineEdit*>()) {
        if (e != field && e->isEnabled() && e->isVisible() && !e->isReadOnly())
            other = e;
    }
    ASSERT_NE(other, nullptr);
    // Which field was found is not known in advance, so its text is noted here and compared at the
    // end.
    const QString otherValue = other->text();

    QTest::mouseClick(field, Qt::LeftButton);
    // Without waiting for each change of focus, the next click could come before the field was
    // really entered, and leaving it would not be tested.
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));
    QTest::mouseClick(other, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return other->hasFocus(); }, 2000));
    field->setFocus(); // and back, so that the other field is left too
    ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasFocus(); }, 2000));

    // Option and field are checked separately, since leaving the field could rewrite one and not
    // the other.
    EXPECT_EQ(ctl->store().text(key), QString::fromUtf8(c.value));
    EXPECT_EQ(field->text(), QString::fromUtf8(c.value));
    EXPECT_EQ(other->text(), otherValue);
}

INSTANTIATE_TEST_SUITE_P(, LeavingAField,
                         ::testing::ValuesIn(std::vector<LeftFieldCase>{
                             {"numeric_start_0", "alphaNumericNumericStartWithField", "0", {}},
                             {"numeric_start_007", "alphaNumericNumericStartWithField", "007", {}},
                             {"increment_0", "alphaNumericIncrementByField", "0", {}},
                             {"padding_mask_colons", "alphaNumericPaddingMaskField", ":00:", {}},
                             {"alphabetic_start_empty",
                              "alphaNumericAlphabeticStartWithField",
                              "",
                              {{"isAlphaNumericAlphabetic", true}, {"isAlphaNumericNumeric", false}}},
                             {"number_field_0", "insertDeleteAtCharacterPositionsField", "0", {}},
                             {"number_field_007", "insertDeleteAtCharacterPositionsField", "007", {}},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

// On a fresh start the sequence starts at 0, and stays there when the user
// clicks through the sequence fields.
TEST_F(AppTest, ClickingThroughTheSequenceFieldsKeepsTheStartAt0)
{
    // The preview at the end needs an item to name.
    addAndWait(makeFiles({"alpha.png"}));
    w()->show();
    QApplication::setActiveWindow(w());
    w()->actionTabs->setCurrentIndex(TabSequence);
    auto* start = w()->findChild<QLineEdit*>(QStringLiteral("alphaNumericNumericStartWithField"));
    auto* mask = w()->findChild<QLineEdit*>(QStringLiteral("alphaNumericPaddingMaskField"));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(mask, nullptr);
    // The starting value is checked before the clicks, so a failure further down points to the
    // clicks and not to the default.
    EXPECT_EQ(start->text(), QStringLiteral("0"));
    QTest::mouseClick(start, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->hasFocus(); }, 2000));
    QTest::mouseClick(mask, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return mask->hasFocus(); }, 2000));
    EXPECT_EQ(start->text(), QStringLiteral("0"));
    EXPECT_EQ(ctl->options().alphaNumericNumericStartWith, QStringLiteral("0"));
    ctl->renameActions().actionPreview();
    ASSERT_TRUE(waitForIdle());
    // The preview confirms the same value from the other end: the number replaces the whole name,
    // the extension stays, and a start moved to 1 would show up here.
    EXPECT_EQ(newNames(), QStringList{QStringLiteral("0.png")});
}
