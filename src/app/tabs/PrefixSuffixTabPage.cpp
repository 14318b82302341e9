/*
 * Offers two ways to extend a name, a fixed text or a date, each with a radio button and a box of
 * controls under it. The choice is stored as an index, and prefixSuffixChanged passes it on to
 * update the derived state. The boxes are enabled by flags from the store and not by the index
 * itself, so both have to stay in step.
 */
#include "app/tabs/PrefixSuffixTabPage.h"

#include "app/tabs/OptionStore.h"
#include "engine/options/OptionDerivedState.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>

PrefixSuffixTabPage::PrefixSuffixTabPage(OptionStore& store, PrefixSuffixHandlers& handlers, QWidget* parent)
    : OptionTabPage(store, parent)
{
    auto* grid = new QGridLayout(this);
    int row = 0;
    // The ids 0 and 1 are the stored values, and the same ids fetch the buttons for the layout
    // below.
    QButtonGroup* mode = radioGroup(OptionKey::prefixSuffixIndex, {{tr("Text"), 0}, {tr("Date"), 1}},
                                    [h = &handlers](int tag) { h->prefixSuffixChanged(tag); });

    grid->addWidget(mode->button(0), row++, 0);
    // One container for all text controls: Qt disables the children with their parent, so a single
    // enableWhen covers them.
    QWidget* textBox = new QWidget(this);
    auto* tg = new QGridLayout(textBox);
    tg->setContentsMargins(20, 0, 0, 0);
    tg->addWidget(label(tr("Prefix:")), 0, 0);
    // The field is created as a child of the page; adding it to this layout moves it into textBox,
    // and only so does it follow the enabled state of the box.
    tg->addWidget(textField(OptionKey::prefixSuffixPrefix), 0, 1);
    tg->addWidget(label(tr("Suffix:")), 1, 0);
    tg->addWidget(textField(OptionKey::prefixSuffixSuffix), 1, 1);
    grid->addWidget(textBox, row++, 0, 1, 4);
    enableWhen(textBox, OptionKey::isPrefixSuffixString);

    grid->addWidget(mode->button(1), row++, 0);
    QWidget* dateBox = new QWidget(this);
    auto* dg = new QGridLayout(dateBox);
    dg->setContentsMargins(20, 0, 0, 0);
    // Counts the rows inside dateBox, independently of the row of the outer grid.
    int r = 0;
    dg->addWidget(check(tr("Before the name"), OptionKey::isPrefixSuffixDatePrefix), r, 0);
    dg->addWidget(check(tr("After the name"), OptionKey::isPrefixSuffixDateSuffix), r++, 1);
    dg->addWidget(label(tr("Date of:")), r, 0);
    dg->addWidget(popup(OptionKey::prefixSuffixFileDateAttribute,
                        {{tr("now"), 0}, {tr("creation"), 1}, {tr("modification"), 2}}),
                  r++, 1);
    QHBoxLayout* dateRow = patternRow(OptionKey::prefixSuffixDatePart1, OptionKey::prefixSuffixDateSeperator1,
                                      OptionKey::prefixSuffixDatePart2, OptionKey::prefixSuffixDateSeperator2,
                                      OptionKey::prefixSuffixDatePart3, datePatterns());
    dg->addWidget(label(tr("Date:")), r, 0);
    // Adding the row layout also moves its pop-ups and fields from the page into dateBox.
    dg->addLayout(dateRow, r++, 1, 1, 3);
    QHBoxLayout* timeRow = patternRow(OptionKey::prefixSuffixTimePart1, OptionKey::prefixSuffixTimeSeperator1,
                                      OptionKey::prefixSuffixTimePart2, OptionKey::prefixSuffixTimeSeperator2,
                                      OptionKey::prefixSuffixTimePart3, timePatterns());
    dg->addWidget(label(tr("Time:")), r, 0);
    dg->addLayout(timeRow, r++, 1, 1, 3);
    dg->addWidget(label(tr("Text before the date:")), r, 0);
    dg->addWidget(textField(OptionKey::prefixSuffixDatePrefix), r++, 1);
    dg->addWidget(label(tr("Text after the date:")), r, 0);
    dg->addWidget(textField(OptionKey::prefixSuffixDateSuffix), r++, 1);
    grid->addWidget(dateBox, row++, 0, 1, 4);
    enableWhen(dateBox, OptionKey::isPrefixSuffixDate);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(row, 1);
}

QString PrefixSuffixTabPage::helpPage() const
{
    return QString(); // this tab has no page of its own: the help opens at its start
}

void PrefixSuffixHandlers::prefixSuffixChanged(int tag)
{
    // The tag is captured by value, so the change does not refer to a local of this call.
    changeDerived([tag](RenameOptions& o) { OptionDerivedState::choosePrefixSuffix(o, tag); });
}
