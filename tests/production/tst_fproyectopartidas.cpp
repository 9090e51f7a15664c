// PartidasProduccion as the host calls it, with its window, the products module's picker (libVRX05.so)
// and the order-line picker driven offscreen on the demo data: the line search with and without an order,
// a search on a line replaces it, the picker's list and its button, the nested sub-items edited by typing,
// the memo and the edit form of a sub-item, the extra check, Esc, a missing products module, and the header
// total kept in step with the stored lines whichever button closes the window.
#include "VRX03.h"
#include "platform/os/Library.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Navigator.h"
#include "production/fBuscarPedidoDetalle.h"
#include "production/fProyectoPartidas.h"
#include "support/DemoVRX03.h"
#include "support/ModalDriver.h"
#include "support/ModuleEnvironment.h"
#include "support/PartidasTestCase.h"
#include "support/Typing.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using demovrx03::Demo;
using Guion = modaldriver::Conductor;

namespace {

const QString kErrorPartidas = QStringLiteral("Error el editar las Costeos");
constexpr int64_t kUsuario = 2;

TfrmProyectoPartidas* Ventana(QWidget* w)
{
    return qobject_cast<TfrmProyectoPartidas*>(w);
}

// A real click on the search button of a view row (the new-item row included).
void ClicBuscar(TfrmProyectoPartidas* f, int row)
{
    QTableView* t = f->grdPartidasDBTV->Table();
    const int col = f->grdPartidasDBTV->ColumnIndex(QStringLiteral("grdPartidasDBTVBuscar"));
    t->scrollTo(f->grdPartidasDBTV->Model()->index(row, col));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      t->visualRect(f->grdPartidasDBTV->Model()->index(row, col)).center());
}

void Foto(QWidget* w, const QString& nombre)
{
    QDir().mkpath(testsupport::ArtefactFolder());
    QVERIFY(w->grab().save(testsupport::ArtefactFolder() + u'/' + nombre));
}

}  // namespace

class TestFProyectoPartidas : public testsupport::PartidasTestCase {
    Q_OBJECT

    QVariantList Linea(int id) const
    {
        return demo
            ->Filas(QStringLiteral("select id_producto, Cantidad, Precio_Unitario, Importe, Descripcion, "
                                   "Observaciones, id_produccionelemento from Produccion_Partidas "
                                   "where id_produccionPartida = ?"),
                    {id})
            .value(0);
    }

public:
    TestFProyectoPartidas() : PartidasTestCase("Produccion", "Produccion_Partidas", "id_produccion") {}

private slots:
    void init() { AbrirDemo(); }  // its data module only reads the tables afterwards
    void cleanup() { CerrarDemo(); }

    // Without an order the search asks the products module for a product by id; the line searched on takes
    // it (product, price, kind, description, quantity 1, the first element) and no line is added.
    void sinPedidoBuscaPorId()
    {
        Guion g;
        QString pedido;
        int lineasAntes = -1, hueco = -1;
        bool completo = false;
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            pedido = f->lblPedido->text();
            hueco = f->dbtFolio->geometry().left() - f->lblProyecto->geometry().right();
            completo = f->lblPedido->width() >= f->lblPedido->sizeHint().width();
            lineasAntes = f->grdPartidasDBTV->Model()->rowCount();
            g.Luego([f] { ClicBuscar(f, 1); });
        });
        g.En(QStringLiteral("lista"), [&](QWidget* w) { g.ElegirEnLista(w, QStringLiteral("Llanta radial")); });
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            QTest::keyClick(f->grdPartidasDBTV->Table(), Qt::Key_Plus);
            QCoreApplication::processEvents();
            Foto(w, QStringLiteral("proyectopartidas_sinpedido.png"));
            g.Clic(f->btnAceptar);
        });
        QCOMPARE(PartidasProduccion(0, kUsuario, 2), uint8_t(1));
        QCOMPARE(g.Pendientes(), 0);
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(pedido, QStringLiteral("No hay pedido asignado"));
        // the label is whole and does not push the folio away from "Proyecto:"
        QVERIFY(completo);
        QVERIFY2(hueco >= 0 && hueco <= 20, qPrintable(QString::number(hueco)));
        QCOMPARE(lineasAntes, 5);  // four lines and the new-item row
        QCOMPARE(FCajas.Records().size(), 0);
        // line 6 of project 2 replaced; element 3 is the project's first
        QCOMPARE(Linea(6), (QVariantList{202, 1, 7450, 7450, QStringLiteral("Llanta radial 295/75 R22.5"),
                                         QStringLiteral("Reventa"), 3}));
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Partidas"), QStringLiteral("id_produccion = 2")), 4);
        QCOMPARE(Total(2), SumaLineas(2));
    }

    // From the keyboard: Down into the open line's sub-items and out again; the navigator's "+" gives the new
    // sub-item the focus, and what is typed is its description, not the line's.
    void subpartidasConElTeclado()
    {
        Guion g;
        QString foco1, foco2;
        int filaSub = -1;
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            g.Luego([&, f] {
                QVERIFY(QTest::qWaitForWindowActive(f));
                QTableView* t = f->grdPartidasDBTV->Table();
                ui::DBTableView* s = f->grdPartidasDBTVSubpartidas;
                testsupport::AbrirSubpartidas(f->grdPartidasDBTV, 0);
                QTest::keyClick(f->focusWidget(), Qt::Key_Down);
                QTest::keyClick(f->focusWidget(), Qt::Key_Down);
                foco1 = f->focusWidget() == s->Table() ? QStringLiteral("subpartidas") : QString();
                filaSub = s->Table()->currentIndex().row();
                QTest::keyClick(f->focusWidget(), Qt::Key_Up);
                QTest::keyClick(f->focusWidget(), Qt::Key_Up);
                foco2 = f->focusWidget() == t ? QStringLiteral("partidas") : QString();
                QTest::mouseClick(s->Navigator()->ButtonWidget(ui::nbInsert), Qt::LeftButton);
                QCoreApplication::processEvents();
                testsupport::Type(QStringLiteral("Pintura final"), f);
                testsupport::PressEnter(f);
                QCoreApplication::processEvents();
                QTest::mouseClick(s->Navigator()->ButtonWidget(ui::nbPost), Qt::LeftButton);
                QCoreApplication::processEvents();
                f->btnAceptar->click();
            });
        });
        QCOMPARE(PartidasProduccion(0, kUsuario, 2), uint8_t(1));
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(foco1, QStringLiteral("subpartidas"));
        QCOMPARE(filaSub, 1);
        QCOMPARE(foco2, QStringLiteral("partidas"));
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Subpartidas"),
                              QStringLiteral("id_produccionPartida = 5 and Descripcion = 'Pintura final'")),
                 1);
        // the line itself untouched
        QCOMPARE(Linea(5).value(0).toInt(), 102);
        QCOMPARE(Linea(5).value(1).toInt(), 40);
    }

    // A search on the open line keeps it open over its own sub-items.
    void busquedaEnLaLineaAbierta()
    {
        Guion g;
        int abierta = -2, filas = -1;
        bool visible = false;
        QStringList textos;
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            testsupport::AbrirSubpartidas(f->grdPartidasDBTV, 0);
            g.Luego([f, t = f->grdPartidasDBTV->Table()] {
                // the button in the line's own band, above its sub-items
                const int col = f->grdPartidasDBTV->ColumnIndex(QStringLiteral("grdPartidasDBTVBuscar"));
                const QRect r = t->visualRect(f->grdPartidasDBTV->Model()->index(0, col));
                const int alto = f->grdPartidasLevelSubpartidas->BaseRowHeight();
                QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(r.center().x(), r.top() + alto / 2));
            });
        });
        g.En(QStringLiteral("lista"), [&](QWidget* w) { g.ElegirEnLista(w, QStringLiteral("Llanta radial")); });
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            QTest::qWait(20);
            abierta = f->grdPartidasLevelSubpartidas->ExpandedRow();
            // shown under its line, in the line's own height
            const int base = f->grdPartidasLevelSubpartidas->BaseRowHeight();
            QWidget* host = f->grdPartidasLevelSubpartidas->DetailHost();
            visible = host->isVisible() && host->height() > base &&
                      f->grdPartidasDBTV->Table()->rowHeight(0) == base + host->height();
            ui::DatasetModel* m = f->grdPartidasDBTVSubpartidas->Model();
            filas = m->rowCount();
            for (int r = 0; r < m->rowCount(); ++r) textos << m->CellText(r, 0);
            Foto(w, QStringLiteral("proyectopartidas_busqueda_abierta.png"));
            g.Clic(f->btnAceptar);
        });
        QCOMPARE(PartidasProduccion(0, kUsuario, 2), uint8_t(1));
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(Linea(5).value(0).toInt(), 202);
        QCOMPARE(abierta, 0);
        QVERIFY(visible);
        QCOMPARE(filas, 2);
        QCOMPARE(textos,
                 (QStringList{QStringLiteral("Corte y doblez de PTR"), QStringLiteral("Soldadura de travesaños")}));
    }

    // With an order the order-line picker lists the lines of the order's first element only, each with its
    // sub-items; the picked line fills the line searched on, its quantity rounded (2.0000 is 2) and its
    // description the order line's.
    void conPedidoUsaLaLineaDelPedido()
    {
        Guion g;
        QString folioPedido, caption;
        QStringList lineas;
        int subpartidas = -1;
        bool habilitado = false;
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            folioPedido = f->dbtFolioPedido->text();
            g.Luego([f] { ClicBuscar(f, 3); });
        });
        g.En(QStringLiteral("frmBuscarPedidoDetalle"), [&](QWidget* w) {
            auto* p = qobject_cast<TfrmBuscarPedidoDetalle*>(w);
            caption = p->Caption();
            ui::DatasetModel* m = p->grdDetalleDBTV->Model();
            const int col = p->grdDetalleDBTV->ColumnIndex(QStringLiteral("Descripcion"));
            for (int r = 0; r < m->rowCount(); ++r) lineas << m->CellText(r, col);
            habilitado = p->btnAceptar->isEnabled();
            QTableView* t = p->grdDetalleDBTV->Table();
            t->setFocus();
            t->setCurrentIndex(m->index(0, col));
            QTest::keyClick(t, Qt::Key_Plus);
            QCoreApplication::processEvents();
            subpartidas = p->grdDetalleDBTVSubpartidas->Model()->rowCount();
            Foto(w, QStringLiteral("buscarpedidodetalle.png"));
            QTest::keyClick(t, Qt::Key_Minus);
            QCoreApplication::processEvents();
            const QRect r = t->visualRect(m->index(0, col));
            Q_UNUSED(r);
            // Enter presses the default button, "Selecionar"
            g.Luego([t] { QTest::keyClick(t, Qt::Key_Return); });
        });
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) { g.Clic(Ventana(w)->btnAceptar); });
        QCOMPARE(PartidasProduccion(0, kUsuario, 1), uint8_t(1));
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(folioPedido, QStringLiteral("1201"));
        QCOMPARE(caption, QStringLiteral("Seleccionar producto del pedido"));
        QCOMPARE(lineas, (QStringList{QStringLiteral("Eje de 13 toneladas con frenos de aire"),
                                      QStringLiteral("Equipo de refrigeración Thermo King T-680")}));
        QVERIFY(habilitado);
        QCOMPARE(subpartidas, 2);
        // line 4 (quantity 4, element 2) now carries order line 1: quantity 2.0000 as 2, element 1
        QCOMPARE(Linea(4), (QVariantList{201, 2, 38900, 77800, QStringLiteral("Eje de 13 toneladas con frenos de aire"),
                                         QStringLiteral("Reventa"), 1}));
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Partidas"), QStringLiteral("id_produccion = 1")), 4);
        QCOMPARE(Total(1), SumaLineas(1));
    }

    // A catalogue of thousands of products: the window opens without reading it, a line whose product sorts
    // last in the list still shows the product's name, and the product editor lists every product of the
    // list; a product chosen there fills its line as a search does.
    void catalogoGrande()
    {
        demo->Filas(
            QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) "
                           "insert into Productos (id_producto, id_productotipo, UID, Codigo, Descripcion, Precio) "
                           "select 1000 + i, 2, printf('{30000000-0000-4000-8000-%012d}', i), 'MP-' || i, "
                           "'Abrazadera ' || i, 10 from n"));
        demo->Filas(
            QStringLiteral("insert into Productos (id_producto, id_productotipo, UID, Codigo, Descripcion, Precio) "
                           "values (9999, 3, '{30000000-0000-4000-8000-000000009999}', 'RV-ZOC', "
                           "'Zócalo de aluminio', 1234.5)"));
        demo->Filas(QStringLiteral("update Produccion_Partidas set id_producto = 9999 where id_produccionPartida = 6"));
        const QString lejano = QStringLiteral("Zócalo de aluminio");
        Guion g;
        bool leidoAlAbrir = true;
        QStringList nombres;
        int listados = -1, elegido = -1;
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            leidoAlAbrir = dmVRX03->fdqProductos_MP.Active();
            ui::DatasetModel* m = f->grdPartidasDBTV->Model();
            const int col = f->grdPartidasDBTV->ColumnIndex(QStringLiteral("id_producto"));
            for (int r = 0; r < m->rowCount() && !m->IsNewItemRow(r); ++r) nombres << m->CellText(r, col);
            // the product editor of the first line (line 5)
            QTableView* t = f->grdPartidasDBTV->Table();
            t->setFocus();
            t->setCurrentIndex(m->index(0, col));
            t->edit(m->index(0, col));
            QCoreApplication::processEvents();
            auto* box = t->findChild<ui::DBLookupComboBox*>();
            QVERIFY(box);
            listados = box->count();
            elegido = box->findText(lejano);
            QVERIFY(elegido >= 0);
            box->setCurrentIndex(elegido);
            emit box->activated(elegido);
            QTest::keyClick(box, Qt::Key_Return);
            QCoreApplication::processEvents();
            g.Clic(f->btnAceptar);
        });
        QCOMPARE(PartidasProduccion(0, kUsuario, 2), uint8_t(1));
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(FCajas.Records().size(), 0);
        QVERIFY(!leidoAlAbrir);
        QCOMPARE(nombres, (QStringList{QStringLiteral("PTR de 4 x 4 pulgadas calibre 11"), lejano,
                                       QStringLiteral("Eje de 13 toneladas con frenos de aire"),
                                       QStringLiteral("Lámina de acero inoxidable calibre 14")}));
        QCOMPARE(listados, 9 + 3000 + 1);  // every raw-material and resale product
        QCOMPARE(elegido, listados - 1);   // the last of the list
        const QVariantList linea = Linea(5);
        QCOMPARE(linea.value(0).toInt(), 9999);
        QCOMPARE(rtl::Currency::FromVariant(linea.value(2)), rtl::Currency::FromString(QStringLiteral("1234.5")));
        QCOMPARE(linea.value(4).toString(), lejano);
    }

    // An order element without production lines: nothing focused, "Selecionar" disabled, a double click does
    // nothing; Esc closes the picker and the line stays as it was.
    void pickerSinLineas()
    {
        demo->Exec(QStringLiteral("update Produccion set id_pedido = 5 where id_produccion = 2"));
        const QVariantList antes = Linea(5);
        Guion g;
        bool habilitado = true;
        bool abiertoTrasDobleClic = false;
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            g.Luego([f] { ClicBuscar(f, 0); });
        });
        g.En(QStringLiteral("frmBuscarPedidoDetalle"), [&](QWidget* w) {
            auto* p = qobject_cast<TfrmBuscarPedidoDetalle*>(w);
            habilitado = p->btnAceptar->isEnabled();
            QTableView* t = p->grdDetalleDBTV->Table();
            QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, QPoint(40, 10));
            abiertoTrasDobleClic = p->isVisible();
            g.Luego([t] { QTest::keyClick(t, Qt::Key_Escape); });
        });
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) { g.Clic(Ventana(w)->btnCancelar); });
        QCOMPARE(PartidasProduccion(0, kUsuario, 2), uint8_t(0));
        QCOMPARE(g.Inesperadas(), QStringList());
        QVERIFY(!habilitado);
        QVERIFY(abiertoTrasDobleClic);
        QCOMPARE(Linea(5), antes);
    }

    // A project without lines: "Aceptar" shows the extra check's box and keeps the window open with the
    // lines grid focused; Esc does not close it; the search button of the new-item row adds the first line,
    // with no element since the project has none.
    void sinLineasYPrimeraLinea()
    {
        Guion g;
        bool abierto = false, abiertoTrasEsc = false, foco = false;
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            f->btnAceptar->click();
            abierto = f->isVisible();
            foco = f->focusWidget() == f->grdPartidasDBTV->Table();
            QTest::keyClick(f, Qt::Key_Escape);
            abiertoTrasEsc = f->isVisible();
            g.Luego([f] { ClicBuscar(f, 0); });
        });
        g.En(QStringLiteral("lista"), [&](QWidget* w) { g.ElegirEnLista(w, QStringLiteral("PTR de 4")); });
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) { g.Clic(Ventana(w)->btnAceptar); });
        QCOMPARE(PartidasProduccion(0, kUsuario, 5), uint8_t(1));
        QCOMPARE(g.Inesperadas(), QStringList());
        QVERIFY(abierto);
        QVERIFY(foco);
        QVERIFY(abiertoTrasEsc);
        QCOMPARE(FCajas.Records().size(), 1);
        QCOMPARE(FCajas.Records().at(0).Text, QStringLiteral("Debe capturar por lo menos un producto para producción"));
        QCOMPARE(FCajas.Records().at(0).Icon, ui::BoxIcon::Error);
        const QList<QVariantList> filas =
            demo->Filas(QStringLiteral("select id_producto, Cantidad, Importe, id_produccionelemento, UID from "
                                       "Produccion_Partidas where id_produccion = 5"));
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas.at(0).mid(0, 3), (QVariantList{102, 1, 1320.5}));
        QVERIFY(filas.at(0).at(3).isNull());
        QCOMPARE(filas.at(0).at(4).toString(), QStringLiteral("{50000000-0000-4000-8000-000000000005}"));
        QCOMPARE(Total(5), rtl::Currency::FromDouble(1320.5));
    }

    // Refused after a search: the line stays stored and the header's total follows it; every other pending
    // change of the header is dropped. Refused with nothing done, the header stays as it was.
    void cancelarConservaElTotal_data()
    {
        QTest::addColumn<bool>("buscar");
        QTest::newRow("after a search") << true;
        QTest::newRow("nothing done") << false;
    }
    void cancelarConservaElTotal()
    {
        QFETCH(bool, buscar);
        const rtl::Currency antes = Total(1);
        Guion g;
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            dmVRX03->fdqProduccion.FieldByName(QStringLiteral("Notas")).SetAsString(QStringLiteral("no se guarda"));
            if (buscar)
                g.Luego([f] { ClicBuscar(f, 2); });
            else
                g.Clic(f->btnCancelar);
        });
        if (buscar) {
            g.En(QStringLiteral("frmBuscarPedidoDetalle"), [&](QWidget* w) {
                auto* p = qobject_cast<TfrmBuscarPedidoDetalle*>(w);
                p->grdDetalleDBTV->FocusRow(1);
                g.Clic(p->btnAceptar);
            });
            g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) { g.Clic(Ventana(w)->btnCancelar); });
        }
        QCOMPARE(PartidasProduccion(0, kUsuario, 1), uint8_t(0));
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(FCajas.Records().size(), 0);
        QVERIFY(demo->Valor(QStringLiteral("select Notas from Produccion where id_produccion = 1")).toString() !=
                QStringLiteral("no se guarda"));
        if (buscar) {
            QCOMPARE(Linea(3).value(0).toInt(), 203);
            QCOMPARE(Total(1), SumaLineas(1));
            QVERIFY(Total(1) != antes);
        } else {
            QCOMPARE(Total(1), antes);
        }
    }

    // A quantity typed and left in edit (F2, type, Enter): "Cancelar" and the close box leave the line as
    // stored and the header agreeing with the stored lines; "Aceptar" stores the line before the header.
    void pendienteAlCerrar_data()
    {
        QTest::addColumn<QString>("cierre");
        for (const char* c : {"Cancelar", "cierre", "Aceptar"}) QTest::newRow(c) << QString::fromLatin1(c);
    }
    void pendienteAlCerrar()
    {
        QFETCH(QString, cierre);
        const QVariantList antes = Linea(6);
        Guion g;
        bool enEdicion = false;
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            QTableView* t = f->grdPartidasDBTV->Table();
            dmVRX03->fdqProduccionPartidas.Locate(QStringLiteral("id_produccionPartida"), 6);
            const QModelIndex celda =
                f->grdPartidasDBTV->Model()->index(dmVRX03->fdqProduccionPartidas.RecNo() - 1,
                                                   f->grdPartidasDBTV->ColumnIndex(QStringLiteral("Cantidad")));
            t->setFocus();
            t->setCurrentIndex(celda);
            QTest::keyClick(t, Qt::Key_F2);
            QWidget* editor = t->indexWidget(celda);
            QVERIFY(editor);
            QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : editor;
            QTest::keyClick(foco, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(foco, QStringLiteral("7"));
            QTest::keyClick(foco, Qt::Key_Return);
            QCoreApplication::processEvents();
            enEdicion = dmVRX03->fdqProduccionPartidas.State() == db::DataSetState::Edit;
            if (cierre == QStringLiteral("Cancelar"))
                g.Clic(f->btnCancelar);
            else if (cierre == QStringLiteral("cierre"))
                QTimer::singleShot(0, w, [w] { w->close(); });
            else
                g.Clic(f->btnAceptar);
        });
        const bool acepta = cierre == QStringLiteral("Aceptar");
        QCOMPARE(PartidasProduccion(0, kUsuario, 2), uint8_t(acepta ? 1 : 0));
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(FCajas.Records().size(), 0);
        QVERIFY(enEdicion);
        if (acepta)
            QCOMPARE(Linea(6).value(1).toInt(), 7);
        else
            QCOMPARE(Linea(6), antes);
        QCOMPARE(Total(2), SumaLineas(2));
    }

    // A sub-item's description typed and left pending, in its cell (the editor still open) or through its
    // "..." memo editor (closed by its close box): "Aceptar" stores it, "Cancelar" leaves it as stored.
    void subpartidaPendienteAlCerrar_data()
    {
        QTest::addColumn<bool>("memo");
        QTest::addColumn<bool>("acepta");
        QTest::newRow("cell, Aceptar") << false << true;
        QTest::newRow("cell, Cancelar") << false << false;
        QTest::newRow("memo, Aceptar") << true << true;
        QTest::newRow("memo, Cancelar") << true << false;
    }
    void subpartidaPendienteAlCerrar()
    {
        QFETCH(bool, memo);
        QFETCH(bool, acepta);
        const QString antes =
            demo->Valor(
                    QStringLiteral("select Descripcion from Produccion_Subpartidas where id_ProduccionSubpartida = 5"))
                .toString();
        const QString nuevo = QStringLiteral("Corte, doblez y pintura");
        Guion g;
        bool pendiente = false;
        auto cerrar = [&](TfrmProyectoPartidas* f) {
            pendiente = dmVRX03->fdqProduccionSubpartidas.State() == db::DataSetState::Edit ||
                        f->grdPartidasDBTVSubpartidas->Table()->indexWidget(
                            f->grdPartidasDBTVSubpartidas->Table()->currentIndex());
            g.Clic(acepta ? f->btnAceptar : f->btnCancelar);
        };
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            testsupport::AbrirSubpartidas(f->grdPartidasDBTV, 0);  // line 5
            ui::DBTableView* s = f->grdPartidasDBTVSubpartidas;
            QTableView* st = s->Table();
            QVERIFY(dmVRX03->fdqProduccionSubpartidas.Locate(QStringLiteral("id_ProduccionSubpartida"), 5));
            const int fila = dmVRX03->fdqProduccionSubpartidas.RecNo() - 1;
            if (memo) {
                const QRect r = st->visualRect(
                    s->Model()->index(fila, s->ColumnIndex(QStringLiteral("grdPartidasDBTVSubpartidasMemo"))));
                g.Luego([st, r] { QTest::mouseClick(st->viewport(), Qt::LeftButton, {}, r.center()); });
                return;
            }
            const QModelIndex celda = s->Model()->index(fila, s->ColumnIndex(QStringLiteral("Descripcion")));
            st->setFocus();
            st->setCurrentIndex(celda);
            QTest::keyClick(st, Qt::Key_F2);
            QVERIFY(st->indexWidget(celda));
            QTRY_VERIFY(QApplication::focusWidget());  // on a real display the window is activated later
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(foco, nuevo);
            cerrar(f);
        });
        if (memo) {
            g.En(QStringLiteral("frmEditarMemo"), [&](QWidget* w) {
                auto* m = w->findChild<QPlainTextEdit*>();
                m->setFocus();
                QTest::keyClick(m, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(m, nuevo);
                g.Luego([w] { w->close(); });  // its close box
            });
            g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) { cerrar(Ventana(w)); });
        }
        QCOMPARE(PartidasProduccion(0, kUsuario, 2), uint8_t(acepta ? 1 : 0));
        QCOMPARE(g.Pendientes(), 0);
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(FCajas.Records().size(), 0);
        QVERIFY(pendiente);
        QCOMPARE(demo->Valor(QStringLiteral(
                                 "select Descripcion from Produccion_Subpartidas where id_ProduccionSubpartida = 5"))
                     .toString(),
                 acepta ? nuevo : antes);
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Subpartidas"), QStringLiteral("id_produccionPartida = 5")), 2);
    }

    // A line the database refuses after a search (a new line, a line replaced): its box shows once, the
    // window stays open with the line pending, and "Cancelar" closes without retrying it or storing any of it.
    void lineaRechazadaTrasBuscar_data()
    {
        QTest::addColumn<int>("fila");
        QTest::addColumn<QString>("evento");
        QTest::newRow("new line") << 4 << QStringLiteral("insert");
        QTest::newRow("line replaced") << 1 << QStringLiteral("update");
    }
    void lineaRechazadaTrasBuscar()
    {
        QFETCH(int, fila);
        QFETCH(QString, evento);
        demo->Exec(QStringLiteral("create trigger rechazar before %1 on Produccion_Partidas "
                                  "begin select raise(abort, 'partida rechazada'); end")
                       .arg(evento));
        const QList<QVariantList> antes = demo->Filas(
            QStringLiteral("select * from Produccion_Partidas where id_produccion = 2 order by id_produccionPartida"));
        const rtl::Currency total = Total(2);
        Guion g;
        bool abierta = false, pendiente = false;
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            g.Luego([f, fila] { ClicBuscar(f, fila); });
        });
        g.En(QStringLiteral("lista"), [&](QWidget* w) { g.ElegirEnLista(w, QStringLiteral("Llanta radial")); });
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            abierta = f->isVisible();
            pendiente = dmVRX03->fdqProduccionPartidas.State() != db::DataSetState::Browse;
            g.Clic(f->btnCancelar);
        });
        QCOMPARE(PartidasProduccion(0, kUsuario, 2), uint8_t(0));
        QCOMPARE(g.Pendientes(), 0);
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(FCajas.Records().size(), 1);
        QVERIFY2(FCajas.Records().at(0).Text.contains(QStringLiteral("partida rechazada")),
                 qPrintable(FCajas.Records().at(0).Text));
        QVERIFY(abierta);
        QVERIFY(pendiente);
        QCOMPARE(demo->Filas(QStringLiteral(
                     "select * from Produccion_Partidas where id_produccion = 2 order by id_produccionPartida")),
                 antes);
        QCOMPARE(Total(2), total);
    }

    // Typing into the nested sub-items of a line reaches the database with the line's key and GUID text;
    // the memo button edits the description in its pop-up; a double click opens the separate edit form.
    void subpartidasAnidadas()
    {
        Guion g;
        QString captionMemo, captionForma;
        QSize tamForma;
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            QTableView* t = f->grdPartidasDBTV->Table();
            t->setFocus();
            // cell focus cycles: Tab past the first line's last cell goes on to the second line's first cell
            ui::DBTableView* v = f->grdPartidasDBTV;
            int ultima = v->ColumnCount() - 1;
            while (ultima > 0 && !v->ColumnAt(ultima).Visible) --ultima;
            t->setCurrentIndex(v->Model()->index(0, ultima));
            QTest::keyClick(t, Qt::Key_Tab);
            QCOMPARE(t->currentIndex().row(), 1);
            QVERIFY(t->currentIndex().column() < ultima);
            QTest::keyClick(t, Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(t->currentIndex(), v->Model()->index(0, ultima));
            testsupport::AbrirSubpartidas(v, 0);
            ui::DBTableView* s = f->grdPartidasDBTVSubpartidas;
            QTest::mouseClick(s->Navigator()->ButtonWidget(ui::nbInsert), Qt::LeftButton);
            QCoreApplication::processEvents();
            QTableView* st = s->Table();
            const QModelIndex celda = s->Model()->index(dmVRX03->fdqProduccionSubpartidas.RecNo() - 1, 0);
            st->setFocus();
            st->setCurrentIndex(celda);
            QTest::keyClick(st, Qt::Key_F2);
            QWidget* editor = st->indexWidget(celda);
            QVERIFY(editor);
            QTest::keyClicks(editor, QStringLiteral("Soldadura de esquineros"));
            QTest::keyClick(editor, Qt::Key_Return);
            QCoreApplication::processEvents();
            // Enter moves on to the next cell of the sub-item and opens it
            QCOMPARE(st->currentIndex().row(), celda.row());
            QVERIFY(st->currentIndex().column() > celda.column());
            QTest::mouseClick(s->Navigator()->ButtonWidget(ui::nbPost), Qt::LeftButton);
            QCoreApplication::processEvents();
            Foto(w, QStringLiteral("proyectopartidas_subpartidas.png"));
            // the memo button of that sub-item
            const int memo = s->ColumnIndex(QStringLiteral("grdPartidasDBTVSubpartidasMemo"));
            const QRect r = st->visualRect(s->Model()->index(celda.row(), memo));
            g.Luego([st, r] { QTest::mouseClick(st->viewport(), Qt::LeftButton, {}, r.center()); });
        });
        g.En(QStringLiteral("frmEditarMemo"), [&](QWidget* w) {
            captionMemo = w->windowTitle();
            auto* m = w->findChild<QPlainTextEdit*>();
            m->setFocus();
            QTest::keyClick(m, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(m, QStringLiteral(" y refuerzos"));
            g.Luego([w] { qobject_cast<QDialog*>(w)->reject(); });
        });
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            QCoreApplication::processEvents();
            QTest::mouseClick(f->grdPartidasDBTVSubpartidas->Navigator()->ButtonWidget(ui::nbPost), Qt::LeftButton);
            QTableView* st = f->grdPartidasDBTVSubpartidas->Table();
            const QRect r = st->visualRect(f->grdPartidasDBTVSubpartidas->Model()->index(0, 0));
            g.Luego([st, r] { QTest::mouseDClick(st->viewport(), Qt::LeftButton, {}, r.center()); });
        });
        g.En(QStringLiteral("GridEditForm"), [&](QWidget* w) {
            auto* form = qobject_cast<ui::GridEditForm*>(w);
            captionForma = form->Caption();
            tamForma = form->size();
            Foto(w, QStringLiteral("proyectopartidas_editform.png"));
            g.Clic(form->btnCancelar);
        });
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) { g.Clic(Ventana(w)->btnAceptar); });
        QCOMPARE(PartidasProduccion(0, kUsuario, 2), uint8_t(1));
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(captionMemo, QStringLiteral("Editar descripciòn de la Subpartida"));
        QCOMPARE(captionForma, QStringLiteral("Editar detalle de subpartida"));
        QCOMPARE(tamForma, QSize(540, 480));
        const QList<QVariantList> filas = demo->Filas(
            QStringLiteral("select id_produccionPartida, UID from Produccion_Subpartidas where Descripcion = ?"),
            {QStringLiteral("Soldadura de esquineros y refuerzos")});
        QCOMPARE(filas.size(), 1);
        QCOMPARE(filas.at(0).at(0).toInt(), 5);
        QCOMPARE(filas.at(0).at(1).toString(), QStringLiteral("{50000000-0000-4000-8000-000000000002}"));
    }

    // The products module missing: the box of the sibling call, the line unchanged, the window open.
    void sinModuloDeProductos()
    {
        testsupport::TestFolder vacia;
        const QVariantList antes = Linea(6);
        Guion g;
        bool abierto = false;
        g.En(QStringLiteral("frmProyectoPartidas"), [&](QWidget* w) {
            auto* f = Ventana(w);
            {
                // only the search misses it: the module's own libraries are found as ever
                os::ScopedLibrarySearch busqueda({vacia.Path()});
                ClicBuscar(f, 1);
            }
            abierto = f->isVisible();
            g.Clic(f->btnCancelar);
        });
        QCOMPARE(PartidasProduccion(0, kUsuario, 2), uint8_t(0));
        QCOMPARE(g.Inesperadas(), QStringList());
        QVERIFY(abierto);
        QCOMPARE(FCajas.Records().size(), 1);
        QVERIFY(FCajas.Last().Text.startsWith(QStringLiteral("Ocurrió un problema al cargar la Dll.")));
        QCOMPARE(Linea(6), antes);
    }

    // A project that does not exist opens no window: its lines would belong to no project.
    void proyectoInexistente()
    {
        const int antes = demo->Contar(QStringLiteral("Produccion"));
        Guion g;
        QCOMPARE(PartidasProduccion(0, kUsuario, 999), uint8_t(0));
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(FCajas.Records().size(), 1);
        QVERIFY(FCajas.Last().Text.startsWith(kErrorPartidas));
        QCOMPARE(demo->Contar(QStringLiteral("Produccion")), antes);
    }
};

QTEST_MAIN(TestFProyectoPartidas)
#include "tst_fproyectopartidas.moc"
