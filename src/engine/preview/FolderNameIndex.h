#pragma once
// What a preview pass asks of the disk per item: is something at the item's
// path, is something at its target. Where many items of one folder are
// listed, the names that folder holds are read once (a listing costs a small
// part of a lookup per entry) and answer both by lookup in memory. Where only a
// few items of a large folder are listed, or the folder does not compare names
// exactly (it ignores case), each answer is a lookup, relative to the folder
// opened once (one component walked, not the whole path); a folder of very few
// listed items, or one that cannot be opened, is looked up by full path.
//
// The names answer "yes" exactly as a lookup would (they are the stored
// bytes). "No" is believed only for a target on a folder that compares names
// exactly and for a name of plain ASCII (a folder may treat other spellings of
// one character as the same name); an item missing from the names is looked
// up, so an item spelled otherwise than stored is still found.
#include "engine/FileSystemItem.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The names one folder held when it was read, as stored (with "." and "..").
class FolderNames {
public:
    // The names of the folder open at `folderFd` when it holds at most
    // `maxEntries` entries, can be read and compares names exactly (a lookup
    // of one of its names with the letter case flipped finds nothing);
    // otherwise an unread set.
    static FolderNames read(int folderFd, qsizetype maxEntries);

    bool isRead() const { return m_read; }
    bool contains(QByteArrayView name) const;
    qsizetype size() const { return m_count; }

private:
    void insert(QByteArrayView name);
    const char* nameAt(uint32_t slot) const { return m_arena.data() + m_slots[slot] - 1; }

    std::string m_arena; // every name followed by a NUL
    std::vector<uint32_t> m_slots; // arena offset + 1 of a name, 0 free; a power of two in size
    qsizetype m_count = 0;
    bool m_read = false;
};

class FolderNameIndex {
public:
    // The items the pass will look at, in any order; they must outlive the
    // index with their paths unchanged.
    explicit FolderNameIndex(const QList<FileSystemItemPtr>& items);
    ~FolderNameIndex();
    FolderNameIndex(const FolderNameIndex&) = delete;
    FolderNameIndex& operator=(const FolderNameIndex&) = delete;

    // Something is at the item's path (a dangling link is something).
    bool itemExists(const FileSystemItem& item);
    // Something is at the item's folder joined with `name` (a new name in
    // file-system form); `target` makes that path when a lookup needs it.
    bool isTaken(const FileSystemItem& item, const QString& name, const std::function<const QString&()>& target);
    // The pass is done with the item: a folder's names go after its last item.
    void done(const FileSystemItem& item);

    // Whether the names of the item's folder were read (asks for them first).
    bool isRead(const FileSystemItem& item);
    // Whether lookups in the item's folder go through a descriptor of it.
    bool isLookedUpInFolder(const FileSystemItem& item);

    // Fault seam for tests: every folder answers the letter-case probe as one
    // that ignores case does. Process-wide.
    static void setEveryFolderIgnoresCase(bool on);

    // A folder of at least this many listed items is opened once: its names
    // are read when it holds at most kEntriesPerListedItem entries per listed
    // item (a lookup per item and target costs as much as listing several
    // entries), and lookups go relative to it otherwise. At most
    // kMaximumOpenFolders are open at once; beyond, lookups take the full path.
    static constexpr qsizetype kMinimumListed = 4;
    static constexpr qsizetype kEntriesPerListedItem = 4;
    static constexpr int kMaximumOpenFolders = 256;

private:
    struct Folder {
        qsizetype listed = 0;
        qsizetype remaining = 0;
        bool asked = false;
        int fd = -1;
        FolderNames names;
    };
    Folder* folderOf(const FileSystemItem& item);
    void open(Folder& folder, QStringView location);
    void closeFolder(Folder& folder);
    bool lookUp(const Folder* folder, QByteArrayView name, const QString& path) const;

    QHash<QStringView, Folder> m_folders;
    QStringView m_lastLocation;
    Folder* m_last = nullptr;
    const FileSystemItem* m_lastItem = nullptr;
    int m_openFolders = 0;
};
