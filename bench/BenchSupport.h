#pragma once
// What the benchmarks share: the photo-named fixture, the bare system-call
// loops they are measured against, the timing and memory readings, and the
// line that prints a ratio beside its goal.
//
// Every benchmark runs its own work and its floor on the same files, warmed
// alike, in one process. The places they run on are tmpfs (/dev/shm) and disk
// (/var/tmp) unless ZV_BENCH_PLACES names others ("label=path:label=path").
#include "engine/options/RenameOptions.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// The time of one run of `run`, in seconds.
template <typename F> double timeOf(F&& run)
{
    const auto t = Clock::now();
    run();
    return secondsSince(t);
}

// The times of interleaved runs: their median and range, never the best alone.
class Samples {
public:
    void add(double v) { m_values.push_back(v); }
    double median() const
    {
        const std::vector<double> v = sorted();
        return v.empty() ? 0.0 : v[(v.size() - 1) / 2];
    }
    double low() const { return m_values.empty() ? 0.0 : *std::min_element(m_values.begin(), m_values.end()); }
    double high() const { return m_values.empty() ? 0.0 : *std::max_element(m_values.begin(), m_values.end()); }

private:
    std::vector<double> sorted() const
    {
        std::vector<double> v = m_values;
        std::sort(v.begin(), v.end());
        return v;
    }
    std::vector<double> m_values;
};

// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:").
inline long statusKiB(const char* key)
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

// Makes the peak resident size (VmHWM) start again from the current one.
inline void resetPeak()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// Whether a ratio misses its goal, judged as printed (so 1.30 meets a goal of 1.3).
inline bool missed(double ratio, double goal)
{
    return std::round(ratio * 100.0) / 100.0 > goal;
}

// "  step   0.123 s   floor name   0.100 s   ratio 1.23  (goal <= 1.5)"
inline void ratioRow(const char* step, double ours, const char* floorName, double floor, double goal)
{
    const double ratio = floor > 0 ? ours / floor : 0.0;
    std::printf("  %-22s %8.3f s   %-30s %8.3f s   ratio %5.2f  (goal <= %.1f)%s\n", step, ours, floorName, floor,
                ratio, goal, missed(ratio, goal) ? "  MISSED" : "");
}

// The same of interleaved runs: each median with its range, the ratio of the medians.
inline void ratioRow(const char* step, const Samples& ours, const char* floorName, const Samples& floor, double goal)
{
    const double ratio = floor.median() > 0 ? ours.median() / floor.median() : 0.0;
    std::printf("  %-22s %8.3f s [%.3f-%.3f]   %-30s %8.3f s [%.3f-%.3f]   ratio %5.2f  (goal <= %.1f)%s\n", step,
                ours.median(), ours.low(), ours.high(), floorName, floor.median(), floor.low(), floor.high(), ratio,
                goal, missed(ratio, goal) ? "  MISSED" : "");
}

// A second floor shown for comparison, without a goal.
inline void compareRow(const char* step, const Samples& ours, const char* floorName, const Samples& floor)
{
    std::printf("  %-22s %8.3f s [%.3f-%.3f]   %-30s %8.3f s [%.3f-%.3f]   ratio %5.2f\n", step, ours.median(),
                ours.low(), ours.high(), floorName, floor.median(), floor.low(), floor.high(),
                floor.median() > 0 ? ours.median() / floor.median() : 0.0);
}

// Where the benchmarks run: label and folder.
inline std::vector<std::pair<std::string, std::string>> places()
{
    std::vector<std::pair<std::string, std::string>> out;
    if (const char* env = std::getenv("ZV_BENCH_PLACES"); env && *env) {
        std::string all = env;
        size_t from = 0;
        while (from <= all.size()) {
            const size_t to = std::min(all.find(':', from), all.size());
            const std::string one = all.substr(from, to - from);
            const size_t eq = one.find('=');
            if (eq != std::string::npos)
                out.emplace_back(one.substr(0, eq), one.substr(eq + 1));
            from = to + 1;
        }
        return out;
    }
    struct stat st;
    if (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode))
        out.emplace_back("tmpfs", "/dev/shm");
    out.emplace_back("disk", "/var/tmp");
    return out;
}

// A fresh folder under `place`, removed with everything inside by the destructor.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& place)
    {
        std::string pattern = place + "/zv-bench-XXXXXX";
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~ScratchFolder()
    {
        if (!m_path.empty())
            removeTree(m_path);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return m_path; }

    static void removeTree(const std::string& path)
    {
        if (DIR* dir = ::opendir(path.c_str())) {
            while (const dirent* e = ::readdir(dir)) {
                if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
                    continue;
                const std::string child = path + "/" + e->d_name;
                struct stat st;
                if (::lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                    removeTree(child);
                else
                    ::unlink(child.c_str());
            }
            ::closedir(dir);
        }
        ::rmdir(path.c_str());
    }

private:
    std::string m_path;
};

// The photo names: "IMG_000001 Beach Day.jpg", the extensions mixed as a
// camera folder holds them.
inline std::string photoName(int i)
{
    static const char* const extensions[] = {"jpg", "JPG", "jpeg", "HEIC", "png", "MOV"};
    char name[64];
    std::snprintf(name, sizeof name, "IMG_%06d Beach Day.%s", i + 1, extensions[i % 6]);
    return name;
}

// The job every benchmark measures: replace "IMG" with "photo".
inline RenameOptions replaceJob()
{
    RenameOptions o;
    o.isFiles = true;
    o.isIncludeSubFolders = true;
    o.selectedTab = TabReplaceRemove;
    o.isReplaceRemoveReplace = true;
    o.replaceRemoveThis = QStringLiteral("IMG");
    o.replaceRemoveWith = QStringLiteral("photo");
    return o;
}

// The job's new name of a photo name, as the bare loops compute it.
inline std::string replacedName(const std::string& name)
{
    const size_t at = name.find("IMG");
    return at == std::string::npos ? name : name.substr(0, at) + "photo" + name.substr(at + 3);
}

// `count` empty photo-named files in folders of `perFolder` under `root`;
// their paths in the order made. perFolder 0 puts them all in `root`.
inline std::vector<std::string> makePhotoFiles(const std::string& root, int count, int perFolder = 0)
{
    std::vector<std::string> paths;
    paths.reserve(size_t(count));
    std::string folder = root;
    for (int i = 0; i < count; ++i) {
        if (perFolder > 0 && i % perFolder == 0) {
            folder = root + "/folder" + std::to_string(i / perFolder);
            ::mkdir(folder.c_str(), 0755);
        }
        std::string path = folder + "/" + photoName(i);
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
        paths.push_back(std::move(path));
    }
    return paths;
}

// The same paths with the job's new names.
inline std::vector<std::string> replacedPaths(const std::vector<std::string>& paths)
{
    std::vector<std::string> out;
    out.reserve(paths.size());
    for (const std::string& p : paths) {
        const size_t slash = p.rfind('/');
        out.push_back(p.substr(0, slash + 1) + replacedName(p.substr(slash + 1)));
    }
    return out;
}

// Floors: what a C programmer would write.

// Every entry below `folder` (dot names left out), folders entered.
inline long readdirWalk(const std::string& folder)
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

inline long lstatLoop(const std::vector<std::string>& paths)
{
    long n = 0;
    struct stat st;
    for (const std::string& p : paths)
        n += ::lstat(p.c_str(), &st) == 0 ? 1 : 0;
    return n;
}

// The preview's floor: each item and its (free) target looked up.
inline long twoLookupLoop(const std::vector<std::string>& paths, const std::vector<std::string>& targets)
{
    long n = 0;
    struct stat st;
    for (size_t i = 0; i < paths.size(); ++i)
        n += ::lstat(paths[i].c_str(), &st) == 0 && ::lstat(targets[i].c_str(), &st) != 0 ? 1 : 0;
    return n;
}

// Each rename by its folder's descriptor, the folder opened once for the run of
// paths in it, as apply holds its folders; a move to another folder goes by path.
inline long renameLoop(const std::vector<std::string>& from, const std::vector<std::string>& to)
{
    long n = 0;
    std::string_view openFolder;
    int fd = -1;
    for (size_t i = 0; i < from.size(); ++i) {
        const size_t slash = from[i].rfind('/');
        const std::string_view folder(from[i].data(), slash);
        if (to[i].size() <= slash || to[i].compare(0, slash + 1, from[i], 0, slash + 1) != 0
            || to[i].find('/', slash + 1) != std::string::npos) {
            n += ::renameat2(AT_FDCWD, from[i].c_str(), AT_FDCWD, to[i].c_str(), RENAME_NOREPLACE) == 0 ? 1 : 0;
            continue;
        }
        if (fd < 0 || folder != openFolder) {
            if (fd >= 0)
                ::close(fd);
            fd = ::open(std::string(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            openFolder = folder;
        }
        n += ::renameat2(fd, from[i].c_str() + slash + 1, fd, to[i].c_str() + slash + 1, RENAME_NOREPLACE) == 0 ? 1 : 0;
    }
    if (fd >= 0)
        ::close(fd);
    return n;
}

// The whole job done bare, as floor_rename.c does it: each folder held open,
// its entries read to the end, looked at and renamed by its descriptor.
inline long bareJobAt(int fd, bool back)
{
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return 0;
    }
    std::vector<std::string> names;
    std::vector<std::string> folders;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        (S_ISDIR(st.st_mode) ? folders : names).emplace_back(e->d_name);
    }
    long n = 0;
    for (const std::string& name : names) {
        std::string to = name;
        if (back) {
            const size_t at = name.find("photo");
            if (at != std::string::npos)
                to = name.substr(0, at) + "IMG" + name.substr(at + 5);
        } else {
            to = replacedName(name);
        }
        if (to != name)
            n += ::renameat2(::dirfd(dir), name.c_str(), ::dirfd(dir), to.c_str(), RENAME_NOREPLACE) == 0 ? 1 : 0;
    }
    for (const std::string& f : folders) {
        const int child = ::openat(::dirfd(dir), f.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0)
            n += bareJobAt(child, back);
    }
    ::closedir(dir);
    return n;
}

inline long bareJob(const std::string& folder, bool back = false)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? 0 : bareJobAt(fd, back);
}

} // namespace Bench
