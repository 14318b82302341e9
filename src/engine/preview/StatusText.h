#pragma once
// The eight statuses of an item and their texts. A status stands in an item's
// new name instead of a name; its text is what the list shows and what stored
// lists and logs hold, is never translated, and a text is taken for a status
// only by exact equality.
#include <QString>

// What an item's new name holds: a name (or none yet), or one of the eight statuses.
enum class ItemStatus {
    None,
    RenamingOK,
    NoChanges,
    FileAlreadyExists,
    FolderAlreadyExists,
    FileNotFound,
    FolderNotFound,
    NoNewName,
    RenameFailed,
};

namespace StatusText {
inline const QString RenamingOK = QStringLiteral("Renaming (OK)");
inline const QString NoChanges = QStringLiteral("No Changes");
inline const QString FileAlreadyExists = QStringLiteral("File Already Exists");
inline const QString FolderAlreadyExists = QStringLiteral("Folder Already Exists");
inline const QString FileNotFound = QStringLiteral("File Not Found");
inline const QString FolderNotFound = QStringLiteral("Folder Not Found");
inline const QString NoNewName = QStringLiteral("No New Name");
inline const QString RenameFailed = QStringLiteral("Rename Failed");

// The text of a status; "" for None.
inline const QString& of(ItemStatus status)
{
    static const QString none;
    switch (status) {
    case ItemStatus::None:
        return none;
    case ItemStatus::RenamingOK:
        return RenamingOK;
    case ItemStatus::NoChanges:
        return NoChanges;
    case ItemStatus::FileAlreadyExists:
        return FileAlreadyExists;
    case ItemStatus::FolderAlreadyExists:
        return FolderAlreadyExists;
    case ItemStatus::FileNotFound:
        return FileNotFound;
    case ItemStatus::FolderNotFound:
        return FolderNotFound;
    case ItemStatus::NoNewName:
        return NoNewName;
    case ItemStatus::RenameFailed:
        return RenameFailed;
    }
    return none;
}

// The status that a text is exactly the text of; None for every other text.
inline ItemStatus statusOf(const QString& s)
{
    for (ItemStatus status :
         {ItemStatus::RenamingOK, ItemStatus::NoChanges, ItemStatus::FileAlreadyExists, ItemStatus::FolderAlreadyExists,
          ItemStatus::FileNotFound, ItemStatus::FolderNotFound, ItemStatus::NoNewName, ItemStatus::RenameFailed}) {
        if (s == of(status))
            return status;
    }
    return ItemStatus::None;
}

inline bool isStatus(const QString& s)
{
    return statusOf(s) != ItemStatus::None;
}
} // namespace StatusText
