// The progress window as AvanceProduccion opens it on the demo data, driven with the mouse and the keys:
// events made from the calendar (the future-event limit at tomorrow 00:00), from the cards and through the
// editor; concepts added from the picker; the two delete questions; "Generar avances" and the refresh
// button; the log entry with the whole id. Every outcome is read from the tables afterwards.
#include "VRX03.h"
#include "platform/os/Sound.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Navigator.h"
#include "production/fEditarAvance.h"
#include "production/fListaCosteos.h"
#include "production/fProyectosAvance.h"
#include "support/DemoVRX03.h"
#include "support/MemoryWriter.h"
#include "support/ModalDriver.h"
#include "support/ModuleEnvironment.h"

#include <QHeaderView>
#include <QListView>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using demovrx03::Demo;

namespace {

const QString kErrorCosteos = QStringLiteral("Error el editar las Costeos");
const QString kFormatoFecha = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");  // as the database keeps it

QDateTime T(int month, int day, int h, int m = 0)
{
    return QDateTime(QDate(2026, month, day), QTime(h, m));
}

TfrmProyectosAvance* Ventana(QWidget* w)
{
    return qobject_cast<TfrmProyectosAvance*>(w);
}

// Clicks the row of the costing-line grid as a user would.
void ClicLinea(TfrmProyectosAvance* f, int fila)
{
    QTableView* t = f->grdAvanceDBTV->Table();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(fila, 0)).center());
}

// The calendar page on that day.
ui::SchedulerDayCanvas* Calendario(TfrmProyectosAvance* f, const QDate& dia)
{
    f->pclAvance->setCurrentIndex(1);
    f->datFechaIr->setFocus();
    f->datFechaIr->SetDateTime(QDateTime(dia, QTime(0, 0)));
    QApplication::processEvents();
    return f->schAvance->DayView();
}

QPoint EnHora(ui::SchedulerDayCanvas* c, const QTime& t)
{
    return {c->width() - 12, c->YOf(t) + c->SlotHeight() / 2};
}

void Pulsar(QToolButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// Types the percentage into the editor's spin box and accepts.
void Porcentaje(QWidget* w, int p)
{
    auto* e = qobject_cast<TfrmEditarAvance*>(w);
    QVERIFY(e);
    e->speAvance->setFocus();
    QTest::keyClick(e->speAvance, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(e->speAvance, QString::number(p));
    e->btnAceptar->click();
}

}  // namespace

class TestProyectosAvance : public demovrx03::DemoTestCase {
    Q_OBJECT

    TMemoryWriter* FLog = nullptr;
    QDateTime FAhora = T(11, 4, 10, 0);

    // AvanceProduccion on a project, its window run by `principal`, the windows it opens by the driver's steps;
    // the window is accepted unless the script closes it otherwise.
    uint8_t Avance(int64_t id, const std::function<void(TfrmProyectosAvance*)>& principal,
                   const std::function<void(modaldriver::Conductor&)>& pasos = {})
    {
        modaldriver::Conductor g;
        g.Ventana(QStringLiteral("frmProyectosAvance"), [principal](QWidget* w) {
            TfrmProyectosAvance* f = Ventana(w);
            if (!f) return;
            principal(f);
            if (f->isVisible()) f->btnAceptar->click();
        });
        if (pasos) pasos(g);
        const uint8_t r = AvanceProduccion(0, 2, id);
        [&] { QCOMPARE(g.Inesperadas().join(u';'), QString()); }();
        [&] { QCOMPARE(g.Pendientes(), 0); }();
        return r;
    }
    int Entero(const QString& sql) const { return demo->Valor(sql).toInt(); }
    // The columns of the one row that meets the condition, as text (empty list when not exactly one).
    QStringList Fila(const QString& tabla, const QString& donde, const QStringList& columnas) const
    {
        if (demo->Contar(tabla, donde) != 1) return {};
        QStringList r;
        for (const QString& c : columnas)
            r << demo->Valor(QStringLiteral("select %1 from %2 where %3").arg(c, tabla, donde)).toString();
        return r;
    }
    int AvanceLinea(int id) const
    {
        return Entero(QStringLiteral("select Avance from Produccion_Costeos where id_produccionCosteo = %1").arg(id));
    }
    int AvanceProyecto(int id) const
    {
        return Entero(QStringLiteral("select Avance from Produccion where id_produccion = %1").arg(id));
    }

private slots:
    void init()
    {
        AbrirDemo({.Ahora = &FAhora});
        GlobalLog = new TvornLog(llInfo, 0);
        FLog = new TMemoryWriter(llAll);
        GlobalLog->RegisterLogWriter(FLog);
        // the exported function makes its own data module on the same folder
        demo->dm.reset();
        dmVRX03 = nullptr;
    }
    void cleanup()
    {
        CerrarDemo();
        delete GlobalLog;
        GlobalLog = nullptr;
        FLog = nullptr;
    }

    // A selection that starts by tomorrow 00:00 opens the editor for that range; a later one is refused.
    // Double click and Enter do the same.
    void eventoDesdeCalendario_data()
    {
        QTest::addColumn<QDateTime>("inicio");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<bool>("aceptado");
        QTest::newRow("tomorrow 00:00") << T(11, 5, 0) << false << true;
        QTest::newRow("tomorrow 09:00") << T(11, 5, 9) << false << false;
        QTest::newRow("today, later than now") << T(11, 4, 15) << false << true;
        QTest::newRow("in the past, by Enter") << T(11, 2, 19, 30) << true << true;
        QTest::newRow("next week, by Enter") << T(11, 9, 8) << true << false;
    }
    void eventoDesdeCalendario()
    {
        QFETCH(QDateTime, inicio);
        QFETCH(bool, enter);
        QFETCH(bool, aceptado);
        const int antes = demo->Contar(QStringLiteral("Produccion_Avance"));
        QDateTime editorInicio, editorFin;
        const uint8_t r = Avance(
            1,
            [&](TfrmProyectosAvance* f) {
                ClicLinea(f, 2);  // Soldadura y armado, at 25 %
                ui::SchedulerDayCanvas* c = Calendario(f, inicio.date());
                QTest::mouseClick(c, Qt::LeftButton, {}, EnHora(c, inicio.time()));
                if (enter)
                    QTest::keyClick(c, Qt::Key_Return);
                else
                    QTest::mouseDClick(c, Qt::LeftButton, {}, EnHora(c, inicio.time()));
            },
            [&](modaldriver::Conductor& g) {
                if (aceptado)
                    g.Ventana(QStringLiteral("frmEditarAvance"), [&](QWidget* w) {
                        auto* e = qobject_cast<TfrmEditarAvance*>(w);
                        editorInicio = e->ddeFechaInicio->DateTime();
                        editorFin = e->ddeFechaFin->DateTime();
                        Porcentaje(w, 10);
                    });
            });
        QCOMPARE(r, uint8_t(1));
        if (!aceptado) {
            QCOMPARE(FCajas.Records().size(), 1);
            QCOMPARE(FCajas.Last().Text, QStringLiteral("No puede agregar eventos futuros"));
            QCOMPARE(FCajas.Last().Icon, ui::BoxIcon::Error);
            QCOMPARE(demo->Contar(QStringLiteral("Produccion_Avance")), antes);
            return;
        }
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(editorInicio, inicio);
        QCOMPARE(editorFin, inicio.addSecs(30 * 60));
        const QStringList filas = Fila(
            QStringLiteral("Produccion_Avance"), QStringLiteral("id_produccion = 1 and id_produccionAvance > 8"),
            {"id_produccionCosteo", "id_costeo", "Avance", "Titulo", "Fecha_Inicio", "Fecha_Fin", "id_usuario", "UID"});
        QCOMPARE(filas, (QStringList{"3", "3", "10", "Soldadura y armado: 10%", inicio.toString(kFormatoFecha),
                                     inicio.addSecs(1800).toString(kFormatoFecha), "2",
                                     "{50000000-0000-4000-8000-000000000001}"}));
        QCOMPARE(AvanceLinea(3), 35);
        QCOMPARE(AvanceProyecto(1), (100 + 50 + 35) / 7);
    }

    // "Ir a" is the module's date box: a date typed the short or the long way, then Enter or Tab, moves the
    // calendar to it; the box follows the day chosen on the navigator.
    void irA_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("tecla");
        QTest::newRow("2/11/26, Enter") << QStringLiteral("2/11/26") << int(Qt::Key_Return);
        QTest::newRow("02/11/2026, Enter") << QStringLiteral("02/11/2026") << int(Qt::Key_Return);
        QTest::newRow("2/11/26, Tab") << QStringLiteral("2/11/26") << int(Qt::Key_Tab);
    }
    void irA()
    {
        QFETCH(QString, typed);
        QFETCH(int, tecla);
        QDate alAbrir, mostrado;
        QString texto, trasNavegador;
        QList<QDate> feriados;
        const uint8_t r = Avance(1, [&](TfrmProyectosAvance* f) {
            QVERIFY(QTest::qWaitForWindowActive(f));
            f->pclAvance->setCurrentIndex(1);
            QCoreApplication::processEvents();
            alAbrir = f->schAvance->Date();
            f->datFechaIr->setFocus(Qt::TabFocusReason);
            f->datFechaIr->selectAll();
            QTest::keyClicks(f->datFechaIr, typed);
            QTest::keyClick(f->datFechaIr, Qt::Key(tecla));
            QTRY_VERIFY(!f->datFechaIr->CheckPending());  // Tab: the box is checked right after it is left
            mostrado = f->schAvance->Date();
            texto = f->datFechaIr->text();
            f->grab().save(testsupport::ArtefactFolder() + QStringLiteral("/proyectosavance_ira.png"));
            ui::DateNavigator* nav = f->schAvance->Navigator();
            QTest::mouseClick(nav, Qt::LeftButton, {}, nav->DayRect(QDate(2026, 11, 20)).center());
            QCoreApplication::processEvents();
            trasNavegador = f->datFechaIr->text();
            // holidays of any year, not only of the years near today
            for (const QDate& d : {QDate(2040, 2, 6), QDate(2040, 3, 19), QDate(2040, 11, 19), QDate(1999, 9, 16)})
                if (nav->IsHoliday(d)) feriados << d;
            if (nav->IsHoliday(QDate(2040, 11, 12))) feriados << QDate(2040, 11, 12);
        });
        QCOMPARE(r, uint8_t(1));
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(alAbrir, FAhora.date());
        QCOMPARE(mostrado, QDate(2026, 11, 2));
        QCOMPARE(texto, QStringLiteral("02/11/2026"));
        QCOMPARE(trasNavegador, QStringLiteral("20/11/2026"));
        QCOMPARE(feriados.size(), 4);
    }

    // The cards of a project without events: a double click opens the editor for a new event on the
    // current line, from now to an hour later; cancelling it stores nothing.
    void cartasSinEventos()
    {
        demo->Exec(QStringLiteral("delete from Produccion_Avance where id_produccion = 1"));
        QDateTime inicio, fin;
        QVariant linea;
        const uint8_t r = Avance(
            1,
            [&](TfrmProyectosAvance* f) {
                ClicLinea(f, 1);  // Corte y habilitado
                QListView* l = f->grdAvancesDBCV->List();
                QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, QPoint(50, 50));
            },
            [&](modaldriver::Conductor& g) {
                g.Ventana(QStringLiteral("frmEditarAvance"), [&](QWidget* w) {
                    auto* e = qobject_cast<TfrmEditarAvance*>(w);
                    inicio = e->ddeFechaInicio->DateTime();
                    fin = e->ddeFechaFin->DateTime();
                    linea = e->dlcCosteo->KeyValue();
                    e->btnCancelar->click();
                });
            });
        QCOMPARE(r, uint8_t(1));
        QCOMPARE(inicio, FAhora);
        QCOMPARE(fin, FAhora.addSecs(3600));
        QCOMPARE(linea.toInt(), 2);
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Avance"), QStringLiteral("id_produccion = 1")), 0);
    }

    // The picker adds a line for a concept the project lacks; a concept it has beeps, adds nothing and
    // becomes the current line.
    void agregarConcepto_data()
    {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<int>("concepto");
        QTest::addColumn<bool>("agregado");
        QTest::newRow("new concept") << QStringLiteral("Pin") << 4 << true;
        QTest::newRow("concept already there") << QStringLiteral("Sol") << 3 << false;
    }
    void agregarConcepto()
    {
        QFETCH(QString, teclas);
        QFETCH(int, concepto);
        QFETCH(bool, agregado);
        QVariant actual;
        const uint8_t r = Avance(
            3,
            [&](TfrmProyectosAvance* f) {
                Pulsar(f->grdAvanceDBTV->Navigator()->ButtonWidget(ui::nbInsert));
                actual = dmVRX03->fdqProduccionCosteos.FieldByName(QStringLiteral("id_costeo")).Value();
            },
            [&](modaldriver::Conductor& g) {
                g.Ventana(QStringLiteral("frmListaCosteos"), [&](QWidget* w) {
                    auto* p = qobject_cast<TfrmListaCosteos*>(w);
                    QTest::keyClicks(p->grdCosteosDBTV->Table(), teclas);
                    p->btnSeleccionar->click();
                });
            });
        QCOMPARE(r, uint8_t(1));
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Costeos"), QStringLiteral("id_produccion = 3")),
                 agregado ? 3 : 2);
        QCOMPARE(FSonidos.Beeps(), agregado ? QList<unsigned>{} : QList<unsigned>{ui::MB_ICONWARNING});
        if (agregado) {
            QCOMPARE(Fila(QStringLiteral("Produccion_Costeos"),
                          QStringLiteral("id_produccion = 3 and id_costeo = %1").arg(concepto),
                          {"Avance", "id_usuario", "UID"}),
                     (QStringList{"0", "2", "{50000000-0000-4000-8000-000000000003}"}));
        } else {
            QCOMPARE(actual.toInt(), concepto);
        }
    }

    // Both delete questions, answered either way: every line is recomputed afterwards (the stale figures set
    // here are gone). A costing line goes with its events.
    void eliminar_data()
    {
        QTest::addColumn<bool>("linea");  // the line's delete, else the event's
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<int>("eventos");  // of line 2 afterwards
        QTest::addColumn<int>("lineas");
        QTest::addColumn<int>("avanceLinea2");
        QTest::addColumn<int>("avanceProyecto");
        QTest::newRow("event, No") << false << int(ui::IDNO) << 1 << 7 << 50 << 25;
        QTest::newRow("event, Yes") << false << int(ui::IDYES) << 0 << 7 << 0 << 17;
        QTest::newRow("line, No") << true << int(ui::IDNO) << 1 << 7 << 50 << 25;
        QTest::newRow("line, Yes") << true << int(ui::IDYES) << 0 << 6 << -1 << 20;
    }
    void eliminar()
    {
        QFETCH(bool, linea);
        QFETCH(int, respuesta);
        QFETCH(int, eventos);
        QFETCH(int, lineas);
        QFETCH(int, avanceLinea2);
        QFETCH(int, avanceProyecto);
        demo->Exec(QStringLiteral("update Produccion_Costeos set Avance = 99 where id_produccionCosteo = 2"));
        demo->Exec(QStringLiteral("update Produccion set Avance = 70 where id_produccion = 1"));
        FCajas.Answer(respuesta);
        const uint8_t r = Avance(1, [&](TfrmProyectosAvance* f) {
            if (linea) {
                ClicLinea(f, 1);
                Pulsar(f->grdAvanceDBTV->Navigator()->ButtonWidget(ui::nbDelete));
            } else {
                QListView* l = f->grdAvancesDBCV->List();
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(l->model()->index(2, 0)).center());
                QCOMPARE(dmVRX03->fdqProduccionAvance.FieldByName(QStringLiteral("id_produccionAvance")).AsInteger(),
                         3);
                Pulsar(f->grdAvancesDBCV->Navigator()->ButtonWidget(ui::nbDelete));
            }
        });
        QCOMPARE(r, uint8_t(1));
        QCOMPARE(FCajas.Records().size(), 1);
        QCOMPARE(FCajas.Last().Caption, linea ? QStringLiteral("Eliminar Avances") : QStringLiteral("Eliminar Avance"));
        QCOMPARE(FCajas.Last().Text,
                 linea ? QStringLiteral("¿Eliminar el registro seleccionado?\r\nNo podra ser recuperado")
                       : QStringLiteral("¿Eliminar el avance seleccionado?\r\nNo podra ser recuperado"));
        QCOMPARE(FCajas.Last().DefaultButton, int(ui::IDNO));
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Avance"), QStringLiteral("id_produccionCosteo = 2")), eventos);
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Costeos"), QStringLiteral("id_produccion = 1")), lineas);
        if (avanceLinea2 >= 0) QCOMPARE(AvanceLinea(2), avanceLinea2);
        QCOMPARE(AvanceProyecto(1), avanceProyecto);
        // the other events are where they were
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Avance"), QStringLiteral("id_produccion = 1")), 5 + eventos);
    }

    // "Generar avances": Yes leaves one line per active concept at 0 and no events, while the project keeps
    // its progress until the refresh button; No changes nothing. The log has "Generar".
    void generar_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::newRow("Yes") << int(ui::IDYES);
        QTest::newRow("No") << int(ui::IDNO);
    }
    void generar()
    {
        QFETCH(int, respuesta);
        const bool si = respuesta == ui::IDYES;
        FCajas.Answer(respuesta);
        int eventos = -1, lineas = -1, enCero = -1, proyecto = -1, tras = -1;
        const uint8_t r = Avance(1, [&](TfrmProyectosAvance* f) {
            f->btnGenerar->click();
            eventos = demo->Contar(QStringLiteral("Produccion_Avance"), QStringLiteral("id_produccion = 1"));
            lineas = demo->Contar(QStringLiteral("Produccion_Costeos"), QStringLiteral("id_produccion = 1"));
            enCero =
                demo->Contar(QStringLiteral("Produccion_Costeos"), QStringLiteral("id_produccion = 1 and Avance = 0"));
            proyecto = AvanceProyecto(1);
            QCOMPARE(f->grdAvanceDBTV->Model()->rowCount(), lineas);
            QCOMPARE(f->grdAvancesDBCV->Model()->rowCount(), eventos);
            QVERIFY(f->grdAvanceDBTV->isEnabled() && !dmVRX03->fdqProduccionCosteos.ControlsDisabled());
            QTest::mouseClick(f->btnActualizar, Qt::LeftButton);
            tras = AvanceProyecto(1);
        });
        QCOMPARE(r, uint8_t(1));
        QCOMPARE(FCajas.Records().size(), 1);
        QCOMPARE(FCajas.Last().Caption, QStringLiteral("Generar puntos de avance"));
        QCOMPARE(FCajas.Last().Text, QStringLiteral("Ya existen puntos de avances creados, ¿desea eliminarlas?"));
        QCOMPARE(eventos, si ? 0 : 6);
        QCOMPARE(lineas, si ? 6 : 7);
        QCOMPARE(enCero, si ? 6 : 4);
        QCOMPARE(proyecto, 25);
        QCOMPARE(tras, si ? 0 : 25);
        QCOMPARE(FLog->Texts().contains(QStringLiteral("Generar")), si);
        // events of other projects stay
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Avance"), QStringLiteral("id_produccion = 3")), 2);
    }

    // The id is logged whole before the project is opened; a project that does not exist (or an id the
    // module cannot reach) gives the function's error box and no window.
    void registroAID_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("texto");
        QTest::newRow("42") << qint64(42) << QStringLiteral("AID: 42");
        QTest::newRow("above 32 bits") << (qint64(1) << 32) + 1 << QStringLiteral("AID: 4294967297");
        QTest::newRow("negative") << qint64(-5) << QStringLiteral("AID: -5");
    }
    void registroAID()
    {
        QFETCH(qint64, id);
        QFETCH(QString, texto);
        modaldriver::Conductor g;  // no window may show
        QCOMPARE(AvanceProduccion(0, 2, id), uint8_t(0));
        QCOMPARE(g.Inesperadas(), QStringList());
        QCOMPARE(FLog->Texts(), QStringList{texto});
        QCOMPARE(FCajas.Records().size(), 1);
        QVERIFY2(FCajas.Last().Text.startsWith(kErrorCosteos + QStringLiteral("\r\n\r\n")),
                 qPrintable(FCajas.Last().Text));
    }

    // Cancelling the window keeps what was posted (lines and events are stored as they are made) and
    // leaves the header's pending changes out.
    void cancelar()
    {
        const uint8_t r = Avance(1, [&](TfrmProyectosAvance* f) {
            dmVRX03->fdqProduccion.FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("cambiada"));
            f->btnCancelar->click();
        });
        QCOMPARE(r, uint8_t(0));
        QVERIFY(demo->Valor(QStringLiteral("select Descripcion from Produccion where id_produccion = 1")).toString() !=
                QStringLiteral("cambiada"));
    }

    // The window as a user sees it: the cards, the calendar of a day with three events (two inside the
    // third), the editor over it and the concept picker.
    void capturas()
    {
        const QString carpeta = testsupport::ArtefactFolder();
        const uint8_t r = Avance(
            1,
            [&](TfrmProyectosAvance* f) {
                QVERIFY(f->grab().save(carpeta + QStringLiteral("/avance_cartas.png")));
                QCOMPARE(f->lblDescripcion->text(),
                         dmVRX03->fdqProduccion.FieldByName(QStringLiteral("Descripcion")).AsString());
                QCOMPARE(f->grdAvanceDBTV->HeaderVisible(), false);
                ui::SchedulerDayCanvas* c = Calendario(f, QDate(2026, 11, 2));
                QCOMPARE(c->Boxes().size(), 3);
                QTest::mouseClick(c, Qt::LeftButton, {}, c->EventRect(7).center());
                QVERIFY(f->grab().save(carpeta + QStringLiteral("/avance_calendario.png")));
                QTest::mouseDClick(c, Qt::LeftButton, {}, c->EventRect(7).center());
                ClicLinea(f, 3);
                Pulsar(f->grdAvanceDBTV->Navigator()->ButtonWidget(ui::nbInsert));
            },
            [&](modaldriver::Conductor& g) {
                g.Ventana(QStringLiteral("frmEditarAvance"), [&](QWidget* w) {
                    auto* e = qobject_cast<TfrmEditarAvance*>(w);
                    QCOMPARE(e->speAvance->Value(), 0);
                    QVERIFY(!e->dlcCosteo->isEnabled());
                    QCOMPARE(e->dlcCosteo->text(), QStringLiteral("Instalación eléctrica"));
                    QVERIFY(e->grab().save(carpeta + QStringLiteral("/avance_editor.png")));
                    e->btnCancelar->click();
                });
                g.Ventana(QStringLiteral("frmListaCosteos"), [&](QWidget* w) {
                    QVERIFY(w->grab().save(carpeta + QStringLiteral("/avance_conceptos.png")));
                    qobject_cast<TfrmListaCosteos*>(w)->btnCancelar->click();
                });
            });
        QCOMPARE(r, uint8_t(1));
    }
};

QTEST_MAIN(TestProyectosAvance)
#include "tst_proyectosavance.moc"
