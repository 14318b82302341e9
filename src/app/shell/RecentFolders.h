#pragma once
// The pop-up of recently used folders: a folder enters it when it is added
// through the add-folder panel; choosing it replaces the whole list by the
// folder's contents, walked with subfolders in the current list mode. The
// entries persist in the user default "RECENTITEMS" (read at start-up, written
// at quit) and are never removed.
#include "app/shell/RecentItem.h"

#include <QList>
#include <QObject>
#include <QStringList>

class QComboBox;
class QSettings;
class FileTableModel;
class ListActionsController;
class MainWindow;
class OptionStore;
class RenameSession;
class RunController;

class RecentFolders : public QObject {
    Q_OBJECT
public:
    inline static const QString DefaultsKey = QStringLiteral("RECENTITEMS");

    // Puts the pop-up into the window's toolbar.
    struct Context {
        MainWindow& window;
        RenameSession& session;
        OptionStore& store;
        FileTableModel& model;
        RunController& runs;
        ListActionsController& list;
    };
    explicit RecentFolders(Context context, QObject* parent = nullptr);

    // The folders chosen in the add-folder panel, before their load run starts:
    // new paths are appended (dated now), known ones keep their date.
    void addRecentItem(const QStringList& paths);
    // Newest first, and the pop-up rebuilt: an empty first item, then one per entry.
    void loadRecentFolders();
    // The pop-up's action (index 0 is the empty item); refused while a run executes.
    void recentFolderChanged(int index);

    // "RECENTITEMS": read at start-up (records taken as they are, in stored
    // order), written at quit.
    void restore(const QSettings& settings);
    void store(QSettings& settings) const;

    const QList<RecentItem>& recentItems() const { return m_recentItems; }
    QComboBox* recentFoldersPopup() const { return m_popup; }

private:
    Context m_ctx;
    QList<RecentItem> m_recentItems;
    QComboBox* m_popup;
};
