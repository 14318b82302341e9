// The photo metadata method: names built from EXIF, TIFF, IPTC and XMP values of
// JPEG files that Exiv2 writes here, the number sequence and the separators.
#include "TestNames.h"
#include "TransformTestSupport.h"
#include "common/TestEnv.h"
#include "engine/metadata/MaskText.h"
#include "engine/metadata/MetadataCache.h"
#include "engine/metadata/MetadataCatalogue.h"
#include "engine/metadata/MetadataTransforms.h"
#include "engine/metadata/PhotoMetadataReader.h"
#include "engine/metadata/PhotoMetadataValues.h"
#include "engine/methods/RenameMethod.h"
#include "engine/methods/photo/PhotoMethod.h"
#include "test_metadata_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <optional>
#include <tuple>
#include <vector>

using metadatatest::writeJpeg;
using transformtest::itemAt;

namespace {

// Runs the photo method on small JPEG files written into a temporary folder and compares the names
// it gives. A PhotoSetup holds what a test wants to vary; optionsFor turns it into rename options
// with their mask, and pass applies the method to a row of files with one shared state, so the
// sequence number moves on from item to item. The file full.jpg carries a value for most fields,
// plain.jpg carries none. The last tests call the metadata reader and the value functions
// directly, without a rename.
MetaDataField field(const char* tagCode)
{
    const MetaDataField* f = MetadataCatalogue::findByTagCode(QString::fromLatin1(tagCode));
    // An ASSERT cannot be used in a function that returns a value, so a wrong tag is reported here
    // and the test goes on with an empty field.
    EXPECT_NE(f, nullptr) << tagCode;
    return f ? f->copy() : MetaDataField();
}

MetaDataField custom(const char* text)
{
    return MetaDataField::custom(QString::fromUtf8(text));
}

// The fields of a row: "<...>" is a tag of the catalogue, anything else a custom
// text. Rows keep texts; the fields are made when the row runs.
QList<MetaDataField> fieldsOf(const std::vector<const char*>& entries)
{
    QList<MetaDataField> out;
    for (const char* e : entries)
        out << (e[0] == '<' ? field(e) : custom(e));
    return out;
}

void addIptc(Exiv2::IptcData& iptc, const char* key, const char* text)
{
    Exiv2::StringValue v(text);
    // add appends a record, so a key given twice yields two records. Assigning through the key
    // would overwrite the first one, and "sea,sun" would lose a keyword.
    iptc.add(Exiv2::IptcKey(key), &v);
}

void addXmpBag(Exiv2::XmpData& xmp, const char* key, std::initializer_list<const char*> items)
{
    Exiv2::XmpArrayValue v(Exiv2::xmpBag);
    for (const char* item : items)
        v.read(item);
    xmp.add(Exiv2::XmpKey(key), &v);
}

// Everything the method reads, in the serialisation Exiv2 writes (XMP attributes).
void fillFull(Exiv2::Image& image)
{
    Exiv2::ExifData& exif = image.exifData();
    exif["Exif.Photo.DateTimeOriginal"] = "2010:05:17 13:45:10";
    // The blanks at both ends must be gone from the name, which expects "Canon".
    exif["Exif.Image.Make"] = " Canon ";
    // A slash cannot stand in a file name; names made from this model show "EOS 5D:II".
    exif["Exif.Image.Model"] = "EOS 5D/II";
    // The "charset=Ascii" prefix is how Exiv2 takes the encoding of a user comment. It is not part
    // of the comment, which reads "nice shot".
    exif["Exif.Photo.UserComment"] = "charset=Ascii nice shot";

    Exiv2::IptcData& iptc = image.iptcData();
    addIptc(iptc, "Iptc.Application2.Keywords", "sea");
    addIptc(iptc, "Iptc.Application2.Keywords", "sun");
    addIptc(iptc, "Iptc.Application2.Urgency", "2");
    addIptc(iptc, "Iptc.Application2.ObjectName", "Title: One");
    addIptc(iptc, "Iptc.Application2.Byline", "Ann");
    addIptc(iptc, "Iptc.Application2.Byline", "Bob");

    Exiv2::XmpData& xmp = image.xmpData();
    xmp["Xmp.xmpRights.Marked"] = "True";
    xmp["Xmp.xmpRights.WebStatement"] = "http://example.org/rights";
    // This time carries a zone offset, unlike the EXIF date above, and is converted to local time
    // before it is formatted.
    xmp["Xmp.photoshop.DateCreated"] = "2010-05-17T13:45:10+02:00";
    xmp["Xmp.photoshop.City"] = "Berlin";
    xmp["Xmp.dc.title"] = "lang=x-default XMP title"; // the IIM record wins
    Exiv2::XmpTextValue contact;
    // An empty value marked as a structure is the parent node. It is added before the e-mail
    // entry, whose path runs through it.
    contact.setXmpStruct();
    xmp.add(Exiv2::XmpKey("Xmp.iptc.CreatorContactInfo"), &contact);
    xmp["Xmp.iptc.CreatorContactInfo/Iptc4xmpCore:CiEmailWork"] = "ann@example.org";
    addXmpBag(xmp, "Xmp.iptc.Scene", {"010100", "011800"});
    addXmpBag(xmp, "Xmp.iptc.SubjectCode", {"15000000"});
}

// Defaults give a date such as 2010-05-17 and a time such as 134510. The part lists need three
// entries and the separator lists two, because optionsFor indexes them without a check.
struct PhotoSetup {
    QList<MetaDataField> fields;
    bool separatorMode = false;
    QString separator;
    QString padding;
    QStringList dateParts = {u"yyyy"_qs, u"MM"_qs, u"dd"_qs};
    QStringList dateSeparators = {u"-"_qs, u"-"_qs};
    QStringList timeParts = {u"HH"_qs, u"mm"_qs, u"ss"_qs};
    QStringList timeSeparators = {QString(), QString()};
    bool colonReplace = false;
    QString colonReplacement;
};

RenameOptions optionsFor(const PhotoSetup& s)
{
    RenameOptions o;
    o.selectedTab = TabPhoto;
    o.photoMetaDataList = s.fields;
    o.isPhotoRenamingSeperator = s.separatorMode;
    o.photoRenamingSeperator = s.separator;
    o.photoPaddingMask = s.padding;
    o.photoDatePart1 = s.dateParts[0];
    o.photoDatePart2 = s.dateParts[1];
    o.photoDatePart3 = s.dateParts[2];
    o.photoDateSeperator1 = s.dateSeparators[0];
    o.photoDateSeperator2 = s.dateSeparators[1];
    o.photoTimePart1 = s.timeParts[0];
    o.photoTimePart2 = s.timeParts[1];
    o.photoTimePart3 = s.timeParts[2];
    o.photoTimeSeperator1 = s.timeSeparators[0];
    o.photoTimeSeperator2 = s.timeSeparators[1];
    o.isPhotoRenamingColonReplace = s.colonReplace;
    o.photoRenamingColonReplace = s.colonReplacement;
    // Comes last, as the mask is built from the fields and the separator set above. With the mask
    // left empty the method would rename nothing.
    MaskText::resetPhotoMask(o);
    return o;
}

class PhotoTransformTest : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on both files
    // being there.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writeJpeg(path("full.jpg"), fillFull));
        ASSERT_TRUE(writeJpeg(path("plain.jpg")));
    }

    QString path(const QString& name) const { return dir.path() + u'/' + name; }

    // One pass over the names: a fresh sequence from 1, one state for all items.
    QStringList pass(const PhotoSetup& s, const QStringList& names, MetadataCache* cache = nullptr)
    {
        const RenameOptions o = optionsFor(s);
        // One state serves the whole row of names, which is what lets the sequence count on. A new
        // pass starts again at 1.
        TransformPassState state;
        // A null cache is allowed; the values are then read from the file without one.
        state.metadataCache = cache;
        QStringList out;
        for (const QString& name : names) {
            FileSystemItem item = itemAt(path(name));
            QString error;
            const bool ok = *photoMethod().apply(item, o, state, error);
            // A failed item becomes a text in the result instead of ending the pass, so the list
            // keeps one entry per name and the comparison shows the message.
            out << (ok ? item.newFilename() : u"ERROR: "_qs + error);
        }
        // The state is local to this call, so the next free number is saved for tests that check
        // it.
        lastSequence = state.photoSequence;
        return out;
    }

    // Each call is a pass of its own, so a sequence field gives 1 here however often it is called.
    QString one(const PhotoSetup& s, const QString& name) { return pass(s, {name}).value(0); }

    QTemporaryDir dir;
    int64_t lastSequence = 0;
};

} // namespace

TEST_F(PhotoTransformTest, DateCustomTextAndSequence)
{
    ASSERT_TRUE(writeJpeg(path("b.jpg"), fillFull));
    ASSERT_TRUE(writeJpeg(path("c.JPG"), fillFull));
    PhotoSetup s;
    s.fields = {field("<EXIF_Date>"), custom("_"), field("<SEQUENCES_Number_Sequence>")};
    s.padding = u"000"_qs;
    // The extension is taken from the file as it is, so "JPG" stays in capitals while the base
    // name is replaced.
    EXPECT_EQ(pass(s, {u"full.jpg"_qs, u"b.jpg"_qs, u"c.JPG"_qs}),
              QStringList({u"2010-05-17_001.jpg"_qs, u"2010-05-17_002.jpg"_qs, u"2010-05-17_003.JPG"_qs}));
    // Three items used 1 to 3; the state holds the number for the next one.
    EXPECT_EQ(lastSequence, 4);
}

TEST_F(PhotoTransformTest, ThePaddingMaskKeepsATwoUnitCharacterWhole)
{
    const QString emoji = QStringLiteral("\U0001F600");
    ASSERT_TRUE(writeJpeg(path("b.jpg")));
    PhotoSetup s;
    s.fields = {field("<SEQUENCES_Number_Sequence>")};
    s.padding = u"0"_qs + emoji; // one digit would cut the emoji in half
    // The mask is three UTF-16 units long: "0" and the two halves of the emoji. Putting the digit
    // over the last unit would leave a lone half, so the digit goes behind the whole character.
    EXPECT_EQ(pass(s, {u"plain.jpg"_qs, u"b.jpg"_qs}),
              QStringList({u"0"_qs + emoji + u"1.jpg"_qs, u"0"_qs + emoji + u"2.jpg"_qs}));
}

namespace {

// The text in what also becomes the test name, so it has to differ from row to row.
struct SeparatorCase {
    const char* what;
    std::vector<const char*> fields;
    QString separator;
    QString file;
    QString expected;
};

// PhotoTransformTest is already a gtest Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in Test a second time.
class PhotoSeparatorMode : public PhotoTransformTest, public ::testing::WithParamInterface<SeparatorCase> { };

} // namespace

TEST_P(PhotoSeparatorMode, SeparatorMode)
{
    const SeparatorCase& c = GetParam();
    PhotoSetup s;
    s.fields = fieldsOf(c.fields);
    s.separatorMode = true;
    s.separator = c.separator;
    s.padding = u"000"_qs;
    EXPECT_EQ(one(s, c.file), c.expected);
}

// In the second row plain.jpg has no date, and the name is "001", not "+001": a value that is
// empty takes its separator with it. In the Trip row the separator follows the date, but Trip and
// the number stand side by side.
INSTANTIATE_TEST_SUITE_P(, PhotoSeparatorMode,
                         ::testing::ValuesIn(std::vector<SeparatorCase>{
                             {"separator between values",
                              {"<EXIF_Date>", "<SEQUENCES_Number_Sequence>"},
                              u"+"_qs,
                              u"full.jpg"_qs,
                              u"2010-05-17+001.jpg"_qs},
                             {"empty date skipped with its separator",
                              {"<EXIF_Date>", "<SEQUENCES_Number_Sequence>"},
                              u"+"_qs,
                              u"plain.jpg"_qs,
                              u"001.jpg"_qs},
                             {"no separator after a custom text",
                              {"<EXIF_Date>", "Trip", "<SEQUENCES_Number_Sequence>"},
                              u"_"_qs,
                              u"full.jpg"_qs,
                              u"2010-05-17_Trip001.jpg"_qs},
                             {"list values joined, separator before the model",
                              {"<IPTC_Keywords>", "<EXIF_Device_Model>"},
                              u"-"_qs,
                              u"full.jpg"_qs,
                              u"sea,sun-EOS 5D:II.jpg"_qs},
                             {"a \"/\" separator becomes \":\"",
                              {"<EXIF_Device_Make>", "<EXIF_Dimensions>"},
                              u"/"_qs,
                              u"full.jpg"_qs,
                              u"Canon:1x1.jpg"_qs},
                             {"separator mode with an empty separator is off",
                              {"<EXIF_Device_Make>", "<EXIF_Comments>"},
                              QString(),
                              u"full.jpg"_qs,
                              u"Canonnice shot.jpg"_qs},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

namespace {

// The tag is the sole field of the mask, so the expected text is that value alone, before the
// extension is added.
struct IptcCase {
    const char* tag;
    QString expected;
};

class PhotoIptcAndXmp : public PhotoTransformTest, public ::testing::WithParamInterface<IptcCase> { };

} // namespace

TEST_P(PhotoIptcAndXmp, IptcAndXmpValues)
{
    const IptcCase& c = GetParam();
    PhotoSetup s;
    s.fields = {field(c.tag)};
    EXPECT_EQ(one(s, u"full.jpg"_qs), c.expected + u".jpg"_qs);
}

INSTANTIATE_TEST_SUITE_P(, PhotoIptcAndXmp,
                         ::testing::ValuesIn(std::vector<IptcCase>{
                             {"<IPTC_Keywords>", u"sea,sun"_qs},
                             {"<IPTC_Description_Urgency>", u"Normal + 3"_qs},
                             {"<IPTC_Description_Document_Title>", u"Title: One"_qs}, // the IIM record before XMP
                             {"<IPTC_Description_Author>", u"Ann,Bob"_qs},
                             {"<IPTC_Description_Copyright_Status>", u"Copyrighted"_qs},
                             {"<IPTC_Description_Copyright_Info_URL>", u"http:::example.org:rights"_qs},
                             {"<IPTC_Origin_Date_Created>", u"2010-05-17"_qs},
                             {"<IPTC_Origin_Time_Created>", u"134510"_qs},
                             {"<IPTC_Origin_City>", u"Berlin"_qs}, // from XMP: the record has none
                             {"<IPTC_Contact_Email>", u"ann@example.org"_qs},
                             {"<IPTC_Image_Scene>", u"headshot,close-up"_qs},
                             {"<IPTC_Image_Subject_Code>", u"sport"_qs},
                             {"<IPTC_Origin_Headline>", u"full"_qs}, // absent: the base name stays
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.tag); });

namespace {

struct BuiltInCase {
    const char* what;
    std::vector<const char*> fields;
    QStringList dateParts;
    QStringList dateSeparators;
    QStringList timeSeparators;
    // Says whether colons in the name are replaced; the test supplies "-" as the replacement in
    // either case.
    bool colonReplace;
    QString expected;
};

std::vector<BuiltInCase> builtInCases()
{
    using Case = BuiltInCase;
    const QStringList ymd = {u"yyyy"_qs, u"MM"_qs, u"dd"_qs};
    // The word "None" is a choice of its own for a date part and means that the part is left out.
    const QStringList none = {u"None"_qs, u"None"_qs, u"None"_qs};
    const QStringList noSeps = {QString(), QString()};
    const std::vector<Case> cases = {
        {"time with colon replacement", {"<EXIF_Time>"}, ymd, noSeps, {u":"_qs, u":"_qs}, true, u"13-45-10"_qs},
        {"model keeps its slash as a colon", {"<EXIF_Device_Model>"}, ymd, noSeps, noSeps, false, u"EOS 5D:II"_qs},
        {"make trimmed, comment without its charset",
         {"<EXIF_Device_Make>", "<EXIF_Comments>"},
         ymd,
         noSeps,
         noSeps,
         false,
         u"Canonnice shot"_qs},
        {"all date parts None: month/day/year", {"<EXIF_Date>"}, none, noSeps, noSeps, false, u"05:17:2010"_qs},
        {"letters of a separator stay letters",
         {"<EXIF_Date>"},
         ymd,
         {u" h "_qs, u"d"_qs},
         noSeps,
         false,
         u"2010 h 05d17"_qs},
        {"a quote in a separator", {"<EXIF_Date>"}, ymd, {u"'"_qs, u"''"_qs}, noSeps, false, u"2010'05''17"_qs},
        {"separators of a None part run together",
         {"<EXIF_Date>"},
         {u"yyyy"_qs, u"None"_qs, u"dd"_qs},
         {u"-"_qs, u"-"_qs},
         noSeps,
         false,
         u"2010--17"_qs},
        {"file name field", {"<FILEINFO_Filename>", "!"}, ymd, noSeps, noSeps, false, u"full!"_qs},
    };
    return cases;
}

class PhotoBuiltInValues : public PhotoTransformTest, public ::testing::WithParamInterface<BuiltInCase> { };

} // namespace

// Date separators are literal text, though the parts are format codes: " h " and "d" come out as
// typed and are not read as hour or day. With the month set to None both separators around it
// stay, giving "2010--17". With three None parts the date falls back to 05/17/2010, whose slashes
// become colons.
TEST_P(PhotoBuiltInValues, BuiltInValuesAndFormats)
{
    const BuiltInCase& c = GetParam();
    PhotoSetup s;
    s.fields = fieldsOf(c.fields);
    s.dateParts = c.dateParts;
    s.dateSeparators = c.dateSeparators;
    s.timeSeparators = c.timeSeparators;
    s.colonReplace = c.colonReplace;
    // Set for each row, yet it has an effect just where colonReplace is true: 13:45:10 becomes
    // 13-45-10, while "EOS 5D:II" keeps its colon.
    s.colonReplacement = u"-"_qs;
    EXPECT_EQ(one(s, u"full.jpg"_qs), c.expected + u".jpg"_qs);
}

INSTANTIATE_TEST_SUITE_P(, PhotoBuiltInValues, ::testing::ValuesIn(builtInCases()),
                         [](const auto& info) { return zvtest::testName(info.param.what); });

namespace {

// The sequence number, the padding mask and the name they give.
using PaddingRow = std::tuple<int64_t, const char*, const char*>;

// Uses the fixture for its plain.jpg, which has no metadata, so the number is the sole content of
// the name.
class PhotoSequencePadding : public PhotoTransformTest, public ::testing::WithParamInterface<PaddingRow> { };

} // namespace

TEST_P(PhotoSequencePadding, SequencePadding)
{
    const int64_t number = std::get<0>(GetParam());
    const char* padding = std::get<1>(GetParam());
    const char* expected = std::get<2>(GetParam());
    PhotoSetup s;
    s.fields = {field("<SEQUENCES_Number_Sequence>")};
    s.padding = QString::fromLatin1(padding);
    const RenameOptions o = optionsFor(s);
    TransformPassState state;
    // The start number is put into the state directly, as pass would begin at 1.
    state.photoSequence = number;
    FileSystemItem item = itemAt(path(u"plain.jpg"_qs));
    QString error;
    ASSERT_TRUE(*photoMethod().apply(item, o, state, error)) << error.toStdString();
    EXPECT_EQ(item.newFilename(), QString::fromLatin1(expected) + u".jpg"_qs);
    // A renamed item uses up exactly one number, whatever the padding.
    EXPECT_EQ(state.photoSequence, number + 1);
}

// The digits cover the end of the mask: 7 over "ab00" gives "ab07". A number longer than the mask
// is written in full, so 1234 over "000" loses nothing, and an empty mask adds nothing. A slash in
// the mask turns into a colon like any other.
INSTANTIATE_TEST_SUITE_P(, PhotoSequencePadding,
                         ::testing::Values(PaddingRow{1, "000", "001"}, PaddingRow{7, "ab00", "ab07"},
                                           PaddingRow{1234, "000", "1234"}, PaddingRow{7, "", "7"},
                                           PaddingRow{12, "/00", ":12"}),
                         [](const auto& info) {
                             return zvtest::testName(std::to_string(std::get<0>(info.param)) + " padded "
                                                     + std::get<1>(info.param));
                         });

TEST_F(PhotoTransformTest, ItemsNotRenamedKeepTheirNameAndTheSequence)
{
    ASSERT_TRUE(zvtest::writeFile(path(u"notes.txt"_qs), "text"));
    ASSERT_TRUE(zvtest::writeFile(path(u"README"_qs), "text"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder"_qs));
    ASSERT_TRUE(writeJpeg(path(u"IMG_2.TIFF"_qs))); // accepted by name; not a TIFF inside
    PhotoSetup s;
    // Both fields have a value for any image, so an item that keeps its name was skipped and did
    // not merely come out empty.
    s.fields = {custom("x"), field("<SEQUENCES_Number_Sequence>")};
    // Skipped items use no number: full.jpg is fourth in the list and still gets 1. The extension
    // test ignores letter case, since "TIFF" is accepted.
    EXPECT_EQ(pass(s, {u"notes.txt"_qs, u"README"_qs, u"folder"_qs, u"full.jpg"_qs, u"IMG_2.TIFF"_qs}),
              QStringList({u"notes.txt"_qs, u"README"_qs, u"folder"_qs, u"x1.jpg"_qs, u"x2.TIFF"_qs}));

    // An empty mask renames nothing, even with fields in the list.
    RenameOptions o = optionsFor(s);
    // Done after optionsFor, which has just built a mask from the two fields.
    o.photoRenamingMask = zvEmptyText();
    TransformPassState state;
    FileSystemItem item = itemAt(path(u"full.jpg"_qs));
    QString error;
    // Leaving an item alone counts as success, not as an error.
    EXPECT_TRUE(*photoMethod().apply(item, o, state, error));
    EXPECT_EQ(item.newFilename(), u"full.jpg"_qs);
    EXPECT_EQ(state.photoSequence, 1);
}

TEST_F(PhotoTransformTest, ChainedRuleStartsFromThePreviousName)
{
    PhotoSetup s;
    s.fields = {field("<FILEINFO_Filename>"), custom("-"), field("<EXIF_Device_Model>")};
    const RenameOptions o = optionsFor(s);
    TransformPassState state;
    FileSystemItem item = itemAt(path(u"full.jpg"_qs));
    // Stands for the result of an earlier rule. The file name field takes "earlier" from here,
    // while the camera model still comes from full.jpg on disk.
    item.setNewFilename(u"earlier.jpg"_qs);
    QString error;
    ASSERT_TRUE(*photoMethod().apply(item, o, state, error));
    EXPECT_EQ(item.newFilename(), u"earlier-EOS 5D:II.jpg"_qs);
}

// The values of one image never reach the name of the next, whatever the next
// image lacks or however it fails to open.
TEST_F(PhotoTransformTest, NoValuesLeakFromThePreviousImage)
{
    ASSERT_TRUE(metadatatest::writeBytes(path(u"broken.jpg"_qs), "not an image at all"));
    PhotoSetup s;
    s.fields = {field("<IPTC_Keywords>"), field("<IPTC_Description_Author>"), field("<EXIF_Device_Model>")};
    // The broken image comes right after the full one, where values left over would show. Its
    // three fields are empty, so its base name stays. Separator mode is off, which is why the
    // values run together.
    EXPECT_EQ(pass(s, {u"full.jpg"_qs, u"broken.jpg"_qs, u"full.jpg"_qs, u"plain.jpg"_qs}),
              QStringList({u"sea,sunAnn,BobEOS 5D:II.jpg"_qs, u"broken.jpg"_qs, u"sea,sunAnn,BobEOS 5D:II.jpg"_qs,
                           u"plain.jpg"_qs}));
}

// Three states are told apart. A Marked value other than true gives "Public Domain"; IPTC data
// without Marked gives "Unknown"; an image with no such data gives an empty text, so the custom
// "!" is left alone in the name.
TEST_F(PhotoTransformTest, CopyrightStatusVariants)
{
    // This image has no IPTC record, just the XMP value, and that is enough for the status to be
    // filled.
    ASSERT_TRUE(
        writeJpeg(path(u"free.jpg"_qs), [](Exiv2::Image& i) { i.xmpData()["Xmp.xmpRights.Marked"] = "False"; }));
    ASSERT_TRUE(writeJpeg(path(u"unmarked.jpg"_qs),
                          [](Exiv2::Image& i) { addIptc(i.iptcData(), "Iptc.Application2.Keywords", "k"); }));
    PhotoSetup s;
    s.fields = {field("<IPTC_Description_Copyright_Status>"), custom("!")};
    EXPECT_EQ(pass(s, {u"free.jpg"_qs, u"unmarked.jpg"_qs, u"plain.jpg"_qs}),
              QStringList({u"Public Domain!.jpg"_qs, u"Unknown!.jpg"_qs, u"!.jpg"_qs}));
}

// XMP written as elements (as some tools do) reads like the attribute form Exiv2 writes.
TEST_F(PhotoTransformTest, XmpElementFormReadsLikeAttributes)
{
    const char* packet
        = "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
          "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
          "<rdf:Description rdf:about=\"\" xmlns:xmpRights=\"http://ns.adobe.com/xap/1.0/rights/\""
          " xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\">"
          "<xmpRights:Marked>True</xmpRights:Marked>"
          "<xmpRights:WebStatement>www.example.org</xmpRights:WebStatement>"
          "<photoshop:DateCreated>2011-01-02T03:04:05+01:00</photoshop:DateCreated>"
          "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
    ASSERT_TRUE(writeJpeg(path(u"elements.jpg"_qs), [&](Exiv2::Image& i) {
        i.setXmpPacket(packet);
        // Tells Exiv2 to write the packet text as it was set. Otherwise it would build the packet
        // from its own XMP data, and the element form would not reach the file.
        i.writeXmpFromPacket(true);
    }));
    PhotoSetup s;
    s.fields = {field("<IPTC_Description_Copyright_Status>"), custom(" "),
                field("<IPTC_Description_Copyright_Info_URL>"), custom(" "), field("<IPTC_Origin_Date_Created>")};
    EXPECT_EQ(one(s, u"elements.jpg"_qs), u"Copyrighted www.example.org 2011-01-02.jpg"_qs);
    EXPECT_EQ(one(s, u"full.jpg"_qs), u"Copyrighted http:::example.org:rights 2010-05-17.jpg"_qs);
}

namespace {

// An XMP packet whose markup is broken, so that the XMP parser refuses all of it.
QByteArray brokenXmpPacket(const QByteArray& body)
{
    // The body goes in unescaped and before the faulty tag, so its elements are complete in the
    // text. The attribute without a value after it is what makes the whole packet invalid XML.
    return QByteArray("<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
                      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
                      "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
                      "<rdf:Description rdf:about=\"\" xmlns:xmpRights=\"http://ns.adobe.com/xap/1.0/rights/\""
                      " xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\">")
        + body + QByteArray("<broken attr=></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>");
}

} // namespace

// A packet the XMP parser refuses still gives its fields, read from its text.
TEST_F(PhotoTransformTest, AnXmpPacketThatDoesNotParseIsReadFromItsText)
{
    ASSERT_TRUE(
        metadatatest::writeBytes(path(u"broken.jpg"_qs),
                                 metadatatest::jpegWithXmpPacket(brokenXmpPacket(
                                     "<xmpRights:Marked> True </xmpRights:Marked>"
                                     "<xmpRights:WebStatement>www.example.org</xmpRights:WebStatement>"
                                     "<photoshop:DateCreated>2011-01-02T03:04:05+01:00</photoshop:DateCreated>"))));
    PhotoSetup s;
    s.fields = {field("<IPTC_Description_Copyright_Status>"), custom(" "),
                field("<IPTC_Description_Copyright_Info_URL>"), custom(" "), field("<IPTC_Origin_Date_Created>")};
    // The blanks around "True" do not matter for the status, which is compared after trimming.
    EXPECT_EQ(one(s, u"broken.jpg"_qs), u"Copyrighted www.example.org 2011-01-02.jpg"_qs);
}

namespace {

struct BrokenXmpCase {
    const char* what;
    QByteArray body;
    // An empty optional means that the element was not found, which differs from an element with
    // empty text.
    std::optional<QString> marked;
    std::optional<QString> webStatement;
    std::optional<QString> dateCreated;
};

// Calls the reader directly and needs no rename, so it stands on the plain parameterised test and
// makes its own folder.
class PhotoMetadataBrokenXmp : public ::testing::TestWithParam<BrokenXmpCase> { };

} // namespace

TEST_P(PhotoMetadataBrokenXmp, AnXmpPacketThatDoesNotParseIsReadFromItsText)
{
    const BrokenXmpCase& c = GetParam();
    QTemporaryDir dir;
    const QString p = dir.path() + u"/x.jpg"_qs;
    ASSERT_TRUE(metadatatest::writeBytes(p, metadatatest::jpegWithXmpPacket(brokenXmpPacket(c.body))));
    const PhotoMetadata m = PhotoMetadataReader::read(p);
    // The file counts as opened even though its XMP is refused; a bad packet does not make the
    // image unreadable.
    ASSERT_TRUE(m.opened);
    EXPECT_EQ(m.xmpRightsMarked, c.marked);
    EXPECT_EQ(m.xmpRightsWebStatement, c.webStatement);
    EXPECT_EQ(m.xmpDateCreated, c.dateCreated);
    // Only a value found makes the image one with IPTC data.
    EXPECT_EQ(m.iptc.has_value(), c.marked || c.webStatement || c.dateCreated);
}

// Text between the tags is kept with its blanks, as " a b " shows. An element that is never closed
// gives no value, but the search for the others goes on, so WebStatement inside it is found. A
// closing tag counts when it follows the opening one, so the reversed pair gives nothing.
INSTANTIATE_TEST_SUITE_P(
    , PhotoMetadataBrokenXmp,
    ::testing::ValuesIn(std::vector<BrokenXmpCase>{
        {"every element",
         "<xmpRights:Marked>True</xmpRights:Marked><xmpRights:WebStatement> a b </xmpRights:WebStatement>"
         "<photoshop:DateCreated>2011-01-02T03:04:05+01:00</photoshop:DateCreated>",
         u"True"_qs, u" a b "_qs, u"2011-01-02T03:04:05+01:00"_qs},
        {"element names in another letter case", "<XMPRIGHTS:MARKED>false</xmprights:marked>", u"false"_qs,
         std::nullopt, std::nullopt},
        {"the first occurrence counts", "<xmpRights:Marked>1</xmpRights:Marked><xmpRights:Marked>2</xmpRights:Marked>",
         u"1"_qs, std::nullopt, std::nullopt},
        {"no closing element", "<xmpRights:Marked>True<xmpRights:WebStatement>w</xmpRights:WebStatement>", std::nullopt,
         u"w"_qs, std::nullopt},
        {"closing before opening", "</photoshop:DateCreated>x<photoshop:DateCreated>", std::nullopt, std::nullopt,
         std::nullopt},
        {"none of them", "<dc:title>t</dc:title>", std::nullopt, std::nullopt, std::nullopt},
    }),
    [](const auto& info) { return zvtest::testName(info.param.what); });

// A date-time too short to be one is no date; it does not fail the item or the pass.
TEST_F(PhotoTransformTest, ShortOrBadDateIsNoDate)
{
    // The text stops after the month, so no date can be made from it.
    ASSERT_TRUE(writeJpeg(path(u"short.jpg"_qs),
                          [](Exiv2::Image& i) { i.exifData()["Exif.Photo.DateTimeOriginal"] = "2010:05"; }));
    ASSERT_TRUE(writeJpeg(path(u"zero.jpg"_qs), [](Exiv2::Image& i) {
        i.exifData()["Exif.Photo.DateTimeOriginal"] = "0000:00:00 00:00:00";
        i.exifData()["Exif.Image.DateTime"] = "2012:01:01 00:00:00"; // not used: the original is present
    }));
    // With no original date in the file, the general EXIF date is used instead.
    ASSERT_TRUE(writeJpeg(path(u"tiff.jpg"_qs),
                          [](Exiv2::Image& i) { i.exifData()["Exif.Image.DateTime"] = "2012:03:04 05:06:07"; }));
    PhotoSetup s;
    s.fields = {field("<EXIF_Date>"), field("<SEQUENCES_Number_Sequence>")};
    s.separatorMode = true;
    s.separator = u"+"_qs;
    // The first two items have no date and lose the separator with it, giving "1" and "2". They
    // still take a number, so the next two get 3 and 4.
    EXPECT_EQ(pass(s, {u"short.jpg"_qs, u"zero.jpg"_qs, u"tiff.jpg"_qs, u"full.jpg"_qs}),
              QStringList({u"1.jpg"_qs, u"2.jpg"_qs, u"2012-03-04+3.jpg"_qs, u"2010-05-17+4.jpg"_qs}));
}

TEST_F(PhotoTransformTest, ControlCharactersNeverReachAName)
{
    ASSERT_TRUE(writeJpeg(path(u"ctrl.jpg"_qs), [](Exiv2::Image& i) {
        // The literal is split because a hex escape takes every hex digit that follows: "\x01C"
        // would be one character, not two.
        i.exifData()["Exif.Image.Model"] = "A\tB\x01"
                                           "C";
        addIptc(i.iptcData(), "Iptc.Application2.Headline", "Line\none\r\x7f");
    }));
    PhotoSetup s;
    s.fields = {field("<EXIF_Device_Model>"), custom("_"), field("<IPTC_Origin_Headline>")};
    // Control characters are taken out and nothing is put in their place, so "Line" and "one" join
    // up. The underscore is the custom field.
    EXPECT_EQ(one(s, u"ctrl.jpg"_qs), u"ABC_Lineone.jpg"_qs);
}

// A FIFO or a folder that carries a photo extension is never opened for reading.
TEST_F(PhotoTransformTest, NonRegularFilesGiveEmptyValues)
{
    const QString fifo = path(u"pipe.jpg"_qs);
    // Opening a FIFO for reading waits until something opens it for writing. Nothing does here, so
    // a read attempt would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"album.jpg"_qs));
    PhotoSetup s;
    s.fields = {field("<EXIF_Device_Make>"), field("<IPTC_Keywords>")};
    MetadataCache cache;
    // Run once with a cache and once without, since both ways have to turn such items away. With
    // both values empty the names stay as they are.
    EXPECT_EQ(pass(s, {u"pipe.jpg"_qs, u"album.jpg"_qs}, &cache), QStringList({u"pipe.jpg"_qs, u"album.jpg"_qs}));
    EXPECT_EQ(pass(s, {u"pipe.jpg"_qs, u"album.jpg"_qs}), QStringList({u"pipe.jpg"_qs, u"album.jpg"_qs}));
    // The items are turned away before the cache counts a read.
    EXPECT_EQ(cache.reads(), 0);
}

TEST_F(PhotoTransformTest, CachedAndUncachedPassesAgree)
{
    PhotoSetup s;
    s.fields = {field("<EXIF_Date>"), field("<IPTC_Keywords>"), field("<SEQUENCES_Number_Sequence>")};
    s.separatorMode = true;
    s.separator = u"_"_qs;
    // One file appears twice, so the cache gets a hit within a single pass and not just between
    // passes.
    const QStringList names = {u"full.jpg"_qs, u"plain.jpg"_qs, u"full.jpg"_qs};
    MetadataCache cache;
    const QStringList uncached = pass(s, names);
    // The first pass fills the cache and the second is served from it; both must match the pass
    // without one. Each starts its sequence at 1, so equal names are to be expected.
    EXPECT_EQ(pass(s, names, &cache), uncached);
    EXPECT_EQ(pass(s, names, &cache), uncached);
    EXPECT_EQ(cache.reads(), 2); // each file once, over both passes
    // The second file has neither date nor keywords, so its number stands alone, without
    // separators.
    EXPECT_EQ(uncached, QStringList({u"2010-05-17_sea,sun_1.jpg"_qs, u"2.jpg"_qs, u"2010-05-17_sea,sun_3.jpg"_qs}));
}

// The date parsed when a file was read is not used in another local zone.
TEST_F(PhotoTransformTest, CachedDateFollowsTheLocalZone)
{
    PhotoSetup s;
    s.fields = {field("<EXIF_Time>")};
    MetadataCache cache;
    EXPECT_EQ(pass(s, {u"full.jpg"_qs}, &cache), QStringList({u"134510.jpg"_qs}));
    // The zone changes for the rest of this test and is put back when the object goes out of
    // scope.
    zvtest::ScopedTimeZone zone("America/New_York");
    // An EXIF time has no zone, so 13:45:10 must read the same anywhere. A moment kept from the
    // first pass, where local time is two hours ahead of UTC, would show here as 07:45:10.
    EXPECT_EQ(pass(s, {u"full.jpg"_qs}, &cache), QStringList({u"134510.jpg"_qs}));
    // The cached entry is still used; just the parsed date is worked out again from its text.
    EXPECT_EQ(cache.reads(), 1);
}

TEST(PhotoMetadataValuesTest, XmpReaders)
{
    using namespace PhotoMetadataValues;
    EXPECT_EQ(getCopyrightStatus(std::nullopt), u"Unknown"_qs);
    EXPECT_EQ(getCopyrightStatus(u" true "_qs), u"Copyrighted"_qs);
    EXPECT_EQ(getCopyrightStatus(u"TRUE"_qs), u"Copyrighted"_qs);
    EXPECT_EQ(getCopyrightStatus(u"False"_qs), u"Public Domain"_qs);
    // Once a value is present, anything but "true" means public domain, an empty text included.
    // "Unknown" is left for a value that is missing.
    EXPECT_EQ(getCopyrightStatus(u""_qs), u"Public Domain"_qs);
    EXPECT_EQ(getCopyrightInfoURL(std::nullopt), QString());
    EXPECT_EQ(getDateCreated(std::nullopt, u"yyyy"_qs), QString());
    EXPECT_EQ(getDateCreated(u"2010-05-17T23:45:10+02:00"_qs, u"yyyy-MM-dd"_qs), u"2010-05-17"_qs);
    // 23:45 in UTC is 01:45 on the next day in a local zone two hours ahead, so the day moves from
    // 17 to 18. The date tests with an offset rely on that zone as well.
    EXPECT_EQ(getTimeCreated(u"2010-05-17T23:45:10+00:00"_qs, u"dd HH"_qs), u"18 01"_qs); // local time
    // The format asks for the year alone, but a text that cannot be read as a date-time comes back
    // unchanged.
    EXPECT_EQ(getDateCreated(u"2010-05-17"_qs, u"yyyy"_qs), u"2010-05-17"_qs); // not a date-time
}

TEST(PhotoMetadataValuesTest, CatalogueFillAndTagLookup)
{
    // Filled by hand instead of read from a file, so the test covers the value functions alone.
    PhotoMetadata m;
    m.opened = true;
    QVariantMap iptc;
    iptc.insert(u"Keywords"_qs, QStringList({u"a"_qs, u"b"_qs}));
    iptc.insert(u"Urgency"_qs, u"8"_qs);
    // The contact data is a map inside the map; a metadata code with "@" reaches into it.
    iptc.insert(u"CreatorContactInfo"_qs, QVariantMap({{u"CiAdrCity"_qs, u"Paris"_qs}}));
    m.iptc = iptc;
    const QHash<QString, QString> values = PhotoMetadataValues::resetMetaDataList(m, u"yyyy"_qs, u"HH"_qs);
    // The table has an entry for each catalogue field, with an empty text where the image has no
    // value.
    EXPECT_EQ(values.size(), 44);
    EXPECT_EQ(values.value(u"<IPTC_Keywords>"_qs), u"a,b"_qs);
    EXPECT_EQ(values.value(u"<IPTC_Description_Urgency>"_qs), u"Low"_qs);
    EXPECT_EQ(values.value(u"<IPTC_Contact_City>"_qs), u"Paris"_qs);
    EXPECT_EQ(values.value(u"<IPTC_Contact_Email>"_qs), QString());
    // The status is "Unknown", not empty, because IPTC data is present while Marked is not.
    EXPECT_EQ(values.value(u"<IPTC_Description_Copyright_Status>"_qs), u"Unknown"_qs);

    // Starts as true, so that the first lookup has to write false for the check to pass.
    bool isCustom = true;
    using PhotoMetadataValues::getTagValue;
    EXPECT_EQ(getTagValue(u"<IPTC_Keywords>"_qs, &m, {}, {}, &isCustom), u"a,b"_qs);
    EXPECT_FALSE(isCustom);
    // Null metadata is accepted for a catalogue tag and gives an empty text.
    EXPECT_EQ(getTagValue(u"<IPTC_Keywords>"_qs, nullptr, {}, {}, &isCustom), QString());
    // A bracketed tag outside the catalogue is custom text: the brackets are cut off and the rest
    // is the value.
    EXPECT_EQ(getTagValue(u"<my text>"_qs, &m, {}, {}, &isCustom), u"my text"_qs);
    EXPECT_TRUE(isCustom);
    EXPECT_EQ(getTagValue(u"plain"_qs, &m, {}, {}, &isCustom), QString());
    EXPECT_FALSE(isCustom);
    // A single bracket is no tag. It must not count as both the opening and the closing one when
    // the ends are cut off.
    EXPECT_EQ(getTagValue(u"<"_qs, &m, {}, {}, &isCustom), QString());
    EXPECT_FALSE(isCustom);

    m.iptc.reset(); // no IPTC data: every field empty, the XMP ones included
    m.xmpRightsMarked = u"True"_qs;
    EXPECT_EQ(PhotoMetadataValues::resetMetaDataList(m, {}, {}).value(u"<IPTC_Description_Copyright_Status>"_qs),
              QString());
}

TEST(PhotoMetadataReaderTest, ReadsEveryPartOfTheFixture)
{
    QTemporaryDir dir;
    const QString p = dir.path() + u"/r.jpg"_qs;
    ASSERT_TRUE(writeJpeg(p, fillFull));
    // The reader returns values close to how they are stored: dates stay text and scene codes stay
    // numbers. Formatting, code names and the replacing of slashes come later.
    const PhotoMetadata m = PhotoMetadataReader::read(p);
    ASSERT_TRUE(m.opened);
    EXPECT_EQ(m.pixelWidth, u"1"_qs);
    EXPECT_EQ(m.pixelHeight, u"1"_qs);
    EXPECT_EQ(m.dateTimeOriginal.value_or(QString()), u"2010:05:17 13:45:10"_qs);
    EXPECT_EQ(m.userComment.value_or(QString()), u"nice shot"_qs);
    // The fixture writes the original date and not the general one, and the reader does not fill
    // one from the other.
    EXPECT_FALSE(m.dateTime.has_value());
    ASSERT_TRUE(m.iptc.has_value());
    EXPECT_EQ(m.iptc->value(u"Keywords"_qs).toStringList(), QStringList({u"sea"_qs, u"sun"_qs}));
    EXPECT_EQ(m.iptc->value(u"Scene"_qs).toStringList(), QStringList({u"010100"_qs, u"011800"_qs}));
    // The fixture also has an XMP title. The IPTC record wins, so this is not "XMP title".
    EXPECT_EQ(m.iptc->value(u"ObjectName"_qs).toString(), u"Title: One"_qs);
    EXPECT_EQ(m.xmpDateCreated.value_or(QString()), u"2010-05-17T13:45:10+02:00"_qs);

    EXPECT_FALSE(PhotoMetadataReader::read(dir.path() + u"/missing.jpg"_qs).opened);
    // A folder is treated like a missing file: the result says it was not opened, and no exception
    // reaches the caller.
    EXPECT_FALSE(PhotoMetadataReader::read(dir.path()).opened);
}
