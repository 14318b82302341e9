// The audio-tag method: a name made of the file's tags, in the order of the
// mask's tags or by the mask text itself.
#include "engine/methods/audio/AudioMethod.h"

#include "engine/metadata/MaskText.h"
#include "engine/metadata/MetadataCache.h"
#include "engine/metadata/MetadataTransforms.h"
#include "engine/preview/TransformFrame.h"

using MetadataTransforms::isAccepted;
using MetadataTransforms::replaceColons;
using TransformFrame::userText;

namespace {

// The values index values[] in renameByID3Tags() and must keep the order of
// MaskText::knownAudioTags(), because an index found in that list is used directly on the array.
// AudioTagCount stays last, as it gives the array its size.
enum AudioTag { Artist, Year, Genre, Title, Album, Comments, TrackNumber, Composer, AudioTagCount };

// Code points that no name should start or end with: non-characters and code
// points the Unicode standard does not assign.
bool isIllegalCodePoint(char32_t c)
{
    return QChar::isNonCharacter(c) || QChar::category(c) == QChar::Other_NotAssigned;
}

// Works on whole code points, so a surrogate pair counts as one. Only the ends are trimmed:
// U+FFFF, a, b, U+FFFF gives b = 1 and e = 3, hence "ab", while such a code point between two
// letters stays.
QString trimIllegal(const QString& text)
{
    const QList<uint> cps = text.toUcs4();
    qsizetype b = 0, e = cps.size();
    // The bound also ends the loop for empty text or text made only of illegal code points; b then
    // equals e and the result is empty.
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

bool renameByID3Tags(FileSystemItem& item, const AudioOptions& o, MetadataCache* metadataCache, QString& error)
{
    return TransformFrame::run(error, [&] {
        const QString mask = userText(o.id3RenamingMask);
        const QString separator = userText(o.id3RenamingSeperator);
        const QString colonReplacement = userText(o.id3RenamingColonReplace);
        const TransformFrame::OldName old = TransformFrame::oldName(item);

        // A file that is not accepted keeps its name, and the return comes before any tag is read.
        if (!isAccepted(old.extension, mask, o.allowedExtensions)) {
            TransformFrame::store(item, old.base, old.extension);
            return;
        }

        const std::shared_ptr<const AudioMetadata> audio = MetadataCache::audioOf(metadataCache, item.fileWithPath());
        const bool colons = o.isID3RenamingColonReplace;
        QString values[AudioTagCount];
        values[Artist] = replaceColons(audio->artists.join(u',').trimmed(), colons, colonReplacement);
        // A year of 0 counts as missing and gives empty text, so "0" does not end up in the name;
        // the track number is treated alike.
        values[Year] = audio->year ? QString::number(audio->year) : QString();
        values[Genre] = replaceColons(audio->genre.trimmed(), colons, colonReplacement);
        values[Title] = replaceColons(audio->title.trimmed(), colons, colonReplacement);
        values[Album] = replaceColons(audio->album.trimmed(), colons, colonReplacement);
        values[Comments] = replaceColons(audioComment(audio->comment), colons, colonReplacement);
        values[TrackNumber] = audio->track ? QString::number(audio->track) : QString();
        values[Composer] = replaceColons(audio->composers.join(u',').trimmed(), colons, colonReplacement);

        const QStringList& known = MaskText::knownAudioTags();
        QString base;
        // With a usable separator the tag list builds the name; otherwise the mask text does.
        if (o.isID3RenamingSeperator && !separator.isEmpty()) {
            bool afterCustom = false;
            for (const QString& tag : o.tags) {
                const qsizetype k = known.indexOf(tag);
                if (k >= 0) {
                    // An empty value adds neither text nor separator: Artist "A", no Year and
                    // Title "T" with "-" give "A-T".
                    if (!values[k].isEmpty()) {
                        if (!base.isEmpty() && !afterCustom)
                            base += separator;
                        base += values[k];
                    }
                    // Cleared even when the value was empty, so the next part gets its separator
                    // again.
                    afterCustom = false;
                    continue;
                }
                if (!base.isEmpty() && !afterCustom)
                    base += separator;
                if (tag.size() >= 2 && tag.startsWith(u'<') && tag.endsWith(u'>'))
                    base += tag.mid(1, tag.size() - 2);
                // Whatever follows a custom text is joined without a separator: <Artist>, <x>,
                // <Title> with "-" give "A-xT".
                afterCustom = true;
            }
        } else {
            // The mask text is the recipe; custom tags stay as they stand, brackets included.
            base = mask;
            // A missing value only deletes its tag, and the text around it stays:
            // "<Artist>-<Year>" without a year gives "A-".
            for (int k = 0; k < AudioTagCount; ++k)
                base.replace(known[k], values[k]);
        }
        // When no tag had a value to give, the old name is kept instead of an empty one.
        if (base.isEmpty())
            base = old.base;
        TransformFrame::store(item, base, old.extension);
    });
}

} // namespace MetadataTransforms
