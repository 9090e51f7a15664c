// The project line-items window: AbrirPartidas of one project, the window shown offscreen until its lines
// grid has painted its first page, against raw SQLite reads of that project's header, lines and sub-items;
// then one line opened to show its sub-items. On a database of 20 and of 200 projects (2,000 lines each, 5
// sub-items per line). Prints the opening's ratio to raw SQLite (goal: at most 3) and the cost of opening
// a line on both sizes (goal: the same).
#include "PartidasDatos.h"
#include "production/dVRX03.h"
#include "production/fProyectoPartidas.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRepeticiones = 7;

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Resultado {
    double Ventana = 0;   // ms, medians
    double Crudo = 0;
    double Expandir = 0;
};

Resultado Medir(int proyectos)
{
    testsupport::TestFolder carpeta;
    testsupport::TestDatabase base(carpeta);
    {
        auto c = base.Connect();
        benchpartidas::Llenar(*c, proyectos);
    }
    const int id = proyectos / 2;
    TdmVRX03 dm;
    dm.fdcMain.SetDriverName(QStringLiteral("SQLite"));
    dm.fdcMain.SetDatabase(base.FilePath());
    dm.fdcMain.Open();
    dmVRX03 = &dm;
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(base.FilePath()).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);

    std::vector<double> ventana, crudo, expandir;
    for (int k = 0; k < kRepeticiones; ++k) {
        QElapsedTimer t;
        t.start();
        dm.AbrirPartidas(id);
        {
            TfrmProyectoPartidas frm;
            frm.show();
            QCoreApplication::processEvents();
            frm.grdPartidasDBTV->Table()->viewport()->repaint();
            ventana.push_back(t.nsecsElapsed() / 1e6);

            t.restart();
            frm.grdPartidasLevelSubpartidas->Expand(10);
            QCoreApplication::processEvents();
            frm.grdPartidasDBTVSubpartidas->Table()->viewport()->repaint();
            expandir.push_back(t.nsecsElapsed() / 1e6);
            if (frm.grdPartidasDBTVSubpartidas->Model()->rowCount() != benchpartidas::kSubpartidas)
                std::fprintf(stderr, "unexpected sub-items: %d\n", frm.grdPartidasDBTVSubpartidas->Model()->rowCount());
        }
        dm.fdqProduccion.Cancel();
        dm.fdqProduccion.Close();

        t.restart();
        const benchpartidas::Lectura s = benchpartidas::PorSQLite(raw, id);
        crudo.push_back(t.nsecsElapsed() / 1e6);
        if (s.Lineas != benchpartidas::kLineas) std::fprintf(stderr, "unexpected rows: %lld\n", s.Lineas);
    }
    dmVRX03 = nullptr;
    sqlite3_close(raw);
    const Resultado r{Mediana(ventana), Mediana(crudo), Mediana(expandir)};
    std::printf("%4d projects: window open and painted %.1f ms, raw SQLite %.1f ms, ratio %.2f; opening a line %.2f ms\n",
                proyectos, r.Ventana, r.Crudo, r.Ventana / r.Crudo, r.Expandir);
    std::fflush(stdout);
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Resultado chica = Medir(20);
    const Resultado grande = Medir(200);
    std::printf("window against raw SQLite (goal <= 3): %.2f\n", grande.Ventana / grande.Crudo);
    std::printf("opening a line, 200 projects against 20 (goal close to 1): %.2f\n", grande.Expandir / chica.Expandir);
    return 0;
}
