// The template line-items window through its exported call, PartidasPlantillas, as the host makes it
// (libVRX03.so loaded by name beforehand, as the host does once; then the call: the user's row, AbrirDB,
// the window shown modally), offscreen, from the call until the window is shown with its events handled
// and painted, then cancelled. The floor: plain C
// on SQLite (a new read-only connection; the template's header, its elements and every line of it, every
// column read by its storage class) and a plain Qt window of the same grids: a dialog with a table of the
// elements and a table of the focused element's lines (product name by its key, unit price, notes), held
// in a plain model, and the two buttons. One process per side and run (the order alternating): the ratio
// is the median of the runs' ratios, time and peak memory. On the demo setup's template 1 and on the large
// installation's templates of 2,000, 20,000 and 200,000 lines. Goals: time at most 1.5 times the floor,
// peak memory at most twice the floor's.
#include "BenchCommon.h"
#include "GranInstalacion.h"
#include "host/DemoSetup.h"
#include "host/HostFunctions.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int kCorridas = 7;
constexpr qint64 kUsuario = 2;
const QString kVentana = QStringLiteral("frmPlantillaPartidas");
const QString kPlano = QStringLiteral("dlgPlano");

// The floor's side: the reads and the plain window, shown modally until it is cancelled.
void VentanaPlana(const QString& archivo, qint64 id)
{
    sqlite3* db = bench::AbrirCrudo(archivo);
    qint64 suma = 0, elementos = 0;
    QString descripcion;
    QStringList nombres;
    qint64 primero = -1;
    {
        bench::Sentencia h(db, "select * from Plantillas where id_plantilla = ?");
        h.Bind(1, id);
        suma += h.Leer([&](sqlite3_stmt* st) { descripcion = bench::Texto(st, 3); });
        bench::Sentencia e(db, "select * from Plantillas_Elementos where id_plantilla = ?");
        e.Bind(1, id);
        suma += e.Leer([&](sqlite3_stmt* st) {
            if (primero < 0) primero = sqlite3_column_int64(st, 0);
            nombres << bench::Texto(st, 4);
            ++elementos;
        });
    }
    std::vector<QVariantList> lineas;
    {
        bench::Sentencia l(db, "select * from Plantillas_Partidas where id_plantilla = ?");
        l.Bind(1, id);
        suma += l.Leer([&](sqlite3_stmt* st) {
            if (sqlite3_column_int64(st, 8) != primero) return;
            lineas.push_back({sqlite3_column_int64(st, 2),
                              QStringLiteral("$%1").arg(sqlite3_column_double(st, 4), 0, 'f', 2), bench::Texto(st, 5)});
        });
    }
    {
        QDialog d;
        d.setObjectName(kPlano);
        d.setWindowTitle(QStringLiteral("Partidas de la plantilla"));
        QStringListModel modeloElementos(nombres);
        bench::ModeloPlano modeloLineas(
            {QStringLiteral("Producto"), QStringLiteral("P. U."), QStringLiteral("Observaciones")}, std::move(lineas));
        modeloLineas.Buscar(0, db, "select Descripcion from vw_productos_mp_comercializacion where id_producto = ?");
        auto* arriba = new QHBoxLayout;
        arriba->addWidget(new QLabel(QStringLiteral("Descripción:"), &d));
        arriba->addWidget(new QLabel(descripcion, &d), 1);
        auto* tElementos = new QTableView(&d);
        tElementos->setModel(&modeloElementos);
        tElementos->setFixedWidth(250);
        tElementos->horizontalHeader()->setStretchLastSection(true);
        auto* tLineas = new QTableView(&d);
        tLineas->setModel(&modeloLineas);
        tLineas->horizontalHeader()->setStretchLastSection(true);
        auto* centro = new QHBoxLayout;
        centro->addWidget(tElementos);
        centro->addWidget(tLineas, 1);
        auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), &d);
        auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), &d);
        cancelar->setObjectName(QStringLiteral("btnCancelar"));
        QObject::connect(aceptar, &QPushButton::clicked, &d, &QDialog::accept);
        QObject::connect(cancelar, &QPushButton::clicked, &d, &QDialog::reject);
        auto* abajo = new QHBoxLayout;
        abajo->addStretch(1);
        abajo->addWidget(aceptar);
        abajo->addWidget(cancelar);
        auto* raiz = new QVBoxLayout(&d);
        raiz->addLayout(arriba);
        raiz->addLayout(centro, 1);
        raiz->addLayout(abajo);
        d.setFixedSize(804, 601);
        tElementos->setCurrentIndex(modeloElementos.index(0, 0));
        d.exec();
    }
    sqlite3_close(db);
    if (suma + elementos == 0) std::fputs("no rows\n", stderr);
}

// Child: one side, once; prints its time (ms) and the process's peak memory (MB).
int Hijo(const QString& lado, const QString& archivo, qint64 id)
{
    const bool llamada = lado == QStringLiteral("llamada");
    bench::VentanaLista lista(llamada ? kVentana : kPlano);
    // libVRX03.so loaded beforehand, as the host does once
    std::unique_ptr<host::Module> modulo;
    if (llamada) modulo = std::make_unique<host::Module>();
    lista.Empezar();
    if (llamada) {
        const host::FunctionInfo* f = host::FindFunction(QStringLiteral("PartidasPlantillas"));
        if (!f || modulo->Call(*f, 0, kUsuario, id).Result) std::fputs("the call was not cancelled\n", stderr);
    } else {
        VentanaPlana(archivo, id);
    }
    std::printf("%.4f %.1f\n", lista.Ms(), bench::PicoMB());
    std::fflush(stdout);
    // the figures are out: the process ends without the unload code of a module it still holds
    std::_Exit(lista.Ms() > 0 ? 0 : 1);
}

// The database the module opens (config.ini names vrx03demo.db beside the executable) is `base`.
bool Apuntar(const QString& base)
{
    const QString enlace = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vrx03demo.db"));
    QFile::remove(enlace);
    return QFile::link(base, enlace);
}

bool Medir(const QString& que, const QString& base, qint64 id)
{
    if (!Apuntar(base)) return false;
    const QString yo = QCoreApplication::applicationFilePath();
    bench::Serie tiempo, memoria;
    for (int k = 0; k < kCorridas; ++k) {
        double ms[2] = {0, 0}, mb[2] = {0, 0};
        for (int j = 0; j < 2; ++j) {
            const int lado = (j + k) % 2;  // 0 the call, 1 the floor
            const auto v =
                bench::EnHijos(yo,
                               {QStringLiteral("--lado"), lado ? QStringLiteral("plano") : QStringLiteral("llamada"),
                                base, QString::number(id)},
                               1);
            if (v.empty() || v[0].size() != 2) return false;
            ms[lado] = v[0][0].toDouble();
            mb[lado] = v[0][1].toDouble();
        }
        tiempo.Agregar(ms[0], ms[1]);
        memoria.Agregar(mb[0], mb[1]);
    }
    std::printf("%s: window ready %.1f ms, plain window %.1f ms; peak memory %.1f MB, plain %.1f MB\n", qPrintable(que),
                tiempo.ModuloMediana(), tiempo.PisoMediana(), memoria.ModuloMediana(), memoria.PisoMediana());
    bench::Razon(que + QStringLiteral(", time"), tiempo.Razon(), 1.5, tiempo.Corridas());
    bench::Razon(que + QStringLiteral(", peak memory"), memoria.Razon(), 2.0, memoria.Corridas());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // "--lado llamada|plano FILE ID ORDER": one side in this process
    if (args.size() == 6 && args[1] == QStringLiteral("--lado")) return Hijo(args[2], args[3], args[4].toLongLong());
    bench::Encabezado("PartidasPlantillas against a plain window of the same grids");
    testsupport::TestFolder log;
    qputenv("VRX_LOG_DIR", QFile::encodeName(log.Path()));
    qunsetenv("QUELBCRYPT_KEYFILE");
    const QDir carpeta(QCoreApplication::applicationDirPath());
    for (const char* n : {"config.ini", "vrx03demo.db", "vrx03demo.db-journal", "QuelbCrypt.key", "cxsp.ini", "demo.db",
                          "grande.db", "grande.db-journal"})
        QFile::remove(carpeta.filePath(QLatin1String(n)));
    if (!host::EnsureDemoSetup(carpeta.path())) {
        std::fputs("no demo setup\n", stderr);
        return 1;
    }
    const QString demo = carpeta.filePath(QStringLiteral("demo.db")),
                  grande = carpeta.filePath(QStringLiteral("grande.db"));
    if (!QFile::rename(carpeta.filePath(QStringLiteral("vrx03demo.db")), demo) || !QFile::copy(demo, grande) ||
        !graninstalacion::Llenar(grande))
        return 1;
    const QStringList solo = args.mid(1);  // "demo", "2000", "20000", "200000": only those
    auto quiere = [&](const QString& n) { return solo.isEmpty() || solo.contains(n); };
    if (quiere(QStringLiteral("demo")) && !Medir(QStringLiteral("demo data, template 1"), demo, 1)) return 1;
    const int lineas[] = {2000, 20000, 200000};
    for (int i = 0; i < 3; ++i)
        if (quiere(QString::number(lineas[i])) &&
            !Medir(QStringLiteral("large installation, template of %1 lines").arg(lineas[i]), grande,
                   graninstalacion::kPlantillas[i]))
            return 1;
    return 0;
}
