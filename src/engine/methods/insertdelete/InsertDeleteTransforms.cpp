// Inserting a text and deleting characters.
#include "engine/methods/insertdelete/InsertDeleteMethod.h"

#include "engine/Constants.h"
#include "engine/preview/TransformFrame.h"
#include "platform/Strings.h"

#include <cstdint>

namespace Transforms {

using Constants::reverseString;

bool renameByInsert(FileSystemItem& item, const InsertDeleteOptions& o, QString& error)
{
    return TransformFrame::run(error, [&] {
        const TransformFrame::OldName old = TransformFrame::oldName(item);
        const std::optional<QString> base = TransformFrame::placeText(old.base, TransformFrame::userText(o.insertText),
                                                                      TransformFrame::userPlacement(o.at));
        if (base) // an unknown position (an edited profile or rule) gives no new name
            TransformFrame::store(item, *base, old.extension);
    });
}

bool renameByDelete(FileSystemItem& item, const InsertDeleteOptions& o, QString& error)
{
    const bool deleteFromBackward = o.deleteFromBackward;
    const int fromCharacterPosition = o.fromCharacterPosition;
    return TransformFrame::run(error, [&] {
        const TransformFrame::OldName old = TransformFrame::oldName(item);
        const int64_t n = o.numberOfCharacters;
        if (n < 1) {
            TransformFrame::store(item, old.base, old.extension);
            return;
        }
        // Positions count from 1; 0 would delete one character fewer than asked.
        if (fromCharacterPosition == 0)
            TransformFrame::fail(zvText("TRANSFORMPOSITIONOUTOFRANGE").arg(fromCharacterPosition));
        const QString work = deleteFromBackward ? reverseString(old.base) : old.base;
        const int64_t length = work.size();
        int64_t p = fromCharacterPosition;
        if (p < 0 || p > length) // a position past the end deletes nothing
            p = length + 1;
        // Cut offsets inside a two-unit character move past it in the counting
        // direction: the character goes whole or stays whole.
        const qsizetype start = TransformFrame::pastSplitCharacter(work, qsizetype(p - 1));
        QString result = work.left(start);
        if (start + n < length)
            result += QStringView(work).mid(TransformFrame::pastSplitCharacter(work, qsizetype(start + n)));
        TransformFrame::store(item, deleteFromBackward ? reverseString(result) : result, old.extension);
    });
}

} // namespace Transforms
