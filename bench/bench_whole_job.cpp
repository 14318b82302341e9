// The whole job of a user who renames a camera folder, as one process, so that
// bench/compare-tools can time it beside the tools a user would pick instead
// and beside the floor (floor_rename.c), each started the same way.
//
//   bench_whole_job [--verbose] [--logs FOLDER] DIR   add DIR with its subfolders, preview
//                                                     "IMG" -> "photo", apply with a log
//   bench_whole_job --undo LOG                         undo that run from its log
//   bench_whole_job --make DIR COUNT [PERFOLDER]       the photo-named files, in folders of
//                                                     PERFOLDER (0: all in DIR)
//
// Each prints its own time in seconds and nothing else; --verbose adds the
// steps and counts on stderr. With --logs the log stays in FOLDER and its path
// follows the time on a second line (without it the log goes to a temporary
// folder removed at the end). The exit status is 1 when the job did not do
// all it should.
#include "BenchSupport.h"

#include "engine/RenameSession.h"
#include "engine/methods/RenameMethods.h"
#include "engine/undo/UndoLogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage()
{
    std::fputs("usage: bench_whole_job [--verbose] [--logs FOLDER] DIR\n"
               "       bench_whole_job --undo LOG\n"
               "       bench_whole_job --make DIR COUNT [PERFOLDER]\n",
               stderr);
    return 2;
}

// What the application does from the drop of a folder to the end of the run.
int wholeJob(const QString& folder, const QString& keptLogs, bool verbose)
{
    const auto start = Bench::Clock::now();
    QTemporaryDir scratchLogs;
    const QString logFolder = keptLogs.isEmpty() ? scratchLogs.path() : keptLogs;

    RenameSession session;
    RenameOptions options = Bench::replaceJob();
    auto t = Bench::Clock::now();
    session.addFiles({folder}, options);
    const double collect = Bench::secondsSince(t);

    t = Bench::Clock::now();
    if (const auto failure = RenameMethods::of(options).validate(options)) {
        std::fprintf(stderr, "the job's options were refused: %s\n", qPrintable(failure->messageKey));
        return 1;
    }
    QString error;
    session.preview(options, error);
    const double preview = Bench::secondsSince(t);

    t = Bench::Clock::now();
    ApplyContext context;
    context.logFolder = logFolder;
    const ApplyResult applied = session.applyRenames(options, context);
    const double apply = Bench::secondsSince(t);
    const double total = Bench::secondsSince(start);

    std::printf("%.6f\n", total);
    if (!keptLogs.isEmpty())
        std::printf("%s\n", qPrintable(applied.logPath));
    const qsizetype listed = session.files.size();
    if (verbose)
        std::fprintf(stderr, "listed %lld, renamed %d; collection %.3f s, preview %.3f s, apply %.3f s%s\n",
                     (long long)listed, applied.renamed, collect, preview, apply,
                     error.isEmpty() ? "" : qPrintable(QStringLiteral("; preview error: ") + error));
    return error.isEmpty() && applied.logSaved && listed > 0 && applied.renamed == listed ? 0 : 1;
}

int undo(const QString& log, bool verbose)
{
    const auto start = Bench::Clock::now();
    const UndoResult undone = UndoLogs::undoRenaming(log);
    std::printf("%.6f\n", Bench::secondsSince(start));
    if (verbose)
        std::fprintf(stderr, "entries %d, restored %d\n", undone.entriesRead, undone.restored);
    return undone.refusal == LogRefusal::None && undone.entriesRead > 0 && undone.notRestored == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bool verbose = false;
    QString keptLogs;
    std::string mode;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--verbose")
            verbose = true;
        else if (arg == "--logs" && i + 1 < argc)
            keptLogs = QFile::decodeName(argv[++i]);
        else if (arg == "--undo" || arg == "--make")
            mode = arg;
        else if (arg.size() > 1 && arg[0] == '-')
            return usage();
        else
            rest.push_back(arg);
    }
    if (mode == "--make") {
        if (rest.size() < 2 || rest.size() > 3)
            return usage();
        const int count = std::atoi(rest[1].c_str());
        const int perFolder = rest.size() == 3 ? std::atoi(rest[2].c_str()) : 0;
        ::mkdir(rest[0].c_str(), 0755);
        return int(Bench::makePhotoFiles(rest[0], count, perFolder).size()) == count && count > 0 ? 0 : 1;
    }
    if (rest.size() != 1)
        return usage();
    if (mode == "--undo")
        return undo(QFile::decodeName(rest[0].c_str()), verbose);
    // The list holds absolute, clean paths, as a drop hands them in.
    return wholeJob(QDir::cleanPath(QDir(QFile::decodeName(rest[0].c_str())).absolutePath()), keptLogs, verbose);
}
