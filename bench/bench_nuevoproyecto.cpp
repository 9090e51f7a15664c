// A new project from an order of 2,000 lines (4 elements of 500) with 5 sub-items each: the module's copy
// (NuevoProyectoDesdePedidoCopia on the demo database) against the same reads and inserts through raw SQLite
// prepared statements in one transaction. Prints the best time of each and their ratio (goal: at most 3).
#include "support/DemoVRX03.h"
#include "production/uNuevoProyecto.h"
#include "platform/ui/MessageBox.h"
#include "support/ModuleEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kElementos = 4;
constexpr int kLineasPorElemento = 500;
constexpr int kSubpartidas = 5;
constexpr int kRepeticiones = 5;
constexpr int kPedido = 100;

// The order, written by the database itself beside the demo data.
void CrearPedido(const demovrx03::Demo& demo)
{
    demo.Exec(QStringLiteral(
        "insert into Pedidos (id_pedido, id_usuario, id_cliente, UID, Status, Fecha, Folio, Razon_Social, Total, "
        "Observaciones, Fecha_Entrega) values (%1, 3, 1, '{30000000-0000-4000-8000-000000000100}', 1, "
        "'2026-12-01T10:00:00.000', 9100, 'Cliente de la prueba', 123456.78, 'Pedido grande', '2027-06-30T12:00:00.000')")
                  .arg(kPedido));
    demo.Exec(QStringLiteral(
        "with recursive e(i) as (select 1 union all select i + 1 from e where i < %1) "
        "insert into Pedidos_Elementos (id_pedido, id_producto, UID, Descripcion) "
        "select %2, 1, '{30000000-0000-4000-8000-000000000100}', 'Elemento ' || i from e")
                  .arg(kElementos).arg(kPedido));
    demo.Exec(QStringLiteral(
        "with recursive k(j) as (select 1 union all select j + 1 from k where j < %1) "
        "insert into Pedidos_Detalle (id_pedido, id_producto, UID, Cantidad, Descripcion, Precio_Unitario, Importe, "
        "Notas, id_pedidoelemento) "
        "select %2, 101, e.UID, 2.5 + (k.j % 3), 'Línea ' || k.j || ' del elemento ' || e.id_pedidoelemento, 1320.5, "
        "3301.25, 'Notas de la línea', e.id_pedidoelemento from Pedidos_Elementos e, k where e.id_pedido = %2 "
        "order by e.id_pedidoelemento, k.j")
                  .arg(kLineasPorElemento).arg(kPedido));
    demo.Exec(QStringLiteral(
        "with recursive k(j) as (select 1 union all select j + 1 from k where j < %1) "
        "insert into Pedidos_Subpartidas (id_pedidodetalle, UID, Descripcion) "
        "select d.id_pedidodetalle, d.UID, 'Subpartida ' || k.j || ' de la línea ' || d.id_pedidodetalle "
        "from Pedidos_Detalle d, k where d.id_pedido = %2 order by d.id_pedidodetalle, k.j")
                  .arg(kSubpartidas).arg(kPedido));
    demo.Exec(QStringLiteral("analyze"));
}

struct Stmt {
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &S, nullptr); }
    ~Stmt() { sqlite3_finalize(S); }
    void Reset() { sqlite3_reset(S); sqlite3_clear_bindings(S); }
    sqlite3_stmt* S = nullptr;
};

void Texto(sqlite3_stmt* s, int i, sqlite3_stmt* de, int col)
{
    sqlite3_bind_text(s, i, reinterpret_cast<const char*>(sqlite3_column_text(de, col)), sqlite3_column_bytes(de, col),
                      SQLITE_TRANSIENT);
}

// The same copy by hand: read the order, its elements, their lines without a commercialisation type and the
// lines' sub-items; write the header, elements, line items and sub-items, in one transaction.
qint64 PorSQLite(sqlite3* db)
{
    const char* uid = "{0A1B2C3D-0000-4000-8000-000000000001}";
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    Stmt pedido(db, "select id_pedido, id_cliente, Fecha_Entrega, Folio, Total, Observaciones from Pedidos where id_pedido = ?");
    Stmt elementos(db, "select id_pedidoelemento, id_producto, Descripcion from Pedidos_Elementos where id_pedido = ?");
    Stmt lineas(db, "select id_pedidodetalle, id_producto, Cantidad, Precio_Unitario, Importe, Notas, Descripcion "
                    "from Pedidos_Detalle where id_pedidoelemento = ? and Tipo_Comercializacion is null");
    Stmt subs(db, "select Descripcion from Pedidos_Subpartidas where id_pedidodetalle = ?");
    Stmt insP(db, "insert into Produccion (id_pedido, id_plantilla, id_cliente, id_usuario, UID, Status, Fecha, "
                  "Fecha_Produccion, Fecha_Promesa, Fecha_Cierre, Folio, Descripcion, Avance, Costo, Total, Notas) "
                  "values (?, 0, ?, 2, ?, 0, '2026-12-16T09:30:00.000', null, ?, null, 1, ?, 0, 0, ?, ?)");
    Stmt insE(db, "insert into Produccion_Elementos (id_produccion, id_producto, UID, Descripcion) values (?, ?, ?, ?)");
    Stmt insL(db, "insert into Produccion_Partidas (id_produccionelemento, id_produccion, id_producto, UID, Cantidad, "
                  "Precio_Unitario, Importe, Observaciones, Descripcion) values (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    Stmt insS(db, "insert into Produccion_Subpartidas (id_produccionPartida, UID, Descripcion) values (?, ?, ?)");

    sqlite3_bind_int(pedido.S, 1, kPedido);
    sqlite3_step(pedido.S);
    sqlite3_bind_int64(insP.S, 1, sqlite3_column_int64(pedido.S, 0));
    sqlite3_bind_int64(insP.S, 2, sqlite3_column_int64(pedido.S, 1));
    sqlite3_bind_text(insP.S, 3, uid, -1, SQLITE_STATIC);
    Texto(insP.S, 4, pedido.S, 2);
    const QByteArray descripcion = "Proyecto desde pedido " + QByteArray::number(sqlite3_column_int64(pedido.S, 3));
    sqlite3_bind_text(insP.S, 5, descripcion.constData(), -1, SQLITE_STATIC);
    sqlite3_bind_double(insP.S, 6, sqlite3_column_double(pedido.S, 4));
    Texto(insP.S, 7, pedido.S, 5);
    sqlite3_step(insP.S);
    const qint64 proyecto = sqlite3_last_insert_rowid(db);

    sqlite3_bind_int(elementos.S, 1, kPedido);
    while (sqlite3_step(elementos.S) == SQLITE_ROW) {
        insE.Reset();
        sqlite3_bind_int64(insE.S, 1, proyecto);
        sqlite3_bind_int64(insE.S, 2, sqlite3_column_int64(elementos.S, 1));
        sqlite3_bind_text(insE.S, 3, uid, -1, SQLITE_STATIC);
        Texto(insE.S, 4, elementos.S, 2);
        sqlite3_step(insE.S);
        const qint64 elemento = sqlite3_last_insert_rowid(db);
        lineas.Reset();
        sqlite3_bind_int64(lineas.S, 1, sqlite3_column_int64(elementos.S, 0));
        while (sqlite3_step(lineas.S) == SQLITE_ROW) {
            insL.Reset();
            sqlite3_bind_int64(insL.S, 1, elemento);
            sqlite3_bind_int64(insL.S, 2, proyecto);
            sqlite3_bind_int64(insL.S, 3, sqlite3_column_int64(lineas.S, 1));
            sqlite3_bind_text(insL.S, 4, uid, -1, SQLITE_STATIC);
            sqlite3_bind_int64(insL.S, 5, qint64(std::nearbyint(sqlite3_column_double(lineas.S, 2))));
            sqlite3_bind_double(insL.S, 6, sqlite3_column_double(lineas.S, 3));
            sqlite3_bind_double(insL.S, 7, sqlite3_column_double(lineas.S, 4));
            Texto(insL.S, 8, lineas.S, 5);
            Texto(insL.S, 9, lineas.S, 6);
            sqlite3_step(insL.S);
            const qint64 linea = sqlite3_last_insert_rowid(db);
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

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ui::ScriptedMessageBoxService cajas;
    testsupport::ModuleEnvironment entorno(&cajas);
    demovrx03::Demo demo;
    CrearPedido(demo);
    const int lineas = kElementos * kLineasPorElemento;

    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(demo.Carpeta().File(QStringLiteral("demo.db"))).constData(), &raw,
                    SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(raw, "pragma foreign_keys = on", nullptr, nullptr, nullptr);  // as the module's connection
    sqlite3_busy_timeout(raw, 5000);

    double modulo = 1e18, crudo = 1e18;
    for (int k = 0; k < kRepeticiones; ++k) {
        QElapsedTimer t;
        t.start();
        const qint64 id = NuevoProyectoDesdePedidoCopia(*demo.dm, kPedido);
        modulo = std::min(modulo, t.nsecsElapsed() / 1e6);
        const int copiadas = demo.Contar(QStringLiteral("Produccion_Partidas"), QStringLiteral("id_produccion = %1").arg(id));
        const int subs = demo.Contar(QStringLiteral("Produccion_Subpartidas"),
                                     QStringLiteral("id_produccionPartida in (select id_produccionPartida from "
                                                    "Produccion_Partidas where id_produccion = %1)").arg(id));
        t.restart();
        const qint64 idCrudo = PorSQLite(raw);
        crudo = std::min(crudo, t.nsecsElapsed() / 1e6);
        const int copiadasCrudo = demo.Contar(QStringLiteral("Produccion_Partidas"),
                                              QStringLiteral("id_produccion = %1").arg(idCrudo));
        if (copiadas != lineas || subs != lineas * kSubpartidas || copiadasCrudo != lineas)
            std::fprintf(stderr, "unexpected rows: module %d lines / %d sub-items, sqlite %d lines\n", copiadas, subs,
                         copiadasCrudo);
    }
    sqlite3_close(raw);
    std::printf("new project from an order of %d lines with %d sub-items each (best of %d)\n", lineas, kSubpartidas,
                kRepeticiones);
    std::printf("  module:     %9.2f ms\n  raw SQLite: %9.2f ms\n  ratio:      %9.2f (goal: at most 3)\n", modulo, crudo,
                modulo / crudo);
    return 0;
}
