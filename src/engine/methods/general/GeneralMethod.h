#pragma once
// The general method (tab 5): one of twelve operations on the name, chosen by
// index (case, extension, reverse, spaces, swaps, removals, padding, Windows
// names). Positions and occurrences stay texts, read where they are used.
#include "engine/FileSystemItem.h"
#include "engine/options/RenameOptions.h"

#include <QString>

class RenameMethod;

struct GeneralOptions {
    int generalOptionIndex = 0;
    int generalFileNameCase = 1; // 1 upper, 2 lower, 3 capitalised
    int generalExtensionCase = 1;
    QString generalChangeExtension{};
    QString generalSwapSeperator{};
    QString generalSwapPosition{};
    QString generalRemoveAfterString{};
    QString generalRemoveFromString{};
    QString generalRemoveAfterStringOccurrence{};
    QString generalRemoveFromStringOccurrence{};
    QString generalConvertWindowsCompatibleString{};
    QString generalFilenameMask{};

    static GeneralOptions from(const RenameOptions& options);
};

namespace Transforms {
bool renameByGeneral(FileSystemItem& item, const GeneralOptions& options, QString& error);
} // namespace Transforms

const RenameMethod& generalMethod();
