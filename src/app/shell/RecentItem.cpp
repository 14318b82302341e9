/*
 * Turns one entry into the variant map it is stored as and back, with an absent key standing for a
 * null path or an invalid date.
 */
#include "app/shell/RecentItem.h"

RecentItem::RecentItem() : m_itemPath(QLatin1String("")), m_lastUsedDate(QDateTime::currentDateTimeUtc()) { }

QVariantMap RecentItem::getData() const
{
    QVariantMap data;
    if (m_itemPath.isNull())
        return data;
    data.insert(ItemPathKey, m_itemPath);
    if (m_lastUsedDate.isValid())
        data.insert(LastUsedDateKey, m_lastUsedDate.toUTC());
    return data;
}

void RecentItem::setData(const QVariantMap& data)
{
    const QVariant path = data.value(ItemPathKey);
    // The type is compared exactly, so a value of another type is dropped, not converted.
    m_itemPath = path.typeId() == QMetaType::QString ? path.toString() : QString();
    const QVariant date = data.value(LastUsedDateKey);
    m_lastUsedDate = date.typeId() == QMetaType::QDateTime ? date.toDateTime() : QDateTime();
}
