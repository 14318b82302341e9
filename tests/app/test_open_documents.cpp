// Paths from outside the window: documents opened one or several at a time,
// the checks on paths of an outside request, and the hand-over from a second
// launch over the local socket.
#include "AppTestFixture.h"

#include "TestNames.h"
#include "app/rules/RulesController.h"
#include "app/shell/DocumentOpener.h"
#include "app/shell/SingleInstance.h"
#include "engine/options/SettingsDictionary.h"
#include "platform/Strings.h"
#include "rules/ProfileSession.h"
#include "rules/RuleFile.h"
#include "rules/RulesTestSupport.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QAbstractButton>
#include <QButtonGroup>
#include <QSignalSpy>
#include <thread>
#include <unistd.h>

// Adds document writers and a wait helper to the application fixture. Profiles and rule files are
// written with the same classes the application reads them with, and each carries a mark, a
// separator or a rule text, by which a test sees which document was loaded.
class OpenDocumentsTest : public AppTest {
protected:
    DocumentOpener& opener() { return *ctl->documentOpener(); }

    // A profile whose separator tells it apart.
    QString writeProfile(const QString& name, const QString& separator)
    {
        // Starting from the defaults leaves the separator as the only difference between two
        // written profiles.
        RenameOptions o;
        o.resetToDefaults();
        o.alphaNumericSeperator = separator;
        const QString path = tmp.path() + u'/' + name;
        // A non-fatal check, because the fatal form cannot be used in a function that returns a
        // value. The path is returned even if writing failed.
        EXPECT_TRUE(ProfileFile::write(path, SettingsDictionary::getCurrentSettings(o), nullptr));
        return path;
    }
    QString writeRules(const QString& name, const QStringList& ruleTexts)
    {
        // Every rule is written active and with the same type, so the chains differ only in their
        // texts and their length.
        RuleChain chain;
        for (const QString& t : ruleTexts)
            chain.append({{QStringLiteral("rule"), t},
                          {QStringLiteral("type"), QStringLiteral("0")},
                          {QStringLiteral("isActive"), QStringLiteral("1")}});
        const QString path = tmp.path() + u'/' + name;
        EXPECT_TRUE(RuleFile::write(path, chain, nullptr));
        return path;
    }
    bool waitForListed(int count)
    {
        // Listing starts after a delay, so this waits until no load is pending and no run is
        // executing, and only then compares the count. The result is false both on a timeout and
        // on a wrong number of files.
        return QTest::qWaitFor([&] { return !opener().hasPendingLoad() && !ctl->runs().isExecuting(); }, 5000)
            && ctl->session().files.size() == count;
    }
};

namespace {

// The answer to the question whether the opened profile replaces the current one.
class ProfileDocumentAnswer : public OpenDocumentsTest, public ::testing::WithParamInterface<bool> { };

} // namespace

TEST_P(ProfileDocumentAnswer, ProfileDocumentAsksOnlyWhenAProfileIsCurrent)
{
    const bool yes = GetParam();
    const QString first = writeProfile(QStringLiteral("first.zvprofile"), QStringLiteral("1st"));
    // The upper-case extension checks that a profile is recognised whatever the case of its
    // ending.
    const QString second = writeProfile(QStringLiteral("second.ZVPROFILE"), QStringLiteral("2nd"));
    // With no profile current there is nothing to lose, so a single profile is loaded at once,
    // without a question and without a pending load. That is why the checks below need no waiting.
    EXPECT_EQ(opener().openFiles({first}), DocumentOpener::Reply::Success);
    EXPECT_TRUE(prompter->shown().isEmpty());
    EXPECT_EQ(ctl->options().alphaNumericSeperator, QStringLiteral("1st"));
    EXPECT_EQ(ctl->currProfileFile(), first);
    EXPECT_TRUE(w()->windowTitle().contains(QStringLiteral("first.zvprofile")));
    EXPECT_FALSE(opener().hasPendingLoad());

    prompter->clear();
    prompter->script({yes});
    opener().openFile(second);
    ASSERT_EQ(prompter->shown().size(), 1);
    EXPECT_TRUE(prompter->shown().first().isQuestion);
    // The question names the file without its folder.
    EXPECT_EQ(prompter->shown().first().message, zvText("PROFILELOADMESSAGE").arg(QStringLiteral("second.ZVPROFILE")));
    EXPECT_EQ(ctl->options().alphaNumericSeperator, yes ? QStringLiteral("2nd") : QStringLiteral("1st"));
    // Saying no keeps the old profile as the current one too, not just its options.
    EXPECT_EQ(ctl->currProfileFile(), yes ? second : first);
    // A profile opened as a document is never added to the list of files to rename.
    EXPECT_TRUE(ctl->session().files.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, ProfileDocumentAnswer, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "replace" : "keep"); });

TEST_F(OpenDocumentsTest, RuleDocumentReplacesTheChainAfterAsking)
{
    // The text is stored with a "Rule - " prefix and comes back as plain "first" below, so the
    // prefix is removed on loading.
    const QString one = writeRules(QStringLiteral("one.zvrule"), {QStringLiteral("Rule - first")});
    const QString two = writeRules(QStringLiteral("two.zvrule"), {QStringLiteral("a"), QStringLiteral("b")});
    RulesController* drawer = ctl->rulesController();
    ASSERT_NE(drawer, nullptr);
    // The drawer must start closed, or the later check that it is open would prove nothing.
    ASSERT_FALSE(drawer->isDrawerOpen());
    opener().openFile(one);
    EXPECT_TRUE(prompter->shown().isEmpty());
    ASSERT_EQ(ctl->rules().size(), 1);
    EXPECT_EQ(ctl->rules().first().value(QStringLiteral("rule")).toString(), QStringLiteral("first"));
    EXPECT_TRUE(drawer->isDrawerOpen());
    EXPECT_EQ(drawer->selectedRule(), 0);

    prompter->script({false});
    opener().openFiles({two});
    ASSERT_EQ(prompter->shown().size(), 1);
    // A chain with rules is asked about even if it came from a document itself.
    EXPECT_EQ(prompter->shown().first().message, zvText("RULEALREADYEXISTS").arg(QStringLiteral("two.zvrule")));
    EXPECT_EQ(ctl->rules().size(), 1);
    prompter->script({true});
    opener().openFiles({two});
    // Two rules and not three: the new chain replaces the old one instead of being appended to it.
    EXPECT_EQ(ctl->rules().size(), 2);
    EXPECT_EQ(drawer->selectedRule(), 0);

    // A document that is no rule file keeps the chain the user has.
    const QString broken = tmp.path() + QStringLiteral("/broken.zvrule");
    zvtest::writeFile(broken, "not a property list");
    prompter->clear();
    // Yes is scripted so that a declined question cannot be the reason why the chain stays the
    // same. Only the failed reading can.
    prompter->script({true});
    opener().openFile(broken);
    EXPECT_EQ(ctl->rules().size(), 2);
    EXPECT_EQ(prompter->alertCount(), 1);
}

namespace {

// Documents that cannot be read: each is reported and changes nothing.
struct UnreadableDocumentCase {
    const char* name;
    const char* fileName;
    // A function rather than the bytes, so the content is produced when its row runs and not when
    // the rows are registered.
    std::function<QByteArray()> content;
};

class UnreadableDocument : public OpenDocumentsTest, public ::testing::WithParamInterface<UnreadableDocumentCase> { };

} // namespace

TEST_P(UnreadableDocument, AnUnreadableDocumentIsReportedAndChangesNothing)
{
    const UnreadableDocumentCase& c = GetParam();
    const QString path = tmp.path() + u'/' + QString::fromLatin1(c.fileName);
    ASSERT_TRUE(zvtest::writeFile(path, c.content()));
    // An existing rule makes a loss visible, since an empty chain would look the same before and
    // after.
    ctl->rules().append({{RuleKey::Rule, RuleKind::General}, {RuleKey::Type, RuleKind::GeneralType}});
    const RuleChain chain = ctl->rules();
    // Copies taken before the attempt. The whole option set is compared afterwards, so a profile
    // applied in part would show up too.
    const RenameOptions before = ctl->options();
    prompter->script({true});
    opener().openFile(path);
    EXPECT_EQ(prompter->alertCount(), 1);
    EXPECT_EQ(ctl->rules(), chain);
    EXPECT_TRUE(ctl->options() == before);
    EXPECT_TRUE(ctl->currProfileFile().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(, UnreadableDocument,
                         ::testing::ValuesIn(std::vector<UnreadableDocumentCase>{
                             {"a profile spelled out past the budget", "big.zvprofile", rulestest::spelledOutProfile},
                             {"a rule file spelled out past the budget", "big.zvrule", rulestest::spelledOutRuleFile},
                             {"a profile past the size that is read", "huge.zvprofile",
                              [] { return rulestest::oversizedXml("<dict><key>padding</key>", "</dict>"); }},
                         }),
                         zvtest::RowName());

TEST_F(OpenDocumentsTest, SeveralPathsAreListedAndNothingIsLoaded)
{
    const QString profile = writeProfile(QStringLiteral("p.zvprofile"), QStringLiteral("pp"));
    const QStringList other = makeFiles({"photo.jpg"});
    // More than one path turns a profile into an ordinary file to rename: it is listed next to the
    // photo, and its separator is not taken over.
    EXPECT_EQ(opener().openFiles({profile, other.first()}), DocumentOpener::Reply::Success);
    ASSERT_TRUE(waitForListed(2));
    EXPECT_NE(ctl->options().alphaNumericSeperator, QStringLiteral("pp"));
    EXPECT_TRUE(ctl->currProfileFile().isEmpty());
    // An empty request is an error, not a success with nothing to do.
    EXPECT_EQ(opener().openFiles({}), DocumentOpener::Reply::Failure);
}

TEST_F(OpenDocumentsTest, ALaterBatchReplacesOneStillWaiting)
{
    const QStringList first = makeFiles({"1.txt", "2.txt"});
    const QStringList second = makeFiles({"3.txt"});
    opener().openFiles(first);
    // Follows at once, with no event processing in between, so the first batch is still waiting
    // when it is replaced. Adding the batches together would list three files.
    opener().openFiles(second);
    ASSERT_TRUE(waitForListed(1));
    EXPECT_EQ(listedNames(), QStringList{QStringLiteral("3.txt")});
}

TEST_F(OpenDocumentsTest, FoldersModeIgnoresOneOpenedFolderButListsARequest)
{
    QDir().mkpath(tmp.path() + QStringLiteral("/f/inner"));
    // Switches to folders mode through the real button, and the next line makes sure the click
    // took effect.
    w()->filesFoldersGroup->button(1)->click();
    ASSERT_TRUE(ctl->options().isFolders);
    const QString folder = tmp.path() + QStringLiteral("/f");
    // Returns true although nothing is started, so the result says that the path was dealt with,
    // not that it was listed.
    EXPECT_TRUE(opener().openFile(folder));
    EXPECT_FALSE(opener().hasPendingLoad());
    // The same folder given as a list does start a load. The two entry points differ here, and the
    // check for a pending load directly after each call shows it.
    opener().openFiles({folder});
    EXPECT_TRUE(opener().hasPendingLoad());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opener().hasPendingLoad() && !ctl->runs().isExecuting(); }, 5000));
    EXPECT_FALSE(ctl->session().files.isEmpty());
}

TEST_F(OpenDocumentsTest, NothingIsTakenWhileARunExecutes)
{
    const QStringList files = makeFiles({"a.txt"});
    const QString profile = writeProfile(QStringLiteral("busy.zvprofile"), QStringLiteral("busy"));
    // The flag is set by hand and no real run exists, so the test has to reset it itself.
    ctl->runs().setIsExecuting(true);
    // A refusal because of a run is Cancel, distinct from the Failure given for an empty list.
    EXPECT_EQ(opener().openFiles(files), DocumentOpener::Reply::Cancel);
    EXPECT_TRUE(opener().openFile(profile));
    EXPECT_FALSE(opener().hasPendingLoad());
    EXPECT_NE(ctl->options().alphaNumericSeperator, QStringLiteral("busy"));
    // A run that starts during the delay stops the waiting load too.
    ctl->runs().setIsExecuting(false);
    opener().openFiles(files);
    ctl->runs().setIsExecuting(true);
    // Waits for the pending load alone, because waitForListed() would also wait for the run flag,
    // which is held on purpose here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opener().hasPendingLoad(); }, 5000));
    ctl->runs().setIsExecuting(false);
    // The flag is already off at this point, so the waiting load was dropped and not merely put
    // off until the run ended.
    EXPECT_TRUE(ctl->session().files.isEmpty());
}

namespace {

struct OutsidePathCase {
    const char* what;
    QString path; // "{tmp}" stands for the test's folder, "{file}" for a file in it
    QString accepted; // empty: dropped
};

class OutsidePath : public OpenDocumentsTest, public ::testing::WithParamInterface<OutsidePathCase> { };

// The rows are built before any test has a folder, which is why the paths hold placeholders that
// the test fills in.
const std::vector<OutsidePathCase> kOutsidePathCases = {
    {"a file", "{file}", "{file}"},
    {"dot parts", "{tmp}/./sub/../here.txt", "{file}"},
    {"a relative path", "here.txt", QString()},
    {"a file address", "file://{file}", QString()},
    {"a missing file", "{tmp}/missing.txt", QString()},
    {"a NUL in the path", QStringLiteral("{file}") + QChar(0) + QStringLiteral("x"), QString()},
    {"a dangling link", "{tmp}/dangling", "{tmp}/dangling"}, // a link is something that exists
};

} // namespace

TEST_P(OutsidePath, OutsidePathsMustBeAbsoluteAndExist)
{
    const QString file = makeFiles({"here.txt"}).first();
    const QString dangling = tmp.path() + QStringLiteral("/dangling");
    // The target does not exist, so a check that follows the link would call it missing. The link
    // itself counts, and its own path is what is accepted.
    ASSERT_EQ(::symlink("/nonexistent/target", QFile::encodeName(dangling).constData()), 0);
    // Takes its text by value because replace() changes the string in place, and the rows are
    // shared constants.
    const auto filled = [&](QString text) {
        return text.replace(QStringLiteral("{file}"), file).replace(QStringLiteral("{tmp}"), tmp.path());
    };
    const OutsidePathCase& c = GetParam();
    const QString accepted = filled(c.accepted);
    // For the dot parts, "sub" is never created, so the path is shortened as text, without looking
    // up each folder on the way.
    const QStringList got = DocumentOpener::acceptablePaths({filled(c.path)});
    // A dropped path must give an empty list, which is not equal to a list holding one empty
    // string.
    EXPECT_EQ(got, accepted.isEmpty() ? QStringList() : QStringList{accepted});
}

INSTANTIATE_TEST_SUITE_P(, OutsidePath, ::testing::ValuesIn(kOutsidePathCases),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

// A long command line is looked up in parts; what is kept keeps its order.
TEST_F(OpenDocumentsTest, ALongListOfOutsidePathsKeepsItsOrder)
{
    QStringList names;
    for (int i = 0; i < 500; ++i)
        names << QStringLiteral("f%1.txt").arg(i);
    const QStringList files = makeFiles(names);
    QStringList given, expected;
    for (int i = 0; i < 30000; ++i) {
        // Stepping by 7 gives files 0, 7, 14 and so on and wraps at 500, so the paths do not
        // arrive in sorted order. Each file returns every 500 steps, so repeated paths must be
        // kept as well.
        const QString& file = files[(i * 7) % files.size()];
        // Two of every four paths are acceptable, so 15000 of the 30000 are expected, with dropped
        // ones between them throughout.
        switch (i % 4) {
        case 0:
            given << file;
            expected << file;
            break;
        case 1: // dot parts, kept in their clean form
            given << tmp.path() + QStringLiteral("/./x/../") + QFileInfo(file).fileName();
            expected << file;
            break;
        case 2:
            given << tmp.path() + QStringLiteral("/missing%1").arg(i);
            break;
        default:
            given << QFileInfo(file).fileName(); // relative
            break;
        }
    }
    // Compares whole lists, so a lost, repeated or swapped path fails the test just as a wrongly
    // accepted one does.
    EXPECT_EQ(DocumentOpener::acceptablePaths(given), expected);
}

TEST_F(OpenDocumentsTest, ArgumentsAreMadeAbsoluteAndOnlyAcceptablePathsAreListed)
{
    const QString file = makeFiles({"here.txt"}).first();
    // The "--" marker is left out, "a/../b.txt" is joined to the working folder and shortened to
    // "/work/b.txt", and "/abs" stays as it is. Whether a path exists plays no part at this step.
    EXPECT_EQ(DocumentOpener::pathsFromArguments({QStringLiteral("--"), QStringLiteral("a/../b.txt"),
                                                  QStringLiteral("/abs")},
                                                 QStringLiteral("/work")),
              (QStringList{QStringLiteral("/work/b.txt"), QStringLiteral("/abs")}));
    // Through the outside entry only the acceptable paths are listed.
    opener().openExternalPaths({QStringLiteral("relative.txt"), file});
    // The relative name is dropped at this entry and not resolved. Turning arguments into absolute
    // paths has to happen before.
    ASSERT_TRUE(waitForListed(1));
}

namespace {

// A space, a letter outside ASCII and a line break, all legal in file names. The break shows that
// a new line cannot be what separates paths in a message.
const QStringList kMessagePaths = {QStringLiteral("/a b/ç.txt"), QStringLiteral("/line\nbreak")};

struct BadMessageCase {
    const char* what;
    QByteArray data;
    // False means the bytes are a valid beginning and more may follow; true means no further bytes
    // could mend the message.
    bool malformed;
};

std::vector<BadMessageCase> badMessageCases()
{
    using Case = BadMessageCase;
    const QByteArray message = SingleInstance::encode(kMessagePaths);
    // The first two rows cut a good message short, so they count as incomplete. A huge length or a
    // header that never ends is refused at once, as waiting for the rest would never finish. In
    // the last row both announced bytes, "ab", are there, but nothing ends the path.
    const std::vector<Case> cases = {
        {"header only begun", message.left(4), false},
        {"body short", message.left(message.size() - 3), false},
        {"body too long", message + "x", true},
        {"other magic", "HELLO 3\nab\0", true},
        {"length too big", "ZVOPEN/1 99999999999\n", true},
        {"no header end", QByteArray("ZVOPEN/1 ") + QByteArray(40, '1'), true},
        {"last path unterminated", "ZVOPEN/1 2\nab", true},
    };
    return cases;
}

class SingleInstanceBadMessage : public ::testing::TestWithParam<BadMessageCase> { };

} // namespace

TEST(SingleInstance, MessagesDecodeWhenCompleteAndWellFormed)
{
    const QByteArray message = SingleInstance::encode(kMessagePaths);
    bool malformed = false;
    EXPECT_EQ(SingleInstance::decode(message, &malformed), kMessagePaths);
    // No paths is a valid message and decodes to an empty list, which differs from no result at
    // all.
    EXPECT_EQ(SingleInstance::decode(SingleInstance::encode({}), &malformed), QStringList());
}

TEST_P(SingleInstanceBadMessage, MessagesDecodeOnlyWhenCompleteAndWellFormed)
{
    const BadMessageCase& c = GetParam();
    bool malformed = false;
    EXPECT_FALSE(SingleInstance::decode(c.data, &malformed).has_value());
    // Neither kind gives a result, so this flag is what tells a reader whether to wait for more or
    // to give up.
    EXPECT_EQ(malformed, c.malformed);
}

INSTANTIATE_TEST_SUITE_P(, SingleInstanceBadMessage, ::testing::ValuesIn(badMessageCases()),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

TEST(SingleInstance, ASecondLaunchHandsItsPathsToTheFirst)
{
    QTemporaryDir dir;
    // The socket lies in the test's own folder, so a copy of the application that is already
    // running cannot answer.
    const QString name = dir.path() + QStringLiteral("/zv.socket");
    EXPECT_FALSE(SingleInstance::forward({QStringLiteral("/x")}, name, 500)); // nobody listens
    SingleInstance first;
    ASSERT_TRUE(first.listen(name));
    QSignalSpy received(&first, &SingleInstance::pathsReceived);

    bool forwarded = false;
    // forward() blocks until it is done, while the receiving side needs the event loop of this
    // thread, so the sender runs in a thread of its own.
    std::thread second([&] {
        forwarded = SingleInstance::forward({QStringLiteral("/p/1"), QStringLiteral("/p/2")}, name);
    });
    // Processes events so that the first instance can receive, and therefore has to come before
    // join(). The check is non-fatal on purpose of flow: leaving the test here with the thread not
    // joined would end the whole program.
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }, 5000));
    second.join();
    // Read only after join(), which makes the value written by the other thread visible here.
    EXPECT_TRUE(forwarded);
    ASSERT_EQ(received.count(), 1);
    // Both paths arrive together in one signal, not one signal for each.
    EXPECT_EQ(received.first().first().toStringList(), (QStringList{QStringLiteral("/p/1"), QStringLiteral("/p/2")}));

    // A malformed request is dropped without a word.
    QLocalSocket bad;
    bad.connectToServer(name);
    ASSERT_TRUE(bad.waitForConnected(2000));
    bad.write(QByteArray("GARBAGE GARBAGE GARBAGE GARBAGE\n"));
    bad.flush();
    // The closed connection is the only sign the sender gets. Waiting for it also ensures the
    // request has been handled before the count is checked again.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bad.state() == QLocalSocket::UnconnectedState; }, 5000));
    EXPECT_EQ(received.count(), 1);

    // A second server on the same name does not take over a live one.
    SingleInstance other;
    // The first instance is still in scope and listening, so the name is taken by a live server.
    EXPECT_FALSE(other.listen(name));
}
