#pragma once
// The tab order of a window as its layouts read: every window's Tab runs top to bottom and left to right.
#include <QList>

class QWidget;

namespace ui {

// The controls of the window that take the focus by Tab, in the order its layouts read: the rows of a grid
// top to bottom, each row left to right; a box layout in its direction; a nested layout, group box or panel
// whole where it stands; the pages of a tab or stacked widget (its tabs before them, or after them when
// drawn below or right of them), a scroll area's content and a splitter's parts in turn. Controls outside
// every layout are not listed.
QList<QWidget*> LayoutTabOrder(QWidget* window);

// Sets the window's tab order to LayoutTabOrder.
void SetTabOrderFromLayout(QWidget* window);

}  // namespace ui
