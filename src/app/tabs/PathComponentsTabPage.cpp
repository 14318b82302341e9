#include "app/tabs/OptionTabPages.h"

#include "app/tabs/OptionBinder.h"
#include "app/tabs/OptionHandlers.h"
#include "app/tabs/OptionStore.h"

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
    level->setRange(1, 999);
    OptionBinder::bindInt(m_store, level, OptionKey::pathComponentsLevelNo);
    grid->addWidget(level, row++, 1);

    row = placeRows(grid, row,
                    {OptionKey::pathComponentsOptionsIndex, OptionKey::pathComponentsAtPositionNo,
                     OptionKey::pathComponentsAtPositionDirection, OptionKey::pathComponentsAtBeforeText,
                     OptionKey::pathComponentsAtBeforeOccurrence, OptionKey::pathComponentsAtAfterText,
                     OptionKey::pathComponentsAtAfterOccurrence},
                    &OptionHandlers::pathComponentsOptionsChanged);

    grid->addWidget(label(tr("Between folder names:")), row, 0);
    grid->addWidget(textField(OptionKey::pathComponentsSeparator), row++, 1);
    grid->addWidget(label(tr("Text before:")), row, 0);
    grid->addWidget(textField(OptionKey::pathComponentsPrefix), row, 1);
    grid->addWidget(label(tr("Text after:")), row, 2);
    grid->addWidget(textField(OptionKey::pathComponentsSuffix), row++, 3);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);
}

QString PathComponentsTabPage::helpPage() const
{
    return QStringLiteral("Path-component-renaming.html");
}
