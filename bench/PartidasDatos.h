#pragma once
// What the line-item benchmarks share: a database with a product catalogue of a given size and projects of
// 200, 2,000 and 20,000 lines (5 elements, 5 sub-items per line) among 20 more projects of 2,000 lines, filled
// by the database itself; the raw SQLite reads of one project's header, elements, lines and sub-items (plain
// C: sqlite3_prepare_v2, the id bound, every column read by its storage class, UTF-8 text); and the median
// of per-run ratios (BenchCommon.h).
#include "BenchCommon.h"
#include "platform/db/Connection.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <sqlite3.h>
#include <QHash>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace benchpartidas {

constexpr int kSubpartidas = 5;
constexpr int kElementos = 5;
constexpr int kRelleno = 20;  // projects of 2,000 lines after the measured ones
constexpr int kLineasRelleno = 2000;
// The sizes of the measured projects, in lines.
inline const std::vector<int> kTamanos{200, 2000, 20000};

inline void Exec(db::Connection& c, const QString& sql)
{
    c.ExecSQL(sql);
}

// Products 1..`productos`: every tenth a finished product (type 1), the rest raw material (2) and resale (3),
// with distinct GUIDs and codes, names from a few families in no id order, and some codes, costs and notes
// null. Projects 1..n get `lineas[i]` lines each, then kRelleno projects of kLineasRelleno; every line a raw
// or resale product spread over the catalogue, some lines with no element, observation or description.
inline void Llenar(db::Connection& c, int productos, const std::vector<int>& lineas)
{
    const QString n = QString::number(productos);
    c.StartTransaction();
    Exec(c, QStringLiteral("insert into Productos_Tipos (id_productotipo, Tipo) values (1, 'Producto'), (2, 'Materia "
                           "Prima'), (3, 'Reventa')"));
    // (no QString::arg on texts with printf formats: it would take "%08X" for its own marker)
    Exec(c,
         QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ") + n +
             QStringLiteral(
                 "), w(k, t) as (values (0, 'Lámina de acero calibre'), (1, 'PTR de 4 x 4 pulgadas'), "
                 "(2, 'Tornillo hexagonal grado 5'), (3, 'Eje de 13 toneladas'), (4, 'Panel de poliuretano'), "
                 "(5, 'Perfil estructural'), (6, 'Placa antiderrapante'), (7, 'Tubo de acero al carbón')) "
                 "insert into Productos (id_producto, id_productotipo, UID, Codigo, Descripcion, Precio, Costo, Notas) "
                 "select i, case when i % 10 = 0 then 1 when i % 2 = 1 then 2 else 3 end, "
                 "printf('{%08X-%04X-4%03X-8000-%012X}', (i * 2654435761) % 4294967296, i % 65536, i % 4096, i), "
                 "case when i % 13 = 0 then null else 'P-' || i end, "
                 "w.t || ' ' || ((i * 7919) % 100003), (i % 1000) * 12.5 + 0.25, "
                 "case when i % 7 = 0 then null else (i % 1000) * 10 end, "
                 "case when i % 3 = 0 then null else 'Notas del producto ' || i end "
                 "from n join w on w.k = (i * 37) % 8"));
    std::vector<int> todos = lineas;
    todos.insert(todos.end(), kRelleno, kLineasRelleno);
    Exec(c, QStringLiteral("create temp table Tamanos (id integer primary key, lineas integer)"));
    for (size_t i = 0; i < todos.size(); ++i)
        Exec(c, QStringLiteral("insert into temp.Tamanos values (%1, %2)").arg(i + 1).arg(todos[i]));
    Exec(c,
         QStringLiteral(
             "insert into Produccion (id_produccion, id_pedido, id_cliente, id_usuario, UID, Status, Fecha, Folio, "
             "Descripcion, Avance, Costo, Total) select id, 0, 1, 1, ") +
             QStringLiteral("printf('{%08X-0000-4000-8000-%012d}', (id * 2246822519) % 4294967296, id)") +
             QStringLiteral(", 0, '2026-01-01 00:00:00.000', 1000 + id, 'Proyecto ' || id, 0, 0, 0 from temp.Tamanos"));
    Exec(c, QStringLiteral(
                "with recursive k(j) as (select 1 union all select j + 1 from k where j < %1) "
                "insert into Produccion_Elementos (id_produccion, id_producto, Descripcion, UID) "
                "select p.id_produccion, 10 * k.j, 'Elemento ' || k.j || ' del proyecto ' || p.id_produccion, p.UID "
                "from Produccion p, k order by p.id_produccion, k.j")
                .arg(kElementos));
    // the product of line j of project p: spread over the catalogue, moved off the finished ones
    const QString producto = QStringLiteral("(1 + (k.j * 7919 + p.id_produccion * 31) % ") + n + QStringLiteral(")");
    Exec(c,
         QStringLiteral(
             "with recursive k(j) as (select 1 union all select j + 1 from k where j < (select max(lineas) from "
             "temp.Tamanos)) "
             "insert into Produccion_Partidas (id_produccion, id_producto, UID, Cantidad, Precio_Unitario, Importe, "
             "Observaciones, id_produccionelemento, Descripcion) "
             "select p.id_produccion, case when %1 % 10 = 0 then min(%1 + 1, %2) - (%1 = %2) * 2 else %1 end, p.UID, "
             "1 + k.j % 9, 12.5, (1 + k.j % 9) * 12.5, "
             "case when k.j % 4 = 0 then null else 'Observaciones de la partida ' || k.j end, "
             "case when k.j % 97 = 0 then null else (select min(e.id_produccionelemento) from Produccion_Elementos e "
             "where e.id_produccion = p.id_produccion) + k.j % %3 end, "
             "case when k.j % 11 = 0 then null else 'Partida ' || k.j || ' del proyecto ' || p.id_produccion end "
             "from Produccion p join temp.Tamanos t on t.id = p.id_produccion join k on k.j <= t.lineas "
             "order by p.id_produccion, k.j")
             .arg(producto, n)
             .arg(kElementos));
    Exec(c, QStringLiteral(
                "with recursive k(j) as (select 1 union all select j + 1 from k where j < %1) "
                "insert into Produccion_Subpartidas (id_produccionPartida, UID, Descripcion) "
                "select l.id_produccionPartida, l.UID, case when (l.id_produccionPartida + k.j) % 17 = 0 then null "
                "else 'Subpartida ' || k.j || ' de la partida ' || l.id_produccionPartida end "
                "from Produccion_Partidas l, k order by l.id_produccionPartida, k.j")
                .arg(kSubpartidas));
    Exec(c, QStringLiteral("drop table temp.Tamanos"));
    c.Commit();
    Exec(c, QStringLiteral("analyze"));
}

struct Lectura {
    qint64 Elementos = 0;
    qint64 Lineas = 0;
    qint64 Subpartidas = 0;
    qint64 Suma = 0;  // a checksum, so that nothing is optimised away
};

// The reads of one project on an open connection, with statements prepared now (cold) or kept (warm).
class Crudo {
public:
    explicit Crudo(sqlite3* db) : FDb(db) {}

    Lectura Leer(int id)
    {
        Lectura r;
        size_t k = 0;
        auto correr = [&](const char* sql, auto&& fila) {
            if (k == FSentencias.size()) FSentencias.push_back(std::make_unique<bench::Sentencia>(FDb, sql));
            bench::Sentencia& st = *FSentencias[k++];
            st.Bind(1, qint64(id));
            r.Suma += st.Leer(fila);
        };
        correr("select * from Produccion where id_produccion = ?", [](sqlite3_stmt*) {});
        correr("select * from Produccion_Elementos where id_produccion = ?", [&](sqlite3_stmt*) { ++r.Elementos; });
        correr("select * from Produccion_Partidas where id_produccion = ?", [&](sqlite3_stmt*) { ++r.Lineas; });
        QHash<qint64, int> porLinea;
        correr(
            "select * from Produccion_Subpartidas where id_produccionPartida in "
            "(select id_produccionPartida from Produccion_Partidas where id_produccion = ?) order by "
            "id_produccionPartida",
            [&](sqlite3_stmt* st) {
                ++r.Subpartidas;
                ++porLinea[sqlite3_column_int64(st, 1)];
            });
        r.Suma += porLinea.size();
        return r;
    }

private:
    sqlite3* FDb;
    std::vector<std::unique_ptr<bench::Sentencia>> FSentencias;
};

using bench::AbrirCrudo;
using bench::AmbosLados;
using bench::Mediana;

// The first call of a process, timed in `veces` child processes of `programa` (started with "--primera"),
// each printing the module's and the raw side's times: the median of their ratios.
inline double PrimeraEnProceso(const char* programa, const QString& archivo, int id, int lineas, int veces)
{
    std::vector<double> razones;
    for (const QStringList& v :
         bench::EnHijos(QString::fromLocal8Bit(programa),
                        {QStringLiteral("--primera"), archivo, QString::number(id), QString::number(lineas)}, veces))
        if (v.size() == 2) razones.push_back(v[0].toDouble() / v[1].toDouble());
    return Mediana(razones);
}

// For each catalogue (100 and 100,000 products, or only the size given as the first argument), a database
// with a project of every size in kTamanos, each measured by `medir(file, project id, lines, products)`; the
// results by size, for the catalogue of 100 in `chica` and the other in `grande`. The catalogues measured.
template <class Fila, class Medir>
std::vector<int> MedirCatalogos(const QStringList& args, QHash<int, Fila>& chica, QHash<int, Fila>& grande, Medir medir)
{
    std::vector<int> catalogos{100, 100000};
    if (args.size() > 1) catalogos = {std::max(10, args[1].toInt())};
    for (int productos : catalogos) {
        testsupport::TestFolder carpeta;
        testsupport::TestDatabase base(carpeta);
        {
            auto c = base.Connect();
            Llenar(*c, productos, kTamanos);
        }
        for (size_t i = 0; i < kTamanos.size(); ++i)
            (productos == 100 ? chica : grande)[kTamanos[i]] =
                medir(base.FilePath(), int(i + 1), kTamanos[i], productos);
    }
    return catalogos;
}

}  // namespace benchpartidas
