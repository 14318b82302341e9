/*
 * Computes the mask values of one image from its PhotoMetadata. A metadata code is first looked up
 * in the image's IPTC dictionary, where the stored type decides how it becomes text; codes not
 * found there may be answered by the XMP readers. Lookups by tag code go through the catalogue to
 * get the metadata code. The picture's date takes a separate path, with a memo guarded by a mutex
 * and shared through the metadata.
 */
#include "engine/metadata/PhotoMetadataValues.h"

#include "engine/Constants.h"
#include "engine/metadata/MetadataCatalogue.h"
#include "platform/DateFormat.h"

#include <QDebug>
#include <QStringList>

#include <exception>

namespace {

// Date and time readers both come here with the same text and differ only in the pattern they
// pass.
QString formattedXmpDate(const std::optional<QString>& text, const QString& pattern)
{
    if (!text)
        return QString();
    const QDateTime d = Constants::dateFromString(*text);
    if (!d.isValid())
        return *text;
    return DateFormat::format(d, pattern);
}

QString valueOf(const QString& metadataCode, const PhotoMetadata& m, const QString& dateFormat,
                const QString& timeFormat)
{
    if (!m.iptc)
        return QString(); // no IPTC data: the XMP readers are not asked either
    // A code may have two parts: "CreatorContactInfo@X" looks up "CreatorContactInfo" here, and
    // "X" is then the key inside the nested contact map.
    const qsizetype at = metadataCode.indexOf(u'@');
    const QString first = at < 0 ? metadataCode : metadataCode.left(at);
    const auto it = m.iptc->constFind(first);
    // The dictionary comes first, so a "TimeCreated" from the IPTC record is returned as stored,
    // without the time pattern. Only when it is absent does the reader below derive the time from
    // the XMP date.
    if (it != m.iptc->constEnd()) {
        const QVariant& v = *it;
        switch (v.typeId()) {
        case QMetaType::QString:
            if (first == QLatin1String("Urgency"))
                return MetadataCatalogue::getUrgency(v.toString());
            return v.toString();
        case QMetaType::QStringList:
            if (first == QLatin1String("Scene"))
                return MetadataCatalogue::getScene(v.toStringList());
            if (first == QLatin1String("SubjectReference"))
                return MetadataCatalogue::getSubjectCode(v.toStringList());
            return v.toStringList().join(u',');
        case QMetaType::QVariantMap: {
            const QStringList parts = metadataCode.split(u'@');
            // A contact code needs exactly one "@"; with none or several, no single detail is
            // named.
            if (parts.size() != 2)
                return QString();
            return v.toMap().value(parts[1]).toString();
        }
        default:
            return QString();
        }
    }
    if (first == QLatin1String("CopyrightStatus"))
        return PhotoMetadataValues::getCopyrightStatus(m.xmpRightsMarked);
    if (first == QLatin1String("CopyrightInfoURL"))
        return PhotoMetadataValues::getCopyrightInfoURL(m.xmpRightsWebStatement);
    if (first == QLatin1String("Date_Created"))
        return PhotoMetadataValues::getDateCreated(m.xmpDateCreated, dateFormat);
    if (first == QLatin1String("TimeCreated"))
        return PhotoMetadataValues::getTimeCreated(m.xmpDateCreated, timeFormat);
    return QString();
}

} // namespace

namespace PhotoMetadataValues {

std::optional<QDateTime> parseDateTaken(const PhotoMetadata& m)
{
    // Presence decides, not content: a DateTimeOriginal that is set but cannot be parsed gives no
    // date and does not fall back to DateTime.
    const std::optional<QString>& source = m.dateTimeOriginal ? m.dateTimeOriginal : m.dateTime;
    if (!source)
        return std::nullopt;
    try {
        // Held in UTC: the moment is the same, and formatting a local-time value
        // would convert it through the C library's zone tables at every use.
        if (const std::optional<QDateTime> d = Constants::stringToFormattedDate(*source))
            return d->toUTC();
        return std::nullopt;
    } catch (const ZVRangeError&) {
        return std::nullopt; // shorter than a date: no date, not a failed name
    }
}

// Serves as the memo's key: the same text read in another zone is another moment, so a change of
// TZ has to make the memo stale.
QString localZoneKey()
{
    return qEnvironmentVariable("TZ");
}

std::optional<QDateTime> dateTaken(const PhotoMetadata& m)
{
    if (!m.dateMemo)
        return parseDateTaken(m);
    const QString zone = localZoneKey();
    PhotoMetadata::DateMemo& memo = *m.dateMemo;
    // The lock is held through the parse, so threads sharing the metadata neither parse twice nor
    // see a half-written memo.
    std::lock_guard lock(memo.mutex);
    // The separate flag lets a failed parse be remembered too; an empty date alone would look like
    // one not yet tried.
    if (!memo.parsed || memo.zone != zone) {
        memo.taken = parseDateTaken(m);
        memo.zone = zone;
        memo.parsed = true;
    }
    return memo.taken;
}

QString getCopyrightStatus(const std::optional<QString>& marked)
{
    if (!marked)
        return QStringLiteral("Unknown");
    // " True " counts as "TRUE", while a value that is set but blank counts as any other value.
    if (marked->trimmed().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Copyrighted");
    return QStringLiteral("Public Domain");
}

QString getCopyrightInfoURL(const std::optional<QString>& webStatement)
{
    return webStatement ? *webStatement : QString();
}

QString getDateCreated(const std::optional<QString>& dateCreated, const QString& dateFormat)
{
    return formattedXmpDate(dateCreated, dateFormat);
}

QString getTimeCreated(const std::optional<QString>& dateCreated, const QString& timeFormat)
{
    return formattedXmpDate(dateCreated, timeFormat);
}

// The exception barrier sits around a single field, so resetMetaDataList can go on to the next one
// after a failure.
QString fieldValue(const QString& metadataCode, const PhotoMetadata& metadata, const QString& dateFormat,
                   const QString& timeFormat)
{
    // A field that fails keeps the empty value; the other fields are not affected.
    try {
        return valueOf(metadataCode, metadata, dateFormat, timeFormat);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Error in resetMetaDataList :" << e.what();
    } catch (...) {
        qWarning().noquote() << "Error in resetMetaDataList : unknown failure";
    }
    return QString();
}

QHash<QString, QString> resetMetaDataList(const PhotoMetadata& metadata, const QString& dateFormat,
                                          const QString& timeFormat)
{
    QHash<QString, QString> values;
    for (const MetaDataGroup& g : MetadataCatalogue::groups())
        for (const MetaDataField& f : g.fields)
            values.insert(f.tagCode, fieldValue(f.metadataCode, metadata, dateFormat, timeFormat));
    return values;
}

QString getTagValue(const QString& tag, const PhotoMetadata* metadata, const QString& dateFormat,
                    const QString& timeFormat, bool* isCustomTag)
{
    if (isCustomTag)
        *isCustomTag = false;
    // The catalogue is asked before the bracket test, so a catalogue code written in angle
    // brackets is not taken for a custom tag. The flag stays off even when there is no metadata.
    if (const MetaDataField* f = MetadataCatalogue::findByTagCode(tag))
        return metadata ? fieldValue(f->metadataCode, *metadata, dateFormat, timeFormat) : QString();
    if (tag.size() >= 2 && tag.startsWith(u'<') && tag.endsWith(u'>')) {
        if (isCustomTag)
            *isCustomTag = true;
        // "<abc>" has 5 characters and gives the 3 after the first, "abc"; "<>" gives an empty
        // text with the flag on.
        return tag.mid(1, tag.size() - 2);
    }
    return QString();
}

} // namespace PhotoMetadataValues
