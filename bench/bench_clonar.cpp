// Cloning a project of 2,000 lines (4 elements of 500) with 5 sub-items each: the cloning window's copy
// (btnClonarClick with its pauses left out, the window shown offscreen so that its label and bar paint) on
// the demo database, against the same reads and inserts through raw SQLite prepared statements in one
// transaction. Both sides read the source inside their timers (the module's: AbrirPartidas of the source, as
// ClonarProyecto opens it, then the window's copy; the window's making and showing are not timed). Prints the
// median time of each and the median of the runs' ratios (goal: at most 2).
#include "platform/ui/MessageBox.h"
#include "production/dVRX03.h"
#include "production/fProyectoClonar.h"
#include "support/DemoVRX03.h"
#include "support/ModuleEnvironment.h"

#include <sqlite3.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kElementos = 4;
constexpr int kLineasPorElemento = 500;
constexpr int kSubpartidas = 5;
constexpr int kRepeticiones = 7;
constexpr int kProyecto = 100;

// The source project, written by the database itself beside the demo data.
void CrearProyecto(const demovrx03::Demo& demo)
{
    demo.Exec(
        QStringLiteral(
            "insert into Produccion (id_produccion, id_pedido, id_cliente, id_usuario, UID, Status, Fecha, "
            "Fecha_Produccion, Fecha_Promesa, Folio, Descripcion, Avance, Costo, Total, Notas, id_plantilla) values "
            "(%1, 0, 1, 2, '{50000000-0000-4000-8000-000000000100}', 0, '2026-12-01T10:00:00.000', "
            "'2026-12-07T00:00:00.000', '2027-06-30T12:00:00.000', 900, 'Proyecto grande', 10, 98765.43, 123456.78, "
            "'Notas del proyecto', 0)")
            .arg(kProyecto));
    demo.Exec(QStringLiteral("with recursive e(i) as (select 1 union all select i + 1 from e where i < %1) "
                             "insert into Produccion_Elementos (id_produccion, id_producto, UID, Descripcion) "
                             "select %2, 1, '{50000000-0000-4000-8000-000000000100}', 'Elemento ' || i from e")
                  .arg(kElementos)
                  .arg(kProyecto));
    demo.Exec(
        QStringLiteral(
            "with recursive k(j) as (select 1 union all select j + 1 from k where j < %1) "
            "insert into Produccion_Partidas (id_produccion, id_producto, UID, Cantidad, Precio_Unitario, Importe, "
            "Observaciones, id_produccionelemento, Descripcion) "
            "select %2, 101, e.UID, 1 + (k.j % 3), 1320.5, 3301.25, 'Notas de la línea', e.id_produccionelemento, "
            "'Línea ' || k.j || ' del elemento ' || e.id_produccionelemento from Produccion_Elementos e, k "
            "where e.id_produccion = %2 order by e.id_produccionelemento, k.j")
            .arg(kLineasPorElemento)
            .arg(kProyecto));
    demo.Exec(
        QStringLiteral(
            "with recursive k(j) as (select 1 union all select j + 1 from k where j < %1) "
            "insert into Produccion_Subpartidas (id_produccionPartida, UID, Descripcion) "
            "select p.id_produccionPartida, p.UID, 'Subpartida ' || k.j || ' de la línea ' || p.id_produccionPartida "
            "from Produccion_Partidas p, k where p.id_produccion = %2 order by p.id_produccionPartida, k.j")
            .arg(kSubpartidas)
            .arg(kProyecto));
    demo.Exec(QStringLiteral("analyze"));
}

struct Stmt {
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &S, nullptr); }
    ~Stmt() { sqlite3_finalize(S); }
    void Reset()
    {
        sqlite3_reset(S);
        sqlite3_clear_bindings(S);
    }
    sqlite3_stmt* S = nullptr;
};

void Copia(sqlite3_stmt* s, int i, sqlite3_stmt* de, int col)
{
    sqlite3_bind_value(s, i, sqlite3_column_value(de, col));
}

// The same copy by hand: read the project, its elements, each element's lines and each line's sub-items;
// write the header, elements, line items and sub-items, in one transaction.
qint64 PorSQLite(sqlite3* db)
{
    const char* uid = "{0A1B2C3D-0000-4000-8000-000000000001}";
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    Stmt proyecto(db,
                  "select id_cliente, Fecha_Produccion, Fecha_Promesa, Descripcion, Costo, Total, Notas "
                  "from Produccion where id_produccion = ?");
    Stmt elementos(db,
                   "select id_produccionelemento, id_producto, Descripcion from Produccion_Elementos "
                   "where id_produccion = ?");
    Stmt lineas(db,
                "select id_produccionPartida, id_producto, Cantidad, Precio_Unitario, Importe, Observaciones, "
                "Descripcion from Produccion_Partidas where id_produccionelemento = ?");
    Stmt subs(db, "select Descripcion from Produccion_Subpartidas where id_produccionPartida = ?");
    Stmt folio(db, "update config set Valor = Valor + 1 where Categoria = 'Produccion' and Clave = 'Folio'");
    Stmt insP(db,
              "insert into Produccion (id_pedido, id_plantilla, id_cliente, id_usuario, UID, Status, Fecha, "
              "Fecha_Produccion, Fecha_Promesa, Fecha_Cierre, Folio, Descripcion, Avance, Costo, Total, Notas) "
              "values (0, 0, ?, 2, ?, 0, '2026-12-16T09:30:00.000', ?, ?, null, 1, ?, 0, ?, ?, ?)");
    Stmt insE(db,
              "insert into Produccion_Elementos (id_produccion, id_producto, UID, Descripcion) values (?, ?, ?, ?)");
    Stmt insL(db,
              "insert into Produccion_Partidas (id_produccionelemento, id_produccion, id_producto, UID, Cantidad, "
              "Precio_Unitario, Importe, Observaciones, Descripcion) values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Stmt insS(db, "insert into Produccion_Subpartidas (id_produccionPartida, UID, Descripcion) values (?, ?, ?)");

    sqlite3_step(folio.S);
    sqlite3_bind_int(proyecto.S, 1, kProyecto);
    sqlite3_step(proyecto.S);
    Copia(insP.S, 1, proyecto.S, 0);
    sqlite3_bind_text(insP.S, 2, uid, -1, SQLITE_STATIC);
    for (int i = 1; i <= 6; ++i) Copia(insP.S, i + 2, proyecto.S, i);
    sqlite3_step(insP.S);
    const qint64 nuevo = sqlite3_last_insert_rowid(db);

    sqlite3_bind_int(elementos.S, 1, kProyecto);
    while (sqlite3_step(elementos.S) == SQLITE_ROW) {
        insE.Reset();
        sqlite3_bind_int64(insE.S, 1, nuevo);
        Copia(insE.S, 2, elementos.S, 1);
        sqlite3_bind_text(insE.S, 3, uid, -1, SQLITE_STATIC);
        Copia(insE.S, 4, elementos.S, 2);
        sqlite3_step(insE.S);
        const qint64 elemento = sqlite3_last_insert_rowid(db);
        lineas.Reset();
        sqlite3_bind_int64(lineas.S, 1, sqlite3_column_int64(elementos.S, 0));
        while (sqlite3_step(lineas.S) == SQLITE_ROW) {
            insL.Reset();
            sqlite3_bind_int64(insL.S, 1, elemento);
            sqlite3_bind_int64(insL.S, 2, nuevo);
            Copia(insL.S, 3, lineas.S, 1);
            sqlite3_bind_text(insL.S, 4, uid, -1, SQLITE_STATIC);
            for (int i = 2; i <= 6; ++i) Copia(insL.S, i + 3, lineas.S, i);
            sqlite3_step(insL.S);
            const qint64 linea = sqlite3_last_insert_rowid(db);
            subs.Reset();
            sqlite3_bind_int64(subs.S, 1, sqlite3_column_int64(lineas.S, 0));
            while (sqlite3_step(subs.S) == SQLITE_ROW) {
                insS.Reset();
                sqlite3_bind_int64(insS.S, 1, linea);
                sqlite3_bind_text(insS.S, 2, uid, -1, SQLITE_STATIC);
                Copia(insS.S, 3, subs.S, 0);
                sqlite3_step(insS.S);
            }
        }
    }
    if (sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "raw commit failed: %s\n", sqlite3_errmsg(db));
    return nuevo;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.empty() ? 0 : v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::ScriptedMessageBoxService cajas;
    testsupport::ModuleEnvironment entorno(&cajas);
    demovrx03::Demo demo;
    CrearProyecto(demo);
    const int lineas = kElementos * kLineasPorElemento;

    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(demo.Carpeta().File(QStringLiteral("demo.db"))).constData(), &raw,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(raw, "pragma foreign_keys = on", nullptr, nullptr, nullptr);  // as the module's connection
    sqlite3_busy_timeout(raw, 5000);

    dmVRX03 = demo.dm.get();
    std::vector<double> modulo, crudo, razones;
    for (int k = 0; k < kRepeticiones; ++k) {
        // As ClonarProyecto opens the source, then the window's copy.
        QElapsedTimer t;
        t.start();
        demo.dm->AbrirPartidas(kProyecto);
        demo.dm->fdqProduccion.Cancel();
        const double lectura = t.nsecsElapsed() / 1e6;
        TfrmProyectoClonar frm;
        frm.SetPausaPaso(0);
        frm.show();
        QApplication::processEvents();
        t.restart();
        frm.btnClonarClick();
        modulo.push_back(lectura + t.nsecsElapsed() / 1e6);
        const qint64 id = frm.IDProyecto();
        frm.hide();
        // As the exported function does afterwards: the data module's open cursors would keep the raw copy
        // from committing.
        demo.dm->CerrarDB();
        demo.dm->AbrirDB();
        const int copiadas =
            demo.Contar(QStringLiteral("Produccion_Partidas"), QStringLiteral("id_produccion = %1").arg(id));
        const int subs = demo.Contar(QStringLiteral("Produccion_Subpartidas"),
                                     QStringLiteral("id_produccionPartida in (select id_produccionPartida from "
                                                    "Produccion_Partidas where id_produccion = %1)")
                                         .arg(id));
        t.restart();
        const qint64 idCrudo = PorSQLite(raw);
        crudo.push_back(t.nsecsElapsed() / 1e6);
        razones.push_back(modulo.back() / crudo.back());
        const int copiadasCrudo =
            demo.Contar(QStringLiteral("Produccion_Partidas"), QStringLiteral("id_produccion = %1").arg(idCrudo));
        if (copiadas != lineas || subs != lineas * kSubpartidas || copiadasCrudo != lineas)
            std::fprintf(stderr, "unexpected rows: module %d lines / %d sub-items, sqlite %d lines\n", copiadas, subs,
                         copiadasCrudo);
    }
    dmVRX03 = nullptr;
    sqlite3_close(raw);
    const double m = Mediana(modulo), c = Mediana(crudo), r = Mediana(razones);
    std::printf("cloning a project of %d lines with %d sub-items each (median of %d)\n", lineas, kSubpartidas,
                kRepeticiones);
    std::printf(
        "  module:     %9.2f ms\n  raw SQLite: %9.2f ms\n  ratio:      %9.2f (median of the runs' ratios; goal: at "
        "most 2)\n",
        m, c, r);
    return 0;
}
