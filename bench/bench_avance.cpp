// The progress window's refresh button: every costing line of a project recomputed from its events (line
// sum, project average, the list reopened), on a project of 50 lines with 500 and with 5,000 events, against
// one raw SQLite aggregate of the same sums. Prints the ratio to raw SQLite and the ratio between the two
// event counts (linear: about 10 or less).
#include "production/dVRX03.h"
#include "production/fProyectosAvance.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <sqlite3.h>
#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kLineas = 50;
constexpr int kRepeticiones = 5;

void Llenar(db::Connection& c, int eventos)
{
    c.StartTransaction();
    c.ExecSQL(QStringLiteral(
                  "with recursive n(i) as (select 1 union all select i + 1 from n where i < %1) "
                  "insert into Costeo (id_costeo, Descripcion, Status, Orden) select i, 'Concepto ' || i, 1, i from n")
                  .arg(kLineas));
    // a few other projects around it, each with its lines and events
    for (int p = 1; p <= 5; ++p) {
        c.ExecSQL(
            QStringLiteral(
                "insert into Produccion (id_produccion, id_pedido, id_cliente, id_usuario, UID, Status, Fecha, "
                "Folio, Descripcion, Avance, Costo, Total) values (%1, 0, 1, 1, "
                "'{00000000-0000-4000-8000-00000000000%1}', 0, '2026-01-01T00:00:00.000', %2, 'Proyecto %1', 0, 0, 0)")
                .arg(p)
                .arg(1000 + p));
        c.ExecSQL(
            QStringLiteral(
                "insert into Produccion_Costeos (id_produccion, id_costeo, UID, Total_MORVE, Total_Cliente, Avance, "
                "id_usuario, Porcentaje_Ganancia) select %1, id_costeo, "
                "'{00000000-0000-4000-8000-00000000000%1}', 0, 0, 0, 1, 10 from Costeo")
                .arg(p));
        c.ExecSQL(QStringLiteral(
                      "with recursive n(i) as (select 0 union all select i + 1 from n where i < %1 - 1) "
                      "insert into Produccion_Avance (id_produccion, id_produccionCosteo, id_usuario, id_costeo, UID, "
                      "Fecha, Fecha_Inicio, Fecha_Fin, Titulo, TIPO, EVENTTYPE, OPTIONS, Avance) "
                      "select %2, l.id_produccionCosteo, 1, l.id_costeo, l.UID, '2026-02-01T00:00:00.000', "
                      "'2026-02-01T08:00:00.000', '2026-02-01T09:00:00.000', 'Evento ' || n.i, 0, 0, 0, 1 "
                      "from n join Produccion_Costeos l on l.id_produccion = %2 "
                      "and l.id_costeo = 1 + n.i % %3")
                      .arg(eventos)
                      .arg(p)
                      .arg(kLineas));
    }
    c.Commit();
    c.ExecSQL(QStringLiteral("analyze"));
}

// The same sums as the recomputation: each line's events, then the project's average of its lines.
qint64 PorSQLite(sqlite3* db, int id)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db,
                       "select l.id_produccionCosteo, coalesce(sum(a.Avance), 0) from Produccion_Costeos l "
                       "left join Produccion_Avance a on a.id_produccion = l.id_produccion "
                       "and a.id_produccionCosteo = l.id_produccionCosteo where l.id_produccion = ? "
                       "group by l.id_produccionCosteo",
                       -1, &st, nullptr);
    sqlite3_bind_int(st, 1, id);
    qint64 suma = 0, n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        suma += sqlite3_column_int64(st, 1);
        ++n;
    }
    sqlite3_finalize(st);
    return n ? suma / n : 0;
}

struct Resultado {
    double Modulo = 1e18;  // ms, best of the repetitions
    double Crudo = 1e18;
};

Resultado Medir(int eventos)
{
    testsupport::TestFolder carpeta;
    testsupport::TestDatabase base(carpeta);
    {
        auto c = base.Connect();
        Llenar(*c, eventos);
    }
    const int id = 3;
    TdmVRX03 dm;
    dmVRX03 = &dm;
    dm.fdcMain.SetDriverName(QStringLiteral("SQLite"));
    dm.fdcMain.SetDatabase(base.FilePath());
    dm.fdcMain.Open();
    dm.AbrirAvance(id);
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(base.FilePath()).constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                    nullptr);

    Resultado r;
    {
        TfrmProyectosAvance frm;
        for (int k = 0; k < kRepeticiones; ++k) {
            QElapsedTimer t;
            t.start();
            frm.btnActualizarClick();
            r.Modulo = std::min(r.Modulo, t.nsecsElapsed() / 1e6);
            const int avance = dm.fdqProduccion.FieldByName(QStringLiteral("Avance")).AsInteger();
            t.restart();
            const qint64 crudo = PorSQLite(raw, id);
            r.Crudo = std::min(r.Crudo, t.nsecsElapsed() / 1e6);
            if (avance != crudo) std::fprintf(stderr, "different progress: module %d, sqlite %lld\n", avance, crudo);
        }
    }
    sqlite3_close(raw);
    dm.fdqProduccion.Cancel();
    dmVRX03 = nullptr;
    std::printf("%d lines, %5d events: refresh of all lines %.2f ms, raw SQLite aggregate %.3f ms, ratio %.1f\n",
                kLineas, eventos, r.Modulo, r.Crudo, r.Modulo / r.Crudo);
    std::fflush(stdout);
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Resultado chica = Medir(500);
    const Resultado grande = Medir(5000);
    std::printf("ratio to raw SQLite at 5,000 events: %.1f\n", grande.Modulo / grande.Crudo);
    std::printf("5,000 events against 500 (linear: 10 or less): %.2f\n", grande.Modulo / chica.Modulo);
    return 0;
}
