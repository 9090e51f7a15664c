// PartidasPlantillas as the host calls it, with its window and the products module's picker (libVRX05.so)
// driven offscreen on the demo data: the lines grid enabled once the template has an element, the product
// pick of an element (a text the product list lacks, a product without and with line items, answering No,
// picking twice), loading that fails midway, the context menu on both views, the extra check, Esc, a
// missing products module, and the template total kept in step with its stored lines.
#include "VRX03.h"
#include "platform/os/Library.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Navigator.h"
#include "production/fPlantillaPartidas.h"
#include "support/DemoVRX03.h"
#include "support/ModalDriver.h"
#include "support/ModuleEnvironment.h"
#include "support/PartidasTestCase.h"
#include "support/Typing.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>

using demovrx03::Demo;
using Guion = modaldriver::Conductor;

namespace {

constexpr int64_t kUsuario = 2;
const QString kPregunta = QStringLiteral("¿Deseas cargar las partidas del producto?");

TfrmPlantillaPartidas* Ventana(QWidget* w)
{
    return qobject_cast<TfrmPlantillaPartidas*>(w);
}

// A real click on the ellipsis button of an element row (the new-item row included).
void ClicProducto(TfrmPlantillaPartidas* f, int row)
{
    QTableView* t = f->grdElementosDBTV->Table();
    const int col = f->grdElementosDBTV->ColumnIndex(QStringLiteral("grdElementosDBTVDescripcion"));
    const QRect r = t->visualRect(f->grdElementosDBTV->Model()->index(row, col));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(r.right() - 6, r.center().y()));
}

}  // namespace

class TestFPlantillaPartidas : public testsupport::PartidasTestCase {
    Q_OBJECT

    int Contar(const QString& tabla, int plantilla) const
    {
        if (tabla == QStringLiteral("Plantillas_Subpartidas"))
            return demo->Contar(tabla, QStringLiteral("id_plantillaProducto in (select id_plantillaProducto from "
                                                      "Plantillas_Partidas where id_plantilla = %1)")
                                           .arg(plantilla));
        return demo->Contar(tabla, QStringLiteral("id_plantilla = %1").arg(plantilla));
    }

public:
    TestFPlantillaPartidas() : PartidasTestCase("Plantillas", "Plantillas_Partidas", "id_plantilla") {}

private slots:
    void init() { AbrirDemo(); }  // its data module only reads the tables afterwards
    void cleanup() { CerrarDemo(); }

    // A template without elements: the lines grid disabled, "Aceptar" refused with the extra check's box; a
    // product picked on the new-item row makes the first element and enables the lines.
    void sinElementos()
    {
        Guion g;
        bool antes = true, despues = false, abierto = false;
        QString descripcion;
        g.En(QStringLiteral("frmPlantillaPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            antes = f->grdPartidas->isEnabled();
            descripcion = f->lblDescripcion->text();
            f->btnAceptar->click();
            abierto = f->isVisible();
            g.Luego([f] { ClicProducto(f, 0); });
        });
        g.En(QStringLiteral("lista"), [&](QWidget* w) { g.ElegirEnLista(w, QStringLiteral("Jaula ganadera")); });
        g.En(QStringLiteral("frmPlantillaPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            despues = f->grdPartidas->isEnabled();
            g.Clic(f->btnAceptar);
        });
        QCOMPARE(PartidasPlantillas(0, kUsuario, 3), uint8_t(1));
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(descripcion, QStringLiteral("Tolva granelera (sin partidas)"));
        QVERIFY(!antes);
        QVERIFY(abierto);
        QVERIFY(despues);
        // the extra check's box only: a product without line items asks nothing
        QCOMPARE(FCajas.Records().size(), 1);
        QCOMPARE(FCajas.Records().at(0).Text, QStringLiteral("Debe capturar por lo menos un producto"));
        const QList<QVariantList> e = demo->Filas(
            QStringLiteral("select id_producto, Descripcion, UID from Plantillas_Elementos where id_plantilla = 3"));
        QCOMPARE(e, (QList<QVariantList>{{5, QStringLiteral("Jaula ganadera de 28 pies"),
                                          QStringLiteral("{70000000-0000-4000-8000-000000000003}")}}));
    }

    void productoDelElemento_data()
    {
        QTest::addColumn<QString>("buscar");
        QTest::addColumn<QList<int>>("respuestas");  // one pick per answer; 0: no question expected
        QTest::addColumn<qint64>("producto");
        QTest::addColumn<int>("lineas");
        QTest::addColumn<int>("subpartidas");
        QTest::addColumn<double>("total");
        QTest::newRow("text not in the product list")
            << "Lámina de acero" << QList<int>{0} << qint64(0) << 0 << 0 << 0.0;
        QTest::newRow("lines, answered No") << "Caja seca" << QList<int>{ui::IDNO} << qint64(1) << 0 << 0 << 0.0;
        QTest::newRow("lines, answered Yes") << "Caja seca" << QList<int>{ui::IDYES} << qint64(1) << 3 << 5 << 970000.0;
        QTest::newRow("picked twice") << "Caja seca" << QList<int>{ui::IDYES, ui::IDYES} << qint64(1) << 6 << 10
                                      << 1940000.0;
    }
    void productoDelElemento()
    {
        QFETCH(QString, buscar);
        QFETCH(QList<int>, respuestas);
        QFETCH(qint64, producto);
        QFETCH(int, lineas);
        QFETCH(int, subpartidas);
        QFETCH(double, total);
        int preguntas = 0;
        for (int r : respuestas)
            if (r) {
                FCajas.Answer(r);
                ++preguntas;
            }
        Guion g;
        bool indicador = true;
        for (qsizetype i = 0; i < respuestas.size(); ++i) {
            g.En(QStringLiteral("frmPlantillaPartidas"), [&g](QWidget* w) {
                auto* f = Ventana(w);
                g.Luego([f] { ClicProducto(f, 0); });
            });
            g.En(QStringLiteral("lista"), [&g, buscar](QWidget* w) { g.ElegirEnLista(w, buscar); });
        }
        g.En(QStringLiteral("frmPlantillaPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            indicador = f->aciProducto->Active();
            if (lineas > 0) {
                testsupport::AbrirSubpartidas(f->grdPartidasDBTV, 0);
                QDir().mkpath(testsupport::ArtefactFolder());
                w->grab().save(testsupport::ArtefactFolder() + QStringLiteral("/plantillapartidas_cargadas.png"));
            }
            g.Clic(f->btnAceptar);
        });
        QCOMPARE(PartidasPlantillas(0, kUsuario, 3), uint8_t(1));
        QCOMPARE(g.Inesperadas(), QStringList());
        QVERIFY(!indicador);
        QCOMPARE(FCajas.Records().size(), preguntas);
        for (const ui::MessageBoxRecord& c : FCajas.Records()) {
            QCOMPARE(c.Text, kPregunta);
            QCOMPARE(c.Caption, QStringLiteral("Producto"));
            QCOMPARE(c.Icon, ui::BoxIcon::Warning);
            QCOMPARE(c.DefaultButton, ui::IDYES);
        }
        QCOMPARE(Contar(QStringLiteral("Plantillas_Elementos"), 3), 1);
        QCOMPARE(demo->Valor(QStringLiteral("select id_producto from Plantillas_Elementos where id_plantilla = 3"))
                     .toLongLong(),
                 producto);
        QCOMPARE(Contar(QStringLiteral("Plantillas_Partidas"), 3), lineas);
        QCOMPARE(Contar(QStringLiteral("Plantillas_Subpartidas"), 3), subpartidas);
        QCOMPARE(Total(3), rtl::Currency::FromDouble(total));
        if (lineas > 0) {
            // each line as the product has it, hanging from the element, with the template's GUID text
            const QList<QVariantList> l = demo->Filas(QStringLiteral(
                "select p.id_producto, p.Cantidad, p.Importe, p.Observaciones, p.UID from Plantillas_Partidas p "
                "join Plantillas_Elementos e on e.id_plantillaelemento = p.id_plantillaelemento "
                "where p.id_plantilla = 3 order by p.id_plantillaProducto"));
            QCOMPARE(l.size(), lineas);
            QCOMPARE(l.at(0).at(0).toInt(), 1);
            QCOMPARE(l.at(0).at(1).toInt(), 1);
            QCOMPARE(rtl::Currency::FromVariant(l.at(0).at(2)), rtl::Currency(265000));
            QCOMPARE(l.at(0).at(3).toString(),
                     QStringLiteral("Bastidor de PTR con travesaños a cada 30 cm y perno rey certificado."));
            QCOMPARE(l.at(0).at(4).toString(), QStringLiteral("{70000000-0000-4000-8000-000000000003}"));
        }
    }

    // A product sub-item that the sub-item rule refuses: its error shows, the rows before it stay stored,
    // the activity indicator stops; refused, the template keeps the total of the lines it holds.
    void cargaQueFallaAMitad()
    {
        demo->Exec(
            QStringLiteral("insert into Productos_SubPartidas (id_productoPartida, "
                           "id_producto, UID, Descripcion) values (2, 1, "
                           "'{20000000-0000-4000-8000-000000000001}', '')"));
        FCajas.Answer(ui::IDYES);
        Guion g;
        bool indicador = true, abierto = false;
        g.En(QStringLiteral("frmPlantillaPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            g.Luego([f] { ClicProducto(f, 0); });
        });
        g.En(QStringLiteral("lista"), [&](QWidget* w) { g.ElegirEnLista(w, QStringLiteral("Caja seca")); });
        g.En(QStringLiteral("frmPlantillaPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            indicador = f->aciProducto->Active();
            abierto = f->isVisible();
            g.Clic(f->btnCancelar);
        });
        QCOMPARE(PartidasPlantillas(0, kUsuario, 3), uint8_t(0));
        QCOMPARE(g.Inesperadas(), QStringList());
        QVERIFY(abierto);
        QVERIFY(!indicador);
        QCOMPARE(FCajas.Records().size(), 2);
        QVERIFY2(FCajas.Last().Text.contains(QStringLiteral("La descripción no puede estar en blanco")),
                 qPrintable(FCajas.Last().Text));
        QCOMPARE(Contar(QStringLiteral("Plantillas_Partidas"), 3), 2);
        QCOMPARE(Contar(QStringLiteral("Plantillas_Subpartidas"), 3), 5);
        QCOMPARE(Total(3), SumaLineas(3));
        QCOMPARE(Total(3), rtl::Currency(660000));
    }

    // The context menu acts on the view it is opened on: a sub-item from the sub-items, a line from the
    // lines; the window asks nothing of its own.
    void menuContextual()
    {
        Guion g;
        g.En(QStringLiteral("frmPlantillaPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            QVERIFY(QTest::qWaitForWindowActive(w));  // the menu acts on the view that has the focus
            QTableView* t = f->grdPartidasDBTV->Table();
            testsupport::AbrirSubpartidas(f->grdPartidasDBTV, 0);
            QTableView* st = f->grdPartidasDBTVSubPartidas->Table();
            st->setFocus();
            st->setCurrentIndex(f->grdPartidasDBTVSubPartidas->Model()->index(0, 0));
            f->N2->trigger();
            t->setFocus();
            t->setCurrentIndex(f->grdPartidasDBTV->Model()->index(1, 0));
            f->N2->trigger();
            // Ins adds a line, F2 edits the focused one
            QTest::keyClick(t, Qt::Key_Insert);
            const bool insertando = dmVRX03->fdqPlantillaPartidas.State() == db::DataSetState::Insert;
            dmVRX03->fdqPlantillaPartidas.Cancel();
            QTest::keyClick(t, Qt::Key_F2);
            const bool editando = dmVRX03->fdqPlantillaPartidas.State() == db::DataSetState::Edit;
            dmVRX03->fdqPlantillaPartidas.Cancel();
            QVERIFY(insertando);
            QVERIFY(editando);
            g.Luego([f] { QTest::keyClick(f, Qt::Key_Escape); });
        });
        QCOMPARE(PartidasPlantillas(0, kUsuario, 1), uint8_t(0));
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(demo->Contar(QStringLiteral("Plantillas_Subpartidas"), QStringLiteral("id_plantillasubpartidas = 1")),
                 0);
        QCOMPARE(demo->Contar(QStringLiteral("Plantillas_Subpartidas"), QStringLiteral("id_plantillasubpartidas = 2")),
                 1);
        QCOMPARE(demo->Contar(QStringLiteral("Plantillas_Partidas"), QStringLiteral("id_plantillaProducto = 2")), 0);
        QCOMPARE(Contar(QStringLiteral("Plantillas_Partidas"), 1), 3);
        QCOMPARE(Total(1), SumaLineas(1));
    }

    // F2 on a sub-item reached with Down edits that sub-item: what is typed next is its description.
    void editarSubpartidaConElTeclado()
    {
        Guion g;
        bool enSubpartidas = false;
        g.En(QStringLiteral("frmPlantillaPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            g.Luego([&, f] {
                QVERIFY(QTest::qWaitForWindowActive(f));
                testsupport::AbrirSubpartidas(f->grdPartidasDBTV, 0);
                QTest::keyClick(f->focusWidget(), Qt::Key_Down);
                QTest::keyClick(f->focusWidget(), Qt::Key_Down);
                enSubpartidas = f->focusWidget() == f->grdPartidasDBTVSubPartidas->Table();
                QTest::keyClick(f->focusWidget(), Qt::Key_F2);
                QCoreApplication::processEvents();
                testsupport::Type(QStringLiteral("Soldadura MIG"), f);
                testsupport::PressEnter(f);
                QCoreApplication::processEvents();
                QTest::mouseClick(f->grdPartidasDBTVSubPartidas->Navigator()->ButtonWidget(ui::nbPost), Qt::LeftButton);
                QCoreApplication::processEvents();
                f->btnAceptar->click();
            });
        });
        QCOMPARE(PartidasPlantillas(0, kUsuario, 1), uint8_t(1));
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(FCajas.Records().size(), 0);
        QVERIFY(enSubpartidas);
        QCOMPARE(demo->Valor(QStringLiteral(
                                 "select Descripcion from Plantillas_Subpartidas where id_plantillasubpartidas = 2"))
                     .toString(),
                 QStringLiteral("Soldadura MIG"));
        QCOMPARE(
            demo->Valor(QStringLiteral("select id_producto from Plantillas_Partidas where id_plantillaProducto = 1"))
                .toInt(),
            102);
    }

    // A sub-item's description typed in its cell (F2, a click on the cell, keys) and left pending in its open editor:
    // "Aceptar" stores it, "Cancelar" leaves it as stored.
    void subpartidaPendienteAlCerrar_data()
    {
        QTest::addColumn<bool>("acepta");
        QTest::newRow("Aceptar") << true;
        QTest::newRow("Cancelar") << false;
    }
    void subpartidaPendienteAlCerrar()
    {
        QFETCH(bool, acepta);
        const QString sql =
            QStringLiteral("select Descripcion from Plantillas_Subpartidas where id_plantillasubpartidas = 1");
        const QString antes = demo->Valor(sql).toString();
        const QString nuevo = QStringLiteral("Corte, doblez y pintura");
        Guion g;
        bool pendiente = false;
        g.En(QStringLiteral("frmPlantillaPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            QVERIFY(QTest::qWaitForWindowActive(w));  // on a real display the focus comes with the activation
            testsupport::AbrirSubpartidas(f->grdPartidasDBTV, 0);  // line 1
            ui::DBTableView* s = f->grdPartidasDBTVSubPartidas;
            QTableView* st = s->Table();
            QVERIFY(dmVRX03->fdqPlantillaSubpartidas.Locate(QStringLiteral("id_plantillasubpartidas"), 1));
            const QModelIndex celda = s->Model()->index(dmVRX03->fdqPlantillaSubpartidas.RecNo() - 1,
                                                        s->ColumnIndex(QStringLiteral("Descripcion")));
            st->setFocus();
            st->setCurrentIndex(celda);
            QTest::keyClick(st, Qt::Key_F2);
            // F2 is the window's "edit" command (the row in edit); a click on the current cell opens its editor
            const QPoint punto = st->visualRect(celda).center();
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            QTest::mousePress(st->viewport(), Qt::LeftButton, {}, punto);
            QTest::qWait(100);
            QTest::mouseRelease(st->viewport(), Qt::LeftButton, {}, punto);
            QTest::qWait(QApplication::doubleClickInterval() + 50);
            QWidget* foco = QApplication::focusWidget();
            if (!st->indexWidget(celda) || !foco) {
                g.Clic(f->btnCancelar);
                QFAIL("no cell editor");
            }
            QTest::keyClick(foco, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(foco, nuevo);
            pendiente = st->indexWidget(celda) != nullptr;
            g.Clic(acepta ? f->btnAceptar : f->btnCancelar);
        });
        QCOMPARE(PartidasPlantillas(0, kUsuario, 1), uint8_t(acepta ? 1 : 0));
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(FCajas.Records().size(), 0);
        QVERIFY(pendiente);
        QCOMPARE(demo->Valor(sql).toString(), acepta ? nuevo : antes);
        QCOMPARE(Contar(QStringLiteral("Plantillas_Subpartidas"), 1), 3);
        QCOMPARE(Total(1), SumaLineas(1));
    }

    // The products module missing: the box of the sibling call, the element unchanged, the indicator stopped.
    // The sub-items' counter reads the rows the open line shows, through adding one, moving to another line
    // and element and back, deleting and cancelling.
    void contadorDeSubpartidas()
    {
        Guion g;
        QStringList vistos, esperados;
        g.En(QStringLiteral("frmPlantillaPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            g.Luego([&, f] {
                QVERIFY(QTest::qWaitForWindowActive(f));
                ui::DBTableView* s = f->grdPartidasDBTVSubPartidas;
                auto asentar = [] {
                    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
                };
                auto abrir = [&](int linea) {
                    testsupport::AbrirSubpartidas(f->grdPartidasDBTV, linea);
                    asentar();
                };
                auto boton = [&](int b) {
                    QToolButton* btn = s->Navigator()->ButtonWidget(b);
                    QTest::mousePress(btn, Qt::LeftButton);
                    QTest::qWait(100);
                    QTest::mouseRelease(btn, Qt::LeftButton);
                    asentar();
                };
                // what the counter says and what the view shows ("index de rows")
                auto anotar = [&] {
                    asentar();
                    vistos << s->Navigator()->findChild<QLabel*>()->text();
                    int filas = 0;
                    for (int r = 0; r < s->Model()->rowCount(); ++r)
                        if (!s->Model()->IsNewItemRow(r)) ++filas;
                    esperados << QStringLiteral("%1 de %2").arg(s->DataSet()->RecNo()).arg(filas);
                };
                abrir(0);
                anotar();
                boton(ui::nbInsert);
                QTest::keyClick(s->Table(), Qt::Key_F2);
                QTest::keyClicks(f->focusWidget(), QStringLiteral("Pintura"));
                QTest::keyClick(f->focusWidget(), Qt::Key_Return);
                boton(ui::nbPost);
                anotar();
                abrir(1);
                anotar();
                abrir(0);
                anotar();
                // the second element's lines, then the first's again
                QTableView* e = f->grdElementosDBTV->Table();
                e->setFocus();
                e->setCurrentIndex(f->grdElementosDBTV->Model()->index(1, 0));
                asentar();
                e->setCurrentIndex(f->grdElementosDBTV->Model()->index(0, 0));
                asentar();
                abrir(0);
                anotar();
                boton(ui::nbInsert);
                boton(ui::nbCancel);
                anotar();
                boton(ui::nbDelete);  // confirmed by the scripted box
                anotar();
                g.Clic(f->btnCancelar);
            });
        });
        QCOMPARE(PartidasPlantillas(0, kUsuario, 1), uint8_t(0));
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(vistos, esperados);
        QStringList filas;
        for (const QString& e : esperados) filas << e.section(u' ', 2);
        QCOMPARE(filas, (QStringList{"2", "3", "0", "3", "3", "3", "2"}));
    }

    void sinModuloDeProductos()
    {
        testsupport::TestFolder vacia;
        Guion g;
        bool indicador = true;
        g.En(QStringLiteral("frmPlantillaPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            {
                os::ScopedLibrarySearch busqueda({vacia.Path()});
                ClicProducto(f, 0);
            }
            indicador = f->aciProducto->Active();
            g.Clic(f->btnCancelar);
        });
        QCOMPARE(PartidasPlantillas(0, kUsuario, 1), uint8_t(0));
        QCOMPARE(g.Inesperadas(), QStringList());
        QVERIFY(!indicador);
        QCOMPARE(FCajas.Records().size(), 1);
        QVERIFY(FCajas.Last().Text.startsWith(QStringLiteral("Ocurrió un problema al cargar la Dll.")));
        QCOMPARE(
            demo->Valor(QStringLiteral("select Descripcion from Plantillas_Elementos where id_plantillaelemento = 1"))
                .toString(),
            QStringLiteral("Caja seca de 53 pies"));
    }
};

QTEST_MAIN(TestFPlantillaPartidas)
#include "tst_fplantillapartidas.moc"
