// Photo and audio transforms over 2,000 generated files each: microseconds per
// file for a first pass (empty cache), a cached pass and an uncached pass,
// against the libraries' own open-and-read of the same files and against a
// plain transform that reads no metadata.
//
//   bench_metadata [files]      (default 2000)
#include "BenchPhotos.h"
#include "engine/metadata/MaskText.h"
#include "engine/metadata/MetadataCache.h"
#include "engine/metadata/MetadataCatalogue.h"
#include "engine/methods/RenameMethods.h"
#include "engine/preview/TabTransform.h"

#include "../tests/engine/test_metadata_fixtures.h"

#include <QCoreApplication>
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
    const char* name;
    std::function<void()> setUp;
    std::function<void()> run;
    double best = 1e300; // microseconds per file, best round
};

// Rounds interleave the passes so that a busy machine slows them alike.
void measure(std::vector<Pass>& passes, int files, int rounds)
{
    for (int r = 0; r < rounds; ++r) {
        for (Pass& p : passes) {
            if (p.setUp)
                p.setUp();
            const auto t0 = Clock::now();
            p.run();
            const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / files;
            p.best = std::min(p.best, us);
        }
    }
}

MetaDataField field(const char* tag)
{
    return MetadataCatalogue::findByTagCode(QString::fromLatin1(tag))->copy();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    const int rounds = 5;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    std::vector<FileSystemItemPtr> photos, songs;
    QByteArray photoTemplate, songTemplate;
    for (int i = 0; i < files; ++i) {
        const QString photo = dir.path() + QStringLiteral("/IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        const QString song = dir.path() + QStringLiteral("/track_%1.mp3").arg(i, 5, 10, QLatin1Char('0'));
        if (!metadatatest::writeJpeg(photo, [i](Exiv2::Image& im) { Bench::fillPhoto(im, i); })
            || !metadatatest::writeMp3(song, [i](TagLib::MPEG::File& f) {
                   f.tag()->setArtist("Artist");
                   f.tag()->setTitle(TagLib::String("Title ") + TagLib::String::number(i));
                   f.tag()->setYear(2010);
                   f.tag()->setTrack(i % 20 + 1);
               })) {
            std::fprintf(stderr, "cannot write the fixtures\n");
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
    photoOptions.photoMetaDataList = {field("<EXIF_Date>"),        MetaDataField::custom(QStringLiteral("_")),
                                      field("<IPTC_Keywords>"),    field("<EXIF_Device_Model>"),
                                      field("<IPTC_Origin_City>"), field("<SEQUENCES_Number_Sequence>")};
    photoOptions.isPhotoRenamingSeperator = true;
    photoOptions.photoRenamingSeperator = QStringLiteral("-");
    photoOptions.photoPaddingMask = QStringLiteral("0000");
    MaskText::resetPhotoMask(photoOptions);

    RenameOptions undatedPhoto = photoOptions; // metadata, but no date to parse and format
    undatedPhoto.photoMetaDataList.removeFirst();
    MaskText::resetPhotoMask(undatedPhoto);

    RenameOptions plainPhoto = photoOptions; // the same method without a metadata tag
    plainPhoto.photoMetaDataList = {field("<FILEINFO_Filename>"), field("<SEQUENCES_Number_Sequence>")};
    MaskText::resetPhotoMask(plainPhoto);

    RenameOptions audioOptions;
    audioOptions.selectedTab = TabAudio;
    audioOptions.id3RenamingTagsList = {QStringLiteral("<Artist>"), QStringLiteral("<Year>"),
                                        QStringLiteral("<TrackNumber>"), QStringLiteral("<Title>")};
    audioOptions.isID3RenamingSeperator = true;
    audioOptions.id3RenamingSeperator = QStringLiteral(" - ");
    MaskText::resetID3Mask(audioOptions);

    std::unique_ptr<MetadataCache> cache;
    const auto freshCache = [&] { cache = std::make_unique<MetadataCache>(files + 16); };
    const auto transformPass
        = [&](const std::vector<FileSystemItemPtr>& items, const RenameOptions& o, MetadataCache* c) {
              TransformPassState state;
              state.metadataCache = c;
              for (const FileSystemItemPtr& item : items) {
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

    std::vector<Pass> passes = {
        {"photo  Exiv2 open + readMetadata",
         {},
         [&] {
             for (const FileSystemItemPtr& item : photos) {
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

    std::printf("%d files each, best of %d interleaved rounds, microseconds per file\n", files, rounds);
    std::printf("  sample names: %s\n", sample.toUtf8().constData());
    const double exiv = passes[0].best;
    const double tagLib = passes[6].best;
    for (size_t i = 0; i < passes.size(); ++i) {
        std::printf("%-40s %8.2f", passes[i].name, passes[i].best);
        if (i == 1 || i == 3 || i == 4)
            std::printf("   (%.2fx Exiv2)", passes[i].best / exiv);
        if (i == 7 || i == 9)
            std::printf("   (%.2fx TagLib)", passes[i].best / tagLib);
        std::printf("\n");
    }
    return 0;
}
