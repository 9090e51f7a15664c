// The template picker as the host reaches it, through SeleccionarPlantilla, driven offscreen: what it shows,
// the ways of choosing (button, Enter, double click, find panel, typing), the ways of refusing, an empty
// list, and ElegirPlantilla on the caller's data module.
#include "VRX03.h"
#include "platform/ui/MessageBox.h"
#include "production/fSeleccionarPlantilla.h"
#include "support/DemoVRX03.h"
#include "support/ModalWatcher.h"
#include "support/ModuleEnvironment.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

using demovrx03::Demo;

namespace {

// Start of the error box's text when SeleccionarPlantilla has no place to write the id;
// noPlaceForTheIdIsAnError expects two CRLF line breaks right after it.
const QString kErrorPicker = QStringLiteral("Error el editar las Costeos");

// The template picker worked once by `accion`; left open, it is cancelled.
using Conductor = testsupport::AlMostrarse<TfrmSeleccionarPlantilla>;

// The picker grid's table view, which takes the key presses, clicks, focus and row hiding in these
// tests.
QTableView* Tabla(TfrmSeleccionarPlantilla* frm)
{
    return frm->grdPlantillasDBTV->Table();
}

// The first QLineEdit under the grid, used here as the find panel's box.
QLineEdit* PanelBuscar(TfrmSeleccionarPlantilla* frm)
{
    return frm->grdPlantillasDBTV->findChild<QLineEdit*>();
}

// Counts rows that are not hidden, since the find panel narrows by hiding rows; rowCount alone
// would still count every template.
int FilasVisibles(TfrmSeleccionarPlantilla* frm)
{
    int n = 0;
    for (int r = 0; r < Tabla(frm)->model()->rowCount(); ++r) n += Tabla(frm)->isRowHidden(r) ? 0 : 1;
    return n;
}

void DobleClic(TfrmSeleccionarPlantilla* frm, int fila)
{
    QTableView* t = Tabla(frm);
    // Aims at the Descripcion column, one of the two visible columns, so the clicks land on a
    // shown cell; with no row at that index, as in the empty-list test, the index is invalid and
    // the clicks fall on no row.
    const QModelIndex i = t->model()->index(fila, frm->grdPlantillasDBTV->ColumnIndex(QStringLiteral("Descripcion")));
    // as a mouse sends it: a click, then the second press as a double click
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(i).center());
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(i).center());
}

}  // namespace

// Each test gets a freshly opened demo from init and closes it in cleanup, so the deletes, inserts
// and id changes below never carry over to the next test.
class TestSeleccionarPlantilla : public demovrx03::DemoTestCase {
    Q_OBJECT

    // SeleccionarPlantilla with the picker driven by `accion`.
    bool Seleccionar(int64_t& aid, std::function<void(TfrmSeleccionarPlantilla*)> accion, bool* quedoAbierta = nullptr)
    {
        // Built before the call so it is already watching when the modal picker shows;
        // SeleccionarPlantilla does not return until `accion` or the conductor closes it.
        Conductor c(std::move(accion));
        // A nonzero result counts as a choice; aid is checked separately to see whether it was
        // written.
        const bool r = SeleccionarPlantilla(0, 2, &aid) != 0;
        // Only a warning; each test's own checks on r, aid and Visto decide pass or fail.
        if (!c.Visto()) qWarning("the picker never showed");
        // True when `accion` left the window open and the conductor had to cancel it.
        if (quedoAbierta) *quedoAbierta = c.QuedoAbierta();
        return r;
    }

private slots:
    void init() { AbrirDemo(); }
    void cleanup() { CerrarDemo(); }

    void showsEveryTemplateReadyToChoose()
    {
        QStringList visibles;
        bool habilitado = false, porDefecto = false;
        int filas = 0;
        QSize tamano;
        QString titulo;
        // 77 is a marker: any write to aid by a cancelled picker would change it.
        int64_t aid = 77;
        const bool r = Seleccionar(aid, [&](TfrmSeleccionarPlantilla* frm) {
            titulo = frm->windowTitle();
            tamano = frm->size();
            for (int c = 0; c < frm->grdPlantillasDBTV->ColumnCount(); ++c)
                if (!Tabla(frm)->isColumnHidden(c)) visibles << frm->grdPlantillasDBTV->ColumnAt(c).FieldName;
            filas = FilasVisibles(frm);
            habilitado = frm->btnSeleccionar->isEnabled();
            porDefecto = frm->btnSeleccionar->Default() && frm->btnCancelar->Cancel();
            // Focuses the second row before the grab, so the saved screenshot shows a highlighted
            // row that is not the default one.
            frm->grdPlantillasDBTV->FocusRow(1);
            frm->grab().save(QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("seleccionarplantilla.png")));
            frm->btnCancelar->click();
        });
        QVERIFY(!r);
        QCOMPARE(titulo, QStringLiteral("Seleccionar plantilla"));
        QCOMPARE(tamano, QSize(624, 441));
        QCOMPARE(visibles, (QStringList{QStringLiteral("Fecha"), QStringLiteral("Descripcion")}));
        QCOMPARE(filas, 3);
        QVERIFY(habilitado);
        QVERIFY(porDefecto);
        QCOMPARE(aid, int64_t(77));
        // FCajas records the message boxes shown; none is expected on a plain cancel.
        QCOMPARE(FCajas.Records().size(), 0);
    }

    void choosesTheFocusedTemplate_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<int>("fila");       // focused first (-1: left where it opens)
        QTest::addColumn<QString>("texto");  // typed into the find panel or into the grid
        QTest::addColumn<qint64>("id");
        // In the demo data rows 0, 1 and 2 hold ids 1, 2 and 3, so "button on the third row"
        // focuses row 2 and expects id 3.
        QTest::newRow("button on the first row") << "boton" << -1 << QString() << qint64(1);
        QTest::newRow("button on the third row") << "boton" << 2 << QString() << qint64(3);
        QTest::newRow("Enter in the grid") << "enter" << 1 << QString() << qint64(2);
        QTest::newRow("double click") << "doble" << 2 << QString() << qint64(3);
        // Upper-case text still finds the template with id 2, so the find panel ignores case.
        QTest::newRow("find panel, any case") << "buscar" << 0 << "REFRIGERADA" << qint64(2);
        // "caja" matches ids 1 and 2; with row 1 already focused, the focus stays there and id 2
        // is chosen.
        QTest::newRow("find panel keeps a focused match") << "buscar" << 1 << "caja" << qint64(2);
        // "tolva" hides rows 0 and 1, so the focus must move to the one shown row, id 3.
        QTest::newRow("find panel moves off a hidden row") << "buscar" << 0 << "tolva" << qint64(3);
        QTest::newRow("find panel then Enter there") << "buscar-enter" << 0 << "granelera" << qint64(3);
        // Enter takes the highlighted match, never the next one
        QTest::newRow("find panel, two matches, Enter") << "buscar-enter" << 0 << "caja" << qint64(1);
        QTest::newRow("Enter where the focus is as it opens") << "enter-al-abrir" << -1 << QString() << qint64(1);
        QTest::newRow("Enter in the find box, second row") << "enter-buscar" << 1 << QString() << qint64(2);
        QTest::newRow("find panel, Down to the next match") << "buscar-abajo" << 0 << "caja" << qint64(2);
        QTest::newRow("find panel, Down then Up") << "buscar-abajo-arriba" << 0 << "ra" << qint64(2);
        QTest::newRow("typing in the grid") << "teclear" << 0 << "tol" << qint64(3);
        // Typing in the grid jumps to the row whose text starts with what was typed, here from row
        // 2 back to id 2.
        QTest::newRow("typing the start of the second") << "teclear" << 2 << "caja r" << qint64(2);
    }
    void choosesTheFocusedTemplate()
    {
        QFETCH(QString, como);
        QFETCH(int, fila);
        QFETCH(QString, texto);
        QFETCH(qint64, id);
        int64_t aid = 77;
        bool abierta = false;
        const bool r = Seleccionar(
            aid,
            [&](TfrmSeleccionarPlantilla* frm) {
                // A fila of -1 leaves the focus on the row the picker chose as it opened.
                if (fila >= 0) frm->grdPlantillasDBTV->FocusRow(fila);
                if (como == u"boton") {
                    frm->btnSeleccionar->click();
                } else if (como == u"enter") {
                    Tabla(frm)->setFocus();
                    QTest::keyClick(Tabla(frm), Qt::Key_Return);
                } else if (como == u"enter-al-abrir") {
                    // Waits until the window is active, so focusWidget is the widget the picker
                    // focuses on opening and not one from before it showed.
                    QVERIFY(QTest::qWaitForWindowActive(frm));
                    QWidget* foco = frm->focusWidget();
                    QVERIFY(foco);
                    QTest::keyClick(foco, Qt::Key_Return);
                } else if (como == u"enter-buscar") {
                    PanelBuscar(frm)->setFocus();
                    QTest::keyClick(PanelBuscar(frm), Qt::Key_Return);
                } else if (como == u"doble") {
                    DobleClic(frm, fila);
                } else if (como.startsWith(u"buscar-abajo")) {
                    // the arrows in the search box move the grid's row; the box keeps the focus
                    PanelBuscar(frm)->setFocus();
                    QTest::keyClicks(PanelBuscar(frm), texto);
                    QTest::keyClick(PanelBuscar(frm), Qt::Key_Down);
                    if (como.endsWith(u"arriba")) QTest::keyClick(PanelBuscar(frm), Qt::Key_Up);
                    QCOMPARE(frm->focusWidget(), PanelBuscar(frm));
                    QVERIFY(Tabla(frm)->selectionModel()->isSelected(Tabla(frm)->currentIndex()));
                    QVERIFY(!Tabla(frm)->isColumnHidden(Tabla(frm)->currentIndex().column()));  // a highlight to see
                    frm->btnSeleccionar->click();
                } else if (como.startsWith(u"buscar")) {
                    // The text goes straight to the box without focusing it first; the Enter
                    // variant sends keypad Enter, not Return.
                    QTest::keyClicks(PanelBuscar(frm), texto);
                    if (como == u"buscar")
                        frm->btnSeleccionar->click();
                    else
                        QTest::keyClick(PanelBuscar(frm), Qt::Key_Enter);
                } else if (como == u"teclear") {
                    Tabla(frm)->setFocus();
                    QTest::keyClicks(Tabla(frm), texto);
                    QTest::keyClick(Tabla(frm), Qt::Key_Return);
                }
            },
            &abierta);
        // Not left open means the action itself closed the picker and the conductor did not need
        // to cancel it.
        QVERIFY(!abierta);
        QVERIFY(r);
        QCOMPARE(aid, int64_t(id));
        QCOMPARE(FCajas.Records().size(), 0);
    }

    void refusingLeavesTheCallersId_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("Cancelar") << "cancelar";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "cerrar";
    }
    void refusingLeavesTheCallersId()
    {
        QFETCH(QString, como);
        // -5 is a marker that any write on refusal would overwrite.
        int64_t aid = -5;
        bool abierta = false;
        const bool r = Seleccionar(
            aid,
            [&](TfrmSeleccionarPlantilla* frm) {
                // A row other than the first is focused, so a refusal that wrote the focused id
                // would show as 3.
                frm->grdPlantillasDBTV->FocusRow(2);
                if (como == u"cancelar")
                    frm->btnCancelar->click();
                else if (como == u"esc")
                    QTest::keyClick(Tabla(frm), Qt::Key_Escape);
                else
                    frm->close();
            },
            &abierta);
        QVERIFY(!abierta);
        QVERIFY(!r);
        QCOMPARE(aid, int64_t(-5));
        QCOMPARE(FCajas.Records().size(), 0);
    }

    // The button's state is decided once, as the window shows: narrowing the list to nothing leaves it on,
    // and an empty list leaves it off, so that nothing (Enter, a double click) can choose.
    void theButtonFollowsTheListAsItShows()
    {
        // habilitado starts true, but the first check needs both an enabled button and zero
        // visible rows.
        bool habilitado = true, cerroConEnter = false;
        int64_t aid = 77;
        Seleccionar(aid, [&](TfrmSeleccionarPlantilla* frm) {
            QTest::keyClicks(PanelBuscar(frm), QStringLiteral("ninguna asi"));
            habilitado = frm->btnSeleccionar->isEnabled() && FilasVisibles(frm) == 0;
            frm->btnCancelar->click();
        });
        QVERIFY(habilitado);

        demo->Exec(QStringLiteral("pragma foreign_keys = off"));  // the list alone is emptied
        demo->Exec(QStringLiteral("delete from Plantillas"));
        const bool r = Seleccionar(aid, [&](TfrmSeleccionarPlantilla* frm) {
            habilitado = frm->btnSeleccionar->isEnabled();
            QTest::keyClick(Tabla(frm), Qt::Key_Return);
            DobleClic(frm, 0);
            // Still visible after Return and a double click means neither of them chose; Esc then
            // closes it so Seleccionar returns.
            cerroConEnter = !frm->isVisible();
            if (!cerroConEnter) QTest::keyClick(Tabla(frm), Qt::Key_Escape);
        });
        QVERIFY(!habilitado);
        QVERIFY(!cerroConEnter);
        QVERIFY(!r);
        QCOMPARE(aid, int64_t(77));
        QCOMPARE(FCajas.Records().size(), 0);
    }

    // Enter in the picker as it opens builds the project from the highlighted template, the first one.
    void enterBuildsFromTheHighlightedTemplate()
    {
        int64_t aid = 0;
        QString resaltada;
        // Used directly because NuevoProyectoDesdePlantilla opens the picker itself instead of
        // going through Seleccionar.
        Conductor c([&](TfrmSeleccionarPlantilla* frm) {
            const int col = frm->grdPlantillasDBTV->ColumnIndex(QStringLiteral("Descripcion"));
            // Read before any key is pressed, so it is the row highlighted as the picker opens.
            resaltada = frm->grdPlantillasDBTV->Model()->CellText(Tabla(frm)->currentIndex().row(), col);
            QVERIFY(QTest::qWaitForWindowActive(frm));
            QVERIFY(frm->focusWidget());
            QTest::keyClick(frm->focusWidget(), Qt::Key_Return);
        });
        // 1 means the project was built; aid receives the new production id.
        QCOMPARE(NuevoProyectoDesdePlantilla(0, 2, &aid), uint8_t(1));
        QVERIFY(c.Visto());
        QVERIFY(!c.QuedoAbierta());
        QCOMPARE(resaltada,
                 demo->Valor(QStringLiteral("select Descripcion from Plantillas where id_plantilla = 1")).toString());
        // The new project's description is the fixed prefix followed by the chosen template's
        // description.
        QCOMPARE(
            demo->Valor(QStringLiteral("select Descripcion from Produccion where id_produccion = ?"), {qint64(aid)})
                .toString(),
            QStringLiteral("Proyecto desde plantilla ") + resaltada);
    }

    // Ids beyond 32 bits come back whole, not as their low half.
    void aLargeIdComesBackWhole()
    {
        // 6000000003 needs more than 32 bits; its low half alone would read back as 1705032707.
        demo->Exec(QStringLiteral("update Plantillas set id_plantilla = 6000000003 where id_plantilla = 3"));
        int64_t aid = 0;
        QVERIFY(Seleccionar(aid, [](TfrmSeleccionarPlantilla* frm) {
            // "tolva" leaves the changed template as the only visible row, so the button takes it.
            QTest::keyClicks(PanelBuscar(frm), QStringLiteral("tolva"));
            frm->btnSeleccionar->click();
        }));
        QCOMPARE(aid, int64_t(6000000003));
    }

    void noPlaceForTheIdIsAnError()
    {
        // A null id pointer returns false and shows exactly one error box.
        QVERIFY(!SeleccionarPlantilla(0, 2, nullptr));
        QCOMPARE(FCajas.Records().size(), 1);
        // If the check fails, the whole box text is printed.
        QVERIFY2(FCajas.Last().Text.startsWith(kErrorPicker + QStringLiteral("\r\n\r\n")),
                 qPrintable(FCajas.Last().Text));
        QCOMPARE(FCajas.Last().Icon, ui::BoxIcon::Error);
    }

    // The routine on a caller's data module (the frame's place): the list is reopened, so a template added
    // since is offered; the id is written only when one is chosen.
    void elegirPlantillaOnTheCallersModule()
    {
        // Makes the demo's module the one ElegirPlantilla uses; it is set back to null at the end.
        dmVRX03 = demo->dm.get();
        // Opening Plantillas before the insert means the fourth row can only appear if
        // ElegirPlantilla reopens the list.
        demo->dm->AbrirPlantillas();
        demo->Exec(
            QStringLiteral("insert into Plantillas (id_plantilla, UID, Fecha, Descripcion, Costo, Total) values "
                           "(9, '{70000000-0000-4000-8000-000000000009}', '2026-12-01T00:00:00.000', "
                           "'Jaula ganadera', 0, 0)"));
        int64_t aid = 77;
        int filas = 0;
        {
            // Each conductor is scoped to its block, so the first one is gone before the second
            // picker opens.
            Conductor c([&](TfrmSeleccionarPlantilla* frm) {
                filas = FilasVisibles(frm);
                frm->btnCancelar->click();
            });
            QVERIFY(!ElegirPlantilla(&aid));
        }
        // The three demo templates plus the one just inserted give 4.
        QCOMPARE(filas, 4);
        QCOMPARE(aid, int64_t(77));
        {
            Conductor c([](TfrmSeleccionarPlantilla* frm) {
                QTest::keyClicks(PanelBuscar(frm), QStringLiteral("jaula"));
                frm->btnSeleccionar->click();
            });
            QVERIFY(ElegirPlantilla(&aid));
        }
        QCOMPARE(aid, int64_t(9));
        // Cleared so that later tests do not find this module left in place.
        dmVRX03 = nullptr;
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs each _data row as its own case.
QTEST_MAIN(TestSeleccionarPlantilla)
#include "tst_seleccionarplantilla.moc"
