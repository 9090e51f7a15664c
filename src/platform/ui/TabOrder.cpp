/*
 * Walks a window's layout tree depth first and lists the widgets that take Tab focus in reading
 * order. AddWidget and AddLayout recurse into each other, and ReadingOrder sorts each layout's
 * items by row, then column. SetTabOrderFromLayout chains the list into the window's tab order.
 */
#include "platform/ui/TabOrder.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>

namespace ui {

namespace {

void AddLayout(QLayout* layout, QList<QWidget*>& out);

void AddWidget(QWidget* w, QList<QWidget*>& out)
{
    // Separate windows are skipped together with their children.
    if (!w || w->isWindow()) return;
    const bool takesTab = w->focusPolicy() & Qt::TabFocus;
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        // the tabs where they are drawn: above or left of the pages, or after them
        const bool after = tabs->tabPosition() == QTabWidget::South || tabs->tabPosition() == QTabWidget::East;
        if (takesTab && !after) out << w;
        // The pages are walked from the tab widget itself, not from its layout.
        for (int i = 0; i < tabs->count(); ++i) AddWidget(tabs->widget(i), out);
        if (takesTab && after) out << w;
        return;
    }
    if (takesTab) out << w;
    if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
        for (int i = 0; i < stack->count(); ++i) AddWidget(stack->widget(i), out);
    } else if (auto* area = qobject_cast<QScrollArea*>(w)) {
        AddWidget(area->widget(), out);
    } else if (auto* split = qobject_cast<QSplitter*>(w)) {
        for (int i = 0; i < split->count(); ++i) AddWidget(split->widget(i), out);
    } else if (w->layout()) {
        AddLayout(w->layout(), out);
    }
}

// The items of a layout as a reader meets them.
QList<QLayoutItem*> ReadingOrder(QLayout* layout)
{
    struct Item {
        int row, column;
        QLayoutItem* item;
    };
    QList<Item> items;
    for (int i = 0; i < layout->count(); ++i) {
        // Column i by default, so a layout of no known kind keeps its insertion order.
        Item it{0, i, layout->itemAt(i)};
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(i, &it.row, &it.column, &rowSpan, &columnSpan);
        } else if (auto* form = qobject_cast<QFormLayout*>(layout)) {
            QFormLayout::ItemRole role = QFormLayout::LabelRole;
            form->getItemPosition(i, &it.row, &role);
            // The role's value stands in for the column, so a row's label comes before its field.
            it.column = int(role);
        } else if (auto* box = qobject_cast<QBoxLayout*>(layout)) {
            const bool reversed =
                box->direction() == QBoxLayout::RightToLeft || box->direction() == QBoxLayout::BottomToTop;
            // With three items in a right-to-left box, item 0 gets column 2 and is read last.
            if (reversed) it.column = layout->count() - 1 - i;
        }
        items << it;
    }
    // The stable sort keeps insertion order for items at the same position, such as two items in
    // one grid cell.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.row != b.row ? a.row < b.row : a.column < b.column; });
    QList<QLayoutItem*> out;
    for (const Item& it : items) out << it.item;
    return out;
}

void AddLayout(QLayout* layout, QList<QWidget*>& out)
{
    for (QLayoutItem* item : ReadingOrder(layout)) {
        // Spacers are neither widget nor layout and are skipped.
        if (QWidget* w = item->widget())
            AddWidget(w, out);
        else if (QLayout* l = item->layout())
            AddLayout(l, out);
    }
}

}  // namespace

QList<QWidget*> LayoutTabOrder(QWidget* window)
{
    QList<QWidget*> out;
    // A window without a layout gives an empty list.
    if (window && window->layout()) AddLayout(window->layout(), out);
    return out;
}

void SetTabOrderFromLayout(QWidget* window)
{
    const QList<QWidget*> order = LayoutTabOrder(window);
    // Each control is chained to the one before it; with fewer than two, nothing is set.
    for (qsizetype i = 1; i < order.size(); ++i) QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

}  // namespace ui
