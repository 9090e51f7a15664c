// One exported call end to end: EditarProduccion on an existing project of the demo setup, through the
// host's own code (libVRX03.so loaded by name beforehand, as the host does once), offscreen, from the call
// to its window shown with its events processed and painted, then cancelled. The floor: a plain Qt dialog
// of the same controls (three combo boxes, three date edits, three line edits, a memo, two labels, three
// buttons in a grid), made, shown modal and painted in the same way in the same kind of process. Each run
// starts one process per side, back to back (the order alternating), and times the first window of the
// process and a second one; the ratio printed is the median of the runs' ratios. Goal: the first window
// of a call within 1.3 times the plain dialog's.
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
constexpr qint64 kProyecto = 5;
constexpr qint64 kUsuario = 2;

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.empty() ? 0 : v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Stops the clock when the window named `nombre` is ready (shown, the events it posted handled, painted)
// and then presses its cancel button.
class Listo : public QObject {
public:
    Listo(const QString& nombre, const QString& cancelar) : FNombre(nombre), FCancelar(cancelar)
    {
        qApp->installEventFilter(this);
    }
    void Empezar()
    {
        FMs = -1;
        FReloj.start();
    }
    double Ms() const { return FMs; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && o->objectName() == FNombre) {
            QPointer<QWidget> w(static_cast<QWidget*>(o));
            QTimer::singleShot(0, this, [this, w] {
                if (!w) return;
                w->repaint();
                FMs = FReloj.nsecsElapsed() / 1e6;
                if (auto* b = w->findChild<QPushButton*>(FCancelar)) b->click();
                else w->close();
            });
        }
        return false;
    }

private:
    QString FNombre, FCancelar;
    QElapsedTimer FReloj;
    double FMs = -1;
};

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

// Child: the first window of this process and a second one, in ms.
int Hijo(const QString& lado)
{
    const bool llamada = lado == QStringLiteral("llamada");
    Listo listo(llamada ? kVentana : kDialogo, QStringLiteral("btnCancelar"));
    std::unique_ptr<host::Module> modulo;
    const host::FunctionInfo* f = host::FindFunction(QStringLiteral("EditarProduccion"));
    if (llamada) modulo = std::make_unique<host::Module>();
    double ms[2] = {0, 0};
    for (double& m : ms) {
        listo.Empezar();
        if (llamada) {
            const host::CallResult r = modulo->Call(*f, 0, kUsuario, kProyecto);
            if (r.Result) std::fputs("the call was not cancelled\n", stderr);
        } else {
            DialogoPlano();
        }
        m = listo.Ms();
    }
    std::printf("%.4f %.4f\n", ms[0], ms[1]);
    std::fflush(stdout);
    // the figures are out: the process ends here, without the unload code of a module it still holds
    std::_Exit(ms[0] > 0 && ms[1] > 0 ? 0 : 1);
}

bool Correr(const char* programa, const QString& lado, double& primera, double& segunda)
{
    QProcess p;
    p.start(QString::fromLocal8Bit(programa), {lado});
    p.waitForFinished(-1);
    const QStringList v = QString::fromLatin1(p.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    if (p.exitCode() != 0 || v.size() != 2) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(lado), p.readAllStandardError().constData());
        return false;
    }
    primera = v[0].toDouble();
    segunda = v[1].toDouble();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 2) {
        QApplication app(argc, argv);
        return Hijo(QString::fromLatin1(argv[1]));
    }
    QApplication app(argc, argv);
    // the demo setup beside this executable, where the module reads config.ini; the log in a folder of ours
    testsupport::TestFolder log;
    qputenv("VRX_LOG_DIR", QFile::encodeName(log.Path()));
    qunsetenv("QUELBCRYPT_KEYFILE");
    const QString carpeta = QCoreApplication::applicationDirPath();
    for (const char* n : {"config.ini", "vrx03demo.db", "vrx03demo.db-journal", "QuelbCrypt.key", "cxsp.ini"})
        QFile::remove(QDir(carpeta).filePath(QLatin1String(n)));
    if (!host::EnsureDemoSetup(carpeta)) {
        std::fputs("no demo setup\n", stderr);
        return 1;
    }

    std::vector<double> razones, razonesSegunda, llamada, dialogo, llamada2, dialogo2;
    for (int k = 0; k < kCorridas; ++k) {
        double l1 = 0, l2 = 0, d1 = 0, d2 = 0;
        const bool ok = k % 2 ? Correr(argv[0], QStringLiteral("dialogo"), d1, d2) && Correr(argv[0], QStringLiteral("llamada"), l1, l2)
                              : Correr(argv[0], QStringLiteral("llamada"), l1, l2) && Correr(argv[0], QStringLiteral("dialogo"), d1, d2);
        if (!ok) return 1;
        razones.push_back(l1 / d1);
        razonesSegunda.push_back(l2 / d2);
        llamada.push_back(l1);
        dialogo.push_back(d1);
        llamada2.push_back(l2);
        dialogo2.push_back(d2);
    }
    std::printf("EditarProduccion, first window of a process: %.1f ms; plain dialog %.1f ms; ratio %.2f (goal <= 1.3)\n",
                Mediana(llamada), Mediana(dialogo), Mediana(razones));
    std::printf("the second window of the process: call %.1f ms, plain dialog %.1f ms, ratio %.2f\n", Mediana(llamada2),
                Mediana(dialogo2), Mediana(razonesSegunda));
    return 0;
}
