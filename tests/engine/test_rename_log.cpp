/*
 * Writes, reads, damages and finishes rename logs, and checks what stands on disk afterwards. The
 * writer's tests work in a temporary folder: a RenameLogWriter goes through create, recordAttempt,
 * recordFailure and finish, and the result is read back through RenameLog or the UndoLogs calls.
 * Tables of cases feed the parameterised tests, and a seeded generator feeds the comparison of the
 * two readers. Failures come from fault settings in RenameLog and SafeRename or from a limit on
 * file size. The fault settings outlive a single call, so the tests that change them hold a reset
 * object.
 */
#include "engine/log/RenameLogFaults.h"
#include "engine/RenameSession.h"
#include "engine/log/RenameLogEntry.h"
#include "engine/log/RenameLogFormat.h"
#include "engine/log/RenameLogNames.h"
#include "engine/log/RenameLogReader.h"
#include "engine/log/RenameLogWriter.h"
#include "engine/undo/UndoLogs.h"
#include "platform/SafeRename.h"
#include "platform/ScriptedPrompter.h"
#include "platform/Strings.h"

#include "TestNames.h"
#include "common/TestEnv.h"
#include "test_apply_tree.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace applytest;

namespace {

// A fixed time makes every log name predictable: 7 March 2026, 9:05:04 gives the stem "Log
// 07-03-2026 09-05-04", day before month and padded with zeros. Writers created with it in one
// folder compete for the same names, which some tests need.
const QDateTime start(QDate(2026, 3, 7), QTime(9, 5, 4));

// Hidden files are included and the order is by name, so a test can compare the whole list and
// notice a file too many as well as one too few.
QStringList xmlFiles(const QString& folder)
{
    return QDir(folder).entryList({"*.xml"}, QDir::Files | QDir::Hidden, QDir::Name);
}

// A file that cannot be opened gives empty bytes, so a check on the content then fails rather than
// the helper.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The error is set even when it is empty: an entry made here holds an empty text, not an absent
// one. Such an entry does not count as failed, as the writer's test checks after reading it back.
RenameLogEntry entry(const QString& from, const QString& to, const QString& error = "")
{
    RenameLogEntry e = RenameLogEntry::fromPaths(from, to);
    e.error = error;
    return e;
}

} // namespace

TEST(RenameLogName, PlaceholderAndFinalName)
{
    EXPECT_EQ(s(RenameLog::getNewLogFileName(start)), "Log 07-03-2026 09-05-04-#.xml");
    EXPECT_EQ(s(RenameLog::finalLogFileName("Log 07-03-2026 09-05-04-#.xml", 12)), "Log 07-03-2026 09-05-04-12.xml");
    // The number that tells logs of the same second apart stands between stem and count, so stem,
    // 2 and "12" give "... 09-05-04 (2)-12.xml".
    EXPECT_EQ(s(RenameLog::logFileName(RenameLog::logStem(start), 2, "12")), "Log 07-03-2026 09-05-04 (2)-12.xml");
}

namespace {

// count and unfinished are compared for log names alone; in rows with isLog false their values
// have no effect.
struct LogNameCase {
    const char* name;
    bool isLog;
    int count;
    bool unfinished;
};

class RenameLogNameShape : public ::testing::TestWithParam<LogNameCase> { };

} // namespace

TEST_P(RenameLogNameShape, Shape)
{
    const LogNameCase& c = GetParam();
    // Starting at -1 makes the rows that expect 0 prove something: for "-#" and "(3)-0" the
    // function has to store the 0 itself. The flag starts at false, so the "-#" row is the one
    // that proves it gets set.
    int count = -1;
    bool unfinished = false;
    EXPECT_EQ(RenameLog::isLogFileName(c.name, &count, &unfinished), c.isLog);
    if (c.isLog) {
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(unfinished, c.unfinished);
    }
}

// Names that clean to the same letters ("-#" and no count) keep apart by their place.
INSTANTIATE_TEST_SUITE_P(, RenameLogNameShape,
                         ::testing::ValuesIn(std::vector<LogNameCase>{
                             {"Log 07-03-2026 09-05-04-12.xml", true, 12, false},
                             {"Log 07-03-2026 09-05-04-12.XML", true, 12, false},
                             {"Log 07-03-2026 09-05-04-#.xml", true, 0, true},
                             {"Log 07-03-2026 09-05-04 (3)-0.xml", true, 0, false},
                             {"Log 07-03-2026 09-05-04.xml", false, 0, false},
                             {"Log 07-03-2026 09-05-04-12.txt", false, 0, false},
                             {"Log 07-03-2026 09-05-04-1-2.xml", false, 0, false},
                         }),
                         [](const auto& info) { return zvtest::numberedTestName(info.index, info.param.name); });

namespace {

class RenameLogEntryPaths : public ::testing::TestWithParam<const char*> { };

} // namespace

// An entry's folder and name join back into the path they were split from: a
// file at the root is "/a", never "//a", and a bare name stays bare.
TEST_P(RenameLogEntryPaths, AnEntryGivesBackThePathsItWasMadeFrom)
{
    const QString path = QString::fromUtf8(GetParam());
    // The new path is the old one with "2" at its end, so "/a.txt" is paired with "/a.txt2". Both
    // halves of the entry therefore go through the same kind of split and join.
    const RenameLogEntry e = RenameLogEntry::fromPaths(path, path + "2");
    EXPECT_EQ(s(e.oldPath()), s(path));
    EXPECT_EQ(s(e.newPath()), s(path + "2"));
}

// "/a.txt" and "a.txt" clean to the same letters: the row's place keeps them apart.
INSTANTIATE_TEST_SUITE_P(, RenameLogEntryPaths, ::testing::Values("/a.txt", "/d/a.txt", "/d/e/a b", "a.txt", "d/a.txt"),
                         [](const auto& info) { return zvtest::numberedTestName(info.index, info.param); });

TEST(RenameLogFormat, EntriesKeepEveryNameExactly)
{
    QTemporaryDir dir;
    // The colon is in the folder on purpose. In a file name ":" becomes "/" in the log, but a
    // folder's ":" has to stay as it is, since "/" separates folders there. The check on
    // srclocation further down relies on this.
    const QString folderWithColon = dir.path() + "/in:side";
    const std::vector<std::pair<QString, QString>> names = {
        {"a:b.txt", "a/b"}, // ":" is written as "/" in names, and read back
        {"tab\there.txt", "amp & <lt> \"q\".txt"},
        {QString::fromUtf8("emoji \xf0\x9f\x98\x80.txt"), QString::fromUtf8("\xe2\x80\x8f rtl")},
        {QString("ctrl") + QChar(1) + "x", QString("del") + QChar(0xFFFF)}, // characters XML cannot hold
    };
    QList<RenameLogEntry> written;
    for (const auto& [from, to] : names) {
        // The error text holds quotes and a line end. XML turns a raw line end inside an attribute
        // value into a space, so the text comes back unchanged only if the writer escapes it.
        RenameLogEntry e = entry(folderWithColon + "/" + from, folderWithColon + "/" + to, "failed: \"why\"\n");
        // The inode 1234567890123 does not fit in 32 bits (the largest such number is 4294967295),
        // so a reader or writer that cuts it down shows up in the comparison below.
        e.identity = {dev_t(2049), ino_t(1234567890123ULL), true};
        written.append(e);
    }
    written.append(entry("/plain/x", "/plain/y")); // no identity
    const QString path = dir.path() + "/log.xml";
    ASSERT_TRUE(RenameLog::write(path, RenameLog::TypeFolders, written));

    const QByteArray bytes = fileBytes(path);
    // The checks on raw bytes pin the layout on disk: declaration, root element and an indent of
    // four blanks. The value of appversion is left open, so a new version number does not break
    // the test.
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<files appversion=\""));
    EXPECT_TRUE(bytes.contains("type=\"FOLDERS\">\n    <file srclocation=\""));
    // "a:b.txt" on disk is "a/b.txt" in the log. The loop below compares the entries after
    // reading, which shows that the change is undone again.
    EXPECT_TRUE(bytes.contains("srcfilename=\"a/b.txt\""));
    EXPECT_TRUE(bytes.contains("srclocation=\"" + QFile::encodeName(folderWithColon) + "\""));

    const RenameLog::ReadResult read = RenameLog::read(path);
    EXPECT_TRUE(read.readable);
    EXPECT_EQ(s(read.type), "FOLDERS");
    // The loop takes both lists by the same index, so a different size has to end the test here.
    ASSERT_EQ(read.entries.size(), written.size());
    for (qsizetype i = 0; i < written.size(); ++i) {
        const RenameLogEntry& a = written[i];
        const RenameLogEntry& b = read.entries[i];
        EXPECT_EQ(s(b.srcLocation), s(a.srcLocation)) << i;
        EXPECT_EQ(s(b.tarLocation), s(a.tarLocation)) << i;
        EXPECT_EQ(s(b.srcFilename), s(a.srcFilename)) << i;
        EXPECT_EQ(s(b.tarFilename), s(a.tarFilename)) << i;
        EXPECT_EQ(s(b.error.value_or("<none>")), s(a.error.value_or("<none>"))) << i;
        EXPECT_EQ(b.identity.valid, a.identity.valid) << i;
        EXPECT_EQ(b.identity.device, a.identity.device) << i;
        EXPECT_EQ(b.identity.inode, a.identity.inode) << i;
        EXPECT_TRUE(b.complete);
    }
}

namespace {

// firstComplete is looked at only when entries is not 0. A row without entries may put either
// value there.
struct LenientCase {
    const char* name;
    QByteArray content;
    bool readable;
    int entries;
    bool firstComplete;
};

class RenameLogLenientRead : public ::testing::TestWithParam<LenientCase> { };

} // namespace

TEST_P(RenameLogLenientRead, ReadingIsLenient)
{
    const LenientCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.path() + "/" + c.name + ".xml";
    writeBytes(path, c.content);
    const RenameLog::ReadResult r = RenameLog::read(path);
    EXPECT_EQ(r.readable, c.readable);
    // The size is asserted because entries[0] is read next; a reader that returned no entry would
    // otherwise be indexed out of range.
    ASSERT_EQ(r.entries.size(), c.entries);
    if (c.entries) {
        EXPECT_EQ(r.entries[0].complete, c.firstComplete);
    }
    // Undo counts entries by its own call, and the count has to agree with the reader's. An
    // unreadable file counts as 0 there, as does a readable one without entries.
    EXPECT_EQ(UndoLogs::verifyLogFile(path), c.entries);
}

INSTANTIATE_TEST_SUITE_P(
    , RenameLogLenientRead,
    ::testing::ValuesIn(std::vector<LenientCase>{
        {"cut short by a killed run",
         "<?xml version=\"1.0\"?>\n<files type=\"FILES\">\n    <file srclocation=\"/a\" tarlocation=\"/a\" "
         "srcfilename=\"x\" tarfilename=\"y\" error=\"\"/>\n    <file srcloc",
         true, 1, true},
        {"another root, a missing attribute, a nested file ignored",
         "<other><file srclocation=\"/a\" srcfilename=\"x\" tarfilename=\"y\"><file/></file></other>", true, 1, false},
        {"an xml file that is no log", "<plist><dict/></plist>", true, 0, false},
        {"not xml at all", "just text", false, 0, false},
        {"empty", "", false, 0, false},
    }),
    zvtest::RowName());

namespace {

// A log as the writer makes it, around the given elements.
QByteArray logOf(const QByteArray& body)
{
    return RenameLog::headerXml(RenameLog::TypeFiles) + body + RenameLog::footerXml();
}

// Gives bare elements without header or footer, so that callers can repeat them, wrap them with
// logOf or leave the log cut short. One call makes six elements: four with awkward names, an
// identity and an empty error, then one plain entry twice.
QByteArray trickyEntries()
{
    QByteArray body;
    const std::vector<std::pair<QString, QString>> names = {
        {"a:b.txt", "a/b"},
        {"tab\there.txt", "amp & <lt> \"q\" 'a'.txt"},
        {QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xf0\x9f\x98\x80.txt"), QString::fromUtf8("\xe2\x80\x8f rtl")},
        {QString("ctrl") + QChar(1) + "x", QString("del") + QChar(0xFFFF)},
    };
    for (const auto& [from, to] : names) {
        RenameLogEntry e = RenameLogEntry::fromPaths("/in:side/" + from, "/in:side/" + to);
        e.error = "";
        e.identity = {dev_t(2049), ino_t(1234567890123ULL), true};
        // A negative value, while device and inode beside it are unsigned numbers.
        e.birth = qint64(-5);
        body += RenameLog::entryXml(e);
    }
    // After rows from "/in:side" this entry changes the source folder and names another target
    // folder. Adding it twice makes the last element repeat the folders of the one before, so a
    // change of folder and a repeated folder both occur. The "&" needs escaping in the folder as
    // well as in names.
    RenameLogEntry other = RenameLogEntry::fromPaths("/a & b/x", "/c/y"); // two folders, no identity
    body += RenameLog::entryXml(other);
    body += RenameLog::entryXml(other);
    return body;
}

struct ReaderCase {
    const char* name;
    QByteArray content;
};

class RenameLogPlainReader : public ::testing::TestWithParam<ReaderCase> { };

// Faults set through RenameLog::setFaults stay in force after the test body ends. The destructor
// puts the defaults back on every way out, also when a failed ASSERT returns early, so later tests
// read with no fault set.
struct ReadSeamReset {
    ~ReadSeamReset() { RenameLog::setFaults({}); }
};

// Compares everything the readers report, including the damaged flag and the root's name. The
// ASSERT on the number of entries leaves this helper only, not the test that called it; a caller
// that wants to stop has to ask HasFailure itself.
void expectSameRead(const RenameLog::ReadResult& a, const RenameLog::ReadResult& b)
{
    EXPECT_EQ(a.readable, b.readable);
    EXPECT_EQ(a.damaged, b.damaged);
    EXPECT_EQ(s(a.root), s(b.root));
    EXPECT_EQ(s(a.type), s(b.type));
    ASSERT_EQ(a.entries.size(), b.entries.size());
    for (qsizetype i = 0; i < a.entries.size(); ++i) {
        SCOPED_TRACE(i);
        const RenameLogEntry& x = a.entries[i];
        const RenameLogEntry& y = b.entries[i];
        EXPECT_EQ(s(x.srcLocation), s(y.srcLocation));
        EXPECT_EQ(s(x.tarLocation), s(y.tarLocation));
        EXPECT_EQ(s(x.srcFilename), s(y.srcFilename));
        EXPECT_EQ(s(x.tarFilename), s(y.tarFilename));
        // Whether an error is present is compared apart from its text, because value_or("") gives
        // the same text for an absent error and an empty one.
        EXPECT_EQ(x.error.has_value(), y.error.has_value());
        EXPECT_EQ(s(x.error.value_or("")), s(y.error.value_or("")));
        EXPECT_EQ(x.identity.valid, y.identity.valid);
        EXPECT_EQ(x.identity.device, y.identity.device);
        EXPECT_EQ(x.identity.inode, y.identity.inode);
        EXPECT_EQ(x.birth, y.birth);
        EXPECT_EQ(x.complete, y.complete);
    }
}

} // namespace

// Logs in the writer's own form are read without the XML reader; every log,
// in that form or not, reads exactly as the XML reader reads it.
TEST_P(RenameLogPlainReader, ReadsEveryLogAsTheXmlReaderDoes)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/log.xml";
    writeBytes(path, GetParam().content);
    // This read has to come before the fault is set, since the flag sends later reads through the
    // XML reader. That second result is the reference: the rows hold no expected values, so a new
    // row needs just a name and its bytes.
    const RenameLog::ReadResult read = RenameLog::read(path);
    // Declared before setFaults is called, so that there is no way out of the test with the flag
    // still set.
    ReadSeamReset reset;
    RenameLog::Faults f;
    f.xmlReaderOnly = true;
    RenameLog::setFaults(f);
    const RenameLog::ReadResult byXml = RenameLog::read(path);
    expectSameRead(read, byXml);
}

// The rows go from the writer's own form to input that breaks XML's rules, such as an attribute
// given twice or a second root. Where a row has a value, XML decides it: "&#65;" and "&#x41;" are
// both "A", so these two folders are both "/A", and a raw tab or line end inside a value is read
// as a blank. The long logs repeat six elements 2000 times, 12000 in all, to make the log span
// several blocks.
INSTANTIATE_TEST_SUITE_P(
    , RenameLogPlainReader,
    ::testing::ValuesIn(std::vector<ReaderCase>{
        {"names of every kind as the writer writes them", logOf(trickyEntries())},
        {"a long log, read in blocks", logOf(trickyEntries().repeated(2000))},
        {"a long log cut short", RenameLog::headerXml(RenameLog::TypeFiles) + trickyEntries().repeated(2000)},
        {"a failure after its entry",
         logOf("    <file srclocation=\"/a\" tarlocation=\"/a\" srcfilename=\"x\" tarfilename=\"y\" error=\"\"/>\n"
               "    <failed error=\"File exists &amp; more\"/>\n")},
        {"a failure with its exact text",
         logOf("    <file srclocation=\"/a\" tarlocation=\"/a\" srcfilename=\"x\" tarfilename=\"y\"/>\n"
               "    <failed error=\"bad &#9;\" errorraw=\"bad%20%09%01\"/>\n")},
        {"a failure without a text",
         logOf("    <file srclocation=\"/a\" tarlocation=\"/a\" srcfilename=\"x\" "
               "tarfilename=\"y\"/>\n    <failed/>\n")},
        {"a failure before any entry", logOf("    <failed error=\"x\"/>\n")},
        {"the exact text before its shown form",
         logOf("    <file srcfilenameraw=\"a%01\" srclocation=\"/a\" tarlocation=\"/a\" srcfilename=\"a?\" "
               "tarfilename=\"b\"/>\n")},
        {"attributes missing or unknown",
         logOf("    <file srclocation=\"/a\" srcfilename=\"x\" other=\"1\" raw=\"2\" deviceraw=\"3\"/>\n")},
        {"an identity without its device",
         logOf("    <file srclocation=\"/a\" tarlocation=\"/a\" srcfilename=\"x\" "
               "tarfilename=\"y\" inode=\"5\" birth=\"7\"/>\n")},
        {"numbers with a sign, a blank or too many digits",
         logOf("    <file srclocation=\"/a\" tarlocation=\"/a\" srcfilename=\"x\" tarfilename=\"y\" device=\"+1\" "
               "inode=\"99999999999999999999999\" birth=\" 3\"/>\n")},
        {"a reference the writer does not make",
         logOf("    <file srclocation=\"/&#65;\" tarlocation=\"/&#x41;\" srcfilename=\"x\" tarfilename=\"y\"/>\n")},
        {"single quotes", logOf("    <file srclocation='/a' tarlocation='/a' srcfilename='x' tarfilename='y'/>\n")},
        {"line ends of another system",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<files type=\"FILES\">\r\n    <file srclocation=\"/a\" "
         "tarlocation=\"/a\" srcfilename=\"x\" tarfilename=\"y\"/>\r\n</files>\r\n"},
        {"a tab and a line end inside a value",
         logOf("    <file srclocation=\"/a\tb\" tarlocation=\"/a\nb\" srcfilename=\"x\" tarfilename=\"y\"/>\n")},
        {"a byte that is no UTF-8",
         logOf("    <file srclocation=\"/a\xff\" tarlocation=\"/a\" srcfilename=\"x\" tarfilename=\"y\"/>\n")},
        {"a character XML cannot hold",
         logOf("    <file srclocation=\"/a\xef\xbf\xbf\" tarlocation=\"/a\" srcfilename=\"x\" tarfilename=\"y\"/>\n")},
        {"an attribute twice",
         logOf("    <file srclocation=\"/a\" srclocation=\"/b\" srcfilename=\"x\" tarfilename=\"y\"/>\n")},
        {"a comment and another element",
         logOf("    <!-- note -->\n    <note text=\"1\"/>\n    <file srclocation=\"/a\" tarlocation=\"/a\" "
               "srcfilename=\"x\" tarfilename=\"y\"/>\n")},
        {"a blank before the element's end",
         logOf("    <file srclocation=\"/a\" tarlocation=\"/a\" srcfilename=\"x\" tarfilename=\"y\" />\n")},
        {"cut short", RenameLog::headerXml(RenameLog::TypeFiles) + trickyEntries()},
        {"cut short inside an element", RenameLog::headerXml(RenameLog::TypeFiles) + "    <file srclocation=\"/a"},
        {"zero bytes after a power cut", logOf(trickyEntries()) + QByteArray(64, '\0')},
        {"something after the root", logOf(trickyEntries()) + "<files/>\n"},
        {"another root", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n</plist>\n"},
        {"no declaration",
         "<files type=\"FILES\">\n    <file srclocation=\"/a\" tarlocation=\"/a\" srcfilename=\"x\" "
         "tarfilename=\"y\"/>\n</files>\n"},
        {"a folder with a reference, then an empty one",
         logOf("    <file srclocation=\"/x&amp;y\" tarlocation=\"/x&amp;y\" srcfilename=\"a\" tarfilename=\"b\"/>\n"
               "    <file srclocation=\"\" tarlocation=\"\" srcfilename=\"c\" tarfilename=\"d\"/>\n")},
        {"an empty folder first",
         logOf("    <file srclocation=\"\" tarlocation=\"\" srcfilename=\"c\" tarfilename=\"d\"/>\n"
               "    <file srclocation=\"/x&amp;y\" tarlocation=\"\" srcfilename=\"a\" tarfilename=\"b\"/>\n")},
    }),
    zvtest::RowName());

namespace {

// Logs made at random from the pieces either reader meets: every attribute
// missing, empty, plain or with references (named and numeric), in any order,
// quoted either way, lines ended by LF or CR LF, with or without a BOM; and
// then damaged (cut, a byte changed, added or taken out).
class LogGenerator {
public:
    // The seed fixes the sequence of random numbers, so with the same standard library a seed
    // gives the same logs again and a failure can be repeated. One more draw anywhere in this
    // class changes what follows for every seed.
    explicit LogGenerator(unsigned seed) : m_random(seed) { }

    // Half of the logs keep to the writer's own form (the fast reader's), the
    // others stray from it anywhere.
    QByteArray log()
    {
        // Has to be drawn first: attribute(), text() and fileAttributes() read the flag to choose
        // their quotes and value lists. It holds until the next call of log().
        m_strict = one(2);
        // In strict logs the test stops at the first condition, so no random number is used for
        // it. One in eight of the other logs gets CR LF, and then on all its lines.
        const QByteArray eol = !m_strict && one(8) ? "\r\n" : "\n";
        QByteArray out;
        if (!m_strict && one(10))
            out += "\xEF\xBB\xBF";
        // Strict logs have the declaration in every case; the others lose it one time in twelve. A
        // BOM, if there is one, has been added already, as it is valid only as the very first
        // bytes.
        if (m_strict || !one(12))
            out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + eol;
        // The type is left out in a quarter of the logs, strict ones included.
        out += "<files" + (one(4) ? QByteArray() : attribute("type", pick(m_types))) + ">" + eol;
        // Between 0 and 5 entries, so a root without elements is among the logs.
        const int entries = int(m_random() % 6);
        for (int i = 0; i < entries; ++i) {
            // A failure mark goes in front of an entry. For i = 0 it stands before any entry and
            // has none to belong to; from i = 1 on it follows the entry of the round before. The
            // last entry gets no mark after it.
            if (one(6))
                out += "    <failed" + (one(3) ? QByteArray() : attribute(one(2) ? "error" : "errorraw", text())) + "/>"
                    + eol;
            out += "    <file" + fileAttributes() + "/>" + eol;
        }
        // Without the end tag the log looks like that of a run that was killed, though every
        // element in it is finished.
        if (m_strict || !one(10))
            out += "</files>" + eol;
        return out;
    }

    // Takes the log by value, so the caller's bytes stay as they were and can be damaged again in
    // another way.
    QByteArray mutated(QByteArray log)
    {
        // The position is drawn modulo the size, which must not be 0. log() itself gives at least
        // the root's start.
        if (log.isEmpty())
            return log;
        // The position is from 0 to size - 1: a cut takes away at least one byte and may leave
        // none, and an added byte goes in front of an existing one.
        const qsizetype at = qsizetype(m_random() % quint64(log.size()));
        switch (m_random() % 4) {
        case 0:
            return log.left(at); // cut at any byte
        case 1:
            // The drawn byte can equal the one already there; the log then stays whole, which does
            // no harm to a comparison of two readers.
            log[at] = pick(m_bytes);
            return log;
        case 2:
            return log.insert(at, pick(m_bytes));
        default:
            return log.remove(at, 1);
        }
    }

private:
    // True about once in "in" calls: one(2) is an even chance, one(12) one in twelve. The argument
    // must not be 0, as it is a divisor.
    bool one(unsigned in) { return m_random() % in == 0; }
    // The length comes from the array's type, so a list can grow without a change here. An entry
    // that stands twice in a list is drawn twice as often.
    template <typename T, size_t N> const T& pick(const T (&from)[N]) { return from[m_random() % N]; }

    // The blank in front lets attributes be strung together directly behind the element's name.
    // The value goes in without escaping, so the lists below must hold values that are escaped
    // already; a raw quote in one of them would end the attribute early.
    QByteArray attribute(const char* name, const QByteArray& value)
    {
        const char quote = !m_strict && one(5) ? '\'' : '"';
        return QByteArray(" ") + name + "=" + quote + value + quote;
    }

    QByteArray text()
    {
        QByteArray t;
        // Counting down to 0 gives one to three pieces: a draw of 2 runs for n = 2, 1 and 0.
        // Pieces may be empty, so the whole text can be empty too.
        for (int n = int(m_random() % 3); n >= 0; --n)
            t += m_strict ? pick(m_writerTexts) : pick(m_texts);
        return t;
    }

    // Draws a value for each name that is kept and leaves out one in five. A name occurs at most
    // once here; an attribute given twice is covered by the fixed table above.
    QByteArray fileAttributes()
    {
        static const char* const names[]
            = {"srclocation", "tarlocation", "srcfilename",    "tarfilename",    "error",    "device",
               "inode",       "birth",       "srclocationraw", "tarfilenameraw", "errorraw", "other"};
        std::vector<QByteArray> parts;
        for (const char* name : names) {
            if (one(5))
                continue; // missing
            const QByteArray n(name);
            const bool number = n == "device" || n == "inode" || n == "birth";
            // The test on the first letters also holds for srcfilename, tarfilename and the raw
            // forms of the src and tar names, so file names are drawn from the folder lists as
            // well. What is left for text() is error, errorraw and other.
            const bool folder = n.startsWith("src") || n.startsWith("tar");
            parts.push_back(attribute(name,
                                      number       ? (m_strict ? pick(m_writerNumbers) : pick(m_numbers))
                                          : folder ? (m_strict ? pick(m_writerFolders) : pick(m_folders))
                                                   : text()));
        }
        // Strict logs are shuffled as well, so even they can have their attributes in an order of
        // their own, such as a raw form ahead of its shown one.
        std::shuffle(parts.begin(), parts.end(), m_random);
        QByteArray out;
        for (const QByteArray& part : parts)
            out += part;
        return out;
    }

    std::mt19937 m_random;
    bool m_strict = false;
    const QByteArray m_writerTexts[6] = {"", "a", "x&amp;y", "&lt;&gt;", "&quot;&apos;", "%41%01"};
    // "/a" stands twice, so it is drawn two times in five and neighbouring elements often share a
    // folder. The empty folder and the ones with references come in between, which tests anything
    // a reader carries over from one element to the next.
    const QByteArray m_writerFolders[5] = {"", "/a", "/a", "/x&amp;y", "/b&lt;c"};
    // 18446744073709551615 is 2^64 - 1, the largest unsigned number of 64 bits. It fits an
    // unsigned field but is beyond a signed one, and birth draws from this list too.
    const QByteArray m_writerNumbers[3] = {"0", "12", "18446744073709551615"};
    const QByteArray m_types[3] = {"FILES", "FOLDERS", "x&amp;y"};
    // "&amp;", "&#38;" and "&#x26;" are three spellings of the same "&". The last piece holds a
    // tab, LF and CR as numeric references, which XML keeps as they are, unlike the raw
    // characters.
    const QByteArray m_texts[10]
        = {"", "a", "x&amp;y", "&lt;&gt;", "&quot;&apos;", "&#38;", "&#x26;", "%41%01", "\xc3\xa9", "&#9;&#10;&#13;"};
    const QByteArray m_folders[8] = {"", "/a", "/a", "/x&amp;y", "/x&#38;y", "/b:c", "b%20c", "/\xc3\xa9"};
    // Adds signs, an absent value and a number too large for 64 bits to the writer's list, since
    // the two readers must also agree on which numbers they refuse.
    const QByteArray m_numbers[7] = {"", "0", "12", "-3", "+4", "99999999999999999999999", "18446744073709551615"};
    // Characters that open, close or quote markup, a line end and a zero byte do the most damage
    // in one place; the "a" is harmless in most of them.
    const char m_bytes[8] = {'"', '\'', '<', '>', '&', '\n', '\0', 'a'};
};

// Reads from a file in memory, which spares thousands of files on disk and goes through readFd,
// the reader's entry for an open descriptor. If the file cannot be made or filled, the result is a
// default ReadResult.
RenameLog::ReadResult readBytes(const QByteArray& bytes)
{
    const int fd = ::memfd_create("log", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
        return {};
    RenameLog::ReadResult read = RenameLog::readFd(fd);
    ::close(fd);
    return read;
}

} // namespace

// Whatever a log holds, the reader of the writer's own form and the XML reader
// read it alike: equal entry by entry, or both refuse it.
TEST(RenameLogReaders, GeneratedLogsAndTheirDamageReadAlikeByBothReaders)
{
    ReadSeamReset reset;
    RenameLog::Faults xmlOnly;
    xmlOnly.xmlReaderOnly = true;
    // 40 seeds with 50 logs each make 2000 logs. Each is read whole and in two damaged forms, 6000
    // inputs, and each input is read by both ways.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        LogGenerator generate(seed);
        for (int i = 0; i < 50; ++i) {
            const QByteArray log = generate.log();
            // A braced list is evaluated from left to right, so the two damaged forms take their
            // random numbers in a fixed order and a seed stays repeatable.
            for (const QByteArray& bytes : {log, generate.mutated(log), generate.mutated(log)}) {
                // Has to be set in every round, because the round before ended with the XML reader
                // forced.
                RenameLog::setFaults({});
                const RenameLog::ReadResult read = readBytes(bytes);
                RenameLog::setFaults(xmlOnly);
                const RenameLog::ReadResult byXml = readBytes(bytes);
                // Prints the input with a failure; without it nothing would tell which of the
                // generated logs the readers disagreed on.
                SCOPED_TRACE(bytes.toStdString());
                expectSameRead(read, byXml);
                // An ASSERT inside expectSameRead does not end this test, hence the question here.
                if (::testing::Test::HasFailure())
                    return; // one log is enough to see why
            }
        }
    }
}

TEST(RenameLogFormat, AMissingLogHasNoEntries)
{
    QTemporaryDir dir;
    // A missing file gives 0, the same answer as a log without entries, and no error.
    EXPECT_EQ(UndoLogs::verifyLogFile(dir.path() + "/missing.xml"), 0);
}

TEST(RenameLogWriter, EachEntryIsOnDiskBeforeItsRenameAndTheFinalLogReplacesTheHashFile)
{
    QTemporaryDir dir;
    RenameLogWriter log;
    ASSERT_TRUE(log.create(dir.path(), RenameLog::TypeFiles, start));
    const QString hashPath = dir.path() + "/Log 07-03-2026 09-05-04-#.xml";
    EXPECT_EQ(s(log.path()), s(hashPath));
    // The file is readable while it still grows: it has its header and no end tag, and an entry
    // shows up as soon as recordAttempt returns.
    EXPECT_EQ(RenameLog::read(hashPath).entries.size(), 0);

    ASSERT_TRUE(log.recordAttempt(entry("/f/a", "/f/b")));
    // Another reader (undo after a crash) already sees it.
    EXPECT_EQ(RenameLog::read(hashPath).entries.size(), 1);
    ASSERT_TRUE(log.recordAttempt(entry("/f/c", "/f/d")));
    // The failure belongs to the attempt recorded last. The checks below find it on entries[1],
    // while entries[0] stays free of one.
    log.recordFailure("File exists");
    const RenameLog::ReadResult journal = RenameLog::read(hashPath);
    ASSERT_EQ(journal.entries.size(), 2);
    EXPECT_FALSE(journal.entries[0].failed());
    EXPECT_EQ(s(*journal.entries[1].error), "File exists");

    // The count is that of the renames that worked: two attempts and one failure give 1, which
    // becomes the "-1" in the final name.
    ASSERT_TRUE(log.finish(1));
    const QString finalPath = dir.path() + "/Log 07-03-2026 09-05-04-1.xml";
    EXPECT_EQ(s(log.path()), s(finalPath));
    EXPECT_EQ(xmlFiles(dir.path()), QStringList({"Log 07-03-2026 09-05-04-1.xml"}));
    // Lists files of any name, hidden ones too, since a leftover temporary file need not end in
    // ".xml".
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";
    // In the final log the failure is part of its entry. Declaration, root start, two entries and
    // root end make the five line ends counted below; a separate failure element would make six.
    const RenameLog::ReadResult final = RenameLog::read(finalPath);
    ASSERT_EQ(final.entries.size(), 2);
    EXPECT_EQ(s(*final.entries[1].error), "File exists");
    // One element per line in the final log, as the journal wrote them.
    EXPECT_EQ(fileBytes(finalPath).count('\n'), 5);
}

TEST(RenameLogWriter, RunsOfTheSameSecondNeverShareALog)
{
    QTemporaryDir dir;
    RenameLogWriter first, second;
    ASSERT_TRUE(first.create(dir.path(), RenameLog::TypeFiles, start));
    // The first writer still has the "#" file of this second, so the second one has to move on to
    // a name with "(2)". Both stay open together to the end of their runs.
    ASSERT_TRUE(second.create(dir.path(), RenameLog::TypeFiles, start));
    EXPECT_NE(s(first.path()), s(second.path()));
    first.recordAttempt(entry("/f/a", "/f/b"));
    second.recordAttempt(entry("/f/c", "/f/d"));
    ASSERT_TRUE(first.finish(1));
    ASSERT_TRUE(second.finish(1));
    // "(2)" comes first in the list because a blank sorts before "-".
    EXPECT_EQ(xmlFiles(dir.path()),
              QStringList({"Log 07-03-2026 09-05-04 (2)-1.xml", "Log 07-03-2026 09-05-04-1.xml"}));

    // A third run of that second finds both final names taken.
    RenameLogWriter third;
    // Both earlier "#" files are gone by now, so the plain "#" name is free again and create takes
    // it. The clash comes later, in finish: "-1" and "(2)-1" exist, which leaves "(3)-1". The
    // number in the final name can thus differ from the one in the "#" name.
    ASSERT_TRUE(third.create(dir.path(), RenameLog::TypeFiles, start));
    EXPECT_EQ(s(QFileInfo(third.path()).fileName()), "Log 07-03-2026 09-05-04-#.xml");
    ASSERT_TRUE(third.finish(1));
    EXPECT_EQ(s(QFileInfo(third.path()).fileName()), "Log 07-03-2026 09-05-04 (3)-1.xml");
    // The first run's log still names "a", so no later run has written over it.
    EXPECT_EQ(RenameLog::read(dir.path() + "/Log 07-03-2026 09-05-04-1.xml").entries[0].srcFilename, "a");
}

TEST(RenameLogWriter, AFolderWithAHashKeepsItsPath)
{
    QTemporaryDir dir;
    // The folder holds "#" twice, once as "-#" just like the placeholder. Putting the count in
    // place of a "#" must be limited to the file name; done on the whole path, it would point to a
    // folder that does not exist.
    const QString folder = dir.path() + "/logs #1-#";
    QDir().mkpath(folder);
    RenameLogWriter log;
    ASSERT_TRUE(log.create(folder, RenameLog::TypeFiles, start));
    // A run that renamed nothing still gets its final log, with 0 as the count.
    ASSERT_TRUE(log.finish(0));
    EXPECT_EQ(s(log.path()), s(folder + "/Log 07-03-2026 09-05-04-0.xml"));
}

TEST(RenameLogWriter, WhenTheFinalLogCannotBeWrittenTheHashFileStaysComplete)
{
    QTemporaryDir dir;
    SeamReset reset;
    RenameLogWriter log;
    ASSERT_TRUE(log.create(dir.path(), RenameLog::TypeFiles, start));
    log.recordAttempt(entry("/f/a", "/f/b"));
    SafeRename::Faults faults;
    faults.failAfterMoves = 0; // the final log's move fails
    SafeRename::setFaults(faults);
    QString error;
    // With the final name out of reach, finish reports the failure and gives its text. The journal
    // then has to do the final log's work: it keeps its "#" name, is closed with the end tag and
    // still holds the entry, and no half-made final log is left beside it.
    EXPECT_FALSE(log.finish(1, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(xmlFiles(dir.path()), QStringList({"Log 07-03-2026 09-05-04-#.xml"}));
    EXPECT_TRUE(fileBytes(log.path()).endsWith("</files>\n"));
    EXPECT_EQ(RenameLog::read(log.path()).entries.size(), 1);
}

TEST(RenameLogWriter, AFolderThatCannotHoldTheLogIsReported)
{
    QTemporaryDir dir;
    writeBytes(dir.path() + "/file", "x");
    RenameLogWriter log;
    // The log folder given is a plain file, so nothing can be created inside it.
    EXPECT_FALSE(log.create(dir.path() + "/file", RenameLog::TypeFiles, start));
    EXPECT_FALSE(log.isOnDisk());
    EXPECT_TRUE(log.recordAttempt(entry("/f/a", "/f/b"))); // kept in memory
    // There is no file to bring to its final name, so finish fails and the path stays empty. The
    // attempt above was accepted all the same, so a caller has to ask isOnDisk to learn that
    // nothing is on disk.
    EXPECT_FALSE(log.finish(1));
    EXPECT_TRUE(log.path().isEmpty());
}

namespace {

// Takes in folders, hidden entries and system entries such as broken links, so a comparison with a
// list of one name proves that the log is alone in its folder.
QStringList allFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Takes back the faults that a test sets for the writer's syncs, also when an ASSERT ends the test
// early.
struct LogSeamReset {
    ~LogSeamReset() { RenameLog::setFaults({}); }
};

} // namespace

// The writer holds a lock on its "#" file in this very process: another
// descriptor of it (the undo sheet's) sees the log as in use.
TEST(RenameLogWriter, TheHashFileIsLockedUntilTheLogIsFinal)
{
    QTemporaryDir dir, logs;
    // Only "b" is there, as if "a" had been renamed already. An undo that ignored the lock would
    // move it back, which the check on "b" further down would notice.
    build(dir.path(), {"b"});
    RenameLogWriter log;
    ASSERT_TRUE(log.create(logs.path(), RenameLog::TypeFiles, start));
    ASSERT_TRUE(log.recordAttempt(entry(dir.path() + "/a", dir.path() + "/b")));
    const QList<LogFileRow> rows = UndoLogs::loadUserLogFiles(logs.path());
    ASSERT_EQ(rows.size(), 1);
    // The log is still listed while it is locked, marked as in use, but undo and deletion both
    // refuse it and leave log and files as they are.
    EXPECT_TRUE(rows[0].inUse);
    EXPECT_EQ(UndoLogs::refusalFor(log.path()), LogRefusal::InUse);
    EXPECT_EQ(UndoLogs::undoRenaming(log.path()).refusal, LogRefusal::InUse);
    EXPECT_FALSE(UndoLogs::deleteLog(log.path()));
    EXPECT_TRUE(QFile::exists(log.path()));
    EXPECT_TRUE(QFile::exists(dir.path() + "/b"));

    // finish gives up the lock together with the "#" name, so the same questions get the opposite
    // answer afterwards.
    ASSERT_TRUE(log.finish(1));
    const QList<LogFileRow> after = UndoLogs::loadUserLogFiles(logs.path());
    ASSERT_EQ(after.size(), 1);
    EXPECT_FALSE(after[0].inUse);
    EXPECT_FALSE(UndoLogs::isInUse(log.path()));
}

namespace {

struct WithoutLinksCase {
    const char* what;
    bool failedAttempts;
};

class RenameLogWriterWithoutLinks : public ::testing::TestWithParam<WithoutLinksCase> { };

} // namespace

// A file system without RENAME_NOREPLACE and hard links (FAT through FUSE):
// every rename fails, and the log still reaches its final name, alone.
TEST_P(RenameLogWriterWithoutLinks, WithoutRenameNoReplaceAndHardLinksTheFinalLogIsSaved)
{
    const WithoutLinksCase& c = GetParam();
    SeamReset reset;
    QTemporaryDir dir, logs;
    const QString root = dir.path();
    build(root, {"a/", "b/"});
    // With both faults on, neither of the two ways to rename without overwriting is left. The
    // items therefore fail, but the log must still be saved.
    SafeRename::Faults faults;
    faults.noRenameNoReplace = true;
    faults.noHardLinks = true;
    SafeRename::setFaults(faults);
    RenameSession session;
    // The other row runs with no items at all. It shows that the log reaches "-0.xml" on such a
    // file system also when it has no failures to hold.
    if (c.failedAttempts) {
        session.files.append(itemWithNewName(root + "/a", "a2"));
        session.files.append(itemWithNewName(root + "/b", "b2"));
    }
    RenameOptions options;
    options.selectedTab = TabSequence;
    options.isFiles = false;
    options.isFolders = true;
    ApplyContext context;
    context.logFolder = logs.path();
    const ApplyResult r = session.applyRenames(options, context);
    EXPECT_EQ(r.renamed, 0);
    EXPECT_TRUE(r.logSaved);
    EXPECT_EQ(allFiles(logs.path()), QStringList({QFileInfo(r.logPath).fileName()}));
    EXPECT_TRUE(r.logPath.endsWith("-0.xml")) << s(r.logPath);
    const QList<RenameLogEntry> entries = UndoLogs::readLogFile(r.logPath);
    // Both failed attempts stay in the log with their errors, although the count in its name is 0.
    ASSERT_EQ(entries.size(), c.failedAttempts ? 2 : 0);
    for (const RenameLogEntry& e : entries)
        EXPECT_TRUE(e.failed());
}

INSTANTIATE_TEST_SUITE_P(, RenameLogWriterWithoutLinks,
                         ::testing::ValuesIn(std::vector<WithoutLinksCase>{{"every rename failed", true},
                                                                           {"a run without failures", false}}),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

namespace {

struct FolderMovedCase {
    const char* what;
    bool withFailure;
};

class RenameLogWriterFolderMoved : public ::testing::TestWithParam<FolderMovedCase> { };

} // namespace

// The log folder inside a folder that the run renames: the log follows its
// folder, reaches its final name there, and undo, which moves the folder
// back, still deletes it.
TEST_P(RenameLogWriterFolderMoved, ALogFolderInsideARenamedFolderStillGetsItsFinalLog)
{
    const FolderMovedCase& c = GetParam();
    QTemporaryDir dir;
    const QString root = dir.path();
    build(root, {"A/logs/", "C/", "f"});
    // Taken before the run, while no log exists, so the comparison after undo also shows that the
    // log is gone.
    const Tree before = snapshot(root);
    RenameSession session;
    session.files.append(itemWithNewName(root + "/A", "B"));
    if (c.withFailure)
        session.files.append(itemWithNewName(root + "/C", "f")); // a file holds the name
    RenameOptions options;
    options.selectedTab = TabSequence;
    options.isFiles = false;
    options.isFolders = true;
    ApplyContext context;
    // Names the folder as it is before the run. Once "A" has become "B" this path no longer
    // exists, and the writer has to find its journal under "B/logs".
    context.logFolder = root + "/A/logs";
    const ApplyResult r = session.applyRenames(options, context);
    ASSERT_EQ(r.renamed, 1);
    EXPECT_TRUE(r.logSaved);
    EXPECT_EQ(s(QFileInfo(r.logPath).absolutePath()), s(root + "/B/logs"));
    EXPECT_EQ(allFiles(root + "/B/logs"), QStringList({QFileInfo(r.logPath).fileName()}));
    // The failed rename of "C" is an entry as well, so the log holds 2 entries in that row though
    // only one folder was renamed.
    EXPECT_EQ(UndoLogs::readLogFile(r.logPath).size(), c.withFailure ? 2 : 1);

    // Undo reads the log from "B/logs" and moves "B" back to "A", which takes the log along. To
    // delete it afterwards, undo cannot rely on the path it was given here.
    const UndoResult u = UndoLogs::undoRenaming(r.logPath);
    EXPECT_EQ(u.restored, 1);
    EXPECT_TRUE(u.logDeleted);
    EXPECT_TRUE(allFiles(root + "/A/logs").isEmpty());
    EXPECT_EQ(snapshot(root).keys(), before.keys());
}

INSTANTIATE_TEST_SUITE_P(, RenameLogWriterFolderMoved,
                         ::testing::ValuesIn(std::vector<FolderMovedCase>{{"a run without failures", false},
                                                                          {"a run with a failure", true}}),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

namespace {

// fileSync chooses which sync fails: true the one of the final file, false the one of its folder.
// withFailure adds a failure mark to the journal, the case that the row names call a rewrite.
struct FailedSyncCase {
    const char* what;
    bool fileSync;
    bool withFailure;
    bool hashKept; // false: the log already has its final name
};

class RenameLogWriterFailedSync : public ::testing::TestWithParam<FailedSyncCase> { };

} // namespace

// A failed sync of the final log or of its folder is a failed save: reported,
// and the run can still be undone from the log that stands.
TEST_P(RenameLogWriterFailedSync, AFailedSyncIsAFailedSave)
{
    const FailedSyncCase& c = GetParam();
    LogSeamReset reset;
    QTemporaryDir dir;
    RenameLogWriter log;
    ASSERT_TRUE(log.create(dir.path(), RenameLog::TypeFiles, start));
    log.recordAttempt(entry("/f/a", "/f/b"));
    log.recordAttempt(entry("/f/c", "/f/d"));
    if (c.withFailure)
        log.recordFailure("File exists");
    RenameLog::Faults faults;
    faults.failFileSync = c.fileSync;
    faults.failFolderSync = !c.fileSync;
    RenameLog::setFaults(faults);
    QString error;
    EXPECT_FALSE(log.finish(c.withFailure ? 1 : 2, &error));
    EXPECT_FALSE(error.isEmpty());
    // The faults are taken back before the checks, so that listing, reading and clearing up run
    // without them. The reset object still covers an early end of the test.
    RenameLog::setFaults({});
    const QList<LogFileRow> rows = UndoLogs::loadUserLogFiles(dir.path());
    ASSERT_EQ(rows.size(), 1);
    // The two syncs fail at different stages. When the file's sync fails, the log has not got its
    // final name and the "#" file stands; when the folder's sync fails, the final name is there
    // already. Either way log.path() names the file that exists.
    EXPECT_EQ(rows[0].unfinished, c.hashKept);
    EXPECT_EQ(s(rows[0].path), s(log.path()));
    EXPECT_EQ(RenameLog::read(log.path()).entries.size(), 2);
    // Clearing leftovers must not take the log that stands, and nothing else may be in the folder:
    // one entry is left.
    UndoLogs::removeLeftoverFiles(dir.path(), {});
    EXPECT_EQ(allFiles(dir.path()).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(, RenameLogWriterFailedSync,
                         ::testing::ValuesIn(std::vector<FailedSyncCase>{
                             {"the file's sync", true, false, true},
                             {"the rewritten file's sync", true, true, true},
                             {"the folder's sync", false, false, false},
                             {"the folder's sync after a rewrite", false, true, false},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

TEST(RenameLogWriter, AFailedSyncInARunIsReported)
{
    // Through a run: the alert of a log that could not be saved.
    LogSeamReset reset;
    QTemporaryDir dir, logs;
    build(dir.path(), {"a"});
    RenameSession session;
    session.files.append(itemWithNewName(dir.path() + "/a", "b"));
    RenameOptions options;
    options.selectedTab = TabSequence;
    ScriptedPrompter prompter;
    ApplyContext context;
    context.logFolder = logs.path();
    context.prompter = &prompter;
    RenameLog::Faults faults;
    faults.failFileSync = true;
    RenameLog::setFaults(faults);
    const ApplyResult r = session.applyRenames(options, context);
    EXPECT_FALSE(r.logSaved);
    // One alert, not several, for a log that was not saved. Its text is built from the system's
    // message for EIO and from the path of the log that is still there.
    ASSERT_EQ(prompter.shown().size(), 1);
    EXPECT_EQ(prompter.shown()[0].message,
              zvText("LOGSAVEFAILED")
                  .arg(QString::fromLocal8Bit(strerror(EIO)), FileSystemItem::getDisplayFilePath(r.logPath)));
}

namespace {

struct HashTakenCase {
    const char* what;
    bool otherFile;
};

class RenameLogWriterHashTaken : public ::testing::TestWithParam<HashTakenCase> { };

} // namespace

// The "#" name lost its journal during the run (removed, or another file
// put there): the final log is still written, from the journal the run holds,
// and the other file stays as it is.
TEST_P(RenameLogWriterHashTaken, AHashFileTakenAwayDuringTheRunStillGivesTheFinalLog)
{
    const HashTakenCase& c = GetParam();
    QTemporaryDir dir;
    RenameLogWriter log;
    ASSERT_TRUE(log.create(dir.path(), RenameLog::TypeFiles, start));
    ASSERT_TRUE(log.recordAttempt(entry("/f/a", "/f/b")));
    // Kept aside because finish changes log.path() to the final name.
    const QString hash = log.path();
    // On Linux an open file can be removed by name even while its writer holds it; the writer's
    // descriptor stays valid.
    ASSERT_TRUE(QFile::remove(hash));
    if (c.otherFile)
        writeBytes(hash, "another file");
    ASSERT_TRUE(log.finish(1));
    EXPECT_EQ(s(QFileInfo(log.path()).fileName()), "Log 07-03-2026 09-05-04-1.xml");
    EXPECT_EQ(RenameLog::read(log.path()).entries.size(), 1);
    // Two rules in one check: a "#" file that was removed is not made again, and a file that
    // someone else put under that name is not deleted when the run ends.
    EXPECT_EQ(QFile::exists(hash), c.otherFile);
    if (c.otherFile) {
        EXPECT_EQ(fileBytes(hash), "another file");
    }
}

INSTANTIATE_TEST_SUITE_P(, RenameLogWriterHashTaken,
                         ::testing::ValuesIn(std::vector<HashTakenCase>{{"removed", false},
                                                                        {"replaced by another file", true}}),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

namespace {

struct FailedSaveCase {
    const char* what;
    bool folderRemoved; // else the folder is full
};

class RenameLogWriterFailedSave : public ::testing::TestWithParam<FailedSaveCase> { };

} // namespace

// When the final log cannot be written and the "#" file is gone as well,
// nothing is left to undo from: the run says so, and names no log.
TEST_P(RenameLogWriterFailedSave, AFailedSaveNamesOnlyALogThatIsThere)
{
    const FailedSaveCase& c = GetParam();
    QTemporaryDir dir;
    const QString folder = dir.path() + "/logs";
    ASSERT_TRUE(QDir().mkpath(folder));
    RenameLogWriter log;
    ASSERT_TRUE(log.create(folder, RenameLog::TypeFiles, start));
    ASSERT_TRUE(log.recordAttempt(entry("/f/a", "/f/b")));
    // The journal goes first in both rows. In the row that removes the folder this is also a must,
    // as rmdir works only on an empty folder.
    ASSERT_TRUE(QFile::remove(log.path()));
    if (c.folderRemoved) {
        ASSERT_TRUE(QDir().rmdir(folder));
    }
    // An optional lets the limit apply in one row and end at a chosen point. 16 bytes do not even
    // hold the XML declaration, so no final log fits.
    std::optional<zvtest::ScopedFileSizeLimit> full;
    if (!c.folderRemoved)
        full.emplace(16);
    const bool saved = log.finish(1);
    // The limit is lifted before the checks, so it covers finish alone.
    full.reset();
    EXPECT_FALSE(saved);
    EXPECT_TRUE(log.path().isEmpty()) << s(log.path());
}

INSTANTIATE_TEST_SUITE_P(, RenameLogWriterFailedSave,
                         ::testing::ValuesIn(std::vector<FailedSaveCase>{{"the log folder removed", true},
                                                                         {"the log folder full", false}}),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

namespace {

struct TornEntryCase {
    const char* what;
    bool failureMark; // the mark is torn, not the second entry
};

class RenameLogWriterTornEntry : public ::testing::TestWithParam<TornEntryCase> { };

} // namespace

// A full disk takes part of an entry (or of a failure's mark); once there is
// room again, the run's log is no damaged log: undo still has every rename.
TEST_P(RenameLogWriterTornEntry, APartlyWrittenEntryNeverDamagesTheLog)
{
    const TornEntryCase& c = GetParam();
    QTemporaryDir dir, logs;
    build(dir.path(), {"b"});
    RenameLogWriter log;
    ASSERT_TRUE(log.create(logs.path(), RenameLog::TypeFiles, start));
    ASSERT_TRUE(log.recordAttempt(entry(dir.path() + "/a", dir.path() + "/b")));
    // The size with one whole entry, from which the limit below is reckoned.
    const qsizetype written = fileBytes(log.path()).size();
    {
        // 20 more bytes hold neither a second entry nor a mark with 200 letters, so the write
        // stops in the middle. The limit ends with this block, and finish then has room again.
        const zvtest::ScopedFileSizeLimit limit(written + 20);
        if (c.failureMark)
            log.recordFailure(QString(200, QLatin1Char('x')));
        else
            EXPECT_FALSE(log.recordAttempt(entry(dir.path() + "/c", dir.path() + "/d")));
    }
    // The result is not checked: what counts is the log that log.path() names afterwards.
    log.finish(1);
    const RenameLog::ReadResult back = RenameLog::read(log.path());
    EXPECT_FALSE(back.damaged);
    // The torn piece is neither an entry nor damage. Had it stayed in the file with the end tag
    // behind it, the log would no longer be well-formed.
    EXPECT_EQ(back.entries.size(), 1);
    const UndoResult u = UndoLogs::undoRenaming(log.path());
    EXPECT_EQ(u.refusal, LogRefusal::None);
    EXPECT_EQ(u.restored, 1);
    EXPECT_TRUE(QFile::exists(dir.path() + "/a"));
}

INSTANTIATE_TEST_SUITE_P(, RenameLogWriterTornEntry,
                         ::testing::ValuesIn(std::vector<TornEntryCase>{{"an entry", false},
                                                                        {"a failure's mark", true}}),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

// What killed saves leave is never listed and goes at the next start; logs,
// locked files and files that only look alike stay.
TEST(UndoLogsLeftovers, TemporaryFilesGoAndEverythingElseStays)
{
    QTemporaryDir app;
    const QString logs = app.path() + "/Logs", profiles = app.path() + "/Profiles";
    QDir().mkpath(logs);
    QDir().mkpath(profiles);
    struct File {
        QString path;
        QByteArray content;
        bool leftover;
    };
    // The smallest whole log, without entries. Rows that hold it show that an empty list of
    // renames is no reason to delete a log.
    const QByteArray log = "<?xml version=\"1.0\"?>\n<files type=\"FILES\">\n</files>\n";
    // Two things decide here. Among files with a log's name the content does: an empty one goes,
    // one with a header stays. Among the settings files the name does: a dot, a known name,
    // ".zvsave-" and exactly six letters or digits. "backups" has seven characters and "AbC1-x"
    // holds a "-", so both stay.
    const std::vector<File> files = {
        {logs + "/.zv-log-00000000deadbeef", log, true},
        {logs + "/.zv-log-AbCdEf", log, true}, // an earlier version's temporary log
        // QSaveFile's shape: no log is rewritten through it any more, so this may be the user's.
        {logs + "/Log 07-03-2026 09-05-04-3.xml.QxWzRt", log, false},
        {logs + "/Log 07-03-2026 09-05-04-7.xml", "", true}, // a final name reserved
        {logs + "/Log 07-03-2026 09-05-05-#.xml", "", true}, // a "#" file without its header
        {logs + "/Log 07-03-2026 09-05-04-3.xml", log, false},
        {logs + "/Log 07-03-2026 09-05-06-#.xml", log, false},
        {logs + "/notes.txt.AbCdEf", "x", false},
        {logs + "/.Log 07-03-2026 09-05-04-3.xml.zvsave-QxWzRt", log, false}, // no log is saved so
        {app.path() + "/.preferences.plist.zvsave-KdjeRw", "x", true},
        {app.path() + "/.Usages.Log.zvsave-bQwErT", "x", true},
        {app.path() + "/preferences.plist", "x", false},
        {app.path() + "/.other.plist.zvsave-KdjeRw", "x", false}, // not a kind saved there
        {app.path() + "/.Usages.Log.zvsave-backups", "x", false}, // seven characters
        // QSaveFile's shape: nothing makes it any more, so these may be the user's.
        {app.path() + "/preferences.plist.KdjeRw", "x", false},
        {app.path() + "/Usages.Log.bQwErT", "x", false},
        {app.path() + "/other.plist.KdjeRw", "x", false},
        {app.path() + "/Usages.Log.backup", "x", false},
        {profiles + "/.Holiday.zvprofile.zvsave-HgTrEw", "x", true},
        {profiles + "/.Holiday.zvprofile.zvsave-AbC12x", "x", true}, // digits, as mkstemp draws them
        {profiles + "/.Holiday.zvprofile.zvsave-AbC1-x", "x", false},
        {profiles + "/Holiday.zvprofile.zvsave-HgTrEw", "x", false}, // not hidden
        {profiles + "/Holiday.zvprofile", "x", false},
        {profiles + "/Holiday.zvprofile.HgTrEw", "x", false},
        {profiles + "/Holiday.zvprofile.backup", "x", false},
        {profiles + "/Holiday.zvprofile.AbC12x", "x", false},
        {profiles + "/.zvprofile.AbCdEf", "x", false},
        {profiles + "/..zvprofile.zvsave-AbCdEf", "x", false}, // ".zvprofile" alone names no profile
    };
    for (const File& f : files)
        writeBytes(f.path, f.content);
    // A temporary file a writer still holds, and a folder named like one.
    RenameLogWriter running;
    // The table leaves the plain "#" name of this second free, so the running log takes it and
    // appears in the list below under that name.
    ASSERT_TRUE(running.create(logs, RenameLog::TypeFiles, start));
    QDir().mkpath(logs + "/.zv-log-folder");

    const QList<LogFileRow> rows = UndoLogs::loadUserLogFiles(logs);
    QStringList listed;
    for (const LogFileRow& r : rows)
        listed.append(r.logFileName);
    // Sorted here, so the test does not depend on the order in which the logs are listed. The two
    // empty files with log names are not in the list.
    listed.sort();
    EXPECT_EQ(listed,
              QStringList(
                  {"Log 07-03-2026 09-05-04-#.xml", "Log 07-03-2026 09-05-04-3.xml", "Log 07-03-2026 09-05-06-#.xml"}));

    // The folders beside the log folder come with the endings of the names saved there: two whole
    // file names for the first, and for profiles just ".zvprofile", since the part before it is
    // the user's choice.
    const int removed = UndoLogs::removeLeftoverFiles(logs,
                                                      {{app.path(), {"preferences.plist", "Usages.Log"}},
                                                       {profiles, {".zvprofile"}}});
    int expected = 0;
    for (const File& f : files) {
        SCOPED_TRACE(s(f.path));
        EXPECT_EQ(QFileInfo::exists(f.path), !f.leftover);
        // Adds 1 for each row marked as a leftover, 8 in the table as it stands. The equal count
        // below also shows that nothing outside the table, such as the running log, was removed
        // and counted.
        expected += f.leftover;
    }
    EXPECT_EQ(removed, expected);
    EXPECT_TRUE(QFileInfo::exists(running.path()));
    EXPECT_TRUE(QFileInfo::exists(logs + "/.zv-log-folder"));
}
