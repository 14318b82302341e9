/*
 * Asks for one line of text in a modal dialog and keeps it fit for use in a name. The same rules
 * apply twice: the validator enforces them while the user types, and cleanText applies them to the
 * initial text and to the result. Only okAction stores a result here, so cancelling leaves the
 * value as it was.
 */
#include "app/sheets/CustomTagValueWindowController.h"

#include "app/tabs/CustomTextFieldFormatter.h"
#include "platform/Strings.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Format characters are invisible ones such as the zero-width joiner. The line and paragraph
// separators have Unicode categories of their own, so the category test alone would let them
// through.
bool isControl(QChar c)
{
    const QChar::Category cat = c.category();
    return cat == QChar::Other_Control || cat == QChar::Other_Format || c == QChar::LineSeparator
        || c == QChar::ParagraphSeparator;
}

// The length limit of the shared formatter, plus what a name can hold: a slash
// would make the text a path, a control character an unreadable name.
class CustomTagValidator : public CustomTextFieldFormatter {
public:
    explicit CustomTagValidator(QObject* parent)
        : CustomTextFieldFormatter(CustomTagValueWindowController::kMaximumLength, false, parent)
    {
    }

    State validate(QString& text, int& pos) const override
    {
        // Invalid makes the field refuse the whole edit, so a pasted text with one control
        // character is not taken at all, whereas cleanText would just drop that character.
        for (QChar c : text) {
            if (isControl(c))
                return Invalid;
        }
        // One character replaces one, so the length and the cursor position stay right: "a/b"
        // becomes "a:b". It comes first so that the base class checks the final text.
        text.replace(u'/', u':');
        return CustomTextFieldFormatter::validate(text, pos);
    }
};

} // namespace

CustomTagValueWindowController::CustomTagValueWindowController(const QString& value, QWidget* parent)
    : QDialog(parent), m_valueTextField(new QLineEdit(this))
{
    setObjectName(QStringLiteral("CustomTagValue"));
    setWindowTitle(zvText("CUSTOMTAGTITLE"));
    setModal(true);
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(zvText("CUSTOMTAGMESSAGE"), this));
    m_valueTextField->setObjectName(QStringLiteral("valueTextField"));
    m_valueTextField->setValidator(new CustomTagValidator(m_valueTextField));
    // Cleaned beforehand because setText does not turn away a text that the validator calls
    // invalid.
    m_valueTextField->setText(cleanText(value));
    layout->addWidget(m_valueTextField);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CustomTagValueWindowController::okAction);
    connect(buttons, &QDialogButtonBox::rejected, this, &CustomTagValueWindowController::closeAction);
    layout->addWidget(buttons);
}

void CustomTagValueWindowController::okAction()
{
    // A text set from outside the field's validation is cleaned all the same.
    m_value = cleanText(m_valueTextField->text());
    accept();
}

void CustomTagValueWindowController::closeAction()
{
    reject();
}

QString CustomTagValueWindowController::ask(QWidget* parent, const QString& initial)
{
    CustomTagValueWindowController dialog(initial, parent);
    // The result code is not needed, as a cancelled dialog has stored nothing.
    dialog.exec();
    return dialog.value();
}

QString CustomTagValueWindowController::cleanText(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        if (!isControl(c))
            clean.append(c == u'/' ? QChar(u':') : c);
    }
    // The cut comes after the filtering, so dropped characters do not count towards the limit:
    // "a", a tab, "b/c" gives "ab:c", four characters.
    return clean.left(kMaximumLength);
}
