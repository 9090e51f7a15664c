// The project header editor and its customer-data window as a user meets them, with real keys and clicks:
// long texts that open at their start and fit, the folio label that shows when it is disabled, the tab
// order, a refused date that keeps the focus, Cancel that cancels, and box captions from the host's window.
#include "foundation/Quelb.Mensajes.h"
#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"
#include "production/fEditarProduccion.h"
#include "production/fProduccionDatosCliente.h"
#include "support/DemoVRX03.h"
#include "support/ModuleEnvironment.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using demovrx03::Demo;

namespace {

const QString kClienteLargo =
    QStringLiteral("Transportes Refrigerados y Logística Integral del Centro y Bajío, S.A. de C.V.");

// The darkest grey level of a widget's picture: its text.
int Oscuro(QWidget* w)
{
    const QImage img = w->grab().toImage();
    int min = 255;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) min = qMin(min, qGray(img.pixel(x, y)));
    return min;
}

// The widgets Tab reaches from `desde`, pressing the real key, until it comes back or `n` are seen.
QList<QWidget*> Tabulando(QWidget* desde, int n)
{
    desde->setFocus(Qt::TabFocusReason);
    QList<QWidget*> vistos{QApplication::focusWidget()};
    for (int i = 1; i < n; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        vistos << QApplication::focusWidget();
    }
    return vistos;
}

}  // namespace

class TestVentanasUsuario : public demovrx03::DemoTestCase {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(ui::EnsureApplication()); }
    void init() { AbrirDemo({.Global = true}); }
    void cleanup() { CerrarDemo(); }

    // Project 1's long description opens at its start; the description and the long customer name end in
    // an ellipsis and show whole in their tool tips.
    void editorShowsLongTextsFromTheirStart()
    {
        demo->Exec(QStringLiteral("update Clientes set Razon_Social = '%1' where id_cliente = 1").arg(kClienteLargo));
        demo->dm->AbrirProduccion(1);
        TfrmEditarProduccion frm;
        frm.SetNuevo(false);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        const QString descripcion = demo->dm->fdqProduccion.FieldByName(QStringLiteral("Descripcion")).AsString();
        QVERIFY(descripcion.startsWith(QStringLiteral("Pedido 1201 de cliente")));
        QCOMPARE(frm.dbtDescripcion->cursorPosition(), 0);
        QCOMPARE(frm.dlcCliente->text(), kClienteLargo);
        const QString cliente = frm.dlcCliente->ShownText();
        QVERIFY2(cliente.endsWith(QChar(0x2026)) && kClienteLargo.startsWith(cliente.chopped(1)), qPrintable(cliente));
        QCOMPARE(frm.dlcCliente->toolTip(), kClienteLargo);
        if (frm.dbtDescripcion->ShownText() != descripcion) {
            QVERIFY(frm.dbtDescripcion->ShownText().endsWith(QChar(0x2026)));
            QCOMPARE(frm.dbtDescripcion->toolTip(), descripcion);
        }
        frm.grab().save(
            QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("feditarproduccion_textos_largos.png")));

        // leaving the description after editing its end shows its start again
        QTest::mouseClick(frm.dbtDescripcion, Qt::LeftButton);
        QTest::keyClick(frm.dbtDescripcion, Qt::Key_End);
        QTest::keyClick(frm.dbtDescripcion, Qt::Key_Tab);
        QCOMPARE(frm.dbtDescripcion->cursorPosition(), 0);
    }

    // The date drop-down of the editor speaks Spanish, its week starting on Sunday.
    void editorDateDropDownInSpanish()
    {
        demo->dm->AbrirProduccion(5);
        TfrmEditarProduccion frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        auto* boton = frm.ddeFecha->findChild<QToolButton*>();
        QVERIFY(boton);
        QTest::mouseClick(boton, Qt::LeftButton);
        QCalendarWidget* cal = nullptr;
        QTRY_VERIFY((cal = frm.ddeFecha->findChild<QCalendarWidget*>()) && cal->isVisible());
        QCOMPARE(cal->selectedDate(), QDate(2026, 12, 1));
        QCOMPARE(cal->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"))->text(),
                 QStringLiteral("diciembre"));
        QCOMPARE(cal->firstDayOfWeek(), Qt::Sunday);
        // the window with its drop-down, as the user sees them
        QPixmap foto = frm.grab();
        {
            QPainter p(&foto);
            p.drawPixmap(cal->window()->mapToGlobal(QPoint()) - frm.mapToGlobal(QPoint()), cal->window()->grab());
        }
        foto.save(QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("feditarproduccion_calendario.png")));
        QTest::keyClick(cal, Qt::Key_Escape);
    }

    // Enabled for a new project, the folio hint reads as text; disabled it is visibly paler.
    void folioLabelShowsItsDisabledState()
    {
        demo->dm->AbrirProduccion(5);
        TfrmEditarProduccion frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frm));
        frm.SetNuevo(true);
        const int activa = Oscuro(frm.lblFolio);
        frm.SetNuevo(false);
        QVERIFY(!frm.lblFolio->isEnabled());
        const int inactiva = Oscuro(frm.lblFolio);
        QVERIFY2(inactiva - activa >= 40, qPrintable(QStringLiteral("%1 vs %2").arg(activa).arg(inactiva)));
    }

    // Tab with the real key: "Datos del cliente..." right after the customer; the customer-data window left
    // to right, top to bottom.
    void tabOrderFollowsTheLayout()
    {
        demo->dm->AbrirProduccion(5);
        TfrmEditarProduccion frm;
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(Tabulando(frm.dlcCliente, 3),
                 (QList<QWidget*>{frm.dlcCliente, frm.btnDatosCliente, frm.dbtOrdenCompraCliente}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);  // the flat button with its focus mark
        QCOMPARE(QApplication::focusWidget(), frm.btnDatosCliente);
        frm.grab().save(
            QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("feditarproduccion_foco_datoscliente.png")));
        QCOMPARE(Tabulando(frm.dbmNotas, 3), (QList<QWidget*>{frm.dbmNotas, frm.btnAceptar, frm.btnCancelar}));

        TfrmProduccionDatosCliente datos;
        datos.show();
        QVERIFY(QTest::qWaitForWindowActive(&datos));
        const QList<QWidget*> esperado = {datos.lcbDirecciones, datos.btnDireccion, datos.btnFiscal,
                                          datos.dbtCalle,       datos.dbtExterior,  datos.dbtInterior,
                                          datos.dbtColonia,     datos.dbtMunicipio, datos.dbtEstado,
                                          datos.dbtCP,          datos.btnCerrar};
        QCOMPARE(Tabulando(datos.lcbDirecciones, int(esperado.size())), esperado);
    }

    // In the editor run modally: a refused date keeps the focus and the window; then Cancelar closes it
    // without a box and the header keeps its date.
    void editorRefusesADateThenCancels()
    {
        demo->dm->AbrirProduccion(5);
        const QDateTime antes = demo->dm->fdqProduccion.FieldByName(QStringLiteral("Fecha")).AsQDateTime();
        TfrmEditarProduccion frm;
        int cajasAlCancelar = -1;
        auto pasos = [&] {
            QVERIFY(QTest::qWaitForWindowActive(&frm));
            frm.ddeFecha->setFocus();
            frm.ddeFecha->selectAll();
            QTest::keyClicks(frm.ddeFecha, QStringLiteral("zz"));
            QTest::keyClick(frm.ddeFecha, Qt::Key_Tab);
            QTRY_COMPARE(FCajas.Records().size(), 1);
            QCOMPARE(QApplication::focusWidget(), frm.ddeFecha);
            QCOMPARE(FCajas.Last().Caption, ui::App().Title());
            frm.ddeFecha->selectAll();
            QTest::keyClicks(frm.ddeFecha, QStringLiteral("zz"));
            QTest::mouseClick(frm.btnCancelar, Qt::LeftButton);
            cajasAlCancelar = FCajas.Records().size();
        };
        QTimer::singleShot(0, &frm, [&] {
            pasos();
            if (frm.isVisible()) frm.done(-1);  // a failed step must not leave it open
        });
        QCOMPARE(frm.ShowModal(), int(ui::mrCancel));
        QCoreApplication::processEvents();
        QCOMPARE(cajasAlCancelar, 1);
        QCOMPARE(FCajas.Records().size(), 1);
        QCOMPARE(demo->dm->fdqProduccion.FieldByName(QStringLiteral("Fecha")).AsQDateTime(), antes);
    }

    // A box without a caption of its own is captioned with the host window's title, not a file name.
    void boxesTakeTheHostWindowsTitle()
    {
        QWidget host;
        host.setWindowTitle(QStringLiteral("VRX03 - Proyectos de producción"));
        ui::App().SetHandle(quint64(host.winId()));
        GlobalMsg->ShowMsgInfo(QStringLiteral("Listo"));
        ui::App().SetHandle(0);
        QCOMPARE(FCajas.Last().Caption, QStringLiteral("VRX03 - Proyectos de producción"));
        QVERIFY(FCajas.Last().Caption != QCoreApplication::applicationName());
    }
};

QTEST_MAIN(TestVentanasUsuario)
#include "tst_ventanasusuario.moc"
