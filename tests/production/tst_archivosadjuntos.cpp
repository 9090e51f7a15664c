// DocumentosProduccion, IngenieriaProduccion and IngenieriaPlantillas as the host calls them, on the demo
// data, with their windows driven offscreen, file dialogs and message boxes scripted and the desktop's open
// observed: adding a file, a failed copy, deleting (and refusing to), files that several rows share, folder
// settings, stored names that would leave their folder, the description edited in place and the navigator's
// own buttons, opening a file, and screenshots of the three windows.
#include "VRX03.h"
#include "platform/os/OpenDocument.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Navigator.h"
#include "production/fPlantillaDisenos.h"
#include "production/fProyectosDisenos.h"
#include "production/fProyectosDocumentos.h"
#include "support/DemoVRX03.h"
#include "support/ModalDriver.h"
#include "support/ModuleEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>
#include <functional>

using demovrx03::Demo;

namespace {

// The user identifier that Llamar passes to each of the three functions; no test varies it.
constexpr int64_t kUsuario = 2;

// Picks both the function Llamar calls and the Caso that describes its window, so one data row in
// a test covers one window.
enum Ventana { Documentos, Disenos, Plantilla };

// What tells the three windows apart.
struct Caso {
    QString Nombre;  // the window's object name
    // Table holding the window's rows, its key column, and the column naming the owning project or
    // template; Nombres builds its query from these three.
    QString Tabla, Clave, Dueno;
    int ID;  // the project or template the demo gives files of several types
    // Text and caption that the delete confirmation box must show, compared in
    // deletingRemovesThatCardsFileAndRow.
    QString Pregunta, TituloPregunta;
    bool Plantillas;  // files in the template folder
};

// All three cases use ID 2, and only the template case sets Plantillas, so Carpeta sends it to
// demo->Plantillas() while both project windows share demo->Documentos().
Caso CasoDe(Ventana v)
{
    // Plantilla falls to the default branch, so any value other than the two named ones is
    // described as the template window.
    switch (v) {
    case Documentos:
        return {QStringLiteral("frmProyectosDocumentos"),
                QStringLiteral("Produccion_Documentos"),
                QStringLiteral("id_produccionDocumento"),
                QStringLiteral("id_produccion"),
                2,
                QStringLiteral("¿Eliminar el documento?"),
                QStringLiteral("Documentos"),
                false};
    case Disenos:
        return {QStringLiteral("frmProyectosDisenos"),
                QStringLiteral("Produccion_Disenos"),
                QStringLiteral("id_produccionDiseno"),
                QStringLiteral("id_produccion"),
                2,
                QStringLiteral("¿Eliminar el diseño?"),
                QStringLiteral("Diseños"),
                false};
    default:
        return {QStringLiteral("frmPlantillaDisenos"),
                QStringLiteral("Plantillas_Documentos"),
                QStringLiteral("id_PlantillaDocumento"),
                QStringLiteral("id_Plantilla"),
                2,
                QStringLiteral("¿Eliminar el diseño de ingenieria?"),
                QStringLiteral("Ingeniería"),
                true};
    }
}

// The first argument is always 0 and the user is kUsuario; Ejecutar and the tests read a nonzero
// result as true.
uint8_t Llamar(Ventana v, int32_t id)
{
    switch (v) {
    case Documentos: return DocumentosProduccion(0, kUsuario, id);
    case Disenos: return IngenieriaProduccion(0, kUsuario, id);
    default: return IngenieriaPlantillas(0, kUsuario, id);
    }
}

// Gives an empty array when the file cannot be opened, so a missing file fails a content
// comparison instead of stopping the test.
QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A file dialog that also notes whether the first card's icon cell showed anything while it was open: the
// cards stop drawing their icons meanwhile, and the cell shows nothing (never the column's bare value).
class Dialogo : public ui::ScriptedFileDialogService {
public:
    // Only for a TfrmArchivosAdjuntos parent, grabs the card list's viewport, locates the first
    // card's Imagen cell and scans it; the answer still comes from the scripted base, so the check
    // never changes what the window receives.
    QString GetOpenFileName(QWidget* parent, const ui::FileOpenRequest& request) override
    {
        if (auto* frm = qobject_cast<TfrmArchivosAdjuntos*>(parent)) {
            ui::DBCardView* v = frm->Vista;
            const QImage foto = v->List()->viewport()->grab().toImage();
            const QRect tarjeta = v->List()->visualRect(v->List()->model()->index(0, v->List()->modelColumn()));
            // Shrinking by one pixel on each side keeps the cell's border out of the scan, so only
            // what is drawn inside it counts.
            const QRect celda = v->CellRect(tarjeta, v->ColumnIndex(QStringLiteral("Imagen"))).adjusted(1, 1, -1, -1);
            // Every pixel is compared with the cell's top-left one and the loops stop at the first
            // that differs; a cell of one flat colour gives false.
            bool algo = false;
            for (int y = celda.top(); y <= celda.bottom() && !algo; ++y)
                for (int x = celda.left(); x <= celda.right() && !algo; ++x)
                    algo = foto.pixel(x, y) != foto.pixel(celda.topLeft());
            // One entry per dialog opened from a window, so the tests' expected {false} means
            // exactly one dialog with an empty icon cell.
            IconosDuranteDialogo.append(algo);
        }
        return ScriptedFileDialogService::GetOpenFileName(parent, request);
    }
    // Cleared between tests only because init assigns a fresh Dialogo.
    QList<bool> IconosDuranteDialogo;
};

}  // namespace

// Required so Ventana can be a QTest data column and be read back by QFETCH.
Q_DECLARE_METATYPE(Ventana)

class TestArchivosAdjuntos : public demovrx03::DemoTestCase {
    Q_OBJECT

    Dialogo FDialogo;
    // Installs FDialogo for the duration of one test; init creates it and cleanup drops it before
    // the demo closes.
    std::unique_ptr<ui::ScopedFileDialogService> FDialogoActivo;
    // Records each path handed to the desktop instead of opening it; tests read its Opened list.
    os::RecordingDocumentOpener FEscritorio;
    // Scope that keeps FEscritorio installed, dropped first in cleanup.
    std::unique_ptr<os::ScopedDocumentOpener> FEscritorioActivo;

    // The template window keeps its files in the template folder, the two project windows in the
    // documents folder.
    QString Carpeta(const Caso& c) const { return c.Plantillas ? demo->Plantillas() : demo->Documentos(); }
    // QVERIFY inside this helper ends only the helper on a failed open; the failure is still
    // recorded for the test.
    void EscribirEnCarpeta(const Caso& c, const QString& nombre, const QByteArray& contenido) const
    {
        QFile f(Carpeta(c) + u'/' + nombre);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    // Every file the rows of a window name, with its name as content.
    void LlenarCarpeta(const Caso& c, int id) const
    {
        // Each file's content is its own name, so a later Leer can prove a file was left
        // untouched, as aFileSharedByRowsGoesWithTheLastOfThem does.
        for (const QVariant& d : Nombres(c, id)) EscribirEnCarpeta(c, d.toString(), d.toString().toUtf8());
    }
    // Rows come back ordered by the table's key, and the tests index this list by position to
    // match card positions.
    QVariantList Nombres(const Caso& c, int id) const
    {
        QVariantList nombres;
        // Tabla, Dueno and Clave fill the query in that order; the owner ID is bound as a
        // parameter.
        for (const QVariantList& f : demo->Filas(
                 QStringLiteral("select Documento from %1 where %2 = ? order by %3").arg(c.Tabla, c.Dueno, c.Clave),
                 {id}))
            nombres << f.value(0);
        return nombres;
    }
    // Runs the function on `id` with `paso` working on its window, then the window closed with `boton`.
    bool Ejecutar(Ventana v, int id, std::function<void(TfrmArchivosAdjuntos*)> paso,
                  const QString& boton = QStringLiteral("btnAceptar"))
    {
        // The conductor is given a step for the window's object name; the step records that the
        // window appeared, runs paso on it and then clicks the closing button.
        modaldriver::Conductor conductor;
        bool visto = false;
        conductor.Ventana(CasoDe(v).Nombre, [&](QWidget* w) {
            visto = true;
            // paso is skipped when the window is not a TfrmArchivosAdjuntos, and the button is
            // still clicked.
            auto* frm = qobject_cast<TfrmArchivosAdjuntos*>(w);
            if (paso && frm) paso(frm);
            // The closing click is handed to the conductor rather than made directly from inside
            // the step.
            conductor.Clic(w->findChild<QAbstractButton*>(boton));
        });
        // The result is read once the call returns; in the tests btnAceptar yields true and
        // btnCancelar false.
        const bool r = Llamar(v, id) != 0;
        // A missing window or an unclaimed one only produces a warning here; the tests' own checks
        // decide the outcome.
        if (!visto) qWarning("the window did not show");
        if (!conductor.Inesperadas().isEmpty()) qWarning() << conductor.Inesperadas();
        return r;
    }
    static void Clic(TfrmArchivosAdjuntos* frm, int boton)
    {
        // The button is looked up by its navigator index, such as ui::nbInsert or ui::nbDelete.
        QToolButton* b = frm->Vista->Navigator()->ButtonWidget(boton);
        QVERIFY(b && b->isVisible());
        QTRY_VERIFY(b->isEnabled());  // the navigator follows the dataset's state once events ran
        // The click is a real mouse click, so it goes through the same path a user's would.
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void IrACarta(TfrmArchivosAdjuntos* frm, int fila)
    {
        QListView* list = frm->Vista->List();
        // The card's rectangle comes from the list model's row in the view's model column.
        const QRect r = list->visualRect(list->model()->index(fila, list->modelColumn()));
        // Clicks 20 pixels right and 12 down from the card's top-left corner, a point inside the
        // card, which makes that row current.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.topLeft() + QPoint(20, 12));
    }
    // A double click on the card's icon, as the user opens its file.
    static void AbrirCarta(TfrmArchivosAdjuntos* frm, int fila)
    {
        // Selecting the card first makes its row current before the double click reaches it.
        IrACarta(frm, fila);
        QListView* list = frm->Vista->List();
        const QRect r = list->visualRect(list->model()->index(fila, list->modelColumn()));
        // Double-clicks the same point IrACarta clicks, the point the comment above calls the
        // card's icon.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.topLeft() + QPoint(20, 12));
    }
    // A reference to the view's dataset, whose RecNo is one-based: card 2 is RecNo 3, as
    // refusingTheQuestionChangesNothing checks.
    static db::Dataset& Filas(TfrmArchivosAdjuntos* frm) { return *frm->Vista->DataSet(); }

private slots:
    void init()
    {
        // Each test starts from a fresh demo, so rows and files written by one test never reach
        // the next.
        AbrirDemo();
        // The dialog and the opener are replaced before they are installed, clearing queued
        // answers, requests and recorded opens.
        FDialogo = Dialogo();
        FEscritorio = os::RecordingDocumentOpener();
        FDialogoActivo = std::make_unique<ui::ScopedFileDialogService>(&FDialogo);
        FEscritorioActivo = std::make_unique<os::ScopedDocumentOpener>(&FEscritorio);
    }
    void cleanup()
    {
        // Torn down in reverse order of init, the demo last.
        FEscritorioActivo.reset();
        FDialogoActivo.reset();
        CerrarDemo();
    }

    void windowsShowTheirHeaderAndLayout_data()
    {
        // Per window: caption, window size, header description, the name of the label showing the
        // ID, and whether a total label exists.
        QTest::addColumn<Ventana>("ventana");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QSize>("tamano");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("totales");
        // Both project windows show the same project description, and only the documents window
        // has a total label.
        QTest::newRow("documents") << Documentos << "Ingeniería" << QSize(704, 601)
                                   << "Proyecto desde plantilla Caja seca de 53 pies estándar"
                                   << "dbtIDProduccion" << true;
        QTest::newRow("project designs") << Disenos << "Diseños del proyecto" << QSize(704, 601)
                                         << "Proyecto desde plantilla Caja seca de 53 pies estándar"
                                         << "dbtIDProduccion" << false;
        // The template window is smaller and shows its ID in a differently named label.
        QTest::newRow("template designs")
            << Plantilla << "Ingeniera de plantillas" << QSize(624, 441) << "Caja refrigerada de 48 pies"
            << "dbtIDPlanilla" << false;
    }
    void windowsShowTheirHeaderAndLayout()
    {
        QFETCH(Ventana, ventana);
        QFETCH(QString, titulo);
        QFETCH(QSize, tamano);
        QFETCH(QString, descripcion);
        QFETCH(QString, id);
        QFETCH(bool, totales);
        const Caso c = CasoDe(ventana);
        // Puts every file the rows name into the folder, so each card has a file behind it.
        LlenarCarpeta(c, c.ID);
        QString visto;
        QVERIFY(Ejecutar(ventana, c.ID, [&](TfrmArchivosAdjuntos* frm) {
            // Captured here and compared after the call, together with the other window checks.
            visto = frm->Caption();
            QCOMPARE(frm->size(), tamano);
            QCOMPARE(frm->lblDescripcion->text(), descripcion);
            QCOMPARE(frm->findChild<QLabel*>(id)->text(), QString::number(c.ID));
            QCOMPARE(frm->findChild<QLabel*>(QStringLiteral("dbtTotal")) != nullptr, totales);
            // With all rows loaded, the navigator's text is "1 de N"; the documents window has
            // four rows, so it reads "1 de 4".
            QCOMPARE(Filas(frm).RecordCount(), Nombres(c, c.ID).size());
            QCOMPARE(frm->Vista->Navigator()->InfoText(), QStringLiteral("1 de %1").arg(Nombres(c, c.ID).size()));
            // Six navigation buttons are hidden, leaving the window's own edit buttons in the
            // navigator.
            for (int b : {ui::nbFirst, ui::nbPrior, ui::nbNext, ui::nbLast, ui::nbRefresh, ui::nbFilter})
                QVERIFY(!frm->Vista->Navigator()->ButtonVisible(b));
            // Forces the cards to paint before the window is grabbed, so the screenshot shows
            // them.
            frm->Vista->List()->viewport()->repaint();
            QDir().mkpath(testsupport::ArtefactFolder());
            // Saves the screenshot under the window's object name, for example
            // frmProyectosDocumentos.png.
            QVERIFY(frm->grab().save(testsupport::ArtefactFolder() + u'/' + c.Nombre + QStringLiteral(".png")));
        }));
        QCOMPARE(visto, titulo);
        // Opening and closing the window shows no message box.
        QCOMPARE(FCajas.Records().size(), 0);
    }

    void addingCopiesTheFileAndAddsItsRow_data()
    {
        QTest::addColumn<Ventana>("ventana");
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("tituloDialogo");
        QTest::addColumn<QStringList>("tipos");
        QTest::addColumn<QString>("identidad");
        // Both design windows get the same three filters, whatever the folder.
        const QStringList disenos{"Dibujo de autocad (*.dwg)", "Imagenes (*.jpg *.jpeg *.png)",
                                  "Todos los archivos (*.*)"};
        // Names with spaces, accents or several dots check that the copy keeps the name as given.
        QTest::newRow("document") << Documentos << "Cotización final.pdf"
                                  << "Agregar documento a proyecto de producción"
                                  << QStringList{"Documento PDF (*.pdf)", "Libro de Microsoft Excel (*.xlsx)",
                                                 "Documento de word (*.docx)", "Todos los archivos (*.*)"}
                                  << sDialogoDocumentosProduccion;
        QTest::newRow("project design") << Disenos << "chasis.v2.dwg"
                                        << "Agregar diseños a proyecto de producción" << disenos << sDialogoDisenos;
        QTest::newRow("template design") << Plantilla << "render.png"
                                         << "Agregar diseños a proyecto de producción" << disenos << sDialogoDisenos;
    }
    void addingCopiesTheFileAndAddsItsRow()
    {
        QFETCH(Ventana, ventana);
        QFETCH(QString, archivo);
        QFETCH(QString, tituloDialogo);
        QFETCH(QStringList, tipos);
        QFETCH(QString, identidad);
        const Caso c = CasoDe(ventana);
        testsupport::TestFolder fuera;
        // The scripted dialog answers with a file written to a temporary folder outside the demo's
        // folders.
        FDialogo.Answer(fuera.Write(archivo, "contenido nuevo"));
        const int antes = int(Nombres(c, c.ID).size());
        int recNo = -1, cuenta = -1;
        QVERIFY(Ejecutar(ventana, c.ID, [&](TfrmArchivosAdjuntos* frm) {
            // Moving to the second card first shows the later recNo check is not just the position
            // left as it was: RecNo goes from 2 to 1.
            IrACarta(frm, 1);
            Clic(frm, ui::nbInsert);
            recNo = Filas(frm).RecNo();
            cuenta = Filas(frm).RecordCount();
        }));
        // Exactly one row was added.
        QCOMPARE(cuenta, antes + 1);
        QCOMPARE(recNo, 1);  // refreshed: the list from its first row
        // The copy holds the picked file's content under the same name.
        QCOMPARE(Leer(Carpeta(c) + u'/' + archivo), QByteArray("contenido nuevo"));
        const QList<QVariantList> fila = demo->Filas(
            QStringLiteral("select Documento, Extension, Descripcion, UID from %1 where %2 = ? and Documento = ?")
                .arg(c.Tabla, c.Dueno),
            {c.ID, archivo});
        QCOMPARE(fila.size(), 1);
        // The extension is the text after the last dot, with the dot added: "chasis.v2.dwg" gives
        // ".dwg".
        QCOMPARE(fila[0][1].toString(), QStringLiteral(".") + QFileInfo(archivo).suffix());
        // A new row starts with an empty description.
        QCOMPARE(fila[0][2].toString(), QString());
        // The expected UID depends only on whether the folder is the template one, so both project
        // windows expect the same value.
        QCOMPARE(fila[0][3].toString(), c.Plantillas ? QStringLiteral("{70000000-0000-4000-8000-000000000002}")
                                                     : QStringLiteral("{50000000-0000-4000-8000-000000000002}"));
        // One dialog request per insert, with its title, identity and filters in the order given.
        QCOMPARE(FDialogo.Requests().size(), 1);
        const ui::FileOpenRequest& r = FDialogo.Requests().first();
        QCOMPARE(r.Title, tituloDialogo);
        QCOMPARE(r.Identity, identidad);
        QStringList filtros;
        for (const ui::FileType& t : r.Types) filtros << ui::NameFilter(t);
        QCOMPARE(filtros, tipos);
        // The icon cell was blank while the dialog was open.
        QCOMPARE(FDialogo.IconosDuranteDialogo, QList<bool>{false});
        QCOMPARE(FCajas.Records().size(), 0);
    }

    void cancelledDialogAndFailedCopyAddNothing_data()
    {
        QTest::addColumn<Ventana>("ventana");
        QTest::addColumn<bool>("cancelado");
        // Cancelling is an empty answer, the failed copy a path that does not exist.
        QTest::newRow("document, dialog cancelled") << Documentos << true;
        QTest::newRow("document, missing file") << Documentos << false;
        QTest::newRow("template design, missing file") << Plantilla << false;
    }
    void cancelledDialogAndFailedCopyAddNothing()
    {
        QFETCH(Ventana, ventana);
        QFETCH(bool, cancelado);
        const Caso c = CasoDe(ventana);
        testsupport::TestFolder fuera;
        // An empty string stands for the user cancelling the dialog.
        FDialogo.Answer(cancelado ? QString() : fuera.File(QStringLiteral("no-existe.pdf")));
        const QVariantList antes = Nombres(c, c.ID);
        bool iconos = false;
        QVERIFY(Ejecutar(ventana, c.ID, [&](TfrmArchivosAdjuntos* frm) {
            Clic(frm, ui::nbInsert);
            // After the dialog the Imagen column has its draw handler back, so icons resume;
            // together with the blank cell this shows they were only paused.
            iconos = bool(frm->Vista->Column(QStringLiteral("Imagen"))->OnCustomDrawCell);
            // Neither outcome leaves the dataset inserting or editing.
            QCOMPARE(Filas(frm).State(), db::DataSetState::Browse);
        }));
        QVERIFY(iconos);
        QCOMPARE(FDialogo.IconosDuranteDialogo, QList<bool>{false});
        QCOMPARE(Nombres(c, c.ID), antes);
        // No file is left behind, hidden ones included; this folder starts empty because
        // LlenarCarpeta is not called.
        QCOMPARE(QDir(Carpeta(c)).entryList(QDir::Files | QDir::Hidden), QStringList());
        // Cancelling is silent, while a failed copy shows one error box that names the file.
        QCOMPARE(FCajas.Records().size(), cancelado ? 0 : 1);
        if (!cancelado) {
            QCOMPARE(FCajas.Last().Icon, ui::BoxIcon::Error);
            QVERIFY2(FCajas.Last().Text.contains(QStringLiteral("no-existe.pdf")), qPrintable(FCajas.Last().Text));
        }
    }

    // A picked file whose name holds "\\" (a Linux name): refused with a box, nothing copied, even when
    // the path its text names on Windows holds a file.
    void aPickedNameWithABackslashIsRefusedWithABox()
    {
        const Caso c = CasoDe(Documentos);
        testsupport::TestFolder fuera;
        // Creates a/b.pdf with other content, so reading the backslash as a separator would find a
        // real file.
        QVERIFY(QDir(fuera.Path()).mkdir(QStringLiteral("a")));
        fuera.Write(QStringLiteral("a/b.pdf"), "otro");
        // The picked file's own name contains the backslash.
        FDialogo.Answer(fuera.Write(QStringLiteral("a\\b.pdf"), "elegido"));
        const QVariantList antes = Nombres(c, c.ID);
        QVERIFY(Ejecutar(Documentos, c.ID, [&](TfrmArchivosAdjuntos* frm) { Clic(frm, ui::nbInsert); }));
        QCOMPARE(Nombres(c, c.ID), antes);
        QCOMPARE(QDir(Carpeta(c)).entryList(QDir::Files | QDir::Hidden), QStringList());
        // One error box, naming the picked name as written.
        QCOMPARE(FCajas.Records().size(), 1);
        QCOMPARE(FCajas.Last().Icon, ui::BoxIcon::Error);
        QVERIFY2(FCajas.Last().Text.contains(QStringLiteral("a\\b.pdf")), qPrintable(FCajas.Last().Text));
    }

    void deletingRemovesThatCardsFileAndRow_data()
    {
        QTest::addColumn<Ventana>("ventana");
        QTest::newRow("document") << Documentos;
        QTest::newRow("project design") << Disenos;
        QTest::newRow("template design") << Plantilla;
    }
    void deletingRemovesThatCardsFileAndRow()
    {
        QFETCH(Ventana, ventana);
        const Caso c = CasoDe(ventana);
        LlenarCarpeta(c, c.ID);
        // the middle card of the demo's three (documents: the second of four)
        const QVariantList antes = Nombres(c, c.ID);
        // The second name by key, which the step confirms is the card at position 1.
        const QString borrado = antes.at(1).toString();
        // Answers the confirmation with Yes.
        FCajas.Answer(ui::IDYES);
        int recNo = -1;
        QString actual;
        QVERIFY(Ejecutar(ventana, c.ID, [&](TfrmArchivosAdjuntos* frm) {
            IrACarta(frm, 1);
            QCOMPARE(Filas(frm).FieldByName(QStringLiteral("Documento")).AsString(), borrado);
            Clic(frm, ui::nbDelete);
            // Both values are read right after the delete, before the window closes.
            recNo = Filas(frm).RecNo();
            actual = Filas(frm).FieldByName(QStringLiteral("Documento")).AsString();
        }));
        QCOMPARE(FCajas.Records().size(), 1);
        const ui::MessageBoxRecord& caja = FCajas.Last();
        QCOMPARE(caja.Text, c.Pregunta);
        QCOMPARE(caja.Caption, c.TituloPregunta);
        // A warning box with Yes and No whose default is No, so Enter keeps the row.
        QCOMPARE(caja.Icon, ui::BoxIcon::Warning);
        QCOMPARE(caja.Buttons, (QList<int>{ui::IDYES, ui::IDNO}));
        QCOMPARE(caja.DefaultButton, ui::IDNO);
        QVariantList quedan = antes;
        quedan.removeAt(1);
        // Only that row is removed and the rest keep their order.
        QCOMPARE(Nombres(c, c.ID), quedan);
        // Deleting the second of rows A, B, C leaves RecNo 1 on A, the row before it.
        QCOMPARE(recNo, 1);
        QCOMPARE(actual, antes.at(0).toString());
        // The deleted card's file is removed; every other card's file stays.
        QVERIFY(!QFileInfo::exists(Carpeta(c) + u'/' + borrado));
        for (const QVariant& d : quedan) QVERIFY(QFileInfo::exists(Carpeta(c) + u'/' + d.toString()));
    }

    void refusingTheQuestionChangesNothing_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::newRow("no") << ui::IDNO;
        QTest::newRow("close box") << ui::IDCANCEL;
        // 0 means the box is answered with its default button, which
        // deletingRemovesThatCardsFileAndRow shows is No.
        QTest::newRow("enter (the default button)") << 0;
    }
    void refusingTheQuestionChangesNothing()
    {
        QFETCH(int, respuesta);
        const Caso c = CasoDe(Disenos);
        LlenarCarpeta(c, c.ID);
        const QVariantList antes = Nombres(c, c.ID);
        if (respuesta)
            FCajas.Answer(respuesta);
        else
            FCajas.AnswerDefault();
        QVERIFY(Ejecutar(Disenos, c.ID, [&](TfrmArchivosAdjuntos* frm) {
            IrACarta(frm, 2);
            Clic(frm, ui::nbDelete);
            // A refused delete leaves the third card current, RecNo 3.
            QCOMPARE(Filas(frm).RecNo(), 3);
        }));
        // The question is shown exactly once, whatever the answer.
        QCOMPARE(FCajas.Records().size(), 1);
        QCOMPARE(Nombres(c, c.ID), antes);
        for (const QVariant& d : antes) QVERIFY(QFileInfo::exists(Carpeta(c) + u'/' + d.toString()));
    }

    void aFileSharedByRowsGoesWithTheLastOfThem()
    {
        // Project 1's design and project 2's document both name this file of the shared folder.
        const QString compartido = QStringLiteral("plano_caja_refrigerada_48.pdf");
        const Caso docs = CasoDe(Documentos);
        // Both project windows use the documents folder, so this writes the shared file too.
        LlenarCarpeta(docs, 2);
        QVERIFY(Nombres(docs, 2).contains(compartido));
        FCajas.Answer(ui::IDYES);
        QVERIFY(Ejecutar(Documentos, 2, [&](TfrmArchivosAdjuntos* frm) {
            QVERIFY(Filas(frm).Locate(QStringLiteral("Documento"), compartido));
            Clic(frm, ui::nbDelete);
        }));
        QVERIFY(!Nombres(docs, 2).contains(compartido));
        // After the first delete the row is gone but the file remains, with the content
        // LlenarCarpeta wrote, because another row still names it.
        QCOMPARE(Leer(demo->Documentos() + u'/' + compartido), compartido.toUtf8());

        FCajas.Answer(ui::IDYES);
        QVERIFY(Ejecutar(Disenos, 1, [&](TfrmArchivosAdjuntos* frm) {
            QVERIFY(Filas(frm).Locate(QStringLiteral("Documento"), compartido));
            Clic(frm, ui::nbDelete);
        }));
        // Project 1 has no design rows left, and with its row gone the shared file is deleted as
        // well.
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Disenos"), QStringLiteral("id_produccion = 1")), 0);
        QVERIFY(!QFileInfo::exists(demo->Documentos() + u'/' + compartido));
    }

    void anAddedFileNeverReplacesAnotherRowsFile_data()
    {
        QTest::addColumn<Ventana>("ventana");
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("archivoPresente");  // the other row's file is in the folder
        QTest::addColumn<QString>("esperado");      // the copy's stored name
        // The renamed copy is expected whether or not the other row's file exists on disk, so a
        // row naming it is enough.
        QTest::newRow("design of another project, file there") << Disenos << 5 << true << "vista_lateral (2).png";
        QTest::newRow("design of another project, file missing") << Disenos << 5 << false << "vista_lateral (2).png";
        QTest::newRow("document of the same project") << Documentos << 2 << true << "vista_lateral (2).png";
    }
    void anAddedFileNeverReplacesAnotherRowsFile()
    {
        QFETCH(Ventana, ventana);
        QFETCH(int, id);
        QFETCH(bool, archivoPresente);
        QFETCH(QString, esperado);
        // project 2's design names vista_lateral.png
        const Caso c = CasoDe(ventana);
        // Written only when the case wants the other row's file present.
        if (archivoPresente) EscribirEnCarpeta(c, QStringLiteral("vista_lateral.png"), "el de otro");
        testsupport::TestFolder fuera;
        // The picked file has the same name the other row uses.
        FDialogo.Answer(fuera.Write(QStringLiteral("vista_lateral.png"), "el nuevo"));
        QVERIFY(Ejecutar(ventana, id, [&](TfrmArchivosAdjuntos* frm) { Clic(frm, ui::nbInsert); }));
        QCOMPARE(FCajas.Records().size(), 0);  // no question: nothing is replaced
        // The other row's file keeps its content, or stays absent, so the new copy went elsewhere.
        if (archivoPresente)
            QCOMPARE(Leer(demo->Documentos() + QStringLiteral("/vista_lateral.png")), QByteArray("el de otro"));
        else
            QVERIFY(!QFileInfo::exists(demo->Documentos() + QStringLiteral("/vista_lateral.png")));
        // The copy is stored under the name with " (2)" before the extension.
        QCOMPARE(Leer(demo->Documentos() + u'/' + esperado), QByteArray("el nuevo"));
        // The new row records the renamed name, not the picked one.
        QVERIFY(Nombres(c, id).contains(esperado));

        // the next copy of the same name takes the next free name
        FDialogo.Answer(fuera.File(QStringLiteral("vista_lateral.png")));
        // A third copy of the same name must become vista_lateral (3).png, leaving the (2) copy as
        // it was.
        QVERIFY(Ejecutar(ventana, id, [&](TfrmArchivosAdjuntos* frm) { Clic(frm, ui::nbInsert); }));
        QVERIFY(Nombres(c, id).contains(QStringLiteral("vista_lateral (3).png")));
        QCOMPARE(Leer(demo->Documentos() + QStringLiteral("/vista_lateral (2).png")), QByteArray("el nuevo"));
    }

    void folderSettingsReachTheFileSystemWithOneSeparator_data()
    {
        QTest::addColumn<QString>("ajuste");  // relative to the host executable's folder
        QTest::newRow("trailing separator") << "documentos/produccion/";
        QTest::newRow("windows separators") << "documentos\\produccion\\";
        QTest::newRow("doubled separators") << "documentos//produccion//";
    }
    void folderSettingsReachTheFileSystemWithOneSeparator()
    {
        QFETCH(QString, ajuste);
        // Rewrites the setting row the test depends on; every path checked below is still under
        // demo->Documentos(), whichever separators the setting uses.
        demo->Exec(QStringLiteral("update config set Valor = '%1' where id_config = 2").arg(ajuste));
        const Caso c = CasoDe(Documentos);
        LlenarCarpeta(c, 2);
        testsupport::TestFolder fuera;
        FDialogo.Answer(fuera.Write(QStringLiteral("nuevo.pdf"), "n"));
        // Yes for the delete question at the end of the step.
        FCajas.Answer(ui::IDYES);
        QVERIFY(Ejecutar(Documentos, 2, [&](TfrmArchivosAdjuntos* frm) {
            // Insert, open and delete each build a path from the setting.
            Clic(frm, ui::nbInsert);
            QVERIFY(Filas(frm).Locate(QStringLiteral("Documento"), QStringLiteral("carta_garantia.docx")));
            // RecNo is one-based and the card rows zero-based, hence the minus one.
            AbrirCarta(frm, Filas(frm).RecNo() - 1);
            Clic(frm, ui::nbDelete);
        }));
        const QString carpeta = demo->Documentos();
        // The one path handed to the desktop is the folder, one slash and the name.
        QCOMPARE(FEscritorio.Opened, QStringList{carpeta + QStringLiteral("/carta_garantia.docx")});
        QVERIFY(!FEscritorio.Opened.first().contains(QStringLiteral("//")));
        // The inserted file reached the folder and the deleted one left it.
        QVERIFY(QFileInfo::exists(carpeta + QStringLiteral("/nuevo.pdf")));
        QVERIFY(!QFileInfo::exists(carpeta + QStringLiteral("/carta_garantia.docx")));
        // The only box shown is the delete question.
        QCOMPARE(FCajas.Records().size(), 1);
    }

    void storedNamesNeverLeaveTheirFolder_data()
    {
        QTest::addColumn<QString>("documento");
        QTest::newRow("parent folder") << "../secreto.txt";
        QTest::newRow("windows parent folder") << "..\\secreto.txt";
        QTest::newRow("absolute path") << "/tmp/secreto.txt";
        // Stored names that reach outside the folder: a parent step with either separator, an
        // absolute path, or ".." alone.
        QTest::newRow("dot dot") << "..";
    }
    void storedNamesNeverLeaveTheirFolder()
    {
        QFETCH(QString, documento);
        // a file beside the documents folder that a row's name points to
        const QString secreto = demo->Carpeta().Write(QStringLiteral("documentos/secreto.txt"), "no tocar");
        // Adds one design row for project 5 whose Documento is the name under test.
        demo->Exec(QStringLiteral("insert into Produccion_Disenos (id_produccionDiseno, id_produccion, UID, Documento, "
                                  "Extension, Descripcion) values (90, 5, '{50000000-0000-4000-8000-000000000005}', "
                                  "'%1', '.txt', 'fuera')")
                       .arg(documento));
        // Answers are given in the order the boxes appear: the open's error box first, then the
        // delete question.
        FCajas.Answer(0);  // the error box of the open
        FCajas.Answer(ui::IDYES);
        QVERIFY(Ejecutar(Disenos, 5, [&](TfrmArchivosAdjuntos* frm) {
            frm->Vista->List()->viewport()->repaint();  // its icon is drawn without touching the disk
            AbrirCarta(frm, 0);
            Clic(frm, ui::nbDelete);
        }));
        // The desktop is never asked to open the path.
        QCOMPARE(FEscritorio.Opened, QStringList());
        QCOMPARE(FCajas.Records().size(), 2);
        QCOMPARE(FCajas.Records().at(0).Icon, ui::BoxIcon::Error);
        // The first box is an error saying the name is not valid.
        QVERIFY2(FCajas.Records().at(0).Text.contains(QStringLiteral("no es v\u00e1lido")),
                 qPrintable(FCajas.Records().at(0).Text));
        // The row is still deleted: project 5 ends with no design rows.
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Disenos"), QStringLiteral("id_produccion = 5")), 0);
        // The file the name pointed to keeps its content.
        QCOMPARE(Leer(secreto), QByteArray("no tocar"));
    }

    void openingHandsTheCardsFileToTheDesktop_data()
    {
        QTest::addColumn<Ventana>("ventana");
        QTest::addColumn<int>("carta");
        // Each window opens a different card position, so the row chosen must follow the clicked
        // card.
        QTest::newRow("document") << Documentos << 2;
        QTest::newRow("project design") << Disenos << 1;
        QTest::newRow("template design") << Plantilla << 2;
    }
    void openingHandsTheCardsFileToTheDesktop()
    {
        QFETCH(Ventana, ventana);
        QFETCH(int, carta);
        const Caso c = CasoDe(ventana);
        LlenarCarpeta(c, c.ID);
        QVERIFY(Ejecutar(ventana, c.ID, [&](TfrmArchivosAdjuntos* frm) { AbrirCarta(frm, carta); }));
        // Exactly one path, built from the folder and that card's stored name, shows card order
        // matches the Nombres order.
        QCOMPARE(FEscritorio.Opened, QStringList{Carpeta(c) + u'/' + Nombres(c, c.ID).at(carta).toString()});

        // a row whose file is gone: a clear error box, the desktop is not asked
        QFile::remove(Carpeta(c) + u'/' + Nombres(c, c.ID).at(0).toString());
        // Clears the earlier open so the check below sees only the second run.
        FEscritorio.Opened.clear();
        QVERIFY(Ejecutar(ventana, c.ID, [&](TfrmArchivosAdjuntos* frm) { AbrirCarta(frm, 0); }));
        QCOMPARE(FEscritorio.Opened, QStringList());
        QCOMPARE(FCajas.Records().size(), 1);
        QCOMPARE(FCajas.Last().Icon, ui::BoxIcon::Error);
        // The error box names the missing file.
        QVERIFY(FCajas.Last().Text.contains(Nombres(c, c.ID).at(0).toString()));
    }

    void descriptionIsEditedInPlaceAndTheNavigatorKeepsItsButtons()
    {
        const Caso c = CasoDe(Plantilla);
        QVERIFY(Ejecutar(Plantilla, c.ID, [&](TfrmArchivosAdjuntos* frm) {
            QListView* list = frm->Vista->List();
            // typed into the second card's description, stored by the post button
            IrACarta(frm, 1);
            // Finds the second card's Descripcion cell so a click there starts editing in place.
            const QRect carta = list->visualRect(list->model()->index(1, list->modelColumn()));
            const QRect desc = frm->Vista->CellRect(carta, frm->Vista->ColumnIndex(QStringLiteral("Descripcion")));
            QVERIFY(!desc.isEmpty());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, desc.center());
            // Waits for the in-place editor to appear before typing.
            QTRY_VERIFY(list->findChild<QPlainTextEdit*>() && list->findChild<QPlainTextEdit*>()->isVisible());
            auto* editor = list->findChild<QPlainTextEdit*>();
            // Selecting everything first makes the typed text replace the old description.
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("Aislamiento de poliuretano"));
            Clic(frm, ui::nbPost);
            QCOMPARE(Filas(frm).State(), db::DataSetState::Browse);

            // edit and cancel: nothing stored
            IrACarta(frm, 2);
            // The navigator's edit button puts the dataset into Edit.
            Clic(frm, ui::nbEdit);
            QCOMPARE(Filas(frm).State(), db::DataSetState::Edit);
            Filas(frm).FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("descartado"));
            // Cancel discards the field change and returns to Browse.
            Clic(frm, ui::nbCancel);
            QCOMPARE(Filas(frm).State(), db::DataSetState::Browse);

            // edit and post
            IrACarta(frm, 0);
            Clic(frm, ui::nbEdit);
            Filas(frm).FieldByName(QStringLiteral("Descripcion")).SetAsString(QStringLiteral("Plano aprobado"));
            Clic(frm, ui::nbPost);

            // by keyboard: F2 opens the description, Enter writes it and stays on the card, Tab leaves the cards
            IrACarta(frm, 2);
            // F2 opens the description editor on the current card.
            QTest::keyClick(list, Qt::Key_F2);
            QTRY_VERIFY(list->findChild<QPlainTextEdit*>() && list->findChild<QPlainTextEdit*>()->isVisible());
            editor = list->findChild<QPlainTextEdit*>();
            editor->selectAll();
            QTest::keyClicks(editor, QStringLiteral("Render final"));
            QTest::keyClick(editor, Qt::Key_Return);
            // After Enter the editor is hidden or no longer inside the list.
            QVERIFY(!editor->isVisible() || !list->isAncestorOf(editor));
            QCOMPARE(list->currentIndex().row(), 2);
            // The field holds the typed text before any post.
            QCOMPARE(Filas(frm).FieldByName(QStringLiteral("Descripcion")).AsString(), QStringLiteral("Render final"));
            QTest::keyClick(list, Qt::Key_Tab);
            // Tab moves focus out of the list instead of to another card.
            QVERIFY(!list->hasFocus());
            Clic(frm, ui::nbPost);
        }));
        // Ordered by key, so rows 0, 1 and 2 are the cards edited at positions 0, 1 and 2.
        const QList<QVariantList> filas = demo->Filas(QStringLiteral(
            "select Descripcion from Plantillas_Documentos where id_Plantilla = 2 order by id_PlantillaDocumento"));
        QCOMPARE(filas.size(), 3);
        QCOMPARE(filas[0][0].toString(), QStringLiteral("Plano aprobado"));
        QCOMPARE(filas[1][0].toString(), QStringLiteral("Aislamiento de poliuretano"));
        QCOMPARE(filas[2][0].toString(), QStringLiteral("Render final"));
        // Editing descriptions shows no message box.
        QCOMPARE(FCajas.Records().size(), 0);
    }

    void cancelReturnsFalseAndKeepsWhatWasWritten_data()
    {
        QTest::addColumn<Ventana>("ventana");
        QTest::newRow("document") << Documentos;
        QTest::newRow("template design") << Plantilla;
    }
    void cancelReturnsFalseAndKeepsWhatWasWritten()
    {
        QFETCH(Ventana, ventana);
        const Caso c = CasoDe(ventana);
        testsupport::TestFolder fuera;
        FDialogo.Answer(fuera.Write(QStringLiteral("anexo.pdf"), "a"));
        // Closing with btnCancelar makes the call return false.
        QVERIFY(!Ejecutar(
            ventana, c.ID, [&](TfrmArchivosAdjuntos* frm) { Clic(frm, ui::nbInsert); }, QStringLiteral("btnCancelar")));
        // rows are written at once: Cancelar closes the window, it undoes nothing
        QVERIFY(Nombres(c, c.ID).contains(QStringLiteral("anexo.pdf")));
        // The copied file stays as well as its row.
        QVERIFY(QFileInfo::exists(Carpeta(c) + QStringLiteral("/anexo.pdf")));
    }

    // A card added and its description typed (F2, keys, no other action): "Aceptar" stores the description,
    // "Cancelar" drops it and keeps the card, which was stored when it was added.
    void descriptionTypedIntoANewCard_data()
    {
        QTest::addColumn<Ventana>("ventana");
        QTest::addColumn<QString>("boton");
        // Builds six rows, one per window and button, named for example "document, Aceptar".
        const QList<QPair<const char*, Ventana>> ventanas{
            {"document", Documentos}, {"project design", Disenos}, {"template design", Plantilla}};
        for (const auto& [nombre, v] : ventanas) {
            QTest::addRow("%s, Aceptar", nombre) << v << QStringLiteral("btnAceptar");
            QTest::addRow("%s, Cancelar", nombre) << v << QStringLiteral("btnCancelar");
        }
    }
    void descriptionTypedIntoANewCard()
    {
        QFETCH(Ventana, ventana);
        QFETCH(QString, boton);
        const Caso c = CasoDe(ventana);
        const QString archivo = QStringLiteral("anexo nuevo.pdf");
        testsupport::TestFolder fuera;
        FDialogo.Answer(fuera.Write(archivo, "a"));
        bool enEdicion = false;
        const bool acepta = boton == QStringLiteral("btnAceptar");
        QCOMPARE(
            Ejecutar(
                ventana, c.ID,
                [&](TfrmArchivosAdjuntos* frm) {
                    Clic(frm, ui::nbInsert);
                    QVERIFY(Filas(frm).Locate(QStringLiteral("Documento"), archivo));
                    // Converts the one-based RecNo of the new row to the card position IrACarta
                    // clicks.
                    const int fila = Filas(frm).RecNo() - 1;
                    IrACarta(frm, fila);
                    QListView* list = frm->Vista->List();
                    // The list needs focus for F2 to reach it.
                    list->setFocus();
                    QTest::keyClick(list, Qt::Key_F2);
                    QTRY_VERIFY(list->findChild<QPlainTextEdit*>() && list->findChild<QPlainTextEdit*>()->isVisible());
                    // Types into whichever widget has focus, falling back to the editor when none
                    // does.
                    QWidget* foco =
                        QApplication::focusWidget() ? QApplication::focusWidget() : list->findChild<QPlainTextEdit*>();
                    QTest::keyClicks(foco, QStringLiteral("Anexo firmado"));
                    // Recorded so the test shows the description was still being edited when the
                    // button was pressed.
                    enEdicion = Filas(frm).State() != db::DataSetState::Browse ||
                                list->findChild<QPlainTextEdit*>()->isVisible();
                },
                boton),
            acepta);
        QVERIFY(enEdicion);
        const QList<QVariantList> fila = demo->Filas(
            QStringLiteral("select Descripcion from %1 where %2 = ? and Documento = ?").arg(c.Tabla, c.Dueno),
            {c.ID, archivo});
        // The new row exists with either button.
        QCOMPARE(fila.size(), 1);
        // Aceptar stores the typed description and Cancelar leaves it empty.
        QCOMPARE(fila[0][0].toString(), acepta ? QStringLiteral("Anexo firmado") : QString());
        QCOMPARE(FCajas.Records().size(), 0);
    }

    void anIdWithoutItsRecordIsAnError_data()
    {
        QTest::addColumn<Ventana>("ventana");
        QTest::addColumn<int>("id");
        QTest::newRow("documents of project 0") << Documentos << 0;
        // IDs with no matching project or template.
        QTest::newRow("designs of a missing project") << Disenos << 99;
        QTest::newRow("files of a missing template") << Plantilla << 99;
    }
    void anIdWithoutItsRecordIsAnError()
    {
        QFETCH(Ventana, ventana);
        QFETCH(int, id);
        const Caso c = CasoDe(ventana);
        // Counts the table's rows before the call so the end check can prove nothing was written.
        const int filas = demo->Contar(c.Tabla);
        // Called without a conductor because no window is expected; the call itself must return 0.
        QVERIFY(!Llamar(ventana, id));
        QCOMPARE(FCajas.Records().size(), 1);
        // One box whose text begins with the expected prefix.
        QVERIFY(FCajas.Last().Text.startsWith(QStringLiteral("Error el editar las Costeos")));
        // The table keeps its row count.
        QCOMPARE(demo->Contar(c.Tabla), filas);
    }
};

// Creates the application object the windows and test need; the moc include is required because
// the test class is declared with Q_OBJECT in this file.
QTEST_MAIN(TestArchivosAdjuntos)
#include "tst_archivosadjuntos.moc"
