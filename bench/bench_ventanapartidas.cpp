// The project line-items window. The module's side: a new data module on a new connection (as every
// exported call starts), AbrirPartidas of the project, the window made and shown offscreen until its lines
// grid has painted its first page (the product column's names included). The floor: plain C on SQLite (a
// new read-only connection; the project's header, its elements and its lines through sqlite3_prepare_v2/
// step with the id bound, every column read by its storage class) and a plain Qt window of the same grid:
// a dialog with the header's labels, a QTableView of the lines (quantity, product name by its key,
// description) over a plain model, and the two buttons, shown and painted in the same way. Each run times
// both sides back to back (the order alternating); the ratio printed is the median of the runs' ratios; the
// first call of a process is timed in child processes, one per run. Then one line opened to show its
// sub-items. Projects of 200, 2,000 and 20,000 lines (5 sub-items each) on a catalogue of 100 and of 100,000
// products. Goals: at most 1.5 times the plain window, the same cost whatever the catalogue's size, and
// opening a line the same on every project.
#include "PartidasDatos.h"
#include "production/dVRX03.h"
#include "production/fProyectoPartidas.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

constexpr int kCorridas = 7;
constexpr int kPrimeras = 5;
using benchpartidas::kTamanos;

using benchpartidas::Mediana;

struct Corrida {
    double Ventana = 0, Crudo = 0, Expandir = 0;  // ms
};

Corrida Una(const QString& archivo, int id, int lineas, bool crudoPrimero)
{
    Corrida r;
    auto ladoModulo = [&] {
        QElapsedTimer t;
        t.start();
        auto dm = std::make_unique<TdmVRX03>();
        dm->fdcMain.SetDriverName(QStringLiteral("SQLite"));
        dm->fdcMain.SetDatabase(archivo);
        dm->fdcMain.Open();
        dmVRX03 = dm.get();
        dm->AbrirPartidas(id);
        {
            TfrmProyectoPartidas frm;
            frm.show();
            QCoreApplication::processEvents();
            frm.grdPartidasDBTV->Table()->viewport()->repaint();
            r.Ventana = t.nsecsElapsed() / 1e6;

            t.restart();
            frm.grdPartidasLevelSubpartidas->Expand(10);
            QCoreApplication::processEvents();
            frm.grdPartidasDBTVSubpartidas->Table()->viewport()->repaint();
            r.Expandir = t.nsecsElapsed() / 1e6;
            if (frm.grdPartidasDBTVSubpartidas->Model()->rowCount() != benchpartidas::kSubpartidas)
                std::fprintf(stderr, "unexpected sub-items: %d\n", frm.grdPartidasDBTVSubpartidas->Model()->rowCount());
            // the product column names every line's product, the catalogue read or not
            const int col = frm.grdPartidasDBTV->ColumnIndex(QStringLiteral("id_producto"));
            if (col >= 0 && frm.grdPartidasDBTV->Model()->CellText(0, col).isEmpty())
                std::fprintf(stderr, "the first line shows no product name\n");
        }
        dmVRX03 = nullptr;
    };
    auto ladoCrudo = [&] {
        QElapsedTimer t;
        t.start();
        sqlite3* db = benchpartidas::AbrirCrudo(archivo);
        qint64 suma = 0, filas = 0;
        QString folio, descripcion;
        std::vector<QVariantList> vistas;
        {
            bench::Sentencia h(db, "select * from Produccion where id_produccion = ?");
            h.Bind(1, qint64(id));
            suma += h.Leer([&](sqlite3_stmt* st) {
                folio = bench::Texto(st, 10);
                descripcion = bench::Texto(st, 11);
            });
            bench::Sentencia e(db, "select * from Produccion_Elementos where id_produccion = ?");
            e.Bind(1, qint64(id));
            suma += e.Leer();
            bench::Sentencia l(db, "select * from Produccion_Partidas where id_produccion = ?");
            l.Bind(1, qint64(id));
            suma += l.Leer([&](sqlite3_stmt* st) {
                vistas.push_back({sqlite3_column_int64(st, 4), sqlite3_column_int64(st, 2), bench::Texto(st, 9)});
            });
            filas = qint64(vistas.size());
        }
        {
            QDialog d;
            d.setWindowTitle(QStringLiteral("Partidas"));
            bench::ModeloPlano modelo(
                {QStringLiteral("Cantidad"), QStringLiteral("Producto"), QStringLiteral("Descripción")},
                std::move(vistas));
            modelo.Buscar(1, db, "select Descripcion from vw_productos_mp_comercializacion where id_producto = ?");
            auto* arriba = new QHBoxLayout;
            arriba->addWidget(new QLabel(QStringLiteral("Proyecto:"), &d));
            arriba->addWidget(new QLabel(folio, &d));
            arriba->addWidget(new QLabel(descripcion, &d), 1);
            auto* tabla = new QTableView(&d);
            tabla->setModel(&modelo);
            tabla->horizontalHeader()->setStretchLastSection(true);
            auto* abajo = new QHBoxLayout;
            abajo->addStretch(1);
            abajo->addWidget(new QPushButton(QStringLiteral("Aceptar"), &d));
            abajo->addWidget(new QPushButton(QStringLiteral("Cancelar"), &d));
            auto* raiz = new QVBoxLayout(&d);
            raiz->addLayout(arriba);
            raiz->addWidget(tabla, 1);
            raiz->addLayout(abajo);
            d.resize(824, 601);
            d.show();
            QCoreApplication::processEvents();
            tabla->viewport()->repaint();
            r.Crudo = t.nsecsElapsed() / 1e6;
        }
        sqlite3_close(db);
        if (filas != lineas || suma == 0) std::fprintf(stderr, "unexpected rows: %lld\n", filas);
    };
    benchpartidas::AmbosLados(crudoPrimero, ladoModulo, ladoCrudo);
    return r;
}

struct Fila {
    double Primera = 0, Razon = 0, VentanaMs = 0, CrudoMs = 0, Expandir = 0;
};

Fila Medir(const QString& archivo, int id, int lineas, int productos, const char* programa)
{
    Fila f;
    std::vector<double> razones, ventana, crudo, expandir;
    f.Primera = benchpartidas::PrimeraEnProceso(programa, archivo, id, lineas, kPrimeras);
    for (int k = 0; k < kCorridas; ++k) {
        const Corrida c = Una(archivo, id, lineas, k % 2);
        razones.push_back(c.Ventana / c.Crudo);
        ventana.push_back(c.Ventana);
        crudo.push_back(c.Crudo);
        expandir.push_back(c.Expandir);
    }
    f.Razon = Mediana(razones);
    f.VentanaMs = Mediana(ventana);
    f.CrudoMs = Mediana(crudo);
    f.Expandir = Mediana(expandir);
    std::printf(
        "%7d products, %6d lines: window open and painted %7.2f ms against the plain window %7.2f ms, ratio %5.2f; "
        "first in a process %5.2f; opening a line %.2f ms\n",
        productos, lineas, f.VentanaMs, f.CrudoMs, f.Razon, f.Primera, f.Expandir);
    std::fflush(stdout);
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 6 && args[1] == QStringLiteral("--primera")) {
        const Corrida c = Una(args[2], args[3].toInt(), args[4].toInt(), args[5] == QStringLiteral("1"));
        std::printf("%.4f %.4f\n", c.Ventana, c.Crudo);
        return 0;
    }
    QHash<int, Fila> grande, chica;
    benchpartidas::MedirCatalogos(args, chica, grande, [&](const QString& archivo, int id, int lineas, int productos) {
        return Medir(archivo, id, lineas, productos, argv[0]);
    });
    bench::Encabezado("the project line-items window against a plain Qt window of the same grid");
    for (const QHash<int, Fila>* h : {&chica, &grande})
        for (int l : kTamanos)
            if (h->contains(l))
                bench::Razon(QStringLiteral("%1 lines, %2 products, window against the plain window")
                                 .arg(l)
                                 .arg(h == &chica ? 100 : 100000),
                             h->value(l).Razon, 1.5, kCorridas);
    if (grande.contains(200) && chica.contains(200))
        for (int l : kTamanos)
            bench::Razon(QStringLiteral("%1 lines: 100,000 products against 100").arg(l),
                         grande[l].VentanaMs / chica[l].VentanaMs, 1.2, kCorridas);
    if (grande.contains(200) && grande.contains(20000))
        bench::Razon(QStringLiteral("opening a line, 20,000 lines against 200"),
                     grande[20000].Expandir / grande[200].Expandir, 1.2, kCorridas);
    return 0;
}
