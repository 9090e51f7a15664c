// Attaching files: the copy into the configured folder, the question before replacing a file of the same
// name, two users adding files of one name at once, failed copies, stored names confined to their folder, picked names
// that are no Windows path, and the files of other rows in a folder reached through another spelling.
#include "support/DemoVRX03.h"

#include "platform/os/Files.h"
#include "platform/ui/MessageBox.h"

#include "support/ModuleEnvironment.h"

#include <QtTest>

#include <unistd.h>

using demovrx03::Demo;

namespace {

// Reads the whole file. A file that cannot be opened gives an empty array, so a missing copy shows
// up as a failed comparison rather than an exception.
QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a file in place of any that was there.
bool Escribir(const QString& ruta, const QByteArray& contenido)
{
    QFile f(ruta);
    // True only when the open succeeds and every byte is written. WriteOnly truncates, so the old
    // contents never survive past the new bytes.
    return f.open(QIODevice::WriteOnly) && f.write(contenido) == contenido.size();
}

// The settings that name the folders files are copied to.
constexpr int kCarpetaDocumentos = 2;
constexpr int kCarpetaPlantillas = 3;

// Puts the folder text into the Valor of the config row with that id. Every later attach in the
// same Demo reads the folder from there, so each test calls this before adding a file.
void Configurar(const Demo& demo, int idConfig, const QString& carpeta)
{
    demo.Exec(QStringLiteral("update config set Valor = '%1' where id_config = %2").arg(carpeta).arg(idConfig));
}

// The answers queued with FCajas.Answer for the replace question. The tests only compare a result
// against kSi to decide which outcome to expect.
constexpr int kSi = 6;
constexpr int kNo = 7;

}  // namespace

// Each test function builds its own Demo and data module. FCajas comes from the base class and
// records the message boxes shown, so a Records size of zero means nothing asked the user.
class TestDVRX03Archivos : public testsupport::ModuleTestCase {
    Q_OBJECT

private slots:
    // Qt calls init before each test function and before each of its data rows, so every row
    // starts from Limpiar.
    void init() { Limpiar(); }

    // The names cover accented characters, a name with two dots (the expected extension is ".dwg",
    // taken after the last dot of "chasis.v2.dwg") and a name with no dot, whose expected
    // extension is empty.
    void copiesAndAddsTheRow_data()
    {
        QTest::addColumn<int>("tipo");  // 0 document, 1 design, 2 template document
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("extension");
        QTest::newRow("document") << 0 << "Cotización final.pdf"
                                  << ".pdf";
        QTest::newRow("design") << 1 << "chasis.v2.dwg"
                                << ".dwg";
        QTest::newRow("template document") << 2 << "SinExtension"
                                           << "";
    }
    void copiesAndAddsTheRow()
    {
        QFETCH(int, tipo);
        QFETCH(QString, archivo);
        QFETCH(QString, extension);
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        Configurar(demo, kCarpetaDocumentos, demo.Documentos());
        Configurar(demo, kCarpetaPlantillas, demo.Plantillas());
        testsupport::TestFolder otra;
        const QString origen = otra.Write(archivo, "contenido " + archivo.toUtf8());
        db::Query* ds = nullptr;
        QString carpeta = demo.Documentos();
        bool agregado = false;
        // Types 0 and 1 open project 1 and copy into the documents folder. Type 2 opens template 2
        // and copies into the template folder, so the expected folder changes only in the default
        // branch.
        switch (tipo) {
        case 0:
            dm.AbrirDocumentos(1);
            ds = &dm.fdqProduccionDocs;
            agregado = dm.AgregarDocumento(origen, QStringLiteral("Cotización"));
            break;
        case 1:
            dm.AbrirDisenos(1);
            ds = &dm.fdqProduccionDiseno;
            agregado = dm.AgregarDiseno(origen, QStringLiteral("Cotización"));
            break;
        default:
            dm.AbrirPlantillasDocumentos(2);
            ds = &dm.fdqPlantillaDocs;
            carpeta = demo.Plantillas();
            agregado = dm.AgregarPlantillaDocumento(origen, QStringLiteral("Cotización"));
        }
        QVERIFY(agregado);
        // The copy must carry the source's exact bytes under the same name, accents included.
        QCOMPARE(Leer(carpeta + u'/' + archivo), "contenido " + archivo.toUtf8());
        QCOMPARE(ds->FieldByName(QStringLiteral("Documento")).AsString(), archivo);
        QCOMPARE(ds->FieldByName(QStringLiteral("Extension")).AsString(), extension);
        QCOMPARE(ds->FieldByName(QStringLiteral("Descripcion")).AsString(), QStringLiteral("Cotización"));
        // Imagen is expected to display "0" for every type here.
        QCOMPARE(ds->FieldByName(QStringLiteral("Imagen")).DisplayText(), QStringLiteral("0"));
        // The key column is id_Plantilla for template documents and id_produccion otherwise. Its
        // expected value is the id passed to the Abrir call above: 2 or 1.
        const QString id =
            QStringLiteral("id_%1").arg(tipo == 2 ? QStringLiteral("Plantilla") : QStringLiteral("produccion"));
        QCOMPARE(ds->FieldByName(id).AsInteger(), tipo == 2 ? 2 : 1);
        QCOMPARE(ds->FieldByName(QStringLiteral("UID")).AsString(), tipo == 2 ? dm.UIDPlantilla() : dm.UID());
        // projects leave the user empty, template documents record it
        QCOMPARE(ds->FieldByName(QStringLiteral("id_usuario")).IsNull(), tipo != 2);
        // A fresh name in an empty folder needs no question.
        QCOMPARE(FCajas.Records().size(), 0);
        // The source is copied, not moved.
        QVERIFY(QFile::exists(origen));
    }

    void existingFileIsReplacedOnlyWhenTheUserAgrees_data()
    {
        QTest::addColumn<int>("respuesta");
        QTest::newRow("no") << kNo;
        QTest::newRow("yes") << kSi;
    }
    void existingFileIsReplacedOnlyWhenTheUserAgrees()
    {
        QFETCH(int, respuesta);
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        Configurar(demo, kCarpetaDocumentos, demo.Documentos());
        // A file of the same name already sits in the documents folder before the attach, which
        // forces the question.
        const QString destino = demo.Documentos() + QStringLiteral("/plano.pdf");
        QVERIFY(Escribir(destino, "anterior"));
        testsupport::TestFolder otra;
        const QString origen = otra.Write(QStringLiteral("plano.pdf"), "nuevo");
        dm.AbrirDocumentos(5);
        // The answer is queued before the call, because the question is asked inside
        // AgregarDocumento.
        FCajas.Answer(respuesta);
        const bool agregado = dm.AgregarDocumento(origen);
        QCOMPARE(FCajas.Records().size(), 1);
        QVERIFY(FCajas.Last().Text.contains(QStringLiteral("\"plano.pdf\"")));
        QVERIFY(FCajas.Last().Text.contains(QStringLiteral("reemplazarlo")));
        // Only a yes both replaces the file and inserts the row. A no leaves the old bytes and no
        // row for project 5.
        QCOMPARE(agregado, respuesta == kSi);
        QCOMPARE(Leer(destino), respuesta == kSi ? QByteArray("nuevo") : QByteArray("anterior"));
        QCOMPARE(demo.Contar(QStringLiteral("Produccion_Documentos"), QStringLiteral("id_produccion = 5")),
                 respuesta == kSi ? 1 : 0);
        // Either answer leaves the dataset in Browse, so a declined attach leaves no pending
        // insert behind.
        QCOMPARE(dm.fdqProduccionDocs.State(), db::DataSetState::Browse);
        // no copy leftovers in the folder
        QCOMPARE(QDir(demo.Documentos()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }

    // User A copies a large "mismo.pdf" into the shared folder; while it copies, user B (another data module,
    // another connection) adds a small "mismo.pdf". Each row names a file of its own bytes; nothing asks.
    void twoUsersAddingOneNameAtOnceKeepBothFiles()
    {
        Demo demo;
        TdmVRX03& a = *demo.dm;
        Configurar(demo, kCarpetaDocumentos, demo.Documentos());
        // B loads its own config and opens its own connection, so its insert does not share A's
        // dataset.
        TdmVRX03 b;
        b.DatosBase()->CargarConfig();
        QVERIFY(b.AbrirDB());
        a.AbrirDocumentos(5);
        b.AbrirDocumentos(1);
        testsupport::TestFolder deA, deB;
        // A is given 1 << 20 bytes (1 MiB), so its copy is still in flight when the progress hook
        // runs.
        const QByteArray grande(1 << 20, 'A');
        const QString origenA = deA.Write(QStringLiteral("mismo.pdf"), grande);
        const QString origenB = deB.Write(QStringLiteral("mismo.pdf"), "de B");
        bool agregadoB = false;
        bool enCurso = false;
        {
            // For this block only, the override installs the lambda as the copy progress hook. The
            // first call runs B's whole attach from inside A's copy. enCurso stops B's own copy
            // from re-entering through the same hook, and swallowing exceptions turns a failure of
            // B into agregadoB staying false.
            os::ScopedOverride<std::function<void(qint64)>, os::CopyProgressHook> mitad([&](qint64) {
                if (enCurso) return;
                enCurso = true;
                try {
                    agregadoB = b.AgregarDocumento(origenB);
                } catch (...) {
                }
            });
            QVERIFY(a.AgregarDocumento(origenA));
        }
        // This proves the hook fired, so B really ran during A's copy.
        QVERIFY(enCurso);
        QVERIFY(agregadoB);
        QCOMPARE(FCajas.Records().size(), 0);
        const QString deFilaA = a.fdqProduccionDocs.FieldByName(QStringLiteral("Documento")).AsString();
        const QString deFilaB = b.fdqProduccionDocs.FieldByName(QStringLiteral("Documento")).AsString();
        QCOMPARE(deFilaB, QStringLiteral("mismo.pdf"));
        // B finished first and took "mismo.pdf". A, which had started earlier, ends up under
        // "mismo (2).pdf" with no question asked.
        QCOMPARE(deFilaA, QStringLiteral("mismo (2).pdf"));
        QCOMPARE(Leer(demo.Documentos() + u'/' + deFilaB), QByteArray("de B"));
        QCOMPARE(Leer(demo.Documentos() + u'/' + deFilaA), grande);
        // Exactly the two named files remain; no temporary or hidden copy is left behind.
        QCOMPARE(QDir(demo.Documentos()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        // B was opened by hand, so its connection is closed here.
        b.CerrarDB();
    }

    // The picked file already lives in the documents folder under that name. The attach must
    // succeed without asking and leave its bytes untouched.
    void theFolderItselfIsNotCopiedOverItself()
    {
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        Configurar(demo, kCarpetaDocumentos, demo.Documentos());
        const QString ya = demo.Documentos() + QStringLiteral("/ya.pdf");
        QVERIFY(Escribir(ya, "aqui"));
        dm.AbrirDocumentos(5);
        QVERIFY(dm.AgregarDocumento(ya));
        QCOMPARE(Leer(ya), QByteArray("aqui"));
        QCOMPARE(FCajas.Records().size(), 0);
    }

    void failedCopyAddsNothing_data()
    {
        QTest::addColumn<bool>("faltaOrigen");
        QTest::newRow("missing file") << true;
        QTest::newRow("missing folder") << false;
    }
    void failedCopyAddsNothing()
    {
        QFETCH(bool, faltaOrigen);
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        testsupport::TestFolder otra;
        // One row picks a source that was never written. The other writes a real source and points
        // the folder setting at a path under the demo folder that does not exist.
        const QString origen =
            faltaOrigen ? otra.File(QStringLiteral("no-existe.pdf")) : otra.Write(QStringLiteral("a.pdf"), "x");
        const QString carpeta = faltaOrigen ? demo.Documentos() : demo.Carpeta().File(QStringLiteral("no/hay"));
        Configurar(demo, kCarpetaDocumentos, carpeta);
        dm.AbrirDocumentos(5);
        try {
            // Both cases are expected to throw EOSError with ENOENT, whether the missing side is
            // the source or the destination folder.
            dm.AgregarDocumento(origen);
            QFAIL("copied");
        } catch (const rtl::EOSError& e) {
            QCOMPARE(e.ErrorCode(), ENOENT);
            QCOMPARE(e.ClassName(), QStringLiteral("EOSError"));
        }
        // A failed copy leaves no row in the table or the dataset, and no open insert.
        QCOMPARE(demo.Contar(QStringLiteral("Produccion_Documentos"), QStringLiteral("id_produccion = 5")), 0);
        QCOMPARE(dm.fdqProduccionDocs.RecordCount(), 0);
        QCOMPARE(dm.fdqProduccionDocs.State(), db::DataSetState::Browse);
    }

    void namesTooLongForTheRowAreRefusedBeforeCopying()
    {
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        Configurar(demo, kCarpetaDocumentos, demo.Documentos());
        testsupport::TestFolder otra;
        // The name is "a." followed by 25 'x' characters: 27 characters in all, with a
        // 26-character extension.
        const QString origen = otra.Write(QStringLiteral("a.%1").arg(QString(25, u'x')), "x");
        dm.AbrirDocumentos(5);
        // EInOutError is expected, and the empty folder afterwards shows that the refusal comes
        // before the copy.
        QVERIFY_THROWS_EXCEPTION(rtl::EInOutError, dm.AgregarDocumento(origen));
        QCOMPARE(QDir(demo.Documentos()).entryList(QDir::Files | QDir::Hidden).size(), 0);
        QCOMPARE(demo.Contar(QStringLiteral("Produccion_Documentos"), QStringLiteral("id_produccion = 5")), 0);
    }

    // Only names with no separator of either kind, no parent step, no control character and at
    // least one character are accepted. Dots inside a name are fine.
    void storedNamesStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("documento");
        QTest::addColumn<bool>("valido");
        QTest::newRow("bare name") << "plano final.dwg" << true;
        QTest::newRow("dots inside a name") << "v1..2.pdf" << true;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("parent path") << "../config.ini" << false;
        QTest::newRow("folder") << "sub/a.pdf" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("windows folder") << "..\\..\\a.pdf" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("control character") << "a\nb.pdf" << false;
    }
    void storedNamesStayInTheirFolder()
    {
        QFETCH(QString, documento);
        QFETCH(bool, valido);
        // An accepted name is joined to the folder with a single slash.
        if (valido) {
            QCOMPARE(TdmVRX03::RutaArchivo(QStringLiteral("/srv/docs"), documento),
                     QStringLiteral("/srv/docs/") + documento);
            return;
        }
        try {
            // This call passes the folder with a trailing slash. Refusal must raise EInvalidPath
            // with a message containing "no es válido".
            TdmVRX03::RutaArchivo(QStringLiteral("/srv/docs/"), documento);
            QFAIL("accepted");
        } catch (const rtl::EInvalidPath& e) {
            QVERIFY(e.Message().contains(QStringLiteral("no es v\u00e1lido")));
        }
    }

    // A Linux name may hold "\\": the picked file is read from its own path, never from the folder its
    // text would name on Windows, and since such a name cannot be stored, it is refused before any copy.
    void aBackslashInAPickedNameIsPartOfTheName_data()
    {
        QTest::addColumn<QString>("carpeta");  // under the test folder, where the picked file is
        QTest::addColumn<QString>("nombre");   // its name
        QTest::addColumn<QString>("engano");   // the file its text names with "\\" read as a separator
        // In the first row, the text "a\b.pdf" inside x would name x/a/b.pdf on Windows.
        QTest::newRow("folder and name") << "x"
                                         << "a\\b.pdf"
                                         << "x/a/b.pdf";
        // In the second row, "..\..\informe.pdf" inside x/y would climb two levels to informe.pdf
        // at the root of the test folder.
        QTest::newRow("two folders up") << "x/y"
                                        << "..\\..\\informe.pdf"
                                        << "informe.pdf";
    }
    void aBackslashInAPickedNameIsPartOfTheName()
    {
        QFETCH(QString, carpeta);
        QFETCH(QString, nombre);
        QFETCH(QString, engano);
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        Configurar(demo, kCarpetaDocumentos, demo.Documentos());
        testsupport::TestFolder otra;
        QVERIFY(QDir(otra.Path()).mkpath(carpeta));
        // The decoy's parent folder is created first, since Write is only given the relative name.
        QVERIFY(QDir(otra.Path()).mkpath(QFileInfo(otra.File(engano)).path()));
        otra.Write(engano, "otro archivo");
        // On Linux this writes one file whose name contains the backslashes, and it sits inside
        // carpeta.
        const QString origen = otra.Write(carpeta + u'/' + nombre, "el elegido");
        QVERIFY(QFileInfo::exists(origen));
        dm.AbrirDocumentos(5);
        // EInvalidPath is expected. The empty folder and the zero count show that the decoy was
        // not copied either.
        QVERIFY_THROWS_EXCEPTION(rtl::EInvalidPath, dm.AgregarDocumento(origen));
        QCOMPARE(QDir(demo.Documentos()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(demo.Contar(QStringLiteral("Produccion_Documentos"), QStringLiteral("id_produccion = 5")), 0);
    }

    // The template folder set to a symbolic link to the documents folder: a file a template row names is
    // neither deleted with a project's row of that name nor written over by a project's file of that name.
    void aFolderThroughALinkKeepsTheFilesOfOtherRows()
    {
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        const QString enlace = demo.Plantillas() + QStringLiteral("-enlace");
        // The template setting will point through this link, so both settings reach the same
        // directory under different spellings.
        QVERIFY(::symlink(QFile::encodeName(demo.Documentos()).constData(), QFile::encodeName(enlace).constData()) ==
                0);
        Configurar(demo, kCarpetaDocumentos, demo.Documentos());
        // The trailing slash adds a third spelling of that directory.
        Configurar(demo, kCarpetaPlantillas, enlace + u'/');
        testsupport::TestFolder otra;
        dm.AbrirPlantillasDocumentos(2);
        // The template's file lands in the documents directory, reached through the link.
        QVERIFY(dm.AgregarPlantillaDocumento(otra.Write(QStringLiteral("comun.pdf"), "de la plantilla")));
        const QString comun = demo.Documentos() + QStringLiteral("/comun.pdf");
        QCOMPARE(Leer(comun), QByteArray("de la plantilla"));

        // a project's file of that name takes a free name, without asking to replace the template's
        testsupport::TestFolder otraMas;
        dm.AbrirDocumentos(5);
        // The project adds a file of the same name into what is physically the same folder.
        QVERIFY(dm.AgregarDocumento(otraMas.Write(QStringLiteral("comun.pdf"), "del proyecto")));
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(dm.fdqProduccionDocs.FieldByName(QStringLiteral("Documento")).AsString(),
                 QStringLiteral("comun (2).pdf"));
        QCOMPARE(Leer(comun), QByteArray("de la plantilla"));
        QCOMPARE(Leer(demo.Documentos() + QStringLiteral("/comun (2).pdf")), QByteArray("del proyecto"));

        // a project's row that names the template's file goes, the file stays
        demo.Exec(
            QStringLiteral("insert into Produccion_Documentos (id_produccion, Documento, Extension, Descripcion) "
                           "values (5, 'comun.pdf', '.pdf', 'antigua')"));
        dm.fdqProduccionDocs.Close();
        dm.AbrirDocumentos(5);
        QVERIFY(dm.fdqProduccionDocs.Locate(QStringLiteral("Documento"), QStringLiteral("comun.pdf")));
        // Deleting through the project's row removes the row, yet the file must stay because a
        // template row still names it.
        dm.EliminarArchivo(dm.fdqProduccionDocs, dm.CarpetaDocumentos());
        QCOMPARE(demo.Contar(QStringLiteral("Produccion_Documentos"), QStringLiteral("Documento = 'comun.pdf'")), 0);
        QCOMPARE(Leer(comun), QByteArray("de la plantilla"));
    }

    void unconfiguredFolderIsAClearError()
    {
        Demo demo;
        TdmVRX03& dm = *demo.dm;
        // An empty folder setting must raise EInOutError and add no row.
        Configurar(demo, kCarpetaDocumentos, QString());
        dm.AbrirDocumentos(5);
        testsupport::TestFolder otra;
        QVERIFY_THROWS_EXCEPTION(rtl::EInOutError, dm.AgregarDocumento(otra.Write(QStringLiteral("a.pdf"), "x")));
        QCOMPARE(demo.Contar(QStringLiteral("Produccion_Documentos"), QStringLiteral("id_produccion = 5")), 0);
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestDVRX03Archivos)
#include "tst_dvrx03_archivos.moc"
