// The rename-from-list tab in the window: choose a list, load it into the
// item list with its new names, apply them; and the files it refuses.
#include "AppTestFixture.h"
#include "TestNames.h"
#include "common/Watchdog.h"

#include "app/tabs/OptionStore.h"
#include "engine/preview/StatusText.h"
#include "platform/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

// Walks a tab-separated list with a header through choosing, loading and applying, without a
// preview in between. The three rows take different paths: one.txt gets a new name, two.txt maps
// to itself and shows no changes, and gone.txt is listed although no such file was made. Only the
// first row is renamed on disk. The parameterised test below covers the opposite outcome, where a
// refused list leaves the items already loaded alone.
TEST_F(AppTest, ALoadedListIsAppliedAsItStands)
{
    makeFiles({"one.txt", "two.txt"});
    const QString list = tmp.path() + QStringLiteral("/names.txt");
    // One arg() call fills all three %1 markers with the folder, because it replaces every
    // occurrence of the lowest-numbered marker.
    ASSERT_TRUE(zvtest::writeFile(list,
                                  QStringLiteral("FILENAME\tNEWFILENAME\tLOCATION\n"
                                                 "one.txt\tuno.txt\t%1\n"
                                                 "two.txt\ttwo.txt\t%1\n"
                                                 "gone.txt\tx.txt\t%1\n")
                                      .arg(tmp.path())
                                      .toUtf8()));
    w()->actionTabs->setCurrentIndex(9);
    openFileAnswer = list;
    listHandlers().browseRenameFile();
    EXPECT_EQ(ctl->options().renameFile, list);
    prompter->clear();
    listHandlers().loadRenameFile();
    ASSERT_TRUE(waitForIdle());
    EXPECT_EQ(listedNames(), (QStringList{"one.txt", "two.txt", "gone.txt"}));
    EXPECT_EQ(newNames(), (QStringList{"uno.txt", StatusText::NoChanges, StatusText::FileNotFound}));
    EXPECT_TRUE(w()->previewButton->isEnabled());
    ASSERT_TRUE(w()->applyButton->isEnabled());
    prompter->script({true});
    ctl->renameActions().actionApply();
    ASSERT_TRUE(waitForIdle());
    // names.txt appears here because the list file itself lies in the folder being renamed.
    EXPECT_EQ(diskNames(), (QStringList{"names.txt", "two.txt", "uno.txt"}));
}

namespace {

struct UnreadableListCase {
    const char* what;
    QByteArray content; // empty: no file at all
    const char* message;
    // Stays null for rows that need only content or no file, and the test checks it before
    // calling.
    std::function<void(const QString& path)> make = nullptr; // what stands there instead of a file
};

// Returns void because ASSERT_EQ needs that. A failure leaves only this helper, so the calling
// test carries on.
void makeFifo(const QString& path)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
}

class UnreadableList : public AppTest, public ::testing::WithParamInterface<UnreadableListCase> { };

} // namespace

TEST_P(UnreadableList, AListThatCannotBeReadIsRefused)
{
    const UnreadableListCase& c = GetParam();
    addAndWait(makeFiles({"kept.txt"}));
    const QString list = tmp.path() + QStringLiteral("/list.txt");
    // The name must be free, since mkfifo, symlink and mkdir all fail on an existing entry.
    QFile::remove(list);
    if (!c.content.isEmpty()) {
        ASSERT_TRUE(zvtest::writeFile(list, c.content));
    }
    if (c.make)
        c.make(list);
    ctl->store().setValue(QStringLiteral("renameFile"), list);
    prompter->clear();
    {
        // Opening a FIFO for reading can block until a writer appears, so the watchdog covers the
        // list path and the pipe a link may lead to, just for the load.
        const zvtest::FifoWatchdog watchdog({list, tmp.path() + QStringLiteral("/pipe")});
        listHandlers().loadRenameFile();
    }
    // Checked without waiting for idle: the refusal must be complete when loadRenameFile returns.
    EXPECT_FALSE(ctl->runs().isExecuting());
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_EQ(prompter->shown().first().message, zvText(c.message));
    EXPECT_TRUE(ctl->options().renameFile.isEmpty());
    EXPECT_EQ(listedNames(), QStringList{"kept.txt"}); // the list is untouched
}

// In the non-UTF-8 row, byte E9 opens a multi-byte sequence that the following tab cannot
// continue.
INSTANTIATE_TEST_SUITE_P(, UnreadableList,
                         ::testing::ValuesIn(std::vector<UnreadableListCase>{
                             {"no file", QByteArray(), "UNABLETOOPENFILE"},
                             {"not UTF-8", QByteArray("caf\xe9\tx\t/tmp\n"), "UNABLETOOPENFILE"},
                             {"a line of two fields", QByteArray("only two\tfields\n"), "RENAMEFROMFILEMESSAGE"},
                             {"a FIFO", QByteArray(), "RENAMEFILENOTREGULAR", makeFifo},
                             {"a link to a FIFO", QByteArray(), "RENAMEFILENOTREGULAR",
                              [](const QString& path) {
                                  makeFifo(QFileInfo(path).absolutePath() + QStringLiteral("/pipe"));
                                  // The relative target resolves against the link's own folder, so
                                  // the pipe is made beside it.
                                  ASSERT_EQ(::symlink("pipe", QFile::encodeName(path).constData()), 0);
                              }},
                             {"a folder", QByteArray(), "RENAMEFILENOTREGULAR",
                              [](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); }},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });
