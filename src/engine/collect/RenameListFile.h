#pragma once
// The rename list file: tab-separated UTF-8 text whose rows give the current
// name, the new name and the folder of an item, with an optional header row.
// Reading is a pure function of the bytes; the rows are untrusted input.
#include "engine/collect/FileRenameItem.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace RenameListFile {

struct Row {
    int line = 0; // 1-based line number in the file
    QString name; // current name, file-system form
    QString newName; // new name, file-system form; may be empty
    QString folder; // folder path as written
};

struct Problem {
    int line = 0;
    QString reason; // English, shown to the user
};

struct ParseResult {
    bool readable = false; // false: not UTF-8 (the whole file is refused)
    bool hadHeader = false;
    QList<Row> rows;
    QList<Problem> problems; // rows refused, one entry each
};

// Splits the text into rows: "\r\n", "\r" and "\n" line ends, an optional
// UTF-8 byte-order mark, a last line without a line break. The first line is
// a header when one of its first three fields matches the header texts.
ParseResult parse(const QByteArray& data);

// The header texts shared with the export ("FILENAME", "NEWFILENAME", "LOCATION").
QString headerName();
QString headerNewName();
QString headerLocation();

struct Batch {
    FileRenameItem item;
    QList<Problem> problems; // duplicate rows and rows whose folder cannot be used
};

// Turns the rows into the import batch: the path of each row is its folder
// (made canonical when it exists) joined with its name; the last component is
// never resolved, so a symbolic link stays the link. A row whose item exists
// and whose new name is empty keeps its current name; a row naming nothing
// gets an empty new name. Duplicate paths are listed once and reported.
Batch buildBatch(const QList<Row>& rows, int importType);

} // namespace RenameListFile
