// The window's costs with long lists. First the ratio lines: 100,000 photo
// files named on the command line until the table holds every row, beside a
// minimal Qt table whose worker lists the folder; the count label's updates
// during that load beside one per 25 ms; a header sort of 100,000 rows by name
// and by folder beside a budget of 100 ms. Then the detailed benchmarks:
// sorting, the model's answers for every visible cell of 100,000 rows, and one
// live-preview pass over the default limit of 2,500 items for each method it
// serves (goal: under 100 ms, a quarter of the live preview's 0.4 s timer).
//
//   bench_app [google benchmark flags]      (ZV_BENCH_PLACES as in BenchSupport.h)
#include "BenchSupport.h"
#include "app/AppProgressSink.h"
#include "app/ListActionsController.h"
#include "app/RunController.h"
#include "app/ZorvaneAppController.h"
#include "app/shell/DocumentOpener.h"
#include "app/shell/MainWindow.h"
#include "app/table/FileTableModel.h"
#include "app/table/FileTableView.h"
#include "engine/RenameSession.h"
#include "platform/ScriptedPrompter.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QRandomGenerator>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <thread>

namespace {

// The generator has a fixed seed, so each call with the same n yields the same paths in the same
// shuffled order, and sort times from separate runs compare like with like.
QList<FileSystemItemPtr> syntheticItems(int n)
{
    // Items as a load would make them, without touching the disk.
    QRandomGenerator rng(42);
    QList<FileSystemItemPtr> items;
    items.reserve(n);
    for (int i = 0; i < n; ++i) {
        auto item = std::make_shared<FileSystemItem>();
        // At 100,000 items this gives about 500 per folder. The number in the name is drawn
        // independently, so two items may share a full path, which a disk would not allow.
        const int folder = int(rng.bounded(200));
        item->setFullPath(
            QStringLiteral("/home/user/Pictures/Trip %1/IMG_%2 copy.JPG").arg(folder).arg(rng.bounded(100000)));
        item->setKind(ItemKind::File);
        item->setNewFilename(QStringLiteral("Holiday %1.JPG").arg(i));
        items.append(item);
    }
    return items;
}

// Measures sortItems alone, on the column passed in by BENCHMARK_CAPTURE. The row count comes from
// Arg through state.range(0).
void BM_SortRows(benchmark::State& state, const char* column)
{
    const QList<FileSystemItemPtr> original = syntheticItems(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh copy each iteration, or every pass after the first would sort sorted rows. QList
        // shares its data on copying, so a detach that the sort causes falls inside the measured
        // time.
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
    // Declared before the model, which is given its address, so the list is destroyed after the
    // model.
    QList<FileSystemItemPtr> items;
    FileTableModel model;
    model.setList(&items);
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the unsorted order back behind the model's back, hence the reload() before the
        // clock resumes. Only the model's own sort is timed.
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
    // Column 0 is asked for its icon, columns 1 to 4 for text and colour: 1 + 4 * 2 = 9 data()
    // calls a row, or 900,000 per iteration at 100,000 rows.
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
    // Declared before the session, so the folder is removed only after the session and its items
    // are gone.
    QTemporaryDir dir;
    RenameSession session;
    PassFixture()
    {
        for (int i = 0; i < 2500; ++i) {
            // Integer division puts 100 files in each of 25 folders: i = 0 to 99 go to "album 0",
            // and i = 2499 becomes "album 24/photo_2499 final.jpg".
            const QString folder = dir.path() + QStringLiteral("/album %1").arg(i / 100);
            QDir().mkpath(folder);
            const QString path = folder + QStringLiteral("/photo_%1 final.jpg").arg(i, 4, 10, QLatin1Char('0'));
            QFile f(path);
            // Opening for writing is enough to create the empty file, so the path exists when the
            // item is made from it.
            f.open(QIODevice::WriteOnly);
            session.files.append(FileSystemItem::initWithPath(path));
        }
        // The loop appended to files directly instead of going through addFiles, so this is called
        // once the list is complete.
        session.resetFilesDic();
    }
    static PassFixture& get()
    {
        // Built on the first call and kept until exit. The library may call a benchmark function
        // several times while it settles on an iteration count, and all tabs use these same files.
        static PassFixture f;
        return f;
    }
};

// Each tab starts from default options and sets only what gives its method work to do. Tabs
// without a case, such as TabDateTime and TabPathComponents, run on the defaults.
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
        // The limit is passed as text and equals the fixture's 2,500 items, so it leaves none out.
        // The session is not reset between iterations or tabs, so later passes meet items that
        // earlier ones have handled.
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

// ---- ratio lines --------------------------------------------------------

constexpr int kLoadCount = 100000;

// User plus system time of the calling thread alone, so work done by worker threads is not
// counted. Callers take the difference of two readings made on the same thread.
double threadCpuSeconds()
{
    rusage u;
    ::getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Sleeps until an event arrives, then tests again. The condition must come true through an event
// handled on this thread; there is no timeout.
template <typename Done> void serveEventsUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The floor: one name per row, listed by a worker with readdir and handed
// over at once, shown in a plain table view.
class NameModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_names.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        return role == Qt::DisplayRole ? QVariant(m_names.at(index.row())) : QVariant();
    }
    // Must run on the model's own thread. The reset makes an attached view read the row count
    // anew, which is what floorLoad waits for.
    void setNames(QStringList names)
    {
        beginResetModel();
        m_names = std::move(names);
        endResetModel();
    }

private:
    QStringList m_names;
};

struct LoadTimes {
    double wall = 0;
    double mainCpu = 0;
    int countUpdates = 0;
};

LoadTimes floorLoad(const std::string& folder, int count)
{
    NameModel model;
    QTableView view;
    view.setModel(&model);
    view.resize(900, 600);
    view.show();
    // Lets the empty view finish showing before the clocks start, so that window set-up is not
    // charged to the load.
    QCoreApplication::processEvents();
    LoadTimes t;
    const double cpu0 = threadCpuSeconds();
    const auto t0 = Bench::Clock::now();
    std::thread worker([&model, folder] {
        QStringList names;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* e = ::readdir(dir)) {
                if (e->d_name[0] != '.')
                    names.append(QString::fromUtf8(e->d_name));
            }
            ::closedir(dir);
        }
        // Queued to the model's thread, where the reset has to happen; the posted event also wakes
        // the waiting loop. The lambda is mutable so that it can move the names on instead of
        // copying them.
        QMetaObject::invokeMethod(
            &model, [&model, names = std::move(names)]() mutable { model.setNames(std::move(names)); },
            Qt::QueuedConnection);
    });
    // Asks the header rather than the model, so the view itself must have taken in the rows.
    // `count` has to equal the folder's entries without a leading dot, or the wait does not end.
    serveEventsUntil([&] { return view.verticalHeader()->count() == count; });
    t.wall = Bench::secondsSince(t0);
    t.mainCpu = threadCpuSeconds() - cpu0;
    // The worker refers to the local model, and destroying a std::thread that is still joinable
    // ends the program, so it is joined before returning.
    worker.join();
    return t;
}

// Ours: the window given the paths as main() hands over a command line, the
// launch delay left out (its timer's action called at once).
LoadTimes windowLoad(ZorvaneAppController& ctl, const QStringList& paths)
{
    // The controller is reused for every run, so the rows of the previous one must go first;
    // otherwise the row count below could match too early.
    ctl.list().emptyList();
    QCoreApplication::processEvents();
    FileTableModel* model = ctl.model();
    LoadTimes t;
    // The sink's counter runs on across loads, so only the difference belongs to this one.
    const int updates0 = ctl.progressSink().countUpdates();
    const double cpu0 = threadCpuSeconds();
    const auto t0 = Bench::Clock::now();
    ctl.documentOpener()->openExternalPaths(DocumentOpener::pathsFromArguments(paths, QDir::currentPath()));
    ctl.documentOpener()->loadFilesFromFinder();
    // Both tests are needed: nothing may be executing yet when the wait begins, and the rows may
    // be complete before the run has ended.
    serveEventsUntil([&] { return !ctl.runs().isExecuting() && model->rowCount() == paths.size(); });
    t.wall = Bench::secondsSince(t0);
    t.mainCpu = threadCpuSeconds() - cpu0;
    t.countUpdates = ctl.progressSink().countUpdates() - updates0;
    return t;
}

void loadRows(ZorvaneAppController& ctl)
{
    std::printf("load %d photo files named on the command line until the table holds them\n", kLoadCount);
    for (const auto& [label, place] : Bench::places()) {
        Bench::ScratchFolder scratch(place);
        if (scratch.path().empty()) {
            std::printf("  %s: no scratch folder under %s\n", label.c_str(), place.c_str());
            continue;
        }
        const std::vector<std::string> files = Bench::makePhotoFiles(scratch.path(), kLoadCount);
        QStringList paths;
        paths.reserve(qsizetype(files.size()));
        for (const std::string& f : files)
            paths.append(QString::fromStdString(f));
        // Both walks bring the folder's entries and the files' attributes into the kernel's
        // caches, so the first round is not slower than the rest.
        Bench::readdirWalk(scratch.path());
        Bench::lstatLoop(files);
        Bench::Samples ours, oursCpu, floor, floorCpu, engine, updatesTime;
        // The three loads take turns within each round, so a slow spell of the machine touches
        // them all. The median of five is the third smallest time.
        for (int run = 0; run < 5; ++run) {
            RenameSession session;
            engine.add(Bench::timeOf([&] { session.addFiles(paths, ctl.options(), NullProgressSink::instance()); }));
            const LoadTimes f = floorLoad(scratch.path(), kLoadCount);
            floor.add(f.wall);
            floorCpu.add(f.mainCpu);
            const LoadTimes o = windowLoad(ctl, paths);
            ours.add(o.wall);
            oursCpu.add(o.mainCpu);
            // Turns the updates into the time they would fill at one per interval. At 25 ms, 40
            // updates make 1.0 s; against a load of 1.25 s the ratio is 0.80, within the goal of
            // 1.0.
            updatesTime.add(o.countUpdates * (AppProgressSink::IntervalMs / 1000.0));
        }
        std::printf(" %s (%s)\n", label.c_str(), place.c_str());
        Bench::ratioRow("load to the table", ours, "Qt table, worker readdir", floor, 3.0);
        Bench::compareRow("  main-thread CPU", oursCpu, "its main-thread CPU", floorCpu);
        // What bounds the window: the engine's load of the same paths, with no window.
        Bench::compareRow("  engine load alone", engine, "Qt table, worker readdir", floor);
        // One count-label update per 25 ms of the load at most.
        Bench::ratioRow("count updates x 25 ms", updatesTime, "the load's time", ours, 1.0);
        // Drops the rows before the scratch folder's destructor deletes the files they name.
        ctl.list().emptyList();
    }
}

void sortRows()
{
    std::printf("header sort of %d rows\n", kLoadCount);
    const QList<FileSystemItemPtr> original = syntheticItems(kLoadCount);
    for (const auto& [step, column] :
         {std::pair{"sort by name", "filenameWithExtension"}, std::pair{"sort by folder", "fileLocation"}}) {
        const QString id = QString::fromLatin1(column);
        Bench::Samples times;
        for (int run = 0; run < 5; ++run) {
            QList<FileSystemItemPtr> items = original;
            times.add(Bench::timeOf([&] { FileTableModel::sortItems(items, id, Qt::AscendingOrder); }));
        }
        // The budget stands in the floor's place, so the ratio is the share of it used: a median
        // of 0.085 s prints 0.85.
        Bench::ratioRow(step, times.median(), "100 ms budget", 0.100, 1.0);
    }
}

void ratioLines()
{
    // Outlives the controller, which holds on to its address until the end of this function.
    ScriptedPrompter prompter;
    ZorvaneAppController ctl(&prompter);
    if (!ctl.awakeFromNib()) {
        std::printf("the window did not start\n");
        return;
    }
    ctl.applicationWillFinishLaunching();
    ctl.applicationDidFinishLaunching();
    loadRows(ctl);
    sortRows();
    ctl.applicationShouldTerminate();
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, since that is when Qt picks its platform plugin; no
    // display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window's start-up writes its application folder and settings: into
    // a home of its own, never the user's.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    // These take precedence over HOME where they are set, so changing HOME alone could still lead
    // to the user's folders.
    for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString folder = home.path() + u'/' + QString::fromLatin1(var);
        QDir().mkpath(folder);
        qputenv(var, QFile::encodeName(folder));
    }
    QApplication app(argc, argv); // the icons of the model need a GUI application
    // Runs before the benchmark flags are read, so a filter on the command line narrows only the
    // detailed benchmarks.
    ratioLines();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
