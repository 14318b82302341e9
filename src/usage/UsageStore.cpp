#include "usage/UsageStore.h"

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"
#include "platform/SafeRename.h"
#include "platform/SystemFiles.h"
#include "platform/TextReaders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString RootName = QStringLiteral("usagesreporting");
const QString FeaturesName = QStringLiteral("features");
const QString FeatureName = QStringLiteral("featureusages");

// The store's own elements are four levels deep; far deeper nesting is no store.
constexpr int maxStoreDepth = 64;
// A store holds a few kilobytes; anything this large is no store either.
constexpr qint64 maxStoreBytes = 16 * 1024 * 1024;

QString flagText(bool v)
{
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// A count is never negative: a negative or missing one reads as 0; a huge one
// saturates at the 64-bit limit.
int64_t readCount(const QString& text)
{
    return std::max<int64_t>(0, TextReaders::leadingInteger64(text));
}

// Overflow needs two operands of the same sign, so the sign of b tells which limit was passed. The
// largest value plus 5 stays the largest value.
int64_t saturatingAdd(int64_t a, int64_t b)
{
    int64_t sum;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

using SystemFiles::errnoText;

// Missing is the normal state before the first save and leads to a new file. Unreadable means
// something is there that must not be overwritten, so the caller moves it aside.
enum class StoreFile { Missing, Read, Unreadable };

// Reads the store through one descriptor, opened only when the path is a
// regular file and non-blocking, so a FIFO or a device named like the store
// can never hang the start-up.
StoreFile readStoreFile(const QString& path, QByteArray* data, QString* reason)
{
    const RegularFile file(path);
    if (!file.isOpen()) {
        const int e = file.openError();
        // ENOTDIR counts as missing too: when a part of the folder path is not a directory, there
        // can be no store below it.
        if (e == ENOENT || e == ENOTDIR)
            return StoreFile::Missing;
        *reason = e ? errnoText(e) : QStringLiteral("not a regular file");
        return StoreFile::Unreadable;
    }
    const int fd = file.fd();
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal can interrupt the read before any byte arrives; this is no failure, so the same
        // read is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *reason = errnoText(errno);
            break;
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
        // The size is checked as the bytes arrive, so a file that grows during reading is stopped
        // as well. Exactly 16777216 bytes still pass; one more is too many.
        if (bytes.size() > maxStoreBytes) {
            *reason = QStringLiteral("the file is too large");
            break;
        }
    }
    // The reason doubles as the failure flag of the loop, so the caller must pass it in empty.
    // *data is set only after a complete read.
    if (!reason->isEmpty())
        return StoreFile::Unreadable;
    *data = std::move(bytes);
    return StoreFile::Read;
}

} // namespace

UsageStore::UsageStore(const QString& folder, const Product& product)
    : m_folder(folder), m_productName(product.name), m_version(product.version), m_buildDate(product.buildDate)
{
    // This call also fills in a target of 0, which is why the target is put back to 0 afterwards.
    // A store without a saved target then takes its first one from the next
    // setReviewFileCountLimit call.
    setReviewFileCountLimit(1000);
    m_lastReviewAskDate = QDateTime::currentDateTime();
    m_nextReviewTargetValue = 0;
    m_lastReportSentOn = QDateTime::currentDateTime();
}

QDateTime UsageStore::executableDate()
{
    const QString program = QCoreApplication::applicationFilePath();
    // Without an application path there is no file to ask, and the invalid date returned here is
    // written by formatStoreDate as empty text.
    if (program.isEmpty())
        return QDateTime();
    return QFileInfo(program).lastModified();
}

QString UsageStore::path() const
{
    return SystemFiles::joinPath(m_folder, QLatin1String(fileName));
}

void UsageStore::open()
{
    // load also gives false for a damaged store. The save then creates a new file if the old one
    // was moved aside, and is refused if it is still in place.
    if (!load())
        save();
}

bool UsageStore::seedFeatureNamesIfEmpty(const QStringList& names)
{
    QMutexLocker lock(&m_mutex);
    if (!m_features.isEmpty())
        return false;
    for (const QString& name : names)
        m_features.append(FeatureUsages::initWithName(name));
    saveLocked();
    return true;
}

bool UsageStore::load()
{
    QMutexLocker lock(&m_mutex);
    return loadLocked();
}

bool UsageStore::save()
{
    QMutexLocker lock(&m_mutex);
    return saveLocked();
}

void UsageStore::updateUsages(const QString& featureName, int64_t totalFiles)
{
    QMutexLocker lock(&m_mutex);
    try {
        FeatureUsages* record = nullptr;
        // The loop runs to the end on purpose: with equal names the later record wins. The pointer
        // is used before anything is appended, since appending could move the list's elements.
        for (FeatureUsages& f : m_features) {
            if (f.name() == featureName)
                record = &f; // the last of equal names
        }
        if (record) {
            // A run with 0 renamed items still counts as one use. Both sums saturate, so a full
            // counter stays at its limit.
            record->setUsagesCount(saturatingAdd(record->usagesCount(), 1));
            record->setFilesCount(saturatingAdd(record->filesCount(), totalFiles));
        } else {
            m_features.append(FeatureUsages::initWithName(featureName, 1, totalFiles));
        }
        // Saving under the lock gives each file one consistent set of counts, at the price that
        // other threads wait for the write. If it fails, the new counts remain in memory and go
        // out with the next successful save.
        saveLocked();
    } catch (const std::exception& e) {
        qWarning("Error in updateUsages : %s", e.what());
    }
}

bool UsageStore::saveLocked()
{
    // Set when an unreadable store could not be renamed. Refusing here keeps that file from being
    // replaced by the counts in memory.
    if (m_damagedStoreInTheWay) {
        qWarning("Error in save : the unreadable %s is kept and not replaced", qPrintable(path()));
        return false;
    }
    try {
        if (!QDir().mkpath(m_folder)) {
            qWarning("Error in save : the folder %s cannot be created", qPrintable(m_folder));
            return false;
        }
        // The document is built completely in memory before the file is touched, so an error while
        // building it leaves the stored file alone. The review switch, the review step and the
        // review URL are not part of it and have to be set again in each process.
        QByteArray body;
        QXmlStreamWriter xml(&body);
        xml.setAutoFormatting(false);
        xml.writeComment(QStringLiteral("%1 %2 Usages Reporting File").arg(m_productName, m_version));
        xml.writeStartElement(QStringLiteral("usagesreporting"));
        xml.writeAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
        xml.writeAttribute(QStringLiteral("xmlns:xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema"));
        xml.writeTextElement(QStringLiteral("productname"), m_productName);
        xml.writeTextElement(QStringLiteral("productversion"), m_version);
        xml.writeTextElement(QStringLiteral("builddate"), formatStoreDate(m_buildDate));
        xml.writeTextElement(QStringLiteral("hardwareUUID"), m_hardwareUUID);
        xml.writeTextElement(QStringLiteral("enabled"), flagText(m_isEnabled));
        xml.writeTextElement(QStringLiteral("lastreportsenton"), formatStoreDate(m_lastReportSentOn));
        xml.writeTextElement(QStringLiteral("lastReviewAskDate"), formatStoreDate(m_lastReviewAskDate));
        xml.writeTextElement(QStringLiteral("neverAskForReview"), flagText(m_neverAskForReview));
        xml.writeTextElement(QStringLiteral("nextReviewTargetValue"), QString::number(m_nextReviewTargetValue));
        xml.writeStartElement(QStringLiteral("features"));
        for (const FeatureUsages& f : std::as_const(m_features)) {
            xml.writeStartElement(QStringLiteral("featureusages"));
            xml.writeTextElement(QStringLiteral("name"), f.name());
            xml.writeTextElement(QStringLiteral("usagescount"), QString::number(f.usagesCount()));
            xml.writeTextElement(QStringLiteral("filescount"), QString::number(f.filesCount()));
            xml.writeEndElement();
        }
        xml.writeEndElement();
        xml.writeEndElement();
        // Written by hand: the writer's own declaration spells the encoding "UTF-8".
        const QByteArray doc = "<?xml version=\"1.0\" encoding=\"utf-8\"?>" + body;

        QString reason;
        if (!AtomicFile::write(path(), doc, &reason)) {
            qWarning("Error in save : %s", qPrintable(reason));
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        qWarning("Error in save : %s", e.what());
        return false;
    }
}

bool UsageStore::loadLocked()
{
    QByteArray data;
    QString reason;
    // Only Read goes on to parsing. A missing file leaves the members untouched and needs no
    // warning.
    switch (readStoreFile(path(), &data, &reason)) {
    case StoreFile::Missing:
        return false;
    case StoreFile::Unreadable:
        moveDamagedStoreAside(reason);
        return false;
    case StoreFile::Read:
        break;
    }
    try {
        // The last of several elements of one name wins. Only the first four
        // levels are named; deeper elements are only counted, so reading stays
        // linear in the size of the file.
        QHash<QString, QString> values;
        // Records and values are gathered in locals and reach the members only after the whole
        // document has been read without error.
        QList<FeatureUsages> features;
        QHash<QString, QString> feature; // child texts of the current featureusages
        // names[depth - 1] holds the element last opened at each level, for example
        // usagesreporting, features, featureusages, name. inFeature checks the first three, so a
        // featureusages element elsewhere in the document is ignored.
        QString names[4];
        int depth = 0;
        QString text;
        QXmlStreamReader xml(data);
        auto inFeature = [&] { return names[0] == RootName && names[1] == FeaturesName && names[2] == FeatureName; };
        while (!xml.atEnd() && reason.isEmpty()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (++depth > maxStoreDepth) {
                    reason = QStringLiteral("elements nested deeper than %1 levels").arg(maxStoreDepth);
                    break;
                }
                if (depth <= 4)
                    names[depth - 1] = xml.name().toString();
                if (depth == 1 && names[0] != RootName)
                    reason = QStringLiteral("the document is no usage store");
                // Text is dropped at each start and end tag, so at an end tag it holds only what
                // followed the last tag. The reader may deliver one text in several pieces, which
                // is why the Characters branch appends.
                text.clear();
                if (depth == 3 && inFeature())
                    feature.clear();
            } else if (token == QXmlStreamReader::Characters) {
                text += xml.text();
            } else if (token == QXmlStreamReader::EndElement) {
                // The depth still includes the element being closed, so it is lowered only after
                // this test. Closing a name element at depth 4 stores its text in feature; closing
                // featureusages at depth 3 turns the collected texts into one record. Children
                // that are absent give an empty name or a count of 0.
                if (depth == 2)
                    values.insert(names[1], text);
                else if (depth == 4 && inFeature())
                    feature.insert(names[3], text);
                else if (depth == 3 && inFeature())
                    features.append(
                        FeatureUsages::initWithName(feature.value(QStringLiteral("name"), QStringLiteral("")),
                                                    readCount(feature.value(QStringLiteral("usagescount"))),
                                                    readCount(feature.value(QStringLiteral("filescount")))));
                --depth;
                text.clear();
            }
        }
        // A file cut off in the middle ends with a reader error and so counts as damaged, even if
        // complete records came before the cut. An earlier reason is kept, as it is the more exact
        // one.
        if (reason.isEmpty() && xml.hasError())
            reason = xml.errorString();
        if (!reason.isEmpty()) {
            // Nothing of a damaged store is taken, so nothing of it is saved back.
            moveDamagedStoreAside(reason);
            return false;
        }

        // Values are applied only when their element is present; otherwise the member keeps what
        // it had. An element that is present but empty does count.
        auto has = [&](const char* key) { return values.contains(QLatin1String(key)); };
        auto value = [&](const char* key) { return values.value(QLatin1String(key)); };
        // Stored product data replaces what the constructor was given, so later saves write the
        // stored values again.
        if (has("productname"))
            m_productName = value("productname");
        if (has("productversion"))
            m_version = value("productversion");
        if (has("builddate"))
            m_buildDate = parseStoreDate(value("builddate"));
        // Only the exact text "true" switches a flag on; "True" or "1" reads as false.
        if (has("enabled"))
            m_isEnabled = value("enabled") == QLatin1String("true");
        if (has("lastreportsenton"))
            m_lastReportSentOn = parseStoreDate(value("lastreportsenton"));
        if (has("lastReviewAskDate"))
            m_lastReviewAskDate = parseStoreDate(value("lastReviewAskDate"));
        if (has("neverAskForReview"))
            m_neverAskForReview = value("neverAskForReview") == QLatin1String("true");
        if (has("nextReviewTargetValue"))
            m_nextReviewTargetValue = TextReaders::leadingInteger64(value("nextReviewTargetValue"));
        // Records are added to the list, not put in its place, so a second load into the same
        // object would hold each stored record twice.
        m_features.append(features);
        return true;
    } catch (const std::exception& e) {
        qWarning("Error in load : %s", e.what());
        return false;
    }
}

// Tries the name with today's date first, then the same name with "-2", "-3" and so on up to
// "-1000". An existing target is never replaced, so earlier damaged stores of the same day
// survive.
void UsageStore::moveDamagedStoreAside(const QString& reason)
{
    const QString from = path();
    const QString base
        = from + QStringLiteral(".damaged-") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    SafeRename::Result moved;
    for (int n = 1; n <= 1000; ++n) {
        const QString to = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        moved = SafeRename::moveNoReplace(from, to);
        if (moved.ok) {
            qWarning("Error in load : %s cannot be read (%s); it was moved to %s", qPrintable(from), qPrintable(reason),
                     qPrintable(to));
            m_damagedStoreInTheWay = false;
            return;
        }
        // Only a name already taken justifies another try. Any other error would not be cured by a
        // new number, so the loop ends and its text is reported below.
        if (moved.errorNumber != EEXIST)
            break;
    }
    // Left where it is; a save would replace it, so none is made.
    qWarning("Error in load : %s cannot be read (%s) and could not be moved aside: %s", qPrintable(from),
             qPrintable(reason), qPrintable(moved.errorText));
    m_damagedStoreInTheWay = true;
}

// Gives local time with six fractional digits and the offset from UTC. An invalid date becomes
// empty text, which parseStoreDate turns back into an invalid date.
QString UsageStore::formatStoreDate(const QDateTime& date)
{
    if (!date.isValid())
        return QString();
    const QDateTime local = date.toLocalTime();
    // Qt delivers milliseconds, so three zeros fill the fraction up: 45 ms is written as
    // ".045000".
    QString text = local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")) + QStringLiteral("000");
    const int offset = local.offsetFromUtc();
    if (offset == 0)
        return text + QLatin1Char('Z');
    // The sign is written separately, so the split works on the absolute value. An offset of
    // -12600 seconds gives 210 minutes and thus "-03:30".
    const int minutes = std::abs(offset) / 60;
    return text + QLatin1Char(offset < 0 ? '-' : '+')
        + QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Accepts a fraction of any length, and an offset with or without its colon. Text of another
// shape, or an impossible date or time such as month 13, gives an invalid date instead of a guess.
QDateTime UsageStore::parseStoreDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d+))?(Z|([+-])(\\d{2}):?(\\d{2}))?$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return QDateTime();
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Padding before the cut makes short fractions right: "5" becomes "500" and "07" becomes
    // "070", while "123000" is cut to "123". Digits beyond milliseconds are dropped, not rounded.
    const int ms = m.captured(7).isEmpty() ? 0 : (m.captured(7) + QStringLiteral("00")).left(3).toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    // Without a zone the text is taken as local time.
    if (m.captured(8).isEmpty())
        return QDateTime(date, time);
    int offset = 0;
    if (m.captured(8) != QLatin1String("Z")) {
        // "+05:30" gives (5 * 60 + 30) * 60 = 19800 seconds. The result is then converted to local
        // time, so it names the same instant wherever it was written.
        offset = (m.captured(10).toInt() * 60 + m.captured(11).toInt()) * 60;
        if (m.captured(9) == QLatin1String("-"))
            offset = -offset;
    }
    return QDateTime(date, time, QTimeZone(offset)).toLocalTime();
}

// A target of 0 stands for "not set yet" and takes the limit. Any other target stays, so changing
// the step does not move a target already reached for or loaded.
void UsageStore::setReviewFileCountLimit(int64_t limit)
{
    QMutexLocker lock(&m_mutex);
    m_reviewFileCountLimit = limit;
    if (m_nextReviewTargetValue == 0)
        m_nextReviewTargetValue = limit;
}

// The value is copied into the result before the lock is released, so callers get a snapshot that
// later updates do not change.
#define ZV_LOCKED_GET(type, name, member)                                                                              \
    type UsageStore::name() const                                                                                      \
    {                                                                                                                  \
        QMutexLocker lock(&m_mutex);                                                                                   \
        return member;                                                                                                 \
    }
// Setters change memory only; a save must follow for stored members to reach the file.
#define ZV_LOCKED_SET(type, name, member)                                                                              \
    void UsageStore::name(type value)                                                                                  \
    {                                                                                                                  \
        QMutexLocker lock(&m_mutex);                                                                                   \
        member = value;                                                                                                \
    }

// Each accessor locks for itself, so a features call followed by setFeatures is not one step: an
// updateUsages from another thread in between would be overwritten.
ZV_LOCKED_GET(int64_t, reviewFileCountLimit, m_reviewFileCountLimit)
ZV_LOCKED_GET(QList<FeatureUsages>, features, m_features)
ZV_LOCKED_SET(const QList<FeatureUsages>&, setFeatures, m_features)
ZV_LOCKED_GET(QString, productName, m_productName)
ZV_LOCKED_GET(QString, version, m_version)
ZV_LOCKED_GET(QDateTime, buildDate, m_buildDate)
ZV_LOCKED_GET(QString, hardwareUUID, m_hardwareUUID)
ZV_LOCKED_GET(bool, isEnabled, m_isEnabled)
ZV_LOCKED_GET(QDateTime, lastReportSentOn, m_lastReportSentOn)
ZV_LOCKED_GET(QDateTime, lastReviewAskDate, m_lastReviewAskDate)
ZV_LOCKED_SET(const QDateTime&, setLastReviewAskDate, m_lastReviewAskDate)
ZV_LOCKED_GET(bool, neverAskForReview, m_neverAskForReview)
ZV_LOCKED_SET(bool, setNeverAskForReview, m_neverAskForReview)
ZV_LOCKED_GET(int64_t, nextReviewTargetValue, m_nextReviewTargetValue)
ZV_LOCKED_SET(int64_t, setNextReviewTargetValue, m_nextReviewTargetValue)
ZV_LOCKED_GET(bool, isReviewEnabled, m_isReviewEnabled)
ZV_LOCKED_SET(bool, setIsReviewEnabled, m_isReviewEnabled)
ZV_LOCKED_GET(QString, reviewURL, m_reviewURL)
ZV_LOCKED_SET(const QString&, setReviewURL, m_reviewURL)

int64_t UsageStore::totalFilesCount() const
{
    // The lock covers the whole sum, so no update falls between two records. The total saturates
    // like the counts, which keeps a huge sum from turning negative and failing the review test.
    QMutexLocker lock(&m_mutex);
    int64_t total = 0;
    for (const FeatureUsages& f : m_features)
        total = saturatingAdd(total, f.filesCount());
    return total;
}
