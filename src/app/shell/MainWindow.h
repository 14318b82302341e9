#pragma once
// The main window's layout: the file table in its box with the drop hint and
// the loading box, the list buttons, the files/folders choice, the ten method
// tabs, the Preview and Apply buttons, the toolbar and the menus. It holds no
// behaviour: the controllers connect and drive every control (the outlets
// carry the names the controllers know them by). A button that mirrors an
// action follows it: its state is the action's, a click triggers the action.
#include <QMainWindow>
#include <functional>

class FileTableView;
class QAction;
class QButtonGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolBar;
class QToolButton;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The options pane its natural height, the list the rest (the first time; later the stored place).
    void giveOptionsTheirHeight();
    // Commits the text being typed in this window (and its final filtering).
    void endEditing();

    // Asked when the window is closed: false keeps it open.
    void setCloseHandler(std::function<bool()> handler) { m_closeHandler = std::move(handler); }

    // The file list and what surrounds it.
    QFrame* listBox = nullptr; // tag 12000
    QWidget* fileListContainer = nullptr; // the table's place in the box
    FileTableView* filesList = nullptr;
    QLabel* lableDragAndDrop = nullptr;
    QFrame* loadingBox = nullptr;
    QProgressBar* progressSpinner = nullptr;
    QLabel* labelProgressMessage = nullptr;
    QLabel* labelFilesFoldersPath = nullptr;
    QPushButton* cancelButton = nullptr;
    QToolButton* moveUpButton = nullptr;
    QToolButton* moveDownButton = nullptr;
    QToolButton* removeSelectedFilesButton = nullptr;
    QToolButton* removeAllFilesButton = nullptr;
    QLabel* totalNosOfFiles = nullptr;
    QLabel* lastActionTimeTakenLabel = nullptr;

    // The mode of the list.
    QButtonGroup* filesFoldersGroup = nullptr;
    QCheckBox* includeSubFoldersCheck = nullptr;

    // The options.
    QTabWidget* actionTabs = nullptr;
    QPushButton* tabHelpButton = nullptr;
    QPushButton* previewButton = nullptr;
    QPushButton* applyButton = nullptr;

    // Toolbar and menus.
    QToolBar* toolbar = nullptr;
    QAction* aboutToolbarItem = nullptr; // "ABOUT", always first
    QAction* addFilesFoldersAction = nullptr;
    QAction* addFilesAction = nullptr;
    QAction* addFolderAction = nullptr;
    QAction* removeAction = nullptr;
    QAction* removeAllAction = nullptr;
    QAction* moveUpAction = nullptr;
    QAction* moveDownAction = nullptr;
    QAction* previewAction = nullptr;
    QAction* applyAction = nullptr;
    QAction* cancelAction = nullptr;
    QAction* undoAction = nullptr;
    QAction* exportToolbarItem = nullptr;
    QAction* livePreviewButton = nullptr;
    QAction* helpAction = nullptr;
    QAction* tabHelpAction = nullptr;
    QAction* aboutMenuItem = nullptr;
    QAction* quitAction = nullptr;
    QMenu* columnsMenu = nullptr;

    // The window's context menu (docks, toolbars) without the toolbar, which
    // always stays shown.
    QMenu* createPopupMenu() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildListArea();
    QWidget* buildOptionsArea();
    void buildActions();
    void buildMenus();
    void buildToolbar();
    void pairButtonsWithActions();

    std::function<bool()> m_closeHandler;
};
