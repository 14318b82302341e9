/*
 * Changes the process's time zone for a scope and moves small files to and from disk for the
 * tests, reporting failure as false or an empty array.
 */
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ctime>
#include <cstdlib>

namespace zvtest {

QString homeDir()
{
    return QString::fromLocal8Bit(qgetenv("HOME"));
}

ScopedTimeZone::ScopedTimeZone(const char* tz)
{
    // Kept apart from the value, because an unset TZ and an empty one both read as an empty array
    // but must be restored differently.
    m_hadOld = qEnvironmentVariableIsSet("TZ");
    m_old = qgetenv("TZ");
    qputenv("TZ", tz);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    if (m_hadOld)
        qputenv("TZ", m_old);
    else
        qunsetenv("TZ");
    tzset();
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace zvtest
