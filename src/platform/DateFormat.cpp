#include "platform/DateFormat.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <QHash>

#include <atomic>
#include <memory>
#include <mutex>

namespace {

icu::UnicodeString toIcu(const QString& s)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(s.utf16()), int32_t(s.size()));
}

QString fromIcu(const icu::UnicodeString& s)
{
    return QString(reinterpret_cast<const QChar*>(s.getBuffer()), s.length());
}

// The zone of a call. The local zone follows TZ at every call (tests and users
// may change it at run time), so the cache key is the zone id or TZ's value.
QString zoneKey(const QString& zoneId)
{
    if (!zoneId.isEmpty())
        return zoneId;
    return QStringLiteral("local:") + qEnvironmentVariable("TZ");
}

std::mutex g_hostMutex;
QHash<QString, std::shared_ptr<const icu::TimeZone>> g_hostZones; // by TZ's value, under g_hostMutex
std::atomic<int> g_hostDetections{0};

// A copy of the host's zone, detected once for each value of TZ. ICU's
// detection works in static buffers of its own: it must never run on two
// threads at once, and the formatters of every thread share what it found.
std::unique_ptr<icu::TimeZone> hostZone()
{
    const QString tz = qEnvironmentVariable("TZ");
    const std::lock_guard lock(g_hostMutex);
    auto it = g_hostZones.constFind(tz);
    if (it == g_hostZones.constEnd()) {
        it = g_hostZones.insert(tz, std::shared_ptr<const icu::TimeZone>(icu::TimeZone::detectHostTimeZone()));
        g_hostDetections.fetch_add(1, std::memory_order_relaxed);
    }
    return std::unique_ptr<icu::TimeZone>((*it)->clone());
}

std::unique_ptr<icu::TimeZone> makeZone(const QString& zoneId)
{
    if (!zoneId.isEmpty())
        return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(toIcu(zoneId)));
    QString tz = qEnvironmentVariable("TZ");
    if (tz.startsWith(u':'))
        tz.remove(0, 1);
    if (!tz.isEmpty()) {
        std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(toIcu(tz)));
        if (*zone != icu::TimeZone::getUnknown())
            return zone;
    }
    // TZ unset, or a POSIX rule that ICU does not know by name: ask ICU about the host.
    return hostZone();
}

// SimpleDateFormat is costly to build and not thread-safe: one cache per thread,
// keyed by pattern, locale and resolved zone (so a TZ change never hits a stale entry).
std::shared_ptr<icu::SimpleDateFormat> formatter(const QString& pattern, const QString& zoneId, const QString& locale,
                                                 bool forParsing)
{
    thread_local QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> cache;
    const QString loc = locale.isEmpty() ? QStringLiteral("en_US_POSIX") : locale;
    const QString key = pattern + u'\x1f' + loc + u'\x1f' + zoneKey(zoneId) + (forParsing ? u'p' : u'f');
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;

    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icuLocale(loc.toLatin1().constData());
    auto fmt = std::make_shared<icu::SimpleDateFormat>(toIcu(pattern), icuLocale, status);
    if (U_FAILURE(status))
        return nullptr;
    fmt->adoptTimeZone(makeZone(zoneId).release());
    if (forParsing) {
        // Strict: valid fields only, literals matched in full, the one pattern only.
        fmt->setLenient(false);
        fmt->setBooleanAttribute(UDAT_PARSE_PARTIAL_LITERAL_MATCH, false, status);
        fmt->setBooleanAttribute(UDAT_PARSE_MULTIPLE_PATTERNS_FOR_MATCH, false, status);
        if (U_FAILURE(status))
            return nullptr;
    }
    if (cache.size() > 64)
        cache.clear();
    cache.insert(key, fmt);
    return fmt;
}

// Parses the whole text; false when any of it is left over or the fields are invalid.
bool parseWhole(icu::SimpleDateFormat& fmt, const icu::UnicodeString& text, UDate* out)
{
    icu::ParsePosition pos(0);
    std::unique_ptr<icu::Calendar> cal(fmt.getCalendar()->clone());
    cal->clear();
    fmt.parse(text, *cal, pos);
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != text.length())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const UDate d = cal->getTime(status);
    if (U_FAILURE(status))
        return false;
    *out = d;
    return true;
}

} // namespace

namespace DateFormat {

QString format(const QDateTime& moment, const QString& icuPattern, const QString& zoneId, const QString& locale)
{
    if (!moment.isValid())
        return QString();
    const auto fmt = formatter(icuPattern, zoneId, locale, false);
    if (!fmt)
        return QString();
    icu::UnicodeString out;
    fmt->format(UDate(moment.toMSecsSinceEpoch()), out);
    return fromIcu(out);
}

QDateTime parse(const QString& text, const QString& icuPattern, const QString& zoneId, const QString& locale)
{
    const auto fmt = formatter(icuPattern, zoneId, locale, true);
    if (!fmt || text.isEmpty())
        return QDateTime();
    const icu::UnicodeString utext = toIcu(text);
    UDate d = 0;
    if (parseWhole(*fmt, utext, &d))
        return QDateTime::fromMSecsSinceEpoch(qint64(d));

    // A strict calendar refuses a wall time that the zone skips (the hour lost to
    // daylight saving time), yet camera clocks write such times. When the text is
    // valid as a UTC wall time, read its fields again with a lenient local calendar,
    // which moves a skipped time forward by the length of the gap.
    const auto utc = formatter(icuPattern, QStringLiteral("UTC"), locale, true);
    if (!utc || !parseWhole(*utc, utext, &d))
        return QDateTime();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> fields(utc->getCalendar()->clone());
    fields->setTime(d, status);
    std::unique_ptr<icu::Calendar> local(fmt->getCalendar()->clone());
    local->setLenient(true);
    local->clear();
    for (UCalendarDateFields f :
         {UCAL_ERA, UCAL_YEAR, UCAL_MONTH, UCAL_DATE, UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND})
        local->set(f, fields->get(f, status));
    const UDate localTime = local->getTime(status);
    if (U_FAILURE(status))
        return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(qint64(localTime));
}

void prepareHostZone()
{
    hostZone();
}

int hostZoneDetections()
{
    return g_hostDetections.load(std::memory_order_relaxed);
}

QString quoteLiteral(const QString& text)
{
    if (text.isEmpty())
        return QString();
    QString s = text;
    s.replace(u'\'', QStringLiteral("''"));
    // ICU reads every "''" as one quote, inside or outside a quoted part: quotes
    // alone must not be wrapped, or the wrapping quotes pair up into one more.
    if (s.size() == 2 * text.size())
        return s;
    return u'\'' + s + u'\'';
}

} // namespace DateFormat
