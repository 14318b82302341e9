#include "engine/MetadataTransforms.h"

#include "engine/MaskText.h"
#include "engine/MetadataCache.h"
#include "engine/PhotoMetadataValues.h"
#include "engine/TransformFrame.h"
#include "platform/DateFormat.h"

#include <limits>
#include <optional>

using TransformFrame::userText;

namespace {

const QString kNone = QStringLiteral("None");
const QString kFilename = QStringLiteral("<FILEINFO_Filename>");
const QString kExifDate = QStringLiteral("<EXIF_Date>");
const QString kExifTime = QStringLiteral("<EXIF_Time>");
const QString kExifMake = QStringLiteral("<EXIF_Device_Make>");
const QString kExifModel = QStringLiteral("<EXIF_Device_Model>");
const QString kExifDimensions = QStringLiteral("<EXIF_Dimensions>");
const QString kExifComments = QStringLiteral("<EXIF_Comments>");
const QString kNumberSequence = QStringLiteral("<SEQUENCES_Number_Sequence>");
const QString kIptcDateCreated = QStringLiteral("<IPTC_Origin_Date_Created>");
const QString kIptcTimeCreated = QStringLiteral("<IPTC_Origin_Time_Created>");

enum AudioTag { Artist, Year, Genre, Title, Album, Comments, TrackNumber, Composer, AudioTagCount };

// Renamed by the method: the list holds ".EXT" in upper case, and there is a mask.
bool isAccepted(const QString& extension, const QString& mask, const QStringList& allowedExtensions)
{
    return !mask.isEmpty() && allowedExtensions.contains(u'.' + extension.toUpper());
}

QString patternOf(const QString& part1, const QString& seperator1, const QString& part2, const QString& seperator2,
                  const QString& part3, const QString& fallback)
{
    // Separators are literals: quoted, so that letters in them never become
    // fields, and quoted as one run where a "None" part leaves two side by side
    // ('-''-' would read as the one literal "-'-").
    QString pattern;
    QString literal;
    const auto addPart = [&](const QString& part) {
        if (part == kNone || part.isEmpty())
            return;
        pattern += DateFormat::quoteLiteral(literal);
        literal.clear();
        pattern += part;
    };
    addPart(part1);
    literal += seperator1;
    addPart(part2);
    literal += seperator2;
    addPart(part3);
    pattern += DateFormat::quoteLiteral(literal);
    return pattern.isEmpty() ? fallback : pattern;
}

QString replaceColons(QString text, bool enabled, const QString& replacement)
{
    if (enabled)
        text.replace(u':', replacement);
    return text;
}

QString sequenceText(int64_t number, const QString& paddingMask)
{
    const QString digits = QString::number(number);
    if (paddingMask.size() > digits.size())
        return paddingMask.left(paddingMask.size() - digits.size()) + digits;
    return digits;
}

// Code points that no name should start or end with: non-characters and code
// points the Unicode standard does not assign.
bool isIllegalCodePoint(char32_t c)
{
    return QChar::isNonCharacter(c) || QChar::category(c) == QChar::Other_NotAssigned;
}

QString trimIllegal(const QString& text)
{
    const QList<uint> cps = text.toUcs4();
    qsizetype b = 0, e = cps.size();
    while (b < e && isIllegalCodePoint(cps[b]))
        ++b;
    while (e > b && isIllegalCodePoint(cps[e - 1]))
        --e;
    if (b == 0 && e == cps.size())
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(cps.constData() + b), e - b);
}

QString audioComment(const QString& comment)
{
    QString c = trimIllegal(comment.trimmed());
    c.replace(QStringLiteral("  "), QString());
    return c;
}

} // namespace

namespace MetadataTransforms {

QString photoDateFormat(const QString& part1, const QString& seperator1, const QString& part2,
                        const QString& seperator2, const QString& part3)
{
    return patternOf(part1, seperator1, part2, seperator2, part3, QStringLiteral("MM/dd/yyyy"));
}

QString photoTimeFormat(const QString& part1, const QString& seperator1, const QString& part2,
                        const QString& seperator2, const QString& part3)
{
    return patternOf(part1, seperator1, part2, seperator2, part3, QStringLiteral("hh mm ss a"));
}

bool renameByPhotoEXIFTags(FileSystemItem& item, const QString& photoRenamingMask, bool isPhotoRenamingSeperator,
                           const QString& photoRenamingSeperator, bool isPhotoRenamingColonReplace,
                           const QString& photoRenamingColonReplace, const QString& photoDatePart1,
                           const QString& photoDateSeperator1, const QString& photoDatePart2,
                           const QString& photoDateSeperator2, const QString& photoDatePart3,
                           const QString& photoTimePart1, const QString& photoTimeSeperator1,
                           const QString& photoTimePart2, const QString& photoTimeSeperator2,
                           const QString& photoTimePart3, const QString& photoPaddingMask, const QStringList& tags,
                           const QStringList& allowedExtensions, int64_t& numberSequence, MetadataCache* metadataCache,
                           QString& error)
{
    return TransformFrame::run(error, [&] {
        const QString mask = userText(photoRenamingMask);
        const QString separator = userText(photoRenamingSeperator);
        const QString colonReplacement = userText(photoRenamingColonReplace);
        const QString paddingMask = userText(photoPaddingMask);
        const TransformFrame::OldName old = TransformFrame::oldName(item);

        if (!isAccepted(old.extension, mask, allowedExtensions)) {
            TransformFrame::store(item, old.base, old.extension);
            return;
        }

        // Patterns and formatting cost more than the rest of a cached item: only what the mask shows.
        const bool wantsDate = tags.contains(kExifDate);
        const bool wantsTime = tags.contains(kExifTime);
        const QString dateFormat = wantsDate || tags.contains(kIptcDateCreated)
            ? photoDateFormat(photoDatePart1, userText(photoDateSeperator1), photoDatePart2,
                              userText(photoDateSeperator2), photoDatePart3)
            : QString();
        const QString timeFormat = wantsTime || tags.contains(kIptcTimeCreated)
            ? photoTimeFormat(photoTimePart1, userText(photoTimeSeperator1), photoTimePart2,
                              userText(photoTimeSeperator2), photoTimePart3)
            : QString();

        // One read of the file for every tag of the mask, and none when no tag needs it.
        const bool wantsIptc = mask.contains(QLatin1String("IPTC_"), Qt::CaseInsensitive);
        const bool wantsExif = wantsIptc || mask.contains(QLatin1String("EXIF_"), Qt::CaseInsensitive);
        std::shared_ptr<const PhotoMetadata> metadata;
        if (wantsExif)
            metadata = MetadataCache::photoOf(metadataCache, item.fileWithPath());
        const PhotoMetadata* image = metadata && metadata->opened ? metadata.get() : nullptr;

        QString dateText, timeText, make, model, dimensions, comment;
        if (image) {
            QString width = image->pixelWidth;
            QString height = image->pixelHeight;
            if (width.isEmpty() || height.isEmpty()) {
                width = image->pixelXDimension.value_or(QString());
                height = image->pixelYDimension.value_or(QString());
            }
            if (wantsDate || wantsTime) {
                if (const std::optional<QDateTime> taken = PhotoMetadataValues::dateTaken(*image)) {
                    if (wantsDate)
                        dateText = DateFormat::format(*taken, dateFormat);
                    if (wantsTime)
                        timeText = DateFormat::format(*taken, timeFormat);
                }
            }
            make = image->make.value_or(QString()).trimmed();
            model = image->model.value_or(QString()).trimmed();
            comment = image->userComment.value_or(QString()).trimmed();
            if (!width.isEmpty() && !height.isEmpty())
                dimensions = width + u'x' + height;
        }
        const bool colons = isPhotoRenamingColonReplace;
        dateText = replaceColons(dateText, colons, colonReplacement);
        timeText = replaceColons(timeText, colons, colonReplacement);
        make = replaceColons(make, colons, colonReplacement);
        model = replaceColons(model, colons, colonReplacement);
        dimensions = replaceColons(dimensions, colons, colonReplacement);
        comment = replaceColons(comment, colons, colonReplacement);

        const bool separatorMode = isPhotoRenamingSeperator && !separator.isEmpty();
        const PhotoMetadata* iptcSource = wantsIptc ? image : nullptr;
        QString base;
        bool afterCustom = false;
        for (const QString& tag : tags) {
            QString value;
            bool isCustom = false;
            if (tag == kFilename)
                value = old.base;
            else if (tag == kExifDate)
                value = dateText;
            else if (tag == kExifTime)
                value = timeText;
            else if (tag == kExifMake)
                value = make;
            else if (tag == kExifModel)
                value = model;
            else if (tag == kExifDimensions)
                value = dimensions;
            else if (tag == kExifComments)
                value = comment;
            else if (tag == kNumberSequence)
                value = sequenceText(numberSequence, paddingMask);
            else
                value = replaceColons(PhotoMetadataValues::getTagValue(tag, iptcSource, dateFormat, timeFormat,
                                                                       &isCustom),
                                      colons, colonReplacement);

            if (!separatorMode) {
                base += value;
                continue;
            }
            if (value.isEmpty())
                continue;
            if (!base.isEmpty() && !afterCustom)
                base += separator;
            base += value;
            afterCustom = isCustom;
        }
        if (base.isEmpty())
            base = old.base;

        if (numberSequence < std::numeric_limits<int64_t>::max())
            ++numberSequence;
        // store() turns any "/" of a value into ":": no value adds a path level.
        TransformFrame::store(item, base, old.extension);
    });
}

bool renameByID3Tags(FileSystemItem& item, const QString& id3RenamingMask, bool isID3RenamingSeperator,
                     const QString& id3RenamingSeperator, bool isID3RenamingColonReplace,
                     const QString& id3RenamingColonReplace, const QStringList& tags,
                     const QStringList& allowedExtensions, MetadataCache* metadataCache, QString& error)
{
    return TransformFrame::run(error, [&] {
        const QString mask = userText(id3RenamingMask);
        const QString separator = userText(id3RenamingSeperator);
        const QString colonReplacement = userText(id3RenamingColonReplace);
        const TransformFrame::OldName old = TransformFrame::oldName(item);

        if (!isAccepted(old.extension, mask, allowedExtensions)) {
            TransformFrame::store(item, old.base, old.extension);
            return;
        }

        const std::shared_ptr<const AudioMetadata> audio = MetadataCache::audioOf(metadataCache, item.fileWithPath());
        const bool colons = isID3RenamingColonReplace;
        QString values[AudioTagCount];
        values[Artist] = replaceColons(audio->artists.join(u',').trimmed(), colons, colonReplacement);
        values[Year] = audio->year ? QString::number(audio->year) : QString();
        values[Genre] = replaceColons(audio->genre.trimmed(), colons, colonReplacement);
        values[Title] = replaceColons(audio->title.trimmed(), colons, colonReplacement);
        values[Album] = replaceColons(audio->album.trimmed(), colons, colonReplacement);
        values[Comments] = replaceColons(audioComment(audio->comment), colons, colonReplacement);
        values[TrackNumber] = audio->track ? QString::number(audio->track) : QString();
        values[Composer] = replaceColons(audio->composers.join(u',').trimmed(), colons, colonReplacement);

        const QStringList& known = MaskText::knownAudioTags();
        QString base;
        if (isID3RenamingSeperator && !separator.isEmpty()) {
            bool afterCustom = false;
            for (const QString& tag : tags) {
                const qsizetype k = known.indexOf(tag);
                if (k >= 0) {
                    if (!values[k].isEmpty()) {
                        if (!base.isEmpty() && !afterCustom)
                            base += separator;
                        base += values[k];
                    }
                    afterCustom = false;
                    continue;
                }
                if (!base.isEmpty() && !afterCustom)
                    base += separator;
                if (tag.size() >= 2 && tag.startsWith(u'<') && tag.endsWith(u'>'))
                    base += tag.mid(1, tag.size() - 2);
                afterCustom = true;
            }
        } else {
            // The mask text is the recipe; custom tags stay as they stand, brackets included.
            base = mask;
            for (int k = 0; k < AudioTagCount; ++k)
                base.replace(known[k], values[k]);
        }
        if (base.isEmpty())
            base = old.base;
        TransformFrame::store(item, base, old.extension);
    });
}

bool applyAudioTab(FileSystemItem& item, const RenameOptions& o, TransformPassState& s, QString& error)
{
    return renameByID3Tags(item, o.id3RenamingMask, o.isID3RenamingSeperator, o.id3RenamingSeperator,
                           o.isID3RenamingColonReplace, o.id3RenamingColonReplace, o.id3RenamingTagsList,
                           o.id3Extensions, s.metadataCache, error);
}

bool applyPhotoTab(FileSystemItem& item, const RenameOptions& o, TransformPassState& s, QString& error)
{
    return renameByPhotoEXIFTags(item, o.photoRenamingMask, o.isPhotoRenamingSeperator, o.photoRenamingSeperator,
                                 o.isPhotoRenamingColonReplace, o.photoRenamingColonReplace, o.photoDatePart1,
                                 o.photoDateSeperator1, o.photoDatePart2, o.photoDateSeperator2, o.photoDatePart3,
                                 o.photoTimePart1, o.photoTimeSeperator1, o.photoTimePart2, o.photoTimeSeperator2,
                                 o.photoTimePart3, o.photoPaddingMask, MetaDataField::getTagsList(o.photoMetaDataList),
                                 o.photoExtensions, s.photoSequence, s.metadataCache, error);
}

} // namespace MetadataTransforms
