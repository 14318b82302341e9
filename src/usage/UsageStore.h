#pragma once
// The local usage store "Usages.Log": the per-feature counters and the state of
// the review prompt, kept as one small XML document in the application folder.
// Nothing is sent anywhere.
//
// Updates come from the apply run's worker thread and saves from the main
// thread, so every access to the fields goes through one mutex.
#include "usage/FeatureUsages.h"
#include "usage/UsageReporter.h"

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>
#include <cstdint>

class UsageStore : public UsageReporter {
public:
    struct Product {
        QString name; // written to the store when it is created
        QString version;
        QDateTime buildDate; // invalid when unknown
    };

    // The build date a new store records: the modification time of the running
    // program's executable; invalid when it cannot be found.
    static QDateTime executableDate();

    static constexpr const char* fileName = "Usages.Log";

    // `folder` is the application folder; the store is folder + "/Usages.Log".
    // Sets the fields to their start values; call open() to load or create the store.
    UsageStore(const QString& folder, const Product& product);

    // Loads the store; when there is none, or it cannot be read, writes a new one.
    // A store that cannot be read (not a regular file, malformed, truncated,
    // nested too deep) is first moved aside to "Usages.Log.damaged-<date>" (or
    // "...-<date>-<n>"), never replacing anything; when even that fails it is
    // kept and no save replaces it.
    void open();
    // Start-up: when no feature record was read, appends these feature names
    // (the renaming methods' usage names) with zero counts and saves. Returns
    // whether it seeded.
    bool seedFeatureNamesIfEmpty(const QStringList& names);

    bool load(); // false when there is no store file or it could not be read (and was moved aside)
    bool save(); // atomic; false when it was not written

    void updateUsages(const QString& featureName, int64_t totalFiles) override;

    QString path() const;

    // The review step in renamed items; when no next target is set yet, the
    // step also becomes the next target.
    void setReviewFileCountLimit(int64_t limit);
    int64_t reviewFileCountLimit() const;

    QList<FeatureUsages> features() const;
    void setFeatures(const QList<FeatureUsages>& features);
    int64_t totalFilesCount() const; // sum of every record's filesCount, saturating

    QString productName() const;
    QString version() const;
    QDateTime buildDate() const;
    QString hardwareUUID() const; // always empty on this platform
    bool isEnabled() const;
    QDateTime lastReportSentOn() const;
    QDateTime lastReviewAskDate() const;
    void setLastReviewAskDate(const QDateTime& date);
    bool neverAskForReview() const;
    void setNeverAskForReview(bool never);
    int64_t nextReviewTargetValue() const;
    void setNextReviewTargetValue(int64_t value);
    bool isReviewEnabled() const;
    void setIsReviewEnabled(bool enabled);
    QString reviewURL() const;
    void setReviewURL(const QString& url);

    // The store's date form: "yyyy-MM-ddTHH:mm:ss.SSSSSS" in the current time
    // zone, then "Z" for a zero offset or "+hh:mm" / "-hh:mm".
    static QString formatStoreDate(const QDateTime& date);
    static QDateTime parseStoreDate(const QString& text); // invalid when unreadable

private:
    bool saveLocked();
    bool loadLocked();
    void moveDamagedStoreAside(const QString& reason);

    mutable QMutex m_mutex;
    QString m_folder;
    QString m_productName;
    QString m_version;
    QDateTime m_buildDate;
    QString m_hardwareUUID;
    bool m_isEnabled = false;
    QDateTime m_lastReportSentOn;
    QList<FeatureUsages> m_features;
    bool m_isReviewEnabled = false;
    QString m_reviewURL;
    int64_t m_reviewFileCountLimit = 0;
    QDateTime m_lastReviewAskDate;
    bool m_neverAskForReview = false;
    int64_t m_nextReviewTargetValue = 0;
    bool m_damagedStoreInTheWay = false; // an unreadable store could not be moved aside
};
