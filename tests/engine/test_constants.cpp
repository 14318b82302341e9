/*
 * Checks the text, date, ordering, path, version and help functions of the Constants namespace
 * against fixed results. Where a function has many cases, a struct describes one row, a fixture
 * class of its own carries the rows and a single TEST_P body runs them; exceptions and checks that
 * need several steps are plain TESTs. Positions handed to the text functions count from 1, not 0.
 * Some tests change state of the whole process: ScopedEnv puts environment variables back when its
 * scope ends, and the help test clears the viewer it has set. Folders and files are made below
 * temporary directories.
 */
#include "engine/Constants.h"

#include "common/TestEnv.h"
#include "TestNames.h"
#include "common/Watchdog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

using namespace Constants;

namespace {

// Gives gtest a std::string, which it prints as readable text on failure and which compares by
// content with the const char* results in the tables.
std::string s(const QString& q)
{
    return q.toStdString();
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // The name is kept as a bare pointer, so it must outlive the object; string literals do. The
    // old value is read in the initializer list, before the body overwrites the variable.
    ScopedEnv(const char* name, const QByteArray& value) : m_name(name), m_old(qgetenv(name))
    {
        // qgetenv returns an empty array both for an unset variable and for an empty one, so this
        // flag is needed to tell them apart. It has to be asked before qputenv, after which the
        // variable is set in any case.
        m_had = qEnvironmentVariableIsSet(name);
        qputenv(name, value);
    }
    // A variable that was not set before is removed again rather than left empty. Two objects in
    // one scope are undone in reverse order, as C++ destroys locals.
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    QByteArray m_old;
    bool m_had = false;
};

} // namespace

namespace {

// One call of instrString. start and expected both count from 1, which leaves 0 free to mean "not
// found".
struct InstrCase {
    const char* text;
    const char* find;
    int start;
    bool caseSensitive;
    int expected;
};

// The class adds nothing but a suite of its own: googletest runs every TEST_P of a suite with
// every row given to that suite, so tables with different row types need separate classes.
class ConstantsInstr : public ::testing::TestWithParam<InstrCase> { };

} // namespace

TEST_P(ConstantsInstr, InstrString)
{
    const InstrCase& c = GetParam();
    EXPECT_EQ(instrString(QString::fromUtf8(c.text), QString::fromUtf8(c.find), c.start, c.caseSensitive), c.expected);
}

// In the first row the search begins at the third character, passes over the b at 2 and ignores
// case, so it finds the b at 5; the same row with exact case finds nothing. An empty search text
// gives 0, not the start position. The last row needs case to be ignored beyond ASCII, which is
// why the body reads the texts as UTF-8.
INSTANTIATE_TEST_SUITE_P(, ConstantsInstr,
                         ::testing::ValuesIn(std::vector<InstrCase>{
                             {"abcabc", "B", 3, false, 5},
                             {"abcabc", "B", 3, true, 0},
                             {"abcabc", "b", 1, true, 2},
                             {"abcabc", "", 1, false, 0},
                             {"abcabc", "c", 7, true, 0}, // start = length + 1 finds nothing
                             {"abcabc", "abc", 2, true, 4}, // position counts in the whole text
                             {"", "a", 1, true, 0},
                             {"ÄBC", "ä", 1, false, 1},
                         }),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return zvtest::numberedTestName(info.index,
                                                             std::string(c.find) + " in " + c.text + " from "
                                                                 + std::to_string(c.start)
                                                                 + (c.caseSensitive ? " exact" : ""));
                         });

// For the three characters of "abc" the starts 1 to 4 are accepted, so 0 and 5 lie just outside on
// either side. The last call shows that the range is checked even when the search text is empty,
// which would otherwise give 0.
TEST(Constants, InstrStringRefusesAStartOutsideTheText)
{
    EXPECT_THROW(instrString(u"abc"_qs, u"a"_qs, 0, true), ZVRangeError);
    EXPECT_THROW(instrString(u"abc"_qs, u"a"_qs, 5, true), ZVRangeError);
    EXPECT_THROW(instrString(u"abc"_qs, u""_qs, -1, true), ZVRangeError);
}

// Unlike instrString, no length here throws: one beyond the end and -1 both give the whole text,
// and 0 gives an empty one.
TEST(Constants, LeftString)
{
    EXPECT_EQ(leftString(u"abc"_qs, 5), u"abc"_qs);
    EXPECT_EQ(leftString(u"abc"_qs, 0), u""_qs);
    EXPECT_EQ(leftString(u"abc"_qs, -1), u"abc"_qs);
    EXPECT_EQ(leftString(u"abc"_qs, 2), u"ab"_qs);
}

namespace {

// A cut from "abcdef"; start counts from 1.
struct MidCase {
    int start;
    int length;
    const char* expected;
};

class ConstantsMid : public ::testing::TestWithParam<MidCase> { };

} // namespace

TEST_P(ConstantsMid, MidString)
{
    const MidCase& c = GetParam();
    EXPECT_EQ(s(midString(u"abcdef"_qs, c.start, c.length)), c.expected);
}

// A length that runs past the end is clipped: 10 characters from position 5 give "ef". A start
// outside the text gives an empty result instead of an exception, and a start below 1 is not moved
// up to 1: from 0 with length 3 the result is "", not "ab" or "abc".
INSTANTIATE_TEST_SUITE_P(, ConstantsMid,
                         ::testing::ValuesIn(std::vector<MidCase>{
                             {5, 10, "ef"},
                             {7, 1, ""},
                             {0, 3, ""},
                             {-2, 3, ""},
                             {1, 0, ""},
                             {2, -1, ""},
                             {6, 1, "f"},
                             {2, 3, "bcd"},
                         }),
                         [](const auto& info) {
                             return zvtest::testName("from " + std::to_string(info.param.start) + " length "
                                                     + std::to_string(info.param.length));
                         });

namespace {

// One call of replaceString. start counts from 1 and also sets where the result begins; a count of
// -1 replaces all occurrences.
struct ReplaceCase {
    const char* text;
    const char* find;
    const char* replace;
    int start;
    int count;
    bool caseSensitive;
    const char* expected;
};

class ConstantsReplace : public ::testing::TestWithParam<ReplaceCase> { };

} // namespace

TEST_P(ConstantsReplace, ReplaceString)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(s(replaceString(QString::fromUtf8(c.text), QString::fromUtf8(c.find), QString::fromUtf8(c.replace),
                              c.start, c.count, c.caseSensitive)),
              c.expected);
}

// Row two traced: from position 3 "abcabc" leaves "cabc", whose one b becomes x, giving "caxc".
// With count 0 the same tail comes back untouched, so even a call that replaces nothing drops the
// text before start. In "aaaa" the pairs at 1 and 3 each become "a", and the "aa" this forms is
// not replaced again.
INSTANTIATE_TEST_SUITE_P(, ConstantsReplace,
                         ::testing::ValuesIn(std::vector<ReplaceCase>{
                             {"a/b/c", "/", ":", 1, -1, true, "a:b:c"},
                             {"abcabc", "B", "x", 3, 1, false, "caxc"}, // the text before start is not in the result
                             {"abcabc", "B", "x", 3, 0, false, "cabc"},
                             {"abcabc", "B", "x", 3, -2, false, "cabc"}, // a count below -1 changes nothing
                             {"abcabc", "B", "x", 1, -1, true, "abcabc"},
                             {"abcabc", "b", "x", 1, 1, true, "axcabc"},
                             {"aaaa", "aa", "a", 1, -1, true, "aa"}, // no overlap, and the replacement is not searched
                             {"aaa", "a", "aa", 1, -1, true, "aaaaaa"}, // a replacement holding the search text ends
                             {"abc", "", "x", 1, -1, true, "abc"},
                             {"abc", "c", "x", 4, -1, true, ""}, // start past the end: nothing is left
                             {"abc", "c", "x", 9, -1, true, ""},
                             {"abc", "abc", "", 1, -1, true, ""},
                         }),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return zvtest::numberedTestName(info.index,
                                                             std::string(c.text) + " " + c.find + " to " + c.replace
                                                                 + " from " + std::to_string(c.start) + " count "
                                                                 + std::to_string(c.count));
                         });

// The two ends are treated differently: a start below the text throws, while the table above
// expects an empty text for a start past its end.
TEST(Constants, ReplaceStringRefusesStartZero)
{
    EXPECT_THROW(replaceString(u"abc"_qs, u"a"_qs, u"b"_qs, 0, 1, true), ZVRangeError);
}

namespace {

// One call of removeString, which keeps the text from start up to the count-th occurrence of find
// and drops what follows. With an empty marker that occurrence goes too; with a marker equal to
// find it stays.
struct RemoveCase {
    const char* text;
    const char* find;
    const char* marker;
    int start;
    int count;
    bool caseSensitive;
    const char* expected;
};

class ConstantsRemove : public ::testing::TestWithParam<RemoveCase> { };

} // namespace

TEST_P(ConstantsRemove, RemoveString)
{
    const RemoveCase& c = GetParam();
    EXPECT_EQ(s(removeString(QString::fromUtf8(c.text), QString::fromUtf8(c.find), QString::fromUtf8(c.marker), c.start,
                             c.count, c.caseSensitive)),
              c.expected);
}

// Row one traced: the second dash of "a-b-c" ends the kept part, so "a-b-" remains, or "a-b" with
// an empty marker. Where start is above 1 the outcomes differ in what they return: a hit gives the
// part from start ("a" for "xxa-b-c" from 3), count 0 gives the whole rest from start, but too few
// occurrences give the full text back, including the "xx" before start.
INSTANTIATE_TEST_SUITE_P(, ConstantsRemove,
                         ::testing::ValuesIn(std::vector<RemoveCase>{
                             {"a-b-c", "-", "-", 1, 2, true, "a-b-"},
                             {"a-b-c", "-", "", 1, 2, true, "a-b"},
                             {"a-b-c", "-", "", 1, 3, true, "a-b-c"}, // fewer occurrences: unchanged
                             {"-abc", "-", "", 1, 1, true, "abc"}, // nothing before it: the text behind it
                             {"-abc", "-", "-", 1, 1, true, "-"},
                             {"a-b-c", "-", "", 1, -1, true, "a-b-c"},
                             {"a-b-c", "-", "", 3, 0, true, "b-c"}, // count 0 gives the rest
                             {"xxa-b-c", "-", "", 3, 5, true, "xxa-b-c"},
                             {"xxa-b-c", "-", "", 3, 1, true, "a"},
                             {"aXbxc", "x", "x", 1, 2, false, "aXbx"}, // the occurrence stays as written
                             {"aXbxc", "x", "", 1, 1, true, "aXb"},
                             {"abc", "", "", 1, 1, true, "abc"},
                             {"abc", "c", "", 4, 1, true, "abc"},
                         }),
                         [](const auto& info) {
                             const auto& c = info.param;
                             // The marker is not part of the name, so the first two rows would
                             // read the same; the row index passed along tells them apart, as
                             // googletest requires unique names within a suite.
                             return zvtest::numberedTestName(info.index,
                                                             std::string(c.text) + " at " + c.find + " from "
                                                                 + std::to_string(c.start) + " count "
                                                                 + std::to_string(c.count));
                         });

TEST(Constants, RemoveStringRefusesStartZero)
{
    EXPECT_THROW(removeString(u"abc"_qs, u"a"_qs, u""_qs, 0, 1, true), ZVRangeError);
}

namespace {

// One call of insertString with "X" as the text put in. occurrence counts from 1, and before
// chooses the side of that occurrence.
struct InsertCase {
    const char* text;
    const char* find;
    int occurrence;
    bool before;
    bool caseSensitive;
    const char* expected;
};

class ConstantsInsert : public ::testing::TestWithParam<InsertCase> { };

} // namespace

TEST_P(ConstantsInsert, InsertString)
{
    const InsertCase& c = GetParam();
    EXPECT_EQ(s(insertString(QString::fromUtf8(c.text), QString::fromUtf8(c.find), u"X"_qs, c.occurrence, c.before,
                             c.caseSensitive)),
              c.expected);
}

// The second dot of "a.b.c" gives "a.bX.c" or "a.b.Xc" depending on the side. Occurrence 0, and 3
// where there are just two dots, leave the text unchanged. In "aBab" the capital B is passed over
// although the flag asks to ignore case; counting it would give "aXBab".
INSTANTIATE_TEST_SUITE_P(, ConstantsInsert,
                         ::testing::ValuesIn(std::vector<InsertCase>{
                             {"a.b.c", ".", 2, true, true, "a.bX.c"},
                             {"a.b.c", ".", 2, false, true, "a.b.Xc"},
                             {"a.b.c", ".", 3, true, true, "a.b.c"},
                             {"a.b.c", ".", 0, true, true, "a.b.c"},
                             {"a.b.c", "", 1, true, true, "a.b.c"},
                             {"aBab", "b", 1, true, false, "aBaXb"}, // always an exact match, whatever the flag
                             {"abab", "ab", 2, false, true, "ababX"},
                         }),
                         [](const auto& info) {
                             const auto& c = info.param;
                             return zvtest::numberedTestName(info.index,
                                                             std::string(c.before ? "before " : "after ") + c.find + " "
                                                                 + std::to_string(c.occurrence) + " in " + c.text);
                         });

TEST(Constants, ReverseKeepsCharactersOutsideTheBmpWhole)
{
    EXPECT_EQ(reverseString(u"abc"_qs), u"cba"_qs);
    EXPECT_EQ(reverseString(u""_qs), u""_qs);
    // U+1F600 is a surrogate pair; reversed unit by unit it would become two lone surrogates.
    const QString smile = QString::fromUcs4(U"a\U0001F600b");
    const QString reversed = reverseString(smile);
    EXPECT_EQ(reversed, QString::fromUcs4(U"b\U0001F600a"));
    EXPECT_TRUE(reversed.isValidUtf16());
    // Combining marks are code points of their own: they move before their base letter.
    EXPECT_EQ(reverseString(QString::fromUcs4(U"e\u0301x")), QString::fromUcs4(U"x\u0301e"));
    // A lone surrogate is left as it is.
    const QString lone = QString(QChar(0xD800)) + u"a"_qs;
    // U+D800 is the first half of a pair and "a" is no second half, so the two units are separate
    // characters and change places.
    EXPECT_EQ(reverseString(lone), u"a"_qs + QChar(0xD800));
}

// Both functions turn a text around a pivot: what follows it comes first, then the pivot itself,
// then what stood before it. One finds the pivot by searching, the other by its position.
TEST(Constants, SwapStrings)
{
    EXPECT_EQ(swapStringBySeperator(u"John-Smith"_qs, u"-"_qs), u"Smith-John"_qs);
    // The search ignores case, and the pivot goes into the result as the text spells it, X, not as
    // the argument does.
    EXPECT_EQ(swapStringBySeperator(u"abXcd"_qs, u"x"_qs), u"cdXab"_qs);
    EXPECT_EQ(swapStringBySeperator(u"abc"_qs, u"-"_qs), u"abc"_qs);
    EXPECT_EQ(swapStringBySeperator(u"abc"_qs, u""_qs), u"abc"_qs);
    EXPECT_EQ(swapStringBySeperator(u"a--b--c"_qs, u"--"_qs), u"b--c--a"_qs); // the first one only
    // A separator at the very start leaves nothing in front of it, so the swap just moves it to
    // the end.
    EXPECT_EQ(swapStringBySeperator(u"-ab"_qs, u"-"_qs), u"ab-"_qs);

    // A position past the end leaves the text alone, whereas a negative one throws, as the last
    // check of this test expects.
    EXPECT_EQ(swapStringByPosition(u"abc"_qs, 4), u"abc"_qs);
    // A character made of two units is one character at its position.
    const QString smile = QString::fromUcs4(U"a\U0001F600b");
    EXPECT_EQ(swapStringByPosition(smile, 2), QString::fromUcs4(U"b\U0001F600a"));
    EXPECT_EQ(swapStringByPosition(smile, 3), QString::fromUcs4(U"ba\U0001F600"));
    // The text has two characters but three UTF-16 units. Position 3 is therefore past the end;
    // counted in units it would hit the second half of the pair and split it.
    EXPECT_EQ(swapStringByPosition(QString::fromUcs4(U"a\U0001F600"), 3), QString::fromUcs4(U"a\U0001F600"));
    EXPECT_THROW(swapStringByPosition(u"abc"_qs, -1), ZVRangeError);
}

namespace {

// position counts from 1 and names the character of "abcdef" that serves as the pivot.
struct SwapPositionCase {
    int position;
    const char* expected;
};

class ConstantsSwapPosition : public ::testing::TestWithParam<SwapPositionCase> { };

} // namespace

TEST_P(ConstantsSwapPosition, SwapStringByPosition)
{
    EXPECT_EQ(s(swapStringByPosition(u"abcdef"_qs, GetParam().position)), GetParam().expected);
}

// Position 3 picks "c": "def", then "c", then "ab" gives "defcab". At 1 and 6 one side is empty,
// and 0 and 7 lie just outside the six characters, where nothing changes. The test name is built
// without a helper, which works because no position here is negative: googletest names may not
// hold a minus sign.
INSTANTIATE_TEST_SUITE_P(
    , ConstantsSwapPosition,
    ::testing::ValuesIn(
        std::vector<SwapPositionCase>{{3, "defcab"}, {1, "bcdefa"}, {6, "fabcde"}, {7, "abcdef"}, {0, "abcdef"}}),
    [](const auto& info) { return "at_" + std::to_string(info.param.position); });

TEST(Constants, StringToFormattedDateReadsLocalTime)
{
    // The text carries no zone, so its instant depends on the zone of the process; a fixed one
    // makes the expected UTC value hold on any machine.
    zvtest::ScopedTimeZone tz("Europe/Berlin");
    const auto d = stringToFormattedDate(u"2010:05:17 13:45:10"_qs);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->toLocalTime(), QDateTime(QDate(2010, 5, 17), QTime(13, 45, 10)));
    // Berlin is two hours ahead of UTC in May, so 13:45:10 there is 11:45:10 UTC.
    EXPECT_EQ(d->toUTC(), QDateTime(QDate(2010, 5, 17), QTime(11, 45, 10), Qt::UTC));

    EXPECT_FALSE(stringToFormattedDate(QString()).has_value());
    // Callers have to expect two kinds of failure: texts cut off inside the date part throw, while
    // an empty text, or a full date without a time as in the table below, just gives no value.
    EXPECT_THROW(stringToFormattedDate(u"2010:05"_qs), ZVRangeError);
    EXPECT_THROW(stringToFormattedDate(u"0"_qs), ZVRangeError);

    // Only the date part's colons become dashes, so an already dashed date reads too.
    EXPECT_TRUE(stringToFormattedDate(u"2010-05-17 13:45:10"_qs).has_value());
}

namespace {

class ConstantsNoFormattedDate : public ::testing::TestWithParam<const char*> { };

} // namespace

TEST_P(ConstantsNoFormattedDate, StringToFormattedDateGivesNoDate)
{
    zvtest::ScopedTimeZone tz("Europe/Berlin");
    EXPECT_FALSE(stringToFormattedDate(QString::fromUtf8(GetParam())).has_value());
}

// Numbers out of range, such as month 13 or hour 25, give no date rather than rolling over into
// the next year or day. The last row shows that a valid stamp followed by more text is refused as
// a whole.
INSTANTIATE_TEST_SUITE_P(, ConstantsNoFormattedDate,
                         ::testing::Values("", "0000:00:00 00:00:00", "2010:13:17 13:45:10", "2010:05:17 25:00:00",
                                           "not a date!", "2010:05:17", "2010:05:17 13:45:10 trailing"),
                         [](const auto& info) { return zvtest::numberedTestName(info.index, info.param); });

TEST(Constants, StringToFormattedDateFollowsTheZoneAndItsGaps)
{
    {
        // The inner block destroys this zone object before the Berlin one is made, so the two
        // never overlap. New York is four hours behind UTC in May, which turns 13:45:10 into
        // 17:45:10 UTC.
        zvtest::ScopedTimeZone tz("America/New_York");
        const auto d = stringToFormattedDate(u"2010:05:17 13:45:10"_qs);
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->toUTC(), QDateTime(QDate(2010, 5, 17), QTime(17, 45, 10), Qt::UTC));
    }
    zvtest::ScopedTimeZone tz("Europe/Berlin");
    // 02:30 does not exist on 28 March 2010 in Berlin, yet camera clocks write it.
    const auto gap = stringToFormattedDate(u"2010:03:28 02:30:00"_qs);
    ASSERT_TRUE(gap.has_value());
    // Clocks in Berlin jump from 02:00 to 03:00 that night. The missing 02:30 is read with the
    // offset from before the jump, one hour, which gives 01:30 UTC, or 03:30 on the clock after
    // the jump.
    EXPECT_EQ(gap->toUTC(), QDateTime(QDate(2010, 3, 28), QTime(1, 30), Qt::UTC));
}

TEST(Constants, DateFromString)
{
    const QDateTime d = dateFromString(u"2010-05-17T13:45:10+02:00"_qs);
    ASSERT_TRUE(d.isValid());
    EXPECT_EQ(d.toUTC(), QDateTime(QDate(2010, 5, 17), QTime(11, 45, 10), Qt::UTC));
    // A negative offset is added to reach UTC, and its minutes count: 13:45:10 plus 5:30 is
    // 19:15:10.
    EXPECT_EQ(dateFromString(u"2010-05-17T13:45:10-05:30"_qs).toUTC(),
              QDateTime(QDate(2010, 5, 17), QTime(19, 15, 10), Qt::UTC));
    // UTC and zone-less texts are dates too (zone-less ones in local time).
    EXPECT_EQ(dateFromString(u"2010-05-17T13:45:10Z"_qs).toUTC(),
              QDateTime(QDate(2010, 5, 17), QTime(13, 45, 10), Qt::UTC));
    // Both sides are in local time, so this holds in whatever zone the tests run.
    EXPECT_EQ(dateFromString(u"2010-05-17T13:45:10"_qs),
              QDateTime(QDate(2010, 5, 17), QTime(13, 45, 10), Qt::LocalTime));
}

namespace {

class ConstantsBadDateText : public ::testing::TestWithParam<const char*> { };

} // namespace

TEST_P(ConstantsBadDateText, DateFromStringGivesNoDate)
{
    EXPECT_FALSE(dateFromString(QString::fromUtf8(GetParam())).isValid());
}

// Seconds and the "T" between date and time are required. Failure is an invalid QDateTime and not
// an exception, even for texts as short as a lone colon or "Z".
INSTANTIATE_TEST_SUITE_P(, ConstantsBadDateText,
                         ::testing::Values("2010-05-17T13:45Z", "2010-05-17 13:45:10", "", "garbage", ":", "Z"),
                         [](const auto& info) { return zvtest::numberedTestName(info.index, info.param); });

TEST(Constants, CompareFilesOrdersNaturally)
{
    // Comparing by character code would put "IMG2" first, as capitals sort before small letters,
    // and "img10" next to "img1". The expected order needs both case to be ignored and digits to
    // be read as numbers.
    QStringList names = {u"img10"_qs, u"IMG2"_qs, u"img1"_qs};
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return compareFiles(a, b) < 0; });
    EXPECT_EQ(names, (QStringList{u"img1"_qs, u"IMG2"_qs, u"img10"_qs}));
}

namespace {

// sign is -1, 0 or 1; how large the result of compareFiles is does not matter.
struct CompareCase {
    const char* a;
    const char* b;
    int sign;
};

class ConstantsCompareFiles : public ::testing::TestWithParam<CompareCase> { };

} // namespace

TEST_P(ConstantsCompareFiles, CompareFilesOrdersNaturally)
{
    const CompareCase& c = GetParam();
    const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
    const int r = compareFiles(a, b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
    // Swapping the arguments must flip the sign. Sorting relies on this: std::sort has undefined
    // behaviour when its comparison contradicts itself.
    const int back = compareFiles(b, a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    // Keys made once per text order the same way.
    const int keyed = compareFileKeys(fileSortKey(a), fileSortKey(b));
    EXPECT_EQ((keyed > 0) - (keyed < 0), c.sign);
}

// In "a01b" against "a1c" the numbers are equal in value, so b before c decides, although the
// shorter digit run alone would put "a1c" first. The two numbers starting 18446744 both lie just
// above the largest 64-bit value; clamped to it they would wrongly come out equal. In "v1.10" the
// digits after the dot are a number of their own, so 10 comes after 9.
INSTANTIATE_TEST_SUITE_P(, ConstantsCompareFiles,
                         ::testing::ValuesIn(std::vector<CompareCase>{
                             {"File2", "file10", -1},
                             {"Photo", "photo", 0},
                             {"photo", "photos", -1},
                             {"a9", "a10", -1},
                             {"a1", "a01", -1}, // same value: the shorter run first, but never "the same"
                             {"a01b", "a1c", -1}, // a later difference wins over the leading zeros
                             {"x99999999999999999999999", "x100000000000000000000000", -1}, // longer than any integer
                             {"x18446744073709551617", "x18446744073709551616", 1},
                             {"0", "00", -1},
                             {"Straße", "STRASSE", 0}, // full case folding
                             {"Émile", "émile", 0},
                             {"", "", 0},
                             {"", "a", -1},
                             {"a 2", "a 10", -1},
                             {"v1.10", "v1.9", 1},
                         }),
                         [](const auto& info) {
                             return zvtest::numberedTestName(info.index,
                                                             std::string(info.param.a) + " vs " + info.param.b);
                         });

TEST(Constants, FileSystemAndDisplayForms)
{
    // A slash separates folders in a path and cannot be part of a file name, so a name shown with
    // slashes is stored with colons.
    EXPECT_EQ(toFileSystemForm(u"a/b/c"_qs), u"a:b:c"_qs);
    EXPECT_EQ(toDisplayForm(u"a:b:c"_qs), u"a/b/c"_qs);
    EXPECT_EQ(toFileSystemForm(u""_qs), u""_qs);
}

TEST(Constants, AppPathLiesBelowTheDataFolder)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    EXPECT_EQ(getAppPath(), base + u"/Talverin/Zorvane4"_qs);
    EXPECT_TRUE(getAppPath().startsWith(zvtest::homeDir())); // never the real home folder
}

TEST(Constants, RelativeDataFolderIsNoAppPath)
{
    const QByteArray home = qgetenv("HOME");
    // Both variables have to be relative: the data folder is taken from XDG_DATA_HOME first and
    // otherwise from below HOME, so an absolute path in either could still give a usable folder.
    ScopedEnv data("XDG_DATA_HOME", "relative/share");
    ScopedEnv h("HOME", "relative-home");
    EXPECT_EQ(getAppPath(), u""_qs);
    QString error;
    EXPECT_FALSE(createApplicationUsersFolder(u"Logs"_qs, &error));
    EXPECT_FALSE(error.isEmpty());
    // A relative path would resolve against the current directory, so these two checks make sure
    // that the refused call left nothing there.
    EXPECT_FALSE(QFileInfo::exists(u"relative/share"_qs));
    EXPECT_FALSE(QFileInfo::exists(u"relative-home"_qs));
}

TEST(Constants, CreateApplicationUsersFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Sends the data folder into the temporary directory, so the folders made below do not land in
    // the home folder of the test run. The assertion on getAppPath stops the test if that did not
    // take effect.
    ScopedEnv data("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    const QString app = dir.path() + u"/Talverin/Zorvane4"_qs;
    ASSERT_EQ(getAppPath(), app);

    QString error;
    // An empty name stands for the application folder itself. Its parent does not exist yet
    // either, so missing levels are created on the way.
    EXPECT_TRUE(createApplicationUsersFolder(u""_qs, &error)) << s(error);
    EXPECT_TRUE(QFileInfo(app).isDir());
    EXPECT_TRUE(createApplicationUsersFolder(u"Logs"_qs, &error)) << s(error);
    EXPECT_TRUE(QFileInfo(app + u"/Logs"_qs).isDir());
    EXPECT_TRUE(createApplicationUsersFolder(u"Logs"_qs, &error)); // already there

    // A folder reached through a link counts as the folder.
    ASSERT_TRUE(QDir().mkpath(dir.path() + u"/elsewhere"_qs));
    ASSERT_TRUE(QFile::link(dir.path() + u"/elsewhere"_qs, app + u"/Rules"_qs));
    EXPECT_TRUE(createApplicationUsersFolder(u"Rules"_qs, &error));

    // A file in the way is a failure with a reason, and the file is left alone.
    ASSERT_TRUE(zvtest::writeFile(app + u"/Profiles"_qs, "keep"));
    // Cleared so that text left from an earlier call cannot satisfy the checks on the message.
    error.clear();
    EXPECT_FALSE(createApplicationUsersFolder(u"Profiles"_qs, &error));
    EXPECT_TRUE(error.contains(app + u"/Profiles"_qs)) << s(error);
    EXPECT_EQ(zvtest::readFile(app + u"/Profiles"_qs), QByteArray("keep"));
    error.clear();
    // Here the file stands in the place of a parent folder, so the failure arises one level higher
    // than in the call before.
    EXPECT_FALSE(createApplicationUsersFolder(u"Profiles/Sub"_qs, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(createApplicationUsersFolder(u"Profiles"_qs, nullptr)); // no error holder needed
}

TEST(Constants, TitleAndVersion)
{
    EXPECT_EQ(appVersion(), u"4.0.0"_qs);
    EXPECT_EQ(getAppTitle(), u"Zorvane"_qs);
    EXPECT_EQ(getAppTitle(u" Help"_qs), u"Zorvane Help"_qs);
    // A missing version, an empty one and one that differs from appVersion() all count as a match.
    // The argument is optional because appVersionInPlist gives no value when it finds no version.
    EXPECT_TRUE(isFileVersionMatch(std::nullopt));
    EXPECT_TRUE(isFileVersionMatch(u""_qs));
    EXPECT_TRUE(isFileVersionMatch(u"1.2"_qs));
}

namespace {

// name also serves as the file name in the temporary directory. expected separates "no version
// found" (nullopt) from a version attribute that is there but empty.
struct PlistVersionCase {
    const char* name;
    QByteArray content;
    std::optional<QString> expected;
};

std::vector<PlistVersionCase> plistVersionCases()
{
    using Case = PlistVersionCase;
    const QByteArray doctype = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    // The version counts on the root element alone: "nested-only" has one on the inner array and
    // yields nothing. "broken-later" requires the reader to take the attribute without first
    // parsing the whole document, since that would fail on the mismatched tags.
    const std::vector<Case> cases = {
        {"rule", doctype + "<plist version=\"1.0\" appversion=\"3.2.1\"><array/></plist>", u"3.2.1"_qs},
        {"noattr", doctype + "<plist version=\"1.0\"><array/></plist>", std::nullopt},
        {"empty-attr", "<plist appversion=\"\"/>", u""_qs},
        // Broken markup after the root element does not matter.
        {"broken-later", "<plist appversion=\"4.0.0\"><array><dict></array>", u"4.0.0"_qs},
        {"nested-only", "<plist><array appversion=\"9\"/></plist>", std::nullopt},
        {"not-xml", "just text", std::nullopt},
        {"empty", "", std::nullopt},
    };
    return cases;
}

class ConstantsPlistVersion : public ::testing::TestWithParam<PlistVersionCase> { };

} // namespace

TEST_P(ConstantsPlistVersion, AppVersionInPlist)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const PlistVersionCase& c = GetParam();
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    ASSERT_TRUE(zvtest::writeFile(path, c.content));
    EXPECT_EQ(appVersionInPlist(path), c.expected);
}

INSTANTIATE_TEST_SUITE_P(, ConstantsPlistVersion, ::testing::ValuesIn(plistVersionCases()), zvtest::RowName());

TEST(Constants, AppVersionInPlistOfNothingReadable)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A missing file, an empty path and a folder give the same nullopt as a readable document
    // without the attribute, so the result alone does not tell a caller which it was.
    EXPECT_EQ(appVersionInPlist(dir.filePath(u"missing"_qs)), std::nullopt);
    EXPECT_EQ(appVersionInPlist(u""_qs), std::nullopt);
    EXPECT_EQ(appVersionInPlist(dir.path()), std::nullopt); // a folder
    // A FIFO named like a document is never opened: it would block the reader.
    const QString fifo = dir.filePath(u"pipe.zvrule"_qs);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    zvtest::withoutBlocking({fifo}, [&] { EXPECT_EQ(appVersionInPlist(fifo), std::nullopt); });
}

TEST(Constants, HelpPages)
{
    // The viewer is shared by the whole process, so it is cleared first to make the no-viewer
    // result independent of tests that ran earlier.
    setHelpViewer(nullptr);
    EXPECT_EQ(gotoHelpPage(u"General_Tab.html"_qs), -43);
    QString page, anchor;
    // The viewer writes to page and anchor by reference, so it must not stay installed after this
    // test returns. Its return value, 7, has to come back unchanged from gotoHelpPage.
    setHelpViewer([&](const QString& p, const QString& a) {
        page = p;
        anchor = a;
        return 7;
    });
    EXPECT_EQ(gotoHelpPage(u"Undo.html"_qs, u"top"_qs), 7);
    EXPECT_EQ(page, u"Undo.html"_qs);
    EXPECT_EQ(anchor, u"top"_qs);
    showHelpPage(u"Profile.html"_qs);
    EXPECT_EQ(page, u"Profile.html"_qs);
    // anchor still held "top" from the call before, so an empty value proves that showHelpPage
    // passed an empty anchor on to the viewer.
    EXPECT_TRUE(anchor.isEmpty());
    // Removes the lambda before the locals it refers to are destroyed; a later help call in the
    // same process would otherwise write to dead variables.
    setHelpViewer(nullptr);
}
