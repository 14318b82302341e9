/*
 * Offers two modes, insert and delete, each a radio button followed by its own controls, and
 * enables only the controls whose mode flag is set. A mode click goes through chooseInsertDelete
 * and a change of the insert position through syncInsertDeletePosition, both by way of
 * changeDerived, so the observers hear of the derived options too.
 */
#include "app/tabs/InsertDeleteTabPage.h"

#include "app/tabs/OptionStore.h"
#include "engine/options/OptionDerivedState.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLineEdit>

InsertDeleteTabPage::InsertDeleteTabPage(OptionStore& store, InsertDeleteHandlers& handlers, QWidget* parent)
    : OptionTabPage(store, parent)
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Ids 0 and 1 are the stored mode values and also the tags handed to the handler.
    QButtonGroup* mode = radioGroup(OptionKey::insertDeleteIndex, {{tr("Insert:"), 0}, {tr("Delete"), 1}},
                                    [h = &handlers](int tag) { h->insertDeleteChanged(tag); });
    grid->addWidget(mode->button(0), row, 0);
    // Tag 0 lies outside the filtered range, so the typed text reaches the option unaltered,
    // spaces and symbols included.
    QLineEdit* insertText = textField(OptionKey::insertDeleteInsert, 0, QStringLiteral("insertDeleteInsertField"));
    grid->addWidget(insertText, row++, 1, 1, 3);

    // Where the text goes; the option index drives the five position flags.
    QWidget* insertBox = new QWidget(this);
    // A container of its own lets one enabled state cover all position controls, since Qt disables
    // children along with their parent.
    auto* ig = new QGridLayout(insertBox);
    ig->setContentsMargins(20, 0, 0, 0);
    placeRows(ig, 0,
              {OptionKey::insertDeleteInsertOptionIndex, OptionKey::insertDeleteAtCharacterPositions,
               OptionKey::insertDeleteInsertAtPostionDirection, OptionKey::insertDeleteInsertAtBeforeText,
               OptionKey::insertDeleteInsertAtBeforeOccurrence, OptionKey::insertDeleteInsertAtAfterText,
               OptionKey::insertDeleteInsertAtAfterOccurrence},
              [h = &handlers] { h->insertOptionsChanged(); });
    grid->addWidget(insertBox, row++, 0, 1, 4);
    // The text field sits in the outer grid, not in insertBox, so it needs its own binding to the
    // same flag.
    enableWhen(insertText, OptionKey::isInsertDeleteInsert);
    enableWhen(insertBox, OptionKey::isInsertDeleteInsert);

    grid->addWidget(mode->button(1), row++, 0);
    QWidget* deleteBox = new QWidget(this);
    auto* dg = new QGridLayout(deleteBox);
    dg->setContentsMargins(20, 0, 0, 0);
    dg->addWidget(label(tr("From character:")), 0, 0);
    dg->addWidget(numberField(OptionKey::insertDeleteFromCharacterPosition), 0, 1);
    dg->addWidget(label(tr("Number of characters:")), 1, 0);
    dg->addWidget(numberField(OptionKey::insertDeleteNumberOfCharacters), 1, 1);
    dg->addWidget(check(tr("Count from the end of the name"), OptionKey::isInsertDeleteDeleteFromBackWard), 2, 0, 1, 2);
    grid->addWidget(deleteBox, row++, 0, 1, 4);
    // Delete has a separate flag; the two modes stay exclusive only as far as the rule behind
    // insertDeleteChanged keeps both flags in step.
    enableWhen(deleteBox, OptionKey::isInsertDeleteDelete);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);
}

QString InsertDeleteTabPage::helpPage() const
{
    return QStringLiteral("Insert-Delete.html");
}

void InsertDeleteHandlers::insertDeleteChanged(int tag)
{
    changeDerived([tag](RenameOptions& o) { OptionDerivedState::chooseInsertDelete(o, tag); }, true);
}

void InsertDeleteHandlers::insertOptionsChanged()
{
    changeDerived([](RenameOptions& o) { OptionDerivedState::syncInsertDeletePosition(o); }, true);
}
