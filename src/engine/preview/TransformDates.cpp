/*
 * Turns a moment, often one of a file's own dates, into text for a new name. PatternBuilder joins
 * fields and typed texts into one pattern, and formatMoment renders it in the default locale. What
 * readableDates returns is handed to createdDate or modifiedDate to pick the moment. A date that
 * is missing or cannot be read ends in TransformFrame::fail, which throws, so callers need no
 * check of their own.
 */
#include "engine/preview/TransformDates.h"

#include "engine/preview/TransformFrame.h"
#include "platform/DateFormat.h"
#include "platform/Strings.h"

#include <QLocale>
#include <QStringList>

namespace TransformDates {

namespace {

const QString kNone = QStringLiteral("None");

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

} // namespace

void PatternBuilder::addField(const QString& field)
{
    // A left-out field returns before the flush, so the texts on both sides of it join: yyyy, "-",
    // None, "_", dd quotes "-_" as one literal.
    if (field.isEmpty() || field == kNone)
        return;
    flushLiteral();
    m_pattern += field;
    ++m_count;
}

void PatternBuilder::addLiteral(const QString& text)
{
    if (text.isEmpty())
        return;
    m_literal += text;
    ++m_count;
}

QString PatternBuilder::finish()
{
    // Text after the last field is still waiting in m_literal and would be lost without this
    // flush.
    flushLiteral();
    return m_pattern;
}

void PatternBuilder::flushLiteral()
{
    if (!m_literal.isEmpty())
        m_pattern += DateFormat::quoteLiteral(m_literal);
    m_literal.clear();
}

void addParts(PatternBuilder& out, const DateParts& parts, const QString& fallback)
{
    // The builder may already hold other pieces, so only what these parts add counts. A separator
    // alone is enough to keep the fallback out.
    const int before = out.count();
    out.addField(parts.part1);
    out.addLiteral(TransformFrame::userText(parts.seperator1));
    out.addField(parts.part2);
    out.addLiteral(TransformFrame::userText(parts.seperator2));
    out.addField(parts.part3);
    if (out.count() == before)
        out.addField(fallback);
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
    // An empty text marks a memo not yet filled. The time zone is part of the key because the same
    // milliseconds can read as another hour or day after TZ changes.
    if (!memo.text.isEmpty() && memo.msecs == msecs && memo.pattern == pattern && memo.locale == locale
        && memo.zone == zone)
        return memo.text;
    const QString text = DateFormat::format(moment, pattern, QString(), locale);
    // An empty pattern may give an empty text; from any other pattern, an empty result is treated
    // as a pattern that cannot be used.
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

} // namespace TransformDates
