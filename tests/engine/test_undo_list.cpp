// After an undo the listed items that it moved back take their old paths, the
// items below a restored folder with them, and lose their new names; the
// others keep theirs.
#include "common/TestEnv.h"
#include "engine/RenameSession.h"
#include "engine/preview/StatusText.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Listed {
    QString path; // below the case's folder; a trailing "/" makes a folder
    QString newName;
};

struct UndoListCase {
    const char* name;
    std::vector<Listed> listed;
    std::vector<std::pair<QString, QString>> moves; // (path now, path before), in the order of the undo
    std::vector<Listed> expected; // the list afterwards, in list order
    int restored;
};

class TakeBackUndone : public ::testing::TestWithParam<UndoListCase> { };

QString pathOf(const QTemporaryDir& dir, QString relative)
{
    if (relative.endsWith(u'/'))
        relative.chop(1);
    return dir.filePath(relative);
}

} // namespace

TEST_P(TakeBackUndone, RestoredItemsTakeBackTheirOldPaths)
{
    const UndoListCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RenameSession session;
    for (const Listed& l : c.listed) {
        const QString path = pathOf(dir, l.path);
        if (l.path.endsWith(u'/'))
            ASSERT_TRUE(QDir().mkpath(path));
        else
            ASSERT_TRUE(zvtest::writeFile(path, "x"));
    }
    for (const Listed& l : c.listed) {
        FileSystemItemPtr item = FileSystemItem::initWithPath(pathOf(dir, l.path));
        ASSERT_TRUE(item);
        item->setNewFilename(l.newName);
        session.files.append(item);
    }
    session.resetFilesDic();
    QList<std::pair<QString, QString>> moves;
    for (const auto& [now, before] : c.moves)
        moves.append({pathOf(dir, now), pathOf(dir, before)});

    EXPECT_EQ(session.takeBackUndone(moves), c.restored);

    ASSERT_EQ(session.files.size(), qsizetype(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(session.files[qsizetype(i)]->fullPath(), pathOf(dir, c.expected[i].path)) << i;
        EXPECT_EQ(session.files[qsizetype(i)]->newFilename(), c.expected[i].newName) << i;
    }
    QSet<QString> paths;
    for (const Listed& e : c.expected)
        paths.insert(pathOf(dir, e.path));
    EXPECT_EQ(session.filesDic, paths);
}

INSTANTIATE_TEST_SUITE_P(
    , TakeBackUndone,
    ::testing::ValuesIn(std::vector<UndoListCase>{
        {"AllRestored",
         {{"new a.txt", StatusText::RenamingOK}, {"new b.txt", StatusText::RenamingOK}},
         {{"new b.txt", "b.txt"}, {"new a.txt", "a.txt"}},
         {{"a.txt", ""}, {"b.txt", ""}},
         2},
        {"NotRestoredKeepsItsNameAndPath",
         {{"new a.txt", StatusText::RenamingOK}, {"new b.txt", StatusText::RenamingOK}, {"c.txt", "d.txt"}},
         {{"new a.txt", "a.txt"}},
         {{"a.txt", ""}, {"new b.txt", StatusText::RenamingOK}, {"c.txt", "d.txt"}},
         1},
        {"ChainUndoneInReverse", // the run renamed b to c, then a to b
         {{"b.txt", StatusText::RenamingOK}, {"c.txt", StatusText::RenamingOK}},
         {{"b.txt", "a.txt"}, {"c.txt", "b.txt"}},
         {{"a.txt", ""}, {"b.txt", ""}},
         2},
        {"FolderAndTheItemsBelowIt", // the folder F renamed to G, then G/x to G/y; G/z stayed
         {{"G/", StatusText::RenamingOK},
          {"G/y.txt", StatusText::RenamingOK},
          {"G/z.txt", StatusText::NoChanges},
          {"G/sub/", StatusText::NoChanges},
          {"G/sub/deep.txt", StatusText::NoChanges}},
         {{"G/y.txt", "G/x.txt"}, {"G", "F"}},
         {{"F/", ""},
          {"F/x.txt", ""},
          {"F/z.txt", StatusText::NoChanges},
          {"F/sub/", StatusText::NoChanges},
          {"F/sub/deep.txt", StatusText::NoChanges}},
         2},
        {"CaseOnly", {{"A.txt", StatusText::RenamingOK}}, {{"A.txt", "a.txt"}}, {{"a.txt", ""}}, 1},
        {"UnlistedMovesChangeNothing",
         {{"new a.txt", StatusText::RenamingOK}},
         {{"other.txt", "was other.txt"}},
         {{"new a.txt", StatusText::RenamingOK}},
         0},
    }),
    [](const auto& info) { return std::string(info.param.name); });
