#include "engine/collect/Exiv2Source.h"

#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace {

// Reads the whole file into memory; only used where the descriptor cannot be
// reopened by path (no /proc), and only for files of a sane size.
bool readAll(int fd, off_t size, Exiv2::DataBuf* out)
{
    constexpr off_t kLimit = off_t(256) << 20;
    if (size <= 0 || size > kLimit)
        return false;
    Exiv2::DataBuf buf(static_cast<long>(size));
    off_t done = 0;
    while (done < size) {
        const ssize_t r = ::pread(fd, buf.pData_ + done, size_t(size - done), done);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        done += r;
    }
    *out = buf;
    return true;
}

} // namespace

namespace Exiv2Source {

Exiv2::Image::AutoPtr open(int fd, const struct stat& st, Exiv2::DataBuf& whole)
{
    // A FileIo of our own also keeps a name that looks like a URL from ever being fetched.
    const QString reopen = RegularFile::reopenPath(fd, st);
    if (!reopen.isEmpty()) {
        Exiv2::BasicIo::AutoPtr io(new Exiv2::FileIo(QFile::encodeName(reopen).toStdString()));
        return Exiv2::ImageFactory::open(io);
    }
    if (readAll(fd, st.st_size, &whole))
        return Exiv2::ImageFactory::open(whole.pData_, whole.size_);
    return Exiv2::Image::AutoPtr();
}

} // namespace Exiv2Source
