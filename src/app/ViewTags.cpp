/*
 * Marks widgets with an integer kept in a dynamic property and finds them again by walking the
 * widget tree, so that a caller can focus a field by object name or by number.
 */
#include "app/ViewTags.h"

#include <QLineEdit>

namespace {
const char* const kTagProperty = "zvTag";
}

namespace ViewTags {

void setTag(QWidget* widget, int tag)
{
    widget->setProperty(kTagProperty, tag);
}

int tagOf(const QObject* widget)
{
    return widget ? widget->property(kTagProperty).toInt() : 0;
}

QWidget* viewWithTag(QWidget* root, int tag)
{
    if (!root)
        return nullptr;
    if (tagOf(root) == tag)
        return root;
    const QList<QWidget*> all = root->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (tagOf(w) == tag)
            return w;
    }
    return nullptr;
}

bool focusField(QWidget* root, const QString& outlet, int tag)
{
    QWidget* field = nullptr;
    if (!outlet.isEmpty())
        field = root->findChild<QWidget*>(outlet);
    // An untagged widget reads as 0, so searching for 0 would match the first untagged one.
    if (!field && tag != 0)
        field = viewWithTag(root, tag);
    if (!field)
        return false;
    field->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    return true;
}

} // namespace ViewTags
