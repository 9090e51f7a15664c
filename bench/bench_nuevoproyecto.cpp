// A new project from an order of 2,000 and of 20,000 lines (4 elements) with 5 sub-items each, and from a
// template: the demo's template 1, and on the large installation (GranInstalacion.h) its templates of 20,000
// and 200,000 lines (5 elements, 2 sub-items a line).
// Module side: NuevoProyectoDesdePedidoCopia / NuevoProyectoDesdePlantillaCopia on the data module, as the
// exported calls make them (opening the source, reading its elements, lines and sub-items, writing the
// header, elements, lines and sub-items through the copy datasets in one transaction).
// Raw side: plain C on SQLite with the same connection settings: the same reads and inserts through prepared
// statements with bound UTF-8 text, in one transaction.
// Each run is a process of its own: its first copy is the cold one (nothing prepared, nothing cached), three
// more are warm; each copy is measured back to back with the raw side. Prints the median over the runs of
// the per-run ratios (cold, and the median of each run's warm ones) and the growth of the peak resident
// memory over the cold copy (VmHWM reset before it), which should not depend on the size of the copy.
#include "BenchCommon.h"
#include "CopiaCruda.h"
#include "GranInstalacion.h"
#include "production/uNuevoProyecto.h"
#include "support/DemoVRX03.h"

#include <sqlite3.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kElementos = 4;
constexpr int kSubpartidas = 5;
constexpr int kCorridas = 5;   // processes per size
constexpr int kCalientes = 3;  // warm copies per process
constexpr int kPedido = 100;
int gLineasPorElemento = 500;

// The order, written by the database itself beside the demo data.
void CrearPedido(const demovrx03::Demo& demo)
{
    demo.Exec(
        QStringLiteral(
            "insert into Pedidos (id_pedido, id_usuario, id_cliente, UID, Status, Fecha, Folio, Razon_Social, Total, "
            "Observaciones, Fecha_Entrega) values (%1, 3, 1, '{30000000-0000-4000-8000-000000000100}', 1, "
            "'2026-12-01T10:00:00.000', 9100, 'Cliente de la prueba', 123456.78, 'Pedido grande', "
            "'2027-06-30T12:00:00.000')")
            .arg(kPedido));
    demo.Exec(QStringLiteral("with recursive e(i) as (select 1 union all select i + 1 from e where i < %1) "
                             "insert into Pedidos_Elementos (id_pedido, id_producto, UID, Descripcion) "
                             "select %2, 1, '{30000000-0000-4000-8000-000000000100}', 'Elemento ' || i from e")
                  .arg(kElementos)
                  .arg(kPedido));
    demo.Exec(
        QStringLiteral(
            "with recursive k(j) as (select 1 union all select j + 1 from k where j < %1) "
            "insert into Pedidos_Detalle (id_pedido, id_producto, UID, Cantidad, Descripcion, Precio_Unitario, "
            "Importe, "
            "Notas, id_pedidoelemento) "
            "select %2, 101, e.UID, 2.5 + (k.j % 3), 'Línea ' || k.j || ' del elemento ' || e.id_pedidoelemento, "
            "1320.5, "
            "3301.25, 'Notas de la línea', e.id_pedidoelemento from Pedidos_Elementos e, k where e.id_pedido = %2 "
            "order by e.id_pedidoelemento, k.j")
            .arg(gLineasPorElemento)
            .arg(kPedido));
    demo.Exec(QStringLiteral(
                  "with recursive k(j) as (select 1 union all select j + 1 from k where j < %1) "
                  "insert into Pedidos_Subpartidas (id_pedidodetalle, UID, Descripcion) "
                  "select d.id_pedidodetalle, d.UID, 'Subpartida ' || k.j || ' de la línea ' || d.id_pedidodetalle "
                  "from Pedidos_Detalle d, k where d.id_pedido = %2 order by d.id_pedidodetalle, k.j")
                  .arg(kSubpartidas)
                  .arg(kPedido));
    demo.Exec(QStringLiteral("analyze"));
}

// The lines' insert of both copies; the template's lines have no description of their own.
constexpr char kInsertarLinea[] =
    "insert into Produccion_Partidas (id_produccionelemento, id_produccion, id_producto, UID, Cantidad, "
    "Precio_Unitario, Importe, Observaciones, Descripcion) values (?, ?, ?, ?, ?, ?, ?, ?, ?)";
constexpr char kInsertarLineaSinDescripcion[] =
    "insert into Produccion_Partidas (id_produccionelemento, id_produccion, id_producto, UID, Cantidad, "
    "Precio_Unitario, Importe, Observaciones) values (?, ?, ?, ?, ?, ?, ?, ?)";

// The same copy by hand: read the order, its elements, their lines without a commercialisation type and the
// lines' sub-items; write the header, elements, line items and sub-items, in one transaction.
long long PorSQLite(sqlite3* db)
{
    const char* uid = "{0A1B2C3D-0000-4000-8000-000000000001}";
    bench::CopiaCruda copia(
        db, "select id_pedidoelemento, id_producto, Descripcion from Pedidos_Elementos where id_pedido = ?",
        "select id_pedidodetalle, id_producto, Cantidad, Precio_Unitario, Importe, Notas, Descripcion "
        "from Pedidos_Detalle where id_pedidoelemento = ? and Tipo_Comercializacion is null",
        1, "select Descripcion from Pedidos_Subpartidas where id_pedidodetalle = ?", kInsertarLinea);
    bench::Sentencia pedido(
        db,
        "select id_pedido, id_cliente, Fecha_Entrega, Folio, Total, Observaciones from Pedidos where id_pedido = ?");
    bench::Sentencia insP(db,
                          "insert into Produccion (id_pedido, id_plantilla, id_cliente, id_usuario, UID, Status, "
                          "Fecha, Fecha_Produccion, Fecha_Promesa, Fecha_Cierre, Folio, Descripcion, Avance, Costo, "
                          "Total, Notas) values (?, 0, ?, 2, ?, 0, '2026-12-16T09:30:00.000', null, ?, null, 1, ?, 0, "
                          "0, ?, ?)");

    sqlite3_stmt* p = pedido.get();
    pedido.Bind(1, qint64(kPedido)).Paso();
    sqlite3_bind_int64(insP.get(), 1, sqlite3_column_int64(p, 0));
    sqlite3_bind_int64(insP.get(), 2, sqlite3_column_int64(p, 1));
    sqlite3_bind_text(insP.get(), 3, uid, -1, SQLITE_STATIC);
    bench::CopiarValor(insP.get(), 4, p, 2);
    char descripcion[64];
    std::snprintf(descripcion, sizeof descripcion, "Proyecto desde pedido %lld",
                  static_cast<long long>(sqlite3_column_int64(p, 3)));
    sqlite3_bind_text(insP.get(), 5, descripcion, -1, SQLITE_STATIC);
    sqlite3_bind_double(insP.get(), 6, sqlite3_column_double(p, 4));
    bench::CopiarValor(insP.get(), 7, p, 5);
    insP.Correr();
    const sqlite3_int64 proyecto = sqlite3_last_insert_rowid(db);

    copia.Elementos().Bind(1, qint64(kPedido));
    copia.Copiar(proyecto, uid, [](sqlite3_stmt* insertar, sqlite3_stmt* leida) {
        sqlite3_bind_int64(insertar, 3, sqlite3_column_int64(leida, 1));
        sqlite3_bind_int64(insertar, 5, sqlite3_int64(std::nearbyint(sqlite3_column_double(leida, 2))));
        sqlite3_bind_double(insertar, 6, sqlite3_column_double(leida, 3));
        sqlite3_bind_double(insertar, 7, sqlite3_column_double(leida, 4));
        bench::CopiarValor(insertar, 8, leida, 5);
        bench::CopiarValor(insertar, 9, leida, 6);
    });
    copia.Terminar();
    return proyecto;
}

// A template copied by hand: its header, elements, each element's lines and each line's sub-items, in one
// transaction, as the module reads and writes them.
long long PlantillaPorSQLite(sqlite3* db, int plantilla)
{
    const char* uid = "{0A1B2C3D-0000-4000-8000-000000000002}";
    bench::CopiaCruda copia(
        db,
        "select id_plantillaelemento, id_producto, Descripcion from Plantillas_Elementos "
        "where id_plantilla = ?",
        "select id_plantillaProducto, id_producto, Cantidad, Precio_Unitario, Importe, "
        "Observaciones from Plantillas_Partidas where id_plantilla = ? and id_plantillaelemento = ?",
        2, "select Descripcion from Plantillas_Subpartidas where id_plantillaProducto = ?",
        kInsertarLineaSinDescripcion);
    bench::Sentencia cabeza(db, "select Descripcion, Total, Notas from Plantillas where id_plantilla = ?");
    bench::Sentencia folio(db,
                           "update config set Valor = Valor + 1 where Categoria = 'Produccion' and Clave = 'Folio'");
    bench::Sentencia insP(db,
                          "insert into Produccion (id_pedido, id_plantilla, id_cliente, id_usuario, UID, Status, "
                          "Fecha, Fecha_Produccion, Fecha_Promesa, Fecha_Cierre, Folio, Descripcion, Avance, Costo, "
                          "Total, Notas) values (0, 0, 0, 2, ?, 0, '2026-12-16T09:30:00.000', null, null, null, 1, ?, "
                          "0, 0, ?, ?)");

    folio.Correr();
    sqlite3_stmt* c = cabeza.get();
    cabeza.Bind(1, qint64(plantilla)).Paso();
    sqlite3_bind_text(insP.get(), 1, uid, -1, SQLITE_STATIC);
    char descripcion[200];
    std::snprintf(descripcion, sizeof descripcion, "Proyecto desde plantilla %s",
                  reinterpret_cast<const char*>(sqlite3_column_text(c, 0)));
    sqlite3_bind_text(insP.get(), 2, descripcion, -1, SQLITE_STATIC);
    sqlite3_bind_double(insP.get(), 3, sqlite3_column_double(c, 1));
    bench::CopiarValor(insP.get(), 4, c, 2);
    insP.Correr();
    const sqlite3_int64 proyecto = sqlite3_last_insert_rowid(db);

    copia.Elementos().Bind(1, qint64(plantilla));
    copia.Lineas().Bind(1, qint64(plantilla));
    copia.Copiar(proyecto, uid, [](sqlite3_stmt* insertar, sqlite3_stmt* leida) {
        sqlite3_bind_int64(insertar, 3, sqlite3_column_int64(leida, 1));
        sqlite3_bind_int64(insertar, 5, sqlite3_column_int64(leida, 2));
        sqlite3_bind_double(insertar, 6, sqlite3_column_double(leida, 3));
        sqlite3_bind_double(insertar, 7, sqlite3_column_double(leida, 4));
        bench::CopiarValor(insertar, 8, leida, 5);
    });
    copia.Terminar();
    return proyecto;
}

// One run in this process: prints "cold-module cold-raw warm-ratio peak-growth-kB". With a template id, a copy of
// that template (the large installation's when the id is one of them); otherwise of the order.
int Corrida(int plantilla)
{
    bench::DemoDeCopia copia;
    demovrx03::Demo& demo = copia.demo;
    const QString& archivo = copia.archivo;
    if (plantilla > 1000 && !graninstalacion::Llenar(archivo)) return 1;
    if (plantilla == 0) CrearPedido(demo);
    const QString deLaPlantilla = QStringLiteral("id_plantilla = %1").arg(plantilla);
    const int lineas =
        plantilla ? demo.Contar(QStringLiteral("Plantillas_Partidas"), deLaPlantilla) : kElementos * gLineasPorElemento;
    const int subpartidas = plantilla
                                ? demo.Contar(QStringLiteral("Plantillas_Subpartidas"),
                                              QStringLiteral("id_plantillaProducto in (select id_plantillaProducto "
                                                             "from Plantillas_Partidas where %1)")
                                                  .arg(deLaPlantilla))
                                : lineas * kSubpartidas;

    const bench::ConexionCruda raw = bench::AbrirParaCopiar(archivo);

    qint64 id = 0;
    long long idCrudo = 0;
    return bench::CorridaDeCopias(
        kCalientes,
        [&] {
            return bench::Medir([&] {
                id = plantilla ? NuevoProyectoDesdePlantillaCopia(*demo.dm, plantilla)
                               : NuevoProyectoDesdePedidoCopia(*demo.dm, kPedido);
            });
        },
        [&] {
            // As the exported call does afterwards: the data module's open cursors (the template's lists) would
            // keep the raw copy from committing.
            if (plantilla) {
                demo.dm->CerrarDB();
                demo.dm->AbrirDB();
            }
            return bench::Medir(
                [&] { idCrudo = plantilla ? PlantillaPorSQLite(raw.get(), plantilla) : PorSQLite(raw.get()); });
        },
        [&] {
            const int copiadas =
                demo.Contar(QStringLiteral("Produccion_Partidas"), QStringLiteral("id_produccion = %1").arg(id));
            const int subs = demo.Contar(QStringLiteral("Produccion_Subpartidas"),
                                         QStringLiteral("id_produccionPartida in (select id_produccionPartida from "
                                                        "Produccion_Partidas where id_produccion = %1)")
                                             .arg(id));
            const int copiadasCrudo =
                demo.Contar(QStringLiteral("Produccion_Partidas"), QStringLiteral("id_produccion = %1").arg(idCrudo));
            if (copiadas != lineas || subs != subpartidas || copiadasCrudo != lineas)
                std::fprintf(stderr, "unexpected rows: module %d lines / %d sub-items, sqlite %d lines\n", copiadas,
                             subs, copiadasCrudo);
        });
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // "--corrida N": one run of N lines per element in this process; "--plantilla ID": one run of that
    // template (what the parent starts)
    if (argc > 2 && qstrcmp(argv[1], "--corrida") == 0) {
        gLineasPorElemento = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());
        return Corrida(0);
    }
    if (argc > 2 && qstrcmp(argv[1], "--plantilla") == 0) return Corrida(QString::fromLocal8Bit(argv[2]).toInt());
    bool ok = true;
    for (const int porElemento : {500, 5000})
        ok = bench::SerieDeCopias(kCorridas,
                                  QStringLiteral("new project from an order of %1 lines with %2 sub-items each")
                                      .arg(kElementos * porElemento)
                                      .arg(kSubpartidas),
                                  {QStringLiteral("--corrida"), QString::number(porElemento)}) &&
             ok;
    ok = bench::SerieDeCopias(kCorridas, QStringLiteral("demo data: new project from template 1"),
                              {QStringLiteral("--plantilla"), QStringLiteral("1")}) &&
         ok;
    ok = bench::SeriesDeLaGranInstalacion(
             kCorridas, QStringLiteral("large installation: new project from a template of %1 lines, 2 sub-items each"),
             QStringLiteral("--plantilla")) &&
         ok;
    return ok ? 0 : 1;
}
