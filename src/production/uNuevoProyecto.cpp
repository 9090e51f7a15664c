#include "production/uNuevoProyecto.h"

#include "core/uGral.h"
#include "foundation/Quelb.Tools.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Guid.h"
#include "production/dVRX03.h"

#include <QHash>
#include <QList>
#include <QVariant>
#include <limits>

namespace {

const QString sDescripcionPedido = QStringLiteral("Proyecto desde pedido %s");
const QString sDescripcionPlantilla = QStringLiteral("Proyecto desde plantilla %s");

inline QString S(const char* ANombre)
{
    return QString::fromLatin1(ANombre);
}

db::Field& F(db::Dataset& ADataSet, const char* ANombre)
{
    return ADataSet.FieldByName(S(ANombre));
}

// A quantity of four decimals as whole units, halves to the even neighbour.
qint64 Unidades(const db::Field& ACantidad)
{
    const rtl::Currency c = ACantidad.AsCurrency().Rounded(0);
    const qint64 unidades = c.Raw() / rtl::Currency::Scale;
    if (unidades > std::numeric_limits<int32_t>::max() || unidades < std::numeric_limits<int32_t>::min())
        throw rtl::ERangeError(QStringLiteral("La cantidad %1 no cabe en una partida de proyecto.").arg(c.ToString()));
    return unidades;
}

// The header, then every element with its line items and their sub-items; ALinea sets what differs between
// an order line and a template line. The line items follow the current element through their link.
template <class TLinea>
int64_t CopiarProyecto(TdmVRX03& dm, const TEncabezadoCopia& AEncabezado, db::Dataset& AElementos,
                       db::Dataset& ALineas, const QHash<qint64, QList<QVariant>>& ASubpartidas,
                       const char* AClaveLinea, TLinea&& ALinea)
{
    return CopiaTodoONada(dm, [&] {
        TCopiaProyecto copia(dm);
        const int64_t id = copia.Encabezado(AEncabezado);
        for (AElementos.First(); !AElementos.Eof(); AElementos.Next()) {
            const qint64 idElemento = copia.Elemento(AElementos);
            for (ALineas.First(); !ALineas.Eof(); ALineas.Next()) {
                ALinea(copia.NuevaPartida(idElemento, ALineas));
                const qint64 idPartida = copia.Partida();
                copia.Subpartidas(idPartida, ASubpartidas.value(F(ALineas, AClaveLinea).AsLargeInt()));
            }
        }
        return id;
    });
}

}  // namespace

int64_t NuevoProyectoDesdePedidoCopia(TdmVRX03& dm, int32_t AIDPedido)
{
    dm.AbrirPedido(AIDPedido);
    db::Query& pedido = dm.fdqPedido;
    if (pedido.IsEmpty()) throw ERegistroInexistente(QStringLiteral("No existe el pedido con id %1.").arg(AIDPedido));
    db::Query& elementos = dm.fdqPedidoElementos;
    db::Query& lineas = dm.fdqPedidoDetalle;
    lineas.Open();
    dm.fdqPedidoSubpartidas.Open();
    const QHash<qint64, QList<QVariant>> subpartidas = DescripcionesPorLinea(dm.fdqPedidoSubpartidas, S("id_pedidodetalle"));
    CursorEspera();

    TEncabezadoCopia h;
    h.IDPedido = F(pedido, "id_pedido").Value();
    h.IDCliente = F(pedido, "id_cliente").Value();
    h.FechaPromesa = F(pedido, "Fecha_Entrega").Value();
    h.Descripcion = rtl::Format(sDescripcionPedido, {QString::number(F(pedido, "Folio").AsLargeInt())});
    h.Total = F(pedido, "Total").Value();
    h.Notas = F(pedido, "Observaciones").Value();

    return CopiarProyecto(dm, h, elementos, lineas, subpartidas, "id_pedidodetalle", [&](db::Query& l) {
        F(l, "Cantidad").SetValue(Unidades(F(lineas, "Cantidad")));
        F(l, "Observaciones").SetValue(F(lineas, "Notas").Value());
        F(l, "Descripcion").SetValue(F(lineas, "Descripcion").Value());
    });
}

int64_t NuevoProyectoDesdePlantillaCopia(TdmVRX03& dm, int32_t AIDPlantilla)
{
    // Id 0 would append a new template header: there is no template to copy then.
    if (AIDPlantilla <= 0)
        throw ERegistroInexistente(QStringLiteral("No existe la plantilla con id %1.").arg(AIDPlantilla));
    dm.AbrirPlantillasPartidas(AIDPlantilla);
    db::Query& plantilla = dm.fdqPlantillas;
    if (plantilla.State() == db::DataSetState::Insert)
        throw ERegistroInexistente(QStringLiteral("No existe la plantilla con id %1.").arg(AIDPlantilla));
    db::Query& elementos = dm.fdqPlantillaElementos;
    db::Query& lineas = dm.fdqPlantillaPartidas;
    const QHash<qint64, QList<QVariant>> subpartidas =
        DescripcionesPorLinea(dm.fdqPlantillaSubpartidas, S("id_plantillaProducto"));
    CursorEspera();

    TEncabezadoCopia h;
    h.IDCliente = qint64(0);
    h.Descripcion = rtl::Format(sDescripcionPlantilla, {F(plantilla, "Descripcion").AsString()});
    h.Total = F(plantilla, "Total").Value();
    h.Notas = F(plantilla, "Notas").Value();

    return CopiarProyecto(dm, h, elementos, lineas, subpartidas, "id_plantillaProducto", [&](db::Query& l) {
        F(l, "Cantidad").SetValue(F(lineas, "Cantidad").Value());
        F(l, "Observaciones").SetValue(F(lineas, "Observaciones").Value());
    });
}

// ---- the pieces every copy is made of --------------------------------------------------------------------

TCopiaProyecto::TCopiaProyecto(TdmVRX03& dm) : FDM(dm), FUID(rtl::NewGuidText()) {}

int64_t TCopiaProyecto::Encabezado(const TEncabezadoCopia& AValores)
{
    db::Query& p = FDM.fdqClonarProyecto;
    p.Open();
    p.Append();
    F(p, "id_pedido").SetValue(AValores.IDPedido);
    F(p, "id_plantilla").SetAsLargeInt(0);
    F(p, "id_cliente").SetValue(AValores.IDCliente);
    F(p, "id_usuario").SetAsLargeInt(qint64(FDM.IDUsuario()));
    F(p, "UID").SetAsString(FUID);
    F(p, "Status").SetAsInteger(0);
    F(p, "Fecha").SetAsQDateTime(rtl::Clock::Now());
    F(p, "Fecha_Produccion").SetValue(AValores.FechaProduccion);
    F(p, "Fecha_Promesa").SetValue(AValores.FechaPromesa);
    F(p, "Fecha_Cierre").Clear();
    F(p, "Folio").SetAsLargeInt(qint64(FDM.Config()->Produccion()->NuevoFolio()));
    F(p, "Descripcion").SetValue(AValores.Descripcion);
    F(p, "Avance").SetAsInteger(0);
    F(p, "Costo").SetValue(AValores.Costo);
    F(p, "Total").SetValue(AValores.Total);
    F(p, "Notas").SetValue(AValores.Notas);
    p.Post();
    FIDProduccion = F(p, "id_produccion").AsLargeInt();
    FDM.fdqClonarElementos.Open();
    FDM.fdqClonarPartidas.Open();
    FDM.fdqClonarSubpartidas.Open();
    return FIDProduccion;
}

qint64 TCopiaProyecto::Elemento(db::Dataset& AOrigen)
{
    db::Query& e = FDM.fdqClonarElementos;
    e.Append();
    F(e, "id_produccion").SetAsLargeInt(FIDProduccion);
    F(e, "id_producto").SetValue(F(AOrigen, "id_producto").Value());
    F(e, "UID").SetAsString(FUID);
    F(e, "Descripcion").SetValue(F(AOrigen, "Descripcion").Value());
    e.Post();
    return F(e, "id_produccionelemento").AsLargeInt();
}

db::Query& TCopiaProyecto::NuevaPartida(const QVariant& AIDElemento, db::Dataset& AOrigen)
{
    db::Query& l = FDM.fdqClonarPartidas;
    l.Append();
    F(l, "id_produccionelemento").SetValue(AIDElemento);
    F(l, "id_produccion").SetAsLargeInt(FIDProduccion);
    F(l, "id_producto").SetValue(F(AOrigen, "id_producto").Value());
    F(l, "UID").SetAsString(FUID);
    F(l, "Precio_Unitario").SetValue(F(AOrigen, "Precio_Unitario").Value());
    F(l, "Importe").SetValue(F(AOrigen, "Importe").Value());
    return l;
}

qint64 TCopiaProyecto::Partida()
{
    db::Query& l = FDM.fdqClonarPartidas;
    l.Post();
    return F(l, "id_produccionPartida").AsLargeInt();
}

void TCopiaProyecto::Subpartidas(qint64 AIDPartida, const QList<QVariant>& ADescripciones)
{
    db::Query& s = FDM.fdqClonarSubpartidas;
    for (const QVariant& d : ADescripciones) {
        s.Append();
        F(s, "id_produccionPartida").SetAsLargeInt(AIDPartida);
        F(s, "UID").SetAsString(FUID);
        F(s, "Descripcion").SetValue(d);
        s.Post();
    }
}

int64_t CopiaTodoONada(TdmVRX03& dm, const std::function<int64_t()>& ACopiar)
{
    db::Connection& c = dm.fdcMain;
    const bool propia = !c.InTransaction();
    if (propia) c.StartTransaction();
    try {
        const int64_t id = ACopiar();
        if (propia)
            c.Commit();
        else
            c.CommitRetaining();
        return id;
    } catch (...) {
        // The copy datasets hold rows the database no longer has.
        for (db::Query* q : {&dm.fdqClonarSubpartidas, &dm.fdqClonarPartidas, &dm.fdqClonarElementos,
                             &dm.fdqClonarProyecto})
            q->Close();
        if (propia && c.InTransaction()) c.Rollback();
        throw;
    }
}

QHash<qint64, QList<QVariant>> DescripcionesPorLinea(db::Dataset& ASubpartidas, const QString& ALinea)
{
    QHash<qint64, QList<QVariant>> porLinea;
    db::Field& linea = ASubpartidas.FieldByName(ALinea);
    db::Field& descripcion = F(ASubpartidas, "Descripcion");
    for (ASubpartidas.First(); !ASubpartidas.Eof(); ASubpartidas.Next())
        porLinea[linea.AsLargeInt()].append(descripcion.Value());
    return porLinea;
}
