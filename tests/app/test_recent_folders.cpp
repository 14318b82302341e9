// Recent folders: the stored record of an entry, the pop-up's order, choosing
// a folder, and the entries kept from one launch to the next.
#include "AppTestFixture.h"
#include "TestNames.h"

#include "app/shell/RecentFolders.h"
#include "app/shell/RecentItem.h"
#include "app/tabs/OptionStore.h"
#include "platform/Strings.h"

#include <QComboBox>
#include <QLabel>
#include <QToolBar>
#include <QTimeZone>

namespace {

// Rows of stored records drive a parameterized test that loads each one into a RecentItem and
// reads it back, and the fixture's tests then exercise the same feature through the whole
// application. There a folder enters by the answered folder panel or directly by addRecentItem,
// and choose() acts on the pop-up as a user would. Results are read from the pop-up's titles and
// the listed files. Index 0 of the pop-up is a blank item, so entries start at 1. Order follows
// the dates, so additions whose order matters are spaced by a short wait.
struct RecordCase {
    const char* what;
    QVariantMap record;
    QString path; // null: no path
    QDateTime date; // invalid: no date
    // What getData() gives after setData(record); an empty map means nothing is worth storing.
    QVariantMap storedAgain;
};

std::vector<RecordCase> recordCases()
{
    using Case = RecordCase;
    const QDateTime when = QDateTime(QDate(2024, 5, 1), QTime(10, 0), QTimeZone::utc());
    const QVariantMap full{{"itemPath", u"/a/b"_qs}, {"lastUsedDate", when}};
    // The two partial records differ: a path without a date is stored again, a date without a path
    // is not. In "wrong kinds" the 5 could be converted to the string "5", so the null path
    // expected there means the value's type counts, not whether it converts.
    const std::vector<Case> cases = {
        {"full", full, u"/a/b"_qs, when, full},
        {"no date", {{"itemPath", u"/a"_qs}}, u"/a"_qs, QDateTime(), {{"itemPath", u"/a"_qs}}},
        {"no path", {{"lastUsedDate", when}}, QString(), when, {}},
        {"wrong kinds", {{"itemPath", 5}, {"lastUsedDate", u"yesterday"_qs}}, QString(), QDateTime(), {}},
    };
    return cases;
}

class RecentItemRecord : public ::testing::TestWithParam<RecordCase> { };

} // namespace

TEST_P(RecentItemRecord, StoredRecordTakesWhatIsThereAndNothingElse)
{
    const RecordCase& c = GetParam();
    RecentItem item;
    item.setData(c.record);
    // QString's == treats null and empty as equal, so a missing path needs this check of its own.
    EXPECT_EQ(item.itemPath().isNull(), c.path.isNull());
    EXPECT_EQ(item.itemPath(), c.path);
    EXPECT_EQ(item.lastUsedDate(), c.date);
    EXPECT_EQ(item.getData(), c.storedAgain);
}

// The row's text becomes the test's name, so it must differ from row to row.
INSTANTIATE_TEST_SUITE_P(, RecentItemRecord, ::testing::ValuesIn(recordCases()),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

TEST(RecentItem, ANewEntryIsDatedNowAndComparesItsPathExactly)
{
    // A new entry is dated now and keeps that date when it gets its path.
    RecentItem fresh;
    EXPECT_EQ(fresh.itemPath(), QString(""));
    EXPECT_TRUE(fresh.lastUsedDate().isValid());
    const QDateTime made = fresh.lastUsedDate();
    fresh.initWithItem(QStringLiteral("/x"));
    EXPECT_EQ(fresh.lastUsedDate(), made);
    // Paths compare exactly.
    EXPECT_TRUE(fresh == QStringLiteral("/x"));
    EXPECT_FALSE(fresh == QStringLiteral("/X"));
}

class RecentFoldersTest : public AppTest {
protected:
    // Reached through ctl on each call, because a restart within a test replaces the controller.
    RecentFolders& recent() { return *ctl->recentFolders(); }
    QComboBox* popup() { return recent().recentFoldersPopup(); }
    QStringList popupTitles()
    {
        QStringList titles;
        for (int i = 0; i < popup()->count(); ++i)
            titles << popup()->itemText(i);
        return titles;
    }
    QString folder(const QString& name)
    {
        const QString path = tmp.path() + u'/' + name;
        QDir().mkpath(path);
        return path;
    }
    // The answer must be in place before the action asks for it. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    void addThroughPanel(const QString& path)
    {
        panelAnswer = {path};
        ctl->list().addFolderAction();
        ASSERT_TRUE(waitForIdle());
    }
    void choose(int index)
    {
        popup()->setCurrentIndex(index);
        // setCurrentIndex does not emit activated, which Qt keeps for a user's choice, so it is
        // sent by hand.
        emit popup()->activated(index);
    }
};

TEST_F(RecentFoldersTest, NewestFirstAndChoosingReplacesTheList)
{
    const QString a = folder(QStringLiteral("A"));
    const QString b = folder(QStringLiteral("B"));
    makeFiles({"in a.txt"}, QStringLiteral("A"));
    makeFiles({"in b.txt"}, QStringLiteral("B"));
    folder(QStringLiteral("A/sub"));
    makeFiles({"deep.txt"}, QStringLiteral("A/sub"));
    addThroughPanel(a);
    QTest::qWait(5); // a later date for B
    addThroughPanel(b);
    EXPECT_EQ(popupTitles(), (QStringList{QString(), b, a}));
    QTest::qWait(5);
    addThroughPanel(a); // already there: its date is not renewed
    EXPECT_EQ(popupTitles(), (QStringList{QString(), b, a}));

    // Choosing A: no question, the list holds A's files with its subfolders.
    ctl->store().setValue(QStringLiteral("isIncludeSubFolders"), false);
    // With an empty list, the absence of a question below would prove nothing.
    ASSERT_FALSE(ctl->session().files.isEmpty());
    prompter->clear();
    // The titles are blank, B, A, so 2 is A.
    choose(2);
    ASSERT_TRUE(waitForIdle());
    EXPECT_TRUE(prompter->shown().isEmpty());
    // The option was set to false above, so the choice itself turned it on; without it deep.txt in
    // A/sub would not be listed.
    EXPECT_TRUE(ctl->options().isIncludeSubFolders);
    QStringList names = listedNames();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("deep.txt"), QStringLiteral("in a.txt")}));
    // Choosing renews the date, unlike adding again, so A moves ahead of B.
    EXPECT_EQ(popupTitles(), (QStringList{QString(), a, b}));
    EXPECT_EQ(popup()->currentText(), a);

    // The empty first item does nothing.
    const QStringList before = listedNames();
    choose(0);
    EXPECT_FALSE(ctl->runs().isExecuting());
    EXPECT_EQ(listedNames(), before);
}

TEST_F(RecentFoldersTest, RefusedWhileARunExecutes)
{
    const QString a = folder(QStringLiteral("A"));
    recent().addRecentItem({a});
    // Only the flag is raised and no work is started, so files could come only from the choice.
    ctl->runs().setIsExecuting(true);
    choose(1);
    ctl->runs().setIsExecuting(false);
    EXPECT_TRUE(ctl->session().files.isEmpty());
    EXPECT_FALSE(ctl->runs().isExecuting());
}

TEST_F(RecentFoldersTest, KeptFromOneLaunchToTheNextByExactPath)
{
    const QString a = folder(QStringLiteral("Photos"));
    // Differs from the first path in case alone, and no folder is made for it here.
    const QString other = tmp.path() + QStringLiteral("/photos");
    recent().addRecentItem({a});
    QTest::qWait(5);
    // The second call repeats one path: two entries are expected, not three.
    recent().addRecentItem({other, a});
    EXPECT_EQ(recent().recentItems().size(), 2);
    restart();
    EXPECT_EQ(popupTitles(), (QStringList{QString(), other, a}));
    // A stored list that cannot be read leaves the pop-up empty.
    ctl->applicationShouldTerminate();
    // Written after the termination step and before start(), so the new launch reads this value.
    QSettings().setValue(RecentFolders::DefaultsKey, QStringLiteral("not a list"));
    ctl.reset();
    start();
    // One blank title, not an empty list: the blank item is there even without entries.
    EXPECT_EQ(popupTitles(), QStringList{QString()});
}

TEST_F(RecentFoldersTest, ThePopUpCarriesItsLabelInTheToolbar)
{
    QWidget* item = w()->toolbar->findChild<QWidget*>(QStringLiteral("recentFoldersItem"));
    // Fatal, since the lookups below go through this pointer.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(popup()->parentWidget(), item);
    auto* label = item->findChild<QLabel*>(QStringLiteral("recentFoldersLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), zvText("RECENTFOLDERSLABEL"));
    EXPECT_NE(label->text(), QStringLiteral("RECENTFOLDERSLABEL")); // the table has the key
    EXPECT_EQ(popup()->accessibleName(), label->text());
}
