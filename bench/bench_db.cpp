// Data-access benchmarks:
//  1. open "select *" on a table of 10,000 and of 1,000,000 rows, append and post one row: the two times should
//     be close (rows are fetched on demand, an append reads nothing);
//  2. 100,000 inserts through a dataset in one transaction against the same inserts through raw SQLite
//     prepared statements.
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

const char* const kTable =
    "create table T (id_t integer primary key autoincrement, Folio bigint, Descripcion varchar(50), "
    "Total money, Fecha datetime);";

void Fill(const testsupport::TestDatabase& tdb, int rows)
{
    tdb.Exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                            "insert into T (Folio, Descripcion, Total, Fecha) "
                            "select i, 'fila ' || i, i * 1.25, '2024-01-01 00:00:00.000' from n;")
                 .arg(rows));
}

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

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::TestFolder folder;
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
        AppendOneMs(*cs);
        AppendOneMs(*cl);
        for (int i = 0; i < 9; ++i) {
            ts.push_back(AppendOneMs(*cs));
            tl.push_back(AppendOneMs(*cl));
        }
        const double ms = Median(ts), ml = Median(tl);
        std::printf("open select * + append + post, 10,000 rows:    %8.3f ms\n", ms);
        std::printf("open select * + append + post, 1,000,000 rows: %8.3f ms\n", ml);
        std::printf("ratio large/small: %.2f (goal close to 1)\n", ml / ms);
    }

    // 2. inserts through a dataset against raw prepared statements; the best of three rounds each, interleaved
    double datasetMs = 1e300, rawMs = 1e300;
    for (int round = 0; round < 3; ++round) {
        testsupport::TestDatabase bulk(folder, QString::fromLatin1(kTable), QStringLiteral("bulk%1.db").arg(round));
        {
            auto c = bulk.Connect();
            QElapsedTimer t;
            t.start();
            Query q(c.get());
            q.SetSQL(QStringLiteral("select * from T"));
            q.Open();
            Field& folio = q.FieldByName(QStringLiteral("Folio"));
            Field& desc = q.FieldByName(QStringLiteral("Descripcion"));
            Field& total = q.FieldByName(QStringLiteral("Total"));
            c->StartTransaction();
            for (int i = 0; i < inserts; ++i) {
                q.Append();
                folio.SetAsLargeInt(i);
                desc.SetAsString(QStringLiteral("fila %1").arg(i));
                total.SetAsCurrency(rtl::Currency::FromRaw(qint64(i) * 12500));
                q.Post();
            }
            c->Commit();
            datasetMs = std::min(datasetMs, double(t.nsecsElapsed()) / 1e6);
            if (c->ExecSQLScalar(QStringLiteral("select count(*) from T")).toInt() != inserts)
                std::printf("dataset inserts missing!\n");
        }
        testsupport::TestDatabase raw(folder, QString::fromLatin1(kTable), QStringLiteral("raw%1.db").arg(round));
        {
            sqlite3* h = nullptr;
            sqlite3_open_v2(raw.FilePath().toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                            nullptr);
            QElapsedTimer t;
            t.start();
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, "insert into T (Folio, Descripcion, Total) values (?, ?, ?)", -1, &st, nullptr);
            sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
            for (int i = 0; i < inserts; ++i) {
                const QString d = QStringLiteral("fila %1").arg(i);
                const QString m = rtl::Currency::FromRaw(qint64(i) * 12500).ToFixedString();
                sqlite3_bind_int64(st, 1, i);
                sqlite3_bind_text16(st, 2, d.utf16(), int(d.size() * 2), SQLITE_TRANSIENT);
                sqlite3_bind_text16(st, 3, m.utf16(), int(m.size() * 2), SQLITE_TRANSIENT);
                sqlite3_step(st);
                sqlite3_reset(st);
                (void)sqlite3_last_insert_rowid(h);
            }
            sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
            sqlite3_finalize(st);
            rawMs = std::min(rawMs, double(t.nsecsElapsed()) / 1e6);
            sqlite3_close(h);
        }
        QFile::remove(bulk.FilePath());
        QFile::remove(raw.FilePath());
    }
    std::printf("%d inserts through a dataset, one transaction: %9.1f ms\n", inserts, datasetMs);
    std::printf("%d inserts through raw sqlite3 statements:     %9.1f ms\n", inserts, rawMs);
    std::printf("ratio dataset/raw: %.2f (goal at most 3)\n", datasetMs / rawMs);
    return 0;
}
