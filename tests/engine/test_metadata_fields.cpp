// Mask fields, their stored form, the catalogue and the IPTC code names.
#include "TestNames.h"
#include "engine/metadata/MaskText.h"
#include "engine/metadata/MetaDataField.h"
#include "engine/metadata/MetaDataFieldArchive.h"
#include "engine/metadata/MetadataCatalogue.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Checks the mask fields, their archive, the field catalogue and the mask text, without reading an
// image. Fields come from the catalogue by tag or are made as custom text, and most tests compare
// them string by string. The helper here hands out a copy of a catalogue entry, so a test can
// change it and leave the catalogue as it is. An unknown tag gives an empty field, which shows up
// later as a failed comparison. Wide tables of inputs run as parameterised tests, one test for a
// row.
MetaDataField catalogueField(const char* tagCode)
{
    const MetaDataField* f = MetadataCatalogue::findByTagCode(QString::fromLatin1(tagCode));
    return f ? f->copy() : MetaDataField();
}

} // namespace

TEST(MetaDataFieldTest, CopyKeepsTheFourStringsButNotTheValue)
{
    MetaDataField f = MetaDataField::make(u"EXIF"_qs, u"Date"_qs, u"<EXIF_Date>"_qs, u"Date"_qs);
    f.value = u"2010"_qs;
    const MetaDataField c = f.copy();
    // This passes although f.value is "2010" and c.value is empty, so equality of fields leaves
    // the value out. Tests that care about the value have to compare it on its own.
    EXPECT_EQ(c, f);
    EXPECT_TRUE(c.value.isEmpty());
}

TEST(MetaDataFieldTest, CustomFieldShape)
{
    const MetaDataField f = MetaDataField::custom(u"Trip"_qs);
    EXPECT_EQ(f.prefix, u"CUSTOM"_qs);
    // Label and tag carry the angle brackets while the metadata code keeps the bare text, so
    // "Trip" is stored in both forms.
    EXPECT_EQ(f.label, u"<Trip>"_qs);
    EXPECT_EQ(f.tagCode, u"<Trip>"_qs);
    EXPECT_EQ(f.metadataCode, u"Trip"_qs);
    EXPECT_TRUE(f.isCustom());
}

TEST(MetaDataFieldTest, TagsListKeepsMaskOrder)
{
    EXPECT_TRUE(MetaDataField::getTagsList({}).isEmpty());
    // A custom text sits between two catalogue fields, so a list that grouped or sorted the tags
    // would not match.
    const QList<MetaDataField> mask = {catalogueField("<EXIF_Date>"), MetaDataField::custom(u"_"_qs),
                                       catalogueField("<SEQUENCES_Number_Sequence>")};
    EXPECT_EQ(MetaDataField::getTagsList(mask),
              QStringList({u"<EXIF_Date>"_qs, u"<_>"_qs, u"<SEQUENCES_Number_Sequence>"_qs}));
}

TEST(MetaDataFieldArchiveTest, RoundTripKeepsStringsExactly)
{
    // Texts that a careless archive would change: blanks, quotes, markup, non-ASCII, empty.
    MetaDataField odd = MetaDataField::custom(u"  a<b>&\"c\" \u00e9\u6f22 "_qs);
    // The value is filled so that the emptiness check in the loop below means something: the
    // archive drops it.
    odd.value = u"never stored"_qs;
    // The last field has null strings around the tag "<>". QString compares null and empty as
    // equal, so the round trip may turn one into the other.
    const QList<MetaDataField> fields
        = {odd, catalogueField("<IPTC_Contact_Email>"), MetaDataField::make(QString(), QString(), u"<>"_qs, QString())};
    QList<MetaDataField> back;
    QString error;
    ASSERT_TRUE(MetaDataFieldArchive::unarchive(MetaDataFieldArchive::archive(fields), &back, &error)) << error;
    // A fatal check, because the loop below indexes three entries.
    ASSERT_EQ(back.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(back[i].prefix, fields[i].prefix);
        EXPECT_EQ(back[i].label, fields[i].label);
        EXPECT_EQ(back[i].tagCode, fields[i].tagCode);
        EXPECT_EQ(back[i].metadataCode, fields[i].metadataCode);
        EXPECT_TRUE(back[i].value.isEmpty());
    }
    // The part before "@" names the contact structure and the part after it the member; both have
    // to survive the archive.
    EXPECT_EQ(back[1].metadataCode, u"CreatorContactInfo@CiEmailWork"_qs);
}

TEST(MetaDataFieldArchiveTest, RefusesWhatIsNotAFieldArchive)
{
    // The output list starts with one entry, so the checks below can tell that a refused archive
    // leaves the caller's list as it was.
    QList<MetaDataField> fields = {MetaDataField::custom(u"keep"_qs)};
    QString error;
    EXPECT_FALSE(MetaDataFieldArchive::unarchive(QByteArray("not an archive"), &fields, &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_EQ(fields.size(), 1);
    EXPECT_EQ(fields[0].metadataCode, u"keep"_qs);
}

TEST(MetadataCatalogueTest, TenGroupsOfFortyFourUniqueFields)
{
    const QList<MetaDataGroup>& groups = MetadataCatalogue::groups();
    QStringList names;
    int count = 0;
    QSet<QString> tags;
    for (const MetaDataGroup& g : groups) {
        names.append(g.name);
        for (const MetaDataField& f : g.fields) {
            ++count;
            // Lookup goes by tag code, so a tag used twice would hide one of its fields. The check
            // comes before the insert, or each tag would find itself.
            EXPECT_FALSE(tags.contains(f.tagCode)) << f.tagCode.toStdString();
            tags.insert(f.tagCode);
            EXPECT_TRUE(f.tagCode.startsWith(u'<') && f.tagCode.endsWith(u'>'));
        }
    }
    // The comparison covers the order of the groups as well as their names.
    EXPECT_EQ(names,
              QStringList({u"Custom"_qs, u"File Details"_qs, u"Numerical Sequences"_qs, u"EXIF"_qs,
                           u"IPTC - Description"_qs, u"IPTC - Keywords"_qs, u"IPTC - Supplemental Categories"_qs,
                           u"IPTC - Contact"_qs, u"IPTC - Origin"_qs, u"IPTC - Image"_qs}));
    EXPECT_EQ(count, 44);
}

namespace {

struct CatalogueRow {
    const char* tag;
    const char* prefix;
    const char* label;
    const char* code;
};

class MetadataCatalogueRow : public ::testing::TestWithParam<CatalogueRow> { };

} // namespace

TEST_P(MetadataCatalogueRow, RowsAsStored)
{
    const CatalogueRow& r = GetParam();
    const MetaDataField* f = MetadataCatalogue::findByTagCode(QString::fromLatin1(r.tag));
    // Stops the test here, since the next lines dereference the pointer.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->prefix, QString::fromLatin1(r.prefix));
    EXPECT_EQ(f->label, QString::fromLatin1(r.label));
    EXPECT_EQ(f->metadataCode, QString::fromLatin1(r.code));
}

// Several rows have parts that cannot be worked out from one another: "<IPTC_Contact_State>" is
// labelled "State/Province" and reads CreatorContactInfo@CiAdrRegion.
INSTANTIATE_TEST_SUITE_P(
    , MetadataCatalogueRow,
    ::testing::ValuesIn(std::vector<CatalogueRow>{
        {"<>", "CUSTOM", "<>", "CUSTOM"},
        {"<FILEINFO_Filename>", "FILEINFO", "Filename", "Filename"},
        {"<EXIF_Comments>", "EXIF", "Comments", "UserComment"},
        {"<IPTC_Description_Description>", "IPTC - Description", "Description", "Caption/Abstract"},
        {"<IPTC_Categories>", "IPTC - Categories", "Categories", "SupplementalCategory"},
        {"<IPTC_Contact_State>", "IPTC - Contact", "State/Province", "CreatorContactInfo@CiAdrRegion"},
        {"<IPTC_Origin_Country_Code>", "IPTC - Origin", "Country Code", "Country/PrimaryLocationCode"},
        {"<IPTC_Image_Subject_Code>", "IPTC - Image", "Subject Code", "SubjectReference"},
    }),
    [](const auto& info) {
        // "<>" has no letter to form a test name from, so it gets a fixed one. Among these rows it
        // is the one with '>' at index 1.
        return info.param.tag[1] == '>' ? std::string("custom") : zvtest::testName(info.param.tag);
    });

TEST(MetadataCatalogueTest, ATagOutsideTheCatalogueIsNotFound)
{
    // The tag is well formed but belongs to a custom field, and the lookup answers null; callers
    // have to check before they use the pointer.
    EXPECT_EQ(MetadataCatalogue::findByTagCode(u"<Trip>"_qs), nullptr);
}

TEST(MetadataCatalogueTest, InitializeFillsOnlyAnEmptyList)
{
    QList<MetaDataGroup> list;
    MetadataCatalogue::initializeMetaDataList(list);
    ASSERT_EQ(list.size(), 10);
    // A value set by hand marks the list. If the second call filled the list again, the mark would
    // be gone.
    list[0].fields[0].value = u"kept"_qs;
    MetadataCatalogue::initializeMetaDataList(list);
    EXPECT_EQ(list[0].fields[0].value, u"kept"_qs);
}

namespace {

using UrgencyRow = std::pair<const char*, const char*>;

class MetadataCatalogueUrgency : public ::testing::TestWithParam<UrgencyRow> { };

} // namespace

// The middle of the scale is 5, and the text gives the distance from it: 2 is "Normal + 3" and 7
// is "Normal - 2". The ends 1 and 8 have names of their own.
TEST_P(MetadataCatalogueUrgency, UrgencyTexts)
{
    const auto& [in, out] = GetParam();
    EXPECT_EQ(MetadataCatalogue::getUrgency(QString::fromLatin1(in)), QString::fromLatin1(out));
}

// The text is read as a leading number: blanks and a plus sign may come first, and what follows
// the digits is dropped, so " 4x" counts as 4. No digits count as 0, hence "None". Numbers outside
// 0 to 8 come back as they are.
INSTANTIATE_TEST_SUITE_P(, MetadataCatalogueUrgency,
                         ::testing::ValuesIn(std::vector<UrgencyRow>{
                             {"0", "None"},
                             {"1", "High"},
                             {"2", "Normal + 3"},
                             {"3", "Normal + 2"},
                             {"5", "Normal"},
                             {"8", "Low"},
                             {"abc", "None"},
                             {" 4x", "Normal + 1"},
                             {"9", "9"},
                             {"-1", "-1"},
                             {"", "None"},
                             {"+7", "Normal - 2"},
                         }),
                         [](const auto& info) {
                             return zvtest::testName(std::string("urgency ")
                                                     + (*info.param.first ? info.param.first : "empty"));
                         });

TEST(MetadataCatalogueTest, SceneAndSubjectNames)
{
    using MetadataCatalogue::getScene;
    using MetadataCatalogue::getSubjectCode;
    EXPECT_EQ(getScene({}), QString());
    EXPECT_EQ(getScene({u"010100"_qs}), u"headshot"_qs);
    EXPECT_EQ(getScene({u"011400"_qs, u"011800"_qs}), u"night scene,close-up"_qs);
    // A code the list lacks stops the replacement there; earlier ones are named.
    EXPECT_EQ(getScene({u"010100"_qs, u"999999"_qs, u"011800"_qs}), u"headshot,999999,011800"_qs);
    // The empty first code is not in the list either, so replacement ends at once and 010100 stays
    // a number.
    EXPECT_EQ(getScene({u""_qs, u"010100"_qs}), u",010100"_qs);
    EXPECT_EQ(getSubjectCode({u"15000000"_qs}), u"sport"_qs);
    // A name may hold a comma itself, so the joined text cannot be split back into codes.
    EXPECT_EQ(getSubjectCode({u"04000000"_qs, u"17000000"_qs}), u"economy, business and finance,weather"_qs);
    // The replacement is textual: the code is named inside a longer code too.
    EXPECT_EQ(getSubjectCode({u"15000000"_qs, u"115000000"_qs}), u"sport,1sport"_qs);
}

TEST(MaskTextTest, PhotoMaskPutsSeparatorsExceptAfterCustom)
{
    RenameOptions o;
    o.photoMetaDataList = {catalogueField("<EXIF_Date>"), MetaDataField::custom(u"Trip"_qs),
                           catalogueField("<SEQUENCES_Number_Sequence>"), catalogueField("<IPTC_Keywords>")};
    // Separator mode is off by default, so the tags simply follow one another.
    EXPECT_EQ(MaskText::photoMask(o), u"<EXIF_Date><Trip><SEQUENCES_Number_Sequence><IPTC_Keywords>"_qs);
    o.isPhotoRenamingSeperator = true;
    o.photoRenamingSeperator = u"/"_qs; // as typed: the mask shows what the user wrote
    MaskText::resetPhotoMask(o);
    // The separator goes in after a field that is neither custom nor last: after the date, not
    // after Trip, after the sequence, and not after the keywords.
    EXPECT_EQ(o.photoRenamingMask, u"<EXIF_Date>/<Trip><SEQUENCES_Number_Sequence>/<IPTC_Keywords>"_qs);
    o.photoMetaDataList.clear();
    MaskText::resetPhotoMask(o);
    EXPECT_TRUE(o.photoRenamingMask.isEmpty());
    // An empty field list gives an empty text that is not null, and the two are told apart here.
    EXPECT_FALSE(o.photoRenamingMask.isNull());
}

TEST(MaskTextTest, AudioMaskPutsSeparatorsExceptAfterCustom)
{
    RenameOptions o;
    // Audio tags are plain strings, so "<x>" counts as custom by its text alone and takes no
    // separator behind it.
    o.id3RenamingTagsList = {u"<Artist>"_qs, u"<x>"_qs, u"<Year>"_qs, u"<Title>"_qs};
    MaskText::resetID3Mask(o);
    EXPECT_EQ(o.id3RenamingMask, u"<Artist><x><Year><Title>"_qs);
    o.isID3RenamingSeperator = true;
    o.id3RenamingSeperator = u" - "_qs;
    MaskText::resetID3Mask(o);
    EXPECT_EQ(o.id3RenamingMask, u"<Artist> - <x><Year> - <Title>"_qs);
    o.id3RenamingSeperator = QString(); // unset: nothing between the tags
    EXPECT_EQ(MaskText::id3Mask(o), u"<Artist><x><Year><Title>"_qs);
}
