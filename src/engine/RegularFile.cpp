/*
 * Opens a path for reading and keeps the descriptor only when it leads to a regular file. The
 * destructor closes it unless release has handed it to the caller, and the stat data taken at
 * opening lets reopenPath check that its /proc path is the same file.
 */
#include "engine/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

RegularFile::RegularFile(const QString& path)
{
    if (path.isEmpty())
        return;
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        // Without O_NONBLOCK, opening a FIFO that has no writer would wait here before the type
        // test could reject it.
        fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;
    if (::fstat(fd, &m_stat) != 0 || !S_ISREG(m_stat.st_mode)) {
        ::close(fd);
        return;
    }
    // Regular files never block; the readers expect ordinary blocking reads.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    m_fd = fd;
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString RegularFile::reopenPath() const
{
    if (m_fd < 0)
        return QString();
    const QString p = QStringLiteral("/proc/self/fd/%1").arg(m_fd);
    struct stat st;
    // Only when it leads to the same object: /proc may be missing in a sandbox.
    if (::stat(QFile::encodeName(p).constData(), &st) != 0 || st.st_dev != m_stat.st_dev
        || st.st_ino != m_stat.st_ino)
        return QString();
    return p;
}

int RegularFile::release()
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

bool RegularFile::statPath(const QString& path, struct stat* st)
{
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), st) == 0;
}
