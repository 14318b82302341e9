// The one join of a folder and a name that every path of the program is made with.
#include "platform/SystemFiles.h"

#include <gtest/gtest.h>

#include <vector>

TEST(SystemFiles, JoinPutsOneSlashBetweenFolderAndName)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    };
    const std::vector<Case> cases = {
        {"/d", "a.txt", "/d/a.txt"},
        {"/", "a.txt", "/a.txt"}, // the root: never "//a.txt"
        {"/d/", "a.txt", "/d/a.txt"}, // a folder written with its trailing "/"
        {"", "a.txt", "a.txt"}, // no folder: the name alone
        {"d/e", "a.txt", "d/e/a.txt"}, // a relative folder stays relative
        {"/d", "", "/d/"}, // no name: the folder and its "/", as an export writes it
        {"/", "", "/"},
        {"/d e", "b:c d.txt", "/d e/b:c d.txt"}, // taken as they are
        {"/d", ".zv-case-x", "/d/.zv-case-x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " + " + c.name);
        EXPECT_EQ(SystemFiles::joinPath(QString::fromUtf8(c.folder), QString::fromUtf8(c.name)).toStdString(),
                  std::string(c.path));
    }
}
