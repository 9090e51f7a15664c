// Data-access benchmarks:
//  1. open "select *" on a table of 10,000 and of 1,000,000 rows, append and post one row: the two times should
//     be close (rows are fetched on demand, an append reads nothing);
//  2. 100,000 inserts through a dataset in one transaction against the same inserts through raw SQLite
//     prepared statements;
//  3. the same open, append and post on the template lines of the demo data and of the large installation
//     (GranInstalacion.h: 222,000 lines), against the raw insert of the same row.
// Ratios are medians of per-run ratios (BenchCommon.h).
#include "BenchCommon.h"
#include "GranInstalacion.h"
#include "platform/db/Dataset.h"
#include "support/TestDatabase.h"

#include <sqlite3.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace db;

namespace {

// Schema shared by every database in parts 1 and 2. id_t is never set by the benchmark, so SQLite
// assigns it. Fecha is written only by Fill; the appends and bulk inserts leave it out.
const char* const kTable =
    "create table T (id_t integer primary key autoincrement, Folio bigint, Descripcion varchar(50), "
    "Total money, Fecha datetime);";

void Fill(const testsupport::TestDatabase& tdb, int rows)
{
    // The recursive CTE counts i from 1 to rows, and a single insert writes every row. For
    // example, rows = 3 gives Folio 1, 2, 3, Descripcion 'fila 1'…'fila 3', Total 1.25, 2.5, 3.75
    // and the same fixed Fecha.
    tdb.Exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                            "insert into T (Folio, Descripcion, Total, Fecha) "
                            "select i, 'fila ' || i, i * 1.25, '2024-01-01 00:00:00.000' from n;")
                 .arg(rows));
}

// Times the whole cycle, including building the Query, Open, Append, the three field sets, Post
// and Close. The elapsed nanoseconds become ms, e.g. 2,500,000 ns gives 2.5.
double AppendOneMs(Connection& c)
{
    QElapsedTimer t;
    t.start();
    Query q(&c);
    q.SetSQL(QStringLiteral("select * from T"));
    q.Open();
    q.Append();
    q.FieldByName(QStringLiteral("Folio")).SetAsLargeInt(-1);
    q.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("nueva"));
    q.FieldByName(QStringLiteral("Total")).SetAsCurrency(rtl::Currency::FromString("10.5"));
    q.Post();
    q.Close();
    return double(t.nsecsElapsed()) / 1e6;
}

// Open, append and post one template line; ms.
double AppendLineMs(Connection& c)
{
    QElapsedTimer t;
    t.start();
    Query q(&c);
    q.SetSQL(QStringLiteral("select * from Plantillas_Partidas"));
    q.Open();
    q.Append();
    q.FieldByName(QStringLiteral("id_plantilla")).SetAsLargeInt(1);
    q.FieldByName(QStringLiteral("id_producto")).SetAsLargeInt(102);
    q.FieldByName(QStringLiteral("Observaciones")).SetAsString(QStringLiteral("nueva"));
    q.FieldByName(QStringLiteral("Importe")).SetAsCurrency(rtl::Currency::FromString("10.5"));
    q.Post();
    q.Close();
    return bench::Ms(t);
}

// The timed span includes opening and closing the raw handle on every call. The dataset side in
// Lines instead reuses one connection opened beforehand.
double RawAppendLineMs(const QString& file)
{
    QElapsedTimer t;
    t.start();
    sqlite3* h = bench::AbrirCrudo(file, false);
    {
        bench::Sentencia st(h,
                            "insert into Plantillas_Partidas (id_plantilla, id_producto, Observaciones, Importe) "
                            "values (?, ?, ?, ?)");
        // Importe is bound as the text "10.5", the same value the dataset side sets through
        // Currency::FromString.
        st.Bind(1, qint64(1)).Bind(2, qint64(102)).Bind(3, QStringLiteral("nueva")).Bind(4, QStringLiteral("10.5"));
        st.Correr();
        (void)sqlite3_last_insert_rowid(h);
    }
    // The inner block ends st before the handle is closed.
    sqlite3_close(h);
    return bench::Ms(t);
}

// Benchmark 3 on one database: the median of the per-run ratios to raw, and the module's median in ms.
std::pair<double, double> Lines(const QString& file)
{
    bench::Serie serie;
    // One connection is shared by the warm-up and all nine dataset runs, so its open cost is
    // outside every timing.
    auto c = std::make_unique<Connection>();
    c->SetDriverName(QStringLiteral("SQLite"));
    c->SetDatabase(file);
    c->Open();
    // Warm-up call whose time is discarded. Every call still appends a row, so each database gains
    // 10 dataset rows and 9 raw rows.
    AppendLineMs(*c);
    for (int k = 0; k < 9; ++k) {
        double m = 0, r = 0;
        // k % 2 alternates 0, 1, 0, … across runs and is passed to AmbosLados together with both
        // sides.
        bench::AmbosLados(
            k % 2, [&] { m = AppendLineMs(*c); }, [&] { r = RawAppendLineMs(file); });
        // The dataset time goes first and the raw time second, the order Razon and ModuloMediana
        // read them back.
        serie.Agregar(m, r);
    }
    return {serie.Razon(), serie.ModuloMediana()};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::Encabezado("data access");
    testsupport::TestFolder folder;
    // argv[1] sets the insert count, defaulting to 100,000. A non-numeric argument gives toInt's
    // 0, so no inserts are made. argv[2] equal to "inserts" runs part 2 alone.
    const int inserts = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const bool insertsOnly = argc > 2 && qstrcmp(argv[2], "inserts") == 0;

    // 1. append on a small and on a large table
    if (!insertsOnly) {
        testsupport::TestDatabase small(folder, QString::fromLatin1(kTable), QStringLiteral("small.db"));
        testsupport::TestDatabase large(folder, QString::fromLatin1(kTable), QStringLiteral("large.db"));
        Fill(small, 10000);
        Fill(large, 1000000);
        auto cs = small.Connect();
        auto cl = large.Connect();
        std::vector<double> ts, tl;
        // One warm-up append per table, not recorded.
        AppendOneMs(*cs);
        AppendOneMs(*cl);
        // Each iteration appends to both tables. After the loop the small table holds 10,010 rows
        // and the large one 1,000,010.
        for (int i = 0; i < 9; ++i) {
            ts.push_back(AppendOneMs(*cs));
            tl.push_back(AppendOneMs(*cl));
        }
        // The result is the median of nine timings per table.
        const double ms = bench::Mediana(ts), ml = bench::Mediana(tl);
        std::printf("open select * + append + post, 10,000 rows:    %8.3f ms\n", ms);
        std::printf("open select * + append + post, 1,000,000 rows: %8.3f ms\n", ml);
        bench::Razon(QStringLiteral("open, append and post, 1,000,000 rows against 10,000"), ml / ms, 1.2, 9);
    }

    // 2. inserts through a dataset against raw prepared statements; three rounds, interleaved
    bench::Serie inserciones;
    for (int round = 0; round < 3; ++round) {
        // Each round creates fresh files named by round (bulk0.db, raw0.db, …), so no round
        // inserts into rows left by another. Both files are removed at the end of the round.
        testsupport::TestDatabase bulk(folder, QString::fromLatin1(kTable), QStringLiteral("bulk%1.db").arg(round));
        double datasetMs = 0, rawMs = 0;
        {
            auto c = bulk.Connect();
            QElapsedTimer t;
            t.start();
            Query q(c.get());
            q.SetSQL(QStringLiteral("select * from T"));
            q.Open();
            // Field references are looked up once before the timer-heavy loop, so the loop
            // measures Append and Post rather than name lookups.
            Field& folio = q.FieldByName(QStringLiteral("Folio"));
            Field& desc = q.FieldByName(QStringLiteral("Descripcion"));
            Field& total = q.FieldByName(QStringLiteral("Total"));
            // The transaction begins after Open, and a single Commit covers every insert.
            c->StartTransaction();
            for (int i = 0; i < inserts; ++i) {
                q.Append();
                folio.SetAsLargeInt(i);
                desc.SetAsString(QStringLiteral("fila %1").arg(i));
                // The raw side binds the same currency value as text through ToFixedString, so
                // both sides store matching Totals.
                total.SetAsCurrency(rtl::Currency::FromRaw(qint64(i) * 12500));
                q.Post();
            }
            c->Commit();
            datasetMs = bench::Ms(t);
            // The row count is checked after datasetMs is read, so the check is not timed.
            if (c->ExecSQLScalar(QStringLiteral("select count(*) from T")).toInt() != inserts)
                std::printf("dataset inserts missing!\n");
        }
        testsupport::TestDatabase raw(folder, QString::fromLatin1(kTable), QStringLiteral("raw%1.db").arg(round));
        {
            // Unlike RawAppendLineMs, here the handle is opened before the timer starts, so only
            // the inserts are timed.
            sqlite3* h = bench::AbrirCrudo(raw.FilePath(), false);
            QElapsedTimer t;
            t.start();
            {
                bench::Sentencia st(h, "insert into T (Folio, Descripcion, Total) values (?, ?, ?)");
                sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
                for (int i = 0; i < inserts; ++i) {
                    st.Bind(1, qint64(i))
                        .Bind(2, QStringLiteral("fila %1").arg(i))
                        .Bind(3, rtl::Currency::FromRaw(qint64(i) * 12500).ToFixedString());
                    st.Correr();
                    (void)sqlite3_last_insert_rowid(h);
                }
                sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
            }
            rawMs = bench::Ms(t);
            sqlite3_close(h);
        }
        // The dataset time goes first and the raw time second. ModuloMediana and PisoMediana print
        // them in that order.
        inserciones.Agregar(datasetMs, rawMs);
        QFile::remove(bulk.FilePath());
        QFile::remove(raw.FilePath());
    }
    std::printf("%d inserts through a dataset, one transaction: %9.1f ms\n", inserts, inserciones.ModuloMediana());
    std::printf("%d inserts through raw sqlite3 statements:     %9.1f ms\n", inserts, inserciones.PisoMediana());
    bench::Razon(QStringLiteral("%1 inserts, dataset against raw").arg(inserts), inserciones.Razon(), 3,
                 inserciones.Corridas());
    // With "inserts" given, part 3 and its database setup are skipped.
    if (insertsOnly) return 0;

    // 3. the template lines of the demo data and of the large installation
    testsupport::TestDatabase demo(folder, testsupport::TestDatabase::SchemaAndDemoScript(), QStringLiteral("demo.db"));
    // Both databases start from the same schema and demo script. Only grande is then filled.
    testsupport::TestDatabase grande(folder, testsupport::TestDatabase::SchemaAndDemoScript(),
                                     QStringLiteral("grande.db"));
    // If filling the large installation fails, the program exits with 1 before part 3 measures
    // anything.
    if (!graninstalacion::Llenar(grande.FilePath())) return 1;
    // Lines returns the median ratio to raw first and the dataset median in ms second.
    const auto [razonDemo, msDemo] = Lines(demo.FilePath());
    const auto [razonGrande, msGrande] = Lines(grande.FilePath());
    std::printf("open select * + append + post, template lines: demo %.3f ms, large installation %.3f ms\n", msDemo,
                msGrande);
    bench::Razon(QStringLiteral("demo data, template line appended, dataset against raw"), razonDemo, 3, 9);
    bench::Razon(QStringLiteral("large installation, template line appended, dataset against raw"), razonGrande, 3, 9);
    // This compares the dataset medians of the two databases, without reference to the raw side.
    bench::Razon(QStringLiteral("template line appended, large installation against demo"), msGrande / msDemo, 1.2, 9);
    return 0;
}
