// The calls into the sibling modules: each picker driven to a choice or a cancel, and the box for a
// missing library or export.
#include "core/uDLL.h"
#include "foundation/Quelb.Mensajes.h"
#include "platform/os/FileNames.h"
#include "platform/os/Library.h"
#include "platform/ui/MessageBox.h"
#include "support/PickerDriver.h"
#include "support/SqlScript.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"
#include "support/UsuariosDemo.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>
#include "support/ModuleEnvironment.h"

#include <QtTest>
#include <functional>

using pickerdriver::Plan;
using testsupport::TestDatabase;
using testsupport::TestFolder;

namespace {

// Every load-failure box begins with this text. The boxes test matches it as a prefix, followed by
// the system-message label.
const QString kErrorDll = QStringLiteral("Ocurrió un problema al cargar la Dll.");

// The host's folder of one test: "config.ini" naming the demo database beside it.
class Carpeta {
public:
    // The initialisers run in declaration order (FCarpeta, FExe, FBase), not in list order. So the
    // folder exists before the executable-folder scope and the database use its path, and it is
    // destroyed after both.
    Carpeta() : FExe(FCarpeta.Path()), FBase(FCarpeta, QString(), QStringLiteral("demo.db"))
    {
        // The schema and demo rows come from the SQL script in the source tree, so every Carpeta
        // starts from the same data.
        FBase.Exec(sqlscript::ReadText(QStringLiteral(VRX_SOURCE_DIR "/db/demo.sqlite.sql")));
        // Written after the database file exists. Base names the same file FBase was created with,
        // and server, user and password stay empty because SQLite uses none.
        FCarpeta.Write(QStringLiteral("config.ini"),
                       "[DB]\nDriver=SQLite\nBase=demo.db\nServidor=\nUsuario=\nClave=\n");
    }
    const TestFolder& Folder() const { return FCarpeta; }

private:
    TestFolder FCarpeta;
    os::ScopedExecutableFolder FExe;
    TestDatabase FBase;
};

// Once the order picker shows, `conducir(window, list, search box)` works it; once only.
void AlMostrarsePedidos(std::function<void(QWidget*, QTreeWidget*, QLineEdit*)> conducir)
{
    // The watcher lives on the heap and schedules its own deletion from inside its handler, so the
    // caller keeps no handle to it.
    auto* watcher = new testsupport::ModalWatcher;
    watcher->SetHandler([conducir = std::move(conducir), watcher](QWidget* w, bool) {
        auto* lista = w->findChild<QTreeWidget*>(QStringLiteral("lstResultados"));
        // A modal window without the "lstResultados" tree is passed over and the watcher stays
        // armed. This is how the order picker is told apart from any other window.
        if (!lista) return true;
        // The watcher is stopped before conducir runs, so windows opened while the picker is being
        // driven are not handled again and the driver fires once.
        watcher->Stop();
        watcher->deleteLater();
        // The search box is looked up by name and handed over as found, which may be null if the
        // window has no "txtBuscar".
        conducir(w, lista, w->findChild<QLineEdit*>(QStringLiteral("txtBuscar")));
        return true;
    });
}

}  // namespace

// FCajas records the message boxes shown during a test. Several tests compare its count to prove
// that a choice or a cancel shows no box.
class TestDLL : public testsupport::ModuleTestCase {
    Q_OBJECT

private slots:
    void init() { Limpiar(); }

    // Conducir arms the driver before the call, because the call blocks inside the picker until a
    // row is chosen or the picker is cancelled.
    void productPickerWritesTheChosenId()
    {
        Carpeta carpeta;
        Plan plan;
        plan.Buscar = QStringLiteral("refrigerada 48");
        plan.Foto = QStringLiteral("vrx05_buscarproductoid.png");
        pickerdriver::Conducir(plan);
        int64_t id = -1;
        // The call returns true and writes the chosen id through the pointer. Visibles counts the
        // rows the search left, here one, and that row has id 2.
        QVERIFY(DLLBuscarProductoID(0, 3, &id));
        QCOMPARE(plan.Visibles, 1);
        QCOMPARE(id, int64_t(2));
        QCOMPARE(FCajas.Records().size(), 0);
    }

    void productPickerWritesTheChosenDescription()
    {
        Carpeta carpeta;
        Plan plan;
        // The search differs from the stored description in letter case, accented capital
        // included, and leaves out the words between "Lámina" and "inoxidable". The choice still
        // lands on this row.
        plan.Buscar = QStringLiteral("LÁMINA inoxidable");
        pickerdriver::Conducir(plan);
        QString descripcion;
        QVERIFY(DLLBuscarProducto(0, 3, descripcion));
        QCOMPARE(descripcion, QStringLiteral("Lámina de acero inoxidable calibre 14"));
    }

    void orderPickerListsOnlyAuthorisedOrders()
    {
        Carpeta carpeta;
        Plan plan;
        plan.Buscar = QStringLiteral("1204");  // captured, not authorised
        plan.Elegir = false;
        pickerdriver::Conducir(plan);
        int64_t id = 77;
        // A cancel returns false and leaves the output untouched, so the id still holds 77.
        QVERIFY(!DLLSeleccionarPedidoAutorizados(0, 3, &id));
        QCOMPARE(plan.Visibles, 0);
        QCOMPARE(id, int64_t(77));

        Plan elegir;
        elegir.Buscar = QStringLiteral("1203");
        elegir.Foto = QStringLiteral("vrx06_pedidosautorizados.png");
        pickerdriver::Conducir(elegir);
        // The same Carpeta serves both plans, so this second call sees the same data. Folio 1203
        // is written back as id 3.
        QVERIFY(DLLSeleccionarPedidoAutorizados(0, 3, &id));
        QCOMPARE(elegir.Titulo, QStringLiteral("Pedidos autorizados"));
        QCOMPARE(id, int64_t(3));
        QCOMPARE(FCajas.Records().size(), 0);
    }

    // The order picker reads as a person reads it: the totals as money, right-aligned; Down and Up in the
    // search box move the list's row, which keeps its highlight after filtering.
    void orderPickerShowsMoneyAndMovesWithTheArrows()
    {
        Carpeta carpeta;
        QStringList totales;
        QList<int> alineaciones;
        bool resaltada = false, foco = false;
        // The callback runs inside the modal loop of the call further down. It only records into
        // locals, and the checks run after that call returns.
        AlMostrarsePedidos([&](QWidget* w, QTreeWidget* lista, QLineEdit* buscar) {
            for (int i = 0; i < lista->topLevelItemCount(); ++i) {
                totales << lista->topLevelItem(i)->text(3);
                // Only the horizontal alignment bits are kept, so vertical placement does not
                // affect the comparison with Qt::AlignRight.
                alineaciones << (lista->topLevelItem(i)->textAlignment(3) & Qt::AlignHorizontal_Mask);
            }
            // The picture is taken before typing, so it shows the whole unfiltered list.
            w->grab().save(QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("vrx06_pedidos_dinero.png")));
            buscar->setFocus();
            QTest::keyClicks(buscar, QStringLiteral("S.A. de C.V."));  // 1201, 1203, 1205
            // Expecting id 3 means the filter leaves the first match highlighted. Down goes to
            // 1203, Down to 1205, and Up comes back to 1203.
            QTest::keyClick(buscar, Qt::Key_Down);
            QTest::keyClick(buscar, Qt::Key_Down);
            QTest::keyClick(buscar, Qt::Key_Up);
            foco = w->focusWidget() == buscar;
            resaltada = lista->currentItem() && lista->currentItem()->isSelected();
            // Return in the search box chooses the highlighted row and ends the modal call.
            QTest::keyClick(buscar, Qt::Key_Return);
        });
        int64_t id = 77;
        QVERIFY(DLLSeleccionarPedidoAutorizados(0, 3, &id));
        QCOMPARE(id, int64_t(3));  // 1203, the second match
        QVERIFY(foco);
        QVERIFY(resaltada);
        // All five orders appear in list order, each formatted with a dollar sign, thousands
        // separators and two decimals, zero included.
        QCOMPARE(totales, (QStringList{"$555,959.00", "$120,129.60", "$3,063.56", "$341,968.00", "$0.00"}));
        QCOMPARE(alineaciones, QList<int>(5, int(Qt::AlignRight)));
    }

    // Enter in the list or in its search box chooses the highlighted order, wherever it was moved to.
    void enterChoosesTheHighlightedOrder_data()
    {
        QTest::addColumn<bool>("enLaLista");
        QTest::newRow("in the list") << true;
        QTest::newRow("in the search box") << false;
    }
    void enterChoosesTheHighlightedOrder()
    {
        QFETCH(bool, enLaLista);
        Carpeta carpeta;
        QString folio;
        AlMostrarsePedidos([&](QWidget*, QTreeWidget* lista, QLineEdit* buscar) {
            // The static_cast gives both arms of the conditional one type.
            QWidget* destino = enLaLista ? static_cast<QWidget*>(lista) : buscar;
            destino->setFocus();
            QTest::keyClick(destino, Qt::Key_Down);
            // The list needs two Downs and the search box one: in each case the highlight ends off
            // the first row.
            if (enLaLista) QTest::keyClick(destino, Qt::Key_Down);
            // The folio is read before Return, because Return closes the picker.
            folio = lista->currentItem() ? lista->currentItem()->text(0) : QString();
            QTest::keyClick(destino, Qt::Key_Return);
        });
        int64_t id = 77;
        QVERIFY(DLLSeleccionarPedidoAutorizados(0, 3, &id));
        QVERIFY(!folio.isEmpty());
        // Ids here are the folio minus 1200; for example, folio 1203 gives id 3.
        QCOMPARE(id, int64_t(folio.toInt() - 1200));
        // Rules out Enter having taken the initially highlighted first row, so the highlight
        // really moved.
        QVERIFY(id != 1);
    }

    void cancellingGivesFalseWithoutABox()
    {
        Carpeta carpeta;
        Plan plan;
        plan.Elegir = false;
        pickerdriver::Conducir(plan);
        QString descripcion = QStringLiteral("antes");
        QVERIFY(!DLLBuscarProducto(0, 3, descripcion));
        // A cancel leaves the description as it was and shows no box.
        QCOMPARE(descripcion, QStringLiteral("antes"));
        QCOMPARE(FCajas.Records().size(), 0);
    }

    void missingLibraryOrExportShowsTheBox_data()
    {
        QTest::addColumn<QString>("copia");  // a library put in the search folder under the name libVRX05.so
        QTest::addColumn<QString>("codigo");
        QTest::newRow("no library") << QString() << "126";
        QTest::newRow("no export") << QStringLiteral("libVRX06.so") << "127";
    }
    void missingLibraryOrExportShowsTheBox()
    {
        QFETCH(QString, copia);
        QFETCH(QString, codigo);
        // A bare folder with no config or database, so each call can only fail at loading.
        TestFolder carpeta;
        // Another module copied under the expected name loads, but it lacks the export being
        // looked up.
        if (!copia.isEmpty())
            QVERIFY(QFile::copy(os::Library::ExecutableFolder() + u'/' + copia,
                                carpeta.File(QStringLiteral("libVRX05.so"))));
        // For this scope, library loading searches only the test folder.
        os::ScopedLibrarySearch busqueda({carpeta.Path()});
        int64_t id = 5;
        QVERIFY(!DLLBuscarProductoID(0, 3, &id));
        QCOMPARE(id, int64_t(5));
        QString descripcion;
        QVERIFY(!DLLBuscarProducto(0, 3, descripcion));
        // Each failed call shows its own box; the first failure does not silence the second call.
        QCOMPARE(FCajas.Records().size(), 2);
        for (const ui::MessageBoxRecord& caja : FCajas.Records()) {
            // The box is built from the fixed opening, a blank line, the system message with its
            // code, and the class name at the end.
            QVERIFY2(caja.Text.startsWith(kErrorDll + QStringLiteral("\r\n\r\nMensaje de error (sistema): ")),
                     qPrintable(caja.Text));
            QVERIFY2(caja.Text.contains(QStringLiteral("Código: ") + codigo), qPrintable(caja.Text));
            QVERIFY(caja.Text.endsWith(QStringLiteral("Clase: EOSError")));
            QCOMPARE(caja.Icon, ui::BoxIcon::Error);
        }
        // Checked only with no library at all: the order picker's call then also fails and adds a
        // third box.
        if (copia.isEmpty()) {
            int64_t pedido = 0;
            QVERIFY(!DLLSeleccionarPedidoAutorizados(0, 3, &pedido));
            QCOMPARE(FCajas.Records().size(), 3);
        }
    }
};

QTEST_MAIN(TestDLL)
#include "tst_dll.moc"
