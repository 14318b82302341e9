/*
 * Checks date formatting and parsing with ICU patterns, and the mapping of text to upper, lower
 * and title case, against expected strings written out by hand. Nearly every formatting test uses
 * the one fixed moment kMoment and varies the pattern, zone and locale around it. Rows of data run
 * through parameterized fixtures, while plain tests cover what needs a changed TZ, a daylight
 * saving change or more than one thread. TZ belongs to the whole process, so a test changes it
 * through ScopedTimeZone and keeps that object in a block of its own.
 */
#include "platform/CaseMap.h"
#include "platform/DateFormat.h"

#include "common/TestEnv.h"
#include "common/TestNames.h"

#include <QThread>

#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {
// The moment lies in summer, so zones with daylight saving time show their summer offset: 11:45
// here is 13:45 in Berlin, 07:45 in New York and 20:45 in Tokyo. The 250 milliseconds show up only
// under the pattern with SSS. Many expected strings below depend on this value.
const QDateTime kMoment(QDate(2010, 5, 17), QTime(11, 45, 10, 250), Qt::UTC);
}

namespace {

struct PatternCase {
    const char* pattern;
    const char* zone;
    const char* locale;
    const char* expected;
};

class DateFormatPattern : public ::testing::TestWithParam<PatternCase> { };

} // namespace

TEST_P(DateFormatPattern, FormatsWithIcuPatterns)
{
    const PatternCase& c = GetParam();
    // The result becomes a std::string so that the comparison with the const char* is by content,
    // and so that a failure prints UTF-8 text.
    EXPECT_EQ(DateFormat::format(kMoment, QString::fromUtf8(c.pattern), QString::fromUtf8(c.zone),
                                 QString::fromUtf8(c.locale))
                  .toStdString(),
              c.expected)
        << c.pattern << " " << c.zone << " " << c.locale;
}

// Day of the year: 31 + 28 + 31 + 30 + 17 = 137. Week 21 follows from weeks that start on Sunday,
// with 1 January in week 1; ISO weeks would give 20. The empty first argument leaves the suite
// without a prefix.
INSTANTIATE_TEST_SUITE_P(, DateFormatPattern,
                         ::testing::ValuesIn(std::vector<PatternCase>{
                             {"yyyy-MM-dd HH:mm:ss", "UTC", "", "2010-05-17 11:45:10"},
                             {"dd-MMM-yyyy hh:mm:ss a", "Europe/Berlin", "", "17-May-2010 01:45:10 PM"},
                             {"yyyy-MM-dd HH:mm:ss Z", "America/New_York", "", "2010-05-17 07:45:10 -0400"},
                             {"EEEE, d MMMM yy", "UTC", "", "Monday, 17 May 10"},
                             {"EEEE d. MMMM", "UTC", "de_DE", "Montag 17. Mai"},
                             {"h:mm a, SSS", "Asia/Tokyo", "", "8:45 PM, 250"},
                             {"D w", "UTC", "", "137 21"},
                             {"'at' HH'h'", "UTC", "", "at 11h"},
                         }),
                         [](const auto& info) {
                             return zvtest::numberedTestName(info.index,
                                                             std::string(info.param.pattern) + " " + info.param.zone
                                                                 + " " + info.param.locale);
                         });

TEST(DateFormat, AnInvalidDateFormatsAsNoText)
{
    EXPECT_EQ(DateFormat::format(QDateTime(), u"yyyy"_qs), u""_qs);
}

// Calls without a zone use the host's zone, which TZ names. Each ScopedTimeZone ends with its
// block, before the next one begins, so the three settings follow one another and do not nest.
TEST(DateFormat, LocalZoneFollowsTz)
{
    // The long zone name is part of the text, so the test notices a wrong zone even where the hour
    // happens to agree.
    const QString pattern = u"HH:mm zzzz"_qs;
    QString berlin, tokyo;
    {
        zvtest::ScopedTimeZone tz("Europe/Berlin");
        berlin = DateFormat::format(kMoment, pattern);
    }
    {
        zvtest::ScopedTimeZone tz("Asia/Tokyo");
        tokyo = DateFormat::format(kMoment, pattern);
        // Parsing in the local zone follows the same change.
        EXPECT_EQ(DateFormat::parse(u"2010-05-17 20:45:10"_qs, u"yyyy-MM-dd HH:mm:ss"_qs).toUTC(),
                  QDateTime(QDate(2010, 5, 17), QTime(11, 45, 10), Qt::UTC));
    }
    EXPECT_EQ(berlin, u"13:45 Central European Summer Time"_qs);
    EXPECT_EQ(tokyo, u"20:45 Japan Standard Time"_qs);
    {
        zvtest::ScopedTimeZone tz("Europe/Berlin"); // back again: no stale cache entry
        // A formatter kept from the Tokyo block would give 20:45 here instead of 13:45.
        EXPECT_EQ(DateFormat::format(kMoment, pattern), berlin);
    }
}

// ICU's detection of the host's zone is not safe on two threads at once: it
// runs once for a value of TZ, and threads that format at the same time copy
// what it found.
TEST(DateFormat, TheHostZoneIsDetectedOnceForAllThreads)
{
    // A POSIX rule that ICU knows by no name sends every formatter to the host's zone.
    zvtest::ScopedTimeZone tz("ZVT-3ZVS,M3.5.0,M10.5.0");
    // The counter may already have been raised by earlier tests, so only its growth is compared.
    // It is read after TZ is set and before the first format, because that format is the one
    // expected to cause the detection.
    const int before = DateFormat::hostZoneDetections();
    // The first format also makes ICU's own data, behind guards of ICU's that
    // a thread sanitizer cannot see: made here, before the threads start.
    const QString first = DateFormat::format(kMoment, u"yyyy-MM-dd HH:mm"_qs);
    std::vector<std::thread> threads;
    // The vector has its full size before a thread starts and is not resized afterwards: each
    // thread writes its own element through a reference, while the index is captured by value
    // because the loop goes on.
    std::vector<QString> texts(8);
    for (size_t i = 0; i < texts.size(); ++i)
        threads.emplace_back([&texts, i] { texts[i] = DateFormat::format(kMoment, u"yyyy-MM-dd HH:mm"_qs); });
    // Joining comes before the texts are read, and a std::thread destroyed while still joinable
    // would end the program.
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(DateFormat::hostZoneDetections() - before, 1);
    for (const QString& text : texts)
        EXPECT_EQ(text, first);
}

TEST(DateFormat, ParsesStrictly)
{
    const QString p = u"yyyy-MM-dd HH:mm:ss"_qs;
    EXPECT_EQ(DateFormat::parse(u"2010-05-17 11:45:10"_qs, p, u"UTC"_qs),
              QDateTime(QDate(2010, 5, 17), QTime(11, 45, 10), Qt::UTC));
    // A pattern that names only the year still gives a valid date; the quoted part has to be in
    // the text literally.
    EXPECT_TRUE(DateFormat::parse(u"2010 open"_qs, u"yyyy 'open'"_qs, u"UTC"_qs).isValid());

    // An offset in the text wins over the zone of the call.
    const QString iso = u"yyyy-MM-dd'T'HH:mm:ssZ"_qs;
    // 13:45:10 at +0200 is 11:45:10 UTC. Had the Tokyo zone been applied, the result would be
    // 04:45:10.
    EXPECT_EQ(DateFormat::parse(u"2010-05-17T13:45:10+0200"_qs, iso, u"Asia/Tokyo"_qs).toUTC(),
              QDateTime(QDate(2010, 5, 17), QTime(11, 45, 10), Qt::UTC));
}

namespace {

class DateFormatBadText : public ::testing::TestWithParam<const char*> { };

} // namespace

TEST_P(DateFormatBadText, ParsesStrictly)
{
    const char* bad = GetParam();
    EXPECT_FALSE(DateFormat::parse(QString::fromUtf8(bad), u"yyyy-MM-dd HH:mm:ss"_qs, u"UTC"_qs).isValid()) << bad;
}

// A lenient parser would accept several of these: 2010-02-30 would roll over to 2 March, 24:00:01
// to the next day, and the trailing x would be ignored. The last row differs from the pattern only
// in the T between date and time.
INSTANTIATE_TEST_SUITE_P(, DateFormatBadText,
                         ::testing::Values("2010-02-30 00:00:00", "2010-05-17 24:00:01", "2010-05-17",
                                           "2010-05-17 11:45:10 x", "", "May 17 2010", "2010-05-17T11:45:10"),
                         [](const auto& info) { return zvtest::numberedTestName(info.index, info.param); });

TEST(DateFormat, WallTimesInADaylightSavingGapMoveForward)
{
    const QString p = u"yyyy-MM-dd HH:mm:ss"_qs;
    // Berlin's clocks went from 02:00 to 03:00 that night, so 02:30 never showed on them. Read
    // with the winter offset of one hour it is 01:30 UTC, which the summer offset turns into
    // 03:30.
    const QDateTime gap = DateFormat::parse(u"2010-03-28 02:30:00"_qs, p, u"Europe/Berlin"_qs);
    ASSERT_TRUE(gap.isValid());
    EXPECT_EQ(gap.toUTC(), QDateTime(QDate(2010, 3, 28), QTime(1, 30), Qt::UTC));
    EXPECT_EQ(DateFormat::format(gap, p, u"Europe/Berlin"_qs), u"2010-03-28 03:30:00"_qs);
    // The repeated hour in autumn reads, too; invalid fields still do not.
    EXPECT_TRUE(DateFormat::parse(u"2010-10-31 02:30:00"_qs, p, u"Europe/Berlin"_qs).isValid());
    // Accepting a time in the gap does not extend to fields out of range: minute 61 fails on the
    // same day and in the same hour.
    EXPECT_FALSE(DateFormat::parse(u"2010-03-28 02:61:00"_qs, p, u"Europe/Berlin"_qs).isValid());
}

namespace {

struct QuoteCase {
    const char* text;
    const char* quoted;
};

class DateFormatQuote : public ::testing::TestWithParam<QuoteCase> { };

} // namespace

TEST_P(DateFormatQuote, QuoteLiteral)
{
    const QuoteCase& c = GetParam();
    // The bare yyyy appended in the last check gives 2010 only if the quoted text has closed its
    // quote; otherwise the letters would come out as they are.
    const QString quoted = DateFormat::quoteLiteral(QString::fromUtf8(c.text));
    EXPECT_EQ(quoted.toStdString(), c.quoted) << c.text;
    // Inside a pattern the quoted text comes out exactly as written.
    EXPECT_EQ(DateFormat::format(kMoment, quoted + u"yyyy"_qs, u"UTC"_qs).toStdString(), std::string(c.text) + "2010")
        << c.text;
}

// Quotes in the text are doubled, and other characters are wrapped in a pair of quotes. A text
// made only of quotes gets no wrapping: a single one becomes two, since wrapping it would give
// four, which is the form for two quotes.
INSTANTIATE_TEST_SUITE_P(, DateFormatQuote,
                         ::testing::ValuesIn(std::vector<QuoteCase>{
                             {"", ""},
                             {"abc", "'abc'"},
                             {"it's", "'it''s'"},
                             {"'", "''"},
                             {"y-M", "'y-M'"},
                             {"''", "''''"},
                             {"'a", "'''a'"},
                             {"a'", "'a'''"},
                             {"' '", "''' '''"},
                         }),
                         [](const auto& info) { return zvtest::numberedTestName(info.index, info.param.text); });

TEST(DateFormat, EachThreadFormatsOnItsOwn)
{
    QString other;
    // QThread::create returns a thread that is not yet running and belongs to the caller. Both
    // loops use the same pattern and zone, so the two threads ask for the same formatter at the
    // same time.
    QThread* t = QThread::create([&other] {
        for (int i = 0; i < 200; ++i)
            other = DateFormat::format(kMoment, u"yyyy-MM-dd HH:mm"_qs, u"UTC"_qs);
    });
    t->start();
    QString here;
    for (int i = 0; i < 200; ++i)
        here = DateFormat::format(kMoment, u"yyyy-MM-dd HH:mm"_qs, u"UTC"_qs);
    // The wait has to come first: it makes the text written by the thread readable here, and
    // deleting a QThread that still runs aborts the program.
    t->wait();
    delete t;
    EXPECT_EQ(here, u"2010-05-17 11:45"_qs);
    EXPECT_EQ(other, here);
}

namespace {

struct UpperLowerCase {
    const char* text;
    const char* upper;
    const char* lower;
};

class CaseMapUpperLower : public ::testing::TestWithParam<UpperLowerCase> { };

} // namespace

TEST_P(CaseMapUpperLower, UpperAndLower)
{
    const UpperLowerCase& c = GetParam();
    const QString t = QString::fromUtf8(c.text);
    EXPECT_EQ(CaseMap::toUpper(t).toStdString(), c.upper) << c.text;
    EXPECT_EQ(CaseMap::toLower(t).toStdString(), c.lower) << c.text;
}

// Case mapping can change the length of a text: ß becomes SS, the ligature ﬁ becomes FI, and İ in
// lower case is an i followed by a combining dot.
INSTANTIATE_TEST_SUITE_P(, CaseMapUpperLower,
                         ::testing::ValuesIn(std::vector<UpperLowerCase>{
                             {"straße", "STRASSE", "straße"},
                             {"ǆemal", "ǄEMAL", "ǆemal"},
                             {"ﬁle", "FILE", "ﬁle"},
                             {"İstanbul", "İSTANBUL", "i̇stanbul"}, // root locale, not Turkish
                             {"ΟΔΟΣ", "ΟΔΟΣ", "οδος"}, // final sigma
                             {"Mixed 123 ÄÖÜ", "MIXED 123 ÄÖÜ", "mixed 123 äöü"},
                             {"", "", ""},
                         }),
                         [](const auto& info) { return zvtest::numberedTestName(info.index, info.param.text); });

TEST(CaseMap, UpperOutsideTheBasicPlane)
{
    // This letter takes two UTF-16 units in a QString. Mapping unit by unit would leave both
    // surrogates alone and miss the capital at U+10400.
    const QString outsideBmp = QString::fromUcs4(U"\U00010428"); // DESERET SMALL LONG I
    EXPECT_EQ(CaseMap::toUpper(outsideBmp), QString::fromUcs4(U"\U00010400"));
}

namespace {

struct CapitalizeCase {
    const char* text;
    const char* expected;
};

class CaseMapCapitalize : public ::testing::TestWithParam<CapitalizeCase> { };

} // namespace

TEST_P(CaseMapCapitalize, CapitalizeWhiteSpaceWords)
{
    const CapitalizeCase& c = GetParam();
    EXPECT_EQ(CaseMap::capitalize(QString::fromUtf8(c.text)).toStdString(), c.expected) << c.text;
}

// A word without letters passes unchanged, and a no-break space separates words as a blank does.
// The byte escapes hold an emoji, which is skipped like a digit, and the Deseret letter, which is
// capitalised. A hex escape in C++ runs on over hex digits, so the letters right after these
// escapes must not be any of a to f.
INSTANTIATE_TEST_SUITE_P(
    , CaseMapCapitalize,
    ::testing::ValuesIn(std::vector<CapitalizeCase>{
        {"hello world", "Hello World"},
        {"HELLO wORLD", "Hello World"},
        {"  two  blanks\tand\ttabs\nnew line", "  Two  Blanks\tAnd\tTabs\nNew Line"},
        {"hello-world o'neil", "Hello-world O'neil"}, // only white space separates words
        // The first letter is the one capitalised, after any digits or brackets; the rest is lowered.
        {"1ST place (THE best)", "1St Place (The Best)"},
        {"(draft) notes", "(Draft) Notes"},
        {"3d model", "3D Model"},
        {"2024 ((x)) -- 42", "2024 ((X)) -- 42"},
        {"\xf0\x9f\x98\x80smile \xf0\x90\x90\xa8x", "\xf0\x9f\x98\x80Smile \xf0\x90\x90\x80x"},
        {"élan VITAL", "Élan Vital"},
        {"ßtraße", "Sstraße"},
        {"ǆemal", "ǅemal"}, // title case, not upper case
        {"ΟΔΟΣ ΟΔΟΣ", "Οδος Οδος"},
        {"a\u00a0b", "A\u00a0B"},
        {"", ""},
        {"   ", "   "},
    }),
    [](const auto& info) { return zvtest::numberedTestName(info.index, info.param.text); });
