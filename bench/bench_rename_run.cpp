// Collection, preview, apply (with its log) and undo over 10,000 and 100,000
// generated files, each timed beside the bare system-call loop over the same
// files in the same process, with the peak memory per listed item.
//
//   bench_rename_run [count ...]      (default: 10000 100000)
#include "engine/RenameSession.h"
#include "engine/StatusText.h"
#include "engine/UndoLogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

long statusKiB(const char* key)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long value = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, key, n) == 0) {
            value = std::strtol(line + n, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return value;
}

void resetPeak()
{
    // "5" resets the peak resident size (VmHWM) to the current one.
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

constexpr int filesPerFolder = 1000;

std::string folderName(int i)
{
    return "folder" + std::to_string(i);
}
std::string fileName(int i)
{
    return "IMG_" + std::to_string(100000 + i) + ".dat";
}

// The tree: count files in folders of 1000.
std::vector<std::string> generate(const std::string& root, int count)
{
    std::vector<std::string> paths;
    paths.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const std::string folder = root + "/" + folderName(i / filesPerFolder);
        if (i % filesPerFolder == 0)
            ::mkdir(folder.c_str(), 0755);
        const std::string path = folder + "/" + fileName(i);
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
        paths.push_back(path);
    }
    return paths;
}

long readdirWalk(const std::string& folder)
{
    long n = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        ++n;
        if (e->d_type == DT_DIR)
            n += readdirWalk(folder + "/" + e->d_name);
    }
    ::closedir(dir);
    return n;
}

// The walk with the two stat calls the list item needs per path (its kind,
// links followed and not): what collection cannot do without.
long readdirStatWalk(const std::string& folder)
{
    long n = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    struct stat st;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string path = folder + "/" + e->d_name;
        n += ::stat(path.c_str(), &st) == 0 && ::lstat(path.c_str(), &st) == 0 ? 1 : 0;
        if (e->d_type == DT_DIR)
            n += readdirStatWalk(path);
    }
    ::closedir(dir);
    return n;
}

long lstatLoop(const std::vector<std::string>& paths)
{
    long n = 0;
    struct stat st;
    for (const std::string& p : paths)
        n += ::lstat(p.c_str(), &st) == 0 ? 1 : 0;
    return n;
}

long renameLoop(const std::vector<std::string>& from, const std::vector<std::string>& to)
{
    long n = 0;
    for (size_t i = 0; i < from.size(); ++i)
        n += ::renameat2(AT_FDCWD, from[i].c_str(), AT_FDCWD, to[i].c_str(), RENAME_NOREPLACE) == 0 ? 1 : 0;
    return n;
}

// The benchmark's transform: a new name for every item.
std::optional<bool> prefixName(FileSystemItem& item, const RenameOptions&, TransformPassState&, QString&)
{
    item.setNewFilename(QStringLiteral("r_") + item.filenameWithExtension());
    return true;
}

void row(const char* step, double ours, double bare, const char* bareName, double goal)
{
    std::printf("  %-16s %8.3f s   %-22s %8.3f s   ratio %5.2f  (goal <= %.1f)\n", step, ours, bareName, bare,
                bare > 0 ? ours / bare : 0.0, goal);
}

void extra(double ours, double bare, const char* bareName)
{
    std::printf("  %-16s %8s     %-22s %8.3f s   ratio %5.2f\n", "", "", bareName, bare, bare > 0 ? ours / bare : 0.0);
}

// The faster of two runs of a bare loop, so that one slow pass does not flatter the ratio.
template <typename F> double bestOfTwo(F loop)
{
    double best = 1e9;
    for (int i = 0; i < 2; ++i) {
        const auto t = Clock::now();
        loop();
        best = std::min(best, secondsSince(t));
    }
    return best;
}

void runFiles(int count)
{
    QTemporaryDir dir, logs;
    const std::string root = QFile::encodeName(dir.path()).toStdString();
    const std::vector<std::string> paths = generate(root, count);
    std::vector<std::string> renamed;
    renamed.reserve(paths.size());
    for (const std::string& p : paths) {
        const size_t slash = p.rfind('/');
        renamed.push_back(p.substr(0, slash + 1) + "r_" + p.substr(slash + 1));
    }
    readdirWalk(root); // warm the caches for both sides alike

    std::printf("%d files in %d folders\n", count, (count + filesPerFolder - 1) / filesPerFolder);
    const long rssBefore = statusKiB("VmRSS:");
    resetPeak();

    // Collection
    long walked = 0;
    const double bareWalk = bestOfTwo([&] { walked = readdirWalk(root); });
    const double bareStatWalk = bestOfTwo([&] { readdirStatWalk(root); });
    RenameSession session;
    RenameOptions options;
    options.isFiles = true;
    options.isIncludeSubFolders = true;
    options.selectedTab = TabSequence;
    auto t = Clock::now();
    session.addFiles({dir.path()}, options);
    const double collect = secondsSince(t);
    row("collection", collect, bareWalk, "readdir walk", 2);
    extra(collect, bareStatWalk, "readdir + stat + lstat");
    if (session.files.size() != count || walked != count + count / filesPerFolder)
        std::printf("  !! listed %lld of %d\n", (long long)session.files.size(), count);

    // Preview. The free target names are looked up once beforehand by the
    // second bare loop only after the preview, so that both meet them uncached.
    const double bareLstat = bestOfTwo([&] { lstatLoop(paths); });
    QString error;
    t = Clock::now();
    session.preview(options, error, NullProgressSink::instance(), prefixName);
    const double preview = secondsSince(t);
    row("preview", preview, bareLstat, "lstat loop", 3);
    std::vector<std::string> freshTargets;
    freshTargets.reserve(paths.size());
    for (const std::string& p : paths) {
        const size_t slash = p.rfind('/');
        freshTargets.push_back(p.substr(0, slash + 1) + "q_" + p.substr(slash + 1));
    }
    t = Clock::now();
    lstatLoop(paths);
    lstatLoop(freshTargets);
    extra(preview, secondsSince(t), "lstat item + free name");

    // Apply with its log, beside the same renames made bare (and made back untimed).
    long bareMoved = 0;
    const double bareRename = bestOfTwo([&] {
                                  bareMoved = renameLoop(paths, renamed);
                                  renameLoop(renamed, paths); // back, so that the run finds the files
                              })
        / 2;
    ApplyContext context;
    context.logFolder = logs.path();
    t = Clock::now();
    const ApplyResult applied = session.applyRenames(options, context);
    const double apply = secondsSince(t);
    row("apply with log", apply, bareRename, "renameat2 loop", 2);
    if (applied.renamed != count || bareMoved != count)
        std::printf("  !! renamed %d (bare %ld) of %d\n", applied.renamed, bareMoved, count);

    const long peak = statusKiB("VmHWM:");

    // Undo
    t = Clock::now();
    const UndoResult undone = UndoLogs::undoRenaming(applied.logPath);
    const double undo = secondsSince(t);
    const double bareBack = bestOfTwo([&] {
                                renameLoop(paths, renamed);
                                renameLoop(renamed, paths);
                            })
        / 2;
    row("undo", undo, bareBack, "renameat2 loop", 2);
    if (undone.restored != count)
        std::printf("  !! restored %d of %d\n", undone.restored, count);

    std::printf("  peak memory            %9.2f KiB per listed item (goal <= 1.5)\n",
                double(peak - rssBefore) / double(count));
}

// Folders mode: count/10 folders, ten below each of count/100 top folders,
// all renamed parents first, so every inner path follows its renamed parent.
void runFolders(int count)
{
    QTemporaryDir dir, logs;
    const std::string root = QFile::encodeName(dir.path()).toStdString();
    const int tops = count / 100;
    for (int i = 0; i < tops; ++i) {
        const std::string top = root + "/" + folderName(i);
        ::mkdir(top.c_str(), 0755);
        for (int j = 0; j < 9; ++j)
            ::mkdir((top + "/sub" + std::to_string(j)).c_str(), 0755);
    }
    RenameSession session;
    RenameOptions options;
    options.isFiles = false;
    options.isFolders = true;
    options.isIncludeSubFolders = true;
    options.selectedTab = TabSequence;
    auto t = Clock::now();
    session.addFiles({dir.path()}, options);
    const double collect = secondsSince(t);
    QString error;
    session.preview(options, error, NullProgressSink::instance(), prefixName);
    ApplyContext context;
    context.logFolder = logs.path();
    t = Clock::now();
    const ApplyResult applied = session.applyRenames(options, context);
    const double apply = secondsSince(t);
    t = Clock::now();
    const UndoResult undone = UndoLogs::undoRenaming(applied.logPath);
    const double undo = secondsSince(t);
    const double n = double(session.files.size());
    std::printf("%lld folders (folders mode)\n  collection %.2f us, apply %.2f us, undo %.2f us per folder"
                " (renamed %d, restored %d)\n",
                (long long)session.files.size(), collect / n * 1e6, apply / n * 1e6, undo / n * 1e6, applied.renamed,
                undone.restored);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {10000, 100000};
    for (const int count : counts)
        runFiles(count);
    for (const int count : counts)
        runFolders(count);
    return 0;
}
