#pragma once
// Grid views over a data source: a table view (columns from fields, editors per column, footer sums, find
// panel, incremental search, new-item row) and a card/tile view, both following the dataset's current row
// both ways and reading rows on demand. The navigator is in Navigator.h.
//
//     grdCosteosDBTV->SetDataSource(dtsProduccionCosteos);
//     auto& c = grdCosteosDBTV->AddColumn("id_costeo", "Avance de");
//     c.Editor = ui::ColumnEditor::Lookup;
//     c.SetLookup(dtsCosteos, "id_costeo", "Descripcion");
//     grdCosteosDBTV->AddColumn("Total_MORVE", "Valor MORVE").Editor = ui::ColumnEditor::Currency;
//     grdCosteosDBTV->AddFooterSum("Total_MORVE", "$ ,0.00");
//     grdCosteosDBTV->Navigator()->SetVisibleButtons({6, 8, 9, 10, 11});
#include "platform/ui/CardView.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TableView.h"
