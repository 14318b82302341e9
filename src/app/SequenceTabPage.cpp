/*
 * Lays out the counter form of the sequence tab in one grid: start value, step, padding mask,
 * placement and separator. The helpers for fields and checks take an option's name, so the page
 * keeps no values in members of its own. The two radio groups also name the OptionHandlers method
 * for their choice. A running row number places the widgets, so the order of the statements is the
 * order on screen.
 */
#include "app/OptionTabPages.h"

#include "app/OptionFieldFilter.h"
#include "app/OptionHandlers.h"
#include "app/OptionStore.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

SequenceTabPage::SequenceTabPage(OptionStore& store, OptionHandlers& handlers, QWidget* parent)
    : OptionTabPage(store, handlers, parent)
{
    using namespace OptionFieldFilter;
    auto* grid = new QGridLayout(this);
    // The last widget of a line advances the row with row++. The numeric start ends row 0, the
    // alphabetic start row 1.
    int row = 0;

    // The buttons are fetched back below with button(0) and button(1), so these ids must stay in
    // step with those calls.
    QButtonGroup* kind
        = radioGroup(QStringLiteral("alphaNumericNumericAlphabeticIndex"), {{tr("Numeric"), 0}, {tr("Alphabetic"), 1}},
                     &OptionHandlers::alphaNumericNumericAlphabeticChanged);
    QButtonGroup* direction = radioGroup(QStringLiteral("alphaNumericIncrementDecrementIndex"),
                                         {{tr("Increment"), 0}, {tr("Decrement"), 1}},
                                         &OptionHandlers::alphaNumericIncrementDecrementChanged);

    // Start values: whole numbers or letters, filtered as typed.
    grid->addWidget(kind->button(0), row, 0);
    grid->addWidget(label(tr("Start with:")), row, 1);
    QLineEdit* numericStart = textField(QStringLiteral("alphaNumericNumericStartWith"), NumericStartTag);
    grid->addWidget(numericStart, row++, 2);
    grid->addWidget(kind->button(1), row, 0);
    grid->addWidget(label(tr("Start with:")), row, 1);
    QLineEdit* alphaStart = textField(QStringLiteral("alphaNumericAlphabeticStartWith"), AlphabeticStartTag);
    grid->addWidget(alphaStart, row++, 2);
    // The two start fields hang on separate flags of the options, not on the radio buttons
    // themselves.
    enableWhen(numericStart, QStringLiteral("isAlphaNumericNumeric"));
    enableWhen(alphaStart, QStringLiteral("isAlphaNumericAlphabetic"));

    grid->addWidget(direction->button(0), row, 0);
    grid->addWidget(label(tr("By:")), row, 1);
    QLineEdit* incrementBy = textField(QStringLiteral("alphaNumericIncrementBy"), WholeNumberTag2);
    grid->addWidget(incrementBy, row++, 2);
    grid->addWidget(direction->button(1), row, 0);
    grid->addWidget(label(tr("By:")), row, 1);
    QLineEdit* decrementBy = textField(QStringLiteral("alphaNumericDecrementBy"), WholeNumberTag3);
    grid->addWidget(decrementBy, row++, 2);
    enableWhen(incrementBy, QStringLiteral("isAlphaNumericIncrement"));
    enableWhen(decrementBy, QStringLiteral("isAlphaNumericDecrement"));

    grid->addWidget(label(tr("Padding mask:")), row, 0);
    grid->addWidget(textField(QStringLiteral("alphaNumericPaddingMask"), PaddingMaskTag), row, 2);
    auto* warning = new QLabel(this);
    // TabHandlers::validatePaddingMask finds the label by this name. With another name the lookup
    // gives null and the icon stays hidden.
    warning->setObjectName(QStringLiteral("paddingMaskWarningImage"));
    warning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    warning->setToolTip(tr("The start value is longer than the padding mask: the counter is cut to the "
                           "mask's length."));
    // Without an explicit hide, Qt would show the label together with the page.
    warning->hide();
    // The icon shares the mask field's row, so the row advances here and not at the field.
    grid->addWidget(warning, row++, 3);

    // Spanning columns 0 to 2 keeps the long text from widening the first column alone.
    grid->addWidget(check(tr("Add as prefix"), QStringLiteral("isAlphaNumericPrefix")), row++, 0, 1, 3);
    grid->addWidget(check(tr("Add as suffix"), QStringLiteral("isAlphaNumericSufix")), row++, 0, 1, 3);
    grid->addWidget(check(tr("Separator:"), QStringLiteral("isAlphaNumericSeperator")), row, 0);
    // This field is made without a filter tag, unlike the other text fields here.
    QLineEdit* separator = textField(QStringLiteral("alphaNumericSeperator"));
    enableWhen(separator, QStringLiteral("isAlphaNumericSeperator"));
    grid->addWidget(separator, row++, 2);
    grid->addWidget(check(tr("Restart the sequence in each folder"),
                          QStringLiteral("isAlphaNumericResetSequenceOnEachFolder")),
                    row++, 0, 1, 3);
    // Column 4 and the row after the last one (9 here) hold no widgets. They take the spare space
    // and keep the form packed at the top left.
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(row, 1);
}

QString SequenceTabPage::helpPage() const
{
    return QStringLiteral("Alphabetic-numerical-sequence-renaming.html");
}
