/*
 * Lists a folder of documents and runs the dialogs around saving and deleting them. Saving under a
 * typed name checks the name, builds the path and goes on through saveToPath, which asks about
 * replacing and then calls the Writer it was given. The contents of a document are thus the
 * caller's matter, and this code keeps no state between calls. Outcomes come back as enum values,
 * so that the caller can decide about focus, reloading and closing.
 */
#include "rules/DocumentLibrary.h"

#include "platform/Prompter.h"
#include "platform/SafeRename.h"
#include "platform/Strings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace DocumentLibrary {

namespace {

QList<Row> rowsOf(const QString& folder, const QString& extension)
{
    QList<Row> rows;
    if (folder.isEmpty())
        return rows;
    const QDir dir(folder);
    // Files only: FIFOs, sockets and devices are never documents.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    const QString wanted = extension.toLower();
    for (const QFileInfo& e : entries) {
        // The suffix is what follows the last dot, so "a.b.plist" counts as "plist". Only the
        // file's side is lower-cased here, as the wanted extension was lowered once before the
        // loop.
        if (e.suffix().toLower() != wanted || !e.isFile())
            continue;
        // Not every file system records a birth time; the modification time then stands in for it.
        // An entry with neither is left out, because sorting and the date column need a valid
        // time.
        QDateTime created = e.birthTime();
        if (!created.isValid())
            created = e.lastModified();
        if (!created.isValid())
            continue;
        rows.append({e.fileName(), dir.filePath(e.fileName()), dateCreatedText(created), created});
    }
    return rows;
}

} // namespace

QList<Row> list(const QString& folder, const QString& extension)
{
    QList<Row> rows = rowsOf(folder, extension);
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (a.created != b.created)
            return a.created > b.created;
        return a.name < b.name;
    });
    return rows;
}

QList<Row> listByName(const QString& folder, const QString& extension)
{
    return rowsOf(folder, extension);
}

QString dateCreatedText(const QDateTime& created)
{
    const QDateTime local = created.toLocalTime();
    // The sign is added by hand and the digits come from the absolute value, so that it is not
    // printed twice. An offset of -12600 seconds gives 210 minutes, split into 3 and 30, and the
    // text ends in "-0330".
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return local.toString(u"yyyy-MM-dd HH:mm:ss "_qs) + (offset < 0 ? u'-' : u'+')
        + QStringLiteral("%1%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

bool isAcceptableName(const QString& name, const QString& extension)
{
    // The bare name is checked as well as the full one: ".." would look like an ordinary file name
    // once the extension is attached, while the extension can make a name too long that was short
    // enough alone.
    if (SafeRename::checkNewName(name) != SafeRename::NameProblem::None)
        return false;
    return SafeRename::checkNewName(name + u'.' + extension) == SafeRename::NameProblem::None;
}

QString pathForName(const QString& folder, const QString& name, const QString& extension)
{
    return QDir(folder).filePath(name + u'.' + extension);
}

bool isInFolder(const QString& path, const QString& folder)
{
    // Cleaning both sides removes trailing slashes and "." parts before the texts are compared.
    // Links are not resolved, and a file in a subfolder does not count, since its parent differs.
    const QString parent = QDir::cleanPath(QFileInfo(path).absolutePath());
    return parent.compare(QDir::cleanPath(folder), Qt::CaseInsensitive) == 0;
}

bool confirmReplace(const QString& path, const Messages& m, Prompter& prompter)
{
    return !SafeRename::existsNoFollow(path)
        || prompter.confirm(m.title, zvText(m.overwrite), zvText("YES"), zvText("NO"));
}

SaveOutcome saveToPath(const QString& path, bool askReplace, const Messages& m, Prompter& prompter, const Writer& write)
{
    if (askReplace && !confirmReplace(path, m, prompter))
        return SaveOutcome::Declined;
    QString reason;
    // The reason goes to the log only; the user sees the library's general message.
    if (!write(path, &reason)) {
        qWarning().noquote() << "Error in save :" << reason;
        prompter.alert(m.title, zvText(m.saveFailed), Prompter::Style::Critical);
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

SaveOutcome saveUnderName(const QString& folder, const QString& name, const QString& extension, const Messages& m,
                          Prompter& prompter, const Writer& write, QString* savedPath)
{
    if (name.isEmpty()) {
        prompter.alert(m.title, zvText(m.enterName), Prompter::Style::Warning);
        return SaveOutcome::NeedsName;
    }
    if (!isAcceptableName(name, extension)) {
        prompter.alert(m.title, zvText(m.invalidName), Prompter::Style::Warning);
        return SaveOutcome::NeedsName;
    }
    // The path is built only after the name has passed, as pathForName itself checks nothing.
    const QString path = pathForName(folder, name, extension);
    const SaveOutcome outcome = saveToPath(path, true, m, prompter, write);
    if (outcome == SaveOutcome::Saved && savedPath)
        *savedPath = path;
    return outcome;
}

DeleteOutcome remove(const QString& path, const Messages& m, Prompter& prompter)
{
    if (path.isEmpty()) {
        prompter.alert(m.title, zvText(m.select), Prompter::Style::Warning);
        return DeleteOutcome::NoSelection;
    }
    if (!prompter.confirm(m.title, zvText(m.deleteConfirm), zvText("YES"), zvText("NO")))
        return DeleteOutcome::Declined;
    QFile f(path);
    if (!f.remove()) {
        qWarning().noquote() << "Error in" << m.deleteOperation << ":" << f.errorString();
        return DeleteOutcome::Failed;
    }
    return DeleteOutcome::Deleted;
}

int selectionAfterDelete(int removedRow, int rowCount)
{
    if (rowCount <= 0)
        return -1;
    // Keeping the index selects the row that moved up into the gap. After deleting row 1 of 3, row
    // 1 is still valid; after deleting row 2, two rows are left and the selection goes to row 0.
    return removedRow >= 0 && removedRow < rowCount ? removedRow : 0;
}

} // namespace DocumentLibrary
