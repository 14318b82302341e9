// Prefix or suffix (a text, or a block with a formatted date) and the date and
// time method. Dates are formatted with ICU patterns built from the chosen
// parts; the texts the user types between parts are quoted literals, so no
// letter of theirs ever turns into a date field.
#include "engine/Transforms.h"

#include "engine/FileDates.h"
#include "engine/TransformFrame.h"
#include "platform/DateFormat.h"
#include "platform/Strings.h"

#include <QLocale>
#include <QStringList>

namespace Transforms {

namespace {

const QString kNone = QStringLiteral("None");

// A pattern as fields and literal texts; adjacent literals are quoted as one,
// since two quoted runs side by side would read as an escaped quote.
class PatternBuilder {
public:
    void addField(const QString& field)
    {
        if (field.isEmpty() || field == kNone)
            return;
        flushLiteral();
        m_pattern += field;
        ++m_count;
    }
    void addLiteral(const QString& text)
    {
        if (text.isEmpty())
            return;
        m_literal += text;
        ++m_count;
    }
    int count() const { return m_count; }
    QString finish()
    {
        flushLiteral();
        return m_pattern;
    }

private:
    void flushLiteral()
    {
        if (!m_literal.isEmpty())
            m_pattern += DateFormat::quoteLiteral(m_literal);
        m_literal.clear();
    }
    QString m_pattern;
    QString m_literal;
    int m_count = 0;
};

// Three parts with the two texts after the first two; "None" leaves a part out
// but not the texts beside it. When nothing is left the fallback pattern is used.
void addParts(PatternBuilder& out, const QString& part1, const QString& text1, const QString& part2,
              const QString& text2, const QString& part3, const QString& fallback)
{
    const int before = out.count();
    out.addField(part1);
    out.addLiteral(TransformFrame::userText(text1));
    out.addField(part2);
    out.addLiteral(TransformFrame::userText(text2));
    out.addField(part3);
    if (out.count() == before)
        out.addField(fallback);
}

QString localeName()
{
    // The name of the default locale, looked up again only when it changes.
    thread_local QLocale last;
    thread_local QString name = last.name();
    const QLocale current;
    if (current != last) {
        last = current;
        name = current.name();
    }
    return name;
}

QString formatMoment(const QDateTime& moment, const QString& pattern)
{
    if (!moment.isValid())
        TransformFrame::fail(zvText("TRANSFORMNODATE"));
    // A pass with "now" or a custom date formats the same moment for every item:
    // remember the last text (per thread, keyed by everything that shapes it).
    struct Memo {
        qint64 msecs = 0;
        QString pattern;
        QString locale;
        QByteArray zone;
        QString text;
    };
    thread_local Memo memo;
    const qint64 msecs = moment.toMSecsSinceEpoch();
    const QString locale = localeName();
    const QByteArray zone = qgetenv("TZ");
    if (!memo.text.isEmpty() && memo.msecs == msecs && memo.pattern == pattern && memo.locale == locale
        && memo.zone == zone)
        return memo.text;
    const QString text = DateFormat::format(moment, pattern, QString(), locale);
    if (text.isEmpty() && !pattern.isEmpty())
        TransformFrame::fail(zvText("TRANSFORMDATEPATTERN").arg(pattern));
    memo = Memo{msecs, pattern, locale, zone, text};
    return text;
}

FileDateInfo readableDates(const FileSystemItem& item)
{
    const FileDateInfo info = FileDates::read(item.fileWithPath());
    if (!info.readable)
        TransformFrame::fail(
            zvText("TRANSFORMFILEDATEUNREADABLE").arg(item.filenameWithExtension(), qt_error_string(info.errorNumber)));
    return info;
}

QDateTime createdDate(const FileSystemItem& item, const FileDateInfo& info)
{
    if (!info.created)
        TransformFrame::fail(zvText("TRANSFORMNOBIRTHTIME").arg(item.filenameWithExtension()));
    return *info.created;
}

QDateTime modifiedDate(const FileDateInfo& info)
{
    if (!info.modified.isValid())
        TransformFrame::fail(zvText("TRANSFORMNODATE"));
    return info.modified;
}

[[noreturn]] void failDateSource(int source)
{
    TransformFrame::fail(zvText("TRANSFORMDATESOURCE").arg(source));
}

} // namespace

bool renameByPrefixSuffix(FileSystemItem& item, const QString& prefix, const QString& suffix, bool isString,
                          bool isDate, int fileDateAttribute, bool isDatePrefix, bool isDateSuffix,
                          const QString& datePart1, const QString& dateSeperator1, const QString& datePart2,
                          const QString& dateSeperator2, const QString& datePart3, const QString& timePart1,
                          const QString& timeSeperator1, const QString& timePart2, const QString& timeSeperator2,
                          const QString& timePart3, const QString& datePrefix, const QString& dateSuffix,
                          const QDateTime& now, QString& error)
{
    // The date-mode flag is not consulted: without the text mode the date mode applies.
    Q_UNUSED(isDate);
    return TransformFrame::run(error, [&] {
        const TransformFrame::OldName old = TransformFrame::oldName(item);
        if (isString) {
            TransformFrame::store(item, TransformFrame::userText(prefix) + old.base + TransformFrame::userText(suffix),
                                  old.extension);
            return;
        }
        if (!isDatePrefix && !isDateSuffix) {
            TransformFrame::store(item, old.base, old.extension);
            return;
        }
        PatternBuilder pattern;
        addParts(pattern, datePart1, dateSeperator1, datePart2, dateSeperator2, datePart3,
                 QStringLiteral("MM/dd/yyyy"));
        pattern.addLiteral(QStringLiteral(" "));
        addParts(pattern, timePart1, timeSeperator1, timePart2, timeSeperator2, timePart3,
                 QStringLiteral("hh mm ss a"));

        // A file whose dates cannot be read is dated now; "now" needs no read at all.
        QDateTime moment = now;
        if (fileDateAttribute != 0) {
            const FileDateInfo info = FileDates::read(item.fileWithPath());
            if (info.readable) {
                if (fileDateAttribute == 1)
                    moment = createdDate(item, info);
                else if (fileDateAttribute == 2)
                    moment = modifiedDate(info);
                else
                    failDateSource(fileDateAttribute);
            }
        }
        const QString block = TransformFrame::userText(datePrefix) + formatMoment(moment, pattern.finish())
            + TransformFrame::userText(dateSuffix);
        QString base;
        if (isDatePrefix)
            base += block;
        base += old.base;
        if (isDateSuffix)
            base += block;
        TransformFrame::store(item, base, old.extension);
    });
}

bool renameByDateTime(FileSystemItem& item, int dateTimeDateOptionIndex, const QDateTime& dateTimeCustomDate,
                      int dateTimeOptionsIndex, int dateTimeAtPositionNo, int dateTimeAtPositionDirection,
                      const QString& dateTimeAtBeforeText, int dateTimeAtBeforeTextOccurrence,
                      const QString& dateTimeAtAfterText, int dateTimeAtAfterTextOccurrence, bool hasDateFormat,
                      bool hasTimeFormat, const QString& datePart1, const QString& dateSeperator1,
                      const QString& datePart2, const QString& dateSeperator2, const QString& datePart3,
                      const QString& timePart1, const QString& timeSeperator1, const QString& timePart2,
                      const QString& timeSeperator2, const QString& timePart3, bool isDateTimeColonReplace,
                      const QString& dateTimeColonReplace, const QString& dateTimeSeparator,
                      const QString& dateTimePrefix, const QString& dateTimeSuffix, QString& error)
{
    return TransformFrame::run(error, [&] {
        const TransformFrame::OldName old = TransformFrame::oldName(item);

        PatternBuilder pattern;
        if (!hasDateFormat && !hasTimeFormat) {
            pattern.addField(QStringLiteral("dd/MM/yyyy hh:mm:ss a"));
        } else {
            if (hasDateFormat)
                addParts(pattern, datePart1, dateSeperator1, datePart2, dateSeperator2, datePart3,
                         QStringLiteral("MM/dd/yyyy"));
            if (hasTimeFormat) {
                if (hasDateFormat)
                    pattern.addLiteral(TransformFrame::userText(dateTimeSeparator));
                addParts(pattern, timePart1, timeSeperator1, timePart2, timeSeperator2, timePart3,
                         QStringLiteral("hh mm ss a"));
            }
        }

        QDateTime moment;
        switch (dateTimeDateOptionIndex) {
        case 0:
            moment = createdDate(item, readableDates(item));
            break;
        case 1:
            moment = modifiedDate(readableDates(item));
            break;
        case 2:
            if (!dateTimeCustomDate.isValid())
                TransformFrame::fail(zvText("TRANSFORMNOCUSTOMDATE"));
            moment = dateTimeCustomDate;
            break;
        default:
            failDateSource(dateTimeDateOptionIndex);
        }

        QString date = formatMoment(moment, pattern.finish());
        if (isDateTimeColonReplace)
            date.replace(u':', TransformFrame::userText(dateTimeColonReplace));
        // Prefix, date and suffix are joined as they are: none of them is a format.
        const QString text = TransformFrame::userText(dateTimePrefix) + date + TransformFrame::userText(dateTimeSuffix);
        const std::optional<QString> base
            = TransformFrame::placeText(old.base, text, dateTimeOptionsIndex, dateTimeAtPositionNo,
                                        dateTimeAtPositionDirection, TransformFrame::userText(dateTimeAtBeforeText),
                                        dateTimeAtBeforeTextOccurrence, TransformFrame::userText(dateTimeAtAfterText),
                                        dateTimeAtAfterTextOccurrence);
        TransformFrame::store(item, base.value_or(old.base), old.extension);
    });
}

} // namespace Transforms
