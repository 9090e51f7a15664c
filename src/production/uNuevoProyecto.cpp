#include "production/uNuevoProyecto.h"

#include "core/uGral.h"
#include "foundation/Quelb.Tools.h"
#include "platform/db/DataSource.h"
#include "platform/db/ScopedTransaction.h"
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

constexpr char sDescripcionPedido[] = "Proyecto desde pedido %s";
constexpr char sDescripcionPlantilla[] = "Proyecto desde plantilla %s";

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
// an order line and a template line, ASubpartidas copies a line's sub-items. The line items follow the
// current element through their link.
template <class TLinea, class TSubpartidas>
int64_t CopiarProyecto(TdmVRX03& dm, const TEncabezadoCopia& AEncabezado, db::Dataset& AElementos, db::Dataset& ALineas,
                       TLinea&& ALinea, TSubpartidas&& ASubpartidas)
{
    return CopiaTodoONada(dm, [&] {
        TCopiaProyecto copia(dm);
        const int64_t id = copia.Encabezado(AEncabezado);
        for (AElementos.First(); !AElementos.Eof(); AElementos.Next()) {
            const qint64 idElemento = copia.Elemento(AElementos);
            for (ALineas.First(); !ALineas.Eof(); ALineas.Next()) {
                ALinea(copia.NuevaPartida(idElemento, ALineas));
                ASubpartidas(copia, copia.Partida());
            }
        }
        return id;
    });
}

// What the copy reads of an order's lines, and of a line's sub-items.
constexpr char sCopiaPedidoDetalle[] =
    "select id_pedidodetalle, id_producto, Cantidad, Descripcion, Precio_Unitario, Importe, Notas\n"
    "from Pedidos_Detalle with (nolock)\nwhere Tipo_Comercializacion is null and id_pedidoelemento = "
    ":id_pedidoelemento";
constexpr char sCopiaPedidoSubpartidas[] =
    "select Descripcion from Pedidos_Subpartidas with (nolock) where id_pedidodetalle = :id_pedidodetalle";

}  // namespace

int64_t NuevoProyectoDesdePedidoCopia(TdmVRX03& dm, int32_t AIDPedido)
{
    dm.AbrirPedido(AIDPedido);
    db::Query& pedido = dm.fdqPedido;
    if (pedido.IsEmpty()) throw ERegistroInexistente(QStringLiteral("No existe el pedido con id %1.").arg(AIDPedido));
    db::Query& elementos = dm.fdqPedidoElementos;
    // The lines follow the current element and the sub-items the current line, so that only one element's
    // lines and one line's sub-items are in memory at a time.
    using FT = db::FieldType;
    db::Query lineas(&dm.fdcMain);
    lineas.SetName(S("fdqCopiaPedidoDetalle"));
    lineas.SetSQL(sCopiaPedidoDetalle);
    db::Field& idLinea = lineas.AddField(S("id_pedidodetalle"), FT::LargeInt);
    lineas.AddField(S("id_producto"), FT::LargeInt);
    db::Field& cantidad = lineas.AddField(S("Cantidad"), FT::BCD);
    db::Field& descripcion = lineas.AddField(S("Descripcion"), FT::String, 50);
    lineas.AddField(S("Precio_Unitario"), FT::Currency);
    lineas.AddField(S("Importe"), FT::Currency);
    db::Field& notas = lineas.AddField(S("Notas"), FT::String, 512);
    lineas.ParamByName(S("id_pedidoelemento")).SetDataType(FT::LargeInt);
    lineas.SetReadOnly(true);
    lineas.SetMasterSource(&dm.dtsPedidoElementos);
    lineas.SetMasterFields(S("id_pedidoelemento"));
    db::DataSource dtsLineas(&lineas);
    db::Query subpartidas(&dm.fdcMain);
    subpartidas.SetName(S("fdqCopiaPedidoSubpartidas"));
    subpartidas.SetSQL(sCopiaPedidoSubpartidas);
    db::Field& subDescripcion = subpartidas.AddField(S("Descripcion"), FT::WideMemo);
    subpartidas.ParamByName(S("id_pedidodetalle")).SetDataType(FT::LargeInt);
    subpartidas.SetReadOnly(true);
    subpartidas.SetMasterSource(&dtsLineas);
    subpartidas.SetMasterFields(S("id_pedidodetalle"));
    lineas.Open();
    subpartidas.Open();
    Q_UNUSED(idLinea);
    CursorEspera();

    TEncabezadoCopia h;
    h.IDPedido = F(pedido, "id_pedido").Value();
    h.IDCliente = F(pedido, "id_cliente").Value();
    h.FechaPromesa = F(pedido, "Fecha_Entrega").Value();
    h.Descripcion = rtl::Format(sDescripcionPedido, {QString::number(F(pedido, "Folio").AsLargeInt())});
    h.Total = F(pedido, "Total").Value();
    h.Notas = F(pedido, "Observaciones").Value();

    db::Query& destino = dm.fdqClonarPartidas;
    db::Field& dCantidad = F(destino, "Cantidad");
    db::Field& dObservaciones = F(destino, "Observaciones");
    db::Field& dDescripcion = F(destino, "Descripcion");
    return CopiarProyecto(
        dm, h, elementos, lineas,
        [&](db::Query&) {
            dCantidad.SetValue(Unidades(cantidad));
            dObservaciones.SetValue(notas.Value());
            dDescripcion.SetValue(descripcion.Value());
        },
        [&](TCopiaProyecto& copia, qint64 AIDPartida) {
            for (subpartidas.First(); !subpartidas.Eof(); subpartidas.Next())
                copia.Subpartida(AIDPartida, subDescripcion.Value());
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

    db::Field& clave = F(lineas, "id_plantillaProducto");
    db::Field& cantidad = F(lineas, "Cantidad");
    db::Field& observaciones = F(lineas, "Observaciones");
    db::Query& destino = dm.fdqClonarPartidas;
    db::Field& dCantidad = F(destino, "Cantidad");
    db::Field& dObservaciones = F(destino, "Observaciones");
    return CopiarProyecto(
        dm, h, elementos, lineas,
        [&](db::Query&) {
            dCantidad.SetValue(cantidad.Value());
            dObservaciones.SetValue(observaciones.Value());
        },
        [&](TCopiaProyecto& copia, qint64 AIDPartida) {
            copia.Subpartidas(AIDPartida, subpartidas.value(clave.AsLargeInt()));
        });
}

// ---- the pieces every copy is made of --------------------------------------------------------------------

TCopiaProyecto::TCopiaProyecto(TdmVRX03& dm)
    : FDM(dm),
      FUID(rtl::NewGuidText()),
      FElemProduccion(&F(dm.fdqClonarElementos, "id_produccion")),
      FElemProducto(&F(dm.fdqClonarElementos, "id_producto")),
      FElemUID(&F(dm.fdqClonarElementos, "UID")),
      FElemDescripcion(&F(dm.fdqClonarElementos, "Descripcion")),
      FElemID(&F(dm.fdqClonarElementos, "id_produccionelemento")),
      FPartElemento(&F(dm.fdqClonarPartidas, "id_produccionelemento")),
      FPartProduccion(&F(dm.fdqClonarPartidas, "id_produccion")),
      FPartProducto(&F(dm.fdqClonarPartidas, "id_producto")),
      FPartUID(&F(dm.fdqClonarPartidas, "UID")),
      FPartPrecio(&F(dm.fdqClonarPartidas, "Precio_Unitario")),
      FPartImporte(&F(dm.fdqClonarPartidas, "Importe")),
      FPartID(&F(dm.fdqClonarPartidas, "id_produccionPartida")),
      FSubPartida(&F(dm.fdqClonarSubpartidas, "id_produccionPartida")),
      FSubUID(&F(dm.fdqClonarSubpartidas, "UID")),
      FSubDescripcion(&F(dm.fdqClonarSubpartidas, "Descripcion"))
{
}

const TCopiaProyecto::TOrigen& TCopiaProyecto::Origen(TOrigen& AOrigen, db::Dataset& ADataSet, bool ALinea)
{
    if (AOrigen.DataSet == &ADataSet) return AOrigen;
    AOrigen.DataSet = &ADataSet;
    AOrigen.IDProducto = &F(ADataSet, "id_producto");
    AOrigen.Descripcion = ALinea ? nullptr : &F(ADataSet, "Descripcion");
    AOrigen.PrecioUnitario = ALinea ? &F(ADataSet, "Precio_Unitario") : nullptr;
    AOrigen.Importe = ALinea ? &F(ADataSet, "Importe") : nullptr;
    return AOrigen;
}

int64_t TCopiaProyecto::Encabezado(const TEncabezadoCopia& AValores)
{
    db::Query& p = FDM.fdqClonarProyecto;
    for (db::Query* q :
         {&FDM.fdqClonarProyecto, &FDM.fdqClonarElementos, &FDM.fdqClonarPartidas, &FDM.fdqClonarSubpartidas})
        q->SetAppendOnly(true);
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
    const TOrigen& o = Origen(FOrigenElementos, AOrigen, false);
    db::Query& e = FDM.fdqClonarElementos;
    e.Append();
    FElemProduccion->SetAsLargeInt(FIDProduccion);
    FElemProducto->SetValue(o.IDProducto->Value());
    FElemUID->SetAsString(FUID);
    FElemDescripcion->SetValue(o.Descripcion->Value());
    e.Post();
    return FElemID->AsLargeInt();
}

db::Query& TCopiaProyecto::NuevaPartida(const QVariant& AIDElemento, db::Dataset& AOrigen)
{
    const TOrigen& o = Origen(FOrigenLineas, AOrigen, true);
    db::Query& l = FDM.fdqClonarPartidas;
    l.Append();
    FPartElemento->SetValue(AIDElemento);
    FPartProduccion->SetAsLargeInt(FIDProduccion);
    FPartProducto->SetValue(o.IDProducto->Value());
    FPartUID->SetAsString(FUID);
    FPartPrecio->SetValue(o.PrecioUnitario->Value());
    FPartImporte->SetValue(o.Importe->Value());
    return l;
}

qint64 TCopiaProyecto::Partida()
{
    FDM.fdqClonarPartidas.Post();
    return FPartID->AsLargeInt();
}

void TCopiaProyecto::Subpartida(qint64 AIDPartida, const QVariant& ADescripcion)
{
    db::Query& s = FDM.fdqClonarSubpartidas;
    s.Append();
    FSubPartida->SetAsLargeInt(AIDPartida);
    FSubUID->SetAsString(FUID);
    FSubDescripcion->SetValue(ADescripcion);
    s.Post();
}

void TCopiaProyecto::Subpartidas(qint64 AIDPartida, const QList<QVariant>& ADescripciones)
{
    for (const QVariant& d : ADescripciones) Subpartida(AIDPartida, d);
}

int64_t CopiaTodoONada(TdmVRX03& dm, const std::function<int64_t()>& ACopiar)
{
    db::ScopedTransaction t(dm.fdcMain, db::ScopedTransaction::Joined::CommitRetaining);
    try {
        const int64_t id = ACopiar();
        t.Commit();
        return id;
    } catch (...) {
        // The copy datasets hold rows the database no longer has; closed before the rollback.
        for (db::Query* q :
             {&dm.fdqClonarSubpartidas, &dm.fdqClonarPartidas, &dm.fdqClonarElementos, &dm.fdqClonarProyecto})
            q->Close();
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
