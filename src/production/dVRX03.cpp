#include "production/dVRX03.h"

#include "core/uGral.h"
#include "foundation/Quelb.Config.DatosBase.h"
#include "foundation/Quelb.Mensajes.h"
#include "logging/uvornLogMgr.h"
#include "platform/os/FileNames.h"
#include "platform/os/Paths.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Guid.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TdmVRX03* dmVRX03 = nullptr;

namespace {

using FT = db::FieldType;
constexpr FT LI = FT::LargeInt;
constexpr FT IN = FT::Integer;
constexpr FT SI = FT::SmallInt;
constexpr FT DT = FT::DateTime;
constexpr FT CU = FT::Currency;
constexpr FT BC = FT::BCD;
constexpr FT ST = FT::String;
constexpr FT WM = FT::WideMemo;
constexpr FT ME = FT::Memo;
constexpr FT GU = FT::Guid;
constexpr FT BO = FT::Boolean;

const QString sFechaCorta = QStringLiteral("dd-mmm-yyyy");
const QString sFechaHora = QStringLiteral("dd-mmm-yyyy hh:mm ampm");
const QString sPesos = QStringLiteral("$ #,###,##0.00");
const QString sPorcentaje = QStringLiteral("0.00%");

const QString sDescripcionVaciaProyecto = QStringLiteral("La descripci\u00f3n no  puede estar en blanco");
const QString sDescripcionVaciaPlantilla = QStringLiteral("La descripci\u00f3n no puede estar en blanco");
const QString sReemplazarTexto =
    QStringLiteral("Ya existe un archivo llamado \"%s\" en la carpeta de destino.\r\n\u00bfDesea reemplazarlo?");
const QString sReemplazarCaption = QStringLiteral("Confirmar reemplazo de archivo");

// Sub-item datasets narrowed to one header's lines.
const QString sAcotarSubpartidas = QStringLiteral(
    "id_produccionPartida in (select id_produccionPartida from Produccion_Partidas where id_produccion = :id)");
const QString sAcotarPlantillaSubpartidas = QStringLiteral(
    "id_plantillaProducto in (select id_plantillaProducto from Plantillas_Partidas where id_plantilla = :id)");
const QString sAcotarPedidoSubpartidas = QStringLiteral(
    "id_pedidodetalle in (select id_pedidodetalle from Pedidos_Detalle where id_pedido = :id)");

QDateTime Ahora()
{
    return rtl::Clock::Now();
}

// Ids of the module: 32-bit signed arguments kept in 64-bit unsigned fields, as the header ids are.
uint64_t IdDe(int32_t AID)
{
    return uint64_t(int64_t(AID));
}

void Reabrir(db::Dataset& ADataSet)
{
    ADataSet.Close();
    ADataSet.Open();
}

// Puts the header in edit so that a rule can assign it; a closed header is left alone.
bool EncabezadoEditable(db::Dataset& AHeader)
{
    if (!AHeader.Active()) return false;
    if (AHeader.State() == db::DataSetState::Browse) AHeader.Edit();
    return true;
}

[[noreturn]] void ErrorSO(int ACodigo, const QString& AQue, const QString& ARuta)
{
    throw rtl::EOSError(ACodigo, QStringLiteral("%1 \"%2\": %3").arg(AQue, ARuta, QString::fromLocal8Bit(std::strerror(ACodigo))));
}

// Copies ASource over ATarget: into a temporary file of the target's folder first, then renamed over the
// target in one step, so that a failed copy leaves any earlier file of that name as it was.
void CopiarArchivo(const QString& ASource, const QString& ATarget)
{
    const QByteArray src = QFile::encodeName(ASource);
    const int in = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) ErrorSO(errno, QStringLiteral("No se pudo leer el archivo"), ASource);
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int e = S_ISDIR(st.st_mode) ? EISDIR : (errno ? errno : EINVAL);
        ::close(in);
        ErrorSO(e, QStringLiteral("No se pudo leer el archivo"), ASource);
    }
    const QString folder = QFileInfo(ATarget).absolutePath();
    QByteArray tmp = QFile::encodeName(folder + QStringLiteral("/.vrx03-copia-XXXXXX"));
    const int out = ::mkstemp(tmp.data());
    if (out < 0) {
        const int e = errno;
        ::close(in);
        ErrorSO(e, QStringLiteral("No se pudo escribir en la carpeta"), folder);
    }
    auto fallar = [&](int e, const QString& que, const QString& ruta) {
        ::close(in);
        ::close(out);
        ::unlink(tmp.constData());
        ErrorSO(e, que, ruta);
    };
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            fallar(errno, QStringLiteral("No se pudo leer el archivo"), ASource);
        }
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buf + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                fallar(errno, QStringLiteral("No se pudo escribir el archivo"), ATarget);
            }
            done += w;
        }
    }
    ::fchmod(out, st.st_mode & 0666);
    if (::fsync(out) != 0) fallar(errno, QStringLiteral("No se pudo escribir el archivo"), ATarget);
    ::close(in);
    if (::close(out) != 0) {
        const int e = errno;
        ::unlink(tmp.constData());
        ErrorSO(e, QStringLiteral("No se pudo escribir el archivo"), ATarget);
    }
    if (::rename(tmp.constData(), QFile::encodeName(ATarget).constData()) != 0) {
        const int e = errno;
        ::unlink(tmp.constData());
        ErrorSO(e, QStringLiteral("No se pudo escribir el archivo"), ATarget);
    }
}

}  // namespace

// ---- TFDQueryAcotada ----------------------------------------------------------------------------------------

void TFDQueryAcotada::Acotar(const QString& ACondicion, const QString& AParametro, const QVariant& AValor)
{
    FCondicion = ACondicion;
    FParametro = AParametro;
    FValor = AValor;
}

QVariant TFDQueryAcotada::ValorCondicion() const
{
    return FCondicion.isEmpty() ? QVariant() : FValor;
}

QString TFDQueryAcotada::SelectSQL() const
{
    const QString sql = db::Query::SelectSQL();
    if (FCondicion.isEmpty()) return sql;
    static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression where(QStringLiteral("\\bwhere\\b"), QRegularExpression::CaseInsensitiveOption);
    qsizetype pos = -1;
    for (auto it = orderBy.globalMatch(sql); it.hasNext();) pos = it.next().capturedStart();
    const QString head = pos < 0 ? sql : sql.left(pos);
    const QString tail = pos < 0 ? QString() : sql.mid(pos);
    const QString joiner = where.match(head).hasMatch() ? QStringLiteral(" and (") : QStringLiteral(" where (");
    return head.trimmed() + joiner + FCondicion + QStringLiteral(") ") + tail;
}

db::Params* TFDQueryAcotada::GetParams()
{
    db::Params* own = db::Query::GetParams();
    if (FCondicion.isEmpty()) return own;
    QStringList names = own->Names();
    names << FParametro;
    FParamsAcotados.Rebuild(names);
    FParamsAcotados.AssignValues(*own);
    FParamsAcotados.ParamByName(FParametro).SetValue(FValor);
    return &FParamsAcotados;
}

// ---- construction ---------------------------------------------------------------------------------------------

TdmVRX03::TdmVRX03(QObject* AOwner) : TdmBase(AOwner)
{
    DeclararDatasets();
    EnlazarEventos();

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

void TdmVRX03::Declarar(db::Query& AQuery, const QString& ANombre, const QString& ASQL,
                        std::initializer_list<TCampoDecl> ACampos)
{
    RegisterComponent(AQuery, ANombre);
    AQuery.SetName(ANombre);
    AQuery.SetConnection(&fdcMain);
    AQuery.SetSQL(ASQL);
    for (const TCampoDecl& c : ACampos) {
        const QString col = QString::fromLatin1(c.Nombre);
        db::Field& f = c.Calculado ? AQuery.AddCalcField(col, c.Tipo, c.Tam) : AQuery.AddField(col, c.Tipo, c.Tam);
        RegistrarCampo(ANombre + col, f);
    }
}

void TdmVRX03::DeclararDatasets()
{
    // ---- projects
    Declarar(fdqProduccion, QStringLiteral("fdqProduccion"), QStringLiteral("select * from Produccion where id_produccion = :id"),
             {{"id_produccion", LI}, {"id_pedido", LI}, {"id_cliente", LI}, {"id_usuario", LI}, {"UID", GU, 38},
              {"Status", SI}, {"Fecha", DT}, {"Fecha_Produccion", DT}, {"Fecha_Promesa", DT}, {"Fecha_Cierre", DT},
              {"Folio", LI}, {"Descripcion", ST, 150}, {"Avance", IN}, {"Costo", CU}, {"Total", CU}, {"Notas", WM},
              {"id_plantilla", LI}, {"Orden_Compra_Cliente", ST, 20}, {"Pagado", CU}, {"Calle", ST, 100},
              {"Exterior", ST, 10}, {"Interior", ST, 10}, {"Colonia", ST, 50}, {"Municipio", ST, 50},
              {"Estado", ST, 50}, {"Pais", ST, 50}, {"CP", ST, 6}, {"Telefonos", ST, 50}, {"Contacto", ST, 100},
              {"Celular", ST, 20}, {"Mail", ST, 100}, {"id_empleado_encargado", LI}});
    FCampos.remove(QStringLiteral("fdqproduccionavance"));
    RegistrarCampo(QStringLiteral("fdqProduccionAvance2"), fdqProduccion.FieldByName(QStringLiteral("Avance")));
    fdqProduccion.SetKeyFields(QStringLiteral("id_produccion"));
    Campo(QStringLiteral("fdqProduccionFecha_Produccion")).SetDisplayFormat(sFechaCorta);
    Campo(QStringLiteral("fdqProduccionFecha_Promesa")).SetDisplayFormat(sFechaCorta);

    Declarar(fdqProduccionElementos, QStringLiteral("fdqProduccionElementos"),
             QStringLiteral("select * from Produccion_Elementos where id_produccion = :id"),
             {{"id_produccionelemento", LI}, {"id_produccion", LI}, {"id_producto", LI}, {"Descripcion", ST, 100},
              {"UID", GU, 38}});

    Declarar(fdqProduccionPartidas, QStringLiteral("fdqProduccionPartidas"),
             QStringLiteral("select * from Produccion_Partidas where id_produccion = :id"),
             {{"id_produccionPartida", LI}, {"id_produccion", LI}, {"id_producto", LI}, {"UID", GU, 38},
              {"Cantidad", IN}, {"Precio_Unitario", CU}, {"Importe", CU}, {"Observaciones", WM},
              {"id_produccionelemento", LI}, {"Descripcion", ME}});
    fdqProduccionPartidas.SetMasterSource(&dtsProduccion);
    fdqProduccionPartidas.SetMasterFields(QStringLiteral("id_produccion"));
    fdqProduccionPartidas.SetIndexFieldNames(QStringLiteral("id_produccion"));

    Declarar(fdqProduccionSubpartidas, QStringLiteral("fdqProduccionSubpartidas"),
             QStringLiteral("select * from Produccion_Subpartidas order by id_produccionPartida"),
             {{"id_ProduccionSubpartida", LI}, {"id_produccionPartida", LI}, {"UID", GU, 38}, {"Descripcion", WM}});
    fdqProduccionSubpartidas.SetUpdateTableName(QStringLiteral("Produccion_Subpartidas"));
    for (const char* c : {"id_ProduccionSubpartida", "id_produccionPartida", "UID"})
        fdqProduccionSubpartidas.FieldByName(QLatin1String(c)).SetVisible(false);

    Declarar(fdqProduccionCosteos, QStringLiteral("fdqProduccionCosteos"),
             QStringLiteral("select * from Produccion_Costeos where id_produccion = :id"),
             {{"id_produccionCosteo", LI}, {"id_produccion", LI}, {"id_costeo", LI}, {"UID", GU, 38},
              {"Total_MORVE", CU}, {"Total_Cliente", CU}, {"Notas", ST, 512}, {"Avance", IN}, {"id_usuario", LI},
              {"Porcentaje_Ganancia", BC}});
    {
        db::Field& p = Campo(QStringLiteral("fdqProduccionCosteosPorcentaje_Ganancia"));
        p.SetDisplayLabel(QStringLiteral("Porcentaje"));
        p.SetDisplayFormat(sPorcentaje);
        RegistrarCampo(QStringLiteral("fdqProduccionCosteosDescripcion"),
                       fdqProduccionCosteos.AddLookupField(QStringLiteral("Descripcion"), ST, 100, &fdqCosteos,
                                                           QStringLiteral("id_costeo"), QStringLiteral("Descripcion"),
                                                           QStringLiteral("id_costeo")));
    }

    Declarar(fdqListaProduccionCosteos, QStringLiteral("fdqListaProduccionCosteos"),
             QStringLiteral("select * from vw_produccionCosteos where id_produccion = :id order by Orden"),
             {{"id_produccionCosteo", LI}, {"id_produccion", LI}, {"id_costeo", LI}, {"id_usuario", LI},
              {"UID", GU, 38}, {"Total_MORVE", CU}, {"Total_Cliente", CU}, {"Avance", IN}, {"Notas", ST, 512},
              {"Descripcion", ST, 50}, {"Orden", IN}});
    fdqListaProduccionCosteos.SetUpdateTableName(QStringLiteral("vw_produccionCosteos"));
    Campo(QStringLiteral("fdqListaProduccionCosteosid_produccionCosteo")).SetRequired(true);
    Campo(QStringLiteral("fdqListaProduccionCosteosAvance")).SetDisplayFormat(QStringLiteral("0 %"));

    Declarar(fdqProduccionAvance, QStringLiteral("fdqProduccionAvance"),
             QStringLiteral("select * from Produccion_Avance where id_produccion = :id"),
             {{"id_produccionAvance", LI}, {"id_produccion", LI}, {"id_produccionCosteo", LI}, {"id_usuario", LI},
              {"id_costeo", LI}, {"UID", GU, 38}, {"Fecha", DT}, {"Fecha_Inicio", DT}, {"Fecha_Fin", DT},
              {"Titulo", ST, 50}, {"Notas", WM}, {"TIPO", SI}, {"EVENTTYPE", IN}, {"OPTIONS", IN},
              {"LOCATION", ST, 100}, {"Avance", IN}, {"id_personal", LI}});
    fdqProduccionAvance.SetKeyFields(QStringLiteral("id_produccionAvance"));
    for (const char* c : {"id_produccionAvance", "id_produccion", "id_usuario", "UID"})
        fdqProduccionAvance.FieldByName(QLatin1String(c)).SetVisible(false);

    Declarar(fdqProduccionDocs, QStringLiteral("fdqProduccionDocs"),
             QStringLiteral("select * from Produccion_Documentos where id_produccion = :id"),
             {{"id_produccionDocumento", LI}, {"id_produccion", LI}, {"Documento", ST, 512}, {"Extension", ST, 20},
              {"Descripcion", ST, 512}, {"UID", GU, 38}, {"Imagen", IN, 0, true}, {"id_usuario", LI}});
    fdqProduccionDocs.FieldByName(QStringLiteral("id_produccionDocumento")).SetVisible(false);
    fdqProduccionDocs.FieldByName(QStringLiteral("id_produccion")).SetVisible(false);

    Declarar(fdqProduccionDiseno, QStringLiteral("fdqProduccionDiseno"),
             QStringLiteral("select * from Produccion_Disenos where id_produccion = :id"),
             {{"id_produccionDiseno", LI}, {"id_produccion", LI}, {"id_usuario", LI}, {"UID", GU, 38},
              {"Documento", ST, 512}, {"Extension", ST, 20}, {"Descripcion", ST, 512}, {"Imagen", IN, 0, true}});

    Declarar(fdqCalcularAvanceCosteos, QStringLiteral("fdqCalcularAvanceCosteos"),
             QStringLiteral("select sum(Avance) as Avance from Produccion_Avance where id_produccion = :idp and "
                            "id_produccionCosteo = :ida"),
             {{"Avance", IN}});
    Declarar(fdqCalcularAvanceProduccion, QStringLiteral("fdqCalcularAvanceProduccion"),
             QStringLiteral("select sum(Avance) / count(Avance) as Avance from Produccion_Costeos where id_produccion = :id"),
             {{"Avance", IN}});
    for (db::Query* q : {&fdqCalcularAvanceCosteos, &fdqCalcularAvanceProduccion}) {
        q->FieldByName(QStringLiteral("Avance")).SetReadOnly(true);
        q->SetReadOnly(true);
    }

    Declarar(fdqClonarProyecto, QStringLiteral("fdqClonarProyecto"), QStringLiteral("select * from Produccion"),
             {{"id_produccion", LI}, {"id_pedido", LI}, {"id_cliente", LI}, {"id_usuario", LI}, {"UID", GU, 38},
              {"Status", SI}, {"Fecha", DT}, {"Fecha_Produccion", DT}, {"Fecha_Promesa", DT}, {"Fecha_Cierre", DT},
              {"Folio", LI}, {"Descripcion", ST, 150}, {"Avance", IN}, {"Costo", CU}, {"Total", CU}, {"Notas", WM},
              {"id_plantilla", LI}});
    for (const char* c : {"Fecha", "Fecha_Produccion", "Fecha_Promesa", "Fecha_Cierre"})
        fdqClonarProyecto.FieldByName(QLatin1String(c)).SetDisplayFormat(sFechaHora);
    Declarar(fdqClonarElementos, QStringLiteral("fdqClonarElementos"), QStringLiteral("select * from Produccion_Elementos"),
             {{"id_produccionelemento", LI}, {"id_produccion", LI}, {"id_producto", LI}, {"Descripcion", ST, 100},
              {"UID", GU, 38}});
    Declarar(fdqClonarPartidas, QStringLiteral("fdqClonarPartidas"), QStringLiteral("select * from Produccion_Partidas"),
             {{"id_produccionPartida", LI}, {"id_produccion", LI}, {"id_producto", LI}, {"UID", GU, 38},
              {"Cantidad", IN}, {"Precio_Unitario", CU}, {"Importe", CU}, {"Observaciones", WM},
              {"id_produccionelemento", LI}, {"Descripcion", ST, 50}});
    Declarar(fdqClonarSubpartidas, QStringLiteral("fdqClonarSubpartidas"), QStringLiteral("select * from Produccion_Subpartidas"),
             {{"id_ProduccionSubpartida", LI}, {"id_produccionPartida", LI}, {"UID", GU, 38}, {"Descripcion", WM}});
    Declarar(fdqProgramacion, QStringLiteral("fdqProgramacion"), QStringLiteral("select * from Produccion_Programacion"),
             {{"id_produccionprogramacion", LI}, {"Mes", ST, 20}, {"Semana", IN}, {"Caja_Seca", IN},
              {"Caja_Refrigerada", IN}, {"Plataforma", IN}, {"Tolva", IN}, {"Gondola", IN}, {"Pipa", IN},
              {"Volteo", IN}, {"Cama_Baja", IN}, {"Jaula_Ganadera", IN}, {"Total_Semana_Unidades", IN},
              {"Year", IN}, {"Dolly", IN}});

    // ---- templates
    Declarar(fdqPlantillas, QStringLiteral("fdqPlantillas"), QStringLiteral("select * from Plantillas where id_plantilla = :id"),
             {{"id_plantilla", LI}, {"UID", GU, 38}, {"Fecha", DT}, {"Descripcion", ST, 150}, {"Costo", CU},
              {"Total", CU}, {"Notas", WM}});
    Campo(QStringLiteral("fdqPlantillasFecha")).SetDisplayFormat(sFechaCorta);

    Declarar(fdqPlantillaElementos, QStringLiteral("fdqPlantillaElementos"),
             QStringLiteral("select * from Plantillas_Elementos where id_plantilla = :id_plantilla"),
             {{"id_plantillaelemento", LI}, {"id_plantilla", LI}, {"id_producto", LI}, {"UID", GU, 38},
              {"Descripcion", ST, 100}});

    Declarar(fdqPlantillaPartidas, QStringLiteral("fdqPlantillaPartidas"),
             QStringLiteral("select *\nfrom Plantillas_Partidas\nwhere id_plantilla = :ID"),
             {{"id_plantillaProducto", LI}, {"id_plantilla", LI}, {"id_producto", LI}, {"UID", GU, 38},
              {"Precio_Unitario", CU}, {"Observaciones", WM}, {"Cantidad", IN}, {"Importe", CU},
              {"id_plantillaelemento", LI}});
    fdqPlantillaPartidas.SetMasterSource(&dtsPlantillaElementos);
    fdqPlantillaPartidas.SetMasterFields(QStringLiteral("id_plantillaelemento"));
    fdqPlantillaPartidas.SetIndexFieldNames(QStringLiteral("id_plantillaelemento"));
    for (const char* c : {"id_plantillaProducto", "id_plantilla", "UID"})
        fdqPlantillaPartidas.FieldByName(QLatin1String(c)).SetVisible(false);
    Campo(QStringLiteral("fdqPlantillaPartidasid_producto")).SetDisplayLabel(QStringLiteral("Producto"));
    Campo(QStringLiteral("fdqPlantillaPartidasPrecio_Unitario")).SetDisplayLabel(QStringLiteral("P. U."));
    Campo(QStringLiteral("fdqPlantillaPartidasPrecio_Unitario")).SetDisplayFormat(sPesos);

    Declarar(fdqPlantillaSubpartidas, QStringLiteral("fdqPlantillaSubpartidas"),
             QStringLiteral("select * from Plantillas_Subpartidas"),
             {{"id_plantillasubpartidas", LI}, {"id_plantillaProducto", LI}, {"UID", GU, 38}, {"Descripcion", WM}});
    fdqPlantillaSubpartidas.SetUpdateTableName(QStringLiteral("Plantillas_Subpartidas"));
    for (const char* c : {"id_plantillasubpartidas", "id_plantillaProducto", "UID"})
        fdqPlantillaSubpartidas.FieldByName(QLatin1String(c)).SetVisible(false);

    Declarar(fdqPlantillaCosteos, QStringLiteral("fdqPlantillaCosteos"),
             QStringLiteral("select * from plantillas_Costeos where id_plantilla = :id"),
             {{"id_plantillaCosteo", LI}, {"id_plantilla", LI}, {"id_costeo", LI}, {"UID", GU, 38},
              {"Total_MORVE", CU}, {"Total_Cliente", CU}, {"Porcentaje_Ganancia", BC}, {"Notas", ST, 512}});
    Campo(QStringLiteral("fdqPlantillaCosteosPorcentaje_Ganancia")).SetDisplayFormat(sPorcentaje);

    Declarar(fdqPlantillaDocs, QStringLiteral("fdqPlantillaDocs"),
             QStringLiteral("select * from Plantillas_Documentos where id_plantilla = :id"),
             {{"id_PlantillaDocumento", LI}, {"id_Plantilla", LI}, {"id_usuario", LI}, {"UID", GU, 38},
              {"Documento", ST, 512}, {"Extension", ST, 20}, {"Descripcion", ST, 512}, {"Imagen", IN, 0, true}});
    for (const char* c : {"id_PlantillaDocumento", "id_Plantilla", "id_usuario", "UID"})
        fdqPlantillaDocs.FieldByName(QLatin1String(c)).SetVisible(false);

    Declarar(fdqListaPlantillas, QStringLiteral("fdqListaPlantillas"),
             QStringLiteral("SELECT        id_plantilla, Fecha, Descripcion\nFROM            dbo.Plantillas"), {});

    // ---- customer orders
    Declarar(fdqPedidos, QStringLiteral("fdqPedidos"),
             QStringLiteral("select id_pedido, id_cliente, Folio, Razon_Social, Fecha_Entrega\nfrom vw_listaPedidos\n"
                            "where status = 1\norder by Folio"),
             {{"id_pedido", LI}, {"id_cliente", LI}, {"Folio", LI}, {"Razon_Social", ST, 100}, {"Fecha_Entrega", DT}});
    Campo(QStringLiteral("fdqPedidosid_pedido")).SetReadOnly(true);
    Campo(QStringLiteral("fdqPedidosFecha_Entrega")).SetDisplayFormat(sFechaHora);

    Declarar(fdqPedido, QStringLiteral("fdqPedido"), QStringLiteral("select * from Pedidos with (nolock) where id_pedido = :ID"),
             {{"id_pedido", LI}, {"id_usuario", LI}, {"id_usuariovendedor", LI}, {"id_cliente", LI}, {"UID", GU, 38},
              {"Status", SI}, {"Fecha", DT}, {"Folio", LI}, {"Razon_Social", ST, 100}, {"RFC", ST, 16},
              {"Calle", ST, 100}, {"Exterior", ST, 10}, {"Interior", ST, 10}, {"Colonia", ST, 50},
              {"Municipio", ST, 50}, {"Estado", ST, 50}, {"Pais", ST, 50}, {"CP", ST, 6}, {"Telefonos", ST, 50},
              {"Contacto", ST, 100}, {"Celular", ST, 20}, {"Mail", ST, 100}, {"Subtotal", CU}, {"IVA", CU},
              {"Total", CU}, {"Saldo", CU}, {"Observaciones", WM}, {"Inicio", WM}, {"Fin", WM},
              {"Tiempo_Entrega", ST, 512}, {"Forma_Pago", ST, 100}, {"Garantia", WM}, {"Por_Cuenta_Comprador", WM},
              {"Es_Comercializacion", BO}, {"Vigencia", ST, 20}, {"Fecha_Entrega", DT}});
    Campo(QStringLiteral("fdqPedidoFecha")).SetDisplayFormat(sFechaHora);
    Campo(QStringLiteral("fdqPedidoFecha_Entrega")).SetDisplayFormat(sFechaHora);

    Declarar(fdqPedidoElementos, QStringLiteral("fdqPedidoElementos"),
             QStringLiteral("select * from Pedidos_Elementos  with (nolock) where id_pedido = :id_pedido "),
             {{"id_pedidoelemento", LI}, {"id_pedido", LI}, {"id_producto", LI}, {"UID", GU, 38},
              {"Descripcion", ST, 100}});

    Declarar(fdqPedidoDetalle, QStringLiteral("fdqPedidoDetalle"),
             QStringLiteral("select * \nfrom Pedidos_Detalle with (nolock)  \nwhere Tipo_Comercializacion is null \n"
                            "  and id_pedidoelemento = :id_pedidoelemento"),
             {{"id_pedidodetalle", LI}, {"id_produccion", LI}, {"id_pedido", LI}, {"id_producto", LI},
              {"UID", GU, 38}, {"Cantidad", BC}, {"Descripcion", ST, 50}, {"Especificaciones", WM},
              {"Precio_Unitario", CU}, {"Importe", CU}, {"IVA", CU}, {"Notas", ST, 512}, {"id_pedidoelemento", LI}});
    fdqPedidoDetalle.ParamByName(QStringLiteral("id_pedidoelemento")).SetDataType(LI);
    fdqPedidoDetalle.SetMasterSource(&dtsPedidoElementos);
    fdqPedidoDetalle.SetMasterFields(QStringLiteral("id_pedidoelemento"));
    for (const char* c : {"id_pedidodetalle", "id_produccion", "id_pedido", "UID"})
        fdqPedidoDetalle.FieldByName(QLatin1String(c)).SetVisible(false);
    Campo(QStringLiteral("fdqPedidoDetallePrecio_Unitario")).SetDisplayFormat(sPesos);
    Campo(QStringLiteral("fdqPedidoDetalleImporte")).SetDisplayFormat(sPesos);

    Declarar(fdqPedidoSubpartidas, QStringLiteral("fdqPedidoSubpartidas"),
             QStringLiteral("select * from Pedidos_Subpartidas with (nolock) "),
             {{"id_PedidoSubpartida", LI}, {"id_pedidodetalle", LI}, {"UID", GU, 38}, {"Descripcion", WM}});
    fdqPedidoSubpartidas.SetUpdateTableName(QStringLiteral("Pedidos_Subpartidas"));
    fdqPedidoSubpartidas.SetIndexFieldNames(QStringLiteral("id_pedidodetalle"));

    // ---- catalogues
    Declarar(fdqProductos, QStringLiteral("fdqProductos"),
             QStringLiteral("select  id_producto, Descripcion, Precio, Notas from vw_listaSoloProductos"),
             {{"id_producto", LI}, {"Descripcion", ST, 255}, {"Precio", CU}, {"Notas", WM}});
    Campo(QStringLiteral("fdqProductosid_producto")).SetReadOnly(true);

    Declarar(fdqProductos_MP, QStringLiteral("fdqProductos_MP"),
             QStringLiteral("select * from vw_productos_mp_comercializacion order by Tipo, Descripcion"),
             {{"id_producto", LI}, {"Descripcion", ST, 150}, {"Precio", CU}, {"Tipo", ST, 13}});
    Campo(QStringLiteral("fdqProductos_MPid_producto")).SetRequired(true);
    Campo(QStringLiteral("fdqProductos_MPTipo")).SetRequired(true);

    Declarar(fdqProductosPartidas, QStringLiteral("fdqProductosPartidas"),
             QStringLiteral("select * from Productos_Partidas where id_producto = :id"),
             {{"id_productoPartida", LI}, {"id_producto", LI}, {"UID", GU, 38}, {"Descripcion", ST, 100},
              {"Descripcion_Larga", WM}, {"Costo", CU}, {"Precio_Venta", CU}, {"Notas", WM}});
    Declarar(fdqProductosSubpartidas, QStringLiteral("fdqProductosSubpartidas"),
             QStringLiteral("Select * from Productos_SubPartidas where id_productoPartida = :id"),
             {{"id_productoSubPartida", LI}, {"id_productoPartida", LI}, {"id_producto", LI}, {"UID", GU, 38},
              {"Descripcion", ST, 150}, {"Notas", WM}});
    Declarar(fdqCosteos, QStringLiteral("fdqCosteos"),
             QStringLiteral("select id_costeo, Descripcion from Costeo where Status = 1 order by Orden"),
             {{"id_costeo", LI}, {"Descripcion", ST, 50}});
    Declarar(fdqTiposArchivos, QStringLiteral("fdqTiposArchivos"), QStringLiteral("select * from Tipos_Documentos"),
             {{"id_tipodocumento", LI}, {"Categoria", ST, 50}, {"Tipo_Documento", ST, 100}});
    Declarar(fdqPersonal, QStringLiteral("fdqPersonal"),
             QStringLiteral("select id_personal, NombreCompleto from vw_listapersonal order by NombreCompleto"),
             {{"id_personal", LI}, {"NombreCompleto", ST, 302}});
    Campo(QStringLiteral("fdqPersonalid_personal")).SetRequired(true);
    Campo(QStringLiteral("fdqPersonalNombreCompleto")).SetRequired(true);
    Campo(QStringLiteral("fdqPersonalNombreCompleto")).SetReadOnly(true);
    Declarar(fdqClientes, QStringLiteral("fdqClientes"),
             QStringLiteral("select id_cliente, codigo, razon_social, razon_comercial from vw_clientes_lista WITH (NOLOCK) "
                            "where tipo = 1 order by Razon_Social "),
             {});
    Declarar(fdqDirecciones, QStringLiteral("fdqDirecciones"),
             QStringLiteral("select * from Clientes_Direcciones where id_cliente = :id_cliente order by Descripcion"),
             {{"id_clientedireccion", LI}, {"id_cliente", LI}, {"Descripcion", ST, 50}, {"Calle", ST, 100},
              {"Exterior", ST, 10}, {"Interior", ST, 10}, {"Colonia", ST, 50}, {"Municipio", ST, 50},
              {"Estado", ST, 50}, {"Pais", ST, 50}, {"CP", ST, 6}});
    Declarar(fdqFiscal, QStringLiteral("fdqFiscal"), QStringLiteral("select * from vw_cliente_domiciliofiscal where id_cliente = :id"),
             {{"id_cliente", LI}, {"Razon_Social", ST, 100}, {"Razon_Comercial", ST, 100}, {"Calle", ST, 100},
              {"Exterior", ST, 10}, {"Interior", ST, 10}, {"Colonia", ST, 50}, {"Municipio", ST, 50},
              {"Estado", ST, 50}, {"Pais", ST, 50}, {"CP", ST, 6}});
    fdqFiscal.SetUpdateTableName(QStringLiteral("vw_cliente_domiciliofiscal"));
    Campo(QStringLiteral("fdqFiscalid_cliente")).SetReadOnly(true);
    Campo(QStringLiteral("fdqFiscalRazon_Comercial")).SetRequired(true);

    // Read-only lists: nothing inserts, edits or deletes through them.
    for (db::Query* q : {&fdqPedidos, &fdqProductos, &fdqProductos_MP, &fdqProductosPartidas, &fdqProductosSubpartidas,
                         &fdqCosteos, &fdqTiposArchivos, &fdqPersonal, &fdqClientes})
        q->SetReadOnly(true);

    // ---- data sources
    struct Fuente {
        db::DataSource* Source;
        const char* Nombre;
        db::Dataset* DataSet;
        bool AutoEdit;
    };
    const Fuente fuentes[] = {
        {&dtsProduccion, "dtsProduccion", &fdqProduccion, false},
        {&dtsProduccionElementos, "dtsProduccionElementos", &fdqProduccionElementos, true},
        {&dtsProduccionPartidas, "dtsProduccionPartidas", &fdqProduccionPartidas, true},
        {&dtsProduccionSubpartidas, "dtsProduccionSubpartidas", &fdqProduccionSubpartidas, true},
        {&dtsProduccionCosteos, "dtsProduccionCosteos", &fdqProduccionCosteos, true},
        {&dtsListaProduccionCosteos, "dtsListaProduccionCosteos", &fdqListaProduccionCosteos, true},
        {&dtsProduccionAvance, "dtsProduccionAvance", &fdqProduccionAvance, true},
        {&dtsProduccionDocs, "dtsProduccionDocs", &fdqProduccionDocs, true},
        {&dtsProduccionDiseno, "dtsProduccionDiseno", &fdqProduccionDiseno, true},
        {&dtsPlantillas, "dtsPlantillas", &fdqPlantillas, true},
        {&dtsPlantillaElementos, "dtsPlantillaElementos", &fdqPlantillaElementos, true},
        {&dtsPlantillaPartidas, "dtsPlantillaPartidas", &fdqPlantillaPartidas, true},
        {&dtsPlantillaSubpartidas, "dtsPlantillaSubpartidas", &fdqPlantillaSubpartidas, true},
        {&dtsPlantillaCosteos, "dtsPlantillaCosteos", &fdqPlantillaCosteos, true},
        {&dtsPlantillaDocs, "dtsPlantillaDocs", &fdqPlantillaDocs, true},
        {&dtsListaPlantillas, "dtsListaPlantillas", &fdqListaPlantillas, false},
        {&dtsPedidos, "dtsPedidos", &fdqPedidos, false},
        {&dtsPedido, "dtsPedido", &fdqPedido, false},
        {&dtsPedidoElementos, "dtsPedidoElementos", &fdqPedidoElementos, false},
        {&dtsPedidoDetalle, "dtsPedidoDetalle", &fdqPedidoDetalle, false},
        {&dtsPedidoSubpartidas, "dtsPedidoSubpartidas", &fdqPedidoSubpartidas, false},
        {&dtsProductos, "dtsProductos", &fdqProductos, false},
        {&dtsProductos_MP, "dtsProductos_MP", &fdqProductos_MP, false},
        {&dtsCosteos, "dtsCosteos", &fdqCosteos, false},
        {&dtsTiposArchivos, "dtsTiposArchivos", &fdqTiposArchivos, false},
        {&dtsPersonal, "dtsPersonal", &fdqPersonal, false},
        {&dtsClientes, "dtsClientes", &fdqClientes, false},
        {&dtsDirecciones, "dtsDirecciones", &fdqDirecciones, true},
    };
    for (const Fuente& f : fuentes) {
        RegisterComponent(*f.Source, QLatin1String(f.Nombre));
        f.Source->SetName(QLatin1String(f.Nombre));
        f.Source->SetDataSet(f.DataSet);
        f.Source->SetAutoEdit(f.AutoEdit);
    }
}

void TdmVRX03::EnlazarEventos()
{
    using namespace std::placeholders;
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

    for (db::Query* q : {&fdqProduccionCosteos, &fdqProduccionDocs, &fdqProduccionAvance, &fdqProduccionDiseno,
                         &fdqProduccionPartidas, &fdqProduccionElementos})
        q->SetBeforePost(ds(&TdmVRX03::fdqProduccionCosteosBeforePost));
    for (db::Query* q : {&fdqPlantillaCosteos, &fdqPlantillaPartidas, &fdqPlantillaDocs, &fdqPlantillaElementos})
        q->SetBeforePost(ds(&TdmVRX03::fdqPlantillaCosteosBeforePost));

    fdqProduccionCosteos.SetOnNewRecord(ds(&TdmVRX03::fdqProduccionCosteosNewRecord));
    for (const char* c : {"Total_MORVE", "Porcentaje_Ganancia"}) {
        fdqProduccionCosteos.FieldByName(QLatin1String(c)).SetOnChange(fld(&TdmVRX03::fdqProduccionCosteosTotal_MORVEChange));
        fdqPlantillaCosteos.FieldByName(QLatin1String(c)).SetOnChange(fld(&TdmVRX03::fdqPlantillaCosteosTotal_MORVEChange));
    }
    fdqPlantillaCosteos.SetOnNewRecord(ds(&TdmVRX03::fdqPlantillaCosteosNewRecord));
    fdqPlantillaDocs.SetOnNewRecord(ds(&TdmVRX03::fdqPlantillaDocsNewRecord));
    fdqProduccionAvance.SetOnNewRecord(ds(&TdmVRX03::fdqProduccionAvanceNewRecord));

    fdqProduccionPartidas.SetOnNewRecord(ds(&TdmVRX03::fdqProduccionPartidasNewRecord));
    fdqProduccionPartidas.SetAfterPost(ds(&TdmVRX03::fdqProduccionPartidasAfterPost));
    fdqProduccionPartidas.FieldByName(QStringLiteral("id_producto"))
        .SetOnChange(fld(&TdmVRX03::fdqProduccionPartidasid_productoChange));
    for (const char* c : {"Cantidad", "Precio_Unitario"})
        fdqProduccionPartidas.FieldByName(QLatin1String(c)).SetOnChange(fld(&TdmVRX03::fdqProduccionPartidasCantidadChange));

    fdqPlantillaPartidas.SetOnNewRecord(ds(&TdmVRX03::fdqPlantillaPartidasNewRecord));
    fdqPlantillaPartidas.SetAfterPost(ds(&TdmVRX03::fdqPlantillaPartidasAfterPost));
    fdqPlantillaPartidas.FieldByName(QStringLiteral("id_producto"))
        .SetOnChange(fld(&TdmVRX03::fdqPlantillaPartidasid_productoChange));

    fdqProduccionSubpartidas.SetOnNewRecord(ds(&TdmVRX03::fdqProduccionSubpartidasNewRecord));
    fdqProduccionSubpartidas.SetBeforePost(ds(&TdmVRX03::fdqProduccionSubpartidasBeforePost));
    fdqPlantillaSubpartidas.SetOnNewRecord(ds(&TdmVRX03::fdqPlantillaSubpartidasNewRecord));
    fdqPlantillaSubpartidas.SetBeforePost(ds(&TdmVRX03::fdqPlantillaSubpartidasBeforePost));

    fdqProduccionDocs.FieldByName(QStringLiteral("Imagen")).SetOnGetText(txt(&TdmVRX03::fdqProduccionDocsImagenGetText));
    fdqPlantillaDocs.FieldByName(QStringLiteral("Imagen")).SetOnGetText(txt(&TdmVRX03::fdqProduccionDocsImagenGetText));
    fdqProduccionDiseno.FieldByName(QStringLiteral("Imagen")).SetOnGetText(txt(&TdmVRX03::fdqProduccionDisenoImagenGetText));
}

db::Field& TdmVRX03::Campo(const QString& ANombre) const
{
    if (db::Field* f = BuscarCampo(ANombre)) return *f;
    throw db::EDatabaseError(QStringLiteral("Field '%1' not found").arg(ANombre));
}

// ---- opening --------------------------------------------------------------------------------------------------

bool TdmVRX03::AbrirDB()
{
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
    if (AID > 0) fdqProduccion.ParamByName(QStringLiteral("id")).SetAsInteger(AID);
    fdqProduccion.Open();
    if (AID == 0) {
        fdqProduccion.Append();
        fdqProduccion.FieldByName(QStringLiteral("id_usuario")).SetAsInteger(IDUsuario());
        fdqProduccion.FieldByName(QStringLiteral("Fecha")).SetAsQDateTime(Ahora());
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
    FIDProduccion = IdDe(AID);
    fdqCosteos.Open();
    AbrirCon(fdqProduccionCosteos, QStringLiteral("id"), AID, false);
    AbrirProduccion(AID);
    FUID = fdqProduccion.FieldByName(QStringLiteral("UID")).AsString();
}

void TdmVRX03::AbrirAvance(int32_t AID)
{
    FIDProduccion = IdDe(AID);
    fdqCosteos.Open();
    fdqPersonal.Open();
    for (db::Query* q : {&fdqProduccionCosteos, &fdqListaProduccionCosteos, &fdqProduccionAvance, &fdqProduccionDocs})
        AbrirCon(*q, QStringLiteral("id"), AID, false);
    AbrirCosteos(AID);
}

void TdmVRX03::AbrirDocumentos(int32_t AID)
{
    FIDProduccion = IdDe(AID);
    fdqTiposArchivos.Open();
    AbrirCon(fdqProduccionDocs, QStringLiteral("id"), AID, false);
    AbrirProduccion(AID);
    FUID = fdqProduccion.FieldByName(QStringLiteral("UID")).AsString();
}

void TdmVRX03::AbrirDisenos(int32_t AID)
{
    FIDProduccion = IdDe(AID);
    fdqTiposArchivos.Open();
    AbrirCon(fdqProduccionDiseno, QStringLiteral("id"), AID, false);
    AbrirProduccion(AID);
    FUID = fdqProduccion.FieldByName(QStringLiteral("UID")).AsString();
}

void TdmVRX03::AbrirPartidas(int32_t AID)
{
    FIDProduccion = IdDe(AID);
    Reabrir(fdqProductos_MP);
    Reabrir(fdqProductos);
    AbrirCon(fdqProduccionElementos, QStringLiteral("id"), AID, true);
    AbrirCon(fdqProduccionPartidas, QStringLiteral("id"), AID, true);
    // The whole sub-item table as far as the windows can tell: every sub-item of this project's lines.
    fdqProduccionSubpartidas.Acotar(sAcotarSubpartidas, QStringLiteral("id"), AID);
    Reabrir(fdqProduccionSubpartidas);
    AbrirProduccion(AID);
    const qint64 pedido = fdqProduccion.FieldByName(QStringLiteral("id_pedido")).AsLargeInt();
    if (pedido > 0) AbrirPedido(int32_t(pedido));
    FUID = fdqProduccion.FieldByName(QStringLiteral("UID")).AsString();
}

void TdmVRX03::AbrirPedido(int32_t AID)
{
    AbrirCon(fdqPedido, QStringLiteral("ID"), AID, true);
    AbrirCon(fdqPedidoElementos, QStringLiteral("id_pedido"), AID, true);
    // Its sub-items are opened by the windows that show them: narrowed to this order's lines.
    const bool otro = fdqPedidoSubpartidas.Condicion().isEmpty() || fdqPedidoSubpartidas.ValorCondicion() != QVariant(AID);
    fdqPedidoSubpartidas.Acotar(sAcotarPedidoSubpartidas, QStringLiteral("id"), AID);
    if (otro && fdqPedidoSubpartidas.Active()) Reabrir(fdqPedidoSubpartidas);
}

void TdmVRX03::AbrirPlantillas()
{
    Reabrir(fdqListaPlantillas);
}

void TdmVRX03::AbrirPlantillasCosteos(int32_t AID)
{
    FIDPlantilla = IdDe(AID);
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
    Reabrir(fdqProductos_MP);
    Reabrir(fdqProductos);
    AbrirCon(fdqPlantillaElementos, QStringLiteral("id_plantilla"), AID, true);
    AbrirCon(fdqPlantillaPartidas, QStringLiteral("ID"), AID, true);
    fdqPlantillaSubpartidas.Acotar(sAcotarPlantillaSubpartidas, QStringLiteral("id"), AID);
    Reabrir(fdqPlantillaSubpartidas);
    AbrirPlantilla(AID);
    FUIDPlantilla = fdqPlantillas.FieldByName(QStringLiteral("UID")).AsString();
}

// ---- new-record rules -----------------------------------------------------------------------------------------

void TdmVRX03::AplicarAvance(db::Dataset& ADataSet)
{
    ADataSet.FieldByName(QStringLiteral("Avance")).SetAsInteger(0);
    ADataSet.FieldByName(QStringLiteral("id_usuario")).SetAsInteger(IDUsuario());
}

void TdmVRX03::fdqProduccionNewRecord(db::Dataset& DataSet)
{
    AplicarAvance(DataSet);
}

void TdmVRX03::fdqProduccionCosteosNewRecord(db::Dataset& DataSet)
{
    fdqProduccionNewRecord(DataSet);
    DataSet.FieldByName(QStringLiteral("Porcentaje_Ganancia")).SetAsFloat(Config()->Produccion()->PorecentajeGanancia());
}

void TdmVRX03::fdqPlantillaCosteosNewRecord(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("Porcentaje_Ganancia")).SetAsFloat(Config()->Produccion()->PorecentajeGanancia());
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
    DataSet.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(1);
    DataSet.FieldByName(QStringLiteral("id_produccionelemento"))
        .SetValue(fdqProduccionElementos.FieldByName(QStringLiteral("id_produccionelemento")).Value());
}

void TdmVRX03::fdqPlantillaPartidasNewRecord(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("Precio_Unitario")).SetAsCurrency(0);
}

void TdmVRX03::fdqProduccionSubpartidasNewRecord(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("id_produccionPartida"))
        .SetValue(fdqProduccionPartidas.FieldByName(QStringLiteral("id_produccionPartida")).Value());
    DataSet.FieldByName(QStringLiteral("UID")).SetValue(fdqProduccionPartidas.FieldByName(QStringLiteral("UID")).Value());
}

void TdmVRX03::fdqPlantillaSubpartidasNewRecord(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("id_plantillaProducto"))
        .SetValue(fdqPlantillaPartidas.FieldByName(QStringLiteral("id_plantillaProducto")).Value());
    DataSet.FieldByName(QStringLiteral("UID")).SetAsString(FUIDPlantilla);
}

// ---- stamping and checks before posting ---------------------------------------------------------------------

void TdmVRX03::fdqProduccionCosteosBeforePost(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("id_produccion")).SetAsLargeInt(qint64(FIDProduccion));
    DataSet.FieldByName(QStringLiteral("UID")).SetAsString(FUID);
}

void TdmVRX03::fdqPlantillaCosteosBeforePost(db::Dataset& DataSet)
{
    DataSet.FieldByName(QStringLiteral("id_plantilla")).SetAsLargeInt(qint64(FIDPlantilla));
    DataSet.FieldByName(QStringLiteral("UID")).SetAsString(FUIDPlantilla);
}

void TdmVRX03::RechazarDescripcionVacia(db::Dataset& ADataSet, const QString& AMensaje)
{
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
    d.FieldByName(QStringLiteral("Importe")).SetAsCurrency(rtl::Currency(cantidad) * precio);
}

void TdmVRX03::fdqProduccionPartidasid_productoChange(db::Field& Sender)
{
    // The list's current row is the chosen product; a caller that did not move it there gets it found.
    const QVariant producto = Sender.Value();
    if (producto.isNull() || !fdqProductos_MP.Active()) return;
    db::Field& id = fdqProductos_MP.FieldByName(QStringLiteral("id_producto"));
    if (!db::ValuesEqual(id.Value(), Sender.Convert(producto)) && !fdqProductos_MP.Locate(QStringLiteral("id_producto"), producto))
        return;
    db::Dataset& d = *Sender.DataSet();
    d.FieldByName(QStringLiteral("Observaciones")).SetValue(fdqProductos_MP.FieldByName(QStringLiteral("Tipo")).Value());
    d.FieldByName(QStringLiteral("Precio_Unitario")).SetValue(fdqProductos_MP.FieldByName(QStringLiteral("Precio")).Value());
    d.FieldByName(QStringLiteral("Descripcion")).SetValue(fdqProductos_MP.FieldByName(QStringLiteral("Descripcion")).Value());
}

void TdmVRX03::fdqPlantillaPartidasid_productoChange(db::Field& Sender)
{
    const QVariant producto = Sender.Value();
    if (producto.isNull() || !fdqProductos_MP.Active()) return;
    db::Field& id = fdqProductos_MP.FieldByName(QStringLiteral("id_producto"));
    if (!db::ValuesEqual(id.Value(), Sender.Convert(producto)) && !fdqProductos_MP.Locate(QStringLiteral("id_producto"), producto))
        return;
    db::Field& precio = Sender.DataSet()->FieldByName(QStringLiteral("Precio_Unitario"));
    if (precio.AsCurrency() == rtl::Currency(0))
        precio.SetValue(fdqProductos_MP.FieldByName(QStringLiteral("Precio")).Value());
}

void TdmVRX03::fdqProduccionid_pedidoChange(db::Field& Sender)
{
    // The order list's current row is the chosen order; found when a caller left it elsewhere. An order
    // that is not in the list (none, or not authorised) changes nothing else.
    const QVariant pedido = Sender.Value();
    if (pedido.isNull() || !fdqPedidos.Active()) return;
    db::Field& id = fdqPedidos.FieldByName(QStringLiteral("id_pedido"));
    if (!db::ValuesEqual(id.Value(), Sender.Convert(pedido)) && !fdqPedidos.Locate(QStringLiteral("id_pedido"), pedido))
        return;
    db::Dataset& d = *Sender.DataSet();
    const QVariant cliente = fdqPedidos.FieldByName(QStringLiteral("id_cliente")).Value();
    d.FieldByName(QStringLiteral("id_cliente")).SetValue(cliente);
    // The customer's name from the customer list; the order's own copy of it when the list lacks the customer.
    QString razon = fdqPedidos.FieldByName(QStringLiteral("Razon_Social")).AsString();
    if (fdqClientes.Active() && !cliente.isNull() && fdqClientes.Locate(QStringLiteral("id_cliente"), cliente))
        razon = fdqClientes.FieldByName(QStringLiteral("Razon_Social")).AsString();
    d.FieldByName(QStringLiteral("Descripcion"))
        .SetAsString(QStringLiteral("Pedido %1 de cliente %2").arg(fdqPedidos.FieldByName(QStringLiteral("Folio")).AsString(), razon));
    d.FieldByName(QStringLiteral("Fecha_Promesa")).SetValue(fdqPedidos.FieldByName(QStringLiteral("Fecha_Entrega")).Value());
}

// ---- totals ---------------------------------------------------------------------------------------------------

void TdmVRX03::fdqProduccionPartidasAfterPost(db::Dataset& DataSet)
{
    // Every line of the project is in the view (the range link is the header); read without moving.
    db::Field& importe = DataSet.FieldByName(QStringLiteral("Importe"));
    rtl::Currency total;
    const int n = DataSet.RecordCount();
    for (int i = 0; i < n; ++i) total += rtl::Currency::FromVariant(DataSet.ValueAt(i, importe));
    if (EncabezadoEditable(fdqProduccion)) fdqProduccion.FieldByName(QStringLiteral("Total")).SetAsCurrency(total);
}

void TdmVRX03::fdqPlantillaPartidasAfterPost(db::Dataset& DataSet)
{
    Q_UNUSED(DataSet);
    // The dataset shows one element's lines; the template's total covers the lines of all its elements.
    if (!FTotalPlantilla) {
        FTotalPlantilla = CreateComponent<db::Query>(QStringLiteral("fdqTotalPlantilla"), &fdcMain);
        FTotalPlantilla->SetName(QStringLiteral("fdqTotalPlantilla"));
        FTotalPlantilla->SetSQL(QStringLiteral("select Importe from Plantillas_Partidas where id_plantilla = :id"));
        FTotalPlantilla->AddField(QStringLiteral("Importe"), CU);
        FTotalPlantilla->SetReadOnly(true);
    }
    FTotalPlantilla->Close();
    FTotalPlantilla->ParamByName(QStringLiteral("id")).SetAsLargeInt(qint64(FIDPlantilla));
    FTotalPlantilla->Open();
    rtl::Currency total;
    db::Field& importe = FTotalPlantilla->FieldByName(QStringLiteral("Importe"));
    for (FTotalPlantilla->First(); !FTotalPlantilla->Eof(); FTotalPlantilla->Next()) total += importe.AsCurrency();
    FTotalPlantilla->Close();
    if (EncabezadoEditable(fdqPlantillas)) fdqPlantillas.FieldByName(QStringLiteral("Total")).SetAsCurrency(total);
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
    fdqProduccion.Edit();
    fdqProduccion.FieldByName(QStringLiteral("Avance")).SetAsInteger(avance);
    fdqProduccion.Post();
}

void TdmVRX03::ActualizarAvanceCosteo(uint64_t AIDProduccionCosteo)
{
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
    if (GlobalLog) GlobalLog->LogInfo(QStringLiteral("Borrado de avance"));
    fdqProduccionAvance.Close();
    if (!FBorrarAvance) {
        FBorrarAvance = CreateComponent<db::Query>(QStringLiteral("fdqBorrarAvance"), &fdcMain);
        FBorrarAvance->SetName(QStringLiteral("fdqBorrarAvance"));
        FBorrarAvance->SetSQL(QStringLiteral("delete from Produccion_Avance where id_produccion = :id"));
    }
    FBorrarAvance->ParamByName(QStringLiteral("id")).SetValue(fdqProduccion.FieldByName(QStringLiteral("id_produccion")).Value());
    FBorrarAvance->ExecSQL();

    if (GlobalLog) GlobalLog->LogInfo(QStringLiteral("Borrado de Costeos"));
    fdqProduccionCosteos.First();
    while (!fdqProduccionCosteos.IsEmpty()) fdqProduccionCosteos.Delete();

    if (GlobalLog) GlobalLog->LogInfo(QStringLiteral("Creacion"));
    for (fdqCosteos.First(); !fdqCosteos.Eof(); fdqCosteos.Next()) {
        fdqProduccionCosteos.Append();
        fdqProduccionCosteos.FieldByName(QStringLiteral("id_costeo")).SetValue(fdqCosteos.FieldByName(QStringLiteral("id_costeo")).Value());
        fdqProduccionCosteos.FieldByName(QStringLiteral("Total_MORVE")).SetAsCurrency(0);
        fdqProduccionCosteos.FieldByName(QStringLiteral("Total_Cliente")).SetAsCurrency(0);
        fdqProduccionCosteos.FieldByName(QStringLiteral("Notas")).SetAsString(QString());
        fdqProduccionCosteos.Post();
    }
    fdqProduccionAvance.Open();
    fdqCosteos.First();
}

void TdmVRX03::GenerarCosteosPlantilla()
{
    fdqPlantillaCosteos.First();
    while (!fdqPlantillaCosteos.IsEmpty()) fdqPlantillaCosteos.Delete();
    for (fdqCosteos.First(); !fdqCosteos.Eof(); fdqCosteos.Next()) {
        fdqPlantillaCosteos.Append();
        fdqPlantillaCosteos.FieldByName(QStringLiteral("id_costeo")).SetValue(fdqCosteos.FieldByName(QStringLiteral("id_costeo")).Value());
        fdqPlantillaCosteos.FieldByName(QStringLiteral("Total_MORVE")).SetAsCurrency(0);
        fdqPlantillaCosteos.FieldByName(QStringLiteral("Total_Cliente")).SetAsCurrency(0);
        fdqPlantillaCosteos.FieldByName(QStringLiteral("Notas")).SetAsString(QString());
        fdqPlantillaCosteos.Post();
    }
    fdqCosteos.First();
}

// ---- attached files -------------------------------------------------------------------------------------------

namespace {

QString Carpeta(const QString& ARuta, const QString& AQue)
{
    if (ARuta.trimmed().isEmpty())
        throw rtl::EInOutError(QStringLiteral("No est\u00e1 configurada la carpeta de %1").arg(AQue));
    return os::IncludeTrailingDelimiter(os::HostPath(ARuta));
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

QString TdmVRX03::RutaArchivo(const QString& ACarpeta, const QString& ADocumento)
{
    const bool valido = !ADocumento.isEmpty() && ADocumento != QStringLiteral(".") && ADocumento != QStringLiteral("..")
        && !ADocumento.contains(QLatin1Char('/')) && !ADocumento.contains(QLatin1Char('\\'))
        && os::HasValidPathChars(ADocumento);
    if (!valido)
        throw rtl::EInvalidPath(
            QStringLiteral("El nombre de archivo \"%1\" no es v\u00e1lido: debe ser un nombre sin carpeta").arg(ADocumento));
    return os::IncludeTrailingDelimiter(ACarpeta) + ADocumento;
}

bool TdmVRX03::AgregarArchivo(db::Query& ADataSet, const QString& ACarpeta, const QString& AFileName,
                              const QString& ADescripcion)
{
    const QFileInfo origen(os::NativePath(AFileName));
    const QString nombre = origen.fileName();
    const QString extension = origen.suffix().isEmpty() ? QString() : QStringLiteral(".") + origen.suffix();
    const QString destino = RutaArchivo(ACarpeta, nombre);
    if (!ADataSet.Active())
        throw db::EDatabaseError(ADataSet.Name() + QStringLiteral(": Cannot perform this operation on a closed dataset"));
    // What the row can hold is checked before anything is copied.
    for (const auto& [campo, valor] : {std::pair{QStringLiteral("Documento"), nombre}, std::pair{QStringLiteral("Extension"), extension},
                                       std::pair{QStringLiteral("Descripcion"), ADescripcion}}) {
        const db::Field& f = ADataSet.FieldByName(campo);
        if (f.Size() > 0 && valor.size() > f.Size())
            throw rtl::EInOutError(QStringLiteral("El %1 \"%2\" es demasiado largo (%3 caracteres, a lo sumo %4)")
                                       .arg(campo.toLower(), valor).arg(valor.size()).arg(f.Size()));
    }
    const QFileInfo previo(destino);
    const bool mismo = previo.exists() && origen.exists() && previo.canonicalFilePath() == origen.canonicalFilePath();
    if (!mismo) {
        if (previo.exists()) {
            if (!GlobalMsg) return false;
            if (!GlobalMsg->ShowMsgPregunta(QString(sReemplazarTexto).replace(QStringLiteral("%s"), nombre), sReemplazarCaption))
                return false;
        }
        CopiarArchivo(origen.filePath(), destino);
    }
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
