/*
 * Wraps POSIX calls on paths and folder descriptors. createUniqueAt, entryNames and nameLeadsTo
 * work relative to an open descriptor such as openFolder returns, so they stay with that folder
 * even when its path is renamed meanwhile. The caller closes the descriptors that openFolder and
 * createUniqueAt hand out, while entryNames closes its own. Failures come back as -1 with errno,
 * an empty list or false.
 */
#include "platform/SystemFiles.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SystemFiles {

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    // One allocation: paths are joined once per item of a run.
    const bool slash = !folder.endsWith(u'/');
    QString path;
    path.reserve(folder.size() + (slash ? 1 : 0) + name.size());
    path.append(folder);
    if (slash)
        path.append(u'/');
    path.append(name);
    return path;
}

QByteArray encodeName(const QString& name)
{
    // Three bytes per UTF-16 unit is the most the loop writes, so the raw pointer cannot pass the
    // end, and truncate drops the rest. For é (U+00E9) three bytes are reserved and two written,
    // C3 A9.
    QByteArray out(3 * name.size(), Qt::Uninitialized);
    char* d = out.data();
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        if (c < 0x80) {
            *d++ = char(c);
        } else if (c < 0x800) {
            *d++ = char(0xC0 | (c >> 6));
            *d++ = char(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            return QFile::encodeName(name); // pairs and strays as the converter writes them
        } else {
            *d++ = char(0xE0 | (c >> 12));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
        }
    }
    out.truncate(d - out.constData());
    return out;
}

QString errnoText(int e)
{
    char buf[256];
    // GNU strerror_r: returns the text, which need not be in buf.
    return QString::fromLocal8Bit(strerror_r(e, buf, sizeof buf));
}

int openFolder(const QString& path)
{
    // A NUL inside the path would end the C string early and open some other folder, so it is
    // refused before the call.
    if (path.isEmpty() || path.contains(QChar(0))) {
        errno = ENOENT;
        return -1;
    }
    return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int createUniqueAt(int dirFd, const QByteArray& stem, int accessFlags, mode_t mode, QByteArray* name)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray candidate = stem;
        for (int i = 0; i < 6; ++i)
            candidate += alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))];
        const int fd = ::openat(dirFd, candidate.constData(), accessFlags | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        // Only a taken name leads to another draw; any other errno goes back at once, and *name is
        // written on success alone.
        if (fd >= 0 || errno != EEXIST) {
            if (fd >= 0)
                *name = candidate;
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

QList<QByteArray> entryNames(int dirFd)
{
    QList<QByteArray> names;
    // A descriptor of its own, readable: the folder may be held by O_PATH.
    const int own = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (own < 0)
        return names;
    DIR* dir = ::fdopendir(own);
    // fdopendir takes the descriptor over when it succeeds, and closedir then closes it; only
    // after a failure must it be closed by hand.
    if (!dir) {
        ::close(own);
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append(QByteArray(entry->d_name));
    }
    ::closedir(dir);
    return names;
}

bool nameLeadsTo(int dirFd, const QByteArray& name, int fd)
{
    struct stat a, b;
    // While fd is open its inode number cannot be reused, so equal device and inode mean the same
    // object.
    return ::fstatat(dirFd, name.constData(), &a, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &b) == 0
        && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace SystemFiles
