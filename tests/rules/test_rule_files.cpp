/*
 * Checks how rule chains are stored on disk, from the XML that is written and read back up to the
 * saves, deletes and listings a user triggers. Chains mostly come from the real builder through
 * chainOfEveryKind(), so the files hold rules in the form the builder gives them. The lower-level
 * tests call RuleFile directly and look at its result and error text. The others go through
 * RuleLibrary or DocumentLibrary, where a ScriptedPrompter supplies the answers and records what
 * was shown. Tests that need files work in a QTemporaryDir of their own, so they share no state on
 * disk.
 */
#include "RulesTestSupport.h"
#include "TestNames.h"

#include "TestEnv.h"
#include "engine/Constants.h"
#include "platform/ScriptedPrompter.h"
#include "platform/Strings.h"
#include "rules/RuleBuilder.h"
#include "rules/RuleFile.h"
#include "rules/RuleLibrary.h"

#include <QDir>
#include <QPoint>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace rulestest;
using DocumentLibrary::SaveOutcome;

namespace {

// One rule of every kind and sub-kind, as the builder makes them.
RuleChain chainOfEveryKind()
{
    RuleChain chain;
    ScriptedPrompter prompter;
    // Nine tabs times three modes make 27 passes, of which 14 different rules remain: two each for
    // tabs 0, 1 and 3, three for tab 2, and one each for tabs 4 to 8, where the mode makes no
    // difference.
    for (int tab = 0; tab <= 8; ++tab) {
        for (int mode = 0; mode < 3; ++mode) {
            RenameOptions o = variedOptions();
            o.selectedTab = tab;
            o.generalOptionIndex = 2;
            OptionDerivedState::chooseNumericAlphabetic(o, mode);
            OptionDerivedState::chooseInsertDelete(o, mode);
            OptionDerivedState::chooseReplaceRemove(o, mode);
            OptionDerivedState::choosePrefixSuffix(o, mode);
            // Has to follow the index set directly above and the four choosers, so that the flags
            // are worked out from the final choices.
            OptionDerivedState::syncDerivedFlags(o);
            auto built = RuleBuilder::getRule(o, prompter);
            // A pass that yields no rule, or one the chain already holds, adds nothing. The chain
            // is therefore free of duplicates and ordered by tab, then mode.
            if (built.rule && !chain.contains(*built.rule))
                chain.append(*built.rule);
        }
    }
    return chain;
}

QStringList entries(const QString& folder)
{
    // Hidden and system entries are included because a leftover temporary file may have a dot
    // name, and Qt counts a FIFO as a system entry. Sorting by name lets callers compare the
    // result with a fixed list.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(RuleFile, WrittenChainReadsBackTheSame)
{
    QTemporaryDir dir;
    RuleChain chain = chainOfEveryKind();
    // Protects the fixed indexes 0 and 3 used below, and fails when the builder gains or loses a
    // sub-kind.
    ASSERT_EQ(chain.size(), 14);
    chain[3].insert(u"isActive"_qs, qint64(0)); // switched off in the drawer
    // This value and the one above are 64-bit integers, so the comparison after reading also
    // covers numbers.
    chain[0].insert(u"sequence"_qs, qint64(41));
    const QString path = dir.filePath(u"all.zvrule"_qs);
    QString error;
    ASSERT_TRUE(RuleFile::write(path, chain, &error)) << error.toStdString();

    // The raw bytes are checked as well, because a writer and a reader that agreed on a wrong
    // header would still pass the round trip.
    const QByteArray bytes = zvtest::readFile(path);
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE(bytes.contains("<plist version=\"1.0\" appversion=\"" + Constants::appVersion().toUtf8() + "\">"))
        << bytes.left(300).toStdString();

    const RuleFile::ReadResult r = RuleFile::read(path);
    ASSERT_TRUE(r.chain.has_value()) << r.error.toStdString();
    // A missing stamp turns into an empty string here and so fails the comparison, without reading
    // an empty optional.
    EXPECT_EQ(r.appVersion.value_or(QString()), Constants::appVersion());
    ASSERT_EQ(r.chain->size(), chain.size());
    // Comparing rule by rule lets a failure name the index. The sizes were asserted equal first,
    // so at(i) stays in range.
    for (int i = 0; i < chain.size(); ++i)
        EXPECT_EQ(r.chain->at(i), chain[i]) << "rule " << i;
    EXPECT_FALSE(RuleValues::isActive(r.chain->at(3)));
}

TEST(RuleFile, LegacyKindPrefixIsRemovedAndTheStampIsOptional)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"old.zvrule"_qs);
    // The plist element has no appversion attribute, so the chain must load while the stamp stays
    // unset. The second rule carries the prefix twice: "Rule - Rule - Photo" has to become
    // "Photo", so removing it once is not enough.
    ASSERT_TRUE(zvtest::writeFile(path, R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<array>
	<dict><key>rule</key><string>Rule - General</string><key>type</key><string>General</string></dict>
	<dict><key>rule</key><string>Rule - Rule - Photo</string><key>type</key><string>Photo</string></dict>
	<dict><key>rule</key><string>rule - ID3</string><key>type</key><string>ID3Tag</string></dict>
</array>
</plist>
)"));
    const RuleFile::ReadResult r = RuleFile::read(path);
    ASSERT_TRUE(r.chain.has_value()) << r.error.toStdString();
    EXPECT_FALSE(r.appVersion.has_value());
    ASSERT_EQ(r.chain->size(), 3);
    EXPECT_EQ(RuleValues::kind(r.chain->at(0)), u"General"_qs);
    EXPECT_EQ(RuleValues::kind(r.chain->at(1)), u"Photo"_qs);
    EXPECT_EQ(RuleValues::kind(r.chain->at(2)), u"rule - ID3"_qs); // the prefix is matched exactly
}

namespace {

QByteArray plist(const QByteArray& body)
{
    // The body becomes the root value of a well-formed document, so the rows built with it test
    // the structure of the list and not the XML syntax.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
}

QByteArray validRuleFile()
{
    QByteArray valid;
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one.
    EXPECT_TRUE(RuleFile::serialize(chainOfEveryKind(), &valid, nullptr));
    return valid;
}

// Stands for the chain already in the drawer. It is not empty, so a load that fails but clears or
// replaces the chain is noticed.
const RuleChain oldChain = {RuleDictionary{{u"rule"_qs, u"General"_qs}, {u"type"_qs, u"General"_qs}}};

struct NotAChainCase {
    const char* name;
    // A function and not the bytes themselves, so the large contents are made only when their row
    // runs, and a failure inside validRuleFile() is reported against that test.
    std::function<QByteArray()> content;
};

class RuleFileNotAChain : public ::testing::TestWithParam<NotAChainCase> { };

} // namespace

// Files that are not what they claim: nothing is loaded, the chain in the
// drawer stays, and the user is told.
TEST_P(RuleFileNotAChain, FilesThatAreNotRuleChainsChangeNothing)
{
    const NotAChainCase& c = GetParam();
    QTemporaryDir dir;
    // The row name is also the file name, so a new row must not have a slash in its name.
    const QString path = dir.filePath(QString::fromLatin1(c.name) + u".zvrule"_qs);
    ASSERT_TRUE(zvtest::writeFile(path, c.content()));
    // The reader must refuse the content by itself. The load through the library below then has to
    // turn the same refusal into one alert and leave the chain as it was.
    EXPECT_FALSE(RuleFile::read(path).chain.has_value());
    RuleChain chain = oldChain;
    ScriptedPrompter prompter;
    EXPECT_FALSE(RuleLibrary::loadRuleFile(path, chain, prompter));
    EXPECT_EQ(chain, oldChain);
    EXPECT_EQ(prompter.alertCount(), 1);
}

// The rows go from broken syntax to well-formed documents of the wrong shape, and then to input
// refused for its extent, such as 2000 arrays nested in each other. The last two builders come
// from the shared test support.
INSTANTIATE_TEST_SUITE_P(
    , RuleFileNotAChain,
    ::testing::ValuesIn(std::vector<NotAChainCase>{
        {"empty", [] { return QByteArray(); }},
        {"truncated",
         [] {
             const QByteArray valid = validRuleFile();
             // Half of a valid document ends before the closing tags, so it must be refused as a
             // whole and not yield the rules that came before the cut.
             return valid.left(valid.size() / 2);
         }},
        {"text", [] { return QByteArray("rule=General\n"); }},
        {"binary garbage", [] { return QByteArray("bplist00\x01\x02\x03", 11); }},
        {"a dictionary, not a list", [] { return plist("<dict><key>rule</key><string>General</string></dict>"); }},
        {"a string in the list", [] { return plist("<array><string>General</string></array>"); }},
        {"a list in the list", [] { return plist("<array><array/></array>"); }},
        {"a rule without a kind",
         [] { return plist("<array><dict><key>type</key><string>General</string></dict></array>"); }},
        {"a kind that is a number",
         [] {
             return plist(
                 "<array><dict><key>rule</key><integer>4</integer><key>type</key><string>x</string></dict></array>");
         }},
        {"nesting too deep",
         [] { return plist(QByteArray("<array>").repeated(2000) + QByteArray("</array>").repeated(2000)); }},
        {"shared values spelled out past the budget", [] { return spelledOutRuleFile(); }},
        {"past the size that is read", [] { return oversizedRuleFile(); }},
    }),
    zvtest::RowName());

namespace {

// Paths that are no file at all.
class RuleFileNoFile : public ::testing::TestWithParam<const char*> { };

} // namespace

TEST_P(RuleFileNoFile, FilesThatAreNotRuleChainsChangeNothing)
{
    QTemporaryDir dir;
    // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
    // A load that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath(u"pipe.zvrule"_qs)).constData(), 0600), 0);
    // The pipe and the folder carry the right extension, so the name alone gives no reason to
    // refuse them. The third row, missing.zvrule, is deliberately not created.
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.zvrule"_qs));
    RuleChain chain = oldChain;
    ScriptedPrompter prompter;
    EXPECT_FALSE(RuleLibrary::loadRuleFile(dir.filePath(QString::fromLatin1(GetParam())), chain, prompter));
    EXPECT_EQ(chain, oldChain);
    EXPECT_EQ(prompter.alertCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(, RuleFileNoFile, ::testing::Values("pipe.zvrule", "folder.zvrule", "missing.zvrule"),
                         [](const auto& info) { return zvtest::testName(info.param); });

TEST(RuleFile, FailedWriteLeavesTheOldFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"kept.zvrule"_qs);
    const QByteArray old = "old content\n";
    ASSERT_TRUE(zvtest::writeFile(path, old));
    const RuleChain chain = chainOfEveryKind();
    {
        // The limit ends with this block. The checks after it run without it, so a refusal there
        // has another cause.
        const ScopedFileSizeLimit limit(64);
        QString error;
        EXPECT_FALSE(RuleFile::write(path, chain, &error));
        EXPECT_FALSE(error.isEmpty());
        // A small document too, which a buffered write would only flush at the end.
        EXPECT_FALSE(RuleFile::write(path, {chain[0]}, &error));
        ScriptedPrompter prompter;
        // The target exists, so saveRule() asks before replacing it. Without a yes the outcome
        // would be Declined and the failing write would never be reached.
        prompter.setDefaultAnswer(true); // replace it
        EXPECT_EQ(RuleLibrary::saveRule(dir.path(), u"kept"_qs, chain, prompter), SaveOutcome::Failed);
        // The question about replacing does not count as an alert, so the single alert is the
        // message about the failed save.
        EXPECT_EQ(prompter.alertCount(), 1);
        EXPECT_EQ(prompter.shown().last().message, zvText("RULESETTINGSFILEUNABLETOSAVE"));
    }
    // The old bytes must survive three failed writes: two straight through RuleFile and one
    // through the library.
    EXPECT_EQ(zvtest::readFile(path), old);
    EXPECT_EQ(entries(dir.path()), QStringList{u"kept.zvrule"_qs}); // no temporary file left behind

    // A value that a property list cannot hold fails before anything is written.
    RuleChain odd = chain;
    // A QPoint fits in a QVariant but has no property list type. The null error pointer also shows
    // that a caller may decline the error text.
    odd[0].insert(u"odd"_qs, QVariant::fromValue(QPoint(1, 2)));
    EXPECT_FALSE(RuleFile::write(path, odd, nullptr));
    EXPECT_EQ(zvtest::readFile(path), old);
}

TEST(RuleLibrary, SaveUnderATypedName)
{
    QTemporaryDir dir;
    const QString rules = dir.filePath(u"Rules"_qs);
    // The folder is made beforehand, so this test does not cover saving into a folder that is
    // missing.
    ASSERT_TRUE(QDir().mkpath(rules));
    const RuleChain chain = chainOfEveryKind();

    ScriptedPrompter prompter;
    QString saved;
    EXPECT_EQ(RuleLibrary::saveRule(rules, u"My rules"_qs, chain, prompter, &saved), SaveOutcome::Saved);
    EXPECT_EQ(saved, rules + u"/My rules.zvrule"_qs);
    // The fallback for a failed read is an empty chain, which differs from the 14 rules saved, so
    // such a failure cannot pass unnoticed.
    EXPECT_EQ(RuleFile::read(saved).chain.value_or(RuleChain()), chain);
    EXPECT_EQ(prompter.shown().size(), 0);

    // The same name again: asked first; "NO" leaves the file alone.
    const QByteArray before = zvtest::readFile(saved);
    // The second save passes an empty chain, so if the file were written in spite of the "no", its
    // bytes would change.
    prompter.script({false});
    EXPECT_EQ(RuleLibrary::saveRule(rules, u"My rules"_qs, RuleChain(), prompter), SaveOutcome::Declined);
    EXPECT_EQ(zvtest::readFile(saved), before);
    EXPECT_TRUE(prompter.shown().last().isQuestion);
    EXPECT_EQ(prompter.shown().last().message, zvText("RULEOVERWRITECONFIRM"));
    prompter.script({true});
    EXPECT_EQ(RuleLibrary::saveRule(rules, u"My rules"_qs, RuleChain(), prompter), SaveOutcome::Saved);
    // The fallback is the full chain this time, because an empty one is expected. The line also
    // shows that a chain without rules is written as a valid file and reads back as an empty
    // chain, not as an error.
    EXPECT_EQ(RuleFile::read(saved).chain.value_or(chain), RuleChain());

    // Save As: the panel has asked about replacing already.
    prompter.clear();
    const QString elsewhere = dir.filePath(u"elsewhere.zvrule"_qs);
    ASSERT_TRUE(zvtest::writeFile(elsewhere, "x"));
    // Takes the complete path as chosen, not a folder and a name, and replaces the existing file
    // without a second question.
    EXPECT_EQ(RuleLibrary::saveRuleAs(elsewhere, chain, prompter), SaveOutcome::Saved);
    EXPECT_EQ(prompter.shown().size(), 0);
    EXPECT_EQ(RuleFile::read(elsewhere).chain.value_or(RuleChain()), chain);
}

// A typed name never leaves the rules folder.
namespace {

struct TypedNameCase {
    const char* name;
    QString typed;
    // The key of the expected message, looked up with zvText() when the test compares it.
    const char* message;
};

class RuleLibraryName : public ::testing::TestWithParam<TypedNameCase> { };

} // namespace

TEST_P(RuleLibraryName, NamesThatWouldLeaveTheFolderAreRefused)
{
    const TypedNameCase& c = GetParam();
    QTemporaryDir dir;
    const QString rules = dir.filePath(u"Rules"_qs);
    ASSERT_TRUE(QDir().mkpath(rules));
    ScriptedPrompter prompter;
    EXPECT_EQ(RuleLibrary::saveRule(rules, c.typed, chainOfEveryKind(), prompter), SaveOutcome::NeedsName);
    // Fatal, because the next line reads element 0, which does not exist if nothing was shown.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].message, zvText(c.message));
    EXPECT_EQ(entries(rules), QStringList());
    // Looking at the parent as well catches a name like "../escaped", which would leave the rules
    // folder empty but put a file beside it.
    EXPECT_EQ(entries(dir.path()), QStringList{u"Rules"_qs});
}

// An empty name gets its own message, while the others share one. In the last row 250 characters
// plus the seven of ".zvrule" make 257, above the 255 bytes a file name may have on common file
// systems, although 250 alone would fit.
INSTANTIATE_TEST_SUITE_P(, RuleLibraryName,
                         ::testing::ValuesIn(std::vector<TypedNameCase>{
                             {"empty", QString(), "RULEENTERNEWNAME"},
                             {"a path", u"../escaped"_qs, "RULEINVALIDNAME"},
                             {"an absolute path", u"/tmp/escaped"_qs, "RULEINVALIDNAME"},
                             {"dot dot", u".."_qs, "RULEINVALIDNAME"},
                             {"dot", u"."_qs, "RULEINVALIDNAME"},
                             {"NUL", u"a"_qs + QChar(0) + u"b"_qs, "RULEINVALIDNAME"},
                             {"a tab", u"a\tb"_qs, "RULEINVALIDNAME"},
                             {"a line break", u"a\nb"_qs, "RULEINVALIDNAME"},
                             {"too long with the extension", QString(250, u'x'), "RULEINVALIDNAME"},
                         }),
                         zvtest::RowName());

TEST(RuleLibrary, UnusualNamesThatStayInTheFolderAreAccepted)
{
    // Two dots are refused as a whole name or as part of a path, but not inside a longer name.
    // Spaces, colons and characters outside ASCII are allowed too.
    EXPECT_TRUE(DocumentLibrary::isAcceptableName(u"Ünïcode: rules 😀 ..x"_qs, RuleFile::Extension));
}

TEST(RuleLibrary, ListsTheRuleFilesOfTheFolder)
{
    QTemporaryDir dir;
    const QString rules = dir.path();
    // Created oldest first; names chosen so that a tie in time orders them the same way.
    ASSERT_TRUE(zvtest::writeFile(rules + u"/b-older.ZVRULE"_qs, "x"));
    ASSERT_TRUE(zvtest::writeFile(rules + u"/a-newer.zvrule"_qs, "x"));
    ASSERT_TRUE(zvtest::writeFile(rules + u"/notes.txt"_qs, "x"));
    ASSERT_TRUE(zvtest::writeFile(rules + u"/zvrule"_qs, "x"));
    ASSERT_TRUE(QDir(rules).mkdir(u"folder.zvrule"_qs));
    // Of the six entries only two may be listed. The extension matches in either case, a bare
    // "zvrule" has no extension, and the folder and this pipe are no regular files despite their
    // names.
    ASSERT_EQ(mkfifo(QFile::encodeName(rules + u"/pipe.zvrule"_qs).constData(), 0600), 0);

    const auto rows = RuleLibrary::list(rules);
    ASSERT_EQ(rows.size(), 2);
    // Newest first. If both files get the same time stamp, the name decides, and "a" still comes
    // before "b".
    EXPECT_EQ(rows[0].name, u"a-newer.zvrule"_qs);
    EXPECT_EQ(rows[1].name, u"b-older.ZVRULE"_qs);
    EXPECT_EQ(rows[1].path, rules + u"/b-older.ZVRULE"_qs);
    // Only the shape is checked, such as "2023-11-14 18:43:20 -0330", because the real creation
    // time differs on each run.
    EXPECT_TRUE(QRegularExpression(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d [+-]\\d{4}$"_qs)
                    .match(rows[0].dateCreated)
                    .hasMatch())
        << rows[0].dateCreated.toStdString();
    const auto menu = RuleLibrary::listForMenu(rules);
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu[0].name, u"a-newer.zvrule"_qs);
    // A folder that does not exist gives an empty list, the same as a folder without rules.
    EXPECT_TRUE(RuleLibrary::list(dir.filePath(u"missing"_qs)).isEmpty());
}

TEST(RuleLibrary, DateTextCarriesTheOffset)
{
    // This zone is three and a half hours behind UTC in November, so 22:13:20 becomes 18:43:20.
    // The half hour and the minus sign catch an offset that is printed in whole hours or without
    // its sign.
    const zvtest::ScopedTimeZone zone("America/St_Johns");
    const QDateTime t = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC); // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(DocumentLibrary::dateCreatedText(t), u"2023-11-14 18:43:20 -0330"_qs);
}

TEST(RuleLibrary, DeleteAsksFirst)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"x.zvrule"_qs);
    ASSERT_TRUE(zvtest::writeFile(path, "x"));
    ScriptedPrompter prompter;
    // An empty path means that no row is selected. It ends with an alert before the first answer
    // has been scripted.
    EXPECT_EQ(RuleLibrary::deleteRule(QString(), prompter), DocumentLibrary::DeleteOutcome::NoSelection);
    EXPECT_EQ(prompter.shown().last().message, zvText("RULESELECT"));
    prompter.script({false});
    EXPECT_EQ(RuleLibrary::deleteRule(path, prompter), DocumentLibrary::DeleteOutcome::Declined);
    EXPECT_TRUE(QFileInfo::exists(path));
    prompter.script({true});
    EXPECT_EQ(RuleLibrary::deleteRule(path, prompter), DocumentLibrary::DeleteOutcome::Deleted);
    EXPECT_FALSE(QFileInfo::exists(path));
    prompter.script({true});
    // Earlier steps have already raised an alert, so the count is taken here and compared, not
    // expected to be zero.
    const int alerts = prompter.alertCount();
    EXPECT_EQ(RuleLibrary::deleteRule(path, prompter), DocumentLibrary::DeleteOutcome::Failed);
    EXPECT_EQ(prompter.alertCount(), alerts); // only logged
}

namespace {

struct SelectionCase {
    // The index of the deleted row, the number of rows left afterwards, and the row to select
    // next, with -1 for none.
    int removed, rows, expected;
};

class RuleLibrarySelection : public ::testing::TestWithParam<SelectionCase> { };

} // namespace

TEST_P(RuleLibrarySelection, SelectionAfterDelete)
{
    const SelectionCase& c = GetParam();
    EXPECT_EQ(DocumentLibrary::selectionAfterDelete(c.removed, c.rows), c.expected) << c.removed << " of " << c.rows;
}

// Deleting row 1 with three rows left selects 1 again, the row that moved up. Deleting row 2 with
// two left finds nothing at that index and goes to 0. With no rows left the result is -1.
INSTANTIATE_TEST_SUITE_P(, RuleLibrarySelection,
                         ::testing::ValuesIn(std::vector<SelectionCase>{{1, 3, 1}, {2, 2, 0}, {0, 0, -1}, {0, 1, 0}}),
                         [](const auto& info) {
                             // The name is made from the first two numbers, for example
                             // "row_1_of_3", so two rows with the same pair would clash. The
                             // expected value is left out, and its minus sign would not be allowed
                             // in a test name.
                             return "row_" + std::to_string(info.param.removed) + "_of_"
                                 + std::to_string(info.param.rows);
                         });
