#pragma once
// A regular file opened for reading without ever blocking: anything but a
// regular file (a FIFO, a device, a socket, a folder) is refused before it is
// opened, and the open is non-blocking and checked again on the descriptor (the
// path may change in between), so a FIFO named "x.jpg" cannot hang a pass. The
// descriptor is closed with the object unless it is released.
#include <QByteArray>
#include <QString>

#include <sys/stat.h>

class RegularFile {
public:
    explicit RegularFile(const QString& path);
    // The same for an entry of an open folder (links followed).
    RegularFile(int dirFd, const QByteArray& name);
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Why it is not open: the errno of the failed look or open, or 0 when what
    // stands there is no regular file.
    int openError() const { return m_error; }
    int fd() const { return m_fd; }
    const struct stat& status() const { return m_stat; }

    // A path that opens this very file again (the descriptor's entry under
    // /proc), for readers that insist on a path; "" when there is none.
    QString reopenPath() const;
    // The same for any open descriptor of a regular file (`st` its fstat).
    static QString reopenPath(int fd, const struct stat& st);

    // Hands the descriptor over to the caller, who closes it.
    int release();

    // The whole regular file at the path (links followed), read without ever
    // blocking; false with the reason for anything else ("not a regular
    // file", or why it could not be opened or read; *notRegular tells the
    // first apart) and for a file of more than `limit` bytes when a limit is given.
    static bool readWhole(const QString& path, QByteArray* out, QString* reason = nullptr, bool* notRegular = nullptr,
                          qint64 limit = -1);

    // stat() of the path, links followed; false when nothing is there.
    static bool statPath(const QString& path, struct stat* st);

private:
    void open(int dirFd, const char* name);

    int m_fd = -1;
    int m_error = 0;
    struct stat m_stat { };
};
