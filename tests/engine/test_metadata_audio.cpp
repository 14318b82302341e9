// The audio tag method: names built from the tags of MPEG and MPEG-4 audio
// files that TagLib writes here.
#include "TestNames.h"
#include "TransformTestSupport.h"
#include "engine/metadata/AudioMetadataReader.h"
#include "engine/metadata/MaskText.h"
#include "engine/metadata/MetadataCache.h"
#include "engine/metadata/MetadataTransforms.h"
#include "engine/methods/RenameMethod.h"
#include "engine/methods/audio/AudioMethod.h"
#include "test_metadata_fixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>

using transformtest::itemAt;

namespace {

// Whatever is left empty here is not written to the file at all, which is how the tests get files
// with missing tags.
struct Tags {
    QStringList artists;
    QString title;
    QString album;
    QString genre;
    QString comment;
    QString year;
    QString track;
    QStringList composers;
};

// The encoding is named because TagLib takes a std::string as Latin-1 by default, which would
// garble anything beyond ASCII.
TagLib::StringList tagList(const QStringList& values)
{
    TagLib::StringList out;
    for (const QString& v : values)
        out.append(TagLib::String(v.toStdString(), TagLib::String::UTF8));
    return out;
}

TagLib::PropertyMap propertiesOf(const Tags& t)
{
    TagLib::PropertyMap p;
    const auto set = [&](const char* key, const QStringList& values) {
        // A single field such as the title arrives as a list of one string, so an unset one is a
        // list holding an empty string, not an empty list. Both forms are skipped.
        if (!values.isEmpty() && !(values.size() == 1 && values[0].isEmpty()))
            p.insert(key, tagList(values));
    };
    set("ARTIST", t.artists);
    set("TITLE", {t.title});
    set("ALBUM", {t.album});
    set("GENRE", {t.genre});
    set("COMMENT", {t.comment});
    set("DATE", {t.year});
    set("TRACKNUMBER", {t.track});
    set("COMPOSER", t.composers);
    return p;
}

// The same property names serve here and for MPEG-4; TagLib maps them to the frames or atoms of
// each format.
bool writeTaggedMp3(const QString& path, const Tags& t)
{
    return metadatatest::writeMp3(path, [&](TagLib::MPEG::File& f) { f.setProperties(propertiesOf(t)); });
}

bool writeTaggedMp4(const QString& path, const Tags& t)
{
    return metadatatest::writeMp4(path, [&](TagLib::MP4::File& f) { f.setProperties(propertiesOf(t)); });
}

struct AudioSetup {
    QStringList tags;
    bool separatorMode = false;
    QString separator;
    bool colonReplace = false;
    QString colonReplacement;
};

class AudioTransformTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.path() + u'/' + name; }

    // Gives the name the method proposes and renames nothing on disk, so one file can be used for
    // several calls. A chained name stands for the result of an earlier method, which the item
    // already carries when this one runs.
    QString rename(const AudioSetup& s, const QString& name, MetadataCache* cache = nullptr,
                   const QString& chained = QString())
    {
        RenameOptions o;
        o.selectedTab = TabAudio;
        o.id3RenamingTagsList = s.tags;
        o.isID3RenamingSeperator = s.separatorMode;
        o.id3RenamingSeperator = s.separator;
        o.isID3RenamingColonReplace = s.colonReplace;
        o.id3RenamingColonReplace = s.colonReplacement;
        // Has to come after the tag and separator fields are filled, as it works on the options
        // handed to it.
        MaskText::resetID3Mask(o);
        TransformPassState state;
        state.metadataCache = cache;
        FileSystemItem item = itemAt(path(name));
        if (!chained.isEmpty())
            item.setNewFilename(chained);
        QString error;
        const bool ok = *audioMethod().apply(item, o, state, error);
        // The prefix turns a failure into a text that matches no expected name and shows the
        // reason in the test output.
        return ok ? item.newFilename() : u"ERROR: "_qs + error;
    }

    QTemporaryDir dir;
};

} // namespace

namespace {

struct MaskCase {
    const char* what;
    QStringList tags;
    bool separatorMode;
    QString separator;
    QString file;
    QString expected;
};

class AudioMask : public AudioTransformTest, public ::testing::WithParamInterface<MaskCase> {
protected:
    void SetUp() override
    {
        // The base class checks the temporary folder before anything is written into it.
        AudioTransformTest::SetUp();
        Tags at;
        at.artists = {u"Artist"_qs};
        at.title = u"Title"_qs;
        Tags a;
        a.artists = {u"A"_qs};
        a.title = u"T"_qs;
        Tags noTitle;
        noTitle.artists = {u"Artist"_qs};
        ASSERT_TRUE(writeTaggedMp3(path(u"at.mp3"_qs), at));
        ASSERT_TRUE(writeTaggedMp3(path(u"a.mp3"_qs), a));
        ASSERT_TRUE(writeTaggedMp3(path(u"notitle.mp3"_qs), noTitle));
    }
};

} // namespace

TEST_P(AudioMask, MaskCases)
{
    const MaskCase& c = GetParam();
    AudioSetup s;
    s.tags = c.tags;
    s.separatorMode = c.separatorMode;
    s.separator = c.separator;
    EXPECT_EQ(rename(s, c.file), c.expected);
}

// With the separator "-", <Artist>, <x>, <Title> gives "A-xT": the custom text loses its brackets,
// gets a separator before it and none after it. With an empty <Year> in between, the result is
// "A-x-T", because the empty value ends that state without adding text. A value missing at the end
// leaves no separator behind, so the file without a title becomes "Artist.mp3".
INSTANTIATE_TEST_SUITE_P(
    , AudioMask,
    ::testing::ValuesIn(std::vector<MaskCase>{
        {"separator between values",
         {u"<Artist>"_qs, u"<Title>"_qs},
         true,
         u" - "_qs,
         u"at.mp3"_qs,
         u"Artist - Title.mp3"_qs},
        {"missing title", {u"<Artist>"_qs, u"<Title>"_qs}, true, u" - "_qs, u"notitle.mp3"_qs, u"Artist.mp3"_qs},
        {"no separator after a custom text",
         {u"<Artist>"_qs, u"<x>"_qs, u"<Title>"_qs},
         true,
         u"-"_qs,
         u"a.mp3"_qs,
         u"A-xT.mp3"_qs},
        {"an empty value ends the custom state",
         {u"<Artist>"_qs, u"<x>"_qs, u"<Year>"_qs, u"<Title>"_qs},
         true,
         u"-"_qs,
         u"a.mp3"_qs,
         u"A-x-T.mp3"_qs},
        {"without separator mode the mask is the recipe",
         {u"<Artist>"_qs, u"<x>"_qs, u"<Title>"_qs},
         false,
         QString(),
         u"a.mp3"_qs,
         u"A<x>T.mp3"_qs},
        {"an unbracketed entry adds only its separator",
         {u"<Artist>"_qs, u"junk"_qs, u"<Title>"_qs},
         true,
         u"-"_qs,
         u"a.mp3"_qs,
         u"A-T.mp3"_qs},
        {"a \"/\" separator becomes \":\"", {u"<Artist>"_qs, u"<Title>"_qs}, true, u"/"_qs, u"a.mp3"_qs, u"A:T.mp3"_qs},
    }),
    [](const auto& info) { return zvtest::testName(info.param.what); });

namespace {

struct PreparedCase {
    const char* tag;
    bool colonReplace;
    QString file;
    // Without the extension, which the test adds.
    QString expected;
};

class AudioPreparedValue : public AudioTransformTest, public ::testing::WithParamInterface<PreparedCase> {
protected:
    void SetUp() override
    {
        AudioTransformTest::SetUp();
        Tags full;
        // The values are picked for what preparing does to them: several artists are joined with a
        // comma, the "/" in the album becomes ":", and the comment loses all its spaces while the
        // title keeps its own.
        full.artists = {u"A"_qs, u"B"_qs};
        full.title = u"Live: Paris"_qs;
        full.album = u"Al/bum"_qs;
        full.genre = u"Rock"_qs;
        full.comment = u" nice  song "_qs;
        full.year = u"2010"_qs;
        full.track = u"7"_qs;
        full.composers = {u"C1"_qs, u"C2"_qs};
        ASSERT_TRUE(writeTaggedMp3(path(u"full.mp3"_qs), full));
        Tags nested;
        // The title's text is itself a tag. It is put in first and then replaced by the album, so
        // the name becomes "Blue".
        nested.title = u"<Album>"_qs;
        nested.album = u"Blue"_qs;
        ASSERT_TRUE(writeTaggedMp3(path(u"nested.mp3"_qs), nested));
    }
};

} // namespace

TEST_P(AudioPreparedValue, ValuesAsPrepared)
{
    const PreparedCase& c = GetParam();
    AudioSetup s;
    s.tags = {QString::fromLatin1(c.tag)};
    s.colonReplace = c.colonReplace;
    // Set in every case, but it may take effect only where colonReplace is on: "Live: Paris"
    // becomes "Live- Paris" with it and stays as it is without.
    s.colonReplacement = u"-"_qs;
    EXPECT_EQ(rename(s, c.file), c.expected + u".mp3"_qs);
}

// "<Title>" comes three times: the row's place keeps them apart.
INSTANTIATE_TEST_SUITE_P(, AudioPreparedValue,
                         ::testing::ValuesIn(std::vector<PreparedCase>{
                             {"<Artist>", false, u"full.mp3"_qs, u"A,B"_qs},
                             {"<Year>", true, u"full.mp3"_qs, u"2010"_qs},
                             {"<TrackNumber>", true, u"full.mp3"_qs, u"7"_qs},
                             {"<Comments>", false, u"full.mp3"_qs, u"nicesong"_qs},
                             {"<Genre>", false, u"full.mp3"_qs, u"Rock"_qs},
                             {"<Composer>", false, u"full.mp3"_qs, u"C1,C2"_qs},
                             {"<Title>", true, u"full.mp3"_qs, u"Live- Paris"_qs},
                             {"<Title>", false, u"full.mp3"_qs, u"Live: Paris"_qs},
                             {"<Album>", false, u"full.mp3"_qs, u"Al:bum"_qs},
                             // A later tag's text in a value is filled in too.
                             {"<Title>", false, u"nested.mp3"_qs, u"Blue"_qs},
                         }),
                         [](const auto& info) {
                             // gtest refuses two tests of the same name in a suite, so the index
                             // goes into the name along with the tag.
                             return zvtest::numberedTestName(info.index,
                                                             std::string(info.param.tag) + " in "
                                                                 + info.param.file.toStdString()
                                                                 + (info.param.colonReplace ? " colons replaced" : ""));
                         });

TEST_F(AudioTransformTest, ExtensionsAndEmptyValues)
{
    Tags t;
    t.artists = {u"Reader"_qs};
    t.title = u"Book"_qs;
    t.year = u"1999"_qs;
    t.track = u"3"_qs;
    t.composers = {u"Comp"_qs};
    // The extension is in upper case to show that it is accepted like this and comes back
    // unchanged.
    ASSERT_TRUE(writeTaggedMp4(path(u"book.M4B"_qs), t));
    ASSERT_TRUE(writeTaggedMp3(path(u"song.ogg"_qs), t)); // not an accepted extension
    ASSERT_TRUE(metadatatest::writeMp3(path(u"untagged.mp3"_qs)));
    // Starts with the letters of an ID3 tag but holds no valid one, so the reader has to cope with
    // a false start.
    ASSERT_TRUE(metadatatest::writeBytes(path(u"broken.mp3"_qs), "ID3 not really"));

    AudioSetup s;
    s.tags = {u"<Artist>"_qs, u"<Title>"_qs, u"<Year>"_qs, u"<TrackNumber>"_qs, u"<Composer>"_qs};
    s.separatorMode = true;
    s.separator = u"_"_qs;
    EXPECT_EQ(rename(s, u"book.M4B"_qs), u"Reader_Book_1999_3_Comp.M4B"_qs);
    // The content is a tagged MPEG file like the others; the extension alone keeps its tags from
    // being used.
    EXPECT_EQ(rename(s, u"song.ogg"_qs), u"song.ogg"_qs);
    // When none of the tags has a value, the old name stays. Five empty values must not leave a
    // name made of separators or a bare ".mp3".
    EXPECT_EQ(rename(s, u"untagged.mp3"_qs), u"untagged.mp3"_qs);
    EXPECT_EQ(rename(s, u"broken.mp3"_qs), u"broken.mp3"_qs);
    // The name that stays is the one from the method before, not the one on disk.
    EXPECT_EQ(rename(s, u"untagged.mp3"_qs, nullptr, u"chained.mp3"_qs), u"chained.mp3"_qs);

    AudioSetup custom;
    custom.tags = {u"<Artist>"_qs, u"<x>"_qs};
    // Custom text is enough to make a name even if every tag is empty. Separator mode is off here,
    // so the brackets are kept.
    EXPECT_EQ(rename(custom, u"untagged.mp3"_qs), u"<x>.mp3"_qs);
}

TEST_F(AudioTransformTest, FifoIsNeverOpened)
{
    const QString fifo = path(u"pipe.mp3"_qs);
    // Opening a FIFO to read waits for a writer, and none ever comes in this test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    AudioSetup s;
    s.tags = {u"<Artist>"_qs};
    MetadataCache cache;
    // Tried with a cache and without one, and then on the reader itself, so that each way to the
    // file is covered.
    EXPECT_EQ(rename(s, u"pipe.mp3"_qs, &cache), u"pipe.mp3"_qs);
    EXPECT_EQ(rename(s, u"pipe.mp3"_qs), u"pipe.mp3"_qs);
    EXPECT_FALSE(AudioMetadataReader::read(fifo).opened);
}

TEST_F(AudioTransformTest, ReaderOnMp4AndControlCharacters)
{
    Tags t;
    t.artists = {u"One"_qs, u"Two"_qs};
    // The _qs literal knows its length, so the NUL in the middle does not cut the text short.
    t.comment = u"a\u0001b\u0000c"_qs;
    t.genre = u"Jazz"_qs;
    ASSERT_TRUE(writeTaggedMp4(path(u"x.m4a"_qs), t));
    const AudioMetadata m = AudioMetadataReader::read(path(u"x.m4a"_qs));
    ASSERT_TRUE(m.opened);
    // The reader keeps the artists apart; the comma between them appears only when a name is
    // built.
    EXPECT_EQ(m.artists, QStringList({u"One"_qs, u"Two"_qs}));
    EXPECT_EQ(m.genre, u"Jazz"_qs);
    EXPECT_FALSE(m.comment.contains(QChar(0)));
    EXPECT_FALSE(m.comment.contains(QChar(1)));
    // With the control character gone, "a" and "b" stand side by side. Whether the "c" behind the
    // NUL survives is left open.
    EXPECT_TRUE(m.comment.startsWith(u"ab"_qs));
}
