// The template header editor through EditarPlantillas, in-process on the demo data and driven offscreen
// with typed text: the four required values in their order, the total check, a new template's id written
// back, "Cancelar" and the close box, and storing that fails after a confirmed window.
#include "VRX03.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/MessageBox.h"
#include "production/fEditarPlantilla.h"
#include "support/DemoVRX03.h"
#include "support/ModalDriver.h"
#include "support/ModuleEnvironment.h"

#include <QtTest>
#include <functional>

using demovrx03::Demo;

namespace {

// The fixed start of the editing function's error box; the tests match it as a prefix, followed by
// two CR-LF pairs and then the details of the failure.
const QString kErrorPlantilla = QStringLiteral("Error el editar la plantilla");
// The one message for a total that fails the check; the "total left at 0" and "negative total"
// rows both expect it, so zero and negative totals are refused with the same words.
const QString kIndiqueTotal = QStringLiteral("Indique el total de producción");

// Builds the required-value message from the caption text passed in, e.g. Falta("Costo
// aproximado") gives "Debe escribir o seleccionar Costo aproximado para poder continuar".
QString Falta(const QString& AEtiqueta)
{
    return QStringLiteral("Debe escribir o seleccionar %1 para poder continuar").arg(AEtiqueta);
}

// A person's click: pressed, held about 100 ms, released.
void Clic(QWidget* w)
{
    QTest::mousePress(w, Qt::LeftButton);
    QTest::qWait(100);
    QTest::mouseRelease(w, Qt::LeftButton);
    // Lets the work queued by the click run before the caller goes on to check the window or the
    // database.
    QCoreApplication::processEvents();
}

// Replaces a box's text with typed keys (empty: only deleted).
void Teclear(QLineEdit* e, const QString& texto)
{
    // Focus first, so the keys go where a person's would; selectAll then Delete empties the box,
    // so an empty texto leaves it blank rather than untouched.
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    if (!texto.isEmpty()) QTest::keyClicks(e, texto);
}

}  // namespace

// init opens the demo again for every test function and data row, and cleanup closes it, so
// triggers and updates made by one row are not part of the next row's setup.
class TestFEditarPlantilla : public demovrx03::DemoTestCase {
    Q_OBJECT

    QDateTime FAhora = QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15, 250));
    // Holds the objectName of the widget that had the focus right after Aceptar, or an empty
    // string when nothing had it; nueva compares it with the row's foco.
    QString FEnfocado;  // after "Aceptar" left the window open

    // Calls EditarPlantillas with `aid`; `accion` works on the window (it is then closed with `salida`:
    // "aceptar" presses "Aceptar" and, when the window stays open, "Cancelar"; "cancelar"; "cierre").
    bool Editar(int64_t& aid, const std::function<void(TfrmEditarPlantilla*)>& accion, const QString& salida,
                bool* quedoAbierta = nullptr)
    {
        // The callback registered for "frmEditarPlantilla" runs on the window that
        // EditarPlantillas shows, while the call at the end of this method is still waiting on it.
        modaldriver::Conductor conductor;
        conductor.Ventana(QStringLiteral("frmEditarPlantilla"), [&](QWidget* w) {
            auto* frm = qobject_cast<TfrmEditarPlantilla*>(w);
            // On failure QVERIFY returns from the lambda, so accion never runs on a window of the
            // wrong type.
            QVERIFY(frm);
            accion(frm);
            if (salida == QLatin1String("aceptar")) {
                // click() runs the button's handler at once; ModalResult still 0 afterwards means
                // a check refused the values and the window stayed up.
                frm->btnAceptar->click();
                const bool abierta = frm->ModalResult() == 0;
                if (quedoAbierta) *quedoAbierta = abierta;
                FEnfocado = frm->focusWidget() ? frm->focusWidget()->objectName() : QString();
                // An open window must still be closed or EditarPlantillas would not return, so the
                // driver clicks Cancelar, which adds no box of its own in these tests.
                if (abierta) conductor.Clic(frm->btnCancelar);
            } else if (salida == QLatin1String("nada")) {
                // the action closed it, or left it to the driver
            } else if (salida == QLatin1String("cierre")) {
                // Deferred with a zero timer so the close comes from the event loop after this
                // callback has returned, as a click on the close box would.
                QTimer::singleShot(0, frm, [frm] { frm->close(); });
            } else {
                conductor.Clic(frm->btnCancelar);
            }
        });
        // aid goes in by pointer and may be rewritten; the byte result is turned into a bool where
        // any nonzero value counts as stored.
        const uint8_t r = EditarPlantillas(0, 2, &aid);
        // Windows the driver did not expect are only reported as warnings here; they do not fail
        // the test.
        if (!conductor.Inesperadas().isEmpty()) qWarning() << conductor.Inesperadas();
        return r != 0;
    }
    // One query per column, in the order Fecha, Descripcion, Costo, Total, Notas, UID, which the
    // tests index as 0 to 5; wrapping the row in a list lets two snapshots be compared with
    // QCOMPARE.
    QList<QVariantList> Plantilla(int64_t id) const
    {
        QList<QVariantList> filas;
        QVariantList f;
        for (const char* c : {"Fecha", "Descripcion", "Costo", "Total", "Notas", "UID"})
            f << demo->Valor(QStringLiteral("select %1 from Plantillas where id_plantilla = ?").arg(QLatin1String(c)),
                             {qint64(id)});
        filas << f;
        return filas;
    }

private slots:
    // The demo clock is fixed at FAhora, so a new template's date can be compared exactly, down to
    // its 250 ms.
    void init() { AbrirDemo({.Ahora = &FAhora}); }
    void cleanup() { CerrarDemo(); }

    // A new template: what is typed decides which message stops "Aceptar"; only the first missing value is
    // reported and takes the focus; accepted, the new id comes back and the row is stored.
    void nueva_data()
    {
        QTest::addColumn<bool>("sinFecha");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("costo");  // "-": left as the new template has it
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("error");  // empty: accepted
        QTest::addColumn<QString>("foco");   // the control that has the focus after the error
        // "-" leaves the total at $0.00; date and description are present, so the total check is
        // the first to fail and focus goes to dceTotal.
        QTest::newRow("total left at 0") << false << "Remolque"
                                         << "-"
                                         << "-" << kIndiqueTotal << "dceTotal";
        QTest::newRow("negative total") << false << "Remolque"
                                        << "-"
                                        << "-1" << kIndiqueTotal << "dceTotal";
        // Both date and description are missing, yet only the date's message is expected: the
        // checks stop at the first missing value.
        QTest::newRow("no date, no description: only the date") << true << ""
                                                                << "-"
                                                                << "-" << Falta("Fecha") << "ddeFecha";
        // The total 100 is valid, so the description is the first value missing and its box takes
        // the focus.
        QTest::newRow("no description") << false << ""
                                        << "-"
                                        << "100" << Falta("Descripcion") << "dbtDescripcion";
        QTest::newRow("no cost") << false << "Remolque"
                                 << ""
                                 << "100" << Falta("Costo aproximado") << "dceCosto";
        QTest::newRow("no total") << false << "Remolque"
                                  << "5"
                                  << "" << Falta("Total") << "dceTotal";
        // The total 0.0001 shows as $0.00 but is more than 0, so the row is accepted; totalMinimo
        // checks the same rule on an existing template.
        QTest::newRow("cost 0, total 0.0001") << false << "Remolque"
                                              << "-"
                                              << "0.0001"
                                              << ""
                                              << "";
        // The cost is typed with a thousands separator; the check at the end of nueva expects
        // 1250.5 stored for it.
        QTest::newRow("cost and total") << false << "Remolque"
                                        << "1,250.5"
                                        << "92233720368.5477"
                                        << ""
                                        << "";
    }
    void nueva()
    {
        QFETCH(bool, sinFecha);
        QFETCH(QString, descripcion);
        QFETCH(QString, costo);
        QFETCH(QString, total);
        QFETCH(QString, error);
        QFETCH(QString, foco);
        // Row count and highest id before the edit prove afterwards that exactly one row was added
        // and that its id lies past every earlier one.
        const int antes = demo->Contar(QStringLiteral("Plantillas"));
        const qint64 ultima = demo->Valor(QStringLiteral("select max(id_plantilla) from Plantillas")).toLongLong();
        int64_t aid = 0;
        bool abierta = false;
        // Read inside the window, because the form no longer exists once Editar returns.
        QString costoMostrado, totalMostrado, caption;
        const bool r = Editar(
            aid,
            [&](TfrmEditarPlantilla* frm) {
                caption = frm->Caption();
                costoMostrado = frm->dceCosto->text();
                totalMostrado = frm->dceTotal->text();
                // Cleared only for the sinFecha row; otherwise the date stays as the new template
                // opened it, which is FAhora.
                if (sinFecha) Teclear(frm->ddeFecha, QString());
                Teclear(frm->dbtDescripcion, descripcion);
                if (costo != QLatin1String("-")) Teclear(frm->dceCosto, costo);
                if (total != QLatin1String("-")) Teclear(frm->dceTotal, total);
                // The notes are typed in every row so an accepted row can be checked for them;
                // this also takes the focus out of the money boxes before Aceptar.
                frm->dbmObservaciones->setFocus();
                QTest::keyClicks(frm->dbmObservaciones, QStringLiteral("Notas de prueba"));
                // Only the "cost and total" row saves a picture of the filled window into the
                // artefact folder.
                if (descripcion == QLatin1String("Remolque") && total == QLatin1String("92233720368.5477"))
                    QVERIFY(frm->grab().save(testsupport::ArtefactFolder() + QStringLiteral("/fEditarPlantilla.png")));
            },
            QStringLiteral("aceptar"), &abierta);
        QCOMPARE(caption, QStringLiteral("Editar plantilla"));
        // A new template opens with cost and total both at 0, shown in currency format.
        QCOMPARE(costoMostrado, QStringLiteral("$0.00"));
        QCOMPARE(totalMostrado, QStringLiteral("$0.00"));
        if (!error.isEmpty()) {
            QVERIFY(!r);
            QVERIFY(abierta);
            // Exactly one box: only the first failing check is reported.
            QCOMPARE(FCajas.Records().size(), 1);
            QCOMPARE(FCajas.Last().Text, error);
            QCOMPARE(FCajas.Last().Icon, ui::BoxIcon::Error);
            QCOMPARE(FEnfocado, foco);
            // A refused window leaves aid at 0 and adds no row.
            QCOMPARE(aid, int64_t(0));
            QCOMPARE(demo->Contar(QStringLiteral("Plantillas")), antes);
            return;
        }
        QVERIFY(r);
        QCOMPARE(FCajas.Records().size(), 0);
        // The id written back is the stored row's, beyond the highest id that existed before.
        QVERIFY(aid > ultima);
        QCOMPARE(demo->Contar(QStringLiteral("Plantillas")), antes + 1);
        const QVariantList f = Plantilla(aid).first();
        QCOMPARE(f[0].toDateTime(), FAhora);
        QCOMPARE(f[1].toString(), descripcion);
        // The only typed cost that reaches this point is "1,250.5", because the "no cost" row is
        // refused; an untouched cost is stored as 0.
        QCOMPARE(rtl::Currency::FromVariant(f[2]),
                 costo == QLatin1String("-") ? rtl::Currency(0) : rtl::Currency::FromString(QStringLiteral("1250.5")));
        QCOMPARE(rtl::Currency::FromVariant(f[3]), rtl::Currency::FromString(total));
        QCOMPARE(f[4].toString(), QStringLiteral("Notas de prueba"));
        // The UID column is filled on insert with a string of 38 characters.
        QCOMPARE(f[5].toString().size(), 38);
    }

    // An existing template: confirmed, its changes are stored and the same id comes back; "Cancelar" and
    // the close box store nothing and leave the id alone. An id no template has opens nothing.
    void existente_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("salida");
        QTest::addColumn<bool>("resultado");
        QTest::newRow("template 1, Aceptar") << qint64(1) << "aceptar" << true;
        QTest::newRow("template 1, Cancelar") << qint64(1) << "cancelar" << false;
        QTest::newRow("template 1, close box") << qint64(1) << "cierre" << false;
        // The empty salida would make the callback click Cancelar, but no window opens for id 99,
        // so only the error box is checked.
        QTest::newRow("template 99") << qint64(99) << "" << false;
    }
    void existente()
    {
        QFETCH(qint64, id);
        QFETCH(QString, salida);
        QFETCH(bool, resultado);
        // Snapshot of template 1 before the edit; every row except Aceptar must leave it equal.
        const auto antes = Plantilla(1);
        const int plantillas = demo->Contar(QStringLiteral("Plantillas"));
        int64_t aid = id;
        QString mostrada;
        const bool r = Editar(
            aid,
            [&](TfrmEditarPlantilla* frm) {
                mostrada = frm->dbtDescripcion->text();
                // The same two edits in every row; only "Aceptar" is expected to store them.
                Teclear(frm->dbtDescripcion, QStringLiteral("Caja seca de 53 pies reforzada"));
                Teclear(frm->dceTotal, QStringLiteral("180000"));
            },
            salida);
        QCOMPARE(r, resultado);
        // aid comes back as it went in for every row, whether the edit was stored or not.
        QCOMPARE(aid, int64_t(id));
        QCOMPARE(demo->Contar(QStringLiteral("Plantillas")), plantillas);
        if (id == 99) {
            QCOMPARE(FCajas.Records().size(), 1);
            // The box text is the fixed prefix, a blank line, and then the text of the failure,
            // which names the missing id.
            QVERIFY(FCajas.Last().Text.startsWith(kErrorPlantilla + QStringLiteral("\r\n\r\n")));
            QVERIFY(FCajas.Last().Text.contains(QStringLiteral("No existe la plantilla con id 99.")));
            QCOMPARE(Plantilla(1), antes);
            return;
        }
        // The window showed the stored description before anything was typed.
        QCOMPARE(mostrada, QStringLiteral("Caja seca de 53 pies estándar"));
        QCOMPARE(FCajas.Records().size(), 0);
        if (!resultado) {
            QCOMPARE(Plantilla(1), antes);
            return;
        }
        const QVariantList f = Plantilla(1).first();
        QCOMPARE(f[1].toString(), QStringLiteral("Caja seca de 53 pies reforzada"));
        QCOMPARE(rtl::Currency::FromVariant(f[3]), rtl::Currency(180000));
        // The update leaves the UID as it was.
        QCOMPARE(f[5], antes.first()[5]);
    }

    // Storing fails after the window was confirmed: the function's box with the exception's message and
    // class, nothing stored, the id as it came, false.
    void errorAlGuardar_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("disparador");
        QTest::newRow("new template") << qint64(0) << "insert";
        QTest::newRow("template 1") << qint64(1) << "update";
    }
    void errorAlGuardar()
    {
        QFETCH(qint64, id);
        QFETCH(QString, disparador);
        // The trigger makes every insert (new template) or update (template 1) on Plantillas abort
        // with "plantilla rechazada", so the failure comes from storing and not from the window's
        // checks.
        demo->Exec(QStringLiteral("create trigger rechazar before %1 on Plantillas begin "
                                  "select raise(abort, 'plantilla rechazada'); end")
                       .arg(disparador));
        const auto antes = Plantilla(1);
        const int plantillas = demo->Contar(QStringLiteral("Plantillas"));
        int64_t aid = id;
        const bool r = Editar(
            aid,
            [&](TfrmEditarPlantilla* frm) {
                // Description and total both pass the checks, so "Aceptar" closes the window and
                // the storing step is reached.
                Teclear(frm->dbtDescripcion, QStringLiteral("Plantilla nueva"));
                Teclear(frm->dceTotal, QStringLiteral("1000"));
            },
            QStringLiteral("aceptar"));
        QVERIFY(!r);
        QCOMPARE(aid, int64_t(id));
        QCOMPARE(FCajas.Records().size(), 1);
        const QString texto = FCajas.Last().Text;
        // Expected layout: prefix, blank line, "Mensaje de error (sistema):" and the quoted
        // message, with the exception's class also named; the box text is printed on failure.
        QVERIFY2(texto.startsWith(kErrorPlantilla + QStringLiteral("\r\n\r\nMensaje de error (sistema): \"")),
                 qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("plantilla rechazada")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("Clase: ")), qPrintable(texto));
        QCOMPARE(FCajas.Last().Icon, ui::BoxIcon::Error);
        QCOMPARE(demo->Contar(QStringLiteral("Plantillas")), plantillas);
        // Neither the insert nor the update changed anything: row count and template 1 are as
        // before.
        QCOMPARE(Plantilla(1), antes);
    }

    // A new template run with the keys: Tab through every box (the date untouched), the description and the
    // total typed, "Aceptar" clicked at a person's pace. The date stays the new template's now, to the
    // millisecond; the cost stays 0.
    void nuevaConTab()
    {
        int64_t aid = 0;
        const bool r = Editar(
            aid,
            [&](TfrmEditarPlantilla* frm) {
                // Waits until the window is active, so the key events below move the real focus.
                QVERIFY(QTest::qWaitForWindowActive(frm));
                // A new template's window opens with the focus in the date box.
                QCOMPARE(QApplication::focusWidget(), frm->ddeFecha);
                QTest::keyClick(frm->ddeFecha, Qt::Key_Tab);
                // Typed into whatever has the focus after Tab, which the check at the end proves
                // is the description box.
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Remolque"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), frm->dceCosto);
                QTest::keyClick(frm->dceCosto, Qt::Key_Tab);
                // Typed where Tab from the cost lands; the next Tab reaching the notes and the
                // total stored as 150 show this was the total box.
                QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("150"));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), frm->dbmObservaciones);
                // Four Backtabs walk back up to the date box, checking the reverse order and
                // leaving the focus where it was when the window opened.
                QTest::keyClick(frm->dbmObservaciones, Qt::Key_Backtab);
                QTest::keyClick(frm->dceTotal, Qt::Key_Backtab);
                QTest::keyClick(frm->dceCosto, Qt::Key_Backtab);
                QTest::keyClick(frm->dbtDescripcion, Qt::Key_Backtab);
                QCOMPARE(QApplication::focusWidget(), frm->ddeFecha);  // the click comes from the date box
                // A press, hold and release instead of click(), so focus leaves the date box the
                // way a mouse takes it; the stored date must still equal FAhora.
                Clic(frm->btnAceptar);
            },
            QStringLiteral("nada"));
        QVERIFY(r);
        QCOMPARE(FCajas.Records().size(), 0);
        const QVariantList f = Plantilla(aid).first();
        QCOMPARE(f[0].toDateTime(), FAhora);
        QCOMPARE(f[1].toString(), QStringLiteral("Remolque"));
        // The cost box was passed through with Tab and never typed into, so 0 is stored.
        QCOMPARE(rtl::Currency::FromVariant(f[2]), rtl::Currency(0));
        QCOMPARE(rtl::Currency::FromVariant(f[3]), rtl::Currency(150));
    }

    // An amount the box refuses stores nothing: the box names the whole text, keeps it to mend and keeps
    // the window open at every "Aceptar"; then "Cancelar" leaves the template as it was.
    void totalRechazado_data()
    {
        QTest::addColumn<QString>("typed");
        // Both texts are refused by the total box, as the test expects for each of them.
        QTest::newRow("seventeen digits") << QStringLiteral("12345678901234567");
        QTest::newRow("twenty nines") << QString(20, u'9');
    }
    void totalRechazado()
    {
        QFETCH(QString, typed);
        const auto antes = Plantilla(1);
        int64_t aid = 1;
        QString mostrado;
        rtl::Currency enCampo;
        const bool r = Editar(
            aid,
            [&](TfrmEditarPlantilla* frm) {
                QVERIFY(QTest::qWaitForWindowActive(frm));
                Teclear(frm->dceTotal, typed);
                // Two clicks give two boxes: each "Aceptar" checks the unchanged text again.
                for (int i = 0; i < 2; ++i) Clic(frm->btnAceptar);
                mostrado = frm->dceTotal->text();
                // The value in the data module's query while the window is still open: the refused
                // text never reached the field.
                enCampo = dmVRX03->fdqPlantillas.FieldByName(QStringLiteral("Total")).AsCurrency();
            },
            QStringLiteral("cancelar"));
        QVERIFY(!r);
        QCOMPARE(FCajas.Records().size(), 2);
        for (const auto& caja : FCajas.Records())
            QCOMPARE(caja.Text, QStringLiteral("'%1' no es un importe válido").arg(typed));
        QCOMPARE(mostrado, typed);
        // The field still holds the stored total, and after Cancelar the database row is
        // unchanged.
        QCOMPARE(enCampo, rtl::Currency::FromVariant(antes.first()[3]));
        QCOMPARE(Plantilla(1), antes);
    }

    // The total check reads the amount, not the cents the box shows: 0.0001 stored, or 0.004 typed and
    // left, is more than 0 and is accepted.
    void totalMinimo_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("typed");  // empty: nothing typed
        QTest::newRow("0.0001 stored") << QStringLiteral("0.0001") << QString();
        QTest::newRow("0.004 typed") << QStringLiteral("500") << QStringLiteral("0.004");
    }
    void totalMinimo()
    {
        QFETCH(QString, guardado);
        QFETCH(QString, typed);
        // The stored total is set before the window opens; in the second row the stored 500 is
        // then replaced by the typed 0.004.
        demo->Exec(QStringLiteral("update Plantillas set Total = %1 where id_plantilla = 1").arg(guardado));
        int64_t aid = 1;
        QString mostrado;
        const bool r = Editar(
            aid,
            [&](TfrmEditarPlantilla* frm) {
                QVERIFY(QTest::qWaitForWindowActive(frm));
                if (!typed.isEmpty()) {
                    Teclear(frm->dceTotal, typed);
                    // Tab leaves the box; QTRY_VERIFY polls until the box has no check pending, so
                    // the amount has been taken before the text is read and "Aceptar" is pressed.
                    QTest::keyClick(frm->dceTotal, Qt::Key_Tab);
                    QTRY_VERIFY(!frm->dceTotal->CheckPending());
                }
                mostrado = frm->dceTotal->text();
            },
            QStringLiteral("aceptar"));
        // Both rows show $0.00 because the box shows cents, yet neither is refused.
        QCOMPARE(mostrado, QStringLiteral("$0.00"));
        QCOMPARE(FCajas.Records().size(), 0);
        QVERIFY(r);
        // The typed amount when there is one, else the stored one: the second row expects 0.004,
        // not 500.
        const rtl::Currency esperado = rtl::Currency::FromString(typed.isEmpty() ? guardado : typed);
        QCOMPARE(rtl::Currency::FromVariant(Plantilla(1).first()[3]), esperado);
    }

    // Tab into a money box selects its amount: typing replaces it.
    void tabSeleccionaElImporte()
    {
        // A cost of 100 first, so a replacement can be told apart from typing added to the old
        // amount: only 10 may be stored.
        demo->Exec(QStringLiteral("update Plantillas set Costo = 100 where id_plantilla = 1"));
        int64_t aid = 1;
        const bool r = Editar(
            aid,
            [&](TfrmEditarPlantilla* frm) {
                QVERIFY(QTest::qWaitForWindowActive(frm));
                // TabFocusReason makes the focus arrive as it would from the keyboard before the
                // real Tab below.
                frm->dbtDescripcion->setFocus(Qt::TabFocusReason);
                QTest::keyClick(frm->dbtDescripcion, Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), frm->dceCosto);
                QTest::keyClicks(frm->dceCosto, QStringLiteral("10"));
                QTest::keyClick(frm->dceCosto, Qt::Key_Tab);
            },
            QStringLiteral("aceptar"));
        QVERIFY(r);
        QCOMPARE(rtl::Currency::FromVariant(Plantilla(1).first()[2]), rtl::Currency(10));
    }

    // Tab goes down the form in the order the boxes are shown.
    void ordenTab()
    {
        int64_t aid = 1;
        QStringList visto;
        Editar(
            aid,
            [&](TfrmEditarPlantilla* frm) {
                QWidget* w = frm->ddeFecha;
                // Records five names, following the focus chain from the date box and skipping
                // widgets that take no focus, are not visible in the window or have no objectName.
                for (int i = 0; i < 5; ++i) {
                    visto << w->objectName();
                    w = w->nextInFocusChain();
                    while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(frm) || w->objectName().isEmpty())
                        w = w->nextInFocusChain();
                }
            },
            QStringLiteral("cancelar"));
        QCOMPARE(visto, (QStringList{"ddeFecha", "dbtDescripcion", "dceCosto", "dceTotal", "dbmObservaciones"}));
    }
};

QTEST_MAIN(TestFEditarPlantilla)
#include "tst_feditarplantilla.moc"
