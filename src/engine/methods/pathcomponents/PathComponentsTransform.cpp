// The path-components method: names of the folders that hold the item.
#include "engine/methods/pathcomponents/PathComponentsMethod.h"

#include <QStringList>

namespace Transforms {

bool renameByPathComponents(FileSystemItem& item, const PathComponentsOptions& o, QString& error)
{
    using TransformFrame::userText;
    return TransformFrame::run(error, [&] {
        const TransformFrame::OldName old = TransformFrame::oldName(item);
        // The folder names below the root, outermost first.
        const QStringList folders = item.fileLocation().split(u'/', Qt::SkipEmptyParts);
        qsizetype n = o.pathComponentsLevelNo;
        if (n < 0 || n > folders.size())
            n = folders.size();
        const QString joined = folders.mid(folders.size() - n).join(userText(o.pathComponentsSeparator));
        const QString text = userText(o.pathComponentsPrefix) + joined + userText(o.pathComponentsSuffix);
        const std::optional<QString> base
            = TransformFrame::placeText(old.base, text, TransformFrame::userPlacement(o.at));
        if (base) // an unknown position (an edited profile or rule) gives no new name
            TransformFrame::store(item, *base, old.extension);
    });
}

} // namespace Transforms
