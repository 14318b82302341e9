/*
 * Builds the date pattern from the chosen parts and puts a formatted date into the base name of an
 * item. renameByDateTime picks the moment, formats it, adds prefix and suffix, and stores the
 * placed text with the old extension; it calls dateTimePattern itself when the options carry no
 * ready pattern.
 */
#include "engine/methods/datetime/DateTimeMethod.h"

#include "platform/Strings.h"

namespace Transforms {

using namespace TransformDates;

QString dateTimePattern(const DateTimeOptions& o)
{
    PatternBuilder pattern;
    // With both flags off a fixed pattern with date and time is used, so the pattern is not left
    // empty.
    if (!o.hasDateFormat && !o.hasTimeFormat) {
        pattern.addField(QStringLiteral("dd/MM/yyyy hh:mm:ss a"));
    } else {
        if (o.hasDateFormat)
            addParts(pattern, o.date, QStringLiteral("MM/dd/yyyy"));
        if (o.hasTimeFormat) {
            // The separator belongs between two parts: a time without a date starts directly with
            // its first field.
            if (o.hasDateFormat)
                pattern.addLiteral(TransformFrame::userText(o.dateTimeSeparator));
            addParts(pattern, o.time, QStringLiteral("hh mm ss a"));
        }
    }
    return pattern.finish();
}

bool renameByDateTime(FileSystemItem& item, const DateTimeOptions& o, QString& error)
{
    return TransformFrame::run(error, [&] {
        const TransformFrame::OldName old = TransformFrame::oldName(item);
        const QString pattern = o.pattern.isEmpty() ? dateTimePattern(o) : o.pattern;

        QDateTime moment;
        switch (o.dateTimeDateOptionIndex) {
        case 0:
            moment = createdDate(item, readableDates(item));
            break;
        case 1:
            moment = modifiedDate(readableDates(item));
            break;
        case 2:
            if (!o.dateTimeCustomDate.isValid())
                TransformFrame::fail(zvText("TRANSFORMNOCUSTOMDATE"));
            moment = o.dateTimeCustomDate;
            break;
        default:
            failDateSource(o.dateTimeDateOptionIndex);
        }

        QString date = formatMoment(moment, pattern);
        // The replacement comes before the joining below, so it reaches the colons of the date
        // text alone. With "-" as replacement, 10:20 becomes 10-20, while a colon in the prefix or
        // suffix is not touched by it.
        if (o.isDateTimeColonReplace)
            date.replace(u':', TransformFrame::userText(o.dateTimeColonReplace));
        // Prefix, date and suffix are joined as they are: none of them is a format.
        const QString text
            = TransformFrame::userText(o.dateTimePrefix) + date + TransformFrame::userText(o.dateTimeSuffix);
        const std::optional<QString> base
            = TransformFrame::placeText(old.base, text, TransformFrame::userPlacement(o.at));
        // When placeText gives no result, the old base name is stored again and the item keeps its
        // name.
        TransformFrame::store(item, base.value_or(old.base), old.extension);
    });
}

} // namespace Transforms
