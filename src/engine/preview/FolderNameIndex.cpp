#include "engine/preview/FolderNameIndex.h"

#include "platform/SafeRename.h"

#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

std::atomic<bool> g_everyFolderIgnoresCase{false};

// A directory's size in bytes over this is taken as one entry: close to what
// tmpfs and ext4 report for camera-length names, never far above. Sizes up to
// kSmallFolderBytes tell nothing (ext4 reports a whole block for a few names):
// such a folder is read, as far as the entry cap lets.
constexpr qsizetype kBytesPerEntryEstimate = 32;
constexpr qsizetype kSmallFolderBytes = 16384;
// Bytes of entries asked for per entry wanted, so that a read given up at the
// cap has listed little more than the cap.
constexpr qsizetype kBytesPerEntryRead = 64;

size_t hashOf(QByteArrayView name)
{
    return std::hash<std::string_view>{}(std::string_view(name.data(), size_t(name.size())));
}

bool hasAsciiLetter(QByteArrayView name)
{
    for (const char c : name)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return true;
    return false;
}

QByteArray caseFlipped(QByteArrayView name)
{
    QByteArray out(name.data(), name.size());
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return out;
}

bool isPlainAscii(QStringView name)
{
    for (const QChar c : name)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

// A name in the bytes the file system stores (as QFile::encodeName makes
// them), NUL-terminated, without a heap copy for the usual short name.
class NativeName {
public:
    explicit NativeName(QStringView name)
    {
        if (isPlainAscii(name)) {
            m_bytes.resize(name.size() + 1);
            for (qsizetype i = 0; i < name.size(); ++i)
                m_bytes[i] = char(name[i].unicode());
        } else {
            const QByteArray encoded = name.toLocal8Bit();
            m_bytes.resize(encoded.size() + 1);
            std::memcpy(m_bytes.data(), encoded.constData(), size_t(encoded.size()));
        }
        m_bytes[m_bytes.size() - 1] = '\0';
    }
    QByteArrayView view() const { return QByteArrayView(m_bytes.constData(), m_bytes.size() - 1); }

private:
    QVarLengthArray<char, 256> m_bytes;
};

} // namespace

FolderNames FolderNames::read(int folderFd, qsizetype maxEntries)
{
    FolderNames names;
    struct stat st;
    if (::fstat(folderFd, &st) != 0
        || (st.st_size > kSmallFolderBytes && qsizetype(st.st_size / kBytesPerEntryEstimate) > maxEntries))
        return names;
    std::vector<std::pair<uint32_t, uint32_t>> found; // offset and length in the arena
    // getdents64 on the descriptor itself (a fresh one), which stays for the lookups.
    alignas(8) char buffer[32768];
    const size_t asked = size_t(std::clamp<qsizetype>(maxEntries * kBytesPerEntryRead, 4096, sizeof buffer));
    for (;;) {
        const ssize_t n = ::getdents64(folderFd, buffer, asked);
        if (n < 0)
            return FolderNames();
        if (n == 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const struct dirent64*>(buffer + at);
            at += e->d_reclen;
            if (qsizetype(found.size()) >= maxEntries)
                return FolderNames();
            const size_t length = std::strlen(e->d_name);
            found.emplace_back(uint32_t(names.m_arena.size()), uint32_t(length));
            names.m_arena.append(e->d_name, length + 1);
        }
        if (names.m_arena.size() >= UINT32_MAX / 2)
            return FolderNames();
    }

    size_t tableSize = 16;
    while (tableSize < found.size() * 2)
        tableSize *= 2;
    names.m_slots.assign(tableSize, 0);
    for (const auto& [offset, length] : found)
        names.insert(QByteArrayView(names.m_arena.data() + offset, qsizetype(length)));

    // One name with letters, flipped in case to a spelling the folder does not
    // hold: found by a lookup only on a folder that ignores case. Without such
    // a name nothing tells, and the lookups stay.
    bool exact = false;
    for (const auto& [offset, length] : found) {
        const QByteArrayView name(names.m_arena.data() + offset, qsizetype(length));
        if (!hasAsciiLetter(name))
            continue;
        const QByteArray flipped = caseFlipped(name);
        if (names.contains(flipped))
            continue;
        struct stat probe;
        exact = ::fstatat(folderFd, flipped.constData(), &probe, AT_SYMLINK_NOFOLLOW) != 0
            && !g_everyFolderIgnoresCase.load(std::memory_order_relaxed);
        break;
    }
    if (!exact)
        return FolderNames();
    names.m_read = true;
    return names;
}

void FolderNames::insert(QByteArrayView name)
{
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hashOf(name) & mask;; i = (i + 1) & mask) {
        if (m_slots[i] == 0) {
            m_slots[i] = uint32_t(name.data() - m_arena.data()) + 1;
            ++m_count;
            return;
        }
        if (QByteArrayView(nameAt(uint32_t(i))) == name)
            return;
    }
}

bool FolderNames::contains(QByteArrayView name) const
{
    if (m_slots.empty())
        return false;
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hashOf(name) & mask;; i = (i + 1) & mask) {
        if (m_slots[i] == 0)
            return false;
        if (QByteArrayView(nameAt(uint32_t(i))) == name)
            return true; // a name holding a NUL never matches: stored names end at theirs
    }
}

FolderNameIndex::FolderNameIndex(const QList<FileSystemItemPtr>& items)
{
    // Items of one folder mostly come one after another: a run is counted
    // first and added to its folder once.
    QStringView runLocation;
    qsizetype run = 0;
    const auto addRun = [&] {
        if (run == 0)
            return;
        Folder& f = m_folders[runLocation];
        f.listed += run;
        f.remaining += run;
    };
    for (const FileSystemItemPtr& item : items) {
        const QStringView location = item->locationView();
        if (run > 0 && location == runLocation) {
            ++run;
            continue;
        }
        addRun();
        runLocation = location;
        run = 1;
    }
    addRun();
}

FolderNameIndex::~FolderNameIndex()
{
    for (Folder& f : m_folders)
        closeFolder(f);
}

void FolderNameIndex::closeFolder(Folder& folder)
{
    if (folder.fd >= 0) {
        ::close(folder.fd);
        folder.fd = -1;
        --m_openFolders;
    }
    folder.names = FolderNames();
}

FolderNameIndex::Folder* FolderNameIndex::folderOf(const FileSystemItem& item)
{
    // The pass asks of one item several times in a row, and of one folder's items one after another.
    if (&item == m_lastItem)
        return m_last;
    const QStringView location = item.locationView();
    if (!m_last || location != m_lastLocation) {
        const auto it = m_folders.find(location);
        m_last = it == m_folders.end() ? nullptr : &it.value();
        m_lastLocation = location;
    }
    m_lastItem = &item;
    if (!m_last)
        return nullptr;
    if (!m_last->asked)
        open(*m_last, location);
    return m_last;
}

void FolderNameIndex::open(Folder& folder, QStringView location)
{
    folder.asked = true;
    // A folder of few listed items is not worth a descriptor: full-path lookups.
    if (folder.listed < kMinimumListed || location.isEmpty() || m_openFolders >= kMaximumOpenFolders)
        return;
    folder.fd = ::open(location.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd < 0)
        return;
    ++m_openFolders;
    folder.names = FolderNames::read(folder.fd, folder.listed * kEntriesPerListedItem + 64);
}

bool FolderNameIndex::lookUp(const Folder* folder, QByteArrayView name, const QString& path) const
{
    // Relative to the folder's descriptor, a lookup walks one component, not the whole path.
    // `name` is NUL-terminated (a NativeName).
    if (folder && folder->fd >= 0 && !name.isEmpty()) {
        if (name.contains('\0'))
            return false; // no name holds a NUL
        struct stat st;
        return ::fstatat(folder->fd, name.data(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }
    return SafeRename::existsNoFollow(path);
}

bool FolderNameIndex::itemExists(const FileSystemItem& item)
{
    // A path with a trailing slash asks for a folder (or a link to one): only
    // the lookup of the path tells.
    if (item.fullPath().endsWith(u'/'))
        return SafeRename::existsNoFollow(item.fullPath());
    const Folder* folder = folderOf(item);
    if (!folder || (folder->fd < 0 && !folder->names.isRead()))
        return SafeRename::existsNoFollow(item.fullPath());
    const NativeName name(item.nameView());
    if (folder->names.isRead() && folder->names.contains(name.view()))
        return true;
    return lookUp(folder, name.view(), item.fullPath());
}

bool FolderNameIndex::isTaken(const FileSystemItem& item, const QString& name,
                              const std::function<const QString&()>& target)
{
    const Folder* folder = folderOf(item);
    if (!folder || (folder->fd < 0 && !folder->names.isRead()))
        return SafeRename::existsNoFollow(target());
    const NativeName bytes(name);
    if (folder->names.isRead()) {
        if (folder->names.contains(bytes.view()))
            return true;
        if (isPlainAscii(name))
            return false;
    }
    if (folder->fd >= 0 && !bytes.view().isEmpty())
        return lookUp(folder, bytes.view(), QString());
    return SafeRename::existsNoFollow(target());
}

void FolderNameIndex::done(const FileSystemItem& item)
{
    Folder* folder = folderOf(item);
    if (folder && --folder->remaining == 0)
        closeFolder(*folder);
}

bool FolderNameIndex::isRead(const FileSystemItem& item)
{
    const Folder* folder = folderOf(item);
    return folder && folder->names.isRead();
}

bool FolderNameIndex::isLookedUpInFolder(const FileSystemItem& item)
{
    const Folder* folder = folderOf(item);
    return folder && folder->fd >= 0;
}

void FolderNameIndex::setEveryFolderIgnoresCase(bool on)
{
    g_everyFolderIgnoresCase.store(on, std::memory_order_relaxed);
}
