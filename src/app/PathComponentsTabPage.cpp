/*
 * Builds the option page for putting parent folder names into a name, as one grid whose fields are
 * each made for an option key. The constructor does all the work: it walks down the grid with one
 * row counter, binding the level field itself and leaving the other fields to the base class
 * helpers.
 */
#include "app/OptionTabPages.h"

#include "app/OptionBinder.h"
#include "app/OptionHandlers.h"
#include "app/OptionStore.h"
#include "app/ViewTags.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QSpinBox>

PathComponentsTabPage::PathComponentsTabPage(OptionStore& store, OptionHandlers& handlers, QWidget* parent)
    : OptionTabPage(store, handlers, parent)
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(label(tr("Number of parent folders:")), row, 0);
    auto* level = new QSpinBox(this);
    level->setObjectName(QStringLiteral("pathComponentsLevelNoField"));
    // Set before the binding, because a QSpinBox starts with the range 0 to 99 and clamps what it
    // is given: a stored 150 would become 99.
    level->setRange(1, 999);
    OptionBinder::bindInt(m_store, level, QStringLiteral("pathComponentsLevelNo"));
    grid->addWidget(level, row++, 1);

    // The numbers are the ids by which where->button() finds each button below; an id missing here
    // would give a null button there.
    QButtonGroup* where = radioGroupNoTag(QStringLiteral("pathComponentsOptionsIndex"),
                                          {{tr("At the beginning"), 0},
                                           {tr("At the end"), 1},
                                           {tr("At position:"), 2},
                                           {tr("Before text:"), 3},
                                           {tr("After text:"), 4}},
                                          &OptionHandlers::pathComponentsOptionsChanged);
    grid->addWidget(where->button(0), row, 0);
    grid->addWidget(where->button(1), row++, 1);
    grid->addWidget(where->button(2), row, 0);
    grid->addWidget(numberField(QStringLiteral("pathComponentsAtPositionNo")), row, 1);
    grid->addWidget(directionPopup(QStringLiteral("pathComponentsAtPositionDirection")), row++, 2);
    grid->addWidget(where->button(3), row, 0);
    grid->addWidget(textField(QStringLiteral("pathComponentsAtBeforeText"), ViewTags::PathBeforeText), row,
                    1);
    grid->addWidget(label(tr("occurrence:")), row, 2);
    grid->addWidget(numberField(QStringLiteral("pathComponentsAtBeforeOccurrence")), row++, 3);
    grid->addWidget(where->button(4), row, 0);
    grid->addWidget(textField(QStringLiteral("pathComponentsAtAfterText"), ViewTags::PathAfterText), row, 1);
    grid->addWidget(label(tr("occurrence:")), row, 2);
    grid->addWidget(numberField(QStringLiteral("pathComponentsAtAfterOccurrence")), row++, 3);

    grid->addWidget(label(tr("Between folder names:")), row, 0);
    grid->addWidget(textField(QStringLiteral("pathComponentsSeparator")), row++, 1);
    grid->addWidget(label(tr("Text before:")), row, 0);
    grid->addWidget(textField(QStringLiteral("pathComponentsPrefix")), row, 1);
    grid->addWidget(label(tr("Text after:")), row, 2);
    grid->addWidget(textField(QStringLiteral("pathComponentsSuffix")), row++, 3);
    // Column 4 and the row after the last line hold no widgets; they take the spare space, so the
    // controls stay together at the top left.
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);
}

QString PathComponentsTabPage::helpPage() const
{
    return QStringLiteral("Path-component-renaming.html");
}
