/*
 * Exercises the usage store through the file it leaves on disk: what a start writes, how counts
 * grow, and what happens to input that is foreign, damaged or not a file at all. The usual pattern
 * is to run startUp on a temporary folder, act on the returned store, then run startUp again
 * there, so that a value counts as kept only if it comes back from Usages.Log. The damaged cases
 * share a few document builders and expectFreshStore, which checks that a new store took the old
 * one's place. Tests that need a single step, such as load without a write after it, construct
 * UsageStore directly.
 */
#include "usage/UsageStore.h"

#include "common/TestEnv.h"
#include "engine/methods/RenameMethods.h"
#include "common/TestNames.h"
#include "platform/SafeRename.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include <sys/stat.h>

namespace {

// The build date is fixed, down to its milliseconds, so that the written document can be compared
// exactly: 250 ms appears as .250000, and the local time gets the offset of the test time zone,
// +01:00 in March.
UsageStore::Product product(const QString& version = QStringLiteral("4.0.0"))
{
    return {QStringLiteral("Zorvane"), version, QDateTime(QDate(2026, 3, 7), QTime(9, 5, 4, 250))};
}

// What start-up does: create, load or write, set the review step, seed.
std::unique_ptr<UsageStore> startUp(const QString& folder, const QString& version = QStringLiteral("4.0.0"))
{
    auto store = std::make_unique<UsageStore>(folder, product(version));
    // The order matters: open brings in a stored target and stored records first, so the step set
    // next leaves a stored target alone and the seeding acts only when no records were read.
    store->open();
    store->setReviewFileCountLimit(2000);
    store->setIsReviewEnabled(true);
    store->seedFeatureNamesIfEmpty(RenameMethods::usageNames());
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
    // The app folder does not exist yet, so the first start has to create it before it can write.
    const QString folder = dir.path() + QStringLiteral("/app");
    auto store = startUp(folder);

    QString features;
    // The expected text is built by hand rather than by the writer. Only the ampersand is escaped,
    // which is enough as long as no feature name holds an angle bracket. The name is copied first
    // because replace changes the string in place.
    for (const QString& name : RenameMethods::usageNames()) {
        features += QStringLiteral("<featureusages><name>%1</name><usagescount>0</usagescount>"
                                   "<filescount>0</filescount></featureusages>")
                        .arg(QString(name).replace(QLatin1Char('&'), QLatin1String("&amp;")));
    }
    // The two dates are not fixed by the test, so they are taken from the store and formatted as
    // the writer does. Passing the three strings to a single arg call fills the markers in one
    // pass, so text put in for one marker is not searched for another.
    const QString expected
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><!--Zorvane 4.0.0 Usages Reporting File-->"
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
    EXPECT_EQ(RenameMethods::usageNames().size(), 18);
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
    // A run over zero items still counts as a run: the record goes from 1 run and 5 items to 2
    // runs and 5 items.
    store->updateUsages(seq, 0);
    EXPECT_EQ(store->features().first(), FeatureUsages::initWithName(seq, 2, 5));
    // No save is called here, so finding the new counts in the file shows that updateUsages writes
    // by itself.
    EXPECT_TRUE(
        storeText(dir.path())
            .contains(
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
    // Both counts start at the largest signed 32-bit value, so one more run and five more items
    // pass it: 2147483647 + 1 = 2147483648 and 2147483647 + 5 = 2147483652.
    features[0].setFilesCount(int64_t(2147483647));
    features[0].setUsagesCount(int64_t(2147483647));
    store->setFeatures(features);
    // This target does not fit in 32 bits even unsigned, where the largest value is 4294967295.
    store->setNextReviewTargetValue(int64_t(5000000000));
    store->updateUsages(features[0].name(), 5);
    EXPECT_EQ(store->features()[0].filesCount(), int64_t(2147483652));
    EXPECT_EQ(store->features()[0].usagesCount(), int64_t(2147483648));

    auto reloaded = startUp(dir.path());
    EXPECT_EQ(reloaded->features()[0].filesCount(), int64_t(2147483652));
    EXPECT_EQ(reloaded->nextReviewTargetValue(), int64_t(5000000000));
    // The other records are still zero, so the total equals the first record's count.
    EXPECT_EQ(reloaded->totalFilesCount(), int64_t(2147483652));
}

namespace {

struct ZoneCase {
    const char* zone;
    const char* expected;
};

// Held in UTC so that the moment does not depend on the zone under test.
const QDateTime moment(QDate(2026, 1, 15), QTime(10, 20, 30, 123), QTimeZone::utc());

class UsageStoreDates : public ::testing::TestWithParam<ZoneCase> { };

} // namespace

TEST_P(UsageStoreDates, StoreDatesCarryTheZoneOffset)
{
    const ZoneCase& c = GetParam();
    // The zone must be set before either call, as both work in it. For 10:20:30 UTC, +05:30 gives
    // 15:50:30 and -03:30 gives 06:50:30; the half hours show that the minutes of an offset are
    // written and read too. UTC itself is written as Z, not as +00:00.
    zvtest::ScopedTimeZone tz(c.zone);
    EXPECT_EQ(UsageStore::formatStoreDate(moment), QLatin1String(c.expected)) << c.zone;
    EXPECT_EQ(UsageStore::parseStoreDate(QLatin1String(c.expected)).toUTC(), moment) << c.zone;
}

INSTANTIATE_TEST_SUITE_P(, UsageStoreDates,
                         ::testing::ValuesIn(std::vector<ZoneCase>{
                             {"UTC", "2026-01-15T10:20:30.123000Z"},
                             {"Asia/Kolkata", "2026-01-15T15:50:30.123000+05:30"},
                             {"America/St_Johns", "2026-01-15T06:50:30.123000-03:30"},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.zone); });

TEST(UsageStore, NoDateAndUnreadableTexts)
{
    // An invalid date is written as empty text and empty text reads as an invalid date, so having
    // no date survives a round trip.
    EXPECT_EQ(UsageStore::formatStoreDate(QDateTime()), QString());
    EXPECT_FALSE(UsageStore::parseStoreDate(QStringLiteral("07/03/2026")).isValid());
    EXPECT_FALSE(UsageStore::parseStoreDate(QString()).isValid());
}

namespace {

struct ForeignCase {
    const char* name;
    const char* body; // inside <usagesreporting>
    bool neverAsk;
    int64_t nextTarget;
    int features;
};

class UsageStoreForeign : public ::testing::TestWithParam<ForeignCase> { };

} // namespace

TEST_P(UsageStoreForeign, ReadsStoresWrittenByOthers)
{
    const ForeignCase& c = GetParam();
    QTemporaryDir dir;
    // Unlike the store's own output, this document has line breaks and indents between elements
    // and leaves most elements out, so the reader must cope with both.
    zvtest::writeFile(dir.path() + QStringLiteral("/Usages.Log"),
                      QByteArray(
                          "<?xml version=\"1.0\"?>\n<usagesreporting>\n  <productversion>3.9</productversion>\n  ")
                          + c.body + "\n</usagesreporting>\n");
    // The product passed in here is version 4.0.0; the 3.9 expected below can therefore only come
    // from the file.
    auto store = startUp(dir.path());
    EXPECT_EQ(store->neverAskForReview(), c.neverAsk) << c.name;
    EXPECT_EQ(store->nextReviewTargetValue(), c.nextTarget) << c.name;
    EXPECT_EQ(store->features().size(), c.features) << c.name;
    // A store written by an older version keeps its version.
    EXPECT_EQ(store->version(), QStringLiteral("3.9")) << c.name;
}

// Only the exact text true sets the flag. A number is read up to its first other character, so
// 4100x gives 4100, and 2000 is the start-up step where no target is stored. An empty
// featureusages element still makes a record, hence 2 in the last row and no seeding, while an
// empty features element leaves the list empty and gets the 18 names.
INSTANTIATE_TEST_SUITE_P(
    , UsageStoreForeign,
    ::testing::ValuesIn(std::vector<ForeignCase>{
        {"True is not true", "<neverAskForReview>True</neverAskForReview>", false, 2000, 18},
        {"1 is not true", "<neverAskForReview>1</neverAskForReview>", false, 2000, 18},
        {"true", "<neverAskForReview>true</neverAskForReview><nextReviewTargetValue>4100x</nextReviewTargetValue>",
         true, 4100, 18},
        {"the last of two elements wins",
         "<nextReviewTargetValue>1</nextReviewTargetValue><nextReviewTargetValue>7</nextReviewTargetValue>", false, 7,
         18},
        {"empty features are seeded again", "<features></features>", false, 2000, 18},
        {"counts read as leading integers",
         "<features><featureusages><name>Insert/Delete</name><usagescount>3 runs</usagescount>"
         "<filescount>x</filescount></featureusages><featureusages></featureusages></features>",
         false, 2000, 2},
    }),
    zvtest::RowName());

namespace {

// The target 4100 tells the outcomes apart: it shows up only if the stored document was taken,
// while a fresh store has 2000 from start-up.
const QByteArray storeHead
    = "<?xml version=\"1.0\"?><usagesreporting><nextReviewTargetValue>4100</nextReviewTargetValue>";

// The counts go in as raw text, so a case can pass something that is no number or does not fit in
// 64 bits.
QByteArray oneRecord(const char* usages, const char* files)
{
    return storeHead + "<features><featureusages><name>Insert/Delete</name><usagescount>" + usages
        + "</usagescount><filescount>" + files + "</filescount></featureusages></features></usagesreporting>";
}

// A store whose features element holds elements nested down to `depth` levels.
QByteArray nested(int depth, const QByteArray& tag = "featureusages")
{
    // The root is level 1 and features level 2, so the loops add depth - 2 elements: nested(64)
    // holds 62 of them and its innermost one sits at level 64.
    QByteArray doc = storeHead + "<features>";
    for (int i = 2; i < depth; ++i)
        doc += "<" + tag + ">";
    for (int i = 2; i < depth; ++i)
        doc += "</" + tag + ">";
    return doc + "</features></usagesreporting>";
}

// The first name of a day has no number; the next ones end in -2, -3 and so on.
QString damagedName(int n = 1)
{
    const QString base = QStringLiteral("Usages.Log.damaged-") + QDate::currentDate().toString(u"yyyy-MM-dd");
    return n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
}

// The System filter is needed because Qt lists a FIFO only with it; without it the FIFO case would
// seem to have left nothing behind.
QStringList damagedEntries(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("Usages.Log.damaged-*")},
                                  QDir::AllEntries | QDir::System | QDir::Hidden);
}

// A fresh store: a regular file holding the 18 seeded records at zero.
void expectFreshStore(const QString& folder, const UsageStore& store)
{
    // A failed ASSERT returns from this helper only, and the calling test goes on after it.
    const QFileInfo info(folder + QStringLiteral("/Usages.Log"));
    ASSERT_TRUE(info.isFile());
    ASSERT_EQ(store.features().size(), 18);
    for (const FeatureUsages& f : store.features())
        EXPECT_EQ(f, FeatureUsages::initWithName(f.name()));
    EXPECT_EQ(store.nextReviewTargetValue(), 2000);
    const qsizetype asideBefore = damagedEntries(folder).size();
    auto again = startUp(folder);
    EXPECT_EQ(again->features(), store.features());
    EXPECT_EQ(damagedEntries(folder).size(), asideBefore); // read back cleanly: nothing more moved aside
}

} // namespace

namespace {

// One hostile input and its outcome. make receives the store's full path and puts something there,
// which need not be a file. The two counts matter only when movedAside is false, and must then
// match the single record read.
struct HostileCase {
    const char* name;
    std::function<void(const QString& path)> make;
    bool movedAside;
    int64_t usages = 0; // of the one record, when read
    int64_t files = 0;
};

std::vector<HostileCase> hostileStores()
{
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    using Case = HostileCase;
    // Turns bytes into a maker. The inner lambda keeps its own copy, because it runs long after
    // the argument given here has gone.
    auto file = [](QByteArray bytes) { return [bytes](const QString& p) { zvtest::writeFile(p, bytes); }; };
    QByteArray garbage;
    // The pattern is the same in each run, so a failure can be repeated. As 7919 is odd, any 256
    // bytes in a row hold each byte value once, zero included.
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919) & 0xFF);
    // Counts are held between 0 and the 64-bit maximum: 9223372036854775808 is one above it and is
    // read as the maximum, and -5 as 0. The deep but accepted document nests note elements, which
    // make no records, and adds a second features element whose one record must still be found.
    // The cut at 150 bytes falls inside the usagescount tag, after the target 4100 was complete,
    // so a fresh store with 2000 shows that nothing read before the error is kept. Opening a FIFO
    // to read normally blocks until a writer comes, so a reader that just opened it would hang.
    const std::vector<Case> cases = {
        {"huge counts saturate", file(oneRecord("99999999999999999999999", "9223372036854775808")), false, max, max},
        {"the largest count is kept", file(oneRecord("9223372036854775807", "12")), false, max, 12},
        {"negative counts read as 0", file(oneRecord("-5", "-99999999999999999999")), false, 0, 0},
        {"non-numeric counts read as 0", file(oneRecord("many", "")), false, 0, 0},
        {"nesting within the limit is read",
         file(nested(64, "note")
                  .replace(
                      "</features>",
                      "</features><features>"
                      "<featureusages><name>Insert/Delete</name><usagescount>2</usagescount><filescount>3</filescount>"
                      "</featureusages></features>")),
         false, 2, 3},
        {"nesting beyond the limit", file(nested(65)), true},
        {"truncated", file(oneRecord("4", "9").left(150)), true},
        {"an unescaped ampersand",
         file(storeHead
              + "<features><featureusages><name>Date & Time</name>"
                "</featureusages></features></usagesreporting>"),
         true},
        {"empty", file(QByteArray()), true},
        {"binary garbage", file(garbage), true},
        {"another document", file("<?xml version=\"1.0\"?><plist><dict/></plist>"), true},
        {"a FIFO", [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); }, true},
        {"a folder", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, true},
    };
    return cases;
}

class UsageStoreHostile : public ::testing::TestWithParam<HostileCase> { };

} // namespace

TEST_P(UsageStoreHostile, HostileStoresAreReadWithinBoundsOrMovedAsideAndSeededAfresh)
{
    const HostileCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Usages.Log");
    c.make(path);
    // The kind and content are noted before start-up, which may move the entry and put a new file
    // in its place. Content is read from a regular file only, as reading the FIFO would block. For
    // a FIFO both flags are false, and the entry moved aside must then be neither file nor folder.
    const bool wasFile = QFileInfo(path).isFile();
    const bool wasFolder = QFileInfo(path).isDir();
    const QByteArray before = wasFile ? zvtest::readFile(path) : QByteArray();
    auto store = startUp(dir.path());
    if (!c.movedAside) {
        EXPECT_TRUE(damagedEntries(dir.path()).isEmpty());
        // A single record means the stored list was used; a fresh store would have been seeded
        // with 18.
        ASSERT_EQ(store->features().size(), 1);
        EXPECT_EQ(store->features()[0],
                  FeatureUsages::initWithName(QStringLiteral("Insert/Delete"), c.usages, c.files));
        EXPECT_EQ(store->nextReviewTargetValue(), 4100);
        return;
    }
    // Nothing of it is taken; it is kept, as it was, under another name.
    ASSERT_EQ(damagedEntries(dir.path()), QStringList{damagedName()});
    const QString aside = dir.path() + QLatin1Char('/') + damagedName();
    EXPECT_EQ(QFileInfo(aside).isFile(), wasFile);
    EXPECT_EQ(QFileInfo(aside).isDir(), wasFolder);
    if (wasFile) {
        EXPECT_EQ(zvtest::readFile(aside), before);
    }
    expectFreshStore(dir.path(), *store);
}

INSTANTIATE_TEST_SUITE_P(, UsageStoreHostile, ::testing::ValuesIn(hostileStores()), zvtest::RowName());

TEST(UsageStore, AStoreNestedVeryDeepIsRefusedAfterOneReading)
{
    // Three megabytes nested 100,000 deep: read once through and refused by the depth limit.
    QTemporaryDir dir;
    // Each level takes 15 bytes to open and 16 to close, so 99,998 added levels come to 3,099,938
    // bytes before the head and tail.
    const QByteArray deep = nested(100000);
    ASSERT_GT(deep.size(), 3000000);
    zvtest::writeFile(dir.path() + QStringLiteral("/Usages.Log"), deep);
    // Only load is called, not startUp, which would go on to write a fresh store; that is why
    // Usages.Log must be gone at the end.
    UsageStore store(dir.path(), product());
    EXPECT_FALSE(store.load());
    EXPECT_EQ(zvtest::readFile(dir.path() + QLatin1Char('/') + damagedName()), deep);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/Usages.Log")));
}

TEST(UsageStore, MovingADamagedStoreAsideNeverReplacesAnything)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // The end tags are missing, so this store counts as damaged. With the first two names of the
    // day taken, it has to land under the third, and the files already there must keep their
    // content.
    zvtest::writeFile(folder + QStringLiteral("/Usages.Log"), "<usagesreporting><features>");
    zvtest::writeFile(folder + QLatin1Char('/') + damagedName(1), "first");
    zvtest::writeFile(folder + QLatin1Char('/') + damagedName(2), "second");
    auto store = startUp(folder);
    EXPECT_EQ(zvtest::readFile(folder + QLatin1Char('/') + damagedName(1)), QByteArray("first"));
    EXPECT_EQ(zvtest::readFile(folder + QLatin1Char('/') + damagedName(2)), QByteArray("second"));
    EXPECT_EQ(zvtest::readFile(folder + QLatin1Char('/') + damagedName(3)), QByteArray("<usagesreporting><features>"));
    expectFreshStore(folder, *store);
}

TEST(UsageStore, ADamagedStoreThatCannotBeMovedAsideIsNotReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Usages.Log");
    const QByteArray damaged = "<usagesreporting><features><featureusages><name>Insert/Delete</name>";
    zvtest::writeFile(path, damaged);
    SafeRename::Faults faults;
    // With this value the first move already fails, so the damaged file stays in place. Start-up,
    // the update and the explicit save must then all leave it as it is, since writing would
    // destroy the only copy.
    faults.failAfterMoves = 0;
    SafeRename::setFaults(faults);
    auto store = startUp(dir.path());
    store->updateUsages(QStringLiteral("Insert/Delete"), 3);
    const bool saved = store->save();
    // The faults are set through a static call and not on this store, so they are cleared before
    // the checks and do not reach later tests. The result of save was taken while they were still
    // on.
    SafeRename::setFaults({});
    EXPECT_FALSE(saved);
    EXPECT_EQ(zvtest::readFile(path), damaged);
    EXPECT_TRUE(damagedEntries(dir.path()).isEmpty());
    EXPECT_EQ(store->features().size(), 18); // counted in memory all the same
}

TEST(UsageStore, UpdatesSaturateAtTheLimit)
{
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    QTemporaryDir dir;
    auto store = startUp(dir.path());
    QList<FeatureUsages> features = store->features();
    // Each sum would pass the 64-bit maximum: max + 1 for the runs, max - 2 + 5 for the items, and
    // max + max for the total, which is why a second record is filled as well.
    features[0].setUsagesCount(max);
    features[0].setFilesCount(max - 2);
    features[1].setFilesCount(max);
    store->setFeatures(features);
    store->updateUsages(features[0].name(), 5);
    EXPECT_EQ(store->features()[0].usagesCount(), max);
    EXPECT_EQ(store->features()[0].filesCount(), max);
    EXPECT_EQ(store->totalFilesCount(), max);
    auto reloaded = startUp(dir.path());
    EXPECT_EQ(reloaded->features()[0], store->features()[0]);
}

TEST(UsageStore, AFailedWriteIsOnlyReported)
{
    QTemporaryDir dir;
    // A regular file stands where the parent folder should be, so the store's folder cannot be
    // created and no write can succeed.
    const QString blocked = dir.path() + QStringLiteral("/file");
    zvtest::writeFile(blocked, "not a folder");
    UsageStore store(blocked + QStringLiteral("/app"), product());
    store.open();
    EXPECT_FALSE(store.save());
    store.updateUsages(QStringLiteral("Insert/Delete"), 1); // no throw, counted in memory
    // The seeding step was not run, so the one record is the one the update added.
    EXPECT_EQ(store.features().size(), 1);
}

TEST(UsageStore, UpdatesFromSeveralThreadsAreAllCounted)
{
    QTemporaryDir dir;
    auto store = startUp(dir.path());
    const QString name = QStringLiteral("Path Components");
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < 4; ++t) {
        // The lambda uses the store and the name by reference, so the threads must have finished
        // before this test returns. QThread::create hands over a thread that is not yet running,
        // and the unique_ptr owns it.
        threads.emplace_back(QThread::create([&] {
            for (int i = 0; i < 25; ++i)
                store->updateUsages(name, 2);
        }));
        threads.back()->start();
    }
    // These saves overlap the updates, so a save that wrote an older state last would show up in
    // the reload at the end.
    for (int i = 0; i < 10; ++i)
        store->save(); // saves from another thread meanwhile
    for (auto& t : threads)
        t->wait();
    // Position 16 is where the seeded names put Path Components, and the name is checked first to
    // confirm it. Four threads with 25 updates of 2 items each give 100 runs and 200 items; an
    // update lost between threads would make either number smaller.
    const FeatureUsages f = store->features()[16];
    EXPECT_EQ(f.name(), name);
    EXPECT_EQ(f.usagesCount(), 100);
    EXPECT_EQ(f.filesCount(), 200);
    EXPECT_EQ(startUp(dir.path())->features()[16], f);
}

TEST(FeatureUsages, DescriptionAndDefaults)
{
    // The empty name leaves two spaces in a row after the colon, and they are part of the expected
    // text.
    EXPECT_EQ(FeatureUsages().description(), QStringLiteral("name :  usagesCount:0 filesCount:0"));
    EXPECT_EQ(FeatureUsages::initWithName(QStringLiteral("Insert/Delete"), 2).description(),
              QStringLiteral("name : Insert/Delete usagesCount:2 filesCount:0"));
}
