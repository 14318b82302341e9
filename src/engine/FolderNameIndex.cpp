/*
 * Answers existence questions from names held in memory where reading a folder pays off, and by
 * looking up the path otherwise. The constructor groups the items by folder, and the first
 * question about a folder may read its names into one byte arena with a hash table of offsets into
 * it. That snapshot is not refreshed; a refused or failed read leaves an unread set, which sends
 * questions to the disk. Calls to done count the items down and release the names with the last
 * one. The index changes its cache without a lock, so threads must not share it unguarded.
 */
#include "engine/FolderNameIndex.h"

#include "platform/SafeRename.h"

#include <atomic>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_everyFolderIgnoresCase{false};

// A directory's size in bytes over this is taken as one entry: close to what
// tmpfs and ext4 report for camera-length names, never far above.
constexpr qsizetype kBytesPerEntryEstimate = 32;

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

// Flips ASCII letters only: "Img_1.JPG" becomes "iMG_1.jpg". Bytes of multi-byte characters stay
// as they are, so the length and encoding hold.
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

} // namespace

FolderNames FolderNames::read(const QByteArray& folder, qsizetype maxEntries)
{
    FolderNames names;
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    struct stat st;
    // The size estimate turns a large folder away before any entry is read: 4096 bytes count as
    // 128 entries. The loop below enforces the exact limit, with "." and ".." counted.
    if (::fstat(fd, &st) != 0 || qsizetype(st.st_size / kBytesPerEntryEstimate) > maxEntries) {
        ::close(fd);
        return names;
    }
    // On success the stream owns the descriptor and closedir closes it; on failure it must still
    // be closed here.
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    // Offsets, not pointers, because appending may move the arena.
    std::vector<std::pair<uint32_t, uint32_t>> found; // offset and length in the arena
    bool tooMany = false;
    while (const dirent* e = ::readdir(dir)) {
        if (qsizetype(found.size()) >= maxEntries) {
            tooMany = true;
            break;
        }
        const size_t length = std::strlen(e->d_name);
        found.emplace_back(uint32_t(names.m_arena.size()), uint32_t(length));
        names.m_arena.append(e->d_name, length + 1);
    }
    ::closedir(dir);
    if (tooMany || names.m_arena.size() >= UINT32_MAX)
        return FolderNames();

    // At least half the slots stay free, so probing always reaches an empty one and ends. 20
    // entries give 64 slots.
    size_t tableSize = 16;
    while (tableSize < found.size() * 2)
        tableSize *= 2;
    names.m_slots.assign(tableSize, 0);
    for (const auto& [offset, length] : found)
        names.insert(QByteArrayView(names.m_arena.data() + offset, qsizetype(length)));

    // One name with letters, flipped in case to a spelling the folder does not
    // hold: found by lstat only on a folder that ignores case. Without such a
    // name nothing tells, and the lookups stay.
    bool exact = false;
    for (const auto& [offset, length] : found) {
        const QByteArrayView name(names.m_arena.data() + offset, qsizetype(length));
        if (!hasAsciiLetter(name))
            continue;
        const QByteArray flipped = caseFlipped(name);
        if (names.contains(flipped))
            continue;
        struct stat probe;
        const QByteArray path = folder.endsWith('/') ? folder + flipped : folder + '/' + flipped;
        exact = ::lstat(path.constData(), &probe) != 0 && !g_everyFolderIgnoresCase.load(std::memory_order_relaxed);
        break;
    }
    if (!exact)
        return FolderNames();
    // Set last, so each earlier return hands back an unread set.
    names.m_read = true;
    return names;
}

// The name must be a view into m_arena, since its offset comes from pointer subtraction.
// Collisions step to the next slot, wrapping by the mask; a name already stored is not counted
// again.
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
    // An unread set has no slots, and the mask would wrap around.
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
    for (const FileSystemItemPtr& item : items) {
        // The key is a view into the item's own path, not a copy.
        Folder& f = m_folders[item->locationView()];
        ++f.listed;
        ++f.remaining;
    }
}

FolderNameIndex::Folder* FolderNameIndex::folderOf(const FileSystemItem& item)
{
    const QStringView location = item.locationView();
    if (m_last && location == m_lastLocation)
        return m_last;
    const auto it = m_folders.find(location);
    if (it == m_folders.end())
        return nullptr;
    m_lastLocation = location;
    // The pointer stays valid because nothing is inserted into the map after construction.
    m_last = &it.value();
    return m_last;
}

FolderNameIndex::Folder& FolderNameIndex::namesOf(Folder& folder, QStringView location)
{
    if (!folder.asked) {
        // Marked before the read, so a refused or failed folder is not tried again.
        folder.asked = true;
        // With 10 listed items the limit is 10 * 4 + 64 = 104 entries.
        if (folder.listed >= kMinimumListed && !location.isEmpty())
            folder.names = FolderNames::read(location.toLocal8Bit(), folder.listed * kEntriesPerListedItem + 64);
    }
    return folder;
}

bool FolderNameIndex::itemExists(const FileSystemItem& item)
{
    Folder* folder = folderOf(item);
    // A path with a trailing slash asks for a folder (or a link to one): only the lookup tells.
    if (folder && !item.fullPath().endsWith(u'/')) {
        const FolderNames& names = namesOf(*folder, item.locationView()).names;
        if (names.isRead() && names.contains(item.nameView().toLocal8Bit()))
            return true;
    }
    return SafeRename::existsNoFollow(item.fullPath());
}

bool FolderNameIndex::isTaken(const FileSystemItem& item, const QString& name, const QString& target)
{
    if (Folder* folder = folderOf(item)) {
        const FolderNames& names = namesOf(*folder, item.locationView()).names;
        if (names.isRead()) {
            if (names.contains(name.toLocal8Bit()))
                return true;
            if (isPlainAscii(name))
                return false;
        }
    }
    return SafeRename::existsNoFollow(target);
}

void FolderNameIndex::done(const FileSystemItem& item)
{
    Folder* folder = folderOf(item);
    // Call this once per listed item. The folder stays marked as asked, so later questions go to
    // the disk instead of reading it again.
    if (folder && --folder->remaining == 0)
        folder->names = FolderNames();
}

bool FolderNameIndex::isRead(const FileSystemItem& item)
{
    Folder* folder = folderOf(item);
    return folder && namesOf(*folder, item.locationView()).names.isRead();
}

void FolderNameIndex::setEveryFolderIgnoresCase(bool on)
{
    // Affects only folders read afterwards; names already held stay in use.
    g_everyFolderIgnoresCase.store(on, std::memory_order_relaxed);
}
