/*
 * Writes the rule chain to a file, either under a typed name in the rules folder or at a path from
 * a save panel. The text field drives the state: its change signal keeps the stored name and the
 * enabling of both buttons in step. The folder and the chain come from functions called at the
 * moment of saving, so the file gets the chain as it is then. The sheet closes after a successful
 * save or a cancel; after other outcomes it stays open with the name kept.
 */
#include "app/rules/RuleSaveWindowController.h"

#include "engine/Constants.h"
#include "platform/Prompter.h"
#include "platform/Strings.h"
#include "rules/RuleFile.h"
#include "rules/RuleLibrary.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RuleSaveWindowController::RuleSaveWindowController(Prompter& prompter, std::function<QString()> rulesFolder,
                                                   std::function<const RuleChain&()> rules, SavePanel savePanel,
                                                   QWidget* parent)
    : QDialog(parent),
      m_prompter(prompter),
      m_folder(std::move(rulesFolder)),
      m_rules(std::move(rules)),
      m_savePanel(std::move(savePanel)),
      m_field(new QLineEdit(this)),
      m_save(new QPushButton(zvText("RULESAVESAVE"), this)),
      m_saveAs(new QPushButton(zvText("RULESAVESAVEAS"), this))
{
    setObjectName(QStringLiteral("RuleSaveSheet"));
    setWindowTitle(Constants::getAppTitle(zvText("RULESETTINGSFILETITLE")));
    setWindowModality(Qt::WindowModal);

    m_field->setObjectName(QStringLiteral("newRuleNameTextField"));
    m_save->setObjectName(QStringLiteral("saveRuleButton"));
    m_saveAs->setObjectName(QStringLiteral("saveAsRuleButton"));
    auto* cancel = new QPushButton(zvText("CANCEL"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Only Save may answer Enter, also while the focus is in the name field.
    for (QPushButton* b : {m_save, m_saveAs, cancel})
        b->setAutoDefault(false);
    m_save->setDefault(true);
    connect(m_field, &QLineEdit::textChanged, this, &RuleSaveWindowController::controlTextDidChange);
    connect(m_save, &QPushButton::clicked, this, &RuleSaveWindowController::saveRule);
    connect(m_saveAs, &QPushButton::clicked, this, &RuleSaveWindowController::saveAsRule);
    connect(cancel, &QPushButton::clicked, this, &RuleSaveWindowController::sheetClosed);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(zvText("RULESAVENAMELABEL"), this));
    layout->addWidget(m_field);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_saveAs);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    // As the layout comes up: no name, nothing to save yet.
    m_save->setEnabled(false);
    m_saveAs->setEnabled(false);
}

void RuleSaveWindowController::setNewRuleName(const QString& name)
{
    m_field->setText(name); // the field tells controlTextDidChange
    // QLineEdit sends textChanged only when the text differs, so the name is set here too for a
    // field that already shows it.
    m_newRuleName = name;
}

void RuleSaveWindowController::controlTextDidChange(const QString& text)
{
    m_newRuleName = text;
    m_save->setEnabled(!text.isEmpty());
    m_saveAs->setEnabled(!text.isEmpty());
}

void RuleSaveWindowController::saveRule()
{
    m_newRuleName = m_field->text();
    const auto outcome = RuleLibrary::saveRule(m_folder(), m_newRuleName, m_rules(), m_prompter);
    // Outcomes other than these two leave the sheet open as it is, so the user can change the name
    // or cancel.
    if (outcome == DocumentLibrary::SaveOutcome::Saved)
        sheetClosed();
    else if (outcome == DocumentLibrary::SaveOutcome::NeedsName)
        m_field->setFocus(Qt::OtherFocusReason);
}

void RuleSaveWindowController::saveAsRule()
{
    m_newRuleName = m_field->text();
    // Checked before the panel opens, because the name becomes its proposal: an empty one would
    // propose just a dot and the extension.
    if (m_newRuleName.isEmpty()) {
        m_prompter.alert(RuleLibrary::messages().title, zvText("RULEENTERNEWNAME"), Prompter::Style::Warning);
        m_field->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString& ext = RuleFile::Extension;
    const QString title = zvText("SAVERULESETTINGSFILETITLE").arg(Constants::getAppTitle());
    const QString filter = QStringLiteral("%1 (*.%2)").arg(zvText("RULEFILEFILTER"), ext);
    QString path = m_savePanel ? m_savePanel(this, title, m_newRuleName + u'.' + ext, filter) : QString();
    if (path.isEmpty())
        return;
    // The panel's required extension. The panel asked about replacing the
    // name it showed, not the one with the extension added, so that is asked here.
    DocumentLibrary::SaveOutcome outcome;
    // The case of the extension does not matter. With an extension xyz, "a.XYZ" is kept as chosen,
    // while "a.txt" becomes "a.txt.xyz" and takes the other branch.
    if (path.endsWith(u'.' + ext, Qt::CaseInsensitive)) {
        outcome = RuleLibrary::saveRuleAs(path, m_rules(), m_prompter);
    } else {
        path += u'.' + ext;
        // The chain is bound by reference and not copied, which holds because the function returns
        // a reference to a chain that lives on elsewhere.
        const RuleChain& chain = m_rules();
        outcome = DocumentLibrary::saveToPath(path, true, RuleLibrary::messages(), m_prompter,
                                              [&chain](const QString& p, QString* error) {
                                                  return RuleFile::write(p, chain, error);
                                              });
    }
    if (outcome == DocumentLibrary::SaveOutcome::Saved)
        sheetClosed();
}

void RuleSaveWindowController::sheetClosed()
{
    setNewRuleName(QString());
    // An already empty field sends no change signal, so the buttons are disabled here directly
    // instead of relying on controlTextDidChange.
    m_save->setEnabled(false);
    m_saveAs->setEnabled(false);
    QDialog::reject();
}

// Escape and the window's close button arrive here, so the name is cleared on these ways out as
// well.
void RuleSaveWindowController::reject()
{
    sheetClosed();
}
