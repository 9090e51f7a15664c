/*
 * Small builders that window code shares; each one installs or returns plain Qt labels and
 * layouts, whose ownership then follows Qt's parent chain.
 */
#include "platform/ui/FormParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ui {

void SetObjectNames(std::initializer_list<ObjectName> names)
{
    for (const ObjectName& n : names) n.Object->setObjectName(QString::fromLatin1(n.Name));
}

QLabel* NewBuddyLabel(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

void FillWith(QWidget* container, QWidget* content)
{
    // The layout installs itself on container; a container that already has a layout keeps it, and
    // Qt warns.
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

QHBoxLayout* NewFooter(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right)
{
    auto* row = new QHBoxLayout;
    for (QWidget* w : left) row->addWidget(w);
    row->addStretch(1);
    for (QWidget* w : right) row->addWidget(w);
    return row;
}

void FixSizeToLayout(QDialog* window, int width)
{
    window->resize(width, window->sizeHint().height());
    // Freezes the size just applied, so neither the user nor the layout can change it later.
    window->setFixedSize(window->size());
    window->setSizeGripEnabled(false);
}

}  // namespace ui
