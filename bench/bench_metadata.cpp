// Photo and audio transforms over 1,000 camera photos and 1,000 tagged songs
// that it makes (BenchMedia.h): microseconds per file for a first pass (empty
// cache), a cached pass and an uncached pass, against the libraries' own
// open-and-read of the same files and against a plain transform that reads no
// metadata. Each is the median of interleaved rounds, with their range.
//
//   bench_metadata [files]      (default 1000)
#include "BenchMedia.h"
#include "BenchSupport.h"
#include "engine/metadata/MaskText.h"
#include "engine/metadata/MetadataCache.h"
#include "engine/metadata/MetadataCatalogue.h"
#include "engine/methods/RenameMethods.h"
#include "engine/preview/TabTransform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One measured pass: optional untimed set-up, then the pass over all files.
struct Pass {
    // Printed as the row's label, left-aligned in a column 40 characters wide.
    const char* name;
    // Left empty where a pass needs no set-up. measure tests for that, because calling an empty
    // std::function throws.
    std::function<void()> setUp;
    std::function<void()> run;
    Bench::Samples us{}; // microseconds per file, one per round
};

// Rounds interleave the passes so that a busy machine slows them alike.
void measure(std::vector<Pass>& passes, int files, int rounds)
{
    // Rounds are the outer loop, so the passes run in list order within a round. The cached passes
    // rely on that order: they read the cache that the first pass just before them has filled.
    for (int r = 0; r < rounds; ++r) {
        for (Pass& p : passes) {
            if (p.setUp)
                p.setUp();
            // The clock starts after the set-up, so neither making a new cache nor destroying the
            // previous one counts towards the pass.
            const auto t0 = Clock::now();
            p.run();
            // The whole pass is timed and then divided by the number of files: 25 ms over 1000
            // files is 25,000 / 1000 = 25 us per file.
            p.us.add(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / files);
        }
    }
}

// "  name   12.34 [12.00-13.10] us   ratio 1.05 to Exiv2  (goal <= 1.2)"
void passRow(const Pass& p, const Pass* floor = nullptr, const char* floorName = "", double goal = 0)
{
    std::printf("  %-40s %8.2f [%.2f-%.2f] us", p.name, p.us.median(), p.us.low(), p.us.high());
    if (floor) {
        // This is the ratio of the two medians, not the median of per-round ratios. With a floor
        // of 50 us and a pass of 55 us it prints 1.10.
        const double ratio = p.us.median() / floor->us.median();
        std::printf("   ratio %5.2f to %s  (goal <= %.1f)%s", ratio, floorName, goal,
                    Bench::missed(ratio, goal) ? "  MISSED" : "");
    }
    std::printf("\n");
}

MetaDataField field(const char* tag)
{
    // The lookup's result is dereferenced directly, so the tag has to be one that the catalogue
    // holds.
    return MetadataCatalogue::findByTagCode(QString::fromLatin1(tag))->copy();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is no number, which becomes 1 here. At least one file is needed,
    // because the times are divided by the count and the first photo and song are used for the
    // sample names.
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 1000;
    const int rounds = 7;
    // The folder and the files made in it are removed when this object goes out of scope at the
    // end of main.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    std::vector<FileSystemItemPtr> photos, songs;
    QByteArray photoTemplate, songTemplate;
    for (int i = 0; i < files; ++i) {
        // The number is padded with zeros to five digits, so 7 gives IMG_00007.jpg and
        // track_00007.mp3.
        const QString photo = dir.path() + QStringLiteral("/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        const QString song = dir.path() + QStringLiteral("/track_%1.mp3").arg(i, 5, 10, QLatin1Char('0'));
        // One failed file ends the run, since the times are divided by the requested count and a
        // short list would make them too low.
        if (!Bench::writeCameraPhoto(QFile::encodeName(photo).toStdString(), i)
            || !Bench::writeTaggedSong(QFile::encodeName(song).toStdString(), i)) {
            std::fprintf(stderr, "cannot write the photos and songs\n");
            return 1;
        }
        auto p = std::make_shared<FileSystemItem>();
        p->setFullPath(photo);
        p->setKind(ItemKind::File);
        photos.push_back(p);
        auto s = std::make_shared<FileSystemItem>();
        s->setFullPath(song);
        s->setKind(ItemKind::File);
        songs.push_back(s);
    }

    RenameOptions photoOptions;
    photoOptions.selectedTab = TabPhoto;
    // Four fields need the photo's metadata: date, keywords, model and city. The fixed "_" and the
    // sequence number do not, so one name mixes both kinds.
    photoOptions.photoMetaDataList = {field("<EXIF_Date>"),        MetaDataField::custom(QStringLiteral("_")),
                                      field("<IPTC_Keywords>"),    field("<EXIF_Device_Model>"),
                                      field("<IPTC_Origin_City>"), field("<SEQUENCES_Number_Sequence>")};
    photoOptions.isPhotoRenamingSeperator = true;
    photoOptions.photoRenamingSeperator = QStringLiteral("-");
    photoOptions.photoPaddingMask = QStringLiteral("0000");
    // Called once the field list is in place, and again for both copies below, because their lists
    // differ from this one.
    MaskText::resetPhotoMask(photoOptions);

    RenameOptions undatedPhoto = photoOptions; // metadata, but no date to parse and format
    // The first entry is the date, so five of the six fields stay. Comparing this pass with the
    // full first pass shows what the date costs.
    undatedPhoto.photoMetaDataList.removeFirst();
    MaskText::resetPhotoMask(undatedPhoto);

    RenameOptions plainPhoto = photoOptions; // the same method without a metadata tag
    // The separator and the padding mask stay as copied; the field list is what changes, so the
    // row shows the method's cost without opening a photo for its metadata.
    plainPhoto.photoMetaDataList = {field("<FILEINFO_Filename>"), field("<SEQUENCES_Number_Sequence>")};
    MaskText::resetPhotoMask(plainPhoto);

    RenameOptions audioOptions;
    audioOptions.selectedTab = TabAudio;
    audioOptions.id3RenamingTagsList = {QStringLiteral("<Artist>"), QStringLiteral("<Year>"),
                                        QStringLiteral("<TrackNumber>"), QStringLiteral("<Title>")};
    audioOptions.isID3RenamingSeperator = true;
    audioOptions.id3RenamingSeperator = QStringLiteral(" - ");
    MaskText::resetID3Mask(audioOptions);

    // The passes capture this pointer by reference and call get() when they run, so they see the
    // cache that freshCache made last, not the one that existed when the list was built.
    std::unique_ptr<MetadataCache> cache;
    const auto freshCache = [&] { cache = std::make_unique<MetadataCache>(files + 16); };
    const auto transformPass
        = [&](const std::vector<FileSystemItemPtr>& items, const RenameOptions& o, MetadataCache* c) {
              // A new state for each pass, so nothing gathered in one pass carries over to the
              // next. What passes share is the cache handed in; nullptr runs the pass without one.
              TransformPassState state;
              state.metadataCache = c;
              for (const FileSystemItemPtr& item : items) {
                  // The result of the previous pass is cleared first, so that repeated passes over
                  // the same items do the same work.
                  item->setNewFilename(QString());
                  QString error;
                  RenameMethods::of(o).apply(*item, o, state, error);
              }
          };

    RenameOptions numeric;
    numeric.selectedTab = TabSequence;
    numeric.isAlphaNumericSufix = true;
    numeric.isAlphaNumericSeperator = true;
    numeric.alphaNumericSeperator = QStringLiteral("-");
    numeric.alphaNumericPaddingMask = QStringLiteral("0000");
    RenameOptions dateTime; // the file's modification date and time before the name
    dateTime.selectedTab = TabDateTime;
    dateTime.dateTimeDateOptionIndex = 1;

    // The order matters twice. A cached pass must follow its first pass with no fresh cache in
    // between, and main picks rows by index when printing: 0 is the Exiv2 floor and 6 the TagLib
    // floor. A pass added in the middle shifts those indexes.
    std::vector<Pass> passes = {
        {"photo  Exiv2 open + readMetadata",
         {},
         [&] {
             for (const FileSystemItemPtr& item : photos) {
                 // ImageFactory::open takes over ownership of io, and the image is destroyed at
                 // the end of each turn, so opening and closing the file are part of the floor.
                 Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(QFile::encodeName(item->fullPath()).toStdString()));
                 Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
                 image->readMetadata();
             }
         }},
        {"photo  transform, first pass", freshCache, [&] { transformPass(photos, photoOptions, cache.get()); }},
        {"photo  transform, cached pass", {}, [&] { transformPass(photos, photoOptions, cache.get()); }},
        {"photo  transform, no cache", {}, [&] { transformPass(photos, photoOptions, nullptr); }},
        {"photo  transform, first pass, no date", freshCache,
         [&] { transformPass(photos, undatedPhoto, cache.get()); }},
        {"photo  transform, no metadata tag", {}, [&] { transformPass(photos, plainPhoto, nullptr); }},
        {"audio  TagLib FileRef + tag",
         {},
         [&] {
             for (const FileSystemItemPtr& item : songs) {
                 // The false argument leaves out the audio properties, so the floor covers the
                 // tags alone.
                 TagLib::FileRef ref(QFile::encodeName(item->fullPath()).constData(), false);
                 if (!ref.isNull() && ref.tag())
                     (void)ref.tag()->artist();
             }
         }},
        {"audio  transform, first pass", freshCache, [&] { transformPass(songs, audioOptions, cache.get()); }},
        {"audio  transform, cached pass", {}, [&] { transformPass(songs, audioOptions, cache.get()); }},
        {"audio  transform, no cache", {}, [&] { transformPass(songs, audioOptions, nullptr); }},
        {"plain  numeric sequence transform", {}, [&] { transformPass(photos, numeric, nullptr); }},
        {"plain  date and time transform", {}, [&] { transformPass(photos, dateTime, nullptr); }},
    };
    measure(passes, files, rounds);

    // One untimed transform of the first photo and the first song, made after the measuring, gives
    // names to print, so a reader can see that the metadata reached them.
    QString sample;
    {
        TransformPassState state;
        QString error;
        photos[0]->setNewFilename(QString());
        RenameMethods::of(photoOptions).apply(*photos[0], photoOptions, state, error);
        sample = photos[0]->newFilename();
        songs[0]->setNewFilename(QString());
        RenameMethods::of(audioOptions).apply(*songs[0], audioOptions, state, error);
        sample += QStringLiteral("  |  ") + songs[0]->newFilename();
    }

    // The byte sizes are those of the first photo and the first song, not averages over the lists.
    std::printf("%d photos (%dx%d, %lld bytes, EXIF with thumbnail, IPTC, XMP) and %d songs (%lld bytes, ID3v2 "
                "with cover, ID3v1) in %s;\n"
                "median [range] of %d interleaved rounds, microseconds per file\n",
                files, 2048, 1536, static_cast<long long>(QFileInfo(photos[0]->fullPath()).size()), files,
                static_cast<long long>(QFileInfo(songs[0]->fullPath()).size()), qPrintable(dir.path()), rounds);
    std::printf("  sample names: %s\n", sample.toUtf8().constData());
    // These references point into the vector, so it must not grow while they are in use.
    const Pass& exiv = passes[0];
    const Pass& tagLib = passes[6];
    // Reading a file's metadata costs the library's own read and little more;
    // a cached pass reads no file.
    passRow(passes[0]);
    // The goals are multiples of the library's median: with Exiv2 at 50 us, a first pass may take
    // 60 us (1.2) and a cached pass 5 us (0.1).
    passRow(passes[1], &exiv, "Exiv2", 1.2);
    passRow(passes[2], &exiv, "Exiv2", 0.1);
    passRow(passes[3], &exiv, "Exiv2", 1.2);
    passRow(passes[4], &exiv, "Exiv2", 1.2);
    // Rows without a floor print their time and range alone, with no ratio or goal.
    passRow(passes[5]);
    passRow(passes[6]);
    passRow(passes[7], &tagLib, "TagLib", 1.2);
    passRow(passes[8], &tagLib, "TagLib", 0.1);
    passRow(passes[9], &tagLib, "TagLib", 1.2);
    passRow(passes[10]);
    passRow(passes[11]);
    return 0;
}
