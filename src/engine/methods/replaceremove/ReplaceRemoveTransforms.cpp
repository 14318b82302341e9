// Replacing or removing a text, and removing characters or the text between
// two occurrences.
#include "engine/methods/replaceremove/ReplaceRemoveMethod.h"

#include "engine/Constants.h"
#include "engine/preview/TransformFrame.h"
#include "platform/Strings.h"

#include <QList>
#include <cstdint>

namespace Transforms {

namespace {

using Constants::reverseString;

// 0-based starts of the occurrences of `find` in `text`, from the left without overlap.
QList<qsizetype> occurrencesOf(const QString& text, const QString& find, bool caseSensitive)
{
    QList<qsizetype> found;
    if (find.isEmpty())
        return found;
    for (int at = Constants::instrString(text, find, 1, caseSensitive); at > 0;
         at = Constants::instrString(text, find, at + int(find.size()), caseSensitive))
        found.append(at - 1);
    return found;
}

// Removes every character of the set, a character being a whole code point so
// that a pair of surrogates is never split.
QString removeCharacterSet(QString text, const QString& set, bool caseSensitive)
{
    for (qsizetype i = 0; i < set.size(); ++i) {
        qsizetype len = 1;
        if (set[i].isHighSurrogate() && i + 1 < set.size() && set[i + 1].isLowSurrogate())
            len = 2;
        text = Constants::replaceString(text, set.mid(i, len), QString(), 1, -1, caseSensitive);
        i += len - 1;
    }
    return text;
}

// Removes the text between occurrence `occurrence` and occurrence `occurrence + count`
// of `find`: keeping both (type 1) or with both (any other type; with a count of 0
// that is occurrence `occurrence` alone).
QString cutBetweenOccurrences(const QString& text, const QString& find, int occurrence, int count, int type,
                              bool caseSensitive)
{
    const QList<qsizetype> found = occurrencesOf(text, find, caseSensitive);
    if (found.isEmpty() || occurrence < 0 || found.size() < occurrence)
        return text;
    if (occurrence == 0)
        TransformFrame::fail(zvText("TRANSFORMOCCURRENCEZERO"));
    const bool keepBoth = type == 1;
    // The cut must not end before it starts: between the occurrences it needs a
    // count of at least 1; with both occurrences a count of 0 cuts occurrence o
    // alone. A negative count names an occurrence before o.
    if (count < 0 || (keepBoth && count == 0))
        TransformFrame::fail(zvText("TRANSFORMCUTENDSBEFORESTART").arg(count));
    const qsizetype first = found[occurrence - 1];
    const qsizetype cutStart = keepBoth ? first + find.size() : first;
    const int64_t endOccurrence = int64_t(occurrence) + count; // no int overflow
    if (endOccurrence > found.size())
        return text.left(cutStart);
    const qsizetype second = found[qsizetype(endOccurrence - 1)];
    const qsizetype cutEnd = keepBoth ? second : second + find.size();
    return text.left(cutStart) + text.mid(cutEnd);
}

} // namespace

int findLocationInString(const QString& text, const QString& find, int occurrence, bool caseSensitive)
{
    if (occurrence < 1)
        return 0;
    int p = Constants::instrString(text, find, 1, caseSensitive);
    for (int i = 1; i < occurrence && p != 0; ++i)
        p = Constants::instrString(text, find, p + int(find.size()), caseSensitive);
    return p;
}

bool renameByReplaceRemove(FileSystemItem& item, const ReplaceRemoveOptions& o, QString& error)
{
    const bool caseSensitive = o.caseSensitive;
    const int startOnOccurrence = o.startOnOccurrence;
    const int occurrenceCount = o.occurrenceCount;
    return TransformFrame::run(error, [&] {
        const TransformFrame::OldName old = TransformFrame::oldName(item);
        const bool fromEnd = o.replaceRemovePositionDirection == 1;
        QString find = TransformFrame::userText(o.replaceThis);
        QString replacement = TransformFrame::userText(o.replaceWith);
        QString base = old.base;
        if (fromEnd) {
            // From the end: the mirrored name, searched for the mirrored texts.
            base = reverseString(base);
            find = reverseString(find);
            replacement = reverseString(replacement);
        }
        // The first s - 1 characters are held back from the work.
        const int s = o.startFromCharacter;
        QString held;
        QString rest = base;
        if (s > 1 && s < base.size()) {
            // A start inside a two-unit character holds that character back whole.
            const qsizetype at = TransformFrame::pastSplitCharacter(base, s - 1);
            held = base.left(at);
            rest = base.mid(at);
        }
        if (o.removeCharacters) {
            if (o.replaceRemoveRemoveType == 0)
                rest = removeCharacterSet(rest, find, caseSensitive);
            else
                rest = cutBetweenOccurrences(rest, find, startOnOccurrence, occurrenceCount, o.replaceRemoveRemoveType,
                                             caseSensitive);
        } else {
            int from = 1;
            if (startOnOccurrence > 1)
                from = findLocationInString(rest, find, startOnOccurrence, caseSensitive);
            if (from == 1) {
                rest = Constants::replaceString(rest, find, replacement, from, occurrenceCount, caseSensitive);
            } else if (from > 0) {
                rest = Constants::leftString(rest, from - 1)
                    + Constants::replaceString(rest, find, replacement, from, occurrenceCount, caseSensitive);
            }
        }
        const QString result = held.isEmpty() ? rest : held + rest;
        TransformFrame::store(item, fromEnd ? reverseString(result) : result, old.extension);
    });
}

} // namespace Transforms
