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
