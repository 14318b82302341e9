#include "usage/UsageStore.h"

#include "common/TestEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <vector>

namespace {

UsageStore::Product product(const QString& version = QStringLiteral("4.0.0"))
{
    return {QStringLiteral("Zorvane"), version, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4, 250))};
}

// What start-up does: create, load or write, set the review step, seed.
std::unique_ptr<UsageStore> startUp(const QString& folder, const QString& version = QStringLiteral("4.0.0"))
{
    auto store = std::make_unique<UsageStore>(folder, product(version));
    store->open();
    store->setReviewFileCountLimit(2000);
    store->setIsReviewEnabled(true);
    store->seedFeatureNamesIfEmpty();
    return store;
}

QString storeText(const QString& folder)
{
    return QString::fromUtf8(zvtest::readFile(folder + QStringLiteral("/Usages.Log")));
}

} // namespace

TEST(UsageStore, FirstStartWritesTheExactDocumentWithEighteenZeroRecords)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/app");
    auto store = startUp(folder);

    QString features;
    for (const QString& name : FeatureUsages::featureNames()) {
        features += QStringLiteral("<featureusages><name>%1</name><usagescount>0</usagescount>"
                                   "<filescount>0</filescount></featureusages>")
                        .arg(QString(name).replace(QLatin1Char('&'), QLatin1String("&amp;")));
    }
    const QString expected =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><!--Zorvane 4.0.0 Usages Reporting File-->"
                       "<usagesreporting xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
                       "<productname>Zorvane</productname><productversion>4.0.0</productversion>"
                       "<builddate>2026-03-07T09:05:04.250000+01:00</builddate><hardwareUUID></hardwareUUID>"
                       "<enabled>false</enabled><lastreportsenton>%1</lastreportsenton>"
                       "<lastReviewAskDate>%2</lastReviewAskDate><neverAskForReview>false</neverAskForReview>"
                       "<nextReviewTargetValue>2000</nextReviewTargetValue><features>%3</features>"
                       "</usagesreporting>")
            .arg(UsageStore::formatStoreDate(store->lastReportSentOn()),
                 UsageStore::formatStoreDate(store->lastReviewAskDate()), features);
    EXPECT_EQ(storeText(folder), expected);
    EXPECT_EQ(FeatureUsages::featureNames().size(), 18);
    ASSERT_EQ(store->features().size(), 18);

    // A later start reads the records back and appends nothing.
    auto again = startUp(folder);
    EXPECT_EQ(again->features(), store->features());
    EXPECT_EQ(again->nextReviewTargetValue(), 2000);
}

TEST(UsageStore, UpdatesCountRunsAndItemsAndSurviveARestart)
{
    QTemporaryDir dir;
    auto store = startUp(dir.path());
    const QString seq = QStringLiteral("Numeric And Alphabetic Sequence Renaming");
    store->updateUsages(seq, 5);
    EXPECT_EQ(store->features().first(), FeatureUsages::initWithName(seq, 1, 5));
    store->updateUsages(seq, 0);
    EXPECT_EQ(store->features().first(), FeatureUsages::initWithName(seq, 2, 5));
    EXPECT_TRUE(storeText(dir.path()).contains(
        QStringLiteral("<name>%1</name><usagescount>2</usagescount><filescount>5</filescount>").arg(seq)));

    // An unknown name gets its own record at its first use.
    store->updateUsages(QStringLiteral("Something New"), 3);
    ASSERT_EQ(store->features().size(), 19);
    EXPECT_EQ(store->features().last(), FeatureUsages::initWithName(QStringLiteral("Something New"), 1, 3));

    auto reloaded = startUp(dir.path());
    EXPECT_EQ(reloaded->features(), store->features());
}

TEST(UsageStore, CountsAreSixtyFourBitAndDoNotWrap)
{
    QTemporaryDir dir;
    auto store = startUp(dir.path());
    QList<FeatureUsages> features = store->features();
    features[0].setFilesCount(int64_t(2147483647));
    features[0].setUsagesCount(int64_t(2147483647));
    store->setFeatures(features);
    store->setNextReviewTargetValue(int64_t(5000000000));
    store->updateUsages(features[0].name(), 5);
    EXPECT_EQ(store->features()[0].filesCount(), int64_t(2147483652));
    EXPECT_EQ(store->features()[0].usagesCount(), int64_t(2147483648));

    auto reloaded = startUp(dir.path());
    EXPECT_EQ(reloaded->features()[0].filesCount(), int64_t(2147483652));
    EXPECT_EQ(reloaded->nextReviewTargetValue(), int64_t(5000000000));
    EXPECT_EQ(reloaded->totalFilesCount(), int64_t(2147483652));
}

TEST(UsageStore, StoreDatesCarryTheZoneOffset)
{
    struct Case {
        const char* zone;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"UTC", "2026-01-15T10:20:30.123000Z"},
        {"Asia/Kolkata", "2026-01-15T15:50:30.123000+05:30"},
        {"America/St_Johns", "2026-01-15T06:50:30.123000-03:30"},
    };
    const QDateTime moment(QDate(2026, 1, 15), QTime(10, 20, 30, 123), QTimeZone::utc());
    for (const Case& c : cases) {
        zvtest::ScopedTimeZone tz(c.zone);
        EXPECT_EQ(UsageStore::formatStoreDate(moment), QLatin1String(c.expected)) << c.zone;
        EXPECT_EQ(UsageStore::parseStoreDate(QLatin1String(c.expected)).toUTC(), moment) << c.zone;
    }
    EXPECT_EQ(UsageStore::formatStoreDate(QDateTime()), QString());
    EXPECT_FALSE(UsageStore::parseStoreDate(QStringLiteral("07/03/2026")).isValid());
    EXPECT_FALSE(UsageStore::parseStoreDate(QString()).isValid());
}

TEST(UsageStore, ReadsStoresWrittenByOthers)
{
    struct Case {
        const char* name;
        const char* body; // inside <usagesreporting>
        bool neverAsk;
        int64_t nextTarget;
        int features;
    };
    const std::vector<Case> cases = {
        {"True is not true", "<neverAskForReview>True</neverAskForReview>", false, 2000, 18},
        {"1 is not true", "<neverAskForReview>1</neverAskForReview>", false, 2000, 18},
        {"true", "<neverAskForReview>true</neverAskForReview><nextReviewTargetValue>4100x</nextReviewTargetValue>",
         true, 4100, 18},
        {"the last of two elements wins",
         "<nextReviewTargetValue>1</nextReviewTargetValue><nextReviewTargetValue>7</nextReviewTargetValue>", false,
         7, 18},
        {"empty features are seeded again", "<features></features>", false, 2000, 18},
        {"counts read as leading integers",
         "<features><featureusages><name>Insert/Delete</name><usagescount>3 runs</usagescount>"
         "<filescount>x</filescount></featureusages><featureusages></featureusages></features>",
         false, 2000, 2},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        zvtest::writeFile(dir.path() + QStringLiteral("/Usages.Log"),
                          QByteArray("<?xml version=\"1.0\"?>\n<usagesreporting>\n  <productversion>3.9</productversion>\n  ")
                              + c.body + "\n</usagesreporting>\n");
        auto store = startUp(dir.path());
        EXPECT_EQ(store->neverAskForReview(), c.neverAsk) << c.name;
        EXPECT_EQ(store->nextReviewTargetValue(), c.nextTarget) << c.name;
        EXPECT_EQ(store->features().size(), c.features) << c.name;
        // A store written by an older version keeps its version.
        EXPECT_EQ(store->version(), QStringLiteral("3.9")) << c.name;
    }

    QTemporaryDir dir;
    zvtest::writeFile(dir.path() + QStringLiteral("/Usages.Log"),
                      "<usagesreporting><features><featureusages><name>Insert/Delete</name>"
                      "<usagescount>4</usagescount><filescount>9</filescount></featureusages>"
                      "<featureusages><name>Date &");
    auto damaged = startUp(dir.path());
    ASSERT_EQ(damaged->features().size(), 1); // what could be read is taken; no seeding then
    EXPECT_EQ(damaged->features()[0], FeatureUsages::initWithName(QStringLiteral("Insert/Delete"), 4, 9));
}

TEST(UsageStore, AFailedWriteIsOnlyReported)
{
    QTemporaryDir dir;
    const QString blocked = dir.path() + QStringLiteral("/file");
    zvtest::writeFile(blocked, "not a folder");
    UsageStore store(blocked + QStringLiteral("/app"), product());
    store.open();
    EXPECT_FALSE(store.save());
    store.updateUsages(QStringLiteral("Insert/Delete"), 1); // no throw, counted in memory
    EXPECT_EQ(store.features().size(), 1);
}

TEST(UsageStore, UpdatesFromSeveralThreadsAreAllCounted)
{
    QTemporaryDir dir;
    auto store = startUp(dir.path());
    const QString name = QStringLiteral("Path Components");
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back(QThread::create([&] {
            for (int i = 0; i < 25; ++i)
                store->updateUsages(name, 2);
        }));
        threads.back()->start();
    }
    for (int i = 0; i < 10; ++i)
        store->save(); // saves from another thread meanwhile
    for (auto& t : threads)
        t->wait();
    const FeatureUsages f = store->features()[16];
    EXPECT_EQ(f.name(), name);
    EXPECT_EQ(f.usagesCount(), 100);
    EXPECT_EQ(f.filesCount(), 200);
    EXPECT_EQ(startUp(dir.path())->features()[16], f);
}

TEST(FeatureUsages, DescriptionAndDefaults)
{
    EXPECT_EQ(FeatureUsages().description(), QStringLiteral("name :  usagesCount:0 filesCount:0"));
    EXPECT_EQ(FeatureUsages::initWithName(QStringLiteral("Insert/Delete"), 2).description(),
              QStringLiteral("name : Insert/Delete usagesCount:2 filesCount:0"));
}
