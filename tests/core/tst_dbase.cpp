// The base data module: creation with and without the translation file, connecting with the settings of
// "config.ini" (SQLite beside the host executable, unreachable servers, a failing crypt library), closing
// with a transaction open, lending the connection, and the computed properties.
#include "core/dBase.h"
#include "foundation/Quelb.Config.DatosBase.h"
#include "foundation/Quelb.Crypt.h"
#include "foundation/Quelb.Mensajes.h"
#include "platform/os/FileNames.h"
#include "platform/os/VersionStamp.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Translation.h"
#include "support/SqlScript.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"
#include "support/UsuariosDemo.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include "support/ModuleEnvironment.h"

#include <QtTest>

using testsupport::TestDatabase;
using testsupport::TestFolder;

namespace {

// The start of every connection-failure box; %1 takes the Servidor setting exactly as written, so
// the failure rows below pass "local", an empty string or "srv9" and compare only this prefix.
const QString kErrorConexion = QStringLiteral("Ocurrio un problema al conectarse a la base de datos (%1)");

// The host executable's folder of one test: "config.ini", the translation file and the demo database.
class Carpeta {
public:
    // FCarpeta is declared before FExe, so the folder exists when FExe is built from its path.
    // Without the translation copy the data module's constructor shows the missing-file box, which
    // the tests count.
    explicit Carpeta(bool conTraduccion = true) : FExe(FCarpeta.Path())
    {
        if (conTraduccion)
            QFile::copy(QStringLiteral(VRX_SOURCE_DIR "/resources/cxsp.ini"),
                        FCarpeta.File(QStringLiteral("cxsp.ini")));
    }
    // Overwrites "config.ini" entirely, so a later call replaces the settings that Demo wrote
    // rather than adding to them.
    void Config(const QByteArray& texto) const { FCarpeta.Write(QStringLiteral("config.ini"), texto); }
    // The demo database as "demo.db" beside the executable, named relatively in "config.ini".
    void Demo()
    {
        // Kept in FBase so the database file lives as long as the Carpeta, and is released before
        // the folder itself.
        FBase = std::make_unique<TestDatabase>(FCarpeta, QString(), QStringLiteral("demo.db"));
        // Fills the schema and demo rows the tests read: the Produccion/Folio setting, the
        // Bitacora table and user 2.
        FBase->Exec(sqlscript::ReadText(QStringLiteral(VRX_SOURCE_DIR "/db/demo.sqlite.sql")));
        // Base is the bare name "demo.db", so opening succeeds only if the relative name is
        // resolved against the executable folder; the test of that compares Database() with the
        // folder's full path.
        Config("[DB]\nDriver=SQLite\nServidor=\nBase=demo.db\nUsuario=\nClave=\n");
    }
    const TestFolder& Folder() const { return FCarpeta; }
    TestDatabase* Base() const { return FBase.get(); }

private:
    TestFolder FCarpeta;
    // Declared after FCarpeta, so it is destroyed first and the folder outlives the
    // executable-folder setting built on it.
    os::ScopedExecutableFolder FExe;
    // Null until Demo is called, so Base() returns null for folders without the demo database.
    std::unique_ptr<TestDatabase> FBase;
};

// The table name is pasted into the SQL text, so callers pass only fixed table names.
int Contar(db::Connection& c, const QString& tabla)
{
    return c.ExecSQLScalar(QStringLiteral("select count(*) from %1").arg(tabla)).toInt();
}

// Reads the folder's config.ini and connects, as the host does at start.
bool Abrir(TdmBase& dm)
{
    // Loads config.ini into DatosBase before connecting; AbrirDB without it keeps whatever
    // settings were loaded or set before, as the given-settings test relies on.
    dm.DatosBase()->CargarConfig();
    return dm.AbrirDB();
}

// The demo folder and a data module connected to it.
struct DemoConectado {
    // Members are built in declaration order, so the folder exists when TdmBase's constructor
    // runs, but demo.db and config.ini are written only afterwards; Abrir reads the config later,
    // at connect time.
    DemoConectado()
    {
        carpeta.Demo();
        conectado = Abrir(dm);
    }
    Carpeta carpeta;
    TdmBase dm;
    bool conectado = false;
};

}  // namespace

class TestDBase : public testsupport::ModuleTestCase {
    Q_OBJECT

private slots:
    // Runs before every test function, so each test's FCajas counts begin from the state Limpiar
    // leaves.
    void init() { Limpiar(); }

    // Building the data module must neither connect nor show a box; it only creates its owned
    // objects and loads the translation file.
    void creationConnectsToNothingAndOwnsItsObjects()
    {
        Carpeta carpeta;
        carpeta.Demo();
        TdmBase dm;
        QCOMPARE(FCajas.Records().size(), 0);
        QVERIFY(!dm.fdcMain.Connected());
        QVERIFY(dm.Config() && dm.DatosBase() && dm.Bitacora() && dm.Usuario() && dm.Empresa());
        QCOMPARE(dm.Config()->Dataset(), static_cast<db::Dataset*>(&dm.fdtConfig));
        QCOMPARE(dm.Bitacora()->FDQuery(), &dm.fdqBitacora);
        QCOMPARE(dm.IDUsuario(), 0);
        QCOMPARE(dm.Config()->INIConfig()->FileName(), carpeta.Folder().File(QStringLiteral("config.ini")));
        QVERIFY(dm.FindComponent(QStringLiteral("fdcMain")) && dm.FindComponent(QStringLiteral("fdqBitacora")));
        // the translation file is loaded for the window layer
        QVERIFY(ui::Translation::Active());
        QCOMPARE(ui::Translation::Language(), 2058);
        QCOMPARE(ui::Translation::Text(ui::TextKeys::NavigatorLast, QStringLiteral("Last")),
                 QStringLiteral("Último registro"));
        // An unknown key returns the default passed in.
        QCOMPARE(ui::Translation::Text("No.Such.Key", QStringLiteral("x")), QStringLiteral("x"));
    }

    // With no translation file the constructor shows exactly one error box and the texts keep
    // their defaults; the count staying at 1 afterwards shows that connecting and reading user 2
    // add no box.
    void missingTranslationFileShowsTheBoxAndGoesOn()
    {
        Carpeta carpeta(false);
        carpeta.Demo();
        TdmBase dm;
        QCOMPARE(FCajas.Records().size(), 1);
        QCOMPARE(FCajas.Last().Text, QStringLiteral("No se encontro el archivo de traducción."));
        QCOMPARE(FCajas.Last().Icon, ui::BoxIcon::Error);
        QVERIFY(!ui::Translation::Active());
        QCOMPARE(ui::Translation::Text(ui::TextKeys::NavigatorLast, QStringLiteral("Last")), QStringLiteral("Last"));
        // still a usable data module
        QVERIFY(Abrir(dm));
        dm.Usuario()->SetIDUsuario(2);
        QCOMPARE(dm.IDUsuario(), 2);
        QCOMPARE(dm.Usuario()->Nombre(), QStringLiteral("Laura Méndez Ortiz"));
        QCOMPARE(FCajas.Records().size(), 1);
    }

    // Only the upper-case "CXSP.INI" exists here, yet it is found with no box, so the lookup
    // ignores case.
    void translationFileIsFoundWithoutRegardToCase()
    {
        Carpeta carpeta(false);
        QFile::copy(QStringLiteral(VRX_SOURCE_DIR "/resources/cxsp.ini"),
                    carpeta.Folder().File(QStringLiteral("CXSP.INI")));
        TdmBase dm;
        QCOMPARE(FCajas.Records().size(), 0);
        QVERIFY(ui::Translation::Active());
    }

    // No Carpeta here, so the executable folder is the program's own; canonical paths are compared
    // so links or relative parts in either path do not make equal folders differ.
    void theBuildPutsTheTranslationFileBesideTheHost()
    {
        // no stand-in folder: the program's own, where the build puts the host executable too
        const QString enBin = QStringLiteral(VRX_BIN_DIR "/cxsp.ini");
        QFile construido(enBin);
        QFile fuente(QStringLiteral(VRX_SOURCE_DIR "/resources/cxsp.ini"));
        QVERIFY2(construido.open(QIODevice::ReadOnly), qPrintable(enBin));
        QVERIFY(fuente.open(QIODevice::ReadOnly));
        QCOMPARE(construido.readAll(), fuente.readAll());
        QCOMPARE(QFileInfo(os::ExecutableFolder()).canonicalFilePath(),
                 QFileInfo(QStringLiteral(VRX_BIN_DIR)).canonicalFilePath());
        TdmBase dm;
        QCOMPARE(FCajas.Records().size(), 0);
        QVERIFY(ui::Translation::Active());
    }

    // A relative Base opens the file beside the executable, with no transaction left open after
    // connecting.
    void opensTheDemoDatabaseBesideTheExecutable()
    {
        DemoConectado d;
        QVERIFY(d.conectado);
        QVERIFY(d.dm.fdcMain.Connected());
        QCOMPARE(d.dm.fdcMain.SqlDialect(), db::DialectKind::SQLite);
        QCOMPARE(d.dm.fdcMain.Database(), d.carpeta.Folder().File(QStringLiteral("demo.db")));
        QVERIFY(!d.dm.fdcMain.InTransaction());
        // the settings table and the activity-log query work on the connection
        d.dm.fdtConfig.Open();
        QVERIFY(d.dm.fdtConfig.Locate(QStringLiteral("Categoria;Clave"),
                                      QVariantList{QStringLiteral("Produccion"), QStringLiteral("Folio")}));
        // UltimoFolio reads the same Produccion/Folio row that Locate just found.
        QCOMPARE(d.dm.Config()->Produccion()->UltimoFolio() > 0, true);
        d.dm.fdqBitacora.Open();
        QVERIFY(d.dm.fdqBitacora.FindField(QStringLiteral("Accion")));
        // a second AbrirDB closes and reconnects
        d.dm.fdtConfig.Close();
        // Called while already connected, AbrirDB still returns true and leaves a live connection;
        // fdtConfig is closed first so no open dataset is left on the old connection.
        QVERIFY(d.dm.AbrirDB());
        QVERIFY(d.dm.fdcMain.Connected());
        QCOMPARE(FCajas.Records().size(), 0);
    }

    // The engine and the way to it from "Driver" and "ODBC": an SQLite file natively, or through the ODBC
    // driver the key names; SQL Server always through ODBC, FreeTDS unless named. A connection configured
    // before for the other way is set again.
    void engineAndOdbcDriver_data()
    {
        QTest::addColumn<QByteArray>("db");
        QTest::addColumn<bool>("sqlite");
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<QString>("odbcDriver");
        // Native SQLite still reports FreeTDS as the ODBC driver, the value used when the ODBC key
        // names none, even though it is not used.
        QTest::newRow("SQLite native") << QByteArray("Driver=SQLite\nBase=demo.db\n") << true << false << "FreeTDS";
        QTest::newRow("SQLite through ODBC")
            << QByteArray("Driver=SQLite\nODBC=SQLite3\nBase=demo.db\n") << true << true << "SQLite3";
        // No Driver key at all means SQL Server, always through ODBC.
        QTest::newRow("MSSQL default") << QByteArray("Servidor=srv1\nBase=Quelb\n") << false << true << "FreeTDS";
        QTest::newRow("MSSQL named driver")
            << QByteArray("Driver=MSSQL\nODBC=ODBC Driver 18 for SQL Server\nServidor=srv1\nBase=Quelb\n") << false
            << true << "ODBC Driver 18 for SQL Server";
    }
    void engineAndOdbcDriver()
    {
        QFETCH(QByteArray, db);
        QFETCH(bool, sqlite);
        QFETCH(bool, odbc);
        QFETCH(QString, odbcDriver);
        // Only the SQLite-through-ODBC row needs an ODBC driver installed on this machine; without
        // one the row is skipped with OdbcAvailable's reason.
        if (sqlite && odbc) {
            QString falta;
            if (!TestDatabase::OdbcAvailable(&falta)) QSKIP(qPrintable(falta));
        }
        Carpeta carpeta;
        carpeta.Demo();
        carpeta.Config("[DB]\n" + db + "Usuario=\nClave=\n");
        TdmBase dm;
        dm.DatosBase()->CargarConfig();
        // Each pass presets a fresh connection to the opposite engine, first without and then with
        // ODBC, so the results must come from the settings alone. For "SQLite native", a
        // connection preset to MSSQL with ODBC on must end as SQLite with ODBC off.
        for (bool antes : {false, true}) {
            db::Connection c;
            c.SetDriverName(sqlite ? QStringLiteral("MSSQL") : QStringLiteral("SQLite"));
            c.SetUseOdbc(antes);
            TdmBase::ConfigurarConexion(c, *dm.DatosBase());
            QCOMPARE(c.SqlDialect(), sqlite ? db::DialectKind::SQLite : db::DialectKind::MSSQL);
            QCOMPARE(c.UseOdbc(), odbc);
            QCOMPARE(c.OdbcDriver(), odbcDriver);
        }
        // The MSSQL rows stop here, since there is no server to reach.
        if (!sqlite) return;  // no server here
        // the data module opens the file the way the settings say, and reads it
        QVERIFY(dm.AbrirDB());
        // QODBC and QSQLITE are the Qt SQL driver names behind the connection.
        QCOMPARE(dm.fdcMain.SqlDatabase().driverName(), odbc ? QStringLiteral("QODBC") : QStringLiteral("QSQLITE"));
        QCOMPARE(dm.fdcMain.Database(), carpeta.Folder().File(QStringLiteral("demo.db")));
        QVERIFY(Contar(dm.fdcMain, QStringLiteral("Produccion")) > 0);
        QCOMPARE(FCajas.Records().size(), 0);
    }

    void connectionFailures_data()
    {
        // The config text after "[DB]"; no Usuario or Clave lines are added, unlike the engine
        // test.
        QTest::addColumn<QByteArray>("db");
        // What the box shows in parentheses: the Servidor value as written, empty for the folder
        // row.
        QTest::addColumn<QString>("servidor");
        QTest::newRow("missing SQLite file")
            << QByteArray("Driver=SQLite\nServidor=local\nBase=no-such.db\n") << "local";
        QTest::newRow("SQLite folder, no file") << QByteArray("Driver=SQLite\nServidor=\nBase=.\n") << "";
        QTest::newRow("unknown driver") << QByteArray("Driver=Oracle\nServidor=ora1\nBase=x\n") << "ora1";
        QTest::newRow("unreachable server")
            << QByteArray("Servidor=127.0.0.1,1\nBase=Quelb\nUsuario=sa\n") << "127.0.0.1,1";
        QTest::newRow("no such ODBC driver")
            << QByteArray("Driver=MSSQL\nODBC=No Such Driver\nServidor=srv9\nBase=Quelb\n") << "srv9";
    }
    void connectionFailures()
    {
        QFETCH(QByteArray, db);
        QFETCH(QString, servidor);
        Carpeta carpeta;
        carpeta.Config("[DB]\n" + db);
        TdmBase dm;
        dm.DatosBase()->CargarConfig();
        // Set after loading so the password is known to the module; the box text must never
        // contain it.
        dm.DatosBase()->SetClave(QStringLiteral("s3creta!"));
        QVERIFY(!dm.AbrirDB());
        QVERIFY(!dm.fdcMain.Connected());
        QCOMPARE(FCajas.Records().size(), 1);
        const ui::MessageBoxRecord& caja = FCajas.Last();
        // Every row, including the unknown driver and the missing file, gives the same layout:
        // prefix, two CRLFs, the system message label, and the class EConnectionError.
        QVERIFY2(
            caja.Text.startsWith(kErrorConexion.arg(servidor) + QStringLiteral("\r\n\r\nMensaje de error (sistema): ")),
            qPrintable(caja.Text));
        QVERIFY(caja.Text.contains(QStringLiteral("Clase: EConnectionError")));
        QVERIFY2(!caja.Text.contains(QStringLiteral("s3creta!")), qPrintable(caja.Text));
        QCOMPARE(caja.Icon, ui::BoxIcon::Error);
        // no database file appears where none was
        QVERIFY(!QFile::exists(carpeta.Folder().File(QStringLiteral("no-such.db"))));
    }

    void aFailingCryptLibraryIsAConnectionFailure()
    {
        Carpeta carpeta;
        carpeta.Demo();
        TdmBase dm;
        dm.DatosBase()->CargarConfig();
        dm.DatosBase()->SetServidor(QStringLiteral("srv1"));
        dm.DatosBase()->SetClave(QStringLiteral("x"));
        const QByteArray clave = qgetenv(QUELBCRYPT_KEYFILE_ENV);
        // Pointing the key-file variable at a missing file makes the crypt library fail while
        // AbrirDB handles the password.
        qputenv(QUELBCRYPT_KEYFILE_ENV, QFile::encodeName(carpeta.Folder().File(QStringLiteral("no-such.key"))));
        const bool abierta = dm.AbrirDB();
        // Restored before any check, because a failing QVERIFY returns at once and would leave the
        // variable changed for the tests after this one.
        qputenv(QUELBCRYPT_KEYFILE_ENV, clave);
        QVERIFY(!abierta);
        QCOMPARE(FCajas.Records().size(), 1);
        // The crypt failure is reported with the same connection-failure box, naming srv1.
        QVERIFY(FCajas.Last().Text.startsWith(kErrorConexion.arg(QStringLiteral("srv1"))));
    }

    void givenSettingsReplaceTheStoredOnes()
    {
        Carpeta carpeta;
        carpeta.Demo();
        // The stored settings point at a missing file, so only the given settings can connect.
        carpeta.Config("[DB]\nDriver=SQLite\nServidor=\nBase=no-such.db\n");
        TdmBase dm;
        TQLBDatosBase otros(dm.Config());
        // Lower-case "sqlite" is accepted as the SQLite driver, and the absolute Base path is used
        // as it is.
        otros.SetDriver(QStringLiteral("sqlite"));
        otros.SetBase(carpeta.Folder().File(QStringLiteral("demo.db")));  // an absolute path stays as it is
        otros.SetClave(QString());
        QVERIFY(dm.AbrirDB(&otros));
        QVERIFY(dm.fdcMain.Connected());
        // Reloading puts the stored settings back, and AbrirDB without an argument uses them and
        // fails.
        dm.DatosBase()->CargarConfig();
        QVERIFY(!dm.AbrirDB());
        QVERIFY(!dm.fdcMain.Connected());
    }

    // The inner scope destroys the data module before the last check, so neither closing nor
    // destruction may show a box.
    void cerrarDBRollsBackAnOpenTransaction()
    {
        {
            DemoConectado d;
            QVERIFY(d.conectado);
            const int antes = Contar(d.dm.fdcMain, QStringLiteral("Bitacora"));
            // Started through fdtRW, the transaction is then reported by fdtRO, so both share
            // fdcMain's single transaction.
            d.dm.fdtRW.StartTransaction();
            d.dm.fdcMain.ExecSQL(
                QStringLiteral("insert into Bitacora (id_usuario, Origen, Accion) values (1, 'a', 'b')"));
            QCOMPARE(Contar(d.dm.fdcMain, QStringLiteral("Bitacora")), antes + 1);
            QVERIFY(d.dm.fdtRO.InTransaction());
            d.dm.CerrarDB();
            QVERIFY(!d.dm.fdcMain.Connected());
            QVERIFY(!d.dm.fdcMain.InTransaction());
            // After reconnecting, the count is back to its value before the insert, so CerrarDB
            // rolled the insert back rather than committing it.
            QVERIFY(d.dm.AbrirDB());
            QCOMPARE(Contar(d.dm.fdcMain, QStringLiteral("Bitacora")), antes);
            // without a transaction it only disconnects; closed, it does nothing
            d.dm.CerrarDB();
            d.dm.CerrarDB();
            QVERIFY(!d.dm.fdcMain.Connected());
        }
        QCOMPARE(FCajas.Records().size(), 0);
    }

    // Post leaves no transaction open, and the row is still there after closing and reopening, so
    // it was committed when posted.
    void postedRowsAreCommittedAtOnce()
    {
        DemoConectado d;
        QVERIFY(d.conectado);
        const int antes = Contar(d.dm.fdcMain, QStringLiteral("Bitacora"));
        d.dm.fdqBitacora.Open();
        d.dm.fdqBitacora.Append();
        d.dm.fdqBitacora.FieldByName(QStringLiteral("Origen")).SetAsString(QStringLiteral("prueba"));
        d.dm.fdqBitacora.Post();
        QVERIFY(!d.dm.fdcMain.InTransaction());
        d.dm.CerrarDB();
        QVERIFY(d.dm.AbrirDB());
        QCOMPARE(Contar(d.dm.fdcMain, QStringLiteral("Bitacora")), antes + 1);
    }

    // The Carpeta is needed only for the executable folder; no database is opened, since lending
    // the connection does not connect.
    void setConnectionLendsTheConnection()
    {
        Carpeta carpeta;
        TdmBase dm;
        ui::DataModule otro;
        db::Query q;
        db::Table t;
        db::MemTable m;
        otro.RegisterComponent(q, QStringLiteral("q"));
        otro.RegisterComponent(t, QStringLiteral("t"));
        otro.RegisterComponent(m, QStringLiteral("m"));
        auto* creado = otro.CreateComponent<db::Query>(QStringLiteral("creado"));
        IDataModuleConnection* lender = &dm;
        // Called through the interface pointer; the query, the table and the component created by
        // the module receive fdcMain, while the in-memory table keeps no connection.
        lender->SetConnection(&otro);
        QCOMPARE(q.GetConnection(), &dm.fdcMain);
        QCOMPARE(t.GetConnection(), &dm.fdcMain);
        QCOMPARE(creado->GetConnection(), &dm.fdcMain);
        QCOMPARE(m.GetConnection(), nullptr);
    }

    void multiBaseAndVersion()
    {
        Carpeta carpeta;
        // MultiBase reads [Bases] Multibase on each call, so rewriting the file between calls
        // changes the answer.
        carpeta.Config("[Bases]\nMultibase=1\n");
        TdmBase dm;
        QVERIFY(dm.MultiBase());
        carpeta.Config("[Bases]\nMultibase=0\n");
        QVERIFY(!dm.MultiBase());
        // the numbers stamped into this test program at build time, the project's version
        const os::VersionStamp sello = os::OwnVersionStamp();
        QCOMPARE(dm.Version(),
                 QStringLiteral("v%1.%2.%3.%4 ").arg(sello.Major).arg(sello.Minor).arg(sello.Patch).arg(sello.Build));
        QVERIFY2(dm.Version().startsWith(QStringLiteral("v1.0.0.")), qPrintable(dm.Version()));
    }

    void stylesAndImages()
    {
        Carpeta carpeta;
        TdmBase dm;
        QCOMPARE(dm.styFondoVerdeHeaders.Color, QColor(0x1A, 0xBC, 0x9C));
        QVERIFY(!dm.styFondoVerdeHeaders.HasFont);
        QVERIFY(dm.styReadOnly.HasFont);
        QCOMPARE(dm.styReadOnly.Font.pixelSize(), 12);
        QCOMPARE(dm.styReadOnly.TextColor, QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(dm.styNegritas.Font.pixelSize(), 13);
        // Both lists hold 106 icons with the same names in the same order, all distinct;
        // "document-new" is first and an unknown name gives -1.
        QCOMPARE(dm.imlSmall.Count(), 106);
        QCOMPARE(dm.imlBig.Count(), 106);
        QCOMPARE(dm.imlSmall.Width(), 16);
        QCOMPARE(dm.imlBig.Height(), 32);
        QCOMPARE(dm.imlSmall.Names(), dm.imlBig.Names());
        QCOMPARE(QSet<QString>(dm.imlSmall.Names().begin(), dm.imlSmall.Names().end()).size(), 106);
        QCOMPARE(dm.imlSmall.IndexOf(QStringLiteral("document-new")), 0);
        QCOMPARE(dm.imlSmall.IndexOf(QStringLiteral("no-such-icon")), -1);
        for (int i = 0; i < dm.imlSmall.Count(); ++i) {
            const QString nombre = dm.imlSmall.Names().at(i);
            // drawn from a picture of the list's own size: asked for more, an icon gives no more than it has
            QCOMPARE(dm.imlSmall.Icon(i).pixmap(QSize(64, 64)).size(), QSize(16, 16));
            QCOMPARE(dm.imlBig.Icon(i).pixmap(QSize(64, 64)).size(), QSize(32, 32));
            // something to see, not a blank square
            const QImage pequeno = dm.imlSmall.Pixmap(i).toImage();
            int visibles = 0;
            for (int y = 0; y < pequeno.height(); ++y)
                for (int x = 0; x < pequeno.width(); ++x) visibles += qAlpha(pequeno.pixel(x, y)) > 0 ? 1 : 0;
            QVERIFY2(visibles > 8, qPrintable(nombre));
        }
        QCOMPARE(dm.imlSmall.Pixmaps().size(), 106);
    }
};

// QTEST_MAIN supplies main() and the application object; the moc include that follows is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDBase)
#include "tst_dbase.moc"
