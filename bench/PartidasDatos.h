#pragma once
// What the line-item benchmarks share: a database of N projects of 2,000 lines with 5 sub-items each,
// filled by the database itself, and the raw SQLite reads of one project's header, lines and sub-items.
#include "platform/db/Connection.h"

#include <QHash>
#include <QString>
#include <sqlite3.h>

namespace benchpartidas {

constexpr int kLineas = 2000;
constexpr int kSubpartidas = 5;

inline void Exec(db::Connection& c, const QString& sql)
{
    c.ExecSQL(sql);
}

// A database of `proyectos` projects, filled by the database itself.
inline void Llenar(db::Connection& c, int proyectos)
{
    c.StartTransaction();
    // (no QString::arg here: it would take the "%01" of the printf format for its own marker)
    Exec(c, QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ") + QString::number(proyectos)
                + QStringLiteral(") insert into Produccion (id_pedido, id_cliente, id_usuario, UID, Status, Fecha, Folio, Descripcion, Avance, Costo, Total) "
                                 "select 0, 1, 1, '{00000000-0000-4000-8000-' || printf('%012d', i) || '}', 0, '2026-01-01T00:00:00.000', 1000 + i, "
                                 "'Proyecto ' || i, 0, 0, 0 from n"));
    Exec(c, QStringLiteral("with recursive k(j) as (select 1 union all select j + 1 from k where j < %1) "
                           "insert into Produccion_Partidas (id_produccion, id_producto, UID, Cantidad, Precio_Unitario, Importe, Observaciones, id_produccionelemento, Descripcion) "
                           "select p.id_produccion, 101, p.UID, 2, 12.5, 25, 'Observaciones de la partida', null, 'Partida ' || k.j "
                           "from Produccion p, k order by p.id_produccion, k.j")
                .arg(kLineas));
    Exec(c, QStringLiteral("with recursive k(j) as (select 1 union all select j + 1 from k where j < %1) "
                           "insert into Produccion_Subpartidas (id_produccionPartida, UID, Descripcion) "
                           "select l.id_produccionPartida, l.UID, 'Subpartida ' || k.j || ' de la partida ' || l.id_produccionPartida "
                           "from Produccion_Partidas l, k order by l.id_produccionPartida, k.j")
                .arg(kSubpartidas));
    c.Commit();
    Exec(c, QStringLiteral("analyze"));
}

struct Lectura {
    qint64 Lineas = 0;
    qint64 Subpartidas = 0;
    qint64 Suma = 0;  // a checksum, so that nothing is optimised away
};

inline Lectura PorSQLite(sqlite3* db, int id)
{
    Lectura r;
    auto correr = [&](const char* sql, auto&& fila) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        sqlite3_bind_int(st, 1, id);
        while (sqlite3_step(st) == SQLITE_ROW) fila(st);
        sqlite3_finalize(st);
    };
    correr("select * from Produccion where id_produccion = ?", [&](sqlite3_stmt* st) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) r.Suma += sqlite3_column_bytes(st, i);
    });
    correr("select * from Produccion_Partidas where id_produccion = ?", [&](sqlite3_stmt* st) {
        ++r.Lineas;
        for (int i = 0; i < sqlite3_column_count(st); ++i) r.Suma += sqlite3_column_bytes(st, i);
    });
    QHash<qint64, int> porLinea;
    correr("select s.* from Produccion_Subpartidas s where s.id_produccionPartida in "
           "(select id_produccionPartida from Produccion_Partidas where id_produccion = ?) order by s.id_produccionPartida",
           [&](sqlite3_stmt* st) {
               ++r.Subpartidas;
               ++porLinea[sqlite3_column_int64(st, 1)];
               for (int i = 0; i < sqlite3_column_count(st); ++i) r.Suma += sqlite3_column_bytes(st, i);
           });
    r.Suma += porLinea.size();
    return r;
}

}  // namespace benchpartidas
