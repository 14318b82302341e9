/*
 * Lays out the date and time controls and ties each to an option key, so values travel between
 * control and store without code here. Where one choice decides other options, the control also
 * calls a handler, which runs an OptionDerivedState rule through changeDerived and pulses the
 * settings change. Rows are placed from top to bottom with one running counter, so the order of
 * the statements is the order on screen.
 */
#include "app/tabs/DateTimeTabPage.h"

#include "app/tabs/OptionBinder.h"
#include "app/tabs/OptionStore.h"
#include "engine/options/OptionDerivedState.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

DateTimeTabPage::DateTimeTabPage(OptionStore& store, DateTimeHandlers& handlers, QWidget* parent)
    : OptionTabPage(store, parent)
{
    auto* grid = new QGridLayout(this);
    int row = 0;

    // The numbers are both the button ids looked up below and the values stored in the option. The
    // callback keeps a plain pointer to the handlers, so they must outlive these buttons.
    QButtonGroup* source
        = radioGroupNoTag(OptionKey::dateTimeDateOptionIndex,
                          {{tr("Creation date"), 0}, {tr("Modification date"), 1}, {tr("Custom date:"), 2}},
                          [h = &handlers] { h->dateTypeChanged(); });
    auto* sourceRow = new QHBoxLayout;
    sourceRow->addWidget(source->button(0));
    sourceRow->addWidget(source->button(1));
    sourceRow->addWidget(source->button(2));
    auto* custom = new QDateTimeEdit(this);
    custom->setObjectName(QStringLiteral("dateTimeCustomDateEdit"));
    custom->setCalendarPopup(true);
    custom->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    OptionBinder::bindDate(m_store, custom, OptionKey::dateTimeCustomDate);
    // The edit follows a flag, not the radio index, so it is the handler's syncCustomDateFlag call
    // that brings the flag in line after a choice.
    enableWhen(custom, OptionKey::hasDateTimeCustomDate);
    sourceRow->addWidget(custom);
    sourceRow->addStretch(1);
    grid->addLayout(sourceRow, row++, 0, 1, 5);

    // The returned row is where the date format row goes, so this block can grow without
    // renumbering what follows.
    row = placeRows(grid, row,
                    {OptionKey::dateTimeOptionsIndex, OptionKey::dateTimeAtPositionNo,
                     OptionKey::dateTimeAtPositionDirection, OptionKey::dateTimeAtBeforeText,
                     OptionKey::dateTimeAtBeforeTextOccurrence, OptionKey::dateTimeAtAfterText,
                     OptionKey::dateTimeAtAfterTextOccurrence},
                    [h = &handlers] { h->optionsChanged(); });

    QHBoxLayout* dateRow = patternRow(OptionKey::dateTimeFormatDatePart1, OptionKey::dateTimeFormatDateSeperator1,
                                      OptionKey::dateTimeFormatDatePart2, OptionKey::dateTimeFormatDateSeperator2,
                                      OptionKey::dateTimeFormatDatePart3, datePatterns());
    grid->addWidget(check(tr("Date:"), OptionKey::hasDateFormat), row, 0);
    grid->addLayout(dateRow, row++, 1, 1, 4);
    QHBoxLayout* timeRow = patternRow(OptionKey::dateTimeFormatTimePart1, OptionKey::dateTimeFormatTimeSeperator1,
                                      OptionKey::dateTimeFormatTimePart2, OptionKey::dateTimeFormatTimeSeperator2,
                                      OptionKey::dateTimeFormatTimePart3, timePatterns());
    grid->addWidget(check(tr("Time:"), OptionKey::hasTimeFormat), row, 0);
    grid->addLayout(timeRow, row++, 1, 1, 4);

    grid->addWidget(label(tr("Between date and time:")), row, 0);
    // The increment sits on the last widget of a row; moving it to the label would split the pair
    // over two rows.
    grid->addWidget(textField(OptionKey::dateTimeSeparator), row++, 1);
    grid->addWidget(check(tr("Replace \":\" with:"), OptionKey::isDateTimeColonReplace), row, 0);
    QLineEdit* colon = textField(OptionKey::dateTimeColonReplace);
    enableWhen(colon, OptionKey::isDateTimeColonReplace);
    grid->addWidget(colon, row++, 1);
    grid->addWidget(label(tr("Text before:")), row, 0);
    grid->addWidget(textField(OptionKey::dateTimePrefix), row, 1);
    grid->addWidget(label(tr("Text after:")), row, 2);
    grid->addWidget(textField(OptionKey::dateTimeSuffix), row++, 3);
    grid->setColumnStretch(4, 1);
    // By now row is one past the last row used, so the empty row takes the spare height and the
    // controls stay at the top.
    grid->setRowStretch(row, 1);
}

QString DateTimeTabPage::helpPage() const
{
    return QStringLiteral("Date-time.html");
}

void DateTimeHandlers::dateTypeChanged()
{
    changeDerived([](RenameOptions& o) { OptionDerivedState::syncCustomDateFlag(o); }, true);
}

void DateTimeHandlers::optionsChanged()
{
    // Passing true makes the handler count as a settings change of its own, even when the rule
    // alters no option.
    changeDerived([](RenameOptions& o) { OptionDerivedState::syncDateTimePosition(o); }, true);
}
