/*
 * Shows one radio button per operation, each with the fields that operation needs beside it, and
 * enables those fields only while their operation is current. A click passes the button's id to
 * the handler, which lets chooseGeneralOperation update the options that depend on it and then
 * pulses the settings change.
 */
#include "app/tabs/GeneralTabPage.h"

#include "app/tabs/OptionFieldFilter.h"
#include "app/tabs/OptionStore.h"
#include "engine/options/OptionDerivedState.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLineEdit>

GeneralTabPage::GeneralTabPage(OptionStore& store, GeneralHandlers& handlers, QWidget* parent)
    : OptionTabPage(store, parent)
{
    auto* grid = new QGridLayout(this);
    QButtonGroup* op = radioGroup(OptionKey::generalOptionsIndex,
                                  {{tr("Change the case of the name to:"), 0},
                                   {tr("Change the case of the extension to:"), 1},
                                   {tr("Remove the extension"), 2},
                                   {tr("Add or change the extension to:"), 3},
                                   {tr("Reverse the name"), 4},
                                   {tr("Remove spaces"), 5},
                                   {tr("Swap the name around the separator:"), 6},
                                   {tr("Swap the name at position:"), 7},
                                   {tr("Remove everything after text:"), 8},
                                   {tr("Remove everything from text:"), 9},
                                   {tr("Apply the padding mask:"), 10},
                                   {tr("Replace the characters Windows forbids with:"), 11}},
                                  [h = &handlers](int tag) { h->generalOptionsChanged(tag); });
    // This key differs by one letter from the generalOptionsIndex the radio group is bound to; the
    // fields' enabled states compare against this one.
    const QString current = OptionKey::generalOptionIndex;
    // The id serves as button id, grid row and the index that enables the fields, so a new
    // operation in the middle means renumbering all three uses. For example, place(8, text, label,
    // number) puts the button in row 8, column 0 and the others in columns 1 to 3.
    auto place = [&](int id, QWidget* a = nullptr, QWidget* b = nullptr, QWidget* c = nullptr) {
        grid->addWidget(op->button(id), id, 0);
        int col = 1;
        for (QWidget* w : {a, b, c}) {
            // Unused arguments are null and take no column.
            if (!w)
                continue;
            enableWhenIndex(w, current, id);
            grid->addWidget(w, id, col++);
        }
    };
    // Stored values start at 1 while item positions start at 0: "lower case" is item 1 but value
    // 2.
    const std::initializer_list<std::pair<QString, int>> cases
        = {{tr("UPPER CASE"), 1}, {tr("lower case"), 2}, {tr("Capitalized Words"), 3}};
    place(0, popup(OptionKey::generalFileNameCase, cases));
    place(1, popup(OptionKey::generalExtensionCase, cases));
    place(2);
    place(3, textField(OptionKey::generalChangeExtension));
    place(4);
    place(5);
    place(6, textField(OptionKey::generalSwapSeperator));
    place(7, numberField(OptionKey::generalSwapPosition));
    place(8, textField(OptionKey::generalRemoveAfterString), label(tr("occurrence:")),
          numberField(OptionKey::generalRemoveAfterStringOccurrence));
    place(9, textField(OptionKey::generalRemoveFromString), label(tr("occurrence:")),
          numberField(OptionKey::generalRemoveFromStringOccurrence));
    place(10, textField(OptionKey::generalFilenameMask));
    // The tag has characters Windows forbids trimmed from both ends of the replacement.
    place(11, textField(OptionKey::generalConvertWindowsCompatibleString, OptionFieldFilter::WindowsReplacementTag));
    grid->setColumnStretch(4, 1);
    // Operations fill rows 0 to 11; the empty row 12 takes the spare height.
    grid->setRowStretch(12, 1);
}

QString GeneralTabPage::helpPage() const
{
    return QStringLiteral("General_Tab.html");
}

void GeneralHandlers::generalOptionsChanged(int tag)
{
    changeDerived([tag](RenameOptions& o) { OptionDerivedState::chooseGeneralOperation(o, tag); }, true);
}
