/*
 * Builds the suite's base data module. It registers the connection, transactions, settings table
 * and log query, sets the grid styles, and loads the translation. Both image lists get a loader
 * that reads the icon index on first use, and the owned objects are created last. AbrirDB copies
 * the settings of a TQLBDatosBase onto fdcMain through ConfigurarConexion and reports failures
 * through GlobalMsg. Icons are deferred twice: a list fills only when first asked for, and each
 * icon decodes its file only when first drawn.
 */
#include "core/dBase.h"

#include "foundation/Quelb.Mensajes.h"
#include "foundation/Quelb.VersionInfo.h"
#include "platform/os/FileNames.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/Translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIconEngine>
#include <QPainter>
#include <QTextStream>

// The icon resources live in this static library: make sure they are linked in and registered.
static void RegistrarIconos()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, which is why this helper stands outside
    // the anonymous one.
    Q_INIT_RESOURCE(icons);
}

namespace {

// An icon of one size from a resource file, decoded when it is first drawn: the image lists hold over a
// hundred icons at two sizes and a window draws a few of them.
class TIconoDiferido : public QIconEngine {
public:
    TIconoDiferido(const QString& AArchivo, const QSize& ALado) : FArchivo(AArchivo), FLado(ALado) {}

    void paint(QPainter* APainter, const QRect& ARect, QIcon::Mode AMode, QIcon::State AState) override
    {
        // Every drawing call goes through Cargado, so the file is read at the first paint or
        // pixmap request, not before.
        Cargado().paint(APainter, ARect, Qt::AlignCenter, AMode, AState);
    }
    QPixmap pixmap(const QSize& ASize, QIcon::Mode AMode, QIcon::State AState) override
    {
        return Cargado().pixmap(ASize, AMode, AState);
    }
    QPixmap scaledPixmap(const QSize& ASize, QIcon::Mode AMode, QIcon::State AState, qreal AScale) override
    {
        // The device pixel ratio is passed on to the loaded icon along with the size.
        return Cargado().pixmap(ASize, AScale, AMode, AState);
    }
    // as a decoded icon answers: its own size, made smaller to fit, never larger
    QSize actualSize(const QSize& ASize, QIcon::Mode, QIcon::State) override
    {
        QSize lado = FLado;
        // With FLado 32x32, a request of 16x24 gives 16x16 and a request of 48x48 keeps 32x32.
        if (lado.width() > ASize.width() || lado.height() > ASize.height()) lado.scale(ASize, Qt::KeepAspectRatio);
        return lado;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {FLado}; }
    // Before loading, null means the resource file does not exist, so the question decodes no
    // image; after loading, the decoded icon answers.
    bool isNull() override { return FCargado ? FIcono.isNull() : !QFile::exists(FArchivo); }
    QString key() const override { return QStringLiteral("TIconoDiferido"); }
    // The copy takes FCargado and FIcono as they stand, so a clone made before the first draw
    // loads the file on its own.
    QIconEngine* clone() const override { return new TIconoDiferido(*this); }

private:
    const QIcon& Cargado()
    {
        if (!FCargado) {
            // The file is registered for the single size FLado only.
            FIcono.addFile(FArchivo, FLado);
            FCargado = true;
        }
        return FIcono;
    }

    QString FArchivo;
    QSize FLado;
    QIcon FIcono;
    bool FCargado = false;
};

constexpr char sArchivoTraduccion[] = "cxsp.ini";
constexpr char sNoTraduccion[] = "No se encontro el archivo de traducci\u00f3n.";
constexpr char sErrorConexion[] = "Ocurrio un problema al conectarse a la base de datos (%s)";
constexpr int kIdiomaEspanolMexico = 2058;

TStyle Fondo(const QColor& AColor)
{
    TStyle s;
    s.Color = AColor;
    return s;
}

TStyle ConLetra(const QColor& AColor, int APixeles, const QColor& ATexto)
{
    TStyle s = Fondo(AColor);
    s.HasFont = true;
    // Only pixel size and weight are set on top of the family; every other font attribute keeps
    // QFont's default.
    s.Font = QFont(QStringLiteral("Segoe UI"));
    s.Font.setPixelSize(APixeles);
    s.Font.setWeight(QFont::Normal);
    s.TextColor = ATexto;
    return s;
}

}  // namespace

QList<QPixmap> TIconList::Pixmaps() const
{
    QList<QPixmap> out;
    // Count runs any pending loader first, so the list is full before the loop reads it.
    out.reserve(Count());
    for (int i = 0; i < Count(); ++i) out.append(Pixmap(i));
    return out;
}

void TIconList::Add(const QString& AName, const QIcon& AIcon)
{
    // A pending loader runs before appending, so an icon added by hand lands after the ones the
    // loader adds.
    Cargada();
    FNames.append(AName);
    FIcons.append(AIcon);
}

const TIconList& TIconList::Cargada() const
{
    if (FCargador) {
        // The loader is moved out and the member cleared before it runs, because it fills the list
        // through Add, which calls Cargada again; with the member still set, that call would run
        // the loader again.
        const std::function<void(TIconList&)> cargar = std::move(FCargador);
        FCargador = nullptr;
        // The const_cast is needed because Cargada is reached from const getters, while FIcons and
        // FNames are not mutable.
        cargar(const_cast<TIconList&>(*this));
    }
    return *this;
}

TdmBase::TdmBase(QObject* AOwner)
    : ui::DataModule(AOwner), fdtRO(&fdcMain), fdtRW(&fdcMain), fdtConfig(&fdcMain), fdqBitacora(&fdcMain)
{
    // Layout: the connection connects only when AbrirDB asks, and starts no transaction by itself.
    RegisterComponent(fdcMain, QStringLiteral("fdcMain"));
    fdcMain.SetDateTimeDisplayFormat(QStringLiteral("dd-mmm-yyyy hh:mm ampm"));
    RegisterComponent(fdtConfig, QStringLiteral("fdtConfig"));
    fdtConfig.SetTableName(QStringLiteral("config"));
    fdtConfig.SetIndexFieldNames(QStringLiteral("id_config"));
    fdtConfig.SetKeyFields(QStringLiteral("id_config"));
    RegisterComponent(fdqBitacora, QStringLiteral("fdqBitacora"));
    fdqBitacora.SetSQL(QStringLiteral("select * from Bitacora WITH (NOLOCK)"));
    fdqBitacora.SetKeyFields(QStringLiteral("id_bitacora"));
    RegisterComponent(fdtRO, QStringLiteral("fdtRO"));
    RegisterComponent(fdtRW, QStringLiteral("fdtRW"));
    CargarEstilos();
    CargarImagenes();

    const QString carpeta = os::ExecutableFolder();
    const QString traduccion = os::FindFileNoCase(carpeta, sArchivoTraduccion);
    if (QFileInfo(traduccion).isFile()) {
        ui::Translation::Load(traduccion, kIdiomaEspanolMexico);
    } else {
        ui::Translation::Clear();
        // The error box shows only when a global message handler already exists; otherwise the
        // missing file passes without notice.
        if (GlobalMsg) GlobalMsg->ShowMsgError(sNoTraduccion);
    }

    FConfig = std::make_unique<TConfig>(os::FindFileNoCase(carpeta, QStringLiteral("config.ini")));
    FConfig->SetDataset(&fdtConfig);
    // The connection settings are built on the configuration object, so FConfig is created before
    // them.
    FDatosBase = std::make_unique<TQLBDatosBase>(FConfig.get());
    FBitacora = std::make_unique<TBitacora>();
    FBitacora->SetFDQuery(&fdqBitacora);
    // The user runs its statements on fdcMain, which is still unconnected; its queries only work
    // after AbrirDB.
    FUsuario = std::make_unique<TXELUsuario>(&fdcMain);
    FEmpresa = std::make_unique<TXELEmpresa>(this);
}

TdmBase::~TdmBase()
{
    // The owned objects go before fdcMain is closed, starting with the user, which holds a pointer
    // to the connection.
    FUsuario.reset();
    FConfig.reset();
    FEmpresa.reset();
    FBitacora.reset();
    FDatosBase.reset();
    fdcMain.Close();
}

void TdmBase::CargarEstilos()
{
    styNegritas = ConLetra(Qt::white, 13, Qt::black);
    styFondoAzulContenido = Fondo(QColor(0xEF, 0xF6, 0xFB));
    styFondoAzulHeaders = Fondo(QColor(0x80, 0xB6, 0xDA));
    styFondoVerdeContenido = Fondo(QColor(0xEE, 0xFB, 0xF9));
    styFondoVerdeHeaders = Fondo(QColor(0x1A, 0xBC, 0x9C));
    styReadOnly = ConLetra(QColor(0xFB, 0xFB, 0xFB), 12, QColor(0xC0, 0xC0, 0xC0));
}

void TdmBase::CargarImagenes()
{
    RegistrarIconos();
    // index.txt gives the order, so that an icon keeps its index.
    const auto cargar = [](TIconList& ALista) {
        QFile indice(QStringLiteral(":/icons/index.txt"));
        // A missing index leaves the list empty: Count is 0 and IndexOf gives -1 for every name.
        if (!indice.open(QIODevice::ReadOnly | QIODevice::Text)) return;
        QTextStream lineas(&indice);
        // The list's size goes into the path, so the small list reads ":/icons/16/<name>.png" and
        // the big one ":/icons/32/<name>.png".
        const int lado = ALista.Width();
        while (!lineas.atEnd()) {
            const QString nombre = lineas.readLine().trimmed();
            // Blank lines are skipped without taking an index.
            if (nombre.isEmpty()) continue;
            // QIcon takes ownership of the engine; no file is opened at this point.
            ALista.Add(nombre, QIcon(new TIconoDiferido(QStringLiteral(":/icons/%1/%2.png").arg(lado).arg(nombre),
                                                        QSize(lado, lado))));
        }
    };
    // Both lists share one loader; each runs it once, at its own first use.
    imlSmall.SetCargador(cargar);
    imlBig.SetCargador(cargar);
}

bool TdmBase::AbrirDB()
{
    return AbrirDB(FDatosBase.get());
}

bool TdmBase::AbrirDB(TQLBDatosBase* ADatosBase)
{
    // The server is read before the try so the error message can show it; it is empty when no
    // settings are given.
    const QString servidor = ADatosBase ? ADatosBase->Servidor() : QString();
    try {
        // Closing first means a failed attempt never leaves the previous connection open.
        fdcMain.Close();
        // Null settings take the same error path as a failed connect.
        if (!ADatosBase) throw db::EConnectionError(QStringLiteral("No connection settings"));
        ConfigurarConexion(fdcMain, *ADatosBase);
        fdcMain.Open();
        return fdcMain.Connected();
    } catch (const rtl::Exception& e) {
        // Only rtl::Exception is caught here; any other exception leaves AbrirDB.
        if (GlobalMsg) GlobalMsg->MostrarExcepcion(e, sErrorConexion, {servidor});
        return false;
    }
}

void TdmBase::ConfigurarConexion(db::Connection& AConnection, const TQLBDatosBase& ADatosBase)
{
    AConnection.SetDriverName(ADatosBase.Driver());
    AConnection.SetServer(ADatosBase.Servidor());
    // With SQLite, the Base value is passed through os::HostPath; other engines take it as stored.
    AConnection.SetDatabase(AConnection.SqlDialect() == db::DialectKind::SQLite ? os::HostPath(ADatosBase.Base())
                                                                                : ADatosBase.Base());
    AConnection.SetUserName(ADatosBase.Usuario());
    // An empty ODBC setting falls back to the driver name FreeTDS.
    AConnection.SetOdbcDriver(ADatosBase.ODBC().isEmpty() ? QStringLiteral("FreeTDS") : ADatosBase.ODBC());
    // SQL Server always goes through ODBC; an SQLite file does only when an ODBC driver is named for it
    AConnection.SetUseOdbc(AConnection.SqlDialect() == db::DialectKind::SQLite && !ADatosBase.ODBC().isEmpty());
    // A zero or negative timeout leaves the connection's own default in place.
    if (ADatosBase.LoginTimeout() > 0) AConnection.SetLoginTimeout(ADatosBase.LoginTimeout());
    if (ADatosBase.QueryTimeout() > 0) AConnection.SetQueryTimeout(ADatosBase.QueryTimeout());
    AConnection.SetPassword(ADatosBase.Clave());
}

void TdmBase::CerrarDB()
{
    // The rollback runs only when connected and inside a transaction; on a closed connection only
    // Close runs.
    if (fdcMain.Connected() && fdcMain.InTransaction()) fdcMain.Rollback();
    fdcMain.Close();
}

void TdmBase::SetConnection(ui::DataModule* ADataModule)
{
    TDataModuleConnection::SetConnection(ADataModule, &fdcMain);
}

int TdmBase::IDUsuario() const
{
    return FUsuario->IDUsuario();
}

bool TdmBase::MultiBase() const
{
    return FConfig->Bases()->MultiBase();
}

QString TdmBase::Version() const
{
    // /proc/self/exe is the Linux link to the running executable, so the version is the host
    // process's, not this library's.
    const TQuelbFileVersion v(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    return QStringLiteral("v") + v.Version();
}
