// The rename pipeline over photo-named files: collection, preview, apply (with
// its log) and undo, each timed beside the bare system-call loop doing the same
// work on the same files in the same process, with the peak memory per listed
// item; then folders mode beside a bare loop that renames parents first.
//
//   bench_rename_run [count ...]      (default: 10000 100000)
//
// Each cycle runs the floors and our steps once, alternately, on a tree that
// ends every step where it began; every figure is the median of the cycles,
// with their range.
#include "BenchSupport.h"

#include "engine/RenameSession.h"
#include "engine/methods/RenameMethods.h"
#include "engine/undo/UndoLogs.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Used to lay out the files and again to work out how many folders a walk should count, so both
// follow from this one number.
constexpr int filesPerFolder = 1000;
constexpr int cycles = 5;

// The walk with the one lookup per entry that listing an item cannot do without.
long readdirLstatWalk(const std::string& folder)
{
    long n = 0;
    DIR* dir = ::opendir(folder.c_str());
    // A folder that cannot be opened counts as empty; the walk goes on with its siblings.
    if (!dir)
        return 0;
    struct stat st;
    while (const dirent* e = ::readdir(dir)) {
        // Skips hidden names and, with them, "." and "..", which would otherwise send the
        // recursion round without end.
        if (e->d_name[0] == '.')
            continue;
        const std::string path = folder + "/" + e->d_name;
        n += ::lstat(path.c_str(), &st) == 0 ? 1 : 0;
        // The type comes from the directory entry, so a symbolic link to a folder is counted but
        // not entered.
        if (e->d_type == DT_DIR)
            n += readdirLstatWalk(path);
    }
    ::closedir(dir);
    return n;
}

RenameOptions validated(RenameOptions options)
{
    // validate returns true when it objects. The run still goes on after the message, and the copy
    // that was checked is the one returned and used.
    if (RenameMethods::of(options).validate(options))
        std::printf("  !! the job's options do not validate\n");
    return options;
}

// Our run on the tree under `root`: collection, preview, apply, then undo.
struct Steps {
    // Times are in seconds. The peaks are the process's high-water mark, which does not fall
    // between steps, so the figure after undo includes the peaks of apply and preview.
    double collect = 0, preview = 0, apply = 0, undo = 0;
    long listed = 0;
    int renamed = 0, restored = 0;
    long peakAfterPreviewKiB = 0, peakAfterApplyKiB = 0, peakAfterUndoKiB = 0;
};

// The steps depend on one another: preview works on the items collected, apply renames them, and
// undo reads the log that apply wrote. When all succeed, the tree is back as it was, ready for the
// next cycle.
Steps runOurs(const QString& root, const QString& logFolder, const RenameOptions& options)
{
    Steps s;
    RenameSession session;
    auto t = Bench::Clock::now();
    session.addFiles({root}, options);
    s.collect = Bench::secondsSince(t);
    s.listed = long(session.files.size());

    QString error;
    // The clock is restarted for each step and read before the memory figures are fetched, so
    // reading those is not timed.
    t = Bench::Clock::now();
    session.preview(options, error);
    s.preview = Bench::secondsSince(t);
    s.peakAfterPreviewKiB = Bench::statusKiB("VmHWM:");

    ApplyContext context;
    context.logFolder = logFolder;
    t = Bench::Clock::now();
    const ApplyResult applied = session.applyRenames(options, context);
    s.apply = Bench::secondsSince(t);
    s.renamed = applied.renamed;
    s.peakAfterApplyKiB = Bench::statusKiB("VmHWM:");

    t = Bench::Clock::now();
    // Undo gets just the path of the log, not the session, so it works from what is on disk.
    const UndoResult undone = UndoLogs::undoRenaming(applied.logPath);
    s.undo = Bench::secondsSince(t);
    s.restored = undone.restored;
    s.peakAfterUndoKiB = Bench::statusKiB("VmHWM:");
    return s;
}

void printMemory(long before, const Steps& s)
{
    // Guards the division when nothing was listed. Example: 40,000 KiB before, a peak of 46,000
    // KiB and 10,000 items give 6000 / 10,000 = 0.6 KiB per item.
    const double n = s.listed > 0 ? double(s.listed) : 1.0;
    // What the list holds before apply starts, for comparison.
    std::printf("  %-22s %8.2f KiB per listed item\n", "peak memory after preview",
                double(s.peakAfterPreviewKiB - before) / n);
    const auto withGoal = [](const char* step, double kib) {
        std::printf("  %-22s %8.2f KiB per listed item (goal <= 0.6)%s\n", step, kib,
                    Bench::missed(kib, 0.6) ? "  MISSED" : "");
    };
    withGoal("peak memory after apply", double(s.peakAfterApplyKiB - before) / n);
    withGoal("peak memory after undo", double(s.peakAfterUndoKiB - before) / n);
}

void runFiles(const std::string& label, const std::string& place, int count)
{
    Bench::ScratchFolder scratch(place);
    if (scratch.path().empty()) {
        std::printf("%s: no scratch folder under %s\n", label.c_str(), place.c_str());
        return;
    }
    // The logs go beside the photo tree, not into it, so that the log files are neither listed nor
    // counted by the walks.
    const std::string root = scratch.path() + "/photos";
    const std::string logs = scratch.path() + "/logs";
    ::mkdir(root.c_str(), 0755);
    ::mkdir(logs.c_str(), 0755);
    const std::vector<std::string> paths = Bench::makePhotoFiles(root, count, filesPerFolder);
    // Matches paths index by index, so the same two lists drive the renames forwards and, swapped,
    // back again.
    const std::vector<std::string> renamed = Bench::replacedPaths(paths);
    const RenameOptions options = validated(Bench::replaceJob());
    Bench::readdirWalk(root); // warm both sides alike

    // Rounds up to whole folders: 1500 files give (1500 + 999) / 1000 = 2.
    std::printf("%s: %d files in %d folders\n", label.c_str(), count, (count + filesPerFolder - 1) / filesPerFolder);
    Bench::Samples walk, lstatWalk, lookups, renames, renamesBack, bare;
    Bench::Samples collect, preview, apply, undo, job;
    Steps first;
    long before = 0;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        long walked = 0;
        walk.add(Bench::timeOf([&] { walked = Bench::readdirWalk(root); }));
        lstatWalk.add(Bench::timeOf([&] { readdirLstatWalk(root); }));
        lookups.add(Bench::timeOf([&] { Bench::twoLookupLoop(paths, renamed); }));
        long moved = 0, back = 0;
        // Forwards and then back, timed apart as the floors for apply and undo. The second loop
        // also restores the names that the next steps expect.
        renames.add(Bench::timeOf([&] { moved = Bench::renameLoop(paths, renamed); }));
        renamesBack.add(Bench::timeOf([&] { back = Bench::renameLoop(renamed, paths); }));
        long bareMoved = 0;
        bare.add(Bench::timeOf([&] { bareMoved = Bench::bareJob(root); }));
        Bench::bareJob(root, true); // put back, untimed

        // Memory is measured in the first cycle alone. Later cycles reuse heap that the first one
        // left behind, so their growth would look too small.
        if (cycle == 0) {
            ::malloc_trim(0); // what an earlier run freed would hide this one's growth
            // Taken after the path lists were built and the floors have run, so their memory is in
            // the baseline and not charged to our steps.
            before = Bench::statusKiB("VmRSS:");
            Bench::resetPeak();
        }
        const Steps s = runOurs(QFile::decodeName(root.c_str()), QFile::decodeName(logs.c_str()), options);
        if (cycle == 0)
            first = s;
        collect.add(s.collect);
        preview.add(s.preview);
        apply.add(s.apply);
        undo.add(s.undo);
        // Undo stays out of the sum, as putting the bare job's files back is not timed either.
        job.add(s.collect + s.preview + s.apply);
        // The walk counts folders as well as files, so 10,000 files should give 10,010, while our
        // list should hold the files alone. A mismatch prints a line but does not stop the run;
        // its times still enter the medians.
        if (s.listed != count || walked != count + (count + filesPerFolder - 1) / filesPerFolder || s.renamed != count
            || s.restored != count || moved != count || back != count || bareMoved != count)
            std::printf("  !! listed %ld, renamed %d, restored %d; bare: walked %ld, renamed %ld/%ld/%ld of %d\n",
                        s.listed, s.renamed, s.restored, walked, moved, back, bareMoved, count);
    }
    Bench::ratioRow("collection", collect, "readdir walk", walk, 2.0);
    // The same collection times against a heavier floor, for comparison and without a goal.
    Bench::compareRow("", collect, "readdir + lstat", lstatWalk);
    Bench::ratioRow("preview", preview, "two lookups per item", lookups, 1.3);
    Bench::ratioRow("apply with log", apply, "renameat2 by folder fd", renames, 1.2);
    Bench::ratioRow("undo", undo, "renameat2 by fd, back", renamesBack, 1.3);
    Bench::ratioRow("whole job", job, "bare job", bare, 1.5);
    printMemory(before, first);
}

// Folders mode: count/100 top folders with nine folders inside each, all
// photo-named, so that every inner folder's path follows its renamed parent.
struct FolderTree {
    std::vector<std::string> from, to; // parents first, inner paths under the renamed parent
};

FolderTree makeFolderTree(const std::string& root, int tops)
{
    FolderTree tree;
    int n = 0;
    // Numbers run on through the whole tree, so no name repeats. The first top folder gets 000001,
    // its inner folders 000002 to 000010, and the next top folder 000011.
    auto name = [&] {
        char text[48];
        std::snprintf(text, sizeof text, "IMG_%06d Beach Day", ++n);
        return std::string(text);
    };
    for (int i = 0; i < tops; ++i) {
        const std::string top = name();
        ::mkdir((root + "/" + top).c_str(), 0755);
        const std::string newTop = root + "/" + Bench::replacedName(top);
        tree.from.push_back(root + "/" + top);
        tree.to.push_back(newTop);
        for (int j = 0; j < 9; ++j) {
            const std::string inner = name();
            ::mkdir((root + "/" + top + "/" + inner).c_str(), 0755);
            // The folder was made under the old parent name, but by the time it is renamed its
            // parent has already moved. So the source path is photo_000001 Beach Day/IMG_000002
            // Beach Day.
            tree.from.push_back(newTop + "/" + inner);
            tree.to.push_back(newTop + "/" + Bench::replacedName(inner));
        }
    }
    return tree;
}

void runFolders(const std::string& label, const std::string& place, int count)
{
    Bench::ScratchFolder scratch(place);
    if (scratch.path().empty())
        return;
    const std::string root = scratch.path() + "/photos";
    const std::string logs = scratch.path() + "/logs";
    ::mkdir(root.c_str(), 0755);
    ::mkdir(logs.c_str(), 0755);
    // Ten folders for each hundred of count: 10,000 gives 100 top folders and 1000 folders in all.
    // A count below 100 gives none.
    const FolderTree tree = makeFolderTree(root, count / 100);
    // Renaming back: the inner folders first, under their renamed parent, then the parent.
    const std::vector<std::string> backFrom(tree.to.rbegin(), tree.to.rend());
    // Both lists are reversed, so entry i of one still belongs to entry i of the other.
    const std::vector<std::string> backTo(tree.from.rbegin(), tree.from.rend());
    const long folders = long(tree.from.size());
    RenameOptions job = Bench::replaceJob();
    job.isFiles = false;
    job.isFolders = true;
    const RenameOptions options = validated(job);
    Bench::readdirWalk(root);

    std::printf("%s: %ld folders (folders mode, parents first)\n", label.c_str(), folders);
    Bench::Samples renames, renamesBack, collect, apply, undo;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        long moved = 0, back = 0;
        renames.add(Bench::timeOf([&] { moved = Bench::renameLoop(tree.from, tree.to); }));
        renamesBack.add(Bench::timeOf([&] { back = Bench::renameLoop(backFrom, backTo); }));
        const Steps s = runOurs(QFile::decodeName(root.c_str()), QFile::decodeName(logs.c_str()), options);
        collect.add(s.collect);
        apply.add(s.apply);
        undo.add(s.undo);
        // Here listed, renamed and restored should all equal the number of folders, and so should
        // both bare loops.
        if (s.listed != folders || s.renamed != folders || s.restored != folders || moved != folders || back != folders)
            std::printf("  !! listed %ld, renamed %d, restored %d; bare: renamed %ld/%ld of %ld\n", s.listed, s.renamed,
                        s.restored, moved, back, folders);
    }
    // Printed without a ratio, since no walk is timed in folders mode.
    std::printf("  %-22s %8.3f s [%.3f-%.3f]\n", "collection", collect.median(), collect.low(), collect.high());
    Bench::ratioRow("apply with log", apply, "renameat2 by fd, parents first", renames, 1.2);
    Bench::ratioRow("undo", undo, "renameat2 by fd, back", renamesBack, 1.3);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::vector<int> counts;
    // Arguments replace the default counts altogether; they are not added to them.
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {10000, 100000};
    for (const auto& [label, place] : Bench::places()) {
        for (const int count : counts)
            runFiles(label, place, count);
        for (const int count : counts)
            runFolders(label, place, count);
    }
    return 0;
}
