#pragma once
// The prefix/suffix method (tab 3): texts before and after the name, or a block
// with a formatted date (of the file or now) before or after it.
#include "engine/FileSystemItem.h"
#include "engine/options/RenameOptions.h"
#include "engine/preview/TransformDates.h"

#include <QDateTime>
#include <QString>

class RenameMethod;

struct PrefixSuffixOptions {
    QString prefix{};
    QString suffix{};
    bool isString = true; // the text mode; otherwise the date mode applies
    bool isDate = false;
    int fileDateAttribute = 1; // 0 now, 1 created, 2 modified
    bool isDatePrefix = false;
    bool isDateSuffix = false;
    DateParts date{};
    DateParts time{};
    QString datePrefix{};
    QString dateSuffix{};
    // The date pattern of the parts above: made once by from(); when empty,
    // each call makes it.
    QString pattern{};

    static PrefixSuffixOptions from(const RenameOptions& options);
};

namespace Transforms {
// `now` is taken once per pass by the caller.
bool renameByPrefixSuffix(FileSystemItem& item, const PrefixSuffixOptions& options, const QDateTime& now,
                          QString& error);
// The date pattern the options' parts make.
QString prefixSuffixPattern(const PrefixSuffixOptions& options);
} // namespace Transforms

const RenameMethod& prefixSuffixMethod();
