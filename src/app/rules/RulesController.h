#pragma once
// The rules drawer: a panel on the right of the main window that shows the
// rule chain as a table and edits it (add, update, remove, clear all, move up
// and down, the active check box), opens the rule library's open and save
// sheets and the rules menu, greys its controls out while a background run
// executes, and moves the window so that window and drawer stay on screen.
//
// It owns no rule data: the chain is the application's. The
// selected rule is the selected row of the chain.
#include "app/rules/RuleOpenWindowController.h"
#include "app/rules/RuleSaveWindowController.h"
#include "app/rules/RulesDrawerGeometry.h"
#include "rules/RuleDictionary.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <functional>

class QAction;
class QDockWidget;
class QMenu;
class QPushButton;
class QTableView;
class QWidget;
class RulesDrawerModel;
class RulesMenu;
struct ValidationFailure;
class MainWindow;
class TabHandlers;
class OptionStore;
class Prompter;
class RunController;
struct FilePanels;
struct Preferences;

class RulesController : public QObject, public RuleOpenWindowControllerDelegate {
    Q_OBJECT
public:
    struct Context {
        MainWindow& window;
        OptionStore& store;
        RuleChain& rules;
        const Preferences& preferences;
        Prompter& prompter;
        const FilePanels& panels;
        RunController& runs;
        TabHandlers& handlers;
        // Runs option changes that start no live preview.
        std::function<void(const std::function<void()>&)> quietly;
    };
    explicit RulesController(Context context, QObject* parent = nullptr);
    ~RulesController() override;

    // The drawer and its toggle.
    QDockWidget* drawerRules() const { return m_drawer; }
    QAction* rulesButton() const { return m_rulesButton; }
    QAction* rulesLibraryAction() const { return m_actionRules; }
    bool isDrawerOpen() const;
    void actionToggleRulesDrawer();
    // Opens the drawer when it is closed, then reloads the table and selects the top row.
    void toggleDrawer();
    // The rule library's open sheet (the menu item of the library).
    void actionRules();
    bool isWindowResizeForDrawer() const { return m_isWindowResizeForDrawer; }
    // A change of the screen layout: the window fitted into the usable area again.
    void screenDidResize();

    // The table.
    QTableView* ruleTableView() const { return m_table; }
    RulesDrawerModel* model() const { return m_model; }
    int selectedRule() const { return m_selectedRule; } // the selected row, -1 for none
    void selectRow(int row);
    void deselectAll();

    // Buttons.
    QPushButton* addButton = nullptr;
    QPushButton* clearButton = nullptr;
    QPushButton* clearAllButton = nullptr;
    QPushButton* updateRuleButton = nullptr;
    QPushButton* moveUp = nullptr;
    QPushButton* moveDown = nullptr;
    QPushButton* openRuleButton = nullptr;
    QPushButton* saveRuleButton = nullptr;
    QPushButton* helpButton = nullptr;

    void addToRule();
    void updateRule();
    void clearSelected();
    void clearAll();
    void moveUpAction();
    void moveDownAction();
    void openRule();
    void saveRule();
    void showHelp();

    // For the application controller.
    void resetData(bool selectTopRow);
    void tabChanged(int tab);
    // The chain was replaced behind the table (the launch restore): the table
    // reads it again, nothing is selected and no rule is loaded.
    void chainReplaced();
    void setIsExecuting(bool executing);
    bool isExecuting() const { return m_isExecuting; }
    // The enabled state each control gets back when the run ends.
    QHash<QString, bool> controlStatus() const { return m_controlStatus; }

    // The open sheet's choice.
    void ruleFileSelected(RuleOpenWindowController* sheet, const QString& filePath) override;
    // A choice in the rules menu.
    void ruleMenuFileChosen(const QString& path);

    RuleOpenWindowController* rulesPanel() const { return m_rulesPanel; }
    RuleSaveWindowController* saveRulePanel() const { return m_saveRulePanel; }
    RulesMenu* rulesMenu() const { return m_rulesMenu; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildDrawerContent();
    void placeActions();
    void tableViewSelectionDidChange();
    void applyButtonRule();
    void setControlEnabled(const QString& name, bool enabled);
    QList<QPair<QString, QWidget*>> controls() const;
    void reloadTable();
    void setRule();
    void focusFailure(const ValidationFailure& failure);
    void setWindowGeometry(const QRect& geometry);
    int drawerWidth() const;
    QString rulesFolder() const;

    Context m_ctx;
    QDockWidget* m_drawer = nullptr;
    QTableView* m_table = nullptr;
    RulesDrawerModel* m_model = nullptr;
    QAction* m_rulesButton = nullptr;
    QAction* m_actionRules = nullptr;
    RulesMenu* m_rulesMenu = nullptr;
    int m_selectedRule = -1;
    bool m_isExecuting = false;
    QHash<QString, bool> m_controlStatus;
    QPointer<RuleOpenWindowController> m_rulesPanel;
    QPointer<RuleSaveWindowController> m_saveRulePanel;
    bool m_isWindowResizeForDrawer = false;
    QSize m_ownResize; // the size the drawer gave the window, not a resize by the user
    RulesDrawerGeometry::DockState m_oldDock;
};
