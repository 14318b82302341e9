// The general method: one of twelve operations on the name, chosen by index.
#include "engine/Transforms.h"

#include "engine/Constants.h"
#include "engine/TransformFrame.h"
#include "platform/CaseMap.h"
#include "platform/TextReaders.h"

namespace Transforms {

namespace {

QString changeCase(const QString& text, int caseIndex)
{
    switch (caseIndex) {
    case 1:
        return CaseMap::toUpper(text);
    case 2:
        return CaseMap::toLower(text);
    case 3:
        return CaseMap::capitalize(text);
    default:
        return text;
    }
}

// The padding mask of the name: a longer name keeps its last characters, as many
// as the mask has; a shorter one is prefixed by the start of the mask. A cut
// inside a two-unit character keeps that character whole.
QString padName(const QString& name, const QString& mask)
{
    if (mask.isEmpty())
        return name;
    if (name.size() > mask.size())
        return name.mid(TransformFrame::beforeSplitCharacter(name, name.size() - mask.size()));
    return mask.left(TransformFrame::pastSplitCharacter(mask, mask.size() - name.size())) + name;
}

// The characters Windows does not allow in a name, in the order they are replaced.
const QString kWindowsForbidden = QStringLiteral("/\\:*?\"<>|");

} // namespace

bool renameByGeneral(FileSystemItem& item, int generalOptionIndex, int generalFileNameCase, int generalExtensionCase,
                     const QString& generalChangeExtension, const QString& generalSwapSeperator,
                     const QString& generalSwapPosition, const QString& generalRemoveAfterString,
                     const QString& generalRemoveFromString, const QString& generalRemoveAfterStringOccurrence,
                     const QString& generalRemoveFromStringOccurrence,
                     const QString& generalConvertWindowsCompatibleString, const QString& generalFilenameMask,
                     QString& error)
{
    using TransformFrame::userText;
    return TransformFrame::run(error, [&] {
        const TransformFrame::OldName old = TransformFrame::oldName(item);
        const QString& b = old.base;
        QString extension = old.extension;
        QString base;
        switch (generalOptionIndex) {
        case 0:
            base = changeCase(b, generalFileNameCase);
            break;
        case 1:
            base = b;
            extension = changeCase(extension, generalExtensionCase);
            break;
        case 2: // the extension is dropped
            TransformFrame::storeName(item, b);
            return;
        case 3:
            // Only files take a new extension; an empty one leaves the name ending in ".".
            if (item.itemType() == 0)
                TransformFrame::storeName(item, b + u'.' + userText(generalChangeExtension));
            else
                TransformFrame::store(item, b, extension);
            return;
        case 4:
            base = Constants::reverseString(b);
            break;
        case 5:
            base = b;
            base.remove(u' ');
            break;
        case 6:
            base = Constants::swapStringBySeperator(b, userText(generalSwapSeperator));
            break;
        case 7:
            base = Constants::swapStringByPosition(b, TextReaders::leadingInteger(generalSwapPosition));
            break;
        case 8: {
            const QString find = userText(generalRemoveAfterString);
            base = Constants::removeString(b, find, find, 1,
                                           TextReaders::leadingInteger(generalRemoveAfterStringOccurrence), true);
            break;
        }
        case 9:
            base = Constants::removeString(b, userText(generalRemoveFromString), QString(), 1,
                                           TextReaders::leadingInteger(generalRemoveFromStringOccurrence), true);
            break;
        case 10:
            base = padName(b, userText(generalFilenameMask));
            break;
        case 11: {
            const QString replacement = userText(generalConvertWindowsCompatibleString);
            base = b;
            for (const QChar c : kWindowsForbidden)
                base = Constants::replaceString(base, QString(c), replacement, 1, -1, false);
            break;
        }
        default:
            base = b;
            break;
        }
        TransformFrame::store(item, base, extension);
    });
}

} // namespace Transforms
