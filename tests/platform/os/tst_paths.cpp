// Paths: Windows paths mapped once, temporary folder and files.
#include "platform/os/Paths.h"
#include "platform/rtl/Exception.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

class TestPaths : public QObject {
    Q_OBJECT

private slots:
    // NativePath drops a leading drive letter of either case and turns backslashes into slashes,
    // so "C:\\docs\\a.txt" becomes "/docs/a.txt" and a UNC prefix becomes "//"; a colon further
    // along is not taken as a drive.
    void nativePath_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("linux path unchanged") << "/srv/docs/a.txt"
                                              << "/srv/docs/a.txt";
        QTest::newRow("drive and backslashes") << "C:\\docs\\a.txt"
                                               << "/docs/a.txt";
        QTest::newRow("lower-case drive") << "d:\\x\\"
                                          << "/x/";
        QTest::newRow("unc") << "\\\\srv\\share\\f"
                             << "//srv/share/f";
        QTest::newRow("relative") << "sub\\f.ini"
                                  << "sub/f.ini";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("colon later is kept") << "/a/b:c"
                                             << "/a/b:c";
    }
    void nativePath()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(os::NativePath(in), out);
    }

    // IncludeTrailingDelimiter accepts either slash as an existing delimiter and appends a forward
    // slash only when neither ends the text; empty text gets nothing.
    void trailingDelimiter_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("empty stays empty") << ""
                                           << "";
        QTest::newRow("already slash") << "/a/"
                                       << "/a/";
        QTest::newRow("already backslash") << "C:\\a\\"
                                           << "C:\\a\\";
        QTest::newRow("appended") << "/a"
                                  << "/a/";
    }
    void trailingDelimiter()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(os::IncludeTrailingDelimiter(in), out);
    }

    void tempFolderFollowsTmpdirAndEndsWithDelimiter()
    {
        QTemporaryDir dir;
        // TMPDIR is restored before the comparison, so a failing check doesn't leave it changed
        // for the tests that follow.
        const QByteArray saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(dir.path()));
        const QString folder = os::TempFolder();
        qputenv("TMPDIR", saved);
        QCOMPARE(folder, dir.path() + "/");
    }

    // TMPDIR is used only when it names a folder; a plain file there sends TempFolder back to
    // /tmp/.
    void tempFolderFallsBackWhenTmpdirIsAFile()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        const QByteArray saved = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(file.fileName()));
        const QString folder = os::TempFolder();
        qputenv("TMPDIR", saved);
        QCOMPARE(folder, QStringLiteral("/tmp/"));
    }

    // Two calls with the same folder and prefix must give different names, and each file already
    // exists on disk, empty, when its name is returned.
    void tempFilesAreNewEmptyAndUnique()
    {
        QTemporaryDir dir;
        const QString a = os::CreateTempFile(dir.path(), QStringLiteral("~"));
        const QString b = os::CreateTempFile(dir.path(), QStringLiteral("~"));
        QVERIFY(a != b);
        for (const QString& f : {a, b}) {
            QFileInfo fi(f);
            QVERIFY(fi.isFile());
            QCOMPARE(fi.size(), 0);
            QVERIFY(fi.fileName().startsWith('~'));
            QCOMPARE(fi.absolutePath(), dir.path());
        }
    }

    // The errno of the failed create becomes the error code, here ENOENT for the missing folder.
    void tempFileInAMissingFolderRaises()
    {
        try {
            os::CreateTempFile(QStringLiteral("/nonexistent-vrx-folder"), QStringLiteral("~"));
            QFAIL("no error");
        } catch (const rtl::EOSError& e) {
            QCOMPARE(e.ErrorCode(), ENOENT);
            QVERIFY(!e.Message().isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestPaths)
#include "tst_paths.moc"
