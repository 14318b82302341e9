// The golden usage store: built from fixed values through the store's writer
// and compared byte for byte, read back, and read as an earlier version left
// it and written again unchanged.
#include "usage/UsageStore.h"

#include "common/TestEnv.h"
#include "engine/methods/RenameMethods.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <limits>

namespace {

// One line, as the store is written; split here element by element. The
// dates are local (the test time zone is Europe/Berlin: winter and summer offsets).
const QByteArray goldenStore
    = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
      "<!--Zorvane 3.9.2 Usages Reporting File-->"
      "<usagesreporting xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
      "<productname>Zorvane</productname>"
      "<productversion>3.9.2</productversion>"
      "<builddate>2025-11-02T09:05:04.250000+01:00</builddate>"
      "<hardwareUUID></hardwareUUID>"
      "<enabled>false</enabled>"
      "<lastreportsenton>2026-07-01T12:00:00.000000+02:00</lastreportsenton>"
      "<lastReviewAskDate>2026-03-29T03:30:15.500000+02:00</lastReviewAskDate>"
      "<neverAskForReview>true</neverAskForReview>"
      "<nextReviewTargetValue>6000</nextReviewTargetValue>"
      "<features>"
      "<featureusages><name>Numeric And Alphabetic Sequence Renaming</name>"
      "<usagescount>12</usagescount><filescount>3456</filescount></featureusages>"
      "<featureusages><name>Date &amp; Time</name>"
      "<usagescount>0</usagescount><filescount>0</filescount></featureusages>"
      "<featureusages><name>A &lt;new&gt; feature</name>"
      "<usagescount>1</usagescount><filescount>9223372036854775807</filescount></featureusages>"
      "</features>"
      "</usagesreporting>";

const QDateTime goldenBuildDate(QDate(2025, 11, 2), QTime(9, 5, 4, 250));
const QDateTime goldenLastReportSentOn(QDate(2026, 7, 1), QTime(12, 0, 0));
// The morning the clocks went forward.
const QDateTime goldenLastReviewAskDate(QDate(2026, 3, 29), QTime(3, 30, 15, 500));

QList<FeatureUsages> goldenFeatures()
{
    return {
        FeatureUsages::initWithName(QStringLiteral("Numeric And Alphabetic Sequence Renaming"), 12, 3456),
        FeatureUsages::initWithName(QStringLiteral("Date & Time")),
        FeatureUsages::initWithName(QStringLiteral("A <new> feature"), 1, std::numeric_limits<int64_t>::max()),
    };
}

QByteArray storeBytes(const QString& folder)
{
    return zvtest::readFile(folder + QStringLiteral("/Usages.Log"));
}

} // namespace

// The time of the last report is set when a store is created and has no
// setter, so it is the one value taken from the store itself here.
TEST(UsageStoreGolden, TheWriterGivesTheGoldenBytes)
{
    QTemporaryDir dir;
    UsageStore store(dir.path(), {QStringLiteral("Zorvane"), QStringLiteral("3.9.2"), goldenBuildDate});
    store.setLastReviewAskDate(goldenLastReviewAskDate);
    store.setNeverAskForReview(true);
    store.setNextReviewTargetValue(6000);
    store.setFeatures(goldenFeatures());
    ASSERT_TRUE(store.save());

    QByteArray expected = goldenStore;
    expected.replace("<lastreportsenton>2026-07-01T12:00:00.000000+02:00</lastreportsenton>",
                     "<lastreportsenton>" + UsageStore::formatStoreDate(store.lastReportSentOn()).toUtf8()
                         + "</lastreportsenton>");
    EXPECT_EQ(storeBytes(dir.path()), expected);
}

TEST(UsageStoreGolden, TheGoldenReadsBackToItsValues)
{
    QTemporaryDir dir;
    ASSERT_TRUE(zvtest::writeFile(dir.path() + QStringLiteral("/Usages.Log"), goldenStore));
    UsageStore store(dir.path(), {QStringLiteral("Other"), QStringLiteral("4.0.0"), QDateTime()});
    ASSERT_TRUE(store.load());
    EXPECT_EQ(store.productName(), QStringLiteral("Zorvane"));
    EXPECT_EQ(store.version(), QStringLiteral("3.9.2"));
    EXPECT_EQ(store.buildDate(), goldenBuildDate);
    EXPECT_EQ(store.buildDate().toUTC(), QDateTime(QDate(2025, 11, 2), QTime(8, 5, 4, 250), QTimeZone::utc()));
    EXPECT_EQ(store.hardwareUUID(), QString());
    EXPECT_FALSE(store.isEnabled());
    EXPECT_EQ(store.lastReportSentOn(), goldenLastReportSentOn);
    EXPECT_EQ(store.lastReportSentOn().toUTC(), QDateTime(QDate(2026, 7, 1), QTime(10, 0, 0), QTimeZone::utc()));
    EXPECT_EQ(store.lastReviewAskDate(), goldenLastReviewAskDate);
    EXPECT_TRUE(store.neverAskForReview());
    EXPECT_EQ(store.nextReviewTargetValue(), 6000);
    EXPECT_EQ(store.features(), goldenFeatures());
}

TEST(UsageStoreGolden, AStoreOfAnEarlierVersionIsWrittenAgainUnchanged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(zvtest::writeFile(dir.path() + QStringLiteral("/Usages.Log"), goldenStore));
    UsageStore store(dir.path(), {QStringLiteral("Zorvane"), QStringLiteral("4.0.0"), QDateTime()});
    store.open();
    store.setReviewFileCountLimit(2000); // what start-up does; the target read stays
    EXPECT_FALSE(store.seedFeatureNamesIfEmpty(RenameMethods::usageNames()));
    ASSERT_TRUE(store.save());
    EXPECT_EQ(storeBytes(dir.path()), goldenStore);
}
