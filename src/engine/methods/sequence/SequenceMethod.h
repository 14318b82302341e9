#pragma once
// The sequence method (tab 0): a numeric or letter counter placed before, after
// or instead of the name, stepped once per item.
#include "engine/FileSystemItem.h"
#include "engine/options/RenameOptions.h"

#include <QString>
#include <cstdint>

class RenameMethod;

struct SequenceOptions {
    bool increment = true;
    bool decrement = false;
    bool prefix = false;
    bool subffix = false;
    bool seperator = false;
    QString seperatorString{};
    QString addingMask{};
    int64_t incrementBy = 1;
    int64_t decrementBy = 1;

    static SequenceOptions from(const RenameOptions& options);
};

namespace Transforms {

// Counters and steps are 64-bit and saturate. The counter is in/out: the value
// for this item in, the value for the next item out. A failed numeric call
// leaves it as it was; the alphabetic one writes back the value reached (a
// start value cut by the mask stays cut). A letter counter holding characters
// outside a-z is stepped straight to the in-range value that counting on one
// step at a time would reach.
bool renameByNumeric(FileSystemItem& item, const SequenceOptions& options, int64_t& numericStartWith, QString& error);
bool renameByAlphabetic(FileSystemItem& item, const SequenceOptions& options, QString& alphabeticStartWith,
                        QString& error);
QString nextAlphabeticNumber(const QString& value, int incrementBy);
QString previousAlphabeticNumber(const QString& value, int decrementBy);
bool isAlphabeticNumericInRange(const QString& value);

} // namespace Transforms

const RenameMethod& sequenceMethod();
