/*
 * Checks the reading of XML and binary property lists and the writing of XML ones, in memory and
 * through files. Values travel as QVariant trees inside a Plist::Document, beside the attributes
 * of the root element. XML tests mostly send a value through toXml and fromXml and compare it with
 * what went in, while binary input is put together object by object with BinaryPlistBuilder. Input
 * that has to be refused goes through expectRefused, which also checks that the caller's document
 * is left alone. The file tests at the end inject a fault into AtomicFile, which stays set until
 * it is cleared.
 */
#include "platform/Plist.h"
#include "platform/AtomicFile.h"

#include "BinaryPlistBuilder.h"
#include "common/TestEnv.h"
#include "common/TestNames.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPoint>
#include <QTemporaryDir>
#include <QTimeZone>

#include <cerrno>
#include <cmath>
#include <limits>

using zvtest::BinaryPlistBuilder;

// Readable failure messages for the Qt values compared below.
inline void PrintTo(const QDateTime& d, std::ostream* os)
{
    *os << d.toString(Qt::ISODate).toStdString();
}

namespace {

// The explicit UTC matters: the readers hand out dates in UTC, and several tests ask for the time
// spec as well as the instant.
QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// GoogleTest's ASSERT macros return without a value and cannot be used in a function with a
// result. A failed write is therefore recorded with EXPECT, and the caller goes on with whatever
// the output holds.
QByteArray toXml(const QVariant& root, const QList<QPair<QString, QString>>& attrs = {})
{
    Plist::Document doc;
    doc.root = root;
    doc.rootAttributes = attrs;
    QByteArray out;
    Plist::Error error;
    EXPECT_TRUE(Plist::writeXml(doc, &out, &error)) << error.message.toStdString();
    return out;
}

// A failed read is recorded, and the caller then compares against the root of a fresh document, an
// invalid QVariant.
QVariant fromXml(const QByteArray& xml)
{
    Plist::Document doc;
    Plist::Error error;
    EXPECT_TRUE(Plist::readXml(xml, &doc, &error)) << error.message.toStdString() << "\n" << xml.toStdString();
    return doc.root;
}

// The body is pasted in without escaping, so a row can hold broken markup as well as good.
QByteArray wrap(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

// A document the failed reads must leave as it was.
Plist::Document sentinel()
{
    Plist::Document doc;
    doc.root = QStringLiteral("untouched");
    doc.rootAttributes = {{QStringLiteral("appversion"), QStringLiteral("1")}};
    return doc;
}

// A read that must fail: false, an error text, and the document as it was.
void expectRefused(bool (*readFn)(const QByteArray&, Plist::Document*, Plist::Error*), const QByteArray& data)
{
    // A fresh document would not show whether a failed read had cleared it, so the check starts
    // from one that holds a value and an attribute.
    Plist::Document doc = sentinel();
    Plist::Error error;
    // The readers share one signature, so the same bytes can be tried on the reader for one format
    // and on Plist::read, and both have to refuse them.
    EXPECT_FALSE(readFn(data, &doc, &error));
    EXPECT_TRUE(error.isError());
    EXPECT_EQ(doc.root, QVariant(QStringLiteral("untouched")));
    EXPECT_EQ(doc.rootAttributes.size(), 1);
    EXPECT_FALSE(readFn(data, &doc, nullptr)); // a null error is fine
}

} // namespace

TEST(PlistXml, WritesThePlatformLayout)
{
    // QVariantMap keeps its keys sorted. The dict is therefore written from a to e although b is
    // inserted first, and the expected text relies on that order.
    QVariantMap root;
    root.insert(QStringLiteral("b"), true);
    root.insert(QStringLiteral("a"), QStringLiteral("x<y&z>"));
    root.insert(QStringLiteral("c"), QVariantList{qint64(-7), 2.5, false, QVariantList{}, QVariantMap{}});
    root.insert(QStringLiteral("d"), utc(2010, 5, 17, 11, 45, 10));
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end. The three bytes 00 01 02 become AAEC.
    root.insert(QStringLiteral("e"), QByteArray("\x00\x01\x02", 3));
    // Layout rules to keep: children of the root stand at the same indent as the root, each deeper
    // level adds one tab, and the lines of data share the indent of their own tag. Empty arrays
    // and dicts shrink to a single tag.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                "<plist version=\"1.0\" appversion=\"4.0.0\">\n"
                                "<dict>\n"
                                "\t<key>a</key>\n"
                                "\t<string>x&lt;y&amp;z&gt;</string>\n"
                                "\t<key>b</key>\n"
                                "\t<true/>\n"
                                "\t<key>c</key>\n"
                                "\t<array>\n"
                                "\t\t<integer>-7</integer>\n"
                                "\t\t<real>2.5</real>\n"
                                "\t\t<false/>\n"
                                "\t\t<array/>\n"
                                "\t\t<dict/>\n"
                                "\t</array>\n"
                                "\t<key>d</key>\n"
                                "\t<date>2010-05-17T11:45:10Z</date>\n"
                                "\t<key>e</key>\n"
                                "\t<data>\n"
                                "\tAAEC\n"
                                "\t</data>\n"
                                "</dict>\n"
                                "</plist>\n";
    EXPECT_EQ(toXml(root, {{QStringLiteral("appversion"), QStringLiteral("4.0.0")}}), expected);
}

TEST(PlistXml, DataLinesAreWrappedAtTheIndent)
{
    const QByteArray bytes(200, 'z');
    // 200 bytes make 268 base64 characters. At the top level a line holds 76 of them, so the lines
    // have 76, 76, 76 and 40. One level down the tab counts as 8 columns and leaves 68, so they
    // have 68, 68, 68 and 64.
    const QByteArray b64 = bytes.toBase64();
    const QByteArray top = toXml(bytes);
    EXPECT_TRUE(top.contains("<data>\n" + b64.left(76) + "\n" + b64.mid(76, 76) + "\n")) << top.toStdString();
    const QByteArray nested = toXml(QVariantList{bytes});
    EXPECT_TRUE(nested.contains("\t<data>\n\t" + b64.left(68) + "\n\t" + b64.mid(68, 68) + "\n"))
        << nested.toStdString();
    EXPECT_EQ(fromXml(top), QVariant(bytes));
    EXPECT_EQ(fromXml(nested), QVariant(QVariantList{bytes}));
    EXPECT_EQ(fromXml(toXml(QByteArray())), QVariant(QByteArray()));
}

TEST(PlistXml, EveryValueTypeRoundTrips)
{
    QVariantMap inner;
    inner.insert(QStringLiteral("list"), QVariantList{QStringLiteral("a"), qint64(1), QVariantList{true}});
    inner.insert(QStringLiteral("when"), utc(2001, 1, 1));
    QVariantMap root;
    root.insert(QStringLiteral("string"), QStringLiteral("text"));
    root.insert(QStringLiteral("empty string"), QString());
    root.insert(QStringLiteral("int"), qint64(42));
    // The two ends of the signed range, and below them the largest unsigned value, which does not
    // fit into a qint64 and has to come back as a quint64.
    root.insert(QStringLiteral("int min"), std::numeric_limits<qint64>::min());
    root.insert(QStringLiteral("int max"), std::numeric_limits<qint64>::max());
    root.insert(QStringLiteral("uint max"), QVariant::fromValue(std::numeric_limits<quint64>::max()));
    root.insert(QStringLiteral("real"), 0.1);
    root.insert(QStringLiteral("true"), true);
    root.insert(QStringLiteral("false"), false);
    root.insert(QStringLiteral("date"), utc(1999, 12, 31, 23, 59, 59));
    // The nine bytes include a zero in second place, so the length must be given. The blank after
    // it also ends the hex escape, which would otherwise take in the b.
    root.insert(QStringLiteral("data"), QByteArray("\xff\x00 binary", 9));
    root.insert(QStringLiteral("array"), QVariantList{QVariantMap{}, QVariantList{}, inner});
    root.insert(QStringLiteral("dict"), inner);
    root.insert(QStringLiteral("uid"), QVariant::fromValue(Plist::Uid{7}));

    const QVariant back = fromXml(toXml(root));
    QVariantMap expected = root;
    // A UID has no XML type of its own: it comes back in its dict form.
    expected[QStringLiteral("uid")] = QVariantMap{{QStringLiteral("CF$UID"), qint64(7)}};
    EXPECT_EQ(back, QVariant(expected));
    Plist::Uid uid;
    // The helper turns the dict form back into a Uid, so callers can recognise a UID that went
    // through XML.
    ASSERT_TRUE(Plist::uidFromValue(back.toMap().value(QStringLiteral("uid")), &uid));
    EXPECT_EQ(uid.value, 7u);

    // The types the reader hands out, whatever the writer was given.
    const QVariantMap types = back.toMap();
    // QVariant compares numbers by value across integer types, so the equality above would not
    // notice an int in place of a qint64. The type ids are asked for separately.
    EXPECT_EQ(types.value(QStringLiteral("int")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(types.value(QStringLiteral("uint max")).typeId(), QMetaType::ULongLong);
    EXPECT_EQ(types.value(QStringLiteral("real")).typeId(), QMetaType::Double);
    // QDateTime compares instants, so a date in local time would pass the comparison above; only
    // the time spec tells the difference.
    EXPECT_EQ(types.value(QStringLiteral("date")).toDateTime().timeSpec(), Qt::UTC);
}

TEST(PlistXml, WriterTakesCommonQtTypes)
{
    // Types outside the reader's own set are accepted and come back as the nearest one: int and
    // uint as qint64, float as double, QStringList as QVariantList. 0.5 is exact in a float; 0.1f
    // would not come back equal to the double 0.1.
    QVariantList list{QVariant(int(-3)), QVariant(uint(4)), QVariant(float(0.5f)),
                      QVariant(QStringList{QStringLiteral("a"), QStringLiteral("b")})};
    EXPECT_EQ(fromXml(toXml(list)),
              QVariant(
                  QVariantList{qint64(-3), qint64(4), 0.5, QVariantList{QStringLiteral("a"), QStringLiteral("b")}}));
}

TEST(PlistXml, RealsRoundTrip)
{
    // The extremes show whether enough digits are written: 5e-324 is the smallest double above
    // zero, and one lost digit in the maximum would change it or make it overflow.
    const double cases[] = {0.0,
                            -0.0,
                            0.1,
                            -2.5,
                            1e300,
                            -1e-300,
                            5e-324,
                            123456789.125,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity()};
    for (double d : cases) {
        const QVariant back = fromXml(toXml(d));
        EXPECT_EQ(back.toDouble(), d) << d;
        // Zero and minus zero compare equal, so the sign has to be checked on its own.
        EXPECT_EQ(std::signbit(back.toDouble()), std::signbit(d)) << d;
    }
    // NaN is unequal even to itself, which keeps it out of the table above.
    EXPECT_TRUE(std::isnan(fromXml(toXml(std::nan(""))).toDouble()));
    // The reader takes more spellings than the writer produces: blanks around a number, exponents,
    // the word infinity with a sign, a leading plus, and hex integers, where 0x1F is 16 + 15 = 31.
    EXPECT_EQ(fromXml(wrap("<real> 1e3 </real>")).toDouble(), 1000.0);
    EXPECT_EQ(fromXml(wrap("<real>-infinity</real>")).toDouble(), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(fromXml(wrap("<integer>0x1F</integer>")).toLongLong(), 31);
    EXPECT_EQ(fromXml(wrap("<integer> +12 </integer>")).toLongLong(), 12);
}

namespace {

struct TextCase {
    const char* name;
    QString text;
    QByteArray written; // expected <string> content, empty to skip the check
};

// A QString made from a C string ends at the first zero character, so the row with NUL adds this
// character by itself.
const QChar nul(u'\0');

class PlistXmlText : public ::testing::TestWithParam<TextCase> { };

} // namespace

TEST_P(PlistXmlText, TextRoundTripsExactly)
{
    const TextCase& c = GetParam();
    // The written form is checked beside the round trip, which alone would also pass if writer and
    // reader made matching mistakes.
    const QByteArray xml = toXml(c.text);
    EXPECT_TRUE(xml.contains("<string>" + c.written + "</string>")) << xml.toStdString();
    const QVariant back = fromXml(xml);
    EXPECT_EQ(back.typeId(), QMetaType::QString);
    EXPECT_EQ(back.toString(), c.text);
    // The same text as a dict key.
    const QVariantMap map{{c.text, qint64(1)}};
    // Keys take the same characters as strings, so each text also has to survive as the key of a
    // dict.
    EXPECT_EQ(fromXml(toXml(map)), QVariant(map));
}

// XML parsers turn a raw CR or CRLF into a single LF, so CR is written as a character reference.
// Characters that XML 1.0 cannot hold, and surrogates without a partner, become a zv-char
// instruction with the four hex digits of the UTF-16 unit. DEL is allowed and stays raw. Text that
// merely looks like an instruction or an entity has its markup escaped, so it is read back as
// text.
INSTANTIATE_TEST_SUITE_P(
    , PlistXmlText,
    ::testing::ValuesIn(std::vector<TextCase>{
        {"plain", QStringLiteral("Holiday 2010"), "Holiday 2010"},
        {"empty", QString(), ""},
        {"markup", QStringLiteral("a<b>&c\"d'e"), "a&lt;b&gt;&amp;c\"d'e"},
        {"cdata end", QStringLiteral("]]>"), "]]&gt;"},
        {"tab and LF", QStringLiteral("\ta\nb\t"), "\ta\nb\t"},
        {"CR", QStringLiteral("a\rb"), "a&#13;b"},
        {"CRLF", QStringLiteral("a\r\nb\r\n"), "a&#13;\nb&#13;\n"},
        {"blanks", QStringLiteral("  lead and trail  "), "  lead and trail  "},
        {"only blanks", QStringLiteral("   "), "   "},
        {"only LF", QStringLiteral("\n\n"), "\n\n"},
        {"accents", QStringLiteral("Café Ünïcode ß"), "Café Ünïcode ß"},
        {"emoji", QString::fromUtf8("photo \xF0\x9F\x93\xB7 done"), "photo \xF0\x9F\x93\xB7 done"},
        {"U+0001",
         QStringLiteral("a\x01"
                        "b"),
         "a<?zv-char 0001?>b"},
        {"NUL", QString(nul) + QStringLiteral("x"), "<?zv-char 0000?>x"},
        {"U+001F and DEL", QStringLiteral("\x1f\x7f"), "<?zv-char 001F?>\x7f"},
        {"U+FFFE U+FFFF", QString(QChar(0xFFFE)) + QChar(0xFFFF), "<?zv-char FFFE?><?zv-char FFFF?>"},
        {"lone high surrogate", QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"), "a<?zv-char D83D?>b"},
        {"lone low surrogate at end", QStringLiteral("a") + QChar(0xDC37), "a<?zv-char DC37?>"},
        {"swapped surrogates", QString(QChar(0xDC37)) + QChar(0xD83D), "<?zv-char DC37?><?zv-char D83D?>"},
        {"escape look-alike", QStringLiteral("<?zv-char 0041?>"), "&lt;?zv-char 0041?&gt;"},
        {"entity look-alike", QStringLiteral("&amp;&#13;"), "&amp;amp;&amp;#13;"},
    }),
    zvtest::RowName());

namespace {

struct SpellingCase {
    const char* name;
    QByteArray body;
    QString text;
};

class PlistXmlSpelling : public ::testing::TestWithParam<SpellingCase> { };

} // namespace

TEST_P(PlistXmlSpelling, ReadsRawControlCharactersAndOtherSpellings)
{
    const SpellingCase& c = GetParam();
    const QVariant v = fromXml(wrap(c.body));
    // The row with a dict brings its expected value here, because the text field of a row can only
    // describe a string.
    if (v.typeId() == QMetaType::QVariantMap)
        EXPECT_EQ(v, QVariant(QVariantMap{{QStringLiteral("k\x02"), QStringLiteral("v\x03")}}));
    else
        EXPECT_EQ(v.toString(), c.text);
}

// XML 1.0 forbids raw control characters, yet they are accepted inside strings and keys. Text in
// several pieces, such as around a comment, is joined: a and b give ab. The literals are split
// after \x01 because the b that follows would be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(, PlistXmlSpelling,
                         ::testing::ValuesIn(std::vector<SpellingCase>{
                             {"raw U+0001 as the platform writes it",
                              "<string>a\x01"
                              "b</string>",
                              QStringLiteral("a\x01"
                                             "b")},
                             {"raw control in a key", "<dict><key>k\x02</key><string>v\x03</string></dict>", QString()},
                             {"character references", "<string>&#x41;&#66;&quot;&apos;</string>",
                              QStringLiteral("AB\"'")},
                             {"CDATA", "<string><![CDATA[<raw> & text]]></string>", QStringLiteral("<raw> & text")},
                             {"comment inside", "<string>a<!-- note -->b</string>", QStringLiteral("ab")},
                             {"empty element", "<string/>", QString()},
                         }),
                         zvtest::RowName());

TEST(PlistXml, ReadsOtherEncodingsAndIgnoresWhatSurroundsTheValue)
{
    // Other encodings are the XML reader's business.
    const QString utf16Text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                                             "<plist version=\"1.0\"><string>\u00e9t\u00e9</string></plist>");
    // These two bytes are the byte order mark for little-endian UTF-16. The units appended next
    // come in the byte order of the host, so the test presupposes a little-endian one.
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char*>(utf16Text.utf16()), utf16Text.size() * 2);
    EXPECT_EQ(fromXml(utf16), QVariant(QStringLiteral("\u00e9t\u00e9")));

    // The DOCTYPE, comments and blanks around the value do not matter.
    EXPECT_EQ(fromXml("<?xml version=\"1.0\"?>\n<!-- c --><!DOCTYPE plist SYSTEM \"x.dtd\">\n"
                      "<plist version=\"1.0\">\n<!-- c -->\n<array>\n<!-- c -->\n</array>\n</plist>\n<!-- c -->\n"),
              QVariant(QVariantList{}));
}

namespace {

struct XmlDateCase {
    QDateTime date;
    const char* text;
};

class PlistXmlDates : public ::testing::TestWithParam<XmlDateCase> { };

} // namespace

TEST_P(PlistXmlDates, DatesOverTheFullRange)
{
    const XmlDateCase& c = GetParam();
    const QByteArray xml = toXml(c.date);
    EXPECT_TRUE(xml.contains(QByteArray("<date>") + c.text + "</date>")) << xml.toStdString();
    const QDateTime back = fromXml(xml).toDateTime();
    // The comparison is exact to the second and works on the instant; the time spec is checked
    // after it.
    EXPECT_EQ(back, c.date);
    EXPECT_EQ(back.timeSpec(), Qt::UTC);
}

// The rows sit on limits. Years run from 1 to 9999. 1901-12-13 20:45:51 is one second before the
// range of a signed 32-bit time, 2038-01-19 03:14:08 one second after it, and 2106-02-07 06:28:16
// one second after the unsigned range. 1969 ends one second before the epoch, 2000 has a 29
// February and 2100 has none.
INSTANTIATE_TEST_SUITE_P(, PlistXmlDates,
                         ::testing::ValuesIn(std::vector<XmlDateCase>{
                             {utc(1, 1, 1), "0001-01-01T00:00:00Z"},
                             {utc(1582, 10, 4, 12), "1582-10-04T12:00:00Z"},
                             {utc(1901, 12, 13, 20, 45, 51), "1901-12-13T20:45:51Z"},
                             {utc(1969, 12, 31, 23, 59, 59), "1969-12-31T23:59:59Z"},
                             {utc(2000, 2, 29, 1, 2, 3), "2000-02-29T01:02:03Z"},
                             {utc(2010, 5, 17, 11, 45, 10), "2010-05-17T11:45:10Z"},
                             {utc(2038, 1, 19, 3, 14, 8), "2038-01-19T03:14:08Z"},
                             {utc(2100, 3, 1), "2100-03-01T00:00:00Z"},
                             {utc(2106, 2, 7, 6, 28, 16), "2106-02-07T06:28:16Z"},
                             {utc(9999, 12, 31, 23, 59, 59), "9999-12-31T23:59:59Z"},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.text); });

TEST(PlistXml, LocalTimesAreWrittenInUtcWithoutFractions)
{
    // Local times are written in UTC; fractions of a second are dropped.
    const QDateTime berlin(QDate(2010, 5, 17), QTime(13, 45, 10, 999), QTimeZone("Europe/Berlin"));
    // 13:45:10.999 in Berlin's summer time is 11:45:10.999 UTC. Rounding would give second 11, so
    // the fraction has to be cut off.
    EXPECT_TRUE(toXml(berlin).contains("<date>2010-05-17T11:45:10Z</date>"));
}

TEST(PlistXml, RootAttributes)
{
    const QList<QPair<QString, QString>> attrs = {{QStringLiteral("appversion"), QStringLiteral("4.0.0")},
                                                  {QStringLiteral("note"), QStringLiteral("a&b \"c\"\t<d>")}};
    // Inside an attribute a raw tab would be read back as a blank, and a raw double quote would
    // end the value. Both are written as references, unlike in element text, where they stay as
    // they are.
    const QByteArray xml = toXml(QVariantList{}, attrs);
    EXPECT_TRUE(
        xml.contains("<plist version=\"1.0\" appversion=\"4.0.0\" note=\"a&amp;b &quot;c&quot;&#9;&lt;d&gt;\">"))
        << xml.toStdString();
    Plist::Document doc;
    Plist::Error error;
    ASSERT_TRUE(Plist::readXml(xml, &doc, &error));
    // The list keeps the order of the attributes, and version is not in it.
    EXPECT_EQ(doc.rootAttributes, attrs);
    EXPECT_EQ(doc.rootAttribute(QStringLiteral("appversion")), QStringLiteral("4.0.0"));
    EXPECT_TRUE(doc.rootAttribute(QStringLiteral("missing")).isNull());
    // version belongs to the format and is not handed out as an attribute of the document. The
    // writer in turn refuses it as a name.
    EXPECT_TRUE(doc.rootAttribute(QStringLiteral("version")).isNull());
}

namespace {

// A root attribute name the writer must refuse.
class PlistXmlBadAttribute : public ::testing::TestWithParam<QString> { };

} // namespace

TEST_P(PlistXmlBadAttribute, RootAttributes)
{
    const QString& bad = GetParam();
    Plist::Error error;
    Plist::Document d;
    d.root = QVariantList{};
    d.rootAttributes = {{bad, QStringLiteral("v")}};
    // The old content shows that a refused write leaves the output alone instead of clearing it or
    // filling it halfway.
    QByteArray out("old");
    EXPECT_FALSE(Plist::writeXml(d, &out, &error)) << bad.toStdString();
    EXPECT_EQ(out, "old");
}

// Apart from version, which would stand twice on the element, these are names that XML does not
// allow, such as one with a blank or with a digit in front.
INSTANTIATE_TEST_SUITE_P(, PlistXmlBadAttribute,
                         ::testing::Values(QStringLiteral("version"), QString(), QStringLiteral("a b"),
                                           QStringLiteral("1x")),
                         [](const auto& info) { return zvtest::testName(info.param); });

namespace {

struct MalformedCase {
    const char* name;
    QByteArray xml;
};

// One level more than the limit. NestingUpToTheLimitIsRead has the counterpart with exactly
// maxDepth levels, which must be read.
const QByteArray deep
    = QByteArray("<array>").repeated(Plist::maxDepth + 1) + QByteArray("</array>").repeated(Plist::maxDepth + 1);

class PlistXmlMalformed : public ::testing::TestWithParam<MalformedCase> { };

} // namespace

TEST_P(PlistXmlMalformed, MalformedInputIsAnError)
{
    const MalformedCase& c = GetParam();
    expectRefused(Plist::readXml, c.xml);
    // Plist::read also takes binary files, so the same bytes have to be refused there too,
    // whichever format it tries.
    expectRefused(Plist::read, c.xml);
}

// The integer rows are one past each end: 18446744073709551616 is 2^64, and -9223372036854775809
// is one below the smallest qint64. A real of 1e400 is refused, although infinity spelled as a
// word is read. In QUJDQ the last character carries 6 bits, less than a byte. Control characters
// and zv-char instructions are accepted only inside text. In the last row each entity repeats the
// one before, so a few lines stand for millions of characters.
INSTANTIATE_TEST_SUITE_P(, PlistXmlMalformed,
                         ::testing::ValuesIn(std::vector<MalformedCase>{
                             {"empty input", ""},
                             {"not XML", "hello"},
                             {"root is not plist", "<dict/>"},
                             {"empty plist", "<plist version=\"1.0\"></plist>"},
                             {"two values", wrap("<string>a</string><string>b</string>")},
                             {"unknown element", wrap("<foo/>")},
                             {"unknown element in array", wrap("<array><foo>1</foo></array>")},
                             {"unbalanced tags", wrap("<array><string>x</array>")},
                             {"unterminated document", "<plist version=\"1.0\"><array><string>x</string>"},
                             {"dict key without value", wrap("<dict><key>a</key></dict>")},
                             {"dict value without key", wrap("<dict><string>a</string></dict>")},
                             {"dict two keys", wrap("<dict><key>a</key><key>b</key><string>v</string></dict>")},
                             {"key outside dict", wrap("<key>a</key>")},
                             {"text in array", wrap("<array>loose<string>x</string></array>")},
                             {"element in string", wrap("<string>a<b/>c</string>")},
                             {"text in true", wrap("<true>yes</true>")},
                             {"empty integer", wrap("<integer></integer>")},
                             {"bad integer", wrap("<integer>12a</integer>")},
                             {"integer sign only", wrap("<integer>-</integer>")},
                             {"integer hex without digits", wrap("<integer>0x</integer>")},
                             {"integer overflow", wrap("<integer>18446744073709551616</integer>")},
                             {"negative overflow", wrap("<integer>-9223372036854775809</integer>")},
                             {"bad real", wrap("<real>1.5.5</real>")},
                             {"word real", wrap("<real>abc</real>")},
                             {"empty real", wrap("<real/>")},
                             {"real overflow", wrap("<real>1e400</real>")},
                             {"date month 13", wrap("<date>2010-13-01T00:00:00Z</date>")},
                             {"date Feb 30", wrap("<date>2010-02-30T00:00:00Z</date>")},
                             {"date hour 24", wrap("<date>2010-01-01T24:00:00Z</date>")},
                             {"date year 0", wrap("<date>0000-01-01T00:00:00Z</date>")},
                             {"date without Z", wrap("<date>2010-05-17T11:45:10</date>")},
                             {"date with offset", wrap("<date>2010-05-17T11:45:10+02:00</date>")},
                             {"date words", wrap("<date>yesterday</date>")},
                             {"base64 bad character", wrap("<data>QU*D</data>")},
                             {"base64 one char left", wrap("<data>QUJDQ</data>")},
                             {"base64 data after padding", wrap("<data>QQ==QQ==</data>")},
                             {"base64 three pads", wrap("<data>Q===</data>")},
                             {"trailing garbage", wrap("<string>a</string>") + "junk"},
                             {"trailing element", wrap("<string>a</string>") + "<plist/>"},
                             {"undeclared entity", wrap("<string>&nbsp;</string>")},
                             {"bad escape instruction", wrap("<string><?zv-char 12345?></string>")},
                             {"escape instruction outside text", wrap("<array><?zv-char 0041?></array>")},
                             {"raw control outside text", wrap("<array>\x01</array>")},
                             {"nesting bomb", wrap(deep)},
                             {"entity expansion bomb",
                              "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
                              "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                              "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                              "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                              "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
                              "<plist version=\"1.0\"><string>&e;&e;&e;&e;&e;&e;&e;&e;</string></plist>"},
                         }),
                         zvtest::RowName());

TEST(PlistXml, NestingUpToTheLimitIsRead)
{
    const int n = Plist::maxDepth;
    const QByteArray xml = wrap(QByteArray("<array>").repeated(n) + QByteArray("</array>").repeated(n));
    QVariant v = fromXml(xml);
    int depth = 0;
    // The loop follows the first item of each list. The innermost list is empty and yields an
    // invalid QVariant, which ends the loop after that list has been counted, so the depth
    // includes it.
    while (v.typeId() == QMetaType::QVariantList) {
        ++depth;
        const QVariantList l = v.toList();
        v = l.isEmpty() ? QVariant() : l.first();
    }
    EXPECT_EQ(depth, n);

    // The writer refuses what the reader would refuse.
    QVariant deep = QVariantList{};
    // The value starts as one empty list and is wrapped n times, which makes n + 1 levels, one
    // more than the limit.
    for (int i = 0; i < n; ++i)
        deep = QVariantList{deep};
    Plist::Document doc;
    doc.root = deep;
    QByteArray out;
    Plist::Error error;
    EXPECT_FALSE(Plist::writeXml(doc, &out, &error));
    EXPECT_TRUE(error.isError());
}

namespace {

struct UnwritableCase {
    const char* name;
    QVariant value;
};

class PlistXmlUnwritable : public ::testing::TestWithParam<UnwritableCase> { };

} // namespace

TEST_P(PlistXmlUnwritable, WriterRefusesValuesAPlistCannotHold)
{
    const UnwritableCase& c = GetParam();
    Plist::Document doc;
    doc.root = c.value;
    // As with the attribute names, the output has to keep its old content when the write is
    // refused.
    QByteArray out("old");
    Plist::Error error;
    EXPECT_FALSE(Plist::writeXml(doc, &out, &error));
    EXPECT_TRUE(error.isError());
    EXPECT_EQ(out, "old");
}

// A QVariantHash is refused although a QVariantMap is written. The nested point shows that one bad
// value deep inside a dict and an array refuses the whole document. The year 10000 would need five
// digits, which the date form of four does not have.
INSTANTIATE_TEST_SUITE_P(, PlistXmlUnwritable,
                         ::testing::ValuesIn(std::vector<UnwritableCase>{
                             {"invalid", QVariant()},
                             {"point", QVariant(QPoint(1, 2))},
                             {"hash", QVariant(QVariantHash{{QStringLiteral("a"), 1}})},
                             {"nested point", QVariantMap{{QStringLiteral("k"), QVariantList{QVariant(QPoint())}}}},
                             {"invalid date", QVariant(QDateTime())},
                             {"year 10000", QVariant(utc(10000, 1, 1))},
                             {"year 0", QVariant(QDateTime(QDate(0, 1, 1).addDays(-1), QTime(0, 0), Qt::UTC))},
                         }),
                         zvtest::RowName());

TEST(PlistBinary, ReadsEveryObjectType)
{
    BinaryPlistBuilder b;
    QList<int> keys, values;
    // Adds the key and the value as two objects and keeps their numbers in step: the dict later
    // pairs keys[i] with values[i].
    auto entry = [&](const char* key, const QByteArray& object) {
        keys.append(b.raw(BinaryPlistBuilder::asciiBytes(key)));
        values.append(b.raw(object));
    };
    // The dict takes its object number before its content is known. Its bytes list the numbers of
    // the entries, so they are put in with replace once all entries exist.
    const int dict = b.raw(QByteArray());
    entry("ascii", BinaryPlistBuilder::asciiBytes("hello"));
    entry("utf16", BinaryPlistBuilder::utf16Bytes(QString::fromUtf8("Caf\xC3\xA9 \xF0\x9F\x93\xB7")));
    // The marker byte has room for lengths up to 14. This text has 29 characters, so its length
    // follows as an integer object of its own.
    entry("long", BinaryPlistBuilder::asciiBytes("a string longer than fourteen"));
    entry("true", QByteArray(1, '\x09'));
    entry("false", QByteArray(1, '\x08'));
    entry("real", BinaryPlistBuilder::realBytes(2.5));
    // A real of four bytes, high byte first: 3f c0 00 00 is 1.5.
    entry("float", QByteArray("\x22\x3f\xc0\x00\x00", 5));
    // Seconds since the start of 2001: 3423 days make 295747200, and 11:45:10 adds 42310. The
    // remaining 0.75 is dropped by the reader.
    entry("date", BinaryPlistBuilder::dateBytes(295789510.75));
    entry("data", BinaryPlistBuilder::dataBytes(QByteArray("\x00\xff", 2)));
    entry("uid", BinaryPlistBuilder::uidBytes(3));
    entry("wide uid", BinaryPlistBuilder::uidBytes(0x1234, 2));
    // One string object that the array refers to twice; both items have to come out with its text.
    const int s = b.raw(BinaryPlistBuilder::asciiBytes("shared"));
    entry("array", b.arrayBytes({s, s}));
    entry("empty", b.dictBytes({}, {}));
    b.replace(dict, b.dictBytes(keys, values));

    // The document starts with an attribute. Binary files have none, so a successful read must
    // also remove what was there before.
    Plist::Document doc = sentinel();
    Plist::Error error;
    ASSERT_TRUE(Plist::read(b.finish(dict), &doc, &error)) << error.message.toStdString();
    EXPECT_TRUE(doc.rootAttributes.isEmpty());
    QVariantMap expected;
    expected.insert(QStringLiteral("ascii"), QStringLiteral("hello"));
    expected.insert(QStringLiteral("utf16"), QString::fromUtf8("Caf\xC3\xA9 \xF0\x9F\x93\xB7"));
    expected.insert(QStringLiteral("long"), QStringLiteral("a string longer than fourteen"));
    expected.insert(QStringLiteral("true"), true);
    expected.insert(QStringLiteral("false"), false);
    expected.insert(QStringLiteral("real"), 2.5);
    expected.insert(QStringLiteral("float"), 1.5);
    expected.insert(QStringLiteral("date"), utc(2010, 5, 17, 11, 45, 10));
    expected.insert(QStringLiteral("data"), QByteArray("\x00\xff", 2));
    expected.insert(QStringLiteral("uid"), QVariant::fromValue(Plist::Uid{3}));
    expected.insert(QStringLiteral("wide uid"), QVariant::fromValue(Plist::Uid{0x1234}));
    expected.insert(QStringLiteral("array"), QVariantList{QStringLiteral("shared"), QStringLiteral("shared")});
    expected.insert(QStringLiteral("empty"), QVariantMap{});
    EXPECT_EQ(doc.root, QVariant(expected));
    // Here the UID comes back as a Plist::Uid, unlike from XML, where it comes back as a dict.
    EXPECT_EQ(doc.root.toMap().value(QStringLiteral("uid")).typeId(), qMetaTypeId<Plist::Uid>());
}

namespace {

struct IntegerCase {
    QByteArray object;
    QVariant value;
};

using B = BinaryPlistBuilder;

class PlistBinaryIntegers : public ::testing::TestWithParam<IntegerCase> { };

} // namespace

TEST_P(PlistBinaryIntegers, Integers)
{
    const IntegerCase& c = GetParam();
    BinaryPlistBuilder b;
    const int top = b.raw(c.object);
    Plist::Document doc;
    Plist::Error error;
    ASSERT_TRUE(Plist::readBinary(b.finish(top), &doc, &error)) << error.message.toStdString();
    EXPECT_EQ(doc.root, c.value);
    // The type is checked on its own because QVariant treats equal numbers of different integer
    // types as equal.
    EXPECT_EQ(doc.root.typeId(), c.value.typeId());
}

// Integers of one, two and four bytes are unsigned, so ff is 255 and not -1, while those of eight
// bytes are signed. Sixteen bytes carry what exceeds a qint64: the result is a quint64 only if it
// needs to be, so 5 stays a qint64. A high half with all bits set is the sign of a negative
// number, here -3.
INSTANTIATE_TEST_SUITE_P(
    , PlistBinaryIntegers,
    ::testing::ValuesIn(std::vector<IntegerCase>{
        {QByteArray("\x10\xff", 2), qint64(255)},
        {QByteArray("\x11\xff\xfe", 3), qint64(65534)},
        {QByteArray("\x12\xff\xff\xff\xff", 5), qint64(4294967295LL)},
        {B::intBytes(-1), qint64(-1)},
        {B::intBytes(std::numeric_limits<qint64>::min()), std::numeric_limits<qint64>::min()},
        {"\x14" + B::be(0, 8) + B::be(std::numeric_limits<quint64>::max(), 8),
         QVariant::fromValue(std::numeric_limits<quint64>::max())},
        {"\x14" + B::be(0, 8) + B::be(5, 8), qint64(5)},
        {"\x14" + B::be(std::numeric_limits<quint64>::max(), 8) + B::be(quint64(-3), 8), qint64(-3)},
    }),
    [](const auto& info) { return zvtest::numberedTestName(info.index, info.param.object.toHex().toStdString()); });

namespace {

struct BinaryDateCase {
    double seconds;
    QDateTime date;
};

class PlistBinaryDates : public ::testing::TestWithParam<BinaryDateCase> { };

} // namespace

TEST_P(PlistBinaryDates, DatesOverTheFullRange)
{
    const BinaryDateCase& c = GetParam();
    BinaryPlistBuilder b;
    Plist::Document doc;
    ASSERT_TRUE(Plist::readBinary(b.finish(b.raw(BinaryPlistBuilder::dateBytes(c.seconds))), &doc, nullptr));
    EXPECT_EQ(doc.root.toDateTime(), c.date);
    EXPECT_EQ(doc.root.toDateTime().timeSpec(), Qt::UTC);
}

// Seconds count from the start of 2001. -0.5 has to give the last second of 2000: fractions are
// rounded down, where cutting toward zero would give 2001-01-01. The third and the last row are
// the first and the last second that a date may name.
INSTANTIATE_TEST_SUITE_P(, PlistBinaryDates,
                         ::testing::ValuesIn(std::vector<BinaryDateCase>{
                             {0.0, utc(2001, 1, 1)},
                             {-0.5, utc(2000, 12, 31, 23, 59, 59)},
                             {-63113904000.0, utc(1, 1, 1)},
                             {-3124310400.0, utc(1901, 12, 31)},
                             {3124051200.0, utc(2099, 12, 31)},
                             {252423993599.0, utc(9999, 12, 31, 23, 59, 59)},
                         }),
                         [](const auto& info) {
                             return zvtest::numberedTestName(info.index,
                                                             QString::number(info.param.seconds, 'f', 1).toStdString());
                         });

TEST(PlistBinary, WiderReferencesAndLongCounts)
{
    QVariantList items;
    for (int i = 0; i < 300; ++i)
        items.append(QStringLiteral("item %1").arg(i));
    // A reference of one byte can name 256 objects, fewer than the 300 strings here, and the blob
    // makes the file longer than the 65535 bytes that an offset of two bytes can reach. Both
    // lengths are too large for the marker byte.
    QVariantMap root{{QStringLiteral("items"), items}, {QStringLiteral("blob"), QByteArray(70000, 'x')}};
    Plist::Document doc;
    Plist::Error error;
    ASSERT_TRUE(Plist::read(BinaryPlistBuilder::encode(root), &doc, &error)) << error.message.toStdString();
    EXPECT_EQ(doc.root, QVariant(root));
}

namespace {

struct CorruptCase {
    const char* name;
    QByteArray data;
};

// Builds each broken file from as little as it takes, so that a row has one reason to be refused.
// Some rows change bytes of a good file, some pass odd numbers to finish, and the rest hold a bad
// object or bad references inside a sound frame.
std::vector<CorruptCase> corruptFiles()
{
    using B = BinaryPlistBuilder;
    using Case = CorruptCase;
    std::vector<Case> cases;
    // Puts a single object into an otherwise complete file, as its top object.
    auto single = [](const QByteArray& object) {
        B b;
        return b.finish(b.raw(object));
    };
    {
        const QByteArray good = single(B::asciiBytes("ok"));
        cases.push_back({"magic only", "bplist00"});
        cases.push_back({"wrong version", "bplist01" + good.mid(8)});
        // The trailer is found from the end of the file, so a single missing byte shifts each
        // field in it.
        cases.push_back({"truncated", good.left(good.size() - 1)});
        QByteArray badOffsetSize = good;
        // The trailer is the last 32 bytes. The size of an offset stands 26 bytes before the end,
        // and the size of a reference one byte after it.
        badOffsetSize[badOffsetSize.size() - 26] = 0;
        cases.push_back({"offset size 0", badOffsetSize});
        QByteArray badRefSize = good;
        badRefSize[badRefSize.size() - 25] = 9;
        cases.push_back({"reference size 9", badRefSize});
    }
    {
        B b;
        const int top = b.raw(B::asciiBytes("ok"));
        cases.push_back({"no objects", b.finish(top, 0)});
        cases.push_back({"top out of range", b.finish(5)});
        cases.push_back({"count past the table", b.finish(top, 1000)});
        // The largest signed 64-bit count: adding the start of the table to it overflows, so a
        // limit computed by plain addition could seem to be kept. The far table two rows on does
        // the same with its offset.
        cases.push_back({"count overflowing", b.finish(top, qint64(0x7fffffffffffffffLL))});
        cases.push_back({"table in the trailer", b.finish(top, -1, 200)});
        cases.push_back({"table before the header", b.finish(top, -1, 2)});
        cases.push_back({"table far away", b.finish(top, -1, qint64(0x7ffffffffffffff0LL))});
    }
    {
        // Offset pointing at the offset table itself (outside the object area).
        B b;
        b.raw(B::asciiBytes("ok"));
        QByteArray data = b.finish(0);
        // The header has 8 bytes and the only object 3, a marker and two letters, so the table
        // starts at 11. Its one entry is the two bytes right before the trailer, written high byte
        // first.
        const int table = 8 + 3;
        data[data.size() - 32 - 2] = 0;
        data[data.size() - 32 - 1] = char(table);
        cases.push_back({"offset into the table", data});
        // Offset 3 lies inside the 8-byte header, where no object can start.
        data[data.size() - 32 - 1] = 3;
        cases.push_back({"offset into the header", data});
    }
    {
        B b;
        const int a = b.raw(QByteArray());
        // The file has a single object, number 0, so a reference to 7 leads nowhere.
        b.replace(a, b.arrayBytes({7}));
        cases.push_back({"reference out of range", b.finish(a)});
    }
    {
        B b;
        const int a = b.raw(QByteArray());
        // An object can refer to itself only because its number is known before its bytes are set.
        // Following the reference without a check for cycles would never end.
        b.replace(a, b.arrayBytes({a}));
        cases.push_back({"array contains itself", b.finish(a)});
    }
    {
        B b;
        const int a = b.raw(QByteArray());
        const int k = b.raw(B::asciiBytes("k"));
        const int d = b.raw(b.dictBytes({k}, {a}));
        // The array holds the dict, and the dict holds the array as a value, so the cycle shows
        // only after two steps.
        b.replace(a, b.arrayBytes({d}));
        cases.push_back({"indirect cycle", b.finish(a)});
    }
    {
        B b;
        const int k = b.raw(B::intBytes(1));
        const int v = b.raw(B::asciiBytes("v"));
        cases.push_back({"dict key not a string", b.finish(b.raw(b.dictBytes({k}, {v})))});
    }
    {
        B b;
        // The marker announces three references, but a single byte follows within the object.
        const int a = b.raw(QByteArray(1, '\xA3') + QByteArray(1, '\0'));
        cases.push_back({"array refs past the end", b.finish(a)});
    }
    // The marker announces 14 characters and three are there. The offset table and the trailer
    // supply enough further bytes, so the reader has to stop at the end of the objects and not at
    // the end of the file. The literal is split because a, b and c are hex digits.
    cases.push_back({"string past the end",
                     single(QByteArray("\x5e"
                                       "abc"))});
    cases.push_back({"utf16 past the end", single(QByteArray("\x64\x00\x41", 3))});
    // The count itself is a well-formed integer, but adding it to a position overflows.
    cases.push_back({"huge count", single("\x5f\x13" + B::be(0x7fffffffffffffffULL, 8))});
    cases.push_back({"negative count", single("\x4f\x13" + B::be(quint64(-1), 8))});
    // After a marker that says the length follows, an integer is expected; here a real stands in
    // its place.
    cases.push_back({"count not an integer", single(QByteArray("\x5f\x23", 2) + B::be(0, 8))});
    cases.push_back({"count missing", single(QByteArray("\x5f", 1))});
    cases.push_back({"data past the end", single(B::dataBytes("abc").left(3))});
    cases.push_back({"non-ASCII in an ASCII string", single(QByteArray("\x52\x41\xe9", 3))});
    // The marker gives the size as a power of two: 5 means 32 bytes, which is more than the 16
    // that the reader takes.
    cases.push_back({"integer of 32 bytes", single(QByteArray("\x15", 1) + QByteArray(32, '\0'))});
    cases.push_back({"truncated integer", single(QByteArray("\x13\x00\x01", 3))});
    // The high half is 1 and the low half 0, which makes 2^64, one more than a quint64 can hold.
    cases.push_back({"16-byte integer out of range", single("\x14" + B::be(1, 8) + B::be(0, 8))});
    cases.push_back({"real of odd size", single(QByteArray("\x21\x00\x00", 3))});
    cases.push_back({"date of odd size", single(QByteArray("\x32", 1) + QByteArray(4, '\0'))});
    // Comparisons with NaN are false, so a check for values below the first or above the last date
    // would let it through.
    cases.push_back({"date NaN", single(B::dateBytes(std::nan("")))});
    // 3e11 seconds lie beyond 252423993599, the last second of 9999; in the next row -6.4e10 lies
    // before -63113904000, the start of year 1.
    cases.push_back({"date past 9999", single(B::dateBytes(3e11))});
    cases.push_back({"date before year 1", single(B::dateBytes(-6.4e10))});
    cases.push_back({"UID of 9 bytes", single(QByteArray("\x88", 1) + QByteArray(9, '\0'))});
    cases.push_back({"set", single(QByteArray("\xc0", 1))});
    cases.push_back({"UTF-8 string marker",
                     single(QByteArray("\x71"
                                       "a",
                                       2))});
    cases.push_back({"fill byte", single(QByteArray("\x0f", 1))});
    {
        B b(2, 2);
        int inner = b.raw(b.arrayBytes({}));
        // Together with the innermost list this makes maxDepth + 6 levels, without a cycle.
        for (int i = 0; i < Plist::maxDepth + 5; ++i)
            inner = b.raw(b.arrayBytes({inner}));
        cases.push_back({"nesting bomb", b.finish(inner)});
    }
    {
        // A few KB that would take about 100 MB spelled out.
        B b(2, 2);
        // 10000 characters referred to 5000 times are 50 million, at two bytes each in a QString.
        // The row is refused although no single object is large.
        const int text = b.raw(B::asciiBytes(QByteArray(10000, 'x')));
        cases.push_back(
            {"one long text referred to many times", b.finish(b.raw(b.arrayBytes(QList<int>(5000, text))))});
    }
    {
        // A deep list read once near the top, and again at the bottom of another deep list.
        B b(2, 2);
        // This list has 301 levels, and the other one puts 301 more on top of it. Under the
        // outermost list that makes 603. The deep list has already been read when it is met the
        // second time, so its own levels have to be counted again from there.
        int deep = b.raw(b.arrayBytes({}));
        for (int i = 0; i < 300; ++i)
            deep = b.raw(b.arrayBytes({deep}));
        int other = b.raw(b.arrayBytes({deep}));
        for (int i = 0; i < 300; ++i)
            other = b.raw(b.arrayBytes({other}));
        cases.push_back({"a shared list met too deep", b.finish(b.raw(b.arrayBytes({deep, other})))});
    }
    {
        // Every array holds the one before it twice: 2^60 values if expanded.
        B b;
        // The text and the 60 arrays are just 61 objects, so neither the object count nor the file
        // size hints at the expansion.
        int inner = b.raw(B::asciiBytes("x"));
        for (int i = 0; i < 60; ++i)
            inner = b.raw(b.arrayBytes({inner, inner}));
        cases.push_back({"exponential sharing", b.finish(inner)});
    }
    return cases;
}

class PlistBinaryCorrupt : public ::testing::TestWithParam<CorruptCase> { };

} // namespace

TEST_P(PlistBinaryCorrupt, CorruptFilesAreErrors)
{
    const CorruptCase& c = GetParam();
    expectRefused(Plist::readBinary, c.data);
    expectRefused(Plist::read, c.data);
}

INSTANTIATE_TEST_SUITE_P(, PlistBinaryCorrupt, ::testing::ValuesIn(corruptFiles()), zvtest::RowName());

TEST(PlistBinary, AnObjectReferredToManyTimesIsReadOnceAndShared)
{
    // The counterpart to the refused row with one long text: 200 references to 1000 characters
    // stay within what the reader accepts.
    BinaryPlistBuilder b(2, 2);
    const int text = b.raw(BinaryPlistBuilder::asciiBytes(QByteArray(1000, 'x')));
    const int inner = b.raw(b.arrayBytes({text, text}));
    Plist::Document doc;
    ASSERT_TRUE(Plist::readBinary(b.finish(b.raw(b.arrayBytes(QList<int>(100, inner)))), &doc, nullptr));
    const QVariantList list = doc.root.toList();
    ASSERT_EQ(list.size(), 100);
    const QString first = list.first().toList().first().toString();
    EXPECT_EQ(first, QString(1000, u'x'));
    for (const QVariant& v : list) {
        ASSERT_EQ(v.toList().size(), 2);
        // QString copies share one buffer until one of them is changed. Equal addresses therefore
        // prove that the reader stored a single text; constData is used because asking a non-const
        // string for data() would make it copy.
        for (const QVariant& t : v.toList())
            EXPECT_EQ(t.toString().constData(), first.constData()); // the same text, not a copy
    }
}

TEST(PlistBinary, NullAndSharedObjects)
{
    BinaryPlistBuilder b;
    const int null = b.raw(QByteArray(1, '\0'));
    const int s = b.raw(BinaryPlistBuilder::asciiBytes("s"));
    const int inner = b.raw(b.arrayBytes({s}));
    // The inner array is referred to twice, but not from within itself. A check for cycles must
    // look only at the objects being read at the moment, not at all those already seen.
    const int top = b.raw(b.arrayBytes({null, inner, inner}));
    Plist::Document doc;
    ASSERT_TRUE(Plist::readBinary(b.finish(top), &doc, nullptr));
    const QVariantList list = doc.root.toList();
    ASSERT_EQ(list.size(), 3);
    // A null object is read as an invalid QVariant, and the document as a whole is still accepted.
    // The XML writer refuses such a value as a root.
    EXPECT_FALSE(list[0].isValid());
    EXPECT_EQ(list[1], QVariant(QVariantList{QStringLiteral("s")}));
    EXPECT_EQ(list[2], list[1]);
}

TEST(PlistFile, WriteAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rules.plist"));
    Plist::Document doc;
    doc.root = QVariantList{QVariantMap{{QStringLiteral("rule"), QStringLiteral("Numeric")}}};
    doc.rootAttributes = {{QStringLiteral("appversion"), QStringLiteral("4.0.0")}};
    Plist::Error error;
    ASSERT_TRUE(Plist::writeFile(path, doc, &error)) << error.message.toStdString();
    doc.root = QVariantList{};
    // The second write goes to a path that already exists, with other content, so the read below
    // shows that the file was replaced.
    ASSERT_TRUE(Plist::writeFile(path, doc, &error)) << error.message.toStdString();
    Plist::Document back;
    ASSERT_TRUE(Plist::readFile(path, &back, &error));
    EXPECT_EQ(back.root, doc.root);
    EXPECT_EQ(back.rootAttributes, doc.rootAttributes);
    // Only the target may be left in the folder. Hidden files are listed too, so that a leftover
    // temporary file with a leading dot would be seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("rules.plist")});

    EXPECT_FALSE(Plist::readFile(dir.filePath(QStringLiteral("missing.plist")), &back, &error));
    EXPECT_TRUE(error.isError());
}

TEST(PlistFile, FailedWritesLeaveTheOldFile)
{
    QTemporaryDir dir;
    Plist::Document doc;
    doc.root = QStringLiteral("new");
    const QByteArray old = "<plist version=\"1.0\"><string>old</string></plist>";

    // The target's folder is a file.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    ASSERT_TRUE(zvtest::writeFile(blocker, old));
    Plist::Error error;
    EXPECT_FALSE(Plist::writeFile(blocker + QStringLiteral("/x.plist"), doc, &error));
    EXPECT_TRUE(error.isError());
    EXPECT_EQ(zvtest::readFile(blocker), old);

    // The new content cannot be synced. (A name as long as a name can be no
    // longer makes a save fail: the temporary file's name is shortened.)
    const QString longName = dir.filePath(QString(255, u'n'));
    ASSERT_TRUE(zvtest::writeFile(longName, old));
    // The error of the step before is cleared, so the check below speaks only about the call that
    // follows.
    error = {};
    // The fault stays set beyond this call and has to be cleared before the next write. The checks
    // in between are EXPECT and not ASSERT, so a failure cannot leave the test with the fault
    // still set.
    AtomicFile::setFaults({EIO, 0});
    EXPECT_FALSE(Plist::writeFile(longName, doc, &error));
    AtomicFile::setFaults({});
    EXPECT_TRUE(error.isError());
    EXPECT_EQ(zvtest::readFile(longName), old);
    error = {};
    // The same write works without the fault, which shows that the failure came from the fault and
    // not from the 255 characters of the name.
    EXPECT_TRUE(Plist::writeFile(longName, doc, &error)) << error.message.toStdString();
    EXPECT_NE(zvtest::readFile(longName), old);

    // A value that cannot be written never opens the file.
    const QString target = dir.filePath(QStringLiteral("t.plist"));
    ASSERT_TRUE(zvtest::writeFile(target, old));
    doc.root = QVariant(QPoint(1, 1));
    error = {};
    EXPECT_FALSE(Plist::writeFile(target, doc, &error));
    EXPECT_TRUE(error.isError());
    EXPECT_EQ(zvtest::readFile(target), old);
    // The three files are the blocker, the one with the long name and the last target. One more
    // would be a temporary file left by a failed write.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
}
