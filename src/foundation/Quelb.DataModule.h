#pragma once
// Lends one data module's connection to every query and table of another data module, so that the
// datasets of several data modules work on one connection.
#include "platform/db/Connection.h"
#include "platform/ui/DataModule.h"

// Offered by a data module that can lend its connection.
class IDataModuleConnection {
public:
    static constexpr const char* IID = "{5B0E7D52-3C1A-4F8E-9A64-2D7C1E9B8F31}";
    virtual ~IDataModuleConnection() = default;
    // Points the datasets of ADataModule at this data module's connection.
    virtual void SetConnection(ui::DataModule* ADataModule) = 0;
};

class TDataModuleConnection {
public:
    // Visits the components ADataModule owns, in their order: every query or table (or a class derived from
    // one) gets AConnection; a component with a connection of its own (a server-mode data source) gets it
    // through that; everything else is left alone (memory tables, data sources, connections, transactions).
    static void SetConnection(ui::DataModule* ADataModule, db::Connection* AConnection);
};
