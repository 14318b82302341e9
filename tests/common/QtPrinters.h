#pragma once
// Lets GoogleTest print Qt values in failure messages. Included into every
// test source by the build.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

inline std::ostream& operator<<(std::ostream& os, const QString& s)
{
    return os << '"' << s.toStdString() << '"';
}

inline std::ostream& operator<<(std::ostream& os, const QByteArray& b)
{
    return os << "QByteArray(\"" << b.toStdString() << "\")";
}

inline std::ostream& operator<<(std::ostream& os, const QStringList& l)
{
    os << '[';
    for (qsizetype i = 0; i < l.size(); ++i)
        os << (i ? ", " : "") << l[i];
    return os << ']';
}
