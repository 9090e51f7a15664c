#pragma once
// The large installation of the benchmarks: GranInstalacion.sql (beside this header) run in one transaction
// over an SQLite database that already holds the schema and the demo rows. Nothing of it is committed as a
// file: each benchmark makes it where it runs, in a few seconds.
#include <sqlite3.h>
#include <QFile>
#include <QString>

#include <cstdio>

namespace graninstalacion {

// The ids the script gives its rows (see the script's head).
constexpr qint64 kProyectoEventos = 1001;             // 50 costing lines, 50,000 events
constexpr qint64 kProyectoDocumentos = 1002;          // 1,000 documents
constexpr qint64 kProyectoPartidas = 1003;            // 20 lines
constexpr qint64 kPlantillas[] = {1001, 1002, 1003};  // 2,000, 20,000 and 200,000 lines

// Fills `archivo`; false (with the reason on stderr) when the script fails, and then nothing is written.
inline bool Llenar(const QString& archivo)
{
    QFile f(QStringLiteral(BENCH_SOURCE_DIR "/GranInstalacion.sql"));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no %s\n", qPrintable(f.fileName()));
        return false;
    }
    const QByteArray sql = "begin;\n" + f.readAll() + "\ncommit;\n";
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    char* error = nullptr;
    if (ok) ok = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) == SQLITE_OK;
    if (!ok) {
        std::fprintf(stderr, "large installation: %s\n", error ? error : sqlite3_errmsg(db));
        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    }
    sqlite3_free(error);
    sqlite3_close(db);
    return ok;
}

// The same installation without its orders and customers (the demo's stay), to weigh what they cost a window.
inline bool SinPedidosNiClientes(const QString& archivo)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (ok)
        ok = sqlite3_exec(
                 db,
                 "begin; delete from Pedidos where id_pedido > 1000; delete from Clientes_Direcciones where id_cliente "
                 "> 1000; "
                 "delete from Clientes_Fiscal where id_cliente > 1000; delete from Clientes where id_cliente > 1000; "
                 "commit; vacuum;",
                 nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) std::fprintf(stderr, "without orders and customers: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

}  // namespace graninstalacion
