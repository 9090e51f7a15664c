/*
 * Implements the application configuration declared in the matching header. Each section property
 * reads or writes one category/key pair at the moment it is called, through its owning TConfig's
 * Leer or Escribir, using the small conversion helpers below. The Bases section works differently:
 * it reads its own settings from the INI file and its database list from a separate bases file.
 * Folios and codes all come from AvanzarContador. In database mode it updates the counter with a
 * compare-and-swap loop so that concurrent callers never share a value. Sections keep a raw
 * pointer back to the TConfig that creates and owns them, so none may outlive it.
 */
#include "core/uGral.h"

#include "foundation/Quelb.Config.DatosBase.h"
#include "foundation/Quelb.Crypt.h"
#include "foundation/Quelb.Strings.h"
#include "platform/db/Dataset.h"
#include "platform/os/FileNames.h"
#include "platform/os/KnownFolders.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>

namespace {

// Categories and keys of the settings table.
constexpr char kProduccion[] = "Produccion";
constexpr char kFolio[] = "Folio";
constexpr char kCodigo[] = "Codigo";
constexpr char kRutaDocumentos[] = "Ruta de Documentos";
constexpr char kStatusDefault[] = "Status Default";

// A counter whose row keeps changing under us this often is not contention any more: something rewrites
// the text behind our back (or the driver hands it back altered), and looping on would never end.
constexpr int kIntentosContador = 1000;

// Each reader below goes through Leer, so any exception Leer raises reaches the property's caller
// unchanged. The helpers differ only in which rtl conversion they apply to the stored variant.
QString Texto(TConfig* c, const QString& cat, const QString& clave)
{
    return rtl::VarToStr(c->Leer(cat, clave));
}

// Used for the document folders; it converts with rtl::VarToStrNotNull where Texto uses
// rtl::VarToStr.
QString TextoNoNulo(TConfig* c, const QString& cat, const QString& clave)
{
    return rtl::VarToStrNotNull(c->Leer(cat, clave));
}

int Entero(TConfig* c, const QString& cat, const QString& clave)
{
    return rtl::VarToInt(c->Leer(cat, clave));
}

qint64 Entero64(TConfig* c, const QString& cat, const QString& clave)
{
    return rtl::VarToInt64(c->Leer(cat, clave));
}

// Used for ids that are never negative, such as the default unit of measure.
quint64 Natural64(TConfig* c, const QString& cat, const QString& clave)
{
    return rtl::VarToUInt64(c->Leer(cat, clave));
}

double Doble(TConfig* c, const QString& cat, const QString& clave)
{
    return rtl::VarToDouble(c->Leer(cat, clave));
}

bool Booleano(TConfig* c, const QString& cat, const QString& clave)
{
    return rtl::VarToBool(c->Leer(cat, clave));
}

// Counters are kept as text and read back as the leading unsigned number of that text.
// AvanzarContador uses the same rule, so a read here agrees with the value the next advance starts
// from.
quint64 Contador(TConfig* c, const QString& cat, const QString& clave)
{
    return rtl::LeadingUInt64(Texto(c, cat, clave));
}

// "1" or "si" in any letter case.
bool SiONo(TConfig* c, const QString& cat, const QString& clave)
{
    // The text is lowercased before the comparison, so "SI" and "Si" count as yes. Any other text,
    // including "true" or an empty value, counts as no.
    const QString t = rtl::LowerCase(Texto(c, cat, clave));
    return t == QStringLiteral("1") || t == QStringLiteral("si");
}

// A folio is handed out as the low 32 bits of the counter.
qint32 Folio(quint64 valor)
{
    // The 64-bit counter keeps growing, but a folio takes only its low 32 bits, read as signed.
    // For example, 4294967297 (2^32 + 1) gives folio 1, and 2147483648 gives -2147483648.
    return qint32(quint32(valor & 0xFFFFFFFFu));
}

// An id stored as a whole amount of money.
rtl::Currency ComoMoneda(qint64 id)
{
    // limite is the largest whole number whose scaled raw value still fits in a qint64. The check
    // runs before the multiplication, so an out-of-range id raises EConvertError instead of
    // silently wrapping. Because the check is symmetric, large negative ids are rejected the same
    // way.
    constexpr qint64 limite = std::numeric_limits<qint64>::max() / rtl::Currency::Scale;
    if (id > limite || id < -limite)
        throw rtl::EConvertError(QStringLiteral("%1 is out of the range of a money value").arg(id));
    return rtl::Currency::FromRaw(id * rtl::Currency::Scale);
}

QVariant Codigo(TConfig* c, const QString& cat, bool ACerosAntes)
{
    // The counter is advanced before any formatting, so every call consumes a number even if the
    // caller then discards the code.
    const quint64 nuevo = c->AvanzarContador(cat, kCodigo);
    if (!ACerosAntes) return QVariant::fromValue(nuevo);
    // A default TQuelbStrings built on the stack stands in when GlobalStrings is not set, so
    // zero-filling works before the global is created.
    const TQuelbStrings local;
    const TQuelbStrings& strings = GlobalStrings ? *GlobalStrings : local;
    // The counter's decimal text is zero-filled to five characters; for example, 42 becomes
    // "00042". The QVariant therefore holds a string here but a quint64 on the branch above.
    return strings.Ceros(QString::number(nuevo), 5, false);
}

// The table the settings dataset reads, for the counter's own update.
QString TablaDe(const db::Dataset& ds)
{
    // The dataset's explicit update table wins. Failing that, a db::Table's own name is used, and
    // "config" is the last fallback. The caller quotes the result before putting it into SQL.
    if (!ds.UpdateTableName().isEmpty()) return ds.UpdateTableName();
    if (const auto* t = dynamic_cast<const db::Table*>(&ds); t && !t->TableName().isEmpty()) return t->TableName();
    return QStringLiteral("config");
}

// The bases file as the single database's loader names it: "Bases.ini" in the folder, the bare name
// (beside the host executable) when no folder is set.
QString ArchivoCargarDatos(const QString& ruta)
{
    const QString nombre = QStringLiteral("Bases.ini");
    // With no folder set, the file is searched in the host executable's folder. FindFileNoCase
    // lets a file saved as "bases.ini" or "BASES.INI" still be found.
    if (ruta.isEmpty()) return os::FindFileNoCase(os::ExecutableFolder(), nombre);
    // Only the named-folder branch validates characters, and it raises before touching the file
    // system.
    if (!os::HasValidPathChars(ruta) || !os::HasValidPathChars(nombre))
        throw rtl::EInvalidPath(QStringLiteral("Invalid characters in path"));
    return os::FindFileNoCase(os::HostPath(ruta), nombre);
}

// The bases file as the list's reader and writer name it: the folder followed by "\bases.ini" (so an empty
// folder names the root).
QString ArchivoLista(const QString& ruta)
{
    // The backslash is appended before HostPath converts the result, so the folder may be given in
    // the stored Windows form.
    return os::FindFileNoCase(os::HostPath(ruta + QStringLiteral("\\bases.ini")));
}

constexpr char kBases[] = "Bases";

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// TConfig

TConfig::TConfig(const QString& AArchivo) : TQLBDBConfig(AArchivo)
{
    // The pass phrase is set before any section exists, so nothing can read the store without it.
    SetPase(os::EnvironmentValue("QUELB_PASE"));
    // Every section receives this pointer and reads through it on each call. AlmacenMP and
    // AlmacenPT share one type and differ only in the category passed in.
    FBases = std::make_unique<TConfigBases>(this);
    FReportes = std::make_unique<TConfigReportes>(this);
    FMP = std::make_unique<TConfigMP>(this);
    FClientes = std::make_unique<TConfigClientes>(this);
    FProveedores = std::make_unique<TConfigProveedores>(this);
    FCompras = std::make_unique<TConfigCompras>(this);
    FVentas = std::make_unique<TConfigVentas>(this);
    FProduccion = std::make_unique<TConfigProduccion>(this);
    FAlmacenMP = std::make_unique<TConfigAlmacenMP>(this, QStringLiteral("Almacen MP"));
    FAlmacenPT = std::make_unique<TConfigAlmacenMP>(this, QStringLiteral("Almacen PT"));
    FCuentas = std::make_unique<TConfigCuentas>(this);
    FViaticos = std::make_unique<TConfigViaticos>(this);
    FServicios = std::make_unique<TConfigServicios>(this);
    FCxC = std::make_unique<TConfigCxC>(this);
    FSalidas = std::make_unique<TConfigSalidas>(this);
}

TConfig::~TConfig() = default;

QString TConfig::UltimoUsuario() const
{
    return INIConfig()->ReadString(QStringLiteral("Login"), QStringLiteral("Usuario"), QString());
}

void TConfig::SetUltimoUsuario(const QString& AValue)
{
    INIConfig()->WriteString(QStringLiteral("Login"), QStringLiteral("Usuario"), AValue);
}

rtl::Currency TConfig::PorcentajeIVA()
{
    // 16 is kept whenever the stored text fails to parse, including when it is empty. An explicit
    // "0" does parse, so a zero rate is kept rather than replaced by 16.
    rtl::Currency resultado(16);
    rtl::Currency leido;
    if (rtl::TryStrToCurr(Texto(this, QStringLiteral("General"), QStringLiteral("Porcentaje IVA")), leido))
        resultado = leido;
    return resultado;
}

void TConfig::SetPorcentajeIVA(rtl::Currency AValue)
{
    Escribir(QStringLiteral("General"), QStringLiteral("Porcentaje IVA"), AValue);
}

QString TConfig::RutaServer()
{
    return Texto(this, QStringLiteral("General"), QStringLiteral("Ruta Server"));
}

void TConfig::SetRutaServer(const QString& AValue)
{
    Escribir(QStringLiteral("General"), QStringLiteral("Ruta Server"), AValue);
}

QString TConfig::RutaPersonal() const
{
    const QString documentos = os::DocumentsFolder();
    // A forward slash is used and the result ends in a slash, so callers can append a file name
    // directly.
    const QString ruta = documentos + QStringLiteral("/Quelb XEL/");
    if (!QFileInfo(ruta).isDir()) QDir().mkpath(ruta);  // the path is returned even when this fails
    return ruta;
}

quint64 TConfig::AvanzarContador(const QString& ACategoria, const QString& AClave)
{
    db::Dataset* tabla = Dataset();
    db::Connection* conexion = tabla ? tabla->GetConnection() : nullptr;
    // The INI store, or a dataset with no connection, takes the simple path. Here the read and
    // write are two separate steps.
    if (UsarINI() || !conexion) {
        // No database behind the store: a plain read and write, as nothing else can share the counter.
        const quint64 nuevo = Contador(this, ACategoria, AClave) + 1;
        // The new value is passed as quint64, the same type the section setters use for counters.
        Escribir(ACategoria, AClave, nuevo);
        return nuevo;
    }
    // The table name is quoted once, outside the loop, so every attempt runs the same statement
    // text.
    const QString sqlTabla = conexion->QuoteIdentifier(TablaDe(*tabla));
    // Each pass reads the current value, computes the next one and tries to swap it in. Only a
    // successful update or the attempt limit leaves the loop.
    for (int intento = 1;; ++intento) {
        const QVariant viejo = Leer(ACategoria, AClave);  // raises before anything is written
        // Taken from the dataset's current record right after Leer. When present it pins the
        // update to that row; without the field, the update matches on category and key alone.
        const db::Field* campoId = tabla->FindField(QStringLiteral("id_config"));
        const QVariant id = campoId ? campoId->Value() : QVariant();
        // A half-read cursor would keep SQLite's read lock on this connection while we write.
        tabla->FetchAll();
        // Computed from the text exactly as read, the same way Contador does. The stored text
        // "41", for example, yields 42.
        const quint64 nuevo = rtl::LeadingUInt64(rtl::VarToStr(viejo)) + 1;

        // Compare and swap: the row takes the new value only if it still holds the text we read.
        QString sql = QStringLiteral("update %1 set Valor = :nuevo where Categoria = :categoria and Clave = :clave")
                          .arg(sqlTabla);
        // The id is added only when it is known, and its parameter is bound below under the same
        // test. The SQL and its parameters must stay in step.
        if (!id.isNull()) sql += QStringLiteral(" and id_config = :id");
        // A null old value needs "is null", because "Valor = :viejo" never matches a null in SQL,
        // and the update would keep failing until the attempt limit.
        sql += viejo.isNull() ? QStringLiteral(" and Valor is null") : QStringLiteral(" and Valor = :viejo");
        db::Query q(conexion);
        q.SetSQL(sql);
        // The new value is stored as decimal text, the form the counter readers parse.
        q.ParamByName(QStringLiteral("nuevo")).SetAsString(QString::number(nuevo));
        q.ParamByName(QStringLiteral("categoria")).SetAsString(ACategoria);
        q.ParamByName(QStringLiteral("clave")).SetAsString(AClave);
        if (!id.isNull()) q.ParamByName(QStringLiteral("id")).SetValue(id);
        // The old value is bound as the same text the new value was computed from, so the swap
        // compares like with like.
        if (!viejo.isNull()) q.ParamByName(QStringLiteral("viejo")).SetAsString(rtl::VarToStr(viejo));
        // ExecSQL returns the number of rows changed. Zero means another writer changed the row
        // after our read, so the loop reads it again and retries.
        if (q.ExecSQL() > 0) return nuevo;
        // Every failed attempt changed no row, so raising here leaves the counter exactly as the
        // other writers left it.
        if (intento >= kIntentosContador)
            throw rtl::Exception(QStringLiteral("No se pudo avanzar el contador %1 / %2").arg(ACategoria, AClave));
    }
}

// ---------------------------------------------------------------------------------------------------------
// Sections

TConfigClientes::TConfigClientes(TConfig* AOwner) : FOwner(AOwner)
{
}
// The section setters below write with a plain Escribir, outside the compare-and-swap loop. The
// Nuevo* methods are the ones that advance a counter atomically.
TConfigClientes::~TConfigClientes() = default;

QString TConfigClientes::RutaDocumentos() const
{
    return TextoNoNulo(FOwner, QStringLiteral("Clientes"), kRutaDocumentos);
}

void TConfigClientes::SetRutaDocumentos(const QString& AValue)
{
    FOwner->Escribir(QStringLiteral("Clientes"), kRutaDocumentos, AValue);
}

int TConfigClientes::StatusDefault() const
{
    return Entero(FOwner, QStringLiteral("Clientes"), kStatusDefault);
}

int TConfigClientes::TipoId() const
{
    return Entero(FOwner, QStringLiteral("Clientes"), QStringLiteral("Tipo Cliente id"));
}

quint64 TConfigClientes::UltimoCodigo() const
{
    return Contador(FOwner, QStringLiteral("Clientes"), kCodigo);
}

void TConfigClientes::SetUltimoCodigo(quint64 AValue)
{
    FOwner->Escribir(QStringLiteral("Clientes"), kCodigo, AValue);
}

// Shares the "Codigo" key with UltimoCodigo, so UltimoCodigo afterwards reports the number
// returned here.
QVariant TConfigClientes::NuevoCodigo(bool ACerosAntes)
{
    return Codigo(FOwner, QStringLiteral("Clientes"), ACerosAntes);
}

TConfigProveedores::TConfigProveedores(TConfig* AOwner) : FOwner(AOwner)
{
}
TConfigProveedores::~TConfigProveedores() = default;

int TConfigProveedores::StatusDefault() const
{
    return Entero(FOwner, QStringLiteral("Proveedores"), kStatusDefault);
}

quint64 TConfigProveedores::UltimoCodigo() const
{
    return Contador(FOwner, QStringLiteral("Proveedores"), kCodigo);
}

void TConfigProveedores::SetUltimoCodigo(quint64 AValue)
{
    FOwner->Escribir(QStringLiteral("Proveedores"), kCodigo, AValue);
}

QVariant TConfigProveedores::NuevoCodigo(bool ACerosAntes)
{
    // Same counter scheme as clients, under category "Proveedores".
    return Codigo(FOwner, QStringLiteral("Proveedores"), ACerosAntes);
}

namespace {
constexpr char kCompras[] = "Compras";
}

TConfigCompras::TConfigCompras(TConfig* AOwner) : FOwner(AOwner)
{
}
TConfigCompras::~TConfigCompras() = default;

int TConfigCompras::IdentificadorRequisicion() const
{
    return Entero(FOwner, kCompras, QStringLiteral("Identificador Requisicion"));
}

int TConfigCompras::IdentificadorRequisicionAutorizada() const
{
    return Entero(FOwner, kCompras, QStringLiteral("Identificador Requisicion Autorizada"));
}

int TConfigCompras::IdentificadorOrdenCompra() const
{
    return Entero(FOwner, kCompras, QStringLiteral("Identificador Orden Compra"));
}

int TConfigCompras::IdentificadorOrdenCerrada() const
{
    return Entero(FOwner, kCompras, QStringLiteral("Identificador Orden Cerrada"));
}

int TConfigCompras::IdentificadorCancelada() const
{
    return Entero(FOwner, kCompras, QStringLiteral("Identificador Cancelada"));
}

quint64 TConfigCompras::UltimoFolioReq() const
{
    return Contador(FOwner, kCompras, QStringLiteral("Folio Req"));
}

void TConfigCompras::SetUltimoFolioReq(quint64 AValue)
{
    FOwner->Escribir(kCompras, QStringLiteral("Folio Req"), AValue);
}

quint64 TConfigCompras::UltimoFolioOC() const
{
    return Contador(FOwner, kCompras, QStringLiteral("Folio OC"));
}

void TConfigCompras::SetUltimoFolioOC(quint64 AValue)
{
    FOwner->Escribir(kCompras, QStringLiteral("Folio OC"), AValue);
}

quint64 TConfigCompras::IDUnidadMedidaDefault() const
{
    return Natural64(FOwner, kCompras, QStringLiteral("Unidad de medida default"));
}

void TConfigCompras::SetIDUnidadMedidaDefault(quint64 AValue)
{
    FOwner->Escribir(kCompras, QStringLiteral("Unidad de medida default"), AValue);
}

bool TConfigCompras::AutorizarRequisicionOC() const
{
    // Only the exact text "1" counts as yes here; unlike SiONo, "si" reads as no. The setter
    // writes 1 or 0, which this reader accepts.
    return Texto(FOwner, kCompras, QStringLiteral("Autorizar Req a OC")) == QStringLiteral("1");
}

void TConfigCompras::SetAutorizarRequisicionOC(bool AValue)
{
    FOwner->Escribir(kCompras, QStringLiteral("Autorizar Req a OC"), quint64(AValue ? 1 : 0));
}

bool TConfigCompras::ModificarReqsExistentes() const
{
    // Unlike AutorizarRequisicionOC, this reader also accepts "si" in any letter case.
    return SiONo(FOwner, kCompras, QStringLiteral("Modificar Requisiciones Existentes"));
}

void TConfigCompras::SetModificarReqsExistentes(bool AValue)
{
    FOwner->Escribir(kCompras, QStringLiteral("Modificar Requisiciones Existentes"), quint64(AValue ? 1 : 0));
}

bool TConfigCompras::ModificarOCsExistentes() const
{
    return SiONo(FOwner, kCompras, QStringLiteral("Modificar O. C. Existentes"));
}

void TConfigCompras::SetModificarOCsExistentes(bool AValue)
{
    FOwner->Escribir(kCompras, QStringLiteral("Modificar O. C. Existentes"), quint64(AValue ? 1 : 0));
}

qint32 TConfigCompras::NuevoFolioReq()
{
    // The requisition and purchase-order counters are separate keys, so each keeps its own
    // sequence.
    return Folio(FOwner->AvanzarContador(kCompras, QStringLiteral("Folio Req")));
}

qint32 TConfigCompras::NuevoFolioOC()
{
    return Folio(FOwner->AvanzarContador(kCompras, QStringLiteral("Folio OC")));
}

namespace {
constexpr char kPedidos[] = "Pedidos";
}

TConfigVentas::TConfigVentas(TConfig* AOwner) : FOwner(AOwner)
{
}
TConfigVentas::~TConfigVentas() = default;

quint64 TConfigVentas::UltimoFolio() const
{
    return Contador(FOwner, kPedidos, kFolio);
}

void TConfigVentas::SetUltimoFolio(quint64 AValue)
{
    FOwner->Escribir(kPedidos, kFolio, AValue);
}

quint64 TConfigVentas::UltimoFolioEntrega() const
{
    return Contador(FOwner, kPedidos, QStringLiteral("Folio Entregas"));
}

void TConfigVentas::SetUltimoFolioEntrega(quint64 AValue)
{
    FOwner->Escribir(kPedidos, QStringLiteral("Folio Entregas"), AValue);
}

bool TConfigVentas::ElementosDefault() const
{
    // Compared case-insensitively with "true", so the setter's "True" reads back as on. The text
    // "1" reads as off.
    return rtl::LowerCase(Texto(FOwner, kPedidos, QStringLiteral("Elemento Default"))) == QStringLiteral("true");
}

void TConfigVentas::SetElementosDefault(bool AValue)
{
    FOwner->Escribir(kPedidos, QStringLiteral("Elemento Default"),
                     AValue ? QStringLiteral("True") : QStringLiteral("False"));
}

qint32 TConfigVentas::NuevoFolio()
{
    // "Folio" and "Folio Entregas" are separate counters under the same "Pedidos" category.
    return Folio(FOwner->AvanzarContador(kPedidos, kFolio));
}

qint32 TConfigVentas::NuevoFolioEntrega()
{
    return Folio(FOwner->AvanzarContador(kPedidos, QStringLiteral("Folio Entregas")));
}

TConfigProduccion::TConfigProduccion(TConfig* AOwner) : FOwner(AOwner)
{
}
TConfigProduccion::~TConfigProduccion() = default;

quint64 TConfigProduccion::UltimoFolio() const
{
    return Contador(FOwner, kProduccion, kFolio);
}

void TConfigProduccion::SetUltimoFolio(quint64 AValue)
{
    FOwner->Escribir(kProduccion, kFolio, AValue);
}

QString TConfigProduccion::RutaDocumentos() const
{
    return TextoNoNulo(FOwner, kProduccion, kRutaDocumentos);
}

void TConfigProduccion::SetRutaDocumentos(const QString& AValue)
{
    FOwner->Escribir(kProduccion, kRutaDocumentos, AValue);
}

QString TConfigProduccion::RutaPlantillasDocumentos() const
{
    return TextoNoNulo(FOwner, QStringLiteral("Plantillas"), QStringLiteral("Ruta de Plantillas Documentos"));
}

void TConfigProduccion::SetRutaPlantillasDocumentos(const QString& AValue)
{
    FOwner->Escribir(QStringLiteral("Plantillas"), QStringLiteral("Ruta de Plantillas Documentos"), AValue);
}

double TConfigProduccion::PorecentajeGanancia() const
{
    // Read back as a double, while the setter stores a rtl::Currency made from the double. A value
    // therefore returns only to Currency precision.
    return Doble(FOwner, kProduccion, QStringLiteral("Ganancia Partida Default"));
}

void TConfigProduccion::SetPorecentajeGanancia(double AValue)
{
    FOwner->Escribir(kProduccion, QStringLiteral("Ganancia Partida Default"), rtl::Currency::FromDouble(AValue));
}

qint32 TConfigProduccion::NuevoFolio()
{
    // The folio is consumed as soon as it is returned, so a project that is never saved leaves a
    // gap in the sequence.
    return Folio(FOwner->AvanzarContador(kProduccion, kFolio));
}

TConfigMP::TConfigMP(TConfig* AOwner) : FOwner(AOwner)
{
}
TConfigMP::~TConfigMP() = default;

QString TConfigMP::RutaDocumentos() const
{
    return TextoNoNulo(FOwner, QStringLiteral("Materia Prima"), kRutaDocumentos);
}

void TConfigMP::SetRutaDocumentos(const QString& AValue)
{
    FOwner->Escribir(QStringLiteral("Materia Prima"), kRutaDocumentos, AValue);
}

TConfigReportes::TConfigReportes(TConfig* AOwner) : FOwner(AOwner)
{
}
TConfigReportes::~TConfigReportes() = default;

QString TConfigReportes::RutaReportes() const
{
    return TextoNoNulo(FOwner, QStringLiteral("Reportes"), QStringLiteral("Ruta de Reportes"));
}

void TConfigReportes::SetRutaReportes(const QString& AValue)
{
    FOwner->Escribir(QStringLiteral("Reportes"), QStringLiteral("Ruta de Reportes"), AValue);
}

// The category is copied and fixed for the object's lifetime; every property below uses it.
TConfigCustomAlmacen::TConfigCustomAlmacen(TConfig* AOwner, const QString& ACategoria)
    : FOwner(AOwner), FCategoria(ACategoria)
{
}

TConfigCustomAlmacen::~TConfigCustomAlmacen() = default;

qint64 TConfigCustomAlmacen::IDMovimientoEntradas() const
{
    return Entero64(FOwner, FCategoria, QStringLiteral("Movimiento Almacen Entradas"));
}

void TConfigCustomAlmacen::SetIDMovimientoEntradas(qint64 AValue)
{
    // The id is stored as a whole amount of money and read back with Entero64. An id beyond
    // ComoMoneda's range raises before anything is written.
    FOwner->Escribir(FCategoria, QStringLiteral("Movimiento Almacen Entradas"), ComoMoneda(AValue));
}

qint64 TConfigCustomAlmacen::IDMovimientoSalidas() const
{
    return Entero64(FOwner, FCategoria, QStringLiteral("Movimiento Almacen Salidas"));
}

void TConfigCustomAlmacen::SetIDMovimientoSalidas(qint64 AValue)
{
    FOwner->Escribir(FCategoria, QStringLiteral("Movimiento Almacen Salidas"), ComoMoneda(AValue));
}

bool TConfigCustomAlmacen::PermitirSalidasNegativo() const
{
    return Booleano(FOwner, FCategoria, QStringLiteral("Permitir Salidas Negativo"));
}

void TConfigCustomAlmacen::SetPermitirSalidasNegativo(bool AValue)
{
    // The bool is passed to Escribir as is, and the reader converts it back with rtl::VarToBool.
    FOwner->Escribir(FCategoria, QStringLiteral("Permitir Salidas Negativo"), AValue);
}

namespace {
constexpr char kCuentas[] = "Cuentas bancarias";
}

TConfigCuentas::TConfigCuentas(TConfig* AOwner) : FOwner(AOwner)
{
}
TConfigCuentas::~TConfigCuentas() = default;

qint64 TConfigCuentas::IDMovimientoAbono() const
{
    return Entero64(FOwner, kCuentas, QStringLiteral("Movimiento Abono"));
}

void TConfigCuentas::SetIDMovimientoAbono(qint64 AValue)
{
    // Like every movement id in this category, it is written through ComoMoneda, so an
    // out-of-range id raises EConvertError instead of being stored.
    FOwner->Escribir(kCuentas, QStringLiteral("Movimiento Abono"), ComoMoneda(AValue));
}

qint64 TConfigCuentas::IDMovimientoCargo() const
{
    return Entero64(FOwner, kCuentas, QStringLiteral("Movimiento Cargo"));
}

void TConfigCuentas::SetIDMovimientoCargo(qint64 AValue)
{
    FOwner->Escribir(kCuentas, QStringLiteral("Movimiento Cargo"), ComoMoneda(AValue));
}

bool TConfigCuentas::PermitirSaldoNegativo() const
{
    // Read with rtl::VarToBool, unlike the Compras flags, which compare text.
    return Booleano(FOwner, kCuentas, QStringLiteral("Permitir Saldo Negativo"));
}

void TConfigCuentas::SetPermitirSaldoNegativo(bool AValue)
{
    FOwner->Escribir(kCuentas, QStringLiteral("Permitir Saldo Negativo"), AValue);
}

qint64 TConfigCuentas::IDPagoCuentaCobrar() const
{
    return Entero64(FOwner, kCuentas, QStringLiteral("Pago de cliente por proyecto"));
}

void TConfigCuentas::SetIDPagoCuentaCobrar(qint64 AValue)
{
    FOwner->Escribir(kCuentas, QStringLiteral("Pago de cliente por proyecto"), ComoMoneda(AValue));
}

qint64 TConfigCuentas::IDPagoCuentaPagar() const
{
    return Entero64(FOwner, kCuentas, QStringLiteral("Pago a orden de compra a proveedor"));
}

void TConfigCuentas::SetIDPagoCuentaPagar(qint64 AValue)
{
    FOwner->Escribir(kCuentas, QStringLiteral("Pago a orden de compra a proveedor"), ComoMoneda(AValue));
}

qint64 TConfigCuentas::IDDepositoViaticos() const
{
    return Entero64(FOwner, kCuentas, QStringLiteral("Movimiento Deposito Viatico"));
}

void TConfigCuentas::SetIDDepositoViaticos(qint64 AValue)
{
    FOwner->Escribir(kCuentas, QStringLiteral("Movimiento Deposito Viatico"), ComoMoneda(AValue));
}

TConfigViaticos::TConfigViaticos(TConfig* AOwner) : FOwner(AOwner)
{
}
TConfigViaticos::~TConfigViaticos() = default;

quint64 TConfigViaticos::UltimoFolio() const
{
    return Contador(FOwner, QStringLiteral("Viaticos"), kFolio);
}

void TConfigViaticos::SetUltimoFolio(quint64 AValue)
{
    FOwner->Escribir(QStringLiteral("Viaticos"), kFolio, AValue);
}

qint32 TConfigViaticos::NuevoFolio()
{
    // The folio is taken from the category "Viaticos", key "Folio".
    return Folio(FOwner->AvanzarContador(QStringLiteral("Viaticos"), kFolio));
}

namespace {
constexpr char kServicios[] = "Servicios";
}

TConfigServiciosVersion::TConfigServiciosVersion(TConfigServicios* AOwner) : FOwner(AOwner)
{
}
TConfigServiciosVersion::~TConfigServiciosVersion() = default;

int TConfigServiciosVersion::Movil32() const
{
    // Reaches the TConfig through its owning TConfigServicios; the friend declaration grants
    // access to that class's private FOwner.
    return Entero(FOwner->FOwner, kServicios, QStringLiteral("Version Movil 32"));
}

void TConfigServiciosVersion::SetMovil32(int AValue)
{
    // The int is widened to 64 bits and reinterpreted as unsigned, so a negative version is
    // written as a huge number. For example, -1 is stored as 18446744073709551615.
    FOwner->FOwner->Escribir(kServicios, QStringLiteral("Version Movil 32"), quint64(qint64(AValue)));
}

int TConfigServiciosVersion::Movil64() const
{
    return Entero(FOwner->FOwner, kServicios, QStringLiteral("Version Movil 64"));
}

void TConfigServiciosVersion::SetMovil64(int AValue)
{
    FOwner->FOwner->Escribir(kServicios, QStringLiteral("Version Movil 64"), quint64(qint64(AValue)));
}

TConfigServicios::TConfigServicios(TConfig* AOwner)
    : FOwner(AOwner), FVersiones(std::make_unique<TConfigServiciosVersion>(this))
{
}

TConfigServicios::~TConfigServicios() = default;

quint64 TConfigServicios::UltimoFolio() const
{
    return Contador(FOwner, kServicios, kFolio);
}

void TConfigServicios::SetUltimoFolio(quint64 AValue)
{
    FOwner->Escribir(kServicios, kFolio, AValue);
}

QString TConfigServicios::RutaImagenes() const
{
    // Read with Texto, while the document folders of the other sections use TextoNoNulo.
    return Texto(FOwner, kServicios, QStringLiteral("Ruta Imagenes"));
}

void TConfigServicios::SetRutaImagenes(const QString& AValue)
{
    FOwner->Escribir(kServicios, QStringLiteral("Ruta Imagenes"), AValue);
}

qint32 TConfigServicios::NuevoFolio()
{
    return Folio(FOwner->AvanzarContador(kServicios, kFolio));
}

// TConfigCx only gives its derived classes a virtual destructor.
TConfigCx::~TConfigCx() = default;

TConfigCxC::TConfigCxC(TConfig* AOwner) : FOwner(AOwner)
{
}

QString TConfigCxC::RutaFacturas() const
{
    return Texto(FOwner, QStringLiteral("CxC"), QStringLiteral("Ruta Facturas"));
}

void TConfigCxC::SetRutaFacturas(const QString& AValue)
{
    FOwner->Escribir(QStringLiteral("CxC"), QStringLiteral("Ruta Facturas"), AValue);
}

TConfigSalidas::TConfigSalidas(TConfig* AOwner) : FOwner(AOwner)
{
}
TConfigSalidas::~TConfigSalidas() = default;

quint64 TConfigSalidas::UltimoFolio() const
{
    return Contador(FOwner, QStringLiteral("Salidas Internas"), kFolio);
}

void TConfigSalidas::SetUltimoFolio(quint64 AValue)
{
    FOwner->Escribir(QStringLiteral("Salidas Internas"), kFolio, AValue);
}

qint32 TConfigSalidas::NuevoFolio()
{
    return Folio(FOwner->AvanzarContador(QStringLiteral("Salidas Internas"), kFolio));
}

// ---------------------------------------------------------------------------------------------------------
// TConfigBases

TConfigBases::TConfigBases(TConfig* AOwner) : FOwner(AOwner)
{
}
TConfigBases::~TConfigBases() = default;

bool TConfigBases::MultiBase() const
{
    // A missing key defaults to 0, so multi-database mode is off until it is set.
    return FOwner->INIConfig()->ReadInteger(kBases, QStringLiteral("Multibase"), 0) != 0;
}

void TConfigBases::SetMultiBase(bool AValue)
{
    // Written as the text "1" or "0", which ReadInteger parses back.
    FOwner->INIConfig()->WriteString(kBases, QStringLiteral("Multibase"),
                                     AValue ? QStringLiteral("1") : QStringLiteral("0"));
}

QString TConfigBases::RutaBases() const
{
    return FOwner->INIConfig()->ReadString(kBases, QStringLiteral("BaseINI"), QString());
}

void TConfigBases::SetRutaBases(const QString& AValue)
{
    FOwner->INIConfig()->WriteString(kBases, QStringLiteral("BaseINI"), AValue);
}

QString TConfigBases::BaseActual() const
{
    return FOwner->INIConfig()->ReadString(kBases, QStringLiteral("Actual"), QString());
}

void TConfigBases::SetBaseActual(const QString& AValue)
{
    FOwner->INIConfig()->WriteString(kBases, QStringLiteral("Actual"), AValue);
}

void TConfigBases::SetDataSet(db::Dataset* AValue)
{
    // The pointer is stored first, so Actualizar works on the new dataset. Passing null is
    // accepted: Actualizar then raises in multi-database mode and returns quietly otherwise.
    FDataSet = AValue;
    if (FDataSet) {
        FDataSet->Close();
        FDataSet->Open();
    }
    Actualizar();
}

void TConfigBases::CargarDatos(const QString& ABase, TQLBDatosBase* ADatosBase)
{
    // This uses the "Bases.ini" naming and character checks of ArchivoCargarDatos, while the list
    // methods use ArchivoLista. The same folder can therefore lead the two to differently named
    // files.
    const rtl::IniFile ini(ArchivoCargarDatos(RutaBases()));
    ADatosBase->SetServidor(ini.ReadString(ABase, QStringLiteral("Servidor"), QString()));
    ADatosBase->SetBase(ini.ReadString(ABase, QStringLiteral("Base"), QString()));
    ADatosBase->SetUsuario(ini.ReadString(ABase, QStringLiteral("Usuario"), QString()));
    // The stored password is decrypted here, the same way Actualizar decrypts it for the list.
    // GuardarINI encrypts it again when writing.
    ADatosBase->SetClave(TQuelbCrypt::Decrypt(ini.ReadString(ABase, QStringLiteral("Clave"), QString())));
    // the engine of this database, as in the single-database settings: empty is SQL Server
    ADatosBase->SetDriver(ini.ReadString(ABase, QStringLiteral("Driver"), QString()));
    ADatosBase->SetODBC(ini.ReadString(ABase, QStringLiteral("ODBC"), QString()));
    // Missing timeouts become 0.
    ADatosBase->SetLoginTimeout(ini.ReadInteger(ABase, QStringLiteral("LoginTimeout"), 0));
    ADatosBase->SetQueryTimeout(ini.ReadInteger(ABase, QStringLiteral("QueryTimeout"), 0));
}

void TConfigBases::Actualizar()
{
    // Outside multi-database mode the dataset is left untouched, even when none has been assigned.
    if (!MultiBase()) return;
    if (!FDataSet) throw rtl::Exception(QStringLiteral("Asigne primero el dataset"));
    db::Dataset& ds = *FDataSet;
    // The dataset is closed and reopened before the rows are appended, so each refill starts from
    // a freshly opened state.
    ds.Close();
    ds.Open();
    const rtl::IniFile ini(ArchivoLista(RutaBases()));
    // Used only when a section has no "Logo" key. The case-insensitive lookup below still finds a
    // file named "logo.jpg".
    const QString logoDefault = os::ExecutableFolder() + QStringLiteral("/Logo.jpg");
    // One row per section, in the order ReadSections returns them; the section name becomes
    // Descripcion.
    for (const QString& seccion : ini.ReadSections()) {
        ds.Append();
        ds.FieldByName(QStringLiteral("Descripcion")).SetValue(seccion);
        ds.FieldByName(QStringLiteral("Servidor"))
            .SetValue(ini.ReadString(seccion, QStringLiteral("Servidor"), QString()));
        ds.FieldByName(QStringLiteral("Base")).SetValue(ini.ReadString(seccion, QStringLiteral("Base"), QString()));
        ds.FieldByName(QStringLiteral("Usuario"))
            .SetValue(ini.ReadString(seccion, QStringLiteral("Usuario"), QString()));
        ds.FieldByName(QStringLiteral("Clave"))
            .SetValue(TQuelbCrypt::Decrypt(ini.ReadString(seccion, QStringLiteral("Clave"), QString())));
        const QString logo =
            os::FindFileNoCase(os::HostPath(ini.ReadString(seccion, QStringLiteral("Logo"), logoDefault)));
        // A logo path that names no existing file leaves the Logo field unset, and the row is
        // still posted.
        if (QFileInfo(logo).isFile()) {
            QFile archivo(logo);
            // An existing file that cannot be opened raises after Append and before Post, so the
            // current row is never posted.
            if (!archivo.open(QIODevice::ReadOnly))
                throw rtl::EInOutError(QStringLiteral("Cannot open file \"%1\". %2").arg(logo, archivo.errorString()));
            // The whole file is loaded into the blob field as raw bytes.
            ds.FieldByName(QStringLiteral("Logo")).SetValue(archivo.readAll());
        }
        ds.Post();
    }
    // The cursor is left on the first database.
    ds.First();
}

void TConfigBases::GuardarINI()
{
    // Unlike Actualizar, this runs whether or not multi-database mode is on.
    if (!FDataSet) throw rtl::Exception(QStringLiteral("Asigne primero el dataset"));
    db::Dataset& ds = *FDataSet;
    rtl::IniFile ini(ArchivoLista(RutaBases()));
    // Each row writes its keys into the section named by Descripcion. A renamed row therefore
    // creates a new section, and the old one stays. When two rows share a Descripcion, the later
    // one overwrites the earlier one's keys. The Logo field is never written back.
    ds.First();
    while (!ds.Eof()) {
        const QString seccion = ds.FieldByName(QStringLiteral("Descripcion")).AsString();
        ini.WriteString(seccion, QStringLiteral("Servidor"), ds.FieldByName(QStringLiteral("Servidor")).AsString());
        ini.WriteString(seccion, QStringLiteral("Base"), ds.FieldByName(QStringLiteral("Base")).AsString());
        ini.WriteString(seccion, QStringLiteral("Usuario"), ds.FieldByName(QStringLiteral("Usuario")).AsString());
        ini.WriteString(seccion, QStringLiteral("Clave"),
                        TQuelbCrypt::Encrypt(ds.FieldByName(QStringLiteral("Clave")).AsString()));
        ds.Next();
    }
    // The cursor is returned to the first row, as Actualizar leaves it.
    ds.First();
}
