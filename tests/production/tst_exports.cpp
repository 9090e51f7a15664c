// The exported functions end to end, as the host calls them: libVRX03.so loaded by name through the host's
// own code, on the demo setup beside this test's executable (a folder of its own, with the module's
// libraries linked in), windows and boxes driven offscreen, results read back from the database file.
#include "host/DemoSetup.h"
#include "host/HostFunctions.h"
#include "host/HostWindow.h"
#include "support/Drivers.h"
#include "support/ModalDriver.h"
#include "support/TestFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using modaldriver::Conductor;

namespace {

// Object name of the production editor window, the key that the Conductor handlers below are
// registered under.
const QString kEditor = QStringLiteral("frmEditarProduccion");
const QString kDatosCliente = QStringLiteral("frmProduccionDatosCliente");
// The boxes are matched by prefix only, so these texts must match the start of what the module
// shows, exactly and in the same case.
const QString kErrorCosteos = QStringLiteral("Error el editar las Costeos");
const QString kErrorProduccion = QStringLiteral("Error el editar la produccion: dm free");
// Ends at the open parenthesis because the rest of that box varies with the driver and its error,
// and the test never compares it.
const QString kConexion = QStringLiteral("Ocurrio un problema al conectarse a la base de datos (");
// Sent as the user argument on every call, then checked against id_usuario in the stored row.
constexpr qint64 kUsuario = 2;

// Takes connections on the loopback address and never says a word on them, as a hung server does.
class ServidorMudo {
public:
    // Binding with a zeroed sockaddr_in leaves the port at 0, so the kernel chooses a free one and
    // getsockname reads it back into the same struct. Any failed step aborts the run, because a
    // case without a listener would test nothing.
    ServidorMudo()
    {
        FSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (FSocket < 0 || ::bind(FSocket, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(FSocket, 8) != 0 ||
            ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            qFatal("no listener on the loopback address");
        FPuerto = ntohs(a.sin_port);
        // The thread only accepts and keeps each client descriptor open without reading or
        // writing, so a client that connects gets no reply until this object is destroyed.
        FHilo = std::thread([this] {
            for (int c; (c = ::accept(FSocket, nullptr, nullptr)) >= 0;) FClientes.push_back(c);
        });
    }
    // The order matters: shutdown makes the blocked accept return a negative value, which ends the
    // loop, and join must finish before FClientes is read here, because the thread is the only
    // writer.
    ~ServidorMudo()
    {
        ::shutdown(FSocket, SHUT_RDWR);  // ends the accept
        FHilo.join();
        ::close(FSocket);
        for (int c : FClientes) ::close(c);
    }
    int Puerto() const { return FPuerto; }

private:
    int FSocket = -1;
    int FPuerto = 0;
    std::thread FHilo;
    std::vector<int> FClientes;
};

// Everything the test touches lives beside the executable: the demo database, config.ini and the
// module library.
QString Carpeta()
{
    return QCoreApplication::applicationDirPath();
}

// Straight on the demo file, outside the module; the connection is closed again at once so that the
// module never meets a lock of ours.
class Base {
public:
    // Opened read-only under a fixed connection name. If opening fails, the failure is only
    // logged, so a later query fails and returns an empty row.
    Base()
    {
        FDb = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FNombre);
        FDb.setDatabaseName(QDir(Carpeta()).filePath(host::DemoDatabaseName));
        FDb.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!FDb.open()) qWarning() << FDb.lastError().text();
    }
    // The handle is reset before removeDatabase because Qt warns and keeps the connection while a
    // QSqlDatabase copy still refers to it.
    ~Base()
    {
        FDb.close();
        FDb = QSqlDatabase();
        QSqlDatabase::removeDatabase(FNombre);
    }
    // Binds the values by position to the ? placeholders and returns only the first row. An empty
    // list means the query failed or found no row.
    QVariantList Fila(const QString& sql, const QVariantList& valores = {})
    {
        QSqlQuery q(FDb);
        q.prepare(sql);
        for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores.at(i));
        QVariantList fila;
        if (!q.exec()) {
            qWarning() << q.lastError().text();
            return fila;
        }
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i) fila << q.value(i);
        return fila;
    }
    // On an empty row, value(0) gives an invalid QVariant, which converts to 0 or to an empty
    // string in the checks.
    QVariant Valor(const QString& sql, const QVariantList& valores = {}) { return Fila(sql, valores).value(0); }

private:
    QString FNombre = QStringLiteral("exports-check");
    QSqlDatabase FDb;
};

// Each free helper opens and closes its own Base for one query, so no connection stays open while
// the module runs.
QVariant Valor(const QString& sql, const QVariantList& valores = {})
{
    return Base().Valor(sql, valores);
}
QVariantList Fila(const QString& sql, const QVariantList& valores = {})
{
    return Base().Fila(sql, valores);
}
// The folio kept in config. init expects 1005 on a fresh setup, and each case checks whether it
// moved.
QString Folio()
{
    return Valor(QStringLiteral("select Valor from config where Categoria = 'Produccion' and Clave = 'Folio'"))
        .toString();
}
int Proyectos()
{
    return Valor(QStringLiteral("select count(*) from Produccion")).toInt();
}
// Every column of a project, to see that a call left it alone.
QVariantList Proyecto(qint64 id)
{
    return Fila(QStringLiteral("select * from Produccion where id_produccion = ?"), {id});
}

// Handles both files and folders, because init also clears the documentos folder.
void Quitar(const QString& nombre)
{
    const QString ruta = QDir(Carpeta()).filePath(nombre);
    if (QFileInfo(ruta).isDir())
        QDir(ruta).removeRecursively();
    else
        QFile::remove(ruta);
}

}  // namespace

class TestExports : public QObject {
    Q_OBJECT

    testsupport::TestFolder FLog;
    std::unique_ptr<host::Module> FModulo;

    // Q_ASSERT only fires in debug builds. Every call passes the same user and a handle of 0
    // unless one is given; the host window passes its own handle instead.
    host::CallResult Llamar(const char* nombre, qint64 id, uint64_t handle = 0)
    {
        const host::FunctionInfo* f = host::FindFunction(QLatin1String(nombre));
        Q_ASSERT(f);
        return FModulo->Call(*f, handle, kUsuario, id);
    }

private slots:
    void initTestCase()
    {
        // Stops before anything is loaded, since the later cases need the module and the setup.
        SKIP_WITHOUT_ODBC(testsupport::TestDatabase::RunOnOdbc());
        // The module keeps its log where the test says, and reads its key beside the executable.
        qputenv("VRX_LOG_DIR", QFile::encodeName(FLog.Path()));
        // With the key file variable cleared, the module finds its key by its default lookup and
        // not by an inherited setting.
        qunsetenv("QUELBCRYPT_KEYFILE");
        QVERIFY2(QFileInfo::exists(QDir(Carpeta()).filePath(QStringLiteral("libVRX03.so"))),
                 "the build links the module's libraries beside this test");
        // Checks that the host's loader took the library from this folder, so a copy found
        // elsewhere cannot pass as the one under test.
        FModulo = std::make_unique<host::Module>();
        QCOMPARE(QFileInfo(FModulo->Path()).absolutePath(), Carpeta());
    }

    // A fresh demo setup for every case, as a first run of the host makes it.
    void init()
    {
        // The journal is deleted with the database so that a leftover one cannot change the fresh
        // file. Any missing entry is simply skipped.
        for (const char* n :
             {"config.ini", "vrx03demo.db", "vrx03demo.db-journal", "QuelbCrypt.key", "cxsp.ini", "documentos"})
            Quitar(QLatin1String(n));
        QVERIFY(host::EnsureDemoSetup(Carpeta()));
        testsupport::TestDatabase::ConfigForRun(QDir(Carpeta()).filePath(QStringLiteral("config.ini")));
        // A fresh setup starts at folio 1005. Later cases compare against this value to show
        // whether a call used up a folio.
        QCOMPARE(Folio(), QStringLiteral("1005"));
    }

    void cleanupTestCase()
    {
        FModulo.reset();  // unloads the library: its unload code runs here
    }

    void cancelar_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::newRow("open project") << qint64(5);
        QTest::newRow("closed project") << qint64(3);
    }
    // Both an open and a closed project are cancelled. The test expects no window and no box
    // during the call.
    void cancelar()
    {
        QFETCH(qint64, id);
        const int antes = Proyectos();
        Conductor conductor;  // no window, no box
        const host::CallResult r = Llamar("CancelarProduccion", id);
        QVERIFY(r.Result);
        QCOMPARE(conductor.Inesperadas(), QStringList());
        // The target must end with Status 9, while project 1 keeps 0, which shows that only the
        // given row was changed and no row was added.
        QCOMPARE(Valor(QStringLiteral("select Status from Produccion where id_produccion = ?"), {id}).toInt(), 9);
        QCOMPARE(Valor(QStringLiteral("select Status from Produccion where id_produccion = 1")).toInt(), 0);
        QCOMPARE(Proyectos(), antes);
    }

    void editarNuevo_confirmado()
    {
        const int antes = Proyectos();
        bool folioVacio = false, etiquetaActiva = false;
        QString cliente, descripcion, promesa;
        Conductor conductor;
        // The handler is registered before the call and runs while EditarProduccion is still
        // inside it. Values are saved into locals here and checked only after the call returns.
        conductor.Ventana(kEditor, [&](QWidget* w) {
            folioVacio = Conductor::Texto(w, QStringLiteral("dbtFolio")).isEmpty();
            etiquetaActiva = Conductor::Hijo(w, QStringLiteral("lblFolio"))->isEnabled();
            Conductor::Escribir(w, QStringLiteral("ddeFecha"), QStringLiteral("15/12/2026"));
            Conductor::Escribir(w, QStringLiteral("dbtDescripcion"), QStringLiteral("Caja seca para pruebas"));
            // A customer is chosen first on purpose. Picking order 1202 afterwards must replace it
            // with the order's own customer, as the check on cliente below shows.
            QVERIFY(Conductor::Elegir(w, QStringLiteral("dlcCliente"),
                                      QStringLiteral("Fletes y Mudanzas del Norte, S.A. de C.V.")));
            // the order brings its own customer, description and promised date
            QVERIFY(Conductor::Elegir(w, QStringLiteral("dlcPedido"), QStringLiteral("1202")));
            cliente = Conductor::Texto(w, QStringLiteral("dlcCliente"));
            descripcion = Conductor::Texto(w, QStringLiteral("dbtDescripcion"));
            promesa = Conductor::Texto(w, QStringLiteral("ddeFechaEntrega"));
            w->grab().save(QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("feditarproduccion.png")));
            // The window is closed through the conductor, not by clicking the button directly.
            conductor.Clic(Conductor::Hijo<QPushButton>(w, QStringLiteral("btnAceptar")));
        });
        const host::CallResult r = Llamar("EditarProduccion", 0);
        QCOMPARE(conductor.Inesperadas(), QStringList());
        // Zero pending means that every window handler registered for this case was used.
        QCOMPARE(conductor.Pendientes(), 0);
        QVERIFY(r.Result);
        QVERIFY(folioVacio);
        QVERIFY(etiquetaActiva);
        QCOMPARE(cliente, QStringLiteral("Agroindustrias San Isidro, S.P.R. de R.L."));
        QCOMPARE(descripcion, QStringLiteral("Pedido 1202 de cliente Agroindustrias San Isidro, S.P.R. de R.L."));
        QCOMPARE(promesa, QStringLiteral("18/12/2026"));

        QCOMPARE(Proyectos(), antes + 1);
        // Id 0 asks for a new project. The id returned must be the highest one in the table, which
        // is the row just inserted.
        QCOMPARE(r.Id, Valor(QStringLiteral("select max(id_produccion) from Produccion")).toLongLong());
        // The substr and replace calls make the stored dates text that can be compared. For
        // example, a promised date stored as 2026-12-18T10:00... becomes "2026-12-18 10:00". The
        // entered date 15/12/2026 must come back as 2026-12-15.
        const QVariantList fila =
            Fila(QStringLiteral("select Folio, id_pedido, id_cliente, Descripcion, substr(Fecha, 1, 10), "
                                "replace(substr(Fecha_Promesa, 1, 16), 'T', ' '), "
                                "Status, id_usuario, length(UID) from Produccion where id_produccion = ?"),
                 {r.Id});
        // The new row takes folio 1006, one past the configured 1005, and config then moves to
        // 1006 as well.
        QCOMPARE(fila, (QVariantList{1006, 2, 2, descripcion, QStringLiteral("2026-12-15"),
                                     QStringLiteral("2026-12-18 10:00"), 0, kUsuario, 38}));
        QCOMPARE(Folio(), QStringLiteral("1006"));
    }

    void editarNuevo_rechazado()
    {
        const int antes = Proyectos();
        Conductor conductor;
        conductor.Ventana(kEditor, [&](QWidget* w) {
            Conductor::Escribir(w, QStringLiteral("dbtDescripcion"), QStringLiteral("No se guarda"));
            QVERIFY(Conductor::Elegir(w, QStringLiteral("dlcPedido"), QStringLiteral("1201")));
            // Cancelling after choosing order 1201 must return false with id 0, add no row and
            // leave the folio unused.
            conductor.Clic(Conductor::Hijo<QPushButton>(w, QStringLiteral("btnCancelar")));
        });
        const host::CallResult r = Llamar("EditarProduccion", 0);
        QCOMPARE(conductor.Inesperadas(), QStringList());
        QCOMPARE(conductor.Pendientes(), 0);
        QVERIFY(!r.Result);
        QCOMPARE(r.Id, 0);
        QCOMPARE(Proyectos(), antes);
        QCOMPARE(Folio(), QStringLiteral("1005"));
    }

    // An existing project: its own id comes back, its folio stays; the delivery address taken in the
    // customer-data window is stored or discarded with the rest.
    void editarExistente_data()
    {
        QTest::addColumn<bool>("confirmar");
        QTest::newRow("Aceptar") << true;
        QTest::newRow("Cancelar") << false;
    }
    // Three handlers are queued in order: the editor opens the customer-data window, that window
    // closes, and the editor shows up again for the final button.
    void editarExistente()
    {
        QFETCH(bool, confirmar);
        const QVariantList antes = Proyecto(5);
        bool etiquetaActiva = true;
        Conductor conductor;
        conductor.Ventana(kEditor, [&](QWidget* w) {
            // Starts as true, so the later check that it is false proves the handler ran and read
            // a disabled folio label.
            etiquetaActiva = Conductor::Hijo(w, QStringLiteral("lblFolio"))->isEnabled();
            Conductor::Escribir(w, QStringLiteral("dbtDescripcion"), QStringLiteral("Plataforma con teleras"));
            conductor.Clic(Conductor::Hijo<QPushButton>(w, QStringLiteral("btnDatosCliente")));
        });
        conductor.Ventana(kDatosCliente, [&](QWidget* w) {
            // Clicked directly, while the button that closes the window goes through
            // conductor.Clic.
            Conductor::Hijo<QPushButton>(w, QStringLiteral("btnDireccion"))->click();  // "Tomar": the first address
            if (confirmar)
                w->grab().save(
                    QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("fproducciondatoscliente.png")));
            conductor.Clic(Conductor::Hijo<QPushButton>(w, QStringLiteral("btnCerrar")));
        });
        conductor.Ventana(kEditor, [&](QWidget* w) {
            conductor.Clic(Conductor::Hijo<QPushButton>(
                w, confirmar ? QStringLiteral("btnAceptar") : QStringLiteral("btnCancelar")));
        });
        const host::CallResult r = Llamar("EditarProduccion", 5);
        QCOMPARE(conductor.Inesperadas(), QStringList());
        QCOMPARE(conductor.Pendientes(), 0);
        QVERIFY(!etiquetaActiva);
        QCOMPARE(r.Result, confirmar);
        // An existing project always returns its own id, 5, whether the edit was accepted or
        // cancelled.
        QCOMPARE(r.Id, 5);
        QCOMPARE(Folio(), QStringLiteral("1005"));
        const QVariantList fila = Fila(QStringLiteral(
            "select Folio, Descripcion, Calle, Exterior, Interior, Municipio from Produccion where id_produccion = 5"));
        // When accepted, the new description and the first address are stored and the folio stays
        // 1005. When cancelled, every column must equal the earlier snapshot.
        if (confirmar)
            QCOMPARE(fila, (QVariantList{1005, QStringLiteral("Plataforma con teleras"), QStringLiteral("Acceso III"),
                                         QStringLiteral("14"), QStringLiteral("Nave 3"), QStringLiteral("Querétaro")}));
        else
            QCOMPARE(Proyecto(5), antes);
    }

    // The database cannot be reached: the connection box, then the function's own box; nothing is made.
    // A SQL Server that takes the connection and never answers gives the same, once the login timeout ends.
    void sinBase_data()
    {
        QTest::addColumn<QString>("funcion");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QByteArray>("base");
        // The SQLite rows have no %1, so the port replacement in sinBase leaves them unchanged.
        const QByteArray sqlite = "Driver=SQLite\nServidor=\nBase=noexiste.db\nUsuario=\nClave=\n";
        const QByteArray sqlServer = "Servidor=127.0.0.1,%1\nBase=Quelb\nUsuario=sa\nClave=\nLoginTimeout=2\n";
        QTest::newRow("CancelarProduccion")
            << QStringLiteral("CancelarProduccion") << qint64(5) << kErrorCosteos << sqlite;
        QTest::newRow("EditarProduccion new")
            << QStringLiteral("EditarProduccion") << qint64(0) << kErrorProduccion << sqlite;
        QTest::newRow("EditarProduccion 5")
            << QStringLiteral("EditarProduccion") << qint64(5) << kErrorProduccion << sqlite;
        // Port 1 is filled in here before sinBase runs, so this row never reaches the listener.
        // Only the last row points at it, and it depends on LoginTimeout=2.
        QTest::newRow("closed port") << QStringLiteral("CancelarProduccion") << qint64(5) << kErrorCosteos
                                     << QByteArray(sqlServer).replace("%1", "1");
        QTest::newRow("silent server") << QStringLiteral("EditarProduccion") << qint64(5) << kErrorProduccion
                                       << sqlServer;
    }
    void sinBase()
    {
        QFETCH(QString, funcion);
        QFETCH(qint64, id);
        QFETCH(QString, error);
        QFETCH(QByteArray, base);
        // The listener is created for every row, even where the configuration does not use it.
        ServidorMudo mudo;
        QFile ini(QDir(Carpeta()).filePath(QStringLiteral("config.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // config.ini, which init had just written, is replaced by a bare [DB] section built from
        // the row, with %1 swapped for the listener's port.
        ini.write("[DB]\n" + QByteArray(base).replace("%1", QByteArray::number(mudo.Puerto())));
        ini.close();
        QElapsedTimer reloj;
        reloj.start();

        Conductor conductor;
        // Two boxes are expected in order: the connection box at index 0 and the function's box at
        // index 1.
        conductor.Caja().Caja();
        const host::CallResult r = Llamar(funcion.toLatin1().constData(), id);
        QCOMPARE(conductor.Inesperadas(), QStringList());
        QCOMPARE(conductor.Cajas().size(), 2);
        QVERIFY(!r.Result);
        // A failed call still returns the id it was given, including 0.
        QCOMPARE(r.Id, id);
        const modaldriver::Caja& conexion = conductor.Cajas().at(0);
        QVERIFY2(conexion.Texto.startsWith(kConexion), qPrintable(conexion.Texto));
        const modaldriver::Caja& caja = conductor.Cajas().at(1);
        // The function's box shows its own text, a blank line, then the system message in quotes
        // followed by a Clase line, joined with CR LF.
        QVERIFY2(caja.Texto.startsWith(error + QStringLiteral("\r\n\r\nMensaje de error (sistema): \"")),
                 qPrintable(caja.Texto));
        QVERIFY2(caja.Texto.contains(QStringLiteral("\"\r\nClase: ")), qPrintable(caja.Texto));
        for (const modaldriver::Caja& c : conductor.Cajas()) QCOMPARE(c.Icono, QMessageBox::Critical);
        // The missing SQLite file must stay missing, so the check catches a call that makes a
        // database where none existed.
        QVERIFY2(!QFileInfo::exists(QDir(Carpeta()).filePath(QStringLiteral("noexiste.db"))),
                 "a missing database is never made anew");
        // the login timeout of 2 s, not a wait for good (a generous bound: this is no speed test)
        QVERIFY2(reloj.elapsed() < 30000, qPrintable(QString::number(reloj.elapsed())));
    }

    // Ids the module does not reach: one box with the function's text, false, nothing stored, the id the
    // caller passed left as it was. Above 2,147,483,647 the low 32 bits would name another project (5, or a
    // new one): the call refuses instead.
    void idInvalido_data()
    {
        QTest::addColumn<QString>("funcion");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("error");
        QTest::newRow("Cancelar: no project 999")
            << QStringLiteral("CancelarProduccion") << qint64(999) << kErrorCosteos;
        QTest::newRow("Cancelar: 0 (would store a new, cancelled project)")
            << QStringLiteral("CancelarProduccion") << qint64(0) << kErrorCosteos;
        QTest::newRow("Cancelar: negative") << QStringLiteral("CancelarProduccion") << qint64(-5) << kErrorCosteos;
        QTest::newRow("Editar: no project 999")
            << QStringLiteral("EditarProduccion") << qint64(999) << kErrorProduccion;
        QTest::newRow("Editar: 2^31") << QStringLiteral("EditarProduccion") << qint64(2147483648LL) << kErrorProduccion;
        QTest::newRow("Editar: 2^32 (low bits 0)")
            << QStringLiteral("EditarProduccion") << qint64(4294967296LL) << kErrorProduccion;
        QTest::newRow("Editar: 2^32 + 5 (low bits 5)")
            << QStringLiteral("EditarProduccion") << qint64(4294967301LL) << kErrorProduccion;
        QTest::newRow("Editar: negative") << QStringLiteral("EditarProduccion") << qint64(-1) << kErrorProduccion;
    }
    // Only the row's named function is called, once, and exactly one box is expected. Project 5
    // and the row count are saved first, so ids whose low 32 bits are 5 or 0 can be shown to have
    // changed nothing.
    void idInvalido()
    {
        QFETCH(QString, funcion);
        QFETCH(qint64, id);
        QFETCH(QString, error);
        const int antes = Proyectos();
        const QVariantList cinco = Proyecto(5);
        Conductor conductor;
        conductor.Caja();
        const host::CallResult r = Llamar(funcion.toLatin1().constData(), id);
        QCOMPARE(conductor.Inesperadas(), QStringList());
        QCOMPARE(conductor.Cajas().size(), 1);
        QVERIFY2(conductor.Cajas().at(0).Texto.startsWith(error + QStringLiteral("\r\n")),
                 qPrintable(conductor.Cajas().at(0).Texto));
        QVERIFY(!r.Result);
        // The returned id must be exactly what was passed. For example, 4294967301 must not come
        // back as 5.
        QCOMPARE(r.Id, id);
        QCOMPARE(Proyectos(), antes);
        QCOMPARE(Proyecto(5), cinco);
        QCOMPARE(Folio(), QStringLiteral("1005"));
    }

    // The host's window passes its own handle and shows what the call gave back.
    void ventanaHost()
    {
        // The host window reads the record id from its own edit field and passes its own handle,
        // unlike Llamar, which passes 0.
        host::HostWindow ventana(FModulo.get(), QStringLiteral("Módulo cargado"));
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        ventana.RecordIdEdit()->setText(QStringLiteral("5"));
        Conductor conductor;
        // Cancelling project 5 opens no window, so this click returns with the result label
        // already set.
        ventana.findChild<QPushButton*>(QStringLiteral("CancelarProduccion"))->click();
        QCOMPARE(conductor.Inesperadas(), QStringList());
        QCOMPARE(ventana.ResultLabel()->text(), QStringLiteral("CancelarProduccion: resultado 1"));
        QCOMPARE(Valor(QStringLiteral("select Status from Produccion where id_produccion = 5")).toInt(), 9);

        // Registered before the Editar click below, because that click only returns once the
        // editor handler has pressed Aceptar.
        conductor.Ventana(kEditor, [&](QWidget* w) {
            Conductor::Escribir(w, QStringLiteral("dbtDescripcion"), QStringLiteral("Desde la ventana del host"));
            QVERIFY(Conductor::Elegir(w, QStringLiteral("dlcCliente"),
                                      QStringLiteral("Fletes y Mudanzas del Norte, S.A. de C.V.")));
            conductor.Clic(Conductor::Hijo<QPushButton>(w, QStringLiteral("btnAceptar")));
        });
        ventana.RecordIdEdit()->setText(QStringLiteral("0"));
        ventana.findChild<QPushButton*>(QStringLiteral("EditarProduccion"))->click();
        QCOMPARE(conductor.Inesperadas(), QStringList());
        const qint64 nuevo = Valor(QStringLiteral("select max(id_produccion) from Produccion")).toLongLong();
        QCOMPARE(ventana.ResultLabel()->text(), QStringLiteral("EditarProduccion: resultado 1, id %1").arg(nuevo));
        // After a new project is made, the host writes the returned id back into its record field,
        // so the field shows the new id instead of 0.
        QCOMPARE(ventana.RecordIdEdit()->text(), QString::number(nuevo));
        ventana.grab().save(QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("vrx03-host.png")));
    }
};

QTEST_MAIN(TestExports)
#include "tst_exports.moc"
