/*
 * Fits renaming by date and time into the common RenameMethod interface. DateTimeOptions::from()
 * does the work that is the same for every item, reading numbers from texts and making the date
 * pattern, and prepare() binds its result to renameByDateTime(). The other overrides check the
 * placement texts, fill missing format texts and list the keys of the stored rule.
 */
#include "engine/methods/datetime/DateTimeMethod.h"

#include "engine/methods/RenameMethod.h"
#include "engine/methods/RuleKinds.h"
#include "platform/TextReaders.h"

using TextReaders::leadingInteger;

// Turns the flat options into the grouped form the transform uses: the placement goes into "at",
// and the date and time formats into two DateParts. The result is a copy, so later changes to the
// RenameOptions do not reach it.
DateTimeOptions DateTimeOptions::from(const RenameOptions& o)
{
    DateTimeOptions d;
    d.dateTimeDateOptionIndex = o.dateTimeDateOptionIndex;
    d.dateTimeCustomDate = o.dateTimeCustomDate;
    d.at.insertPosition = o.dateTimeOptionsIndex;
    // The position and both occurrence numbers are held as text in the options. They are converted
    // here, once, so that the transform gets numbers for each item.
    d.at.characterPosition = leadingInteger(o.dateTimeAtPositionNo);
    d.at.direction = o.dateTimeAtPositionDirection;
    d.at.beforeText = o.dateTimeAtBeforeText;
    d.at.beforeOccurrence = leadingInteger(o.dateTimeAtBeforeTextOccurrence);
    d.at.afterText = o.dateTimeAtAfterText;
    d.at.afterOccurrence = leadingInteger(o.dateTimeAtAfterTextOccurrence);
    d.hasDateFormat = o.hasDateFormat;
    d.hasTimeFormat = o.hasTimeFormat;
    // The five texts are matched by position, in the order part, separator, part, separator, part.
    // Swapping two of them would still compile but change the format.
    d.date = {o.dateTimeFormatDatePart1, o.dateTimeFormatDateSeperator1, o.dateTimeFormatDatePart2,
              o.dateTimeFormatDateSeperator2, o.dateTimeFormatDatePart3};
    d.time = {o.dateTimeFormatTimePart1, o.dateTimeFormatTimeSeperator1, o.dateTimeFormatTimePart2,
              o.dateTimeFormatTimeSeperator2, o.dateTimeFormatTimePart3};
    d.isDateTimeColonReplace = o.isDateTimeColonReplace;
    d.dateTimeColonReplace = o.dateTimeColonReplace;
    d.dateTimeSeparator = o.dateTimeSeparator;
    d.dateTimePrefix = o.dateTimePrefix;
    d.dateTimeSuffix = o.dateTimeSuffix;
    // Must come last, because the pattern is made from the parts set above; made earlier it would
    // reflect the default ones. Storing it spares the transform from making it again for each
    // item.
    d.pattern = Transforms::dateTimePattern(d);
    return d;
}

namespace {

using MethodSupport::failure;

// Holds no fields: what a run needs travels in the prepared options, so the single object can
// serve different option sets.
class DateTimeMethod final : public RenameMethod {
public:
    int tab() const override { return TabDateTime; }
    QString usageName(int) const override { return QStringLiteral("Date & Time"); }

    std::shared_ptr<const PreparedTransform> prepare(const RenameOptions& o) const override
    {
        // The pass state goes unused, as the transform needs just the item and its options.
        return MethodSupport::prepared(DateTimeOptions::from(o),
                                       [](FileSystemItem& item, const DateTimeOptions& d, TransformPassState&,
                                          QString& error) { return Transforms::renameByDateTime(item, d, error); });
    }

    std::optional<ValidationFailure> check(const RenameOptions& o) const override
    {
        // A placement text is required only when its own placement is chosen. With InsertAfterText
        // selected, an empty dateTimeAtBeforeText passes, and only an empty dateTimeAtAfterText is
        // reported.
        if (o.dateTimeOptionsIndex == InsertBeforeText && o.dateTimeAtBeforeText.isEmpty())
            return failure("DATETIMEATBEFORETEXTINVALIDINPUT", "ENTERSOMETEXT", OptionKey::dateTimeAtBeforeText);
        if (o.dateTimeOptionsIndex == InsertAfterText && o.dateTimeAtAfterText.isEmpty())
            return failure("DATETIMEATAFTERTEXTINVALIDINPUT", "ENTERSOMETEXT", OptionKey::dateTimeAtAfterText);
        return std::nullopt;
    }
    void correctAfterCheck(RenameOptions& o) const override
    {
        // Covers the format, colon, separator, prefix and suffix texts. The before and after texts
        // are left out, since an empty one is an error for check() when its placement is in use.
        MethodSupport::fillMissing(
            {&o.dateTimeFormatDatePart1, &o.dateTimeFormatDateSeperator1, &o.dateTimeFormatDatePart2,
             &o.dateTimeFormatDateSeperator2, &o.dateTimeFormatDatePart3, &o.dateTimeFormatTimePart1,
             &o.dateTimeFormatTimeSeperator1, &o.dateTimeFormatTimePart2, &o.dateTimeFormatTimeSeperator2,
             &o.dateTimeFormatTimePart3, &o.dateTimeColonReplace, &o.dateTimeSeparator, &o.dateTimePrefix,
             &o.dateTimeSuffix});
    }

    // Kind and type are different texts here: the kind is "Date & Time" and the type is
    // "DateTime". forRuleKind() compares with the kind, so exchanging the two constants would
    // leave stored rules without their method. The usage name reads the same as the kind but is a
    // separate literal.
    QString ruleKind() const override { return RuleKind::DateTime; }
    std::optional<QString> ruleType(const RenameOptions&) const override { return RuleKind::DateTimeType; }
    const QList<RuleTypeKeys>& ruleTypes() const override
    {
        // Holds the options in their stored form, so the position and occurrences appear under
        // their own keys and not as the grouped placement. The pattern has no key, because from()
        // derives it again from the parts.
        static const QList<RuleTypeKeys> types = {{RuleKind::DateTimeType,
                                                   {OptionKey::dateTimeDateOptionIndex,
                                                    OptionKey::hasDateTimeCustomDate,
                                                    OptionKey::dateTimeCustomDate,
                                                    OptionKey::dateTimeOptionsIndex,
                                                    OptionKey::dateTimeAtPositionNo,
                                                    OptionKey::dateTimeAtPositionDirection,
                                                    OptionKey::dateTimeAtBeforeText,
                                                    OptionKey::dateTimeAtBeforeTextOccurrence,
                                                    OptionKey::dateTimeAtAfterText,
                                                    OptionKey::dateTimeAtAfterTextOccurrence,
                                                    OptionKey::hasDateFormat,
                                                    OptionKey::hasTimeFormat,
                                                    OptionKey::dateTimeFormatDatePart1,
                                                    OptionKey::dateTimeFormatDateSeperator1,
                                                    OptionKey::dateTimeFormatDatePart2,
                                                    OptionKey::dateTimeFormatDateSeperator2,
                                                    OptionKey::dateTimeFormatDatePart3,
                                                    OptionKey::dateTimeFormatTimePart1,
                                                    OptionKey::dateTimeFormatTimeSeperator1,
                                                    OptionKey::dateTimeFormatTimePart2,
                                                    OptionKey::dateTimeFormatTimeSeperator2,
                                                    OptionKey::dateTimeFormatTimePart3,
                                                    OptionKey::isDateTimeColonReplace,
                                                    OptionKey::dateTimeColonReplace,
                                                    OptionKey::dateTimeSeparator,
                                                    OptionKey::dateTimePrefix,
                                                    OptionKey::dateTimeSuffix}}};
        return types;
    }
};

} // namespace

// Hands out the same object on each call, created on the first one, so its address can be kept in
// the method table.
const RenameMethod& dateTimeMethod()
{
    static const DateTimeMethod method;
    return method;
}
