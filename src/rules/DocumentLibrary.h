#pragma once
// A folder of the program's documents (the rule library, the profile folder):
// listing it for the sheets and menus, saving under a name the user typed,
// and deleting. The user talks through the Prompter; file choosing happens in
// the window, which passes the chosen paths in.
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

class Prompter;

namespace DocumentLibrary {

struct Row {
    QString name; // file name with its extension
    QString path; // folder joined with the name
    QString dateCreated; // "YYYY-MM-DD HH:MM:SS +HHMM", local time
    QDateTime created;
};

// Regular files (or links to them) in the folder whose extension, lower-cased,
// is `extension`, newest first (then by name). A folder that cannot be listed
// gives an empty list.
QList<Row> list(const QString& folder, const QString& extension);
// The same files ordered by name, for a menu.
QList<Row> listByName(const QString& folder, const QString& extension);
QString dateCreatedText(const QDateTime& created);

// A name the user typed for a document: it must stay a single file name in
// its folder (no "/", not "." or "..", no NUL or control character, not too
// long with the extension).
bool isAcceptableName(const QString& name, const QString& extension);
// folder + "/" + name + "." + extension.
QString pathForName(const QString& folder, const QString& name, const QString& extension);
// Whether the chosen path lies directly in the library folder (compared without
// regard to letter case, as the folder chooser may report it either way).
bool isInFolder(const QString& path, const QString& folder);

// The strings-table keys of one library's messages.
struct Messages {
    QString title; // alert title (already a text, not a key)
    const char* enterName; // the name is empty
    const char* invalidName; // the name would leave the folder
    const char* overwrite; // a file of that name exists: replace it?
    const char* saveFailed; // the write failed
    const char* select; // no row is selected
    const char* deleteConfirm;
    const char* deleteOperation; // operation name for the log ("deleteRule")
};

// Writes the document to a path; false with a reason on failure. Atomic.
using Writer = std::function<bool(const QString& path, QString* error)>;

enum class SaveOutcome {
    Saved,
    NeedsName, // empty or unacceptable name: alert shown, the name field wants the focus
    Declined, // the user did not want to replace the existing file
    Failed, // the write failed: critical alert shown, the old file is as it was
};

// Save under a typed name in the folder: name checks, the replace question
// when the file exists, the write. *savedPath receives the path written.
SaveOutcome saveUnderName(const QString& folder, const QString& name, const QString& extension,
                          const Messages& messages, Prompter& prompter, const Writer& write,
                          QString* savedPath = nullptr);
// Whether the document may be written at `path`: true when nothing is there or
// the user agreed to replace it.
bool confirmReplace(const QString& path, const Messages& messages, Prompter& prompter);
// Save to a path chosen in a save panel. When askReplace is set and a file
// exists there, the user is asked first (some panels have asked already).
SaveOutcome saveToPath(const QString& path, bool askReplace, const Messages& messages, Prompter& prompter,
                       const Writer& write);

enum class DeleteOutcome { Deleted, NoSelection, Declined, Failed };
// Delete the selected file after the confirmation; a failure is only logged.
DeleteOutcome remove(const QString& path, const Messages& messages, Prompter& prompter);

// The row to select after the list was reloaded following a deletion: the
// same index when it is still a row, else row 0; -1 for an empty list.
int selectionAfterDelete(int removedRow, int rowCount);

} // namespace DocumentLibrary
