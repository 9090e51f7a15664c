// The file-open dialog service: name filters from file types, the folder remembered per dialog identity,
// the real dialog driven offscreen, and the scripted service tests use.
#include "platform/ui/FileDialog.h"
#include "support/TestFolder.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

// Each test function that touches remembered folders writes through the settings that initTestCase
// redirects into FAjustes.
class TestFileDialog : public QObject {
    Q_OBJECT

    testsupport::TestFolder FAjustes;  // the user's settings, kept out of the real ones

    // Runs the real service; `paso` works on the dialog when it shows and then accepts or rejects it.
    QString Abrir(const ui::FileOpenRequest& request, std::function<void(QFileDialog*)> paso)
    {
        // GetOpenFileName blocks in the dialog's own modal loop. This timer fires inside that
        // loop, every 10 ms, until a visible QFileDialog is the active modal widget. It then stops
        // itself, so paso runs only once. If paso neither accepts nor rejects, Abrir never
        // returns.
        QTimer timer;
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            timer.stop();
            paso(d);
        });
        timer.start();
        ui::QtFileDialogService service;
        return service.GetOpenFileName(nullptr, request);
    }

private slots:
    // User-scope INI settings are sent to the test folder, so RememberFolder and RememberedFolder
    // work on throwaway data.
    void initTestCase() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, FAjustes.Path()); }

    void nameFiltersFromFileTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("filter");
        QTest::newRow("one mask") << "Documento PDF"
                                  << "*.pdf"
                                  << "Documento PDF (*.pdf)";
        // Commas between masks, and runs of blanks, both become single spaces inside the
        // parentheses.
        QTest::newRow("masks with commas") << "Imagenes"
                                           << "*.jpg, *.jpeg, *.png"
                                           << "Imagenes (*.jpg *.jpeg *.png)";
        QTest::newRow("masks with blanks") << "Imagenes"
                                           << "*.jpg *.jpeg  *.png"
                                           << "Imagenes (*.jpg *.jpeg *.png)";
        // When the name already ends with its mask in parentheses, it is kept as it is. No second
        // "(*.xlsx)" is added.
        QTest::newRow("name with its mask kept") << "Libro de Microsoft Excel (*.xlsx)"
                                                 << "*.xlsx"
                                                 << "Libro de Microsoft Excel (*.xlsx)";
        QTest::newRow("every file") << "Todos los archivos (*.*)"
                                    << "*.*"
                                    << "Todos los archivos (*.*)";
    }
    void nameFiltersFromFileTypes()
    {
        QFETCH(QString, name);
        QFETCH(QString, mask);
        QFETCH(QString, filter);
        QCOMPARE(ui::NameFilter({name, mask}), filter);
    }

    void foldersAreRememberedPerIdentity()
    {
        testsupport::TestFolder a, b;
        // the documents folder where there is one, else the home folder (never a folder that is not there)
        QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        // This is the same fallback the service is expected to use. It lets the comparisons below
        // match on machines with no documents folder.
        if (!QFileInfo(documentos).isDir()) documentos = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
        // An identity that was never remembered starts in that fallback folder.
        QCOMPARE(ui::RememberedFolder(QStringLiteral("{11111111-0000-0000-0000-000000000001}")), documentos);
        ui::RememberFolder(QStringLiteral("{11111111-0000-0000-0000-000000000001}"), a.Path());
        ui::RememberFolder(QStringLiteral("{22222222-0000-0000-0000-000000000002}"), b.Path());
        QCOMPARE(ui::RememberedFolder(QStringLiteral("{11111111-0000-0000-0000-000000000001}")), a.Path());
        QCOMPARE(ui::RememberedFolder(QStringLiteral("{22222222-0000-0000-0000-000000000002}")), b.Path());
        // the braces of a GUID are no part of the identity
        QCOMPARE(ui::RememberedFolder(QStringLiteral("11111111-0000-0000-0000-000000000001")), a.Path());
        // a remembered folder that is gone opens the documents folder again
        ui::RememberFolder(QStringLiteral("borrada"), a.File(QStringLiteral("ya-no")));
        // The remembered path points at a file that was never written. The folder counts as gone,
        // so the fallback comes back.
        QCOMPARE(ui::RememberedFolder(QStringLiteral("borrada")), documentos);
    }

    void theRealDialogOpensInTheRememberedFolderAndRemembersTheChoice()
    {
        testsupport::TestFolder inicio, otra;
        // The chosen file lives in a different folder than the one the dialog opens in. This shows
        // that accepting moves the remembered folder to the file's folder.
        const QString elegido = otra.Write(QStringLiteral("plano.pdf"), "x");
        const QString identidad = QStringLiteral("{33333333-0000-0000-0000-000000000003}");
        ui::RememberFolder(identidad, inicio.Path());
        const ui::FileOpenRequest request{identidad,
                                          QStringLiteral("Agregar documento a proyecto de producción"),
                                          {{QStringLiteral("Documento PDF"), QStringLiteral("*.pdf")},
                                           {QStringLiteral("Todos los archivos (*.*)"), QStringLiteral("*.*")}}};
        QString carpeta, titulo, filtro;
        QStringList filtros;
        // The dialog's state is read before selectFile, so these values are what the service set
        // up, not what the selection changed.
        const QString r = Abrir(request, [&](QFileDialog* d) {
            carpeta = d->directory().absolutePath();
            titulo = d->windowTitle();
            filtros = d->nameFilters();
            filtro = d->selectedNameFilter();
            d->selectFile(elegido);
            static_cast<QDialog*>(d)->accept();
        });
        QCOMPARE(r, elegido);
        QCOMPARE(carpeta, QDir(inicio.Path()).absolutePath());
        QCOMPARE(titulo, request.Title);
        QCOMPARE(filtros, (QStringList{"Documento PDF (*.pdf)", "Todos los archivos (*.*)"}));
        // The first file type is selected when the dialog opens.
        QCOMPARE(filtro, QStringLiteral("Documento PDF (*.pdf)"));
        QCOMPARE(ui::RememberedFolder(identidad), otra.Path());

        // cancelled: nothing chosen, the folder stays
        const QString cancelado = Abrir(request, [](QFileDialog* d) { d->reject(); });
        // A rejected dialog returns an empty string and leaves the remembered folder unchanged.
        QVERIFY(cancelado.isEmpty());
        QCOMPARE(ui::RememberedFolder(identidad), otra.Path());
    }

    // The dialog speaks Mexican Spanish ("archivo", not Qt's "fichero") and its name box starts empty.
    void theRealDialogSaysArchivoAndStartsWithoutAName()
    {
        testsupport::TestFolder inicio;
        const QString identidad = QStringLiteral("{44444444-0000-0000-0000-000000000004}");
        ui::RememberFolder(identidad, inicio.Path());
        const ui::FileOpenRequest request{identidad,
                                          QStringLiteral("Agregar documento"),
                                          {{QStringLiteral("Todos los archivos (*.*)"), QStringLiteral("*.*")}}};
        QStringList etiquetas;
        // nombre starts as "?" so that a missing fileNameEdit fails the empty-name check instead
        // of passing it.
        QString nombre = QStringLiteral("?"), carpeta;
        Abrir(request, [&](QFileDialog* d) {
            // Labels that cannot be found by object name are skipped. The list then comes out
            // shorter and the comparison fails.
            for (const char* n : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
                if (auto* l = d->findChild<QLabel*>(QLatin1String(n))) etiquetas << l->text();
            if (auto* e = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) nombre = e->text();
            carpeta = d->directory().absolutePath();
            // Pending events get time to run before the dialog is grabbed into a picture in the
            // artefact folder.
            QTest::qWait(50);
            d->grab().save(QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("dialogo_archivo.png")));
            d->reject();
        });
        QCOMPARE(etiquetas, (QStringList{QStringLiteral("Buscar en:"), QStringLiteral("Nombre de archivo:"),
                                         QStringLiteral("Archivos de tipo:")}));
        QCOMPARE(nombre, QString());
        QCOMPARE(carpeta, QDir(inicio.Path()).absolutePath());
    }

    void theScriptedServiceAnswersInTurnAndRecordsTheRequests()
    {
        ui::ScriptedFileDialogService scripted;
        // Answers are given out in the order they were added. An empty answer stands for a cancel.
        scripted.Answer(QStringLiteral("/a/uno.pdf")).Answer(QString());
        ui::ScopedFileDialogService scope(&scripted);
        const ui::FileOpenRequest request{QStringLiteral("x"), QStringLiteral("Título"), {}};
        QCOMPARE(ui::FileDialogs().GetOpenFileName(nullptr, request), QStringLiteral("/a/uno.pdf"));
        QCOMPARE(ui::FileDialogs().GetOpenFileName(nullptr, request), QString());  // scripted cancel
        QCOMPARE(ui::FileDialogs().GetOpenFileName(nullptr, request), QString());  // nothing left: cancel
        // Every call is recorded, including the third one, which had no answer left.
        QCOMPARE(scripted.Requests().size(), 3);
        QCOMPARE(scripted.Requests().first().Title, QStringLiteral("Título"));
        {
            ui::ScriptedFileDialogService inner;
            ui::ScopedFileDialogService innerScope(&inner);
            // Scoped services stack. The inner one is current while its scope lives, and the outer
            // one is back once that scope ends.
            QCOMPARE(&ui::FileDialogs(), static_cast<ui::FileDialogService*>(&inner));
        }
        QCOMPARE(&ui::FileDialogs(), static_cast<ui::FileDialogService*>(&scripted));
    }
};

QTEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
