// Opening one project's line items: AbrirPartidas of one project, then reading every line and the
// sub-items of every line, against raw SQLite queries of exactly those rows, on a database of 20 and of 200
// projects (2,000 lines each, 5 sub-items per line). Prints the ratio to raw SQLite (goal: at most 3) and
// the ratio between the two database sizes (goal: close to 1).
#include "PartidasDatos.h"
#include "production/dVRX03.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <QTextStream>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRepeticiones = 5;

using benchpartidas::kLineas;
using benchpartidas::kSubpartidas;
using benchpartidas::Lectura;
using benchpartidas::Llenar;
using benchpartidas::PorSQLite;

[[gnu::noinline]] Lectura PorModulo(TdmVRX03& dm, int id)
{
    Lectura r;
    dm.AbrirPartidas(id);
    db::Query& p = dm.fdqProduccionPartidas;
    db::Field& pid = p.FieldByName(QStringLiteral("id_produccionPartida"));
    db::Field& imp = p.FieldByName(QStringLiteral("Importe"));
    db::Field& pdesc = p.FieldByName(QStringLiteral("Descripcion"));
    for (p.First(); !p.Eof(); p.Next()) {
        ++r.Lineas;
        r.Suma += pid.AsLargeInt() + imp.AsCurrency().Raw() + pdesc.AsString().size();
    }
    // the sub-items of every line: the dataset holds them in line order, as a detail level groups them
    db::Query& s = dm.fdqProduccionSubpartidas;
    db::Field& sl = s.FieldByName(QStringLiteral("id_produccionPartida"));
    db::Field& sd = s.FieldByName(QStringLiteral("Descripcion"));
    QHash<qint64, int> porLinea;
    for (s.First(); !s.Eof(); s.Next()) {
        ++r.Subpartidas;
        ++porLinea[sl.AsLargeInt()];
        r.Suma += sd.AsString().size();
    }
    r.Suma += porLinea.size();
    dm.fdqProduccion.Cancel();
    dm.fdqProduccion.Close();
    return r;
}

struct Resultado {
    double Modulo = 0;  // ms, best of the repetitions
    double Crudo = 0;
};

Resultado Medir(int proyectos)
{
    testsupport::TestFolder carpeta;
    testsupport::TestDatabase base(carpeta);
    {
        auto c = base.Connect();
        Llenar(*c, proyectos);
    }
    const int id = proyectos / 2;
    TdmVRX03 dm;
    dm.fdcMain.SetDriverName(QStringLiteral("SQLite"));
    dm.fdcMain.SetDatabase(base.FilePath());
    dm.fdcMain.Open();
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(base.FilePath()).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);

    Resultado r{1e18, 1e18};
    for (int k = 0; k < kRepeticiones; ++k) {
        QElapsedTimer t;
        t.start();
        const Lectura m = PorModulo(dm, id);
        r.Modulo = std::min(r.Modulo, t.nsecsElapsed() / 1e6);
        t.restart();
        const Lectura s = PorSQLite(raw, id);
        r.Crudo = std::min(r.Crudo, t.nsecsElapsed() / 1e6);
        if (m.Lineas != kLineas || s.Lineas != kLineas || m.Subpartidas != kLineas * kSubpartidas
            || s.Subpartidas != m.Subpartidas)
            std::fprintf(stderr, "unexpected rows: module %lld/%lld, sqlite %lld/%lld\n", m.Lineas, m.Subpartidas,
                         s.Lineas, s.Subpartidas);
    }
    sqlite3_close(raw);
    std::printf("%4d projects (%d line items, %d sub-items): AbrirPartidas and reading %.1f ms, raw SQLite %.1f ms, ratio %.2f\n",
                proyectos, proyectos * kLineas, proyectos * kLineas * kSubpartidas, r.Modulo, r.Crudo, r.Modulo / r.Crudo);
    std::fflush(stdout);
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // "bench_partidas N" measures one database of N projects only (for profiling)
    if (argc > 1) {
        Medir(std::max(2, QString::fromLocal8Bit(argv[1]).toInt()));
        return 0;
    }
    const Resultado chica = Medir(20);
    const Resultado grande = Medir(200);
    std::printf("ratio to raw SQLite (goal <= 3): %.2f\n", grande.Modulo / grande.Crudo);
    std::printf("200 projects against 20 (goal close to 1): %.2f\n", grande.Modulo / chica.Modulo);
    return 0;
}
