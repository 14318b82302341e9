/*
 * Keeps an integer tag on a widget as a dynamic property and finds widgets by it.
 */
#include "app/ViewTags.h"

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
    // A widget without the property yields 0, so 0 cannot serve as a tag.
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

} // namespace ViewTags
