// The message-box prompter answering a worker thread, and a start-up whose
// application folder cannot be made.
#include "AppTestFixture.h"

#include "app/shell/MessageBoxPrompter.h"
#include "platform/Strings.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>

TEST(MessageBoxPrompter, AWorkerWaitsForTheAnswerGivenOnTheMainThread)
{
    MessageBoxPrompter prompter;
    std::atomic<bool> answered{false};
    bool answer = false;
    QThread* boxThread = nullptr;
    // Whoever shows the box, it is the main thread; click its default button.
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxThread = box->thread();
            box->defaultButton()->click();
        }
    });
    clicker.start(20);
    std::unique_ptr<QThread> worker(QThread::create([&] {
        answer = prompter.confirm(QStringLiteral("Title"), QStringLiteral("Go on?"), QStringLiteral("Yes"),
                                  QStringLiteral("No"));
        answered = true;
    }));
    worker->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.load(); }, 10000));
    worker->wait();
    EXPECT_TRUE(answer);
    EXPECT_EQ(boxThread, QCoreApplication::instance()->thread());
}

TEST(StartUp, AnApplicationFolderThatCannotBeMadeEndsTheStart)
{
    QTemporaryDir tmp;
    // A file where the data folder's "Talverin" folder should be.
    ASSERT_TRUE(zvtest::writeFile(tmp.path() + QStringLiteral("/Talverin"), "x"));
    const QByteArray old = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", tmp.path().toLocal8Bit());
    ScriptedPrompter prompter;
    bool started = true;
    {
        ZorvaneAppController ctl(&prompter);
        started = ctl.awakeFromNib();
    }
    qputenv("XDG_DATA_HOME", old);
    EXPECT_FALSE(started);
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown().first().title, zvText("APPLICATIONINITTITLE"));
    EXPECT_TRUE(
        prompter.shown().first().message.startsWith(zvText("APPLICATIONCREATEFOLDERFAILED").section(u'%', 0, 0)));
}
