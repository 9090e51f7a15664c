// Connections, transactions and datasets, each case run on QSQLITE and again through the SQLite3 ODBC driver.
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "support/Drivers.h"
#include "support/OtherProcess.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <memory>

using namespace db;
using testsupport::TestDatabase;
using testsupport::TestFolder;

namespace {

// SQL Server type names on SQLite: money, uniqueidentifier, bit and nvarchar are what the tests
// expect the fields to be typed by, so that Total reads as currency, UID as a braced upper-case
// guid and Activo as True or False. Descripcion's varchar(20) is the limit badInputIsRefused posts
// past. Produccion_Partidas.id_produccion references Produccion, so lines must name an existing
// project or be null, which is why Seed inserts the projects first.
const char* const kSchema = R"(
create table Produccion (
  id_produccion integer primary key autoincrement,
  Folio bigint, Descripcion varchar(20), Total money, Fecha datetime, UID uniqueidentifier, Status smallint,
  Porcentaje decimal(5,2), Activo bit, Notas nvarchar);
create table Produccion_Partidas (
  id_produccionPartida integer primary key autoincrement,
  id_produccion bigint references Produccion(id_produccion), Cantidad int, Importe money, Descripcion varchar(50));
create table Costeo (id_costeo integer primary key autoincrement, Descripcion varchar(50), Status int);
create table config (id_config integer primary key autoincrement, Categoria varchar(50), Clave varchar(50), Valor varchar(255));
)";

// Members are destroyed in reverse order of declaration, so the connection is destroyed before the
// database object and that before the folder holding the file.
struct Fixture {
    TestFolder Folder;
    std::unique_ptr<TestDatabase> Db;
    std::unique_ptr<Connection> Conn;

    // `odbc` picks the SQLite3 ODBC driver instead of QSQLITE; `extra` is appended to kSchema, so
    // a test can add its own tables to the same file.
    explicit Fixture(bool odbc, const QString& extra = QString())
    {
        // The file is created with its schema before any connection to it exists.
        Db = std::make_unique<TestDatabase>(Folder, QString::fromUtf8(kSchema) + extra);
        Conn = Db->Connect(odbc);
    }
    // Goes through Conn, the same connection the datasets under test use, unlike Db->Exec and
    // Db->FileTexts, which reach the file on their own.
    QVariant Scalar(const QString& sql) { return Conn->ExecSQLScalar(sql); }
    // Costings c1 to c`n`, of the status `status` gives (an SQL expression of their number i).
    void Costeos(int n, const char* status = "1")
    {
        // The recursive select yields i from 1 to n, so row i gets the description c<i> and its id
        // follows the insert order; `status` is pasted in as SQL text, so "1 + i % 3" gives i = 1
        // the status 2, i = 2 the status 3 and i = 3 the status 1. For n = 3000 each of the three
        // statuses has 1000 rows.
        Db->Exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                                "insert into Costeo (Descripcion, Status) select 'c' || i, %2 from n;")
                     .arg(n)
                     .arg(QString::fromUtf8(status)));
    }
    // Projects with folios 1 to `projects`, and their lines: `lines` is the column list and values of the insert.
    void Seed(int projects, const char* lines)
    {
        // For projects = 3 this builds "(1)", "(2)", "(3)"; in a fresh table the autoincrement
        // keys then come out as 1, 2 and 3, equal to the folios, and those are the ids the lines
        // refer to.
        QStringList folios;
        for (int i = 1; i <= projects; ++i) folios << QStringLiteral("(%1)").arg(i);
        Conn->ExecSQL(QStringLiteral("insert into Produccion (Folio) values ") + folios.join(QStringLiteral(", ")));
        // `lines` is pasted verbatim after the table name, e.g. "(id_produccion, Cantidad) values
        // (1, 1), (2, 5)".
        Conn->ExecSQL(QStringLiteral("insert into Produccion_Partidas ") + QString::fromUtf8(lines));
    }
};

// The projects in key order and their lines linked to them by id_produccion: through a parameter of the
// lines' select when `index` is empty, else by range over those index fields of the whole table.
// Opens `q` on `sql`, its rows read `block` at a time (0: as many as the dataset reads by default).
void OpenOn(Query& q, const QString& sql, int block = 0)
{
    // The block size must be set before Open, so that the first fetch already reads `block` rows;
    // a block of 0 leaves the dataset's own default.
    if (block > 0) q.SetFetchBlockSize(block);
    q.SetSQL(sql);
    q.Open();
}

// Members are built in declaration order: master first, then dts on &master, then detail. So the
// source the detail links to exists before Link runs, and on destruction the detail goes before
// its source and master.
struct MasterDetail {
    // Link runs in the body, after dts is built, because the detail takes dts as its master
    // source.
    MasterDetail(Connection* conn, const QString& index) : master(conn), detail(conn)
    {
        // Ordered by key, so master.Next walks the projects 1, 2, 3 the way Seed numbered them.
        master.SetSQL(QStringLiteral("select * from Produccion order by id_produccion"));
        Link(detail, index);
    }
    // Also used by rangeLinkFollowsChanges to hang a second detail on the same master and source.
    void Link(Query& lines, const QString& index)
    {
        // With no index the lines' select carries :id_produccion, named like the master field, and
        // the tests expect the master's key in it. With an index the select reads the whole table
        // and the link keeps to the range of the current master.
        lines.SetSQL(index.isEmpty()
                         ? QStringLiteral("select * from Produccion_Partidas where id_produccion = :id_produccion")
                         : QStringLiteral("select * from Produccion_Partidas"));
        lines.SetMasterSource(&dts);
        lines.SetMasterFields(QStringLiteral("id_produccion"));
        // Only range mode sets index fields; a semicolon list such as "id_produccion;Cantidad"
        // orders the rows within each master's range.
        if (!index.isEmpty()) lines.SetIndexFieldNames(index);
    }
    void Open()
    {
        // The master opens first, so it already has a current row when the detail opens and takes
        // its key.
        master.Open();
        detail.Open();
    }
    Query master;
    DataSource dts{&master};
    Query detail;
};

// The message of the database error that `action` raises; a null text when it raises none.
template <class Action>
QString DatabaseError(Action&& action)
{
    // Only EDatabaseError, and types derived from it, is caught here; rtl::EConvertError,
    // rtl::Exception or any other error passes through to the test.
    try {
        action();
    } catch (const EDatabaseError& e) {
        return e.Message();
    }
    // A null QString never contains any text, so a check like error.contains(...) fails when the
    // action raised nothing.
    return QString();
}

}  // namespace

// DRIVER_TEST makes each test a data-driven pair: the _data slot adds one row per driver through
// AddDrivers, and the macro ends at the test's own signature, so its body follows. FETCH_DRIVER
// reads that row's flag into `odbc` and builds a fresh Fixture on that driver.
class TestDataset : public QObject {
    Q_OBJECT

#define DRIVER_TEST(name)          \
    void name##_data()             \
    {                              \
        testsupport::AddDrivers(); \
    }                              \
    void name()

#define FETCH_DRIVER() \
    FETCH_ODBC(odbc);  \
    Fixture fx(odbc)

private slots:
    // ---- connection -------------------------------------------------------------------------------------------

    DRIVER_TEST(missingFileIsAFailureNotANewDatabase)
    {
        // Written out by hand rather than through FETCH_DRIVER, because this test must not create
        // a database file.
        QFETCH(bool, odbc);
        SKIP_WITHOUT_ODBC(odbc);
        TestFolder folder;
        // A bare Connection with no fixture behind it, so nothing has created missing.db
        // beforehand.
        Connection c;
        c.SetDriverName(QStringLiteral("SQLite"));
        c.SetUseOdbc(odbc);
        c.SetDatabase(folder.File(QStringLiteral("missing.db")));
        // The open must fail with EConnectionError rather than create an empty database.
        QVERIFY_THROWS_EXCEPTION(EConnectionError, c.Open());
        QVERIFY(!c.Connected());
        // An SQLite open creates a missing file unless told not to; this checks that the failed
        // open left no file behind.
        QVERIFY(!QFile::exists(folder.File(QStringLiteral("missing.db"))));
    }

    void passwordNeverInTheMessage()
    {
        // A server address where the open is expected to fail, so the error message can be
        // inspected.
        Connection c;
        c.SetDriverName(QStringLiteral("MSSQL"));
        c.SetServer(QStringLiteral("127.0.0.1,1"));
        c.SetDatabase(QStringLiteral("nada"));
        c.SetUserName(QStringLiteral("sa"));
        c.SetPassword(QStringLiteral("Pw}d;S3cr3t"));
        // Open is expected to throw; if it returns, the test fails.
        try {
            c.Open();
            QFAIL("connected to nothing");
        } catch (const EConnectionError& e) {
            // The message is printed if the check fails, so the leak can be seen.
            QVERIFY2(!e.Message().contains(QStringLiteral("S3cr3t")), qPrintable(e.Message()));
            // The message still names the server, so it stays useful without the password.
            QVERIFY(e.Message().contains(QStringLiteral("127.0.0.1")));
        }
    }

    void unknownDriverName()
    {
        Connection c;
        // An unknown driver is refused when it is set, not later at Open.
        QVERIFY_THROWS_EXCEPTION(EConnectionError, c.SetDriverName(QStringLiteral("Oracle")));
        // An empty driver name is accepted and gives the MSSQL dialect.
        c.SetDriverName(QString());
        QCOMPARE(c.SqlDialect(), DialectKind::MSSQL);
    }

    DRIVER_TEST(connectsOnDemandWithTheLastSettings)
    {
        FETCH_DRIVER();
        // Closed before the query exists, so only the dataset's open can bring the connection
        // back.
        fx.Conn->Close();
        Query q(fx.Conn.get());
        OpenOn(q, QStringLiteral("select count(*) as n from Produccion"));
        QVERIFY(fx.Conn->Connected());
        // The alias is n; looking the field up as N works because field names are matched without
        // regard to case. The table is empty, so the count is 0.
        QCOMPARE(q.FieldByName(QStringLiteral("N")).AsInteger(), 0);
    }

    DRIVER_TEST(sqlErrorsCarryTheDriverText)
    {
        FETCH_DRIVER();
        Query q(fx.Conn.get());
        q.SetSQL(QStringLiteral("select nocolumn from Produccion"));
        // The error comes from the prepare of the select and must carry SQLite's own text.
        const QString error = DatabaseError([&] { q.Open(); });
        QVERIFY2(error.contains(QStringLiteral("no such column: nocolumn")), qPrintable(error));
        // A failed open leaves the dataset inactive.
        QVERIFY(!q.Active());
        // Statements run on the connection report errors the same way, with EDatabaseError.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, fx.Conn->ExecSQL(QStringLiteral("insert into Nada values (1)")));
    }

    // Native driver only, since the check concerns the native driver's settings.
    void doubleQuotedTextIsAnIdentifier()
    {
        // the native driver turns SQLite's double-quoted string literals off
        Fixture fx(false);
        Query q(fx.Conn.get());
        // SQLite by default reads an unknown double-quoted name as a string literal, which would
        // make this select succeed and return text.
        q.SetSQL(QStringLiteral("select \"nocolumn\" from Produccion"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Open());
        // The same connection enforces foreign keys, so Produccion_Partidas rows must point at an
        // existing project or be null.
        QCOMPARE(fx.Scalar(QStringLiteral("pragma foreign_keys")).toInt(), 1);
    }

    // ---- values -----------------------------------------------------------------------------------------------

    void valuesRoundTrip_data()
    {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QString>("text");
        // Each row is repeated for both drivers. Row names: "money from text" shows trailing zeros
        // dropped ("1155.00" reads "1155"); "decimal" the same ("15.50" reads "15.5"); either guid
        // form reads back braced and upper case; the bit reads "True"; "bigint above 2^53" must
        // come back exact.
        for (bool odbc : testsupport::kDrivers) {
            // Returns a pointer to the new test row so that the values can be streamed into it
            // with *row(...) <<.
            auto row = [&](const char* name) { return &testsupport::NewDriverRow(odbc, QLatin1String(name)); };
            *row("money four decimals") << odbc << "Total" << QVariant::fromValue(rtl::Currency::FromString("123.4567"))
                                        << "123.4567";
            *row("money negative tiny") << odbc << "Total" << QVariant::fromValue(rtl::Currency::FromString("-0.0001"))
                                        << "-0.0001";
            *row("money large") << odbc << "Total" << QVariant::fromValue(rtl::Currency::FromString("12345678901.2345"))
                                << "12345678901.2345";
            *row("money from text") << odbc << "Total" << QVariant(QStringLiteral("1155.00")) << "1155";
            *row("decimal") << odbc << "Porcentaje" << QVariant(QStringLiteral("15.50")) << "15.5";
            *row("bigint above 2^53") << odbc << "Folio" << QVariant(qint64(9007199254740993LL)) << "9007199254740993";
            *row("guid lower case") << odbc << "UID"
                                    << QVariant(QStringLiteral("{6f9619ff-8b86-d011-b42d-00c04fc964ff}"))
                                    << "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
            *row("guid without braces") << odbc << "UID"
                                        << QVariant(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"))
                                        << "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
            *row("bit") << odbc << "Activo" << QVariant(true) << "True";
            *row("smallint") << odbc << "Status" << QVariant(9) << "9";
            *row("unicode memo") << odbc << "Notas" << QVariant(QStringLiteral("Descripción ñ €")) << "Descripción ñ €";
            *row("null") << odbc << "Descripcion" << QVariant() << "";
        }
    }
    void valuesRoundTrip()
    {
        QFETCH(bool, odbc);
        QFETCH(QString, field);
        QFETCH(QVariant, input);
        QFETCH(QString, text);
        SKIP_WITHOUT_ODBC(odbc);
        // Each row gets its own fresh file, so the single posted row is the only one in the table.
        Fixture fx(odbc);
        Query q(fx.Conn.get());
        OpenOn(q, QStringLiteral("select * from Produccion"));
        q.Append();
        // For the "null" row the field under test is Descripcion itself, so this "x" is
        // overwritten with a null before posting.
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("x"));
        q.FieldByName(field).SetValue(input);
        q.Post();
        // Close and reopen, so the value is read back from the database and not from the posted
        // buffer.
        q.Close();
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
        // The text form the field gives, e.g. the lower-case guid input reads back as
        // "{6F9619FF-8B86-D011-B42D-00C04FC964FF}".
        QCOMPARE(q.FieldByName(field).AsString(), text);
        // Money rows are also compared as Currency; FromVariant turns both the Currency input and
        // the text "1155.00" into an amount.
        if (field == QStringLiteral("Total") && input.isValid())
            QCOMPARE(q.FieldByName(field).AsCurrency(), rtl::Currency::FromVariant(input));
        // bits are stored as 0/1
        if (field == QStringLiteral("Activo"))
            QCOMPARE(fx.Scalar(QStringLiteral("select Activo from Produccion")).toInt(), 1);
    }

    // SQLite keeps money in a double: up to 15 significant digits every amount is stored and read back
    // exactly; one with more is refused before anything reaches the file.
    DRIVER_TEST(moneyIsStoredExactlyOrRefused)
    {
        FETCH_DRIVER();
        const auto money = [](const char* t) { return rtl::Currency::FromString(QString::fromLatin1(t)); };
        Query q(fx.Conn.get());
        OpenOn(q, QStringLiteral("select * from Produccion"));
        // Each amount has at most 15 significant digits: 99999999999.9999 has 11 + 4,
        // 922337203685477 has 15, 12345678901234.5 has 14 + 1 and 1187654321098.77 has 13 + 2.
        const QList<rtl::Currency> kept = {money("99999999999.9999"), money("-99999999999.9999"),
                                           money("922337203685477"),  money("-922337203685477"),
                                           money("12345678901234.5"), money("0.0001"),
                                           money("1187654321098.77")};
        for (const rtl::Currency& c : kept) {
            q.Append();
            q.FieldByName(QStringLiteral("Descripcion")).SetAsString(c.ToString());
            q.FieldByName(QStringLiteral("Total")).SetAsCurrency(c);
            q.Post();
        }
        // Each amount has more than 15 significant digits: 987654321098.7654 has 12 + 4 = 16,
        // 1187654321098.7654 has 17, 100000000000.0001 has 16, and Max and Min of the currency
        // range have more still.
        const QList<rtl::Currency> refused = {money("987654321098.7654"), money("1187654321098.7654"),
                                              rtl::Currency::Max(), rtl::Currency::Min(), money("100000000000.0001")};
        for (const rtl::Currency& c : refused) {
            q.Append();
            q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("refused"));
            q.FieldByName(QStringLiteral("Total")).SetAsCurrency(c);
            // The message must name the refused amount and the 15-digit limit ("15 cifras").
            const QString error = DatabaseError([&] { q.Post(); });
            QVERIFY2(error.contains(c.ToString()) && error.contains(QStringLiteral("15 cifras")),
                     qPrintable(QStringLiteral("storing %1: %2").arg(c.ToString(), error)));
            // Cancel drops the refused insert, so the next Append starts a new row and nothing of
            // this one stays.
            q.Cancel();
        }
        // an update through a parameter is refused the same way, and changes nothing
        Query u(fx.Conn.get());
        // The parameter carries a 16-digit amount, so the update is refused as a whole; the
        // table's seven rows keep their amounts.
        u.SetSQL(QStringLiteral("update Produccion set Total = :t"));
        u.ParamByName(QStringLiteral("t")).SetAsCurrency(money("987654321098.7654"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, u.ExecSQL());

        // the file holds each kept amount exactly and nothing else
        QStringList inFile = fx.Db->FileTexts(QStringLiteral("select Total from Produccion order by id_produccion"));
        // Read from the file through its own connection: seven rows, one per kept amount, so none
        // of the five refused posts or the update reached it.
        QCOMPARE(inFile.size(), kept.size());
        for (int i = 0; i < kept.size(); ++i) QCOMPARE(rtl::Currency::FromString(inFile[i]), kept[i]);
        q.Close();
        // Back in the dataset the kept amounts read as they went in. The closing sum keeps only
        // amounts between 0 and 1e12: 99999999999.9999 and 0.0001, since 922337203685477,
        // 12345678901234.5 and 1187654321098.77 are all above 1e12 and the others are negative.
        // That gives exactly 100000000000.
        q.Open();
        for (const rtl::Currency& c : kept) {
            QCOMPARE(q.FieldByName(QStringLiteral("Total")).AsCurrency(), c);
            q.Next();
        }
        // sums in SQL see the same amounts
        QCOMPARE(rtl::Currency::FromVariant(
                     fx.Scalar(QStringLiteral("select sum(Total) from Produccion where Total > 0 and Total < 1e12"))),
                 money("99999999999.9999") + money("0.0001"));
    }

    // A row stored before the bound, or by another program, with an amount beyond money's range (SQLite
    // rounds 922337203685477.5807 up to a double above it) still opens: it reads as the range's end.
    DRIVER_TEST(storedMoneyBeyondTheRangeStillOpens)
    {
        FETCH_DRIVER();
        // Written through the file's own connection, past the dataset's bound.
        // 922337203685477.5807 becomes a double above the range's end, and 1e20 is far beyond it.
        fx.Db->Exec(
            QStringLiteral("insert into Produccion (Descripcion, Total) values ('max', 922337203685477.5807), "
                           "('min', -922337203685477.5808), ('far', 1e20)"));
        Query q(fx.Conn.get());
        OpenOn(q, QStringLiteral("select * from Produccion order by id_produccion"));
        QCOMPARE(q.RecordCount(), 3);
        // Max, Min, Max: the third row, 1e20, is clamped to the range's end like the first.
        for (const rtl::Currency& c : {rtl::Currency::Max(), rtl::Currency::Min(), rtl::Currency::Max()}) {
            QCOMPARE(q.FieldByName(QStringLiteral("Total")).AsCurrency(), c);
            q.Next();
        }
    }

    DRIVER_TEST(dateTimesKeepMilliseconds)
    {
        FETCH_DRIVER();
        // A leap day, and milliseconds that must survive the store.
        const QDateTime when(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
        Query q(fx.Conn.get());
        OpenOn(q, QStringLiteral("select * from Produccion"));
        q.Append();
        q.FieldByName(QStringLiteral("Fecha")).SetAsQDateTime(when);
        q.Post();
        Query r(fx.Conn.get());
        r.SetSQL(QStringLiteral("select * from Produccion where Fecha = :f"));
        // The select says :f and this says "F"; parameter names are matched without regard to
        // case.
        r.ParamByName(QStringLiteral("F")).SetAsQDateTime(when);
        r.Open();
        // The parameter is matched by equality, so it must be written in the same text form as the
        // posted value, down to the milliseconds.
        QCOMPARE(r.RecordCount(), 1);
        QCOMPARE(r.FieldByName(QStringLiteral("Fecha")).AsQDateTime(), when);
        QCOMPARE(r.FieldByName(QStringLiteral("Fecha")).AsDateTime(), rtl::TDateTime::FromQDateTime(when));
    }

    // Dates are stored in one text form, so that text order is time order; either ISO form reads.
    DRIVER_TEST(datesHaveOneStoredForm)
    {
        FETCH_DRIVER();
        Query q(fx.Conn.get());
        OpenOn(q, QStringLiteral("select * from Produccion"));
        q.Append();
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("moment"));
        // 7 ms is stored as ".007", as the text check below shows.
        q.FieldByName(QStringLiteral("Fecha")).SetAsQDateTime(QDateTime(QDate(2026, 12, 15), QTime(9, 30, 5, 7)));
        q.Post();
        q.Append();
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("day"));
        // A bare QDate is stored as midnight with milliseconds, "00:00:00.000".
        q.FieldByName(QStringLiteral("Fecha")).SetValue(QDate(2026, 12, 15));
        q.Post();
        // The file's text, not the dataset's reading: both rows have the same fixed-width form, so
        // comparing the texts compares the times.
        QCOMPARE(fx.Db->FileTexts(QStringLiteral("select Fecha from Produccion order by id_produccion")),
                 QStringList({QStringLiteral("2026-12-15 09:30:05.007"), QStringLiteral("2026-12-15 00:00:00.000")}));

        // Three other forms written past the dataset: a T separator, seconds only, and a date
        // alone; each must read back as the matching time.
        fx.Db->Exec(
            QStringLiteral("insert into Produccion (Descripcion, Fecha) values "
                           "('T', '2026-12-15T09:30:05.007'), ('seconds', '2026-12-15 09:30:05'), "
                           "('date', '2026-12-15')"));
        q.Close();
        q.Open();
        const QDateTime moment(QDate(2026, 12, 15), QTime(9, 30, 5, 7));
        const QList<QDateTime> expected = {moment, QDateTime(QDate(2026, 12, 15), QTime(0, 0)), moment,
                                           QDateTime(QDate(2026, 12, 15), QTime(9, 30, 5)),
                                           QDateTime(QDate(2026, 12, 15), QTime(0, 0))};
        QCOMPARE(q.RecordCount(), expected.size());
        for (const QDateTime& when : expected) {
            QCOMPARE(q.FieldByName(QStringLiteral("Fecha")).AsQDateTime(), when);
            q.Next();
        }
    }

    DRIVER_TEST(parameters)
    {
        FETCH_DRIVER();
        fx.Conn->ExecSQL(QStringLiteral("insert into Produccion (Folio, Descripcion) values (7, 'siete')"));
        Query q(fx.Conn.get());
        // :folio and :FOLIO are the same parameter, so the select has two parameters, not three;
        // :nunca is never set.
        q.SetSQL(QStringLiteral(
            "select count(*) as n from Produccion where (Folio = :folio or :FOLIO is null) and :nunca is null"));
        QCOMPARE(q.ParamCount(), 2);
        // Sets :folio and :FOLIO at once, so the first condition becomes Folio = 7.
        q.ParamByName(QStringLiteral("Folio")).SetAsInteger(7);
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("n")).AsInteger(), 1);  // :nunca was never set: NULL
        q.Close();
        // After Close, the next Open binds the new value: no row has folio 8, so the count is 0.
        q.ParamByName(QStringLiteral("folio")).SetAsInteger(8);
        q.Open();
        QCOMPARE(q.FieldByName(QStringLiteral("n")).AsInteger(), 0);
        // Asking for an unknown parameter raises an EDatabaseError that names it in quotes.
        QVERIFY(DatabaseError([&] { q.ParamByName(QStringLiteral("otro")); }).contains(QStringLiteral("'otro'")));
        Query u(fx.Conn.get());
        u.SetSQL(QStringLiteral("update Produccion set Total = :t where Folio = :f"));
        u.ParamByName(QStringLiteral("t")).SetAsCurrency(rtl::Currency::FromString("0.1235"));
        u.ParamByName(QStringLiteral("f")).SetAsLargeInt(7);
        // One row has folio 7. Running the statement again still reports 1, since the count is of
        // rows matched, not of rows changed.
        QCOMPARE(u.ExecSQL(), 1);
        QCOMPARE(u.ExecSQL(), 1);  // prepared once, run again
        // Four decimals, stored and read back as given.
        QCOMPARE(fx.Scalar(QStringLiteral("select Total from Produccion")).toString(), QStringLiteral("0.1235"));
    }

    // ---- posting ----------------------------------------------------------------------------------------------

    DRIVER_TEST(postsReachTheDatabaseAtOnce)
    {
        FETCH_DRIVER();
        Query q(fx.Conn.get());
        // :id is never set, so it is null, and "id_produccion = null" matches no row: the dataset
        // opens empty.
        OpenOn(q, QStringLiteral("select * from Produccion where id_produccion = :id"));
        QVERIFY(q.IsEmpty());
        q.Edit();  // an empty dataset starts a new record
        QCOMPARE(q.State(), DataSetState::Insert);
        // The autoincrement key is read-only in the dataset; the database assigns it.
        QVERIFY(q.FieldByName(QStringLiteral("id_produccion")).ReadOnly());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.FieldByName(QStringLiteral("id_produccion")).SetAsInteger(5));
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("uno"));
        q.Post();
        // After the post the key field holds the id the database gave the new row.
        const qint64 id = q.FieldByName(QStringLiteral("id_produccion")).AsLargeInt();
        QVERIFY(id > 0);
        QCOMPARE(
            fx.Scalar(QStringLiteral("select Descripcion from Produccion where id_produccion = %1").arg(id)).toString(),
            QStringLiteral("uno"));

        // Edit on the same row turns into an update; the table holds one row, so the concatenation
        // below reads that row alone.
        q.Edit();
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("dos"));
        q.FieldByName(QStringLiteral("Folio")).SetAsLargeInt(12);
        q.Post();
        QCOMPARE(fx.Scalar(QStringLiteral("select Descripcion || Folio from Produccion")).toString(),
                 QStringLiteral("dos12"));

        // Cancel restores the field to its posted value and sends nothing to the database.
        q.Edit();
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("tres"));
        q.Cancel();
        QCOMPARE(q.FieldByName(QStringLiteral("Descripcion")).AsString(), QStringLiteral("dos"));
        QCOMPARE(fx.Scalar(QStringLiteral("select Descripcion from Produccion")).toString(), QStringLiteral("dos"));

        // The delete empties the table; a second delete on the empty dataset is refused.
        q.Delete();
        QVERIFY(q.IsEmpty());
        QCOMPARE(fx.Scalar(QStringLiteral("select count(*) from Produccion")).toInt(), 0);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Delete());
    }

    DRIVER_TEST(badInputIsRefused)
    {
        FETCH_DRIVER();
        Query q(fx.Conn.get());
        q.SetName(QStringLiteral("fdqProduccion"));
        OpenOn(q, QStringLiteral("select * from Produccion"));
        // assigning in browse state
        QVERIFY(DatabaseError([&] {
                    q.FieldByName(QStringLiteral("Folio")).SetAsInteger(1);
                }).contains(QStringLiteral("not in edit or insert mode")));
        // unknown field
        QVERIFY(DatabaseError([&] { q.FieldByName(QStringLiteral("Nada")); }).contains(QStringLiteral("'Nada'")));
        // FindField answers null for an unknown name instead of raising, and it ignores case.
        QVERIFY(!q.FindField(QStringLiteral("Nada")));
        QVERIFY(q.FindField(QStringLiteral("descripcion")));

        q.Append();
        // One character over varchar(20): the post is refused and the row stays in insert, so it
        // can still be corrected.
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QString(21, u'x'));  // varchar(20)
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Post());
        QCOMPARE(q.State(), DataSetState::Insert);
        // Twenty characters of two UTF-8 bytes each are accepted, since the limit counts
        // characters; SQLite's length() confirms 20 below.
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QString(20, u'ñ'));
        // These conversions fail at the assignment, with EConvertError, before any post: "12a" is
        // no integer, 70000 is above smallint's 32767, and "no-guid" is no guid.
        QVERIFY_THROWS_EXCEPTION(rtl::EConvertError,
                                 q.FieldByName(QStringLiteral("Folio")).SetAsString(QStringLiteral("12a")));
        QVERIFY_THROWS_EXCEPTION(rtl::EConvertError, q.FieldByName(QStringLiteral("Status")).SetAsInteger(70000));
        QVERIFY_THROWS_EXCEPTION(rtl::EConvertError,
                                 q.FieldByName(QStringLiteral("UID")).SetAsString(QStringLiteral("no-guid")));
        // Folio is still empty after the failed assignment, so making it required makes the post
        // fail.
        q.FieldByName(QStringLiteral("Folio")).SetRequired(true);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Post());
        q.FieldByName(QStringLiteral("Folio")).SetAsInteger(3);
        q.Post();
        QCOMPARE(fx.Scalar(QStringLiteral("select length(Descripcion) from Produccion")).toInt(), 20);

        // A read-only dataset refuses both new rows and edits.
        q.SetReadOnly(true);
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Append());
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Edit());
    }

    DRIVER_TEST(eventsRunInOrder)
    {
        FETCH_DRIVER();
        Query q(fx.Conn.get());
        q.SetSQL(QStringLiteral("select * from Produccion_Partidas"));
        QStringList log;
        // Each handler only logs its name, except OnNewRecord, which also sets default values that
        // the field rules below react to.
        q.SetBeforeInsert([&](Dataset&) { log << QStringLiteral("BeforeInsert"); });
        q.SetOnNewRecord([&](Dataset& d) {
            log << QStringLiteral("OnNewRecord");
            d.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(1);
            d.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("nueva"));
        });
        q.SetAfterInsert([&](Dataset&) { log << QStringLiteral("AfterInsert"); });
        q.SetBeforePost([&](Dataset&) { log << QStringLiteral("BeforePost"); });
        q.SetAfterPost([&](Dataset&) { log << QStringLiteral("AfterPost"); });
        q.SetAfterScroll([&](Dataset&) { log << QStringLiteral("AfterScroll"); });
        q.Open();
        // chained field changes: Cantidad -> Importe -> Descripcion
        q.FieldByName(QStringLiteral("Cantidad")).SetOnChange([&](Field& f) {
            f.DataSet()
                ->FieldByName(QStringLiteral("Importe"))
                .SetAsCurrency(rtl::Currency(f.AsInteger()) * rtl::Currency::FromString("12.5"));
        });
        q.FieldByName(QStringLiteral("Importe")).SetOnChange([&](Field& f) {
            f.DataSet()
                ->FieldByName(QStringLiteral("Descripcion"))
                .SetAsString(QStringLiteral("importe ") + f.AsString());
        });
        q.Append();
        // Append runs BeforeInsert, OnNewRecord, AfterInsert, then AfterScroll for the new current
        // row.
        QCOMPARE(log, (QStringList{"BeforeInsert", "OnNewRecord", "AfterInsert", "AfterScroll"}));
        QCOMPARE(q.FieldByName(QStringLiteral("Importe")).AsString(),
                 QStringLiteral("12.5"));                                                 // rule ran inside OnNewRecord
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("mía"));  // the caller's value wins
        // 3 × 12.5 = 37.5, and the Importe rule then overwrites the caller's "mía" with "importe
        // 37.5".
        q.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(3);
        QCOMPARE(q.FieldByName(QStringLiteral("Importe")).AsCurrency(), rtl::Currency::FromString("37.5"));
        QCOMPARE(q.FieldByName(QStringLiteral("Descripcion")).AsString(), QStringLiteral("importe 37.5"));
        log.clear();
        q.Post();
        // A post logs only BeforePost and AfterPost; the log was cleared just before it.
        QCOMPARE(log, (QStringList{"BeforePost", "AfterPost"}));

        // a refusing BeforePost leaves the row unposted and the state as it was
        q.SetBeforePost(
            [](Dataset&) { throw rtl::Exception(QStringLiteral("La descripción no  puede estar en blanco")); });
        q.Append();
        q.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(2);
        // The handler's exception reaches the caller, nothing is stored, and the row stays in
        // insert.
        QVERIFY_THROWS_EXCEPTION(rtl::Exception, q.Post());
        QCOMPARE(q.State(), DataSetState::Insert);
        QCOMPARE(fx.Scalar(QStringLiteral("select count(*) from Produccion_Partidas")).toInt(), 1);
        // handlers detach and attach at run time
        q.SetBeforePost(nullptr);
        q.FieldByName(QStringLiteral("Cantidad")).SetOnChange(nullptr);
        // With the rule detached, Importe keeps the 2 × 12.5 = 25 set while the rule was still
        // attached.
        q.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(4);
        QCOMPARE(q.FieldByName(QStringLiteral("Importe")).AsCurrency(), rtl::Currency(25));
        q.Post();
        QCOMPARE(fx.Scalar(QStringLiteral("select count(*) from Produccion_Partidas")).toInt(), 2);

        // a new row with only OnNewRecord's values is dropped when the cursor moves
        q.Append();
        // Moving off a new row that holds only OnNewRecord's values drops it, so the count stays
        // 2.
        q.First();
        QCOMPARE(q.RecordCount(), 2);
    }

    // ---- transactions -----------------------------------------------------------------------------------------

    DRIVER_TEST(transactions)
    {
        FETCH_DRIVER();
        Transaction rw(fx.Conn.get());
        // Two Transaction objects on one connection share its state: once rw starts, ro reports a
        // transaction too.
        Transaction ro(fx.Conn.get());
        QVERIFY(!rw.InTransaction());
        // With no transaction open, commit, rollback and commit-retaining do nothing and raise
        // nothing.
        rw.Commit();  // nothing to do
        rw.Rollback();
        rw.CommitRetaining();
        QVERIFY(!fx.Conn->InTransaction());

        Query q(fx.Conn.get());
        OpenOn(q, QStringLiteral("select * from Costeo"));
        q.Append();
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("fuera"));
        q.Post();
        // The post was stored at once, with no transaction left open, and stays after the rollback
        // below.
        QVERIFY(!fx.Conn->InTransaction());  // posting starts nothing

        rw.StartTransaction();
        QVERIFY(ro.InTransaction());
        // A second start while one is open is refused.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, rw.StartTransaction());
        q.Append();
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("deshecha"));
        q.Post();
        // The rollback undoes the "deshecha" insert in the database, leaving only "fuera", while
        // the dataset stays open on that row.
        rw.Rollback();
        QVERIFY(!rw.InTransaction());
        QCOMPARE(fx.Scalar(QStringLiteral("select count(*) from Costeo")).toInt(), 1);
        QVERIFY(q.Active());
        QCOMPARE(q.FieldByName(QStringLiteral("Descripcion")).AsString(), QStringLiteral("deshecha"));  // same row

        // the rolled-back row is gone from the database: posting it again is refused
        q.Edit();
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("otra vez"));
        // The row's update finds nothing in the database, so the post is refused.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.Post());
        q.Cancel();
        // Back to the "fuera" row, which does exist.
        q.First();
        rw.StartTransaction();
        q.Edit();
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("guardada"));
        q.Post();
        // Commits "guardada" and stays in a transaction.
        rw.CommitRetaining();
        QVERIFY(rw.InTransaction());
        rw.RollbackRetaining();  // nothing left to undo, and nothing begun after it
        QVERIFY(!rw.InTransaction());
        rw.StartTransaction();
        rw.RollbackRetaining();
        QVERIFY(!rw.InTransaction());
        rw.CommitRetaining();
        QVERIFY(!rw.InTransaction());
        fx.Conn->Close();  // rolls back what is open
        // The connection's close also closes the datasets on it.
        QVERIFY(!q.Active());
        fx.Conn->Open();
        QVERIFY(!fx.Conn->InTransaction());
        // The retained commit stored "guardada" for good.
        QCOMPARE(fx.Scalar(QStringLiteral("select count(*) from Costeo where Descripcion = 'guardada'")).toInt(), 1);
    }

    DRIVER_TEST(cursorSurvivesCommitAndRollback)
    {
        FETCH_DRIVER();
        fx.Costeos(300);
        for (bool commit : {true, false}) {
            Query q(fx.Conn.get());
            // Blocks of 10, so most of the 300 rows are still unread when the transaction ends.
            OpenOn(q, QStringLiteral("select * from Costeo order by id_costeo"), 10);
            // Four moves from the first row reach row 5, whose description is c5.
            q.MoveBy(4);
            fx.Conn->StartTransaction();
            q.Edit();
            q.FieldByName(QStringLiteral("Status")).SetAsInteger(2);
            q.Post();
            // Only the one call of the pair runs: commit on the first pass, rollback on the
            // second.
            commit ? fx.Conn->Commit() : fx.Conn->Rollback();
            // The cursor keeps its place and its unread rows through the commit or rollback, and
            // the loop below still reads all 300.
            QCOMPARE(q.RecNo(), 5);
            QCOMPARE(q.FieldByName(QStringLiteral("Descripcion")).AsString(), QStringLiteral("c5"));
            int n = 0;
            for (q.First(); !q.Eof(); q.Next()) ++n;
            QCOMPARE(n, 300);
            QCOMPARE(fx.Scalar(QStringLiteral("select count(*) from Costeo where Status = 2")).toInt(), commit ? 1 : 0);
            // Resets every status, so the rollback pass starts with none at 2.
            fx.Conn->ExecSQL(QStringLiteral("update Costeo set Status = 1"));
        }
    }

    // A list half read (its cursor pending) while another user, in another process, writes: that user does
    // not wait for it, and this user's own writes after it neither wait nor fail.
    DRIVER_TEST(pendingReadKeepsNoOtherUserWaiting)
    {
        FETCH_DRIVER();
        fx.Costeos(300);
        // The file is in write-ahead-log mode, in which a reader does not block a writer in
        // another process.
        QCOMPARE(fx.Scalar(QStringLiteral("pragma journal_mode")).toString().toLower(), QStringLiteral("wal"));
        // Another process runs the update; it must succeed and take under 2000 ms, which shows it
        // did not wait on this process's pending cursor.
        auto otherUser = [&](int id) {
            const testsupport::OtherProcessResult r = testsupport::RunInOtherProcess(
                fx.Db->FilePath(), QStringLiteral("update Costeo set Status = 7 where id_costeo = %1").arg(id), odbc);
            QVERIFY2(r.Ok, qPrintable(r.Output));
            QVERIFY2(r.Ms < 2000, qPrintable(QStringLiteral("the other user waited %1 ms").arg(r.Ms)));
        };
        // With blocks of 10, reaching row 5 leaves rows unread, so the cursor is pending.
        auto halfRead = [&](Query& q) {
            OpenOn(q, QStringLiteral("select * from Costeo order by id_costeo"), 10);
            q.MoveBy(4);
            QVERIFY(!q.FetchedAll());
        };
        auto status = [&](int id) {
            return fx.Scalar(QStringLiteral("select Status from Costeo where id_costeo = %1").arg(id)).toInt();
        };

        // a post through the dataset
        Query q(fx.Conn.get());
        // Each part leaves a different list half read and a different id for the other process,
        // 300 down to 297.
        halfRead(q);
        otherUser(300);
        q.Edit();
        q.FieldByName(QStringLiteral("Status")).SetAsInteger(2);
        // The post happens while the cursor is still pending, and the row count is still the full
        // 300 afterwards.
        q.Post();
        QCOMPARE(status(5), 2);
        QCOMPARE(q.RecordCount(), 300);

        // a transaction taken with the write lock
        Query q2(fx.Conn.get());
        halfRead(q2);
        otherUser(299);
        fx.Conn->StartTransaction();
        q2.Edit();
        q2.FieldByName(QStringLiteral("Status")).SetAsInteger(3);
        q2.Post();
        fx.Conn->Commit();
        QCOMPARE(status(5), 3);

        // a statement of the connection and one of a query
        Query q3(fx.Conn.get());
        halfRead(q3);
        otherUser(298);
        fx.Conn->ExecSQL(QStringLiteral("update Costeo set Status = 4 where id_costeo = 6"));
        QCOMPARE(status(6), 4);
        Query q4(fx.Conn.get());
        halfRead(q4);
        otherUser(297);
        Query upd(fx.Conn.get());
        upd.SetSQL(QStringLiteral("update Costeo set Status = 5 where id_costeo = :id"));
        upd.ParamByName(QStringLiteral("id")).SetAsInteger(7);
        QCOMPARE(upd.ExecSQL(), 1);
        QCOMPARE(status(7), 5);
        // Every one of the other process's updates reached the file.
        for (int id : {297, 298, 299, 300}) QCOMPARE(status(id), 7);
    }

    // A row appended while the cursor is pending stays the current row when the rest is read before it.
    DRIVER_TEST(appendedRowStaysCurrentWhileTheRestIsRead)
    {
        FETCH_DRIVER();
        fx.Costeos(100);
        Query q(fx.Conn.get());
        OpenOn(q, QStringLiteral("select * from Costeo order by id_costeo"), 10);
        // The new row is appended while 90 of the 100 rows are still unread.
        q.Append();
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("nueva"));
        fx.Conn->StartTransaction();  // reads nothing on its own
        // Reading the rest does not move the dataset off the row being inserted.
        q.FetchAll();
        QCOMPARE(q.FieldByName(QStringLiteral("Descripcion")).AsString(), QStringLiteral("nueva"));
        q.Post();
        fx.Conn->Commit();
        QCOMPARE(q.FieldByName(QStringLiteral("Descripcion")).AsString(), QStringLiteral("nueva"));
        QCOMPARE(fx.Scalar(QStringLiteral("select count(*) from Costeo where Descripcion = 'nueva'")).toInt(), 1);
        // 100 read plus the one posted.
        QCOMPARE(q.RecordCount(), 101);
    }

    // ---- fetching ---------------------------------------------------------------------------------------------

    DRIVER_TEST(appendDoesNotReadTheWholeTable)
    {
        FETCH_DRIVER();
        // 5000 rows against blocks of 20, so a full read would show in FetchedRowCount.
        fx.Costeos(5000);
        Query q(fx.Conn.get());
        OpenOn(q, QStringLiteral("select * from Costeo"), 20);
        QVERIFY(q.FetchedRowCount() <= 20);
        q.Append();
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("nuevo"));
        q.Post();
        // The post of an appended row does not read the rest of the table.
        QVERIFY(q.FetchedRowCount() <= 20);
        QCOMPARE(fx.Scalar(QStringLiteral("select count(*) from Costeo")).toInt(), 5001);
        // the new row, which the pending cursor also reaches, is there once, at the end
        QCOMPARE(q.RecordCount(), 5001);
        q.Last();
        QCOMPARE(q.FieldByName(QStringLiteral("Descripcion")).AsString(), QStringLiteral("nuevo"));
        QVERIFY(q.FetchedRowCount() >= 5000);  // whether the pending cursor also met the new row depends on the driver
    }

    // The count of a select still being read is the count of its rows, the same as reading them all gives:
    // with its parameters as opened, after a delete, and read to the end where the rows held are not the
    // cursor's own (a filter, a posted row). On SQLite the database counts them, the rows are not read.
    DRIVER_TEST(recordCountOfASelectBeingRead)
    {
        FETCH_DRIVER();
        // Statuses cycle 2, 3, 1, so each of the three values has 1000 rows.
        fx.Costeos(3000, "1 + i % 3");
        Query q(fx.Conn.get());
        q.SetFetchBlockSize(20);
        q.SetSQL(QStringLiteral("select * from Costeo where Status = :s order by Descripcion"));
        q.ParamByName(QStringLiteral("s")).SetAsInteger(2);
        q.Open();
        q.ParamByName(QStringLiteral("s")).SetAsInteger(3);  // for the next open: the open select keeps its own
        // Counted by the select as opened with s = 2, even though only one block has been read.
        QCOMPARE(q.RecordCount(), 1000);
        q.Next();
        QCOMPARE(q.RecordCount(), 1000);
        QCOMPARE(q.RecNo(), 2);
        // Through ODBC the count may read rows, so the block bound is checked on the native driver
        // only.
        if (!odbc) QVERIFY(q.FetchedRowCount() <= 20);
        q.Delete();
        // One row deleted from the Status = 2 rows leaves 999, still without reading the rest.
        QCOMPARE(q.RecordCount(), 999);
        if (!odbc) QVERIFY(q.FetchedRowCount() <= 20);
        int read = 0;
        for (q.First(); !q.Eof(); q.Next()) ++read;
        QCOMPARE(read, 999);
        QCOMPARE(q.RecordCount(), 999);

        q.Close();
        // Reopening binds s = 3. c2 is i = 2, whose status is 1 + 2 % 3 = 3, so the filter finds
        // exactly one row.
        q.Open();
        q.SetFilter(QStringLiteral("Descripcion = 'c2'"));
        q.SetFiltered(true);
        QCOMPARE(q.RecordCount(), 1);
        q.SetFiltered(false);
        q.Append();
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("nuevo"));
        q.FieldByName(QStringLiteral("Status")).SetAsInteger(3);
        // All 1000 rows of status 3 are counted; the row being inserted is not yet.
        QCOMPARE(q.RecordCount(), 1000);  // the row being inserted is not counted until posted
        q.Post();
        QCOMPARE(q.RecordCount(), 1001);
    }

    // ---- navigation, locate, filter, bookmarks -----------------------------------------------------------------

    DRIVER_TEST(navigateLocateFilter)
    {
        FETCH_DRIVER();
        // Two categories differ only in case, and 'Folio' appears under three categories.
        fx.Conn->ExecSQL(
            QStringLiteral("insert into config (Categoria, Clave, Valor) values "
                           "('Produccion', 'Folio', '10'), ('produccion', 'Folio', '20'), "
                           "('Produccion', 'Ruta', '/doc'), ('Ventas', 'Folio', '30')"));
        Query q(fx.Conn.get());
        OpenOn(q, QStringLiteral("select * from config order by id_config"));
        // At open the cursor is on row 1, and Bof is set; Prior from there stays put.
        QVERIFY(q.Bof());
        QCOMPARE(q.RecNo(), 1);
        q.Prior();
        QVERIFY(q.Bof());
        QCOMPARE(q.RecordCount(), 4);
        // The exact-case 'produccion' is row 2, whose Valor is 20.
        QVERIFY(q.Locate(QStringLiteral("Categoria;Clave"), QVariantList{"produccion", "Folio"}));
        QCOMPARE(q.FieldByName(QStringLiteral("Valor")).AsString(), QStringLiteral("20"));
        QCOMPARE(q.RecNo(), 2);
        QVERIFY(!q.Locate(QStringLiteral("Categoria;Clave"), QVariantList{"Produccion", "folio"}));   // case matters
        QVERIFY(!q.Locate(QStringLiteral("Categoria;Clave"), QVariantList{"Produccion ", "Folio"}));  // whole values
        QCOMPARE(q.RecNo(), 2);  // a failed locate does not move
        // Marks row 2 so the cursor can come back after Last.
        const Bookmark here = q.GetBookmark();
        q.Last();
        // Eof is already set on the last row, and Next from there stays.
        QVERIFY(q.Eof());
        QCOMPARE(q.FieldByName(QStringLiteral("Valor")).AsInteger(), 30);
        q.Next();
        QVERIFY(q.Eof());
        q.GotoBookmark(here);
        QCOMPARE(q.FieldByName(QStringLiteral("Valor")).AsString(), QStringLiteral("20"));
        int seen = 0;
        for (q.First(); !q.Eof(); q.Next()) ++seen;
        QCOMPARE(seen, 4);
        // Finds the Ruta row's Valor.
        QCOMPARE(q.Lookup(QStringLiteral("Clave"), {QStringLiteral("Ruta")}, QStringLiteral("Valor")).toString(),
                 QStringLiteral("/doc"));

        q.SetFilter(QStringLiteral("id_config = 3"));
        q.SetFiltered(true);
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.FieldByName(QStringLiteral("Clave")).AsString(), QStringLiteral("Ruta"));
        // Changing the filter text while filtered applies it at once: only Ventas has Folio with
        // value 30.
        q.SetFilter(QStringLiteral("Clave = 'Folio' and Valor = '30'"));
        QCOMPARE(q.RecordCount(), 1);
        QCOMPARE(q.FieldByName(QStringLiteral("Categoria")).AsString(), QStringLiteral("Ventas"));
        // like is not a filter operator here, so setting it is refused.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.SetFilter(QStringLiteral("Clave like 'x%'")));
        q.SetFilter(QStringLiteral("id_config = 1"));
        // With the filter off, all 4 rows count again, whatever the filter text.
        q.SetFiltered(false);
        QCOMPARE(q.RecordCount(), 4);

        // the settings table through a Table: refresh, locate, edit, post
        Table t(fx.Conn.get());
        t.SetTableName(QStringLiteral("config"));
        t.Open();
        // The table works out its key field from the primary key.
        QCOMPARE(t.KeyFieldName(), QStringLiteral("id_config"));
        QVERIFY(t.Locate(QStringLiteral("Categoria;Clave"), QVariantList{"Produccion", "Folio"}));
        t.Edit();
        t.FieldByName(QStringLiteral("Valor")).SetAsString(QStringLiteral("11"));
        t.Post();
        // Reopening reads the table again, so the edit found by FindKey below is the stored one.
        t.Close();
        t.Open();
        t.SetIndexFieldNames(QStringLiteral("Valor"));
        QVERIFY(t.FindKey({QStringLiteral("11")}));
        QCOMPARE(t.FieldByName(QStringLiteral("Clave")).AsString(), QStringLiteral("Folio"));
        t.First();
        // Ordered by Valor as text: '/' sorts before the digits, so "/doc" comes before "11", "20"
        // and "30".
        QCOMPARE(t.FieldByName(QStringLiteral("Valor")).AsString(), QStringLiteral("/doc"));  // ordered by Valor
    }

    void largeIdsSortExactly()
    {
        // 2^53 + 1 is no double: ids beyond 2^53 must still sort and be found by their exact values
        Fixture fx(false);
        // 2^53 and 2^53 + 1 are the same double, so ordering or matching by double would confuse
        // the first two ids.
        fx.Conn->ExecSQL(
            QStringLiteral("insert into Produccion (id_produccion, Folio) values "
                           "(9007199254740993, 1), (9007199254740992, 2), (9007199254740994, 3), "
                           "(9007199254740995, 4)"));
        Query q(fx.Conn.get());
        // The select orders by folio: ids come out 2^53 + 1, 2^53, 2^53 + 2, 2^53 + 3.
        OpenOn(q, QStringLiteral("select id_produccion, Folio from Produccion order by Folio"));
        // The index reorders the rows by exact id, which the comparison below checks.
        q.SetIndexFieldNames(QStringLiteral("id_produccion"));
        QList<qint64> ids;
        for (q.First(); !q.Eof(); q.Next()) ids << q.FieldByName(QStringLiteral("id_produccion")).AsLargeInt();
        QCOMPARE(ids, (QList<qint64>{9007199254740992, 9007199254740993, 9007199254740994, 9007199254740995}));
        // Locate finds 2^53 + 1 itself, the row with folio 1, not its neighbour 2^53.
        QVERIFY(q.Locate(QStringLiteral("id_produccion"), QVariantList{qint64(9007199254740993)}));
        QCOMPARE(q.FieldByName(QStringLiteral("Folio")).AsInteger(), 1);
    }

    DRIVER_TEST(refreshKeepsTheRow)
    {
        FETCH_DRIVER();
        fx.Conn->ExecSQL(QStringLiteral("insert into Costeo (Descripcion) values ('a'), ('b'), ('c')"));
        Query q(fx.Conn.get());
        OpenOn(q, QStringLiteral("select * from Costeo order by id_costeo"));
        // On the 'b' row, which becomes the first row once 'a' is deleted.
        q.Next();
        fx.Conn->ExecSQL(QStringLiteral("update Costeo set Descripcion = 'B' where Descripcion = 'b'"));
        fx.Conn->ExecSQL(QStringLiteral("delete from Costeo where Descripcion = 'a'"));
        // Refresh reads again, stays on the same row by its key although its position changed, and
        // shows the new text.
        q.Refresh();
        QCOMPARE(q.FieldByName(QStringLiteral("Descripcion")).AsString(), QStringLiteral("B"));
        QCOMPARE(q.RecordCount(), 2);
        q.Open();  // opening an open dataset does nothing
        QCOMPARE(q.FieldByName(QStringLiteral("Descripcion")).AsString(), QStringLiteral("B"));
    }

    // ---- master-detail ----------------------------------------------------------------------------------------

    DRIVER_TEST(masterDetailByParameter)
    {
        FETCH_DRIVER();
        // Project 1 has two lines, project 2 one.
        fx.Seed(2, "(id_produccion, Cantidad, Importe) values (1, 1, 10), (1, 2, 20), (2, 5, 50)");
        MasterDetail md(fx.Conn.get(), QString());
        Query &master = md.master, &detail = md.detail;
        md.Open();
        QCOMPARE(detail.RecordCount(), 2);
        master.Next();
        QCOMPARE(detail.RecordCount(), 1);
        QCOMPARE(detail.FieldByName(QStringLiteral("Cantidad")).AsInteger(), 5);
        detail.Append();
        // The appended line takes the master's current key, 2.
        QCOMPARE(detail.FieldByName(QStringLiteral("id_produccion")).AsLargeInt(), 2);  // the master's key
        detail.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(6);
        detail.Post();
        master.First();
        // Both projects now have two lines: the appended one is in project 2.
        QCOMPARE(detail.RecordCount(), 2);
        master.Last();
        QCOMPARE(detail.RecordCount(), 2);
    }

    DRIVER_TEST(masterDetailByRange)
    {
        FETCH_DRIVER();
        // Project 1's lines sum 10.5 + 30.25 = 40.75, project 2's 20 + 40 = 60, and project 3 has
        // none.
        fx.Seed(3, "(id_produccion, Cantidad, Importe) values (1, 1, 10.5), (2, 2, 20), (1, 3, 30.25), (2, 4, 40)");
        MasterDetail md(fx.Conn.get(), QStringLiteral("id_produccion"));
        Query &master = md.master, &detail = md.detail;
        md.Open();
        auto sum = [&] {
            rtl::Currency total;
            for (detail.First(); !detail.Eof(); detail.Next())
                total += detail.FieldByName(QStringLiteral("Importe")).AsCurrency();
            return total;
        };
        QCOMPARE(detail.RecordCount(), 2);
        QCOMPARE(sum(), rtl::Currency::FromString("40.75"));
        // Read once; after moving the master the count must not grow.
        const int fetched = detail.FetchedRowCount();
        master.Next();
        QCOMPARE(detail.RecordCount(), 2);
        QCOMPARE(sum(), rtl::Currency(60));
        QCOMPARE(detail.FetchedRowCount(), fetched);  // fetched once
        master.Next();
        QVERIFY(detail.IsEmpty());
        detail.Append();
        // Appending under project 3 takes its key from the master, though the detail was empty.
        QCOMPARE(detail.FieldByName(QStringLiteral("id_produccion")).AsLargeInt(), 3);
        detail.FieldByName(QStringLiteral("Importe")).SetAsCurrency(rtl::Currency(7));
        detail.Post();
        QCOMPARE(detail.RecordCount(), 1);
        master.First();
        QCOMPARE(detail.RecordCount(), 2);
    }

    // Closing never stores a pending edit, whichever closes first: the detail, its master or the connection.
    // The detail hears its master close while its own row is still in edit; that must not post it either.
    void closingDropsPendingEdits_data()
    {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<QString>("closes");
        QTest::addColumn<bool>("range");
        // Both drivers, each of three closers, each link kind: twelve rows.
        for (bool odbc : testsupport::kDrivers)
            for (const char* closes : {"detail", "master", "connection"})
                for (bool range : {false, true})
                    QTest::addRow("%s, %s closes, %s", testsupport::DriverName(odbc), closes,
                                  range ? "range" : "parameter")
                        << odbc << QString::fromLatin1(closes) << range;
    }
    void closingDropsPendingEdits()
    {
        QFETCH(bool, odbc);
        QFETCH(QString, closes);
        QFETCH(bool, range);
        SKIP_WITHOUT_ODBC(odbc);
        Fixture fx(odbc);
        // One project with folio 1 and two lines with Cantidad 1 and 2.
        fx.Seed(1, "(id_produccion, Cantidad, Importe) values (1, 1, 10), (1, 2, 20)");
        MasterDetail md(fx.Conn.get(), range ? QStringLiteral("id_produccion") : QString());
        Query &master = md.master, &detail = md.detail;
        md.Open();
        master.Edit();
        master.FieldByName(QStringLiteral("Folio")).SetAsInteger(99);
        detail.Edit();
        detail.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(7);
        if (closes == QStringLiteral("detail"))
            detail.Close();
        else if (closes == QStringLiteral("master"))
            master.Close();
        else
            fx.Conn->Close();
        // Only closing the detail alone leaves the master in edit; closing the master or the
        // connection ends both edits.
        QCOMPARE(master.State() == DataSetState::Edit, closes == QStringLiteral("detail"));
        QVERIFY(detail.State() != DataSetState::Edit);
        master.Cancel();
        if (!fx.Conn->Connected()) fx.Conn->Open();
        // The master's 99 was never stored: the folio is still the seeded 1.
        QCOMPARE(fx.Scalar(QStringLiteral("select Folio from Produccion")).toInt(), 1);
        // Both lines keep their Cantidad, in key order: "1,2", not the 7 that was typed.
        QCOMPARE(
            fx.Scalar(QStringLiteral("select group_concat(Cantidad) from (select Cantidad from Produccion_Partidas "
                                     "order by id_produccionPartida)"))
                .toString(),
            QStringLiteral("1,2"));
        // a new row typed and left is dropped the same way
        detail.Open();
        // A typed row under a connection that then closes is not stored: the count stays 2.
        detail.Append();
        detail.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(8);
        fx.Conn->Close();
        fx.Conn->Open();
        QCOMPARE(fx.Scalar(QStringLiteral("select count(*) from Produccion_Partidas")).toInt(), 2);
    }

    // A range link keeps its rows in index order (a second index field orders within the master's range, equal
    // keys keep the order they came in) and follows edits, deletes, appends and a filter.
    DRIVER_TEST(rangeLinkFollowsChanges)
    {
        FETCH_DRIVER();
        // Lines as (project, Cantidad): (2,5), (1,3), (3,1), (1,1), (2,2), (1,2).
        fx.Seed(3, "(id_produccion, Cantidad) values (2, 5), (1, 3), (3, 1), (1, 1), (2, 2), (1, 2)");
        MasterDetail md(fx.Conn.get(), QStringLiteral("id_produccion;Cantidad"));
        Query &master = md.master, &detail = md.detail;
        // Linked to the same master through md.Link, with the project id alone as index.
        Query arrival(fx.Conn.get());  // one index field: equal keys in the order they came
        md.Link(arrival, QStringLiteral("id_produccion"));
        // Walks from the first row, so it moves the cursor of the query it is given.
        auto cantidades = [](Query& q) {
            QList<int> list;
            for (q.First(); !q.Eof(); q.Next()) list << q.FieldByName(QStringLiteral("Cantidad")).AsInteger();
            return list;
        };
        md.Open();
        arrival.Open();
        QCOMPARE(cantidades(detail), (QList<int>{1, 2, 3}));
        // With the id alone as index, project 1's lines keep insert order 3, 1, 2, while detail
        // orders them by Cantidad: 1, 2, 3.
        QCOMPARE(cantidades(arrival), (QList<int>{3, 1, 2}));
        master.Next();
        QCOMPARE(cantidades(detail), (QList<int>{2, 5}));
        master.Next();
        QCOMPARE(cantidades(detail), (QList<int>{1}));
        // the row moves to another project: gone here, in its place there
        detail.Edit();
        // Moving project 3's only line to project 1 with Cantidad 4 leaves project 3 empty;
        // project 1 becomes 1, 2, 3, 4.
        detail.FieldByName(QStringLiteral("id_produccion")).SetAsLargeInt(1);
        detail.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(4);
        detail.Post();
        QVERIFY(detail.IsEmpty());
        master.First();
        QCOMPARE(cantidades(detail), (QList<int>{1, 2, 3, 4}));
        detail.First();
        // Deletes project 1's first line, Cantidad 1.
        detail.Delete();
        QCOMPARE(cantidades(detail), (QList<int>{2, 3, 4}));
        master.Next();
        detail.Append();
        // The new line takes project 2's key and lands between 2 and 5.
        detail.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(3);
        detail.Post();
        QCOMPARE(cantidades(detail), (QList<int>{2, 3, 5}));
        detail.SetFilter(QStringLiteral("Cantidad = 2"));
        detail.SetFiltered(true);
        QCOMPARE(cantidades(detail), (QList<int>{2}));
        master.First();
        // The filter stays on across a master move: project 1's 2, 3, 4 filter down to 2.
        QCOMPARE(cantidades(detail), (QList<int>{2}));
        detail.SetFiltered(false);
        QCOMPARE(cantidades(detail), (QList<int>{2, 3, 4}));
        // The database agrees: project 1 now has three lines.
        QCOMPARE(fx.Scalar(QStringLiteral("select count(*) from Produccion_Partidas where id_produccion = 1")).toInt(),
                 3);
    }

    // Declared fields read what the result columns give, whatever form the values were stored in, and take
    // parameters of every kind.
    DRIVER_TEST(declaredFieldsReadWhatTheColumnsGive)
    {
        FETCH_DRIVER();
        // Five rows of mixed stored forms: numbers as text and as doubles, dates with a T, with no
        // time, in a day-first form and with seven fraction digits, guids in either case, and text
        // that is no guid.
        fx.Conn->ExecSQL(QStringLiteral(
            "insert into Produccion (Folio, Descripcion, Total, Fecha, UID, Status, Porcentaje, Activo, Notas) values "
            "(9007199254740993, 'uno', 2.675, '2024-02-29 23:59:58.123', '{6F9619FF-8B86-D011-B42D-00C04FC964FF}', 1, "
            "15.5, 1, 'Descripción ñ €'), "
            "(2, 'dos', 25, '2024-02-29T08:00:00.000', '{6f9619ff-8b86-d011-b42d-00c04fc964ff}', 2, '15.50', 0, null), "
            "(3, 'tres', '1155.00', '2024-02-29', '6f9619ff-8b86-d011-b42d-00c04fc964ff', 3, 0.12345, null, ''), "
            "(4, 'cuatro', 123456789012.3456, '31/01/2026 10:30', null, null, null, null, null), "
            "(5, null, 0.30000000000000004, '2024-02-29 23:59:58.1234567', 'no es guid', null, null, null, null)"));
        const QString sql = QStringLiteral("select * from Produccion order by id_produccion");
        Query undeclared(fx.Conn.get());
        undeclared.SetSQL(sql);
        undeclared.Open();
        Query declared(fx.Conn.get());
        declared.SetSQL(sql);
        // The declared query gets the same names, types and sizes as the fields the undeclared
        // query made for itself.
        for (int i = 0; i < undeclared.FieldCount(); ++i)
            declared.AddField(undeclared.Fields(i).FieldName(), undeclared.Fields(i).DataType(),
                              undeclared.Fields(i).Size());
        declared.Open();
        QCOMPARE(declared.RecordCount(), 5);
        QCOMPARE(undeclared.RecordCount(), 5);
        for (undeclared.First(), declared.First(); !undeclared.Eof(); undeclared.Next(), declared.Next()) {
            // Keeps both walks in step: the declared one must not end first.
            QVERIFY(!declared.Eof());
            for (int i = 0; i < undeclared.FieldCount(); ++i) {
                const QVariant a = undeclared.Fields(i).Value(), b = declared.Fields(i).Value();
                // Same type, same value and same nullness, field by field; the message names the
                // row, the field and both values.
                QVERIFY2(a.metaType() == b.metaType() && ValuesEqual(a, b) && a.isNull() == b.isNull(),
                         qPrintable(QStringLiteral("row %1, %2: %3 against %4")
                                        .arg(undeclared.RecNo())
                                        .arg(undeclared.Fields(i).FieldName(), a.toString(), b.toString())));
            }
        }
        declared.First();
        QCOMPARE(declared.FieldByName(QStringLiteral("Folio")).AsLargeInt(), 9007199254740993LL);
        // The double 2.675 reads as the exact amount 2.675.
        QCOMPARE(declared.FieldByName(QStringLiteral("Total")).AsCurrency(), rtl::Currency::FromString("2.675"));
        QCOMPARE(declared.FieldByName(QStringLiteral("Fecha")).AsQDateTime(),
                 QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123)));
        QCOMPARE(declared.FieldByName(QStringLiteral("Notas")).AsString(), QStringLiteral("Descripción ñ €"));
        declared.Next();
        QCOMPARE(declared.FieldByName(QStringLiteral("UID")).AsString(),
                 QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
        declared.Last();
        // The double 0.30000000000000004 reads as the four-decimal amount 0.3.
        QCOMPARE(declared.FieldByName(QStringLiteral("Total")).AsCurrency(), rtl::Currency::FromString("0.3"));

        Query params(fx.Conn.get());
        params.SetSQL(
            QStringLiteral("select * from Produccion where Total = :t and Fecha = :f and Descripcion = :d "
                           "and UID = :u and Folio = :n and :nada is null"));
        // Only two declared fields, so the result has those two, as the last check shows.
        params.AddField(QStringLiteral("Folio"), FieldType::LargeInt);
        params.AddField(QStringLiteral("Descripcion"), FieldType::String, 20);
        // Each parameter must match the stored form: the amount, the time with milliseconds, and
        // the guid braced and upper case as row 1 holds it; :nada, never set, is null.
        params.ParamByName(QStringLiteral("t")).SetAsCurrency(rtl::Currency::FromString("2.675"));
        params.ParamByName(QStringLiteral("f")).SetAsQDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 123)));
        params.ParamByName(QStringLiteral("d")).SetAsString(QStringLiteral("uno"));
        params.ParamByName(QStringLiteral("u")).SetAsString(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
        params.ParamByName(QStringLiteral("n")).SetAsLargeInt(9007199254740993LL);
        params.Open();
        QCOMPARE(params.RecordCount(), 1);
        QCOMPARE(params.FieldByName(QStringLiteral("Descripcion")).AsString(), QStringLiteral("uno"));
        QCOMPARE(params.FieldCount(), 2);
    }

    // An error that the database raises while the rows are read, not when the statement is prepared.
    DRIVER_TEST(errorsWhileReadingReachTheCaller)
    {
        FETCH_DRIVER();
        fx.Conn->ExecSQL(QStringLiteral("insert into Produccion (Folio) values (1)"));
        Query q(fx.Conn.get());
        // With Folio = 1, -9223372036854775807 - 1 is the smallest 64-bit integer, whose abs
        // overflows, so SQLite raises the error while stepping over the row, not at prepare.
        q.SetSQL(QStringLiteral("select * from Produccion where abs(-9223372036854775807 - Folio) > 0"));
        q.AddField(QStringLiteral("Folio"), FieldType::LargeInt);
        const QString error = DatabaseError([&] { q.Open(); });
        QVERIFY2(error.contains(QStringLiteral("integer overflow")), qPrintable(error));
        // The failed read leaves the dataset inactive.
        QVERIFY(!q.Active());
    }

    // ---- fields: calculated, lookup, text, formats -------------------------------------------------------------

    DRIVER_TEST(calculatedAndLookupFields)
    {
        FETCH_DRIVER();
        // Costing ids 1 and 2 are 'Diseño' and 'Corte'; the lines' Cantidad 1, 2 and 9 are used
        // below as costing ids.
        fx.Conn->ExecSQL(QStringLiteral("insert into Costeo (Descripcion, Status) values ('Diseño', 1), ('Corte', 1)"));
        fx.Conn->ExecSQL(
            QStringLiteral("insert into Produccion_Partidas (id_produccion, Cantidad, Importe) values (null, 1, 1), "
                           "(null, 2, 1234.5), (null, 9, 0)"));
        Query costeos(fx.Conn.get());
        // The lookup source must be open for the lookup field to find its values.
        OpenOn(costeos,
               QStringLiteral("select id_costeo, Descripcion from Costeo where Status = 1 order by id_costeo"));
        Query q(fx.Conn.get());
        q.SetSQL(QStringLiteral("select * from Produccion_Partidas order by id_produccionPartida"));
        // Only these three columns become data fields; id_produccion, which the select returns
        // too, does not.
        q.AddField(QStringLiteral("id_produccionPartida"), FieldType::LargeInt);
        q.AddField(QStringLiteral("Cantidad"), FieldType::Integer);
        q.AddField(QStringLiteral("Importe"), FieldType::Currency).SetDisplayFormat(QStringLiteral("$ #,###,##0.00"));
        // A calculated field whose text is always "0", whatever its value.
        q.AddCalcField(QStringLiteral("Imagen"), FieldType::Integer).SetOnGetText([](Field&, QString& text, bool) {
            text = QStringLiteral("0");
        });
        q.AddCalcField(QStringLiteral("Doble"), FieldType::Integer);
        // Concepto is the Descripcion of the costing whose id_costeo equals this row's Cantidad: 1
        // gives Diseño, 2 Corte, and 9 matches nothing, so it is null.
        q.AddLookupField(QStringLiteral("Concepto"), FieldType::String, 100, &costeos, QStringLiteral("id_costeo"),
                         QStringLiteral("Descripcion"), QStringLiteral("Cantidad"));
        q.SetOnCalcFields([](Dataset& d) {
            d.FieldByName(QStringLiteral("Doble"))
                .SetAsInteger(d.FieldByName(QStringLiteral("Cantidad")).AsInteger() * 2);
        });
        q.Open();
        // Three declared fields plus two calculated and one lookup field.
        QCOMPARE(q.FieldCount(), 6);
        QVERIFY(!q.FindField(QStringLiteral("id_produccion")));  // not declared: not there
        QCOMPARE(q.FieldByName(QStringLiteral("Imagen")).DisplayText(), QStringLiteral("0"));
        QCOMPARE(q.FieldByName(QStringLiteral("Doble")).AsInteger(), 2);
        QCOMPARE(q.FieldByName(QStringLiteral("Concepto")).AsString(), QStringLiteral("Diseño"));
        q.Next();
        // 1234.5 with the display format "$ #,###,##0.00" shows as "$ 1,234.50".
        QCOMPARE(q.FieldByName(QStringLiteral("Importe")).DisplayText(), QStringLiteral("$ 1,234.50"));
        QCOMPARE(q.FieldByName(QStringLiteral("Concepto")).AsString(), QStringLiteral("Corte"));
        q.Edit();
        q.FieldByName(QStringLiteral("Cantidad")).SetAsInteger(1);
        // Setting Cantidad to 1 in edit recomputes both Doble and the lookup at once.
        QCOMPARE(q.FieldByName(QStringLiteral("Doble")).AsInteger(), 2);  // recomputed while editing
        QCOMPARE(q.FieldByName(QStringLiteral("Concepto")).AsString(), QStringLiteral("Diseño"));
        // Calculated fields refuse assignment from outside OnCalcFields.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, q.FieldByName(QStringLiteral("Doble")).SetAsInteger(5));
        q.Post();
        q.Next();
        QVERIFY(q.FieldByName(QStringLiteral("Concepto")).IsNull());  // no such concept
        // Row index 0 is the first row, Cantidad 1, so Doble is 2; DisplayTextAt(1) reads the
        // second row without moving the cursor.
        QCOMPARE(q.ValueAt(0, q.FieldByName(QStringLiteral("Doble"))).toInt(), 2);
        QCOMPARE(q.DisplayTextAt(1, q.FieldByName(QStringLiteral("Importe"))), QStringLiteral("$ 1,234.50"));
        // a declared field the select does not return
        Query bad(fx.Conn.get());
        bad.SetSQL(QStringLiteral("select id_costeo from Costeo"));
        bad.AddField(QStringLiteral("Nada"), FieldType::Integer);
        // A declared field the select does not return makes Open fail.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, bad.Open());
    }

    // ---- data source, controls ---------------------------------------------------------------------------------

    DRIVER_TEST(dataSourceObservers)
    {
        FETCH_DRIVER();
        fx.Conn->ExecSQL(QStringLiteral("insert into Costeo (Descripcion) values ('a'), ('b'), ('c')"));
        Query q(fx.Conn.get());
        q.SetSQL(QStringLiteral("select * from Costeo"));
        DataSource dts(&q);
        QList<DataEvent> events;
        // The token identifies this handler for Unsubscribe below.
        const int token = dts.Subscribe([&](DataEvent e, Field*) { events << e; });
        q.Open();
        QVERIFY(events.contains(DataEvent::ActiveChanged));
        events.clear();
        // Disables nest: two must be matched by two enables before anything is told.
        q.DisableControls();
        q.DisableControls();
        q.Next();
        q.Next();
        q.EnableControls();
        QVERIFY(events.isEmpty());
        q.EnableControls();
        // The two moves made while disabled come out as one DataSetChanged.
        QCOMPARE(events, QList<DataEvent>{DataEvent::DataSetChanged});  // told once
        events.clear();
        // Without auto-edit, the source's Edit refuses to put the dataset into edit.
        dts.SetAutoEdit(false);
        QVERIFY(!dts.Edit());
        QCOMPARE(q.State(), DataSetState::Browse);
        dts.SetAutoEdit(true);
        QVERIFY(dts.Edit());
        QCOMPARE(dts.State(), DataSetState::Edit);
        QVERIFY(events.contains(DataEvent::StateChanged));
        q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("z"));
        QVERIFY(events.contains(DataEvent::RecordChanged));
        q.Cancel();
        // After unsubscribing, moving the cursor tells this handler nothing.
        dts.Unsubscribe(token);
        events.clear();
        q.First();
        QVERIFY(events.isEmpty());
    }

    // ---- memory tables ----------------------------------------------------------------------------------------

    void memTable()
    {
        MemTable m;
        m.AddField(QStringLiteral("id_usuario"), FieldType::LargeInt);
        // Categoria holds at most 5 characters.
        m.AddField(QStringLiteral("Categoria"), FieldType::String, 5);
        m.AddField(QStringLiteral("Permiso"), FieldType::Boolean);
        m.Open();
        QVERIFY(m.IsEmpty());
        for (int i = 0; i < 3; ++i) {
            m.Append();
            m.FieldByName(QStringLiteral("id_usuario")).SetAsInteger(i);
            m.FieldByName(QStringLiteral("Categoria")).SetAsString(QStringLiteral("C%1").arg(i));
            // Odd ids get true, so C1 has the permission.
            m.FieldByName(QStringLiteral("Permiso")).SetAsBoolean(i % 2);
            m.Post();
        }
        QCOMPARE(m.RecordCount(), 3);
        // A single name with a single value, not a list.
        QVERIFY(m.Locate(QStringLiteral("Categoria"), QStringLiteral("C1")));
        QVERIFY(m.FieldByName(QStringLiteral("Permiso")).AsBoolean());
        m.Delete();
        QCOMPARE(m.RecordCount(), 2);
        m.Append();
        // Five characters fit; "largo!" below has six and is refused at Post.
        m.FieldByName(QStringLiteral("Categoria")).SetAsString(QStringLiteral("largo"));
        m.Post();
        m.Append();
        m.FieldByName(QStringLiteral("Categoria")).SetAsString(QStringLiteral("largo!"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, m.Post());
        m.Cancel();
        m.Close();
        m.Open();
        QVERIFY(m.IsEmpty());  // closing drops the rows
    }

    // Rows are carved from blocks: many rows past a block's end, deletes and cancelled inserts among them,
    // edits kept apart until posted, and a reopened table starting from nothing.
    void manyRowsSurviveDeletesEditsAndReopening()
    {
        MemTable m;
        m.AddField(QStringLiteral("n"), FieldType::Integer);
        m.AddField(QStringLiteral("Texto"), FieldType::String, 20);
        // Appends and posts one row: n and the text "fila n".
        const auto add = [&](int n) {
            m.Append();
            m.FieldByName(QStringLiteral("n")).SetAsInteger(n);
            m.FieldByName(QStringLiteral("Texto")).SetAsString(QStringLiteral("fila %1").arg(n));
            m.Post();
        };
        const auto contents = [&] {
            QStringList out;
            for (m.First(); !m.Eof(); m.Next())
                out << QStringLiteral("%1:%2")
                           .arg(m.FieldByName(QStringLiteral("n")).AsInteger())
                           .arg(m.FieldByName(QStringLiteral("Texto")).AsString());
            return out;
        };
        // Two rounds on the same table: after Close, the reopened table must start empty and hold
        // the same rows again.
        for (int round = 0; round < 2; ++round) {
            m.Open();
            QVERIFY(m.IsEmpty());
            constexpr int kRows = 5000;
            QStringList expected;
            for (int i = 0; i < kRows; ++i) {
                add(i);
                // The branches exclude one another, in this order: multiples of 3 are deleted;
                // multiples of 7 get an append that is cancelled; multiples of 11 are edited,
                // posted on odd i and cancelled on even.
                if (i % 3 == 0) {
                    m.Delete();  // the row just added
                } else if (i % 7 == 0) {
                    m.Append();
                    m.FieldByName(QStringLiteral("n")).SetAsInteger(-1);
                    m.Cancel();
                } else if (i % 11 == 0) {
                    m.Edit();
                    m.FieldByName(QStringLiteral("Texto")).SetAsString(QStringLiteral("cambiada"));
                    if (i % 2)
                        m.Post();
                    else
                        m.Cancel();
                }
                // E.g. 11 becomes "11:cambiada", 22 stays "22:fila 22" (cancelled), 77 stays
                // "77:fila 77" (the 7 branch ran), and 33 is gone.
                if (i % 3 != 0)
                    expected << QStringLiteral("%1:%2").arg(i).arg(i % 11 == 0 && i % 7 != 0 && i % 2
                                                                       ? QStringLiteral("cambiada")
                                                                       : QStringLiteral("fila %1").arg(i));
            }
            for (int i = kRows; i < kRows + 300; ++i) {  // appended after the deletes
                add(i);
                expected << QStringLiteral("%1:fila %1").arg(i);
            }
            // 5000 rows less the 1667 multiples of 3 from 0 to 4998 leaves 3333, plus 300 gives
            // 3633.
            QCOMPARE(m.RecordCount(), int(expected.size()));
            QCOMPARE(contents(), expected);
            // Closing drops every row, which the next round's IsEmpty check relies on.
            m.Close();
        }
    }
};

int main(int argc, char** argv)
{
    // The same executable is started again for RunInOtherProcess; in that role it runs the other
    // process's work and returns before any test runs.
    if (testsupport::IsOtherProcess()) return testsupport::RunOtherProcess(argc, argv);
    QCoreApplication app(argc, argv);
    TestDataset t;
    // Lets the test find files relative to its source directory.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_dataset.moc"
