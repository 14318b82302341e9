// A helper program for the engine tests: it applies a planned batch of renames
// and kills itself with SIGKILL at a chosen point, the way a crash or a forced
// quit would end a run.
//
// zv_engine_child <plan> <log folder> <k> files|folders [point] [noreplace]
// The plan holds NUL-separated pairs: full path, new name. The point:
//   moved          right after the k-th rename (the default)
//   written        after the k-th entry reached the log, before its rename
//   final-written, hash-replaced, final-reserved, final-placed
//                  at that step of the final log
//   hold           after the k-th entry reached the log: prints "ready", then
//                  waits, the run still going, until its input ends
// "noreplace": the file system refuses RENAME_NOREPLACE (moves go by link).
#include "engine/log/RenameLogFaults.h"
#include "engine/RenameSession.h"
#include "platform/SafeRename.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace {

[[noreturn]] void die()
{
    ::kill(::getpid(), SIGKILL);
    std::abort();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5 || argc > 7) {
        std::fprintf(stderr, "usage: zv_engine_child <plan> <log folder> <k> files|folders [point] [noreplace]\n");
        return 2;
    }
    QFile planFile(QString::fromLocal8Bit(argv[1]));
    if (!planFile.open(QIODevice::ReadOnly))
        return 2;
    const QList<QByteArray> fields = planFile.readAll().split('\0');

    RenameSession session;
    RenameOptions options;
    options.isFiles = qstrcmp(argv[4], "files") == 0;
    options.isFolders = !options.isFiles;
    options.isIncludeSubFolders = true;
    options.selectedTab = TabSequence;
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        FileSystemItemPtr item = FileSystemItem::initWithPath(QString::fromUtf8(fields[i]));
        if (!item)
            return 2;
        item->setNewFilename(QString::fromUtf8(fields[i + 1]));
        session.files.append(item);
    }

    const int k = QByteArray(argv[3]).toInt();
    const std::string point = argc > 5 ? argv[5] : "moved";
    if (argc > 6 && qstrcmp(argv[6], "noreplace") == 0) {
        SafeRename::Faults faults;
        faults.noRenameNoReplace = true;
        SafeRename::setFaults(faults);
    }
    ApplyContext context;
    context.logFolder = QString::fromLocal8Bit(argv[2]);
    if (point == "moved") {
        context.afterEachMove = [k](int renamed) {
            if (renamed == k)
                die();
        };
    } else {
        static const std::map<std::string, RenameLog::Step> steps = {
            {"written", RenameLog::Step::EntryWritten},       {"final-written", RenameLog::Step::FinalWritten},
            {"hash-replaced", RenameLog::Step::HashReplaced}, {"final-reserved", RenameLog::Step::FinalReserved},
            {"final-placed", RenameLog::Step::FinalPlaced},   {"hold", RenameLog::Step::EntryWritten},
        };
        const auto it = steps.find(point);
        if (it == steps.end())
            return 2;
        const RenameLog::Step wanted = it->second;
        RenameLog::Faults faults;
        const bool hold = point == "hold";
        faults.at = [wanted, k, hold](RenameLog::Step step, int entries) {
            if (step != wanted || (wanted == RenameLog::Step::EntryWritten && entries != k))
                return;
            if (hold) {
                std::printf("ready\n");
                std::fflush(stdout);
                char c;
                while (::read(STDIN_FILENO, &c, 1) > 0) { }
            }
            die();
        };
        RenameLog::setFaults(faults);
    }
    const ApplyResult result = session.applyRenames(options, context);
    std::printf("%d\n", result.renamed);
    return 0;
}
