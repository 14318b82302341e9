#pragma once
// View tags: the integers by which the controller finds a control of the
// window (the view the empty-list messages point at, the filtered option
// fields).
#include <QWidget>

namespace ViewTags {

enum : int {
    ListBox = 12000, // the view the empty-list messages point at
    RuleAddControl = 15000, // disabled on the rename-from-list tab
};

void setTag(QWidget* widget, int tag);
int tagOf(const QObject* widget); // 0 when none
// The first widget under root (root included) carrying the tag, or null.
QWidget* viewWithTag(QWidget* root, int tag);

} // namespace ViewTags
