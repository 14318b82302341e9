#pragma once
// Shared helpers for the test programs: a private home folder for the whole
// run, pinned time zone and locale, and small file-tree builders.
#include <QString>
#include <QByteArray>

#include <csignal>
#include <sys/resource.h>

namespace zvtest {

// Folder that stands in for $HOME during the whole test run.
QString homeDir();

// Sets TZ (and calls tzset) for the life of the object; restores the old value.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz);
    ~ScopedTimeZone();

private:
    QByteArray m_old;
    bool m_hadOld = false;
};

// Writes a file (creating parent folders); returns false on failure.
bool writeFile(const QString& path, const QByteArray& content = QByteArray());
QByteArray readFile(const QString& path);

// While it lives, no file of this process can grow beyond `bytes`: writes fail
// with EFBIG instead of raising SIGXFSZ. Root is bound by it as well.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace zvtest
