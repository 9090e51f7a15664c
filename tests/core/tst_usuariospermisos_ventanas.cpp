// The users-and-permissions windows worked as a person works them (typing, clicking tiles and cards, choosing
// in lists, answering the boxes) on the demo database; every test then reads what reached the tables.
#include "core/dUsuariosPermisos.h"
#include "core/fCambiarPassword.h"
#include "core/fDuplicarPermisos.h"
#include "core/fEditarPerfil.h"
#include "core/fEditarPermiso.h"
#include "core/fUsuariosPermisos.h"
#include "core/uXEL.h"
#include "foundation/Quelb.Crypt.h"
#include "platform/ui/Navigator.h"
#include "support/ModalWatcher.h"
#include "support/ModuleEnvironment.h"
#include "support/Typing.h"
#include "support/UsuariosDemo.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

using usuariosdemo::DemoDB;

namespace {

using testsupport::AlMostrarse;

// Replaces the text of an edit by typing.
void Escribir(QLineEdit* e, const QString& texto)
{
    // Focus first so the key events reach the edit. Ctrl+A then Backspace empties it, so the typed
    // text replaces whatever was shown instead of being appended to it.
    e->setFocus();
    QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(e, Qt::Key_Backspace);
    testsupport::Type(texto, e);
}

// Item texts in list order, so the test compares exactly what the box offers, including its order.
QStringList Elementos(const QComboBox* c)
{
    QStringList r;
    for (int i = 0; i < c->count(); ++i) r << c->itemText(i);
    return r;
}

// Moves with the arrow keys to the first item whose text starts with `inicio`.
bool Elegir(QComboBox* c, const QString& inicio)
{
    // Finds the first index whose text starts with inicio. If nothing matches, it returns false
    // without focusing or moving the box.
    int meta = -1;
    for (int i = 0; i < c->count() && meta < 0; ++i)
        if (c->itemText(i).startsWith(inicio)) meta = i;
    if (meta < 0) return false;
    c->setFocus();
    // Moves one arrow key at a time toward the target. The loop is capped at count()+1 presses, so
    // a box that ignores keys cannot loop forever; the result says whether the target was reached.
    // Example: current 0, meta 3 gives three Down presses; current 4, meta 1 gives three Up
    // presses.
    for (int i = 0; i <= c->count() && c->currentIndex() != meta; ++i)
        QTest::keyClick(c, c->currentIndex() < meta ? Qt::Key_Down : Qt::Key_Up);
    return c->currentIndex() == meta;
}

// The captions of the cards (or tiles) a view shows, top to bottom.
QStringList Tarjetas(ui::DBCardView* v)
{
    // Reads the display text of the view's model column for every row, hidden rows included.
    // findingAUser filters on isRowHidden itself.
    QListView* l = v->List();
    QStringList r;
    for (int i = 0; i < l->model()->rowCount(); ++i) r << l->model()->index(i, l->modelColumn()).data().toString();
    return r;
}

bool Pulsar(ui::DBCardView* v, const QString& caption, bool doble = false)
{
    // Returns false if no card has exactly this caption. Otherwise it clicks the centre of that
    // card's rectangle in the viewport.
    const int fila = int(Tarjetas(v).indexOf(caption));
    if (fila < 0) return false;
    QListView* l = v->List();
    const QPoint p = l->visualRect(l->model()->index(fila, l->modelColumn())).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, p);
    // With doble the double click follows the single click, as a real mouse gives both, so the
    // card is current before the editor opens.
    if (doble) QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, p);
    return true;
}

void PulsarBoton(TfrmUsuariosPermisos& frm, int boton)
{
    // boton is a navigator button value such as ui::nbInsert, ui::nbDelete or the form's own
    // FBotonCopiar. The click goes to that button's widget in the permissions card view's
    // navigator.
    QTest::mouseClick(frm.grdPermisosDBCV->Navigator()->ButtonWidget(boton), Qt::LeftButton);
}

// A user's permission rows as "Categoria/Opcion=Permiso" ("-" for null), sorted.
QStringList Permisos(const DemoDB& demo, int idUsuario)
{
    // Queries through the demo connection's own database, so it sees what the module wrote on that
    // same connection.
    QSqlQuery q(demo.Conexion()->SqlDatabase());
    q.prepare(QStringLiteral("select Categoria, Opcion, Permiso from Usuarios_Permisos where id_usuario = ?"));
    q.bindValue(0, idUsuario);
    QStringList r;
    // On a failed query it returns a single "error: ..." entry, so the calling QCOMPARE fails and
    // shows the error text instead of an empty list.
    if (!q.exec()) return {QStringLiteral("error: ") + q.lastError().text()};
    while (q.next())
        r << QStringLiteral("%1/%2=%3")
                 .arg(q.value(0).toString(), q.value(1).toString(),
                      q.value(2).isNull() ? QStringLiteral("-") : q.value(2).toString());
    // Sorting makes comparisons independent of the order the table returns rows in.
    r.sort();
    return r;
}

// Starting rows of user 2 in the demo database, in the Permisos format and already sorted.
// kPermisosJorge below holds those of user 3. Tests build their expected results from these two
// lists.
const QStringList kPermisosLaura{QStringLiteral("Plantillas/Editar plantillas=1"),
                                 QStringLiteral("Produccion/Cerrar proyectos=1"),
                                 QStringLiteral("Produccion/Editar proyectos=1"),
                                 QStringLiteral("Produccion/Imprimir=1"), QStringLiteral("Produccion/Ver costos=0")};
const QStringList kPermisosJorge{QStringLiteral("Pedidos/Autorizar pedidos=1"),
                                 QStringLiteral("Produccion/Editar proyectos=0"),
                                 QStringLiteral("Produccion/Ver costos=1")};

// Derives an expected list: removes every copy of each entry in menos, appends mas, then sorts.
// Example: Mas(kPermisosLaura, {"Produccion/Ver costos=1"}, {"Produccion/Ver costos=0"}) is the
// five rows with Ver costos switched from 0 to 1.
QStringList Mas(QStringList base, const QStringList& mas, const QStringList& menos = {})
{
    for (const QString& m : menos) base.removeAll(m);
    base += mas;
    base.sort();
    return base;
}

// Both users' permission rows as the file has them.
void CompararPermisos(const DemoDB& demo, const QStringList& laura, const QStringList& jorge)
{
    // Checks both users in every call, so a change meant for one user also proves the other was
    // left untouched.
    QCOMPARE(Permisos(demo, 2), laura);
    QCOMPARE(Permisos(demo, 3), jorge);
}

// Works the permission window: checks the category shown and the options offered (sorted), chooses `opcion`
// (none: the one shown), switches the permission `conmutar` times and saves or cancels.
void LlenarPermiso(TfrmEditarPermiso& w, const QString& categoria, const QStringList& ofrecidas, const QString& opcion,
                   int conmutar, bool guardar)
{
    // The category is fixed by the main window, and the permission toggle must start at "No". Each
    // click switches it, so one click grants and two clicks bring it back to "No", which is saved
    // as 0.
    QCOMPARE(w.dbtCategoria->text(), categoria);
    QCOMPARE(w.dtsPermiso->StateText(), QStringLiteral("No"));
    QStringList vistas = Elementos(w.dlcOpcionPermiso);
    vistas.sort();
    QCOMPARE(vistas, ofrecidas);
    // An empty opcion keeps the option the window opened with.
    if (!opcion.isEmpty()) QVERIFY(Elegir(w.dlcOpcionPermiso, opcion));
    for (int i = 0; i < conmutar; ++i) QTest::mouseClick(w.dtsPermiso, Qt::LeftButton);
    QTest::mouseClick(guardar ? w.btnGuardar : w.btnCancelar, Qt::LeftButton);
}

// Laura's password set to a known one; returns the digest the table holds.
QString ClaveDeLaura(const DemoDB& demo)
{
    // Puts the MD5 digest of a known password in user 2's row, replacing whatever the demo had.
    // The password tests then type the plain text and compare against this digest.
    const QString digesto = TQuelbCrypt::Md5(QStringLiteral("Produccion.2026"));
    demo.Exec(QStringLiteral("update Usuarios set Clave = ? where id_usuario = 2"), {digesto});
    return digesto;
}

void EscribirClaves(TfrmCambiarPassword& w, const QString& actual, const QString& nueva, const QString& confirmar)
{
    // Fills the three edits in window order: current password, new password, confirmation.
    Escribir(w.txtClave, actual);
    Escribir(w.txtNuevoPassword, nueva);
    Escribir(w.txtConfirmar, confirmar);
}

// The permissions window over a demo database of its own.
struct VentanaPermisos {
    // demo is declared before frm, so it is constructed first and destroyed after the form that
    // uses its connection.
    DemoDB demo;
    TfrmUsuariosPermisos frm;
};

// Works the copy window: checks what it offers, chooses the user to copy from and saves or cancels.
void DuplicarDesde(TfrmDuplicarPermisos& w, const QString& origen, bool guardar)
{
    // Saving starts disabled until a user is chosen. The list offers all five demo users, the
    // destination included.
    QCOMPARE(w.Caption(), QStringLiteral("Duplicar permisos"));
    QVERIFY(!w.btnGuardar->isEnabled());
    QCOMPARE(Elementos(w.lcbUsuario),
             (QStringList{QStringLiteral("Administrador del sistema"), QStringLiteral("Claudia Núñez Vega"),
                          QStringLiteral("Jorge Ramírez Soto"), QStringLiteral("Laura Méndez Ortiz"),
                          QStringLiteral("Pedro Salinas Cruz")}));
    QVERIFY(Elegir(w.lcbUsuario, origen));
    QVERIFY(w.btnGuardar->isEnabled());
    QTest::mouseClick(guardar ? w.btnGuardar : w.btnCancelar, Qt::LeftButton);
}

QString Foto(const QString& nombre)
{
    // Screenshots go to the test artefact folder.
    return QDir(testsupport::ArtefactFolder()).filePath(nombre);
}

}  // namespace

class TestUsuariosPermisosVentanas : public QObject {
    Q_OBJECT
    std::unique_ptr<ui::ScriptedMessageBoxService> FCajas;
    std::unique_ptr<testsupport::ModuleEnvironment> FEntorno;

    ui::ScriptedMessageBoxService& Cajas() { return *FCajas; }
    // Texts of every box shown so far in this test, in the order they appeared.
    QStringList TextosDeCajas() const
    {
        QStringList r;
        for (const auto& c : FCajas->Records()) r << c.Text;
        return r;
    }

    // The permissions window on screen, on the demo database; with a user, on his tile and the category.
    static bool Abrir(VentanaPermisos& v, const QString& usuario = QString(), const QString& categoria = QString())
    {
        // The connection must be set before show. The wait for exposure makes the later clicks
        // land on laid-out widgets. Choosing a user and category is skipped when usuario is empty.
        v.frm.SetFDConnection(v.demo.Conexion());
        v.frm.show();
        return QTest::qWaitForWindowExposed(&v.frm) && (usuario.isEmpty() || Elegir(v.frm, usuario, categoria));
    }
    // Clicks the user's tile, then chooses the category in the box (none: the one the window shows).
    static bool Elegir(TfrmUsuariosPermisos& frm, const QString& usuario, const QString& categoria)
    {
        // ::Elegir reaches the file-level combo helper, which this member's own name hides. It
        // runs only if the tile was found, and an empty category leaves the box as the window set
        // it.
        return Pulsar(frm.grdUsuariosDBWEV, usuario) && (categoria.isEmpty() || ::Elegir(frm.lcbCategorias, categoria));
    }

private slots:
    void init()
    {
        // A new service and environment for each test, so recorded boxes and scripted answers
        // never carry over. cleanup drops the environment before the service it was given.
        FCajas = std::make_unique<ui::ScriptedMessageBoxService>();
        FEntorno = std::make_unique<testsupport::ModuleEnvironment>(FCajas.get());
    }
    void cleanup()
    {
        FEntorno.reset();
        FCajas.reset();
    }

    // ---- permissions window ---------------------------------------------------------------------------------

    void cardsFollowTheChosenUserAndCategory_data()
    {
        // Category entries read "Name (n)", where n is the chosen user's permission count in that
        // category. An empty categoria keeps the one the window picks after the user change.
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("categoria");
        QTest::addColumn<QStringList>("categorias");
        QTest::addColumn<QString>("mostrada");
        QTest::addColumn<QStringList>("tarjetas");
        const QStringList laura{QStringLiteral("Pedidos (0)"), QStringLiteral("Plantillas (1)"),
                                QStringLiteral("Produccion (4)")};
        QTest::newRow("category chosen") << QStringLiteral("Laura Méndez Ortiz") << QStringLiteral("Plantillas")
                                         << laura << QStringLiteral("Plantillas (1)")
                                         << QStringList{QStringLiteral("Editar plantillas")};
        // Here the window picks the user's first category. Pedidos heads the list for user 3.
        QTest::newRow("another user: his first category")
            << QStringLiteral("Jorge Ramírez Soto") << QString()
            << QStringList{QStringLiteral("Pedidos (1)"), QStringLiteral("Plantillas (0)"),
                           QStringLiteral("Produccion (2)")}
            << QStringLiteral("Pedidos (1)") << QStringList{QStringLiteral("Autorizar pedidos")};
        // A user with no rows still gets all three categories, each with (0), and no cards.
        QTest::newRow("user without permissions")
            << QStringLiteral("Claudia Núñez Vega") << QStringLiteral("Produccion")
            << QStringList{QStringLiteral("Pedidos (0)"), QStringLiteral("Plantillas (0)"),
                           QStringLiteral("Produccion (0)")}
            << QStringLiteral("Produccion (0)") << QStringList{};
    }
    void cardsFollowTheChosenUserAndCategory()
    {
        QFETCH(QString, usuario);
        QFETCH(QString, categoria);
        QFETCH(QStringList, categorias);
        QFETCH(QString, mostrada);
        QFETCH(QStringList, tarjetas);
        VentanaPermisos v;
        // start elsewhere, so that the change of user is what the window shows
        QVERIFY(Abrir(v, QStringLiteral("Laura Méndez Ortiz"), QStringLiteral("Produccion")));
        // The baseline shows user 2's Produccion cards in their display order, which is not
        // alphabetical. That proves the later change really came from switching user.
        QCOMPARE(Tarjetas(v.frm.grdPermisosDBCV),
                 (QStringList{QStringLiteral("Editar proyectos"), QStringLiteral("Cerrar proyectos"),
                              QStringLiteral("Ver costos"), QStringLiteral("Imprimir")}));
        QVERIFY(Elegir(v.frm, usuario, categoria));
        QCOMPARE(Elementos(v.frm.lcbCategorias), categorias);
        QCOMPARE(v.frm.lcbCategorias->currentText(), mostrada);
        QCOMPARE(Tarjetas(v.frm.grdPermisosDBCV), tarjetas);
        // With cards, the navigator reads "1 de N", with the first card current. With no cards it
        // reads "0 de 0".
        QCOMPARE(v.frm.grdPermisosDBCV->Navigator()->InfoText(),
                 tarjetas.isEmpty() ? QStringLiteral("0 de 0") : QStringLiteral("1 de %1").arg(tarjetas.size()));
    }

    void findingAUser_data()
    {
        // The two find-panel rows show the panel match ignores case and also finds the user name,
        // since "mendez" matches a user whose display name carries an accent. Typing "p" on the
        // tiles hides nothing and moves the current tile to the user starting with P.
        QTest::addColumn<bool>("panel");  // the find panel, else typing on the tiles
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("visibles");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("produccion");
        const QStringList todos{QStringLiteral("Administrador del sistema"), QStringLiteral("Claudia Núñez Vega"),
                                QStringLiteral("Jorge Ramírez Soto"), QStringLiteral("Laura Méndez Ortiz"),
                                QStringLiteral("Pedro Salinas Cruz")};
        QTest::newRow("find panel, display name") << true << QStringLiteral("ramírez") << QStringList{todos[2]}
                                                  << todos[2] << QStringLiteral("Produccion (2)");
        QTest::newRow("find panel, user name") << true << QStringLiteral("mendez") << QStringList{todos[3]} << todos[3]
                                               << QStringLiteral("Produccion (4)");
        QTest::newRow("incremental search")
            << false << QStringLiteral("p") << todos << todos[4] << QStringLiteral("Produccion (0)");
    }
    void findingAUser()
    {
        QFETCH(bool, panel);
        QFETCH(QString, texto);
        QFETCH(QStringList, visibles);
        QFETCH(QString, usuario);
        QFETCH(QString, produccion);
        VentanaPermisos v;
        QVERIFY(Abrir(v));
        if (panel) {
            // The find panel is taken as the first QLineEdit under the users view, and it must
            // already be visible.
            auto* buscar = v.frm.grdUsuariosDBWEV->findChild<QLineEdit*>();
            QVERIFY(buscar && buscar->isVisible());
            Escribir(buscar, texto);
        } else {
            v.frm.grdUsuariosDBWEV->List()->setFocus();
            QTest::keyClicks(v.frm.grdUsuariosDBWEV->List(), texto);
        }
        QStringList vistos;
        const QStringList tiles = Tarjetas(v.frm.grdUsuariosDBWEV);
        // A tile is counted as seen only when the list has not hidden its row.
        for (int i = 0; i < tiles.size(); ++i)
            if (!v.frm.grdUsuariosDBWEV->List()->isRowHidden(i)) vistos << tiles[i];
        QCOMPARE(vistos, visibles);
        // The module's user dataset follows the current tile. The category box is refilled with
        // that user's counts and set to its first entry.
        QCOMPARE(dmUsuariosPermisos->fdqListaUsuarios.FieldByName(QStringLiteral("Nombre")).AsString(), usuario);
        QVERIFY2(Elementos(v.frm.lcbCategorias).contains(produccion),
                 qPrintable(Elementos(v.frm.lcbCategorias).join(u',')));
        QCOMPARE(v.frm.lcbCategorias->currentText(), Elementos(v.frm.lcbCategorias).value(0));
    }

    void addPermission_data()
    {
        // conmutar counts clicks on the toggle, and caja is the only box expected. An empty caja
        // means no box was shown and the window closed.
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<int>("conmutar");
        QTest::addColumn<bool>("guardar");
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QStringList>("despues");
        QTest::newRow("granted") << QStringLiteral("Eliminar plantillas") << 1 << true << QString()
                                 << Mas(kPermisosJorge, {QStringLiteral("Plantillas/Eliminar plantillas=1")});
        QTest::newRow("switched on and off again: not granted")
            << QStringLiteral("Exportar a Excel") << 2 << true << QString()
            << Mas(kPermisosJorge, {QStringLiteral("Plantillas/Exportar a Excel=0")});
        QTest::newRow("cancelled") << QStringLiteral("Eliminar plantillas") << 1 << false << QString()
                                   << kPermisosJorge;
        // Without an option, saving is refused with this box and the edit window stays open. The
        // rows do not change.
        QTest::newRow("no option chosen")
            << QString() << 1 << true
            << QStringLiteral("Debe escribir o seleccionar Opcion o permiso para poder continuar") << kPermisosJorge;
    }
    void addPermission()
    {
        QFETCH(QString, opcion);
        QFETCH(int, conmutar);
        QFETCH(bool, guardar);
        QFETCH(QString, caja);
        QFETCH(QStringList, despues);
        VentanaPermisos v;
        QVERIFY(Abrir(v, QStringLiteral("Jorge Ramírez Soto"), QStringLiteral("Plantillas")));
        // User 3 has nothing in Plantillas, so the view starts empty and a new card can only come
        // from the insert.
        QCOMPARE(Tarjetas(v.frm.grdPermisosDBCV), QStringList{});

        // The lambda runs when a TfrmEditarPermiso appears, while the insert press is still inside
        // the modal window. Visto says it was shown; QuedoAbierta must be true only in the
        // rejected case.
        AlMostrarse<TfrmEditarPermiso> ventana([&](TfrmEditarPermiso& w) {
            QCOMPARE(w.Caption(), QStringLiteral("Editar permiso"));
            // the category's options and those of every category
            LlenarPermiso(w, QStringLiteral("Plantillas"),
                          {QStringLiteral("Editar plantillas"), QStringLiteral("Eliminar plantillas"),
                           QStringLiteral("Exportar a Excel"), QStringLiteral("Imprimir")},
                          opcion, conmutar, guardar);
        });
        PulsarBoton(v.frm, ui::nbInsert);
        QVERIFY(ventana.Visto());
        QCOMPARE(ventana.QuedoAbierta(), !caja.isEmpty());
        QCOMPARE(TextosDeCajas(), caja.isEmpty() ? QStringList{} : QStringList{caja});
        CompararPermisos(v.demo, kPermisosLaura, despues);
        // Only a saved insert changes user 3's rows. A cancel or a rejection leaves no new card,
        // and the dataset is back in Browse in every case.
        const bool agregado = despues != kPermisosJorge;
        QCOMPARE(Tarjetas(v.frm.grdPermisosDBCV), agregado ? QStringList{opcion} : QStringList{});
        QCOMPARE(dmUsuariosPermisos->fdqPermisos.State(), db::DataSetState::Browse);
    }

    void editPermission_data()
    {
        QTest::addColumn<bool>("doble");
        QTest::addColumn<QString>("opcion");
        QTest::addColumn<bool>("conmutar");
        QTest::addColumn<bool>("guardar");
        QTest::addColumn<QStringList>("despues");
        // The edit starts on user 2's Ver costos row, which holds 0. Each saved row replaces that
        // row, changing the option, the grant or both.
        const QString verCostos = QStringLiteral("Produccion/Ver costos=0");
        QTest::newRow("double click, granted")
            << true << QString() << true << true
            << Mas(kPermisosLaura, {QStringLiteral("Produccion/Ver costos=1")}, {verCostos});
        // Opened with the edit button and not toggled: the row moves to Cancelar proyectos and
        // keeps 0.
        QTest::newRow("edit button, another option")
            << false << QStringLiteral("Cancelar proyectos") << false << true
            << Mas(kPermisosLaura, {QStringLiteral("Produccion/Cancelar proyectos=0")}, {verCostos});
        QTest::newRow("option of every category")
            << true << QStringLiteral("Exportar a Excel") << true << true
            << Mas(kPermisosLaura, {QStringLiteral("Produccion/Exportar a Excel=1")}, {verCostos});
        QTest::newRow("cancelled") << true << QStringLiteral("Cancelar proyectos") << true << false << kPermisosLaura;
    }
    void editPermission()
    {
        QFETCH(bool, doble);
        QFETCH(QString, opcion);
        QFETCH(bool, conmutar);
        QFETCH(bool, guardar);
        QFETCH(QStringList, despues);
        VentanaPermisos v;
        QVERIFY(Abrir(v, QStringLiteral("Laura Méndez Ortiz"), QStringLiteral("Produccion")));

        AlMostrarse<TfrmEditarPermiso> ventana([&](TfrmEditarPermiso& w) {
            // The edit window opens on the option of the card that was clicked.
            QCOMPARE(w.dlcOpcionPermiso->text(), QStringLiteral("Ver costos"));
            LlenarPermiso(w, QStringLiteral("Produccion"),
                          {QStringLiteral("Cancelar proyectos"), QStringLiteral("Cerrar proyectos"),
                           QStringLiteral("Editar proyectos"), QStringLiteral("Exportar a Excel"),
                           QStringLiteral("Imprimir"), QStringLiteral("Ver costos")},
                          opcion, conmutar ? 1 : 0, guardar);
        });
        // A double click opens the editor by itself. A single click only makes the card current,
        // so the edit button opens the editor afterwards.
        QVERIFY(Pulsar(v.frm.grdPermisosDBCV, QStringLiteral("Ver costos"), doble));
        if (!doble) PulsarBoton(v.frm, ui::nbEdit);
        QVERIFY(ventana.Visto());
        QVERIFY(!ventana.QuedoAbierta());
        CompararPermisos(v.demo, despues, kPermisosJorge);
        QCOMPARE(dmUsuariosPermisos->fdqPermisos.State(), db::DataSetState::Browse);
        // Editing replaces a row and never adds one, so user 2 still shows four Produccion cards.
        QCOMPARE(Tarjetas(v.frm.grdPermisosDBCV).size(), 4);
    }

    void deletePermissionAsksFirst_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<QStringList>("despues");
        QTest::addColumn<QStringList>("tarjetas");
        // IDOK confirms the deletion and IDCANCEL refuses it. The remaining cards keep their
        // display order.
        QTest::newRow("confirmed") << int(ui::IDOK)
                                   << Mas(kPermisosLaura, {}, {QStringLiteral("Produccion/Cerrar proyectos=1")})
                                   << QStringList{QStringLiteral("Editar proyectos"), QStringLiteral("Ver costos"),
                                                  QStringLiteral("Imprimir")};
        QTest::newRow("refused") << int(ui::IDCANCEL) << kPermisosLaura
                                 << QStringList{QStringLiteral("Editar proyectos"), QStringLiteral("Cerrar proyectos"),
                                                QStringLiteral("Ver costos"), QStringLiteral("Imprimir")};
    }
    void deletePermissionAsksFirst()
    {
        QFETCH(int, respuesta);
        QFETCH(QStringList, despues);
        QFETCH(QStringList, tarjetas);
        VentanaPermisos v;
        QVERIFY(Abrir(v, QStringLiteral("Laura Méndez Ortiz"), QStringLiteral("Produccion")));
        QVERIFY(Pulsar(v.frm.grdPermisosDBCV, QStringLiteral("Cerrar proyectos")));
        // The answer is scripted before the press, because the confirmation box appears during the
        // press itself.
        Cajas().Answer(respuesta);
        PulsarBoton(v.frm, ui::nbDelete);
        // Exactly one box must appear, with the navigator's standard delete confirmation text.
        QCOMPARE(Cajas().Records().size(), 1);
        QCOMPARE(Cajas().Last().Text, ui::DBNavigator::DeleteConfirmationText());
        CompararPermisos(v.demo, despues, kPermisosJorge);
        QCOMPARE(Tarjetas(v.frm.grdPermisosDBCV), tarjetas);
    }

    void copyPermissionsFromTheChosenUser_data()
    {
        QTest::addColumn<QString>("origen");
        QTest::addColumn<bool>("guardar");
        QTest::addColumn<QStringList>("despues");
        // his own grants stay for the pairs he had (Editar proyectos stays 0)
        QTest::newRow("saved") << QStringLiteral("Laura Méndez Ortiz") << true
                               << Mas(kPermisosJorge, {QStringLiteral("Plantillas/Editar plantillas=1"),
                                                       QStringLiteral("Produccion/Cerrar proyectos=1"),
                                                       QStringLiteral("Produccion/Imprimir=1")});
        QTest::newRow("cancelled") << QStringLiteral("Laura Méndez Ortiz") << false << kPermisosJorge;
        // Copying from a user with no rows and copying from the destination himself both leave
        // user 3 unchanged.
        QTest::newRow("from a user without permissions")
            << QStringLiteral("Claudia Núñez Vega") << true << kPermisosJorge;
        QTest::newRow("from himself") << QStringLiteral("Jorge Ramírez Soto") << true << kPermisosJorge;
    }
    void copyPermissionsFromTheChosenUser()
    {
        QFETCH(QString, origen);
        QFETCH(bool, guardar);
        QFETCH(QStringList, despues);
        VentanaPermisos v;
        QVERIFY(Abrir(v, QStringLiteral("Jorge Ramírez Soto"), QStringLiteral("Produccion")));

        AlMostrarse<TfrmDuplicarPermisos> ventana([&](TfrmDuplicarPermisos& w) { DuplicarDesde(w, origen, guardar); });
        // FBotonCopiar is the form's own navigator button that opens the copy window for the
        // current user.
        PulsarBoton(v.frm, v.frm.FBotonCopiar);
        QVERIFY(ventana.Visto());
        QVERIFY(!ventana.QuedoAbierta());
        CompararPermisos(v.demo, kPermisosLaura, despues);
        // still on the destination and the category chosen before, and the cards are his there
        db::Dataset& usuarios = dmUsuariosPermisos->fdqListaUsuarios;
        // After the copy the window stays on user 3 (id 3), and the category box shows the same
        // text as before the copy.
        QCOMPARE(usuarios.FieldByName(QStringLiteral("id_usuario")).AsInteger(), 3);
        QCOMPARE(v.frm.lcbCategorias->currentText(), QStringLiteral("Produccion (2)"));
        const QString categoria = QStringLiteral("Produccion");
        QStringList esperadas;
        // Expected cards are derived from despues. Only rows of Produccion count, cut down to the
        // text between "/" and "=". For example, "Produccion/Imprimir=1" gives "Imprimir". Both
        // lists are sorted, because the cards keep display order.
        for (const QString& p : despues)
            if (p.startsWith(categoria + QLatin1Char('/')))
                esperadas << p.section(QLatin1Char('/'), 1).section(QLatin1Char('='), 0, 0);
        QStringList vistas = Tarjetas(v.frm.grdPermisosDBCV);
        vistas.sort();
        esperadas.sort();
        QCOMPARE(vistas, esperadas);
    }

    void copyWindowSavesOnlyOnceAUserIsChosen()
    {
        VentanaPermisos v;
        QVERIFY(Abrir(v, QStringLiteral("Jorge Ramírez Soto"), QString()));
        AlMostrarse<TfrmDuplicarPermisos> ventana([&](TfrmDuplicarPermisos& w) {
            // Enter presses the default button, which does nothing yet
            QTest::keyClick(&w, Qt::Key_Return);
            QVERIFY(w.isVisible());
            QVERIFY(::Elegir(w.lcbUsuario, QStringLiteral("Laura")));
            // The window's chosen user id is 2 once that user is picked.
            QCOMPARE(w.IDUsuario(), qint64(2));
            // Delete clears the choice, and saving is disabled again until a user is picked anew.
            QTest::keyClick(w.lcbUsuario, Qt::Key_Delete);
            QVERIFY(!w.btnGuardar->isEnabled());
            QVERIFY(::Elegir(w.lcbUsuario, QStringLiteral("Laura")));
            QTest::keyClick(&w, Qt::Key_Return);
        });
        PulsarBoton(v.frm, v.frm.FBotonCopiar);
        QVERIFY(ventana.Visto());
        QVERIFY(!ventana.QuedoAbierta());
        // Three rows of user 3's own plus the three pairs of user 2 he lacked gives 6.
        QCOMPARE(Permisos(v.demo, 3).size(), 6);
    }

    // ---- password window ------------------------------------------------------------------------------------

    void passwordWindow_data()
    {
        // The expected box texts are compared verbatim. The wrong-current-password row differs
        // only in letter case, so the check is case-sensitive.
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("nueva");
        QTest::addColumn<QString>("confirmar");
        QTest::addColumn<bool>("cancelar");
        QTest::addColumn<QString>("caja");
        const QString bien = QStringLiteral("Produccion.2026");
        const QString nueva = QStringLiteral("Nueva.2027");
        QTest::newRow("changed") << bien << nueva << nueva << false << QString();
        QTest::newRow("wrong current password") << QStringLiteral("produccion.2026") << nueva << nueva << false
                                                << QStringLiteral("Contraseña actual incorrecta");
        QTest::newRow("confirmation differs") << bien << nueva << QStringLiteral("nueva.2027") << false
                                              << QStringLiteral("La contraseña nueva y la comprobación no son iguales");
        QTest::newRow("no current password")
            << QString() << nueva << nueva << false
            << QStringLiteral("Debe escribir o seleccionar contraseña para poder continuar");
        QTest::newRow("no new password") << bien << QString() << nueva << false
                                         << QStringLiteral(
                                                "Debe escribir o seleccionar Nueva contraseña para poder continuar");
        QTest::newRow("no confirmation")
            << bien << nueva << QString() << false
            << QStringLiteral("Debe escribir o seleccionar Confirmar contraseña para poder continuar");
        // Cancel closes without a box and without saving, even though the entries are valid.
        QTest::newRow("cancelled") << bien << nueva << nueva << true << QString();
    }
    void passwordWindow()
    {
        QFETCH(QString, actual);
        QFETCH(QString, nueva);
        QFETCH(QString, confirmar);
        QFETCH(bool, cancelar);
        QFETCH(QString, caja);
        DemoDB demo;
        // Login is passed the stored digest itself, and lrCorrecto is expected for that value.
        const QString vieja = ClaveDeLaura(demo);
        TXELUsuario u(demo.Conexion());
        QCOMPARE(u.Login(QStringLiteral("lmendez"), vieja), lrCorrecto);

        AlMostrarse<TfrmCambiarPassword> ventana([&](TfrmCambiarPassword& w) {
            QCOMPARE(w.Caption(), QStringLiteral("Cambiar tu contraseña"));
            // All three edits must start hidden (Password echo mode).
            for (QLineEdit* e : {w.txtClave, w.txtNuevoPassword, w.txtConfirmar})
                QCOMPARE(e->echoMode(), QLineEdit::Password);
            EscribirClaves(w, actual, nueva, confirmar);
            QTest::mouseClick(cancelar ? w.btnCancelar : w.btnIniciar, Qt::LeftButton);
        });
        // CambiarClave opens the window modally, which runs the lambda, and returns true only when
        // the new password was stored.
        const bool cambiada = u.CambiarClave();
        QVERIFY(ventana.Visto());
        // A change is expected only when no box appeared and the window was not cancelled.
        const bool debeCambiar = caja.isEmpty() && !cancelar;
        QCOMPARE(cambiada, debeCambiar);
        QCOMPARE(ventana.QuedoAbierta(), !caja.isEmpty());
        QCOMPARE(TextosDeCajas(), caja.isEmpty() ? QStringList{} : QStringList{caja});
        // Every box this window shows uses the error icon.
        for (const auto& c : Cajas().Records()) QCOMPARE(c.Icon, ui::BoxIcon::Error);

        const QString guardada =
            demo.Valor(QStringLiteral("select Clave from Usuarios where id_usuario = 2")).toString();
        // Only a successful change stores the MD5 of the new password. Every other case keeps the
        // old digest.
        QCOMPARE(guardada, debeCambiar ? TQuelbCrypt::Md5(nueva) : vieja);
        // the table only ever holds the digest, and no box shows a password or a digest
        QCOMPARE(demo.Valor(QStringLiteral("select count(*) from Usuarios where Clave in (?, ?, ?)"),
                            {actual, nueva, confirmar})
                     .toInt(),
                 0);
        for (const QString& t : TextosDeCajas())
            for (const QString& secreto : {nueva, vieja, TQuelbCrypt::Md5(nueva)})
                QVERIFY(secreto.isEmpty() || !t.contains(secreto));
        // the window's user is left as it was
        QCOMPARE(u.IDUsuario(), 2);
        QCOMPARE(u.Usuario(), QStringLiteral("lmendez"));
        TXELUsuario otro(demo.Conexion());
        // A separate object must log in with whatever Clave now holds, so the stored value is
        // consistent with Login.
        QCOMPARE(otro.Login(QStringLiteral("lmendez"), guardada), lrCorrecto);
    }

    void secondAttemptInTheSameWindow()
    {
        DemoDB demo;
        const QString vieja = ClaveDeLaura(demo);
        TXELUsuario u(demo.Conexion());
        QCOMPARE(u.Login(QStringLiteral("lmendez"), vieja), lrCorrecto);
        AlMostrarse<TfrmCambiarPassword> ventana([&](TfrmCambiarPassword& w) {
            // another user's password
            EscribirClaves(w, QStringLiteral("Ventas.2026"), QStringLiteral("Nueva.1"), QStringLiteral("Nueva.1"));
            QTest::keyClick(w.txtConfirmar, Qt::Key_Return);
            QVERIFY(w.isVisible());
            // Correcting just the current password in the same window and pressing Enter then
            // saves.
            Escribir(w.txtClave, QStringLiteral("Produccion.2026"));
            QTest::keyClick(w.txtClave, Qt::Key_Return);
        });
        // User 3's digest is set before CambiarClave opens the window, so it is already stored
        // when the lambda types that password.
        demo.Exec(QStringLiteral("update Usuarios set Clave = ? where id_usuario = 3"),
                  {TQuelbCrypt::Md5(QStringLiteral("Ventas.2026"))});
        QVERIFY(u.CambiarClave());
        QVERIFY(!ventana.QuedoAbierta());
        // Exactly one box, from the failed first attempt. Afterwards only user 2's Clave changes,
        // and user 3's stays as set.
        QCOMPARE(TextosDeCajas(), QStringList{QStringLiteral("Contraseña actual incorrecta")});
        QCOMPARE(demo.Valor(QStringLiteral("select Clave from Usuarios where id_usuario = 2")).toString(),
                 TQuelbCrypt::Md5(QStringLiteral("Nueva.1")));
        QCOMPARE(demo.Valor(QStringLiteral("select Clave from Usuarios where id_usuario = 3")).toString(),
                 TQuelbCrypt::Md5(QStringLiteral("Ventas.2026")));
    }

    void eyeButtonShowsAndHidesOneEdit()
    {
        DemoDB demo;
        TXELUsuario u(demo.Conexion());
        // The window is built directly, without being run, which is enough to test the edits'
        // actions.
        TfrmCambiarPassword w(&u);
        const QList<QLineEdit*> edits{w.txtClave, w.txtNuevoPassword, w.txtConfirmar};
        for (QLineEdit* e : edits) {
            QVERIFY(!e->actions().isEmpty());
            // The first action of each edit switches only that edit to Normal echo, and triggering
            // it again hides it. The other two edits stay hidden throughout.
            e->actions().constFirst()->trigger();
            for (QLineEdit* otro : edits)
                QCOMPARE(otro->echoMode(), otro == e ? QLineEdit::Normal : QLineEdit::Password);
            e->actions().constFirst()->trigger();
            QCOMPARE(e->echoMode(), QLineEdit::Password);
        }
    }

    // ---- profile window -------------------------------------------------------------------------------------

    void profileWindow_data()
    {
        // escrito holds the five values typed, in the column order used by fila and by the edits.
        QTest::addColumn<QStringList>("escrito");  // Nombre, Iniciales, Usuario, EMail, Celular
        QTest::addColumn<QString>("como");         // "guardar", "cancelar" or "cerrar" (the close box)
        QTest::addColumn<bool>("transaccion");     // a transaction open on the connection
        QTest::addColumn<QString>("caja");
        QTest::addColumn<int>("id");
        const QStringList antes{QStringLiteral("Jorge Ramírez Soto"), QStringLiteral("JRS"), QStringLiteral("jramirez"),
                                QStringLiteral("jramirez@carroceriasbajio.com.mx"), QStringLiteral("442 310 2203")};
        const QStringList nuevo{QStringLiteral("Jorge A. Ramírez Soto"), QStringLiteral("JARS"),
                                QStringLiteral("jorge.ramirez"), QStringLiteral("jorge@carroceriasbajio.com.mx"),
                                QStringLiteral("442 555 0000")};
        QTest::newRow("saved") << nuevo << QStringLiteral("guardar") << false << QString() << 3;
        QTest::newRow("saved in a transaction") << nuevo << QStringLiteral("guardar") << true << QString() << 3;
        QTest::newRow("cancelled") << nuevo << QStringLiteral("cancelar") << false << QString() << 3;
        QTest::newRow("closed") << nuevo << QStringLiteral("cerrar") << true << QString() << 3;
        QTest::newRow("no display name") << QStringList{QString(), nuevo[1], nuevo[2], nuevo[3], nuevo[4]}
                                         << QStringLiteral("guardar") << false
                                         << QStringLiteral(
                                                "Debe escribir o seleccionar Nombre a mostrar para poder continuar")
                                         << 3;
        QTest::newRow("no user name") << QStringList{nuevo[0], nuevo[1], QString(), nuevo[3], nuevo[4]}
                                      << QStringLiteral("guardar") << false
                                      << QStringLiteral(
                                             "Debe escribir o seleccionar Nombre de usuarior para poder continuar")
                                      << 3;
        // Id 42 has no row, so the edits start empty. Saving is refused with the display-name box
        // even though text was typed, and no row is inserted, as the count of 5 confirms.
        QTest::newRow("user without a row: nothing to edit, no new user")
            << nuevo << QStringLiteral("guardar") << false
            << QStringLiteral("Debe escribir o seleccionar Nombre a mostrar para poder continuar") << 42;
    }
    void profileWindow()
    {
        QFETCH(QStringList, escrito);
        QFETCH(QString, como);
        QFETCH(bool, transaccion);
        QFETCH(QString, caja);
        QFETCH(int, id);
        const QStringList columnas{QStringLiteral("Nombre"), QStringLiteral("Iniciales"), QStringLiteral("Usuario"),
                                   QStringLiteral("EMail"), QStringLiteral("Celular")};
        DemoDB demo;
        // what has reached the file, read past the connection under test
        QSqlDatabase otra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("perfil"));
        otra.setDatabaseName(demo.Conexion()->SqlDatabase().databaseName());
        QVERIFY(otra.open());
        // The five columns of one user as strings, or an empty list when the id has no row.
        auto fila = [&](int id) {
            QSqlQuery q(otra);
            q.exec(QStringLiteral("select %1 from Usuarios where id_usuario = %2")
                       .arg(columnas.join(u','), QString::number(id)));
            QStringList r;
            if (q.next())
                for (int i = 0; i < columnas.size(); ++i) r << q.value(i).toString();
            return r;
        };
        const QStringList antes = fila(id);
        const QStringList jorge = fila(3);
        const QStringList laura = fila(2);

        TXELUsuario u(demo.Conexion());
        u.SetIDUsuario(id);
        // With transaccion, a transaction is open on the connection before the window shows; it is
        // rolled back at the end.
        if (transaccion) demo.Conexion()->StartTransaction();
        AlMostrarse<TfrmEditarPerfil> ventana([&](TfrmEditarPerfil& w) {
            QCOMPARE(w.Caption(), QStringLiteral("Editar Mi Perfil de usuario"));
            const QList<QLineEdit*> edits{w.dbtNombre, w.dntIniciales, w.dbtUsuario, w.dbtMail, w.dbtCelular};
            QStringList mostrado;
            for (QLineEdit* e : edits) mostrado << e->text();
            // The edits show the stored values, or five empty strings when the user has no row.
            QCOMPARE(mostrado, antes.isEmpty() ? QStringList(5, QString()) : antes);
            for (int i = 0; i < edits.size(); ++i) Escribir(edits[i], escrito[i]);
            // "cerrar" closes the window as the close box would; the other two values click their
            // button.
            if (como == QLatin1String("cerrar"))
                w.close();
            else
                QTest::mouseClick(como == QLatin1String("guardar") ? w.btnGuardar : w.btnCancelar, Qt::LeftButton);
        });
        const bool guardado = u.EditarPerfil();
        QVERIFY(ventana.Visto());
        const bool debeGuardar = como == QLatin1String("guardar") && caja.isEmpty();
        QCOMPARE(guardado, debeGuardar);
        QCOMPARE(ventana.QuedoAbierta(), !caja.isEmpty());
        QCOMPARE(TextosDeCajas(), caja.isEmpty() ? QStringList{} : QStringList{caja});
        // Only a save without a box changes the row. The other two users' rows and the total of
        // five users must stay as they were.
        QCOMPARE(fila(id), debeGuardar ? escrito : antes);
        if (id != 3) QCOMPARE(fila(3), jorge);
        QCOMPARE(fila(2), laura);
        QCOMPARE(demo.Contar(QStringLiteral("Usuarios")), 5);
        if (transaccion) demo.Conexion()->Rollback();
        // The handle is closed and released before removeDatabase, which Qt otherwise warns about
        // while a copy of the connection is still held.
        otra.close();
        otra = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("perfil"));
    }

    // ---- the three windows of the user object, as pictures --------------------------------------------------

    void windowsOfTheUserObject()
    {
        DemoDB demo;
        TXELUsuario u(demo.Conexion());
        // The object stands for user 2. Each of its three windows is opened through it, shown in a
        // nested handler and saved as a picture.
        u.SetIDUsuario(2);
        AlMostrarse<TfrmUsuariosPermisos> permisos([&](TfrmUsuariosPermisos& w) {
            QCOMPARE(w.Caption(), QStringLiteral("Permisos de usuarios"));
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(Elegir(w, QStringLiteral("Laura Méndez Ortiz"), QStringLiteral("Produccion")));
            QVERIFY(w.grab().save(Foto(QStringLiteral("usuariospermisos.png"))));
            // Nested handler: the copy window opens inside the permissions window's modal run.
            // Choosing a user before the picture makes it show an enabled save; cancelling changes
            // nothing.
            AlMostrarse<TfrmDuplicarPermisos> duplicar([&](TfrmDuplicarPermisos& d) {
                QVERIFY(::Elegir(d.lcbUsuario, QStringLiteral("Jorge")));
                QVERIFY(d.grab().save(Foto(QStringLiteral("duplicarpermisos.png"))));
                QTest::mouseClick(d.btnCancelar, Qt::LeftButton);
            });
            PulsarBoton(w, w.FBotonCopiar);
            QVERIFY(duplicar.Visto());
            w.close();
        });
        // Closing the permissions window makes EditarPermisos return ui::mrCancel, and both users'
        // rows are unchanged.
        QCOMPARE(u.EditarPermisos(), int(ui::mrCancel));
        QVERIFY(permisos.Visto());
        QVERIFY(!permisos.QuedoAbierta());
        CompararPermisos(demo, kPermisosLaura, kPermisosJorge);

        AlMostrarse<TfrmEditarPerfil> perfil([&](TfrmEditarPerfil& w) {
            QVERIFY(w.grab().save(Foto(QStringLiteral("editarperfil.png"))));
            QTest::mouseClick(w.btnCancelar, Qt::LeftButton);
        });
        // Cancelling the profile window makes EditarPerfil return false.
        QVERIFY(!u.EditarPerfil());
        QVERIFY(perfil.Visto());

        AlMostrarse<TfrmCambiarPassword> clave([&](TfrmCambiarPassword& w) {
            QVERIFY(w.grab().save(Foto(QStringLiteral("cambiarpassword.png"))));
            // Escape closes the password window without a box, and CambiarClave returns false.
            QTest::keyClick(&w, Qt::Key_Escape);
        });
        QVERIFY(!u.CambiarClave());
        QVERIFY(clave.Visto());
        QVERIFY(!clave.QuedoAbierta());
    }
};

QTEST_MAIN(TestUsuariosPermisosVentanas)
#include "tst_usuariospermisos_ventanas.moc"
