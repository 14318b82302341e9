// The general method: one of twelve operations on the name, chosen by index.
#include "engine/methods/general/GeneralMethod.h"

#include "engine/Constants.h"
#include "engine/preview/TransformFrame.h"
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

bool renameByGeneral(FileSystemItem& item, const GeneralOptions& o, QString& error)
{
    using TransformFrame::userText;
    return TransformFrame::run(error, [&] {
        const TransformFrame::OldName old = TransformFrame::oldName(item);
        const QString& b = old.base;
        QString extension = old.extension;
        QString base;
        switch (o.generalOptionIndex) {
        case 0:
            base = changeCase(b, o.generalFileNameCase);
            break;
        case 1:
            base = b;
            extension = changeCase(extension, o.generalExtensionCase);
            break;
        case 2: // the extension is dropped
            TransformFrame::storeName(item, b);
            return;
        case 3:
            // Only files take a new extension; an empty one leaves the name ending in ".".
            if (item.kind() == ItemKind::File)
                TransformFrame::storeName(item, b + u'.' + userText(o.generalChangeExtension));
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
            base = Constants::swapStringBySeperator(b, userText(o.generalSwapSeperator));
            break;
        case 7:
            base = Constants::swapStringByPosition(b, TextReaders::leadingInteger(o.generalSwapPosition));
            break;
        case 8: {
            const QString find = userText(o.generalRemoveAfterString);
            base = Constants::removeString(b, find, find, 1,
                                           TextReaders::leadingInteger(o.generalRemoveAfterStringOccurrence), true);
            break;
        }
        case 9:
            base = Constants::removeString(b, userText(o.generalRemoveFromString), QString(), 1,
                                           TextReaders::leadingInteger(o.generalRemoveFromStringOccurrence), true);
            break;
        case 10:
            base = padName(b, userText(o.generalFilenameMask));
            break;
        case 11: {
            const QString replacement = userText(o.generalConvertWindowsCompatibleString);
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
