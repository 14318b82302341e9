// Names of the folders that hold an item, placed into its name.
#include "engine/methods/pathcomponents/PathComponentsMethod.h"
#include "TransformTestSupport.h"
#include "TestNames.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Transforms;

namespace {

// A row holds the item's path, the options for one rename and the exact name expected from it.
// Rows travel from pathCases() through ValuesIn to the TEST_P body, which copies them into
// PathComponentsOptions, calls renameByPathComponents through transformtest::run and compares the
// outcome. The text in what becomes the test's name, so it must differ from row to row.
struct PathCase {
    const char* what;
    QString path;
    int levels;
    int index;
    int position;
    int direction;
    QString beforeText;
    QString afterText;
    QString separator;
    QString prefix;
    QString suffix;
    QString expected; // "" means no new name
};

std::vector<PathCase> pathCases()
{
    using Case = PathCase;
    const QString photo = QStringLiteral("/Users/ann/Photos/2010/img.jpg");
    // The index picks the place: 0 the beginning, 1 the end of the base name, 2 a character
    // position, 3 before a text, 4 after a text. Levels count from the innermost folder outwards
    // but are joined in path order, so 2 gives Photos-2010. Positions start at 1: position 2 in
    // img puts 2010 before the m, and position 1 counted from the end puts it after the g.
    const std::vector<Case> cases = {
        {"two folders at the beginning", photo, 2, 0, 1, 0, "", "", "-", "", "", "Photos-2010img.jpg"},
        {"more folders than there are", photo, 9, 0, 1, 0, "", "", "-", "", "", "Users-ann-Photos-2010img.jpg"},
        {"negative means all", photo, -1, 0, 1, 0, "", "", "-", "", "", "Users-ann-Photos-2010img.jpg"},
        {"none: prefix and suffix only", photo, 0, 0, 1, 0, "", "", "-", "[", "]", "[]img.jpg"},
        {"one folder, prefix and suffix", photo, 1, 1, 1, 0, "", "", "-", "_(", ")", "img_(2010).jpg"},
        {"at a position", photo, 1, 2, 2, 0, "", "", "-", "", "", "i2010mg.jpg"},
        {"at a position from the end", photo, 1, 2, 1, 1, "", "", "-", "", "", "img2010.jpg"},
        {"before a text", photo, 1, 3, 1, 0, "g", "", "-", "", "", "im2010g.jpg"},
        {"after a text", photo, 1, 4, 1, 0, "", "m", "-", "", "", "im2010g.jpg"},
        {"after a missing text", photo, 1, 4, 1, 0, "", "q", "-", "", "", "img.jpg"},
        {"slash in the separator", photo, 2, 0, 1, 0, "", "", "/", "", "", "Photos:2010img.jpg"},
        {"root folder has no folder names", "/img.jpg", 5, 0, 1, 0, "", "", "-", "<", ">", "<>img.jpg"},
        {"a folder item", "/data/shots/Trip.2019", 1, 1, 1, 0, "", "", "-", " ", "", "Trip shots.2019"},
        {"unknown position gives no new name", photo, 1, 6, 1, 0, "", "", "-", "", "", ""},
    };
    return cases;
}

class PathComponentsTransform : public ::testing::TestWithParam<PathCase> { };

} // namespace

TEST_P(PathComponentsTransform, LevelsSeparatorAndPlacement)
{
    const PathCase& c = GetParam();
    FileSystemItem item = transformtest::itemAt(c.path);
    const transformtest::Outcome got = transformtest::run(item, [&](FileSystemItem& i, QString& e) {
        // Both occurrence numbers are fixed at 1, so the text rows look for the first match only.
        const PathComponentsOptions o{.pathComponentsLevelNo = c.levels,
                                      .at = {.insertPosition = c.index,
                                             .characterPosition = c.position,
                                             .direction = c.direction,
                                             .beforeText = c.beforeText,
                                             .beforeOccurrence = 1,
                                             .afterText = c.afterText,
                                             .afterOccurrence = 1},
                                      .pathComponentsSeparator = c.separator,
                                      .pathComponentsPrefix = c.prefix,
                                      .pathComponentsSuffix = c.suffix};
        return renameByPathComponents(i, o, e);
    });
    // Success is required even where expected is empty: an unknown position leaves the item
    // without a new name, but that is no failure.
    EXPECT_TRUE(got.ok) << got;
    EXPECT_EQ(got.newName, c.expected);
}

INSTANTIATE_TEST_SUITE_P(, PathComponentsTransform, ::testing::ValuesIn(pathCases()),
                         [](const auto& info) { return zvtest::testName(info.param.what); });
