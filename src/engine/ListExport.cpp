/*
 * Turns a list of items into tab-separated text in memory and, as a separate step, saves that text
 * to disk. build does not consult checkColumns, so callers run the check first: with no column
 * chosen, each item would add a bare line end. A row whose values would break the table is dropped
 * whole and reported by its path.
 */
#include "engine/ListExport.h"

#include "engine/collect/RenameListFile.h"

#include <QDir>
#include "platform/AtomicFile.h"
#include "platform/SystemFiles.h"

namespace ListExport {

namespace {

bool holdsLineBreakOrTab(const QString& s)
{
    for (QChar c : s) {
        const char16_t u = c.unicode();
        // Besides \n and \r, this catches vertical tab, form feed, NEL and the Unicode line and
        // paragraph separators.
        if (u == u'\t' || (u >= 0x000A && u <= 0x000D) || u == 0x0085 || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

} // namespace

ColumnCheck checkColumns(const Options& o)
{
    if (o.isFilename || o.isNewFilename)
        return ColumnCheck::Ok;
    if (!o.isLocation)
        return ColumnCheck::NoColumn;
    // Both name columns are off here, so merging would leave build with no column at all.
    return o.isIncludeLocation ? ColumnCheck::LocationOnlyMerged : ColumnCheck::Ok;
}

Output build(const QList<FileSystemItemPtr>& files, const Options& o, const std::function<void(int)>& progress)
{
    Output out;
    // Header and rows share this flag, which keeps their columns aligned.
    const bool locationColumn = o.isLocation && !o.isIncludeLocation;
    QString text;
    if (o.addColumnNamesInHeader) {
        QStringList head;
        if (o.isFilename)
            head << RenameListFile::headerName();
        if (o.isNewFilename)
            head << RenameListFile::headerNewName();
        if (locationColumn)
            head << RenameListFile::headerLocation();
        if (!head.isEmpty())
            text += head.join(u'\t') + u'\n';
    }
    int done = 0;
    for (const FileSystemItemPtr& item : files) {
        ++done;
        QStringList values;
        if (o.isFilename)
            values << (o.isIncludeLocation ? item->fileWithPath() : item->filenameWithExtension());
        if (o.isNewFilename) {
            // Names are written as stored (a ":" stays a ":"), as the list shows them.
            const QString& name = item->newFilename();
            values << (o.isIncludeLocation ? SystemFiles::joinPath(item->fileLocation(), name) : name);
        }
        if (locationColumn)
            values << item->fileLocation();

        // Checked before anything is appended, so a refused item leaves no partial line.
        bool refused = false;
        for (const QString& v : values)
            refused = refused || holdsLineBreakOrTab(v);
        if (refused) {
            out.leftOut << item->fullPath();
        } else {
            text += values.join(u'\t') + u'\n';
            ++out.written;
        }
        // Refused items count too: 5 items with 1 refused end at done 5, written 4.
        if (progress)
            progress(done);
    }
    out.text = text.toUtf8();
    return out;
}

bool write(const QString& path, const QByteArray& text, QString* error)
{
    return AtomicFile::write(path, text, error);
}

} // namespace ListExport
