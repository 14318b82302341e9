/*
 * Builds usage records, prints them and supplies the list of known feature names. UsageStore seeds
 * its records from that list and later finds them by exact name, so the texts act as keys as well
 * as labels.
 */
#include "usage/FeatureUsages.h"

// Counts are taken as given, without a range check; limiting them is left to the code that reads
// or adds them.
FeatureUsages FeatureUsages::initWithName(const QString& name, std::optional<int64_t> usagesCount,
                                          std::optional<int64_t> filesCount)
{
    FeatureUsages f;
    f.m_name = name;
    f.m_usagesCount = usagesCount.value_or(0);
    f.m_filesCount = filesCount.value_or(0);
    return f;
}

QString FeatureUsages::description() const
{
    return QStringLiteral("name : %1 usagesCount:%2 filesCount:%3").arg(m_name).arg(m_usagesCount).arg(m_filesCount);
}

const QStringList& FeatureUsages::featureNames()
{
    // Changing a spelling here separates the feature from its stored record: updates under the new
    // text would start another record. The list is built once, on first use.
    static const QStringList names = {
        QStringLiteral("Numeric And Alphabetic Sequence Renaming"),
        QStringLiteral("Insert/Delete"),
        QStringLiteral("Remove/Replace"),
        QStringLiteral("Date & Time"),
        QStringLiteral("General:Convert Filename to"),
        QStringLiteral("General:Convert Extension to"),
        QStringLiteral("General:Remove Extension"),
        QStringLiteral("General:Add/Change Extension"),
        QStringLiteral("General:Reverse Filename"),
        QStringLiteral("General:Remove Spaces"),
        QStringLiteral("General:Swap Filename by separator"),
        QStringLiteral("General:Swap Filename by position"),
        QStringLiteral("General:Filename Padding Mask"),
        QStringLiteral("General:Convert filename to windows compatible"),
        QStringLiteral("MP3 Renaming using ID3 Tags"),
        QStringLiteral("Digital Photo Renaming using EXIF, IPTC"),
        QStringLiteral("Path Components"),
        QStringLiteral("Rename from list"),
    };
    return names;
}
