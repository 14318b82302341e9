/*
 * Checks that images are recognised by their first bytes and that their metadata reaches the right
 * items of a list. A table of headers goes through both ImageHeader::isImage and Exiv2's own type
 * probe, which must agree on each row of four bytes or more. Natural sort keys are compared pair
 * by pair with Constants::compareFiles. The ImagePass tests write photos to a temporary folder,
 * run RenameSession::addFiles over it and inspect the items, their order and, through inotify,
 * which files were opened. The last test replaces a file in the middle of a read, through a
 * process-wide hook that its fixture clears again.
 */
#include "engine/Constants.h"
#include "engine/RenameSession.h"
#include "engine/collect/ImageHeader.h"
#include "engine/collect/ImageProperties.h"
#include "engine/collect/NaturalSortKey.h"
#include "platform/SafeRename.h"

#include "TestNames.h"
#include "common/Watchdog.h"
#include "test_apply_tree.h"
#include "test_metadata_fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

using namespace applytest;

namespace {

// Takes the size explicitly because many headers contain NUL bytes: measured as a C string,
// "II*\0\x08" would end after three bytes.
QByteArray bytes(const char* data, size_t size)
{
    return QByteArray(data, qsizetype(size));
}
// Needs a string literal, not a pointer: sizeof counts the literal's bytes, embedded NULs
// included, and the 1 taken off is the terminating NUL.
#define ZV_BYTES(text) bytes(text, sizeof(text) - 1)

struct HeaderRow {
    const char* name;
    QByteArray header;
    // The answer expected from isImage and, for headers of four bytes or more, from Exiv2 too.
    bool image;
};

// The start of a file of each format Exiv2 reads, and things that are none.
std::vector<HeaderRow> headerRows()
{
    const QByteArray jpeg = metadatatest::tinyJpeg();
    // Some literals are split in two because a hex escape takes every hex digit that follows:
    // "\x01Exiv2" in one piece would read the E as part of the escape.
    return {
        {"jpeg", jpeg.left(ImageHeader::kLength), true},
        {"jpeg start only", jpeg.left(2), true},
        {"exv",
         ZV_BYTES("\xff\x01"
                  "Exiv2\xff\xe1"),
         true},
        {"tiff little endian", ZV_BYTES("II*\0\x08\0\0\0\0\0"), true},
        {"tiff big endian", ZV_BYTES("MM\0*\0\0\0\x08\0\0"), true},
        {"cr2", ZV_BYTES("II*\0\x10\0\0\0CR\x02\0\0\0\0\0"), true},
        {"orf", ZV_BYTES("IIRO\x08\0\0\0\0\0"), true},
        {"rw2", ZV_BYTES("IIU\0\x18\0\0\0\0\0"), true},
        {"crw", ZV_BYTES("II\x1a\0\0\0HEAPCCDR\0\0"), true},
        {"mrw", ZV_BYTES("\0MRM\0\0\0\0"), true},
        {"raf", ZV_BYTES("FUJIFILMCCD-RAW 0201FF383501"), true},
        {"png", ZV_BYTES("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR"), true},
        {"webp", ZV_BYTES("RIFF\x24\0\0\0WEBPVP8 "), true},
        {"gif87a", ZV_BYTES("GIF87a\x01\0\x01\0"), true},
        {"gif89a", ZV_BYTES("GIF89a\x01\0\x01\0"), true},
        {"bmp", ZV_BYTES("BM\x46\0\0\0\0\0\0\0"), true},
        {"psd", ZV_BYTES("8BPS\0\x01\0\0\0\0\0\0"), true},
        {"jp2",
         ZV_BYTES("\0\0\0\x0cjP  \r\n\x87\n\0\0\0\x14"
                  "ftypjp2 "),
         true},
        {"pgf", ZV_BYTES("PGF6\x10\0\0\0"), true},
        {"eps", ZV_BYTES("%!PS-Adobe-3.0 EPSF-3.0\n"), true},
        {"dos eps", ZV_BYTES("\xc5\xd0\xd3\xc6\x20\0\0\0"), true},
        {"heic",
         ZV_BYTES("\0\0\0\x18"
                  "ftypheic\0\0\0\0mif1heic"),
         true},
        {"xmp packet", ZV_BYTES("<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"), true},
        {"empty", QByteArray(), false},
        {"one byte of a jpeg", ZV_BYTES("\xff"), false},
        {"truncated png", ZV_BYTES("\x89PNG\r"), false},
        {"truncated riff", ZV_BYTES("RIF"), false},
        {"text", ZV_BYTES("this is text, not a JPEG"), false},
#ifdef EXV_ENABLE_VIDEO
        // Exiv2 reads video containers as well, whatever the file is named.
        {"wave", ZV_BYTES("RIFF\x24\0\0\0WAVEfmt "), true},
        {"matroska", ZV_BYTES("\x1a\x45\xdf\xa3\x01\0\0\0"), true},
        {"asf", ZV_BYTES("\x30\x26\xb2\x75\x8e\x66\xcf\x11\xa6\xd9\x00\xaa\x00\x62\xce\x6c"), true},
        {"quicktime", ZV_BYTES("\0\0\0\x10moov\0\0\0\0"), true},
        {"quicktime user data first", ZV_BYTES("\0\0\0\x10udta\0\0\0\0"), false},
#endif
        {"zeros", QByteArray(ImageHeader::kLength, '\0'), false},
        {"pdf", ZV_BYTES("%PDF-1.7\n%\xe2\xe3\xcf\xd3"), false},
    };
}

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of HeaderRow.
// Without it a failure would print the raw bytes of the row.
void PrintTo(const HeaderRow& row, std::ostream* os)
{
    *os << row.name;
}

class ImageHeaderOf : public ::testing::TestWithParam<HeaderRow> { };

} // namespace

TEST_P(ImageHeaderOf, TellsTheFormatsExiv2Reads)
{
    const HeaderRow& row = GetParam();
    EXPECT_EQ(ImageHeader::isImage(row.header), row.image);
    // Exiv2 takes the same bytes for the same: a header that is let through is
    // one of its formats, and one it would read is never held back.
    ImageProperties::prepareExiv2();
    // Exiv2 stops probing at the end of a short buffer, so the header is padded.
    QByteArray padded = row.header;
    // An empty header stays empty; padded, it would be 512 zeros and no longer the case its row
    // describes.
    if (!padded.isEmpty())
        padded.append(QByteArray(512, '\0'));
    // Stays none when getType throws, so an exception counts as "not a format Exiv2 knows" and
    // does not end the test.
    int type = Exiv2::ImageType::none;
    try {
        type = Exiv2::ImageFactory::getType(reinterpret_cast<const Exiv2::byte*>(padded.constData()),
                                            long(padded.size()));
    } catch (const std::exception&) {
    }
    if (row.header.size() >= 4) { // shorter, Exiv2 would read the padding as part of it
        // The truncated PNG has five bytes and so is compared. Its padding puts a 0 where the
        // signature has \n, and Exiv2 must refuse it as isImage does.
        EXPECT_EQ(type != Exiv2::ImageType::none, row.image);
    }
}

// gtest accepts only letters, digits and underscores in a parameter's name, and the row names
// contain spaces, so they go through testName.
INSTANTIATE_TEST_SUITE_P(, ImageHeaderOf, ::testing::ValuesIn(headerRows()),
                         [](const auto& info) { return zvtest::testName(info.param.name); });

TEST(ImageHeader, ATgaNameNeedsNoSignatureButSomeBytes)
{
    // TGA files have no signature at their start, so the second argument lets the name vouch for
    // the content. The same 18 zero bytes are refused without it, and a single byte is too short
    // even with it.
    EXPECT_TRUE(ImageHeader::isImage(QByteArray(18, '\0'), true));
    EXPECT_FALSE(ImageHeader::isImage(QByteArray(1, '\0'), true));
    EXPECT_FALSE(ImageHeader::isImage(QByteArray(18, '\0'), false));
}

// The flat keys sort as compareFiles does, the exact name breaking ties.
TEST(NaturalSortKey, OrdersAsCompareFiles)
{
    // The list mixes leading zeros, case, punctuation, accents, a character outside the BMP and
    // empty or all-digit names. The two runs of 60 digits differ in their last digit alone and fit
    // no built-in integer, so a key that went through a number would fail to tell them apart.
    QStringList names = {
        "a9",
        "a10",
        "a010",
        "a0010",
        "A10",
        "a1b",
        "a1",
        "a01b",
        "x1y2",
        "x01y2",
        "x1y02",
        "",
        "0",
        "00",
        "1a",
        "a!",
        "a0",
        "a00",
        "a.b",
        "a 1",
        "file",
        "File2",
        "file10",
        "IMG_0002.jpg",
        "img_0009.jpg",
        "IMG_0010.jpg",
        QString::fromUtf8("\xc3\xa4"
                          "1"),
        QString::fromUtf8("\xc3\x84"
                          "2"),
        QString::fromUtf8("\xc3\x9f"),
        "ss",
        QString::fromUtf8("caf\xc3\xa9 10"),
        QString::fromUtf8("caf\xc3\xa9 9"),
        QString::fromUtf8("\xf0\x9f\x98\x80"
                          "1"),
        QString(60, u'9'),
        QString(59, u'9') + u'8',
        QStringLiteral("\x01") + u'a',
        "a\x7f",
        "~",
        "9~",
    };
    // and random names from a small alphabet, where digit runs and case meet often
    std::mt19937 random(7);
    // The fixed seed gives the same names in each run. Taking the remainder of the generator's
    // output, not a standard distribution, keeps them the same with every standard library too.
    const QString alphabet = QStringLiteral("a0 1Z9.b");
    for (int i = 0; i < 300; ++i) {
        QString n;
        // Lengths run from 0 to 6, so empty and repeated names can occur; equal names must then
        // compare as 0.
        for (int k = int(random() % 7); k > 0; --k)
            n.append(alphabet.at(qsizetype(random() % alphabet.size())));
        names.append(n);
    }
    // keys[i] belongs to names[i]; the comparison below relies on the shared index.
    std::vector<std::string> keys;
    for (const QString& n : names) {
        std::string k;
        NaturalSortKey::append(k, n);
        keys.push_back(k);
        // Pure ASCII names have a second way to a key, which must give the same bytes, or names
        // keyed by different routes would sort wrongly among each other. The empty name passes
        // this test as well.
        if (std::all_of(n.cbegin(), n.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
            std::string ascii;
            NaturalSortKey::appendAscii(ascii, n.toStdString());
            EXPECT_EQ(ascii, k) << n.toStdString();
        }
    }
    // Both comparisons promise no more than a sign, so a result of 5 and one of 1 have to count as
    // the same.
    const auto sign = [](int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; };
    // Runs over every ordered pair, so each pair is compared both ways round and each name with
    // itself. std::string::compare takes bytes as unsigned, which puts the UTF-8 bytes from 0x80
    // up after ASCII.
    for (qsizetype a = 0; a < names.size(); ++a) {
        for (qsizetype b = 0; b < names.size(); ++b) {
            const int expected = sign(Constants::compareFiles(names[a], names[b]));
            const int got = sign(keys[size_t(a)].compare(keys[size_t(b)]));
            if (expected != got)
                ADD_FAILURE() << names[a].toStdString() << " vs " << names[b].toStdString() << ": compareFiles "
                              << expected << ", key " << got;
        }
    }
}

namespace {

// Which names in a folder were opened while it was watched.
class OpenWatch {
public:
    // IN_NONBLOCK is what lets opens() end: once the queue is empty a read fails at once and does
    // not wait for the next event. The watch covers the folder and its direct entries, not what
    // lies in subfolders.
    explicit OpenWatch(const QString& folder) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_fd >= 0)
            m_watch = ::inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN | IN_CLOSE_NOWRITE);
    }
    ~OpenWatch()
    {
        // Closing the inotify descriptor removes its watch as well.
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool valid() const { return m_fd >= 0 && m_watch >= 0; }
    // Drains the queue and counts the opens by file name, so a second call reports only what
    // happened since the first. Events without a name concern the folder itself and are passed
    // over.
    std::map<std::string, int> opens()
    {
        std::map<std::string, int> out;
        // The buffer is read through inotify_event pointers below, so it needs that type's
        // alignment, which a plain char array does not promise.
        alignas(inotify_event) char buf[8192];
        for (;;) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n <= 0)
                break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                // Closes are watched only so that two opens in a row are not merged into one event.
                if (e->len > 0 && (e->mask & IN_OPEN))
                    ++out[e->name];
                // Records vary in length: len counts the name with its padding NULs, so a record
                // with a len of 16 is followed by the next one 32 bytes after its start.
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return out;
    }

private:
    int m_fd;
    // Stays -1 when there is no inotify instance to add the watch to, so valid() is false in that
    // case too.
    int m_watch = -1;
};

RenameOptions filesMode()
{
    RenameOptions o;
    o.isFiles = true;
    o.isIncludeSubFolders = true;
    o.selectedTab = TabSequence;
    return o;
}

} // namespace

class ImagePass : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString root;
    void SetUp() override { root = dir.path(); }
    QString p(const QString& rel) const { return root + u'/' + rel; }
    // A failed ASSERT here marks the test as failed but returns from this helper only; the test
    // body goes on.
    void photo(const QString& rel, const std::string& make)
    {
        ASSERT_TRUE(metadatatest::writeJpeg(p(rel), [&](Exiv2::Image& im) {
            im.exifData()["Exif.Image.Make"] = make;
            // The date is what makes pictureTaken valid in the tests that look at it.
            im.exifData()["Exif.Photo.DateTimeOriginal"] = "2010:05:17 13:45:10";
        }));
    }
};

TEST_F(ImagePass, OnlyFilesThatStartLikeAnImageGoToExiv2AndNoneTooShortIsOpened)
{
    photo(u"real.jpg"_qs, "Canon");
    ASSERT_TRUE(metadatatest::writeBytes(p(u"text.jpg"_qs), "this is text, not a JPEG"));
    ASSERT_TRUE(metadatatest::writeBytes(p(u"empty.jpg"_qs), ""));
    ASSERT_TRUE(metadatatest::writeBytes(p(u"one.png"_qs), "\x89"));
    ASSERT_TRUE(metadatatest::writeBytes(p(u"start.jpg"_qs), metadatatest::tinyJpeg().left(2)));
    // Opening a FIFO for reading waits until a writer comes, so a collector that tried it would
    // hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(p(u"pipe.jpg"_qs)).constData(), 0644), 0);
    ASSERT_TRUE(metadatatest::writeBytes(p(u"notes.txt"_qs), "x"));
    // A link is read through, as a file handed in is.
    ASSERT_EQ(::symlink("real.jpg", QFile::encodeName(p(u"linked.jpg"_qs)).constData()), 0);

    // The watch starts after the files are written; their own creation would otherwise be counted
    // as opens.
    OpenWatch watch(root);
    ASSERT_TRUE(watch.valid());
    RenameSession s;
    ASSERT_TRUE(s.addFiles({root}, filesMode()));
    // Taken before the items are inspected, so that only the collecting is counted.
    std::map<std::string, int> opens = watch.opens();
    opens.erase(""); // the folder itself

    // Everything in the folder is listed, the FIFO, the link and the empty file included. What
    // differs is whether it is opened.
    ASSERT_EQ(s.files.size(), 8);
    // Four files are to be left alone: one is no regular file, two are too short for any
    // signature, and one has no image name.
    EXPECT_EQ(opens.count("pipe.jpg"), 0u);
    EXPECT_EQ(opens.count("empty.jpg"), 0u);
    EXPECT_EQ(opens.count("one.png"), 0u);
    EXPECT_EQ(opens.count("notes.txt"), 0u);
    EXPECT_EQ(opens["text.jpg"], 1) << "its header is read, and Exiv2 never opens it";
    EXPECT_GT(opens["real.jpg"], 1) << "its header is read, then Exiv2 reads it";
    // Two bytes are enough to pass as the start of a JPEG, so Exiv2 gets this file too, finds
    // nothing in it, and the item keeps empty properties.
    EXPECT_GT(opens["start.jpg"], 1);
    for (const FileSystemItemPtr& item : s.files) {
        SCOPED_TRACE(item->fullPath().toStdString());
        const bool real
            = item->filenameWithExtension() == u"real.jpg"_qs || item->filenameWithExtension() == u"linked.jpg"_qs;
        EXPECT_EQ(item->make(), real ? u"Canon"_qs : QString());
        EXPECT_EQ(item->dimensions(), real ? u"1 x 1"_qs : QString());
        EXPECT_EQ(item->pictureTaken().isValid(), real);
    }
}

// Items are filled in place by the pool: each keeps its own photo's data, in
// list order, with the identity lstat gives.
TEST_F(ImagePass, RealPhotosKeepTheirPropertiesAndTheListItsOrder)
{
    build(root, {"sub/", "sub/deeper/"});
    for (int i = 1; i <= 40; ++i) {
        // Deals the files out by remainder: 1, 4, 7 to the root, 2, 5, 8 to "sub/deeper/" and 3,
        // 6, 9 to "sub/". The folders get 14, 13 and 13 photos, with as many notes.
        const QString folder = i % 3 == 0 ? u"sub/"_qs : i % 3 == 1 ? QString() : u"sub/deeper/"_qs;
        const QString name = QStringLiteral("IMG_%1.jpg").arg(i);
        // Each photo has a maker of its own, so data that ended up in another photo's item would
        // show.
        photo(folder + name, "Maker " + std::to_string(i));
        ASSERT_TRUE(metadatatest::writeBytes(p(folder + QStringLiteral("note_%1.txt").arg(i)), "x"));
    }
    RenameSession s;
    ASSERT_TRUE(s.addFiles({root}, filesMode()));
    ASSERT_EQ(s.files.size(), 80);

    // Each folder in natural order, a folder's contents where it stands:
    // "IMG_" before "note_" before "sub", and in "sub" its folder "deeper" first.
    QStringList expectedOrder;
    // Steps by 3 from the first number a folder received, which mirrors the dealing above.
    // Counting upwards gives the natural order, with IMG_4 before IMG_10 where plain text order
    // would have it the other way.
    const auto folderOf = [&](const QString& folder, int first) {
        for (const char* stem : {"IMG_%1.jpg", "note_%1.txt"}) {
            for (int i = first; i <= 40; i += 3)
                expectedOrder.append(p(folder + QString::fromLatin1(stem).arg(i)));
        }
    };
    folderOf(QString(), 1);
    folderOf(u"sub/deeper/"_qs, 2);
    folderOf(u"sub/"_qs, 3);
    QStringList order;
    for (const FileSystemItemPtr& item : s.files)
        order.append(item->fullPath());
    EXPECT_EQ(order, expectedOrder);

    for (const FileSystemItemPtr& item : s.files) {
        SCOPED_TRACE(item->fullPath().toStdString());
        const QString name = item->filenameWithExtension();
        // "IMG_12.jpg" gives "12.jpg" after the underscore and then "12" before the dot.
        const QString number = name.section(u'_', 1).section(u'.', 0, 0);
        EXPECT_EQ(item->make(), name.startsWith(u"IMG_"_qs) ? u"Maker "_qs + number : QString());
        EXPECT_EQ(item->identity(), SafeRename::identityOf(item->fullPath()));
        EXPECT_EQ(item->itemType(), 0);
    }
}

TEST_F(ImagePass, ACancelKeepsOnlyCompleteItems)
{
    for (int i = 1; i <= 30; ++i)
        photo(QStringLiteral("IMG_%1.jpg").arg(i), "Canon");
    // Cancels at the first photo, at two in between and at the last one.
    for (const int stopAt : {1, 5, 17, 30}) {
        SCOPED_TRACE(stopAt);
        RenameSession s;
        WatchingSink sink;
        // Raises the flag from inside the run, when the sink is told of the chosen path.
        sink.onPath = [&](const QString& path) {
            if (path == p(QStringLiteral("IMG_%1.jpg").arg(stopAt)))
                s.isCancelProcess = true;
        };
        s.addFiles({root}, filesMode(), sink);
        // Only an upper bound: how many photos are complete at the moment of the cancel is left
        // open, and none at all is allowed.
        EXPECT_LE(s.files.size(), stopAt);
        for (qsizetype i = 0; i < s.files.size(); ++i) {
            // Index i must hold photo i + 1, so what is kept is the start of the list without
            // gaps. An item still waiting for its metadata would fail the check of its maker.
            EXPECT_EQ(s.files[i]->fullPath(), p(QStringLiteral("IMG_%1.jpg").arg(i + 1)));
            EXPECT_EQ(s.files[i]->make(), u"Canon"_qs);
        }
        // The counter and the path index must shrink along with the list when items are dropped.
        EXPECT_EQ(s.searchFilesCount, s.files.size());
        EXPECT_EQ(s.filesDic.size(), s.files.size());
    }
}

namespace {

struct SwappedImageCase {
    const char* name;
    bool link; // a link to a FIFO takes the image's place, else a FIFO
    bool noFollow; // the path is known to be no link
};

class ImageSwappedAfterItsHeader : public ::testing::TestWithParam<SwappedImageCase> {
protected:
    QTemporaryDir dir;
    QString p(const char* rel) const { return dir.path() + u'/' + QLatin1String(rel); }
    // The hook outlives the test body, whose locals it refers to, and would run in later tests as
    // well.
    ~ImageSwappedAfterItsHeader() override { ImageProperties::setFaults({}); }
};

} // namespace

// The metadata is read from the file whose header was read: another object
// put at its path in between (a FIFO, which would block the reader for ever)
// is never opened.
TEST_P(ImageSwappedAfterItsHeader, TheMetadataComesFromTheFileWhoseHeaderWasRead)
{
    const SwappedImageCase& c = GetParam();
    ASSERT_TRUE(
        metadatatest::writeJpeg(p("a.jpg"), [](Exiv2::Image& im) { im.exifData()["Exif.Image.Make"] = "Canon"; }));
    // Made in each case, though only the rows with a link point to it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(p("pipe")).constData(), 0644), 0);
    ImageProperties::Faults f;
    f.afterHeader = [&](const QString& path) {
        // Unlinking removes the name, not the file: a reader that still has it open can read on,
        // which is how "Canon" can be found after the swap.
        ASSERT_EQ(::unlink(QFile::encodeName(path).constData()), 0);
        if (c.link)
            ASSERT_EQ(::symlink("pipe", QFile::encodeName(path).constData()), 0);
        else
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    };
    ImageProperties::setFaults(f);
    ImageProperties read;
    // Both paths are given because after the swap "a.jpg" is, or leads to, a FIFO, on which a
    // wrong open would block.
    zvtest::withoutBlocking({p("a.jpg"), p("pipe")}, [&] { read = ImageProperties::read(p("a.jpg"), c.noFollow); });
    EXPECT_TRUE(read.opened);
    EXPECT_EQ(read.make.toStdString(), "Canon");
}

INSTANTIATE_TEST_SUITE_P(, ImageSwappedAfterItsHeader,
                         ::testing::ValuesIn(std::vector<SwappedImageCase>{
                             {"a FIFO", false, false},
                             {"a FIFO where no link is expected", false, true},
                             {"a link to a FIFO", true, false},
                             {"a link to a FIFO where no link is expected", true, true},
                         }),
                         zvtest::RowName());
