// Opening a file with the desktop's program and the icons of file types.
#include "platform/os/FileIcons.h"
#include "platform/os/OpenDocument.h"
#include "platform/rtl/Exception.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cerrno>

// Covers opening documents through a replaceable opener, and the icons chosen for file types by
// name alone.
class TestDocuments : public QObject {
    Q_OBJECT

private slots:
    // The recording opener is installed for the scope, so OpenDocument hands it the path instead
    // of starting a program; the blank in the name checks that the path is handed on unchanged.
    void opensAnExistingFileWithTheDesktop()
    {
        testsupport::TestFolder folder;
        const QString path = folder.Write(QStringLiteral("plano final.pdf"), "%PDF");
        os::RecordingDocumentOpener opener;
        os::ScopedDocumentOpener scope(&opener);
        os::OpenDocument(path);
        QCOMPARE(opener.Opened, QStringList{path});
    }

    void failuresAreErrorsNotSilence_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("desktopOpens");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("handed");  // paths the desktop got
        // A missing path and a folder both fail with ENOENT before the desktop is asked. A file
        // that no program takes is handed over once, and the opener's false result then becomes
        // ENOEXEC.
        QTest::newRow("missing file") << false << true << ENOENT << 0;
        QTest::newRow("a folder, not a file") << true << true << ENOENT << 0;
        QTest::newRow("no program for the type") << true << false << ENOEXEC << 1;
    }
    void failuresAreErrorsNotSilence()
    {
        QFETCH(bool, exists);
        QFETCH(bool, desktopOpens);
        QFETCH(int, code);
        QFETCH(int, handed);
        testsupport::TestFolder folder;
        // This path is never created, so the "missing file" row uses it as it is.
        QString path = folder.File(QStringLiteral("no-existe.dwg"));
        if (exists)
            path = QTest::currentDataTag() == QByteArray("a folder, not a file")
                       ? folder.Path()
                       : folder.Write(QStringLiteral("a.zzz"), "x");
        os::RecordingDocumentOpener opener;
        // Result is what the recording opener reports back for the path it is handed.
        opener.Result = desktopOpens;
        os::ScopedDocumentOpener scope(&opener);
        try {
            os::OpenDocument(path);
            // Reached only when OpenDocument returns without throwing.
            QFAIL("no error");
        } catch (const rtl::EOSError& e) {
            QCOMPARE(e.ErrorCode(), code);
            // The error message must name the path so the user can tell which document failed.
            QVERIFY2(e.Message().contains(path), qPrintable(e.Message()));
        }
        // Checked after the catch, so it holds both for paths rejected before the desktop and for
        // those it refused.
        QCOMPARE(opener.Opened.size(), handed);
    }

    void theOpenerIsRestoredAfterItsScope()
    {
        os::RecordingDocumentOpener outer, inner;
        os::ScopedDocumentOpener a(&outer);
        {
            os::ScopedDocumentOpener b(&inner);
            // Scopes nest: the inner opener replaces the outer one for its lifetime, and its
            // destruction puts the outer one back.
            QCOMPARE(&os::DocumentOpeners(), static_cast<os::DocumentOpener*>(&inner));
        }
        QCOMPARE(&os::DocumentOpeners(), static_cast<os::DocumentOpener*>(&outer));
    }

    // as a plain X session without a desktop leaves it
    void initTestCase() { QIcon::setThemeName(QStringLiteral("hicolor")); }

    void typesGetTheThemesIcons_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("names");  // any of these theme names will do
        QTest::newRow("pdf") << "orden.pdf" << QStringList{"application-pdf", "x-office-document"};
        // The upper-case extension of costos.XLSX must map to the same icon names as lower case.
        QTest::newRow("spreadsheet") << "costos.XLSX"
                                     << QStringList{"application-vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                                                    "x-office-spreadsheet"};
        QTest::newRow("word document") << "carta.docx"
                                       << QStringList{
                                              "application-vnd.openxmlformats-officedocument.wordprocessingml.document",
                                              "x-office-document"};
        QTest::newRow("drawing") << "chasis.dwg" << QStringList{"image-vnd.dwg", "image-x-generic"};
        QTest::newRow("photo") << "avance.jpg" << QStringList{"image-jpeg", "image-x-generic"};
        // An unknown extension must fall to one of the generic binary names.
        QTest::newRow("unknown type") << "datos.zzz9"
                                      << QStringList{"application-octet-stream", "application-x-generic"};
    }
    void typesGetTheThemesIcons()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, names);
        // the files do not exist: the name alone decides
        QVERIFY2(names.contains(os::FileTypeIconName(file)), qPrintable(os::FileTypeIconName(file)));
        // A 32 by 32 pixmap turned into an image, so its pixels can be read.
        const QImage img = os::FileTypeIcon(file).pixmap(32, 32).toImage();
        QVERIFY(!img.isNull());
        bool painted = false;
        // Any pixel with alpha above zero proves the icon drew something, rather than an empty
        // transparent pixmap; both loops stop at the first one.
        for (int y = 0; y < img.height() && !painted; ++y)
            for (int x = 0; x < img.width() && !painted; ++x) painted = qAlpha(img.pixel(x, y)) > 0;
        QVERIFY(painted);
    }

    // Under a plain X session (theme "hicolor", which has no file-type icons) with Debian's icon themes, a PDF,
    // a spreadsheet, a drawing and an image each draw an icon of their own.
    void eachTypeDrawsItsOwnIcon()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/share/icons/breeze/index.theme")))
            QSKIP("Debian's breeze-icon-theme is not installed (scripts/setup.sh installs it)");
        // initTestCase set "hicolor"; this confirms it is still in effect, since the check depends
        // on that theme.
        QCOMPARE(QIcon::themeName(), QStringLiteral("hicolor"));
        QStringList nombres;
        QList<QImage> imagenes;
        // A strip of four 48-pixel cells on white, saved to the artefact folder so a person can
        // look at the icons: PDF at x 0, spreadsheet at 48, drawing at 96, photo at 144.
        QImage tira(4 * 48, 48, QImage::Format_ARGB32);
        tira.fill(Qt::white);
        QPainter p(&tira);
        for (const QString& file : {QStringLiteral("orden.pdf"), QStringLiteral("costos.xlsx"),
                                    QStringLiteral("chasis.dwg"), QStringLiteral("avance.jpg")}) {
            nombres << os::FileTypeIconName(file);
            // Each image is converted to one format, so the comparisons below compare pixels and
            // not formats.
            imagenes << os::FileTypeIcon(file).pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32);
            // After the append, size minus one is the new image's index: the first image goes at
            // 0, the fourth at 144.
            p.drawImage(48 * (int(imagenes.size()) - 1), 0, imagenes.constLast());
        }
        p.end();
        tira.save(QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("iconos_por_tipo.png")));
        // Four images give six pairs; a failure message lists the four theme names joined by '|'.
        for (int i = 0; i < imagenes.size(); ++i)
            for (int j = i + 1; j < imagenes.size(); ++j)
                QVERIFY2(imagenes.at(i) != imagenes.at(j), qPrintable(nombres.join(u'|')));
    }

    void iconsAreLookedUpOncePerType()
    {
        // The counter is global and grows across tests, so only its change from before is checked.
        const int before = os::FileTypeIconLookups();
        const QIcon a = os::FileTypeIcon(QStringLiteral("uno.ods"));
        QCOMPARE(os::FileTypeIconLookups(), before + 1);
        // Same extension in another case and folder: no new lookup, and the very same cached icon,
        // as the equal cacheKey shows.
        const QIcon b = os::FileTypeIcon(QStringLiteral("/otra/carpeta/DOS.ODS"));
        QCOMPARE(os::FileTypeIconLookups(), before + 1);
        QCOMPARE(a.cacheKey(), b.cacheKey());
        // A different extension yields a different icon.
        QVERIFY(os::FileTypeIcon(QStringLiteral("tres.png")).cacheKey() != a.cacheKey());
    }
};

// Icons and pixmaps need the GUI application that QTEST_MAIN creates when Qt GUI is linked.
QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
