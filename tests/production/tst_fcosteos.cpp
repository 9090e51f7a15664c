// The two costing windows through CosteosProduccion and CosteosPlantillas, in-process on the demo data and
// driven offscreen: the check before accepting with exact money, the totals question, the generation of the
// lines, the template's first opening, the header's cost kept in step with the lines (also after
// "Cancelar"), the navigator's delete, the menu, and what the tables hold afterwards.
#include "VRX03.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Format.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Navigator.h"
#include "production/fCosteos.h"
#include "support/DemoVRX03.h"
#include "support/ModalDriver.h"
#include "support/ModuleEnvironment.h"

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <functional>

using demovrx03::Demo;
using rtl::Currency;

namespace {

const QString kSinPartidas = QStringLiteral("Debe capturar por lo menos una partida de avance");
const QString kErrorCosteos = QStringLiteral("Error el editar las Costeos");
// Active concepts in their order.
const QList<int> kConceptos = {1, 2, 3, 5, 4, 6};

// What differs between the two windows, as the tests see it.
struct Lado {
    bool Plantilla;
    int ID;  // a header without costing lines
    QString Tabla, Encabezado, CampoID, UID, Ventana;
    QString ErrorCero, Totales, PreguntaGenerar;
};

Lado LadoDe(bool plantilla)
{
    if (plantilla)
        return {true,
                3,
                QStringLiteral("plantillas_Costeos"),
                QStringLiteral("Plantillas"),
                QStringLiteral("id_plantilla"),
                QStringLiteral("{70000000-0000-4000-8000-000000000003}"),
                QStringLiteral("frmPlantillaCosteos"),
                QStringLiteral("La suma de las partidas de avance no pueden ser cero."),
                QStringLiteral(
                    "El total de las partidas y produccion no corresponde.\r\n¿Desea cambiar el total de producción?"),
                QStringLiteral("Ya existen partidas de avanve, ¿desea eliminarlas?")};
    return {false,
            5,
            QStringLiteral("Produccion_Costeos"),
            QStringLiteral("Produccion"),
            QStringLiteral("id_produccion"),
            QStringLiteral("{50000000-0000-4000-8000-000000000005}"),
            QStringLiteral("frmProyectoCosteos"),
            QStringLiteral("La suma de las partidas no pueden ser cero."),
            QStringLiteral("El total de las partidas de avance y produccion no corresponde.\r\n¿Desea cambiar el total "
                           "de produccion?"),
            QStringLiteral("Ya existen partidas de avance, ¿desea eliminarlas?")};
}

Currency Dinero(const QVariant& v)
{
    return Currency::FromVariant(v);
}

}  // namespace

class TestFCosteos : public demovrx03::DemoTestCase {
    Q_OBJECT

    // Calls the side's function on `id`; `accion` works on the window and closes it.
    bool Llamar(const Lado& l, int id, const std::function<void(TfrmCosteos*, modaldriver::Conductor&)>& accion)
    {
        modaldriver::Conductor conductor;
        conductor.Ventana(l.Ventana, [&](QWidget* w) {
            auto* frm = qobject_cast<TfrmCosteos*>(w);
            QVERIFY(frm);
            accion(frm, conductor);
        });
        const uint8_t r = l.Plantilla ? CosteosPlantillas(0, 2, id) : CosteosProduccion(0, 2, id);
        if (!conductor.Inesperadas().isEmpty()) qWarning() << conductor.Inesperadas();
        return r != 0;
    }
    // Replaces the header's lines by lines with these client values (internal value the same), and sets
    // the header's total.
    void Lineas(const Lado& l, const QStringList& clientes, const QString& total)
    {
        demo->Exec(QStringLiteral("delete from %1 where %2 = %3").arg(l.Tabla, l.CampoID).arg(l.ID));
        int concepto = 0;
        for (const QString& c : clientes)
            demo->Exec(
                QStringLiteral("insert into %1 (%2, id_costeo, UID, Total_MORVE, Total_Cliente, Porcentaje_Ganancia) "
                               "values (%3, %4, '%5', %6, %6, 0)")
                    .arg(l.Tabla, l.CampoID)
                    .arg(l.ID)
                    .arg(kConceptos.value(concepto++ % 6))
                    .arg(l.UID, c));
        demo->Exec(
            QStringLiteral("update %1 set Total = %2 where %3 = %4").arg(l.Encabezado, total, l.CampoID).arg(l.ID));
    }
    QVariant Encabezado(const Lado& l, int id, const QString& campo) const
    {
        return demo->Valor(QStringLiteral("select %1 from %2 where %3 = ?").arg(campo, l.Encabezado, l.CampoID), {id});
    }
    // The lines of a header as "concept:internal:client", in key order.
    QStringList LineasGuardadas(const Lado& l, int id) const
    {
        QStringList r;
        const QString clave =
            l.Plantilla ? QStringLiteral("id_plantillaCosteo") : QStringLiteral("id_produccionCosteo");
        for (const auto& f :
             demo->Filas(QStringLiteral("select id_costeo, Total_MORVE, Total_Cliente from %1 where %2 = ? "
                                        "order by %3")
                             .arg(l.Tabla, l.CampoID, clave),
                         {id}))
            r << QStringLiteral("%1:%2:%3").arg(f[0].toInt()).arg(Dinero(f[1]).ToString(), Dinero(f[2]).ToString());
        return r;
    }
    // The window's close box.
    static void CerrarVentana(QWidget* w)
    {
        QTimer::singleShot(0, w, [w] { w->close(); });
    }
    static void Captura(QWidget* w, const QString& nombre)
    {
        QVERIFY(w->grab().save(testsupport::ArtefactFolder() + u'/' + nombre));
    }
    // Types into a cell of the focused table as the user would and leaves it with Enter, which moves on to the
    // next cell of the line and opens its editor.
    static void EscribirCelda(TfrmCosteos* frm, int fila, const QString& campo, const QString& texto)
    {
        QTableView* t = frm->grdCosteosDBTV->Table();
        const QModelIndex cell = frm->grdCosteosDBTV->Model()->index(fila, frm->grdCosteosDBTV->ColumnIndex(campo));
        t->setFocus();
        t->setCurrentIndex(cell);
        QTest::keyClick(t, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(t->indexWidget(cell));
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(t->currentIndex().row(), fila);
        QVERIFY(t->currentIndex().column() > cell.column());
        QVERIFY(t->indexWidget(t->currentIndex()));
    }

private slots:
    // the exported functions make their own data module on the same files; the fixture's own one only reads
    // what they stored
    void init() { AbrirDemo(); }
    void cleanup() { CerrarDemo(); }

    // "Aceptar": the check of both windows with amounts floating point gets wrong; equal totals never ask,
    // one ten-thousandth always does; Yes stores the client sum as the total.
    void aceptar_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::addColumn<QStringList>("clientes");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("respuesta");  // to the totals question; 0: no question expected
        QTest::addColumn<QString>("error");  // the error box; "cero" for the side's zero-sum text
        QTest::addColumn<bool>("acepta");
        QTest::addColumn<QString>("totalGuardado");
        const QStringList tres01 = {"0.1", "0.1", "0.1"};
        const QStringList tres0335 = {"0.335", "0.335", "0.335"};
        const QStringList grande = {"92233720000", "368.5477"};
        for (bool p : {false, true}) {
            const char* lado = p ? "template: " : "project: ";
            auto fila = [&](const char* nombre) -> QTestData& {
                return QTest::newRow(qPrintable(QString::fromLatin1(lado) + QLatin1String(nombre)));
            };
            fila("no lines") << p << QStringList() << "0" << 0 << kSinPartidas << false << "0";
            fila("client values adding up to zero")
                << p << QStringList{"5", "-5"} << "0" << 0 << "cero" << false << "0";
            fila("three times 0.1 against 0.3") << p << tres01 << "0.3" << 0 << "" << true << "0.3";
            fila("three times 0.335 against 1.005") << p << tres0335 << "1.005" << 0 << "" << true << "1.005";
            fila("92,233,720,368.5477 against itself")
                << p << grande << "92233720368.5477" << 0 << "" << true << "92233720368.5477";
            fila("0.3001 against 0.3, Yes") << p << tres01 << "0.3001" << ui::IDYES << "" << true << "0.3";
            fila("0.3001 against 0.3, No") << p << tres01 << "0.3001" << ui::IDNO << "" << false << "0.3001";
            fila("1.0049 against 1.005, Yes") << p << tres0335 << "1.0049" << ui::IDYES << "" << true << "1.005";
            fila("one ten-thousandth below 92,233,720,368.5477, Yes")
                << p << grande << "92233720368.5476" << ui::IDYES << "" << true << "92233720368.5477";
            fila("one ten-thousandth above 92,233,720,368.5477, No")
                << p << grande << "92233720368.5478" << ui::IDNO << "" << false << "92233720368.5478";
        }
    }
    void aceptar()
    {
        QFETCH(bool, plantilla);
        QFETCH(QStringList, clientes);
        QFETCH(QString, total);
        QFETCH(int, respuesta);
        QFETCH(QString, error);
        QFETCH(bool, acepta);
        QFETCH(QString, totalGuardado);
        const Lado l = LadoDe(plantilla);
        // a template without lines would be filled on opening: it gets one line that the window deletes
        Lineas(l, clientes.isEmpty() && plantilla ? QStringList{"1"} : clientes, total);
        if (respuesta) FCajas.Answer(respuesta);
        bool abiertaTrasRechazo = false;
        const bool r = Llamar(l, l.ID, [&](TfrmCosteos* frm, modaldriver::Conductor& c) {
            if (clientes.isEmpty() && plantilla) frm->N2->trigger();
            frm->btnAceptar->click();
            abiertaTrasRechazo = frm->isVisible() && frm->ModalResult() == 0;
            if (abiertaTrasRechazo) {
                QCOMPARE(frm->focusWidget(), frm->grdCosteosDBTV->Table());
                c.Clic(frm->btnCancelar);
            }
        });
        QCOMPARE(r, acepta);
        QCOMPARE(abiertaTrasRechazo, !acepta);
        const QString esperado = error == QLatin1String("cero") ? l.ErrorCero : error;
        if (!esperado.isEmpty()) {
            QCOMPARE(FCajas.Records().size(), 1);
            QCOMPARE(FCajas.Last().Text, esperado);
            QCOMPARE(FCajas.Last().Icon, ui::BoxIcon::Error);
        } else if (respuesta) {
            QCOMPARE(FCajas.Records().size(), 1);
            QCOMPARE(FCajas.Last().Caption, QStringLiteral("Avance"));
            QCOMPARE(FCajas.Last().Text, l.Totales);
            QCOMPARE(FCajas.Last().Buttons, (QList<int>{ui::IDYES, ui::IDNO}));
            QCOMPARE(FCajas.Last().DefaultButton, ui::IDNO);
            QCOMPARE(FCajas.Last().Icon, ui::BoxIcon::Warning);
        } else {
            QCOMPARE(FCajas.Records().size(), 0);
        }
        QCOMPARE(FCajas.Pending(), 0);
        QCOMPARE(Dinero(Encabezado(l, l.ID, QStringLiteral("Total"))), Currency::FromString(totalGuardado));
        // the cost follows the internal values, confirmed or not
        Currency costo;
        for (const QString& c : clientes) costo += Currency::FromString(c);
        if (!clientes.isEmpty())
            QCOMPARE(Dinero(Encabezado(l, l.ID, QStringLiteral("Costo"))).ToString(), costo.ToString());
    }

    // "Generar avances" / "Generar costeos": asked only when there are lines; Yes replaces them by one line
    // per active concept at zero (and, for a project, drops its progress events); No leaves everything.
    void generar_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("respuesta");  // 0: no question
        QTest::addColumn<bool>("genera");
        QTest::newRow("project 1, Yes") << false << 1 << ui::IDYES << true;
        QTest::newRow("project 1, No") << false << 1 << ui::IDNO << false;
        QTest::newRow("project 5 without lines: no question") << false << 5 << 0 << true;
        QTest::newRow("template 1, Yes") << true << 1 << ui::IDYES << true;
        QTest::newRow("template 1, No") << true << 1 << ui::IDNO << false;
    }
    void generar()
    {
        QFETCH(bool, plantilla);
        QFETCH(int, id);
        QFETCH(int, respuesta);
        QFETCH(bool, genera);
        const Lado l = LadoDe(plantilla);
        const QStringList antes = LineasGuardadas(l, id);
        const int eventos =
            demo->Contar(QStringLiteral("Produccion_Avance"), QStringLiteral("id_produccion = %1").arg(id));
        if (respuesta) FCajas.Answer(respuesta);
        int filasTrasGenerar = -1, actual = -1;
        bool habilitados = false;
        Llamar(l, id, [&](TfrmCosteos* frm, modaldriver::Conductor& c) {
            frm->btnGenerar->click();
            filasTrasGenerar = frm->grdCosteosDBTV->Model()->rowCount() - 1;  // less the new-item row
            actual = frm->Lineas()->RecNo();
            habilitados = !frm->Lineas()->ControlsDisabled();
            c.Clic(frm->btnCancelar);
        });
        if (respuesta) {
            QCOMPARE(FCajas.Records().size(), 1);
            QCOMPARE(FCajas.Last().Caption, QStringLiteral("Generar partidas de avance"));
            QCOMPARE(FCajas.Last().Text, l.PreguntaGenerar);
            QCOMPARE(FCajas.Last().DefaultButton, ui::IDNO);
        } else {
            QCOMPARE(FCajas.Records().size(), 0);
        }
        QVERIFY(habilitados);
        const QStringList despues = LineasGuardadas(l, id);
        if (!genera) {
            QCOMPARE(despues, antes);
            QCOMPARE(demo->Contar(QStringLiteral("Produccion_Avance"), QStringLiteral("id_produccion = %1").arg(id)),
                     eventos);
            return;
        }
        QStringList ceros;
        for (int c : kConceptos) ceros << QStringLiteral("%1:0:0").arg(c);
        QCOMPARE(despues, ceros);
        QCOMPARE(filasTrasGenerar, kConceptos.size());
        QCOMPARE(actual, 1);
        if (!plantilla)
            QCOMPARE(demo->Contar(QStringLiteral("Produccion_Avance"), QStringLiteral("id_produccion = %1").arg(id)),
                     0);
        // "Cancelar" keeps the lines made and gives the header their cost
        QCOMPARE(Dinero(Encabezado(l, id, QStringLiteral("Costo"))), Currency(0));
    }

    // A generation that fails midway: the error display, the window stays open, the lines' controls are
    // enabled again and the first line is current.
    void generarFalla()
    {
        const Lado l = LadoDe(false);
        demo->Exec(
            QStringLiteral("create trigger rechazar before delete on Produccion_Costeos begin "
                           "select raise(abort, 'no se puede borrar'); end"));
        FCajas.Answer(ui::IDYES);
        bool abierta = false, habilitados = false;
        int actual = 0;
        const bool r = Llamar(l, 1, [&](TfrmCosteos* frm, modaldriver::Conductor& c) {
            frm->Lineas()->Last();
            frm->btnGenerar->click();
            abierta = frm->isVisible();
            habilitados = !frm->Lineas()->ControlsDisabled();
            actual = frm->Lineas()->RecNo();
            c.Clic(frm->btnCancelar);
        });
        QVERIFY(!r);
        QVERIFY(abierta);
        QVERIFY(habilitados);
        QCOMPARE(actual, 1);
        QCOMPARE(FCajas.Records().size(), 2);
        QVERIFY2(FCajas.Last().Text.contains(QStringLiteral("no se puede borrar")), qPrintable(FCajas.Last().Text));
        QCOMPARE(LineasGuardadas(l, 1).size(), 7);
    }

    // A value typed into a line and left in edit (F2, type, Enter): "Cancelar", Esc and the close box leave
    // the line as stored; "Aceptar" stores it before the header, whose cost is the stored lines' sum.
    void pendienteAlCerrar_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::addColumn<QString>("cierre");
        for (bool plantilla : {false, true})
            for (const char* cierre : {"Cancelar", "Esc", "cierre", "Aceptar"})
                QTest::addRow("%s, %s", plantilla ? "plantilla" : "proyecto", cierre)
                    << plantilla << QString::fromLatin1(cierre);
    }
    void pendienteAlCerrar()
    {
        QFETCH(bool, plantilla);
        QFETCH(QString, cierre);
        const Lado l = LadoDe(plantilla);
        Lineas(l, {QStringLiteral("100"), QStringLiteral("200")}, QStringLiteral("300"));
        const QStringList antes = LineasGuardadas(l, l.ID);
        FCajas.Answer(ui::IDYES);
        const bool r = Llamar(l, l.ID, [&](TfrmCosteos* frm, modaldriver::Conductor& c) {
            EscribirCelda(frm, 0, QStringLiteral("Total_MORVE"), QStringLiteral("150"));
            QCOMPARE(frm->Lineas()->State(), db::DataSetState::Edit);
            if (cierre == QStringLiteral("Cancelar"))
                c.Clic(frm->btnCancelar);
            else if (cierre == QStringLiteral("Esc"))
                QTimer::singleShot(0, frm, [frm] { QTest::keyClick(frm, Qt::Key_Escape); });
            else if (cierre == QStringLiteral("cierre"))
                CerrarVentana(frm);
            else
                c.Clic(frm->btnAceptar);
        });
        const bool acepta = cierre == QStringLiteral("Aceptar");
        QCOMPARE(r, acepta);
        if (acepta)
            QCOMPARE(LineasGuardadas(l, l.ID).value(0).section(u':', 1, 1), QStringLiteral("150"));
        else
            QCOMPARE(LineasGuardadas(l, l.ID), antes);
        QCOMPARE(Dinero(Encabezado(l, l.ID, QStringLiteral("Costo"))), acepta ? Currency(350) : Currency(300));
        if (acepta) QCOMPARE(Dinero(Encabezado(l, l.ID, QStringLiteral("Total"))), Currency(350));
    }

    // Lines whose client values are all empty hold no sum: accepted without the zero-sum message.
    void clientesVacios_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::newRow("proyecto") << false;
        QTest::newRow("plantilla") << true;
    }
    void clientesVacios()
    {
        QFETCH(bool, plantilla);
        const Lado l = LadoDe(plantilla);
        Lineas(l, {QStringLiteral("10"), QStringLiteral("20")}, QStringLiteral("50"));
        demo->Exec(
            QStringLiteral("update %1 set Total_Cliente = null where %2 = %3").arg(l.Tabla, l.CampoID).arg(l.ID));
        const bool r = Llamar(l, l.ID, [&](TfrmCosteos* frm, modaldriver::Conductor& c) { c.Clic(frm->btnAceptar); });
        QVERIFY(r);
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(Dinero(Encabezado(l, l.ID, QStringLiteral("Total"))), Currency(50));
        QCOMPARE(Dinero(Encabezado(l, l.ID, QStringLiteral("Costo"))), Currency(30));
    }

    // A generation that fails at its third new line leaves every line and event as stored before it, the
    // window shows them, and "Aceptar" stores a header that agrees with them.
    void generarFallaAMitad_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::newRow("proyecto") << false;
        QTest::newRow("plantilla") << true;
    }
    void generarFallaAMitad()
    {
        QFETCH(bool, plantilla);
        const Lado l = LadoDe(plantilla);
        Lineas(l, {QStringLiteral("100"), QStringLiteral("200")}, QStringLiteral("300"));
        demo->Exec(QStringLiteral("create trigger tercera before insert on %1 when (select count(*) from %1 where %2 = "
                                  "new.%2) >= 2 begin select raise(abort, 'disco lleno'); end")
                       .arg(l.Tabla, l.CampoID));
        const QStringList antes = LineasGuardadas(l, l.ID);
        const int eventos = demo->Contar(QStringLiteral("Produccion_Avance"));
        FCajas.Answer(ui::IDYES);
        int mostradas = -1;
        const bool r = Llamar(l, l.ID, [&](TfrmCosteos* frm, modaldriver::Conductor& c) {
            frm->btnGenerar->click();
            QCoreApplication::processEvents();
            mostradas = frm->Lineas()->RecordCount();
            c.Clic(frm->btnAceptar);
        });
        QVERIFY(r);
        QVERIFY(FCajas.Records().size() >= 2);
        QVERIFY2(FCajas.Records().at(1).Text.contains(QStringLiteral("disco lleno")),
                 qPrintable(FCajas.Records().at(1).Text));
        QCOMPARE(LineasGuardadas(l, l.ID), antes);
        QCOMPARE(mostradas, 2);
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Avance")), eventos);
        QCOMPARE(Dinero(Encabezado(l, l.ID, QStringLiteral("Costo"))), Currency(300));
        QCOMPARE(Dinero(Encabezado(l, l.ID, QStringLiteral("Total"))), Currency(300));
    }

    // A value that would make the header's sums unstorable is refused when "Aceptar" stores the line: its box
    // once, the window open with the line in edit; "Cancelar" then closes without any further box.
    void valorQueElEncabezadoNoGuarda()
    {
        const Lado l = LadoDe(false);
        Lineas(l, {QStringLiteral("100"), QStringLiteral("200")}, QStringLiteral("300"));
        const QStringList antes = LineasGuardadas(l, l.ID);
        bool abierta = false, enEdicion = false;
        const bool r = Llamar(l, l.ID, [&](TfrmCosteos* frm, modaldriver::Conductor& c) {
            EscribirCelda(frm, 0, QStringLiteral("Total_MORVE"), QStringLiteral("99999999999.9999"));
            frm->btnAceptar->click();
            abierta = frm->isVisible();
            enEdicion = frm->Lineas()->State() == db::DataSetState::Edit;
            c.Clic(frm->btnCancelar);
        });
        QVERIFY(!r);
        QVERIFY(abierta);
        QVERIFY(enEdicion);
        QCOMPARE(FCajas.Records().size(), 1);
        QVERIFY2(FCajas.Last().Text.contains(QStringLiteral("15 cifras")), qPrintable(FCajas.Last().Text));
        QCOMPARE(LineasGuardadas(l, l.ID), antes);
    }

    // The template's first opening: one line per active concept in concept order, at zero, with the default
    // percentage, stamped with the template; no question; the first line current. They stay after the
    // close box; the screenshot shows the colours of the two value columns.
    void plantillaSinLineas()
    {
        const Lado l = LadoDe(true);
        int actual = 0;
        QString descripcion;
        const bool r = Llamar(l, 3, [&](TfrmCosteos* frm, modaldriver::Conductor&) {
            actual = frm->Lineas()->RecNo();
            descripcion = frm->lblDescripcion->text();
            CerrarVentana(frm);
        });
        QVERIFY(!r);
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(actual, 1);
        QCOMPARE(descripcion, QStringLiteral("Tolva granelera (sin partidas)"));
        QStringList ceros;
        for (int c : kConceptos) ceros << QStringLiteral("%1:0:0").arg(c);
        QCOMPARE(LineasGuardadas(l, 3), ceros);
        const auto filas =
            demo->Filas(QStringLiteral("select distinct UID, Porcentaje_Ganancia, Notas from plantillas_Costeos "
                                       "where id_plantilla = 3"));
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas[0][0].toString(), l.UID);
        QCOMPARE(filas[0][1].toDouble(), 15.5);  // the default percentage of the settings
        QCOMPARE(filas[0][2].toString(), QString());
    }

    // Both windows as they open: captions, columns, navigator, the template's colours (looked for in the
    // picture), footer sums; screenshots for people to look at.
    void aspecto_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("columnas");
        QTest::addColumn<QString>("sumaMORVE");
        QTest::addColumn<QString>("sumaCliente");
        QTest::newRow("project 1") << false << 1 << "Avances"
                                   << QStringList{"Avance de", "Valor MORVE", "Porcentaje", "Valor Cliente", "Notas"}
                                   << "$ 129,000.00"
                                   << "$ 150,305.00";
        QTest::newRow("template 1") << true << 1 << "Costeo de la plantilla"
                                    << QStringList{"Costeo de", "Valor MORVE", "Porcentaje de ganancia",
                                                   "Valor Cliente", "Notas"}
                                    << "$ 51,000.00"
                                    << "$ 59,700.00";
    }
    void aspecto()
    {
        QFETCH(bool, plantilla);
        QFETCH(int, id);
        QFETCH(QString, caption);
        QFETCH(QStringList, columnas);
        QFETCH(QString, sumaMORVE);
        QFETCH(QString, sumaCliente);
        const Lado l = LadoDe(plantilla);
        QImage imagen;
        QRect celdaMORVE, celdaCliente;
        Llamar(l, id, [&](TfrmCosteos* frm, modaldriver::Conductor& c) {
            QCOMPARE(frm->Caption(), caption);
            ui::DBTableView* v = frm->grdCosteosDBTV;
            QStringList visibles;
            for (int i = 0; i < v->ColumnCount(); ++i)
                if (v->ColumnAt(i).Visible)
                    visibles << v->Model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            QCOMPARE(visibles, columnas);
            QCOMPARE(v->FooterText(QStringLiteral("Total_MORVE")), sumaMORVE);
            QCOMPARE(v->FooterText(QStringLiteral("Total_Cliente")), sumaCliente);
            for (int b : {ui::nbInsert, ui::nbDelete, ui::nbEdit, ui::nbPost, ui::nbCancel})
                QVERIFY(v->Navigator()->ButtonVisible(b));
            QVERIFY(!v->Navigator()->ButtonVisible(ui::nbFirst));
            QCOMPARE(v->Navigator()->InfoText(), QStringLiteral("1 de %1").arg(plantilla ? 4 : 7));
            QCOMPARE(frm->lblDescripcion->text(), Encabezado(l, id, QStringLiteral("Descripcion")).toString());
            QTest::qWait(50);
            Captura(frm, plantilla ? QStringLiteral("fPlantillaCosteos.png") : QStringLiteral("fProyectoCosteos.png"));
            imagen = v->Table()->viewport()->grab().toImage();
            // a point of the second row, near the left edge of each value cell: no text there
            const int y = v->Table()->rowViewportPosition(1) + 3;
            celdaMORVE =
                QRect(v->Table()->columnViewportPosition(v->ColumnIndex(QStringLiteral("Total_MORVE"))) + 3, y, 1, 1);
            celdaCliente =
                QRect(v->Table()->columnViewportPosition(v->ColumnIndex(QStringLiteral("Total_Cliente"))) + 3, y, 1, 1);
            c.Clic(frm->btnCancelar);
        });
        const qreal dpr = imagen.devicePixelRatio();
        const QColor morve = imagen.pixelColor(QPoint(int(celdaMORVE.x() * dpr), int(celdaMORVE.y() * dpr)));
        const QColor cliente = imagen.pixelColor(QPoint(int(celdaCliente.x() * dpr), int(celdaCliente.y() * dpr)));
        if (plantilla) {
            QCOMPARE(morve, QColor(255, 237, 182));
            QCOMPARE(cliente, QColor(169, 227, 216));
        } else {
            QVERIFY(morve != QColor(255, 237, 182));
            QCOMPARE(morve, cliente);
        }
        // opened and cancelled: nothing changed
        QCOMPARE(Dinero(Encabezado(l, id, QStringLiteral("Costo"))), plantilla ? Currency(51000) : Currency(129000));
    }

    // Editing an internal value in the grid moves the footer and the cost shown at once; the line is stored
    // when left, and the header keeps the cost of the stored lines however the window is left ("Cancelar",
    // the close box, "Aceptar" with Yes). A line still being edited at "Cancelar" is dropped with its cost.
    void costoAlDia_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::addColumn<QString>("salida");  // "cancelar", "cierre", "aceptar", "sin salir de la fila"
        for (bool p : {false, true})
            for (const char* s : {"cancelar", "cierre", "aceptar", "sin salir de la fila"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(p ? "template" : "project", s)))
                    << p << QString::fromLatin1(s);
    }
    void costoAlDia()
    {
        QFETCH(bool, plantilla);
        QFETCH(QString, salida);
        const Lado l = LadoDe(plantilla);
        const int id = 1;
        const Currency costoAntes = Dinero(Encabezado(l, id, QStringLiteral("Costo")));
        const Currency totalAntes = Dinero(Encabezado(l, id, QStringLiteral("Total")));
        const QString descripcion = Encabezado(l, id, QStringLiteral("Descripcion")).toString();
        // first line's internal value: 15000 (project) or 12000 (template), becomes 15000.0001 / 12000.0001
        const Currency nuevoPrimero = (plantilla ? Currency(12000) : Currency(15000)) + Currency::FromRaw(1);
        const Currency costoNuevo = costoAntes + Currency::FromRaw(1);
        QString costoMostrado, pieMostrado;
        if (salida == QLatin1String("aceptar")) FCajas.Answer(ui::IDYES);
        const bool r = Llamar(l, id, [&](TfrmCosteos* frm, modaldriver::Conductor& c) {
            EscribirCelda(frm, 0, QStringLiteral("Total_MORVE"), nuevoPrimero.ToString());
            costoMostrado = frm->dbtCosto->text();
            pieMostrado = frm->grdCosteosDBTV->FooterText(QStringLiteral("Total_MORVE"));
            // the header's other fields change too, as only a confirmed window may store them
            frm->Encabezado()->FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("no guardar"));
            if (salida != QLatin1String("sin salir de la fila"))
                QTest::keyClick(frm->grdCosteosDBTV->Table(), Qt::Key_Down);
            if (salida == QLatin1String("cierre"))
                CerrarVentana(frm);
            else
                c.Clic(salida == QLatin1String("aceptar") ? static_cast<QAbstractButton*>(frm->btnAceptar)
                                                          : frm->btnCancelar);
        });
        QCOMPARE(r, salida == QLatin1String("aceptar"));
        QCOMPARE(pieMostrado, rtl::FormatCurr(QStringLiteral("$ ,0.00"), costoNuevo));
        QCOMPARE(costoMostrado, rtl::FormatMoney(costoNuevo));  // money in the label reads as money
        const bool guardada = salida != QLatin1String("sin salir de la fila");
        QCOMPARE(LineasGuardadas(l, id).first().section(u':', 1, 1),
                 (guardada ? nuevoPrimero : nuevoPrimero - Currency::FromRaw(1)).ToString());
        QCOMPARE(Dinero(Encabezado(l, id, QStringLiteral("Costo"))), guardada ? costoNuevo : costoAntes);
        if (salida == QLatin1String("aceptar")) {
            QCOMPARE(Encabezado(l, id, QStringLiteral("Descripcion")).toString(), QStringLiteral("no guardar"));
            QVERIFY(Dinero(Encabezado(l, id, QStringLiteral("Total"))) != totalAntes);
        } else {
            QCOMPARE(Encabezado(l, id, QStringLiteral("Descripcion")).toString(), descripcion);
            QCOMPARE(Dinero(Encabezado(l, id, QStringLiteral("Total"))), totalAntes);
        }
    }

    // The navigator's delete: at once in the project window; the template window asks first.
    void borrarNavegador_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::addColumn<int>("respuesta");  // 0: no question
        QTest::addColumn<int>("quedan");
        QTest::newRow("project") << false << 0 << 6;
        QTest::newRow("template, OK") << true << ui::IDOK << 3;
        QTest::newRow("template, Cancel") << true << ui::IDCANCEL << 4;
    }
    void borrarNavegador()
    {
        QFETCH(bool, plantilla);
        QFETCH(int, respuesta);
        QFETCH(int, quedan);
        const Lado l = LadoDe(plantilla);
        if (respuesta) FCajas.Answer(respuesta);
        Llamar(l, 1, [&](TfrmCosteos* frm, modaldriver::Conductor& c) {
            QTest::mouseClick(frm->grdCosteosDBTV->Navigator()->ButtonWidget(ui::nbDelete), Qt::LeftButton);
            c.Clic(frm->btnCancelar);
        });
        QCOMPARE(FCajas.Records().size(), respuesta ? 1 : 0);
        if (respuesta) QCOMPARE(FCajas.Last().Text, ui::DBNavigator::DeleteConfirmationText());
        QCOMPARE(LineasGuardadas(l, 1).size(), quedan);
    }

    // The pop-up menu: "Agregar" appends a line, "Editar" edits the focused one, "Eliminar" deletes it
    // without a question, in both windows.
    void menu_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::newRow("project") << false;
        QTest::newRow("template") << true;
    }
    void menu()
    {
        QFETCH(bool, plantilla);
        const Lado l = LadoDe(plantilla);
        const int antes = LineasGuardadas(l, 1).size();
        db::DataSetState trasAgregar{}, trasEditar{};
        QStringList menu;
        Llamar(l, 1, [&](TfrmCosteos* frm, modaldriver::Conductor& c) {
            for (QAction* a : frm->ppCosteos->actions()) menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
            frm->mnAgregar->trigger();
            trasAgregar = frm->Lineas()->State();
            frm->Lineas()->Cancel();
            frm->grdCosteosDBTV->FocusRow(1);
            frm->mnEditar->trigger();
            trasEditar = frm->Lineas()->State();
            frm->Lineas()->Cancel();
            frm->N2->trigger();
            c.Clic(frm->btnCancelar);
        });
        QCOMPARE(menu, (QStringList{"Agregar", "Editar", "-", "Eliminar"}));
        QCOMPARE(trasAgregar, db::DataSetState::Insert);
        QCOMPARE(trasEditar, db::DataSetState::Edit);
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(LineasGuardadas(l, 1).size(), antes - 1);
    }

    // Headers the functions cannot edit: the function's box, nothing stored, false.
    void sinEncabezado_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::addColumn<int>("id");
        QTest::newRow("project 0") << false << 0;
        QTest::newRow("project 99") << false << 99;
        QTest::newRow("template 0") << true << 0;
        QTest::newRow("template 99") << true << 99;
    }
    void sinEncabezado()
    {
        QFETCH(bool, plantilla);
        QFETCH(int, id);
        const Lado l = LadoDe(plantilla);
        const int encabezados = demo->Contar(l.Encabezado);
        const int lineas = demo->Contar(l.Tabla);
        modaldriver::Conductor conductor;
        const uint8_t r = plantilla ? CosteosPlantillas(0, 2, id) : CosteosProduccion(0, 2, id);
        QCOMPARE(r, uint8_t(0));
        QCOMPARE(conductor.Inesperadas(), QStringList());
        QCOMPARE(FCajas.Records().size(), 1);
        QVERIFY2(FCajas.Last().Text.startsWith(kErrorCosteos + QStringLiteral("\r\n\r\n")),
                 qPrintable(FCajas.Last().Text));
        QCOMPARE(demo->Contar(l.Encabezado), encabezados);
        QCOMPARE(demo->Contar(l.Tabla), lineas);
    }
};

QTEST_MAIN(TestFCosteos)
#include "tst_fcosteos.moc"
