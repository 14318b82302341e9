#pragma once
// One row of the item list: a file or folder on disk, its kind, a little image
// data read when it is listed, and the new name (or status) computed for it.
// Items are shared by pointer; an item equals only itself.
#include "engine/preview/StatusText.h"
#include "platform/SafeRename.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <memory>

class FileSystemItem;
struct ImageProperties;
using FileSystemItemPtr = std::shared_ptr<FileSystemItem>;

// What an item is. A link is told apart only where it matters (the icon, the
// check before a move); elsewhere a link to a folder counts as a folder and a
// link to anything else as neither file nor folder.
enum class ItemKind { File, Folder, LinkToFile, LinkToFolder };

class FileSystemItem {
public:
    // The factory: none for an empty path or a name that begins with ".".
    static FileSystemItemPtr initWithPath(const QString& path);
    // What a directory listing already told about the entry (no link in either
    // case), so the factory need not ask the disk again.
    enum class KnownKind { Unknown, RegularFile, Directory };
    static FileSystemItemPtr initWithPath(const QString& path, KnownKind kind);

    FileSystemItem() = default;

    // Fields
    const QString& fullPath() const { return m_fullPath; }
    void setFullPath(const QString& p) { m_fullPath = p; }
    // The new name, or the text of the status that stands in its place.
    const QString& newFilename() const { return m_newFilename; }
    // A name, or a text read back from a list: a status text is taken for that
    // status, unless it is the item's own name (a name that does not change).
    // Clears errorMessage unless the text is "Rename Failed".
    void setNewFilename(const QString& name);
    // The same, keeping errorMessage (a transform's result; setObjectForKey).
    void setNewFilenameKeepingError(const QString& name);
    // A status: its text stands in the new name. Clears errorMessage unless it is RenameFailed.
    void setNewFilename(ItemStatus status);
    ItemStatus status() const { return m_status; }
    ItemKind kind() const { return m_kind; }
    void setKind(ItemKind k) { m_kind = k; }
    bool isFile() const { return m_kind == ItemKind::File; }
    // A folder, or a link to one.
    bool isFolder() const { return m_kind == ItemKind::Folder || m_kind == ItemKind::LinkToFolder; }
    // The last path component is a symbolic link.
    bool isAlias() const { return m_kind == ItemKind::LinkToFile || m_kind == ItemKind::LinkToFolder; }
    bool isPackageAtpath() const { return false; } // Linux has no bundles
    bool isHidden() const { return false; } // dot-names are never listed
    // 0 file, 1 folder (or a link to one), 2 alias (a link to anything else).
    int itemType() const { return isFile() ? 0 : isFolder() ? 1 : 2; }
    const QString& make() const { return m_make; }
    void setMake(const QString& v) { m_make = v; }
    const QString& model() const { return m_model; }
    void setModel(const QString& v) { m_model = v; }
    const QString& dimensions() const { return m_dimensions; }
    void setDimensions(const QString& v) { m_dimensions = v; }
    const QDateTime& pictureTaken() const { return m_pictureTaken; } // invalid when unset
    void setPictureTaken(const QDateTime& v) { m_pictureTaken = v; }
    int dimensionValue() const { return m_dimensionValue; }
    void setDimensionValue(int v) { m_dimensionValue = v; }
    const QString& errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const QString& v) { m_errorMessage = v; }
    // The object at the path when the item was made (lstat: a link itself),
    // read with the kind flags; invalid when nothing stood there. The apply
    // run moves only that object.
    const SafeRename::FileIdentity& identity() const { return m_identity; }
    void setIdentity(const SafeRename::FileIdentity& id) { m_identity = id; }

    // Derived getters (file-system form).
    QString filename() const; // last component without extension
    QString filenameWithExtension() const; // last component
    QString fileLocation() const; // parent folder path
    QString fileExtension() const; // "" when none
    QString fileWithPath() const { return m_fullPath; }
    QString fileType() const; // "FILE", "FOLDER" or ""
    // The same as views into fullPath(), for the per-item work of a pass that
    // needs no copy; valid while the path is unchanged.
    QStringView nameView() const; // last component
    QStringView locationView() const; // parent folder path

    // By key: "filename", "filenameWithExtension", "fileLocation", "fileExtension",
    // "fileWithPath", "newFilename", "fileType"; an invalid QVariant for others.
    QVariant objectForKey(const QString& key) const;
    // Only "newFilename" is settable; stores the value unchanged (its status
    // as setNewFilename takes it) and keeps the error text.
    void setObjectForKey(const QVariant& value, const QString& key);

    // Value shown in the file table / written by the export, in display form.
    // "icon" is produced by the application, not here. Invalid for unknown identifiers.
    QVariant displayField(const QString& columnIdentifier) const;
    static QString getDisplayFilePath(const QString& path);

    // Files: anything exists at the path (links followed); others: a folder exists there.
    bool isPathExists() const;

    // Splits a name into base and extension by the rule shared with the transforms:
    // the extension is the text behind the last "."; a name whose only "." is its
    // first character has none.
    static QString baseOfName(const QString& name);
    static QString extensionOfName(const QString& name);
    // The index of the "." before the extension by that rule; -1 when there is none.
    static qsizetype extensionDot(QStringView name);

    // The factory for a listing: `identity`, when valid, is what the listing
    // already told (with `kind`), so the disk is not asked again; the image
    // fields are left for setImageProperties.
    static FileSystemItemPtr initListed(const QString& path, KnownKind kind, const SafeRename::FileIdentity& identity);
    void setImageProperties(const ImageProperties& image);

private:
    ItemStatus statusOfName(const QString& name) const;

    QString m_fullPath;
    QString m_newFilename;
    QString m_make;
    QString m_model;
    QString m_dimensions;
    QString m_errorMessage;
    QDateTime m_pictureTaken;
    SafeRename::FileIdentity m_identity;
    ItemKind m_kind = ItemKind::File;
    ItemStatus m_status = ItemStatus::None;
    int m_dimensionValue = 0;
};
