/*
 * Builds the form for a numeric or alphabetic counter and keeps a warning beside the padding mask
 * in step with the options. The two radio pairs pass their tags to the handlers, which let
 * OptionDerivedState update the options that depend on the choice. The warning is decided in one
 * place, validatePaddingMask, which is reached from a change of kind, from optionChanged and from
 * refreshStates. It reads the options and not the text fields, so an option must be stored before
 * the check runs.
 */
#include "app/tabs/SequenceTabPage.h"

#include "app/tabs/OptionFieldFilter.h"
#include "app/tabs/OptionStore.h"
#include "engine/options/OptionDerivedState.h"
#include "engine/options/RenameOptions.h"
#include "app/shell/MainWindow.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

SequenceTabPage::SequenceTabPage(OptionStore& store, SequenceHandlers& handlers, QWidget* parent)
    : OptionTabPage(store, parent)
{
    using namespace OptionFieldFilter;
    auto* grid = new QGridLayout(this);
    int row = 0;

    // The group is made before the grid is filled because its two buttons go into separate rows,
    // each beside its own start value.
    QButtonGroup* kind
        = radioGroup(OptionKey::alphaNumericNumericAlphabeticIndex, {{tr("Numeric"), 0}, {tr("Alphabetic"), 1}},
                     [h = &handlers](int tag) { h->numericAlphabeticChanged(tag); });
    QButtonGroup* direction
        = radioGroup(OptionKey::alphaNumericIncrementDecrementIndex, {{tr("Increment"), 0}, {tr("Decrement"), 1}},
                     [h = &handlers](int tag) { h->incrementDecrementChanged(tag); });

    // Start values: whole numbers or letters, filtered as typed.
    grid->addWidget(kind->button(0), row, 0);
    grid->addWidget(label(tr("Start with:")), row, 1);
    QLineEdit* numericStart = textField(OptionKey::alphaNumericNumericStartWith, NumericStartTag);
    grid->addWidget(numericStart, row++, 2);
    grid->addWidget(kind->button(1), row, 0);
    grid->addWidget(label(tr("Start with:")), row, 1);
    QLineEdit* alphaStart = textField(OptionKey::alphaNumericAlphabeticStartWith, AlphabeticStartTag);
    grid->addWidget(alphaStart, row++, 2);
    // Each start field follows the flag of its own kind, so the value of the kind not chosen can
    // stay in its field while it cannot be edited.
    enableWhen(numericStart, OptionKey::isAlphaNumericNumeric);
    enableWhen(alphaStart, OptionKey::isAlphaNumericAlphabetic);

    grid->addWidget(direction->button(0), row, 0);
    grid->addWidget(label(tr("By:")), row, 1);
    QLineEdit* incrementBy = textField(OptionKey::alphaNumericIncrementBy, WholeNumberTag2);
    grid->addWidget(incrementBy, row++, 2);
    grid->addWidget(direction->button(1), row, 0);
    grid->addWidget(label(tr("By:")), row, 1);
    QLineEdit* decrementBy = textField(OptionKey::alphaNumericDecrementBy, WholeNumberTag3);
    grid->addWidget(decrementBy, row++, 2);
    enableWhen(incrementBy, OptionKey::isAlphaNumericIncrement);
    enableWhen(decrementBy, OptionKey::isAlphaNumericDecrement);

    grid->addWidget(label(tr("Padding mask:")), row, 0);
    grid->addWidget(textField(OptionKey::alphaNumericPaddingMask, PaddingMaskTag), row, 2);
    auto* warning = new QLabel(this);
    // validatePaddingMask looks the label up by this name; with another name here it would find
    // nothing and the warning would stay hidden.
    warning->setObjectName(QStringLiteral("paddingMaskWarningImage"));
    warning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    warning->setToolTip(tr("The start value is longer than the padding mask: the counter is cut to the "
                           "mask's length."));
    // An explicit hide keeps the label out of sight when the page itself is shown, until the check
    // makes it visible.
    warning->hide();
    grid->addWidget(warning, row++, 3);

    grid->addWidget(check(tr("Add as prefix"), OptionKey::isAlphaNumericPrefix), row++, 0, 1, 3);
    grid->addWidget(check(tr("Add as suffix"), OptionKey::isAlphaNumericSufix), row++, 0, 1, 3);
    grid->addWidget(check(tr("Separator:"), OptionKey::isAlphaNumericSeperator), row, 0);
    QLineEdit* separator = textField(OptionKey::alphaNumericSeperator);
    enableWhen(separator, OptionKey::isAlphaNumericSeperator);
    grid->addWidget(separator, row++, 2);
    grid->addWidget(check(tr("Restart the sequence in each folder"),
                          OptionKey::isAlphaNumericResetSequenceOnEachFolder),
                    row++, 0, 1, 3);
    // The fields end in column 2 and the warning sits in column 3, so the empty column 4 takes the
    // spare width.
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);
}

QString SequenceTabPage::helpPage() const
{
    return QStringLiteral("Alphabetic-numerical-sequence-renaming.html");
}

void SequenceHandlers::incrementDecrementChanged(int tag)
{
    changeDerived([tag](RenameOptions& o) { OptionDerivedState::chooseIncrementDecrement(o, tag); }, true);
}

void SequenceHandlers::numericAlphabeticChanged(int tag)
{
    // The derived options are changed first, since the check on the next line picks the start
    // value by isAlphaNumericNumeric.
    changeDerived([tag](RenameOptions& o) { OptionDerivedState::chooseNumericAlphabetic(o, tag); }, true);
    validatePaddingMask();
}

void SequenceHandlers::validatePaddingMask()
{
    const RenameOptions& o = options();
    const QString& mask = o.alphaNumericPaddingMask;
    // Only the start value of the active kind counts; an overlong value left in the other field
    // raises no warning.
    const QString& start = o.isAlphaNumericNumeric ? o.alphaNumericNumericStartWith : o.alphaNumericAlphabeticStartWith;
    // Lengths are compared in characters: with a mask of three, the start "1000" shows the warning
    // and "100" does not. An empty mask sets no limit, so it hides the warning.
    if (QWidget* warning = m_ctx.window.findChild<QWidget*>(QStringLiteral("paddingMaskWarningImage")))
        warning->setVisible(!mask.isEmpty() && start.size() > mask.size());
}

void SequenceHandlers::optionChanged(const QString& key)
{
    // These are the four options validatePaddingMask reads; if it comes to read another, that key
    // belongs here too.
    if (key == OptionKey::alphaNumericPaddingMask || key == OptionKey::alphaNumericNumericStartWith
        || key == OptionKey::alphaNumericAlphabeticStartWith || key == OptionKey::isAlphaNumericNumeric)
        validatePaddingMask();
}
