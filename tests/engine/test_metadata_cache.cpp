// The metadata cache: one read per file while the file stays as it was, a
// bounded size, and safe use from several threads.
#include "engine/metadata/MetadataCache.h"
#include "test_metadata_fixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

using metadatatest::writeJpeg;

namespace {

bool writeModel(const QString& path, const char* model)
{
    return writeJpeg(path, [&](Exiv2::Image& i) { i.exifData()["Exif.Image.Model"] = model; });
}

QString modelOf(const std::shared_ptr<const PhotoMetadata>& m)
{
    return m && m->model ? *m->model : QString();
}

// Moves the modification time so that a rewrite within the same instant still counts as a change.
bool setMtime(const QString& path, time_t seconds)
{
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

} // namespace

TEST(MetadataCacheTest, ReadsAFileOnceWhileItIsUnchanged)
{
    QTemporaryDir dir;
    const QString p = dir.path() + u"/a.jpg"_qs;
    ASSERT_TRUE(writeModel(p, "First"));
    MetadataCache cache;
    EXPECT_EQ(modelOf(cache.photo(p)), u"First"_qs);
    EXPECT_EQ(modelOf(cache.photo(p)), u"First"_qs);
    EXPECT_EQ(cache.reads(), 1);
    EXPECT_EQ(cache.hits(), 1);

    // Same size, other content: the modification time tells.
    ASSERT_TRUE(writeModel(p, "Other"));
    ASSERT_TRUE(setMtime(p, 1000000000));
    EXPECT_EQ(modelOf(cache.photo(p)), u"Other"_qs);
    EXPECT_EQ(cache.reads(), 2);

    // A file that is gone gives empty metadata and is not kept.
    ASSERT_TRUE(QFile::remove(p));
    EXPECT_FALSE(cache.photo(p)->opened);

    cache.clear();
    EXPECT_EQ(cache.size(), 0);
}

TEST(MetadataCacheTest, PhotoAndAudioOfOnePathAreKeptApart)
{
    QTemporaryDir dir;
    const QString p = dir.path() + u"/both.mp3"_qs;
    ASSERT_TRUE(metadatatest::writeMp3(p, [](TagLib::MPEG::File& f) { f.tag()->setArtist("Singer"); }));
    MetadataCache cache;
    EXPECT_FALSE(cache.photo(p)->opened); // not an image
    EXPECT_EQ(cache.audio(p)->artists, QStringList({u"Singer"_qs}));
    EXPECT_EQ(cache.audio(p)->artists, QStringList({u"Singer"_qs}));
    EXPECT_EQ(cache.reads(), 2);
    EXPECT_EQ(cache.size(), 1);
}

TEST(MetadataCacheTest, StaysWithinItsCapacity)
{
    QTemporaryDir dir;
    MetadataCache cache(3);
    QStringList paths;
    for (int i = 0; i < 5; ++i) {
        paths << dir.path() + QStringLiteral("/%1.jpg").arg(i);
        ASSERT_TRUE(writeJpeg(paths.last()));
        cache.photo(paths.last());
    }
    EXPECT_EQ(cache.size(), 3);
    cache.photo(paths[4]); // most recent: still there
    EXPECT_EQ(cache.reads(), 5);
    cache.photo(paths[0]); // the oldest went first
    EXPECT_EQ(cache.reads(), 6);
}

// The live preview on the main thread and a background run may use one cache at once.
TEST(MetadataCacheTest, ThreadsShareOneCache)
{
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 8; ++i) {
        paths << dir.path() + QStringLiteral("/%1.jpg").arg(i);
        ASSERT_TRUE(writeModel(paths.last(), QByteArray::number(i).constData()));
    }
    MetadataCache cache(5); // smaller than the set: entries come and go meanwhile
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 50; ++round) {
                const int i = (round * 3 + t) % paths.size();
                if (modelOf(cache.photo(paths[i])) != QString::number(i))
                    ++wrong;
            }
        });
    }
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_LE(cache.size(), 5);
}

TEST(MetadataCacheTest, WithoutACacheEveryCallReads)
{
    QTemporaryDir dir;
    const QString p = dir.path() + u"/u.jpg"_qs;
    ASSERT_TRUE(writeModel(p, "Solo"));
    EXPECT_EQ(modelOf(MetadataCache::photoOf(nullptr, p)), u"Solo"_qs);
    MetadataCache cache;
    EXPECT_EQ(modelOf(MetadataCache::photoOf(&cache, p)), u"Solo"_qs);
    EXPECT_EQ(cache.reads(), 1);
}
