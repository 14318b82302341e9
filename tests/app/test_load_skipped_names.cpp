// The end text of a load says how many names were skipped because they are not
// valid UTF-8, so that nothing is left out of the list in silence.
#include "AppTestFixture.h"
#include "app/tabs/OptionStore.h"

#include "platform/Strings.h"

#include <QFile>
#include <QLabel>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TEST_F(AppTest, TheLoadEndTextCountsNamesThatAreNotUtf8)
{
    const QString folder = tmp.path() + QStringLiteral("/pics");
    ASSERT_TRUE(QDir().mkpath(folder));
    makeFiles({"good.jpg"}, QStringLiteral("pics"));
    const QByteArray badFile = QFile::encodeName(folder) + "/bad\xff.jpg";
    const QByteArray badFolder = QFile::encodeName(folder) + "/dir\xe9";
    const QByteArray inside = badFolder + "/inner.jpg";
    const int fd = ::open(badFile.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ASSERT_EQ(::mkdir(badFolder.constData(), 0755), 0);
    const int fd2 = ::open(inside.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd2, 0);
    ::close(fd2);

    ctl->store().setValue(QStringLiteral("isIncludeSubFolders"), true);
    addAndWait({folder});
    EXPECT_EQ(listedNames(), QStringList{"good.jpg"});
    // The time taken, then how many were skipped and why: the file and the folder.
    const QString shown = w()->lastActionTimeTakenLabel->text();
    bool matches = false;
    for (int seconds = 0; seconds < 300 && !matches; ++seconds)
        matches = shown
            == zvText("LOADSKIPPEDNAMES")
                   .arg(RunController::timeTakenText(zvText("LOADINGTIME"), seconds), QStringLiteral("2"));
    EXPECT_TRUE(matches) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("2 item(s) were skipped because their names are not valid UTF-8")))
        << shown.toStdString();

    // A load that skips nothing shows the time alone.
    addAndWait(makeFiles({"other.jpg"}));
    EXPECT_FALSE(w()->lastActionTimeTakenLabel->text().contains(QStringLiteral("skipped")));
    EXPECT_EQ(w()->lastActionTimeTakenLabel->text(), ctl->runs().lastActionTimeTaken());

    ::unlink(inside.constData()); // QTemporaryDir cannot remove them
    ::rmdir(badFolder.constData());
    ::unlink(badFile.constData());
}
