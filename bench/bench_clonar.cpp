// Cloning a project of 2,000 lines (4 elements of 500) with 5 sub-items each beside the demo data, and on the
// large installation (GranInstalacion.h) projects of 20,000 and 200,000 lines (5 elements, 2 sub-items a
// line) made from its templates: the exported ClonarProyecto, its window driven as a user would (pauses left
// out, "Duplicar" clicked), against the same reads and inserts through raw SQLite prepared statements in one
// transaction. Both sides read the source inside their timers. Each run is a process of its own: a cold copy
// (peak resident memory reset before it) and warm ones; prints the medians over the runs of the per-run
// ratios and of the peak memory growth over the cold copy.
#include "BenchCommon.h"
#include "CopiaCruda.h"
#include "GranInstalacion.h"
#include "VRX03.h"
#include "production/dVRX03.h"
#include "production/fProyectoClonar.h"
#include "support/DemoVRX03.h"
#include "support/ModalWatcher.h"

#include <sqlite3.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

using demovrx03::Conteo;

namespace {

constexpr int kElementos = 4;
constexpr int kLineasPorElemento = 500;
constexpr int kSubpartidas = 5;
constexpr int kCorridas = 5;   // processes per size
constexpr int kCalientes = 2;  // warm copies per process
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

// The same copy by hand: read the project, its elements, each element's lines and each line's sub-items;
// write the header, elements, line items and sub-items, in one transaction.
qint64 PorSQLite(sqlite3* db, qint64 origen)
{
    const char* uid = "{0A1B2C3D-0000-4000-8000-000000000001}";
    bench::CopiaCruda copia(db,
                            "select id_produccionelemento, id_producto, Descripcion from Produccion_Elementos "
                            "where id_produccion = ?",
                            "select id_produccionPartida, id_producto, Cantidad, Precio_Unitario, Importe, "
                            "Observaciones, Descripcion from Produccion_Partidas where id_produccionelemento = ?",
                            1, "select Descripcion from Produccion_Subpartidas where id_produccionPartida = ?",
                            "insert into Produccion_Partidas (id_produccionelemento, id_produccion, id_producto, UID, "
                            "Cantidad, Precio_Unitario, Importe, Observaciones, Descripcion) "
                            "values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    bench::Sentencia proyecto(db,
                              "select id_cliente, Fecha_Produccion, Fecha_Promesa, Descripcion, Costo, Total, Notas "
                              "from Produccion where id_produccion = ?");
    bench::Sentencia folio(db,
                           "update config set Valor = Valor + 1 where Categoria = 'Produccion' and Clave = 'Folio'");
    bench::Sentencia insP(db,
                          "insert into Produccion (id_pedido, id_plantilla, id_cliente, id_usuario, UID, Status, "
                          "Fecha, Fecha_Produccion, Fecha_Promesa, Fecha_Cierre, Folio, Descripcion, Avance, Costo, "
                          "Total, Notas) values (0, 0, ?, 2, ?, 0, '2026-12-16T09:30:00.000', ?, ?, null, 1, ?, 0, ?, "
                          "?, ?)");

    folio.Correr();
    proyecto.Bind(1, origen).Paso();
    bench::CopiarValor(insP.get(), 1, proyecto.get(), 0);
    sqlite3_bind_text(insP.get(), 2, uid, -1, SQLITE_STATIC);
    for (int i = 1; i <= 6; ++i) bench::CopiarValor(insP.get(), i + 2, proyecto.get(), i);
    insP.Correr();
    const qint64 nuevo = sqlite3_last_insert_rowid(db);

    copia.Elementos().Bind(1, origen);
    copia.Copiar(nuevo, uid, [](sqlite3_stmt* insertar, sqlite3_stmt* leida) {
        bench::CopiarValor(insertar, 3, leida, 1);
        for (int i = 2; i <= 6; ++i) bench::CopiarValor(insertar, i + 3, leida, i);
    });
    copia.Terminar();
    return nuevo;
}

// A project of the large installation with the elements, lines and sub-items of one of its templates, written
// by the database itself; returns its id.
qint64 ProyectoDePlantilla(const demovrx03::Demo& demo, qint64 plantilla)
{
    const qint64 id = 30000 + plantilla;
    demo.Exec(QStringLiteral("insert into Produccion (id_produccion, id_pedido, id_cliente, id_usuario, UID, Status, "
                             "Fecha, Fecha_Produccion, Fecha_Promesa, Folio, Descripcion, Avance, Costo, Total, Notas, "
                             "id_plantilla) select %1, 0, 1001, 2, UID, 0, Fecha, Fecha, Fecha, %1, Descripcion, 0, "
                             "Costo, Total, Notas, 0 from Plantillas where id_plantilla = %2")
                  .arg(id)
                  .arg(plantilla));
    demo.Exec(QStringLiteral("insert into Produccion_Elementos (id_produccion, id_producto, UID, Descripcion) "
                             "select %1, id_producto, UID, Descripcion from Plantillas_Elementos where id_plantilla = "
                             "%2 order by id_plantillaelemento")
                  .arg(id)
                  .arg(plantilla));
    // the n-th element and line of the template become the n-th of the project
    demo.Exec(
        QStringLiteral("insert into Produccion_Partidas (id_produccion, id_producto, UID, Cantidad, Precio_Unitario, "
                       "Importe, Observaciones, id_produccionelemento, Descripcion) "
                       "select %1, p.id_producto, p.UID, p.Cantidad, p.Precio_Unitario, p.Importe, p.Observaciones, "
                       "(select min(id_produccionelemento) from Produccion_Elementos where id_produccion = %1) + "
                       "p.id_plantillaelemento - (select min(id_plantillaelemento) from Plantillas_Elementos "
                       "where id_plantilla = %2), 'Partida ' || p.id_plantillaProducto "
                       "from Plantillas_Partidas p where p.id_plantilla = %2 order by p.id_plantillaProducto")
            .arg(id)
            .arg(plantilla));
    // the n-th line of each, numbered by two tables keyed by n
    demo.Exec(QStringLiteral("create temp table viejas (n integer primary key, id integer)"));
    demo.Exec(QStringLiteral("create temp table nuevas (n integer primary key, id integer)"));
    demo.Exec(QStringLiteral("insert into viejas (id) select id_plantillaProducto from Plantillas_Partidas where "
                             "id_plantilla = %1 order by id_plantillaProducto")
                  .arg(plantilla));
    demo.Exec(QStringLiteral("insert into nuevas (id) select id_produccionPartida from Produccion_Partidas where "
                             "id_produccion = %1 order by id_produccionPartida")
                  .arg(id));
    demo.Exec(
        QStringLiteral("insert into Produccion_Subpartidas (id_produccionPartida, UID, Descripcion) "
                       "select n.id, s.UID, s.Descripcion from viejas v join nuevas n on n.n = v.n "
                       "join Plantillas_Subpartidas s on s.id_plantillaProducto = v.id "
                       "order by v.n, s.id_plantillasubpartidas"));
    demo.Exec(QStringLiteral("drop table temp.viejas"));
    demo.Exec(QStringLiteral("drop table temp.nuevas"));
    demo.Exec(QStringLiteral("analyze"));
    return id;
}

// One run in this process: prints "cold-module cold-raw warm-ratio peak-growth-kB". With a template id, the
// project made from that template of the large installation; otherwise the project of 2,000 lines.
int Corrida(qint64 plantilla)
{
    bench::DemoDeCopia copia;
    demovrx03::Demo& demo = copia.demo;
    const QString& archivo = copia.archivo;
    qint64 origen = kProyecto;
    if (plantilla) {
        if (!graninstalacion::Llenar(archivo)) return 1;
        origen = ProyectoDePlantilla(demo, plantilla);
    } else {
        CrearProyecto(demo);
    }
    // the module's own data module is the exported call's; the demo's stays closed meanwhile
    demo.dm->CerrarDB();
    const Conteo fuente = demo.ContarProyecto(origen);

    const bench::ConexionCruda raw = bench::AbrirParaCopiar(archivo);
    bool ok = false;
    int64_t aid = 0;
    qint64 idCrudo = 0;
    return bench::CorridaDeCopias(
        kCalientes,
        [&] {
            testsupport::ModalWatcher conductor([](QWidget* ventana, bool) {
                auto* w = qobject_cast<TfrmProyectoClonar*>(ventana);
                if (!w) return true;
                w->SetPausaPaso(0);
                w->btnClonarClick();
                return true;
            });
            aid = origen;
            const double ms = bench::Medir([&] { ok = ClonarProyecto(0, 2, &aid) != 0; });
            conductor.Stop();
            return ms;
        },
        [&] { return bench::Medir([&] { idCrudo = PorSQLite(raw.get(), origen); }); },
        [&] {
            if (!ok || demo.ContarProyecto(aid) != fuente || demo.ContarProyecto(idCrudo).Partidas != fuente.Partidas)
                std::fprintf(stderr, "unexpected copy: module %d lines / %d sub-items of %d / %d\n",
                             demo.ContarProyecto(aid).Partidas, demo.ContarProyecto(aid).Subpartidas, fuente.Partidas,
                             fuente.Subpartidas);
        });
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // "--corrida ID": one run in this process (0: the project of 2,000 lines; a template id of the large
    // installation: the project made from it), what the parent starts
    if (argc > 2 && qstrcmp(argv[1], "--corrida") == 0) return Corrida(QString::fromLocal8Bit(argv[2]).toLongLong());
    bool ok = bench::SerieDeCopias(kCorridas,
                                   QStringLiteral("demo data: cloning a project of %1 lines with %2 sub-items each")
                                       .arg(kElementos * kLineasPorElemento)
                                       .arg(kSubpartidas),
                                   {QStringLiteral("--corrida"), QStringLiteral("0")});
    ok = bench::SeriesDeLaGranInstalacion(
             kCorridas, QStringLiteral("large installation: cloning a project of %1 lines, 2 sub-items each"),
             QStringLiteral("--corrida")) &&
         ok;
    return ok ? 0 : 1;
}
