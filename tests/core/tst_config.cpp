// The application configuration over a real "config.ini" and `config` table: typed reads and their
// conversions, writes, folio and code counters (also inside a transaction and from two connections at once).
#include "core/uGral.h"

#include "platform/db/Dataset.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/rtl/IniFile.h"
#include "support/ConfigTable.h"
#include "support/Drivers.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QtTest>
#include <chrono>
#include <functional>
#include <limits>
#include <thread>

using testsupport::TestDatabase;
using testsupport::TestFolder;

namespace {

// A null QVariant; Sql turns it into SQL null in the tests' own inserts.
const QVariant Null;

// Quotes a value as an SQL literal for the tests' direct statements. Null becomes the bare word
// null, and any other value becomes its text in single quotes with each quote doubled: it's
// becomes 'it''s'.
QString Sql(const QVariant& v)
{
    if (v.isNull()) return QStringLiteral("null");
    QString s = v.toString();
    return u'\'' + s.replace(u'\'', QStringLiteral("''")) + u'\'';
}

// One counter operation: a name for its data row, the category and key of the config row it
// advances, and the call that advances it and returns the new number.
struct Counter {
    const char* name;
    QString categoria;
    QString clave;
    std::function<qint64(TConfig&)> advance;
};

// Every counter operation with the row it advances.
const std::vector<Counter>& Counters()
{
    // Static, so the list is built once and an index chosen in a _data function names the same
    // entry in the test itself. Folio under Produccion and Folio under Pedidos are different rows.
    // The code counters are called without zeros and read as numbers, so that all ten compare
    // alike.
    static const std::vector<Counter> list = {
        {"Produccion.NuevoFolio", "Produccion", "Folio", [](TConfig& c) { return c.Produccion()->NuevoFolio(); }},
        {"Ventas.NuevoFolio", "Pedidos", "Folio", [](TConfig& c) { return c.Ventas()->NuevoFolio(); }},
        {"Ventas.NuevoFolioEntrega", "Pedidos", "Folio Entregas",
         [](TConfig& c) { return c.Ventas()->NuevoFolioEntrega(); }},
        {"Compras.NuevoFolioReq", "Compras", "Folio Req", [](TConfig& c) { return c.Compras()->NuevoFolioReq(); }},
        {"Compras.NuevoFolioOC", "Compras", "Folio OC", [](TConfig& c) { return c.Compras()->NuevoFolioOC(); }},
        {"Viaticos.NuevoFolio", "Viaticos", "Folio", [](TConfig& c) { return c.Viaticos()->NuevoFolio(); }},
        {"Servicios.NuevoFolio", "Servicios", "Folio", [](TConfig& c) { return c.Servicios()->NuevoFolio(); }},
        {"Salidas.NuevoFolio", "Salidas Internas", "Folio", [](TConfig& c) { return c.Salidas()->NuevoFolio(); }},
        {"Clientes.NuevoCodigo", "Clientes", "Codigo",
         [](TConfig& c) { return c.Clientes()->NuevoCodigo(false).toLongLong(); }},
        {"Proveedores.NuevoCodigo", "Proveedores", "Codigo",
         [](TConfig& c) { return c.Proveedores()->NuevoCodigo(false).toLongLong(); }},
    };
    return list;
}

}  // namespace

// Each test starts from a fresh config table and INI path (init), with a TConfig reading that INI
// path and bound to the table dataset.
class TestConfig : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ConfigTable> FTabla;
    std::unique_ptr<TConfig> FConfig;

    // Inserts a row directly, bypassing TConfig, so a test controls exactly what is stored,
    // including null values and near-miss names.
    void Set(const QString& categoria, const QString& clave, const QVariant& valor)
    {
        FTabla->database.Exec(QStringLiteral("insert into config (Categoria, Clave, Valor) values (%1, %2, %3)")
                                  .arg(Sql(categoria), Sql(clave), Sql(valor)));
    }
    // Reads the raw stored value through the table's own connection, so what TConfig wrote is
    // checked independently of how TConfig reads.
    QVariant Stored(const QString& categoria, const QString& clave)
    {
        return FTabla->conn->ExecSQLScalar(
            QStringLiteral("select Valor from config where Categoria = %1 and Clave = %2")
                .arg(Sql(categoria), Sql(clave)));
    }
    // The total row count, used to prove that a setting wrote exactly one row and never a second.
    int Rows() { return FTabla->conn->ExecSQLScalar(QStringLiteral("select count(*) from config")).toInt(); }

private slots:
    void init()
    {
        FTabla = std::make_unique<testsupport::ConfigTable>();
        // Constructed from the INI path only; the dataset is attached separately, before any read.
        FConfig = std::make_unique<TConfig>(FTabla->IniPath());
        FConfig->SetDataset(&FTabla->table);
    }
    void cleanup()
    {
        // The configuration is dropped before the table its dataset points to, and the locale is
        // restored because ivaPercentage changes the decimal separator.
        FConfig.reset();
        FTabla.reset();
        rtl::ResetLocaleSettings();
    }

    // All section objects exist right after construction. The two warehouses differ only in their
    // category.
    void construction()
    {
        QVERIFY(!FConfig->UsarINI());
        QVERIFY(FConfig->DatosBase());
        QVERIFY(FConfig->Clientes() && FConfig->Proveedores() && FConfig->Compras() && FConfig->Ventas());
        QVERIFY(FConfig->Produccion() && FConfig->MP() && FConfig->Reportes() && FConfig->Cuentas());
        QVERIFY(FConfig->Viaticos() && FConfig->Servicios() && FConfig->Servicios()->Versiones());
        QVERIFY(FConfig->Bases() && FConfig->CxC() && FConfig->Salidas());
        QCOMPARE(FConfig->AlmacenMP()->Categoria(), QStringLiteral("Almacen MP"));
        QCOMPARE(FConfig->AlmacenPT()->Categoria(), QStringLiteral("Almacen PT"));
        // Nothing is read or written at construction.
        QVERIFY(!QFileInfo::exists(FTabla->IniPath()));
        // Construction neither creates the INI file nor inserts a row.
        QCOMPARE(Rows(), 0);
    }

    // The pass phrase is taken from QUELB_PASE when the TConfig is constructed. The variable is
    // removed before the second construction, which then yields an empty phrase.
    void passPhraseFromTheEnvironment()
    {
        qputenv("QUELB_PASE", "Abc123*xyz789");
        TConfig con(FTabla->IniPath());
        QCOMPARE(con.Pase(), QByteArray("Abc123*xyz789"));
        qunsetenv("QUELB_PASE");
        TConfig sin(FTabla->IniPath());
        QVERIFY(sin.Pase().isEmpty());
    }

    // The counter rule on the stored text, through the project folio.
    void folio_data()
    {
        // Each row traces the counter rule: the leading number of the stored text, plus one.
        // "12abc" reads 12 and gives 13. "abc", empty and null read as 0 and give 1. "$1F" and
        // "0x1f" both read hex 31 and give 32. "+5" gives 6, but "-5" gives 1. "9.99" stops at the
        // point, reads 9 and gives 10.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<qint64>("folio");
        QTest::addColumn<QString>("after");
        QTest::newRow("41") << QVariant("41") << qint64(42) << "42";
        QTest::newRow("empty") << QVariant("") << qint64(1) << "1";
        QTest::newRow("null") << Null << qint64(1) << "1";
        QTest::newRow("abc") << QVariant("abc") << qint64(1) << "1";
        QTest::newRow("12abc") << QVariant("12abc") << qint64(13) << "13";
        QTest::newRow("two blanks before 7") << QVariant("  7") << qint64(8) << "8";
        QTest::newRow("$1F") << QVariant("$1F") << qint64(32) << "32";
        QTest::newRow("0x1f") << QVariant("0x1f") << qint64(32) << "32";
        QTest::newRow("plus sign") << QVariant("+5") << qint64(6) << "6";
        QTest::newRow("minus sign") << QVariant("-5") << qint64(1) << "1";
        QTest::newRow("decimals stop the digits") << QVariant("9.99") << qint64(10) << "10";
        // 2147483647 plus one wraps the returned folio to the signed 32-bit minimum, while the
        // stored text moves on to 2147483648. The stored counter is wider than the value returned.
        QTest::newRow("largest 32-bit") << QVariant("2147483647") << qint64(std::numeric_limits<qint32>::min())
                                        << "2147483648";
        // 4294967296 is 2^32. The folio returned is its low 32 bits plus one, that is 1, while the
        // stored text carries the full value plus one.
        QTest::newRow("beyond 32 bits: low bits") << QVariant("4294967296") << qint64(1) << "4294967297";
    }
    // Besides the returned folio and the stored text, the test checks that the advance rewrote the
    // one existing row instead of adding one, and that UltimoFolio reads the new stored text as an
    // unsigned number.
    void folio()
    {
        QFETCH(QVariant, stored);
        QFETCH(qint64, folio);
        QFETCH(QString, after);
        Set(QStringLiteral("Produccion"), QStringLiteral("Folio"), stored);
        QCOMPARE(qint64(FConfig->Produccion()->NuevoFolio()), folio);
        QCOMPARE(Stored(QStringLiteral("Produccion"), QStringLiteral("Folio")).toString(), after);
        QCOMPARE(Rows(), 1);
        QCOMPARE(FConfig->Produccion()->UltimoFolio(), after.toULongLong());
    }

    void everyCounterAdvancesItsOwnRow_data()
    {
        QTest::addColumn<int>("index");
        // Each data row is named after the counter and carries its index into Counters().
        for (int i = 0; i < int(Counters().size()); ++i) QTest::newRow(Counters()[size_t(i)].name) << i;
    }
    // Seeds every distinct category/key once with 100, 200, 300 and so on, then advances one
    // counter twice. Only that counter's row may have moved, by exactly two. Example: if
    // Produccion/Folio was seeded with 100, its counter returns 101 and then 102, and every other
    // row keeps its seed.
    void everyCounterAdvancesItsOwnRow()
    {
        QFETCH(int, index);
        const Counter& c = Counters()[size_t(index)];
        // Every counter row exists, each with its own value, so that a wrong key shows.
        QHash<QString, qint64> before;
        qint64 n = 100;
        for (const Counter& other : Counters()) {
            const QString id = other.categoria + u'/' + other.clave;
            // Repeated category/key pairs are skipped so that each row is inserted once and its
            // stored value is unambiguous.
            if (before.contains(id)) continue;
            Set(other.categoria, other.clave, QString::number(n));
            before.insert(id, n);
            n += 100;
        }
        const QString mine = c.categoria + u'/' + c.clave;
        QCOMPARE(c.advance(*FConfig), before[mine] + 1);
        QCOMPARE(c.advance(*FConfig), before[mine] + 2);
        for (const Counter& other : Counters()) {
            const QString id = other.categoria + u'/' + other.clave;
            // A wrong category or key would move another counter's row, and this comparison would
            // catch it.
            QCOMPARE(Stored(other.categoria, other.clave).toLongLong(), id == mine ? before[id] + 2 : before[id]);
        }
    }

    void missingCounterRowRaisesAndWritesNothing_data() { everyCounterAdvancesItsOwnRow_data(); }
    // Three near-miss rows: the key with a trailing blank, the category with a trailing blank, and
    // the same key under another category. None may match. The counter must raise
    // EConfigNoExistente with its message, and afterwards there are still exactly three rows, all
    // still "41".
    void missingCounterRowRaisesAndWritesNothing()
    {
        QFETCH(int, index);
        const Counter& c = Counters()[size_t(index)];
        // Near names are other settings: no trimming, no partial match.
        Set(c.categoria, c.clave + u' ', QStringLiteral("41"));
        Set(c.categoria + u' ', c.clave, QStringLiteral("41"));
        Set(QStringLiteral("Otra"), c.clave, QStringLiteral("41"));
        try {
            c.advance(*FConfig);
            QFAIL("no exception");
        } catch (const EConfigNoExistente& e) {
            QCOMPARE(e.Message(), QStringLiteral("Valor de configuracion no encontrado"));
        }
        QCOMPARE(Rows(), 3);
        QCOMPARE(FTabla->conn->ExecSQLScalar(QStringLiteral("select count(*) from config where Valor <> '41'")).toInt(),
                 0);
    }

    // With ceros, the code is text padded to five digits: 41 gives "00042", 99998 gives "99999"
    // unpadded, and 123456 gives "123457" whole. Without ceros, the code is an unsigned 64-bit
    // number, and empty stored text gives 1.
    void nuevoCodigo_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("ceros");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("41, zeros") << "41" << true << QVariant(QStringLiteral("00042"));
        QTest::newRow("123456, zeros: longer stays whole") << "123456" << true << QVariant(QStringLiteral("123457"));
        QTest::newRow("99998, zeros: exactly five") << "99998" << true << QVariant(QStringLiteral("99999"));
        QTest::newRow("41, number") << "41" << false << QVariant::fromValue(quint64(42));
        QTest::newRow("empty, number") << "" << false << QVariant::fromValue(quint64(1));
    }
    // Clients and suppliers start from the same text, so each must advance its own row to the same
    // result.
    void nuevoCodigo()
    {
        QFETCH(QString, stored);
        QFETCH(bool, ceros);
        QFETCH(QVariant, result);
        Set(QStringLiteral("Clientes"), QStringLiteral("Codigo"), stored);
        Set(QStringLiteral("Proveedores"), QStringLiteral("Codigo"), stored);
        const QVariant cliente = FConfig->Clientes()->NuevoCodigo(ceros);
        const QVariant proveedor = FConfig->Proveedores()->NuevoCodigo(ceros);
        // The meta types are compared first, so the text "00042" and the number 42 cannot pass as
        // equal through conversion.
        QCOMPARE(cliente.metaType(), result.metaType());
        QCOMPARE(cliente, result);
        QCOMPARE(proveedor, result);
        // The stored form is the bare number: "00042" is stored as "42", and UltimoCodigo reads it
        // back as 42.
        const QString number = QString::number(result.toString().toULongLong());
        QCOMPARE(Stored(QStringLiteral("Clientes"), QStringLiteral("Codigo")).toString(), number);
        QCOMPARE(FConfig->Clientes()->UltimoCodigo(), number.toULongLong());
        QCOMPARE(FConfig->Proveedores()->UltimoCodigo(), number.toULongLong());
    }

    // A folio taken inside the caller's transaction is committed or rolled back with it.
    void counterJoinsTheCallersTransaction()
    {
        Set(QStringLiteral("Produccion"), QStringLiteral("Folio"), QStringLiteral("41"));
        FTabla->conn->StartTransaction();
        QCOMPARE(FConfig->Produccion()->NuevoFolio(), 42);
        QCOMPARE(FConfig->Produccion()->NuevoFolio(), 43);
        QVERIFY(FTabla->conn->InTransaction());
        FTabla->conn->Rollback();
        QCOMPARE(Stored(QStringLiteral("Produccion"), QStringLiteral("Folio")).toString(), QStringLiteral("41"));

        FTabla->conn->StartTransaction();
        QCOMPARE(FConfig->Produccion()->NuevoFolio(), 42);
        QVERIFY(FTabla->conn->InTransaction());
        FTabla->conn->Commit();
        // A fresh connection proves that the commit reached the file and not only this
        // connection's view.
        auto other = FTabla->database.Connect();
        QCOMPARE(other->ExecSQLScalar(QStringLiteral("select Valor from config where Clave = 'Folio'")).toString(),
                 QStringLiteral("42"));
    }

    // Two connections on one file advance the same counter at once: every folio is handed out once.
    // Two writers on one file, each with its own connection and transactions, on both drivers: each waits
    // for the other instead of failing with "database is locked".
    void concurrentCountersHandOutEachValueOnce_data() { testsupport::AddDrivers(); }
    // Two threads, each with its own connection, table and TConfig on the same INI path, take 200
    // folios each from a start of 1000, one folio per transaction. The test passes only if neither
    // thread raised, each thread's folios rose strictly, all 400 values were distinct and covered
    // exactly 1001 to 1400, and 1400 is stored.
    void concurrentCountersHandOutEachValueOnce()
    {
        FETCH_ODBC(odbc);
        Set(QStringLiteral("Produccion"), QStringLiteral("Folio"), QStringLiteral("1000"));
        const int perThread = 200;
        const QString ini = FTabla->IniPath();
        // Each slot is written only by its own thread and read after both joins, so the two
        // threads share nothing unguarded.
        std::vector<qint32> got[2];
        QString failure[2];
        auto work = [&](int t) {
            try {
                auto con = FTabla->database.Connect(odbc);
                db::Table tabla(con.get());
                tabla.SetTableName(QStringLiteral("config"));
                TConfig config(ini);
                config.SetDataset(&tabla);
                // as a new project takes its folio: inside the transaction that stores the header
                for (int i = 0; i < perThread; ++i) {
                    con->StartTransaction();
                    got[t].push_back(config.Produccion()->NuevoFolio());
                    con->Commit();
                    // a user's pause between two projects: the other writer gets its turn
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            } catch (const rtl::Exception& e) {
                failure[t] = e.ClassName() + QStringLiteral(": ") + e.Message();
            }
        };
        std::thread a(work, 0), b(work, 1);
        a.join();
        b.join();
        QVERIFY2(failure[0].isEmpty(), qPrintable(failure[0]));
        QVERIFY2(failure[1].isEmpty(), qPrintable(failure[1]));
        QSet<qint32> all;
        for (const auto& list : got) {
            QCOMPARE(int(list.size()), perThread);
            for (size_t i = 1; i < list.size(); ++i) QVERIFY(list[i] > list[i - 1]);  // each caller's rise
            for (qint32 v : list) all.insert(v);
        }
        // 400 distinct values within a range of 400 means no folio was handed out twice and none
        // was skipped.
        QCOMPARE(int(all.size()), 2 * perThread);
        for (qint32 v = 1001; v <= 1000 + 2 * perThread; ++v) QVERIFY2(all.contains(v), qPrintable(QString::number(v)));
        QCOMPARE(Stored(QStringLiteral("Produccion"), QStringLiteral("Folio")).toString(),
                 QString::number(1000 + 2 * perThread));
    }

    // The counter's own update through the ODBC driver, the path SQL Server takes.
    void counterThroughOdbc()
    {
        // Skipped when no ODBC driver is available.
        SKIP_WITHOUT_ODBC(true);
        Set(QStringLiteral("Produccion"), QStringLiteral("Folio"), QStringLiteral("41"));
        auto con = FTabla->database.Connect(true);
        db::Table tabla(con.get());
        tabla.SetTableName(QStringLiteral("config"));
        TConfig config(FTabla->IniPath());
        config.SetDataset(&tabla);
        QCOMPARE(config.Produccion()->NuevoFolio(), 42);
        QCOMPARE(config.Produccion()->NuevoFolio(), 43);
        QCOMPARE(Stored(QStringLiteral("Produccion"), QStringLiteral("Folio")).toString(), QStringLiteral("43"));
        // The Viaticos counter row was never inserted, so it still raises EConfigNoExistente
        // through this driver.
        QVERIFY_THROWS_EXCEPTION(EConfigNoExistente, config.Viaticos()->NuevoFolio());
    }

    // With UsarINI the counter lives in the INI file; a missing key reads as empty there.
    void counterInIniMode()
    {
        FConfig->SetUsarINI(true);
        QCOMPARE(FConfig->Produccion()->NuevoFolio(), 1);
        FConfig->INIConfig()->WriteString(QStringLiteral("Produccion"), QStringLiteral("Folio"), QStringLiteral("41"));
        QCOMPARE(FConfig->Produccion()->NuevoFolio(), 42);
        QCOMPARE(FConfig->INIConfig()->ReadString(QStringLiteral("Produccion"), QStringLiteral("Folio"), QString()),
                 QStringLiteral("42"));
        QCOMPARE(Rows(), 0);
    }

    // Text settings: "null refused" ones raise the variant error for a null value, the others read empty.
    void textReads_data()
    {
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("getter");
        QTest::addColumn<bool>("nullRefused");
        QTest::newRow("Produccion.RutaDocumentos") << "Produccion"
                                                   << "Ruta de Documentos" << 0 << true;
        QTest::newRow("Produccion.RutaPlantillasDocumentos") << "Plantillas"
                                                             << "Ruta de Plantillas Documentos" << 1 << true;
        QTest::newRow("Clientes.RutaDocumentos") << "Clientes"
                                                 << "Ruta de Documentos" << 2 << true;
        QTest::newRow("MP.RutaDocumentos") << "Materia Prima"
                                           << "Ruta de Documentos" << 3 << true;
        QTest::newRow("Reportes.RutaReportes") << "Reportes"
                                               << "Ruta de Reportes" << 4 << true;
        QTest::newRow("RutaServer") << "General"
                                    << "Ruta Server" << 5 << false;
        QTest::newRow("Servicios.RutaImagenes") << "Servicios"
                                                << "Ruta Imagenes" << 6 << false;
        QTest::newRow("CxC.RutaFacturas") << "CxC"
                                          << "Ruta Facturas" << 7 << false;
    }
    // Three stages on one setting. A missing row raises EConfigNoExistente. A null row either
    // raises EVariantError or reads empty, depending on the setting. A write then updates that
    // same row, so Rows stays 1, and reads back unchanged.
    void textReads()
    {
        QFETCH(QString, categoria);
        QFETCH(QString, clave);
        QFETCH(int, getter);
        QFETCH(bool, nullRefused);
        TConfig& c = *FConfig;
        const std::function<QString()> read[] = {
            [&] { return c.Produccion()->RutaDocumentos(); },
            [&] { return c.Produccion()->RutaPlantillasDocumentos(); },
            [&] { return c.Clientes()->RutaDocumentos(); },
            [&] { return c.MP()->RutaDocumentos(); },
            [&] { return c.Reportes()->RutaReportes(); },
            [&] { return c.RutaServer(); },
            [&] { return c.Servicios()->RutaImagenes(); },
            [&] { return c.CxC()->RutaFacturas(); },
        };
        const std::function<void(const QString&)> write[] = {
            [&](const QString& v) { c.Produccion()->SetRutaDocumentos(v); },
            [&](const QString& v) { c.Produccion()->SetRutaPlantillasDocumentos(v); },
            [&](const QString& v) { c.Clientes()->SetRutaDocumentos(v); },
            [&](const QString& v) { c.MP()->SetRutaDocumentos(v); },
            [&](const QString& v) { c.Reportes()->SetRutaReportes(v); },
            [&](const QString& v) { c.SetRutaServer(v); },
            [&](const QString& v) { c.Servicios()->SetRutaImagenes(v); },
            [&](const QString& v) { c.CxC()->SetRutaFacturas(v); },
        };
        QVERIFY_THROWS_EXCEPTION(EConfigNoExistente, read[getter]());
        Set(categoria, clave, Null);
        if (nullRefused)
            QVERIFY_THROWS_EXCEPTION(rtl::EVariantError, read[getter]());
        else
            QCOMPARE(read[getter](), QString());
        // Backslashes, a space and an accented letter check that the text is stored and read
        // without any change.
        const QString folder = QStringLiteral("\\\\SERVIDOR\\Documentos Producción\\");
        write[getter](folder);
        QCOMPARE(read[getter](), folder);
        QCOMPARE(Stored(categoria, clave).toString(), folder);
        QCOMPARE(Rows(), 1);
    }

    // Integer settings are read strictly on trimmed text. Surrounding blanks and "$10" (16) are
    // accepted, but null, empty text, trailing letters and values beyond 32 bits raise
    // EVariantError. This differs from the counters, which take the leading digits.
    void integerReads_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("raises");
        QTest::addColumn<qint64>("value");
        QTest::newRow("7") << QVariant("7") << false << qint64(7);
        QTest::newRow("blanks around") << QVariant(" 7 ") << false << qint64(7);
        QTest::newRow("negative") << QVariant("-3") << false << qint64(-3);
        QTest::newRow("hexadecimal") << QVariant("$10") << false << qint64(16);
        QTest::newRow("null") << Null << true << qint64(0);
        QTest::newRow("empty") << QVariant("") << true << qint64(0);
        QTest::newRow("abc") << QVariant("abc") << true << qint64(0);
        QTest::newRow("12abc") << QVariant("12abc") << true << qint64(0);
        QTest::newRow("beyond 32 bits") << QVariant("4294967296") << true << qint64(0);
    }
    // The same stored text goes to all ten settings, and each read must behave identically.
    void integerReads()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, raises);
        QFETCH(qint64, value);
        Set(QStringLiteral("Clientes"), QStringLiteral("Status Default"), stored);
        Set(QStringLiteral("Clientes"), QStringLiteral("Tipo Cliente id"), stored);
        Set(QStringLiteral("Proveedores"), QStringLiteral("Status Default"), stored);
        Set(QStringLiteral("Compras"), QStringLiteral("Identificador Requisicion"), stored);
        Set(QStringLiteral("Compras"), QStringLiteral("Identificador Requisicion Autorizada"), stored);
        Set(QStringLiteral("Compras"), QStringLiteral("Identificador Orden Compra"), stored);
        Set(QStringLiteral("Compras"), QStringLiteral("Identificador Orden Cerrada"), stored);
        Set(QStringLiteral("Compras"), QStringLiteral("Identificador Cancelada"), stored);
        Set(QStringLiteral("Servicios"), QStringLiteral("Version Movil 32"), stored);
        Set(QStringLiteral("Servicios"), QStringLiteral("Version Movil 64"), stored);
        TConfig& c = *FConfig;
        const std::function<int()> reads[] = {
            [&] { return c.Clientes()->StatusDefault(); },
            [&] { return c.Clientes()->TipoId(); },
            [&] { return c.Proveedores()->StatusDefault(); },
            [&] { return c.Compras()->IdentificadorRequisicion(); },
            [&] { return c.Compras()->IdentificadorRequisicionAutorizada(); },
            [&] { return c.Compras()->IdentificadorOrdenCompra(); },
            [&] { return c.Compras()->IdentificadorOrdenCerrada(); },
            [&] { return c.Compras()->IdentificadorCancelada(); },
            [&] { return c.Servicios()->Versiones()->Movil32(); },
            [&] { return c.Servicios()->Versiones()->Movil64(); },
        };
        for (const auto& read : reads) {
            if (raises)
                QVERIFY_THROWS_EXCEPTION(rtl::EVariantError, read());
            else
                QCOMPARE(qint64(read()), value);
        }
    }

    // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold exactly, so this row
    // checks that the 64-bit ids are read exactly.
    void wideNumberReads_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("raises");
        QTest::addColumn<QString>("value");
        QTest::newRow("12") << QVariant("12") << false << "12";
        QTest::newRow("beyond 32 bits") << QVariant("9007199254740993") << false << "9007199254740993";
        QTest::newRow("null") << Null << true << "";
        QTest::newRow("abc") << QVariant("abc") << true << "";
        QTest::newRow("7x") << QVariant("7x") << true << "";
    }
    void wideNumberReads()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, raises);
        QFETCH(QString, value);
        Set(QStringLiteral("Almacen PT"), QStringLiteral("Movimiento Almacen Salidas"), stored);
        Set(QStringLiteral("Cuentas bancarias"), QStringLiteral("Movimiento Cargo"), stored);
        Set(QStringLiteral("Compras"), QStringLiteral("Unidad de medida default"), stored);
        Set(QStringLiteral("Produccion"), QStringLiteral("Ganancia Partida Default"), stored);
        // Each of the four reads must raise on its own; the return skips the value comparisons.
        if (raises) {
            QVERIFY_THROWS_EXCEPTION(rtl::EVariantError, FConfig->AlmacenPT()->IDMovimientoSalidas());
            QVERIFY_THROWS_EXCEPTION(rtl::EVariantError, FConfig->Cuentas()->IDMovimientoCargo());
            QVERIFY_THROWS_EXCEPTION(rtl::EVariantError, FConfig->Compras()->IDUnidadMedidaDefault());
            QVERIFY_THROWS_EXCEPTION(rtl::EVariantError, FConfig->Produccion()->PorecentajeGanancia());
            return;
        }
        QCOMPARE(FConfig->AlmacenPT()->IDMovimientoSalidas(), value.toLongLong());
        QCOMPARE(FConfig->Cuentas()->IDMovimientoCargo(), value.toLongLong());
        QCOMPARE(FConfig->Compras()->IDUnidadMedidaDefault(), value.toULongLong());
        // The percentage is compared with the double parsed from the same text, so both sides
        // round the same way.
        QCOMPARE(FConfig->Produccion()->PorecentajeGanancia(), value.toDouble());
    }

    // The full unsigned range reads and writes back, up to the 64-bit maximum. "-1" raises instead
    // of wrapping to the maximum. The update has no where clause because the table holds only this
    // row.
    void unsignedReadTakesTheWholeRange()
    {
        Set(QStringLiteral("Compras"), QStringLiteral("Unidad de medida default"),
            QStringLiteral("18446744073709551615"));
        QCOMPARE(FConfig->Compras()->IDUnidadMedidaDefault(), std::numeric_limits<quint64>::max());
        FConfig->Compras()->SetIDUnidadMedidaDefault(std::numeric_limits<quint64>::max() - 1);
        QCOMPARE(FConfig->Compras()->IDUnidadMedidaDefault(), std::numeric_limits<quint64>::max() - 1);
        FTabla->database.Exec(QStringLiteral("update config set Valor = '-1'"));
        QVERIFY_THROWS_EXCEPTION(rtl::EVariantError, FConfig->Compras()->IDUnidadMedidaDefault());
    }

    // Boolean conversion of the warehouse and account flags.
    void booleanReads_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("result");  // 1 true, 0 false, -1 raises
        QTest::newRow("-1") << QVariant("-1") << 1;
        QTest::newRow("1") << QVariant("1") << 1;
        QTest::newRow("other number") << QVariant("7") << 1;
        QTest::newRow("True") << QVariant("True") << 1;
        QTest::newRow("tRUE") << QVariant("tRUE") << 1;
        QTest::newRow("0") << QVariant("0") << 0;
        QTest::newRow("False") << QVariant("False") << 0;
        QTest::newRow("FALSE") << QVariant("FALSE") << 0;
        QTest::newRow("si") << QVariant("si") << -1;
        QTest::newRow("empty") << QVariant("") << -1;
        QTest::newRow("null") << Null << -1;
    }
    void booleanReads()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, result);
        Set(QStringLiteral("Almacen MP"), QStringLiteral("Permitir Salidas Negativo"), stored);
        Set(QStringLiteral("Cuentas bancarias"), QStringLiteral("Permitir Saldo Negativo"), stored);
        if (result < 0) {
            QVERIFY_THROWS_EXCEPTION(rtl::EVariantError, FConfig->AlmacenMP()->PermitirSalidasNegativo());
            QVERIFY_THROWS_EXCEPTION(rtl::EVariantError, FConfig->Cuentas()->PermitirSaldoNegativo());
        } else {
            QCOMPARE(FConfig->AlmacenMP()->PermitirSalidasNegativo(), result == 1);
            QCOMPARE(FConfig->Cuentas()->PermitirSaldoNegativo(), result == 1);
        }
        // The other warehouse has its own category.
        QVERIFY_THROWS_EXCEPTION(EConfigNoExistente, FConfig->AlmacenPT()->PermitirSalidasNegativo());
    }

    // The flags with a reading rule of their own.
    void ownRuleFlags_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("autorizar");  // exactly "1"
        QTest::addColumn<bool>("modificar");  // "1" or "si", any case
        QTest::addColumn<bool>("elementos");  // "true", any case
        QTest::newRow("1") << QVariant("1") << true << true << false;
        QTest::newRow("-1") << QVariant("-1") << false << false << false;
        QTest::newRow("si") << QVariant("si") << false << true << false;
        QTest::newRow("SI") << QVariant("SI") << false << true << false;
        QTest::newRow("true") << QVariant("TRUE") << false << false << true;
        QTest::newRow("null") << Null << false << false << false;
        QTest::newRow("abc") << QVariant("abc") << false << false << false;
    }
    void ownRuleFlags()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, autorizar);
        QFETCH(bool, modificar);
        QFETCH(bool, elementos);
        Set(QStringLiteral("Compras"), QStringLiteral("Autorizar Req a OC"), stored);
        Set(QStringLiteral("Compras"), QStringLiteral("Modificar Requisiciones Existentes"), stored);
        Set(QStringLiteral("Compras"), QStringLiteral("Modificar O. C. Existentes"), stored);
        Set(QStringLiteral("Pedidos"), QStringLiteral("Elemento Default"), stored);
        QCOMPARE(FConfig->Compras()->AutorizarRequisicionOC(), autorizar);
        QCOMPARE(FConfig->Compras()->ModificarReqsExistentes(), modificar);
        QCOMPARE(FConfig->Compras()->ModificarOCsExistentes(), modificar);
        QCOMPARE(FConfig->Ventas()->ElementosDefault(), elementos);
    }

    // Each Boolean setting reads back what its property wrote.
    void booleanRoundTrip_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("trueText");
        QTest::addColumn<QString>("falseText");
        QTest::newRow("AutorizarRequisicionOC") << 0 << "Compras"
                                                << "Autorizar Req a OC"
                                                << "1"
                                                << "0";
        QTest::newRow("ModificarReqsExistentes") << 1 << "Compras"
                                                 << "Modificar Requisiciones Existentes"
                                                 << "1"
                                                 << "0";
        QTest::newRow("ModificarOCsExistentes") << 2 << "Compras"
                                                << "Modificar O. C. Existentes"
                                                << "1"
                                                << "0";
        QTest::newRow("ElementosDefault") << 3 << "Pedidos"
                                          << "Elemento Default"
                                          << "True"
                                          << "False";
        QTest::newRow("AlmacenMP.PermitirSalidasNegativo") << 4 << "Almacen MP"
                                                           << "Permitir Salidas Negativo"
                                                           << "-1"
                                                           << "0";
        QTest::newRow("AlmacenPT.PermitirSalidasNegativo") << 5 << "Almacen PT"
                                                           << "Permitir Salidas Negativo"
                                                           << "-1"
                                                           << "0";
        QTest::newRow("PermitirSaldoNegativo") << 6 << "Cuentas bancarias"
                                               << "Permitir Saldo Negativo"
                                               << "-1"
                                               << "0";
    }
    // The false write updates the row the true write created, so one row remains. Both values read
    // back through the same setting.
    void booleanRoundTrip()
    {
        QFETCH(int, index);
        QFETCH(QString, categoria);
        QFETCH(QString, clave);
        QFETCH(QString, trueText);
        QFETCH(QString, falseText);
        TConfig& c = *FConfig;
        const std::function<bool()> read[] = {
            [&] { return c.Compras()->AutorizarRequisicionOC(); },
            [&] { return c.Compras()->ModificarReqsExistentes(); },
            [&] { return c.Compras()->ModificarOCsExistentes(); },
            [&] { return c.Ventas()->ElementosDefault(); },
            [&] { return c.AlmacenMP()->PermitirSalidasNegativo(); },
            [&] { return c.AlmacenPT()->PermitirSalidasNegativo(); },
            [&] { return c.Cuentas()->PermitirSaldoNegativo(); },
        };
        const std::function<void(bool)> write[] = {
            [&](bool v) { c.Compras()->SetAutorizarRequisicionOC(v); },
            [&](bool v) { c.Compras()->SetModificarReqsExistentes(v); },
            [&](bool v) { c.Compras()->SetModificarOCsExistentes(v); },
            [&](bool v) { c.Ventas()->SetElementosDefault(v); },
            [&](bool v) { c.AlmacenMP()->SetPermitirSalidasNegativo(v); },
            [&](bool v) { c.AlmacenPT()->SetPermitirSalidasNegativo(v); },
            [&](bool v) { c.Cuentas()->SetPermitirSaldoNegativo(v); },
        };
        write[index](true);
        QCOMPARE(Stored(categoria, clave).toString(), trueText);
        QVERIFY(read[index]());
        write[index](false);
        QCOMPARE(Stored(categoria, clave).toString(), falseText);
        QVERIFY(!read[index]());
        QCOMPARE(Rows(), 1);
    }

    // 12.34567 is stored rounded to four decimals as "12.3457" and reads back as that value. The
    // second write updates the same row.
    void profitPercentageKeepsFourDecimals()
    {
        FConfig->Produccion()->SetPorecentajeGanancia(12.34567);
        QCOMPARE(Stored(QStringLiteral("Produccion"), QStringLiteral("Ganancia Partida Default")).toString(),
                 QStringLiteral("12.3457"));
        QCOMPARE(FConfig->Produccion()->PorecentajeGanancia(), 12.3457);
        FConfig->Produccion()->SetPorecentajeGanancia(30);
        QCOMPARE(FConfig->Produccion()->PorecentajeGanancia(), 30.0);
        QCOMPARE(Rows(), 1);
    }

    // The stored text is parsed with the locale's decimal separator. Unparsable text, empty text
    // and null give 16. "15.5" under a comma separator does not parse and also gives 16.
    void ivaPercentage_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QString>("value");
        QTest::newRow("15.5") << QVariant("15.5") << QChar(u'.') << "15.5";
        QTest::newRow("8") << QVariant("8") << QChar(u'.') << "8";
        QTest::newRow("abc") << QVariant("abc") << QChar(u'.') << "16";
        QTest::newRow("empty") << QVariant("") << QChar(u'.') << "16";
        QTest::newRow("null") << Null << QChar(u'.') << "16";
        QTest::newRow("comma locale") << QVariant("15,5") << QChar(u',') << "15.5";
        QTest::newRow("point under comma locale") << QVariant("15.5") << QChar(u',') << "16";
    }
    void ivaPercentage()
    {
        QFETCH(QVariant, stored);
        QFETCH(QChar, separator);
        QFETCH(QString, value);
        // Before the row exists, the read raises; 16 applies only to a row that is present.
        QVERIFY_THROWS_EXCEPTION(EConfigNoExistente, FConfig->PorcentajeIVA());
        Set(QStringLiteral("General"), QStringLiteral("Porcentaje IVA"), stored);
        // Changes the locale for this row only; cleanup restores it.
        rtl::LocaleSettings().DecimalSeparator = separator;
        QCOMPARE(FConfig->PorcentajeIVA(), rtl::Currency::FromString(value));
    }

    void ivaPercentageWrite()
    {
        FConfig->SetPorcentajeIVA(rtl::Currency::FromString(QStringLiteral("15.5")));
        QCOMPARE(FConfig->PorcentajeIVA(), rtl::Currency::FromString(QStringLiteral("15.5")));
        FConfig->SetPorcentajeIVA(rtl::Currency(8));
        QCOMPARE(FConfig->PorcentajeIVA(), rtl::Currency(8));
        QCOMPARE(Rows(), 1);
    }

    // Movement ids are written as whole amounts of money and read back as the ids.
    void idsWrittenAsMoney()
    {
        TConfig& c = *FConfig;
        c.AlmacenMP()->SetIDMovimientoEntradas(123456789);
        c.AlmacenPT()->SetIDMovimientoEntradas(5);
        c.AlmacenMP()->SetIDMovimientoSalidas(-2);
        c.Cuentas()->SetIDMovimientoAbono(11);
        c.Cuentas()->SetIDMovimientoCargo(12);
        c.Cuentas()->SetIDPagoCuentaCobrar(13);
        c.Cuentas()->SetIDPagoCuentaPagar(14);
        c.Cuentas()->SetIDDepositoViaticos(15);
        QCOMPARE(Stored(QStringLiteral("Almacen MP"), QStringLiteral("Movimiento Almacen Entradas")).toString(),
                 QStringLiteral("123456789"));
        QCOMPARE(c.AlmacenMP()->IDMovimientoEntradas(), qint64(123456789));
        QCOMPARE(c.AlmacenPT()->IDMovimientoEntradas(), qint64(5));
        QCOMPARE(c.AlmacenMP()->IDMovimientoSalidas(), qint64(-2));
        QCOMPARE(c.Cuentas()->IDMovimientoAbono(), qint64(11));
        QCOMPARE(c.Cuentas()->IDMovimientoCargo(), qint64(12));
        QCOMPARE(c.Cuentas()->IDPagoCuentaCobrar(), qint64(13));
        QCOMPARE(c.Cuentas()->IDPagoCuentaPagar(), qint64(14));
        QCOMPARE(c.Cuentas()->IDDepositoViaticos(), qint64(15));
        QCOMPARE(Rows(), 8);
        QVERIFY_THROWS_EXCEPTION(rtl::EConvertError,
                                 c.Cuentas()->SetIDMovimientoAbono(std::numeric_limits<qint64>::max()));
        QCOMPARE(c.Cuentas()->IDMovimientoAbono(), qint64(11));
    }

    // The second SetUltimoFolio updates the row in place, and the next folio follows the written
    // value: 50 gives 51. The delivery folio round-trips the unsigned 64-bit maximum.
    void countersAndVersionsWritten()
    {
        TConfig& c = *FConfig;
        c.Produccion()->SetUltimoFolio(41);
        c.Produccion()->SetUltimoFolio(50);
        QCOMPARE(Rows(), 1);
        QCOMPARE(Stored(QStringLiteral("Produccion"), QStringLiteral("Folio")).toString(), QStringLiteral("50"));
        QCOMPARE(c.Produccion()->NuevoFolio(), 51);
        c.Servicios()->Versiones()->SetMovil32(7);
        c.Servicios()->Versiones()->SetMovil64(8);
        QCOMPARE(c.Servicios()->Versiones()->Movil32(), 7);
        QCOMPARE(c.Servicios()->Versiones()->Movil64(), 8);
        c.Ventas()->SetUltimoFolioEntrega(std::numeric_limits<quint64>::max());
        QCOMPARE(c.Ventas()->UltimoFolioEntrega(), std::numeric_limits<quint64>::max());
    }

    // The last user is read from and written to the INI file under Login/Usuario, never the table.
    // Before any write it reads empty.
    void lastUserInTheIniFile()
    {
        QCOMPARE(FConfig->UltimoUsuario(), QString());
        FConfig->SetUltimoUsuario(QStringLiteral("mrangel"));
        QCOMPARE(FConfig->UltimoUsuario(), QStringLiteral("mrangel"));
        rtl::IniFile ini(FTabla->IniPath());
        QCOMPARE(ini.ReadString(QStringLiteral("Login"), QStringLiteral("Usuario"), QString()),
                 QStringLiteral("mrangel"));
        QCOMPARE(Rows(), 0);
    }

    // HOME and XDG_CONFIG_HOME point at a temporary folder. RutaPersonal must return HOME plus
    // "/Documents/Quelb XEL/" with the trailing slash, create that folder, and return the same
    // path on a second call. The environment is restored before the final comparisons, because a
    // failing comparison returns from the test.
    void personalFolderIsCreated()
    {
        const QByteArray home = qgetenv("HOME");
        const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
        TestFolder fakeHome;
        qputenv("HOME", QFile::encodeName(fakeHome.Path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(fakeHome.File(QStringLiteral(".config"))));
        const QString expected = fakeHome.Path() + QStringLiteral("/Documents/Quelb XEL/");
        QVERIFY(!QFileInfo::exists(expected));
        const QString ruta = FConfig->RutaPersonal();
        const bool created = QFileInfo(expected).isDir();
        QCOMPARE(FConfig->RutaPersonal(), ruta);
        qputenv("HOME", home);
        if (xdg.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", xdg);
        QCOMPARE(ruta, expected);
        QVERIFY(created);
    }
};

QTEST_MAIN(TestConfig)
#include "tst_config.moc"
