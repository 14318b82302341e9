// Loading files into the list against the bare walks a C programmer would
// write: 100,000 empty photo-named files in folders of 1000 and all in one
// folder (goal: within 2x a readdir walk), and camera photos (BenchMedia.h;
// goal: within 1.2x of Exiv2 alone reading the same files on all cores).
//
//   bench_collection [files] [photos]      (defaults 100000 and 2000)
#include "BenchMedia.h"
#include "BenchSupport.h"

#include "engine/RenameSession.h"
#include "engine/collect/ImageProperties.h"
#include "engine/collect/NaturalSortKey.h"

#include <QCoreApplication>

#include <atomic>
#include <malloc.h>
#include <thread>

namespace {

// The floor with one lookup per entry: readdir and fstatat relative to the folder.
long readdirFstatatWalk(const std::string& folder)
{
    long n = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        struct stat st;
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        ++n;
        if (S_ISDIR(st.st_mode))
            n += readdirFstatatWalk(folder + "/" + e->d_name);
    }
    ::closedir(dir);
    return n;
}

// What bounds the load, each on its own: the natural order (readdir, a flat
// key per name and a sort per folder, one thread) ...
long readdirSortedWalk(const std::string& folder)
{
    long n = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    std::string keys;
    std::vector<std::pair<uint32_t, uint32_t>> at;
    std::vector<std::string> folders;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        const size_t from = keys.size();
        NaturalSortKey::appendAscii(keys, e->d_name);
        at.emplace_back(uint32_t(from), uint32_t(keys.size() - from));
        if (e->d_type == DT_DIR)
            folders.push_back(folder + "/" + e->d_name);
    }
    ::closedir(dir);
    std::sort(at.begin(), at.end(), [&](const auto& a, const auto& b) {
        return std::string_view(keys.data() + a.first, a.second) < std::string_view(keys.data() + b.first, b.second);
    });
    n += long(at.size());
    for (const std::string& f : folders)
        n += readdirSortedWalk(f);
    return n;
}

// ... and the one lookup each image-named file needs for its size, on all cores.
void imageNames(const std::string& folder, std::vector<std::string>& out)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string path = folder + "/" + e->d_name;
        if (e->d_type == DT_DIR)
            imageNames(path, out);
        else if (ImageProperties::hasImageExtension(QString::fromStdString(path)))
            out.push_back(path);
    }
    ::closedir(dir);
}

long lstatPool(const std::vector<std::string>& paths)
{
    std::atomic<size_t> next{0};
    std::atomic<long> found{0};
    std::vector<std::thread> pool;
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            struct stat st;
            for (size_t i = next++; i < paths.size(); i = next++)
                found += ::lstat(paths[i].c_str(), &st) == 0 ? 1 : 0;
        });
    }
    for (std::thread& t : pool)
        t.join();
    return found;
}

// The photo floor: a plain pool of one thread per core, each opening the next
// file with Exiv2 and reading its metadata.
long exiv2Pool(const std::vector<std::string>& paths)
{
    std::atomic<size_t> next{0};
    std::atomic<long> read{0};
    std::vector<std::thread> pool;
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (size_t i = next++; i < paths.size(); i = next++) {
                try {
                    Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(paths[i]));
                    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
                    image->readMetadata();
                    ++read;
                } catch (const std::exception&) {
                }
            }
        });
    }
    for (std::thread& t : pool)
        t.join();
    return read;
}

struct Load {
    double seconds = 0; // addFiles alone: the list is freed after the clock stops
    qsizetype items = 0;
    double kib = 0; // heap held by the list
    int withMake = 0;
};

Load load(const std::string& folder)
{
    const size_t heap = ::mallinfo2().uordblks;
    RenameSession session;
    const auto t = Bench::Clock::now();
    session.addFiles({QString::fromStdString(folder)}, Bench::replaceJob());
    Load out;
    out.seconds = Bench::secondsSince(t);
    out.items = session.files.size();
    out.kib = double(::mallinfo2().uordblks - heap) / 1024.0;
    for (const FileSystemItemPtr& item : session.files)
        out.withMake += item->make().isEmpty() ? 0 : 1;
    return out;
}

// Ours and the floor in alternating rounds: the times of each, and what the last load held.
struct Rounds {
    Load last;
    Bench::Samples ours, floor;
};

template <typename Floor> Rounds interleaved(int rounds, const std::string& folder, Floor&& floor)
{
    Rounds out;
    for (int r = 0; r < rounds; ++r) {
        out.last = load(folder);
        out.ours.add(out.last.seconds);
        out.floor.add(Bench::timeOf(floor));
    }
    return out;
}

// `rounds` times of `run`.
template <typename F> Bench::Samples timesOf(int rounds, F&& run)
{
    Bench::Samples out;
    for (int r = 0; r < rounds; ++r)
        out.add(Bench::timeOf(run));
    return out;
}

void emptyFiles(const std::string& place, int files)
{
    for (const int perFolder : {1000, 0}) {
        Bench::ScratchFolder scratch(place);
        if (scratch.path().empty()) {
            std::printf("  cannot make a folder in %s\n", place.c_str());
            return;
        }
        Bench::makePhotoFiles(scratch.path(), files, perFolder);
        const std::string& root = scratch.path();
        Bench::readdirWalk(root); // warm-up for both sides
        load(root);

        const Rounds r = interleaved(5, root, [&] { Bench::readdirWalk(root); });
        const Bench::Samples statWalk = timesOf(5, [&] { readdirFstatatWalk(root); });
        std::printf(" %d empty files, %s (%lld listed, %.2f KiB per item)\n", files,
                    perFolder ? "folders of 1000" : "one folder", static_cast<long long>(r.last.items),
                    r.last.items ? r.last.kib / double(r.last.items) : 0.0);
        Bench::ratioRow("load", r.ours, "readdir walk", r.floor, 2.0);
        Bench::compareRow("load", r.ours, "readdir + fstatat walk", statWalk);
        const Bench::Samples sorted = timesOf(5, [&] { readdirSortedWalk(root); });
        std::vector<std::string> images;
        imageNames(root, images);
        const Bench::Samples sizes = timesOf(5, [&] { lstatPool(images); });
        Bench::compareRow("load", r.ours, "readdir + natural sort", sorted);
        Bench::compareRow("load", r.ours, "lstat image names, all cores", sizes);
    }
}

void realPhotos(const std::string& place, int photos)
{
    Bench::ScratchFolder scratch(place);
    if (scratch.path().empty())
        return;
    std::vector<std::string> paths;
    for (int i = 0; i < photos; ++i) {
        const std::string path = scratch.path() + "/" + Bench::photoName(i * 6); // all .jpg
        if (!Bench::writeCameraPhoto(path, i)) {
            std::printf("  cannot write the photos\n");
            return;
        }
        paths.push_back(path);
    }
    ImageProperties::prepareExiv2(); // muted and thread-ready for both sides
    Bench::readdirWalk(scratch.path());
    exiv2Pool(paths);

    const Rounds r = interleaved(5, scratch.path(), [&] { exiv2Pool(paths); });
    std::printf(" %d camera photos (%lld listed, %d with a maker)\n", photos, static_cast<long long>(r.last.items),
                r.last.withMake);
    Bench::ratioRow("load", r.ours, "Exiv2 on all cores", r.floor, 1.2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int photos = argc > 2 ? std::max(1, std::atoi(argv[2])) : 2000;
    std::printf("collection, %u hardware threads\n", std::thread::hardware_concurrency());
    for (const auto& [label, place] : Bench::places()) {
        std::printf("%s (%s)\n", label.c_str(), place.c_str());
        emptyFiles(place, files);
        realPhotos(place, photos);
    }
    return 0;
}
