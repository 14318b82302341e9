/*
 * Builds log names from a start time and recognises them by their dashes and last dot, so the
 * stem's format and the six-part test must change together.
 */
#include "engine/log/RenameLogNames.h"

#include "platform/TextReaders.h"

#include <QStringList>

namespace RenameLog {

QString logStem(const QDateTime& start)
{
    return QStringLiteral("Log ") + start.toString(QStringLiteral("dd-MM-yyyy HH-mm-ss"));
}

QString logFileName(const QString& stem, int variant, const QString& last)
{
    QString name = stem;
    if (variant > 1)
        name += QStringLiteral(" (%1)").arg(variant);
    return name + QLatin1Char('-') + last + QStringLiteral(".xml");
}

QString getNewLogFileName(const QDateTime& start)
{
    return logFileName(logStem(start), 1, QStringLiteral("#"));
}

QString finalLogFileName(const QString& placeholderName, int count)
{
    const qsizetype dash = placeholderName.lastIndexOf(QLatin1Char('-'));
    const qsizetype dot = placeholderName.lastIndexOf(QLatin1Char('.'));
    // A missing dot is -1 and so also counts as before the dash; such names come back unchanged.
    if (dash < 0 || dot < dash)
        return placeholderName;
    return placeholderName.left(dash + 1) + QString::number(count) + placeholderName.mid(dot);
}

bool isLogFileName(const QString& fileName, int* count, bool* unfinished)
{
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || fileName.mid(dot + 1).toLower() != QLatin1String("xml"))
        return false;
    const QStringList parts = fileName.left(dot).split(QLatin1Char('-'));
    // Date and time hold two dashes each and a fifth precedes the last part; a variant like " (2)"
    // adds none.
    if (parts.size() != 6)
        return false;
    // Both outputs stay untouched when the shape does not match.
    if (count)
        *count = TextReaders::leadingInteger(parts.last());
    if (unfinished)
        *unfinished = parts.last() == QLatin1String("#");
    return true;
}

} // namespace RenameLog
