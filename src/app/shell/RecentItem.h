#pragma once
// One recent folder of the pop-up: its path (the identity of the entry) and
// when it was added or last chosen. A null path or an invalid date stands for
// a field the stored record did not hold.
#include <QDateTime>
#include <QString>
#include <QVariantMap>

class RecentItem {
public:
    inline static const QString ItemPathKey = QStringLiteral("itemPath");
    inline static const QString LastUsedDateKey = QStringLiteral("lastUsedDate");

    // An empty path, used now.
    RecentItem();
    // Sets the path only; the date stays that of the entry's making.
    void initWithItem(const QString& path) { m_itemPath = path; }

    // The stored form: {"itemPath", "lastUsedDate"}; a missing field is left out
    // (no path gives an empty record).
    QVariantMap getData() const;
    // Takes both fields from a stored record; a key that is missing or of
    // another kind leaves that field unset.
    void setData(const QVariantMap& data);

    const QString& itemPath() const { return m_itemPath; }
    void setItemPath(const QString& path) { m_itemPath = path; }
    const QDateTime& lastUsedDate() const { return m_lastUsedDate; }
    void setLastUsedDate(const QDateTime& date) { m_lastUsedDate = date; }

    // Same path, compared exactly (letter case counts).
    bool operator==(const RecentItem& other) const { return m_itemPath == other.m_itemPath; }
    bool operator==(const QString& path) const { return m_itemPath == path; }

private:
    QString m_itemPath;
    QDateTime m_lastUsedDate;
};
