// Prefix or suffix (text or date block) and the date and time method, on files
// made by the test with a known modification time.
#include "engine/FileDates.h"
#include "engine/methods/datetime/DateTimeMethod.h"
#include "engine/methods/prefixsuffix/PrefixSuffixMethod.h"
#include "platform/DateFormat.h"
#include "TestEnv.h"
#include "TestNames.h"
#include "TransformTestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <vector>

using namespace Transforms;
using transformtest::Outcome;

namespace {

// 17 May 2010 13:45:10 in Berlin (summer time).
const qint64 kModifiedUtcSeconds
    = QDateTime(QDate(2010, 5, 17), QTime(11, 45, 10), QTimeZone::utc()).toSecsSinceEpoch();

// These are the date and time method's options laid flat, with defaults that make a complete call.
// With no field changed, the file's modification date goes at the start of the name with no
// separators, so `img.jpg` becomes `17052010134510img.jpg`. Changing a default changes the
// expected name of the rows that leave it alone.
struct DateTimeArgs {
    int source = 1; // 0 created, 1 modified, 2 custom
    QDateTime custom{};
    // The rows below use 0 for the beginning, 1 for the end, 2 for a character position and 3 for
    // before a text. The position, direction and text fields matter only for the placements that
    // read them.
    int index = 0;
    int position = 1;
    int direction = 0;
    QString beforeText{};
    int beforeOccurrence = 1;
    QString afterText{};
    int afterOccurrence = 1;
    bool hasDate = true;
    bool hasTime = true;
    // The three parts alternate with two texts, in the order d1, ds1, d2, ds2, d3. The word "None"
    // as a part leaves that part out, but the texts around it stay.
    QString d1 = QStringLiteral("dd"), ds1{}, d2 = QStringLiteral("MM"), ds2{}, d3 = QStringLiteral("yyyy");
    QString t1 = QStringLiteral("HH"), ts1{}, t2 = QStringLiteral("mm"), ts2{}, t3 = QStringLiteral("ss");
    bool colonReplace = false;
    QString colonReplacement{};
    QString separator{};
    QString prefix{};
    QString suffix{};
};

Outcome dateTime(FileSystemItem& item, const DateTimeArgs& a)
{
    // The lambda fits this method's signature to the shared runner, which hands it the item and
    // the error string and gives back an Outcome. `a` is captured by reference, which is enough
    // because the call ends before `dateTime` returns.
    return transformtest::run(item, [&](FileSystemItem& i, QString& e) {
        const DateTimeOptions o{.dateTimeDateOptionIndex = a.source,
                                .dateTimeCustomDate = a.custom,
                                .at = {.insertPosition = a.index,
                                       .characterPosition = a.position,
                                       .direction = a.direction,
                                       .beforeText = a.beforeText,
                                       .beforeOccurrence = a.beforeOccurrence,
                                       .afterText = a.afterText,
                                       .afterOccurrence = a.afterOccurrence},
                                .hasDateFormat = a.hasDate,
                                .hasTimeFormat = a.hasTime,
                                .date = {a.d1, a.ds1, a.d2, a.ds2, a.d3},
                                .time = {a.t1, a.ts1, a.t2, a.ts2, a.t3},
                                .isDateTimeColonReplace = a.colonReplace,
                                .dateTimeColonReplace = a.colonReplacement,
                                .dateTimeSeparator = a.separator,
                                .dateTimePrefix = a.prefix,
                                .dateTimeSuffix = a.suffix};
        return renameByDateTime(i, o, e);
    });
}

struct PrefixSuffixArgs {
    QString prefix{};
    QString suffix{};
    bool isString = false;
    // The numbering differs from DateTimeArgs: created is 1 here and 0 there, and modified is 2
    // here and 1 there. A source number can't be copied from one table to the other.
    int source = 2; // 0 now, 1 created, 2 modified
    bool before = true;
    bool after = false;
    QString d1 = QStringLiteral("dd"), ds1{}, d2 = QStringLiteral("MM"), ds2{}, d3 = QStringLiteral("yyyy");
    QString t1 = QStringLiteral("HH"), ts1{}, t2 = QStringLiteral("mm"), ts2{}, t3 = QStringLiteral("ss");
    QString datePrefix{};
    QString dateSuffix{};
    // A fixed "now" makes rows that use the current time predictable: they expect `02012024
    // 030405`.
    QDateTime now = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5));
};

Outcome prefixSuffix(FileSystemItem& item, const PrefixSuffixArgs& a)
{
    return transformtest::run(item, [&](FileSystemItem& i, QString& e) {
        // Text mode and date mode are set as opposites from one flag, so these tests cover neither
        // both at once nor none.
        const PrefixSuffixOptions o{.prefix = a.prefix,
                                    .suffix = a.suffix,
                                    .isString = a.isString,
                                    .isDate = !a.isString,
                                    .fileDateAttribute = a.source,
                                    .isDatePrefix = a.before,
                                    .isDateSuffix = a.after,
                                    .date = {a.d1, a.ds1, a.d2, a.ds2, a.d3},
                                    .time = {a.t1, a.ts1, a.t2, a.ts2, a.t3},
                                    .datePrefix = a.datePrefix,
                                    .dateSuffix = a.dateSuffix};
        return renameByPrefixSuffix(i, o, a.now, e);
    });
}

// Replaces the file-date reader for one test.
class ScopedDateReader {
public:
    // The reader is set through a static call, so it applies to all reads made while this object
    // lives. Scopes can't be nested, because the inner destructor passes nullptr and doesn't bring
    // back the outer reader.
    explicit ScopedDateReader(FileDates::Reader r) { FileDates::setReaderForTesting(r); }
    ~ScopedDateReader() { FileDates::setReaderForTesting(nullptr); }
};

FileDateInfo readableWithoutBirth(const QString&)
{
    // The path is ignored, so any file seems readable. `created` stays unset, which stands for a
    // file system that keeps no birth time.
    FileDateInfo info;
    info.readable = true;
    info.modified = QDateTime::fromSecsSinceEpoch(kModifiedUtcSeconds);
    return info;
}

FileDateInfo readableWithBirth(const QString& path)
{
    FileDateInfo info = readableWithoutBirth(path);
    // This is a local time with no zone given, so it formats to the same digits, 31 December 1999
    // 23:59:58, in whichever zone the test runs.
    info.created = QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58));
    return info;
}

// The fixture gives each test its own directory holding one file with a known modification time,
// in a fixed time zone. 11:45:10 UTC is 13:45:10 in Berlin in May, hence the `134510` in the
// expected names.
class DateTransforms : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so no test goes on with a
        // missing or wrongly dated file.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("img.jpg"));
        ASSERT_TRUE(zvtest::writeFile(path, "x"));
        // The first entry is the access time and the second the modification time. They must be
        // set after the file is written, since writing sets the modification time to the current
        // time.
        const struct timespec times[2] = {{kModifiedUtcSeconds, 0}, {kModifiedUtcSeconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }

    FileSystemItem file() const { return transformtest::itemAt(path); }
    // The folder `gone` isn't created, so reading this file fails, yet its name is still `img.jpg`
    // and expected names look alike in both situations.
    FileSystemItem missing() const { return transformtest::itemAt(dir.filePath(QStringLiteral("gone/img.jpg"))); }

    // Members are built in this order and destroyed in reverse, so the zone is in force before
    // SetUp runs and until the directory has been removed.
    zvtest::ScopedTimeZone zone{"Europe/Berlin"};
    QTemporaryDir dir;
    QString path;
};

} // namespace

namespace {

struct DateTimeCase {
    const char* what;
    DateTimeArgs args;
    QString expected;
};

std::vector<DateTimeCase> dateTimeCases()
{
    using Case = DateTimeCase;
    // Starts from the defaults and applies one change, so a row shows just the fields it is about.
    auto with = [](auto change) {
        DateTimeArgs a;
        change(a);
        return a;
    };
    // The rows run from the format to the placement. A slash in the separator comes out as a
    // colon, and an unknown placement such as 9 succeeds and keeps `img.jpg`. With neither flag
    // set, the block takes a fixed layout, `17:05:2010 01:45:10 PM`, whatever the parts say.
    const std::vector<Case> cases = {
        {"defaults: digits without separators", DateTimeArgs{}, "17052010134510img.jpg"},
        {"date-time separator", with([](auto& a) { a.separator = "_"; }), "17052010_134510img.jpg"},
        {"separator with a quote and letters", with([](auto& a) { a.separator = "o'c"; }), "17052010o'c134510img.jpg"},
        {"separator slash", with([](auto& a) { a.separator = "/"; }), "17052010:134510img.jpg"},
        {"separator unused without the time", with([](auto& a) {
             // The separator stands between date and time, so without the time it must not leave a
             // trailing `_`.
             a.hasTime = false;
             a.separator = "_";
         }),
         "17052010img.jpg"},
        {"time only", with([](auto& a) { a.hasDate = false; }), "134510img.jpg"},
        {"neither flag", with([](auto& a) { a.hasDate = a.hasTime = false; }), "17:05:2010 01:45:10 PMimg.jpg"},
        {"all date parts None", with([](auto& a) {
             // When all three parts are left out, the date falls back to a fixed layout with the
             // month first, `05:17:2010`. The layout used when neither flag is set has the day
             // first.
             a.d1 = a.d2 = a.d3 = "None";
             a.hasTime = false;
         }),
         "05:17:2010img.jpg"},
        {"all time parts None", with([](auto& a) {
             // The time has its own fallback, a 12-hour clock with spaces: 13:45:10 gives `01 45
             // 10 PM`.
             a.t1 = a.t2 = a.t3 = "None";
             a.hasDate = false;
         }),
         "01 45 10 PMimg.jpg"},
        {"colon replacement", with([](auto& a) {
             // The replacement reaches the colons of the time but not those of the date:
             // `01:45:10` becomes `01-45-10` while `17:05:2010` stays.
             a.hasDate = a.hasTime = false;
             a.colonReplace = true;
             a.colonReplacement = "-";
         }),
         "17:05:2010 01-45-10 PMimg.jpg"},
        {"letters and quotes between parts are text", with([](auto& a) {
             // `d` and `h` are format letters and the quote is special in Qt date formats, so
             // these texts would be changed if they were joined into one format string. They must
             // come out as typed: `17`, `d-`, `05`, `'`, `2010`, then `13`, `h`, `45`, `10`.
             a.ds1 = "d-";
             a.ds2 = "'";
             a.ts1 = "h";
         }),
         "17d-05'201013h4510img.jpg"},
        {"texts beside a None part", with([](auto& a) {
             // Leaving out the month keeps both neighbouring texts, so `-` and `_` meet:
             // `17-_2010`.
             a.d2 = "None";
             a.ds1 = "-";
             a.ds2 = "_";
             a.hasTime = false;
         }),
         "17-_2010img.jpg"},
        {"prefix and suffix are not formats", with([](auto& a) {
             // Percent signs must pass through unchanged, which shows that these texts aren't used
             // as format strings.
             a.prefix = "%d%@";
             a.suffix = "%s_";
         }),
         "%d%@17052010134510%s_img.jpg"},
        {"at the end", with([](auto& a) {
             a.index = 1;
             a.hasTime = false;
         }),
         "img17052010.jpg"},
        {"at a position", with([](auto& a) {
             // Positions count from 1 and the block goes in front of that character, so position 2
             // splits `img` into `i` and `mg`.
             a.index = 2;
             a.position = 2;
             a.hasTime = false;
         }),
         "i17052010mg.jpg"},
        {"before a text", with([](auto& a) {
             a.index = 3;
             a.beforeText = "g";
             a.hasTime = false;
         }),
         "im17052010g.jpg"},
        {"unknown position keeps the name", with([](auto& a) { a.index = 9; }), "img.jpg"},
        {"custom date", with([](auto& a) {
             a.source = 2;
             a.custom = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
         }),
         "03022001040506img.jpg"},
    };
    return cases;
}

// The parameter comes in through WithParamInterface because DateTransforms already derives from
// `::testing::Test`. TestWithParam would bring in that base a second time.
class DateTimePatterns : public DateTransforms, public ::testing::WithParamInterface<DateTimeCase> { };

} // namespace

TEST_P(DateTimePatterns, DateTimePatternsAndPlacement)
{
    const DateTimeCase& c = GetParam();
    FileSystemItem item = file();
    const Outcome got = dateTime(item, c.args);
    EXPECT_TRUE(got.ok) << got;
    EXPECT_EQ(got.newName, c.expected);
}

// Test names are made from `what`. GoogleTest refuses duplicate names within a suite, so a new row
// needs a text that gives a different name.
INSTANTIATE_TEST_SUITE_P(, DateTimePatterns, ::testing::ValuesIn(dateTimeCases()),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

TEST_F(DateTransforms, DateTimeFollowsTheLocalZone)
{
    // This zone takes over from the fixture's Berlin while the file's time stays the same.
    // 11:45:10 UTC is 07:45:10 in New York in May, so only the hour changes in the expected name.
    zvtest::ScopedTimeZone newYork("America/New_York");
    FileSystemItem item = file();
    EXPECT_EQ(dateTime(item, DateTimeArgs{}).newName, QStringLiteral("17052010074510img.jpg"));
}

namespace {

struct FailingSourceCase {
    const char* what;
    bool existing;
    int source;
    QDateTime custom{};
    // A piece of text the error must contain: the file name for an unreadable file, or the source
    // number for an unknown source.
    QString reason;
};

class DateTimeSourcesThatFail : public DateTransforms, public ::testing::WithParamInterface<FailingSourceCase> { };

} // namespace

TEST_P(DateTimeSourcesThatFail, FailAndKeepTheName)
{
    const FailingSourceCase& c = GetParam();
    FileSystemItem item = c.existing ? file() : missing();
    // A new name set beforehand tells "left alone" apart from "reset to the original": the latter
    // would give `img.jpg` or nothing, not `kept.jpg`.
    item.setNewFilename(QStringLiteral("kept.jpg"));
    DateTimeArgs a;
    a.source = c.source;
    a.custom = c.custom;
    const Outcome got = dateTime(item, a);
    EXPECT_FALSE(got.ok);
    EXPECT_EQ(got.newName, QStringLiteral("kept.jpg"));
    EXPECT_TRUE(got.error.startsWith(QStringLiteral("Unable to generate the new file name: "))) << got;
    EXPECT_TRUE(got.error.contains(c.reason)) << got;
}

INSTANTIATE_TEST_SUITE_P(, DateTimeSourcesThatFail,
                         ::testing::ValuesIn(std::vector<FailingSourceCase>{
                             {"modification date of a missing file", false, 1, {}, "img.jpg"},
                             {"creation date of a missing file", false, 0, {}, "img.jpg"},
                             {"custom date not set", true, 2, {}, "custom date"},
                             {"unknown source", true, 7, {}, "7"},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

// With a custom date the file isn't needed, so a path that doesn't exist still gets a name.
TEST_F(DateTransforms, CustomDateNeedsNoFile)
{
    FileSystemItem item = missing();
    DateTimeArgs a;
    a.source = 2;
    a.custom = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
    a.hasTime = false;
    EXPECT_EQ(dateTime(item, a).newName, QStringLiteral("03022001img.jpg"));
}

TEST_F(DateTransforms, CreationDateFromTheBirthTime)
{
    const FileDateInfo info = FileDates::read(path);
    ASSERT_TRUE(info.readable);
    EXPECT_EQ(info.modified.toSecsSinceEpoch(), kModifiedUtcSeconds);
    // Whether a birth time exists depends on the file system under the temporary directory. Its
    // absence is no failure, so the test is skipped; the next test covers that case with a
    // replaced reader.
    if (!info.created)
        GTEST_SKIP() << "this file system keeps no birth time";
    FileSystemItem item = file();
    const Outcome got = dateTime(item, DateTimeArgs{.source = 0});
    EXPECT_TRUE(got.ok) << got;
    // The birth time is the moment the test made the file, so the expected text is computed from
    // the value just read instead of being written out.
    EXPECT_EQ(got.newName, DateFormat::format(*info.created, QStringLiteral("ddMMyyyyHHmmss")) + "img.jpg");
}

TEST_F(DateTransforms, CreationDateWhereTheFileSystemKeepsNone)
{
    {
        // The inner block ends this replacement before the next reader is installed, so the two
        // don't overlap.
        ScopedDateReader reader(readableWithoutBirth);
        FileSystemItem item = file();
        const Outcome got = dateTime(item, DateTimeArgs{.source = 0});
        EXPECT_FALSE(got.ok);
        EXPECT_TRUE(got.error.contains(QStringLiteral("does not keep the creation date"))) << got;
        // The prefix-or-suffix method fails the same way: the file was readable.
        FileSystemItem other = file();
        // Source 1 is the creation date in this method. A missing file would make it fall back to
        // "now", but a readable file without a birth time must fail.
        EXPECT_FALSE(prefixSuffix(other, PrefixSuffixArgs{.source = 1}).ok);
    }
    ScopedDateReader reader(readableWithBirth);
    FileSystemItem item = file();
    EXPECT_EQ(dateTime(item, DateTimeArgs{.source = 0, .hasTime = false}).newName, QStringLiteral("31121999img.jpg"));
}

namespace {

struct PrefixSuffixCase {
    const char* what;
    PrefixSuffixArgs args;
    bool existing;
    bool ok;
    // Empty for a failing row, because the item had no new name before the call.
    QString expected;
};

std::vector<PrefixSuffixCase> prefixSuffixCases()
{
    using Case = PrefixSuffixCase;
    auto with = [](auto change) {
        PrefixSuffixArgs a;
        change(a);
        return a;
    };
    // The block puts a space between date and time, `17052010 134510`, where the date and time
    // method puts nothing by default. Whether the file can be read decides before the source
    // number does: source 3 gives "now" for a missing file but fails for an existing one.
    const std::vector<Case> cases = {
        {"text mode", with([](auto& a) {
             // The slash becomes a colon, and `%1` stays as typed although it is a placeholder for
             // QString's `arg`.
             a.isString = true;
             a.prefix = "a/";
             a.suffix = "%@%1";
         }),
         true, true, "a:img%@%1.jpg"},
        {"text mode ignores the date options", with([](auto& a) {
             a.isString = true;
             a.source = 9;
         }),
         true, true, "img.jpg"},
        {"date block before", PrefixSuffixArgs{}, true, true, "17052010 134510img.jpg"},
        {"date block on both sides", with([](auto& a) { a.after = true; }), true, true,
         "17052010 134510img17052010 134510.jpg"},
        {"date prefix and suffix", with([](auto& a) {
             // These texts wrap the whole block, date and time together, and the slash rule holds
             // for them too: `]/` ends up as `]:`.
             a.datePrefix = "[";
             a.dateSuffix = "]/";
         }),
         true, true, "[17052010 134510]:img.jpg"},
        {"texts between parts", with([](auto& a) {
             a.ds1 = ".";
             a.ds2 = ".";
             a.ts1 = "h";
             a.t3 = "None";
         }),
         true, true, "17.05.2010 13h45img.jpg"},
        {"all parts None", with([](auto& a) { a.d1 = a.d2 = a.d3 = a.t1 = a.t2 = a.t3 = "None"; }), true, true,
         "05:17:2010 01 45 10 PMimg.jpg"},
        {"now", with([](auto& a) { a.source = 0; }), true, true, "02012024 030405img.jpg"},
        {"missing file falls back to now", PrefixSuffixArgs{}, false, true, "02012024 030405img.jpg"},
        {"unknown source with a missing file: now", with([](auto& a) { a.source = 3; }), false, true,
         "02012024 030405img.jpg"},
        {"unknown source fails", with([](auto& a) { a.source = 3; }), true, false, ""},
        {"no block to place", with([](auto& a) {
             // Source 3 fails for an existing file in the row above. Here it succeeds because no
             // block is to be placed, so the source doesn't matter.
             a.before = false;
             a.source = 3;
         }),
         true, true, "img.jpg"},
    };
    return cases;
}

class DatePrefixSuffix : public DateTransforms, public ::testing::WithParamInterface<PrefixSuffixCase> { };

} // namespace

TEST_P(DatePrefixSuffix, PrefixSuffix)
{
    const PrefixSuffixCase& c = GetParam();
    FileSystemItem item = c.existing ? file() : missing();
    const Outcome got = prefixSuffix(item, c.args);
    EXPECT_EQ(got.ok, c.ok) << got;
    EXPECT_EQ(got.newName, c.expected);
}

INSTANTIATE_TEST_SUITE_P(, DatePrefixSuffix, ::testing::ValuesIn(prefixSuffixCases()),
                         [](const auto& info) { return zvtest::testName(info.param.what); });
