/*
 * Connects the tab dispatch to the audio and photo transforms and holds two small text helpers.
 */
#include "engine/MetadataTransforms.h"

#include "engine/methods/audio/AudioMethod.h"
#include "engine/methods/photo/PhotoMethod.h"

namespace MetadataTransforms {

// "mp3" is looked up as ".MP3", so list entries need the dot and upper case; an empty mask refuses
// every file.
bool isAccepted(const QString& extension, const QString& mask, const QStringList& allowedExtensions)
{
    return !mask.isEmpty() && allowedExtensions.contains(u'.' + extension.toUpper());
}

QString replaceColons(QString text, bool enabled, const QString& replacement)
{
    if (enabled)
        text.replace(u':', replacement);
    return text;
}

bool applyAudioTab(FileSystemItem& item, const RenameOptions& o, TransformPassState& s, QString& error)
{
    return renameByID3Tags(item, AudioOptions::from(o), s.metadataCache, error);
}

bool applyPhotoTab(FileSystemItem& item, const RenameOptions& o, TransformPassState& s, QString& error)
{
    // The sequence number lives in the pass state, so numbering runs on between items.
    return renameByPhotoEXIFTags(item, PhotoOptions::from(o), s.photoSequence, s.metadataCache, error);
}

} // namespace MetadataTransforms
