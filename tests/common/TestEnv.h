#pragma once
// Shared helpers for the test programs: a private home folder for the whole
// run, pinned time zone and locale, and small file-tree builders.
#include <QString>
#include <QByteArray>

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

} // namespace zvtest
