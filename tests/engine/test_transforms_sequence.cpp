// The shared transform frame and the numeric and alphabetic sequences.
#include "engine/TransformFrame.h"
#include "engine/methods/sequence/SequenceMethod.h"
#include "TransformTestSupport.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

using namespace Transforms;
using transformtest::named;

namespace {

const QString kEmoji = QStringLiteral("\U0001F600"); // a character outside the BMP (two UTF-16 units)

// Runs a sequence over the names, as a pass does: one counter carried across
// items (a number for the numeric sequence, letters for the alphabetic one).
template <typename Counter>
QStringList sequenceRun(const SequenceOptions& o, Counter& counter, const QStringList& names)
{
    QStringList out;
    for (const QString& name : names) {
        FileSystemItem item = named(name);
        QString error;
        bool ok = false;
        if constexpr (std::is_same_v<Counter, int64_t>)
            ok = renameByNumeric(item, o, counter, error);
        else
            ok = renameByAlphabetic(item, o, counter, error);
        out << (ok ? item.newFilename() : QStringLiteral("ERROR"));
    }
    return out;
}

SequenceOptions suffixDash(const QString& mask = QString())
{
    SequenceOptions o;
    o.subffix = true;
    o.seperator = true;
    o.seperatorString = QStringLiteral("-");
    o.addingMask = mask;
    return o;
}

// Steps a letter value the slow way: one step at a time until it is in range.
QString stepNaively(QString v, int step, bool decrement)
{
    for (int64_t guard = 0; guard < 5'000'000; ++guard) {
        if (decrement) {
            v = previousAlphabeticNumber(v, step);
            if (v.isEmpty())
                v = QStringLiteral("a") + QChar(u'\0');
        } else {
            v = nextAlphabeticNumber(v, step);
        }
        if (isAlphabeticNumericInRange(v))
            return v;
    }
    return QStringLiteral("<no end>");
}

} // namespace

TEST(TransformFrame, OldNameComesFromTheChainedNewNameFirst)
{
    struct Case {
        const char* what;
        QString path;
        QString newName;
        QString base;
        QString extension;
    };
    const std::vector<Case> cases = {
        {"own name", "/f/y.doc", "", "y", "doc"},
        {"chained name wins", "/f/y.doc", "x.txt", "x", "txt"},
        {"chained name without dot", "/f/y.doc", "plain", "plain", ""},
        {"chained name split at its last dot", "/f/y.doc", "a.b.c", "a.b", "c"},
        {"a leading dot is no extension", "/f/y.doc", ".hidden", ".hidden", ""},
        {"chained name in file-system form", "/f/y.doc", "a/b.txt", "a:b", "txt"},
    };
    for (const Case& c : cases) {
        FileSystemItem item = transformtest::itemAt(c.path);
        item.setNewFilename(c.newName);
        const TransformFrame::OldName old = TransformFrame::oldName(item);
        EXPECT_EQ(old.base, c.base) << c.what;
        EXPECT_EQ(old.extension, c.extension) << c.what;
    }
}

TEST(TransformFrame, StoreChecksTheNameAndFailureLeavesThePreviousName)
{
    FileSystemItem item = named(QStringLiteral("a.txt"));
    item.setNewFilename(QStringLiteral("before.txt"));
    QString error;
    // A cut inside a character is refused; the previous new name stays.
    EXPECT_FALSE(
        TransformFrame::run(error, [&] { TransformFrame::store(item, kEmoji.left(1), QStringLiteral("txt")); }));
    EXPECT_EQ(item.newFilename(), QStringLiteral("before.txt"));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Unable to generate the new file name: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("inside a character"))) << error.toStdString();

    // A path separator never reaches a new name.
    error.clear();
    EXPECT_TRUE(TransformFrame::run(error, [&] { TransformFrame::store(item, QStringLiteral("a/b"), "c"); }));
    EXPECT_EQ(item.newFilename(), QStringLiteral("a:b.c"));

    // A caller that passes an error text in gets false even when the name was computed.
    error = QStringLiteral("earlier");
    EXPECT_FALSE(TransformFrame::run(error, [&] { TransformFrame::store(item, "n", ""); }));
    EXPECT_EQ(item.newFilename(), QStringLiteral("n"));
}

TEST(TransformFrame, ReasonIsFilledInNotInterpreted)
{
    // A reason holding placeholders or printf directives is shown as it is.
    QString error;
    TransformFrame::run(error, [] { TransformFrame::fail(QStringLiteral("%1 %s %n %@")); });
    EXPECT_EQ(error, QStringLiteral("Unable to generate the new file name: %1 %s %n %@"));
    // Exceptions other than a transform failure are caught at the boundary too.
    error.clear();
    EXPECT_FALSE(TransformFrame::run(error, [] { throw std::runtime_error("boom"); }));
    EXPECT_TRUE(error.endsWith(QStringLiteral("boom")));
    error.clear();
    EXPECT_FALSE(TransformFrame::run(error, [] { throw 42; }));
    EXPECT_FALSE(error.isEmpty());
}

TEST(TransformFrame, LoneSurrogates)
{
    struct Case {
        QString text;
        bool lone;
    };
    const std::vector<Case> cases = {
        {"", false},
        {"abc", false},
        {"a" + kEmoji + "b", false},
        {kEmoji + kEmoji, false},
        {kEmoji.left(1), true},
        {kEmoji.right(1), true},
        {"a" + kEmoji.left(1) + "b", true},
        {kEmoji.right(1) + kEmoji.left(1), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransformFrame::hasLoneSurrogate(c.text), c.lone) << c.text.size();
}

TEST(NumericSequence, RunsOverSeveralItems)
{
    struct Case {
        const char* what;
        SequenceOptions options;
        int64_t start;
        QStringList names;
        QStringList expected;
        int64_t counterAfter;
    };
    SequenceOptions down;
    down.increment = false;
    down.decrement = true;
    SequenceOptions both;
    both.decrement = true;
    SequenceOptions stepZero;
    stepZero.incrementBy = 0;
    SequenceOptions around;
    around.prefix = around.subffix = around.seperator = true;
    around.seperatorString = QStringLiteral("_");
    SequenceOptions slash = suffixDash();
    slash.seperatorString = QStringLiteral("/");
    SequenceOptions none;
    none.increment = false;
    SequenceOptions prefixNoSep;
    prefixNoSep.prefix = true;
    prefixNoSep.seperatorString = QStringLiteral("-"); // ignored without the separator flag
    SequenceOptions huge;
    huge.incrementBy = std::numeric_limits<int64_t>::max();
    SequenceOptions hugeDown = down;
    hugeDown.decrementBy = std::numeric_limits<int64_t>::max();

    const std::vector<Case> cases = {
        {"mask pads, suffix with separator", suffixDash("00"), 8, {"x", "x", "x"}, {"x-08", "x-09", "x-10"}, 11},
        {"mask keeps the first digits", suffixDash("00"), 123, {"x"}, {"x-12"}, 124},
        {"mask characters pad", suffixDash("ab9"), 7, {"x"}, {"x-ab7"}, 8},
        {"never below zero", down, 2, {"a", "b", "c", "d", "e"}, {"2", "1", "0", "0", "0"}, 0},
        {"negative start counts as 0", SequenceOptions{}, -5, {"a", "b"}, {"0", "1"}, 2},
        {"counter replaces the name", SequenceOptions{}, 0, {"photo.jpg", "photo2.jpg"}, {"0.jpg", "1.jpg"}, 2},
        {"step 0 counts by 1", stepZero, 0, {"a", "b", "c"}, {"0", "1", "2"}, 3},
        {"both flags count down", both, 5, {"a", "b", "c"}, {"5", "4", "3"}, 2},
        {"prefix and suffix", around, 1, {"n"}, {"1_n_1"}, 2},
        {"separator flag off", prefixNoSep, 3, {"n.txt"}, {"3n.txt"}, 4},
        {"separator / becomes :", slash, 1, {"n"}, {"n:1"}, 2},
        {"neither step flag keeps the counter", none, 4, {"a", "b"}, {"4", "4"}, 4},
        {"past 32 bits", SequenceOptions{}, 2147483647, {"a", "b"}, {"2147483647", "2147483648"}, 2147483649},
        {"saturates at the top",
         huge,
         std::numeric_limits<int64_t>::max() - 1,
         {"a", "b"},
         {"9223372036854775806", "9223372036854775807"},
         std::numeric_limits<int64_t>::max()},
        {"huge step down stops at 0", hugeDown, 5, {"a", "b"}, {"5", "0"}, 0},
    };
    for (const Case& c : cases) {
        int64_t counter = c.start;
        EXPECT_EQ(sequenceRun(c.options, counter, c.names), c.expected) << c.what;
        EXPECT_EQ(counter, c.counterAfter) << c.what;
    }
}

TEST(NumericSequence, ChainedNameKeepsItsExtension)
{
    FileSystemItem item = transformtest::itemAt(QStringLiteral("/f/y.doc"));
    item.setNewFilename(QStringLiteral("x.txt"));
    int64_t counter = 3;
    QString error;
    ASSERT_TRUE(renameByNumeric(item, {.subffix = true, .seperator = true, .seperatorString = "-"}, counter, error));
    EXPECT_EQ(item.newFilename(), QStringLiteral("x-3.txt"));
}

TEST(NumericSequence, FailureLeavesCounterAndName)
{
    // The mask's first unit is half a character: padding one digit would cut it.
    FileSystemItem item = named(QStringLiteral("a.txt"));
    item.setNewFilename(QStringLiteral("kept.txt"));
    int64_t counter = 77;
    QString error;
    EXPECT_FALSE(renameByNumeric(item, {.subffix = true, .addingMask = kEmoji + "0"}, counter, error));
    EXPECT_EQ(counter, 77);
    EXPECT_EQ(item.newFilename(), QStringLiteral("kept.txt"));
    EXPECT_FALSE(error.isEmpty());
}

TEST(AlphabeticSequence, LetterArithmetic)
{
    struct Case {
        QString value;
        int step;
        bool down;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"z", 1, false, "aa"}, {"az", 1, false, "ba"}, {"zz", 1, false, "aaa"}, {"a", 2, false, "c"},
        {"y", 2, false, "ab"}, {"z", 2, false, "ab"},  {"x", 26, false, "az"},  {"abc", 1, false, "abd"},
        {"b", 1, true, "a"},   {"ba", 1, true, "az"},  {"aa", 1, true, "z"},    {"aaa", 1, true, "zz"},
        {"a", 1, true, ""},    {"ab", 3, true, "x"},   {"", 1, true, ""},
    };
    for (const Case& c : cases) {
        const QString got = c.down ? previousAlphabeticNumber(c.value, c.step) : nextAlphabeticNumber(c.value, c.step);
        EXPECT_EQ(got, c.expected) << c.value.toStdString() << (c.down ? " - " : " + ") << c.step;
    }
    EXPECT_TRUE(isAlphabeticNumericInRange(QString()));
    EXPECT_TRUE(isAlphabeticNumericInRange(QStringLiteral("az")));
    EXPECT_FALSE(isAlphabeticNumericInRange(QStringLiteral("aZ")));
    EXPECT_FALSE(isAlphabeticNumericInRange(QStringLiteral("a{")));
}

TEST(AlphabeticSequence, RunsOverSeveralItems)
{
    struct Case {
        const char* what;
        SequenceOptions options;
        QString start;
        QStringList names;
        QStringList expected;
        QString counterAfter;
    };
    SequenceOptions by2;
    by2.incrementBy = 2;
    SequenceOptions down;
    down.increment = false;
    down.decrement = true;
    SequenceOptions mask;
    mask.addingMask = QStringLiteral("00");
    SequenceOptions mask3;
    mask3.addingMask = QStringLiteral("000");
    SequenceOptions by30;
    by30.incrementBy = 30;
    SequenceOptions down26 = down;
    down26.decrementBy = 26;
    SequenceOptions around;
    around.prefix = around.subffix = around.seperator = true;
    around.seperatorString = QStringLiteral("_");
    SequenceOptions none;
    none.increment = false;

    const std::vector<Case> cases = {
        {"z by 1", SequenceOptions{}, "z", {"n", "n", "n"}, {"z", "aa", "ab"}, "ac"},
        {"y by 2", by2, "y", {"n", "n", "n"}, {"y", "ab", "ad"}, "af"},
        {"down from b wraps to z", down, "b", {"n", "n", "n", "n"}, {"b", "a", "z", "y"}, "x"},
        {"a - 26 gives a", down26, "a", {"n", "n"}, {"a", "a"}, "a"},
        {"mask cuts the start value", mask, "abc", {"n", "n"}, {"ab", "ac"}, "ad"},
        {"mask pads", mask3, "b", {"n"}, {"00b"}, "c"},
        {"step 30 counts by 26", by30, "a", {"n", "n"}, {"a", "az"}, "bz"},
        {"prefix and suffix", around, "a", {"n.txt"}, {"a_n_a.txt"}, "b"},
        {"empty start is a", SequenceOptions{}, "", {"n"}, {"a"}, "b"},
        {"upper-case A counts up to a", SequenceOptions{}, "A", {"n", "n"}, {"A", "a"}, "b"},
        {"neither flag keeps any value", none, "A1", {"n", "n"}, {"A1", "A1"}, "A1"},
    };
    for (const Case& c : cases) {
        QString counter = c.start;
        EXPECT_EQ(sequenceRun(c.options, counter, c.names), c.expected) << c.what;
        EXPECT_EQ(counter, c.counterAfter) << c.what;
    }
}

// A value with characters outside a-z is stepped on until it is in range. The
// result must be the one step-by-step counting reaches, without counting for
// hours when an inner character only moves on carries.
TEST(AlphabeticSequence, OutOfRangeValuesSettleLikeCountingOneByOne)
{
    const QStringList starts = {"A",
                                "B",
                                "`",
                                "{",
                                "~",
                                "Ab",
                                "aB",
                                "bA",
                                "a-b",
                                "zA",
                                "A{",
                                "{a",
                                "|a",
                                "aaA",
                                "z{",
                                "0",
                                "a0",
                                QStringLiteral("\u4E2D"),
                                QStringLiteral("a\u4E2D"),
                                QStringLiteral("\u4E2Da")};
    for (const QString& start : starts) {
        for (const bool down : {false, true}) {
            for (const int step : {1, 2, 7, 26}) {
                SequenceOptions o;
                o.increment = !down;
                o.decrement = down;
                o.incrementBy = o.decrementBy = step;
                QString counter = start;
                sequenceRun(o, counter, {"n"});
                EXPECT_EQ(counter, stepNaively(start, step, down))
                    << start.toStdString() << (down ? " - " : " + ") << step;
                EXPECT_TRUE(isAlphabeticNumericInRange(counter));
            }
        }
    }
}

TEST(AlphabeticSequence, InnerNonLettersDoNotCountForever)
{
    struct Case {
        QString start;
        bool down;
        QString after;
    };
    const std::vector<Case> cases = {
        {"aAaaaaaaaaaa", false, "aaaaaaaaaaaa"},
        {"ab-cdefghijk", false, "abaaaaaaaaaa"},
        {"A0000000000000000000", false, "aaaaaaaaaaaaaaaaaaaa"},
        {"a|aaaaaaaaaa", true, "azzzzzzzzzzz"},
        {QStringLiteral("b\u4E2Dbbbbbbbbbb"), true, "bzzzzzzzzzzz"},
        // Characters above "z" are reset at once, with a carry.
        {"ab" + kEmoji + "cd", false, "acaace"},
    };
    for (const Case& c : cases) {
        SequenceOptions o;
        o.increment = !c.down;
        o.decrement = c.down;
        QString counter = c.start;
        const QStringList names = sequenceRun(o, counter, {"n", "n"});
        EXPECT_EQ(names.value(0), c.start) << c.start.toStdString();
        EXPECT_EQ(counter.size(), c.after.size()) << c.start.toStdString();
        // The second item has the settled value; counting goes on from there.
        EXPECT_EQ(names.value(1), c.after) << c.start.toStdString();
    }
}

TEST(AlphabeticSequence, FailureKeepsTheValueReached)
{
    // A mask of one character outside the BMP cut to one unit: the name is refused.
    FileSystemItem item = named(QStringLiteral("a.txt"));
    QString counter = QStringLiteral("bc");
    QString error;
    EXPECT_FALSE(renameByAlphabetic(item, {.addingMask = kEmoji + "0"}, counter, error));
    EXPECT_EQ(item.newFilename(), QString());
    EXPECT_EQ(counter, QStringLiteral("bc"));
}
