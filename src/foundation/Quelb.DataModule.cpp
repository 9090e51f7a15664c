/*
 * Points the queries and tables of a data module, and any component with a connection of its own,
 * at one given connection; a null data module is ignored.
 */
#include "foundation/Quelb.DataModule.h"

#include "platform/db/Dataset.h"

void TDataModuleConnection::SetConnection(ui::DataModule* ADataModule, db::Connection* AConnection)
{
    if (!ADataModule) return;
    for (int i = 0; i < ADataModule->ComponentCount(); ++i) {
        const ui::Component& c = ADataModule->Components(i);
        if (c.AsDataset && (dynamic_cast<db::Query*>(c.AsDataset) || dynamic_cast<db::Table*>(c.AsDataset)))
            c.AsDataset->SetConnection(AConnection);
        else if (c.AsConnectionClient)
            c.AsConnectionClient->SetConnection(AConnection);
    }
}
