#pragma once
// The rule library's save sheet: the chain under a typed name in the rules
// folder (Save), or anywhere through a save panel (Save As). Closing it clears
// the name and disables both buttons, so every showing starts empty.
#include "rules/RuleDictionary.h"

#include <QDialog>
#include <QString>
#include <functional>

class Prompter;
class QLineEdit;
class QPushButton;

class RuleSaveWindowController : public QDialog {
    Q_OBJECT
public:
    // A file to write chosen in a save panel ("" when cancelled); the panel asks about replacing.
    using SavePanel = std::function<QString(QWidget* parent, const QString& title, const QString& proposedName,
                                            const QString& filter)>;

    RuleSaveWindowController(Prompter& prompter, std::function<QString()> rulesFolder,
                             std::function<const RuleChain&()> rules, SavePanel savePanel, QWidget* parent = nullptr);

    QString newRuleName() const { return m_newRuleName; }
    void setNewRuleName(const QString& name);

    QLineEdit* newRuleNameTextField() const { return m_field; }
    QPushButton* saveRuleButton() const { return m_save; }
    QPushButton* saveAsRuleButton() const { return m_saveAs; }

    void saveRule();
    void saveAsRule();
    void sheetClosed();

protected:
    void reject() override;

private:
    void controlTextDidChange(const QString& text);

    Prompter& m_prompter;
    std::function<QString()> m_folder;
    std::function<const RuleChain&()> m_rules;
    SavePanel m_savePanel;
    QLineEdit* m_field;
    QPushButton* m_save;
    QPushButton* m_saveAs;
    QString m_newRuleName;
};
