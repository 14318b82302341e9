#pragma once
// The frame every rename transform shares:
//
//   bool renameBySomething(FileSystemItem& item, <option values...>, QString& error)
//   {
//       return TransformFrame::run(error, [&] {
//           const TransformFrame::OldName old = TransformFrame::oldName(item);
//           const QString text = TransformFrame::userText(someOption);  // "/" -> ":"
//           ...
//           if (somethingWrong)
//               TransformFrame::fail(zvText("MYREASONKEY"));            // throws TransformFailure
//           TransformFrame::store(item, newBase, old.extension);
//       });
//   }
//
// - oldName(): a non-empty new name (the result of a previous rule of a chain)
//   wins over the item's own name, so chained rules apply one after the other.
// - store(): composes base + "." + extension (no dot for an empty extension),
//   checks the name and writes it into the item. Nothing is written when the
//   body throws, so a failed transform leaves the item's previous new name.
// - run(): catches every exception of the body (TransformFailure, the range
//   errors of the string utilities, anything else) and turns it into the text
//   of "UNABLETOGENERATENEWFILENAMEERROR" filled with the reason (QString::arg,
//   never a printf format). It returns true exactly when `error` is empty
//   afterwards, so a caller that passes a non-empty error text gets false.
//
// Positions and lengths count UTF-16 code units, like the string utilities.
#include "engine/FileSystemItem.h"

#include <QString>
#include <QStringView>
#include <optional>
#include <stdexcept>
#include <utility>

// A transform failure with a reason that is shown to the user.
class TransformFailure : public std::runtime_error {
public:
    explicit TransformFailure(const QString& reason) : std::runtime_error(reason.toStdString()), m_reason(reason) { }
    const QString& reason() const { return m_reason; }

private:
    QString m_reason;
};

namespace TransformFrame {

struct OldName {
    QString base; // the name without its extension
    QString extension; // "" when the name has none
};

// The name a transform starts from: the item's non-empty new name (file-system
// form) split at its last ".", or else the item's own name and extension.
OldName oldName(const FileSystemItem& item);

// A text typed by the user, in the file-system form of a name ("/" -> ":").
QString userText(const QString& text);

// base + "." + extension, or base alone when the extension is empty.
QString composeName(const QString& base, const QString& extension);

// Checks the composed name and stores it as the item's new name. Any "/" is
// turned into ":" (a new name never holds a path separator); a name holding a
// lone UTF-16 surrogate (a cut inside a character) is a failure.
void store(FileSystemItem& item, const QString& base, const QString& extension);
void storeName(FileSystemItem& item, const QString& wholeName);

// Throws TransformFailure with the reason.
[[noreturn]] void fail(const QString& reason);

// The localized error text for a reason.
QString errorText(const QString& reason);

// A counter padded with a mask: shorter texts are prefixed by the first
// (mask length - text length) characters of the mask (7 with 000 gives 007,
// with ab9 gives ab7); longer texts keep their first characters, as many as the
// mask has. Either cut keeps a two-unit character whole (the cut moves past
// it). An empty mask changes nothing. (The general tab pads names its own way:
// they keep their last characters, and whole ones.)
QString applyMask(const QString& text, const QString& mask);

// True when the text holds a high surrogate without its low half or the reverse.
bool hasLoneSurrogate(QStringView text);

// A 0-based cut offset that falls between the two units of a character made of
// a surrogate pair, moved past that character (forward in the text worked on,
// which is the mirrored name when counting from the end). Other offsets stay.
qsizetype pastSplitCharacter(QStringView text, qsizetype offset);
// The same moved back, before that character.
qsizetype beforeSplitCharacter(QStringView text, qsizetype offset);

// Where a text goes (the InsertPosition values): 0 before the base, 1 after it,
// 2 at a 1-based character position (direction 1 counts from the end: 1 is the
// very end; a position inside a two-unit character moves past it in the counting
// direction), 3 before / 4 after the n-th exact occurrence of a text.
struct TextPlacement {
    int insertPosition = 0;
    int characterPosition = 1;
    int direction = 0;
    QString beforeText{};
    int beforeOccurrence = 1;
    QString afterText{};
    int afterOccurrence = 1;
};

// The placement with its two texts as typed turned into file-system form.
TextPlacement userPlacement(const TextPlacement& typed);

// The new base with the text placed; nullopt for an index outside 0 to 4, the
// unchanged base where the position or occurrence does not exist. The texts of
// the placement are expected in file-system form already.
std::optional<QString> placeText(const QString& base, const QString& text, const TextPlacement& at);

namespace detail {
void catchCurrent(QString& error); // turns the exception in flight into the error text
}

template <typename Body> bool run(QString& error, Body&& body)
{
    try {
        std::forward<Body>(body)();
    } catch (...) {
        detail::catchCurrent(error);
    }
    return error.isEmpty();
}

} // namespace TransformFrame
