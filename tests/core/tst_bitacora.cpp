// The activity log: off, it writes nothing whatever it is given; on, each overload writes one row of
// `Bitacora` with the user, the date (the clock's for the overloads without one), the texts and the error
// flag, leaves its query closed and runs the hook; a failing entry is dropped without raising or showing
// anything, and the next one is written.
#include "core/dBase.h"
#include "platform/os/FileNames.h"
#include "platform/rtl/Exception.h"
#include "support/ModuleEnvironment.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

using testsupport::TestDatabase;
using testsupport::TestFolder;

namespace {

// The host executable's folder with the demo database, and a base data module connected to it.
class Demo {
public:
    explicit Demo(bool odbc = false)
        : FExe(FCarpeta.Path()), FBase(FCarpeta, TestDatabase::SchemaAndDemoScript(), QStringLiteral("demo.db"))
    {
        QFile::copy(QStringLiteral(VRX_SOURCE_DIR "/resources/cxsp.ini"), FCarpeta.File(QStringLiteral("cxsp.ini")));
        FCarpeta.Write(QStringLiteral("config.ini"), "[DB]\nDriver=SQLite\nServidor=\nBase=demo.db\nUsuario=\nClave=\n");
        FDirecta = FBase.Connect();
        dm = std::make_unique<TdmBase>();
        if (odbc) {
            dm->fdcMain.SetDriverName(QStringLiteral("SQLite"));
            dm->fdcMain.SetUseOdbc(true);
            dm->fdcMain.SetOdbcDriver(QStringLiteral("SQLite3"));
            dm->fdcMain.SetDatabase(FBase.FilePath());
            dm->fdcMain.Open();
        } else {
            dm->DatosBase()->CargarConfig();
            if (!dm->AbrirDB()) throw rtl::Exception(QStringLiteral("the demo database does not open"));
        }
    }
    void Exec(const QString& sql) const { FDirecta->ExecSQL(sql); }
    int Entradas() const { return FDirecta->ExecSQLScalar(QStringLiteral("select count(*) from Bitacora")).toInt(); }

    struct Entrada {
        qint64 Usuario = -1;
        QDateTime Fecha;
        QString Origen, Accion;
        bool Error = true;
    };
    // The newest row, read through the data module's own connection (its date conversion).
    Entrada Ultima() const
    {
        db::Query q(&dm->fdcMain);
        q.SetSQL(QStringLiteral("select * from Bitacora where id_bitacora = (select max(id_bitacora) from Bitacora)"));
        q.Open();
        Entrada e;
        e.Usuario = q.FieldByName(QStringLiteral("id_usuario")).AsLargeInt();
        e.Fecha = q.FieldByName(QStringLiteral("Fecha")).AsQDateTime();
        e.Origen = q.FieldByName(QStringLiteral("Origen")).AsString();
        e.Accion = q.FieldByName(QStringLiteral("Accion")).AsString();
        e.Error = q.FieldByName(QStringLiteral("Error")).AsBoolean();
        return e;
    }

private:
    TestFolder FCarpeta;
    os::ScopedExecutableFolder FExe;
    TestDatabase FBase;
    std::unique_ptr<db::Connection> FDirecta;

public:
    std::unique_ptr<TdmBase> dm;  // freed first
};

// Counts the entries that reached the hook.
class BitacoraContada : public TBitacoraBase {
public:
    int Despues = 0;

protected:
    void DespuesDeAgregar() override { ++Despues; }
};

const QDateTime kAhora(QDate(2026, 3, 15), QTime(10, 20, 30));
const QDateTime kDada(QDate(2025, 12, 31), QTime(23, 59, 58));

// Every overload, by number: 0 is the full form.
void Llamar(TBitacoraBase& b, int sobrecarga)
{
    const rtl::TDateTime dada = rtl::TDateTime::FromQDateTime(kDada);
    switch (sobrecarga) {
    case 0: b.Agregar(7, dada, QStringLiteral("Produccion"), QStringLiteral("Cerrar proyecto 12"), true); break;
    case 1: b.Agregar(7, dada, QStringLiteral("Produccion"), QStringLiteral("Cerrar proyecto 12")); break;
    case 2: b.Agregar(dada, QStringLiteral("Produccion"), QStringLiteral("Cerrar proyecto 12")); break;
    case 3: b.Agregar(QStringLiteral("Produccion"), QStringLiteral("Cerrar proyecto 12")); break;
    case 4: b.Agregar(QStringLiteral("Produccion")); break;
    case 5: b.Agregar(7, QStringLiteral("Produccion"), QStringLiteral("Cerrar proyecto 12")); break;
    }
}
constexpr int kSobrecargas = 6;

}  // namespace

class TestBitacora : public QObject {
    Q_OBJECT

    ui::ScriptedMessageBoxService FCajas;
    std::unique_ptr<testsupport::ModuleEnvironment> FEntorno;

private slots:
    void initTestCase() { FEntorno = std::make_unique<testsupport::ModuleEnvironment>(&FCajas); }
    void cleanupTestCase() { FEntorno.reset(); }
    void init()
    {
        FCajas.Clear();
        rtl::Clock::SetFixed(&kAhora);
    }
    void cleanup()
    {
        rtl::Clock::SetFixed(nullptr);
        QCOMPARE(FCajas.Records().size(), 0);
    }

    void offItWritesNothing()
    {
        Demo demo;
        TBitacora& b = *demo.dm->Bitacora();
        QVERIFY(!b.Registrar());
        const int antes = demo.Entradas();
        for (int i = 0; i < kSobrecargas; ++i) Llamar(b, i);
        QCOMPARE(demo.Entradas(), antes);
        QVERIFY(!demo.dm->fdqBitacora.Active());
        // nor without a query, on or off
        TBitacora suelta;
        QCOMPARE(suelta.FDQuery(), nullptr);
        for (bool registrar : {false, true}) {
            suelta.SetRegistrar(registrar);
            for (int i = 0; i < kSobrecargas; ++i) Llamar(suelta, i);
        }
        QCOMPARE(demo.Entradas(), antes);
    }

    void eachOverloadWritesOneRow_data()
    {
        QTest::addColumn<int>("sobrecarga");
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<qint64>("usuario");
        QTest::addColumn<QDateTime>("fecha");
        QTest::addColumn<QString>("accion");
        QTest::addColumn<bool>("error");
        const QString cerrar = QStringLiteral("Cerrar proyecto 12");
        QTest::newRow("all given") << 0 << false << qint64(7) << kDada << cerrar << true;
        QTest::newRow("no error flag") << 1 << false << qint64(7) << kDada << cerrar << false;
        QTest::newRow("no user") << 2 << false << qint64(0) << kDada << cerrar << false;
        QTest::newRow("texts only") << 3 << false << qint64(0) << kAhora << cerrar << false;
        QTest::newRow("origin only") << 4 << false << qint64(0) << kAhora << QStringLiteral("Produccion") << false;
        QTest::newRow("user and texts") << 5 << false << qint64(7) << kAhora << cerrar << false;
        QTest::newRow("all given, odbc") << 0 << true << qint64(7) << kDada << cerrar << true;
        QTest::newRow("user and texts, odbc") << 5 << true << qint64(7) << kAhora << cerrar << false;
    }
    void eachOverloadWritesOneRow()
    {
        QFETCH(int, sobrecarga);
        QFETCH(bool, odbc);
        QFETCH(qint64, usuario);
        QFETCH(QDateTime, fecha);
        QFETCH(QString, accion);
        QFETCH(bool, error);
        if (odbc) {
            QString why;
            if (!TestDatabase::OdbcAvailable(&why)) QSKIP(qPrintable(why));
        }
        Demo demo(odbc);
        BitacoraContada b;
        b.SetFDQuery(&demo.dm->fdqBitacora);
        b.SetRegistrar(true);
        const int antes = demo.Entradas();
        Llamar(b, sobrecarga);
        QCOMPARE(demo.Entradas(), antes + 1);
        const Demo::Entrada e = demo.Ultima();
        QCOMPARE(e.Usuario, usuario);
        QCOMPARE(e.Fecha, fecha);
        QCOMPARE(e.Origen, QStringLiteral("Produccion"));
        QCOMPARE(e.Accion, accion);
        QCOMPARE(e.Error, error);
        QCOMPARE(b.Despues, 1);
        QVERIFY(!demo.dm->fdqBitacora.Active());
        QVERIFY(!demo.dm->fdcMain.InTransaction());
    }

    void entriesFollowOneAnotherOnAnOpenQuery()
    {
        // a query the caller left open is used as it is, and closed afterwards
        Demo demo;
        TBitacora& b = *demo.dm->Bitacora();
        b.SetRegistrar(true);
        const int antes = demo.Entradas();
        demo.dm->fdqBitacora.Open();
        b.Agregar(3, QStringLiteral("Usuarios"), QStringLiteral("Alta"));
        b.Agregar(4, QStringLiteral("Usuarios"), QStringLiteral("Baja"));
        QCOMPARE(demo.Entradas(), antes + 2);
        QCOMPARE(demo.Ultima().Accion, QStringLiteral("Baja"));
        QCOMPARE(demo.Ultima().Usuario, qint64(4));
        QVERIFY(!demo.dm->fdqBitacora.Active());
    }

    void aFailingEntryIsDropped_data()
    {
        QTest::addColumn<QString>("sql");     // run on the file first, empty for none
        QTest::addColumn<QString>("origen");
        QTest::addColumn<bool>("cerrada");    // the connection closed with unusable settings
        QTest::newRow("origin too long") << QString() << QString(101, u'x') << false;
        QTest::newRow("no table") << "drop table Bitacora" << "Produccion" << false;
        QTest::newRow("no error column")
            << "drop table Bitacora; create table Bitacora (id_bitacora integer primary key autoincrement, "
               "id_usuario bigint, Fecha datetime, Origen varchar(100), Accion varchar(512))"
            << "Produccion" << false;
        QTest::newRow("no connection") << QString() << "Produccion" << true;
    }
    void aFailingEntryIsDropped()
    {
        QFETCH(QString, sql);
        QFETCH(QString, origen);
        QFETCH(bool, cerrada);
        Demo demo;
        if (!sql.isEmpty())
            for (const QString& s : sql.split(u';')) demo.Exec(s);
        BitacoraContada b;
        b.SetFDQuery(&demo.dm->fdqBitacora);
        b.SetRegistrar(true);
        if (cerrada) {
            demo.dm->CerrarDB();
            demo.dm->fdcMain.SetDatabase(QStringLiteral("/no/such/folder/demo.db"));
        }
        const int antes = sql.isEmpty() ? demo.Entradas() : 0;
        b.Agregar(1, origen, QStringLiteral("Editar"));
        QCOMPARE(b.Despues, 0);
        QVERIFY(!demo.dm->fdqBitacora.Active());
        if (sql.isEmpty()) QCOMPARE(demo.Entradas(), antes);
        // the query is not left half-way: a good entry afterwards is written
        if (sql.isEmpty() && !cerrada) {
            b.Agregar(1, QStringLiteral("Produccion"), QStringLiteral("Editar"));
            QCOMPARE(b.Despues, 1);
            QCOMPARE(demo.Entradas(), antes + 1);
            QCOMPARE(demo.Ultima().Origen, QStringLiteral("Produccion"));
        }
    }
};

QTEST_MAIN(TestBitacora)
#include "tst_bitacora.moc"
