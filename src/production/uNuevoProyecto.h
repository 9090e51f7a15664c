#pragma once
// New projects made in one pass from an authorised customer order, from a template or from another
// project: the header, then every element, line item and sub-item of the source, all under one new GUID.
// Costing lines, progress, documents and designs are not copied.
//
// Each creation is all or nothing: the header, every copied row and the advance of the folio counter are
// written in one transaction, committed only once the last row is stored. On any failure the transaction is
// rolled back (no row of the new project remains and the folio is not consumed) and the exception goes on
// to the caller. When the caller already has a transaction open, the copy runs inside it and commits it
// (retaining) at the end; a failure leaves that transaction to its owner to roll back.
#include "platform/db/Inserter.h"
#include "production/dVRX03.h"

#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>

// Opens the order with AbrirPedido and copies it and its lines without a commercialisation type; quantities
// are rounded to whole units, halves to even. Returns the new project's id. Raises when no order has that id.
int64_t NuevoProyectoDesdePedidoCopia(TdmVRX03& dm, int32_t AIDPedido);

// Opens the template with AbrirPlantillaCopia (its header stays in edit and is never posted) and copies it,
// reading its lines a block at a time. Returns the new project's id. Raises when no template has that id.
int64_t NuevoProyectoDesdePlantillaCopia(TdmVRX03& dm, int32_t AIDPlantilla);

// ---- the pieces every copy is made of --------------------------------------------------------------------

// The values of the new header that depend on the source. The rest is the same for every copy: the next
// folio, the acting user, the new GUID, status 0, now, no closing date, no progress, no template.
struct TEncabezadoCopia {
    QVariant IDPedido = qint64(0);
    QVariant IDCliente;
    QVariant FechaProduccion;
    QVariant FechaPromesa;
    QVariant Descripcion;
    QVariant Costo = qint64(0);
    QVariant Total;
    QVariant Notas;
};

// What a line's copy takes from its source line beyond what every copy takes (product, unit price, amount):
// the quantity, the notes, the description, each of the type of the line item's field (null: stored null).
struct TPartidaCopia {
    QVariant Cantidad;
    QVariant Observaciones;
    QVariant Descripcion;
};
// Sets ADestino, the new line item's values, from AOrigen, the source dataset at its line.
using TLineaCopia = std::function<void(TPartidaCopia& ADestino, db::Dataset& AOrigen)>;

// Steps of a copy, for a window that shows them; each may be empty.
struct TAvisosCopia {
    std::function<void()> Encabezado;       // the header is stored
    std::function<void()> Elemento;         // before each element
    std::function<void()> Lineas;           // before the lines of an element, and before the lines under none
    std::function<void()> Partida;          // before each line
    std::function<void()> Subpartidas;      // before the first sub-item of a line that has any
    std::function<void()> PartidaCopiada;   // after a line and its sub-items
    std::function<void()> ElementoCopiado;  // after an element and its lines
};

// The one copy of every source, in one transaction (CopiaTodoONada): the header, then each element of the
// source's open elements dataset with its lines, each line followed by its sub-items, in the source's key
// order. The lines are read a block at a time (TdmVRX03::AbrirLineasCopia), so that memory does not grow
// with the copy. A project's lines under none of its elements come last, under none.
int64_t CopiarProyecto(TdmVRX03& dm, TdmVRX03::TOrigenCopia AOrigen, qint64 AIDOrigen,
                       const TEncabezadoCopia& AEncabezado, const TLineaCopia& ALinea,
                       const TAvisosCopia& AAvisos = {});

// Writes one new project into the tables of the copy datasets of the data module (fdqClonar*), which carry
// no record rules: every value is the one set here or by the caller. The header and the elements are posted
// through their datasets (append only: they keep only the row just posted); the lines and sub-items, the
// bulk of a copy, go straight through one prepared insert each, so that a row costs its bind and run. Each
// row is written at once, so that its id is known to its children. The GUID is made with the object; fields
// are found once per copy.
class TCopiaProyecto {
public:
    explicit TCopiaProyecto(TdmVRX03& dm);

    const QString& UID() const { return FUID; }
    TCopiaProyecto(const TCopiaProyecto&) = delete;
    TCopiaProyecto& operator=(const TCopiaProyecto&) = delete;
    ~TCopiaProyecto();

    // Appends and posts the header, taking the next folio; opens the child copy datasets. Returns its id.
    int64_t Encabezado(const TEncabezadoCopia& AValores);
    // The element with the source's product and description; returns its id.
    qint64 Elemento(db::Dataset& AOrigen);
    // A line item under the element (null: under none) with the source's product, unit price and amount and
    // the values that differ between sources; returns its id.
    qint64 Partida(const QVariant& AIDElemento, db::Dataset& AOrigen, const TPartidaCopia& AValores);
    void Subpartida(qint64 AIDPartida, const QVariant& ADescripcion);
    // The source element's lines (AElemento null: a project's lines under none of its elements) under the
    // element copy AIDElemento (null: under none), each posted with its sub-items, one block at a time.
    void Lineas(TdmVRX03::TOrigenCopia AOrigen, qint64 AIDOrigen, const QVariant& AElemento,
                const QVariant& AIDElemento, const TLineaCopia& ALinea, const TAvisosCopia& AAvisos);

private:
    // The fields a copy writes, and those it reads from the last source dataset of elements and of lines.
    struct TOrigen {
        db::Dataset* DataSet = nullptr;
        db::Field* IDProducto = nullptr;
        db::Field* Descripcion = nullptr;
        db::Field* PrecioUnitario = nullptr;
        db::Field* Importe = nullptr;
    };
    const TOrigen& Origen(TOrigen& AOrigen, db::Dataset& ADataSet, bool ALinea);

    TdmVRX03& FDM;
    QString FUID;
    qint64 FIDProduccion = 0;
    TOrigen FOrigenElementos, FOrigenLineas;
    db::Field *FElemProduccion, *FElemProducto, *FElemUID, *FElemDescripcion, *FElemID;
    std::unique_ptr<db::Inserter> FPartidas, FSubpartidas;  // made with the header
};

// Runs ACopiar in one transaction of the module's connection (see the top of this file for a caller's
// transaction) and returns what it returns; on failure the copy datasets are closed and it raises again.
int64_t CopiaTodoONada(TdmVRX03& dm, const std::function<int64_t()>& ACopiar);
