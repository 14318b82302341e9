// The preview pass with the real replace transform ("IMG" -> "photo") beside
// its floor, a lookup of every item and of its (free) target, on each place:
// 100,000 files in folders of 1000, 100,000 files in one folder, and 100 items
// listed out of a folder of 100,000 (where per-item lookups must stay cheap).
//
//   bench_preview [count]      (default: 100000)
#include "BenchSupport.h"
#include "engine/FileSystemItem.h"
#include "engine/RenameSession.h"
#include "engine/preview/StatusText.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kGoal = 1.3;
constexpr int kRounds = 5;

struct Setup {
    const char* step;
    int perFolder; // 0: all in one folder
    int listed; // items listed out of the files made; 0: all
};

void runOne(const std::string& place, const Setup& s, int count)
{
    Bench::ScratchFolder scratch(place);
    if (scratch.path().empty()) {
        std::printf("  %-22s cannot make a folder in %s\n", s.step, place.c_str());
        return;
    }
    std::vector<std::string> paths = Bench::makePhotoFiles(scratch.path(), count, s.perFolder);
    if (s.listed > 0 && s.listed < count) {
        // Spread over the folder, so that no run of neighbours is favoured.
        std::vector<std::string> few;
        const size_t step = paths.size() / size_t(s.listed);
        for (size_t i = 0; i < size_t(s.listed); ++i)
            few.push_back(paths[i * step]);
        paths = std::move(few);
    }
    const std::vector<std::string> targets = Bench::replacedPaths(paths);

    RenameSession session;
    for (const std::string& p : paths)
        if (FileSystemItemPtr item = FileSystemItem::initWithPath(QFile::decodeName(p.c_str())))
            session.files.append(item);
    const RenameOptions options = Bench::replaceJob();

    Bench::readdirWalk(scratch.path());
    Bench::twoLookupLoop(paths, targets);

    // A few items are timed over many passes, so that a pass is long enough to time.
    const int repeat = std::max<int>(1, 20000 / std::max<int>(1, int(paths.size())));
    QString error;
    long pending = 0;
    const long beforeKiB = Bench::statusKiB("VmRSS:");
    Bench::resetPeak();
    Bench::Samples ours, floor;
    for (int round = 0; round < kRounds; ++round) {
        ours.add(Bench::timeOf([&] {
            for (int i = 0; i < repeat; ++i)
                session.preview(options, error);
        }));
        floor.add(Bench::timeOf([&] {
            for (int i = 0; i < repeat; ++i)
                Bench::twoLookupLoop(paths, targets);
        }));
    }
    const long peakKiB = Bench::statusKiB("VmHWM:");
    for (const FileSystemItemPtr& item : std::as_const(session.files))
        pending += item->status() == ItemStatus::None ? 1 : 0;

    Bench::ratioRow(s.step, ours, "lstat item + lstat target", floor, kGoal);
    std::printf("  %-22s %ld of %lld pending, %d passes a run, pass peak %+.3f KiB per item\n", "", pending,
                static_cast<long long>(session.files.size()), repeat,
                session.files.isEmpty() ? 0.0 : double(peakKiB - beforeKiB) / double(session.files.size()));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const Setup setups[] = {
        {"folders of 1000", 1000, 0},
        {"one folder", 0, 0},
        {"100 of one folder", 0, 100},
    };
    for (const auto& [label, place] : Bench::places()) {
        std::printf("%s (%s), %d files, median [range] of %d interleaved rounds\n", label.c_str(), place.c_str(), count,
                    kRounds);
        for (const Setup& s : setups)
            runOne(place, s, count);
    }
    return 0;
}
