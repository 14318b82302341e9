#pragma once
// The file list's actions and controls: adding through the panels or a drop
// (a load run), removing, clearing, moving rows, the selection kept across
// runs and reloads, the buttons and counts that follow the list, and the
// bubble that answers an action on an empty list.
#include "engine/FileSystemItem.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>

class AppProgressSink;
class BubbleMessage;
class FileTableModel;
class MainWindow;
class Prompter;
class RenameSession;
class RunController;
struct FilePanels;
struct RenameOptions;

class ListActionsController : public QObject {
    Q_OBJECT
public:
    struct Context {
        MainWindow& window;
        RenameSession& session;
        const RenameOptions& options;
        FileTableModel& model;
        AppProgressSink& sink;
        RunController& runs;
        Prompter& prompter;
        const FilePanels& panels;
    };
    // Connects the table, the list buttons and the add, remove and move actions.
    ListActionsController(Context context, QObject* parent = nullptr);

    // Folders chosen in the add-folder panel, before their load run starts.
    void setFoldersChosenHandler(std::function<void(const QStringList&)> handler)
    {
        m_foldersChosen = std::move(handler);
    }

    void addFilesFolders();
    void addFilesAction();
    void addFolderAction();
    // A load run of the paths (a drop on the table, and other callers).
    void loadFiles(const QStringList& paths);
    void RemoveFiles();
    // After a question when the list holds items.
    void clearFilesFolders();
    // The list emptied (clear, mode switch), with its table and buttons.
    void emptyList();
    void moveUp();
    void moveDown();

    QList<int> selectedRows() const;
    void selectRows(const QList<int>& rows);
    // The table reads the list again; the selection follows its items.
    void reloadTable();
    // A run begins: the selection is kept for its end, the table stands still.
    void runStarting();

    void tableViewSelectionDidChange();
    void updateListControls();
    // The actions that follow the list and its selection (also at the end of a run).
    void updateListDependentActions();
    void updatePreviewEnabledForTab();
    void updateApplyEnabled();
    void showDropHintForList();
    // The indicator only: the list keeps its order.
    void clearTableColumnSortIndicator();

    // An empty list answers with the bubble of `key` (true); else any open bubble closes.
    bool answerEmptyList(const QString& key);
    // The message of the last bubble shown at the list ("" when none is open).
    QString shownBubbleText() const;

private:
    void addByPanel(const char* titleKey, bool files, bool folders,
                    const std::function<void(const QStringList&)>& beforeLoad = {});
    void showBubble(const QString& key);
    void removeRows(const QList<int>& rows);
    // Rows moved up or down shown selected, scrolled to the first or last of them.
    void showMovedRows(const QList<int>& moved, bool scrollToLast);

    Context m_ctx;
    BubbleMessage* m_bubble;
    QList<FileSystemItemPtr> m_selectionBeforeRun;
    std::function<void(const QStringList&)> m_foldersChosen;
};
