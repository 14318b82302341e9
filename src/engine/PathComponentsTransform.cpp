// The path-components method: names of the folders that hold the item.
#include "engine/Transforms.h"

#include "engine/TransformFrame.h"

#include <QStringList>

namespace Transforms {

bool renameByPathComponents(FileSystemItem& item, int pathComponentsLevelNo, int pathComponentsOptionsIndex,
                            int pathComponentsAtPositionNo, int pathComponentsAtPositionDirection,
                            const QString& pathComponentsAtBeforeText, int pathComponentsAtBeforeOccurrence,
                            const QString& pathComponentsAtAfterText, int pathComponentsAtAfterOccurrence,
                            const QString& pathComponentsSeparator, const QString& pathComponentsPrefix,
                            const QString& pathComponentsSuffix, QString& error)
{
    using TransformFrame::userText;
    return TransformFrame::run(error, [&] {
        const TransformFrame::OldName old = TransformFrame::oldName(item);
        // The folder names below the root, outermost first.
        const QStringList folders = item.fileLocation().split(u'/', Qt::SkipEmptyParts);
        // The level counts folders from the innermost one outwards, so 1 takes just the folder
        // nearest the item.
        qsizetype n = pathComponentsLevelNo;
        // A negative level, or one deeper than the path, takes the whole path. This also keeps the
        // start index passed to mid below from going negative.
        if (n < 0 || n > folders.size())
            n = folders.size();
        // With folders data, music, live, level 2 and separator "-", mid(1) leaves music and live,
        // giving "music-live". Level 0 gives an empty text, so just the prefix and suffix are
        // placed.
        const QString joined = folders.mid(folders.size() - n).join(userText(pathComponentsSeparator));
        const QString text = userText(pathComponentsPrefix) + joined + userText(pathComponentsSuffix);
        // The text is placed in the base name alone; the extension is set aside here and handed
        // back unchanged to store.
        const std::optional<QString> base
            = TransformFrame::placeText(old.base, text, pathComponentsOptionsIndex, pathComponentsAtPositionNo,
                                        pathComponentsAtPositionDirection, userText(pathComponentsAtBeforeText),
                                        pathComponentsAtBeforeOccurrence, userText(pathComponentsAtAfterText),
                                        pathComponentsAtAfterOccurrence);
        if (base) // an unknown position (an edited profile or rule) gives no new name
            TransformFrame::store(item, *base, old.extension);
    });
}

} // namespace Transforms
