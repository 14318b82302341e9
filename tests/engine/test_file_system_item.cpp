/*
 * Checks FileSystemItem and the ImageProperties reader against small trees of files, folders and
 * links built on disk, and against items filled by their setters. Disk tests create their entries
 * below a temporary root first and then call initWithPath, so the item meets the finished state.
 * Photo tests go one step further: makeJpeg builds the bytes, writeExif adds metadata to the
 * written file, and the item must then report size, date, maker and model. Setter tests need no
 * disk, since names, status texts and display fields are worked out from the stored values. Tables
 * of rows drive the parameterised tests.
 */
#include "engine/FileSystemItem.h"

#include "TestNames.h"
#include "common/TestEnv.h"
#include "engine/collect/ImageProperties.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <utility>
#include <vector>

namespace {

// A valid baseline grey JPEG of any size with the smallest possible content: one
// Huffman code per table, so every 8x8 block is two zero bits (a flat grey image).
QByteArray makeJpeg(int width, int height)
{
    // The pieces are appended in the order a decoder needs them: the tables and the frame header
    // stand before the scan that uses them. Moving a segment behind the scan would leave the data
    // undecodable.
    QByteArray j;
    // Writes the high byte first, as JPEG demands for its 16-bit numbers. A segment length counts
    // its own two bytes but not the marker before it.
    auto u16 = [&j](int v) {
        j.append(char((v >> 8) & 0xff));
        j.append(char(v & 0xff));
    };
    j.append("\xff\xd8", 2); // SOI
    // Length 67 is 2 length bytes, 1 table byte and the 64 divisors appended next.
    j.append("\xff\xdb", 2), u16(67), j.append('\0'); // DQT, table 0
    j.append(QByteArray(64, '\x01'));
    // Length 11 is 2 for itself, 1 for the precision, 4 for the size, 1 for the component count
    // and 3 for the one component. A second component would add 3.
    j.append("\xff\xc0", 2), u16(11), j.append('\x08'); // SOF0, 8 bits
    // The frame header holds the height before the width; swapping them would turn 3008 x 2000
    // into 2000 x 3008.
    u16(height), u16(width);
    // The explicit count matters: the literal ends in a zero byte, which an append that stops at
    // the terminator would drop.
    j.append("\x01\x01\x11\x00", 4); // one component, 1x1, table 0
    // The high half of the byte picks the table class and the low half its number, so 0x00 is DC
    // table 0 and 0x10 is AC table 0. Length 20 is 2 + 1 + 16 code counts + 1 symbol.
    for (char tableClass : {'\x00', '\x10'}) { // DHT: DC 0 and AC 0, one code each
        j.append("\xff\xc4", 2), u16(20), j.append(tableClass);
        // The sixteen counts say one code of length 1 and none longer; the last byte is the symbol
        // it stands for. Symbol 0 means "no change" in the DC table and "end of block" in the AC
        // table, so a block is the bit 0 twice.
        j.append('\x01'), j.append(QByteArray(15, '\0')), j.append('\0');
    }
    j.append("\xff\xda", 2), u16(8); // SOS
    j.append("\x01\x01\x00\x00\x3f\x00", 6);
    // Partly filled blocks at the right and bottom edges count in full, hence the rounding up. For
    // 3008 x 2000 this is 376 * 250 = 94000 blocks, or 188000 bits and 23500 scan bytes. The
    // qint64 cast comes before the product, so a large size does not overflow int.
    const qint64 blocks = qint64((width + 7) / 8) * ((height + 7) / 8);
    const qint64 bits = blocks * 2;
    QByteArray scan((bits + 7) / 8, '\0');
    // The data bits sit at the top of the last byte and the rest must be ones. An 8 x 8 image has
    // 2 bits, so its single byte is 0xff >> 2 = 0x3f. With a multiple of 8 bits there is nothing
    // to pad.
    if (bits % 8)
        scan[scan.size() - 1] = char(0xff >> (bits % 8)); // pad with one bits
    j.append(scan);
    j.append("\xff\xd9", 2); // EOI
    return j;
}

// Writes the EXIF entries into an image file with Exiv2.
void writeExif(const QString& path, const std::map<std::string, std::string>& ascii,
               const std::map<std::string, uint32_t>& numbers = {})
{
    // The file must already be on disk and be an image that Exiv2 knows; otherwise open throws and
    // the test fails.
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    // This is a reference into the image, so the assignments below change what writeMetadata
    // stores. A copy would leave the file as it was.
    Exiv2::ExifData& exif = image->exifData();
    // Indexing adds a key that is not there yet and replaces the value of one that is.
    for (const auto& [key, value] : ascii)
        exif[key] = value;
    for (const auto& [key, value] : numbers)
        exif[key] = value;
    image->writeMetadata();
}

// Gives each test its own empty directory and helpers that take paths relative to it. An ASSERT
// inside a helper leaves just that helper: the failure is recorded, but the calling test runs on.
class FileSystemItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The canonical form has symbolic links in the temporary path resolved, so the links a
        // test meets are the ones it made itself.
        m_root = QDir(m_dir.path()).canonicalPath();
    }
    QString path(const QString& rel) const { return m_root + u'/' + rel; }
    void file(const QString& rel, const QByteArray& content = "x")
    {
        ASSERT_TRUE(zvtest::writeFile(path(rel), content));
    }
    void folder(const QString& rel) { ASSERT_TRUE(QDir().mkpath(path(rel))); }
    // The target is stored as given and need not exist, which is how a dangling link is made.
    // Callers pass an absolute target, while the link's own name is relative to the root.
    void link(const QString& target, const QString& rel) { ASSERT_TRUE(QFile::link(target, path(rel))); }

    // Deletes the directory with all its content when the fixture is destroyed at the end of the
    // test.
    QTemporaryDir m_dir;
    QString m_root;
};

} // namespace

namespace {

// One path below the root and what its item must report. The flags are not exclusive: a link to a
// folder is both folder and alias. A link to a file is neither file nor folder, and its item says
// the path does not exist even when the target is there.
struct KindCase {
    QString rel;
    int type;
    bool isFile, isFolder, isAlias, exists;
};

// Adds the row to the shared fixture by a second base, because the plain TEST_F tests use that
// fixture without a parameter.
class FileSystemItemKinds : public FileSystemItemTest, public ::testing::WithParamInterface<KindCase> { };

} // namespace

// Builds the whole tree anew for each row and then looks at one path in it. No entry here is an
// image, so the photo fields must keep their defaults.
TEST_P(FileSystemItemKinds, KindsOfPaths)
{
    file(u"plain.txt"_qs);
    folder(u"dir/sub"_qs);
    file(u"dir/inner.txt"_qs);
    link(path(u"dir"_qs), u"dirlink"_qs);
    link(path(u"plain.txt"_qs), u"filelink"_qs);
    link(path(u"nothing"_qs), u"dangling"_qs);

    const KindCase& c = GetParam();
    const FileSystemItemPtr item = FileSystemItem::initWithPath(path(c.rel));
    // Stops here on a null item, since the lines below dereference it.
    ASSERT_TRUE(item);
    // The path comes back as it was passed in, so the row with a trailing slash keeps its slash.
    EXPECT_EQ(item->fullPath(), path(c.rel));
    EXPECT_EQ(item->itemType(), c.type);
    EXPECT_EQ(item->isFile(), c.isFile);
    EXPECT_EQ(item->isFolder(), c.isFolder);
    EXPECT_EQ(item->isAlias(), c.isAlias);
    EXPECT_EQ(item->isPathExists(), c.exists);
    EXPECT_FALSE(item->isPackageAtpath());
    EXPECT_FALSE(item->isHidden());
    EXPECT_EQ(item->newFilename(), u""_qs);
    EXPECT_EQ(item->dimensions(), u""_qs);
    EXPECT_EQ(item->dimensionValue(), 0);
    EXPECT_FALSE(item->pictureTaken().isValid());
}

// "dirlink" and "dirlink/" clean to one name: the row's place keeps them apart.
INSTANTIATE_TEST_SUITE_P(, FileSystemItemKinds,
                         ::testing::ValuesIn(std::vector<KindCase>{
                             {u"plain.txt"_qs, 0, true, false, false, true},
                             {u"dir"_qs, 1, false, true, false, true},
                             {u"dirlink"_qs, 1, false, true, true, true}, // a link to a folder: a folder and an alias
                             {u"dirlink/"_qs, 1, false, true, true, true}, // the trailing slash does not hide the link
                             {u"filelink"_qs, 2, false, false, true, false}, // a link to a file: an alias
                             {u"dangling"_qs, 2, false, false, true, false},
                             // Below a linked folder only the last component counts: these are no aliases.
                             {u"dirlink/inner.txt"_qs, 0, true, false, false, true},
                             {u"dirlink/sub"_qs, 1, false, true, false, true},
                             // A path that names nothing has no link at its end: a plain file item that is not there.
                             {u"missing.txt"_qs, 0, true, false, false, false},
                         }),
                         [](const auto& info) {
                             // GoogleTest wants test names that are unique within the suite and
                             // free of dots and slashes, so the path cannot serve as it stands.
                             return zvtest::numberedTestName(info.index, info.param.rel.toStdString());
                         });

// initWithPath gives null for an empty path and for a last component that starts with a dot, even
// though both dotted entries exist on disk. setFullPath has no such filter: the name tests give it
// "/a/.profile".
TEST_F(FileSystemItemTest, NoItemForEmptyOrDotPaths)
{
    file(u".DS_Store"_qs);
    folder(u".hidden/child"_qs);
    EXPECT_FALSE(FileSystemItem::initWithPath(QString()));
    EXPECT_FALSE(FileSystemItem::initWithPath(u""_qs));
    EXPECT_FALSE(FileSystemItem::initWithPath(path(u".DS_Store"_qs)));
    EXPECT_FALSE(FileSystemItem::initWithPath(path(u".hidden"_qs)));
    EXPECT_TRUE(FileSystemItem::initWithPath(path(u".hidden/child"_qs))); // only the last component
}

// The item keeps the kind it had when it was made, and isPathExists asks the disk for an entry of
// that kind. An entry of the same name is not enough.
TEST_F(FileSystemItemTest, IsPathExistsOfAFolderItemWantsAFolder)
{
    folder(u"d"_qs);
    const FileSystemItemPtr item = FileSystemItem::initWithPath(path(u"d"_qs));
    ASSERT_TRUE(item);
    // The folder has to be gone before the file can be written under the same name.
    ASSERT_TRUE(QDir(path(u"d"_qs)).removeRecursively());
    file(u"d"_qs); // a file took the folder's place
    EXPECT_FALSE(item->isPathExists());
}

// A default-constructed item is usable without a path: it counts as a file with empty texts, size
// value 0 and no date. This differs from initWithPath, which gives no item for an empty path.
TEST(FileSystemItem, EmptyItem)
{
    const FileSystemItem item;
    EXPECT_EQ(item.fullPath(), u""_qs);
    EXPECT_EQ(item.newFilename(), u""_qs);
    EXPECT_EQ(item.kind(), ItemKind::File);
    EXPECT_FALSE(item.isFolder() || item.isAlias());
    EXPECT_FALSE(item.isHidden() || item.isPackageAtpath());
    EXPECT_EQ(item.itemType(), 0);
    EXPECT_EQ(item.dimensionValue(), 0);
    EXPECT_FALSE(item.pictureTaken().isValid());
    EXPECT_EQ(item.errorMessage(), u""_qs);
}

namespace {

// A path and the parts it must split into. The split is at the last dot, so "archive.tar.gz" gives
// "archive.tar" and "gz"; a dot at the very start or end of the name does not split it.
struct NamePartsCase {
    QString path;
    QString filename, withExtension, location, extension;
};

class FileSystemItemNameParts : public ::testing::TestWithParam<NamePartsCase> { };

} // namespace

// Reads every part twice, by getter and by key, so that the two ways cannot drift apart. The paths
// need not exist, because setFullPath is enough for the name parts.
TEST_P(FileSystemItemNameParts, NameParts)
{
    const NamePartsCase& c = GetParam();
    FileSystemItem item;
    item.setFullPath(c.path);
    EXPECT_EQ(item.filename(), c.filename);
    EXPECT_EQ(item.filenameWithExtension(), c.withExtension);
    EXPECT_EQ(item.fileLocation(), c.location);
    EXPECT_EQ(item.fileExtension(), c.extension);
    // The full path stays untouched even where the parts drop something: "/a/dir/" keeps its slash
    // here while its filename is "dir".
    EXPECT_EQ(item.fileWithPath(), c.path);
    EXPECT_EQ(item.objectForKey(u"filename"_qs).toString(), c.filename);
    EXPECT_EQ(item.objectForKey(u"filenameWithExtension"_qs).toString(), c.withExtension);
    EXPECT_EQ(item.objectForKey(u"fileLocation"_qs).toString(), c.location);
    EXPECT_EQ(item.objectForKey(u"fileExtension"_qs).toString(), c.extension);
    EXPECT_EQ(item.objectForKey(u"fileWithPath"_qs).toString(), c.path);
    // Joining the parts must give the name back. "x..y" splits into "x." and "y" and joins to
    // "x..y"; "name." has no extension, so no second dot is added.
    const QString joined = c.extension.isEmpty() ? c.filename : c.filename + u'.' + c.extension;
    EXPECT_EQ(joined, c.withExtension);
}

INSTANTIATE_TEST_SUITE_P(, FileSystemItemNameParts,
                         ::testing::ValuesIn(std::vector<NamePartsCase>{
                             {u"/a/b/photo.jpg"_qs, u"photo"_qs, u"photo.jpg"_qs, u"/a/b"_qs, u"jpg"_qs},
                             {u"/a/b/archive.tar.gz"_qs, u"archive.tar"_qs, u"archive.tar.gz"_qs, u"/a/b"_qs, u"gz"_qs},
                             {u"/a/b/noext"_qs, u"noext"_qs, u"noext"_qs, u"/a/b"_qs, u""_qs},
                             {u"/a/.profile"_qs, u".profile"_qs, u".profile"_qs, u"/a"_qs, u""_qs},
                             {u"/a/.config.json"_qs, u".config"_qs, u".config.json"_qs, u"/a"_qs, u"json"_qs},
                             // A trailing dot gives no extension, and the name keeps its dot, so that base
                             // and extension always join back into the same name.
                             {u"/a/name."_qs, u"name."_qs, u"name."_qs, u"/a"_qs, u""_qs},
                             {u"/a/x..y"_qs, u"x."_qs, u"x..y"_qs, u"/a"_qs, u"y"_qs},
                             {u"/top.txt"_qs, u"top"_qs, u"top.txt"_qs, u"/"_qs, u"txt"_qs},
                             {u"/a/dir/"_qs, u"dir"_qs, u"dir"_qs, u"/a"_qs, u""_qs},
                             {u"/a/b:c.txt"_qs, u"b:c"_qs, u"b:c.txt"_qs, u"/a"_qs, u"txt"_qs},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.path); });

namespace {

// Two expectations for the type text, because they differ for a link to a file: the key gives an
// invalid QVariant, the getter an empty string. A link to a folder reads as a folder in both.
struct FileTypeCase {
    const char* name;
    int type;
    ItemKind kind;
    QVariant byKey;
    QString getter;
};

class FileSystemItemFileType : public ::testing::TestWithParam<FileTypeCase> { };

} // namespace

TEST_P(FileSystemItemFileType, FileTypeByKindAndKey)
{
    const FileTypeCase& c = GetParam();
    FileSystemItem item;
    // The kind is set by hand, so no link or folder has to exist on disk.
    item.setKind(c.kind);
    EXPECT_EQ(item.itemType(), c.type);
    EXPECT_EQ(item.objectForKey(u"fileType"_qs), c.byKey);
    EXPECT_EQ(item.displayField(u"fileType"_qs), c.byKey);
    EXPECT_EQ(item.fileType(), c.getter);
}

INSTANTIATE_TEST_SUITE_P(, FileSystemItemFileType,
                         ::testing::ValuesIn(std::vector<FileTypeCase>{
                             {"file", 0, ItemKind::File, u"FILE"_qs, u"FILE"_qs},
                             {"folder", 1, ItemKind::Folder, u"FOLDER"_qs, u"FOLDER"_qs},
                             {"link to a file", 2, ItemKind::LinkToFile, QVariant(), u""_qs},
                             {"link to a folder", 1, ItemKind::LinkToFolder, u"FOLDER"_qs, u"FOLDER"_qs},
                         }),
                         zvtest::RowName());

namespace {

using StatusRow = std::pair<QString, ItemStatus>;

class FileSystemItemStatus : public ::testing::TestWithParam<StatusRow> { };

} // namespace

// The status is held beside its text: set as a status it shows its text; a
// text set as a name (or by key, as the transforms store names) is taken for
// the status it is exactly the text of.
TEST_P(FileSystemItemStatus, StatusAndItsText)
{
    const auto& [text, status] = GetParam();
    FileSystemItem item;
    item.setFullPath(u"/d/a.txt"_qs);
    item.setNewFilename(text);
    EXPECT_EQ(item.status(), status);
    // Puts a different status in place first. Without it the status left by the setter above could
    // satisfy the next check even if the keyed setter did nothing.
    item.setNewFilename(ItemStatus::NoNewName);
    item.setObjectForKey(text, u"newFilename"_qs);
    EXPECT_EQ(item.status(), status);
    // None has no text of its own, so the way from status to text is checked for the real statuses
    // only.
    if (status != ItemStatus::None) {
        FileSystemItem byStatus;
        byStatus.setNewFilename(status);
        EXPECT_EQ(byStatus.newFilename(), text);
        EXPECT_EQ(byStatus.status(), status);
    }
}

// "No Changes" and "No Changes " clean to one name: the row's place keeps them apart.
INSTANTIATE_TEST_SUITE_P(, FileSystemItemStatus,
                         ::testing::ValuesIn(std::vector<StatusRow>{
                             {u"Renaming (OK)"_qs, ItemStatus::RenamingOK},
                             {u"No Changes"_qs, ItemStatus::NoChanges},
                             {u"File Already Exists"_qs, ItemStatus::FileAlreadyExists},
                             {u"Folder Already Exists"_qs, ItemStatus::FolderAlreadyExists},
                             {u"File Not Found"_qs, ItemStatus::FileNotFound},
                             {u"Folder Not Found"_qs, ItemStatus::FolderNotFound},
                             {u"No New Name"_qs, ItemStatus::NoNewName},
                             {u"Rename Failed"_qs, ItemStatus::RenameFailed},
                             {u"renaming (ok)"_qs, ItemStatus::None}, // exact letters only
                             {u"No Changes "_qs, ItemStatus::None},
                             {u"new.txt"_qs, ItemStatus::None},
                             {u""_qs, ItemStatus::None},
                         }),
                         [](const auto& info) {
                             return zvtest::numberedTestName(info.index, info.param.first.toStdString());
                         });

// The error text must be set before or together with a failed state: RenameFailed leaves it alone,
// while RenamingOK clears it.
TEST(FileSystemItem, AFailedStatusKeepsItsErrorText)
{
    FileSystemItem failed;
    failed.setErrorMessage(u"Permission denied"_qs);
    failed.setNewFilename(ItemStatus::RenameFailed);
    EXPECT_EQ(failed.errorMessage(), u"Permission denied"_qs);
    failed.setNewFilename(ItemStatus::RenamingOK);
    EXPECT_EQ(failed.errorMessage(), u""_qs);
}

TEST(FileSystemItem, NewNameAndErrorText)
{
    FileSystemItem item;
    item.setErrorMessage(u"Permission denied"_qs);
    // The text "Rename Failed" acts like the status itself and keeps the error; an ordinary name
    // such as "next.txt" clears it.
    item.setNewFilename(u"Rename Failed"_qs);
    EXPECT_EQ(item.errorMessage(), u"Permission denied"_qs);
    item.setNewFilename(u"next.txt"_qs);
    EXPECT_EQ(item.errorMessage(), u""_qs);
    EXPECT_EQ(item.newFilename(), u"next.txt"_qs);

    // The keyed setter stores the value as it is and knows only "newFilename".
    item.setErrorMessage(u"kept"_qs);
    // Unlike setNewFilename, the keyed setter leaves the error text alone.
    item.setObjectForKey(u"a/b.txt"_qs, u"newFilename"_qs);
    EXPECT_EQ(item.newFilename(), u"a/b.txt"_qs);
    EXPECT_EQ(item.errorMessage(), u"kept"_qs);
    // Reading by key turns the slash into a colon, because a slash cannot be part of a file name.
    // The plain getter above still gives the stored "a/b.txt".
    EXPECT_EQ(item.objectForKey(u"newFilename"_qs).toString(), u"a:b.txt"_qs); // file-system form
    item.setFullPath(u"/x/old.txt"_qs);
    // Writing under another key is ignored without an error: neither the filename nor the new name
    // changes.
    item.setObjectForKey(u"other"_qs, u"filename"_qs);
    EXPECT_EQ(item.filename(), u"old"_qs);
    EXPECT_EQ(item.newFilename(), u"a/b.txt"_qs);
    EXPECT_FALSE(item.objectForKey(u"unknown"_qs).isValid());
}

namespace {

using DisplayFieldRow = std::pair<QString, QVariant>;

class FileSystemItemDisplayField : public ::testing::TestWithParam<DisplayFieldRow> { };

} // namespace

// Colons must come out unchanged, with no swap to slashes. Fields without a value, such as the
// unset date, and unknown ids give an invalid QVariant, not an empty string.
TEST_P(FileSystemItemDisplayField, DisplayFieldsShowNamesAsStored)
{
    FileSystemItem item;
    item.setFullPath(u"/photos/a:b.jpg"_qs);
    item.setNewFilename(u"c:d.jpg"_qs);
    item.setMake(u"Canon"_qs);
    item.setModel(u"EOS"_qs);
    item.setDimensions(u"3 x 2"_qs);
    const auto& [id, expected] = GetParam();
    EXPECT_EQ(item.displayField(id), expected);
}

INSTANTIATE_TEST_SUITE_P(, FileSystemItemDisplayField,
                         ::testing::ValuesIn(std::vector<DisplayFieldRow>{
                             {u"filename"_qs, u"a:b"_qs},
                             {u"filenameWithExtension"_qs, u"a:b.jpg"_qs},
                             {u"newFilename"_qs, u"c:d.jpg"_qs},
                             {u"fileLocation"_qs, u"/photos"_qs},
                             {u"fileExtension"_qs, u"jpg"_qs},
                             {u"fileWithPath"_qs, u"/photos/a:b.jpg"_qs},
                             {u"fileType"_qs, u"FILE"_qs},
                             {u"make"_qs, u"Canon"_qs},
                             {u"model"_qs, u"EOS"_qs},
                             {u"dimensions"_qs, u"3 x 2"_qs},
                             {u"pictureTaken"_qs, QVariant()},
                             {u"icon"_qs, QVariant()},
                             {u"nonsense"_qs, QVariant()},
                         }),
                         [](const auto& info) { return zvtest::testName(info.param.first); });

TEST(FileSystemItem, DisplayPathShowsNamesAsStored)
{
    EXPECT_EQ(FileSystemItem::getDisplayFilePath(u"/a:b/c"_qs), u"/a:b/c"_qs);
}

// Berlin is two hours ahead of UTC in May, so 11:45:10 UTC becomes 13:45:10 and shows as 01:45:10
// PM. The fixed zone keeps the result the same on machines set to other zones.
TEST(FileSystemItem, PictureTakenIsShownInLocalTime)
{
    zvtest::ScopedTimeZone tz("Europe/Berlin");
    FileSystemItem item;
    item.setPictureTaken(QDateTime(QDate(2010, 5, 17), QTime(11, 45, 10), Qt::UTC));
    EXPECT_EQ(item.displayField(u"pictureTaken"_qs), QVariant(u"17-May-2010 01:45:10 PM"_qs));
}

namespace {

// The photo the EXIF tests write into: 3008 x 2000 pixels.
QByteArray photoJpeg()
{
    return makeJpeg(3008, 2000);
}

// The maker has blanks and a line break around it, which the item must trim. The two dates differ
// on purpose: DateTimeOriginal has to win over DateTime.
const std::map<std::string, std::string> kFullExif = {{"Exif.Image.Make", " Canon \n"},
                                                      {"Exif.Image.Model", "EOS 5D"},
                                                      {"Exif.Photo.DateTimeOriginal", "2010:05:17 13:45:10"},
                                                      {"Exif.Image.DateTime", "2011:01:01 00:00:00"}};

// A local time without a named zone, matching EXIF date text, which carries no zone either.
const QDateTime kMay17(QDate(2010, 5, 17), QTime(13, 45, 10));

struct PhotoCase {
    QString name;
    std::map<std::string, std::string> exif;
    QDateTime taken; // invalid: none
    QString make, model;
};

class FileSystemItemPhotoData : public FileSystemItemTest, public ::testing::WithParamInterface<PhotoCase> {
protected:
    // As a member it is in force before SetUp and the test body run, and it lasts until the
    // fixture is destroyed.
    zvtest::ScopedTimeZone tz{"Europe/Berlin"};
};

} // namespace

// Lets Exiv2 read the bytes directly, without FileSystemItem, so a broken fixture shows up here
// and is not mistaken for a fault in the item.
TEST(FileSystemItem, ThePhotoFixtureIsARealJpeg)
{
    // Held in a named variable because the image below works from these bytes and they must
    // outlive it.
    const QByteArray jpeg = photoJpeg();
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.constData()), jpeg.size());
    image->readMetadata();
    ASSERT_EQ(image->mimeType(), "image/jpeg");
    ASSERT_EQ(image->pixelWidth(), 3008);
    ASSERT_EQ(image->pixelHeight(), 2000);
}

TEST_P(FileSystemItemPhotoData, PhotoData)
{
    const PhotoCase& c = GetParam();
    // The order counts: the JPEG must exist before writeExif opens it, and the metadata must be in
    // place before the item is made.
    file(c.name, photoJpeg());
    // A row with no entries leaves the JPEG without EXIF data, so the size must come from the
    // image alone.
    if (!c.exif.empty())
        writeExif(path(c.name), c.exif);
    const FileSystemItemPtr item = FileSystemItem::initWithPath(path(c.name));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->itemType(), 0);
    EXPECT_EQ(item->dimensions(), u"3008 x 2000"_qs);
    // The value is width plus height: 3008 + 2000 = 5008.
    EXPECT_EQ(item->dimensionValue(), 5008);
    // Rows without a usable date expect an invalid QDateTime, and two default invalid ones compare
    // equal.
    EXPECT_EQ(item->pictureTaken(), c.taken);
    EXPECT_EQ(item->make(), c.make);
    EXPECT_EQ(item->model(), c.model);
}

INSTANTIATE_TEST_SUITE_P(
    , FileSystemItemPhotoData,
    ::testing::ValuesIn(std::vector<PhotoCase>{
        {u"full.jpg"_qs, kFullExif, kMay17, u"Canon"_qs, u"EOS 5D"_qs},
        {u"zero-date.JPG"_qs,
         {{"Exif.Photo.DateTimeOriginal", "0000:00:00 00:00:00"}, {"Exif.Image.Make", "Nikon"}},
         QDateTime(),
         u"Nikon"_qs,
         u""_qs},
        {u"tiff-date.jpeg"_qs, {{"Exif.Image.DateTime", "2010:05:17 13:45:10"}}, kMay17, u""_qs, u""_qs},
        // A date too short to be one is no date; maker, model and size are still read.
        {u"short-date.jpg"_qs,
         {{"Exif.Photo.DateTimeOriginal", "2010"}, {"Exif.Image.Model", "X100"}},
         QDateTime(),
         u""_qs,
         u"X100"_qs},
        {u"bad-date.jpg"_qs, {{"Exif.Photo.DateTimeOriginal", "2010:99:99 99:99:99"}}, QDateTime(), u""_qs, u""_qs},
        {u"no-exif.jpg"_qs, {}, QDateTime(), u""_qs, u""_qs},
    }),
    [](const auto& info) { return zvtest::testName(info.param.name); });

TEST_F(FileSystemItemTest, PhotoDataIsShownAndReadThroughALink)
{
    zvtest::ScopedTimeZone tz("Europe/Berlin");
    file(u"full.jpg"_qs, photoJpeg());
    writeExif(path(u"full.jpg"_qs), kFullExif);
    const FileSystemItemPtr full = FileSystemItem::initWithPath(path(u"full.jpg"_qs));
    ASSERT_TRUE(full);
    // The EXIF time 13:45:10 is taken as local time and shown without a shift, only in 12-hour
    // form.
    EXPECT_EQ(full->displayField(u"pictureTaken"_qs), QVariant(u"17-May-2010 01:45:10 PM"_qs));

    // Through a link the image is still read; the item is an alias.
    link(path(u"full.jpg"_qs), u"linked.jpg"_qs);
    const FileSystemItemPtr linked = FileSystemItem::initWithPath(path(u"linked.jpg"_qs));
    ASSERT_TRUE(linked);
    // Type 2 comes from the link itself, while the maker below comes from the file it points to.
    EXPECT_EQ(linked->itemType(), 2);
    EXPECT_EQ(linked->make(), u"Canon"_qs);
}

TEST_F(FileSystemItemTest, SizeFromExifWhenTheImageGivesNone)
{
    // An Exiv2 sidecar holds metadata only: its size comes from the EXIF pixel dimensions.
    const QString exv = path(u"side.exv"_qs);
    {
        // The enclosing block ends the life of the Exiv2 image before the item opens the same
        // path.
        Exiv2::Image::AutoPtr image
            = Exiv2::ImageFactory::create(Exiv2::ImageType::exv, QFile::encodeName(exv).toStdString());
        Exiv2::ExifData exif;
        // The cast selects the unsigned 32-bit assignment of Exiv2; a bare 640 is an int and would
        // be stored as a signed number.
        exif["Exif.Photo.PixelXDimension"] = uint32_t(640);
        exif["Exif.Photo.PixelYDimension"] = uint32_t(480);
        image->setExifData(exif);
        image->writeMetadata();
    }
    const FileSystemItemPtr item = FileSystemItem::initWithPath(exv);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->dimensions(), u"640 x 480"_qs);
    // Again the sum of both sides: 640 + 480 = 1120.
    EXPECT_EQ(item->dimensionValue(), 1120);

    // Asks the reader directly as well, which shows that the size from EXIF is already there
    // before an item is involved.
    const ImageProperties p = ImageProperties::read(exv);
    EXPECT_TRUE(p.opened);
    EXPECT_EQ(p.width, 640);
}

namespace {

// Sets up entries that look like images by name or by content but not by both. It has no
// parameter, so a plain TEST_F can use it too; the class after it adds one.
class FileSystemItemNoImages : public FileSystemItemTest {
protected:
    void SetUp() override
    {
        // Must run first, because it sets the root that path() and the helpers build on.
        FileSystemItemTest::SetUp();
        file(u"fake.jpg"_qs, "this is text, not a JPEG");
        file(u"empty.png"_qs, "");
        folder(u"folder.jpg"_qs);
        // A FIFO with an image name must never be opened: opening it would block for good.
        ASSERT_EQ(::mkfifo(QFile::encodeName(path(u"x.jpg"_qs)).constData(), 0600), 0);
        // A real JPEG under another name is not opened either (listing text files stays cheap).
        file(u"photo.txt"_qs, makeJpeg(8, 8));
    }
};

class FileSystemItemNoImage : public FileSystemItemNoImages, public ::testing::WithParamInterface<const char*> { };

} // namespace

// For the FIFO row a wrong attempt to open it would show as a test that hangs, not as a failed
// check.
TEST_P(FileSystemItemNoImage, ThingsThatAreNoImagesKeepTheDefaults)
{
    const FileSystemItemPtr item = FileSystemItem::initWithPath(path(QString::fromUtf8(GetParam())));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->dimensions(), u""_qs);
    EXPECT_EQ(item->dimensionValue(), 0);
    EXPECT_EQ(item->make(), u""_qs);
    EXPECT_FALSE(item->pictureTaken().isValid());
}

INSTANTIATE_TEST_SUITE_P(, FileSystemItemNoImage,
                         ::testing::Values("fake.jpg", "empty.png", "folder.jpg", "x.jpg", "photo.txt"),
                         [](const auto& info) { return zvtest::testName(info.param); });

// A folder stays a folder despite its image extension, and a FIFO counts as a file.
TEST_F(FileSystemItemNoImages, AFolderAndAFifoKeepTheirKinds)
{
    EXPECT_EQ(FileSystemItem::initWithPath(path(u"folder.jpg"_qs))->itemType(), 1);
    EXPECT_EQ(FileSystemItem::initWithPath(path(u"x.jpg"_qs))->itemType(), 0);
}

namespace {

using ExtensionRow = std::pair<const char*, bool>;

class ImagePropertiesExtension : public ::testing::TestWithParam<ExtensionRow> { };

} // namespace

// The answer depends on the path text, so none of these files has to exist. Upper case counts too,
// the last dot decides ("x.y.dng"), and a dot in a folder name ("/a.jpg/b") or at the start of the
// file name ("/a/.jpg") makes no extension.
TEST_P(ImagePropertiesExtension, ImageExtensions)
{
    const auto& [path, isImage] = GetParam();
    EXPECT_EQ(ImageProperties::hasImageExtension(QString::fromUtf8(path)), isImage);
}

// "/a/jpg" and "/a/.jpg" clean to one name: the row's place keeps them apart.
INSTANTIATE_TEST_SUITE_P(, ImagePropertiesExtension,
                         ::testing::ValuesIn(std::vector<ExtensionRow>{
                             {"/a/b.jpg", true},
                             {"/a/b.JPEG", true},
                             {"/a/b.tif", true},
                             {"/a/b.nef", true},
                             {"/a/b.png", true},
                             {"/a/x.y.dng", true},
                             {"/a/b.txt", false},
                             {"/a/jpg", false},
                             {"/a/.jpg", false},
                             {"/a.jpg/b", false},
                             {"/a/b.", false},
                             {"/a/b.mp3", false},
                         }),
                         [](const auto& info) {
                             // The expected result goes into the test name, so a failing row tells
                             // at once which answer was wanted.
                             return zvtest::numberedTestName(info.index,
                                                             std::string(info.param.first)
                                                                 + (info.param.second ? " image" : " no image"));
                         });
