#pragma once
// The date-and-time method (tab 4): a date of the file (or a custom one),
// formatted and placed in the name.
#include "engine/FileSystemItem.h"
#include "engine/options/RenameOptions.h"
#include "engine/preview/TransformDates.h"
#include "engine/preview/TransformFrame.h"

#include <QDateTime>
#include <QString>

class RenameMethod;

struct DateTimeOptions {
    int dateTimeDateOptionIndex = 0; // 0 created, 1 modified, 2 the custom date
    QDateTime dateTimeCustomDate{};
    TransformFrame::TextPlacement at{};
    bool hasDateFormat = true;
    bool hasTimeFormat = true;
    DateParts date{};
    DateParts time{};
    bool isDateTimeColonReplace = false;
    QString dateTimeColonReplace{};
    QString dateTimeSeparator{}; // between the date and the time
    QString dateTimePrefix{};
    QString dateTimeSuffix{};
    // The date pattern of the parts above: made once by from(); when empty,
    // each call makes it.
    QString pattern{};

    static DateTimeOptions from(const RenameOptions& options);
};

namespace Transforms {
bool renameByDateTime(FileSystemItem& item, const DateTimeOptions& options, QString& error);
// The date pattern the options' parts make.
QString dateTimePattern(const DateTimeOptions& options);
} // namespace Transforms

const RenameMethod& dateTimeMethod();
