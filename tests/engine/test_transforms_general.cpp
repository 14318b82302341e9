// The twelve operations of the general method.
#include "engine/methods/general/GeneralMethod.h"
#include "TransformTestSupport.h"
#include "TestNames.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Transforms;
using transformtest::named;

namespace {

// Options for one call, with defaults that let a row set just the operation and the fields it
// reads. Positions and occurrences are text, as the method takes them, so rows can also pass
// something that isn't a number.
struct GeneralArgs {
    // As used below: 0 name case, 1 extension case, 2 drop extension, 3 new extension, 4 reverse,
    // 5 remove blanks, 6 swap around a separator, 7 swap at a position, 8 remove after, 9 remove
    // from, 10 mask, 11 Windows characters.
    int op = 0;
    // 0 leaves the name alone, 1 is upper case, 2 lower case and 3 capitalizes.
    int nameCase = 1;
    int extensionCase = 1;
    QString newExtension;
    QString swapSeparator;
    QString swapPosition = QStringLiteral("1");
    QString removeAfter;
    QString removeFrom;
    QString removeAfterOccurrence = QStringLiteral("1");
    QString removeFromOccurrence = QStringLiteral("1");
    QString windowsReplacement;
    QString mask;
};

transformtest::Outcome general(FileSystemItem& item, const GeneralArgs& a)
{
    return transformtest::run(item, [&](FileSystemItem& i, QString& e) {
        // All fields are passed whatever the operation is, so a row also shows that the chosen
        // operation isn't disturbed by the defaults of the others.
        const GeneralOptions o{.generalOptionIndex = a.op,
                               .generalFileNameCase = a.nameCase,
                               .generalExtensionCase = a.extensionCase,
                               .generalChangeExtension = a.newExtension,
                               .generalSwapSeperator = a.swapSeparator,
                               .generalSwapPosition = a.swapPosition,
                               .generalRemoveAfterString = a.removeAfter,
                               .generalRemoveFromString = a.removeFrom,
                               .generalRemoveAfterStringOccurrence = a.removeAfterOccurrence,
                               .generalRemoveFromStringOccurrence = a.removeFromOccurrence,
                               .generalConvertWindowsCompatibleString = a.windowsReplacement,
                               .generalFilenameMask = a.mask};
        return renameByGeneral(i, o, e);
    });
}

GeneralArgs op(int index)
{
    GeneralArgs a;
    a.op = index;
    return a;
}

struct GeneralCase {
    const char* what;
    QString name;
    // The rows use 0 for a file, 1 for a folder and 2 for an alias. A new extension applies to the
    // file alone, while dropping the extension also works on a folder.
    int itemType;
    GeneralArgs args;
    bool ok;
    QString expected;
};

std::vector<GeneralCase> generalCases()
{
    using Case = GeneralCase;
    auto nameCase = [](int c) {
        GeneralArgs a = op(0);
        a.nameCase = c;
        return a;
    };
    auto extCase = [](int c) {
        GeneralArgs a = op(1);
        a.extensionCase = c;
        return a;
    };
    auto newExt = [](const char* e) {
        GeneralArgs a = op(3);
        a.newExtension = QString::fromUtf8(e);
        return a;
    };
    auto swapSep = [](const char* s) {
        GeneralArgs a = op(6);
        a.swapSeparator = QString::fromUtf8(s);
        return a;
    };
    // The character at the position is a pivot that stays between the two halves. For `abcdef` at
    // 3, `c` is the pivot, so the result is `def`, `c`, `ab`. A position past the end or text that
    // isn't a number keeps the name, but a negative number fails.
    auto swapPos = [](const char* p) {
        GeneralArgs a = op(7);
        a.swapPosition = QString::fromUtf8(p);
        return a;
    };
    // The found text itself is kept: after the 2nd hyphen, `a-b-c-d` becomes `a-b-`. Occurrence 0,
    // or more than there are, keeps the name.
    auto after = [](const char* t, const char* n) {
        GeneralArgs a = op(8);
        a.removeAfter = QString::fromUtf8(t);
        a.removeAfterOccurrence = QString::fromUtf8(n);
        return a;
    };
    // Here the found text goes too: from the 2nd hyphen, `a-b-c-d` becomes `a-b`. A match at the
    // very start would leave an empty name, so `-abc` loses just the hyphen and becomes `abc`.
    auto from = [](const char* t, const char* n) {
        GeneralArgs a = op(9);
        a.removeFrom = QString::fromUtf8(t);
        a.removeFromOccurrence = QString::fromUtf8(n);
        return a;
    };
    // The mask sets the length. A shorter name is filled from the mask's front, so `7` under
    // `0000` gives `0007`, and a longer one keeps its last characters, so `123456` gives `3456`.
    // An empty mask changes nothing.
    auto mask = [](const QString& m) {
        GeneralArgs a = op(10);
        a.mask = m;
        return a;
    };
    auto windows = [](const char* r) {
        GeneralArgs a = op(11);
        a.windowsReplacement = QString::fromUtf8(r);
        return a;
    };
    // One character that takes two UTF-16 units. Code that counts or cuts by unit could split it,
    // and the rows using it check that it stays whole.
    const QString emoji = QStringLiteral("\U0001F600");

    // Two rows need the unit count. In `a`, emoji, `bc`, the emoji fills units 2 and 3, so
    // position 3 is inside it and the pivot moves on to `b`, giving `c`, `b`, `a`, emoji. Under
    // the mask `000`, the last three units of `x`, emoji, `yz` start inside the emoji, so the
    // result grows to four units to keep it. Upper case can lengthen a name as well: `straße`
    // becomes `STRASSE`.
    const std::vector<Case> cases = {
        {"capitalize", "my holiday photo.jpg", 0, nameCase(3), true, "My Holiday Photo.jpg"},
        {"capitalize lowers the rest", "mY hOLIDAY.jpg", 0, nameCase(3), true, "My Holiday.jpg"},
        {"capitalize: the first letter, after a bracket", "(draft) notes.txt", 0, nameCase(3), true,
         "(Draft) Notes.txt"},
        {"capitalize: the first letter, after a digit", "3d model.obj", 0, nameCase(3), true, "3D Model.obj"},
        {"case 0 leaves the name", "mY name.JPG", 0, nameCase(0), true, "mY name.JPG"},
        {"upper case, full mapping", "straße.txt", 0, nameCase(1), true, "STRASSE.txt"},
        {"lower case", "ABC.TXT", 0, nameCase(2), true, "abc.TXT"},
        {"folder: only the part before the last dot", "projects.old", 1, nameCase(1), true, "PROJECTS.old"},
        {"extension upper case", "photo.jpg", 0, extCase(1), true, "photo.JPG"},
        {"extension lower case", "photo.JPG", 0, extCase(2), true, "photo.jpg"},
        {"no extension to change", "photo", 0, extCase(1), true, "photo"},
        {"drop the extension", "archive.tar.gz", 0, op(2), true, "archive.tar"},
        {"drop a folder's dotted suffix", "Projects.old", 1, op(2), true, "Projects"},
        {"new extension", "notes.md", 0, newExt("txt"), true, "notes.txt"},
        {"new extension without one", "notes", 0, newExt("txt"), true, "notes.txt"},
        {"empty new extension leaves a dot", "notes.md", 0, newExt(""), true, "notes."},
        {"slash in the new extension", "notes.md", 0, newExt("a/b"), true, "notes.a:b"},
        {"a folder keeps its name", "Projects.old", 1, newExt("txt"), true, "Projects.old"},
        {"an alias keeps its name", "link.md", 2, newExt("txt"), true, "link.md"},
        {"reverse", "abc.txt", 0, op(4), true, "cba.txt"},
        {"reverse keeps characters whole", "a" + emoji + "b", 0, op(4), true, "b" + emoji + "a"},
        {"remove blanks only", "a b  c\td.txt", 0, op(5), true, "abc\td.txt"},
        {"swap around a separator", "Artist - Title.mp3", 0, swapSep(" - "), true, "Title - Artist.mp3"},
        {"swap ignores letter case", "abXcd", 0, swapSep("x"), true, "cdXab"},
        {"swap without the separator", "abc", 0, swapSep("-"), true, "abc"},
        {"swap at a position", "abcdef", 0, swapPos("3"), true, "defcab"},
        {"swap position past the end", "abc", 0, swapPos("4"), true, "abc"},
        {"swap position not a number", "abc", 0, swapPos("x"), true, "abc"},
        {"negative swap position fails", "abc", 0, swapPos("-1"), false, ""},
        {"remove after the 2nd", "a-b-c-d", 0, after("-", "2"), true, "a-b-"},
        {"remove from the 2nd", "a-b-c-d", 0, from("-", "2"), true, "a-b"},
        {"remove after: too few", "a-b", 0, after("-", "5"), true, "a-b"},
        {"remove after: occurrence 0 keeps the name", "a-b", 0, after("-", "0"), true, "a-b"},
        {"remove from the very start", "-abc", 0, from("-", "1"), true, "abc"},
        {"remove is exact", "aXb", 0, from("x", "1"), true, "aXb"},
        {"mask pads", "7.txt", 0, mask("0000"), true, "0007.txt"},
        {"mask keeps the last characters", "123456", 0, mask("0000"), true, "3456"},
        {"empty mask", "7", 0, mask(""), true, "7"},
        {"swap at a two-unit character moves it whole", "a" + emoji + "b", 0, swapPos("2"), true, "b" + emoji + "a"},
        {"swap inside a two-unit character takes the next one", "a" + emoji + "bc", 0, swapPos("3"), true,
         "cba" + emoji},
        {"mask keeps a two-unit character whole", "x" + emoji + "yz", 0, mask("000"), true, emoji + "yz"},
        {"mask prefix keeps its two-unit character whole", "abc", 0, mask(emoji + "00"), true, emoji + "abc"},
        {"Windows characters", "a:b*c", 0, windows("_"), true, "a_b_c"},
        {"all nine Windows characters", "1\\2:3*4?5\"6<7>8|9", 0, windows(""), true, "123456789"},
        {"unknown operation", "abc.txt", 0, op(99), true, "abc.txt"},
    };
    return cases;
}

// No shared setup is needed, as these operations work on names alone, so the plain parameterized
// base is enough.
class GeneralTransformOperation : public ::testing::TestWithParam<GeneralCase> { };

} // namespace

TEST_P(GeneralTransformOperation, Renames)
{
    const GeneralCase& c = GetParam();
    FileSystemItem item = named(c.name, c.itemType);
    const transformtest::Outcome got = general(item, c.args);
    EXPECT_EQ(got.ok, c.ok) << got;
    // The expected name is compared only on success. A failing row must leave the new name empty,
    // as the item had none before, and must give an error text.
    if (c.ok)
        EXPECT_EQ(got.newName, c.expected);
    else
        EXPECT_TRUE(got.newName.isEmpty() && !got.error.isEmpty()) << got;
}

INSTANTIATE_TEST_SUITE_P(, GeneralTransformOperation, ::testing::ValuesIn(generalCases()),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

// Rules can run one after another on the same item, so a method must start from the new name if
// there is one. Starting from the original would give `y.DOC` here instead of `x.TXT`.
TEST(GeneralTransform, ChainedName)
{
    FileSystemItem item = named(QStringLiteral("y.doc"));
    item.setNewFilename(QStringLiteral("x.txt"));
    // The default extension case is 1, so this changes the extension to upper case.
    GeneralArgs a = op(1);
    EXPECT_TRUE(general(item, a).ok);
    EXPECT_EQ(item.newFilename(), QStringLiteral("x.TXT"));
    // A failure keeps what the previous rule made.
    a = op(7);
    // A negative position is the input that makes the swap fail, as in the table above.
    a.swapPosition = QStringLiteral("-3");
    EXPECT_FALSE(general(item, a).ok);
    EXPECT_EQ(item.newFilename(), QStringLiteral("x.TXT"));
}
