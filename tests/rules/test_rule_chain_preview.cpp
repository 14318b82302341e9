/*
 * Runs chains of rules over real files in a temporary folder and checks the new names, the
 * counters and the pending flag. Rules are made by the real builder through ruleFrom, and files
 * are added to a Fixture, which hands its list and flags to the preview and sees the changes made
 * to them. New names, or a status text in their place, end up on the file items, while advanced
 * counters come back in the outcome. A caller that wants to keep counting writes them into the
 * chain itself; resetSequences starts them over.
 */
#include "RulesTestSupport.h"
#include "TestNames.h"

#include "TestEnv.h"
#include "engine/ProgressSink.h"
#include "engine/preview/StatusText.h"
#include "platform/ScriptedPrompter.h"
#include "rules/RuleBuilder.h"
#include "rules/RuleChainPreview.h"
#include "rules/RuleLoader.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace rulestest;

namespace {

// Builds one rule the way the options would. A failed build is recorded with EXPECT, since ASSERT
// cannot be used in a function that returns a value, and an empty dictionary is returned so that
// the test can go on.
RuleDictionary ruleFrom(int tab, const std::function<void(RenameOptions&)>& set)
{
    RenameOptions o;
    o.resetToDefaults();
    o.selectedTab = tab;
    set(o);
    // set may write option flags directly, so the derived flags are synced after it and before the
    // builder reads the options.
    OptionDerivedState::syncDerivedFlags(o);
    ScriptedPrompter prompter;
    auto built = RuleBuilder::getRule(o, prompter);
    EXPECT_TRUE(built.rule.has_value()) << built.error.toStdString();
    return built.rule.value_or(RuleDictionary());
}

// Makes a counter rule with "-" as separator, placed either before or after the name: start 1 as
// prefix turns "apple" into "1-apple", start 10 as suffix turns "x" into "x-10".
RuleDictionary numericRule(const QString& start, const QString& step, bool prefix, bool perFolder = false)
{
    return ruleFrom(0, [&](RenameOptions& o) {
        o.alphaNumericNumericStartWith = start;
        o.alphaNumericIncrementBy = step;
        o.isAlphaNumericPrefix = prefix;
        o.isAlphaNumericSufix = !prefix;
        o.isAlphaNumericSeperator = true;
        o.alphaNumericSeperator = u"-"_qs;
        o.isAlphaNumericResetSequenceOnEachFolder = perFolder;
    });
}

RuleDictionary replaceRule(const QString& find, const QString& with)
{
    return ruleFrom(2, [&](RenameOptions& o) {
        o.replaceRemoveThis = find;
        o.replaceRemoveWith = with;
    });
}

// Holds the files of one test and the state shared with the preview. dir is declared first and so
// destroyed last, after the items that point into it; its destruction removes the files from disk.
struct Fixture {
    QTemporaryDir dir;
    QList<FileSystemItemPtr> files;
    std::atomic<bool> cancel{false};
    bool hasFilesForRenaming = false;

    FileSystemItemPtr add(const QString& relative, bool folder = false)
    {
        const QString path = dir.filePath(relative);
        if (folder)
            EXPECT_TRUE(QDir().mkpath(path));
        else
            EXPECT_TRUE(zvtest::writeFile(path, "x"));
        // The entry is created on disk before the item is made from its path. Tests that need a
        // missing file delete it afterwards.
        FileSystemItemPtr item = FileSystemItem::initWithPath(path);
        EXPECT_TRUE(item) << relative.toStdString();
        files.append(item);
        return item;
    }
    RuleChainPreview::Outcome run(const RuleChain& chain, QString* errorOut = nullptr,
                                  ProgressSink& sink = NullProgressSink::instance())
    {
        QString error;
        // The error goes into a local so that tests may leave errorOut out. Results are read back
        // from the fixture: the run can reorder files and set hasFilesForRenaming.
        auto outcome = RuleChainPreview::run(PreviewInput{files, cancel, hasFilesForRenaming}, chain, error, sink);
        if (errorOut)
            *errorOut = error;
        return outcome;
    }
    // Names come in the current order of files, which a run with a per-folder rule may have
    // changed.
    QStringList newNames() const
    {
        QStringList names;
        for (const FileSystemItemPtr& f : files)
            names.append(f->newFilename());
        return names;
    }
};

} // namespace

// The first rule gives "1-apple.txt" and the second turns that into "1-bpple.txt". Had the second
// started from the original name, the number would be lost.
TEST(RuleChainPreview, EachRuleStartsFromThePreviousResult)
{
    Fixture f;
    f.add(u"apple.txt"_qs);
    const RuleChain chain = {numericRule(u"1"_qs, u"1"_qs, true), replaceRule(u"a"_qs, u"b"_qs)};
    QString error;
    const auto outcome = f.run(chain, &error);
    EXPECT_TRUE(outcome.result);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(f.newNames(), QStringList{u"1-bpple.txt"_qs});
    EXPECT_TRUE(f.hasFilesForRenaming);
}

TEST(RuleChainPreview, SequenceRulesCountOnTheirOwn)
{
    Fixture f;
    f.add(u"x.txt"_qs);
    f.add(u"y.txt"_qs);
    RuleChain chain = {numericRule(u"1"_qs, u"1"_qs, true), numericRule(u"10"_qs, u"5"_qs, false)};
    // Resetting puts the counters at their unused state, so the first file gets the start value
    // itself: 1 and 10.
    RuleChainPreview::resetSequences(chain);
    const RuleChain before = chain;
    const auto outcome = f.run(chain);
    EXPECT_EQ(f.newNames(), (QStringList{u"1-x-10.txt"_qs, u"2-y-15.txt"_qs}));
    // The counters come back; the chain itself is untouched until the caller writes them.
    EXPECT_EQ(chain, before);
    ASSERT_EQ(outcome.sequences.size(), 2);
    // The returned counter is the next number, not the last one used: after 1 and 2 comes 3, after
    // 10 and 15 comes 20.
    EXPECT_EQ(outcome.sequences[0], QVariant(qint64(3)));
    EXPECT_EQ(outcome.sequences[1], QVariant(qint64(20)));
    RuleChainPreview::writeBackSequences(chain, outcome);
    EXPECT_EQ(chain[0].value(u"sequence"_qs), QVariant(qint64(3)));
    EXPECT_EQ(chain[1].value(u"sequence"_qs), QVariant(qint64(20)));

    // A chain that changed meanwhile is left alone.
    RuleChain shorter = {before[0]};
    RuleChainPreview::writeBackSequences(shorter, outcome);
    EXPECT_EQ(shorter[0], before[0]);
}

// The first rule restarts per folder and takes the second with it: the suffix runs 100, 101 and
// then 100 again in B.
TEST(RuleChainPreview, OnePerFolderRuleRestartsEverySequenceRule)
{
    Fixture f;
    f.add(u"A/img10"_qs);
    f.add(u"B/x1"_qs);
    // Folder A is added around B on purpose. The run has to bring its files together, or the
    // restart would come in the middle of a folder, and it places img2 before img10 by number
    // rather than by character.
    f.add(u"A/img2"_qs);
    RuleChain chain = {numericRule(u"1"_qs, u"1"_qs, true, true), numericRule(u"100"_qs, u"1"_qs, false)};
    f.run(chain);
    QStringList order;
    for (const FileSystemItemPtr& item : f.files)
        order.append(QDir(f.dir.path()).relativeFilePath(item->fullPath()));
    EXPECT_EQ(order, (QStringList{u"A/img2"_qs, u"A/img10"_qs, u"B/x1"_qs}));
    EXPECT_EQ(f.newNames(), (QStringList{u"1-img2-100"_qs, u"2-img10-101"_qs, u"1-x1-100"_qs}));
}

// Switching a rule off keeps it out of the run but not out of a counter reset. Off may be stored
// as the integer 0 or as the text "0", and both are used here.
TEST(RuleChainPreview, InactiveRulesAreSkippedButReset)
{
    RuleChain chain = {numericRule(u"1"_qs, u"1"_qs, true), replaceRule(u"a"_qs, u"b"_qs),
                       ruleFrom(0, [](RenameOptions& o) { OptionDerivedState::chooseNumericAlphabetic(o, 1); })};
    chain[0].insert(u"isActive"_qs, qint64(0));
    chain[0].insert(u"sequence"_qs, qint64(55));
    chain[2].insert(u"sequence"_qs, u"q"_qs);
    RuleChainPreview::resetSequences(chain);
    EXPECT_EQ(chain[0].value(u"sequence"_qs), QVariant(qint64(-1)));
    EXPECT_EQ(chain[2].value(u"sequence"_qs), QVariant(u""_qs));
    chain[2].insert(u"isActive"_qs, u"0"_qs);

    Fixture f;
    f.add(u"apple.txt"_qs);
    const auto outcome = f.run(chain);
    EXPECT_EQ(f.newNames(), QStringList{u"bpple.txt"_qs});
    // The outcome keeps a slot per rule, so indexes match the chain: the skipped counter stays at
    // -1, and the replace rule, which has no counter, gets an invalid variant.
    EXPECT_EQ(outcome.sequences[0], QVariant(qint64(-1)));
    EXPECT_FALSE(outcome.sequences[1].isValid());
}

// Where no new name can be given, the item carries a status text in its place. abc.txt becomes
// bbc.txt, apple.txt collides with the listed bpple.txt, and the last two hold no "a" to replace.
TEST(RuleChainPreview, StatusesWhateverTheChain)
{
    Fixture f;
    FileSystemItemPtr gone = f.add(u"gone.txt"_qs);
    FileSystemItemPtr goneFolder = f.add(u"gone-folder"_qs, true);
    f.add(u"abc.txt"_qs);
    f.add(u"apple.txt"_qs);
    f.add(u"bpple.txt"_qs); // what apple.txt would become
    f.add(u"kiwi.txt"_qs);
    // Both are deleted after their items exist, so the run meets paths that have gone missing.
    ASSERT_TRUE(QFile::remove(gone->fullPath()));
    ASSERT_TRUE(QDir(goneFolder->fullPath()).removeRecursively());

    const RuleChain chain = {replaceRule(u"a"_qs, u"b"_qs), ruleFrom(5, [](RenameOptions& o) {
                                 OptionDerivedState::chooseGeneralOperation(o, 0);
                                 o.generalFileNameCase = 2; // lower case: no change for these names
                             })};
    f.run(chain);
    EXPECT_EQ(f.newNames(),
              (QStringList{StatusText::FileNotFound, StatusText::FolderNotFound, u"bbc.txt"_qs,
                           StatusText::FileAlreadyExists, StatusText::NoChanges, StatusText::NoChanges}));
    // One real new name, bbc.txt, is enough to set the flag despite the other statuses.
    EXPECT_TRUE(f.hasFilesForRenaming);
}

namespace {

struct NothingActiveCase {
    const char* name;
    RuleChain chain;
};

// If this rule ran, apple.txt would become bpple.txt, so a switch that was ignored would show.
RuleDictionary inactiveReplaceRule()
{
    RuleDictionary off = replaceRule(u"a"_qs, u"b"_qs);
    off.insert(u"isActive"_qs, qint64(0));
    return off;
}

class RuleChainPreviewNothingActive : public ::testing::TestWithParam<NothingActiveCase> { };

} // namespace

TEST_P(RuleChainPreviewNothingActive, NoActiveRuleMeansNoChanges)
{
    const NothingActiveCase& c = GetParam();
    Fixture f;
    f.add(u"apple.txt"_qs);
    QString error;
    EXPECT_FALSE(f.run(c.chain, &error).result);
    EXPECT_EQ(f.newNames(), QStringList{StatusText::NoChanges});
    EXPECT_FALSE(f.hasFilesForRenaming);
}

// An unknown kind counts as inactive even though its isActive is "1", so a chain of such rules
// behaves like an empty one.
INSTANTIATE_TEST_SUITE_P(, RuleChainPreviewNothingActive,
                         ::testing::ValuesIn(std::vector<NothingActiveCase>{
                             {"every rule off", {inactiveReplaceRule()}},
                             {"kinds the pass does not know",
                              {RuleDictionary{{u"rule"_qs, u"Teleport"_qs}, {u"isActive"_qs, u"1"_qs}}}},
                             {"an empty chain", {}},
                         }),
                         zvtest::RowName());

// ABC.txt must not be taken for an existing file: on a file system that ignores case, looking up
// the new name finds abc.txt itself.
TEST(RuleChainPreview, ACaseChangeAloneIsPending)
{
    Fixture f;
    f.add(u"abc.txt"_qs);
    const RuleChain chain = {ruleFrom(5, [](RenameOptions& o) {
        OptionDerivedState::chooseGeneralOperation(o, 0);
        o.generalFileNameCase = 1;
    })};
    f.run(chain);
    EXPECT_EQ(f.newNames(), QStringList{u"ABC.txt"_qs});
    EXPECT_TRUE(f.hasFilesForRenaming);
}

// The number advances for each rule on each file: one.JPG uses 1 and 2, two.JPG uses 3 and 4. The
// second rule's number is the one left in the name, hence 2 and 4; separate counters would give 1
// and 2.
TEST(RuleChainPreview, PhotoRulesShareOneNumberCounter)
{
    Fixture f;
    f.add(u"one.JPG"_qs);
    f.add(u"two.JPG"_qs);
    auto photo = [] {
        return ruleFrom(7, [](RenameOptions& o) {
            o.photoMetaDataList = {sampleFields()[2]}; // the number sequence
            // The mask is reset after the list is set so that it holds just the number.
            MaskText::resetPhotoMask(o);
        });
    };
    f.run({photo(), photo()});
    EXPECT_EQ(f.newNames(), (QStringList{u"2.JPG"_qs, u"4.JPG"_qs}));
}

// The sink raises the cancel flag on the second path report, in the middle of the run. The second
// file is still finished as b2.txt, and the third is not reached.
TEST(RuleChainPreview, CancelStopsAfterTheCurrentItem)
{
    struct CancellingSink : ProgressSink {
        std::atomic<bool>* cancel = nullptr;
        int paths = 0;
        void progressMessage(const QString&) override { }
        void runningCount(const QString&) override { }
        void progressPath(const QString&) override
        {
            if (++paths == 2)
                *cancel = true;
        }
    };
    Fixture f;
    f.add(u"a1.txt"_qs);
    f.add(u"a2.txt"_qs);
    FileSystemItemPtr third = f.add(u"a3.txt"_qs);
    // An earlier name is planted so that an untouched item can be told from one that was cleared.
    third->setNewFilename(u"from before"_qs);
    f.cancel = true; // a cancel left from an earlier run does not stop this one
    CancellingSink sink;
    sink.cancel = &f.cancel;
    f.run({replaceRule(u"a"_qs, u"b"_qs)}, nullptr, sink);
    EXPECT_EQ(f.newNames(), (QStringList{u"b1.txt"_qs, u"b2.txt"_qs, u"from before"_qs}));
}

namespace {

// A value stored in a rule as another property-list type than the builder writes.
struct StoredValueCase {
    const char* name;
    QString key;
    QVariant stored;
    QVariant asText; // what the rule means by it; invalid when it cannot be read
};

// The first four rows hold single values with a text form, such as true as "1"; a list, a date and
// a dictionary have none and must be refused.
const std::vector<StoredValueCase> storedValueCases = {
    {"an integer replacement", u"replaceRemoveWith"_qs, qint64(5), u"5"_qs},
    {"a flag as replacement", u"replaceRemoveWith"_qs, true, u"1"_qs},
    {"a real replacement", u"replaceRemoveWith"_qs, 2.5, u"2.5"_qs},
    {"an integer searched text", u"replaceRemoveThis"_qs, qint64(0), u"0"_qs},
    {"a list as replacement", u"replaceRemoveWith"_qs, QVariantList{u"5"_qs}, QVariant()},
    {"a date as replacement", u"replaceRemoveWith"_qs, sampleDate().toUTC(), QVariant()},
    {"a dictionary as the searched text", u"replaceRemoveThis"_qs, QVariantMap{{u"a"_qs, u"b"_qs}}, QVariant()},
};

struct RuleChainPreviewStoredValue : ::testing::TestWithParam<StoredValueCase> { };

} // namespace

// A number or a flag where a text belongs reads as its text; a value that
// cannot be read stops the chain before any name is made.
TEST_P(RuleChainPreviewStoredValue, AStoredValueIsReadOrTheChainDoesNotRun)
{
    const StoredValueCase& c = GetParam();
    const RuleDictionary plain = replaceRule(u"a"_qs, u"b"_qs);
    RuleDictionary stored = plain;
    // The value is put in after the build because the builder would have stored a text.
    stored.insert(c.key, c.stored);
    // The faulty rule comes second, behind a working counter. If the chain were checked rule by
    // rule while running, numbered names would already have been made.
    const RuleChain chain = {numericRule(u"1"_qs, u"1"_qs, true), stored};

    Fixture f;
    f.add(u"alpha.txt"_qs);
    // The row that searches for "0" needs a name containing it.
    f.add(u"0.txt"_qs);
    const auto outcome = f.run(chain);
    if (c.asText.isValid()) {
        RuleDictionary meant = plain;
        meant.insert(c.key, c.asText);
        // The expected names come from a second run whose rule holds the plain text, in its own
        // temporary folder so that the two sets of files do not meet.
        Fixture expected;
        expected.add(u"alpha.txt"_qs);
        expected.add(u"0.txt"_qs);
        expected.run({numericRule(u"1"_qs, u"1"_qs, true), meant});
        EXPECT_FALSE(RuleChainPreview::unreadableRule(chain).has_value());
        EXPECT_FALSE(outcome.unreadable.has_value());
        EXPECT_EQ(f.newNames(), expected.newNames());
        EXPECT_EQ(f.hasFilesForRenaming, expected.hasFilesForRenaming);
        // The panel reads the rule the same way.
        RenameOptions o;
        o.resetToDefaults();
        // A preset replacement shows that the loader really wrote the value: had it skipped the
        // key, "kept" would remain.
        o.replaceRemoveWith = u"kept"_qs;
        EXPECT_EQ(RuleLoader::setRule(o, &stored).skippedKeys, QStringList());
        EXPECT_EQ(o.value(c.key), c.asText);
        return;
    }
    // The check is called directly and is also read from the run's outcome, and both must point at
    // index 1.
    const auto unreadable = RuleChainPreview::unreadableRule(chain);
    ASSERT_TRUE(unreadable.has_value());
    EXPECT_EQ(unreadable->index, 1);
    EXPECT_EQ(unreadable->kind, u"ReplaceRemove"_qs);
    EXPECT_EQ(unreadable->keys, QStringList{c.key});
    ASSERT_TRUE(outcome.unreadable.has_value());
    EXPECT_EQ(outcome.unreadable->index, 1);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(f.newNames(), (QStringList{QString(), QString()})); // no name was made
    EXPECT_FALSE(f.hasFilesForRenaming);
    // The panel refuses the same rule.
    RenameOptions o;
    o.resetToDefaults();
    // The loader names the same key that the preview reported, so the two agree on what is
    // readable.
    EXPECT_EQ(RuleLoader::setRule(o, &stored).skippedKeys, QStringList{c.key});
}

INSTANTIATE_TEST_SUITE_P(, RuleChainPreviewStoredValue, ::testing::ValuesIn(storedValueCases), zvtest::RowName());
