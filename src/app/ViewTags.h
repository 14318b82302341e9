#pragma once
// View tags: the integers by which the controller finds a control of the
// window (the field an invalid option puts the focus on, the view the
// empty-list messages point at, the filtered option fields).
#include <QWidget>

namespace ViewTags {

enum : int {
    ListBox = 12000, // the view the empty-list messages point at
    RuleAddControl = 15000, // disabled on the rename-from-list tab
    InsertBeforeText = 740001,
    InsertAfterText = 740002,
    DateTimeBeforeText = 840001,
    DateTimeAfterText = 840002,
    GeneralRemoveAfterString = 640001,
    GeneralRemoveFromString = 640002,
    GeneralFilenameMask = 640003,
    PathBeforeText = 940001,
    PathAfterText = 940002,
};

void setTag(QWidget* widget, int tag);
int tagOf(const QObject* widget); // 0 when none
// The first widget under root (root included) carrying the tag, or null.
QWidget* viewWithTag(QWidget* root, int tag);
// Puts the focus on the field named `outlet` under root, else on the one
// carrying `tag` (0: none), its text selected; false when there is none.
bool focusField(QWidget* root, const QString& outlet, int tag);

} // namespace ViewTags
