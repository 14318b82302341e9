/*
 * Holds the steps that transforms share. oldName splits the name an item has so far, placeText and
 * applyMask work on the text, and store joins base and extension and writes the result to the
 * item. Problems are thrown by fail and become the pass's error text in catchCurrent. Offsets
 * count UTF-16 units and are shifted where a cut would fall inside a surrogate pair.
 */
#include "engine/preview/TransformFrame.h"

#include "engine/Constants.h"
#include "platform/Strings.h"

#include <exception>

namespace TransformFrame {

namespace {

OldName split(QStringView name)
{
    const qsizetype dot = FileSystemItem::extensionDot(name);
    if (dot < 0)
        return {name.toString(), QString()};
    return {name.left(dot).toString(), name.mid(dot + 1).toString()};
}

} // namespace

// A new name already computed is preferred to the current one, so a further step builds on the
// result of the step before it.
OldName oldName(const FileSystemItem& item)
{
    const QString& chained = item.newFilename();
    if (!chained.isEmpty())
        return split(userText(chained));
    return split(item.nameView());
}

QString userText(const QString& text)
{
    // Most texts hold no "/": hand back the shared copy without rebuilding it.
    if (!text.contains(u'/'))
        return text;
    return Constants::toFileSystemForm(text);
}

QString composeName(const QString& base, const QString& extension)
{
    if (extension.isEmpty())
        return base;
    QString name;
    name.reserve(base.size() + 1 + extension.size());
    name += base;
    name += u'.';
    name += extension;
    return name;
}

void storeName(FileSystemItem& item, const QString& wholeName)
{
    // Checked before anything is written, so a refused name leaves the item as it was.
    if (hasLoneSurrogate(wholeName))
        fail(zvText("TRANSFORMSPLITCHARACTER"));
    if (!wholeName.contains(u'/')) {
        item.setNewFilenameKeepingError(wholeName);
        return;
    }
    // A "/" would act as a folder separator in the target path, so "1/2" is stored as "1:2".
    QString name = wholeName;
    name.replace(u'/', u':');
    item.setNewFilenameKeepingError(name);
}

void store(FileSystemItem& item, const QString& base, const QString& extension)
{
    storeName(item, composeName(base, extension));
}

void fail(const QString& reason)
{
    throw TransformFailure(reason);
}

QString errorText(const QString& reason)
{
    const QString format = zvText("UNABLETOGENERATENEWFILENAMEERROR");
    // A table without the placeholder must still show the reason.
    if (!format.contains(QLatin1String("%1")))
        return format + QStringLiteral(": ") + reason;
    return format.arg(reason);
}

// The mask sets the length, filling up on the left: "7" with mask "000" takes two mask characters
// and gives "007". A longer text loses its end: "12345" gives "123".
QString applyMask(const QString& text, const QString& mask)
{
    if (mask.isEmpty())
        return text;
    // A cut never halves a two-unit character: it moves past it.
    if (text.size() > mask.size())
        return text.left(pastSplitCharacter(text, mask.size()));
    return mask.left(pastSplitCharacter(mask, mask.size() - text.size())) + text;
}

bool hasLoneSurrogate(QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if ((c & 0xF800) != 0xD800)
            continue; // not a surrogate: almost every unit
        // A high half counts only with a low half right after it: D83D DE00 passes, while DE00
        // D83D fails at its first unit and a high half at the end of the text fails too.
        if (c < 0xDC00 && i + 1 < n && (text[i + 1].unicode() & 0xFC00) == 0xDC00) {
            ++i; // a high surrogate with its low half
            continue;
        }
        return true;
    }
    return false;
}

namespace {

bool splitsCharacter(QStringView text, qsizetype offset)
{
    // The bounds come first because both neighbours are read; the start and the end of a text
    // never split a character.
    return offset > 0 && offset < text.size() && text[offset - 1].isHighSurrogate() && text[offset].isLowSurrogate();
}

} // namespace

qsizetype pastSplitCharacter(QStringView text, qsizetype offset)
{
    return splitsCharacter(text, offset) ? offset + 1 : offset;
}

qsizetype beforeSplitCharacter(QStringView text, qsizetype offset)
{
    return splitsCharacter(text, offset) ? offset - 1 : offset;
}

namespace {

// In "abc", position 2 inserts after "a" and position 4 appends; 0 or 5 is out of range and
// returns the base unchanged.
QString insertAtPosition(const QString& base, const QString& text, int position)
{
    // Position p puts the text before character p; p = length + 1 appends.
    if (position < 1 || position - 1 > base.size())
        return base;
    const qsizetype at = pastSplitCharacter(base, position - 1);
    QString result;
    result.reserve(base.size() + text.size());
    result += QStringView(base).left(at);
    result += text;
    result += QStringView(base).mid(at);
    return result;
}

} // namespace

// placeText searches for these texts as they stand, so they are converted beforehand to match
// names in file-system form.
TextPlacement userPlacement(const TextPlacement& typed)
{
    TextPlacement at = typed;
    at.beforeText = userText(typed.beforeText);
    at.afterText = userText(typed.afterText);
    return at;
}

// An unknown insert position gives nullopt, which keeps it apart from a placement that leaves the
// base as it was.
std::optional<QString> placeText(const QString& base, const QString& text, const TextPlacement& at)
{
    switch (at.insertPosition) {
    case 0:
        return text + base;
    case 1:
        return base + text;
    case 2:
        // Position 2 from the end with "abc" and "XY": "cba" and "YX" make "cYXba", which turns
        // back into "abXYc".
        if (at.direction == 1) {
            // From the end: work on the mirrored name so the text still reads forwards.
            return Constants::reverseString(
                insertAtPosition(Constants::reverseString(base), Constants::reverseString(text), at.characterPosition));
        }
        return insertAtPosition(base, text, at.characterPosition);
    case 3:
        return Constants::insertString(base, at.beforeText, text, at.beforeOccurrence, true, true);
    case 4:
        return Constants::insertString(base, at.afterText, text, at.afterOccurrence, false, true);
    default:
        return std::nullopt;
    }
}

namespace detail {

// Call it only from inside a catch block: the bare throw raises the exception being handled again
// so that its type can be sorted out here, and with none in flight it would end the program.
void catchCurrent(QString& error)
{
    try {
        throw;
    } catch (const TransformFailure& f) {
        error = errorText(f.reason());
    } catch (const std::exception& e) {
        error = errorText(QString::fromUtf8(e.what()));
    } catch (...) {
        error = errorText(zvText("TRANSFORMUNEXPECTEDFAILURE"));
    }
}

} // namespace detail

} // namespace TransformFrame
