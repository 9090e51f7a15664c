// Exported calls end to end, through the host's own code (libVRX03.so loaded by name beforehand, as the host
// does once), offscreen, from the call to its window shown with its events processed and painted, then
// cancelled. Each run starts one process per side, back to back (the order alternating), and times the first
// window of the process and a second one; the ratio printed is the median of the runs' ratios.
// - EditarProduccion on a project of the demo setup against a plain Qt dialog of the same controls (three
//   combo boxes, three date edits, three line edits, a memo, two labels, three buttons in a grid), made,
//   shown modal and painted in the same way: goals 1.3 (first window) and 1.5 (second).
// - The same on the large installation (GranInstalacion.h: 50,000 authorised orders and customers in the
//   lookups' lists): goal 1.5, and the process's peak memory as on the demo data.
// - PartidasProduccion of a 20-line project on the large installation against the same installation without
//   its orders and customers: goal 1.2.
#include "BenchCommon.h"
#include "GranInstalacion.h"
#include "host/DemoSetup.h"
#include "host/HostFunctions.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kCorridas = 11;
const QString kVentana = QStringLiteral("frmEditarProduccion");
const QString kDialogo = QStringLiteral("dlgPlano");
constexpr qint64 kProyecto = 5;  // of the demo setup
constexpr qint64 kUsuario = 2;

void DialogoPlano()
{
    QDialog d;
    d.setObjectName(kDialogo);
    d.setWindowTitle(QStringLiteral("Editar proyecto"));
    auto* grid = new QGridLayout(&d);
    int fila = 0;
    auto agregar = [&](const QString& etiqueta, QWidget* w) {
        auto* l = new QLabel(etiqueta, &d);
        l->setBuddy(w);
        grid->addWidget(l, fila, 0);
        grid->addWidget(w, fila++, 1);
    };
    agregar(QStringLiteral("Folio"), new QLineEdit(&d));
    grid->addWidget(new QLabel(QStringLiteral("El folio se asigna al guardar"), &d), fila++, 1);
    agregar(QStringLiteral("Fecha"), new QDateEdit(&d));
    for (const char* n : {"Pedido", "Cliente"}) {
        auto* c = new QComboBox(&d);
        c->addItems({QStringLiteral("1201"), QStringLiteral("1202"), QStringLiteral("1203")});
        agregar(QLatin1String(n), c);
    }
    agregar(QStringLiteral("Orden de compra"), new QLineEdit(&d));
    agregar(QStringLiteral("Descripción"), new QLineEdit(&d));
    agregar(QStringLiteral("Encargado"), new QComboBox(&d));
    agregar(QStringLiteral("Producción"), new QDateEdit(&d));
    agregar(QStringLiteral("Entrega"), new QDateEdit(&d));
    agregar(QStringLiteral("Notas"), new QPlainTextEdit(&d));
    auto* datos = new QPushButton(QStringLiteral("Datos del cliente..."), &d);
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), &d);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), &d);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    QObject::connect(aceptar, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancelar, &QPushButton::clicked, &d, &QDialog::reject);
    grid->addWidget(datos, fila++, 1);
    grid->addWidget(aceptar, fila, 0);
    grid->addWidget(cancelar, fila, 1);
    d.exec();
}

// The process's peak resident memory, in MB.
double PicoMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// A side of a run: the exported call `funcion` on `id`, whose window is `ventana`, or the plain dialog.
struct Lado {
    QString Funcion, Ventana;
    qint64 Id = 0;
    QString Base;  // the database file that config.ini's name points at for this side (empty: as it is)
    QStringList Argumentos() const { return {Funcion, Ventana, QString::number(Id)}; }
};
const Lado kDialogoPlano{QStringLiteral("dialogo"), kDialogo, 0, {}};

// Child: the first window of this process and a second one, in ms, and the process's peak memory.
int Hijo(const QString& funcion, const QString& ventana, qint64 id)
{
    const bool llamada = funcion != QStringLiteral("dialogo");
    bench::VentanaLista listo(ventana);
    std::unique_ptr<host::Module> modulo;
    const host::FunctionInfo* f = llamada ? host::FindFunction(funcion) : nullptr;
    if (llamada && !f) return 1;
    if (llamada) modulo = std::make_unique<host::Module>();
    double ms[2] = {0, 0};
    for (double& m : ms) {
        listo.Empezar();
        if (llamada) {
            const host::CallResult r = modulo->Call(*f, 0, kUsuario, id);
            if (r.Result) std::fputs("the call was not cancelled\n", stderr);
        } else {
            DialogoPlano();
        }
        m = listo.Ms();
    }
    std::printf("%.4f %.4f %.1f\n", ms[0], ms[1], PicoMB());
    std::fflush(stdout);
    // the figures are out: the process ends here, without the unload code of a module it still holds
    std::_Exit(ms[0] > 0 && ms[1] > 0 ? 0 : 1);
}

struct Medida {
    double Primera = 0, Segunda = 0, MB = 0;
};

// The database the module opens (config.ini names vrx03demo.db beside the executable) points at `base`.
bool Apuntar(const QString& base)
{
    if (base.isEmpty()) return true;
    const QString enlace = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("vrx03demo.db"));
    QFile::remove(enlace);
    return QFile::link(base, enlace);
}

// With BENCH_CALLGRIND set, each child runs under callgrind and its first window is measured in
// instructions (millions, in place of ms): the figure a loaded machine does not move.
bool Instrucciones()
{
    return !qEnvironmentVariableIsEmpty("BENCH_CALLGRIND");
}

bool Correr(const char* programa, const Lado& lado, Medida& m)
{
    if (!Apuntar(lado.Base)) return false;
    QProcess p;
    const QString salida =
        QDir::temp().filePath(QStringLiteral("bench_editarproduccion.%1.callgrind").arg(qApp->applicationPid()));
    if (Instrucciones())
        p.start(QStringLiteral("valgrind"),
                QStringList{QStringLiteral("--tool=callgrind"), QStringLiteral("--collect-atstart=no"),
                            QStringLiteral("--callgrind-out-file=") + salida, QString::fromLocal8Bit(programa)} +
                    lado.Argumentos());
    else
        p.start(QString::fromLocal8Bit(programa), lado.Argumentos());
    p.waitForFinished(-1);
    const QStringList v = QString::fromLatin1(p.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    if (p.exitCode() != 0 || v.size() != 3) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(lado.Funcion), p.readAllStandardError().constData());
        return false;
    }
    m = {v[0].toDouble(), v[1].toDouble(), v[2].toDouble()};
    if (Instrucciones()) {
        QFile f(salida);
        if (!f.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith("totals:") || l.startsWith("summary:")) m.Primera = l.split(' ').value(1).toDouble() / 1e6;
        f.remove();
    }
    return true;
}

int Corridas()
{
    return Instrucciones() ? 3 : kCorridas;
}

// Runs of both sides, alternating their order; prints the medians of the runs' ratios against the goals.
bool Serie(const char* programa, const QString& que, const Lado& a, const Lado& b, const char* contra, double meta,
           double metaSegunda)
{
    bench::Serie primeras, segundas, memoria;
    for (int k = 0; k < Corridas(); ++k) {
        Medida ma, mb;
        const bool ok = k % 2 ? Correr(programa, b, mb) && Correr(programa, a, ma)
                              : Correr(programa, a, ma) && Correr(programa, b, mb);
        if (!ok) return false;
        primeras.Agregar(ma.Primera, mb.Primera);
        segundas.Agregar(ma.Segunda, mb.Segunda);
        memoria.Agregar(ma.MB, mb.MB);
    }
    std::printf("%s, %d runs: first window of a process %.1f %s; %s %.1f; ratio %.2f (goal <= %.1f)\n", qPrintable(que),
                Corridas(), primeras.ModuloMediana(), Instrucciones() ? "M instructions" : "ms", contra,
                primeras.PisoMediana(), primeras.Razon(), meta);
    std::printf("%s: the second window of the process %.1f ms; %s %.1f ms; ratio %.2f (goal <= %.1f)\n",
                qPrintable(que), segundas.ModuloMediana(), contra, segundas.PisoMediana(), segundas.Razon(),
                metaSegunda);
    std::printf("%s: peak memory of the process %.1f MB; %s %.1f MB\n", qPrintable(que), memoria.ModuloMediana(),
                contra, memoria.PisoMediana());
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4) {
        QApplication app(argc, argv);
        return Hijo(QString::fromLatin1(argv[1]), QString::fromLatin1(argv[2]), QByteArray(argv[3]).toLongLong());
    }
    QApplication app(argc, argv);
    // the demo setup beside this executable, where the module reads config.ini; the log in a folder of ours
    testsupport::TestFolder log;
    qputenv("VRX_LOG_DIR", QFile::encodeName(log.Path()));
    qunsetenv("QUELBCRYPT_KEYFILE");
    const QDir carpeta(QCoreApplication::applicationDirPath());
    for (const char* n : {"config.ini", "vrx03demo.db", "vrx03demo.db-journal", "QuelbCrypt.key", "cxsp.ini",
                          "grande.db", "grande.db-journal", "sin.db", "sin.db-journal"})
        QFile::remove(carpeta.filePath(QLatin1String(n)));
    if (!host::EnsureDemoSetup(carpeta.path())) {
        std::fputs("no demo setup\n", stderr);
        return 1;
    }
    const char* yo = argv[0];
    const Lado editar{QStringLiteral("EditarProduccion"), kVentana, kProyecto, {}};
    if (!Serie(yo, QStringLiteral("demo data: EditarProduccion"), editar, kDialogoPlano, "plain dialog", 1.3, 1.5))
        return 1;
    // BENCH_SOLO_DEMO: the demo data only, its setup left beside the executable for a child run by hand
    if (!qEnvironmentVariableIsEmpty("BENCH_SOLO_DEMO")) return 0;

    // the large installation in grande.db; sin.db the same without its orders and customers
    const QString grande = carpeta.filePath(QStringLiteral("grande.db")),
                  sin = carpeta.filePath(QStringLiteral("sin.db"));
    if (!QFile::rename(carpeta.filePath(QStringLiteral("vrx03demo.db")), grande) || !graninstalacion::Llenar(grande) ||
        !QFile::copy(grande, sin) || !graninstalacion::SinPedidosNiClientes(sin))
        return 1;
    const Lado editarGrande{editar.Funcion, kVentana, kProyecto, grande};
    const Lado dialogoGrande{kDialogoPlano.Funcion, kDialogo, 0, grande};
    if (!Serie(yo, QStringLiteral("large installation: EditarProduccion"), editarGrande, dialogoGrande, "plain dialog",
               1.5, 1.5))
        return 1;
    const QString partidas = QStringLiteral("PartidasProduccion"), ventana = QStringLiteral("frmProyectoPartidas");
    const Lado partidasGrande{partidas, ventana, graninstalacion::kProyectoPartidas, grande};
    const Lado partidasSin{partidas, ventana, graninstalacion::kProyectoPartidas, sin};
    if (!Serie(yo, QStringLiteral("large installation: PartidasProduccion of 20 lines"), partidasGrande, partidasSin,
               "without orders and customers", 1.2, 1.2))
        return 1;
    return 0;
}
