// Cost of one transform call per item, for every method, over 100,000 items
// with realistic names. Each benchmark iteration runs the whole list once,
// as a preview pass does; "per_item" is the time of one call.
//
// The date methods are measured twice: with dates that need no file (now, a
// custom date) and with the file's own dates, read from files made here.
#include "engine/FileSystemItem.h"
#include "engine/methods/datetime/DateTimeMethod.h"
#include "engine/methods/general/GeneralMethod.h"
#include "engine/methods/insertdelete/InsertDeleteMethod.h"
#include "engine/methods/pathcomponents/PathComponentsMethod.h"
#include "engine/methods/prefixsuffix/PrefixSuffixMethod.h"
#include "engine/methods/replaceremove/ReplaceRemoveMethod.h"
#include "engine/methods/sequence/SequenceMethod.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <vector>

using namespace Transforms;

namespace {

constexpr int kItems = 100000;
// Fewer files than items, to keep the set-up short: the disk list goes round them five times.
constexpr int kRealFiles = 20000;

// Names of the kind people rename: camera files, music, documents, downloads.
QString realisticName(int i)
{
    static const QStringList stems = {
        QStringLiteral("IMG_%1"),
        QStringLiteral("DSC0%1"),
        QStringLiteral("Holiday in Tuscany - day %1"),
        QStringLiteral("Artist Name - Song Title (Live) %1"),
        QStringLiteral("quarterly_report_final_v%1"),
        QStringLiteral("Scan %1 Invoice-2023"),
        QStringLiteral("2019-08-17 13.45.%1 Family"),
        QStringLiteral("Straße nach München %1"),
        QStringLiteral("screenshot.%1.tar"),
        QStringLiteral("Meeting notes %1"),
    };
    static const QStringList extensions = {
        QStringLiteral("jpg"), QStringLiteral("JPG"),
        QStringLiteral("mp3"), QStringLiteral("docx"),
        QStringLiteral("pdf"), QStringLiteral("png"),
        QStringLiteral("gz"),  QStringLiteral("txt"),
        QStringLiteral("mkv"), QString(),
    };
    // Stem and extension step at different speeds, so a stem meets several extensions. For i = 25
    // the stem is number 5 and the extension (25 / 3) % 10 = 8, giving "Scan 25 Invoice-2023.mkv".
    // The pattern of pairs repeats after 30 items, while the number keeps the names distinct.
    QString name = stems[i % stems.size()].arg(i);
    const QString& ext = extensions[(i / 3) % extensions.size()];
    // The last extension in the list is empty, and such names get no dot either: items 27 to 29
    // are the first of them.
    if (!ext.isEmpty())
        name += u'.' + ext;
    return name;
}

std::vector<FileSystemItem> makeItems(const QString& folder, bool onDisk)
{
    std::vector<FileSystemItem> items;
    items.reserve(kItems);
    for (int i = 0; i < kItems; ++i) {
        FileSystemItem item;
        // On disk the number wraps at kRealFiles, so item 20,000 has the same path as item 0.
        const int n = onDisk ? i % kRealFiles : i;
        // Spreads the items over 40 album folders, so paths have a parent that varies from one
        // item to the next.
        item.setFullPath(folder + u'/' + QStringLiteral("Album %1/").arg(n % 40) + realisticName(n));
        item.setKind(ItemKind::File);
        items.push_back(std::move(item));
    }
    return items;
}

const std::vector<FileSystemItem>& virtualItems()
{
    // Built on first use and then shared by the benchmarks that touch no file. The paths are just
    // text; nothing is created for them.
    static const std::vector<FileSystemItem> items
        = makeItems(QStringLiteral("/home/ann/Pictures/2019/Tuscany"), false);
    return items;
}

// Real files for the methods that read a file's dates.
const std::vector<FileSystemItem>& diskItems()
{
    // Declared before the list, so the folder exists when the list is made and is removed when the
    // program ends. Both are made on first use, so a run that selects no disk benchmark writes no
    // files.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zv-bench-XXXXXX"));
    static const std::vector<FileSystemItem> items = [] {
        std::vector<FileSystemItem> list = makeItems(dir.path(), true);
        // The first kRealFiles items cover all the distinct paths; the rest repeat them.
        for (int i = 0; i < kRealFiles; ++i) {
            const QString& path = list[size_t(i)].fullPath();
            // mkpath succeeds when the folder already exists, so calling it for each file is
            // harmless. The files stay empty, as their dates are what gets read.
            QDir().mkpath(path.left(path.lastIndexOf(u'/')));
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly))
                std::fprintf(stderr, "cannot create a bench file\n");
        }
        return list;
    }();
    return items;
}

using Call = std::function<bool(FileSystemItem&, QString&)>;

void runOverList(benchmark::State& state, const std::vector<FileSystemItem>& source, const Call& call)
{
    // The shared list is const and stays untouched. This copy is made before the timed loop and is
    // not part of the result.
    std::vector<FileSystemItem> items = source;
    // Summed over all iterations of the run, so one item that fails in ten passes counts ten
    // times.
    int64_t failures = 0;
    QString error;
    for (auto _ : state) {
        for (FileSystemItem& item : items) {
            item.setNewFilename(QString()); // a pass starts every item from its own name
            // Otherwise the text of an earlier item would still be there for the next call. Both
            // resets lie inside the timed loop and are part of the per-call figure.
            error.clear();
            if (!call(item, error))
                ++failures;
        }
        // Makes the compiler treat the new names as read, so it cannot drop the writes as unused.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(items.size()));
    // A rate divides the count by the time, and the inversion turns that into time per call. Ten
    // passes over 100,000 items in 0.5 s are 1,000,000 calls, so 0.5 us each.
    state.counters["per_item"] = benchmark::Counter(double(state.iterations()) * double(items.size()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // The label appears beside the timing, since a call that fails may take a different time from
    // one that succeeds.
    if (failures)
        state.SetLabel("failures: " + std::to_string(failures));
}

void reg(const char* name, const Call& call, bool onDisk = false)
{
    // The call is captured by value because the benchmark runs long after reg has returned. The
    // list is chosen inside the lambda, so it is built when a benchmark needs it and not at
    // registration.
    benchmark::RegisterBenchmark(name, [call, onDisk](benchmark::State& state) {
        runOverList(state, onDisk ? diskItems() : virtualItems(), call);
    })->Unit(benchmark::kMillisecond);
}

// The option texts as the callers hold them: made once, shared by every call.
const QString kEmpty = QStringLiteral("");
const QString kBlank = QStringLiteral(" ");
const QString kCopy = QStringLiteral(" (copy)");
const QString kSpacedDash = QStringLiteral(" - ");
const QString kDash = QStringLiteral("-");
const QString kDot = QStringLiteral(".");
const QString kMask4 = QStringLiteral("0000");
const QString kMask30 = QStringLiteral("000000000000000000000000000000");
const QString kOne = QStringLiteral("1");
const QString kTwo = QStringLiteral("2");
const QString kYear = QStringLiteral("2019 ");
const QString kFour = QStringLiteral("4");
const QString kHH = QStringLiteral("HH");
const QString kMM = QStringLiteral("MM");
const QString kX = QStringLiteral("X");
const QString kUnderscore = QStringLiteral("_");
const QString kEdited = QStringLiteral("_edited");
const QString kA = QStringLiteral("a");
const QString kVowelsBlankDash = QStringLiteral("aeiou -");
const QString kDd = QStringLiteral("dd");
const QString kJpeg = QStringLiteral("jpeg");
const QString kMm = QStringLiteral("mm");
const QString kSs = QStringLiteral("ss");
const QString kYyyy = QStringLiteral("yyyy");

void registerAll()
{
    // The callback is copied and outlives this function, so the counter is held by a shared
    // pointer that all copies use. Nothing here sets it back between passes.
    auto numeric = std::make_shared<int64_t>(1);
    reg("numeric", [numeric](FileSystemItem& i, QString& e) {
        // A static inside the lambda is built at the first call and reused, so the timing covers
        // the rename and not the making of its options.
        static const SequenceOptions o{.subffix = true,
                                       .seperator = true,
                                       .seperatorString = kDash,
                                       .addingMask = kMask4};
        return renameByNumeric(i, o, *numeric, e);
    });
    // Held like the counter above, but as text that starts at "a".
    auto letters = std::make_shared<QString>(kA);
    reg("alphabetic", [letters](FileSystemItem& i, QString& e) {
        static const SequenceOptions o{.prefix = true, .seperator = true, .seperatorString = kUnderscore};
        return renameByAlphabetic(i, o, *letters, e);
    });
    reg("insert_at_position_from_end", [](FileSystemItem& i, QString& e) {
        static const InsertDeleteOptions o{.insertText = kEdited,
                                           .at = {.insertPosition = InsertAtPosition,
                                                  .characterPosition = 3,
                                                  .direction = 1}};
        return renameByInsert(i, o, e);
    });
    reg("insert_before_text", [](FileSystemItem& i, QString& e) {
        // The names differ in how many blanks they have: "IMG_0" has none and "Scan 5
        // Invoice-2023" has two. So the list mixes names with and without a second blank.
        static const InsertDeleteOptions o{.insertText = kX,
                                           .at = {.insertPosition = InsertBeforeText,
                                                  .beforeText = kBlank,
                                                  .beforeOccurrence = 2}};
        return renameByInsert(i, o, e);
    });
    reg("delete", [](FileSystemItem& i, QString& e) {
        static const InsertDeleteOptions o{.fromCharacterPosition = 2, .numberOfCharacters = 3};
        return renameByDelete(i, o, e);
    });
    reg("replace_all_ignoring_case", [](FileSystemItem& i, QString& e) {
        static const ReplaceRemoveOptions o{.replaceThis = kA, .replaceWith = kFour, .occurrenceCount = -1};
        return renameByReplaceRemove(i, o, e);
    });
    reg("replace_from_occurrence_from_end", [](FileSystemItem& i, QString& e) {
        static const ReplaceRemoveOptions o{.replaceThis = kBlank,
                                            .replaceWith = kUnderscore,
                                            .caseSensitive = true,
                                            .startFromCharacter = 2,
                                            .startOnOccurrence = 2,
                                            .replaceRemovePositionDirection = 1};
        return renameByReplaceRemove(i, o, e);
    });
    reg("remove_character_set", [](FileSystemItem& i, QString& e) {
        // Here the text is meant as a set of single characters, the vowels, blank and dash, and
        // not as one string to find.
        static const ReplaceRemoveOptions o{.replaceThis = kVowelsBlankDash,
                                            .replaceWith = kEmpty,
                                            .removeCharacters = true};
        return renameByReplaceRemove(i, o, e);
    });
    reg("remove_between_occurrences", [](FileSystemItem& i, QString& e) {
        static const ReplaceRemoveOptions o{.replaceThis = kBlank,
                                            .replaceWith = kEmpty,
                                            .caseSensitive = true,
                                            .removeCharacters = true,
                                            .replaceRemoveRemoveType = 2};
        return renameByReplaceRemove(i, o, e);
    });
    reg("prefix_suffix_text", [](FileSystemItem& i, QString& e) {
        // The date and time parts are filled in although isString selects the plain text, and the
        // call passes an empty QDateTime because no date is wanted.
        static const PrefixSuffixOptions o{.prefix = kYear,
                                           .suffix = kCopy,
                                           .isString = true,
                                           .fileDateAttribute = 0,
                                           .date = {kDd, kEmpty, kMM, kEmpty, kYyyy},
                                           .time = {kHH, kEmpty, kMm, kEmpty, kSs},
                                           .datePrefix = kEmpty,
                                           .dateSuffix = kEmpty};
        return renameByPrefixSuffix(i, o, QDateTime(), e);
    });
    // Source 0 is "now", source 2 the modification date read from the file.
    const QDateTime now = QDateTime::currentDateTime();
    // The source number also decides which list is used: 0 runs on the made-up paths, 2 on the
    // real files.
    for (const int source : {0, 2}) {
        reg(
            source == 0 ? "prefix_suffix_date_now" : "prefix_suffix_date_modified_file_read",
            [now, source](FileSystemItem& i, QString& e) {
                // Not static, unlike the options above. Both turns of the loop share one lambda
                // body, so a static would keep the source of whichever benchmark ran first.
                // Building it at each call is part of the measured time, though the strings are
                // shared and not copied in depth.
                const PrefixSuffixOptions o{.prefix = kEmpty,
                                            .suffix = kEmpty,
                                            .isString = false,
                                            .isDate = true,
                                            .fileDateAttribute = source,
                                            .isDatePrefix = true,
                                            .date = {kYyyy, kDash, kMM, kDash, kDd},
                                            .time = {kHH, kDot, kMm, kDot, kSs},
                                            .datePrefix = kEmpty,
                                            .dateSuffix = kBlank};
                return renameByPrefixSuffix(i, o, now, e);
            },
            source != 0);
    }
    // Source 2 is the custom date, 1 the modification and 0 the creation date of the file.
    const QDateTime custom(QDate(2019, 8, 17), QTime(13, 45, 10));
    // The numbers mean something else than in the loop above: 2 needs no file here, while 1 and 0
    // use the real files.
    for (const int source : {2, 1, 0}) {
        const char* name = source == 2 ? "date_time_custom"
            : source == 1              ? "date_time_modified_file_read"
                                       : "date_time_created_file_read";
        reg(
            name,
            [custom, source](FileSystemItem& i, QString& e) {
                // Built at each call for the same reason as the prefix and suffix dates: source
                // changes from turn to turn.
                const DateTimeOptions o{.dateTimeDateOptionIndex = source,
                                        .dateTimeCustomDate = custom,
                                        .date = {kDd, kEmpty, kMM, kEmpty, kYyyy},
                                        .time = {kHH, kEmpty, kMm, kEmpty, kSs},
                                        .dateTimeColonReplace = kEmpty,
                                        .dateTimeSeparator = kUnderscore,
                                        .dateTimePrefix = kEmpty,
                                        .dateTimeSuffix = kBlank};
                return renameByDateTime(i, o, e);
            },
            source != 2);
    }

    // One row for each benchmark. op selects the operation and is repeated as the number in the
    // name; nameCase is 0 where the operation is not about letter case.
    struct GeneralCase {
        const char* name;
        int op;
        int nameCase;
    };
    static const GeneralCase generalCases[] = {
        {"general_00_upper_case", 0, 1},          {"general_00_capitalize", 0, 3},
        {"general_01_extension_lower", 1, 2},     {"general_02_remove_extension", 2, 0},
        {"general_03_change_extension", 3, 0},    {"general_04_reverse", 4, 0},
        {"general_05_remove_spaces", 5, 0},       {"general_06_swap_by_separator", 6, 0},
        {"general_07_swap_by_position", 7, 0},    {"general_08_remove_after", 8, 0},
        {"general_09_remove_from", 9, 0},         {"general_10_padding_mask", 10, 0},
        {"general_11_windows_compatible", 11, 0},
    };
    for (const GeneralCase& g : generalCases) {
        // Copied into plain values so that the lambda carries the numbers themselves and not a
        // reference to the loop variable.
        const int op = g.op;
        const int nameCase = g.nameCase;
        reg(g.name, [op, nameCase](FileSystemItem& i, QString& e) {
            // All operations get the same full set of texts; the rows differ in op and nameCase
            // alone. The one case number is applied to both the file name and the extension.
            const GeneralOptions o{.generalOptionIndex = op,
                                   .generalFileNameCase = nameCase,
                                   .generalExtensionCase = nameCase,
                                   .generalChangeExtension = kJpeg,
                                   .generalSwapSeperator = kSpacedDash,
                                   .generalSwapPosition = kFour,
                                   .generalRemoveAfterString = kBlank,
                                   .generalRemoveFromString = kBlank,
                                   .generalRemoveAfterStringOccurrence = kTwo,
                                   .generalRemoveFromStringOccurrence = kOne,
                                   .generalConvertWindowsCompatibleString = kUnderscore,
                                   .generalFilenameMask = kMask30};
            return renameByGeneral(i, o, e);
        });
    }
    reg("path_components", [](FileSystemItem& i, QString& e) {
        static const PathComponentsOptions o{.pathComponentsLevelNo = 2,
                                             .pathComponentsSeparator = kDash,
                                             .pathComponentsPrefix = kEmpty,
                                             .pathComponentsSuffix = kBlank};
        return renameByPathComponents(i, o, e);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Registration just stores the callbacks, and it has to come before the run, which picks from
    // the registered names.
    registerAll();
    // Takes the library's own flags out of argv, so what is left after the program name is unknown
    // and ends the run with exit code 1 before anything is measured.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
