// The suite's edit window: its own validation object, and a sample edit window on a real SQLite dataset
// typed into through its controls, refused while a required control is empty, saved once it is filled.
#include "core/uXELForms.h"
#include "foundation/Quelb.Mensajes.h"
#include "platform/db/DataSource.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Application.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/MessageBox.h"
#include "support/ModuleEnvironment.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace ui;

namespace {

// Schema for the throwaway SQLite database. Two customers exist and Produccion starts empty. The
// customer query below sorts by razon_social, so the first entry that Key_Down reaches is the
// alphabetically first name.
const char* kDdl = R"(
create table Clientes (id_cliente integer primary key autoincrement, razon_social varchar(100));
create table Produccion (id_produccion integer primary key autoincrement, Folio bigint, Fecha datetime,
  Descripcion varchar(100), id_cliente bigint, Total money, Notas ntext);
insert into Clientes (razon_social) values ('Aceros del Norte');
insert into Clientes (razon_social) values ('Bombas y Motores');
)";

// Registers one line edit under two captions while it is being constructed. The test expects
// EControlExistente to come out of the constructor itself, so the validation object must refuse a
// control it already holds.
class TwiceRegistered : public TXELFormEdit {
public:
    explicit TwiceRegistered(QWidget* owner = nullptr) : TXELFormEdit(owner)
    {
        // The edit is parented to the form, so Qt frees it together with the form.
        auto* e = new QLineEdit(this);
        Validacion()->Agregar(QStringLiteral("Fecha"), e);
        Validacion()->Agregar(QStringLiteral("Otra vez"), e);
    }
};

// A small header editor built the way the module's windows are.
class TfrmEjemplo : public TXELFormEdit {
public:
    // The controls and the layout are public so that the test can type into them and measure their
    // geometry directly.
    DBEdit* dbtFolio;
    DBDateEdit* ddeFecha;
    DBLookupComboBox* dlcCliente;
    DBEdit* dbtDescripcion;
    DBCurrencyEdit* dbcTotal;
    DBMemo* dbmNotas;
    QLabel* lblFolio;
    QFormLayout* form;
    Button* btnAceptar;
    Button* btnCancelar;

    // Builds the layout, then registers the required controls, then binds every control to a
    // dataset field. The validation registration does not depend on the bindings, but both need
    // the controls to exist first.
    TfrmEjemplo(db::DataSource* dts, db::DataSource* clientes) : TXELFormEdit(nullptr)
    {
        SetCaption(QStringLiteral("Editar proyecto"));
        form = new QFormLayout;
        // Keeping each label on the same line as its field is what the row-alignment loop in the
        // test checks.
        form->setRowWrapPolicy(QFormLayout::DontWrapRows);
        form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
        dbtFolio = new DBEdit(this);
        // The folio can't be typed; the hint next to it is enabled only for new records, through
        // NuevoCambiado.
        dbtFolio->SetReadOnly(true);
        lblFolio = new QLabel(QStringLiteral("El folio se asigna al guardar"), this);
        auto* folioRow = new QHBoxLayout;
        folioRow->addWidget(dbtFolio);
        folioRow->addWidget(lblFolio);
        form->addRow(QStringLiteral("Folio:"), folioRow);
        ddeFecha = new DBDateEdit(this);
        form->addRow(QStringLiteral("Fecha:"), ddeFecha);
        dlcCliente = new DBLookupComboBox(this);
        form->addRow(QStringLiteral("Cliente:"), dlcCliente);
        dbtDescripcion = new DBEdit(this);
        form->addRow(QStringLiteral("Descripción:"), dbtDescripcion);
        dbcTotal = new DBCurrencyEdit(this);
        form->addRow(QStringLiteral("Total:"), dbcTotal);
        dbmNotas = new DBMemo(this);
        dbmNotas->setFixedHeight(60);
        form->addRow(QStringLiteral("Notas:"), dbmNotas);
        btnAceptar = new Button(QStringLiteral("Aceptar"), this);
        btnCancelar = new Button(QStringLiteral("Cancelar"), this);
        // Cancel closes the modal loop with mrCancel. Aceptar has no modal result of its own and
        // closes only through its click handler once validation passes.
        btnCancelar->SetCancel(true);
        btnCancelar->SetModalResult(mrCancel);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        buttons->addWidget(btnAceptar);
        buttons->addWidget(btnCancelar);
        auto* main = new QVBoxLayout(this);
        main->addLayout(form);
        // spare height below the rows, so that no row grows away from its label
        main->addStretch(1);
        main->addLayout(buttons);
        resize(460, 300);

        // Registration order is the order of checking. With every control empty, only Fecha is
        // reported. After the date and the description are filled, Cliente is the one reported.
        Validacion()->Agregar(QStringLiteral("Fecha"), ddeFecha);
        Validacion()->Agregar(QStringLiteral("Descripcion"), dbtDescripcion);
        Validacion()->Agregar(QStringLiteral("Cliente"), dlcCliente);
        // The extra check leaves its bool untouched, so it adds no condition of its own.
        Validacion()->SetOnValidarExtra([](bool&) {});

        dbtFolio->Bind(dts, QStringLiteral("Folio"));
        ddeFecha->Bind(dts, QStringLiteral("Fecha"));
        dlcCliente->Bind(dts, QStringLiteral("id_cliente"));
        // The list shows razon_social and writes the chosen row's id_cliente into the bound
        // id_cliente field.
        dlcCliente->SetListSource(clientes, QStringLiteral("id_cliente"), QStringLiteral("razon_social"));
        dbtDescripcion->Bind(dts, QStringLiteral("Descripcion"));
        dbcTotal->Bind(dts, QStringLiteral("Total"));
        dbmNotas->Bind(dts, QStringLiteral("Notas"));
        // SetModalResult(mrOk) ends ShowModal. A failed Validar leaves the window open, having
        // shown one message and focused the offending control.
        btnAceptar->SetOnClick([this] {
            if (Validacion()->Validar()) SetModalResult(mrOk);
        });
    }

protected:
    // Runs after the base handling, so the hint's enabled state follows Nuevo() each time it
    // changes; SetNuevo(true) leaves it enabled.
    void NuevoCambiado() override
    {
        TXELFormEdit::NuevoCambiado();
        lblFolio->setEnabled(Nuevo());
    }
};

}  // namespace

// FBoxes is declared before FEntorno, so it is already constructed when its address is handed to
// the environment.
class TestXELForms : public QObject {
    Q_OBJECT
    ScriptedMessageBoxService FBoxes;
    testsupport::ModuleEnvironment FEntorno{&FBoxes};

private slots:
    // Clears the recorded boxes before each test, so every count below starts from zero.
    void init() { FBoxes.Clear(); }

    void registeringTwiceRaisesFromTheConstructor() { QVERIFY_THROWS_EXCEPTION(EControlExistente, TwiceRegistered()); }

    // TXELFormEdit's Validacion returns its own object, not the base class's. Seen through the
    // base reference, the object is empty and passes. The suite's object holds an empty edit, so
    // it fails and shows exactly one box.
    void validarUsesOnlyTheSuitesObject()
    {
        TXELFormEdit f;
        auto* e = new QLineEdit(&f);
        f.Validacion()->Agregar(QStringLiteral("Dato"), e);
        TQuelbFormEdit& base = f;
        QVERIFY(base.Validacion() != f.Validacion());
        QCOMPARE(base.Validacion()->Count(), 0);
        QVERIFY(base.Validacion()->Validar());
        QVERIFY(!f.Validacion()->Validar());
        QCOMPARE(FBoxes.Records().size(), 1);
    }

    // The forms path exists only between startup and shutdown; QuelbFormsShutdown clears it again.
    void registryPathAfterLoad()
    {
        QuelbFormsStartup();
        uXELFormsStartup();
        QCOMPARE(RutaRegistroForms(), QStringLiteral("\\software\\qlb\\Forms\\Quelb Norvia"));
        QuelbFormsShutdown();
        QVERIFY(RutaRegistroForms().isEmpty());
    }

    // Opens Produccion filtered on id 0 against an empty table, so no row is loaded. Append then
    // puts the dataset into insert state, so the bound controls edit a new record.
    void sampleWindowOnSqlite()
    {
        testsupport::TestFolder folder;
        testsupport::TestDatabase database(folder, QString::fromUtf8(kDdl));
        auto conn = database.Connect();
        db::Query clientes(conn.get());
        clientes.SetSQL(QStringLiteral("select id_cliente, razon_social from Clientes order by razon_social"));
        clientes.Open();
        db::DataSource dtsClientes(&clientes);
        db::Query produccion(conn.get());
        produccion.SetSQL(QStringLiteral("select * from Produccion where id_produccion = :id"));
        produccion.ParamByName(QStringLiteral("id")).SetValue(0);
        produccion.Open();
        produccion.Append();
        db::DataSource dtsProduccion(&produccion);

        TfrmEjemplo frm(&dtsProduccion, &dtsClientes);
        // Triggers NuevoCambiado, which enables the folio hint.
        frm.SetNuevo(true);
        QVERIFY(frm.lblFolio->isEnabled());
        // Scripts IDOK as the reply to the validation boxes, so they don't wait for a user.
        FBoxes.Answer(IDOK);
        // ShowModal blocks in its own event loop. The zero-delay timer runs the steps inside that
        // loop, once the window is up.
        QTimer::singleShot(0, &frm, [&] {
            (void)QTest::qWaitForWindowActive(&frm);
            // everything empty: only the date is reported, and it takes the focus
            frm.btnAceptar->click();
            // A failed validation sets no modal result, so the window is still showing.
            QVERIFY(frm.isVisible());
            QCOMPARE(FBoxes.Records().size(), 1);
            QCOMPARE(FBoxes.Last().Text, QStringLiteral("Debe escribir o seleccionar Fecha para poder continuar"));
            QCOMPARE(QApplication::focusWidget(), frm.ddeFecha);

            QTest::keyClicks(frm.ddeFecha, QStringLiteral("14/03/2026"));
            frm.dbtDescripcion->setFocus();
            QTest::keyClicks(frm.dbtDescripcion, QStringLiteral("Tolva de acero"));
            frm.dbcTotal->setFocus();
            QTest::keyClicks(frm.dbcTotal, QStringLiteral("15000.25"));
            frm.dbmNotas->setFocus();
            QTest::keyClicks(frm.dbmNotas, QStringLiteral("Entrega en planta"));

            // the customer is still missing
            frm.btnAceptar->click();
            QCOMPARE(FBoxes.Records().size(), 2);
            QCOMPARE(FBoxes.Last().Text, QStringLiteral("Debe escribir o seleccionar Cliente para poder continuar"));
            QCOMPARE(QApplication::focusWidget(), frm.dlcCliente);
            // Moves to the first row of the sorted customer list and selects it.
            QTest::keyClick(frm.dlcCliente, Qt::Key_Down);  // the first customer
            QCOMPARE(frm.dlcCliente->text(), QStringLiteral("Aceros del Norte"));

            // every label stands on the line of its box
            for (int row = 0; row < frm.form->rowCount(); ++row) {
                const QRect label = frm.form->itemAt(row, QFormLayout::LabelRole)->geometry();
                QLayoutItem* item = frm.form->itemAt(row, QFormLayout::FieldRole);
                const QRect field = item->layout() ? item->layout()->itemAt(0)->geometry() : item->geometry();
                QVERIFY2(
                    label.center().y() >= field.top() && label.center().y() <= qMin(field.bottom(), field.top() + 30),
                    qPrintable(QString::number(row)));
            }
            // mkpath creates the artefact folder if it is missing, so the screenshot save can
            // succeed.
            QDir().mkpath(testsupport::ArtefactFolder());
            QVERIFY(frm.grab().save(testsupport::ArtefactFolder() + QStringLiteral("/edit_window.png")));
            // Every required control now has a value, so this click sets mrOk and ends ShowModal.
            frm.btnAceptar->click();
        });
        QCOMPARE(frm.ShowModal(), int(mrOk));
        // Still two boxes: the passing click showed none.
        QCOMPARE(FBoxes.Records().size(), 2);

        // what was typed is in the dataset, and after posting in the database
        QCOMPARE(produccion.State(), db::DataSetState::Insert);
        QCOMPARE(produccion.FieldByName(QStringLiteral("Descripcion")).AsString(), QStringLiteral("Tolva de acero"));
        produccion.Post();
        QSqlQuery q(conn->SqlDatabase());
        QVERIFY(q.exec(QStringLiteral("select Fecha, Descripcion, id_cliente, Total, Notas from Produccion")));
        QVERIFY(q.next());
        QVERIFY(q.value(0).toString().startsWith(QStringLiteral("2026-03-14")));
        QCOMPARE(q.value(1).toString(), QStringLiteral("Tolva de acero"));
        // Compares against the id found by name, so the check does not depend on which
        // autoincrement id the customer received.
        QCOMPARE(q.value(2).toLongLong(),
                 clientes
                     .Lookup(QStringLiteral("razon_social"), {QStringLiteral("Aceros del Norte")},
                             QStringLiteral("id_cliente"))
                     .toLongLong());
        QCOMPARE(q.value(3).toString(), QStringLiteral("15000.25"));
        QCOMPARE(q.value(4).toString(), QStringLiteral("Entrega en planta"));
        QVERIFY(!q.next());
    }
};

QTEST_MAIN(TestXELForms)
#include "tst_xelforms.moc"
