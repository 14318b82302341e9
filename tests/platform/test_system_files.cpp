// The one join of a folder and a name that every path of the program is made with.
#include "platform/SystemFiles.h"

#include <QFile>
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

// A name is encoded as the file API encodes it, whatever it holds.
TEST(SystemFiles, NamesAreEncodedAsTheFileApiEncodesThem)
{
    const std::vector<QString> names = {
        QString(),
        QStringLiteral("IMG_0001 Beach Day.jpg"),
        QString::fromUtf8("caf\xc3\xa9 \xc3\x9f \xe2\x82\xac \xe4\xb8\xad"),
        QString::fromUtf8("emoji \xf0\x9f\x98\x80 pair"),
        QString("stray ") + QChar(0xD800) + "high",
        QString("stray ") + QChar(0xDC00) + "low",
        QString("ctrl") + QChar(1) + QChar(0x7F) + QChar(0x9F) + QChar(0xFFFF),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(SystemFiles::encodeName(name), QFile::encodeName(name));
    }
}
