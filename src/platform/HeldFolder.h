#pragma once
// A folder held open while the items of it come one after another: looking at
// an item and moving it are made by name relative to it, so both reach the
// same folder, and one that took the folder's place after it was opened is
// never written into. Where the folder is not to be opened or cannot be,
// fd() is AT_FDCWD and full paths are used as they are.
#include "platform/SystemFiles.h"

#include <QString>
#include <fcntl.h>
#include <unistd.h>

class HeldFolder {
public:
    HeldFolder() = default;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    ~HeldFolder() { release(); }

    // Whether `folder` (as its items write it) is the one held.
    bool holds(const QString& folder) const { return m_valid && folder == m_path; }

    // Holds `folder` in place of the one held; opened only when `open` says so.
    void hold(const QString& folder, bool open)
    {
        release();
        m_path = folder;
        m_valid = true;
        if (open && !folder.isEmpty() && !folder.contains(QChar(0))) {
            const int opened = ::open(SystemFiles::encodeName(folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            m_fd = opened >= 0 ? opened : AT_FDCWD;
        }
    }

    int fd() const { return m_fd; }

private:
    void release()
    {
        if (m_fd != AT_FDCWD)
            ::close(m_fd);
        m_fd = AT_FDCWD;
        m_valid = false;
    }

    QString m_path;
    int m_fd = AT_FDCWD;
    bool m_valid = false;
};
