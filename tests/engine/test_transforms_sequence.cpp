// The shared transform frame and the numeric and alphabetic sequences.
#include "TestNames.h"
#include "TransformTestSupport.h"
#include "engine/methods/sequence/SequenceMethod.h"
#include "engine/preview/TransformFrame.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <tuple>
#include <type_traits>
#include <vector>

using namespace Transforms;
using transformtest::named;

namespace {

// Its left(1) and right(1) are one surrogate unit each, which the tests below use as half a
// character; its size() is 2, so one emoji takes two places in any cut counted in units.
const QString kEmoji = QStringLiteral("\U0001F600"); // a character outside the BMP (two UTF-16 units)

// Runs a sequence over the names, as a pass does: one counter carried across
// items (a number for the numeric sequence, letters for the alphabetic one).
template <typename Counter>
QStringList sequenceRun(const SequenceOptions& o, Counter& counter, const QStringList& names)
{
    QStringList out;
    for (const QString& name : names) {
        // Each name gets a fresh item with no earlier new name, so the counter is the only thing
        // that links one result to the next.
        FileSystemItem item = named(name);
        QString error;
        bool ok = false;
        // The type of the counter alone picks the method: exactly int64_t runs the numeric
        // sequence, and a QString runs the alphabetic one.
        if constexpr (std::is_same_v<Counter, int64_t>)
            ok = renameByNumeric(item, o, counter, error);
        else
            ok = renameByAlphabetic(item, o, counter, error);
        // A failed item leaves a marker in its place and the run goes on, so the list keeps one
        // entry per name and the comparison shows which item failed. The error text itself is
        // dropped.
        out << (ok ? item.newFilename() : QStringLiteral("ERROR"));
    }
    return out;
}

// Options for a counter placed after the name with "-" between them. With the mask "00" and the
// counter at 8, the name "x" becomes "x-08".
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
    // The limit turns a walk that does not settle into a failed comparison instead of a hanging
    // test. The range check comes after the step, so even a start value already in range moves
    // once: "b" down by 1 gives "a".
    for (int64_t guard = 0; guard < 5'000'000; ++guard) {
        if (decrement) {
            // Going below "a" gives an empty value, and an empty value counts as in range, so the
            // loop would stop on it. The swapped-in "a" plus a NUL is out of range and forces
            // another step, where the leading "a" is used up by the borrow. That is how a downward
            // run goes from "a" on to "z".
            v = previousAlphabeticNumber(v, step);
            if (v.isEmpty())
                v = QStringLiteral("a") + QChar(u'\0');
        } else {
            v = nextAlphabeticNumber(v, step);
        }
        if (isAlphabeticNumericInRange(v))
            return v;
    }
    // The angle brackets are not letters, so this text cannot equal a settled value.
    return QStringLiteral("<no end>");
}

} // namespace

namespace {

// One item whose own name comes from path and whose chained name, the result of an earlier
// transform, is newName; base and extension are the parts the next transform should start from.
struct OldNameCase {
    const char* what;
    QString path;
    QString newName;
    QString base;
    QString extension;
};

// The parameterized suites here hold no state of their own. The empty class gives TEST_P and the
// instantiation a common suite name.
class TransformFrameOldName : public ::testing::TestWithParam<OldNameCase> { };

} // namespace

TEST_P(TransformFrameOldName, OldNameComesFromTheChainedNewNameFirst)
{
    const OldNameCase& c = GetParam();
    FileSystemItem item = transformtest::itemAt(c.path);
    item.setNewFilename(c.newName);
    const TransformFrame::OldName old = TransformFrame::oldName(item);
    EXPECT_EQ(old.base, c.base);
    EXPECT_EQ(old.extension, c.extension);
}

// The texts become test names, and GoogleTest wants those unique within a suite, so two rows must
// not share a text. "a.b.c" shows the split at the last dot: base "a.b", extension "c". The
// "a/b.txt" row shows that a slash in a chained name is read as ":".
INSTANTIATE_TEST_SUITE_P(, TransformFrameOldName,
                         ::testing::ValuesIn(std::vector<OldNameCase>{
                             {"own name", "/f/y.doc", "", "y", "doc"},
                             {"chained name wins", "/f/y.doc", "x.txt", "x", "txt"},
                             {"chained name without dot", "/f/y.doc", "plain", "plain", ""},
                             {"chained name split at its last dot", "/f/y.doc", "a.b.c", "a.b", "c"},
                             {"a leading dot is no extension", "/f/y.doc", ".hidden", ".hidden", ""},
                             {"chained name in file-system form", "/f/y.doc", "a/b.txt", "a:b", "txt"},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

TEST(TransformFrame, StoreChecksTheNameAndFailureLeavesThePreviousName)
{
    FileSystemItem item = named(QStringLiteral("a.txt"));
    item.setNewFilename(QStringLiteral("before.txt"));
    QString error;
    // A cut inside a character is refused; the previous new name stays.
    EXPECT_FALSE(
        TransformFrame::run(error, [&] { TransformFrame::store(item, kEmoji.left(1), QStringLiteral("txt")); }));
    // The half character is rejected before the item is touched, so the name set above survives. A
    // caller can therefore report the error and still hold a usable earlier result.
    EXPECT_EQ(item.newFilename(), QStringLiteral("before.txt"));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Unable to generate the new file name: "))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("inside a character"))) << error.toStdString();

    // A path separator never reaches a new name.
    error.clear();
    // The text left by the refused store has to be cleared first, because run takes a text already
    // in error as a failure. store joins base and extension with a dot and turns "/" into ":".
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
    // The reason must go into the message in the last substitution. A later arg() call would
    // replace its "%1", and a printf-style format would act on "%s" and "%n".
    TransformFrame::run(error, [] { TransformFrame::fail(QStringLiteral("%1 %s %n %@")); });
    EXPECT_EQ(error, QStringLiteral("Unable to generate the new file name: %1 %s %n %@"));
    // Exceptions other than a transform failure are caught at the boundary too.
    error.clear();
    EXPECT_FALSE(TransformFrame::run(error, [] { throw std::runtime_error("boom"); }));
    EXPECT_TRUE(error.endsWith(QStringLiteral("boom")));
    error.clear();
    // An int carries no message to pass on, so the check asks only for some text, while the
    // runtime_error above must show its own.
    EXPECT_FALSE(TransformFrame::run(error, [] { throw 42; }));
    EXPECT_FALSE(error.isEmpty());
}

namespace {

// A text and whether it holds a surrogate unit without its partner, that is, a high unit not
// followed by a low one or a low unit not preceded by a high one.
struct SurrogateCase {
    const char* what;
    QString text;
    bool lone;
};

class TransformFrameLoneSurrogates : public ::testing::TestWithParam<SurrogateCase> { };

} // namespace

TEST_P(TransformFrameLoneSurrogates, LoneSurrogates)
{
    const SurrogateCase& c = GetParam();
    // The size is printed on failure because half a character may not be readable in the output;
    // it counts UTF-16 units, so a lone half gives 1.
    EXPECT_EQ(TransformFrame::hasLoneSurrogate(c.text), c.lone) << c.text.size();
}

// Counting high and low units is not enough to pass: "low before high" has one of each and is
// still broken. The two whole pairs check the opposite, that a low unit followed by the next
// pair's high unit is accepted.
INSTANTIATE_TEST_SUITE_P(, TransformFrameLoneSurrogates,
                         ::testing::ValuesIn(std::vector<SurrogateCase>{
                             {"empty", "", false},
                             {"letters", "abc", false},
                             {"a whole pair between letters", "a" + kEmoji + "b", false},
                             {"two whole pairs", kEmoji + kEmoji, false},
                             {"a high unit alone", kEmoji.left(1), true},
                             {"a low unit alone", kEmoji.right(1), true},
                             {"a high unit between letters", "a" + kEmoji.left(1) + "b", true},
                             {"low before high", kEmoji.right(1) + kEmoji.left(1), true},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

namespace {

// One run over several names. counterAfter is the value the next item would get, one step beyond
// the last one used: starting at 8, three items show 08, 09 and 10 and leave 11.
struct NumericRunCase {
    const char* what;
    SequenceOptions options;
    int64_t start;
    QStringList names;
    QStringList expected;
    int64_t counterAfter;
};

std::vector<NumericRunCase> numericRunCases()
{
    using Case = NumericRunCase;
    // Counting up is on by default, so a run that only counts down has to switch it off; with both
    // flags set, counting down wins, as the "both" options check.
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
    // Adding this step to a counter near the top would overflow int64_t, which is undefined for
    // signed numbers, so the counter has to stop at the maximum instead.
    SequenceOptions huge;
    huge.incrementBy = std::numeric_limits<int64_t>::max();
    SequenceOptions hugeDown = down;
    hugeDown.decrementBy = std::numeric_limits<int64_t>::max();

    // The counter replaces the end of the mask, counted in UTF-16 units. An emoji plus "00" is 4
    // units: 99 leaves the first 2, the whole emoji, but 100 leaves 1, half of it, so the cut
    // moves behind the emoji. A number longer than the mask loses its last digits in the name
    // only: 123 shows as "12" while the counter goes on to 124.
    const std::vector<Case> cases = {
        {"mask pads, suffix with separator", suffixDash("00"), 8, {"x", "x", "x"}, {"x-08", "x-09", "x-10"}, 11},
        {"mask keeps the first digits", suffixDash("00"), 123, {"x"}, {"x-12"}, 124},
        {"mask characters pad", suffixDash("ab9"), 7, {"x"}, {"x-ab7"}, 8},
        // A cut inside a two-unit character moves past it, so that every item gets its name.
        {"mask cut past a leading emoji",
         suffixDash(kEmoji + "00"),
         99,
         {"x", "x"},
         {"x-" + kEmoji + "99", "x-" + kEmoji + "100"},
         101},
        {"mask cut past a trailing emoji",
         suffixDash("0" + kEmoji),
         9,
         {"x", "x"},
         {"x-0" + kEmoji + "9", "x-010"},
         11},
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
    return cases;
}

class NumericSequenceRun : public ::testing::TestWithParam<NumericRunCase> { };

} // namespace

TEST_P(NumericSequenceRun, RunsOverSeveralItems)
{
    const NumericRunCase& c = GetParam();
    // A copy, because the run moves the counter through a reference. Names and final counter are
    // both checked, since a wrong last step would not show in the names.
    int64_t counter = c.start;
    EXPECT_EQ(sequenceRun(c.options, counter, c.names), c.expected);
    EXPECT_EQ(counter, c.counterAfter);
}

INSTANTIATE_TEST_SUITE_P(, NumericSequenceRun, ::testing::ValuesIn(numericRunCases()),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

// The counter is added to the chained name "x.txt", not to the file's own "y.doc", so both base
// and extension come from the earlier result.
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
    // A separator of half a character makes a name that cannot be stored.
    FileSystemItem item = named(QStringLiteral("a.txt"));
    // The item starts with a new name so that the test can tell "left alone" from "cleared".
    item.setNewFilename(QStringLiteral("kept.txt"));
    int64_t counter = 77;
    QString error;
    EXPECT_FALSE(
        renameByNumeric(item, {.subffix = true, .seperator = true, .seperatorString = kEmoji.left(1)}, counter, error));
    // The counter may move only once the name is stored; otherwise a failed item would leave a gap
    // in the numbering.
    EXPECT_EQ(counter, 77);
    EXPECT_EQ(item.newFilename(), QStringLiteral("kept.txt"));
    EXPECT_FALSE(error.isEmpty());
}

namespace {

// One bare step of the letter arithmetic, without the settling that a run adds. step is positive
// in both directions, and down chooses the direction.
struct LetterStepCase {
    QString value;
    int step;
    bool down;
    QString expected;
};

class AlphabeticSequenceStep : public ::testing::TestWithParam<LetterStepCase> { };

} // namespace

TEST_P(AlphabeticSequenceStep, LetterArithmetic)
{
    const LetterStepCase& c = GetParam();
    const QString got = c.down ? previousAlphabeticNumber(c.value, c.step) : nextAlphabeticNumber(c.value, c.step);
    EXPECT_EQ(got, c.expected);
}

// When the last letter passes "z" it restarts at the letter numbered by the step, not at the
// remainder, and one is carried. So "y" and "z" plus 2 both give "ab", and "x" plus 26 gives "az".
// Downwards it restarts the same way from "z": "ab" minus 3 gives "x", the third letter from the
// end, and the borrow uses up the leading "a".
INSTANTIATE_TEST_SUITE_P(, AlphabeticSequenceStep,
                         ::testing::ValuesIn(std::vector<LetterStepCase>{
                             {"z", 1, false, "aa"},
                             {"az", 1, false, "ba"},
                             {"zz", 1, false, "aaa"},
                             {"a", 2, false, "c"},
                             {"y", 2, false, "ab"},
                             {"z", 2, false, "ab"},
                             {"x", 26, false, "az"},
                             {"abc", 1, false, "abd"},
                             {"b", 1, true, "a"},
                             {"ba", 1, true, "az"},
                             {"aa", 1, true, "z"},
                             {"aaa", 1, true, "zz"},
                             {"a", 1, true, ""},
                             {"ab", 3, true, "x"},
                             {"", 1, true, ""},
                         }),
                         [](const auto& info) {
                             // Value, direction and step together keep the names apart, as "z" and
                             // others occur in several rows. An empty value is spelled out, so its
                             // name still says what was stepped.
                             const LetterStepCase& c = info.param;
                             return zvtest::testName(QStringLiteral("%1 %2 %3")
                                                         .arg(c.value.isEmpty() ? QStringLiteral("empty") : c.value,
                                                              c.down ? QStringLiteral("minus") : QStringLiteral("plus"))
                                                         .arg(c.step));
                         });

TEST(AlphabeticSequence, LettersOnlyAreInRange)
{
    // An empty value has no character outside a-z and passes, so code that loops until a value is
    // in range must handle empty results itself.
    EXPECT_TRUE(isAlphabeticNumericInRange(QString()));
    EXPECT_TRUE(isAlphabeticNumericInRange(QStringLiteral("az")));
    EXPECT_FALSE(isAlphabeticNumericInRange(QStringLiteral("aZ")));
    // "{" directly follows "z" in ASCII, so this checks the upper edge of the range.
    EXPECT_FALSE(isAlphabeticNumericInRange(QStringLiteral("a{")));
}

namespace {

// The alphabetic counterpart of the numeric run. start may hold characters that are not letters:
// the first item can show them, and the counter settles on letters when it moves on, unless
// neither step flag is set.
struct AlphabeticRunCase {
    const char* what;
    SequenceOptions options;
    QString start;
    QStringList names;
    QStringList expected;
    QString counterAfter;
};

std::vector<AlphabeticRunCase> alphabeticRunCases()
{
    using Case = AlphabeticRunCase;
    SequenceOptions by2;
    by2.incrementBy = 2;
    SequenceOptions down;
    down.increment = false;
    down.decrement = true;
    SequenceOptions mask;
    mask.addingMask = QStringLiteral("00");
    SequenceOptions mask3;
    mask3.addingMask = QStringLiteral("000");
    SequenceOptions emojiMask;
    emojiMask.addingMask = "0" + kEmoji;
    // One letter position has 26 values, so larger steps are limited to 26: "a" goes to "az" and
    // then "bz", the same as with a step of 26.
    SequenceOptions by30;
    by30.incrementBy = 30;
    SequenceOptions down26 = down;
    down26.decrementBy = 26;
    SequenceOptions around;
    around.prefix = around.subffix = around.seperator = true;
    around.seperatorString = QStringLiteral("_");
    SequenceOptions none;
    none.increment = false;

    // Unlike in the numeric run, a mask shorter than the value cuts the counter itself. "abc"
    // under "00" becomes "ab" and goes on to "ac" and "ad"; cutting only the shown text would give
    // "ab" again for "abd". Padding stays out of the counter: "00b" is followed by "c".
    const std::vector<Case> cases = {
        {"z by 1", SequenceOptions{}, "z", {"n", "n", "n"}, {"z", "aa", "ab"}, "ac"},
        {"y by 2", by2, "y", {"n", "n", "n"}, {"y", "ab", "ad"}, "af"},
        {"down from b wraps to z", down, "b", {"n", "n", "n", "n"}, {"b", "a", "z", "y"}, "x"},
        {"a - 26 gives a", down26, "a", {"n", "n"}, {"a", "a"}, "a"},
        {"mask cuts the start value", mask, "abc", {"n", "n"}, {"ab", "ac"}, "ad"},
        {"mask pads", mask3, "b", {"n"}, {"00b"}, "c"},
        {"mask cut past an emoji pads", emojiMask, "b", {"n", "n"}, {"0" + kEmoji + "b", "0" + kEmoji + "c"}, "d"},
        // The next value settles on letters, as any value with a non-letter does.
        {"start value cut past an emoji", mask, "a" + kEmoji + "b", {"n"}, {"a" + kEmoji}, "baa"},
        {"step 30 counts by 26", by30, "a", {"n", "n"}, {"a", "az"}, "bz"},
        {"prefix and suffix", around, "a", {"n.txt"}, {"a_n_a.txt"}, "b"},
        {"empty start is a", SequenceOptions{}, "", {"n"}, {"a"}, "b"},
        {"upper-case A counts up to a", SequenceOptions{}, "A", {"n", "n"}, {"A", "a"}, "b"},
        {"neither flag keeps any value", none, "A1", {"n", "n"}, {"A1", "A1"}, "A1"},
    };
    return cases;
}

class AlphabeticSequenceRun : public ::testing::TestWithParam<AlphabeticRunCase> { };

} // namespace

TEST_P(AlphabeticSequenceRun, RunsOverSeveralItems)
{
    const AlphabeticRunCase& c = GetParam();
    QString counter = c.start;
    EXPECT_EQ(sequenceRun(c.options, counter, c.names), c.expected);
    EXPECT_EQ(counter, c.counterAfter);
}

INSTANTIATE_TEST_SUITE_P(, AlphabeticSequenceRun, ::testing::ValuesIn(alphabeticRunCases()),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

namespace {

// Each value has at least one character outside a-z, placed first, last or inside, including the
// direct neighbours "`" and "{". Test names use a value's index here, so a value listed twice
// would give two tests the same name.
QStringList outOfRangeStarts()
{
    return {"A",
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
}

// A start value, counting down, and the step.
using OutOfRangeRow = std::tuple<QString, bool, int>;

class AlphabeticSequenceOutOfRange : public ::testing::TestWithParam<OutOfRangeRow> { };

} // namespace

// A value with characters outside a-z is stepped on until it is in range. The
// result must be the one step-by-step counting reaches, without counting for
// hours when an inner character only moves on carries.
TEST_P(AlphabeticSequenceOutOfRange, OutOfRangeValuesSettleLikeCountingOneByOne)
{
    const auto& [start, down, step] = GetParam();
    SequenceOptions o;
    // Exactly one direction is on, and both step fields get the same value, so the step applies
    // whichever way the run goes.
    o.increment = !down;
    o.decrement = down;
    o.incrementBy = o.decrementBy = step;
    QString counter = start;
    // One item is enough: it takes the start value, and moving on afterwards does the settling
    // that is compared with the slow count below.
    sequenceRun(o, counter, {"n"});
    EXPECT_EQ(counter, stepNaively(start, step, down));
    EXPECT_TRUE(isAlphabeticNumericInRange(counter));
}

// Starts that clean to the same letters keep apart by their place in the list.
INSTANTIATE_TEST_SUITE_P(
    , AlphabeticSequenceOutOfRange,
    ::testing::Combine(::testing::ValuesIn(outOfRangeStarts()), ::testing::Bool(), ::testing::Values(1, 2, 7, 26)),
    [](const ::testing::TestParamInfo<OutOfRangeRow>& info) {
        // A structured binding would put commas outside parentheses, and the macro would take them
        // as separators between its own arguments.
        const QString& start = std::get<0>(info.param);
        const bool down = std::get<1>(info.param);
        const int step = std::get<2>(info.param);
        return zvtest::numberedTestName(size_t(outOfRangeStarts().indexOf(start)),
                                        QStringLiteral("%1 %2 %3")
                                            .arg(start, down ? QStringLiteral("minus") : QStringLiteral("plus"))
                                            .arg(step)
                                            .toStdString());
    });

namespace {

// A start value with a non-letter ahead of many other characters, and the value the second item
// should get. These are too long to check with stepNaively, so the results are written out.
struct InnerNonLetterCase {
    QString start;
    bool down;
    QString after;
};

class AlphabeticSequenceInnerNonLetters : public ::testing::TestWithParam<InnerNonLetterCase> { };

} // namespace

TEST_P(AlphabeticSequenceInnerNonLetters, InnerNonLettersDoNotCountForever)
{
    const InnerNonLetterCase& c = GetParam();
    SequenceOptions o;
    o.increment = !c.down;
    o.decrement = c.down;
    QString counter = c.start;
    const QStringList names = sequenceRun(o, counter, {"n", "n"});
    // Settling happens when the counter moves on, not before its first use, so the first item
    // shows the start value as given.
    EXPECT_EQ(names.value(0), c.start);
    // The counter is one step beyond the second item here, so only its length is compared:
    // settling must not add or drop a position.
    EXPECT_EQ(counter.size(), c.after.size());
    // The second item has the settled value; counting goes on from there.
    EXPECT_EQ(names.value(1), c.after);
}

// In "ab-cdefghijk" the "-" changes only when the nine letters behind it carry, about 5.4 trillion
// single steps per carry. Settling jumps to the result: "-" has become "a" and, just after that
// carry, the tail is all "a". Downwards a borrow leaves the tail at "z", hence "azzz...". The
// emoji is two units above "z", so both reset to "a" and carry on into "b", giving "acaace".
INSTANTIATE_TEST_SUITE_P(, AlphabeticSequenceInnerNonLetters,
                         ::testing::ValuesIn(std::vector<InnerNonLetterCase>{
                             {"aAaaaaaaaaaa", false, "aaaaaaaaaaaa"},
                             {"ab-cdefghijk", false, "abaaaaaaaaaa"},
                             {"A0000000000000000000", false, "aaaaaaaaaaaaaaaaaaaa"},
                             {"a|aaaaaaaaaa", true, "azzzzzzzzzzz"},
                             {QStringLiteral("b\u4E2Dbbbbbbbbbb"), true, "bzzzzzzzzzzz"},
                             // Characters above "z" are reset at once, with a carry.
                             {"ab" + kEmoji + "cd", false, "acaace"},
                         }),
                         [](const auto& info) {
                             return zvtest::numberedTestName(info.index,
                                                             (info.param.start
                                                              + (info.param.down ? QStringLiteral(" down")
                                                                                 : QStringLiteral(" up")))
                                                                 .toStdString());
                         });

TEST(AlphabeticSequence, FailureKeepsTheValueReached)
{
    // A separator of half a character makes a name that cannot be stored.
    FileSystemItem item = named(QStringLiteral("a.txt"));
    // The start is already in range, so an unchanged "bc" afterwards means that the failed item
    // did not use up a step.
    QString counter = QStringLiteral("bc");
    QString error;
    EXPECT_FALSE(renameByAlphabetic(item, {.subffix = true, .seperator = true, .seperatorString = kEmoji.left(1)},
                                    counter, error));
    // The item had no new name before, and the refused store must not leave a partial one behind.
    EXPECT_EQ(item.newFilename(), QString());
    EXPECT_EQ(counter, QStringLiteral("bc"));
}
