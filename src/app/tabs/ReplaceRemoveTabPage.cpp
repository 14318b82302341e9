/*
 * Builds a form of controls bound to option keys and keeps the occurrence fields enabled or
 * disabled to match the options. A click on a mode button passes its tag, 0 to 2, to
 * replaceRemoveChanged, which has the derived options worked out from it. A choice in the remove
 * type list goes to removeTypeChanged, which reads the current options and sets the fields. It
 * finds them by object name through the main window, so the names given in the constructor and
 * those looked up there must stay the same.
 */
#include "app/tabs/ReplaceRemoveTabPage.h"

#include "app/tabs/OptionStore.h"
#include "app/RunController.h"
#include "engine/options/OptionDerivedState.h"
#include "app/shell/MainWindow.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>

// The callbacks keep the address of the handlers, so the handlers must live as long as these
// controls can fire.
ReplaceRemoveTabPage::ReplaceRemoveTabPage(OptionStore& store, ReplaceRemoveHandlers& handlers, QWidget* parent)
    : OptionTabPage(store, parent)
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    // The number beside each text is both the button's id in the group, used by button(0) to
    // button(2) below, and the tag the handler receives.
    QButtonGroup* mode = radioGroup(OptionKey::removeReplaceIndex,
                                    {{tr("Replace"), 0}, {tr("Remove"), 1}, {tr("Remove characters"), 2}},
                                    [h = &handlers](int tag) { h->replaceRemoveChanged(tag); });
    grid->addWidget(mode->button(0), row, 0);
    grid->addWidget(mode->button(1), row, 1);
    grid->addWidget(mode->button(2), row++, 2);

    grid->addWidget(label(tr("Find:")), row, 0);
    grid->addWidget(textField(OptionKey::replaceRemoveThis, 0, QStringLiteral("replaceRemoveThisField")), row++, 1, 1,
                    3);
    grid->addWidget(label(tr("Replace with:")), row, 0);
    QLineEdit* with = textField(OptionKey::replaceRemoveWith);
    enableWhen(with, OptionKey::isReplaceRemoveReplace);
    grid->addWidget(with, row++, 1, 1, 3);

    grid->addWidget(label(tr("Remove:")), row, 0);
    // removeTypeChanged depends on these values: 0 is the one type for which it disables the
    // occurrence fields.
    QComboBox* types
        = popup(OptionKey::replaceRemoveRemoveType,
                {{tr("every character of the set"), 0},
                 {tr("the text between two occurrences"), 1},
                 {tr("two occurrences and the text between them"), 2}},
                QStringLiteral("replaceRemoveRemoveTypesPopup"), [h = &handlers] { h->removeTypeChanged(); });
    enableWhen(types, OptionKey::isReplaceRemoveRemoveCharacters);
    grid->addWidget(types, row++, 1, 1, 3);

    grid->addWidget(check(tr("Case sensitive"), OptionKey::isReplaceRemoveCaseSensitive), row++, 0, 1, 2);
    grid->addWidget(label(tr("Count:")), row, 0);
    grid->addWidget(directionPopup(OptionKey::replaceRemovePositionDirection), row++, 1);
    grid->addWidget(label(tr("Start from character:")), row, 0);
    grid->addWidget(numberField(OptionKey::replaceRemoveStartFromCharacter), row++, 1);
    grid->addWidget(check(tr("All occurrences"), OptionKey::isReplaceRemoveAllOccurrence), row++, 0, 1, 2);
    grid->addWidget(label(tr("Start on occurrence:")), row, 0);
    // Both the text field and its stepper get a name, because removeTypeChanged switches the two
    // separately.
    grid->addWidget(numberField(OptionKey::replaceRemoveStartOnOccurrence, nullptr,
                                QStringLiteral("replaceRemoveStartOnOccurrenceTextField"),
                                QStringLiteral("replaceRemoveStartOnOccurrenceStepper")),
                    row++, 1);
    grid->addWidget(label(tr("Number of occurrences:")), row, 0);
    grid->addWidget(numberField(OptionKey::replaceRemoveOccuranceCount, nullptr,
                                QStringLiteral("replaceRemoveOccuranceCountTextField"),
                                QStringLiteral("replaceRemoveOccuranceCountStepper")),
                    row++, 1);
    grid->setColumnStretch(3, 1);
    // By now row is one past the last used row, so the empty row below the form takes the spare
    // height.
    grid->setRowStretch(row, 1);
}

QString ReplaceRemoveTabPage::helpPage() const
{
    return QStringLiteral("Replace-Remove.html");
}

void ReplaceRemoveHandlers::replaceRemoveChanged(int tag)
{
    bool chosen = false;
    // The result comes back through a captured reference and is read on the next line, which
    // relies on changeDerived running the callback before it returns.
    changeDerived([tag, &chosen](RenameOptions& o) { chosen = OptionDerivedState::chooseReplaceRemove(o, tag); });
    if (chosen)
        m_ctx.pulseSettingsChanged();
    // The options are read again after the change, so this tests the new mode and not the one
    // before the click.
    if (options().isReplaceRemoveRemoveCharacters)
        removeTypeChanged();
}

void ReplaceRemoveHandlers::removeTypeChanged()
{
    const RenameOptions& o = options();
    bool on = false;
    if (!m_ctx.runs.isExecuting()) {
        // Removing characters, type 0 gives false and types 1 and 2 give true, whatever the
        // all-occurrences option says. In the other modes that option alone decides: set, it gives
        // false.
        if (o.isReplaceRemoveRemoveCharacters)
            on = o.replaceRemoveRemoveType != 0;
        else
            on = !o.isReplaceRemoveAllOccurrence;
    }
    for (const char* name : {"replaceRemoveStartOnOccurrenceTextField", "replaceRemoveOccuranceCountTextField",
                             "replaceRemoveStartOnOccurrenceStepper", "replaceRemoveOccuranceCountStepper"}) {
        // A name that is not found in the window is passed over, so the call does no harm without
        // the page.
        if (QWidget* w = m_ctx.window.findChild<QWidget*>(QString::fromLatin1(name)))
            w->setEnabled(on);
    }
}
