/*
 * Turns the bytes of a rename list into checked rows, and those rows into an import batch. parse()
 * decodes the text, cuts it into lines and tab-separated fields, and sorts each full row into
 * accepted rows or problems without touching the disk. buildBatch() then looks at the disk to
 * settle folders, fill in or clear new names and drop repeated paths. Both carry the line number
 * along, so a problem from either step points at its place in the file.
 */
#include "engine/collect/RenameListFile.h"

#include "engine/Constants.h"
#include "platform/SafeRename.h"
#include "platform/Strings.h"
#include "platform/SystemFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <sys/stat.h>

namespace RenameListFile {

namespace {

bool isLineBreakChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x000A && u <= 0x000D) || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

// Strips both ends only; a separator inside the text stays. A field of U+2028, "ab", U+2028 gives
// b = 1 and e = 3, so mid(1, 2) returns "ab".
QString trimLineBreaks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isLineBreakChar(s[b]))
        ++b;
    while (e > b && isLineBreakChar(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

QString trimCarriageReturns(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u'\r')
        ++b;
    while (e > b && s[e - 1] == u'\r')
        --e;
    return s.mid(b, e - b);
}

// Splits at "\r\n", "\r" or "\n". A last line without a line break is a line
// of its own; the empty piece after a final line break is not.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\n' || c == u'\r') {
            lines.append(text.mid(start, i - start));
            // Steps over the "\n" of a pair, which would otherwise add an empty line and shift
            // every later line number.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool matchesHeader(const QString& field, const QString& headerText)
{
    return field.toUpper() == headerText.toUpper();
}

QString nameProblemText(const QString& what, SafeRename::NameProblem p)
{
    return QStringLiteral("%1: %2").arg(what, SafeRename::describe(p));
}

} // namespace

QString headerName()
{
    return zvText("FILENAME");
}
QString headerNewName()
{
    return zvText("NEWFILENAME");
}
QString headerLocation()
{
    return zvText("LOCATION");
}

ParseResult parse(const QByteArray& data)
{
    ParseResult result;
    // Stateless makes a sequence cut off at the end of the data an error, instead of being held
    // back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        return result; // not UTF-8: refused as a whole
    result.readable = true;
    // A mark left in place would become part of the first field and keep it from matching the
    // header text.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    const QStringList lines = splitLines(text);
    if (lines.isEmpty())
        return result;

    int first = 0;
    const QStringList head = lines.first().split(u'\t');
    if (head.size() < 3)
        return result; // a first line without three fields makes the file yield nothing
    if (matchesHeader(head[0], headerName()) || matchesHeader(head[1], headerNewName())
        || matchesHeader(head[2], headerLocation())) {
        result.hadHeader = true;
        first = 1;
    }

    for (int i = first; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(u'\t');
        if (fields.size() < 3)
            continue; // empty lines and short lines are not rows
        Row row;
        row.line = i + 1;
        row.name = Constants::toFileSystemForm(trimLineBreaks(fields[0]));
        row.newName = Constants::toFileSystemForm(trimLineBreaks(fields[1]));
        row.folder = trimCarriageReturns(fields[2]);

        // Rows are untrusted: each must name one item inside the folder it names.
        QString reason;
        // The first failing check gives the only reason reported for a row. An empty new name
        // passes, since buildBatch() settles it.
        if (const auto p = SafeRename::checkNewName(row.name); p != SafeRename::NameProblem::None)
            reason = nameProblemText(QStringLiteral("file name"), p);
        else if (!row.newName.isEmpty())
            if (const auto q = SafeRename::checkNewName(row.newName); q != SafeRename::NameProblem::None)
                reason = nameProblemText(QStringLiteral("new name"), q);
        if (reason.isEmpty()) {
            if (row.folder.isEmpty() || !QDir::isAbsolutePath(row.folder))
                reason = QStringLiteral("the folder is not an absolute path");
            else if (row.folder.contains(QChar(0)))
                reason = QStringLiteral("the folder holds a NUL character");
        }
        if (!reason.isEmpty()) {
            result.problems.append({row.line, reason});
            continue;
        }
        result.rows.append(row);
    }
    return result;
}

Batch buildBatch(const QList<Row>& rows, int importType)
{
    Batch batch;
    QStringList paths;
    QHash<QString, QString> records;
    QSet<QString> seen;
    for (const Row& row : rows) {
        // Only the folder is made canonical; the last component is taken as it
        // stands, so a symbolic link names the link and never its target.
        QString folder = QDir::cleanPath(row.folder);
        // Empty when the folder does not exist; the cleaned path is then kept, so the row still
        // reaches the batch as a missing item.
        const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
        if (!canonicalFolder.isEmpty())
            folder = canonicalFolder;
        const QString path = SystemFiles::joinPath(folder, row.name);

        QString newName = row.newName;
        if (SafeRename::existsNoFollow(path)) {
            if (newName.isEmpty())
                newName = row.name;
        } else {
            newName.clear();
        }
        // Compared after the folder is canonical, so "/a/./b" and "/a/b" with the same name count
        // as one item, and the earlier row's new name stands.
        if (seen.contains(path)) {
            batch.problems.append({row.line, QStringLiteral("the item is named by an earlier row too")});
            continue;
        }
        seen.insert(path);
        paths.append(path);
        // Keyed by the same string as in paths, because importFiles() looks the new name up by
        // path.
        records.insert(path, newName);
    }
    batch.item = FileRenameItem(paths, records, importType);
    return batch;
}

} // namespace RenameListFile
