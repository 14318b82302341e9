#pragma once
// List export: the item list with its new names as tab-separated UTF-8 text.
// With the default options the result is a rename list file that reads back
// to the same rows.
#include "engine/FileSystemItem.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ListExport {

struct Options {
    bool isFilename = true;
    bool isNewFilename = true;
    bool isLocation = true;
    bool isIncludeLocation = false;
    bool addColumnNamesInHeader = true;
};

enum class ColumnCheck { Ok, NoColumn, LocationOnlyMerged };
// The column choice is usable (Ok), names no column, or asks to merge the
// folder into name columns that are not written.
ColumnCheck checkColumns(const Options& options);

struct Output {
    QByteArray text;
    int written = 0;
    // Items left out because a value holds a tab or a line break, which no
    // rename list can carry; their full paths.
    QStringList leftOut;
};

// Builds the file: the header (when asked), then one line per item in list
// order. Every line has the same columns, joined by tabs, also where a value
// is empty, and ends with "\n". `progress` (may be null) is called after each item.
Output build(const QList<FileSystemItemPtr>& files, const Options& options,
             const std::function<void(int done)>& progress = {});

// Writes the text atomically; a failure leaves an existing file as it was.
bool write(const QString& path, const QByteArray& text, QString* error);

} // namespace ListExport
