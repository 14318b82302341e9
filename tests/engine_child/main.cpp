// A helper program for the engine tests: it applies a planned batch of renames
// and kills itself with SIGKILL right after the k-th rename, the way a crash
// or a forced quit would end a run.
//
// zv_engine_child <plan> <log folder> <k> files|folders
// The plan holds NUL-separated pairs: full path, new name.
#include "engine/RenameSession.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: zv_engine_child <plan> <log folder> <k> files|folders\n");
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
    ApplyContext context;
    context.logFolder = QString::fromLocal8Bit(argv[2]);
    context.afterEachMove = [k](int renamed) {
        if (renamed == k)
            ::kill(::getpid(), SIGKILL);
    };
    const ApplyResult result = session.applyRenames(options, context);
    std::printf("%d\n", result.renamed);
    return 0;
}
