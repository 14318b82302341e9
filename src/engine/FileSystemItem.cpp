#include "engine/FileSystemItem.h"

#include "engine/Constants.h"
#include "engine/collect/ImageProperties.h"
#include "platform/DateFormat.h"

#include <QFile>

#include <sys/stat.h>

#include <limits>

namespace {

// The path without trailing slashes (the root stays "/").
QStringView trimmedPath(const QString& path)
{
    QStringView p(path);
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

// The last index of `c` in `text`, -1 when none (a plain loop: the library's
// search is made for texts and costs several times more per item).
qsizetype lastIndexOfChar(QStringView text, char16_t c)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (text[i] == c)
            return i;
    return -1;
}

bool statPath(const QString& path, struct stat* st, bool followLinks)
{
    const QByteArray native = QFile::encodeName(path);
    return (followLinks ? ::stat(native.constData(), st) : ::lstat(native.constData(), st)) == 0;
}

} // namespace

FileSystemItemPtr FileSystemItem::initWithPath(const QString& path)
{
    return initWithPath(path, KnownKind::Unknown);
}

FileSystemItemPtr FileSystemItem::initWithPath(const QString& path, KnownKind kind)
{
    FileSystemItemPtr item = initListed(path, kind, {});
    if (item)
        item->setImageProperties(ImageProperties::read(path));
    return item;
}

FileSystemItemPtr FileSystemItem::initListed(const QString& path, KnownKind kind,
                                             const SafeRename::FileIdentity& identity)
{
    if (path.isEmpty())
        return nullptr;
    // Dot-files are never listed; decided before touching the disk.
    const QStringView own = trimmedPath(path);
    qsizetype nameAt = own.size();
    while (nameAt > 0 && own[nameAt - 1] != u'/')
        --nameAt;
    if (nameAt < own.size() && own[nameAt] == u'.')
        return nullptr;

    auto item = std::make_shared<FileSystemItem>();
    item->m_newFilename = QString();
    item->m_fullPath = path;
    bool folder = kind == KnownKind::Directory;
    bool link = false;
    if (identity.valid && kind != KnownKind::Unknown) {
        item->m_identity = identity;
    } else {
        // One lstat of the object itself gives its identity and, unless a listing
        // already told, whether it is a link; only a link needs a second look to
        // tell whether it leads to a folder. A trailing slash would make lstat
        // follow a link, so it is taken off first.
        struct stat st;
        const bool present = statPath(own.toString(), &st, false);
        if (present)
            item->m_identity = {st.st_dev, st.st_ino, true};
        if (kind == KnownKind::Unknown) {
            link = present && S_ISLNK(st.st_mode);
            if (link) {
                struct stat target;
                folder = statPath(path, &target, true) && S_ISDIR(target.st_mode);
            } else {
                folder = present && S_ISDIR(st.st_mode);
            }
        }
    }
    item->m_kind = link ? (folder ? ItemKind::LinkToFolder : ItemKind::LinkToFile)
                        : (folder ? ItemKind::Folder : ItemKind::File);
    return item;
}

void FileSystemItem::setImageProperties(const ImageProperties& image)
{
    if (!image.dateTaken.isEmpty()) {
        try {
            if (const std::optional<QDateTime> d = Constants::stringToFormattedDate(image.dateTaken))
                m_pictureTaken = *d;
        } catch (const ZVRangeError&) {
            // A date too short to be an image date is just no date: the maker, model
            // and size that follow are still worth having.
        }
    }
    m_make = image.make;
    m_model = image.model;
    if (image.hasSize()) {
        m_dimensions = QStringLiteral("%1 x %2").arg(image.width).arg(image.height);
        const long sum = image.width + image.height;
        m_dimensionValue = sum > long(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(sum);
    }
}

// A text stands for a status only when it is not the item's own name: a file
// named "Renaming (OK)" whose name stays as it is has a name that does not
// change, and was never renamed.
ItemStatus FileSystemItem::statusOfName(const QString& name) const
{
    if (name.isEmpty())
        return ItemStatus::None; // every pass starts each item so
    const ItemStatus status = StatusText::statusOf(name);
    if (status != ItemStatus::None && name == filenameWithExtension())
        return ItemStatus::None;
    return status;
}

void FileSystemItem::setNewFilename(const QString& name)
{
    m_newFilename = name;
    m_status = statusOfName(name);
    if (name != StatusText::RenameFailed)
        m_errorMessage = QString();
}

void FileSystemItem::setNewFilenameKeepingError(const QString& name)
{
    m_newFilename = name;
    m_status = statusOfName(name);
}

void FileSystemItem::setNewFilename(ItemStatus status)
{
    m_newFilename = StatusText::of(status);
    m_status = status;
    if (status != ItemStatus::RenameFailed)
        m_errorMessage = QString();
}

QStringView FileSystemItem::nameView() const
{
    const QStringView p = trimmedPath(m_fullPath);
    if (p == u"/")
        return {};
    return p.mid(lastIndexOfChar(p, u'/') + 1);
}

QStringView FileSystemItem::locationView() const
{
    const QStringView p = trimmedPath(m_fullPath);
    const qsizetype slash = lastIndexOfChar(p, u'/');
    if (slash < 0 || p == u"/")
        return {};
    return p.left(slash == 0 ? 1 : slash);
}

QString FileSystemItem::filename() const
{
    return baseOfName(filenameWithExtension());
}

QString FileSystemItem::filenameWithExtension() const
{
    return nameView().toString();
}

QString FileSystemItem::fileLocation() const
{
    return locationView().toString();
}

QString FileSystemItem::fileExtension() const
{
    return extensionOfName(filenameWithExtension());
}

QString FileSystemItem::fileType() const
{
    switch (m_kind) {
    case ItemKind::File:
        return QStringLiteral("FILE");
    case ItemKind::Folder:
    case ItemKind::LinkToFolder:
        return QStringLiteral("FOLDER");
    case ItemKind::LinkToFile:
        break;
    }
    return QString();
}

QVariant FileSystemItem::objectForKey(const QString& key) const
{
    if (key == u"filename")
        return filename();
    if (key == u"filenameWithExtension")
        return filenameWithExtension();
    if (key == u"fileLocation")
        return fileLocation();
    if (key == u"fileExtension")
        return fileExtension();
    if (key == u"fileWithPath")
        return fileWithPath();
    if (key == u"newFilename")
        return Constants::toFileSystemForm(m_newFilename);
    if (key == u"fileType") {
        const QString t = fileType();
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    return QVariant();
}

void FileSystemItem::setObjectForKey(const QVariant& value, const QString& key)
{
    if (key == u"newFilename")
        setNewFilenameKeepingError(value.toString());
}

// On Linux a name is shown as it is stored, ":" included: the display form of a
// name is the name itself (a "/" can never be part of a stored name), so the
// name fields show what objectForKey gives, and the new name as it is held.
QVariant FileSystemItem::displayField(const QString& id) const
{
    if (id == u"newFilename")
        return m_newFilename;
    if (id == u"make")
        return m_make;
    if (id == u"model")
        return m_model;
    if (id == u"dimensions")
        return m_dimensions;
    if (id == u"pictureTaken") {
        if (!m_pictureTaken.isValid())
            return QVariant();
        return DateFormat::format(m_pictureTaken, QStringLiteral("dd-MMM-yyyy hh:mm:ss a"));
    }
    return objectForKey(id); // "icon" included: none here, the application draws icons
}

QString FileSystemItem::getDisplayFilePath(const QString& path)
{
    return path;
}

bool FileSystemItem::isPathExists() const
{
    struct stat st;
    if (!statPath(m_fullPath, &st, true))
        return false;
    return isFile() || S_ISDIR(st.st_mode);
}

qsizetype FileSystemItem::extensionDot(QStringView name)
{
    const qsizetype dot = lastIndexOfChar(name, u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return -1;
    return dot;
}

QString FileSystemItem::baseOfName(const QString& name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? name : name.left(dot);
}

QString FileSystemItem::extensionOfName(const QString& name)
{
    const qsizetype dot = extensionDot(name);
    return dot < 0 ? QString() : name.mid(dot + 1);
}
