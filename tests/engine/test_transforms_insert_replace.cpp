// Insert, delete, replace, remove and remove characters.
#include "engine/methods/insertdelete/InsertDeleteMethod.h"
#include "engine/methods/replaceremove/ReplaceRemoveMethod.h"
#include "TransformTestSupport.h"
#include "TestNames.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

using namespace Transforms;
using transformtest::named;
using transformtest::Outcome;

namespace {

// One character made of two UTF-16 units, written E in the comments below. Positions in these
// tests count units, so `aEb` has length 4 and a position can fall inside E.
const QString kEmoji = QStringLiteral("\U0001F600");
// Sharing the first unit matters for character sets: a removal that compared single units would
// also damage this emoji when asked to remove the other one.
const QString kEmoji2 = QStringLiteral("\U0001F601"); // same high surrogate as kEmoji

// A failed call leaves the item's new name untouched (empty here) and says why.
void expectOutcome(const Outcome& got, bool ok, const QString& name)
{
    // On failure `name` isn't looked at, so callers may pass anything there, such as an empty
    // expected name with `.txt` added.
    EXPECT_EQ(got.ok, ok) << got;
    if (ok)
        EXPECT_EQ(got.newName, name);
    else
        EXPECT_TRUE(got.newName.isEmpty() && !got.error.isEmpty()) << got;
}

// Rows named by their `what`.
struct WhatName {
    // A template lets one functor serve all the row types here, as long as the row has a `what`
    // member. The names it makes must be unique within a suite.
    template <class Row> std::string operator()(const ::testing::TestParamInfo<Row>& info) const
    {
        return zvtest::testName(info.param.what);
    }
};

} // namespace

namespace {

struct InsertCase {
    const char* what;
    QString name;
    QString text;
    int index;
    // Counts from 1 and names a gap, not a character: position p has p - 1 units between it and
    // the side counted from. Length + 1 is therefore valid and means the far end.
    int position;
    // 0 counts from the start of the name and 1 from its end. The extension isn't counted.
    int direction;
    QString beforeText;
    int beforeOccurrence;
    QString afterText;
    int afterOccurrence;
    bool ok;
    QString expected; // "" with ok: no new name at all
};

std::vector<InsertCase> insertCases()
{
    using Case = InsertCase;
    // From the end at 3, two units stay behind the text, so `abcdef` becomes `abcdXYef`.
    // Out-of-range positions, missing occurrences and an empty search text succeed and keep the
    // name, whereas an unknown placement succeeds without setting one. For `aEb`, position 3 is
    // inside E from either side: from the start the text lands after E, and from the end it lands
    // before E. A slash in the search text matches a colon in the name, and an inserted slash
    // becomes a colon, hence `a::b`.
    const std::vector<Case> cases = {
        {"at the beginning", "abc.txt", "X", 0, 1, 0, "", 1, "", 1, true, "Xabc.txt"},
        {"at the end", "abc.txt", "X", 1, 1, 0, "", 1, "", 1, true, "abcX.txt"},
        {"position 1 from the start", "abc.txt", "XY", 2, 1, 0, "", 1, "", 1, true, "XYabc.txt"},
        {"position 1 from the end", "abc.txt", "XY", 2, 1, 1, "", 1, "", 1, true, "abcXY.txt"},
        {"position length + 1 appends", "abc.txt", "XY", 2, 4, 0, "", 1, "", 1, true, "abcXY.txt"},
        {"position 0 changes nothing", "abc.txt", "XY", 2, 0, 0, "", 1, "", 1, true, "abc.txt"},
        {"position length + 2 changes nothing", "abc.txt", "XY", 2, 5, 0, "", 1, "", 1, true, "abc.txt"},
        {"from the end at 3", "abcdef", "XY", 2, 3, 1, "", 1, "", 1, true, "abcdXYef"},
        {"before the 2nd hyphen", "a-b-c", "X", 3, 1, 0, "-", 2, "", 1, true, "a-bX-c"},
        {"before a 3rd hyphen that is not there", "a-b-c", "X", 3, 1, 0, "-", 3, "", 1, true, "a-b-c"},
        {"after the 2nd hyphen", "a-b-c", "X", 4, 1, 0, "", 1, "-", 2, true, "a-b-Xc"},
        {"occurrence 0", "a-b-c", "X", 4, 1, 0, "", 1, "-", 0, true, "a-b-c"},
        {"empty search text", "a-b-c", "X", 3, 1, 0, "", 1, "", 1, true, "a-b-c"},
        {"search is exact", "aBc", "X", 3, 1, 0, "b", 1, "", 1, true, "aBc"},
        {"slash in texts", "a:b", "/", 3, 1, 0, "/", 1, "", 1, true, "a::b"},
        {"unknown position gives no new name", "abc", "X", 7, 1, 0, "", 1, "", 1, true, ""},
        {"inside a character moves past it", "a" + kEmoji + "b", "X", 2, 3, 0, "", 1, "", 1, true, "a" + kEmoji + "Xb"},
        {"inside a character from the end moves before it", "a" + kEmoji + "b", "X", 2, 3, 1, "", 1, "", 1, true,
         "aX" + kEmoji + "b"},
        {"around a character from the end", "a" + kEmoji + "b", "XY", 2, 2, 1, "", 1, "", 1, true,
         "a" + kEmoji + "XYb"},
    };
    return cases;
}

class InsertTransform : public ::testing::TestWithParam<InsertCase> { };

} // namespace

TEST_P(InsertTransform, Positions)
{
    const InsertCase& c = GetParam();
    FileSystemItem item = named(c.name);
    const Outcome got = transformtest::run(item, [&](FileSystemItem& i, QString& e) {
        // Both the before and after fields are passed in each row; the placement index decides
        // which pair is used.
        const InsertDeleteOptions o{.insertText = c.text,
                                    .at = {.insertPosition = c.index,
                                           .characterPosition = c.position,
                                           .direction = c.direction,
                                           .beforeText = c.beforeText,
                                           .beforeOccurrence = c.beforeOccurrence,
                                           .afterText = c.afterText,
                                           .afterOccurrence = c.afterOccurrence}};
        return renameByInsert(i, o, e);
    });
    expectOutcome(got, c.ok, c.expected);
}

INSTANTIATE_TEST_SUITE_P(, InsertTransform, ::testing::ValuesIn(insertCases()), WhatName());

namespace {

struct DeleteCase {
    const char* what;
    QString name;
    bool fromEnd;
    // The first character to delete, counted from 1. From the end the deletion runs towards the
    // start: position 2, count 3 in `abcdef` removes `e`, `d` and `c` and leaves `abf`.
    int position;
    int count;
    bool ok;
    QString expected;
};

std::vector<DeleteCase> deleteCases()
{
    using Case = DeleteCase;
    // Position 0 fails, but a negative position or one past the end succeeds and changes nothing.
    // INT_MAX checks that adding the count to the position doesn't overflow: the deletion stops at
    // the edge of the name and leaves `a`, or `f` from the end. Deleting the whole name is a
    // success with an empty result.
    const std::vector<Case> cases = {
        {"3 from 2", "abcdef.txt", false, 2, 3, true, "aef.txt"},
        {"3 from 2 from the end", "abcdef.txt", true, 2, 3, true, "abf.txt"},
        {"2 from 1 from the end", "abcdef", true, 1, 2, true, "abcd"},
        {"more than there are", "abcdef", false, 4, 10, true, "abc"},
        {"count 0", "abcdef", false, 2, 0, true, "abcdef"},
        {"negative count", "abcdef", false, 2, -3, true, "abcdef"},
        {"position past the end", "abcdef", false, 7, 2, true, "abcdef"},
        {"negative position counts as past the end", "abcdef", false, -2, 2, true, "abcdef"},
        {"everything from 1", "abcdef", false, 1, 6, true, ""},
        {"huge count does not wrap", "abcdef", false, 2, INT_MAX, true, "a"},
        {"huge count from the end", "abcdef", true, 2, INT_MAX, true, "f"},
        {"position 0 is out of range", "abcdef", false, 0, 2, false, ""},
        {"a start inside a character moves past it", "a" + kEmoji + "b", false, 3, 1, true, "a" + kEmoji},
        {"a whole character", "a" + kEmoji + "b", false, 2, 2, true, "ab"},
    };
    return cases;
}

class DeleteTransform : public ::testing::TestWithParam<DeleteCase> { };

} // namespace

TEST_P(DeleteTransform, Ranges)
{
    const DeleteCase& c = GetParam();
    FileSystemItem item = named(c.name);
    const Outcome got = transformtest::run(item, [&](FileSystemItem& i, QString& e) {
        const InsertDeleteOptions o{.deleteFromBackward = c.fromEnd,
                                    .fromCharacterPosition = c.position,
                                    .numberOfCharacters = c.count};
        return renameByDelete(i, o, e);
    });
    expectOutcome(got, c.ok, c.expected);
}

INSTANTIATE_TEST_SUITE_P(, DeleteTransform, ::testing::ValuesIn(deleteCases()), WhatName());

namespace {

using Call = std::function<bool(FileSystemItem&, QString&)>;

// The method call is stored as a function, so deleting, inserting and replacing can share one
// table and one test body.
struct PositionalCase {
    const char* what;
    QString name;
    Call call;
    QString expected;
};

std::vector<PositionalCase> positionalCases()
{
    using Case = PositionalCase;
    const QString party = QStringLiteral("\U0001F389");
    // The returned function runs long after this one has ended, so it must capture its arguments
    // by value.
    const auto del = [](bool fromEnd, int position, int count) -> Call {
        return [=](FileSystemItem& i, QString& e) {
            const InsertDeleteOptions o{.deleteFromBackward = fromEnd,
                                        .fromCharacterPosition = position,
                                        .numberOfCharacters = count};
            return renameByDelete(i, o, e);
        };
    };
    // Direction 0 counts from the start and 1 from the end, so the same position can test both
    // edges of a character.
    const auto insertAt = [](int position, int direction) -> Call {
        return [=](FileSystemItem& i, QString& e) {
            const InsertDeleteOptions o{.insertText = "X",
                                        .at = {.insertPosition = InsertAtPosition,
                                               .characterPosition = position,
                                               .direction = direction}};
            return renameByInsert(i, o, e);
        };
    };
    // Works on the letter `a` with no limit on the count. The flag switches from replacing it with
    // `x` to removing it as a character set, so both paths are tested with the same start.
    const auto replaceFrom = [](int start, int direction, bool removeCharacters) -> Call {
        return [=](FileSystemItem& i, QString& e) {
            const ReplaceRemoveOptions o{.replaceThis = "a",
                                         .replaceWith = removeCharacters ? "" : "x",
                                         .caseSensitive = true,
                                         .removeCharacters = removeCharacters,
                                         .startFromCharacter = start,
                                         .startOnOccurrence = 1,
                                         .occurrenceCount = -1,
                                         .replaceRemovePositionDirection = direction,
                                         .replaceRemoveRemoveType = 0};
            return renameByReplaceRemove(i, o, e);
        };
    };
    // With P for the two-unit character, `abcP` has five units. Deleting one unit from the end
    // would cut P in half, so all of P goes. Starting at position 2 from the end is inside P, so
    // the start moves in front of it and `c` is deleted instead. In `aPaa`, start 3 from the front
    // moves behind P, which leaves the first `a` out of reach.
    const std::vector<Case> cases = {
        {"delete the last character", "abc" + party, del(true, 1, 1), "abc"},
        {"delete the last two characters", "abc" + party, del(true, 1, 3), "ab"},
        {"delete from inside the last character, from the end", "abc" + party, del(true, 2, 1), "ab" + party},
        {"delete the first character", party + "abc", del(false, 1, 1), "abc"},
        {"delete a count that ends inside a character", "a" + party + "b", del(false, 2, 1), "ab"},
        {"delete from inside a character", "a" + party + "bc", del(false, 3, 1), "a" + party + "c"},
        {"insert inside a character", party + party, insertAt(2, 0), party + "X" + party},
        {"insert inside a character from the end", party + party, insertAt(2, 1), party + "X" + party},
        {"insert inside the last character from the end", "a" + party, insertAt(2, 1), "aX" + party},
        {"replace from a start inside a character", "a" + party + "aa", replaceFrom(3, 0, false), "a" + party + "xx"},
        {"replace from a start inside a character, from the end", "aa" + party + "a", replaceFrom(3, 1, false),
         "xx" + party + "a"},
        {"remove characters from a start inside a character", "a" + party + "aa", replaceFrom(3, 0, true), "a" + party},
    };
    return cases;
}

class PositionalTransforms : public ::testing::TestWithParam<PositionalCase> { };

} // namespace

// A position or cut that falls between the two units of a character moves to
// that character's edge in the counting direction; no character is ever split.
TEST_P(PositionalTransforms, APositionInsideATwoUnitCharacterMovesToItsEdge)
{
    const PositionalCase& c = GetParam();
    // The extension added here, and again to the expected name, shows that positions from the end
    // count from the end of the name before the extension.
    FileSystemItem item = named(c.name + ".txt");
    const Outcome got = transformtest::run(item, c.call);
    expectOutcome(got, true, c.expected + ".txt");
}

INSTANTIATE_TEST_SUITE_P(, PositionalTransforms, ::testing::ValuesIn(positionalCases()), WhatName());

namespace {

struct ReplaceCase {
    const char* what;
    QString name;
    QString find;
    QString with;
    bool caseSensitive;
    // Start s holds back the first s - 1 units on the side counted from, and the search sees just
    // the rest. A start equal to the length or past it is treated as the whole name.
    int start;
    int occurrence;
    // -1 means no limit, and 0 replaces nothing.
    int count;
    int direction;
    QString expected;
};

std::vector<ReplaceCase> replaceCases()
{
    using Case = ReplaceCase;
    // For `banana` with start 3, `ba` is held back and both letters in `nana` are replaced, giving
    // `banxnx`. From the end with start 2, the last `b` of `abcab` is held back, which breaks up
    // the second `ab`, so the first one is replaced: `Xcab`. Replaced text isn't searched again,
    // so `aa` with `a` replaced by `aa` gives four letters and ends.
    const std::vector<Case> cases = {
        {"from the 2nd, one", "banana", "a", "x", true, 1, 2, 1, 0, "banxna"},
        {"all", "banana", "a", "x", true, 1, 1, -1, 0, "bxnxnx"},
        {"ignoring case", "banana", "A", "x", false, 1, 1, -1, 0, "bxnxnx"},
        {"exact case finds nothing", "banana", "A", "x", true, 1, 1, -1, 0, "banana"},
        {"from the 2nd, all after it", "banana", "a", "x", true, 1, 2, -1, 0, "banxnx"},
        {"occurrence past the last", "banana", "a", "x", true, 1, 5, 1, 0, "banana"},
        {"count 0 keeps the name", "banana", "a", "x", true, 1, 1, 0, 0, "banana"},
        {"from the end", "abcab", "ab", "X", true, 1, 1, 1, 1, "abcX"},
        {"from the end, start 2 holds the last back", "abcab", "ab", "X", true, 2, 1, 1, 1, "Xcab"},
        {"start 3 holds two back", "banana", "a", "x", true, 3, 1, -1, 0, "banxnx"},
        {"start equal to the length: whole name", "banana", "a", "x", true, 6, 1, -1, 0, "bxnxnx"},
        {"start past the length: whole name", "banana", "a", "x", true, 40, 1, -1, 0, "bxnxnx"},
        {"remove is a replacement by nothing", "banana", "a", "", true, 1, 1, -1, 0, "bnn"},
        {"empty search text", "banana", "", "x", true, 1, 1, -1, 0, "banana"},
        {"slash becomes colon", "a-b", "-", "/", true, 1, 1, -1, 0, "a:b"},
        {"the replacement is not searched again", "aa", "a", "aa", true, 1, 1, -1, 0, "aaaa"},
        {"a whole character", "a" + kEmoji + "b", kEmoji, "-", true, 1, 1, -1, 0, "a-b"},
    };
    return cases;
}

class ReplaceOccurrences : public ::testing::TestWithParam<ReplaceCase> { };

} // namespace

TEST_P(ReplaceOccurrences, OccurrencesStartAndDirection)
{
    const ReplaceCase& c = GetParam();
    FileSystemItem item = named(c.name + ".txt");
    const Outcome got = transformtest::run(item, [&](FileSystemItem& i, QString& e) {
        // With the remove flag off, an empty replacement still deletes matches, but as a whole
        // text and not as a set of characters.
        const ReplaceRemoveOptions o{.replaceThis = c.find,
                                     .replaceWith = c.with,
                                     .caseSensitive = c.caseSensitive,
                                     .removeCharacters = false,
                                     .startFromCharacter = c.start,
                                     .startOnOccurrence = c.occurrence,
                                     .occurrenceCount = c.count,
                                     .replaceRemovePositionDirection = c.direction,
                                     .replaceRemoveRemoveType = 0};
        return renameByReplaceRemove(i, o, e);
    });
    expectOutcome(got, true, c.expected + ".txt");
}

INSTANTIATE_TEST_SUITE_P(, ReplaceOccurrences, ::testing::ValuesIn(replaceCases()), WhatName());

namespace {

struct RemoveCase {
    const char* what;
    QString name;
    QString find;
    bool caseSensitive;
    // 0 removes all characters that occur in `find`, taken as a set. 1 cuts what lies between two
    // occurrences and keeps them, and 2 cuts the occurrences as well.
    int type;
    int occurrence;
    // The distance from the first occurrence of the cut to the last. In `a-b-c-d`, occurrence 1
    // with count 2 cuts from the 1st hyphen to the 3rd, leaving `a--d` for type 1. Type 0 isn't
    // limited by it: `axbyczd` loses all three letters with count 1.
    int count;
    int direction;
    int start;
    bool ok;
    QString expected;
};

std::vector<RemoveCase> removeCases()
{
    using Case = RemoveCase;
    // If the closing occurrence doesn't exist, the cut runs to the end of the name, also for
    // INT_MAX, where adding it to the occurrence number must not overflow. Count 0 makes both ends
    // the same occurrence: type 2 then removes just that one, and type 1 has nothing between and
    // fails. Occurrence 0 and negative counts fail, but a negative occurrence succeeds and keeps
    // the name. From the end, occurrence 1 is the last hyphen and the cut goes towards the start,
    // so `a-b-c-d` loses `c`.
    const std::vector<Case> cases = {
        {"set xyz", "axbyczd", "xyz", true, 0, 1, 1, 0, 1, true, "abcd"},
        {"set ignoring case", "aXxb", "x", false, 0, 1, 1, 0, 1, true, "ab"},
        {"set exact case", "aXxb", "x", true, 0, 1, 1, 0, 1, true, "aXb"},
        {"set with a character outside the BMP", "a" + kEmoji + "b" + kEmoji2, kEmoji, true, 0, 1, 1, 0, 1, true,
         "ab" + kEmoji2},
        {"set after the start character", "xaxbx", "x", true, 0, 1, 1, 0, 3, true, "xab"},
        {"type 1 keeps both", "a-b-c", "-", true, 1, 1, 1, 0, 1, true, "a--c"},
        {"type 2 removes both", "a-b-c", "-", true, 2, 1, 1, 0, 1, true, "ac"},
        {"type 1, no second occurrence", "a-b", "-", true, 1, 1, 1, 0, 1, true, "a-"},
        {"type 2, no second occurrence", "a-b", "-", true, 2, 1, 1, 0, 1, true, "a"},
        {"type 1, count 2", "a-b-c-d", "-", true, 1, 1, 2, 0, 1, true, "a--d"},
        {"type 1 from the end", "a-b-c-d", "-", true, 1, 1, 1, 1, 1, true, "a-b--d"},
        {"type 2 from the end", "a-b-c-d", "-", true, 2, 1, 1, 1, 1, true, "a-bd"},
        {"type 1 ignoring case", "aXbxc", "x", false, 1, 1, 1, 0, 1, true, "aXxc"},
        {"no occurrence", "abc", "-", true, 1, 1, 1, 0, 1, true, "abc"},
        {"occurrence past the last", "a-b", "-", true, 1, 3, 1, 0, 1, true, "a-b"},
        {"negative occurrence", "a-b", "-", true, 1, -1, 1, 0, 1, true, "a-b"},
        {"huge count removes to the end", "a-b-c", "-", true, 1, 1, INT_MAX, 0, 1, true, "a-"},
        {"occurrence 0 fails", "a-b", "-", true, 1, 0, 1, 0, 1, false, ""},
        {"count 0 between the occurrences fails", "a-b-c", "-", true, 1, 1, 0, 0, 1, false, ""},
        {"type 2, count 0 cuts occurrence o alone", "a-b-c", "-", true, 2, 1, 0, 0, 1, true, "ab-c"},
        {"type 2, count 0 at the 2nd", "a-b-c", "-", true, 2, 2, 0, 0, 1, true, "a-bc"},
        {"type 2, count 0, a longer search text", "aXYbXYc", "xy", false, 2, 2, 0, 0, 1, true, "aXYbc"},
        {"type 2, count 0 from the end", "a-b-c", "-", true, 2, 1, 0, 1, 1, true, "a-bc"},
        {"type 2, count 0 after the start character", "-a-b", "-", true, 2, 1, 0, 0, 2, true, "-ab"},
        {"negative count fails", "a-b-c", "-", true, 2, 2, -1, 0, 1, false, ""},
        {"negative count on type 1 fails", "a-b-c", "-", true, 1, 2, -1, 0, 1, false, ""},
    };
    return cases;
}

class RemoveCharactersTransform : public ::testing::TestWithParam<RemoveCase> { };

} // namespace

TEST_P(RemoveCharactersTransform, SetsAndCuts)
{
    const RemoveCase& c = GetParam();
    FileSystemItem item = named(c.name + ".txt");
    const Outcome got = transformtest::run(item, [&](FileSystemItem& i, QString& e) {
        // The replacement is left empty because removal doesn't insert anything.
        const ReplaceRemoveOptions o{.replaceThis = c.find,
                                     .replaceWith = QString(),
                                     .caseSensitive = c.caseSensitive,
                                     .removeCharacters = true,
                                     .startFromCharacter = c.start,
                                     .startOnOccurrence = c.occurrence,
                                     .occurrenceCount = c.count,
                                     .replaceRemovePositionDirection = c.direction,
                                     .replaceRemoveRemoveType = c.type};
        return renameByReplaceRemove(i, o, e);
    });
    // Failing rows pass `.txt` as the name here, which has no effect because a failure is checked
    // for an empty new name.
    expectOutcome(got, c.ok, c.expected + ".txt");
}

INSTANTIATE_TEST_SUITE_P(, RemoveCharactersTransform, ::testing::ValuesIn(removeCases()), WhatName());

namespace {

struct FindCase {
    QString text;
    QString find;
    int occurrence;
    bool caseSensitive;
    // The result counts from 1, so 0 is free to mean "not found". It also answers occurrence 0, an
    // empty text and an empty search text.
    int expected;
};

class ReplaceFindLocation : public ::testing::TestWithParam<FindCase> { };

} // namespace

TEST_P(ReplaceFindLocation, FindsTheOccurrence)
{
    const FindCase& c = GetParam();
    // Matches don't overlap. In `aaa` the first `aa` takes units 1 and 2, leaving one letter, so a
    // second occurrence isn't found and the result is 0.
    EXPECT_EQ(findLocationInString(c.text, c.find, c.occurrence, c.caseSensitive), c.expected);
}

INSTANTIATE_TEST_SUITE_P(, ReplaceFindLocation,
                         ::testing::ValuesIn(std::vector<FindCase>{
                             {"banana", "a", 1, true, 2},
                             {"banana", "a", 2, true, 4},
                             {"banana", "a", 3, true, 6},
                             {"banana", "a", 4, true, 0},
                             {"banana", "a", 0, true, 0},
                             {"banana", "A", 2, false, 4},
                             {"aaa", "aa", 2, true, 0},
                             {"", "a", 1, true, 0},
                             {"abc", "", 1, true, 0},
                         }),
                         [](const auto& info) {
                             // These rows have no `what`, so the name is put together from the
                             // inputs. Empty strings get a word of their own, since they would
                             // leave a gap in the name, and the case flag adds a suffix.
                             const FindCase& c = info.param;
                             return zvtest::testName(
                                 QStringLiteral("%1 %2 in %3%4")
                                     .arg(c.find.isEmpty() ? QStringLiteral("nothing") : c.find)
                                     .arg(c.occurrence)
                                     .arg(c.text.isEmpty() ? QStringLiteral("empty") : c.text)
                                     .arg(c.caseSensitive ? QString() : QStringLiteral(" any case")));
                         });

TEST(ReplaceTransform, ChainedNameAndFailureKeepThePreviousName)
{
    // The two names differ in stem and extension, so the result shows which one the method started
    // from.
    FileSystemItem item = named(QStringLiteral("y.doc"));
    item.setNewFilename(QStringLiteral("a-b-c.txt"));
    QString error;
    // Fields left out keep the defaults of the options type. Count -1 replaces both hyphens in one
    // call.
    const ReplaceRemoveOptions everyDash{.replaceThis = "-",
                                         .replaceWith = "+",
                                         .caseSensitive = true,
                                         .startOnOccurrence = 1,
                                         .occurrenceCount = -1};
    EXPECT_TRUE(renameByReplaceRemove(item, everyDash, error));
    EXPECT_EQ(item.newFilename(), QStringLiteral("a+b+c.txt"));
    // A failing cut leaves the name the previous rule made.
    const ReplaceRemoveOptions cutFromOccurrence0{.replaceThis = "+",
                                                  .replaceWith = "",
                                                  .caseSensitive = true,
                                                  .removeCharacters = true,
                                                  .startOnOccurrence = 0,
                                                  .occurrenceCount = 1,
                                                  .replaceRemoveRemoveType = 1};
    EXPECT_FALSE(renameByReplaceRemove(item, cutFromOccurrence0, error));
    EXPECT_EQ(item.newFilename(), QStringLiteral("a+b+c.txt"));
    EXPECT_FALSE(error.isEmpty());
}
