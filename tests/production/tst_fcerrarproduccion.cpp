// Closing a project through CerrarProduccion, in-process on the demo data and driven offscreen: the box
// offered only below 100 %, what "Cerrar" stores with it ticked or not, "Cancelar" and the close box, and
// the function's box when there is nothing to close or storing fails.
#include "VRX03.h"
#include "platform/ui/MessageBox.h"
#include "production/fCerrarProduccion.h"
#include "support/DemoVRX03.h"
#include "support/ModalDriver.h"
#include "support/ModuleEnvironment.h"

#include <QPointer>
#include <QtTest>

using demovrx03::Demo;

namespace {

// The text that opens the function's error box; sinCerrar expects it to be followed by two CRLF
// pairs and then "Mensaje de error (sistema): \"".
const QString kErrorCosteos = QStringLiteral("Error el editar las Costeos");

}  // namespace

// Qt Test runs init before and cleanup after each test function and each data row, so every row
// opens and closes the demo anew.
class TestFCerrarProduccion : public demovrx03::DemoTestCase {
    Q_OBJECT

    // Status, Avance, Costo, Total and Descripcion of project 1, as stored.
    QVariantList Proyecto1() const
    {
        // The order here fixes the indices the tests use: 0 Status, 1 Avance, 2 Costo, 3 Total, 4
        // Descripcion.
        QVariantList v;
        for (const char* c : {"Status", "Avance", "Costo", "Total", "Descripcion"})
            v << demo->Valor(QStringLiteral("select %1 from Produccion where id_produccion = 1").arg(QLatin1String(c)));
        return v;
    }

private slots:
    void init() { AbrirDemo(); }
    void cleanup() { CerrarDemo(); }

    // In the rows, only a ticked box closed with "Cerrar" raises the stored progress to 100 (0 %
    // ticked stores 100). The box is hidden at 100 % and above, so nothing is clicked there.
    void cerrar_data()
    {
        QTest::addColumn<int>("avance");
        QTest::addColumn<bool>("marcar");
        QTest::addColumn<QString>("salida");  // "cerrar", "cancelar", "cierre" (the close box)
        QTest::addColumn<bool>("casillaVisible");
        QTest::addColumn<bool>("resultado");
        QTest::addColumn<int>("avanceGuardado");
        QTest::newRow("99 %, ticked") << 99 << true << "cerrar" << true << true << 100;
        QTest::newRow("99 %, not ticked") << 99 << false << "cerrar" << true << true << 99;
        QTest::newRow("100 %") << 100 << false << "cerrar" << false << true << 100;
        QTest::newRow("above 100 %") << 120 << false << "cerrar" << false << true << 120;
        QTest::newRow("0 %, ticked") << 0 << true << "cerrar" << true << true << 100;
        QTest::newRow("99 %, ticked, Cancelar") << 99 << true << "cancelar" << true << false << 99;
        QTest::newRow("99 %, ticked, close box") << 99 << true << "cierre" << true << false << 99;
        QTest::newRow("100 %, Cancelar") << 100 << false << "cancelar" << false << false << 100;
    }
    void cerrar()
    {
        QFETCH(int, avance);
        QFETCH(bool, marcar);
        QFETCH(QString, salida);
        QFETCH(bool, casillaVisible);
        QFETCH(bool, resultado);
        QFETCH(int, avanceGuardado);
        // The window reads this progress as it opens, so it decides whether the box shows and what
        // the bar holds.
        demo->Exec(QStringLiteral("update Produccion set Avance = %1 where id_produccion = 1").arg(avance));
        QVariantList antes = Proyecto1();
        // These start opposite to what is expected, and valorBarra starts at -1, so a window that
        // never opens fails the checks below instead of passing on the defaults.
        bool visible = !casillaVisible, marcadaAlAbrir = true;
        QString descripcion, caption, barra;
        int valorBarra = -1;
        modaldriver::Conductor conductor;
        conductor.Ventana(QStringLiteral("frmCerrarProduccion"), [&](QWidget* w) {
            auto* frm = qobject_cast<TfrmCerrarProduccion*>(w);
            QVERIFY(frm);
            caption = frm->Caption();
            visible = frm->chkAvance100->isVisible();
            marcadaAlAbrir = frm->chkAvance100->isChecked();
            descripcion = frm->lblDescripcion->text();
            barra = frm->pbAvance->text();
            valorBarra = frm->pbAvance->value();
            // The click lands six pixels from the left edge, on the indicator and not on the label
            // text. It happens only when the box is shown, so rows at 100 % or more leave it
            // alone.
            if (marcar && visible)
                QTest::mouseClick(frm->chkAvance100, Qt::LeftButton, {}, QPoint(6, frm->chkAvance100->height() / 2));
            // Only one row saves a screenshot, so the file is written once per run.
            if (avance == 99 && marcar && salida == QLatin1String("cerrar"))
                QVERIFY(frm->grab().save(testsupport::ArtefactFolder() + QStringLiteral("/fCerrarProduccion.png")));
            // The close is queued with a zero timer, so it runs from the event loop after this
            // handler has returned, as a click on the title bar's close box would.
            if (salida == QLatin1String("cierre"))
                QTimer::singleShot(0, frm, [frm] { frm->close(); });
            else
                conductor.Clic(salida == QLatin1String("cerrar") ? frm->btnAceptar : frm->btnCancelar);
        });
        const uint8_t r = CerrarProduccion(0, 2, 1);
        QCOMPARE(conductor.Inesperadas(), QStringList());
        QCOMPARE(r, uint8_t(resultado ? 1 : 0));
        // No row may raise a message box. Cancelling and the close box return 0 without any
        // question.
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(caption, QStringLiteral("Cerrar proyecto"));
        QCOMPARE(visible, casillaVisible);
        // The box always opens unticked, whatever progress is stored.
        QVERIFY(!marcadaAlAbrir);
        QCOMPARE(descripcion, antes[4].toString());
        QCOMPARE(barra, QStringLiteral("Avance general"));
        // The bar is clamped, so a stored 120 shows as 100 while the stored value stays 120.
        QCOMPARE(valorBarra, qMin(avance, 100));
        // closing changes the status and, ticked, the progress; nothing else
        QVariantList esperado = antes;
        // Status becomes 1 only when the function returns true. Avance is expected to equal
        // avanceGuardado in every row, which keeps cancelled rows at their old value.
        if (resultado) esperado[0] = 1;
        esperado[1] = avanceGuardado;
        const QVariantList despues = Proyecto1();
        QCOMPARE(despues[0].toInt(), esperado[0].toInt());
        QCOMPARE(despues[1].toInt(), esperado[1].toInt());
        // Costo, Total and Descripcion are compared as text and must be left untouched.
        for (int i = 2; i < 5; ++i) QCOMPARE(despues[i].toString(), esperado[i].toString());
    }

    // From the keyboard: Enter and Space press the focused button, and Enter anywhere else presses nothing
    // (the window has no default button), so only "Cerrar" itself closes the project.
    void teclado_data()
    {
        QTest::addColumn<QStringList>("teclas");
        QTest::addColumn<QString>("foco");  // where the last key lands
        QTest::addColumn<bool>("cerrado");
        QTest::newRow("Tab, Tab, Enter: Cancelar") << QStringList{"Tab", "Tab", "Enter"} << "btnCancelar" << false;
        QTest::newRow("Tab, Enter: Cerrar") << QStringList{"Tab", "Enter"} << "btnAceptar" << true;
        QTest::newRow("Tab, Space: Cerrar") << QStringList{"Tab", "Space"} << "btnAceptar" << true;
        // Focus starts on the box, and Tab then goes box → "Cerrar" → "Cancelar" → box, which is
        // why three Tabs come back to it.
        QTest::newRow("Enter on the box: nothing") << QStringList{"Enter"} << "chkAvance100" << false;
        QTest::newRow("Tab, Tab, Tab, Enter: the box again")
            << QStringList{"Tab", "Tab", "Tab", "Enter"} << "chkAvance100" << false;
    }
    void teclado()
    {
        QFETCH(QStringList, teclas);
        QFETCH(QString, foco);
        QFETCH(bool, cerrado);
        // Project 6's progress must be the same afterwards, because none of these keys ticks the
        // box.
        const QVariant avance = demo->Valor(QStringLiteral("select Avance from Produccion where id_produccion = 6"));
        QString alAbrir, alFinal;
        bool seguiaAbierta = false;
        modaldriver::Conductor conductor;
        conductor.Ventana(QStringLiteral("frmCerrarProduccion"), [&](QWidget* w) {
            conductor.Luego([&, w] {
                // A button press can close and destroy the window. The guarded pointer lets the
                // loop stop at once instead of touching a dead widget.
                QPointer<QWidget> vivo(w);
                // the keys go to the control the window gives the focus as it becomes active
                QVERIFY(QTest::qWaitForWindowActive(w));
                alAbrir = w->focusWidget() ? w->focusWidget()->objectName() : QString();
                for (const QString& t : teclas) {
                    if (!vivo || !vivo->isVisible()) break;
                    QWidget* f = w->focusWidget();
                    QVERIFY(f);
                    // This is recorded before each key, so after the loop it names the control
                    // that received the last key.
                    alFinal = f->objectName();
                    QTest::keyClick(f, t == u"Tab" ? Qt::Key_Tab : t == u"Space" ? Qt::Key_Space : Qt::Key_Return);
                }
                seguiaAbierta = vivo && vivo->isVisible();
                // A window still open is dismissed with Escape, so CerrarProduccion returns and
                // counts as not closed.
                if (seguiaAbierta) QTest::keyClick(w->focusWidget(), Qt::Key_Escape);
            });
        });
        const uint8_t r = CerrarProduccion(0, 2, 6);
        QCOMPARE(conductor.Inesperadas(), QStringList());
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(alAbrir, QStringLiteral("chkAvance100"));
        QCOMPARE(alFinal, foco);
        QCOMPARE(r, uint8_t(cerrado ? 1 : 0));
        // The window should still be open only when Enter was pressed on the box, since there is
        // no default button for it to press.
        QCOMPARE(seguiaAbierta, !cerrado && teclas.last() == u"Enter" && foco == u"chkAvance100");
        QCOMPARE(demo->Valor(QStringLiteral("select Status from Produccion where id_produccion = 6")).toInt(),
                 cerrado ? 1 : 0);
        QCOMPARE(demo->Valor(QStringLiteral("select Avance from Produccion where id_produccion = 6")), avance);
    }

    // Nothing to close, or storing fails: the function's box with the exception's message and class, no
    // window, nothing stored, false.
    void sinCerrar_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("rechazar");  // the database refuses the update
        QTest::addColumn<QString>("fragmento");
        QTest::newRow("no project 0") << 0 << false << "No existe el proyecto con id 0.";
        QTest::newRow("no project 99") << 99 << false << "No existe el proyecto con id 99.";
        QTest::newRow("the update refused") << 1 << true << "cierre rechazado";
    }
    void sinCerrar()
    {
        QFETCH(int, id);
        QFETCH(bool, rechazar);
        QFETCH(QString, fragmento);
        // The trigger makes any update of Produccion abort with the message that this row then
        // expects in the box.
        if (rechazar)
            demo->Exec(
                QStringLiteral("create trigger rechazar before update on Produccion begin "
                               "select raise(abort, 'cierre rechazado'); end"));
        const int proyectos = demo->Contar(QStringLiteral("Produccion"));
        const QVariantList antes = Proyecto1();
        modaldriver::Conductor conductor;
        // Only the refused-update row gets a handler for the window. For a missing id no window is
        // expected at all.
        if (rechazar)
            conductor.Ventana(QStringLiteral("frmCerrarProduccion"),
                              [&](QWidget* w) { conductor.Clic(qobject_cast<TfrmCerrarProduccion*>(w)->btnAceptar); });
        QCOMPARE(CerrarProduccion(0, 2, id), uint8_t(0));
        QCOMPARE(conductor.Inesperadas(), QStringList());
        // Each failure raises exactly one box, the function's own.
        QCOMPARE(FCajas.Records().size(), 1);
        const QString texto = FCajas.Last().Text;
        QVERIFY2(texto.startsWith(kErrorCosteos + QStringLiteral("\r\n\r\nMensaje de error (sistema): \"")),
                 qPrintable(texto));
        QVERIFY2(texto.contains(fragmento), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("Clase: ")), qPrintable(texto));
        QCOMPARE(demo->Contar(QStringLiteral("Produccion")), proyectos);
        // Project 1 must be unchanged even in the rows that ask for another id.
        QCOMPARE(Proyecto1(), antes);
    }
};

QTEST_MAIN(TestFCerrarProduccion)
#include "tst_fcerrarproduccion.moc"
