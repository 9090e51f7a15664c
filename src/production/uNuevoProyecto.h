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
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>

class TdmVRX03;
namespace db {
class Dataset;
class Field;
class Query;
}  // namespace db

// Opens the order with AbrirPedido and copies it and its lines without a commercialisation type; quantities
// are rounded to whole units, halves to even. Returns the new project's id. Raises when no order has that id.
int64_t NuevoProyectoDesdePedidoCopia(TdmVRX03& dm, int32_t AIDPedido);

// Opens the template with AbrirPlantillasPartidas (its header stays in edit and is never posted) and copies
// it. Returns the new project's id. Raises when no template has that id.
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

// Writes one new project through the copy datasets of the data module (fdqClonar*), which carry no record
// rules: every value is the one set here or by the caller. Each row is posted at once, so that its id is
// known to its children; the copy datasets keep only the row just posted (append only), so that a copy's
// memory does not grow with its size. The GUID is made with the object; fields are found once per copy.
class TCopiaProyecto {
public:
    explicit TCopiaProyecto(TdmVRX03& dm);

    const QString& UID() const { return FUID; }
    // Appends and posts the header, taking the next folio; opens the child copy datasets. Returns its id.
    int64_t Encabezado(const TEncabezadoCopia& AValores);
    // The element with the source's product and description; returns its id.
    qint64 Elemento(db::Dataset& AOrigen);
    // Appends a line item under the element (null: under none) with the source's product, unit price and
    // amount; the caller sets what differs between sources, then Partida posts it and returns its id.
    db::Query& NuevaPartida(const QVariant& AIDElemento, db::Dataset& AOrigen);
    qint64 Partida();
    void Subpartida(qint64 AIDPartida, const QVariant& ADescripcion);
    void Subpartidas(qint64 AIDPartida, const QList<QVariant>& ADescripciones);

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
    db::Field *FPartElemento, *FPartProduccion, *FPartProducto, *FPartUID, *FPartPrecio, *FPartImporte, *FPartID;
    db::Field *FSubPartida, *FSubUID, *FSubDescripcion;
};

// Runs ACopiar in one transaction of the module's connection (see the top of this file for a caller's
// transaction) and returns what it returns; on failure the copy datasets are closed and it raises again.
int64_t CopiaTodoONada(TdmVRX03& dm, const std::function<int64_t()>& ACopiar);

// The descriptions of a sub-item table's rows grouped by their line (field ALinea), in the order the
// dataset delivers them: one pass, so that each line finds its own without another scan.
QHash<qint64, QList<QVariant>> DescripcionesPorLinea(db::Dataset& ASubpartidas, const QString& ALinea);
