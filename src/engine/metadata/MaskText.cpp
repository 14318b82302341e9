/*
 * Builds the mask texts by walking a tag list in order and putting the separator between
 * neighbours. The two mask functions only read the options; the reset functions call them and
 * store the result back.
 */
#include "engine/metadata/MaskText.h"

namespace MaskText {

const QStringList& knownAudioTags()
{
    static const QStringList tags
        = {QStringLiteral("<Artist>"),      QStringLiteral("<Year>"),    QStringLiteral("<Genre>"),
           QStringLiteral("<Title>"),       QStringLiteral("<Album>"),   QStringLiteral("<Comments>"),
           QStringLiteral("<TrackNumber>"), QStringLiteral("<Composer>")};
    return tags;
}

QString photoMask(const RenameOptions& o)
{
    QString mask;
    bool afterCustom = false;
    for (const MetaDataField& f : o.photoMetaDataList) {
        // With "-" as separator, the fields <EXIF_Date>, a custom <x> and <EXIF_Time> give
        // "<EXIF_Date>-<x><EXIF_Time>": a custom text gets a separator before it but none after
        // it.
        if (o.isPhotoRenamingSeperator && !mask.isEmpty() && !afterCustom)
            mask += o.photoRenamingSeperator;
        mask += f.tagCode;
        afterCustom = f.isCustom();
    }
    return mask;
}

QString id3Mask(const RenameOptions& o)
{
    const QStringList& known = knownAudioTags();
    QString mask;
    bool afterCustom = false;
    for (const QString& tag : o.id3RenamingTagsList) {
        if (o.isID3RenamingSeperator && !mask.isEmpty() && !afterCustom)
            mask += o.id3RenamingSeperator;
        mask += tag;
        // The audio list holds bare strings, so a tag counts as custom when it is not one of the
        // eight, compared with case: "<artist>" is custom.
        afterCustom = !known.contains(tag);
    }
    return mask;
}

// The empty mask is the empty text, never an unset one: options compare and store alike.
void resetPhotoMask(RenameOptions& o)
{
    const QString mask = photoMask(o);
    o.photoRenamingMask = mask.isEmpty() ? zvEmptyText() : mask;
}

void resetID3Mask(RenameOptions& o)
{
    const QString mask = id3Mask(o);
    o.id3RenamingMask = mask.isEmpty() ? zvEmptyText() : mask;
}

} // namespace MaskText
