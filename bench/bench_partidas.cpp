// Opening one project's line items. The module's side: a new data module on a new connection (as every
// exported call starts), AbrirPartidas of the project, then every line and the sub-items of every line read
// through the fields. The raw side, the floor: plain C on SQLite, a new read-only connection, the same
// header, elements, lines and sub-items through sqlite3_prepare_v2/step with the id bound, every column read
// by its storage class (text as UTF-8). Each run times both sides back to back (the order alternating);
// the ratio printed is the median of the runs' ratios. Cold is that, each run; warm keeps the data module,
// its connection and statements (and the raw connection and statements) from run to run; the first call of
// a process is timed in child processes, one per run. Projects of 200, 2,000 and 20,000 lines (5 sub-items
// each) on a catalogue of 100 and of 100,000 products. Goals: at most 3 times raw at 200 lines with
// 100,000 products, at most 1.5 times raw at 2,000 and 20,000 lines, and the same cost whatever the
// catalogue's size. The bigger catalogue makes a bigger file, which slows the raw reads as much as the
// module's: the catalogue's part is the cold ratio to raw with 100,000 products against the same ratio
// with 100, which stays close to 1 while the module's own cost does not depend on the catalogue.
#include "PartidasDatos.h"
#include "production/dVRX03.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>

#include <cstdio>
#include <memory>

namespace {

constexpr int kCorridas = 9;
constexpr int kPrimeras = 5;
using benchpartidas::kTamanos;

using benchpartidas::Lectura;
using benchpartidas::Mediana;

[[gnu::noinline]] Lectura PorModulo(TdmVRX03& dm, int id)
{
    Lectura r;
    dm.AbrirPartidas(id);
    r.Elementos = dm.fdqProduccionElementos.RecordCount();
    db::Query& p = dm.fdqProduccionPartidas;
    db::Field& pid = p.FieldByName(QStringLiteral("id_produccionPartida"));
    db::Field& prod = p.FieldByName(QStringLiteral("id_producto"));
    db::Field& imp = p.FieldByName(QStringLiteral("Importe"));
    db::Field& pdesc = p.FieldByName(QStringLiteral("Descripcion"));
    for (p.First(); !p.Eof(); p.Next()) {
        ++r.Lineas;
        r.Suma += pid.AsLargeInt() + prod.AsLargeInt() + imp.AsCurrency().Raw() + pdesc.AsString().size();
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

std::unique_ptr<TdmVRX03> NuevoModulo(const QString& archivo)
{
    auto dm = std::make_unique<TdmVRX03>();
    dm->fdcMain.SetDriverName(QStringLiteral("SQLite"));
    dm->fdcMain.SetDatabase(archivo);
    dm->fdcMain.Open();
    return dm;
}

void Revisar(const Lectura& m, const Lectura& s, int lineas)
{
    if (m.Lineas != lineas || s.Lineas != lineas || m.Subpartidas != s.Subpartidas || m.Elementos != s.Elementos ||
        s.Subpartidas != qint64(lineas) * benchpartidas::kSubpartidas)
        std::fprintf(stderr, "unexpected rows: module %lld/%lld/%lld, sqlite %lld/%lld/%lld\n", m.Elementos, m.Lineas,
                     m.Subpartidas, s.Elementos, s.Lineas, s.Subpartidas);
}

// One cold run: the module's side and the raw side, ms.
std::pair<double, double> Frio(const QString& archivo, int id, int lineas, bool crudoPrimero)
{
    double modulo = 0, crudo = 0;
    Lectura m, s;
    auto ladoModulo = [&] {
        QElapsedTimer t;
        t.start();
        auto dm = NuevoModulo(archivo);
        m = PorModulo(*dm, id);
        modulo = t.nsecsElapsed() / 1e6;
    };
    auto ladoCrudo = [&] {
        QElapsedTimer t;
        t.start();
        sqlite3* db = benchpartidas::AbrirCrudo(archivo);
        {
            benchpartidas::Crudo c(db);
            s = c.Leer(id);
            crudo = t.nsecsElapsed() / 1e6;
        }
        sqlite3_close(db);
    };
    benchpartidas::AmbosLados(crudoPrimero, ladoModulo, ladoCrudo);
    Revisar(m, s, lineas);
    return {modulo, crudo};
}

struct Fila {
    double Primera = 0, Fria = 0, Tibia = 0;  // medians of the ratios
    double FriaMs = 0, CrudoMs = 0;           // medians, ms, cold
};

Fila Medir(const QString& archivo, int id, int lineas, int productos, const char* programa)
{
    Fila f;
    std::vector<double> razones, modulo, crudo;
    f.Primera = benchpartidas::PrimeraEnProceso(programa, archivo, id, lineas, kPrimeras);
    for (int k = 0; k < kCorridas; ++k) {
        const auto [m, c] = Frio(archivo, id, lineas, k % 2);
        razones.push_back(m / c);
        modulo.push_back(m);
        crudo.push_back(c);
    }
    f.Fria = Mediana(razones);
    f.FriaMs = Mediana(modulo);
    f.CrudoMs = Mediana(crudo);
    razones.clear();
    {
        auto dm = NuevoModulo(archivo);
        sqlite3* db = benchpartidas::AbrirCrudo(archivo);
        benchpartidas::Crudo c(db);
        PorModulo(*dm, id);
        c.Leer(id);
        for (int k = 0; k < kCorridas; ++k) {
            QElapsedTimer t;
            t.start();
            const Lectura m = PorModulo(*dm, id);
            const double tm = t.nsecsElapsed() / 1e6;
            t.restart();
            const Lectura s = c.Leer(id);
            const double tc = t.nsecsElapsed() / 1e6;
            Revisar(m, s, lineas);
            razones.push_back(tm / tc);
        }
        sqlite3_close_v2(db);
    }
    f.Tibia = Mediana(razones);
    std::printf(
        "%7d products, %6d lines: cold %8.2f ms against raw %7.2f ms, ratio %5.2f; first in a process %5.2f; warm "
        "%5.2f\n",
        productos, lineas, f.FriaMs, f.CrudoMs, f.Fria, f.Primera, f.Tibia);
    std::fflush(stdout);
    return f;
}

// One side, cold, on project 1 (profiling): what a profiler's collection can be limited to.
[[gnu::noinline]] void UnaVezFria(const QString& archivo, bool crudo)
{
    if (crudo) {
        sqlite3* db = benchpartidas::AbrirCrudo(archivo);
        {
            benchpartidas::Crudo c(db);
            c.Leer(1);
        }
        sqlite3_close(db);
    } else {
        auto dm = NuevoModulo(archivo);
        PorModulo(*dm, 1);
    }
}

// Child: the first call of this process, module and raw back to back; prints both in ms.
int Primera(const QString& archivo, int id, int lineas, bool crudoPrimero)
{
    const auto [m, c] = Frio(archivo, id, lineas, crudoPrimero);
    std::printf("%.4f %.4f\n", m, c);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6 && args[1] == QStringLiteral("--primera"))
        return Primera(args[2], args[3].toInt(), args[4].toInt(), args[5] == QStringLiteral("1"));
    // "bench_partidas --perfil N LINES RUNS [raw]": one side only, cold, RUNS times on the catalogue of N
    // products and the project of LINES lines (for profiling); prints the median in ms
    if (args.size() >= 5 && args[1] == QStringLiteral("--perfil")) {
        const int productos = std::max(10, args[2].toInt()), lineas = args[3].toInt(),
                  veces = std::max(1, args[4].toInt());
        const bool crudo = args.size() > 5 && args[5] == QStringLiteral("raw");
        testsupport::TestFolder carpeta;
        testsupport::TestDatabase base(carpeta);
        {
            auto c = base.Connect();
            benchpartidas::Llenar(*c, productos, {lineas});
        }
        std::vector<double> t;
        for (int k = 0; k < veces; ++k) {
            QElapsedTimer reloj;
            reloj.start();
            UnaVezFria(base.FilePath(), crudo);
            t.push_back(reloj.nsecsElapsed() / 1e6);
        }
        std::printf("%s, %d products, %d lines: %.3f ms (min %.3f, max %.3f)\n", crudo ? "raw" : "module", productos,
                    lineas, Mediana(t), *std::min_element(t.begin(), t.end()), *std::max_element(t.begin(), t.end()));
        return 0;
    }
    // "bench_partidas N" measures the catalogue of N products only
    QHash<int, Fila> grande, chica;
    const std::vector<int> catalogos = benchpartidas::MedirCatalogos(
        args, chica, grande, [&](const QString& archivo, int id, int lineas, int productos) {
            return Medir(archivo, id, lineas, productos, argv[0]);
        });
    if (grande.contains(200))
        std::printf("cold, 200 lines, 100,000 products, ratio to raw (goal <= 3): %.2f\n", grande[200].Fria);
    for (const QHash<int, Fila>* h : {&chica, &grande})
        if (h->contains(2000))
            std::printf("cold, %d products, ratio to raw at 2,000 and 20,000 lines (goal <= 1.5): %.2f, %.2f\n",
                        h == &chica ? 100 : catalogos.back(), h->value(2000).Fria, h->value(20000).Fria);
    if (grande.contains(200) && chica.contains(200))
        for (int l : kTamanos)
            std::printf("%6d lines: cold ratio to raw, 100,000 products against 100 (goal close to 1): %.2f\n", l,
                        grande[l].Fria / chica[l].Fria);
    return 0;
}
