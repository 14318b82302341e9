// The window's costs with long lists: sorting 100,000 rows by a column, the
// model's answers for every visible cell of 100,000 rows, and one live-preview
// pass over the default limit of 2,500 items for each method it serves
// (goal: under 100 ms, a quarter of the live preview's 0.4 s timer).
#include "app/table/FileTableModel.h"
#include "engine/RenameSession.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QList<FileSystemItemPtr> syntheticItems(int n)
{
    // Items as a load would make them, without touching the disk.
    QRandomGenerator rng(42);
    QList<FileSystemItemPtr> items;
    items.reserve(n);
    for (int i = 0; i < n; ++i) {
        auto item = std::make_shared<FileSystemItem>();
        const int folder = int(rng.bounded(200));
        item->setFullPath(
            QStringLiteral("/home/user/Pictures/Trip %1/IMG_%2 copy.JPG").arg(folder).arg(rng.bounded(100000)));
        item->setIsFile(true);
        item->setNewFilename(QStringLiteral("Holiday %1.JPG").arg(i));
        items.append(item);
    }
    return items;
}

void BM_SortRows(benchmark::State& state, const char* column)
{
    const QList<FileSystemItemPtr> original = syntheticItems(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        QList<FileSystemItemPtr> items = original;
        state.ResumeTiming();
        FileTableModel::sortItems(items, QString::fromLatin1(column), Qt::AscendingOrder);
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK_CAPTURE(BM_SortRows, name, "filenameWithExtension")->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SortRows, folder, "fileLocation")->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ModelSortWithSelection(benchmark::State& state)
{
    const QList<FileSystemItemPtr> original = syntheticItems(int(state.range(0)));
    QList<FileSystemItemPtr> items;
    FileTableModel model;
    model.setList(&items);
    for (auto _ : state) {
        state.PauseTiming();
        items = original;
        model.reload();
        state.ResumeTiming();
        model.sort(FileTableModel::columnOf(QStringLiteral("newFilename")));
    }
}
BENCHMARK(BM_ModelSortWithSelection)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ModelDataAllCells(benchmark::State& state)
{
    QList<FileSystemItemPtr> items = syntheticItems(int(state.range(0)));
    FileTableModel model;
    model.setList(&items);
    const int columns = 5;
    for (auto _ : state) {
        for (int r = 0; r < model.rowCount(); ++r) {
            benchmark::DoNotOptimize(model.data(model.index(r, 0), Qt::DecorationRole));
            for (int c = 1; c < columns; ++c) {
                benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
                benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::ForegroundRole));
            }
        }
    }
}
BENCHMARK(BM_ModelDataAllCells)->Arg(100000)->Unit(benchmark::kMillisecond);

// 2,500 real files in nested folders, made once.
struct PassFixture {
    QTemporaryDir dir;
    RenameSession session;
    PassFixture()
    {
        for (int i = 0; i < 2500; ++i) {
            const QString folder = dir.path() + QStringLiteral("/album %1").arg(i / 100);
            QDir().mkpath(folder);
            const QString path = folder + QStringLiteral("/photo_%1 final.jpg").arg(i, 4, 10, QLatin1Char('0'));
            QFile f(path);
            f.open(QIODevice::WriteOnly);
            session.files.append(FileSystemItem::initWithPath(path));
        }
        session.resetFilesDic();
    }
    static PassFixture& get()
    {
        static PassFixture f;
        return f;
    }
};

void BM_LivePreviewPass(benchmark::State& state)
{
    PassFixture& fx = PassFixture::get();
    RenameOptions options;
    options.resetToDefaults();
    options.selectedTab = int(state.range(0));
    switch (options.selectedTab) {
    case TabSequence:
        options.isAlphaNumericPrefix = true;
        options.isAlphaNumericSeperator = true;
        options.alphaNumericSeperator = QStringLiteral("-");
        options.alphaNumericPaddingMask = QStringLiteral("0000");
        break;
    case TabInsertDelete:
        options.insertDeleteInsert = QStringLiteral("2024_");
        break;
    case TabReplaceRemove:
        options.replaceRemoveThis = QStringLiteral("final");
        options.replaceRemoveWith = QStringLiteral("edit");
        options.isReplaceRemoveAllOccurrence = true;
        break;
    case TabPrefixSuffix:
        options.prefixSuffixPrefix = QStringLiteral("p_");
        options.prefixSuffixSuffix = QStringLiteral("_s");
        break;
    case TabGeneral:
        options.generalOptionIndex = 0;
        options.generalFileNameCase = 3;
        break;
    default:
        break;
    }
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(fx.session.quickPreview(options, QStringLiteral("2500"), false, error));
    }
    state.counters["items"] = double(fx.session.files.size());
}
BENCHMARK(BM_LivePreviewPass)
    ->ArgName("tab")
    ->Arg(TabSequence)
    ->Arg(TabInsertDelete)
    ->Arg(TabReplaceRemove)
    ->Arg(TabPrefixSuffix)
    ->Arg(TabDateTime)
    ->Arg(TabGeneral)
    ->Arg(TabPathComponents)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the icons of the model need a GUI application
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
