#pragma once
// What a preview pass asks of the disk per item: is something at the item's
// path, is something at its target. Where many items of one folder are
// listed, the names that folder holds are read once (a listing costs a small
// part of a lookup per entry) and answer both by lookup in memory. Where only a
// few items of a large folder are listed, or the folder cannot be read, or it
// does not compare names exactly (it ignores case), each answer is a lookup of
// the path as before.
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
#include <string>
#include <vector>

// The names one folder held when it was read, as stored (with "." and "..").
class FolderNames {
public:
    // The folder's names when it holds at most `maxEntries` entries, can be
    // read and compares names exactly (one lstat of a name of it with its
    // letter case flipped must find nothing); otherwise an unread set.
    static FolderNames read(const QByteArray& folder, qsizetype maxEntries);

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

    // Something is at the item's path (a dangling link is something).
    bool itemExists(const FileSystemItem& item);
    // Something is at `target`, the item's folder joined with `name` (a new
    // name in file-system form).
    bool isTaken(const FileSystemItem& item, const QString& name, const QString& target);
    // The pass is done with the item: a folder's names go after its last item.
    void done(const FileSystemItem& item);

    // Whether the names of the item's folder were read (asks for them first).
    bool isRead(const FileSystemItem& item);

    // Fault seam for tests: every folder answers the letter-case probe as one
    // that ignores case does. Process-wide.
    static void setEveryFolderIgnoresCase(bool on);

    // Listing a folder is chosen over per-item lookups when at least this many
    // of its items are listed and it holds at most kEntriesPerListedItem
    // entries per listed item (a lookup per item and target costs as much as
    // listing several entries).
    static constexpr qsizetype kMinimumListed = 4;
    static constexpr qsizetype kEntriesPerListedItem = 4;

private:
    struct Folder {
        qsizetype listed = 0;
        qsizetype remaining = 0;
        bool asked = false;
        FolderNames names;
    };
    Folder* folderOf(const FileSystemItem& item);
    Folder& namesOf(Folder& folder, QStringView location);

    QHash<QStringView, Folder> m_folders;
    QStringView m_lastLocation;
    Folder* m_last = nullptr;
};
