/*
 * Keeps the module's ordered component list and frees the components it created itself.
 */
#include "platform/ui/DataModule.h"

namespace ui {

DataModule::DataModule(QObject* owner) : QObject(owner)
{
}

DataModule::~DataModule()
{
    // The list is emptied before the owned components go, so no entry points at a freed one;
    // pop_back frees them last-created first.
    FComponents.clear();
    while (!FOwned.empty()) FOwned.pop_back();
}

void DataModule::Add(const Component& c)
{
    FComponents.append(c);
}

void DataModule::FreeComponent(const void* address)
{
    for (auto it = FOwned.begin(); it != FOwned.end(); ++it) {
        if (it->get() != address) continue;
        // Only owned components get here, so registered layout members are never removed from the
        // list.
        FComponents.removeIf([address](const Component& c) { return c.Address == address; });
        FOwned.erase(it);
        return;
    }
}

const Component* DataModule::FindComponent(const QString& name) const
{
    for (const Component& c : FComponents)
        if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

}  // namespace ui
