/*
 * Lays out the options for putting parent folder names into a file name: how many folders, at
 * which place, and the texts between and around them. Most controls only write their option
 * through a binding; a choice of place also calls optionsChanged, which updates the state derived
 * from it.
 */
#include "app/tabs/PathComponentsTabPage.h"

#include "app/tabs/OptionBinder.h"
#include "app/tabs/OptionStore.h"
#include "engine/options/OptionDerivedState.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QSpinBox>

PathComponentsTabPage::PathComponentsTabPage(OptionStore& store, PathComponentsHandlers& handlers, QWidget* parent)
    : OptionTabPage(store, parent)
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(label(tr("Number of parent folders:")), row, 0);
    auto* level = new QSpinBox(this);
    level->setObjectName(QStringLiteral("pathComponentsLevelNoField"));
    level->setRange(1, 999);
    OptionBinder::bindInt(m_store, level, OptionKey::pathComponentsLevelNo);
    grid->addWidget(level, row++, 1);

    // The keys fill PlaceKeys by position and are all strings, so the compiler would not notice
    // two that are swapped. The returned row is the first free one, here 5 after a start at 1.
    row = placeRows(grid, row,
                    {OptionKey::pathComponentsOptionsIndex, OptionKey::pathComponentsAtPositionNo,
                     OptionKey::pathComponentsAtPositionDirection, OptionKey::pathComponentsAtBeforeText,
                     OptionKey::pathComponentsAtBeforeOccurrence, OptionKey::pathComponentsAtAfterText,
                     OptionKey::pathComponentsAtAfterOccurrence},
                    [h = &handlers] { h->optionsChanged(); });

    grid->addWidget(label(tr("Between folder names:")), row, 0);
    grid->addWidget(textField(OptionKey::pathComponentsSeparator), row++, 1);
    grid->addWidget(label(tr("Text before:")), row, 0);
    grid->addWidget(textField(OptionKey::pathComponentsPrefix), row, 1);
    grid->addWidget(label(tr("Text after:")), row, 2);
    grid->addWidget(textField(OptionKey::pathComponentsSuffix), row++, 3);
    // The stretch goes to the first unused column and row, which keeps the controls together at
    // the top left.
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);
}

QString PathComponentsTabPage::helpPage() const
{
    return QStringLiteral("Path-component-renaming.html");
}

void PathComponentsHandlers::optionsChanged()
{
    // The index itself pulses; this only keeps the flags in step.
    changeDerived([](RenameOptions& o) { OptionDerivedState::syncPathComponentsPosition(o); });
}
