/*
 * Checks that string lists and records survive being archived and read back, that the written
 * layout is the keyed-archive one, and that damaged input is refused. Small builders assemble
 * archives as variant trees, in which objects refer to each other by their index in one flat list.
 * The trees are then encoded as XML or binary property lists and handed to the unarchiving
 * functions, which should treat both forms alike. The rejection tests start from one valid sample,
 * damage one spot in it, and expect an error with the caller's output left as it was.
 */
#include "platform/KeyedArchive.h"
#include "platform/Plist.h"

#include "BinaryPlistBuilder.h"
#include "TestNames.h"

#include <gtest/gtest.h>

#include <functional>

using KeyedArchive::Record;
using zvtest::BinaryPlistBuilder;

namespace {

// A reference has a type of its own in a property list. A plain integer with the same value is not
// a reference, and the rejection table relies on that difference.
QVariant uid(quint64 v)
{
    return QVariant::fromValue(Plist::Uid{v});
}

// EXPECT is used because ASSERT cannot return from a function that has a result. If reading fails
// or the root is not a dictionary, callers get an empty map or whatever was read, and the failure
// is already recorded.
QVariantMap readArchive(const QByteArray& data)
{
    Plist::Document doc;
    Plist::Error error;
    EXPECT_TRUE(Plist::read(data, &doc, &error)) << error.message.toStdString();
    return doc.root.toMap();
}

QByteArray toXml(const QVariant& root)
{
    Plist::Document doc;
    doc.root = root;
    QByteArray out;
    EXPECT_TRUE(Plist::writeXml(doc, &out, nullptr));
    return out;
}

// All four keys are present even when a text is empty, unlike in partialRecord(), where three keys
// are missing altogether.
Record field(const QString& prefix, const QString& label, const QString& tag, const QString& code)
{
    Record r;
    r.fields = {{QStringLiteral("prefix"), prefix},
                {QStringLiteral("label"), label},
                {QStringLiteral("tagCode"), tag},
                {QStringLiteral("metadataCode"), code}};
    return r;
}

// The chain runs from the class itself up to its last ancestor, so its first entry is also the
// class name. It must not be empty, as first() needs an element.
QVariantMap classRecord(const QStringList& chain)
{
    return {{QStringLiteral("$classname"), chain.first()}, {QStringLiteral("$classes"), chain}};
}

// The root defaults to index 1 because index 0 is taken by the $null placeholder, which stands for
// nil.
QVariantMap archiveOf(const QVariantList& objects, const QVariant& root = uid(1))
{
    return {{QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver")},
            {QStringLiteral("$version"), qint64(100000)},
            {QStringLiteral("$objects"), objects},
            {QStringLiteral("$top"), QVariantMap{{QStringLiteral("root"), root}}}};
}

// The objects of an archive as the platform's archiver writes an array of two
// mask fields, the second with a nil label: index 0 "$null", 1 the array, then
// each record followed by its strings, the class records after first use.
QVariantList platformRecordObjects()
{
    const QVariantMap arrayClass
        = classRecord({QStringLiteral("NSMutableArray"), QStringLiteral("NSArray"), QStringLiteral("NSObject")});
    const QVariantMap fieldClass = classRecord({QStringLiteral("MetaDataField"), QStringLiteral("NSObject")});
    // Every argument is an index into the list returned below, not a value. The class index 7 is
    // fixed and has to match the position of fieldClass there.
    auto rec = [](quint64 prefix, quint64 label, quint64 tag, quint64 code) {
        return QVariantMap{{QStringLiteral("$class"), uid(7)},
                           {QStringLiteral("prefix"), uid(prefix)},
                           {QStringLiteral("label"), uid(label)},
                           {QStringLiteral("tagCode"), uid(tag)},
                           {QStringLiteral("metadataCode"), uid(code)}};
    };
    // Indices are written by hand, so inserting or moving an entry means renumbering the
    // references here and in the rejection table. The second record, at index 8, reuses the EXIF
    // string at 3 and has label 0, which is nil. The list ends at index 11 with the class of the
    // array.
    return {QStringLiteral("$null"),
            QVariantMap{{QStringLiteral("NS.objects"), QVariantList{uid(2), uid(8)}},
                        {QStringLiteral("$class"), uid(11)}},
            rec(3, 4, 5, 6),
            QStringLiteral("EXIF"),
            QStringLiteral("Date"),
            QStringLiteral("<EXIF_Date>"),
            QStringLiteral("DateTimeOriginal"),
            fieldClass,
            rec(3, 0, 9, 10),
            QStringLiteral("<EXIF_Model>"),
            QStringLiteral("Model"),
            arrayClass};
}

} // namespace

namespace {

class KeyedArchiveStrings : public ::testing::TestWithParam<QStringList> { };

} // namespace

// Each list is archived and read back, then the same object tree is re-encoded in binary and read
// again, so a difference between the two readings points at the handling of the form.
TEST_P(KeyedArchiveStrings, StringsRoundTrip)
{
    const QStringList& strings = GetParam();
    const QByteArray data = KeyedArchive::archiveStrings(strings);
    // Starts with an entry so that a reader which appends instead of replacing fails the
    // comparison.
    QStringList back{QStringLiteral("old")};
    QString error;
    ASSERT_TRUE(KeyedArchive::unarchiveStrings(data, &back, &error)) << error.toStdString();
    EXPECT_EQ(back, strings);
    EXPECT_TRUE(error.isEmpty());

    // The same archive in the binary form reads the same.
    back.clear();
    // The XML is parsed to a tree and that tree encoded again; the references and object order are
    // those the archiver chose.
    ASSERT_TRUE(KeyedArchive::unarchiveStrings(BinaryPlistBuilder::encode(readArchive(data)), &back, &error))
        << error.toStdString();
    EXPECT_EQ(back, strings);
}

// Repeated strings must keep their number and order even if they share an object. Texts such as
// $null and CF$UID look like archive syntax but must come back as plain text. The last row holds a
// carriage return, which XML parsers turn into a line feed when it is written raw, and a control
// character that XML 1.0 does not allow. QString compares null and empty as equal, so the round
// trip does not tell these apart.
INSTANTIATE_TEST_SUITE_P(
    , KeyedArchiveStrings,
    ::testing::ValuesIn(std::vector<QStringList>{
        {},
        {QStringLiteral("jpg")},
        {QStringLiteral("jpg"), QStringLiteral("JPG"), QStringLiteral("jpg"), QString()},
        {QStringLiteral("$null"), QStringLiteral("$class"), QStringLiteral("CF$UID")},
        {QStringLiteral(" lead"), QStringLiteral("a\rb\x01"), QString::fromUtf8("\xF0\x9F\x93\xB7 <&>")},
    }),
    [](const auto& info) { return zvtest::numberedTestName(info.index, info.param.join(u'|').toStdString()); });

namespace {

class KeyedArchiveRecords : public ::testing::TestWithParam<QList<Record>> { };

// Covers a record with keys missing, as opposed to keys that are present with empty text.
Record partialRecord()
{
    Record partial;
    partial.fields = {{QStringLiteral("label"), QStringLiteral("only label")}};
    return partial;
}

} // namespace

TEST_P(KeyedArchiveRecords, RecordsRoundTrip)
{
    // Writing and reading use the same class name because the reader refuses records of another
    // class.
    const QString cls = QStringLiteral("MetaDataField");
    const QList<Record>& records = GetParam();
    const QByteArray data = KeyedArchive::archiveRecords(records, cls);
    QList<Record> back;
    QString error;
    ASSERT_TRUE(KeyedArchive::unarchiveRecords(data, cls, &back, &error)) << error.toStdString();
    EXPECT_EQ(back, records);
    back.clear();
    ASSERT_TRUE(KeyedArchive::unarchiveRecords(BinaryPlistBuilder::encode(readArchive(data)), cls, &back, &error))
        << error.toStdString();
    EXPECT_EQ(back, records);
}

// The third row mixes full, empty and partial records in one list, with a prefix that reads $null,
// so that the text is not mistaken for the nil placeholder.
INSTANTIATE_TEST_SUITE_P(
    , KeyedArchiveRecords,
    ::testing::ValuesIn(std::vector<QList<Record>>{
        {},
        {field(QStringLiteral("EXIF"), QStringLiteral("Date"), QStringLiteral("<EXIF_Date>"),
               QStringLiteral("DateTimeOriginal"))},
        {field(QStringLiteral("CUSTOM"), QStringLiteral("<my text>"), QStringLiteral("<my text>"),
               QStringLiteral("my text")),
         field(QString(), QString(), QString(), QString()),
         field(QStringLiteral("$null"), QStringLiteral("a\tb"), QStringLiteral("<x>"), QStringLiteral("x")),
         partialRecord()},
    }),
    [](const auto& info) { return std::to_string(info.index) + "_" + std::to_string(info.param.size()) + "Records"; });

// In an archived record $class holds the reference to its class, so a field of that name would
// collide with it. The writer drops such a field without failing, and the other fields come back
// unchanged.
TEST(KeyedArchive, ReservedFieldNamesAreLeftOut)
{
    Record r = field(QStringLiteral("EXIF"), QStringLiteral("Date"), QStringLiteral("<EXIF_Date>"), QString());
    Record withReserved = r;
    withReserved.fields.insert(QStringLiteral("$class"), QStringLiteral("Other"));
    QList<Record> back;
    QString error;
    ASSERT_TRUE(KeyedArchive::unarchiveRecords(KeyedArchive::archiveRecords({withReserved}, QStringLiteral("F")),
                                               QStringLiteral("F"), &back, &error))
        << error.toStdString();
    EXPECT_EQ(back, QList<Record>{r});
}

// Inspects the property list directly instead of using the unarchiver. A round trip alone would
// still pass if writer and reader shared the same mistake about the format.
TEST(KeyedArchive, WrittenInThePlatformLayout)
{
    const QByteArray data = KeyedArchive::archiveRecords({field(QStringLiteral("EXIF"), QStringLiteral("Date"),
                                                                QStringLiteral("<EXIF_Date>"), QStringLiteral("D")),
                                                          field(QStringLiteral("EXIF"), QStringLiteral("Model"),
                                                                QStringLiteral("<EXIF_Model>"), QString())},
                                                         QStringLiteral("MetaDataField"));
    EXPECT_TRUE(data.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The XML form has no element for references, so they appear as a dictionary with this single
    // key.
    EXPECT_TRUE(data.contains("<key>CF$UID</key>"));
    const QVariantMap archive = readArchive(data);
    EXPECT_EQ(archive.value(QStringLiteral("$archiver")), QVariant(QStringLiteral("NSKeyedArchiver")));
    EXPECT_EQ(archive.value(QStringLiteral("$version")), QVariant(qint64(100000)));
    const QVariantList objects = archive.value(QStringLiteral("$objects")).toList();
    // Guards the indexing below; a short list ends the test instead of reading past its end.
    ASSERT_GE(objects.size(), 4);
    EXPECT_EQ(objects[0], QVariant(QStringLiteral("$null")));
    // Follows a reference into the object list. An index past the end gives an invalid variant, so
    // a bad reference shows up as a failed comparison and not as a crash.
    auto deref = [&](const QVariant& ref) {
        Plist::Uid u;
        EXPECT_TRUE(Plist::uidFromValue(ref, &u));
        return u.value < quint64(objects.size()) ? objects[qsizetype(u.value)] : QVariant();
    };
    const QVariant root = archive.value(QStringLiteral("$top")).toMap().value(QStringLiteral("root"));
    Plist::Uid rootUid;
    ASSERT_TRUE(Plist::uidFromValue(root, &rootUid));
    // Index 1 is the first object after the $null placeholder.
    EXPECT_EQ(rootUid.value, 1u);
    const QVariantMap array = deref(root).toMap();
    // Returns the class chain with the class name appended, so one comparison covers both. That is
    // why the expected lists name the class twice, first and last. The size check makes sure the
    // class record has no other keys.
    auto classOf = [&](const QVariantMap& object) {
        const QVariantMap record = deref(object.value(QStringLiteral("$class"))).toMap();
        EXPECT_EQ(record.size(), 2);
        return record.value(QStringLiteral("$classes")).toStringList()
            << record.value(QStringLiteral("$classname")).toString();
    };
    EXPECT_EQ(classOf(array),
              (QStringList{QStringLiteral("NSMutableArray"), QStringLiteral("NSArray"), QStringLiteral("NSObject"),
                           QStringLiteral("NSMutableArray")}));
    const QVariantList elements = array.value(QStringLiteral("NS.objects")).toList();
    ASSERT_EQ(elements.size(), 2);
    const QVariantMap second = deref(elements[1]).toMap();
    EXPECT_EQ(classOf(second),
              (QStringList{QStringLiteral("MetaDataField"), QStringLiteral("NSObject"),
                           QStringLiteral("MetaDataField")}));
    // Both records share one class record.
    EXPECT_EQ(deref(elements[0]).toMap().value(QStringLiteral("$class")), second.value(QStringLiteral("$class")));
    // Four fields plus the class reference.
    EXPECT_EQ(second.size(), 5);
    EXPECT_EQ(deref(second.value(QStringLiteral("label"))), QVariant(QStringLiteral("Model")));
    // An empty text is a string object of its own, not nil.
    EXPECT_EQ(deref(second.value(QStringLiteral("metadataCode"))), QVariant(QString()));
    // An invalid variant is also what deref gives for a bad index, so the type is checked as well
    // as the text.
    EXPECT_NE(deref(second.value(QStringLiteral("metadataCode"))).typeId(), QMetaType::UnknownType);
}

// Uses hand-built objects, not the output of the archiver, so the reader is tested on a layout it
// did not produce: class records after their first use, a shared string and a nil field.
TEST(KeyedArchive, ReadsThePlatformsBinaryArchive)
{
    const QByteArray data = BinaryPlistBuilder::encode(archiveOf(platformRecordObjects()));
    ASSERT_TRUE(data.startsWith("bplist00"));
    QList<Record> records;
    QString error;
    ASSERT_TRUE(KeyedArchive::unarchiveRecords(data, QStringLiteral("MetaDataField"), &records, &error))
        << error.toStdString();
    // The nil label of the second record reads as an empty text; the record itself is kept and its
    // other fields are unaffected.
    EXPECT_EQ(records,
              (QList<Record>{field(QStringLiteral("EXIF"), QStringLiteral("Date"), QStringLiteral("<EXIF_Date>"),
                                   QStringLiteral("DateTimeOriginal")),
                             field(QStringLiteral("EXIF"), QString(), QStringLiteral("<EXIF_Model>"),
                                   QStringLiteral("Model"))}));

    // Strings stored as NSString objects and the XML form of the same archive.
    const QVariantList objects = {
        QStringLiteral("$null"),
        QVariantMap{{QStringLiteral("NS.objects"), QVariantList{uid(2), uid(3)}}, {QStringLiteral("$class"), uid(5)}},
        QStringLiteral("jpg"),
        QVariantMap{{QStringLiteral("NS.string"), QStringLiteral("tiff")}, {QStringLiteral("$class"), uid(4)}},
        classRecord({QStringLiteral("NSMutableString"), QStringLiteral("NSString"), QStringLiteral("NSObject")}),
        classRecord({QStringLiteral("NSArray"), QStringLiteral("NSObject")}),
    };
    // The second element is a dictionary holding its text under NS.string, while the first is a
    // bare string; both count as strings. The array here names NSArray without the mutable
    // subclass and is accepted too.
    for (const QByteArray& form : {BinaryPlistBuilder::encode(archiveOf(objects)), toXml(archiveOf(objects))}) {
        QStringList strings;
        ASSERT_TRUE(KeyedArchive::unarchiveStrings(form, &strings, &error)) << error.toStdString();
        EXPECT_EQ(strings, (QStringList{QStringLiteral("jpg"), QStringLiteral("tiff")}));
    }
}

namespace {

// Selects which of the two unarchiving functions a row is run against.
enum HostileKind { Strings, Records };

// The damage function gets the archive dictionary and the object list separately, since the list
// is placed in the dictionary only after the damage is done.
struct HostileCase {
    const char* name;
    HostileKind kind;
    std::function<void(QVariantMap&, QVariantList&)> damage;
};

// toMap() returns a copy, so the changed map has to be stored back in the list. The index must
// exist already.
void set(QVariantList& objects, int index, const QString& key, const QVariant& value)
{
    QVariantMap m = objects[index].toMap();
    m.insert(key, value);
    objects[index] = m;
}

// At namespace scope, so the damage functions can use it without capturing anything.
const QString nsObjects = QStringLiteral("NS.objects");

class KeyedArchiveHostile : public ::testing::TestWithParam<HostileCase> { };

} // namespace

// Each row is tried in XML and in binary, because a malformed reference must be caught whichever
// way it was encoded.
TEST_P(KeyedArchiveHostile, HostileArchivesAreRejected)
{
    const HostileCase& c = GetParam();
    const QString cls = QStringLiteral("MetaDataField");
    QVariantMap archive = archiveOf({});
    QVariantList objects = platformRecordObjects();
    c.damage(archive, objects);
    // Set after the damage, so a row that wants other objects must edit the list; a change to
    // $objects in the dictionary would be overwritten here.
    archive[QStringLiteral("$objects")] = objects;
    for (const QByteArray& data : {toXml(archive), BinaryPlistBuilder::encode(archive)}) {
        QString error;
        if (c.kind == Records) {
            // The output holds one old entry beforehand. A reader that clears it or adds the
            // records it managed to read before failing would change the size.
            QList<Record> out{field(QStringLiteral("old"), {}, {}, {})};
            EXPECT_FALSE(KeyedArchive::unarchiveRecords(data, cls, &out, &error));
            EXPECT_EQ(out.size(), 1);
        } else {
            QStringList out{QStringLiteral("old")};
            EXPECT_FALSE(KeyedArchive::unarchiveStrings(data, &out, &error));
            EXPECT_EQ(out, QStringList{QStringLiteral("old")});
        }
        EXPECT_FALSE(error.isEmpty());
    }
}

// The sample has objects 0 to 11, so 12 is the first index past the end. Inline values such as 3
// for a label or 1 for the root would be valid as references and fail only by their type, as does
// the version given as text. The row whose damage function is empty needs none: the sample holds
// records, so reading it as strings must fail. Self-references have to end in an error, not in
// endless recursion.
INSTANTIATE_TEST_SUITE_P(
    , KeyedArchiveHostile,
    ::testing::ValuesIn(std::vector<HostileCase>{
        {"root UID out of range", Records,
         [](QVariantMap& a, QVariantList&) {
             a[QStringLiteral("$top")] = QVariantMap{{QStringLiteral("root"), uid(99)}};
         }},
        {"huge root UID", Records,
         [](QVariantMap& a, QVariantList&) {
             // The largest 64-bit value would become -1 if it were converted to a signed index
             // before the range check.
             a[QStringLiteral("$top")] = QVariantMap{{QStringLiteral("root"), uid(~0ULL)}};
         }},
        {"element UID out of range", Records,
         [](QVariantMap&, QVariantList& o) {
             set(o, 1, nsObjects, QVariantList{uid(2), uid(12)});
         }},
        {"field UID out of range", Records,
         [](QVariantMap&, QVariantList& o) { set(o, 2, QStringLiteral("label"), uid(1000)); }},
        {"class UID out of range", Records,
         [](QVariantMap&, QVariantList& o) { set(o, 2, QStringLiteral("$class"), uid(40)); }},
        {"record of another class", Records,
         [](QVariantMap&, QVariantList& o) {
             // Both records refer to object 7, so this one change gives both the wrong class.
             o[7] = classRecord({QStringLiteral("OtherField"), QStringLiteral("NSObject")});
         }},
        {"array of another class", Records,
         [](QVariantMap&, QVariantList& o) {
             // The fields and elements stay intact; only the class of the container is wrong.
             o[11] = classRecord({QStringLiteral("NSDictionary"), QStringLiteral("NSObject")});
         }},
        {"class record not a dict", Records, [](QVariantMap&, QVariantList& o) { o[7] = QStringLiteral("x"); }},
        {"record without class", Records,
         [](QVariantMap&, QVariantList& o) {
             // Copied out, changed and stored back, since set() can add or replace a key but not
             // remove one.
             QVariantMap m = o[2].toMap();
             m.remove(QStringLiteral("$class"));
             o[2] = m;
         }},
        {"field not a string", Records,
         [](QVariantMap&, QVariantList& o) { set(o, 2, QStringLiteral("label"), uid(7)); }},
        {"field refers to the record", Records,
         [](QVariantMap&, QVariantList& o) { set(o, 2, QStringLiteral("label"), uid(2)); }},
        {"field held inline", Records,
         [](QVariantMap&, QVariantList& o) { set(o, 2, QStringLiteral("label"), qint64(3)); }},
        {"record is a string", Records,
         [](QVariantMap&, QVariantList& o) { set(o, 1, nsObjects, QVariantList{uid(3)}); }},
        {"nil element", Records, [](QVariantMap&, QVariantList& o) { set(o, 1, nsObjects, QVariantList{uid(0)}); }},
        {"self-referencing array", Records,
         [](QVariantMap&, QVariantList& o) {
             set(o, 1, nsObjects, QVariantList{uid(2), uid(1)});
         }},
        {"self-referencing array of strings", Strings,
         [](QVariantMap&, QVariantList& o) { set(o, 1, nsObjects, QVariantList{uid(1)}); }},
        {"string expected, record found", Strings, [](QVariantMap&, QVariantList&) {}},
        {"string expected, integer found", Strings,
         [](QVariantMap&, QVariantList& o) {
             // The array is also pointed at the integer alone; otherwise reading would already
             // fail on the record at index 2.
             o[3] = qint64(5);
             set(o, 1, nsObjects, QVariantList{uid(3)});
         }},
        {"array without NS.objects", Strings,
         [](QVariantMap&, QVariantList& o) {
             QVariantMap m = o[1].toMap();
             m.remove(QStringLiteral("NS.objects"));
             o[1] = m;
         }},
        {"top object is a string", Strings,
         [](QVariantMap& a, QVariantList&) {
             // Object 3 is the text EXIF, a valid string but not an array.
             a[QStringLiteral("$top")] = QVariantMap{{QStringLiteral("root"), uid(3)}};
         }},
        {"top object is nil", Strings,
         [](QVariantMap& a, QVariantList&) {
             // A nil root is an error and is not taken for an empty list.
             a[QStringLiteral("$top")] = QVariantMap{{QStringLiteral("root"), uid(0)}};
         }},
        {"top object is a record", Records,
         [](QVariantMap& a,
            QVariantList&) { a[QStringLiteral("$top")] = QVariantMap{{QStringLiteral("root"), uid(2)}}; }},
        {"root is not a UID", Records,
         [](QVariantMap& a,
            QVariantList&) { a[QStringLiteral("$top")] = QVariantMap{{QStringLiteral("root"), qint64(1)}}; }},
        {"no $top", Records, [](QVariantMap& a, QVariantList&) { a.remove(QStringLiteral("$top")); }},
        {"wrong archiver", Records,
         [](QVariantMap& a, QVariantList&) { a[QStringLiteral("$archiver")] = QStringLiteral("Other"); }},
        {"wrong version", Records, [](QVariantMap& a, QVariantList&) { a[QStringLiteral("$version")] = qint64(99); }},
        {"version as text", Records,
         [](QVariantMap& a, QVariantList&) { a[QStringLiteral("$version")] = QStringLiteral("100000"); }},
        {"objects not starting with $null", Records,
         [](QVariantMap&, QVariantList& o) { o[0] = QStringLiteral("null"); }},
    }),
    zvtest::RowName());

namespace {

struct NotAnArchiveCase {
    const char* name;
    QByteArray data;
};

class KeyedArchiveNotAnArchive : public ::testing::TestWithParam<NotAnArchiveCase> { };

} // namespace

// The second call passes no error pointer: failure must still be reported through the return value
// when the caller does not want the message.
TEST_P(KeyedArchiveNotAnArchive, HostileArchivesAreRejected)
{
    const QByteArray& data = GetParam().data;
    QStringList out;
    QString error;
    EXPECT_FALSE(KeyedArchive::unarchiveStrings(data, &out, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(KeyedArchive::unarchiveStrings(data, &out, nullptr));
}

// The first three rows are not readable property lists at all. The last two are well-formed, but
// one has an array as its root and the other lacks the archive's keys.
INSTANTIATE_TEST_SUITE_P(, KeyedArchiveNotAnArchive,
                         ::testing::ValuesIn(std::vector<NotAnArchiveCase>{
                             {"no bytes", QByteArray()},
                             {"garbage", QByteArray("garbage")},
                             {"a cut binary plist", QByteArray("bplist00\x01\x02", 10)},
                             {"an array", toXml(QVariantList{})},
                             {"a dictionary", toXml(QVariantMap{})},
                         }),
                         zvtest::RowName());
