#pragma once
// New projects made in one pass from an authorised customer order or from a template: the header, then every
// element, line item and sub-item of the source, all under one new GUID. Costing lines, progress, documents
// and designs are not copied.
//
// Each creation is all or nothing: the header, every copied row and the advance of the folio counter are
// written in one transaction, committed only once the last row is stored. On any failure the transaction is
// rolled back (no row of the new project remains and the folio is not consumed) and the exception goes on
// to the caller. When the caller already has a transaction open, the copy runs inside it and commits it
// (retaining) at the end; a failure leaves that transaction to its owner to roll back.
#include <cstdint>

class TdmVRX03;

// Opens the order with AbrirPedido and copies it and its lines without a commercialisation type; quantities
// are rounded to whole units, halves to even. Returns the new project's id. Raises when no order has that id.
int64_t NuevoProyectoDesdePedidoCopia(TdmVRX03& dm, int32_t AIDPedido);

// Opens the template with AbrirPlantillasPartidas (its header stays in edit and is never posted) and copies
// it. Returns the new project's id. Raises when no template has that id.
int64_t NuevoProyectoDesdePlantillaCopia(TdmVRX03& dm, int32_t AIDPlantilla);
