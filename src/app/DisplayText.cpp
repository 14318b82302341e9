/*
 * Shows names literally in menus, labels and message boxes, and picks the wording for a count.
 */
#include "app/DisplayText.h"

#include "platform/Strings.h"

#include <QLabel>
#include <QMessageBox>

namespace DisplayText {

QString menuText(const QString& name)
{
    // replace works in place, so a copy keeps the caller's name unchanged: "R&D" gives "R&&D".
    QString text = name;
    return text.replace(u'&', QStringLiteral("&&"));
}

void setPlainText(QLabel* label, const QString& text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

void setPlainTexts(QMessageBox* box, const QString& text, const QString& informativeText)
{
    box->setText(text);
    box->setInformativeText(informativeText);
    // After both texts: the informative label exists only once it has a text.
    box->setTextFormat(Qt::PlainText);
    // This is the object name Qt itself gives the informative label; if none matches, the loop
    // does nothing.
    for (QLabel* label : box->findChildren<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
        label->setTextFormat(Qt::PlainText);
}

QString countText(const char* key, qint64 count)
{
    // A count of 1 without a singular entry falls back to the text of the plain key.
    const QString singular = QString::fromLatin1(key) + QStringLiteral("ONE");
    const QString format
        = count == 1 && Strings::has(singular) ? Strings::text(singular) : Strings::text(QString::fromLatin1(key));
    return format.arg(count);
}

} // namespace DisplayText
