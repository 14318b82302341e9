#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

RegularFile::RegularFile(const QString& path)
{
    if (path.isEmpty()) {
        m_error = ENOENT;
        return;
    }
    open(AT_FDCWD, QFile::encodeName(path).constData());
}

RegularFile::RegularFile(int dirFd, const QByteArray& name)
{
    open(dirFd, name.constData());
}

void RegularFile::open(int dirFd, const char* name)
{
    // Not even opened unless it is a regular file: opening a device can have effects of its own.
    struct stat before;
    if (::fstatat(dirFd, name, &before, 0) != 0) {
        m_error = errno;
        return;
    }
    if (!S_ISREG(before.st_mode))
        return;
    int fd;
    do {
        fd = ::openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        m_error = errno;
        return;
    }
    // The path may have changed since the look: the descriptor decides.
    if (::fstat(fd, &m_stat) != 0 || !S_ISREG(m_stat.st_mode)) {
        ::close(fd);
        return;
    }
    // O_NONBLOCK may stay: it has no effect on reads from a regular file.
    m_fd = fd;
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {

// Whether /proc/self/fd/<n> leads to the object of descriptor n here (it may be
// missing in a sandbox); checked once, on the first descriptor asked about.
bool procFdWorks(int fd, const struct stat& expected)
{
    static const bool works = [&] {
        struct stat st;
        const QByteArray p = "/proc/self/fd/" + QByteArray::number(fd);
        return ::stat(p.constData(), &st) == 0 && st.st_dev == expected.st_dev && st.st_ino == expected.st_ino;
    }();
    return works;
}

} // namespace

QString RegularFile::reopenPath() const
{
    return reopenPath(m_fd, m_stat);
}

QString RegularFile::reopenPath(int fd, const struct stat& st)
{
    if (fd < 0 || !procFdWorks(fd, st))
        return QString();
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}

int RegularFile::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

bool RegularFile::readWhole(const QString& path, QByteArray* out, QString* reason, bool* notRegular, qint64 limit)
{
    if (notRegular)
        *notRegular = false;
    auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const RegularFile file(path);
    if (!file.isOpen()) {
        if (file.openError())
            return fail(QString::fromLocal8Bit(std::strerror(file.openError())));
        if (notRegular)
            *notRegular = true;
        return fail(QStringLiteral("not a regular file"));
    }
    if (limit >= 0 && file.status().st_size > limit)
        return fail(QStringLiteral("the file is too large"));
    QByteArray bytes;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(file.fd(), buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        if (n == 0)
            break;
        bytes.append(buf, qsizetype(n));
        if (limit >= 0 && bytes.size() > limit)
            return fail(QStringLiteral("the file is too large"));
    }
    *out = std::move(bytes);
    return true;
}

bool RegularFile::statPath(const QString& path, struct stat* st)
{
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), st) == 0;
}
