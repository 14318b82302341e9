// The file choosers: one given no folder opens in the folder of the last
// choice, or the home folder at first, never in the process's working folder.
#include "app/FilePanels.h"
#include "common/TestEnv.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Answers the next chooser that opens: records the folder it shows, then
// picks `choose` (a file name in that folder) or cancels when it is empty.
class ChooserAnswer {
public:
    explicit ChooserAnswer(QString choose) : m_choose(std::move(choose))
    {
        // Asked again at every tick: the dialog may take an answer only once its folder is read.
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                if (shownFolder.isEmpty())
                    shownFolder = dialog->directory().absolutePath();
                if (m_choose.isEmpty()) {
                    dialog->reject();
                } else {
                    // Typed into the name field, as a user would.
                    if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                        name->setText(m_choose);
                    QMetaObject::invokeMethod(dialog, "accept");
                }
                return;
            }
        });
        m_poll.start(20);
    }
    QString shownFolder;

private:
    QString m_choose;
    QTimer m_poll;
};

QString canonical(const QString& path)
{
    return QDir(path).canonicalPath();
}

} // namespace

TEST(FilePanels, AChooserWithoutAFolderOpensInTheLastFolderUsedOrHome)
{
    QTemporaryDir other;
    ASSERT_TRUE(other.isValid());
    ASSERT_TRUE(zvtest::writeFile(other.filePath(QStringLiteral("list.txt")), "x"));
    // The working folder is not the home folder (the test main made a home of its own).
    const QString home = QDir::homePath();
    ASSERT_NE(canonical(QDir::currentPath()), canonical(home));
    FilePanels::rememberFolder(QString());
    const FilePanels panels = FilePanels::dialogs();

    {
        // First: home. The user goes to the other folder and picks a file there.
        ChooserAnswer answer{QString()};
        EXPECT_TRUE(panels.openFile(nullptr, QStringLiteral("Open"), QString(), QString()).isEmpty());
        EXPECT_EQ(canonical(answer.shownFolder), canonical(home));
    }
    {
        ChooserAnswer answer{QString()};
        EXPECT_TRUE(
            panels.saveFile(nullptr, QStringLiteral("Save"), QStringLiteral("export.txt"), QString()).isEmpty());
        EXPECT_EQ(canonical(answer.shownFolder), canonical(home));
    }
    FilePanels::rememberFolder(other.path());
    {
        ChooserAnswer answer(QStringLiteral("list.txt"));
        const QString chosen = panels.openFile(nullptr, QStringLiteral("Open"), QString(), QString());
        EXPECT_EQ(canonical(answer.shownFolder), canonical(other.path()));
        EXPECT_EQ(QFileInfo(chosen).fileName(), QStringLiteral("list.txt"));
    }
    {
        // Each of the choosers opens where the last choice was made.
        ChooserAnswer answer{QString()};
        EXPECT_TRUE(panels.openPaths(nullptr, QStringLiteral("Add"), true, true).isEmpty());
        EXPECT_EQ(canonical(answer.shownFolder), canonical(other.path()));
    }
    {
        ChooserAnswer answer{QString()};
        panels.saveFile(nullptr, QStringLiteral("Save"), QStringLiteral("export.txt"), QString());
        EXPECT_EQ(canonical(answer.shownFolder), canonical(other.path()));
    }
    {
        // A folder the caller names is where the chooser opens.
        ChooserAnswer answer{QString()};
        panels.openFile(nullptr, QStringLiteral("Open"), home, QString());
        EXPECT_EQ(canonical(answer.shownFolder), canonical(home));
    }
    FilePanels::rememberFolder(QString());
}
