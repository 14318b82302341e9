// The photo-metadata method: a name made of EXIF and IPTC values, the file's
// name and a sequence number, in the order of the mask's fields.
#include "engine/methods/photo/PhotoMethod.h"

#include "engine/metadata/MetadataCache.h"
#include "engine/metadata/MetadataTransforms.h"
#include "engine/metadata/PhotoMetadataValues.h"
#include "engine/preview/TransformFrame.h"
#include "platform/DateFormat.h"

#include <limits>
#include <optional>

using MetadataTransforms::isAccepted;
using MetadataTransforms::replaceColons;
using TransformFrame::userText;

namespace {

// Marks a date or time part that is left out; the comparison is exact, so "none" would be taken as
// a pattern.
const QString kNone = QStringLiteral("None");
const QString kFilename = QStringLiteral("<FILEINFO_Filename>");
const QString kExifDate = QStringLiteral("<EXIF_Date>");
const QString kExifTime = QStringLiteral("<EXIF_Time>");
const QString kExifMake = QStringLiteral("<EXIF_Device_Make>");
const QString kExifModel = QStringLiteral("<EXIF_Device_Model>");
const QString kExifDimensions = QStringLiteral("<EXIF_Dimensions>");
const QString kExifComments = QStringLiteral("<EXIF_Comments>");
const QString kNumberSequence = QStringLiteral("<SEQUENCES_Number_Sequence>");
// This and the next tag serve only to decide whether a date or time pattern is needed. Their
// values come from getTagValue(), like those of other tags without a branch of their own.
const QString kIptcDateCreated = QStringLiteral("<IPTC_Origin_Date_Created>");
const QString kIptcTimeCreated = QStringLiteral("<IPTC_Origin_Time_Created>");

QString patternOf(const DateParts& parts, const QString& fallback)
{
    // Separators are literals: quoted, so that letters in them never become
    // fields, and quoted as one run where a "None" part leaves two side by side
    // ('-''-' would read as the one literal "-'-").
    QString pattern;
    // Separator text waiting to be quoted. It is flushed just before the next real part, so
    // separators around a dropped part merge: yyyy, "-", None, "-", dd gives yyyy'--'dd.
    QString literal;
    const auto addPart = [&](const QString& part) {
        // Returns without clearing the waiting literal, which is what joins the separators on both
        // sides of the dropped part.
        if (part == kNone || part.isEmpty())
            return;
        pattern += DateFormat::quoteLiteral(literal);
        literal.clear();
        pattern += part;
    };
    addPart(parts.part1);
    literal += parts.seperator1;
    addPart(parts.part2);
    literal += parts.seperator2;
    addPart(parts.part3);
    // Separators after the last real part are kept: yyyy, "-", MM, "-", None ends in a quoted "-".
    // The fallback applies only if parts and separators together leave the pattern empty.
    pattern += DateFormat::quoteLiteral(literal);
    return pattern.isEmpty() ? fallback : pattern;
}

// Fills the number from the start of the mask up to the mask's length: 7 with mask "0000" takes
// three characters and gives "0007". A number as long as the mask or longer is returned whole, so
// 12345 stays 12345. If the cut falls inside a two-unit character, that character is kept whole
// and the result is one unit longer.
QString sequenceText(int64_t number, const QString& paddingMask)
{
    const QString digits = QString::number(number);
    if (paddingMask.size() > digits.size())
        return paddingMask.left(TransformFrame::pastSplitCharacter(paddingMask, paddingMask.size() - digits.size()))
            + digits;
    return digits;
}

// Only the separators are converted; the parts are pattern fields and must reach the formatter
// unchanged.
DateParts inNameForm(const DateParts& typed)
{
    return {typed.part1, userText(typed.seperator1), typed.part2, userText(typed.seperator2), typed.part3};
}

} // namespace

namespace MetadataTransforms {

QString photoDateFormat(const DateParts& parts)
{
    return patternOf(parts, QStringLiteral("MM/dd/yyyy"));
}

QString photoTimeFormat(const DateParts& parts)
{
    return patternOf(parts, QStringLiteral("hh mm ss a"));
}

QString photoDateFormatOf(const PhotoOptions& o)
{
    return photoDateFormat(inNameForm(o.date));
}

QString photoTimeFormatOf(const PhotoOptions& o)
{
    return photoTimeFormat(inNameForm(o.time));
}

bool renameByPhotoEXIFTags(FileSystemItem& item, const PhotoOptions& o, int64_t& numberSequence,
                           MetadataCache* metadataCache, QString& error)
{
    return TransformFrame::run(error, [&] {
        const QString mask = userText(o.photoRenamingMask);
        const QString separator = userText(o.photoRenamingSeperator);
        const QString colonReplacement = userText(o.photoRenamingColonReplace);
        const QString paddingMask = userText(o.photoPaddingMask);
        const TransformFrame::OldName old = TransformFrame::oldName(item);

        // A refused item keeps its name and returns before the increment below, so it leaves no
        // gap: with a.jpg, b.txt, c.jpg and .txt refused, the photos get 1 and 2.
        if (!isAccepted(old.extension, mask, o.allowedExtensions)) {
            TransformFrame::store(item, old.base, old.extension);
            return;
        }

        // Patterns and formatting cost more than the rest of a cached item: only what the mask shows.
        const bool wantsDate = o.tags.contains(kExifDate);
        const bool wantsTime = o.tags.contains(kExifTime);
        // Uses the pattern from() prepared, or builds one when the options were filled in another
        // way. The maker is a callable so that nothing is built when a prepared pattern exists.
        const auto made = [](const QString& prepared, auto make) { return prepared.isEmpty() ? make() : prepared; };
        // The IPTC date is formatted with the same pattern as the EXIF date, so either tag calls
        // for it; the time below works alike.
        const QString dateFormat = wantsDate || o.tags.contains(kIptcDateCreated)
            ? made(o.dateFormat, [&] { return photoDateFormatOf(o); })
            : QString();
        const QString timeFormat = wantsTime || o.tags.contains(kIptcTimeCreated)
            ? made(o.timeFormat, [&] { return photoTimeFormatOf(o); })
            : QString();

        // One read of the file for every tag of the mask, and none when no tag needs it.
        const bool wantsIptc = mask.contains(QLatin1String("IPTC_"), Qt::CaseInsensitive);
        // IPTC values come from the same read, so asking for them alone must also load the file.
        const bool wantsExif = wantsIptc || mask.contains(QLatin1String("EXIF_"), Qt::CaseInsensitive);
        // Owns the data that the raw pointers image and iptcSource refer to, so it has to live
        // until the name is built.
        std::shared_ptr<const PhotoMetadata> metadata;
        if (wantsExif)
            metadata = MetadataCache::photoOf(metadataCache, item.fileWithPath());
        // Null if no read was needed, no metadata came back or the file did not open. The EXIF
        // values then stay empty and the name is built from the rest.
        const PhotoMetadata* image = metadata && metadata->opened ? metadata.get() : nullptr;

        QString dateText, timeText, make, model, dimensions, comment;
        if (image) {
            QString width = image->pixelWidth;
            QString height = image->pixelHeight;
            // Width and height are replaced as a pair, so the two never come from different
            // sources.
            if (width.isEmpty() || height.isEmpty()) {
                width = image->pixelXDimension.value_or(QString());
                height = image->pixelYDimension.value_or(QString());
            }
            if (wantsDate || wantsTime) {
                // Date and time are formatted from one value, so they describe the same moment.
                // Without a date taken both texts stay empty.
                if (const std::optional<QDateTime> taken = PhotoMetadataValues::dateTaken(*image)) {
                    if (wantsDate)
                        dateText = DateFormat::format(*taken, dateFormat);
                    if (wantsTime)
                        timeText = DateFormat::format(*taken, timeFormat);
                }
            }
            // Trimming turns a value of nothing but blanks into an empty one, which separator mode
            // then skips.
            make = image->make.value_or(QString()).trimmed();
            model = image->model.value_or(QString()).trimmed();
            comment = image->userComment.value_or(QString()).trimmed();
            // Needs both sides: 4000 and 3000 give "4000x3000", while one side alone gives no
            // text.
            if (!width.isEmpty() && !height.isEmpty())
                dimensions = width + u'x' + height;
        }
        // Colons are replaced value by value before the name is assembled, so the separator, the
        // old name and the sequence number are not affected.
        const bool colons = o.isPhotoRenamingColonReplace;
        dateText = replaceColons(dateText, colons, colonReplacement);
        timeText = replaceColons(timeText, colons, colonReplacement);
        make = replaceColons(make, colons, colonReplacement);
        model = replaceColons(model, colons, colonReplacement);
        dimensions = replaceColons(dimensions, colons, colonReplacement);
        comment = replaceColons(comment, colons, colonReplacement);

        // An empty separator turns the mode off, and the values are then simply run together.
        const bool separatorMode = o.isPhotoRenamingSeperator && !separator.isEmpty();
        // Stays null when the mask names no IPTC tag, even if the file was read for EXIF.
        const PhotoMetadata* iptcSource = wantsIptc ? image : nullptr;
        QString base;
        // Tells whether the last value added was flagged as custom by getTagValue(); no separator
        // follows such a value, though one may precede it. With "-" and the values A, custom B, C
        // the name becomes "A-BC".
        bool afterCustom = false;
        for (const QString& tag : o.tags) {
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
            // Skipping empty values avoids doubled or trailing separators. afterCustom keeps its
            // state, so an empty value after a custom one does not bring the separator back.
            if (value.isEmpty())
                continue;
            if (!base.isEmpty() && !afterCustom)
                base += separator;
            base += value;
            afterCustom = isCustom;
        }
        // If no tag gave a value, the item keeps its old base name instead of getting an empty
        // one.
        if (base.isEmpty())
            base = old.base;

        // Each accepted item advances the number, even when the mask shows no sequence or the old
        // name was kept. At the largest value it stays put, since overflowing a signed integer is
        // undefined.
        if (numberSequence < std::numeric_limits<int64_t>::max())
            ++numberSequence;
        // store() turns any "/" of a value into ":": no value adds a path level.
        TransformFrame::store(item, base, old.extension);
    });
}

} // namespace MetadataTransforms
