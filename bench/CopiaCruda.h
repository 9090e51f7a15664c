#pragma once
// What the copy benchmarks share: a run's demo beside the module's environment, the raw side's connection and its copy
// of a source's elements, their lines and the lines' sub-items into a new project through prepared statements, and one
// process's run of copies (a cold one, then warm ones) printed as the line SerieDeCopias reads.
#include "BenchCommon.h"
#include "GranInstalacion.h"
#include "platform/ui/MessageBox.h"
#include "support/DemoVRX03.h"
#include "support/ModuleEnvironment.h"

#include <sqlite3.h>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <memory>
#include <vector>

namespace bench {

// A run's process: the module's environment (its boxes answered by script) and the demo database beside it.
struct DemoDeCopia {
    ui::ScriptedMessageBoxService cajas;
    testsupport::ModuleEnvironment entorno{&cajas};
    demovrx03::Demo demo;
    const QString archivo = demo.Carpeta().File(QStringLiteral("demo.db"));
};

// A read-write connection with the module's connection settings, closed when it goes.
using ConexionCruda = std::unique_ptr<sqlite3, int (*)(sqlite3*)>;
inline ConexionCruda AbrirParaCopiar(const QString& archivo)
{
    sqlite3* db = AbrirCrudo(archivo, false);
    sqlite3_exec(db, "pragma foreign_keys = on", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, 5000);
    return ConexionCruda(db, &sqlite3_close);
}

// The value of a read column bound as it is, whatever its storage class.
inline void CopiarValor(sqlite3_stmt* a, int parametro, sqlite3_stmt* de, int columna)
{
    sqlite3_bind_value(a, parametro, sqlite3_column_value(de, columna));
}

// The raw copy, in one transaction from its making to Terminar(). The source's reads: its elements (id,
// product, description; the caller binds the source), an element's lines (the line's id first; the element's
// id bound at `parametroElemento`) and a line's sub-items (the description). `insertarLinea` takes the new
// element and project at 1 and 2, the UID at 4, the rest from the read line.
class CopiaCruda {
public:
    CopiaCruda(sqlite3* db, const char* elementos, const char* lineas, int parametroElemento, const char* subpartidas,
               const char* insertarLinea)
        : FDb(db),
          FElementos(db, elementos),
          FLineas(db, lineas),
          FSubpartidas(db, subpartidas),
          FInsE(db,
                "insert into Produccion_Elementos (id_produccion, id_producto, UID, Descripcion) values (?, ?, ?, ?)"),
          FInsL(db, insertarLinea),
          FInsS(db, "insert into Produccion_Subpartidas (id_produccionPartida, UID, Descripcion) values (?, ?, ?)"),
          FParametroElemento(parametroElemento)
    {
        sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    }

    Sentencia& Elementos() { return FElementos; }
    Sentencia& Lineas() { return FLineas; }

    // Every element read, with its lines and their sub-items, into `proyecto`; `porLinea(insertar, leida)`
    // binds the line's own values.
    template <class PorLinea>
    void Copiar(qint64 proyecto, const char* uid, PorLinea porLinea)
    {
        sqlite3_stmt* elementos = FElementos.get();
        sqlite3_stmt* lineas = FLineas.get();
        sqlite3_stmt* subs = FSubpartidas.get();
        sqlite3_stmt* insE = FInsE.get();
        sqlite3_stmt* insL = FInsL.get();
        sqlite3_stmt* insS = FInsS.get();
        while (sqlite3_step(elementos) == SQLITE_ROW) {
            sqlite3_reset(insE);
            sqlite3_bind_int64(insE, 1, proyecto);
            CopiarValor(insE, 2, elementos, 1);
            sqlite3_bind_text(insE, 3, uid, -1, SQLITE_STATIC);
            CopiarValor(insE, 4, elementos, 2);
            sqlite3_step(insE);
            const sqlite3_int64 elemento = sqlite3_last_insert_rowid(FDb);
            sqlite3_reset(lineas);
            sqlite3_bind_int64(lineas, FParametroElemento, sqlite3_column_int64(elementos, 0));
            while (sqlite3_step(lineas) == SQLITE_ROW) {
                sqlite3_reset(insL);
                sqlite3_bind_int64(insL, 1, elemento);
                sqlite3_bind_int64(insL, 2, proyecto);
                sqlite3_bind_text(insL, 4, uid, -1, SQLITE_STATIC);
                porLinea(insL, lineas);
                sqlite3_step(insL);
                const sqlite3_int64 linea = sqlite3_last_insert_rowid(FDb);
                sqlite3_reset(subs);
                sqlite3_bind_int64(subs, 1, sqlite3_column_int64(lineas, 0));
                while (sqlite3_step(subs) == SQLITE_ROW) {
                    sqlite3_reset(insS);
                    sqlite3_bind_int64(insS, 1, linea);
                    sqlite3_bind_text(insS, 2, uid, -1, SQLITE_STATIC);
                    CopiarValor(insS, 3, subs, 0);
                    sqlite3_step(insS);
                }
            }
        }
    }

    void Terminar()
    {
        if (sqlite3_exec(FDb, "commit", nullptr, nullptr, nullptr) != SQLITE_OK)
            std::fprintf(stderr, "raw commit failed: %s\n", sqlite3_errmsg(FDb));
    }

private:
    sqlite3* FDb;
    Sentencia FElementos, FLineas, FSubpartidas, FInsE, FInsL, FInsS;
    int FParametroElemento;
};

// The milliseconds `f` takes.
template <class F>
double Medir(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return Ms(t);
}

// One process's run: a cold copy (the peak memory reset before it), then `calientes` warm ones, each the
// module's side and then the raw one, each side returning its milliseconds, and then `comprobar` of what
// both stored. Prints "cold-module cold-raw warm-ratio peak-growth-kB"; the process's exit code.
template <class Modulo, class Crudo, class Comprobar>
int CorridaDeCopias(int calientes, Modulo modulo, Crudo crudo, Comprobar comprobar)
{
    double frioModulo = 0, frioCrudo = 0;
    long crecimiento = 0;
    std::vector<double> razones;
    for (int k = 0; k <= calientes; ++k) {
        if (k == 0) ReiniciarPico();
        const long antes = PicoKB();
        const double m = modulo();
        if (k == 0) crecimiento = PicoKB() - antes;
        const double c = crudo();
        comprobar();
        if (k == 0) {
            frioModulo = m;
            frioCrudo = c;
        } else {
            razones.push_back(m / c);
        }
    }
    std::printf("%.3f %.3f %.4f %ld\n", frioModulo, frioCrudo, Mediana(razones), crecimiento);
    return 0;
}

// The series on the large installation's templates of 20,000 and 200,000 lines: `titulo` with %1 for the
// size; each run is this program with `opcion` and the template's id.
inline bool SeriesDeLaGranInstalacion(int corridas, const QString& titulo, const QString& opcion)
{
    const char* tamanos[] = {"20,000", "200,000"};
    bool ok = true;
    for (int i = 1; i < 3; ++i)
        ok = SerieDeCopias(corridas, titulo.arg(QLatin1String(tamanos[i - 1])),
                           {opcion, QString::number(graninstalacion::kPlantillas[i])}) &&
             ok;
    return ok;
}

}  // namespace bench
