#pragma once
// Data-aware controls: each shows one field of its data source's current row and writes what the user
// changes into it (putting the dataset in edit when the source's AutoEdit allows). Each exposes the text it
// shows as the Qt property "text", which the required-field validation reads.
//
//     dbtDescripcion->Bind(dtsProduccion, "Descripcion");
//     dlcCliente->Bind(dtsProduccion, "id_cliente");
//     dlcCliente->SetListSource(dtsClientes, "id_cliente", "razon_social");
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBCurrencyEdit.h"
#include "platform/ui/DBDateEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBProgressBar.h"
#include "platform/ui/DBSpinEdit.h"
#include "platform/ui/DBText.h"
#include "platform/ui/DBToggleSwitch.h"
// what users of this header had from it before the controls had files of their own
#include "platform/db/DataSource.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/Dialog.h"

#include <memory>
