/*
 * Creates a new production project by copying an order, a template or a project into the fdqClonar
 * datasets inside one transaction. The two entry points read the source header into a
 * TEncabezadoCopia and pass a callback that fills each copied line's quantity, observations and
 * description. CopiarProyecto then drives TCopiaProyecto: Encabezado first, which posts the header
 * and prepares the inserters, then, for each source element, Elemento followed by Lineas. Lineas
 * copies lines in blocks and merges in each block's sub-items in line order. CopiaTodoONada
 * commits the whole copy or, on any exception, closes the copy datasets and rethrows.
 */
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

#include <QVariant>
#include <limits>

namespace {

// The %s is filled by rtl::Format, with the order's folio here and the template's description
// below.
constexpr char sDescripcionPedido[] = "Proyecto desde pedido %s";
constexpr char sDescripcionPlantilla[] = "Proyecto desde plantilla %s";

// Field names here are plain ASCII, so a Latin-1 conversion is enough.
inline QString S(const char* ANombre)
{
    return QString::fromLatin1(ANombre);
}

db::Field& F(db::Dataset& ADataSet, const char* ANombre)
{
    return ADataSet.FieldByName(S(ANombre));
}

// A quantity of four decimals as whole units, halves to the even neighbour.
int Unidades(const db::Field& ACantidad)
{
    // Rounds to zero decimals before dividing, so the division by Scale is exact. For example, 2.5
    // gives 2 and 3.5 gives 4.
    const rtl::Currency c = ACantidad.AsCurrency().Rounded(0);
    const qint64 unidades = c.Raw() / rtl::Currency::Scale;
    // A value outside the int32 range throws ERangeError, with the rounded figure in the message,
    // instead of being truncated.
    if (unidades > std::numeric_limits<int32_t>::max() || unidades < std::numeric_limits<int32_t>::min())
        throw rtl::ERangeError(QStringLiteral("La cantidad %1 no cabe en una partida de proyecto.").arg(c.ToString()));
    return int(unidades);
}

void Aviso(const std::function<void()>& AAviso)
{
    // An empty callback is skipped, so a caller sets only the notices it cares about.
    if (AAviso) AAviso();
}

}  // namespace

int64_t NuevoProyectoDesdePedidoCopia(TdmVRX03& dm, int32_t AIDPedido)
{
    dm.AbrirPedido(AIDPedido);
    db::Query& pedido = dm.fdqPedido;
    // A missing order throws before the wait cursor is set and before any transaction starts.
    if (pedido.IsEmpty()) throw ERegistroInexistente(QStringLiteral("No existe el pedido con id %1.").arg(AIDPedido));
    CursorEspera();

    TEncabezadoCopia h;
    h.IDPedido = F(pedido, "id_pedido").Value();
    h.IDCliente = F(pedido, "id_cliente").Value();
    h.FechaPromesa = F(pedido, "Fecha_Entrega").Value();
    // The folio is printed as a whole number inside the description template.
    h.Descripcion = rtl::Format(sDescripcionPedido, {QString::number(F(pedido, "Folio").AsLargeInt())});
    h.Total = F(pedido, "Total").Value();
    h.Notas = F(pedido, "Observaciones").Value();

    db::Query& origen = dm.fdqCopiaPedidoDetalle;
    // The fields are looked up once, before the copy starts. The line callback then reads these
    // fields of fdqCopiaPedidoDetalle rather than the dataset it is passed.
    db::Field& cantidad = F(origen, "Cantidad");
    db::Field& notas = F(origen, "Notas");
    db::Field& descripcion = F(origen, "Descripcion");
    return CopiarProyecto(dm, TdmVRX03::TOrigenCopia::Pedido, AIDPedido, h, [&](TPartidaCopia& d, db::Dataset&) {
        // Order quantities go through Unidades, so a fractional quantity becomes whole units or
        // throws if it does not fit.
        d.Cantidad = Unidades(cantidad);
        d.Observaciones = notas.Value();
        d.Descripcion = descripcion.Value();
    });
}

int64_t NuevoProyectoDesdePlantillaCopia(TdmVRX03& dm, int32_t AIDPlantilla)
{
    // Id 0 would append a new template header: there is no template to copy then.
    if (AIDPlantilla <= 0)
        throw ERegistroInexistente(QStringLiteral("No existe la plantilla con id %1.").arg(AIDPlantilla));
    dm.AbrirPlantillaCopia(AIDPlantilla);
    db::Query& plantilla = dm.fdqPlantillas;
    // An insert state after opening is treated as "no template with that id", because no existing
    // row was loaded.
    if (plantilla.State() == db::DataSetState::Insert)
        throw ERegistroInexistente(QStringLiteral("No existe la plantilla con id %1.").arg(AIDPlantilla));
    CursorEspera();

    TEncabezadoCopia h;
    // A template carries no client, so the new project gets client 0.
    h.IDCliente = qint64(0);
    h.Descripcion = rtl::Format(sDescripcionPlantilla, {F(plantilla, "Descripcion").AsString()});
    h.Total = F(plantilla, "Total").Value();
    h.Notas = F(plantilla, "Notas").Value();

    db::Query& origen = dm.fdqCopiaPlantillaPartidas;
    db::Field& cantidad = F(origen, "Cantidad");
    db::Field& observaciones = F(origen, "Observaciones");
    return CopiarProyecto(dm, TdmVRX03::TOrigenCopia::Plantilla, AIDPlantilla, h, [&](TPartidaCopia& d, db::Dataset&) {
        // No description is set for template lines, so the Descripcion in TPartidaCopia keeps
        // whatever value it already holds.
        d.Cantidad = cantidad.Value();
        d.Observaciones = observaciones.Value();
    });
}

int64_t CopiarProyecto(TdmVRX03& dm, TdmVRX03::TOrigenCopia AOrigen, qint64 AIDOrigen,
                       const TEncabezadoCopia& AEncabezado, const TLineaCopia& ALinea, const TAvisosCopia& AAvisos)
{
    using O = TdmVRX03::TOrigenCopia;
    // The static_cast gives all three operands of the conditional one type, db::Dataset&, so the
    // chosen query binds to a single reference.
    db::Dataset& elementos = AOrigen == O::Pedido      ? static_cast<db::Dataset&>(dm.fdqPedidoElementos)
                             : AOrigen == O::Plantilla ? dm.fdqPlantillaElementos
                                                       : dm.fdqProduccionElementos;
    // The key field of the source element is passed to Lineas for each element, so each element's
    // lines are read under that element.
    db::Field& clave = F(elementos, AOrigen == O::Pedido      ? "id_pedidoelemento"
                                    : AOrigen == O::Plantilla ? "id_plantillaelemento"
                                                              : "id_produccionelemento");
    return CopiaTodoONada(dm, [&] {
        TCopiaProyecto copia(dm);
        const int64_t id = copia.Encabezado(AEncabezado);
        Aviso(AAvisos.Encabezado);
        // Each source element is copied first, and the new element's id then becomes the owner of
        // the lines copied for it.
        for (elementos.First(); !elementos.Eof(); elementos.Next()) {
            Aviso(AAvisos.Elemento);
            const qint64 idElemento = copia.Elemento(elementos);
            copia.Lineas(AOrigen, AIDOrigen, clave.Value(), idElemento, ALinea, AAvisos);
            Aviso(AAvisos.ElementoCopiado);
        }
        // Only a project copy makes this extra pass, with a null element, which picks up lines
        // that belong to no element.
        if (AOrigen == O::Proyecto) copia.Lineas(AOrigen, AIDOrigen, QVariant(), QVariant(), ALinea, AAvisos);
        return id;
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
      FElemID(&F(dm.fdqClonarElementos, "id_produccionelemento"))
{
}

TCopiaProyecto::~TCopiaProyecto() = default;

namespace {

// The columns of the line items' and the sub-items' inserts, in the order Partida and Subpartida bind them.
enum {
    // These values are both the indexes into the column arrays and the positions that Partida and
    // Subpartida bind. kPartColumnas and kSubColumnas are the counts.
    kPartElemento,
    kPartProduccion,
    kPartProducto,
    kPartUID,
    kPartPrecio,
    kPartImporte,
    kPartCantidad,
    kPartObservaciones,
    kPartDescripcion,
    kPartColumnas
};
// The order of names must match the enum above, because Insercion collects the fields in array
// order.
constexpr const char* kColumnasPartida[kPartColumnas] = {
    "id_produccionelemento", "id_produccion", "id_producto", "UID", "Precio_Unitario", "Importe", "Cantidad",
    "Observaciones",         "Descripcion"};
enum { kSubPartida, kSubUID, kSubDescripcion, kSubColumnas };
constexpr const char* kColumnasSubpartida[kSubColumnas] = {"id_produccionPartida", "UID", "Descripcion"};

// N is deduced from the array, so each inserter gets exactly one field per enum entry, in enum
// order.
template <size_t N>
std::unique_ptr<db::Inserter> Insercion(db::Dataset& ADataSet, const char* const (&AColumnas)[N])
{
    std::vector<const db::Field*> campos;
    for (const char* c : AColumnas) campos.push_back(&F(ADataSet, c));
    return std::make_unique<db::Inserter>(ADataSet, std::move(campos));
}

}  // namespace

const TCopiaProyecto::TOrigen& TCopiaProyecto::Origen(TOrigen& AOrigen, db::Dataset& ADataSet, bool ALinea)
{
    // The field pointers are looked up again only when the source dataset changes. Repeated calls
    // for the same dataset cost one comparison.
    if (AOrigen.DataSet == &ADataSet) return AOrigen;
    AOrigen.DataSet = &ADataSet;
    AOrigen.IDProducto = &F(ADataSet, "id_producto");
    // Elements read Descripcion, and lines read Precio_Unitario and Importe. The pointers a caller
    // does not use stay null.
    AOrigen.Descripcion = ALinea ? nullptr : &F(ADataSet, "Descripcion");
    AOrigen.PrecioUnitario = ALinea ? &F(ADataSet, "Precio_Unitario") : nullptr;
    AOrigen.Importe = ALinea ? &F(ADataSet, "Importe") : nullptr;
    return AOrigen;
}

// Must run before Elemento, Partida or Subpartida, because it sets FIDProduccion and creates both
// inserters that those methods use.
int64_t TCopiaProyecto::Encabezado(const TEncabezadoCopia& AValores)
{
    db::Query& p = FDM.fdqClonarProyecto;
    for (db::Query* q :
         {&FDM.fdqClonarProyecto, &FDM.fdqClonarElementos, &FDM.fdqClonarPartidas, &FDM.fdqClonarSubpartidas})
        q->SetAppendOnly(true);
    p.Open();
    p.Append();
    F(p, "id_pedido").SetValue(AValores.IDPedido);
    // id_plantilla is always written as 0, even when the source is a template.
    F(p, "id_plantilla").SetAsLargeInt(0);
    F(p, "id_cliente").SetValue(AValores.IDCliente);
    F(p, "id_usuario").SetAsLargeInt(qint64(FDM.IDUsuario()));
    F(p, "UID").SetAsString(FUID);
    F(p, "Status").SetAsInteger(0);
    F(p, "Fecha").SetAsQDateTime(rtl::Clock::Now());
    F(p, "Fecha_Produccion").SetValue(AValores.FechaProduccion);
    F(p, "Fecha_Promesa").SetValue(AValores.FechaPromesa);
    F(p, "Fecha_Cierre").Clear();
    // Each copy takes a new folio from the production configuration.
    F(p, "Folio").SetAsLargeInt(qint64(FDM.Config()->Produccion()->NuevoFolio()));
    F(p, "Descripcion").SetValue(AValores.Descripcion);
    F(p, "Avance").SetAsInteger(0);
    F(p, "Costo").SetValue(AValores.Costo);
    F(p, "Total").SetValue(AValores.Total);
    F(p, "Notas").SetValue(AValores.Notas);
    p.Post();
    // The new header's key is read after Post and stored, because every element and line inserted
    // later is tied to it.
    FIDProduccion = F(p, "id_produccion").AsLargeInt();
    FDM.fdqClonarElementos.Open();
    FDM.fdqClonarPartidas.Open();
    FDM.fdqClonarSubpartidas.Open();
    // The line and sub-item inserters are built only after their datasets are open, with fields in
    // the enum's order.
    FPartidas = Insercion(FDM.fdqClonarPartidas, kColumnasPartida);
    FSubpartidas = Insercion(FDM.fdqClonarSubpartidas, kColumnasSubpartida);
    return FIDProduccion;
}

qint64 TCopiaProyecto::Elemento(db::Dataset& AOrigen)
{
    // ALinea is false here, so the cached origin holds id_producto and Descripcion.
    const TOrigen& o = Origen(FOrigenElementos, AOrigen, false);
    db::Query& e = FDM.fdqClonarElementos;
    e.Append();
    FElemProduccion->SetAsLargeInt(FIDProduccion);
    FElemProducto->SetValue(o.IDProducto->Value());
    FElemUID->SetAsString(FUID);
    FElemDescripcion->SetValue(o.Descripcion->Value());
    e.Post();
    // The key of the element just posted is returned, and its lines are filed under it.
    return FElemID->AsLargeInt();
}

qint64 TCopiaProyecto::Partida(const QVariant& AIDElemento, db::Dataset& AOrigen, const TPartidaCopia& AValores)
{
    // ALinea is true here, so the price and amount pointers are set and can be dereferenced.
    const TOrigen& o = Origen(FOrigenLineas, AOrigen, true);
    db::Inserter& l = *FPartidas;
    l.Bind(kPartElemento, AIDElemento);
    l.Bind(kPartProduccion, FIDProduccion);
    l.Bind(kPartProducto, o.IDProducto->Value());
    l.Bind(kPartUID, FUID);
    // Price and amount come straight from the source line. Quantity, observations and description
    // come from the values the callback filled.
    l.Bind(kPartPrecio, o.PrecioUnitario->Value());
    l.Bind(kPartImporte, o.Importe->Value());
    l.Bind(kPartCantidad, AValores.Cantidad);
    l.Bind(kPartObservaciones, AValores.Observaciones);
    l.Bind(kPartDescripcion, AValores.Descripcion);
    // The result of Exec is returned as the new line's id, which its sub-items then point to.
    return l.Exec();
}

void TCopiaProyecto::Subpartida(qint64 AIDPartida, const QVariant& ADescripcion)
{
    db::Inserter& s = *FSubpartidas;
    s.Bind(kSubPartida, AIDPartida);
    s.Bind(kSubUID, FUID);
    s.Bind(kSubDescripcion, ADescripcion);
    s.Exec();
}

void TCopiaProyecto::Lineas(TdmVRX03::TOrigenCopia AOrigen, qint64 AIDOrigen, const QVariant& AElemento,
                            const QVariant& AIDElemento, const TLineaCopia& ALinea, const TAvisosCopia& AAvisos)
{
    Aviso(AAvisos.Lineas);
    const int bloque = FDM.BloqueCopia();
    qint64 desde = std::numeric_limits<qint64>::min();
    for (;;) {
        db::Query& lineas = FDM.AbrirLineasCopia(AOrigen, AIDOrigen, AElemento, desde);
        db::Field& clave = lineas.Fields(0);
        int cuantas = 0;
        qint64 hasta = desde;
        for (lineas.First(); !lineas.Eof() && cuantas < bloque; lineas.Next(), ++cuantas) hasta = clave.AsLargeInt();
        // A pass with no rows ends the copy before any sub-item query is opened.
        if (cuantas == 0) return;
        // The block's sub-items come ordered by line, as its lines do: one pass over both.
        db::Query& subpartidas = FDM.AbrirSubpartidasCopia(AOrigen, AIDOrigen, AElemento, desde, hasta);
        db::Field& subLinea = subpartidas.Fields(0);
        db::Field& subDescripcion = subpartidas.Fields(1);
        subpartidas.First();
        lineas.First();
        // valores is built once per block and reused for each line, so fields the callback does
        // not set keep their earlier values.
        TPartidaCopia valores;
        for (int i = 0; i < cuantas; ++i, lineas.Next()) {
            const qint64 linea = clave.AsLargeInt();
            Aviso(AAvisos.Partida);
            ALinea(valores, lineas);
            const qint64 idPartida = Partida(AIDElemento, lineas, valores);
            while (!subpartidas.Eof() && subLinea.AsLargeInt() < linea) subpartidas.Next();
            if (!subpartidas.Eof() && subLinea.AsLargeInt() == linea) Aviso(AAvisos.Subpartidas);
            for (; !subpartidas.Eof() && subLinea.AsLargeInt() == linea; subpartidas.Next())
                Subpartida(idPartida, subDescripcion.Value());
            Aviso(AAvisos.PartidaCopiada);
        }
        // A short block means the last lines have been read, which saves opening one more empty
        // query.
        if (cuantas < bloque) return;
        desde = hasta;
    }
}

int64_t CopiaTodoONada(TdmVRX03& dm, const std::function<int64_t()>& ACopiar)
{
    // Everything ACopiar writes goes through this transaction: it is committed only after the
    // whole copy returns.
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
        // The original exception is rethrown unchanged once the datasets are closed.
        throw;
    }
}
