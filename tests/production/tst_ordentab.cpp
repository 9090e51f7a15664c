// Tab in every window of the seventeen functions, pressed as a user presses it: it runs through every
// control the window shows, top to bottom and left to right as the window reads, never back up. The
// functions are called in-process on the demo data; each window they open is walked and then closed, and
// the windows those open in turn (customer data, progress event, concept picker, order-line search, memo)
// are walked on their own.
#include "VRX03.h"
#include "core/fEditarMemo.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/TabOrder.h"
#include "production/dVRX03.h"
#include "production/fBuscarPedidoDetalle.h"
#include "production/fEditarAvance.h"
#include "production/fListaCosteos.h"
#include "production/fProduccionDatosCliente.h"
#include "support/DemoVRX03.h"
#include "support/ModalWatcher.h"
#include "support/ModuleEnvironment.h"
#include "support/TestFolder.h"

#include <QAbstractItemView>
#include <QDir>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>
#include <functional>

using demovrx03::Demo;

namespace {

QRect Donde(QWidget* w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

QString Nombre(QWidget* w)
{
    QString n = w->objectName();
    for (QWidget* p = w->parentWidget(); n.isEmpty() && p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            n = QStringLiteral("%1 in %2").arg(QString::fromLatin1(w->metaObject()->className()), p->objectName());
    return n.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : n;
}

// Whether Tab from `a` to `b` reads on: to the right in the same row, or further down, or into a column to
// the right of `a`.
bool SigueLaLectura(const QRect& a, const QRect& b)
{
    const int tol = 3;
    const bool mismaFila = b.top() < a.bottom() - tol && a.top() < b.bottom() - tol;
    if (mismaFila) return b.center().x() > a.center().x();
    return b.top() >= a.bottom() - tol || b.left() >= a.right() - tol;
}

// Presses Tab from the first control of the window round to it again; the faults found, as text.
QStringList RecorrerTab(QWidget* ventana)
{
    QStringList faltas;
    QList<QWidget*> esperados;
    QList<QWidget*> todos = ui::LayoutTabOrder(ventana);
    if (todos.isEmpty())  // a window laid out by hand
        for (QWidget* w : ventana->findChildren<QWidget*>())
            if (w->focusPolicy() & Qt::TabFocus) todos << w;
    for (QWidget* w : todos)
        if (w->isVisible() && w->isEnabled() && w->window() == ventana) esperados << w;
    if (esperados.isEmpty()) return {QStringLiteral("%1: no control takes Tab").arg(ventana->objectName())};
    QWidget* primero = esperados.first();
    primero->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QList<QWidget*> vistos{QApplication::focusWidget()};
    for (int i = 0; i < 80; ++i) {
        QWidget* foco = QApplication::focusWidget();
        if (!foco) break;
        // a list or an editor that takes Tab for itself is left the way the window moves on
        auto* texto = qobject_cast<QPlainTextEdit*>(foco);
        auto* rico = qobject_cast<QTextEdit*>(foco);
        const bool propio = qobject_cast<QAbstractItemView*>(foco) || (texto && !texto->tabChangesFocus()) ||
                            (rico && !rico->tabChangesFocus());
        QTest::keyClick(propio ? ventana : foco, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget* siguiente = QApplication::focusWidget();
        if (siguiente == vistos.first() || !siguiente) break;
        if (siguiente == foco) {
            if (esperados.size() == 1) break;  // nowhere else to go
            faltas << QStringLiteral("%1: Tab stays in %2").arg(ventana->objectName(), Nombre(foco));
            break;
        }
        vistos << siguiente;
    }
    for (qsizetype i = 1; i < vistos.size(); ++i)
        if (!SigueLaLectura(Donde(vistos[i - 1]), Donde(vistos[i])))
            faltas << QStringLiteral("%1: Tab goes back from %2 to %3")
                          .arg(ventana->objectName(), Nombre(vistos[i - 1]), Nombre(vistos[i]));
    for (QWidget* w : esperados) {
        bool visto = vistos.contains(w);
        for (QWidget* v : vistos) visto = visto || w->isAncestorOf(v) || v->focusProxy() == w || w->focusProxy() == v;
        if (!visto) faltas << QStringLiteral("%1: Tab never reaches %2").arg(ventana->objectName(), Nombre(w));
    }
    return faltas;
}

}  // namespace

class TestOrdenTab : public demovrx03::DemoTestCase {
    Q_OBJECT

    QStringList FVentanas;
    QStringList FFaltas;

    // Calls the function; every module window it brings up is walked, photographed and closed.
    void Llamar(const std::function<void()>& llamada)
    {
        testsupport::ModalWatcher vigia([this](QWidget* w, bool nueva) {
            if (!nueva) return true;
            if (qobject_cast<QMessageBox*>(w) || !qobject_cast<ui::Form*>(w)) {
                QTimer::singleShot(0, w, [w] { w->close(); });
                return true;
            }
            Revisar(w);
            QTimer::singleShot(0, w, [w] { static_cast<QDialog*>(w)->reject(); });
            return true;
        });
        llamada();
        vigia.Stop();
    }
    void Revisar(QWidget* w)
    {
        if (!QTest::qWaitForWindowActive(w)) FFaltas << QStringLiteral("%1 never became active").arg(w->objectName());
        FVentanas << w->objectName();
        FFaltas << RecorrerTab(w);
        w->grab().save(
            QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("ordentab_%1.png").arg(w->objectName())));
    }
    void Mostrar(ui::Form& f)
    {
        f.show();
        Revisar(&f);
        f.hide();
    }

private slots:
    void init()
    {
        AbrirDemo();
        FVentanas.clear();
        FFaltas.clear();
    }
    void cleanup()
    {
        dmVRX03 = nullptr;
        CerrarDemo();
    }

    void funciones_data()
    {
        QTest::addColumn<QString>("funcion");
        QTest::addColumn<int>("ventanas");
        // each with the number of windows it opens first (the sibling's order list, which has no name, among them)
        const QList<QPair<const char*, int>> todas = {
            {"EditarPlantillas", 1},         {"CosteosPlantillas", 1},
            {"PartidasPlantillas", 1},       {"IngenieriaPlantillas", 1},
            {"SeleccionarPlantilla", 1},     {"EditarProduccion", 1},
            {"CosteosProduccion", 1},        {"PartidasProduccion", 1},
            {"AvanceProduccion", 1},         {"DocumentosProduccion", 1},
            {"IngenieriaProduccion", 1},     {"CerrarProduccion", 1},
            {"CancelarProduccion", 0},       {"ClonarProyecto", 1},
            {"NuevoProyectoDesdePedido", 1}, {"NuevoProyectoDesdePlantilla", 1},
            {"CrearProgramacion", 1}};
        for (const auto& [nombre, n] : todas) QTest::newRow(nombre) << QString::fromLatin1(nombre) << n;
    }
    void funciones()
    {
        QFETCH(QString, funcion);
        QFETCH(int, ventanas);
        demo->dm.reset();  // each function makes its own data module
        const QByteArray f = funcion.toLatin1();
        Llamar([&] {
            int64_t aid = f == "EditarProduccion" || f == "ClonarProyecto"       ? 5
                          : f.startsWith("Nuevo") || f == "SeleccionarPlantilla" ? 0
                                                                                 : 1;
            const int32_t id = f == "CerrarProduccion" || f == "CancelarProduccion" ? 5 : 1;
            if (f == "EditarPlantillas")
                EditarPlantillas(0, 2, &aid);
            else if (f == "CosteosPlantillas")
                CosteosPlantillas(0, 2, id);
            else if (f == "PartidasPlantillas")
                PartidasPlantillas(0, 2, id);
            else if (f == "IngenieriaPlantillas")
                IngenieriaPlantillas(0, 2, id);
            else if (f == "SeleccionarPlantilla")
                SeleccionarPlantilla(0, 2, &aid);
            else if (f == "EditarProduccion")
                EditarProduccion(0, 2, &aid);
            else if (f == "CosteosProduccion")
                CosteosProduccion(0, 2, id);
            else if (f == "PartidasProduccion")
                PartidasProduccion(0, 2, id);
            else if (f == "AvanceProduccion")
                AvanceProduccion(0, 2, 1);
            else if (f == "DocumentosProduccion")
                DocumentosProduccion(0, 2, id);
            else if (f == "IngenieriaProduccion")
                IngenieriaProduccion(0, 2, id);
            else if (f == "CerrarProduccion")
                CerrarProduccion(0, 2, id);
            else if (f == "CancelarProduccion")
                CancelarProduccion(0, 2, id);
            else if (f == "ClonarProyecto")
                ClonarProyecto(0, 2, &aid);
            else if (f == "NuevoProyectoDesdePedido")
                NuevoProyectoDesdePedido(0, 2, &aid);
            else if (f == "NuevoProyectoDesdePlantilla")
                NuevoProyectoDesdePlantilla(0, 2, &aid);
            else if (f == "CrearProgramacion")
                CrearProgramacion(0, 2);
        });
        qInfo() << funcion << FVentanas;
        QCOMPARE(FVentanas.size(), ventanas);
        QVERIFY2(FFaltas.isEmpty(), qPrintable(FFaltas.join(QStringLiteral("; "))));
    }

    // The windows the functions' windows open, on the data they open them on.
    void ventanasInternas()
    {
        dmVRX03 = demo->dm.get();
        {
            demo->dm->AbrirProduccion(5);
            TfrmProduccionDatosCliente datos;
            Mostrar(datos);
        }
        {
            demo->dm->AbrirAvance(1);
            demo->dm->fdqProduccionAvance.Append();
            TfrmEditarAvance avance;
            avance.SetNuevo(true);
            Mostrar(avance);
            demo->dm->fdqProduccionAvance.Cancel();
            TfrmListaCosteos conceptos;
            Mostrar(conceptos);
        }
        {
            demo->dm->AbrirPartidas(1);
            TfrmBuscarPedidoDetalle busqueda;
            Mostrar(busqueda);
        }
        {
            TfrmEditarMemo memo;
            Mostrar(memo);
        }
        QCOMPARE(FVentanas.size(), 5);
        QVERIFY2(FFaltas.isEmpty(), qPrintable(FFaltas.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TestOrdenTab)
#include "tst_ordentab.moc"
