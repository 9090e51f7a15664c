/*
 * Forwards Down, Up, Page Down and Page Up from a line edit to an item view through an event
 * filter that the box owns. Any other key, and any of these four pressed with a modifier, reaches
 * the box as usual.
 */
#include "platform/ui/SearchBox.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace ui {

namespace {

class ListKeys : public QObject {
public:
    ListKeys(QLineEdit* box, QAbstractItemView* list) : QObject(box), FList(list) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // FList is a QPointer, so once the list is destroyed every key passes through.
        if (e->type() != QEvent::KeyPress || !FList) return QObject::eventFilter(o, e);
        auto* ke = static_cast<QKeyEvent*>(e);
        const int k = ke->key();
        // Shift+Down and the like stay in the box, where they extend the text selection.
        if ((k != Qt::Key_Down && k != Qt::Key_Up && k != Qt::Key_PageDown && k != Qt::Key_PageUp) ||
            ke->modifiers() != Qt::NoModifier)
            return QObject::eventFilter(o, e);
        auto* box = static_cast<QWidget*>(o);
        // A fresh event without modifiers is sent straight to the list.
        QKeyEvent copy(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(FList, &copy);
        // an item view takes the focus when no widget holds it (a window not yet active): the box keeps it
        if (box->window()->focusWidget() != box) box->setFocus(Qt::OtherFocusReason);
        // Consumed, so the box does not also handle the key.
        return true;
    }

private:
    QPointer<QAbstractItemView> FList;
};

}  // namespace

void MoveListFromSearchBox(QLineEdit* box, QAbstractItemView* list)
{
    // Removing an earlier filter makes a second call retarget the box instead of moving two lists.
    for (QObject* o : box->children())
        if (auto* old = dynamic_cast<ListKeys*>(o)) {
            box->removeEventFilter(old);
            delete old;
        }
    box->installEventFilter(new ListKeys(box, list));
}

}  // namespace ui
