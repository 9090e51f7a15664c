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
#include "GranInstalacion.h"
#include "platform/ui/MessageBox.h"
#include "production/uNuevoProyecto.h"
#include "support/DemoVRX03.h"
#include "support/ModuleEnvironment.h"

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

void Texto(sqlite3_stmt* s, int i, sqlite3_stmt* de, int col)
{
    sqlite3_bind_text(s, i, reinterpret_cast<const char*>(sqlite3_column_text(de, col)), sqlite3_column_bytes(de, col),
                      SQLITE_TRANSIENT);
}

// The same copy by hand: read the order, its elements, their lines without a commercialisation type and the
// lines' sub-items; write the header, elements, line items and sub-items, in one transaction.
long long PorSQLite(sqlite3* db)
{
    const char* uid = "{0A1B2C3D-0000-4000-8000-000000000001}";
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    Stmt pedido(
        db,
        "select id_pedido, id_cliente, Fecha_Entrega, Folio, Total, Observaciones from Pedidos where id_pedido = ?");
    Stmt elementos(db, "select id_pedidoelemento, id_producto, Descripcion from Pedidos_Elementos where id_pedido = ?");
    Stmt lineas(db,
                "select id_pedidodetalle, id_producto, Cantidad, Precio_Unitario, Importe, Notas, Descripcion "
                "from Pedidos_Detalle where id_pedidoelemento = ? and Tipo_Comercializacion is null");
    Stmt subs(db, "select Descripcion from Pedidos_Subpartidas where id_pedidodetalle = ?");
    Stmt insP(db,
              "insert into Produccion (id_pedido, id_plantilla, id_cliente, id_usuario, UID, Status, Fecha, "
              "Fecha_Produccion, Fecha_Promesa, Fecha_Cierre, Folio, Descripcion, Avance, Costo, Total, Notas) "
              "values (?, 0, ?, 2, ?, 0, '2026-12-16T09:30:00.000', null, ?, null, 1, ?, 0, 0, ?, ?)");
    Stmt insE(db,
              "insert into Produccion_Elementos (id_produccion, id_producto, UID, Descripcion) values (?, ?, ?, ?)");
    Stmt insL(db,
              "insert into Produccion_Partidas (id_produccionelemento, id_produccion, id_producto, UID, Cantidad, "
              "Precio_Unitario, Importe, Observaciones, Descripcion) values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Stmt insS(db, "insert into Produccion_Subpartidas (id_produccionPartida, UID, Descripcion) values (?, ?, ?)");

    sqlite3_bind_int(pedido.S, 1, kPedido);
    sqlite3_step(pedido.S);
    sqlite3_bind_int64(insP.S, 1, sqlite3_column_int64(pedido.S, 0));
    sqlite3_bind_int64(insP.S, 2, sqlite3_column_int64(pedido.S, 1));
    sqlite3_bind_text(insP.S, 3, uid, -1, SQLITE_STATIC);
    Texto(insP.S, 4, pedido.S, 2);
    char descripcion[64];
    std::snprintf(descripcion, sizeof descripcion, "Proyecto desde pedido %lld",
                  static_cast<long long>(sqlite3_column_int64(pedido.S, 3)));
    sqlite3_bind_text(insP.S, 5, descripcion, -1, SQLITE_STATIC);
    sqlite3_bind_double(insP.S, 6, sqlite3_column_double(pedido.S, 4));
    Texto(insP.S, 7, pedido.S, 5);
    sqlite3_step(insP.S);
    const sqlite3_int64 proyecto = sqlite3_last_insert_rowid(db);

    sqlite3_bind_int(elementos.S, 1, kPedido);
    while (sqlite3_step(elementos.S) == SQLITE_ROW) {
        insE.Reset();
        sqlite3_bind_int64(insE.S, 1, proyecto);
        sqlite3_bind_int64(insE.S, 2, sqlite3_column_int64(elementos.S, 1));
        sqlite3_bind_text(insE.S, 3, uid, -1, SQLITE_STATIC);
        Texto(insE.S, 4, elementos.S, 2);
        sqlite3_step(insE.S);
        const sqlite3_int64 elemento = sqlite3_last_insert_rowid(db);
        lineas.Reset();
        sqlite3_bind_int64(lineas.S, 1, sqlite3_column_int64(elementos.S, 0));
        while (sqlite3_step(lineas.S) == SQLITE_ROW) {
            insL.Reset();
            sqlite3_bind_int64(insL.S, 1, elemento);
            sqlite3_bind_int64(insL.S, 2, proyecto);
            sqlite3_bind_int64(insL.S, 3, sqlite3_column_int64(lineas.S, 1));
            sqlite3_bind_text(insL.S, 4, uid, -1, SQLITE_STATIC);
            sqlite3_bind_int64(insL.S, 5, sqlite3_int64(std::nearbyint(sqlite3_column_double(lineas.S, 2))));
            sqlite3_bind_double(insL.S, 6, sqlite3_column_double(lineas.S, 3));
            sqlite3_bind_double(insL.S, 7, sqlite3_column_double(lineas.S, 4));
            Texto(insL.S, 8, lineas.S, 5);
            Texto(insL.S, 9, lineas.S, 6);
            sqlite3_step(insL.S);
            const sqlite3_int64 linea = sqlite3_last_insert_rowid(db);
            subs.Reset();
            sqlite3_bind_int64(subs.S, 1, sqlite3_column_int64(lineas.S, 0));
            while (sqlite3_step(subs.S) == SQLITE_ROW) {
                insS.Reset();
                sqlite3_bind_int64(insS.S, 1, linea);
                sqlite3_bind_text(insS.S, 2, uid, -1, SQLITE_STATIC);
                Texto(insS.S, 3, subs.S, 0);
                sqlite3_step(insS.S);
            }
        }
    }
    if (sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "raw commit failed: %s\n", sqlite3_errmsg(db));
    return proyecto;
}

// A template copied by hand: its header, elements, each element's lines and each line's sub-items, in one
// transaction, as the module reads and writes them.
long long PlantillaPorSQLite(sqlite3* db, int plantilla)
{
    const char* uid = "{0A1B2C3D-0000-4000-8000-000000000002}";
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    Stmt cabeza(db, "select Descripcion, Total, Notas from Plantillas where id_plantilla = ?");
    Stmt elementos(db,
                   "select id_plantillaelemento, id_producto, Descripcion from Plantillas_Elementos "
                   "where id_plantilla = ?");
    Stmt lineas(db,
                "select id_plantillaProducto, id_producto, Cantidad, Precio_Unitario, Importe, Observaciones "
                "from Plantillas_Partidas where id_plantilla = ? and id_plantillaelemento = ?");
    Stmt subs(db, "select Descripcion from Plantillas_Subpartidas where id_plantillaProducto = ?");
    Stmt folio(db, "update config set Valor = Valor + 1 where Categoria = 'Produccion' and Clave = 'Folio'");
    Stmt insP(db,
              "insert into Produccion (id_pedido, id_plantilla, id_cliente, id_usuario, UID, Status, Fecha, "
              "Fecha_Produccion, Fecha_Promesa, Fecha_Cierre, Folio, Descripcion, Avance, Costo, Total, Notas) "
              "values (0, 0, 0, 2, ?, 0, '2026-12-16T09:30:00.000', null, null, null, 1, ?, 0, 0, ?, ?)");
    Stmt insE(db,
              "insert into Produccion_Elementos (id_produccion, id_producto, UID, Descripcion) values (?, ?, ?, ?)");
    Stmt insL(db,
              "insert into Produccion_Partidas (id_produccionelemento, id_produccion, id_producto, UID, Cantidad, "
              "Precio_Unitario, Importe, Observaciones) values (?, ?, ?, ?, ?, ?, ?, ?)");
    Stmt insS(db, "insert into Produccion_Subpartidas (id_produccionPartida, UID, Descripcion) values (?, ?, ?)");

    sqlite3_step(folio.S);
    sqlite3_bind_int(cabeza.S, 1, plantilla);
    sqlite3_step(cabeza.S);
    sqlite3_bind_text(insP.S, 1, uid, -1, SQLITE_STATIC);
    char descripcion[200];
    std::snprintf(descripcion, sizeof descripcion, "Proyecto desde plantilla %s",
                  reinterpret_cast<const char*>(sqlite3_column_text(cabeza.S, 0)));
    sqlite3_bind_text(insP.S, 2, descripcion, -1, SQLITE_STATIC);
    sqlite3_bind_double(insP.S, 3, sqlite3_column_double(cabeza.S, 1));
    Texto(insP.S, 4, cabeza.S, 2);
    sqlite3_step(insP.S);
    const sqlite3_int64 proyecto = sqlite3_last_insert_rowid(db);

    sqlite3_bind_int(elementos.S, 1, plantilla);
    while (sqlite3_step(elementos.S) == SQLITE_ROW) {
        insE.Reset();
        sqlite3_bind_int64(insE.S, 1, proyecto);
        sqlite3_bind_int64(insE.S, 2, sqlite3_column_int64(elementos.S, 1));
        sqlite3_bind_text(insE.S, 3, uid, -1, SQLITE_STATIC);
        Texto(insE.S, 4, elementos.S, 2);
        sqlite3_step(insE.S);
        const sqlite3_int64 elemento = sqlite3_last_insert_rowid(db);
        lineas.Reset();
        sqlite3_bind_int(lineas.S, 1, plantilla);
        sqlite3_bind_int64(lineas.S, 2, sqlite3_column_int64(elementos.S, 0));
        while (sqlite3_step(lineas.S) == SQLITE_ROW) {
            insL.Reset();
            sqlite3_bind_int64(insL.S, 1, elemento);
            sqlite3_bind_int64(insL.S, 2, proyecto);
            sqlite3_bind_int64(insL.S, 3, sqlite3_column_int64(lineas.S, 1));
            sqlite3_bind_text(insL.S, 4, uid, -1, SQLITE_STATIC);
            sqlite3_bind_int64(insL.S, 5, sqlite3_column_int64(lineas.S, 2));
            sqlite3_bind_double(insL.S, 6, sqlite3_column_double(lineas.S, 3));
            sqlite3_bind_double(insL.S, 7, sqlite3_column_double(lineas.S, 4));
            Texto(insL.S, 8, lineas.S, 5);
            sqlite3_step(insL.S);
            const sqlite3_int64 linea = sqlite3_last_insert_rowid(db);
            subs.Reset();
            sqlite3_bind_int64(subs.S, 1, sqlite3_column_int64(lineas.S, 0));
            while (sqlite3_step(subs.S) == SQLITE_ROW) {
                insS.Reset();
                sqlite3_bind_int64(insS.S, 1, linea);
                sqlite3_bind_text(insS.S, 2, uid, -1, SQLITE_STATIC);
                Texto(insS.S, 3, subs.S, 0);
                sqlite3_step(insS.S);
            }
        }
    }
    if (sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "raw commit failed: %s\n", sqlite3_errmsg(db));
    return proyecto;
}

// One run in this process: prints "cold-module cold-raw warm-ratio peak-growth-kB". With a template id, a copy of
// that template (the large installation's when the id is one of them); otherwise of the order.
int Corrida(int plantilla)
{
    ui::ScriptedMessageBoxService cajas;
    testsupport::ModuleEnvironment entorno(&cajas);
    demovrx03::Demo demo;
    const QString archivo = demo.Carpeta().File(QStringLiteral("demo.db"));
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

    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(archivo).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(raw, "pragma foreign_keys = on", nullptr, nullptr, nullptr);  // as the module's connection
    sqlite3_busy_timeout(raw, 5000);

    auto comprobar = [&](qint64 id, long long idCrudo) {
        const int copiadas =
            demo.Contar(QStringLiteral("Produccion_Partidas"), QStringLiteral("id_produccion = %1").arg(id));
        const int subs = demo.Contar(QStringLiteral("Produccion_Subpartidas"),
                                     QStringLiteral("id_produccionPartida in (select id_produccionPartida from "
                                                    "Produccion_Partidas where id_produccion = %1)")
                                         .arg(id));
        const int copiadasCrudo =
            demo.Contar(QStringLiteral("Produccion_Partidas"), QStringLiteral("id_produccion = %1").arg(idCrudo));
        if (copiadas != lineas || subs != subpartidas || copiadasCrudo != lineas)
            std::fprintf(stderr, "unexpected rows: module %d lines / %d sub-items, sqlite %d lines\n", copiadas, subs,
                         copiadasCrudo);
    };
    double frioModulo = 0, frioCrudo = 0;
    long crecimiento = 0;
    std::vector<double> calientes;
    for (int k = 0; k <= kCalientes; ++k) {
        if (k == 0) bench::ReiniciarPico();
        const long antes = bench::PicoKB();
        QElapsedTimer t;
        t.start();
        const qint64 id = plantilla ? NuevoProyectoDesdePlantillaCopia(*demo.dm, plantilla)
                                    : NuevoProyectoDesdePedidoCopia(*demo.dm, kPedido);
        const double modulo = t.nsecsElapsed() / 1e6;
        if (k == 0) crecimiento = bench::PicoKB() - antes;
        // As the exported call does afterwards: the data module's open cursors (the template's lists) would
        // keep the raw copy from committing.
        if (plantilla) {
            demo.dm->CerrarDB();
            demo.dm->AbrirDB();
        }
        t.restart();
        const long long idCrudo = plantilla ? PlantillaPorSQLite(raw, plantilla) : PorSQLite(raw);
        const double crudo = t.nsecsElapsed() / 1e6;
        comprobar(id, idCrudo);
        if (k == 0) {
            frioModulo = modulo;
            frioCrudo = crudo;
        } else {
            calientes.push_back(modulo / crudo);
        }
    }
    sqlite3_close(raw);
    std::printf("%.3f %.3f %.4f %ld\n", frioModulo, frioCrudo, bench::Mediana(calientes), crecimiento);
    return 0;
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
    const char* tamanos[] = {"20,000", "200,000"};
    for (int i = 1; i < 3; ++i)
        ok = bench::SerieDeCopias(
                 kCorridas,
                 QStringLiteral("large installation: new project from a template of %1 lines, 2 sub-items each")
                     .arg(QLatin1String(tamanos[i - 1])),
                 {QStringLiteral("--plantilla"), QString::number(graninstalacion::kPlantillas[i])}) &&
             ok;
    return ok ? 0 : 1;
}
