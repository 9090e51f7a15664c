// NuevoProyectoDesdePedido and NuevoProyectoDesdePlantilla as the host calls them, with the orders module's
// picker (libVRX06.so) and the template picker driven offscreen: nothing chosen, a project from each kind
// of source with its header and rows, the id written back, failures midway, and the pickers' own failures.
#include "VRX03.h"
#include "platform/os/Library.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/MessageBox.h"
#include "production/dVRX03.h"
#include "production/fSeleccionarPlantilla.h"
#include "support/DemoVRX03.h"
#include "support/ModalWatcher.h"
#include "support/ModuleEnvironment.h"
#include "support/ProjectUids.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <functional>

using demovrx03::Conteo;
using demovrx03::Demo;

namespace {

// Every failure after a picker returns opens its box with this text, for both functions, whether
// from an order or a template. VerificarCaja then expects the system-error section to follow it.
const QString kErrorCrear = QStringLiteral("Error al crear proyecto dede pedido");
// This is the folio the demo reports before any project is made. Each failing or cancelled case
// expects it unchanged, and the first successful creation takes the next one, 1006.
const QString kFolioInicial = QStringLiteral("1005");
// A user id in the low 32 bits, something else above: only the low half is the user.
constexpr int64_t kUsuario = (int64_t(7) << 32) | 2;

// Drives the first modal picker that shows: the orders module's list (chooses the order with that folio)
// or the template picker (chooses the first template the find panel leaves for that text). An empty text
// cancels. A picker the drive leaves open is cancelled, so that a failed step cannot hang the test.
class Conductor {
public:
    // AElegir is captured by value, so the callback keeps its own copy of the text for as long as
    // the watcher lives.
    explicit Conductor(const QString& AElegir)
        : FWatcher([this, AElegir](QWidget* w, bool) {
              // Watching stops before anything is clicked, so only the first modal is driven. Any
              // message box that follows is left for the test's own checks.
              FWatcher.Stop();
              // The click may close the dialog. Tracking it with a QPointer lets the check after
              // the click tell a closed dialog from one still showing.
              QPointer<QWidget> vivo(w);
              // The orders picker is recognised by its tree widget named lstResultados, since it
              // comes from the loaded library. The template picker is recognised by its class.
              if (auto* lista = w->findChild<QTreeWidget*>(QStringLiteral("lstResultados"))) {
                  // the order is chosen before the module opens its data
                  FVentana = dmVRX03 ? QStringLiteral("pedidos over the module's data") : QStringLiteral("pedidos");
                  // Each top-level row whose first column equals the folio is made current. With
                  // an empty text, or a folio no row has, the current row stays as the list set
                  // it.
                  for (int i = 0; i < lista->topLevelItemCount(); ++i)
                      if (!AElegir.isEmpty() && lista->topLevelItem(i)->text(0) == AElegir)
                          lista->setCurrentItem(lista->topLevelItem(i));
              } else if (auto* frm = qobject_cast<TfrmSeleccionarPlantilla*>(w)) {
                  // Typing into the line edit inside the grid drives the find panel. For example,
                  // "caja seca" is the text the data rows give for template 1.
                  FVentana = QStringLiteral("plantillas");
                  if (!AElegir.isEmpty()) QTest::keyClicks(frm->grdPlantillasDBTV->findChild<QLineEdit*>(), AElegir);
              }
              // An empty text presses Cancelar and any other text presses Seleccionar. The search
              // is by object name, so both pickers need buttons with these names.
              w->findChild<QAbstractButton*>(AElegir.isEmpty() ? QStringLiteral("btnCancelar")
                                                               : QStringLiteral("btnSeleccionar"))
                  ->click();
              // A dialog still visible after the click is rejected rather than left to block the
              // modal loop. The " left open" suffix makes the test's comparison of Ventana fail
              // visibly.
              if (vivo && vivo->isVisible()) {
                  FVentana += QStringLiteral(" left open");
                  qobject_cast<QDialog*>(w)->reject();
              }
              return true;
          })
    {
    }
    // Which picker showed ("pedidos", "plantillas"), empty for none.
    const QString& Ventana() const { return FVentana; }

private:
    // This starts empty, so a call that never shows a picker reports an empty Ventana.
    // theOrdersModuleMissing and noPlaceForTheIdIsAnError depend on that.
    QString FVentana;
    testsupport::ModalWatcher FWatcher;  // last: it calls back into FVentana
};

}  // namespace

// Registering Conteo with the metatype system lets it serve as a QTest data column, read back with
// QFETCH and compared with QCOMPARE.
Q_DECLARE_METATYPE(Conteo)

class TestNuevoProyectoExportadas : public demovrx03::DemoTestCase {
    Q_OBJECT

    QDateTime FAhora = QDateTime(QDate(2026, 12, 16), QTime(9, 30, 15, 250));

    // Calls the function with the picker driven to `elegir` (empty: cancelled); `ventana` gets the picker seen.
    bool Crear(bool plantilla, const QString& elegir, int64_t& aid, QString* ventana = nullptr)
    {
        // The Conductor is built before the exported call so its watcher is already active when
        // the picker opens modally. It is destroyed when Crear returns.
        Conductor c(elegir);
        // Both exports take the same arguments: 0, the packed user value and the address that
        // receives the new project's id. They return a uint8_t that is nonzero on success.
        const uint8_t r =
            plantilla ? NuevoProyectoDesdePlantilla(0, kUsuario, &aid) : NuevoProyectoDesdePedido(0, kUsuario, &aid);
        // The picker's name is copied out while the Conductor is still alive.
        if (ventana) *ventana = c.Ventana();
        return r != 0;
    }
    // This expects exactly one recorded box with the Error icon. Its text must start with the
    // given text, a blank line and the quoted system-error label, and must also contain the
    // fragment and a "Clase: " label.
    void VerificarCaja(const QString& texto, const QString& fragmento) const
    {
        QCOMPARE(FCajas.Records().size(), 1);
        const QString t = FCajas.Last().Text;
        QVERIFY2(t.startsWith(texto + QStringLiteral("\r\n\r\nMensaje de error (sistema): \"")), qPrintable(t));
        QVERIFY2(t.contains(fragmento), qPrintable(t));
        QVERIFY2(t.contains(QStringLiteral("Clase: ")), qPrintable(t));
        QCOMPARE(FCajas.Last().Icon, ui::BoxIcon::Error);
    }

private slots:
    // The demo's clock is fixed at FAhora, so a new project's Fecha can be compared exactly.
    void init() { AbrirDemo({.Ahora = &FAhora}); }
    // The demo is closed after each test function, so every case starts from the same data and
    // folio.
    void cleanup() { CerrarDemo(); }

    // Each row names which picker is expected to appear.
    void nothingChosenWritesNothing_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::addColumn<bool>("sinPlantillas");
        QTest::newRow("order picker cancelled") << false << false;
        QTest::newRow("template picker cancelled") << true << false;
        QTest::newRow("no template to choose") << true << true;
    }
    // Cancelling, or having nothing to choose, must return false, show the right picker, and leave
    // the id, the project counts, the folio and the boxes untouched.
    void nothingChosenWritesNothing()
    {
        QFETCH(bool, plantilla);
        QFETCH(bool, sinPlantillas);
        if (sinPlantillas) {
            // the list alone is emptied: its elements and lines may stay behind
            demo->Exec(QStringLiteral("pragma foreign_keys = off"));
            demo->Exec(QStringLiteral("delete from Plantillas"));
        }
        const Conteo antes = demo->ContarProyectos();
        // The id is seeded with 77 so that any write to it on cancel would show.
        int64_t aid = 77;
        QString ventana;
        QVERIFY(!Crear(plantilla, QString(), aid, &ventana));
        // Even with the template table empty, the template picker is still expected to show.
        QCOMPARE(ventana, plantilla ? QStringLiteral("plantillas") : QStringLiteral("pedidos"));
        QCOMPARE(aid, int64_t(77));
        QCOMPARE(demo->ContarProyectos(), antes);
        QCOMPARE(demo->Folio(), kFolioInicial);
        // A cancelled choice is not an error, so no box is expected.
        QCOMPARE(FCajas.Records().size(), 0);
    }

    // Each row gives the header fields and row counts the chosen source should produce. Conteo's
    // fields are projects, elements, lines and sub-items, in that order.
    void newProjectFromTheChosenSource_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::addColumn<QString>("elegir");  // the order's folio, or text that finds the template
        QTest::addColumn<qint64>("origen");   // id_pedido or id_plantilla
        QTest::addColumn<QVariant>("cliente");
        QTest::addColumn<QVariant>("promesa");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<double>("total");
        QTest::addColumn<QVariant>("notas");
        QTest::addColumn<Conteo>("filas");        // of the new project
        QTest::addColumn<QString>("cantidades");  // of its line items, in order
        const QVariant nulo;
        // 1201: its resale line and that line's sub-item stay behind; 2.5 and 3.5 go to the even neighbour
        QTest::newRow("order 1201") << false << "1201" << qint64(1) << QVariant(1)
                                    << QVariant(QDateTime(QDate(2027, 1, 29), QTime(12, 0)))
                                    << "Proyecto desde pedido 1201" << 555959.0
                                    << QVariant(
                                           QStringLiteral("Entregar con el logotipo del cliente en ambos costados."))
                                    << Conteo{1, 2, 4, 4} << "2 1 2 4";
        // A quantity of 2.75 is stored as 3 in the new project's line.
        QTest::newRow("order 1202, 2.75 to 3")
            << false << "1202" << qint64(2) << QVariant(2) << QVariant(QDateTime(QDate(2026, 12, 18), QTime(10, 0)))
            << "Proyecto desde pedido 1202" << 120129.6 << QVariant(QStringLiteral("Pintura en color blanco."))
            << Conteo{1, 1, 1, 1} << "3";
        QTest::newRow("order 1203, no notes")
            << false << "1203" << qint64(3) << QVariant(3) << QVariant(QDateTime(QDate(2026, 9, 30), QTime(12, 0)))
            << "Proyecto desde pedido 1203" << 3063.56 << nulo << Conteo{1, 1, 1, 2} << "2";
        // This order yields one element with no lines or sub-items, so the quantity list is empty.
        QTest::newRow("order 1205, resale lines only")
            << false << "1205" << qint64(5) << QVariant(1) << QVariant(QDateTime(QDate(2026, 12, 4), QTime(12, 0)))
            << "Proyecto desde pedido 1205" << 341968.0 << QVariant(QStringLiteral("Venta de equipo sin fabricación."))
            << Conteo{1, 1, 0, 0} << "";
        // With no elements, only the header is written and its total is 0.
        QTest::newRow("order 1206, no elements")
            << false << "1206" << qint64(6) << QVariant(2) << QVariant(QDateTime(QDate(2027, 2, 26), QTime(12, 0)))
            << "Proyecto desde pedido 1206" << 0.0
            << QVariant(QStringLiteral("Pedido abierto: los productos se definen después.")) << Conteo{1, 0, 0, 0}
            << "";
        // Projects from a template carry client 0 and a null promise date. Their description is
        // prefixed with "Proyecto desde plantilla".
        QTest::newRow("template 1") << true << "caja seca" << qint64(1) << QVariant(0) << nulo
                                    << "Proyecto desde plantilla Caja seca de 53 pies estándar" << 178220.0
                                    << QVariant(QStringLiteral("Configuración base para clientes de carga general."))
                                    << Conteo{1, 2, 4, 3} << "40 1 2 6";
        QTest::newRow("template 2") << true << "refrigerada" << qint64(2) << QVariant(0) << nulo
                                    << "Proyecto desde plantilla Caja refrigerada de 48 pies" << 360400.0
                                    << QVariant(QStringLiteral("Para clientes de cadena de frío."))
                                    << Conteo{1, 1, 2, 1} << "24 1";
        QTest::newRow("template 3, no elements, no notes")
            << true << "tolva" << qint64(3) << QVariant(0) << nulo
            << "Proyecto desde plantilla Tolva granelera (sin partidas)" << 0.0 << nulo << Conteo{1, 0, 0, 0} << "";
    }
    // Checks that exactly one project is added from the chosen source: its header fields, its row
    // counts, its line quantities in order, and one GUID shared by all its rows.
    void newProjectFromTheChosenSource()
    {
        QFETCH(bool, plantilla);
        QFETCH(QString, elegir);
        QFETCH(qint64, origen);
        QFETCH(QVariant, cliente);
        QFETCH(QVariant, promesa);
        QFETCH(QString, descripcion);
        QFETCH(double, total);
        QFETCH(QVariant, notas);
        QFETCH(Conteo, filas);
        QFETCH(QString, cantidades);
        // The highest id before the call is kept, so the new id can be shown to be above it.
        const qint64 ultimo = demo->Valor(QStringLiteral("select max(id_produccion) from Produccion")).toLongLong();
        const Conteo antes = demo->ContarProyectos();
        int64_t aid = 0;
        QString ventana;
        QVERIFY(Crear(plantilla, elegir, aid, &ventana));
        QCOMPARE(ventana, plantilla ? QStringLiteral("plantillas") : QStringLiteral("pedidos"));
        QCOMPARE(FCajas.Records().size(), 0);

        // the id written back is the one project added
        QVERIFY(aid > ultimo);
        // The written-back id must also be the new maximum, not just any larger number.
        QCOMPARE(demo->Valor(QStringLiteral("select max(id_produccion) from Produccion")).toLongLong(), qint64(aid));
        const QString delProyecto = QStringLiteral("id_produccion = %1").arg(aid);
        QCOMPARE(demo->ContarProyectos(delProyecto), filas);
        // The totals must grow by exactly the new project's own counts, which shows that no other
        // project's rows changed.
        QCOMPARE(demo->ContarProyectos(),
                 (Conteo{antes.Proyectos + filas.Proyectos, antes.Elementos + filas.Elementos,
                         antes.Partidas + filas.Partidas, antes.Subpartidas + filas.Subpartidas}));
        // Quantities are read in insertion order and joined with single spaces. A project without
        // lines gives an empty string.
        QStringList c;
        for (const auto& f :
             demo->Filas(QStringLiteral("select Cantidad from Produccion_Partidas where id_produccion = ? "
                                        "order by id_produccionPartida"),
                         {qint64(aid)}))
            c << f[0].toString();
        QCOMPARE(c.join(u' '), cantidades);

        const auto h = demo->Filas(QStringLiteral("select id_pedido, id_plantilla, id_cliente, id_usuario, Status, "
                                                  "Fecha, Fecha_Produccion, Fecha_Promesa, "
                                                  "Fecha_Cierre, Folio, Descripcion, Avance, Costo, Total, Notas, UID "
                                                  "from Produccion where id_produccion = ?"),
                                   {qint64(aid)});
        QCOMPARE(h.size(), 1);
        const QVariantList& r = h.first();
        // id_pedido holds the order's id for an order and 0 for a template.
        QCOMPARE(r[0].toLongLong(), plantilla ? 0 : origen);
        // id_plantilla stays 0 whichever source was used.
        QCOMPARE(r[1].toLongLong(), 0);
        QCOMPARE(r[2].toInt(), cliente.toInt());
        // The stored user is 2, the low 32 bits of kUsuario, whose upper half holds 7.
        QCOMPARE(r[3].toInt(), 2);
        QCOMPARE(r[4].toInt(), 0);
        QCOMPARE(r[5].toDateTime(), FAhora);
        QVERIFY(r[6].isNull());
        QCOMPARE(r[7].isNull(), promesa.isNull());
        if (!promesa.isNull()) QCOMPARE(r[7].toDateTime(), promesa.toDateTime());
        QVERIFY(r[8].isNull());
        // The project takes folio 1006, the one after 1005, and the demo's folio advances to
        // match.
        QCOMPARE(r[9].toLongLong(), 1006);
        QCOMPARE(demo->Folio(), QStringLiteral("1006"));
        QCOMPARE(r[10].toString(), descripcion);
        QCOMPARE(r[11].toInt(), 0);
        QCOMPARE(rtl::Currency::FromVariant(r[12]), rtl::Currency(0));
        // Total is compared as Currency built from the double, so 120129.6 is checked at currency
        // precision rather than as a float.
        QCOMPARE(rtl::Currency::FromVariant(r[13]), rtl::Currency::FromDouble(total));
        // Notes must be null exactly when the source has none, and otherwise equal in text.
        QCOMPARE(r[14].isNull(), notas.isNull());
        QCOMPARE(r[14].toString(), notas.toString());

        // one new GUID, in its text form, on every row of the project, and not the source's
        const QString uid = r[15].toString();
        QVERIFY2(demovrx03::EsGuid(uid), qPrintable(uid));
        const QString fuente = plantilla ? QStringLiteral("Plantillas where id_plantilla = ?")
                                         : QStringLiteral("Pedidos where id_pedido = ?");
        // The new GUID must differ from the UID of the order or template it was copied from.
        QVERIFY(uid != demo->Valor(QStringLiteral("select UID from ") + fuente, {origen}).toString());
        const QStringList otros = demovrx03::UIDsDeFilas(*demo, aid);
        // Every element, line and sub-item row carries the header's GUID. For order 1201 that
        // makes 2 + 4 + 4 = 10 rows.
        QCOMPARE(otros.size(), filas.Elementos + filas.Partidas + filas.Subpartidas);
        for (const QString& o : otros) QCOMPARE(o, uid);
    }

    // Two projects in a row: each its own folio and GUID, the second id after the first.
    void eachCallMakesItsOwnProject()
    {
        // Both calls run against the same demo, one from an order and one from a template.
        int64_t primero = 0, segundo = 0;
        QVERIFY(Crear(false, QStringLiteral("1203"), primero));
        QVERIFY(Crear(true, QStringLiteral("refrigerada"), segundo));
        QVERIFY(segundo > primero);
        const auto f = demo->Filas(QStringLiteral("select Folio, UID from Produccion where id_produccion in (?, ?) "
                                                  "order by id_produccion"),
                                   {qint64(primero), qint64(segundo)});
        QCOMPARE(f.size(), 2);
        // The folios are consecutive across the two kinds of source: 1006, then 1007.
        QCOMPARE(f[0][0].toInt(), 1006);
        QCOMPARE(f[1][0].toInt(), 1007);
        QVERIFY(f[0][1].toString() != f[1][1].toString());
    }

    // Each row prepares the database so that the copy fails after it has started.
    void aFailureMidwayShowsTheBoxAndLeavesNothing_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::addColumn<QString>("preparacion");
        QTest::addColumn<QString>("elegir");
        QTest::addColumn<qint64>("origen");    // what AID holds afterwards
        QTest::addColumn<QString>("mensaje");  // part of the box's text
        // Before each matching insert, the trigger aborts that statement with its own message. The
        // box is then expected to quote that message.
        const QString trigger = QStringLiteral(
            "create trigger t_falla before insert on Produccion_Subpartidas "
            "when new.Descripcion = '%1' begin select raise(abort, "
            "'rechazado por la prueba'); end");
        // After the failure, AID holds the source's id, not a project id: 3 here, 1 and 4294967297
        // below.
        QTest::newRow("order: its last sub-item refused")
            << false << trigger.arg(QStringLiteral("Primer anticorrosivo")) << "1203" << qint64(3)
            << "rechazado por la prueba";
        QTest::newRow("template: its last sub-item refused")
            << true << trigger.arg(QStringLiteral("Alineación de ejes")) << "caja seca" << qint64(1)
            << "rechazado por la prueba";
        // the copy opens templates by 32-bit id: one beyond that is refused, not mistaken for another
        QTest::newRow("template id beyond 32 bits")
            << true << QStringLiteral("update Plantillas set id_plantilla = 4294967297 where id_plantilla = 3")
            << "tolva" << qint64(4294967297) << "4294967297";
    }
    void aFailureMidwayShowsTheBoxAndLeavesNothing()
    {
        QFETCH(bool, plantilla);
        QFETCH(QString, preparacion);
        QFETCH(QString, elegir);
        QFETCH(qint64, origen);
        QFETCH(QString, mensaje);
        // The preparation runs before counting, so the trigger or renumbering is already in place
        // when the baseline is taken.
        demo->Exec(preparacion);
        const Conteo antes = demo->ContarProyectos();
        int64_t aid = 0;
        QVERIFY(!Crear(plantilla, elegir, aid));
        VerificarCaja(kErrorCrear, mensaje);
        QCOMPARE(aid, int64_t(origen));
        // No rows remain from the failed copy and the folio is not used up, so the project's
        // inserts and the folio change are undone together.
        QCOMPARE(demo->ContarProyectos(), antes);
        QCOMPARE(demo->Folio(), kFolioInicial);
    }

    // Without the orders module: its own box, false, and the module's database is never opened.
    void theOrdersModuleMissing()
    {
        demo->Carpeta().Write(QStringLiteral("config.ini"),
                              "[DB]\nDriver=SQLite\nServidor=\nBase=ausente.db\nUsuario=\nClave=\n");
        // An empty folder is made the only library search path, so the orders module's library
        // cannot be loaded.
        testsupport::TestFolder vacia;
        os::ScopedLibrarySearch busqueda({vacia.Path()});
        int64_t aid = 77;
        QString ventana;
        QVERIFY(!Crear(false, QStringLiteral("1201"), aid, &ventana));
        // No picker is shown, because the failure comes before any list opens.
        QCOMPARE(ventana, QString());
        QCOMPARE(aid, int64_t(77));
        // The box carries the library-load text and names EOSError as the error class.
        VerificarCaja(QStringLiteral("Ocurrió un problema al cargar la Dll."), QStringLiteral("EOSError"));
    }

    void noPlaceForTheIdIsAnError_data()
    {
        QTest::addColumn<bool>("plantilla");
        QTest::newRow("from an order") << false;
        QTest::newRow("from a template") << true;
    }
    void noPlaceForTheIdIsAnError()
    {
        QFETCH(bool, plantilla);
        // A choice is prepared for both rows, but no picker is expected to appear, so it is never
        // used.
        Conductor c(QStringLiteral("1201"));
        // A null id pointer is passed where the project id would be written.
        const uint8_t r = plantilla ? NuevoProyectoDesdePlantilla(0, kUsuario, nullptr)
                                    : NuevoProyectoDesdePedido(0, kUsuario, nullptr);
        QCOMPARE(r, uint8_t(0));
        QCOMPARE(c.Ventana(), QString());
        VerificarCaja(kErrorCrear, QStringLiteral("id del proyecto"));
        // The folio stays unchanged, so the missing pointer is reported before any project is
        // created.
        QCOMPARE(demo->Folio(), kFolioInicial);
    }
};

// QTEST_MAIN creates the QApplication the pickers need and runs the slots. The .moc include is
// needed because the Q_OBJECT class is defined in this file.
QTEST_MAIN(TestNuevoProyectoExportadas)
#include "tst_nuevoproyecto_exportadas.moc"
