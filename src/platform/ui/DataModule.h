#pragma once
// A data module: a container that owns non-visual components (connection, transactions, datasets, data
// sources) and lists them in the order they were added (Components(i)), so that code walking them, such
// as giving every dataset the module's connection, meets them in a known order. Components of the layout
// are members registered once; components made at run time with the module as owner are created
// through it and freed with it.
#include "platform/db/Connection.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"

#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <type_traits>
#include <vector>

namespace ui {

// A component that takes a database connection through a connection property of its own (a grid's
// server-mode data source, for one).
class ConnectionClient {
public:
    virtual ~ConnectionClient() = default;
    virtual db::Connection* GetConnection() const = 0;
    virtual void SetConnection(db::Connection* connection) = 0;
};

struct Component {
    QString Name;
    const void* Address = nullptr;
    db::Connection* AsConnection = nullptr;
    db::Dataset* AsDataset = nullptr;
    db::DataSource* AsDataSource = nullptr;
    db::Transaction* AsTransaction = nullptr;
    ConnectionClient* AsConnectionClient = nullptr;
};

class DataModule : public QObject {
    Q_OBJECT
public:
    explicit DataModule(QObject* owner = nullptr);
    ~DataModule() override;

    // Adds a component of the layout (a member of the derived module; not owned). Returns it.
    template <typename T>
    T& RegisterComponent(T& component, const QString& name)
    {
        Add(Describe(component, name));
        return component;
    }
    // Creates a component owned by the module, freed with it (in reverse order of creation).
    template <typename T, typename... Args>
    T* CreateComponent(const QString& name, Args&&... args)
    {
        auto owned = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        FOwned.push_back(std::move(owned));
        Add(Describe(*raw, name));
        return raw;
    }
    // Frees a component the module created (and forgets it); nothing for components it does not own.
    void FreeComponent(const void* address);

    int ComponentCount() const { return int(FComponents.size()); }
    const Component& Components(int i) const { return FComponents.at(i); }
    const Component* FindComponent(const QString& name) const;

private:
    template <typename T>
    static Component Describe(T& c, const QString& name)
    {
        Component d;
        d.Name = name;
        d.Address = &c;
        if constexpr (std::is_base_of_v<db::Connection, T>) d.AsConnection = &c;
        if constexpr (std::is_base_of_v<db::Dataset, T>) {
            d.AsDataset = &c;
            c.SetName(name);
        }
        if constexpr (std::is_base_of_v<db::DataSource, T>) {
            d.AsDataSource = &c;
            c.SetName(name);
        }
        if constexpr (std::is_base_of_v<db::Transaction, T>) d.AsTransaction = &c;
        if constexpr (std::is_base_of_v<ConnectionClient, T>) d.AsConnectionClient = &c;
        return d;
    }
    void Add(const Component& c);

    QList<Component> FComponents;
    std::vector<std::shared_ptr<void>> FOwned;
};

}  // namespace ui
