#pragma once
// The rule library's open sheet: the rule files of the rules folder, newest
// first unless the user sorts by a column; Load, Load from disk, Delete and
// Cancel. The chosen file goes to the delegate; the sheet reads nothing itself.
#include <QDialog>
#include <QString>
#include <functional>

class Prompter;
class QPushButton;
class QStandardItemModel;
class QTableView;
class RuleOpenWindowController;

class RuleOpenWindowControllerDelegate {
public:
    virtual ~RuleOpenWindowControllerDelegate() = default;
    virtual void ruleFileSelected(RuleOpenWindowController* sheet, const QString& filePath) = 0;
};

class RuleOpenWindowController : public QDialog {
    Q_OBJECT
public:
    // One existing file chosen in an open panel ("" when cancelled).
    using OpenPanel
        = std::function<QString(QWidget* parent, const QString& title, const QString& folder, const QString& filter)>;

    RuleOpenWindowController(Prompter& prompter, std::function<QString()> defaultRuleFolderPath, OpenPanel openPanel,
                             QWidget* parent = nullptr);

    RuleOpenWindowControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(RuleOpenWindowControllerDelegate* d) { m_delegate = d; }

    // Before every showing: the list read again.
    void reset();
    void loadRules();
    QString defaultRuleFolderPath() const { return m_folder(); }
    QString currRuleFilePath() const { return m_currRuleFilePath; }
    // The file names shown, top to bottom.
    QStringList ruleNames() const;
    int selectedRow() const;
    void selectRow(int row);

    QTableView* ruleListView() const { return m_view; }
    QPushButton* loadRuleButton() const { return m_load; }
    QPushButton* deleteRuleButton() const { return m_delete; }

    void loadRule();
    void loadRuleFromDisk();
    void deleteRule();
    void sheetClosed();

protected:
    void reject() override;

private:
    void tableViewSelectionDidChange();

    Prompter& m_prompter;
    std::function<QString()> m_folder;
    OpenPanel m_openPanel;
    RuleOpenWindowControllerDelegate* m_delegate = nullptr;
    QTableView* m_view;
    QStandardItemModel* m_model;
    QPushButton* m_load;
    QPushButton* m_delete;
    QString m_currRuleFilePath;
};
