#pragma once
// The replace/remove method (tab 2): a text replaced or removed, characters of
// a set removed, or the text between two occurrences cut.
#include "engine/FileSystemItem.h"
#include "engine/options/RenameOptions.h"

#include <QString>

class RenameMethod;

struct ReplaceRemoveOptions {
    QString replaceThis{};
    QString replaceWith{};
    bool caseSensitive = false;
    bool removeCharacters = false;
    int startFromCharacter = 1;
    // Occurrence 1 with a count of -1 is every occurrence.
    int startOnOccurrence = 1;
    int occurrenceCount = 1;
    int replaceRemovePositionDirection = 0; // 1: counted from the end
    int replaceRemoveRemoveType = 0; // removing characters: 0 the set, 1 between two occurrences, 2 with them

    // The options of the selected mode (replace, or either remove), the "all
    // occurrences" box turned into that range.
    static ReplaceRemoveOptions from(const RenameOptions& options);
};

namespace Transforms {
// 1-based position of the n-th occurrence of `find` (from the left, without
// overlap), 0 when there are fewer or n is below 1.
int findLocationInString(const QString& text, const QString& find, int occurrence, bool caseSensitive);
bool renameByReplaceRemove(FileSystemItem& item, const ReplaceRemoveOptions& options, QString& error);
} // namespace Transforms

const RenameMethod& replaceRemoveMethod();
