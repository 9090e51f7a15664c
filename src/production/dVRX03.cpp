/*
 * Carries out the production data module's work: it opens a project or template header with its
 * lines, costing lines, progress, sub-items and attached files; it fills new rows and checks them
 * before they post; it keeps the header's Costo and Total equal to sums of the stored lines; and
 * it copies and removes the files that rows name. Each Abrir method records the header id
 * (FIDProduccion or FIDPlantilla) and its UID first. The before-post handlers then stamp these on
 * the lines, so a header has to be opened before its lines are added.
 */
#include "production/dVRX03.h"

#include "core/uGral.h"
#include "foundation/Quelb.Config.DatosBase.h"
#include "foundation/Quelb.Mensajes.h"
#include "logging/uvornLogMgr.h"
#include "platform/db/ScopedTransaction.h"
#include "platform/os/FileNames.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Guid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <vector>

TdmVRX03* dmVRX03 = nullptr;

namespace {

constexpr char sDescripcionVaciaProyecto[] = "La descripci\u00f3n no  puede estar en blanco";
constexpr char sDescripcionVaciaPlantilla[] = "La descripci\u00f3n no puede estar en blanco";
constexpr char sReemplazarTexto[] =
    "Ya existe un archivo llamado \"%s\" en la carpeta de destino.\r\n\u00bfDesea reemplazarlo?";
constexpr char sReemplazarCaption[] = "Confirmar reemplazo de archivo";

// Sub-item datasets narrowed to one header's lines: the condition for the whole header, then the same for
// one row (a key lookup), for the read of one line's sub-items.
constexpr char sAcotarSubpartidas[] =
    "id_produccionPartida in (select id_produccionPartida from Produccion_Partidas where id_produccion = :id)";
// The per-row form names the outer table, Produccion_Subpartidas, directly, so it holds only in a
// select over that table. It binds the same :id parameter as the whole-header form.
constexpr char sAcotarSubpartidasPorFila[] =
    "exists (select 1 from Produccion_Partidas p where p.id_produccionPartida = "
    "Produccion_Subpartidas.id_produccionPartida and p.id_produccion = :id)";
constexpr char sAcotarPlantillaSubpartidas[] =
    "id_plantillaProducto in (select id_plantillaProducto from Plantillas_Partidas where id_plantilla = :id)";
constexpr char sAcotarPlantillaSubpartidasPorFila[] =
    "exists (select 1 from Plantillas_Partidas p where p.id_plantillaProducto = "
    "Plantillas_Subpartidas.id_plantillaProducto and p.id_plantilla = :id)";
constexpr char sAcotarPedidoSubpartidas[] =
    "id_pedidodetalle in (select id_pedidodetalle from Pedidos_Detalle where id_pedido = :id)";
constexpr char sAcotarPedidoSubpartidasPorFila[] =
    "exists (select 1 from Pedidos_Detalle d where d.id_pedidodetalle = Pedidos_Subpartidas.id_pedidodetalle and "
    "d.id_pedido = :id)";

QDateTime Ahora()
{
    return rtl::Clock::Now();
}

// Ids of the module: 32-bit signed arguments kept in 64-bit unsigned fields, as the header ids are.
uint64_t IdDe(int32_t AID)
{
    // The value is sign-extended before it is widened: -1 becomes 2^64-1, not 2^32-1.
    return uint64_t(int64_t(AID));
}

void Reabrir(db::Dataset& ADataSet)
{
    ADataSet.Close();
    ADataSet.Open();
}

// Deletes every row of the dataset, each through its own delete (and its events).
void BorrarTodo(db::Dataset& ADataSet)
{
    // Deleting the current row moves the cursor to a neighbouring row, so the loop stops on
    // IsEmpty rather than stepping with Next. An empty dataset deletes nothing.
    ADataSet.First();
    while (!ADataSet.IsEmpty()) ADataSet.Delete();
}

// Puts the header in edit so that a rule can assign it; a closed header is left alone.
bool EncabezadoEditable(db::Dataset& AHeader)
{
    if (!AHeader.Active()) return false;
    // A header in Insert or Edit state is left in that state, so a new project that has not been
    // posted keeps its pending values.
    if (AHeader.State() == db::DataSetState::Browse) AHeader.Edit();
    return true;
}

}  // namespace

// ---- construction ---------------------------------------------------------------------------------------------

TdmVRX03::TdmVRX03(QObject* AOwner) : TdmBase(AOwner)
{
    // EnlazarEventos looks fields up by name, so it has to run after the datasets are declared.
    DeclararDatasets();
    DeclararOperaciones();
    EnlazarEventos();

    // Fonts are sized in pixels, so their size does not follow the screen's point density.
    auto letra = [](int APixeles, bool ANegrita) {
        QFont f(QStringLiteral("Segoe UI"));
        f.setPixelSize(APixeles);
        f.setBold(ANegrita);
        return f;
    };
    cxStyle4.HasFont = true;
    cxStyle4.Font = letra(13, false);
    cxStyle4.TextColor = QColor(Qt::black);  // window text
    cxStyle5.Color = QColor(0x29, 0x80, 0xB9);
    cxStyle5.HasFont = true;
    cxStyle5.Font = letra(16, true);
    cxStyle5.TextColor = QColor(Qt::white);
    cxStyle6.Color = QColor(0xA9, 0xE3, 0xD8);
    cxStyle6.HasFont = true;
    cxStyle6.Font = letra(12, true);
    cxStyle7.Color = QColor(0xFF, 0xED, 0xB6);
}

TdmVRX03::~TdmVRX03()
{
    // Close the datasets while their data sources and masters still exist.
    fdcMain.Close();
}

void TdmVRX03::EnlazarEventos()
{
    using namespace std::placeholders;
    // Each helper wraps a member handler in a callable bound to this module. The three differ only
    // in the handler's signature: dataset, field, or get-text.
    auto ds = [this](void (TdmVRX03::*AHandler)(db::Dataset&)) {
        return [this, AHandler](db::Dataset& d) { (this->*AHandler)(d); };
    };
    auto fld = [this](void (TdmVRX03::*AHandler)(db::Field&)) {
        return [this, AHandler](db::Field& f) { (this->*AHandler)(f); };
    };
    auto txt = [this](void (TdmVRX03::*AHandler)(db::Field&, QString&, bool)) {
        return [this, AHandler](db::Field& f, QString& t, bool d) { (this->*AHandler)(f, t, d); };
    };

    fdqProduccion.SetOnNewRecord(ds(&TdmVRX03::fdqProduccionNewRecord));
    fdqProduccion.FieldByName(QStringLiteral("id_pedido")).SetOnChange(fld(&TdmVRX03::fdqProduccionid_pedidoChange));

    // All six production line datasets share one before-post handler, which stamps the header id
    // and UID on the row. Only the costing lines also get the check that their sums can be stored.
    for (db::Query* q : {&fdqProduccionCosteos, &fdqProduccionDocs, &fdqProduccionAvance, &fdqProduccionDiseno,
                         &fdqProduccionPartidas, &fdqProduccionElementos})
        q->SetBeforePost(ds(&TdmVRX03::fdqProduccionCosteosBeforePost));
    // The template line datasets share a handler that stamps FIDPlantilla and FUIDPlantilla
    // instead.
    for (db::Query* q : {&fdqPlantillaCosteos, &fdqPlantillaPartidas, &fdqPlantillaDocs, &fdqPlantillaElementos})
        q->SetBeforePost(ds(&TdmVRX03::fdqPlantillaCosteosBeforePost));

    fdqProduccionCosteos.SetOnNewRecord(ds(&TdmVRX03::fdqProduccionCosteosNewRecord));
    // A change to either field recomputes Total_Cliente from both: MORVE 100 at 15 percent gives
    // 115.
    for (const char* c : {"Total_MORVE", "Porcentaje_Ganancia"}) {
        fdqProduccionCosteos.FieldByName(QLatin1String(c))
            .SetOnChange(fld(&TdmVRX03::fdqProduccionCosteosTotal_MORVEChange));
        fdqPlantillaCosteos.FieldByName(QLatin1String(c))
            .SetOnChange(fld(&TdmVRX03::fdqPlantillaCosteosTotal_MORVEChange));
    }
    fdqPlantillaCosteos.SetOnNewRecord(ds(&TdmVRX03::fdqPlantillaCosteosNewRecord));
    fdqPlantillaDocs.SetOnNewRecord(ds(&TdmVRX03::fdqPlantillaDocsNewRecord));
    fdqProduccionAvance.SetOnNewRecord(ds(&TdmVRX03::fdqProduccionAvanceNewRecord));

    fdqProduccionPartidas.SetOnNewRecord(ds(&TdmVRX03::fdqProduccionPartidasNewRecord));
    fdqProduccionPartidas.SetAfterPost(ds(&TdmVRX03::fdqProduccionPartidasAfterPost));
    // a deleted line leaves the header's total as a posted one does: the sum of the lines that are left
    fdqProduccionPartidas.SetAfterDelete(ds(&TdmVRX03::fdqProduccionPartidasAfterPost));
    fdqProduccionPartidas.FieldByName(QStringLiteral("id_producto"))
        .SetOnChange(fld(&TdmVRX03::fdqProduccionPartidasid_productoChange));
    // A change to either field recomputes Importe as Cantidad times Precio_Unitario.
    for (const char* c : {"Cantidad", "Precio_Unitario"})
        fdqProduccionPartidas.FieldByName(QLatin1String(c))
            .SetOnChange(fld(&TdmVRX03::fdqProduccionPartidasCantidadChange));

    fdqPlantillaPartidas.SetOnNewRecord(ds(&TdmVRX03::fdqPlantillaPartidasNewRecord));
    fdqPlantillaPartidas.SetAfterPost(ds(&TdmVRX03::fdqPlantillaPartidasAfterPost));
    fdqPlantillaPartidas.SetAfterDelete(ds(&TdmVRX03::fdqPlantillaPartidasAfterPost));
    fdqPlantillaPartidas.FieldByName(QStringLiteral("id_producto"))
        .SetOnChange(fld(&TdmVRX03::fdqPlantillaPartidasid_productoChange));

    fdqProduccionSubpartidas.SetOnNewRecord(ds(&TdmVRX03::fdqProduccionSubpartidasNewRecord));
    fdqProduccionSubpartidas.SetBeforePost(ds(&TdmVRX03::fdqProduccionSubpartidasBeforePost));
    fdqPlantillaSubpartidas.SetOnNewRecord(ds(&TdmVRX03::fdqPlantillaSubpartidasNewRecord));
    fdqPlantillaSubpartidas.SetBeforePost(ds(&TdmVRX03::fdqPlantillaSubpartidasBeforePost));

    fdqProduccionDocs.FieldByName(QStringLiteral("Imagen"))
        .SetOnGetText(txt(&TdmVRX03::fdqProduccionDocsImagenGetText));
    fdqPlantillaDocs.FieldByName(QStringLiteral("Imagen")).SetOnGetText(txt(&TdmVRX03::fdqProduccionDocsImagenGetText));
    fdqProduccionDiseno.FieldByName(QStringLiteral("Imagen"))
        .SetOnGetText(txt(&TdmVRX03::fdqProduccionDisenoImagenGetText));
}

// A miss in BuscarCampo becomes an exception that names the field, so callers never receive a null
// field.
db::Field& TdmVRX03::Campo(const QString& ANombre) const
{
    if (db::Field* f = BuscarCampo(ANombre)) return *f;
    throw db::EDatabaseError(QStringLiteral("Field '%1' not found").arg(ANombre));
}

// ---- opening --------------------------------------------------------------------------------------------------

bool TdmVRX03::AbrirDB()
{
    // When several databases are configured, the current one's settings are loaded into DatosBase.
    // Otherwise the single configuration is reloaded with CargarConfig and copied in. Either way,
    // the base class opens the connection from DatosBase.
    TConfigBases* bases = Config()->Bases();
    if (bases->MultiBase()) {
        bases->CargarDatos(bases->BaseActual(), DatosBase());
    } else {
        Config()->DatosBase()->CargarConfig();
        DatosBase()->Asignar(*Config()->DatosBase());
    }
    return TdmBase::AbrirDB(DatosBase());
}

void TdmVRX03::AbrirCon(db::Query& AQuery, const QString& AParam, int32_t AID, bool AReabrir)
{
    if (AReabrir) AQuery.Close();
    AQuery.ParamByName(AParam).SetAsInteger(AID);
    AQuery.Open();
}

void TdmVRX03::AbrirProduccion(int32_t AID)
{
    fdqPedidos.Open();
    fdqClientes.Open();
    fdqPersonal.Open();
    // An id of 0 appends a new project with the current user, the current date and a fresh UID.
    // Any other id sets the parameter, opens that project and puts it in edit straight away.
    if (AID > 0) fdqProduccion.ParamByName(QStringLiteral("id")).SetAsInteger(AID);
    fdqProduccion.Open();
    if (AID == 0) {
        fdqProduccion.Append();
        fdqProduccion.FieldByName(QStringLiteral("id_usuario")).SetAsInteger(IDUsuario());
        fdqProduccion.FieldByName(QStringLiteral("Fecha")).SetAsQDateTime(Ahora());
        // The UID exists from the moment the row is appended, so lines posted before the header is
        // first saved can already carry it through FUID.
        fdqProduccion.FieldByName(QStringLiteral("UID")).SetAsString(rtl::NewGuidText());
        fdqProduccion.FieldByName(QStringLiteral("Status")).SetAsInteger(0);
        fdqProduccion.FieldByName(QStringLiteral("Costo")).SetAsCurrency(0);
        fdqProduccion.FieldByName(QStringLiteral("Total")).SetAsCurrency(0);
    } else {
        fdqProduccion.Edit();
    }
}

void TdmVRX03::AbrirPlantilla(int32_t AID)
{
    if (AID > 0) fdqPlantillas.ParamByName(QStringLiteral("id")).SetAsInteger(AID);
    fdqPlantillas.Open();
    if (AID == 0) {
        fdqPlantillas.Append();
        fdqPlantillas.FieldByName(QStringLiteral("Fecha")).SetAsQDateTime(Ahora());
        fdqPlantillas.FieldByName(QStringLiteral("UID")).SetAsString(rtl::NewGuidText());
        fdqPlantillas.FieldByName(QStringLiteral("Costo")).SetAsCurrency(0);
        fdqPlantillas.FieldByName(QStringLiteral("Total")).SetAsCurrency(0);
    } else {
        fdqPlantillas.Edit();
    }
}

void TdmVRX03::AbrirCosteos(int32_t AID)
{
    // The line handlers and the sum statements take the header id from FIDProduccion, so it is set
    // before anything opens.
    FIDProduccion = IdDe(AID);
    fdqCosteos.Open();
    AbrirCon(fdqProduccionCosteos, QStringLiteral("id"), AID, false);
    AbrirProduccion(AID);
    FUID = fdqProduccion.FieldByName(QStringLiteral("UID")).AsString();
}

void TdmVRX03::AbrirAvance(int32_t AID)
{
    // This sets up the same header and UID as AbrirCosteos, which it ends by calling. The lists
    // opened here add the costing list, the progress rows and the documents.
    FIDProduccion = IdDe(AID);
    fdqCosteos.Open();
    fdqPersonal.Open();
    for (db::Query* q : {&fdqProduccionCosteos, &fdqListaProduccionCosteos, &fdqProduccionAvance, &fdqProduccionDocs})
        AbrirCon(*q, QStringLiteral("id"), AID, false);
    AbrirCosteos(AID);
}

void TdmVRX03::AbrirArchivosProduccion(db::Query& AArchivos, int32_t AID)
{
    FIDProduccion = IdDe(AID);
    fdqTiposArchivos.Open();
    AbrirCon(AArchivos, QStringLiteral("id"), AID, false);
    AbrirProduccion(AID);
    FUID = fdqProduccion.FieldByName(QStringLiteral("UID")).AsString();
}

void TdmVRX03::AbrirDocumentos(int32_t AID)
{
    AbrirArchivosProduccion(fdqProduccionDocs, AID);
}

void TdmVRX03::AbrirDisenos(int32_t AID)
{
    AbrirArchivosProduccion(fdqProduccionDiseno, AID);
}

void TdmVRX03::AbrirPartidas(int32_t AID)
{
    FIDProduccion = IdDe(AID);
    // The product lists are not read at this point. They are closed and then read once, on the
    // first product pick.
    ProductosAlNecesitarlos();
    AbrirCon(fdqProduccionElementos, QStringLiteral("id"), AID, true);
    AbrirCon(fdqProduccionPartidas, QStringLiteral("id"), AID, true);
    // The whole sub-item table as far as the windows can tell: every sub-item of this project's lines.
    fdqProduccionSubpartidas.Acotar(sAcotarSubpartidas, sAcotarSubpartidasPorFila, QStringLiteral("id"), AID);
    Reabrir(fdqProduccionSubpartidas);
    AbrirProduccion(AID);
    // A project tied to an order also opens that order and its items.
    const qint64 pedido = fdqProduccion.FieldByName(QStringLiteral("id_pedido")).AsLargeInt();
    if (pedido > 0) AbrirPedido(int32_t(pedido));
    FUID = fdqProduccion.FieldByName(QStringLiteral("UID")).AsString();
}

// Both product lists are closed and the name cache is emptied. The pending flag makes
// LeerProductos open the lists on their next use.
void TdmVRX03::ProductosAlNecesitarlos()
{
    fdqProductos_MP.Close();
    fdqProductos.Close();
    FNombresProductoMP.clear();
    FProductosPendientes = true;
}

void TdmVRX03::LeerProductos()
{
    // The lists are opened at most once after each ProductosAlNecesitarlos; later picks reuse the
    // rows already read.
    if (!FProductosPendientes) return;
    fdqProductos_MP.Open();
    fdqProductos.Open();
    FProductosPendientes = false;
}

QString TdmVRX03::NombreProductoMP(const QVariant& AIDProducto)
{
    // A null id returns an empty name without running a query. An id that matches no product
    // caches an empty name, so that id is not looked up again.
    if (AIDProducto.isNull()) return {};
    const qint64 id = AIDProducto.toLongLong();
    const auto hecho = FNombresProductoMP.constFind(id);
    if (hecho != FNombresProductoMP.cend()) return *hecho;
    db::Query& q = fdqNombreProducto;
    q.Close();
    q.ParamByName(QStringLiteral("id")).SetAsLargeInt(id);
    q.Open();
    // Fields(0) is Descripcion, the statement's only column.
    const QString nombre = q.IsEmpty() ? QString() : q.Fields(0).AsString();
    q.Close();
    FNombresProductoMP.insert(id, nombre);
    return nombre;
}

void TdmVRX03::AbrirPedido(int32_t AID)
{
    AbrirCon(fdqPedido, QStringLiteral("ID"), AID, true);
    AbrirCon(fdqPedidoElementos, QStringLiteral("id_pedido"), AID, true);
    // Its sub-items are opened by the windows that show them: narrowed to this order's lines.
    const bool otro =
        fdqPedidoSubpartidas.Condicion().isEmpty() || fdqPedidoSubpartidas.ValorCondicion() != QVariant(AID);
    fdqPedidoSubpartidas.Acotar(sAcotarPedidoSubpartidas, sAcotarPedidoSubpartidasPorFila, QStringLiteral("id"), AID);
    if (otro && fdqPedidoSubpartidas.Active()) Reabrir(fdqPedidoSubpartidas);
}

void TdmVRX03::AbrirPlantillas()
{
    Reabrir(fdqListaPlantillas);
}

void TdmVRX03::AbrirPlantillasCosteos(int32_t AID)
{
    FIDPlantilla = IdDe(AID);
    // fdqCosteos is reopened rather than just opened, so the list of costing kinds that
    // CosteosEnCero walks is read fresh.
    Reabrir(fdqCosteos);
    AbrirCon(fdqPlantillaCosteos, QStringLiteral("id"), AID, true);
    AbrirPlantilla(AID);
    FUIDPlantilla = fdqPlantillas.FieldByName(QStringLiteral("UID")).AsString();
}

void TdmVRX03::AbrirPlantillasDocumentos(int32_t AID)
{
    FIDPlantilla = IdDe(AID);
    fdqTiposArchivos.Open();
    AbrirCon(fdqPlantillaDocs, QStringLiteral("id"), AID, true);
    AbrirPlantilla(AID);
    FUIDPlantilla = fdqPlantillas.FieldByName(QStringLiteral("UID")).AsString();
}

void TdmVRX03::AbrirPlantillasPartidas(int32_t AID)
{
    FIDPlantilla = IdDe(AID);
    ProductosAlNecesitarlos();
    AbrirCon(fdqPlantillaElementos, QStringLiteral("id_plantilla"), AID, true);
    AbrirCon(fdqPlantillaPartidas, QStringLiteral("ID"), AID, true);
    fdqPlantillaSubpartidas.Acotar(sAcotarPlantillaSubpartidas, sAcotarPlantillaSubpartidasPorFila,
                                   QStringLiteral("id"), AID);
    Reabrir(fdqPlantillaSubpartidas);
    AbrirPlantilla(AID);
    FUIDPlantilla = fdqPlantillas.FieldByName(QStringLiteral("UID")).AsString();
}

// ---- new-record rules -----------------------------------------------------------------------------------------

void TdmVRX03::AplicarAvance(db::Dataset& ADataSet)
{
    // These are the shared defaults for rows that carry progress: progress 0, stamped with the
    // current user.
    ADataSet.FieldByName(QStringLiteral("Avance")).SetAsInteger(0);
    ADataSet.FieldByName(QStringLiteral("id_usuario")).SetAsInteger(IDUsuario());
}

void TdmVRX03::fdqProduccionNewRecord(db::Dataset& DataSet)
{
    AplicarAvance(DataSet);
}

void TdmVRX03::fdqProduccionCosteosNewRecord(db::Dataset& DataSet)
{
    // Costing lines get the project defaults first, then the configured profit percentage.
    fdqProduccionNewRecord(DataSet);
    DataSet.FieldByName(QStringLiteral("Porcentaje_Ganancia"))
        .SetAsFloat(Config()->Produccion()->PorecentajeGanancia());
}

void TdmVRX03::fdqPlantillaCosteosNewRecord(db::Dataset& DataSet)
{
    // Template costing lines take only the profit percentage; they get no progress and no user.
    DataSet.FieldByName(QStringLiteral("Porcentaje_Ganancia"))
        .SetAsFloat(Config()->Produccion()->PorecentajeGanancia());
}

void TdmVRX03::fdqPlantillaDocsNewRecord(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("id_usuario")).SetAsInteger(IDUsuario());
}

void TdmVRX03::fdqProduccionAvanceNewRecord(db::Dataset& DataSet)
{
    AplicarAvance(DataSet);
    DataSet.FieldByName(QStringLiteral("Fecha")).SetAsQDateTime(Ahora());
    DataSet.FieldByName(QStringLiteral("TIPO")).SetAsInteger(0);
    DataSet.FieldByName(QStringLiteral("EVENTTYPE")).SetAsInteger(0);
    DataSet.FieldByName(QStringLiteral("OPTIONS")).SetAsInteger(0);
}

void TdmVRX03::fdqProduccionPartidasNewRecord(db::Dataset& DataSet)
{
    // A new line belongs to whichever element row is current in fdqProduccionElementos when the
    // line is added.
    DataSet.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(1);
    DataSet.FieldByName(QStringLiteral("id_produccionelemento"))
        .SetValue(fdqProduccionElementos.FieldByName(QStringLiteral("id_produccionelemento")).Value());
}

void TdmVRX03::fdqPlantillaPartidasNewRecord(db::Dataset& DataSet)
{
    // A zero price marks the price as not typed in yet, so the first product pick fills it in (see
    // the id_producto rule for template lines).
    DataSet.FieldByName(QStringLiteral("Precio_Unitario")).SetAsCurrency(0);
}

void TdmVRX03::fdqProduccionSubpartidasNewRecord(db::Dataset& DataSet)
{
    // A new sub-item copies the key and UID of the current row of fdqProduccionPartidas, which is
    // the line it hangs from.
    DataSet.FieldByName(QStringLiteral("id_produccionPartida"))
        .SetValue(fdqProduccionPartidas.FieldByName(QStringLiteral("id_produccionPartida")).Value());
    DataSet.FieldByName(QStringLiteral("UID"))
        .SetValue(fdqProduccionPartidas.FieldByName(QStringLiteral("UID")).Value());
}

void TdmVRX03::fdqPlantillaSubpartidasNewRecord(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("id_plantillaProducto"))
        .SetValue(fdqPlantillaPartidas.FieldByName(QStringLiteral("id_plantillaProducto")).Value());
    // A template sub-item takes the template's UID from FUIDPlantilla, not from its line.
    DataSet.FieldByName(QStringLiteral("UID")).SetAsString(FUIDPlantilla);
}

// ---- stamping and checks before posting ---------------------------------------------------------------------

void TdmVRX03::fdqProduccionCosteosBeforePost(db::Dataset& DataSet)
{
    // Only the costing lines get the sum check. Every dataset sharing this handler then has its id
    // and UID overwritten, which ties the row to the header opened last.
    if (&DataSet == &fdqProduccionCosteos) CosteoGuardable(DataSet, false);
    DataSet.FieldByName(QStringLiteral("id_produccion")).SetAsLargeInt(qint64(FIDProduccion));
    DataSet.FieldByName(QStringLiteral("UID")).SetAsString(FUID);
}

void TdmVRX03::fdqPlantillaCosteosBeforePost(db::Dataset& DataSet)
{
    if (&DataSet == &fdqPlantillaCosteos) CosteoGuardable(DataSet, true);
    DataSet.FieldByName(QStringLiteral("id_plantilla")).SetAsLargeInt(qint64(FIDPlantilla));
    DataSet.FieldByName(QStringLiteral("UID")).SetAsString(FUIDPlantilla);
}

void TdmVRX03::CosteoGuardable(db::Dataset& ADataSet, bool APlantilla)
{
    // The header's cost and total are the sums of its lines: a value that makes either sum one the database
    // cannot hold is refused here, before the line is written, or no later close could store the header.
    for (const QString& campo : {QStringLiteral("Total_MORVE"), QStringLiteral("Total_Cliente")}) {
        const db::Field& f = ADataSet.FieldByName(campo);
        // The stored sum already contains this row's old value when the row is being edited, so
        // that value is taken out and the new one added. Stored 500 with this row at 200 edited to
        // 350 checks 650. A new row only adds: 500 plus 350 checks 850. With no stored rows the
        // sum starts at 0.
        rtl::Currency suma = SumaGuardada(APlantilla, TLineas::Costeos, campo).value_or(rtl::Currency(0));
        if (ADataSet.State() == db::DataSetState::Edit) suma -= rtl::Currency::FromVariant(f.OldValue());
        suma += rtl::Currency::FromVariant(f.Value());
        fdcMain.CheckStorable(suma);
    }
}

void TdmVRX03::RechazarDescripcionVacia(db::Dataset& ADataSet, const QString& AMensaje)
{
    // Throwing from before-post leaves the row unposted and shows the given message.
    if (ADataSet.FieldByName(QStringLiteral("Descripcion")).AsString().isEmpty()) throw rtl::Exception(AMensaje);
}

void TdmVRX03::fdqProduccionSubpartidasBeforePost(db::Dataset& DataSet)
{
    RechazarDescripcionVacia(DataSet, sDescripcionVaciaProyecto);
}

void TdmVRX03::fdqPlantillaSubpartidasBeforePost(db::Dataset& DataSet)
{
    RechazarDescripcionVacia(DataSet, sDescripcionVaciaPlantilla);
}

// ---- field-change rules ---------------------------------------------------------------------------------------

void TdmVRX03::TotalCliente(db::Dataset& ADataSet)
{
    const rtl::Currency morve = ADataSet.FieldByName(QStringLiteral("Total_MORVE")).AsCurrency();
    const rtl::Currency porcentaje = ADataSet.FieldByName(QStringLiteral("Porcentaje_Ganancia")).AsCurrency();
    // The sum is computed in double and rounded back to currency: MORVE 1000 at 12.5 percent gives
    // 1000 times 1.125, which is 1125.
    const double cliente = morve.ToDouble() * (1.0 + porcentaje.ToDouble() / 100.0);
    ADataSet.FieldByName(QStringLiteral("Total_Cliente")).SetAsCurrency(rtl::Currency::FromDouble(cliente));
}

void TdmVRX03::fdqProduccionCosteosTotal_MORVEChange(db::Field& Sender)
{
    TotalCliente(*Sender.DataSet());
}

void TdmVRX03::fdqPlantillaCosteosTotal_MORVEChange(db::Field& Sender)
{
    TotalCliente(*Sender.DataSet());
}

void TdmVRX03::fdqProduccionPartidasCantidadChange(db::Field& Sender)
{
    db::Dataset& d = *Sender.DataSet();
    const int cantidad = d.FieldByName(QStringLiteral("Cantidad")).AsInteger();
    const rtl::Currency precio = d.FieldByName(QStringLiteral("Precio_Unitario")).AsCurrency();
    // For example, 3 times 12.50 gives an Importe of 37.50.
    d.FieldByName(QStringLiteral("Importe")).SetAsCurrency(rtl::Currency(cantidad) * precio);
}

bool TdmVRX03::EnFilaElegida(db::Dataset& ALista, const QString& AClave, const db::Field& Sender)
{
    // The result is true when the picked value is already the list's current row, or when Locate
    // finds it, which moves the list's cursor to that row. A null pick or a closed list returns
    // false, so clearing a pick copies nothing.
    const QVariant valor = Sender.Value();
    if (valor.isNull() || !ALista.Active()) return false;
    const db::Field& id = ALista.FieldByName(AClave);
    // The cheap equality test runs first. The value is converted by the picked field before the
    // comparison, so the types do not get in the way of a match.
    return db::ValuesEqual(id.Value(), Sender.Convert(valor)) || ALista.Locate(AClave, valor);
}

void TdmVRX03::fdqProduccionPartidasid_productoChange(db::Field& Sender)
{
    // The product lists are read on the first pick that is not null; a null pick leaves them
    // closed.
    if (!Sender.IsNull()) LeerProductos();
    if (!EnFilaElegida(fdqProductos_MP, QStringLiteral("id_producto"), Sender)) return;
    db::Dataset& d = *Sender.DataSet();
    // The line takes the product's Tipo as its Observaciones, along with the product's price and
    // description.
    d.FieldByName(QStringLiteral("Observaciones"))
        .SetValue(fdqProductos_MP.FieldByName(QStringLiteral("Tipo")).Value());
    d.FieldByName(QStringLiteral("Precio_Unitario"))
        .SetValue(fdqProductos_MP.FieldByName(QStringLiteral("Precio")).Value());
    d.FieldByName(QStringLiteral("Descripcion"))
        .SetValue(fdqProductos_MP.FieldByName(QStringLiteral("Descripcion")).Value());
}

void TdmVRX03::fdqPlantillaPartidasid_productoChange(db::Field& Sender)
{
    if (!Sender.IsNull()) LeerProductos();
    if (!EnFilaElegida(fdqProductos_MP, QStringLiteral("id_producto"), Sender)) return;
    db::Field& precio = Sender.DataSet()->FieldByName(QStringLiteral("Precio_Unitario"));
    // A template line keeps a price that was already typed in; only a zero price takes the
    // product's price.
    if (precio.AsCurrency() == rtl::Currency(0))
        precio.SetValue(fdqProductos_MP.FieldByName(QStringLiteral("Precio")).Value());
}

void TdmVRX03::fdqProduccionid_pedidoChange(db::Field& Sender)
{
    // An order that is not in the list (none, or not authorised) changes nothing else.
    if (!EnFilaElegida(fdqPedidos, QStringLiteral("id_pedido"), Sender)) return;
    db::Dataset& d = *Sender.DataSet();
    const QVariant cliente = fdqPedidos.FieldByName(QStringLiteral("id_cliente")).Value();
    d.FieldByName(QStringLiteral("id_cliente")).SetValue(cliente);
    // The customer's name from the customer list; the order's own copy of it when the list lacks the customer.
    QString razon = fdqPedidos.FieldByName(QStringLiteral("Razon_Social")).AsString();
    if (fdqClientes.Active() && !cliente.isNull() && fdqClientes.Locate(QStringLiteral("id_cliente"), cliente))
        razon = fdqClientes.FieldByName(QStringLiteral("Razon_Social")).AsString();
    // Folio 120 for customer Norte gives "Pedido 120 de cliente Norte".
    d.FieldByName(QStringLiteral("Descripcion"))
        .SetAsString(QStringLiteral("Pedido %1 de cliente %2")
                         .arg(fdqPedidos.FieldByName(QStringLiteral("Folio")).AsString(), razon));
    d.FieldByName(QStringLiteral("Fecha_Promesa"))
        .SetValue(fdqPedidos.FieldByName(QStringLiteral("Fecha_Entrega")).Value());
}

// ---- totals ---------------------------------------------------------------------------------------------------

void TdmVRX03::fdqProduccionPartidasAfterPost(db::Dataset& DataSet)
{
    Q_UNUSED(DataSet);
    // This runs after every posted or deleted line. It needs the header to be open, because
    // assigning a total may put the header in edit.
    if (fdqProduccion.Active()) TotalesDesdeLineas(false, TLineas::Partidas, false);
}

void TdmVRX03::fdqPlantillaPartidasAfterPost(db::Dataset& DataSet)
{
    Q_UNUSED(DataSet);
    // The dataset shows one element's lines; the template's total covers the lines of all its elements.
    if (fdqPlantillas.Active()) TotalesDesdeLineas(true, TLineas::Partidas, false);
}

db::Dataset& TdmVRX03::Encabezado(bool APlantilla)
{
    return APlantilla ? static_cast<db::Dataset&>(fdqPlantillas) : static_cast<db::Dataset&>(fdqProduccion);
}

db::Dataset& TdmVRX03::Lineas(bool APlantilla, TLineas ALineas)
{
    if (ALineas == TLineas::Partidas)
        return APlantilla ? static_cast<db::Dataset&>(fdqPlantillaPartidas)
                          : static_cast<db::Dataset&>(fdqProduccionPartidas);
    return APlantilla ? static_cast<db::Dataset&>(fdqPlantillaCosteos)
                      : static_cast<db::Dataset&>(fdqProduccionCosteos);
}

std::optional<rtl::Currency> TdmVRX03::SumaLineas(db::Dataset& ALineas, const QString& ACampo)
{
    // A closed dataset gives no sum, and so does a dataset that has no rows or only null values in
    // the field. Callers use this to leave a total as it is.
    if (!ALineas.Active()) return std::nullopt;
    // Read row by row without moving the cursor: the lines' views hear nothing. Every partial sum is exact
    // to the ten-thousandth.
    ALineas.FetchAll();
    const db::Field& campo = ALineas.FieldByName(ACampo);
    std::optional<rtl::Currency> suma;
    // Rows are read by index and null values are skipped: values 100, null and 250 give 350.
    for (int r = 0, n = ALineas.LoadedRowCount(); r < n; ++r) {
        const QVariant v = ALineas.ValueAt(r, campo);
        if (v.isNull()) continue;
        suma = suma.value_or(rtl::Currency(0)) + rtl::Currency::FromVariant(v);
    }
    return suma;
}

std::optional<rtl::Currency> TdmVRX03::SumaGuardada(bool APlantilla, TLineas ALineas, const QString& ACampo)
{
    // The sum comes from the stored lines of the header whose id is held, not from the dataset the
    // window shows. A template's partidas dataset shows only one element's lines, but its sum
    // covers the whole template.
    db::Query& q = ALineas == TLineas::Partidas ? (APlantilla ? fdqSumaPlantillaPartidas : fdqSumaPartidas)
                                                : (APlantilla ? fdqSumaPlantillaCosteos : fdqSumaCosteos);
    q.Close();
    q.ParamByName(QStringLiteral("id")).SetAsLargeInt(qint64(APlantilla ? FIDPlantilla : FIDProduccion));
    q.Open();
    const std::optional<rtl::Currency> suma = SumaLineas(q, ACampo);
    q.Close();
    return suma;
}

void TdmVRX03::TotalesDesdeLineas(bool APlantilla, TLineas ALineas, bool ATotal)
{
    db::Dataset& h = Encabezado(APlantilla);
    std::optional<rtl::Currency> costo, total;
    // Partidas set only Total, and no stored lines count as 0. Costing lines set Costo, and set
    // Total only when ATotal asks for it. A sum that does not exist leaves its field as it is.
    if (ALineas == TLineas::Partidas) {
        total = SumaGuardada(APlantilla, ALineas, QStringLiteral("Importe")).value_or(rtl::Currency(0));
    } else {
        costo = SumaGuardada(APlantilla, ALineas, QStringLiteral("Total_MORVE"));
        if (ATotal) total = SumaGuardada(APlantilla, ALineas, QStringLiteral("Total_Cliente"));
    }
    // Both sums are checked before the header is touched, so a sum that cannot be stored leaves
    // the header's fields unchanged.
    for (const auto& suma : {costo, total})
        if (suma) fdcMain.CheckStorable(*suma);
    auto asignar = [&h](const QString& ACampo, const std::optional<rtl::Currency>& AValor) {
        if (!AValor) return;
        db::Field& f = h.FieldByName(ACampo);
        // An equal value skips the edit, so a header in browse is not put in edit just to post the
        // same number. With Total already 850 and a sum of 850, the header's state stays as it
        // was.
        if (!f.IsNull() && f.AsCurrency() == *AValor) return;
        if (!EncabezadoEditable(h)) return;
        f.SetAsCurrency(*AValor);
    };
    asignar(QStringLiteral("Costo"), costo);
    asignar(QStringLiteral("Total"), total);
}

void TdmVRX03::GuardarEncabezadoConTotales(bool APlantilla, TLineas ALineas)
{
    db::Dataset& h = Encabezado(APlantilla);
    db::Dataset& lineas = Lineas(APlantilla, ALineas);
    // the window accepted a Total equal to the client sum of the lines it shows: the Total follows the lines
    bool totalDeLineas = false;
    if (ALineas == TLineas::Costeos) {
        // The test uses the lines the window shows, while the value written comes from the stored
        // lines. If the window shows lines of 300 and 500 and Total is 800, Total is recomputed
        // from storage.
        const std::optional<rtl::Currency> vista = SumaLineas(lineas, QStringLiteral("Total_Cliente"));
        const db::Field& total = h.FieldByName(QStringLiteral("Total"));
        totalDeLineas = vista && !total.IsNull() && total.AsCurrency() == *vista;
    }
    // a retaining transaction left open takes no lock: it is ended first, so that this one takes the write
    // lock before it reads the lines
    if (fdcMain.InTransaction()) fdcMain.Commit();
    // The recompute and the header post share one transaction. If either of them throws, the
    // transaction ends without being committed.
    db::ScopedTransaction t(fdcMain);
    TotalesDesdeLineas(APlantilla, ALineas, totalDeLineas);
    h.Post();
    t.Commit();
}

void TdmVRX03::ConservarTotales(bool APlantilla, TLineas ALineas)
{
    db::Dataset& h = Encabezado(APlantilla);
    // The window's pending header edits are dropped first. The totals are then brought back in
    // line with the stored lines: Total for partidas, or only Costo for costing lines, because
    // ATotal is false. Nothing is posted when the totals already match.
    h.Cancel();
    if (!h.Active() || h.IsEmpty()) return;
    try {
        TotalesDesdeLineas(APlantilla, ALineas, false);
    } catch (const db::EDatabaseError&) {
        // sums the database cannot hold stay as stored
        h.Cancel();
        return;
    }
    if (h.State() == db::DataSetState::Browse) return;
    h.Post();
    // A retaining commit keeps the transaction context, and GuardarEncabezadoConTotales ends that
    // context before it starts its own.
    fdcMain.CommitRetaining();
}

void TdmVRX03::TodoONada(const std::function<void()>& AAccion, std::initializer_list<db::Dataset*> ARecargar)
{
    db::ScopedTransaction t(fdcMain);
    // on any failure the windows show what is stored
    t.SetOnUncommitted([recargar = std::vector<db::Dataset*>(ARecargar)] {
        // Errors while reopening are swallowed, so the exception from AAccion is the one that
        // propagates.
        for (db::Dataset* d : recargar) {
            try {
                Reabrir(*d);
            } catch (...) {
            }
        }
    });
    AAccion();
    t.Commit();
}

void TdmVRX03::fdqProduccionDocsImagenGetText(db::Field& Sender, QString& Text, bool DisplayText)
{
    Q_UNUSED(Sender);
    Q_UNUSED(DisplayText);
    Text = QStringLiteral("0");
}

void TdmVRX03::fdqProduccionDisenoImagenGetText(db::Field& Sender, QString& Text, bool DisplayText)
{
    Q_UNUSED(Sender);
    Q_UNUSED(DisplayText);
    Text = QStringLiteral("0");
}

// ---- progress and costing lines -------------------------------------------------------------------------------

void TdmVRX03::ActualizarAvanceGeneral()
{
    fdqCalcularAvanceProduccion.Close();
    fdqCalcularAvanceProduccion.ParamByName(QStringLiteral("id")).SetAsLargeInt(qint64(FIDProduccion));
    fdqCalcularAvanceProduccion.Open();
    const int avance = fdqCalcularAvanceProduccion.FieldByName(QStringLiteral("Avance")).AsInteger();
    fdqCalcularAvanceProduccion.Close();
    // The progress statement returns one row, and its Avance replaces the header's value.
    fdqProduccion.Edit();
    fdqProduccion.FieldByName(QStringLiteral("Avance")).SetAsInteger(avance);
    fdqProduccion.Post();
}

void TdmVRX03::ActualizarAvanceCosteo(uint64_t AIDProduccionCosteo)
{
    // An id that is not among the open lines does nothing. This includes 0, which RecalcularAvance
    // passes when there are no lines. Finding the line also moves the cursor to it, and the edit
    // below relies on that.
    if (!fdqProduccionCosteos.Locate(QStringLiteral("id_produccionCosteo"), qint64(AIDProduccionCosteo))) return;
    fdqCalcularAvanceCosteos.Close();
    fdqCalcularAvanceCosteos.ParamByName(QStringLiteral("idp")).SetAsLargeInt(qint64(FIDProduccion));
    fdqCalcularAvanceCosteos.ParamByName(QStringLiteral("ida")).SetAsLargeInt(qint64(AIDProduccionCosteo));
    fdqCalcularAvanceCosteos.Open();
    const int avance = fdqCalcularAvanceCosteos.FieldByName(QStringLiteral("Avance")).AsInteger();
    fdqCalcularAvanceCosteos.Close();
    fdqProduccionCosteos.Edit();
    fdqProduccionCosteos.FieldByName(QStringLiteral("Avance")).SetAsInteger(avance);
    fdqProduccionCosteos.Post();
}

void TdmVRX03::GenerarCosteos()
{
    // all or nothing: a half-deleted set of lines would stand beside a header that disagrees with it
    TodoONada([this] { GenerarCosteosEnTransaccion(); }, {&fdqProduccionCosteos, &fdqProduccionAvance});
}

void TdmVRX03::GenerarCosteosEnTransaccion()
{
    // The progress dataset is closed before its rows are deleted by the statement, and it is
    // reopened only after the new lines exist, so it never shows rows the delete removed.
    if (GlobalLog) GlobalLog->LogInfo(QStringLiteral("Borrado de avance"));
    fdqProduccionAvance.Close();
    // A null costing id takes the ":idc is null" branch and deletes every progress row of the
    // project.
    BorrarAvance(fdqProduccion.FieldByName(QStringLiteral("id_produccion")).Value(), QVariant());

    if (GlobalLog) GlobalLog->LogInfo(QStringLiteral("Borrado de Costeos"));
    // The lines are deleted one by one so that their delete events run. One zeroed line per
    // costing kind is then added.
    BorrarTodo(fdqProduccionCosteos);

    if (GlobalLog) GlobalLog->LogInfo(QStringLiteral("Creacion"));
    CosteosEnCero(fdqProduccionCosteos);
    fdqProduccionAvance.Open();
    // CosteosEnCero leaves fdqCosteos at its end; it is moved back to the first row here.
    fdqCosteos.First();
}

void TdmVRX03::GenerarCosteosPlantilla()
{
    TodoONada(
        [this] {
            BorrarTodo(fdqPlantillaCosteos);
            CosteosEnCero(fdqPlantillaCosteos);
        },
        {&fdqPlantillaCosteos});
    fdqCosteos.First();
}

void TdmVRX03::CosteosEnCero(db::Dataset& ACosteos)
{
    // One line is added per row of fdqCosteos, in that order: five costing kinds give five lines
    // with zero totals and empty notes. Each post runs the before-post handler, which stamps the
    // header and checks the sums; a zero adds nothing to them.
    for (fdqCosteos.First(); !fdqCosteos.Eof(); fdqCosteos.Next()) {
        ACosteos.Append();
        ACosteos.FieldByName(QStringLiteral("id_costeo"))
            .SetValue(fdqCosteos.FieldByName(QStringLiteral("id_costeo")).Value());
        ACosteos.FieldByName(QStringLiteral("Total_MORVE")).SetAsCurrency(0);
        ACosteos.FieldByName(QStringLiteral("Total_Cliente")).SetAsCurrency(0);
        ACosteos.FieldByName(QStringLiteral("Notas")).SetAsString(QString());
        ACosteos.Post();
    }
}

// ---- attached files -------------------------------------------------------------------------------------------

namespace {

QString Carpeta(const QString& ARuta, const QString& AQue)
{
    if (ARuta.trimmed().isEmpty())
        throw rtl::EInOutError(QStringLiteral("No est\u00e1 configurada la carpeta de %1").arg(AQue));
    // One separator between folder and name, whatever the setting ends with or doubles.
    return os::IncludeTrailingDelimiter(QDir::cleanPath(os::HostPath(ARuta)));
}

// Whether ACarpeta is the configured folder: one folder on disk (a symbolic link or another spelling of
// it included), or the same text while the folder does not exist; false when it is not configured.
bool MismaCarpeta(const QString& ACarpeta, const std::function<QString()>& AConfigurada)
{
    QString configurada;
    try {
        configurada = QDir::cleanPath(AConfigurada());
    } catch (const rtl::EInOutError&) {
        return false;
    }
    // Text equality is tried first. SameFile only matters for links or other spellings of the same
    // folder.
    return QDir::cleanPath(ACarpeta) == configurada || os::SameFile(ACarpeta, configurada);
}

// "plano.pdf" -> "plano (2).pdf", "plano (3).pdf", ...: the first that neither a file nor a row takes.
QString NombreLibre(const QString& ACarpeta, const QString& ANombre, const std::function<bool(const QString&)>& AEnUso)
{
    // Only the last suffix is split off, so "a.tar.gz" becomes "a.tar (2).gz". A name without a
    // suffix gets " (n)" at its end. Numbering starts at 2 and continues until a name is free.
    const QFileInfo info(ANombre);
    const QString extension = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    const QString base = info.suffix().isEmpty() ? ANombre : ANombre.left(ANombre.size() - extension.size());
    for (int n = 2;; ++n) {
        const QString nombre = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(extension);
        if (!QFileInfo::exists(os::IncludeTrailingDelimiter(ACarpeta) + nombre) && !AEnUso(nombre)) return nombre;
    }
}

}  // namespace

QString TdmVRX03::CarpetaDocumentos() const
{
    return Carpeta(Config()->Produccion()->RutaDocumentos(), QStringLiteral("documentos de producci\u00f3n"));
}

QString TdmVRX03::CarpetaPlantillasDocumentos() const
{
    return Carpeta(Config()->Produccion()->RutaPlantillasDocumentos(), QStringLiteral("documentos de plantillas"));
}

bool TdmVRX03::NombreArchivoValido(const QString& ADocumento)
{
    // Only a bare name is accepted: an empty name, ".", "..", and anything containing either kind
    // of slash are refused whatever the host system, so joining the name to the folder stays
    // inside that folder.
    return !ADocumento.isEmpty() && ADocumento != QStringLiteral(".") && ADocumento != QStringLiteral("..") &&
           !ADocumento.contains(QLatin1Char('/')) && !ADocumento.contains(QLatin1Char('\\')) &&
           os::HasValidPathChars(ADocumento);
}

QString TdmVRX03::RutaArchivo(const QString& ACarpeta, const QString& ADocumento)
{
    if (!NombreArchivoValido(ADocumento))
        throw rtl::EInvalidPath(
            QStringLiteral("El nombre de archivo \"%1\" no es v\u00e1lido: debe ser un nombre sin carpeta")
                .arg(ADocumento));
    return os::IncludeTrailingDelimiter(ACarpeta) + ADocumento;
}

bool TdmVRX03::ArchivoEnUso(const QString& ACarpeta, const QString& ADocumento)
{
    // The tables whose folder this is: documents and designs share one, template files have the other,
    // and all three share when both settings name the same folder.
    QList<db::Query*> tablas;
    // The folders are passed as functions, so the error for a folder that is not configured is
    // caught inside MismaCarpeta and counts as a different folder.
    if (MismaCarpeta(ACarpeta, [this] { return CarpetaDocumentos(); }))
        tablas << &fdqDocumentosEnUso << &fdqDisenosEnUso;
    if (MismaCarpeta(ACarpeta, [this] { return CarpetaPlantillasDocumentos(); })) tablas << &fdqPlantillaDocsEnUso;
    // The loop stops at the first table with a matching row, and matches ignore letter case.
    for (db::Query* q : tablas) {
        q->Close();
        q->ParamByName(QStringLiteral("documento")).SetAsString(ADocumento);
        q->Open();
        const bool usado = q->FieldByName(QStringLiteral("Filas")).AsInteger() > 0;
        q->Close();
        if (usado) return true;
    }
    return false;
}

void TdmVRX03::EliminarArchivo(db::Dataset& ADataSet, const QString& ACarpeta)
{
    const QString documento = ADataSet.FieldByName(QStringLiteral("Documento")).AsString();
    // The row is deleted first, so the count below no longer sees it. If two rows name plano.pdf,
    // deleting one finds the other, and the file is kept.
    ADataSet.Delete();
    // Rows of other projects (or of the other table) may name the same file: it goes with the last of them.
    os::RemoveStaleCopies(ACarpeta);
    // An invalid stored name leaves the disk untouched, since no path can be built from it.
    if (!NombreArchivoValido(documento) || ArchivoEnUso(ACarpeta, documento)) return;
    const QString ruta = RutaArchivo(ACarpeta, documento);
    if (QFileInfo(ruta).exists()) QFile::remove(ruta);  // a file that cannot go stays; the row is gone
}

bool TdmVRX03::AgregarArchivo(db::Query& ADataSet, const QString& ACarpeta, const QString& AFileName,
                              const QString& ADescripcion)
{
    // The picked file is a path of this system, read as it is: a "\\" in it is part of a name.
    const QFileInfo origen(AFileName);
    QString nombre = origen.fileName();
    // The extension keeps its dot, as in ".pdf". A name without a suffix stores an empty
    // extension.
    const QString extension = origen.suffix().isEmpty() ? QString() : QStringLiteral(".") + origen.suffix();
    // RutaArchivo refuses an unusable name before anything else is checked.
    QString destino = RutaArchivo(ACarpeta, nombre);
    if (!ADataSet.Active())
        throw db::EDatabaseError(ADataSet.Name() +
                                 QStringLiteral(": Cannot perform this operation on a closed dataset"));
    const QFileInfo previo(destino);
    // When the picked file already is the destination (the canonical paths are equal), nothing is
    // copied and only a row is added.
    const bool mismo = previo.exists() && origen.exists() && previo.canonicalFilePath() == origen.canonicalFilePath();
    // A name another row keeps (its file there or missing) is never written over: the copy takes a free one.
    bool reemplazar = false;
    if (!mismo) {
        if (ArchivoEnUso(ACarpeta, nombre)) {
            nombre = NombreLibre(ACarpeta, nombre,
                                 [this, &ACarpeta](const QString& n) { return ArchivoEnUso(ACarpeta, n); });
            destino = RutaArchivo(ACarpeta, nombre);
        } else {
            // Replacing is offered only for a file on disk that no row names.
            reemplazar = previo.exists();
        }
    }
    // What the row can hold is checked before anything is copied.
    auto cabe = [&ADataSet](const QString& campo, const QString& valor) {
        // A field with no declared size is not checked. A 60-character name against a Documento
        // field of 50 characters raises before any copy is made.
        const db::Field& f = ADataSet.FieldByName(campo);
        if (f.Size() > 0 && valor.size() > f.Size())
            throw rtl::EInOutError(QStringLiteral("El %1 \"%2\" es demasiado largo (%3 caracteres, a lo sumo %4)")
                                       .arg(campo.toLower(), valor)
                                       .arg(valor.size())
                                       .arg(f.Size()));
    };
    cabe(QStringLiteral("Documento"), nombre);
    cabe(QStringLiteral("Extension"), extension);
    cabe(QStringLiteral("Descripcion"), ADescripcion);
    if (!mismo) {
        if (reemplazar) {
            // Without a message service the replacement cannot be confirmed, so nothing is copied
            // and false is returned.
            if (!GlobalMsg) return false;
            // The %s is replaced as plain text, not through printf formatting.
            if (!GlobalMsg->ShowMsgPregunta(QString(sReemplazarTexto).replace(QStringLiteral("%s"), nombre),
                                            sReemplazarCaption))
                return false;
            os::CopyFileReplacing(origen.filePath(), destino);
        } else {
            // The free name is claimed by the copy itself: a file that another user's copy put there
            // meanwhile is never replaced, and this copy takes the next free name instead.
            const QString pedido = origen.fileName();
            // CopyFileNew calls the lambda when the destination is already taken at copy time. The
            // lambda picks the next free name from the original name, checks that it fits, and
            // returns the new path. The path that CopyFileNew returns is the one used.
            destino = os::CopyFileNew(origen.filePath(), destino, [&](const QString&) {
                nombre = NombreLibre(ACarpeta, pedido,
                                     [this, &ACarpeta](const QString& n) { return ArchivoEnUso(ACarpeta, n); });
                cabe(QStringLiteral("Documento"), nombre);
                return RutaArchivo(ACarpeta, nombre);
            });
        }
    }
    // The row is added only after the copy, and it carries the name that was finally used.
    ADataSet.Append();
    ADataSet.FieldByName(QStringLiteral("Documento")).SetAsString(nombre);
    ADataSet.FieldByName(QStringLiteral("Extension")).SetAsString(extension);
    ADataSet.FieldByName(QStringLiteral("Descripcion")).SetAsString(ADescripcion);
    ADataSet.Post();
    return true;
}

bool TdmVRX03::AgregarDocumento(const QString& AFileName, const QString& ADescripcion)
{
    return AgregarArchivo(fdqProduccionDocs, CarpetaDocumentos(), AFileName, ADescripcion);
}

bool TdmVRX03::AgregarDiseno(const QString& AFileName, const QString& ADescripcion)
{
    return AgregarArchivo(fdqProduccionDiseno, CarpetaDocumentos(), AFileName, ADescripcion);
}

bool TdmVRX03::AgregarPlantillaDocumento(const QString& AFileName, const QString& ADescripcion)
{
    return AgregarArchivo(fdqPlantillaDocs, CarpetaPlantillasDocumentos(), AFileName, ADescripcion);
}
