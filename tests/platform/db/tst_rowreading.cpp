// Reading rows and reusing statements: a dataset with declared fields reads each stored form as the general
// conversion does; a statement kept by the connection is never shared while in use and never outlives a
// schema change; an append-only dataset keeps no rows and still posts and reads back identities.
#include "platform/db/Dataset.h"
#include "support/Drivers.h"
#include "support/LocalZone.h"
#include "support/TestDatabase.h"

#include "platform/rtl/Exception.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace db;
using testsupport::LocalZone;
using testsupport::TestDatabase;
using testsupport::TestFolder;

namespace {

struct Fixture {
    TestFolder Folder;
    std::unique_ptr<TestDatabase> Db;
    std::unique_ptr<Connection> Conn;

    explicit Fixture(bool odbc, const QString& schema)
    {
        Db = std::make_unique<TestDatabase>(Folder, schema);
        Conn = Db->Connect(odbc);
    }
};

// A query over `sql` with declared fields (name, type, size).
std::unique_ptr<Query> Declared(Connection* c, const QString& sql,
                                std::initializer_list<std::tuple<const char*, FieldType, int>> fields)
{
    auto q = std::make_unique<Query>(c);
    q->SetSQL(sql);
    for (const auto& [name, type, size] : fields) q->AddField(QString::fromLatin1(name), type, size);
    return q;
}

}  // namespace

class TestRowReading : public QObject {
    Q_OBJECT

private slots:
    // Another program holding the database makes a write wait and then fail with what happened and what to
    // do, in Spanish, never SQLite's bare "database is locked".
    void aBusyDatabaseSaysWhatToDo()
    {
        Fixture fx(false, QStringLiteral("create table T (id integer primary key, n int);"));
        QSqlDatabase otro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("otro programa"));
        {
            otro.setDatabaseName(fx.Db->FilePath());
            QVERIFY(otro.open());
            QSqlQuery bloqueo(otro);
            QVERIFY(bloqueo.exec(QStringLiteral("begin exclusive")));
            try {
                fx.Conn->ExecSQL(QStringLiteral("insert into T (n) values (1)"));
                QFAIL("written");
            } catch (const rtl::Exception& e) {
                QVERIFY2(e.Message().startsWith(QStringLiteral("La base de datos está ocupada por otro usuario o "
                                                               "programa. Espere un momento y vuelva a intentarlo.")),
                         qPrintable(e.Message()));
                QVERIFY2(!e.Message().contains(QStringLiteral("locked")), qPrintable(e.Message()));
            }
            bloqueo.exec(QStringLiteral("rollback"));
            otro.close();
        }
        otro = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("otro programa"));
    }

    // Each stored value read through declared fields (straight from the column on the native driver, through
    // the driver's values over ODBC) against the same rows read with fields made from the result columns
    // (the general conversion of the driver's value): same type, same value, same text.
    void storedFormsReadAsTheGeneralConversion_data()
    {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<QString>("declared");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("text");  // null: the comparison with the general conversion only
        for (bool odbc : testsupport::kDrivers) {
            auto row = [&](const char* name) -> QTestData& {
                return testsupport::NewDriverRow(odbc, QLatin1String(name));
            };
            row("bigint above 2^53") << odbc << "bigint"
                                     << "9007199254740993"
                                     << "9007199254740993";
            row("int") << odbc << "int"
                       << "-42"
                       << "-42";
            row("int beyond its range") << odbc << "int"
                                        << "3000000000"
                                        << "3000000000";
            row("smallint") << odbc << "smallint"
                            << "7"
                            << "7";
            row("smallint beyond its range") << odbc << "smallint"
                                             << "40000"
                                             << "40000";
            row("int stored as text") << odbc << "int"
                                      << "'12'"
                                      << "12";
            row("money as a double") << odbc << "money"
                                     << "123.4567"
                                     << "123.4567";
            row("money as an integer") << odbc << "money"
                                       << "12"
                                       << "12";
            row("money as exact text") << odbc << "money"
                                       << "'1155.0000'"
                                       << "1155";
            row("money off a four-place decimal") << odbc << "money"
                                                  << "0.1 + 0.2"
                                                  << "0.3";
            row("money beyond its range") << odbc << "money"
                                          << "922337203685477.5807" << QString();
            row("money integer beyond its range") << odbc << "money"
                                                  << "9223372036854775807" << QString();
            row("decimal") << odbc << "decimal(5,2)"
                           << "15.5"
                           << "15.5";
            row("float from an integer") << odbc << "float"
                                         << "3"
                                         << "3";
            row("date, stored form") << odbc << "datetime"
                                     << "'2026-12-15 09:30:05.007'"
                                     << "";
            row("date, T form") << odbc << "datetime"
                                << "'2026-12-15T09:30:05.007'"
                                << "";
            row("date only") << odbc << "datetime"
                             << "'2026-12-15'"
                             << "";
            row("date, other fraction") << odbc << "datetime"
                                        << "'2026-12-15 09:30:05.5'"
                                        << "";
            row("date empty") << odbc << "datetime"
                              << "''"
                              << "";
            // (the ODBC driver gives its own value for these two, which both readings share)
            row("date impossible") << odbc << "datetime"
                                   << "'2026-02-30 10:00:00'"
                                   << (odbc ? QString() : QStringLiteral("2026-02-30 10:00:00"));
            row("guid stored form") << odbc << "uniqueidentifier char(38)"
                                    << "'{6F9619FF-8B86-D011-B42D-00C04FC964FF}'"
                                    << "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
            row("guid lower case") << odbc << "uniqueidentifier char(38)"
                                   << "'{6f9619ff-8b86-d011-b42d-00c04fc964ff}'"
                                   << "{6F9619FF-8B86-D011-B42D-00C04FC964FF}";
            row("bit 1") << odbc << "bit"
                         << "1"
                         << "True";
            row("bit 0") << odbc << "bit"
                         << "0"
                         << "False";
            row("bit as text") << odbc << "bit"
                               << "'true'" << (odbc ? QString() : QStringLiteral("True"));
            row("varchar unicode") << odbc << "varchar(20)"
                                   << "'Descripción ñ €'"
                                   << "Descripción ñ €";
            row("varchar holding a number") << odbc << "varchar(20)"
                                            << "12.5"
                                            << "12.5";
            row("varchar empty") << odbc << "varchar(20)"
                                 << "''"
                                 << "";
            row("nvarchar") << odbc << "nvarchar"
                            << "'línea'"
                            << "línea";
            row("null") << odbc << "money"
                        << "null"
                        << "";
        }
    }
    void storedFormsReadAsTheGeneralConversion()
    {
        QFETCH(bool, odbc);
        QFETCH(QString, declared);
        QFETCH(QString, stored);
        QFETCH(QString, text);
        SKIP_WITHOUT_ODBC(odbc);
        Fixture fx(odbc, QStringLiteral("create table Valores (id integer primary key, v %1);").arg(declared));
        fx.Conn->ExecSQL(QStringLiteral("insert into Valores (v) values (%1)").arg(stored));
        int size = 0;
        const FieldType type = FieldTypeFromDeclared(declared, &size);
        auto fast = Declared(fx.Conn.get(), QStringLiteral("select id, v from Valores"),
                             {{"id", FieldType::LargeInt, 0}, {"v", type, size}});
        Query general(fx.Conn.get());
        general.SetSQL(QStringLiteral("select id, v from Valores"));
        fast->Open();
        general.Open();
        const QVariant a = fast->FieldByName(QStringLiteral("v")).Value();
        const QVariant b = general.FieldByName(QStringLiteral("v")).Value();
        QCOMPARE(general.FieldByName(QStringLiteral("v")).DataType(), type);
        QCOMPARE(a.metaType(), b.metaType());
        QCOMPARE(a.isNull(), b.isNull());
        QVERIFY2(ValuesEqual(a, b), qPrintable(a.toString() + QStringLiteral(" / ") + b.toString()));
        if (type == FieldType::DateTime && !a.isNull() && a.metaType().id() == QMetaType::QDateTime)
            QCOMPARE(a.toDateTime(), b.toDateTime());
        else if (!text.isNull())
            QCOMPARE(fast->FieldByName(QStringLiteral("v")).AsString(), text);
    }

    // A date-time column reads, row by row, the very local date-times the general conversion makes of its texts
    // (the same instant, spec, wall clock and daylight flag; invalid where the clock skips the hour), on the days
    // the clock goes forward and back, each value read again further down the column; and opened again in
    // another zone, the values of that zone.
    void localTimesAcrossClockChanges_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QByteArray>("then");
        QTest::newRow("Mexico City, forward")
            << QByteArray("America/Mexico_City") << QDate(2021, 4, 4) << QByteArray("Europe/Madrid");
        QTest::newRow("Mexico City, back")
            << QByteArray("America/Mexico_City") << QDate(2021, 10, 31) << QByteArray("UTC0");
        QTest::newRow("Madrid, forward") << QByteArray("Europe/Madrid") << QDate(2021, 3, 28)
                                         << QByteArray("America/Mexico_City");
        QTest::newRow("Madrid, back") << QByteArray("Europe/Madrid") << QDate(2021, 10, 31) << QByteArray("UTC0");
    }
    void localTimesAcrossClockChanges()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, day);
        QFETCH(QByteArray, then);
        LocalZone local(zone);
        Fixture fx(false, QStringLiteral("create table T (id integer primary key, v datetime);"));
        // every quarter of an hour from the evening before to the morning after, in both stored forms and with
        // milliseconds now and then; then the same texts again, backwards
        QStringList texts;
        for (QDateTime t(day.addDays(-1), QTime(22, 0), Qt::UTC); t < QDateTime(day, QTime(5, 0), Qt::UTC);
             t = t.addSecs(15 * 60)) {
            const int k = int(texts.size());
            texts << t.addMSecs(k % 3 == 0 ? 250 : 0)
                         .toString(k % 2 ? QStringLiteral("yyyy-MM-dd HH:mm:ss")
                                         : QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
        }
        for (qsizetype k = texts.size() - 1; k >= 0; --k) texts << texts.at(k);
        for (const QString& t : texts) fx.Conn->ExecSQL(QStringLiteral("insert into T (v) values ('%1')").arg(t));
        int daylight = 0, standard = 0;
        auto check = [&] {
            auto q = Declared(fx.Conn.get(), QStringLiteral("select id, v from T order by id"),
                              {{"id", FieldType::LargeInt, 0}, {"v", FieldType::DateTime, 0}});
            q->Open();
            const Field& v = q->FieldByName(QStringLiteral("v"));
            daylight = standard = 0;
            for (const QString& t : texts) {
                const QByteArray where = (t + QStringLiteral(" in ") + QString::fromLatin1(qgetenv("TZ"))).toUtf8();
                QDateTime made;
                try {
                    made = v.ConvertStored(QVariant(t)).toDateTime();
                } catch (const rtl::Exception&) {
                }
                // the skipped hour has no local time: whatever the general conversion keeps
                if (made.isValid()) {
                    const QDateTime read = v.Value().toDateTime();
                    QVERIFY2(read.toMSecsSinceEpoch() == made.toMSecsSinceEpoch(), where.constData());
                    QVERIFY2(read.timeSpec() == Qt::LocalTime && made.timeSpec() == Qt::LocalTime, where.constData());
                    QVERIFY2(read.date() == made.date() && read.time() == made.time(), where.constData());
                    QVERIFY2(read.isDaylightTime() == made.isDaylightTime(), where.constData());
                    ++(read.isDaylightTime() ? daylight : standard);
                }
                q->Next();
            }
            QVERIFY(q->Eof());
        };
        check();
        if (QTest::currentTestFailed()) return;
        QVERIFY(daylight > 0 && standard > 0);
        LocalZone::Set(then);
        check();
    }

    // Texts repeated from row to row share one string; each row still reads its own.
    void repeatedTextsReadRowByRow()
    {
        Fixture fx(false, QStringLiteral(
                              "create table T (id integer primary key, a varchar(10), g uniqueidentifier char(38));"));
        const QStringList a = {"abc", "abc", "abd", "", "abd", "ab", "abc"};
        const QString g1 = QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
        const QString g2 = QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FE}");
        for (int i = 0; i < a.size(); ++i)
            fx.Conn->ExecSQL(QStringLiteral("insert into T (a, g) values ('%1', '%2')").arg(a[i], i % 3 ? g1 : g2));
        // a GUID not in the stored form, twice in a row after one that is: each converted to the stored form
        const QString lower = g1.toLower();
        for (int i = 0; i < 2; ++i)
            fx.Conn->ExecSQL(QStringLiteral("insert into T (a, g) values ('x', '%1')").arg(lower));
        fx.Conn->ExecSQL(QStringLiteral("insert into T (a, g) values (null, null)"));
        auto q = Declared(fx.Conn.get(), QStringLiteral("select * from T order by id"),
                          {{"id", FieldType::LargeInt, 0}, {"a", FieldType::String, 10}, {"g", FieldType::Guid, 38}});
        q->Open();
        for (int i = 0; i < a.size(); ++i, q->Next()) {
            QCOMPARE(q->FieldByName(QStringLiteral("a")).AsString(), a[i]);
            QCOMPARE(q->FieldByName(QStringLiteral("g")).AsString(), i % 3 ? g1 : g2);
        }
        for (int i = 0; i < 2; ++i, q->Next()) QCOMPARE(q->FieldByName(QStringLiteral("g")).AsString(), g1);
        QVERIFY(q->FieldByName(QStringLiteral("a")).IsNull());
        QVERIFY(q->FieldByName(QStringLiteral("g")).IsNull());
    }

    // Two open datasets over the same text each get a statement of their own, moving through their rows
    // independently; once closed, both statements are kept for the next opens.
    void aStatementInUseIsNotShared()
    {
        Fixture fx(false, QStringLiteral("create table T (id integer primary key, n int);"));
        for (int i = 1; i <= 5; ++i) fx.Conn->ExecSQL(QStringLiteral("insert into T (n) values (%1)").arg(i * 10));
        const QString sql = QStringLiteral("select id, n from T order by id");
        auto q1 = Declared(fx.Conn.get(), sql, {{"id", FieldType::LargeInt, 0}, {"n", FieldType::Integer, 0}});
        auto q2 = Declared(fx.Conn.get(), sql, {{"id", FieldType::LargeInt, 0}, {"n", FieldType::Integer, 0}});
        q1->SetFetchBlockSize(1);
        q2->SetFetchBlockSize(1);
        q1->Open();
        q1->Next();
        q2->Open();
        QCOMPARE(fx.Conn->IdleStatementCount(), 0);
        QList<int> seen1 = {q1->FieldByName(QStringLiteral("n")).AsInteger()}, seen2;
        for (; !q2->Eof(); q2->Next()) {
            seen2 << q2->FieldByName(QStringLiteral("n")).AsInteger();
            q1->Next();
            if (!q1->Eof()) seen1 << q1->FieldByName(QStringLiteral("n")).AsInteger();
        }
        QCOMPARE(seen1, (QList<int>{20, 30, 40, 50}));
        QCOMPARE(seen2, (QList<int>{10, 20, 30, 40, 50}));
        q1->Close();
        q2->Close();
        QCOMPARE(fx.Conn->IdleStatementCount(), 2);
        // a reopened dataset starts from the first row with the parameters of this open
        q1->Open();
        QCOMPARE(fx.Conn->IdleStatementCount(), 1);
        QCOMPARE(q1->FieldByName(QStringLiteral("n")).AsInteger(), 10);
        QCOMPARE(q1->RecordCount(), 5);
        // closing the connection frees what it kept
        fx.Conn->Close();
        QCOMPARE(fx.Conn->IdleStatementCount(), 0);
    }

    // A reused statement binds this open's parameters, not the last one's.
    void aKeptStatementTakesTheNewParameters()
    {
        Fixture fx(false, QStringLiteral("create table T (id integer primary key, n int);"));
        for (int i = 1; i <= 4; ++i) fx.Conn->ExecSQL(QStringLiteral("insert into T (n) values (%1)").arg(i % 2));
        auto q = Declared(fx.Conn.get(), QStringLiteral("select id, n from T where n = :n"),
                          {{"id", FieldType::LargeInt, 0}, {"n", FieldType::Integer, 0}});
        for (int n : {1, 0, 1, 2}) {
            q->ParamByName(QStringLiteral("n")).SetValue(n);
            q->Open();
            QCOMPARE(q->RecordCount(), n < 2 ? 2 : 0);
            for (q->First(); !q->Eof(); q->Next()) QCOMPARE(q->FieldByName(QStringLiteral("n")).AsInteger(), n);
            q->Close();
        }
        QCOMPARE(fx.Conn->IdleStatementCount(), 1);
    }

    // After the columns of a table change (through this connection or another one), the next open reads the
    // new columns: no statement prepared before the change is handed out again.
    void noStatementOutlivesASchemaChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("otherConnection");
        const QString swap = QStringLiteral(
            "drop table T; create table T (id integer primary key, b varchar(10), a varchar(10));"
            "insert into T (id, a, b) values (1, 'a1', 'b1')");
        const QString add = QStringLiteral("alter table T add column b varchar(10); update T set b = 'b1'");
        QTest::newRow("column added") << add << false;
        QTest::newRow("columns swapped") << swap << false;
        QTest::newRow("column added by another connection") << add << true;
        QTest::newRow("columns swapped by another connection") << swap << true;
    }
    void noStatementOutlivesASchemaChange()
    {
        QFETCH(QString, change);
        QFETCH(bool, otherConnection);
        Fixture fx(false, QStringLiteral("create table T (id integer primary key, a varchar(10));"
                                         "insert into T (id, a) values (1, 'a1');"));
        const QString sql = QStringLiteral("select * from T");
        auto before = Declared(fx.Conn.get(), sql, {{"id", FieldType::LargeInt, 0}, {"a", FieldType::String, 10}});
        before->Open();
        QCOMPARE(before->FieldByName(QStringLiteral("a")).AsString(), QStringLiteral("a1"));
        before->Close();
        QCOMPARE(fx.Conn->IdleStatementCount(), 1);
        std::unique_ptr<Connection> other = otherConnection ? fx.Db->Connect(false) : nullptr;
        Connection& writer = otherConnection ? *other : *fx.Conn;
        for (const QString& s : change.split(u';', Qt::SkipEmptyParts)) writer.ExecSQL(s);
        auto after =
            Declared(fx.Conn.get(), sql,
                     {{"id", FieldType::LargeInt, 0}, {"a", FieldType::String, 10}, {"b", FieldType::String, 10}});
        after->Open();
        QCOMPARE(after->FieldByName(QStringLiteral("a")).AsString(), QStringLiteral("a1"));
        QCOMPARE(after->FieldByName(QStringLiteral("b")).AsString(), QStringLiteral("b1"));
        after->Close();
        before->Open();
        QCOMPARE(before->FieldByName(QStringLiteral("a")).AsString(), QStringLiteral("a1"));
    }

    // An append-only dataset reads no rows on opening and holds only the row just posted, whose identity is
    // read back; what it posted is all in the table, and a dataset without the option keeps its rows.
    void appendOnlyKeepsNoRows_data()
    {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<bool>("appendOnly");
        QTest::newRow("sqlite, append only") << false << true;
        QTest::newRow("odbc, append only") << true << true;
        QTest::newRow("sqlite, keeping rows") << false << false;
    }
    void appendOnlyKeepsNoRows()
    {
        QFETCH(bool, odbc);
        QFETCH(bool, appendOnly);
        SKIP_WITHOUT_ODBC(odbc);
        Fixture fx(odbc, QStringLiteral("create table T (id_t integer primary key autoincrement, n int, d varchar(20));"
                                        "insert into T (n, d) values (-1, 'antes'), (-2, 'antes');"));
        auto q =
            Declared(fx.Conn.get(), QStringLiteral("select * from T"),
                     {{"id_t", FieldType::LargeInt, 0}, {"n", FieldType::Integer, 0}, {"d", FieldType::String, 20}});
        q->SetAppendOnly(appendOnly);
        q->Open();
        QCOMPARE(q->HeldRowCount(), appendOnly ? 0 : 2);
        QList<qint64> ids;
        constexpr int kRows = 50;
        for (int i = 0; i < kRows; ++i) {
            q->Append();
            q->FieldByName(QStringLiteral("n")).SetAsInteger(i);
            q->FieldByName(QStringLiteral("d")).SetAsString(QStringLiteral("fila %1").arg(i));
            q->Post();
            const qint64 id = q->FieldByName(QStringLiteral("id_t")).AsLargeInt();
            QVERIFY(id > 2 && (ids.isEmpty() || id > ids.last()));
            ids << id;
            QCOMPARE(q->FieldByName(QStringLiteral("n")).AsInteger(), i);
            if (appendOnly) QCOMPARE(q->HeldRowCount(), 1);
        }
        if (!appendOnly) QCOMPARE(q->HeldRowCount(), kRows + 2);
        // the last row posted can still be edited
        q->Edit();
        q->FieldByName(QStringLiteral("d")).SetAsString(QStringLiteral("última"));
        q->Post();
        q->Close();

        auto check =
            Declared(fx.Conn.get(), QStringLiteral("select * from T where n >= 0 order by id_t"),
                     {{"id_t", FieldType::LargeInt, 0}, {"n", FieldType::Integer, 0}, {"d", FieldType::String, 20}});
        check->Open();
        QCOMPARE(check->RecordCount(), kRows);
        for (int i = 0; !check->Eof(); check->Next(), ++i) {
            QCOMPARE(check->FieldByName(QStringLiteral("id_t")).AsLargeInt(), ids[i]);
            QCOMPARE(check->FieldByName(QStringLiteral("n")).AsInteger(), i);
            QCOMPARE(check->FieldByName(QStringLiteral("d")).AsString(),
                     i == kRows - 1 ? QStringLiteral("última") : QStringLiteral("fila %1").arg(i));
        }
    }
};

QTEST_GUILESS_MAIN(TestRowReading)
#include "tst_rowreading.moc"
