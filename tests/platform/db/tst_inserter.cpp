// The prepared insert of many rows (db::Inserter) against a dataset's post of the same columns, on QSQLITE
// and through the SQLite3 ODBC driver.
#include "platform/db/Dataset.h"
#include "platform/db/Inserter.h"
#include "platform/db/Query.h"
#include "platform/rtl/Currency.h"
#include "support/Drivers.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <memory>

using namespace db;
using testsupport::TestDatabase;
using testsupport::TestFolder;

namespace {

// Produccion gets ids 1 and 2 only, so an id_produccion of 99 breaks the foreign key once it is
// enforced; the default of 1 on Cantidad lets a test tell a stored NULL from the column's default.
const char* const kSchema = R"(
create table Produccion (id_produccion integer primary key autoincrement, Folio bigint);
create table Produccion_Partidas (
  id_produccionPartida integer primary key autoincrement,
  id_produccion bigint references Produccion(id_produccion), Cantidad int default 1, Importe money,
  Observaciones ntext, UID uniqueidentifier);
create table Notas (Clave varchar(10), Texto ntext);
insert into Produccion (Folio) values (1), (2);
)";

// The order counts: Insercion lists the fields in this order, so Bind index i always means
// kColumnas[i].
const char* const kColumnas[] = {"id_produccion", "Cantidad", "Importe", "Observaciones", "UID"};

struct Fixture {
    TestFolder Folder;
    std::unique_ptr<TestDatabase> Db;
    std::unique_ptr<Connection> Conn;
    Query Partidas;

    explicit Fixture(bool odbc)
    {
        Db = std::make_unique<TestDatabase>(Folder, QString::fromUtf8(kSchema));
        Conn = Db->Connect(odbc);
        Conn->ExecSQL(QStringLiteral("pragma foreign_keys = on"));
        Partidas.SetConnection(Conn.get());
        Partidas.SetSQL(QStringLiteral("select * from Produccion_Partidas"));
        // The dataset must be open before FieldByName can hand out the fields that Insercion
        // passes to the Inserter.
        Partidas.Open();
    }
    std::unique_ptr<Inserter> Insercion()
    {
        // Pointers into Partidas: the Inserter is built over the dataset's own fields, so Partidas
        // must stay open while it is used.
        std::vector<const Field*> campos;
        for (const char* c : kColumnas) campos.push_back(&Partidas.FieldByName(QString::fromLatin1(c)));
        return std::make_unique<Inserter>(Partidas, std::move(campos));
    }
    // Every column but the key as stored, storage class shown.
    QString Fila(qint64 id)
    {
        // quote() shows the storage class as well as the value (3 against '3', NULL against 1), so
        // comparing two rows' texts compares how each value was stored, not only what it reads as.
        return Conn
            ->ExecSQLScalar(QStringLiteral("select quote(id_produccion) || ' ' || quote(Cantidad) || ' ' || "
                                           "quote(Importe) || ' ' || quote(Observaciones) || ' ' || quote(UID) from "
                                           "Produccion_Partidas where id_produccionPartida = %1")
                                .arg(id))
            .toString();
    }
};

}  // namespace

class TestInserter : public QObject {
    Q_OBJECT

private slots:
    // Row after row through one statement, each stored as the dataset's post of the same values stores it
    // (money exact, a null as NULL rather than the column's default), its identity given back.
    void storesWhatAPostOfTheSameColumnsStores_data() { testsupport::AddDrivers(); }
    void storesWhatAPostOfTheSameColumnsStores()
    {
        FETCH_ODBC(odbc);
        Fixture fx(odbc);
        // One UID for every row, so the rows differ only in the values listed below.
        const QString uid = QStringLiteral("{0A1B2C3D-0000-4000-8000-00000000000A}");
        struct Valores {
            QVariant Produccion, Cantidad, Importe, Observaciones;
        };
        // Row two has a null Cantidad and Observaciones, which must be NULL and not the default 1;
        // row three has a money value with four decimals and an empty text.
        const Valores filas[] = {
            {qint64(1), 3, QVariant::fromValue(rtl::Currency::FromDouble(1320.5)), QStringLiteral("Línea ñ")},
            {qint64(2), QVariant(), QVariant::fromValue(rtl::Currency::FromDouble(7)), QVariant()},
            {qint64(1), -4, QVariant::fromValue(rtl::Currency::FromString(QStringLiteral("12345678901.2345"))),
             QString()},
        };
        // One Inserter for all three rows, so its single statement is executed again with new
        // bindings each time.
        auto insercion = fx.Insercion();
        for (const Valores& v : filas) {
            fx.Partidas.Append();
            const QVariant valores[] = {v.Produccion, v.Cantidad, v.Importe, v.Observaciones, uid};
            for (int i = 0; i < 5; ++i) fx.Partidas.FieldByName(QString::fromLatin1(kColumnas[i])).SetValue(valores[i]);
            fx.Partidas.Post();
            const qint64 porDataset = fx.Partidas.FieldByName(QStringLiteral("id_produccionPartida")).AsLargeInt();
            // The values bound are those read back from the posted fields, so the insert and the
            // post store the same values.
            for (int i = 0; i < 5; ++i)
                insercion->Bind(i, fx.Partidas.FieldByName(QString::fromLatin1(kColumnas[i])).Value());
            const qint64 id = insercion->Exec();
            // Each insert follows the post of the same row in the autoincrement table: the post
            // gets 1 and the insert 2, then 3 and 4, then 5 and 6.
            QCOMPARE(id, porDataset + 1);
            QCOMPARE(fx.Fila(id), fx.Fila(porDataset));
        }
        // Three rows, each written once by the post and once by the insert.
        QCOMPARE(fx.Conn->ExecSQLScalar(QStringLiteral("select count(*) from Produccion_Partidas")).toInt(), 6);
    }

    // A refused row raises the driver's error and writes nothing; the next row goes through the same insert.
    // A table whose key is no identity gives 0.
    void aRefusedRowRaisesAndTheNextOneIsWritten_data() { testsupport::AddDrivers(); }
    void aRefusedRowRaisesAndTheNextOneIsWritten()
    {
        FETCH_ODBC(odbc);
        Fixture fx(odbc);
        auto insercion = fx.Insercion();
        const QVariant buena[] = {qint64(1), 1, QVariant(), QStringLiteral("buena"), QVariant()};
        // No Produccion has id 99, so this row breaks the foreign key.
        const QVariant mala[] = {qint64(99), 1, QVariant(), QStringLiteral("mala"), QVariant()};
        for (int i = 0; i < 5; ++i) insercion->Bind(i, mala[i]);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, insercion->Exec());
        for (int i = 0; i < 5; ++i) insercion->Bind(i, buena[i]);
        // The same Inserter works again after the refused row, with no reset in between.
        QVERIFY(insercion->Exec() > 0);
        // group_concat covers every row, so getting "buena" alone shows that the refused row left
        // nothing behind.
        QCOMPARE(fx.Conn->ExecSQLScalar(QStringLiteral("select group_concat(Observaciones) from Produccion_Partidas"))
                     .toString(),
                 QStringLiteral("buena"));

        Query notas(fx.Conn.get());
        notas.SetSQL(QStringLiteral("select * from Notas"));
        notas.Open();
        // Notas declares no key column, so there is no identity for Exec to give back.
        Inserter sinIdentidad(
            notas, {&notas.FieldByName(QStringLiteral("Clave")), &notas.FieldByName(QStringLiteral("Texto"))});
        sinIdentidad.Bind(0, QStringLiteral("a"));
        sinIdentidad.Bind(1, QStringLiteral("texto"));
        QCOMPARE(sinIdentidad.Exec(), qint64(0));
        // "a" followed by "texto" shows each value went to its own column, in the order the fields
        // were given.
        QCOMPARE(fx.Conn->ExecSQLScalar(QStringLiteral("select Clave || Texto from Notas")).toString(),
                 QStringLiteral("atexto"));
    }
};

QTEST_MAIN(TestInserter)
#include "tst_inserter.moc"
