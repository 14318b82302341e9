#pragma once
// One usage counter record: how many apply runs used a renaming feature and
// how many items those runs renamed. Counts are 64-bit and saturate at the
// limit instead of wrapping.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class FeatureUsages {
public:
    FeatureUsages() = default; // name "", both counts 0
    // A missing count becomes 0.
    static FeatureUsages initWithName(const QString& name, std::optional<int64_t> usagesCount = std::nullopt,
                                      std::optional<int64_t> filesCount = std::nullopt);

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    int64_t usagesCount() const { return m_usagesCount; }
    void setUsagesCount(int64_t count) { m_usagesCount = count; }
    int64_t filesCount() const { return m_filesCount; }
    void setFilesCount(int64_t count) { m_filesCount = count; }

    // "name : <name> usagesCount:<n> filesCount:<n>"
    QString description() const;

    bool operator==(const FeatureUsages&) const = default;

private:
    QString m_name;
    int64_t m_usagesCount = 0;
    int64_t m_filesCount = 0;
};
