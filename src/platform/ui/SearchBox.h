#pragma once
// A search box over a list: Down, Up, Page Down and Page Up typed in the box move the list's current row
// (skipping the rows a filter hides) while the box keeps the focus.
class QAbstractItemView;
class QLineEdit;

namespace ui {

void MoveListFromSearchBox(QLineEdit* box, QAbstractItemView* list);

}  // namespace ui
