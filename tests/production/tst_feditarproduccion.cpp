// The project header editor and its customer-data window on the demo data module, in-process; and the
// step text that the editing function's error box ends in when storing fails.
#include "VRX03.h"
#include "platform/os/Sound.h"
#include "platform/ui/MessageBox.h"
#include "production/fEditarProduccion.h"
#include "production/fProduccionDatosCliente.h"
#include "support/DemoVRX03.h"
#include "support/Drivers.h"
#include "support/ModalDriver.h"
#include "support/ModuleEnvironment.h"

#include <QtTest>

using demovrx03::Demo;

namespace {

// The customer name shown for project 5 in the demo data, as the test on a long customer list
// expects it.
const QString kCliente1 = QStringLiteral("Transportes Refrigerados del Centro, S.A. de C.V.");

// The delivery address of the header in the order both buttons copy it.
QStringList Direccion(db::Dataset& d)
{
    // Follows the order of ColumnasDireccion, so the list lines up with the eight values of each
    // datosCliente_data row, with Pais at index 6.
    QStringList v;
    for (const QString& c : TfrmProduccionDatosCliente::ColumnasDireccion()) v << d.FieldByName(c).AsString();
    return v;
}

}  // namespace

// init opens the demo with .Global set for every test function and data row; cleanup closes it.
class TestFEditarProduccion : public demovrx03::DemoTestCase {
    Q_OBJECT

    db::Query& Produccion() { return demo->dm->fdqProduccion; }

private slots:
    void init() { AbrirDemo({.Global = true}); }
    void cleanup() { CerrarDemo(); }

    // Only the first missing value, in the order date, description, customer, is reported; it takes the
    // focus and the window stays open.
    void aceptar_data()
    {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<bool>("descripcion");
        QTest::addColumn<bool>("cliente");
        QTest::addColumn<QString>("falta");
        // Every row is made once for each driver RunDrivers returns; NewDriverRow builds the row's
        // name and odbc goes in as the first column.
        for (bool odbc : testsupport::RunDrivers()) {
            auto row = [odbc](const char* name) -> QTestData& {
                return testsupport::NewDriverRow(odbc, QLatin1String(name)) << odbc;
            };
            // All three missing, yet only Fecha is expected: the checks stop at the first.
            row("nothing") << false << false << false << QStringLiteral("Fecha");
            row("no date") << false << true << true << QStringLiteral("Fecha");
            row("date only") << true << false << false << QStringLiteral("Descripcion");
            row("no description") << true << false << true << QStringLiteral("Descripcion");
            row("no customer") << true << true << false << QStringLiteral("Cliente");
            row("all three") << true << true << true << QString();
        }
    }
    void aceptar()
    {
        // The driver is chosen before the project is opened, so the query runs on it.
        FETCH_ODBC(odbc);
        UsarDriver(odbc);
        QFETCH(bool, fecha);
        QFETCH(bool, descripcion);
        QFETCH(bool, cliente);
        QFETCH(QString, falta);
        // Id 0 opens a new, empty header; the check at the end expects it still in Insert state.
        demo->dm->AbrirProduccion(0);
        TfrmEditarProduccion frm;
        frm.SetNuevo(true);
        frm.show();
        // An invalid QDateTime empties the date box.
        if (!fecha) frm.ddeFecha->SetDateTime(QDateTime());
        if (descripcion)
            Produccion().FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("Remolque"));
        if (cliente) frm.dlcCliente->SetKeyValue(2);
        // The focus starts in a box none of the rows expect, so the focus check shows the editor
        // moved it to the missing value.
        frm.dbtOrdenCompraCliente->setFocus();
        frm.btnAceptar->click();

        // Maps each missing label to the control expected to hold the focus after the box.
        const QMap<QString, QWidget*> control = {{QStringLiteral("Fecha"), frm.ddeFecha},
                                                 {QStringLiteral("Descripcion"), frm.dbtDescripcion},
                                                 {QStringLiteral("Cliente"), frm.dlcCliente}};
        if (falta.isEmpty()) {
            QCOMPARE(FCajas.Records().size(), 0);
            QCOMPARE(frm.ModalResult(), int(ui::mrOk));
        } else {
            QCOMPARE(FCajas.Records().size(), 1);
            QCOMPARE(FCajas.Last().Text,
                     QStringLiteral("Debe escribir o seleccionar %1 para poder continuar").arg(falta));
            QCOMPARE(frm.ModalResult(), int(ui::mrNone));
            QCOMPARE(frm.focusWidget(), control.value(falta));
        }
        // the editor stores nothing itself
        QCOMPARE(Produccion().State(), db::DataSetState::Insert);
    }

    // Folio label enabled only for a new project; the folio box empty until storing; the date has the focus.
    void nuevo_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("folio");
        QTest::newRow("new project") << 0 << QString();
        QTest::newRow("project 5") << 5 << QStringLiteral("1005");
    }
    void nuevo()
    {
        QFETCH(int, id);
        QFETCH(QString, folio);
        // Project 5 shows folio 1005; a new project's folio box stays empty.
        demo->dm->AbrirProduccion(id);
        TfrmEditarProduccion frm;
        frm.SetNuevo(id == 0);
        frm.show();
        QVERIFY(QTest::qWaitForWindowActive(&frm));
        QCOMPARE(frm.lblFolio->isEnabled(), id == 0);
        QCOMPARE(frm.dbtFolio->text(), folio);
        QCOMPARE(QApplication::focusWidget(), frm.ddeFecha);
        // A second SetNuevo with the opposite value flips the label, so it follows the last call
        // and not only the first.
        frm.SetNuevo(id != 0);
        QCOMPARE(frm.lblFolio->isEnabled(), id != 0);
    }

    // Tab goes down the form in the order the boxes are shown.
    void ordenTab()
    {
        demo->dm->AbrirProduccion(5);
        TfrmEditarProduccion frm;
        frm.show();  // the order is the layout's once shown
        const QList<QWidget*> esperado = {frm.dbtFolio,
                                          frm.ddeFecha,
                                          frm.dlcPedido,
                                          frm.dlcCliente,
                                          frm.btnDatosCliente,
                                          frm.dbtOrdenCompraCliente,
                                          frm.dbtDescripcion,
                                          frm.dlcPersonaEncargada,
                                          frm.ddeFechaProduccion,
                                          frm.ddeFechaEntrega,
                                          frm.dbmNotas};
        QList<QWidget*> visto;
        QWidget* w = frm.dbtFolio;
        // Walks the whole focus chain once, keeping only the expected widgets in the order first
        // met; it stops on coming back to dbtFolio or when all were seen, so other focusable
        // widgets are ignored but a wrong order fails.
        do {
            if (esperado.contains(w) && !visto.contains(w)) visto << w;
            w = w->nextInFocusChain();
        } while (w != frm.dbtFolio && visto.size() < esperado.size());
        QCOMPARE(visto, esperado);
    }

    // An order fills customer, description and promised date, and the boxes show them at once.
    void pedido()
    {
        demo->dm->AbrirProduccion(0);
        TfrmEditarProduccion frm;
        frm.show();
        // Choosing order 3 in the lookup fills the header fields at once, with no button pressed.
        frm.dlcPedido->SetKeyValue(3);
        QCOMPARE(Produccion().FieldByName(QStringLiteral("id_cliente")).AsLargeInt(), 3);
        QCOMPARE(frm.dlcCliente->text(), QStringLiteral("Fletes y Mudanzas del Norte, S.A. de C.V."));
        QCOMPARE(frm.dbtDescripcion->text(),
                 QStringLiteral("Pedido 1203 de cliente Fletes y Mudanzas del Norte, S.A. de C.V."));
        // The promised date as the box shows it, day first.
        QCOMPARE(frm.ddeFechaEntrega->text(), QStringLiteral("30/09/2026"));
        QCOMPARE(frm.dlcPedido->text(), QStringLiteral("1203"));
    }

    // A customer that sorts last of a long customer list shows at once, the list read no further than its
    // first rows; Up from it chooses the customer before it in name order, and that is what is stored.
    void clienteAlFinalDeUnaListaLarga()
    {
        // Adds 3000 customers, ids 1001 to 4000, named "Cliente 0001" to "Cliente 3000", so the
        // customer list is far longer than one fetch block.
        demo->Filas(
            QStringLiteral("insert into Clientes (id_cliente, Codigo, Razon_Social, Tipo) "
                           "with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                           "select 1000 + i, 'L' || i, printf('Cliente %04d', i), 1 from n"));
        demo->dm->AbrirProduccion(5);
        TfrmEditarProduccion frm;
        frm.show();
        db::Query& clientes = demo->dm->fdqClientes;
        QCOMPARE(frm.dlcCliente->text(), kCliente1);
        // Natively the customer is found by a select of its own, the rows before it unread; over ODBC (SQL
        // Server without several result sets per connection) the list is read up to it.
        if (!demo->dm->fdcMain.UseOdbc())
            QVERIFY2(clientes.FetchedRowCount() <= clientes.FetchBlockSize(),
                     qPrintable(QString::number(clientes.FetchedRowCount())));
        QCOMPARE(frm.dlcPedido->text(), QString());  // the project has no order

        frm.dlcCliente->setFocus(Qt::TabFocusReason);
        // Up moves one step back in name order, to "Fletes y Mudanzas del Norte", customer 3,
        // which is stored in the header.
        QTest::keyClick(frm.dlcCliente, Qt::Key_Up);
        QCOMPARE(Produccion().FieldByName(QStringLiteral("id_cliente")).AsLargeInt(), qint64(3));
        QCOMPARE(frm.dlcCliente->text(), QStringLiteral("Fletes y Mudanzas del Norte, S.A. de C.V."));
        // The lookup's own query is also placed on customer 3.
        QCOMPARE(clientes.FieldByName(QStringLiteral("id_cliente")).AsLargeInt(), qint64(3));
    }

    // "Tomar" and "Usar fiscal" copy eight columns (Pais has no box) into the pending header; what the
    // customer lacks becomes empty.
    void datosCliente_data()
    {
        QTest::addColumn<QVariant>("cliente");
        QTest::addColumn<bool>("fiscal");
        QTest::addColumn<int>("direccion");  // chosen in the list; 0 none
        QTest::addColumn<QStringList>("esperada");
        // Eight empty strings: what a customer without the chosen address leaves in the header.
        const QStringList vacia(8, QString());
        // With nothing chosen, "Tomar" takes the first address by description, "Almacén
        // Querétaro", before "Base Celaya".
        QTest::newRow("Tomar, nothing chosen: the first by description")
            << QVariant(1) << false << 0
            << QStringList{"Acceso III", "14",        "Nave 3", "Parque Industrial Benito Juárez",
                           "Querétaro",  "Querétaro", "México", "76120"};
        QTest::newRow("Tomar, second address chosen")
            << QVariant(1) << false << 2
            << QStringList{
                   "Blvd. Adolfo López Mateos", "890", "", "Los Olivos", "Celaya", "Guanajuato", "México", "38040"};
        QTest::newRow("Tomar, customer without delivery addresses") << QVariant(3) << false << 0 << vacia;
        // An invalid QVariant leaves id_cliente null: no customer, so every column is emptied.
        QTest::newRow("Tomar, no customer") << QVariant() << false << 0 << vacia;
        QTest::newRow("Usar fiscal") << QVariant(3) << true << 0
                                     << QStringList{"Av. Constitución", "2300",       "Piso 4", "Centro",
                                                    "Monterrey",        "Nuevo León", "México", "64000"};
        QTest::newRow("Usar fiscal, another address chosen first")
            << QVariant(1) << true << 2
            << QStringList{"Av. 5 de Febrero", "1702",      "",       "Zona Industrial Benito Juárez",
                           "Querétaro",        "Querétaro", "México", "76120"};
        QTest::newRow("Usar fiscal, customer without one") << QVariant(4) << true << 0 << vacia;
    }
    void datosCliente()
    {
        QFETCH(QVariant, cliente);
        QFETCH(bool, fiscal);
        QFETCH(int, direccion);
        QFETCH(QStringList, esperada);
        demo->dm->AbrirProduccion(5);
        // The customer is set in the header in memory; the stored street is read next so it can be
        // shown unchanged at the end.
        Produccion().FieldByName(QStringLiteral("id_cliente")).SetValue(cliente);
        const QString calleAntes =
            demo->Valor(QStringLiteral("select Calle from Produccion where id_produccion = 5")).toString();

        TfrmProduccionDatosCliente frm;
        frm.show();
        // Customer 1 has two delivery addresses, listed by description.
        if (cliente == QVariant(1)) {
            QCOMPARE(frm.lcbDirecciones->count(), 2);
            QCOMPARE(frm.lcbDirecciones->itemText(0), QStringLiteral("Almacén Querétaro"));
        }
        if (direccion) frm.lcbDirecciones->SetKeyValue(direccion);
        (fiscal ? frm.btnFiscal : frm.btnDireccion)->click();

        QCOMPARE(Direccion(Produccion()), esperada);
        // Seven boxes, one for each column except Pais, so the expected list is compared without
        // its entry at index 6.
        const QStringList enCajas = {frm.dbtCalle->text(),   frm.dbtExterior->text(),  frm.dbtInterior->text(),
                                     frm.dbtColonia->text(), frm.dbtMunicipio->text(), frm.dbtEstado->text(),
                                     frm.dbtCP->text()};
        QStringList sinPais = esperada;
        sinPais.removeAt(6);
        QCOMPARE(enCajas, sinPais);
        // One beep with the information sound, and no box.
        QCOMPARE(FSonidos.Beeps(), QList<unsigned>{ui::MB_ICONINFORMATION});
        QCOMPARE(FCajas.Records().size(), 0);
        // The fiscal query has been closed again after the copy.
        QVERIFY(!demo->dm->fdqFiscal.Active());
        // pending in the header, not stored
        QCOMPARE(Produccion().State(), db::DataSetState::Edit);
        QCOMPARE(demo->Valor(QStringLiteral("select Calle from Produccion where id_produccion = 5")).toString(),
                 calleAntes);
    }

    // The customer-data window opens from the editor over the same header and is gone afterwards.
    void botonDatosCliente()
    {
        demo->dm->AbrirProduccion(1);
        TfrmEditarProduccion frm;
        frm.show();
        modaldriver::Conductor conductor;
        QStringList lista;
        // Runs when "Datos del cliente..." shows its window over the editor; it copies the fiscal
        // address and closes with "Cerrar".
        conductor.Ventana(QStringLiteral("frmProduccionDatosCliente"), [&](QWidget* w) {
            auto* datos = qobject_cast<TfrmProduccionDatosCliente*>(w);
            QVERIFY(datos);
            for (int i = 0; i < datos->lcbDirecciones->count(); ++i) lista << datos->lcbDirecciones->itemText(i);
            datos->btnFiscal->click();
            conductor.Clic(datos->btnCerrar);
        });
        frm.btnDatosCliente->click();
        QCOMPARE(conductor.Inesperadas(), QStringList());
        QCOMPARE(lista, (QStringList{QStringLiteral("Almacén Querétaro"), QStringLiteral("Base Celaya")}));
        // No window of that type remains among the editor's children.
        QCOMPARE(frm.findChildren<TfrmProduccionDatosCliente*>().size(), 0);
        // The copy stays in the open header: the street is the one the fiscal row of customer 1
        // gives in datosCliente_data.
        QCOMPARE(Produccion().FieldByName(QStringLiteral("Calle")).AsString(), QStringLiteral("Av. 5 de Febrero"));
    }

    // EditarProduccion from the keyboard: a purchase order typed, then Tab on to a button and Enter (or Space)
    // presses that button; only "Aceptar" stores the text. The window has no default button: Enter in the box
    // itself presses nothing.
    void tecladoEnLosBotones_data()
    {
        QTest::addColumn<QString>("boton");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("guardado");
        QTest::newRow("Cancelar, Enter") << "btnCancelar" << int(Qt::Key_Return) << false;
        QTest::newRow("Cancelar, keypad Enter") << "btnCancelar" << int(Qt::Key_Enter) << false;
        QTest::newRow("Cancelar, Space") << "btnCancelar" << int(Qt::Key_Space) << false;
        QTest::newRow("Aceptar, Enter") << "btnAceptar" << int(Qt::Key_Return) << true;
        QTest::newRow("in the box, Enter") << "dbtOrdenCompraCliente" << int(Qt::Key_Return) << false;
    }
    void tecladoEnLosBotones()
    {
        QFETCH(QString, boton);
        QFETCH(int, tecla);
        QFETCH(bool, guardado);
        dmVRX03 = nullptr;  // the function makes its own data module
        const QVariant antes =
            demo->Valor(QStringLiteral("select Orden_Compra_Cliente from Produccion where id_produccion = 4"));
        QString llegado;
        modaldriver::Conductor conductor;
        conductor.Ventana(QStringLiteral("frmEditarProduccion"), [&](QWidget* w) {
            auto* f = qobject_cast<TfrmEditarProduccion*>(w);
            conductor.Luego([&, f] {
                QVERIFY(QTest::qWaitForWindowActive(f));
                f->dbtOrdenCompraCliente->setFocus(Qt::MouseFocusReason);
                f->dbtOrdenCompraCliente->selectAll();
                QTest::keyClicks(f->dbtOrdenCompraCliente, QStringLiteral("OC-4711"));
                // At most 20 Tabs until the focus is on the row's target; for the box row the loop
                // does not run, because the focus is already there.
                for (int i = 0; i < 20 && f->focusWidget() && f->focusWidget()->objectName() != boton; ++i)
                    QTest::keyClick(f->focusWidget(), Qt::Key_Tab);
                // Where the focus ended, compared with the target afterwards.
                llegado = f->focusWidget() ? f->focusWidget()->objectName() : QString();
                QTest::keyClick(f->focusWidget(), Qt::Key(tecla));
                // A key that left the window open, such as Enter in the box, is followed by
                // Cancelar so EditarProduccion returns.
                if (f->isVisible()) f->btnCancelar->click();
            });
        });
        int64_t aid = 4;
        const uint8_t r = EditarProduccion(0, 2, &aid);
        QCOMPARE(conductor.Inesperadas(), QStringList());
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(llegado, boton);
        // 1 only when "Aceptar" was pressed, matching whether the typed purchase order reached the
        // database.
        QCOMPARE(r, uint8_t(guardado ? 1 : 0));
        const QVariant despues =
            demo->Valor(QStringLiteral("select Orden_Compra_Cliente from Produccion where id_produccion = 4"));
        if (guardado)
            QCOMPARE(despues.toString(), QStringLiteral("OC-4711"));
        else
            QCOMPARE(despues, antes);
    }

    // Enter on "Datos del cliente..." opens the customer-data window; the editor stays open behind it.
    void enterEnDatosDelCliente()
    {
        // As in the test above, the function builds its own data module.
        dmVRX03 = nullptr;
        bool abierto = false, seguiaAbierto = false;
        modaldriver::Conductor conductor;
        conductor.Ventana(QStringLiteral("frmEditarProduccion"), [&](QWidget* w) {
            auto* f = qobject_cast<TfrmEditarProduccion*>(w);
            conductor.Luego([f] {
                QVERIFY(QTest::qWaitForWindowActive(f));
                f->dlcCliente->setFocus(Qt::MouseFocusReason);
                // Tab from the customer lookup lands on btnDatosCliente, the next stop in the
                // order ordenTab checks; Return then presses it.
                QTest::keyClick(f->dlcCliente, Qt::Key_Tab);
                QTest::keyClick(f->focusWidget(), Qt::Key_Return);
            });
        });
        conductor.Ventana(QStringLiteral("frmProduccionDatosCliente"), [&](QWidget* w) {
            abierto = true;
            conductor.Clic(qobject_cast<TfrmProduccionDatosCliente*>(w)->btnCerrar);
        });
        conductor.Ventana(QStringLiteral("frmEditarProduccion"), [&](QWidget* w) {
            // The editor must still be visible once the customer-data window has been closed;
            // Cancelar then ends EditarProduccion with 0.
            seguiaAbierto = w->isVisible();
            conductor.Clic(qobject_cast<TfrmEditarProduccion*>(w)->btnCancelar);
        });
        int64_t aid = 4;
        QCOMPARE(EditarProduccion(0, 2, &aid), uint8_t(0));
        QCOMPARE(conductor.Inesperadas(), QStringList());
        QCOMPARE(FCajas.Records().size(), 0);
        QVERIFY(abierto);
        QVERIFY(seguiaAbierto);
        QCOMPARE(aid, int64_t(4));
    }

    // Storing fails after the window was confirmed: the box names the last step, "dm free" (the clean-up has
    // run by then); the folio counter is untouched; the id is not written back.
    // Project 5 through EditarProduccion, run with the keys: Tab through every box typing nothing but the
    // purchase order, then "Aceptar" clicked at a person's pace with the focus in a date box (as the
    // window opens). The dates keep their hours and seconds; the typed text is stored.
    void tabYClicGuardanSoloLoEscrito_data()
    {
        QTest::addColumn<bool>("tabulando");
        QTest::newRow("click as it opens") << false;
        QTest::newRow("Tab through, then click") << true;
    }
    void tabYClicGuardanSoloLoEscrito()
    {
        QFETCH(bool, tabulando);
        // Drops the demo's data module and the global pointer, so EditarProduccion builds a new
        // one that reads the dates written next.
        demo->dm.reset();
        dmVRX03 = nullptr;
        // The dates carry hours, seconds and milliseconds, so a box that dropped the time while
        // passing through would change the stored text.
        demo->Exec(
            QStringLiteral("update Produccion set Fecha = '2026-11-02 09:00:00.000', "
                           "Fecha_Produccion = '2026-11-09 07:30:45.125', "
                           "Fecha_Promesa = '2026-12-18 12:00:00.000' where id_produccion = 5"));
        modaldriver::Conductor conductor;
        QList<QWidget*> vistos;
        conductor.Ventana(QStringLiteral("frmEditarProduccion"), [&](QWidget* w) {
            auto* frm = qobject_cast<TfrmEditarProduccion*>(w);
            QVERIFY(frm);
            QVERIFY(QTest::qWaitForWindowActive(frm));
            QCOMPARE(QApplication::focusWidget(), frm->ddeFecha);
            if (tabulando) {
                // At most 12 Tabs, stopping at "Aceptar"; each widget reached is kept, and the
                // purchase order is typed only when its box has the focus.
                for (int i = 0; i < 12 && QApplication::focusWidget() != frm->btnAceptar; ++i) {
                    vistos << QApplication::focusWidget();
                    if (QApplication::focusWidget() == frm->dbtOrdenCompraCliente)
                        QTest::keyClicks(frm->dbtOrdenCompraCliente, QStringLiteral("OC-77"));
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                    QCoreApplication::processEvents();
                }
                // The focus goes back into a date box before the click, as it is when the window
                // opens.
                frm->ddeFechaEntrega->setFocus(Qt::MouseFocusReason);
            }
            QTest::mousePress(frm->btnAceptar, Qt::LeftButton);
            QTest::qWait(100);
            QTest::mouseRelease(frm->btnAceptar, Qt::LeftButton);
        });
        int64_t aid = 5;
        const uint8_t r = EditarProduccion(0, 2, &aid);
        QCOMPARE(conductor.Inesperadas(), QStringList());
        QCOMPARE(r, uint8_t(1));
        QCOMPARE(FCajas.Records().size(), 0);
        // Tabbing must have reached at least ten widgets before "Aceptar".
        if (tabulando) QVERIFY(vistos.size() >= 10);
        const auto campo = [&](const char* c) {
            return demo
                ->Valor(QStringLiteral("select %1 from Produccion where id_produccion = 5").arg(QLatin1String(c)))
                .toString();
        };
        // The stored text is compared exactly, so a lost hour, second or millisecond shows.
        QCOMPARE(campo("Fecha"), QStringLiteral("2026-11-02 09:00:00.000"));
        QCOMPARE(campo("Fecha_Produccion"), QStringLiteral("2026-11-09 07:30:45.125"));
        QCOMPARE(campo("Fecha_Promesa"), QStringLiteral("2026-12-18 12:00:00.000"));
        if (tabulando) QCOMPARE(campo("Orden_Compra_Cliente"), QStringLiteral("OC-77"));
    }

    // Each row adds a trigger that aborts the insert of a new project or the update of project 5;
    // in both the folio counter is expected at 1005 afterwards.
    void pasoDelError_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("disparador");
        QTest::addColumn<QString>("folio");
        QTest::newRow("new project") << qint64(0) << QStringLiteral("insert") << QStringLiteral("1005");
        QTest::newRow("project 5") << qint64(5) << QStringLiteral("update") << QStringLiteral("1005");
    }
    void pasoDelError()
    {
        QFETCH(qint64, id);
        QFETCH(QString, disparador);
        QFETCH(QString, folio);
        // A new data module for each row, made by EditarProduccion itself.
        demo->dm.reset();
        dmVRX03 = nullptr;
        demo->Exec(QStringLiteral("create trigger rechazar before %1 on Produccion begin "
                                  "select raise(abort, 'proyecto rechazado'); end")
                       .arg(disparador));
        const int antes = demo->Contar(QStringLiteral("Produccion"));
        modaldriver::Conductor conductor;
        conductor.Ventana(QStringLiteral("frmEditarProduccion"), [&](QWidget* w) {
            auto* frm = qobject_cast<TfrmEditarProduccion*>(w);
            QVERIFY(frm);
            // Order 1 fills customer, description and promised date, as the order test shows for
            // order 3, so the checks pass and the failure comes from storing.
            frm->dlcPedido->SetKeyValue(1);
            conductor.Clic(frm->btnAceptar);
        });
        int64_t aid = id;
        const uint8_t r = EditarProduccion(0, 2, &aid);
        QCOMPARE(conductor.Inesperadas(), QStringList());
        QCOMPARE(r, uint8_t(0));
        // The id comes back as it was sent in.
        QCOMPARE(aid, id);
        QCOMPARE(FCajas.Records().size(), 1);
        const QString texto = FCajas.Last().Text;
        // The box names the step "dm free" after the prefix, followed by the system message.
        QVERIFY2(texto.startsWith(
                     QStringLiteral("Error el editar la produccion: dm free\r\n\r\nMensaje de error (sistema): \"")),
                 qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("proyecto rechazado")), qPrintable(texto));
        QCOMPARE(demo->Folio(), folio);
        QCOMPARE(demo->Contar(QStringLiteral("Produccion")), antes);
        // The order chosen in the window was not stored on project 5.
        QCOMPARE(demo->Valor(QStringLiteral("select id_pedido from Produccion where id_produccion = 5")).toInt(), 0);
    }
};

QTEST_MAIN(TestFEditarProduccion)
#include "tst_feditarproduccion.moc"
