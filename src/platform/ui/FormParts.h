#pragma once
// The parts every window builds the same way: its components' object names from one table, a label naming
// its control, a panel filled by one control, the footer row of buttons, and a fixed size fitted to the layout.
#include <QString>
#include <initializer_list>

class QDialog;
class QHBoxLayout;
class QLabel;
class QObject;
class QWidget;

namespace ui {

// One row of a window's naming table: the component and the name tests and style sheets know it by.
struct ObjectName {
    QObject* Object;
    const char* Name;
};

// Gives each component of the table its name.
void SetObjectNames(std::initializer_list<ObjectName> names);

// A label with `buddy` as the control its mnemonic focuses.
QLabel* NewBuddyLabel(const QString& text, QWidget* buddy, QWidget* parent);

// Lays `content` out over the whole of `container`, without margins (a grid's view filling its panel).
void FillWith(QWidget* container, QWidget* content);

// The row under a window's body: `left` from the left edge, then the room that is left, then `right` (the
// window's buttons) at the right edge.
QHBoxLayout* NewFooter(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right);

// Fixes the window at `width` and the height its layout asks for, without a size grip.
void FixSizeToLayout(QDialog* window, int width);

}  // namespace ui
