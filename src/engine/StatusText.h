#pragma once
// The eight status texts. They stand in an item's new name instead of a name,
// are never translated, and are recognised only by exact equality.
#include <QString>

namespace StatusText {
inline const QString RenamingOK = QStringLiteral("Renaming (OK)");
inline const QString NoChanges = QStringLiteral("No Changes");
inline const QString FileAlreadyExists = QStringLiteral("File Already Exists");
inline const QString FolderAlreadyExists = QStringLiteral("Folder Already Exists");
inline const QString FileNotFound = QStringLiteral("File Not Found");
inline const QString FolderNotFound = QStringLiteral("Folder Not Found");
inline const QString NoNewName = QStringLiteral("No New Name");
inline const QString RenameFailed = QStringLiteral("Rename Failed");

inline bool isStatus(const QString& s)
{
    return s == RenamingOK || s == NoChanges || s == FileAlreadyExists || s == FolderAlreadyExists || s == FileNotFound
        || s == FolderNotFound || s == NoNewName || s == RenameFailed;
}
} // namespace StatusText
