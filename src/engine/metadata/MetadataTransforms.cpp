/*
 * Decides by extension and mask whether a file is accepted, and swaps colons in a text.
 */
#include "engine/metadata/MetadataTransforms.h"

namespace MetadataTransforms {

bool isAccepted(const QString& extension, const QString& mask, const QStringList& allowedExtensions)
{
    // "jpg" is looked up as ".JPG".
    return !mask.isEmpty() && allowedExtensions.contains(u'.' + extension.toUpper());
}

QString replaceColons(QString text, bool enabled, const QString& replacement)
{
    if (enabled)
        text.replace(u':', replacement);
    return text;
}

} // namespace MetadataTransforms
