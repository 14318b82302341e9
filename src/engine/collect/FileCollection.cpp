#include "engine/collect/FileCollection.h"

#include "engine/Constants.h"
#include "engine/FileSystemItem.h"
#include "engine/ProgressSink.h"
#include "engine/collect/ImageHeader.h"
#include "engine/collect/ImageProperties.h"
#include "engine/collect/ImagePropertiesPool.h"
#include "engine/collect/NaturalSortKey.h"
#include "engine/preview/StatusText.h"
#include "platform/ParallelRanges.h"
#include "platform/Strings.h"
#include "platform/SystemFiles.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

enum class Want { Everything, FoldersOnly };

// The entries of a folder in natural order (compareFiles of the names, then
// their exact order): the directory itself returns them in hash order. Only the
// folder itself is opened (never following a link, never blocking), so a FIFO
// or socket inside is never touched. Names that are not valid UTF-8 cannot be
// renamed safely through text, so they are left out, counted and logged.
struct Entry {
    QString path;
    FileSystemItem::KnownKind kind = FileSystemItem::KnownKind::Unknown;
    SafeRename::FileIdentity identity; // valid when the listing gave it
    qint64 size = -1; // a regular file's size, when a lookup of a path handed in gave it
};
using Entries = QList<Entry>;

struct Named {
    QString path;
    qsizetype nameAt; // where the name starts in the path
    FileSystemItem::KnownKind kind;
    SafeRename::FileIdentity identity;
    uint32_t keyAt; // its NaturalSortKey in the folder's keys
    uint32_t keyLength;
};

Entries inNaturalOrder(std::vector<Named>& names, const std::string& keys)
{
    // Sorted by index with each key's first 16 bytes beside it: most
    // comparisons end there, and no entry moves. Padding a key with zeros keeps
    // its order (a key holds no zero byte but its one end mark), and equal
    // starts are compared whole.
    struct Slot {
        uint64_t first;
        uint64_t second;
        uint32_t index;
    };
    const auto key = [&](const Named& n) { return std::string_view(keys.data() + n.keyAt, n.keyLength); };
    std::vector<Slot> ranked(names.size());
    for (size_t i = 0; i < ranked.size(); ++i) {
        const std::string_view k = key(names[i]);
        ranked[i] = Slot{NaturalSortKey::eightBytes(k, 0), NaturalSortKey::eightBytes(k, 8), uint32_t(i)};
    }
    std::sort(ranked.begin(), ranked.end(), [&](const Slot& a, const Slot& b) {
        if (a.first != b.first)
            return a.first < b.first;
        if (a.second != b.second)
            return a.second < b.second;
        const Named& x = names[a.index];
        const Named& y = names[b.index];
        const int c = key(x).compare(key(y));
        return c != 0 ? c < 0 : QStringView(x.path).sliced(x.nameAt) < QStringView(y.path).sliced(y.nameAt);
    });
    Entries paths;
    paths.reserve(qsizetype(names.size()));
    for (const Slot& s : ranked) {
        Named& n = names[s.index];
        paths.append(Entry{std::move(n.path), n.kind, n.identity});
    }
    return paths;
}

Entries listFolder(const QString& folder, Want want, const std::atomic<bool>& cancel, int* skippedNames)
{
    Entries paths;
    const QByteArray native = QFile::encodeName(folder);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return paths; // a folder that cannot be listed yields nothing
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return paths;
    }
    // A regular file's identity is the folder's device and the entry's inode,
    // which readdir gives without a lookup per entry. Some file systems (an
    // overlay) list other inode numbers than lstat gives: the first regular
    // file of each folder is looked up to tell, and if they differ every
    // regular file is.
    struct stat folderStat;
    const bool haveDevice = want == Want::Everything && ::fstat(fd, &folderStat) == 0;
    enum class Inodes { Unchecked, Agree, LookEachUp } inodes = haveDevice ? Inodes::Unchecked : Inodes::LookEachUp;
    std::vector<Named> names;
    std::string keys;
    const QString prefix = folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
    while (const dirent* entry = ::readdir(dir)) {
        if (cancel)
            break;
        const char* name = entry->d_name;
        // Dot names are never listed nor entered; "." and ".." are among them.
        if (name[0] == '.')
            continue;
        unsigned char type = entry->d_type;
        if (want == Want::FoldersOnly) {
            if (type == DT_UNKNOWN) {
                struct stat st;
                if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
            }
            // A real folder: a directory that is not reached through a link.
            if (type != DT_DIR)
                continue;
        }
        const QByteArrayView bytes(name, qsizetype(std::strlen(name)));
        QString path;
        const size_t keyAt = keys.size();
        if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; })) {
            NaturalSortKey::appendAscii(keys, std::string_view(name, size_t(bytes.size())));
            path = QString(prefix.size() + bytes.size(), Qt::Uninitialized);
            QChar* out = path.data();
            std::copy(prefix.cbegin(), prefix.cend(), out);
            out += prefix.size();
            for (const char c : bytes)
                *out++ = QLatin1Char(c);
        } else {
            path = prefix;
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString text = decoder(bytes);
            path.append(text);
            if (decoder.hasError()) {
                qWarning("Error in addFilesToList : a name that is not valid UTF-8 was skipped in %s",
                         qPrintable(folder));
                if (skippedNames)
                    ++*skippedNames;
                continue;
            }
        }
        auto kind = type == DT_REG ? FileSystemItem::KnownKind::RegularFile
            : type == DT_DIR       ? FileSystemItem::KnownKind::Directory
                                   : FileSystemItem::KnownKind::Unknown;
        SafeRename::FileIdentity identity;
        if (kind == FileSystemItem::KnownKind::RegularFile && want == Want::Everything) {
            if (inodes == Inodes::Agree) {
                identity = {folderStat.st_dev, entry->d_ino, true};
            } else {
                struct stat st;
                if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) {
                    kind = FileSystemItem::KnownKind::Unknown; // changed since listed: the factory looks
                } else {
                    identity = {st.st_dev, st.st_ino, true};
                    if (inodes == Inodes::Unchecked)
                        inodes = st.st_ino == entry->d_ino && st.st_dev == folderStat.st_dev ? Inodes::Agree
                                                                                             : Inodes::LookEachUp;
                }
            }
        }
        if (keys.size() == keyAt)
            NaturalSortKey::append(keys, QStringView(path).sliced(prefix.size()));
        names.push_back(
            Named{std::move(path), prefix.size(), kind, identity, uint32_t(keyAt), uint32_t(keys.size() - keyAt)});
    }
    ::closedir(dir);
    return inNaturalOrder(names, keys);
}

struct Walk {
    CollectionInput& in;
    const RenameOptions& options;
    ProgressSink& sink;
    bool filesMode;
    ImagePropertiesPool& images;
    const QString filesFound = zvText("TOTALFILESFOUND");
    const QString foldersFound = zvText("TOTALFOLDERSFOUND");

    void addItem(const FileSystemItemPtr& item, const QString& countText)
    {
        if (options.selectedTab == TabRenameFromList)
            item->setNewFilename(ItemStatus::NoChanges);
        in.files.append(item);
        ++in.searchFilesCount;
        sink.runningCount(countText, in.searchFilesCount);
    }

    // true when the path was new to the list
    bool claim(const QString& path)
    {
        const qsizetype before = in.filesDic.size();
        in.filesDic.insert(path);
        return in.filesDic.size() != before;
    }

    void walk(const QStringList& paths)
    {
        // Paths handed in (a file manager's or a command line's 100,000 files)
        // are looked up on a few threads at once, each as the factory would
        // (lstat of the object itself); a link, or anything but a file or a
        // folder, is left for the factory to look at again.
        const size_t n = size_t(paths.size());
        Entries entries(qsizetype(n), Entry{});
        Entry* out = entries.data();
        ParallelRanges::run(n, ParallelRanges::count(n, 4096), [&](size_t, size_t from, size_t to) {
            for (size_t i = from; i < to; ++i)
                out[i] = handedIn(paths[qsizetype(i)]);
        });
        walk(entries);
    }

    static Entry handedIn(const QString& path)
    {
        Entry entry{path, FileSystemItem::KnownKind::Unknown, {}};
        QStringView own(path);
        while (own.size() > 1 && own.endsWith(u'/'))
            own.chop(1);
        const qsizetype slash = own.lastIndexOf(u'/');
        if (own.isEmpty() || own.sliced(slash + 1).startsWith(u'.'))
            return entry; // never listed: the factory refuses it without a look
        struct stat st;
        if (::lstat(QFile::encodeName(own.toString()).constData(), &st) != 0)
            return entry;
        if (S_ISREG(st.st_mode))
            entry.kind = FileSystemItem::KnownKind::RegularFile;
        else if (S_ISDIR(st.st_mode))
            entry.kind = FileSystemItem::KnownKind::Directory;
        else
            return entry;
        entry.identity = {st.st_dev, st.st_ino, true};
        if (S_ISREG(st.st_mode))
            entry.size = qint64(st.st_size);
        return entry;
    }

    void walk(const Entries& entries)
    {
        // Reserved only when it must grow: each reserve rebuilds the whole set.
        if (const qsizetype needed = in.filesDic.size() + entries.size(); filesMode && in.filesDic.capacity() < needed)
            in.filesDic.reserve(std::max(needed, 2 * in.filesDic.size()));
        for (const Entry& entry : entries) {
            if (in.isCancelProcess)
                return;
            const QString& path = entry.path;
            const FileSystemItemPtr item = FileSystemItem::initListed(path, entry.kind, entry.identity);
            if (!item)
                continue;
            sink.progressPath(FileSystemItem::getDisplayFilePath(path));

            if (FileCollection::isRealFolder(*item)) {
                if (filesMode) {
                    if (options.isIncludeSubFolders)
                        walk(listFolder(path, Want::Everything, in.isCancelProcess, in.skippedNames));
                    continue;
                }
                if (claim(path))
                    addItem(item, foldersFound);
                // Entered even when it was listed before, so that what lies
                // inside is found and can take its place.
                if (options.isIncludeSubFolders)
                    walk(listFolder(path, Want::FoldersOnly, in.isCancelProcess, in.skippedNames));
                continue;
            }
            if (filesMode && claim(path)) {
                addItem(item, filesFound);
                // A file already known to be too short for an image is not looked at again.
                const bool tooShort = entry.size >= 0 && entry.size < ImageHeader::kShortest;
                if (!item->isFolder() && !tooShort && ImageProperties::hasImageExtension(path))
                    images.add(item, !item->isAlias(), in.files.size() - 1);
            }
        }
        images.flush(); // what this folder found starts while the next is read
    }
};

} // namespace

namespace FileCollection {

void resetFilesDic(QSet<QString>& filesDic, const QList<FileSystemItemPtr>& files)
{
    filesDic = QSet<QString>();
    filesDic.reserve(files.size());
    for (const FileSystemItemPtr& item : files)
        filesDic.insert(item->fullPath());
}

bool isRealFolder(const FileSystemItem& item)
{
    return item.isFolder() && !item.isAlias() && !item.isPackageAtpath() && item.isPathExists();
}

bool addFilesToList(CollectionInput in, const QStringList& paths, const RenameOptions& options, ProgressSink& sink)
{
    ImagePropertiesPool images(in.isCancelProcess);
    Walk walk{in, options, sink, options.isFiles, images};
    try {
        walk.walk(paths);
    } catch (const std::exception& e) {
        qWarning("Error in addFilesToList : %s", e.what());
    }
    // A cancel may leave images unread: the list keeps the items before the
    // first of them, all complete, as a cancel during the walk does.
    const qsizetype unfilled = images.finish();
    if (unfilled >= 0) {
        for (qsizetype i = unfilled; i < in.files.size(); ++i)
            in.filesDic.remove(in.files.at(i)->fullPath());
        in.searchFilesCount -= int(in.files.size() - unfilled);
        in.files.resize(unfilled);
    }
    return in.searchFilesCount > 0;
}

bool addFiles(CollectionInput in, const QStringList& paths, const RenameOptions& options, ProgressSink& sink)
{
    in.searchFilesCount = 0;
    if (in.skippedNames)
        *in.skippedNames = 0;
    in.isCancelProcess = false;
    sink.progressMessage(zvText("LOADINGMESSAGE").arg(zvText(options.isFiles ? "FILES" : "FOLDERS")));

    const bool added = addFilesToList(in, paths, options, sink);
    if (added && !options.isFiles && options.isIncludeSubFolders) {
        // A folder handed in is replaced by the folders found inside it.
        const QSet<QString> handedIn(paths.cbegin(), paths.cend());
        in.files.removeIf([&](const FileSystemItemPtr& item) { return handedIn.contains(item->fullPath()); });
        resetFilesDic(in.filesDic, in.files);
    }
    return added;
}

} // namespace FileCollection
