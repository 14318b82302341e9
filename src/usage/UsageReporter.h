#pragma once
// What the apply run needs of usage reporting: one call per reported feature
// at the end of every run, also with a count of 0.
#include <QString>
#include <cstdint>

class UsageReporter {
public:
    virtual ~UsageReporter() = default;
    // Counts one use of the feature and adds the renamed items. Thread-safe.
    virtual void updateUsages(const QString& featureName, int64_t totalFiles) = 0;
};
