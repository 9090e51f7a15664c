// The frame every exported function runs, and its firewall: whatever a step, a window's handler or a sibling
// module raises, of any type, ends in one box; the function gives false, the wait cursor is off again and the
// data module is gone.
#include "core/uDLL.h"
#include "platform/os/Library.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MessageBox.h"
#include "production/uVRX03.h"
#include "support/DemoVRX03.h"
#include "support/ModuleEnvironment.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

using demovrx03::Conteo;
using demovrx03::Demo;

namespace {

// Tests the frame TMarcoVRX03 and the exported functions that run inside it. Each test sets the
// frame's step callbacks as lambdas, makes the chosen step raise through Lanzar, and calls
// Ejecutar. It then checks FCajas for the message boxes shown, the return value, the wait cursor
// and that dmVRX03 is null again. Other tests build a window whose button handler raises, or swap
// in sibling libraries whose pickers raise. init opens the demo and cleanup closes it and restores
// the cursor, so no test sees state left by another.
const QString kTexto = QStringLiteral("Error de prueba");
const QString kErrorDll = QStringLiteral("Ocurrió un problema al cargar la Dll.");
constexpr int64_t kUsuario = 2;

// What a step raises.
enum class Falla { Plataforma, Estandar, Entero };

// Each kind throws a different type: a platform exception, a std::exception, or a bare int that
// derives from nothing and so can only be caught by a catch-all.
[[noreturn]] void Lanzar(Falla f)
{
    switch (f) {
    case Falla::Plataforma: throw rtl::EArgumentError(QStringLiteral("argumento roto"));
    case Falla::Estandar: throw std::runtime_error("roto");
    case Falla::Entero: throw 7;
    }
    // Reached only if f holds a value outside the enum; it keeps a [[noreturn]] function from
    // falling off the end.
    throw 0;
}

// The message and class name the box shows for each kind.
QString Mensaje(Falla f)
{
    // Must stay in step with Lanzar. The first two texts are the thrown strings; an int carries no
    // text, so the box is expected to show a generic one.
    switch (f) {
    case Falla::Plataforma: return QStringLiteral("argumento roto");
    case Falla::Estandar: return QStringLiteral("roto");
    case Falla::Entero: return QStringLiteral("Excepción desconocida");
    }
    return {};
}

QString Clase(Falla f)
{
    // The class name the box is expected to end with; a std::exception shows only its base name,
    // and an int shows "Exception".
    switch (f) {
    case Falla::Plataforma: return QStringLiteral("EArgumentError");
    case Falla::Estandar: return QStringLiteral("std::exception");
    case Falla::Entero: return QStringLiteral("Exception");
    }
    return {};
}

// A window with one button; once shown, `alMostrar` runs on it from the event loop.
std::unique_ptr<ui::Form> VentanaDePrueba(std::function<void(ui::Form&, ui::Button&)> alMostrar)
{
    auto frm = std::make_unique<ui::Form>();
    // The form is the button's parent, so the form's unique_ptr owns both, and the raw pointers
    // captured below stay valid as long as the form lives.
    auto* boton = new ui::Button(QStringLiteral("Probar"), frm.get());
    ui::Form* f = frm.get();
    frm->SetOnShow(
        [f, boton, alMostrar] { QTimer::singleShot(0, f, [f, boton, alMostrar] { alMostrar(*f, *boton); }); });
    return frm;
}

}  // namespace

// Needed before QTest::addColumn and QFETCH can carry a Falla.
Q_DECLARE_METATYPE(Falla)

class TestMarcoVRX03 : public demovrx03::DemoTestCase {
    Q_OBJECT

    void VerificarCaja(const QString& texto, Falla f) const
    {
        // Exactly one box. The frame must report a failure once, not once per layer it passes
        // through.
        QCOMPARE(FCajas.Records().size(), 1);
        const QString t = FCajas.Last().Text;
        // The expected layout is the caption, a blank line, the system message in quotes, and then
        // the class at the end.
        QVERIFY2(t.startsWith(texto + QStringLiteral("\r\n\r\nMensaje de error (sistema): \"") + Mensaje(f) + u'"'),
                 qPrintable(t));
        QVERIFY2(t.endsWith(QStringLiteral("Clase: ") + Clase(f)), qPrintable(t));
        QCOMPARE(FCajas.Last().Icon, ui::BoxIcon::Error);
    }

private slots:
    void init() { AbrirDemo(); }
    void cleanup()
    {
        CerrarDemo();
        // Restores the cursor even when a check failed mid-test, so a leftover wait cursor cannot
        // make the next test pass or fail.
        ui::RestoreCursor();
    }

    void aStepThatRaisesShowsOneBoxAndGivesFalse_data()
    {
        QTest::addColumn<QString>("paso");
        QTest::addColumn<Falla>("falla");
        QTest::newRow("opening, platform exception") << "Abrir" << Falla::Plataforma;
        QTest::newRow("opening, std::exception") << "Abrir" << Falla::Estandar;
        QTest::newRow("opening, plain int") << "Abrir" << Falla::Entero;
        QTest::newRow("before the data module, plain int") << "Antes" << Falla::Entero;
        QTest::newRow("making the window, std::exception") << "Ventana" << Falla::Estandar;
        QTest::newRow("storing, plain int") << "Confirmado" << Falla::Entero;
        QTest::newRow("the step report, std::exception") << "Paso" << Falla::Estandar;
    }
    void aStepThatRaisesShowsOneBoxAndGivesFalse()
    {
        QFETCH(QString, paso);
        QFETCH(Falla, falla);
        TMarcoVRX03 marco(kTexto);
        // Set only if Abrir runs; it records whether the wait cursor was already on at that point.
        bool esperaEnAbrir = false;
        marco.Antes = [&] {
            if (paso == u"Antes") Lanzar(falla);
            return true;
        };
        marco.Abrir = [&](TdmVRX03&, int32_t) {
            esperaEnAbrir = ui::IsWaitCursor();
            if (paso == u"Abrir") Lanzar(falla);
        };
        // Assigned only for the "Ventana" row, so every other row runs without a window.
        if (paso == u"Ventana") marco.Ventana = [&](TdmVRX03&) -> std::unique_ptr<ui::Form> { Lanzar(falla); };
        marco.Confirmado = [&](TdmVRX03&) {
            if (paso == u"Confirmado") Lanzar(falla);
        };
        marco.Paso = [&](const QString&) {
            if (paso == u"Paso") Lanzar(falla);
        };

        // Whatever step raised and whatever type it raised, the frame returns false instead of
        // letting the exception escape.
        QVERIFY(!marco.Ejecutar(0, kUsuario, 1));
        VerificarCaja(kTexto, falla);
        QCOMPARE(esperaEnAbrir, paso != u"Antes");
        QVERIFY(!ui::IsWaitCursor());
        // The data module is released on the failure path as well.
        QVERIFY(dmVRX03 == nullptr);
    }

    void pathsWithoutFailureLeaveTheCursorNormal_data()
    {
        QTest::addColumn<int>("ventana");  // 0 none, else the window's modal result
        QTest::addColumn<bool>("antes");   // what the step before the data module answers
        QTest::addColumn<bool>("esperado");
        QTest::addColumn<QString>("pasos");
        QTest::newRow("no window") << 0 << true << true << "Abrir Confirmado";
        QTest::newRow("window confirmed") << int(ui::mrOk) << true << true << "Abrir Confirmado";
        // A cancelled window runs Rechazado instead of Confirmado, and Ejecutar returns false
        // without any box.
        QTest::newRow("window refused") << int(ui::mrCancel) << true << false << "Abrir Rechazado";
        // When Antes answers false, no later step runs: the result is false and corridos stays
        // empty.
        QTest::newRow("nothing chosen before") << 0 << false << false << "";
    }
    void pathsWithoutFailureLeaveTheCursorNormal()
    {
        QFETCH(int, ventana);
        QFETCH(bool, antes);
        QFETCH(bool, esperado);
        QFETCH(QString, pasos);
        TMarcoVRX03 marco(kTexto);
        QStringList corridos;
        marco.Antes = [&] { return antes; };
        marco.Abrir = [&](TdmVRX03&, int32_t) {
            // The wait cursor is on while the data module opens, on every path that reaches Abrir.
            QVERIFY(ui::IsWaitCursor());
            corridos << QStringLiteral("Abrir");
        };
        if (ventana)
            marco.Ventana = [&](TdmVRX03&) {
                return VentanaDePrueba([ventana](ui::Form& f, ui::Button&) { f.SetModalResult(ventana); });
            };
        marco.Confirmado = [&](TdmVRX03&) { corridos << QStringLiteral("Confirmado"); };
        marco.Rechazado = [&](TdmVRX03&) { corridos << QStringLiteral("Rechazado"); };

        QCOMPARE(marco.Ejecutar(0, kUsuario, 1), esperado);
        QCOMPARE(corridos.join(u' '), pasos);
        QCOMPARE(FCajas.Records().size(), 0);
        QVERIFY(!ui::IsWaitCursor());
        QVERIFY(dmVRX03 == nullptr);
    }

    void aHandlerThatRaisesIsShownAndTheWindowStaysOpen_data()
    {
        QTest::addColumn<Falla>("falla");
        QTest::newRow("platform exception") << Falla::Plataforma;
        QTest::newRow("std::exception") << Falla::Estandar;
        QTest::newRow("plain int") << Falla::Entero;
    }
    void aHandlerThatRaisesIsShownAndTheWindowStaysOpen()
    {
        QFETCH(Falla, falla);
        TMarcoVRX03 marco(kTexto);
        bool abiertaTrasElClic = false;
        bool rechazado = false;
        marco.Ventana = [&](TdmVRX03&) {
            return VentanaDePrueba([&, falla](ui::Form& f, ui::Button& boton) {
                // The handler throws from inside the click's event handling, within the window's
                // modal loop.
                boton.SetOnClick([falla] { Lanzar(falla); });
                QTest::mouseClick(&boton, Qt::LeftButton);
                // Taken after the click returns, so it shows whether the window survived the
                // exception.
                abiertaTrasElClic = f.isVisible();
                // Closing with mrCancel is what makes Rechazado run and Ejecutar return false.
                f.SetModalResult(ui::mrCancel);
            });
        };
        marco.Rechazado = [&](TdmVRX03&) { rechazado = true; };

        QVERIFY(!marco.Ejecutar(0, kUsuario, 0));
        QVERIFY(abiertaTrasElClic);
        QVERIFY(rechazado);
        // the window layer's own box, with the bare message
        QCOMPARE(FCajas.Records().size(), 1);
        // The text is the bare message, not the frame's formatted text. This shows the exception
        // stopped at the window layer and never reached the frame.
        QCOMPARE(FCajas.Last().Text, Mensaje(falla));
        QCOMPARE(FCajas.Last().Icon, ui::BoxIcon::Error);
        QVERIFY(!ui::IsWaitCursor());
    }

    // A sibling module stand-in whose pickers raise (a std::exception, a plain int) in place of the real ones.
    void aSiblingThatRaisesReachesNobody_data()
    {
        QTest::addColumn<QString>("llamada");
        QTest::addColumn<Falla>("falla");
        QTest::newRow("product id, std::exception") << "BuscarProductoID" << Falla::Estandar;
        QTest::newRow("product text, plain int") << "BuscarProducto" << Falla::Entero;
        QTest::newRow("order picker before the frame, plain int") << "NuevoProyectoDesdePedido" << Falla::Entero;
    }
    void aSiblingThatRaisesReachesNobody()
    {
        QFETCH(QString, llamada);
        QFETCH(Falla, falla);
        testsupport::TestFolder carpeta;
        const QString sustituto = os::Library::ExecutableFolder() + QStringLiteral("/libRaisingSibling.so");
        for (const char* nombre : {"libVRX05.so", "libVRX06.so"})
            QVERIFY(QFile::copy(sustituto, carpeta.File(QString::fromLatin1(nombre))));
        // Puts the temp folder on the library search path for this scope only.
        os::ScopedLibrarySearch busqueda({carpeta.Path()});
        const Conteo antes = demo->ContarProyectos();

        int64_t id = 5;
        QString descripcion = QStringLiteral("antes");
        bool elegido = true;
        if (llamada == u"BuscarProductoID")
            elegido = DLLBuscarProductoID(0, kUsuario, &id);
        else if (llamada == u"BuscarProducto")
            elegido = DLLBuscarProducto(0, kUsuario, descripcion);
        else
            elegido = NuevoProyectoDesdePedido(0, kUsuario, &id) != 0;

        QVERIFY(!elegido);
        // A sibling's failure shows the load-error caption, followed by the same message and class
        // layout as the frame.
        VerificarCaja(kErrorDll, falla);
        QCOMPARE(id, int64_t(5));
        QCOMPARE(descripcion, QStringLiteral("antes"));
        // The project counts are unchanged, so nothing was written before the sibling raised.
        QCOMPARE(demo->ContarProyectos(), antes);
        QVERIFY(!ui::IsWaitCursor());
    }
};

QTEST_MAIN(TestMarcoVRX03)
#include "tst_marcovrx03.moc"
