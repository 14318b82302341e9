/*
 * Builds the date and time options from top to bottom in a grid: where the date comes from, where
 * the text goes in the name, the date and time patterns, and the texts around them. The widgets
 * are tied to the option store by string keys, and two groups of choices also name an
 * OptionHandlers method to call on a change. A running row number ties the blocks together, so
 * they can be reordered without renumbering.
 */
#include "app/OptionTabPages.h"

#include "app/OptionBinder.h"
#include "app/OptionHandlers.h"
#include "app/OptionStore.h"
#include "app/ViewTags.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

DateTimeTabPage::DateTimeTabPage(OptionStore& store, OptionHandlers& handlers, QWidget* parent)
    : OptionTabPage(store, handlers, parent)
{
    auto* grid = new QGridLayout(this);
    int row = 0;

    // The numbers given with the texts are the ids that button() looks up below; an id with no
    // button would give null there.
    QButtonGroup* source
        = radioGroupNoTag(QStringLiteral("dateTimeDateOptionIndex"),
                          {{tr("Creation date"), 0}, {tr("Modification date"), 1}, {tr("Custom date:"), 2}},
                          &OptionHandlers::dateTimeDateTypeChanged);
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(source->button(0));
    sourceRow->addWidget(source->button(1));
    sourceRow->addWidget(source->button(2));
    auto* custom = new QDateTimeEdit(this);
    custom->setObjectName(QStringLiteral("dateTimeCustomDateEdit"));
    custom->setCalendarPopup(true);
    custom->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    OptionBinder::bindDate(m_store, custom, QStringLiteral("dateTimeCustomDate"));
    // The date field follows a key of its own, not the index stored by the radio buttons.
    enableWhen(custom, QStringLiteral("hasDateTimeCustomDate"));
    // Added right after the third button, so the field stands beside "Custom date:".
    sourceRow->addWidget(custom);
    sourceRow->addStretch(1);
    // Spans all five columns, so this wide row does not stretch the label column.
    grid->addLayout(sourceRow, row++, 0, 1, 5);

    // placeRows starts at the given row, and its result is where the date pattern goes, so the
    // number of rows it takes is not fixed here.
    row = placeRows(grid, row,
                    {"dateTimeOptionsIndex", "dateTimeAtPositionNo", "dateTimeAtPositionDirection",
                     "dateTimeAtBeforeText", "dateTimeAtBeforeTextOccurrence", "dateTimeAtAfterText",
                     "dateTimeAtAfterTextOccurrence", ViewTags::DateTimeBeforeText, ViewTags::DateTimeAfterText},
                    &OptionHandlers::dateTimeOptionsChanged);

    // The keys alternate between part and separator, in the order in which they form the pattern.
    QHBoxLayout* dateRow
        = patternRow(QStringLiteral("dateTimeFormatDatePart1"), QStringLiteral("dateTimeFormatDateSeperator1"),
                     QStringLiteral("dateTimeFormatDatePart2"), QStringLiteral("dateTimeFormatDateSeperator2"),
                     QStringLiteral("dateTimeFormatDatePart3"), datePatterns());
    grid->addWidget(check(tr("Date:"), QStringLiteral("hasDateFormat")), row, 0);
    grid->addLayout(dateRow, row++, 1, 1, 4);
    QHBoxLayout* timeRow
        = patternRow(QStringLiteral("dateTimeFormatTimePart1"), QStringLiteral("dateTimeFormatTimeSeperator1"),
                     QStringLiteral("dateTimeFormatTimePart2"), QStringLiteral("dateTimeFormatTimeSeperator2"),
                     QStringLiteral("dateTimeFormatTimePart3"), timePatterns());
    grid->addWidget(check(tr("Time:"), QStringLiteral("hasTimeFormat")), row, 0);
    grid->addLayout(timeRow, row++, 1, 1, 4);

    grid->addWidget(label(tr("Between date and time:")), row, 0);
    grid->addWidget(textField(QStringLiteral("dateTimeSeparator")), row++, 1);
    grid->addWidget(check(tr("Replace \":\" with:"), QStringLiteral("isDateTimeColonReplace")), row, 0);
    QLineEdit* colon = textField(QStringLiteral("dateTimeColonReplace"));
    enableWhen(colon, QStringLiteral("isDateTimeColonReplace"));
    grid->addWidget(colon, row++, 1);
    grid->addWidget(label(tr("Text before:")), row, 0);
    // Four cells share this row, so the row number moves on only with the last of them.
    grid->addWidget(textField(QStringLiteral("dateTimePrefix")), row, 1);
    grid->addWidget(label(tr("Text after:")), row, 2);
    grid->addWidget(textField(QStringLiteral("dateTimeSuffix")), row++, 3);
    // The fields below the position rows use columns 0 to 3 or span into 4, which takes the spare
    // width.
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);
}

QString DateTimeTabPage::helpPage() const
{
    return QStringLiteral("Date-time.html");
}
