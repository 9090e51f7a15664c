// The progress event editor on the demo data module, in-process, as the progress window opens it: the line
// choice (limits, what is left, the warning at 100 %, the caption's time), the spin box and track bar, the
// required values and the percentage, the save step (title, line and project progress, the event's own
// line) and the document attached through the shared file dialog.
#include "platform/os/Sound.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "production/fEditarAvance.h"
#include "production/fProyectosDocumentos.h"
#include "support/DemoVRX03.h"
#include "support/Drivers.h"
#include "support/ModalDriver.h"
#include "support/ModuleEnvironment.h"
#include "support/TestFolder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWindow>
#include <QtTest>

using demovrx03::Demo;

namespace {

// Start given to every new event by NuevoEvento; the end is set one hour later, so a new event
// runs 9:00 to 10:00 unless a test overwrites the fields.
const QDateTime kInicio(QDate(2026, 11, 3), QTime(9, 0));

}  // namespace

// Each slot runs on a freshly opened demo module: init opens it with FAhora as its current time,
// and cleanup closes it. The caption check "09:05 07" in eleccionDeLinea is this time (09:05:07),
// not the event's start.
class TestFEditarAvance : public demovrx03::DemoTestCase {
    Q_OBJECT

    QDateTime FAhora = QDateTime(QDate(2026, 11, 4), QTime(9, 5, 7));

    TdmVRX03& dm() { return *demo->dm; }
    // The progress events dataset, the one the editor appends to or edits. Its State() is how the
    // tests tell whether the save posted the event.
    db::Query& Eventos() { return dm().fdqProduccionAvance; }

    // A new event as the progress window appends it: on line `linea` (0: none), 9:00 to 10:00.
    std::unique_ptr<TfrmEditarAvance> NuevoEvento(int linea)
    {
        // The events of project 1 are opened before the form is built and before Append runs. All
        // the database checks below filter on id_produccion = 1.
        dm().AbrirAvance(1);
        auto frm = std::make_unique<TfrmEditarAvance>();
        // The form is created first and the event row is appended after, in that order, as the
        // progress window does.
        Eventos().Append();
        if (linea) {
            // The lines dataset is moved onto the same line the event gets, so the editor's
            // current line and the event's id_produccionCosteo agree. With linea 0 both are left
            // alone and the line must be chosen in the editor.
            dm().fdqProduccionCosteos.Locate(QStringLiteral("id_produccionCosteo"), linea);
            Eventos().FieldByName(QStringLiteral("id_produccionCosteo")).SetAsInteger(linea);
            Eventos().FieldByName(QStringLiteral("UID")).SetAsString(dm().UID());
        }
        // SetNuevo is called before the dates are written and before show, so the form opens in
        // its new-event mode.
        frm->SetNuevo(true);
        Eventos().FieldByName(QStringLiteral("Fecha_Inicio")).SetAsQDateTime(kInicio);
        Eventos().FieldByName(QStringLiteral("Fecha_Fin")).SetAsQDateTime(kInicio.addSecs(3600));
        frm->show();
        // the 100 % warning waits for the editor on screen: let it come before the test looks at the boxes
        if (QTest::qWaitForWindowExposed(frm.get())) QTest::qWait(30);
        return frm;
    }
    // Types a value the way a person would: focus the box, Ctrl+A to select what is there, then
    // the digits. Without the select-all the digits would be added to the old text instead of
    // replacing it.
    static void Teclear(ui::SpinEdit* spe, int valor)
    {
        spe->setFocus();
        QTest::keyClick(spe, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spe, QString::number(valor));
    }
    // Reads one value from the demo database as an integer, with toInt semantics, so a null or
    // non-numeric result reads as 0.
    int Entero(const QString& sql) const { return demo->Valor(sql).toInt(); }

private slots:
    void init() { AbrirDemo({.Ahora = &FAhora, .Global = true}); }
    void cleanup() { CerrarDemo(); }

    // The chosen line (or the one preset) sets what is left and the limits of both controls; at 100 % or
    // more a warning, and the limits 1 to 100. The caption shows the time of the choice.
    void eleccionDeLinea_data()
    {
        QTest::addColumn<int>("avanceLinea");  // stored on line 2 before opening
        QTest::addColumn<bool>("preset");
        QTest::addColumn<int>("restante");
        QTest::addColumn<int>("maximo");
        // What is left is 100 minus the line's progress, floored at 0: 40 gives 60, and 130 gives
        // 0 rather than -30. The maximum of both controls equals what is left, except when nothing
        // is left, where the controls fall back to 1 to 100.
        QTest::newRow("40 %, chosen") << 40 << false << 60 << 60;
        QTest::newRow("40 %, preset") << 40 << true << 60 << 60;
        QTest::newRow("99 %, chosen") << 99 << false << 1 << 1;
        QTest::newRow("100 %, chosen") << 100 << false << 0 << 100;
        QTest::newRow("130 %, preset") << 130 << true << 0 << 100;
    }
    void eleccionDeLinea()
    {
        QFETCH(int, avanceLinea);
        QFETCH(bool, preset);
        QFETCH(int, restante);
        QFETCH(int, maximo);
        demo->Exec(
            QStringLiteral("update Produccion_Costeos set Avance = %1 where id_produccionCosteo = 2").arg(avanceLinea));
        // whether the editor was on screen when the box came
        struct Testigo : ui::MessageBoxService {
            ui::MessageBoxService* siguiente;
            bool* visto;
            int Show(const QString& text, const QString& caption, unsigned flags) override
            {
                QWidget* editor = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : nullptr;
                // A top-level widget named frmEditarAvance, if there is one, replaces the active
                // modal widget as the window checked.
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (w->objectName() == QStringLiteral("frmEditarAvance")) editor = w;
                *visto = editor && editor->isVisible() && editor->windowHandle() && editor->windowHandle()->isExposed();
                return siguiente->Show(text, caption, flags);
            }
        } testigo;
        bool alVerse = false;
        testigo.siguiente = &FCajas;
        testigo.visto = &alVerse;
        // The witness is in place for as long as conTestigo lives, which covers the editor's
        // opening and its delayed warning.
        ui::ScopedMessageBoxService conTestigo(&testigo);
        auto frm = NuevoEvento(preset ? 2 : 0);
        if (!preset)
            QVERIFY(modaldriver::Conductor::Elegir(frm.get(), QStringLiteral("dlcCosteo"),
                                                   QStringLiteral("Corte y habilitado")));
        QCOMPARE(frm->lblAvanceRestante->text(), QStringLiteral("Avance restante: %1%").arg(restante));
        QCOMPARE(frm->speAvance->Value(), 0);
        QCOMPARE(frm->speAvance->MinValue(), 1);
        QCOMPARE(frm->speAvance->MaxValue(), maximo);
        QCOMPARE(frm->tbrAvance->Min(), 1);
        QCOMPARE(frm->tbrAvance->Max(), maximo);
        QCOMPARE(frm->Caption(), QStringLiteral("09:05 07"));
        QCOMPARE(dm().fdqProduccionCosteos.FieldByName(QStringLiteral("id_produccionCosteo")).AsInteger(), 2);
        if (avanceLinea >= 100) {
            // once the editor is on screen, over it
            QTRY_COMPARE(FCajas.Records().size(), 1);
            QVERIFY(frm->windowHandle() && frm->windowHandle()->isExposed());
            // Set by the witness while the box was being shown, so the warning appeared over the
            // visible editor and not before it.
            QCOMPARE(alVerse, true);
            QCOMPARE(FCajas.Last().Caption, QStringLiteral("Avance"));
            QCOMPARE(FCajas.Last().Text,
                     QStringLiteral(
                         "La partida ya esta al 100%, puede agregar el evento pero no afecta el avance de produccion"));
            QCOMPARE(FCajas.Last().Icon, ui::BoxIcon::Warning);
        } else {
            QCOMPARE(FCajas.Records().size(), 0);
        }
        // the arrows keep to the limits
        frm->speAvance->setFocus();
        // Pressing Up two more times than the maximum pushes past the top. The value must stop at
        // the maximum and the track bar must follow: in the 99 % row both stop at 1.
        for (int i = 0; i < maximo + 2; ++i) QTest::keyClick(frm->speAvance, Qt::Key_Up);
        QCOMPARE(frm->speAvance->Value(), maximo);
        QCOMPARE(frm->tbrAvance->Position(), maximo);
    }

    // A description longer than the strip ends in an ellipsis and shows whole in the tool tip.
    void descripcionLarga()
    {
        // The description is long enough to overflow the label's width, and it contains no single
        // quote, so it fits inside the quoted SQL literal below.
        const QString larga = QStringLiteral(
            "Fabricación e instalación de cámaras de conservación para la planta de "
            "Refrigerados del Centro, segunda etapa, con puertas corredizas");
        demo->Exec(QStringLiteral("update Produccion set Descripcion = '%1' where id_produccion = 1").arg(larga));
        auto frm = NuevoEvento(2);
        QVERIFY(QTest::qWaitForWindowExposed(frm.get()));
        const QImage foto = frm->grab().toImage();
        // The screenshot is only saved to the artefact folder for a person to look at; nothing
        // compares it.
        foto.save(QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("feditaravance_descripcion.png")));
        auto* etiqueta = qobject_cast<ui::DBText*>(frm->lblDescripcion);
        QVERIFY(etiqueta);
        QCOMPARE(etiqueta->text(), larga);
        // The shown text must end in the ellipsis character U+2026. On failure the message prints
        // the shown text.
        QVERIFY2(etiqueta->ShownText().endsWith(u'\u2026'), qPrintable(etiqueta->ShownText()));
        QCOMPARE(etiqueta->toolTip(), larga);
        // Even with the text cut, the label's right edge stays inside the form.
        QVERIFY(etiqueta->geometry().right() < frm->width());
    }

    // The save step: title from the concept's description (cut to fit, an inactive concept's own name),
    // the person's name, the event posted, the line recomputed only below 100 %, the project always.
    void guardar_data()
    {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<int>("linea");
        QTest::addColumn<int>("porcentaje");
        QTest::addColumn<QString>("descripcion");  // given to concept 4 first; empty: as it is
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("avanceLinea");
        QTest::addColumn<int>("avanceProyecto");
        // One set of rows for each database driver returned by RunDrivers. The lambda names each
        // row for its driver and puts the driver flag in the first column.
        for (bool odbc : testsupport::RunDrivers()) {
            auto row = [odbc](const char* name) -> QTestData& {
                return testsupport::NewDriverRow(odbc, QString::fromUtf8(name)) << odbc;
            };
            row("line at 100 %: kept") << 1 << 10 << QString() << QStringLiteral("Diseño e ingeniería: 10%") << 100
                                       << 25;
            row("line at 50 %") << 2 << 25 << QString() << QStringLiteral("Corte y habilitado: 25%") << 75 << 28;
            // The title is the concept's description cut to 44 characters plus ": 100%" (6
            // characters), which makes 50 characters. A 50-character description therefore loses
            // its last 6 P's.
            row("description of 50 characters")
                << 5 << 100 << QString(50, u'P') << QString(44, u'P') + QStringLiteral(": 100%") << 100 << 39;
        }
    }
    void guardar()
    {
        FETCH_ODBC(odbc);
        UsarDriver(odbc);
        QFETCH(int, linea);
        QFETCH(int, porcentaje);
        QFETCH(QString, descripcion);
        QFETCH(QString, titulo);
        QFETCH(int, avanceLinea);
        QFETCH(int, avanceProyecto);
        if (!descripcion.isEmpty())
            demo->Exec(QStringLiteral("update Costeo set Descripcion = '%1' where id_costeo = 4").arg(descripcion));
        // A wrong project progress is written first, so the final check proves the save recomputes
        // the project's progress rather than keeping the stored value.
        demo->Exec(QStringLiteral("update Produccion set Avance = 70 where id_produccion = 1"));  // stale
        auto frm = NuevoEvento(linea);
        FCajas.Clear();
        Teclear(frm->speAvance, porcentaje);
        // Typing into the spin box moves the track bar to the same value.
        QCOMPARE(frm->tbrAvance->Position(), porcentaje);
        QVERIFY(modaldriver::Conductor::Elegir(frm.get(), QStringLiteral("dlcPersonal"),
                                               QStringLiteral("Roberto Hernández Luna")));
        frm->btnAceptar->click();
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(frm->ModalResult(), int(ui::mrOk));
        // After accepting, the dataset is back in Browse, which means the inserted event was
        // posted.
        QCOMPARE(Eventos().State(), db::DataSetState::Browse);
        // Events of project 1 with an id above 8 are the ones this test adds. The count of 1
        // proves the save stored exactly one event.
        const QString donde = QStringLiteral("id_produccion = 1 and id_produccionAvance > 8");
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Avance"), donde), 1);
        // LOCATION holds the name chosen in dlcPersonal.
        QCOMPARE(demo->Valor(QStringLiteral("select Titulo from Produccion_Avance where ") + donde).toString(), titulo);
        QCOMPARE(demo->Valor(QStringLiteral("select LOCATION from Produccion_Avance where ") + donde).toString(),
                 QStringLiteral("Roberto Hernández Luna"));
        QCOMPARE(Entero(QStringLiteral("select Avance from Produccion_Avance where ") + donde), porcentaje);
        // The event stores the concept of its line, read through Produccion_Costeos.
        QCOMPARE(
            Entero(QStringLiteral("select id_costeo from Produccion_Avance where ") + donde),
            Entero(
                QStringLiteral("select id_costeo from Produccion_Costeos where id_produccionCosteo = %1").arg(linea)));
        QCOMPARE(
            Entero(QStringLiteral("select Avance from Produccion_Costeos where id_produccionCosteo = %1").arg(linea)),
            avanceLinea);
        QCOMPARE(Entero(QStringLiteral("select Avance from Produccion where id_produccion = 1")), avanceProyecto);
        // The list of lines is still open after the save.
        QVERIFY(dm().fdqListaProduccionCosteos.Active());
    }

    // The first missing value is reported in the order start, end, line; then a percentage of 0. The
    // window stays open and nothing is stored.
    void validacion_data()
    {
        QTest::addColumn<QString>("falta");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("foco");
        QTest::newRow("start") << "inicio"
                               << "Debe escribir o seleccionar Fecha de inicio para poder continuar"
                               << "ddeFechaInicio";
        QTest::newRow("end") << "fin"
                             << "Debe escribir o seleccionar Fecha de fin para poder continuar"
                             << "ddeFechaFin";
        // With no line and no percentage typed, the single message names the line. This shows the
        // line is checked before the percentage.
        QTest::newRow("line") << "linea"
                              << "Debe escribir o seleccionar Partida de Avance para poder continuar"
                              << "dlcCosteo";
        // a line on a concept no longer active shows no name: it counts as not chosen
        QTest::newRow("line of an inactive concept")
            << "inactivo"
            << "Debe escribir o seleccionar Partida de Avance para poder continuar"
            << "dlcCosteo";
        QTest::newRow("percentage") << "porcentaje"
                                    << "Indique el porcentaje de avance de la partida de avance"
                                    << "speAvance";
    }
    void validacion()
    {
        QFETCH(QString, falta);
        QFETCH(QString, mensaje);
        QFETCH(QString, foco);
        const int antes = demo->Contar(QStringLiteral("Produccion_Avance"));
        auto frm = NuevoEvento(falta == QStringLiteral("linea") ? 0 : falta == QStringLiteral("inactivo") ? 7 : 3);
        if (falta == QStringLiteral("inicio")) frm->ddeFechaInicio->SetDateTime(QDateTime());
        if (falta == QStringLiteral("fin")) frm->ddeFechaFin->SetDateTime(QDateTime());
        // A valid 5 % is typed in the other rows, so the percentage is not what fails there. In
        // the line row it stays unset on purpose.
        if (falta != QStringLiteral("porcentaje") && falta != QStringLiteral("linea")) Teclear(frm->speAvance, 5);
        // Clears boxes from opening, so exactly the one validation message is counted.
        FCajas.Clear();
        frm->btnAceptar->click();
        QCOMPARE(FCajas.Records().size(), 1);
        QCOMPARE(FCajas.Last().Text, mensaje);
        // The result mrNone means the window stays open. The focus goes to the control that is
        // missing a value, and the row stays in Insert with no new rows stored.
        QCOMPARE(frm->ModalResult(), int(ui::mrNone));
        QCOMPARE(frm->focusWidget()->objectName(), foco);
        QCOMPARE(Eventos().State(), db::DataSetState::Insert);
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Avance")), antes);
    }

    // Moving the track bar before a line is chosen asks for the line first.
    void barraSinLinea()
    {
        auto frm = NuevoEvento(0);
        frm->tbrAvance->setFocus();
        // One step on the track bar while no line is chosen.
        QTest::keyClick(frm->tbrAvance, Qt::Key_Right);
        QCOMPARE(FCajas.Records().size(), 1);
        QCOMPARE(FCajas.Last().Text, QStringLiteral("Indique primero la partida de avance"));
        QCOMPARE(FCajas.Last().Icon, ui::BoxIcon::Error);
        QCOMPARE(frm->focusWidget(), frm->dlcCosteo);
        // After the refusal, the spin box holds 1.
        QCOMPARE(frm->speAvance->Value(), 1);
    }

    // An existing event: its percentage in both controls, the line box disabled and the layout's limits;
    // saving recomputes the event's own line even when another line was current.
    void eventoExistente()
    {
        dm().AbrirAvance(1);
        QVERIFY(Eventos().Locate(QStringLiteral("id_produccionAvance"), 3));
        dm().fdqProduccionCosteos.Locate(QStringLiteral("id_produccionCosteo"), 1);
        TfrmEditarAvance frm;
        Eventos().Edit();
        // The event's percentage is handed to the form before show, as is disabling the line box.
        frm.SetAvance(50);
        frm.dlcCosteo->setEnabled(false);
        frm.show();
        QCOMPARE(frm.speAvance->Value(), 50);
        QCOMPARE(frm.tbrAvance->Position(), 50);
        // An existing event keeps the layout's limits of 0 to 100 instead of limits derived from
        // what is left.
        QCOMPARE(frm.tbrAvance->Min(), 0);
        QCOMPARE(frm.tbrAvance->Max(), 100);
        QCOMPARE(frm.lblAvanceRestante->text(), QStringLiteral("Avance restante: 0%"));
        QCOMPARE(frm.Caption(), QStringLiteral("Editar avance"));
        QCOMPARE(frm.dlcCosteo->text(), QStringLiteral("Corte y habilitado"));
        frm.tbrAvance->setFocus();
        // Four PageDown presses from 50 give 30, so each press is a step of 5. The spin box
        // follows the bar.
        for (int i = 0; i < 4; ++i) QTest::keyClick(frm.tbrAvance, Qt::Key_PageDown);
        QCOMPARE(frm.speAvance->Value(), 30);
        frm.btnAceptar->click();
        QCOMPARE(frm.ModalResult(), int(ui::mrOk));
        QCOMPARE(demo->Valor(QStringLiteral("select Titulo from Produccion_Avance where id_produccionAvance = 3"))
                     .toString(),
                 QStringLiteral("Corte y habilitado: 30%"));
        // The event keeps concept 2, the concept of its own line.
        QCOMPARE(Entero(QStringLiteral("select id_costeo from Produccion_Avance where id_produccionAvance = 3")), 2);
        QCOMPARE(Entero(QStringLiteral("select Avance from Produccion_Costeos where id_produccionCosteo = 2")), 30);
        QCOMPARE(Entero(QStringLiteral("select Avance from Produccion_Costeos where id_produccionCosteo = 1")), 100);
    }

    // Tab through the editor with the real key, typing only the percentage, then "Aceptar" by a person's
    // click: Tab runs down the layout (the dates, the line, then the percentage, never back up to the
    // dates), and the period is stored as it was, to the millisecond.
    void tabSinEscribirGuardaElPeriodo_data()
    {
        QTest::addColumn<bool>("nuevo");
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<QDateTime>("fin");
        // Seconds and milliseconds that are not zero, so any rounding or truncation of the period
        // during save shows up in the stored text.
        QTest::newRow("new event") << true << QDateTime(QDate(2026, 11, 3), QTime(12, 30, 15, 250))
                                   << QDateTime(QDate(2026, 11, 3), QTime(13, 30, 15, 250));
        QTest::newRow("event 3") << false << QDateTime(QDate(2026, 11, 3), QTime(9, 0, 30, 500))
                                 << QDateTime(QDate(2026, 11, 3), QTime(10, 45, 59, 999));
    }
    void tabSinEscribirGuardaElPeriodo()
    {
        QFETCH(bool, nuevo);
        QFETCH(QDateTime, inicio);
        QFETCH(QDateTime, fin);
        const QString formato = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");  // as the database keeps it
        std::unique_ptr<TfrmEditarAvance> frm;
        if (nuevo) {
            frm = NuevoEvento(2);
            // Written after NuevoEvento, so these values replace the 9:00 to 10:00 default.
            Eventos().FieldByName(QStringLiteral("Fecha_Inicio")).SetAsQDateTime(inicio);
            Eventos().FieldByName(QStringLiteral("Fecha_Fin")).SetAsQDateTime(fin);
        } else {
            // For the existing event the dates are stored in the database first, and the dataset
            // is reopened after, so the editor reads them from storage.
            demo->Exec(QStringLiteral("update Produccion_Avance set Fecha_Inicio = '%1', Fecha_Fin = '%2' "
                                      "where id_produccionAvance = 3")
                           .arg(inicio.toString(formato), fin.toString(formato)));
            dm().AbrirAvance(1);
            QVERIFY(Eventos().Locate(QStringLiteral("id_produccionAvance"), 3));
            frm = std::make_unique<TfrmEditarAvance>();
            Eventos().Edit();
            frm->SetAvance(50);
            frm->dlcCosteo->setEnabled(false);
            frm->show();
        }
        // Key presses only move focus in the active window, so the test waits for activation.
        QVERIFY(QTest::qWaitForWindowActive(frm.get()));
        FCajas.Clear();
        frm->ddeFechaInicio->setFocus(Qt::TabFocusReason);
        QList<QWidget*> vistos{QApplication::focusWidget()};
        // Tab is pressed until the percentage gets focus. The cap of 6 entries stops the loop if
        // the order never reaches it.
        while (QApplication::focusWidget() != frm->speAvance && vistos.size() < 6) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            vistos << QApplication::focusWidget();
        }
        QList<QWidget*> esperado = {frm->ddeFechaInicio, frm->ddeFechaFin, frm->dlcCosteo, frm->speAvance};
        if (!nuevo) esperado.removeOne(frm->dlcCosteo);  // disabled for an existing event
        QCOMPARE(vistos, esperado);
        QTest::keyClicks(frm->speAvance, QStringLiteral("20"));
        QCOMPARE(frm->speAvance->Value(), 20);
        // The loop continues from the percentage to Aceptar, with a cap of 20 entries.
        while (QApplication::focusWidget() != frm->btnAceptar && vistos.size() < 20) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCoreApplication::processEvents();
            vistos << QApplication::focusWidget();
        }
        QCOMPARE(QApplication::focusWidget(), frm->btnAceptar);
        // Only the widgets visited after the expected part are checked: Tab must never come back
        // to the start date.
        QVERIFY(!vistos.mid(esperado.size()).contains(frm->ddeFechaInicio));
        frm->ddeFechaFin->setFocus(Qt::MouseFocusReason);  // the click comes with the focus in a date box
        // A press, 100 ms, then a release, like a person's click, with the focus left in the end
        // date box.
        QTest::mousePress(frm->btnAceptar, Qt::LeftButton);
        QTest::qWait(100);
        QTest::mouseRelease(frm->btnAceptar, Qt::LeftButton);
        // The result may only be set once the event loop has handled the release, so it is polled.
        QTRY_COMPARE(frm->ModalResult(), int(ui::mrOk));
        QCOMPARE(FCajas.Records().size(), 0);
        const QString donde = nuevo ? QStringLiteral("id_produccion = 1 and id_produccionAvance > 8")
                                    : QStringLiteral("id_produccionAvance = 3");
        // The stored text must match the format to the millisecond, for example "2026-11-03
        // 12:30:15.250".
        QCOMPARE(demo->Valor(QStringLiteral("select Fecha_Inicio from Produccion_Avance where ") + donde).toString(),
                 inicio.toString(formato));
        QCOMPARE(demo->Valor(QStringLiteral("select Fecha_Fin from Produccion_Avance where ") + donde).toString(),
                 fin.toString(formato));
        QCOMPARE(Entero(QStringLiteral("select Avance from Produccion_Avance where ") + donde), 20);
    }

    // The document box: the dialog of the project documents' identity, with its title and types; a chosen
    // file becomes one document row described by the event's title; none, a cleared box or a file gone by
    // then attach nothing.
    void documento_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<int>("filas");
        QTest::newRow("file chosen") << "elegido" << 1;
        QTest::newRow("dialog cancelled") << "cancelado" << 0;
        QTest::newRow("box cleared") << "limpiado" << 0;
        QTest::newRow("file gone before saving") << "borrado" << 0;
    }
    void documento()
    {
        QFETCH(QString, caso);
        QFETCH(int, filas);
        // A temporary folder with a small PDF-named file to attach.
        testsupport::TestFolder origen;
        origen.Write(QStringLiteral("avance_pintura.pdf"), "%PDF-1.4");
        const QString archivo = origen.File(QStringLiteral("avance_pintura.pdf"));
        ui::ScriptedFileDialogService dialogos;
        ui::ScopedFileDialogService usar(&dialogos);
        // The scripted dialog answers with an empty string in the cancelled row, meaning no file,
        // and with the file's path in every other row.
        dialogos.Answer(caso == QStringLiteral("cancelado") ? QString() : archivo);
        const int antes = demo->Contar(QStringLiteral("Produccion_Documentos"));
        auto frm = NuevoEvento(5);
        Teclear(frm->speAvance, 20);
        // The box's first action opens the file dialog, and its second action, triggered in the
        // cleared row, empties the box.
        frm->bedDocumento->actions().at(0)->trigger();
        QCOMPARE(frm->bedDocumento->text(), caso == QStringLiteral("cancelado") ? QString() : archivo);
        if (caso == QStringLiteral("limpiado")) frm->bedDocumento->actions().at(1)->trigger();
        // The file is removed after it was chosen but before Aceptar, so at save time it is no
        // longer there.
        if (caso == QStringLiteral("borrado")) QVERIFY(QFile::remove(archivo));
        frm->btnAceptar->click();
        QCOMPARE(frm->ModalResult(), int(ui::mrOk));
        // In every row the dialog was asked for exactly once, through the first action.
        QCOMPARE(dialogos.Requests().size(), 1);
        const ui::FileOpenRequest& r = dialogos.Requests().first();
        // The request carries the identity constant used by the project documents dialog, which is
        // why fProyectosDocumentos.h is included.
        QCOMPARE(r.Identity, sDialogoDocumentosProduccion);
        QCOMPARE(r.Title, QStringLiteral("Agregar documento a proyecto de producción"));
        QStringList tipos;
        // Each file type is flattened to "Name|Mask" so the whole list can be compared in one
        // check.
        for (const ui::FileType& t : r.Types) tipos << t.Name + u'|' + t.Mask;
        QCOMPARE(tipos, (QStringList{"Documento PDF|*.pdf", "Libro de Microsoft Excel (*.xlsx)|*.xlsx",
                                     "Documento de word (*.docx)|*.docx", "Dibujo de autocad (*.dwg)|*.dwg",
                                     "Imagenes|*.jpg, *.jpeg, *.png", "Todos los archivos (*.*)|*.*"}));
        // Only the file-chosen row adds a document row; the other three rows add none.
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Documentos")), antes + filas);
        if (filas) {
            const QString donde = QStringLiteral("Documento = 'avance_pintura.pdf' and id_produccion = 1");
            QCOMPARE(
                demo->Valor(QStringLiteral("select Descripcion from Produccion_Documentos where ") + donde).toString(),
                QStringLiteral("Pintura: 20%"));
            QCOMPARE(
                demo->Valor(QStringLiteral("select Extension from Produccion_Documentos where ") + donde).toString(),
                QStringLiteral(".pdf"));
            // A file of the same name is in the demo's documents folder after the save.
            QVERIFY(QFile::exists(demo->Documentos() + QStringLiteral("/avance_pintura.pdf")));
        }
    }
};

// Creates the application and runs every private slot, with init and cleanup around each data row.
QTEST_MAIN(TestFEditarAvance)
#include "tst_feditaravance.moc"
