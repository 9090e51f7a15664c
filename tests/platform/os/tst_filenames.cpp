// File names found without regard to letter case, configured paths taken from the host executable's folder.
#include "platform/os/FileNames.h"
#include "platform/os/Library.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates an empty file. A failing QVERIFY returns only from this helper, so the test is marked
// failed while the caller goes on.
void Touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

}  // namespace

class TestFileNames : public QObject {
    Q_OBJECT

private slots:
    void findFileNoCase_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("found");
        // The lookup ignores case but prefers an exact spelling. Among case variants with none
        // exact, the first in sorted order wins: "BASES.INI" sorts before "bases.ini" because
        // upper-case letters have lower code points. When nothing matches, the asked name comes
        // back as given, and a folder never counts as a match.
        QTest::newRow("other case") << QStringList{"bases.ini"} << "Bases.ini"
                                    << "bases.ini";
        QTest::newRow("upper case on disk") << QStringList{"BASES.INI"} << "bases.ini"
                                            << "BASES.INI";
        QTest::newRow("exact wins") << QStringList{"BASES.INI", "Bases.ini", "bases.ini"} << "Bases.ini"
                                    << "Bases.ini";
        QTest::newRow("several, none exact: sorted first") << QStringList{"bases.ini", "BASES.INI"} << "Bases.Ini"
                                                           << "BASES.INI";
        QTest::newRow("missing: as given") << QStringList{"otro.ini"} << "Bases.ini"
                                           << "Bases.ini";
        QTest::newRow("a folder is no file") << QStringList{"logo.jpg/"} << "Logo.jpg"
                                             << "Logo.jpg";
    }
    void findFileNoCase()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, asked);
        QFETCH(QString, found);
        QTemporaryDir dir;
        for (const QString& name : present) {
            // A trailing slash in the data marks a folder to create, not a file.
            if (name.endsWith(u'/'))
                QVERIFY(QDir(dir.path()).mkdir(name.chopped(1)));
            else
                Touch(dir.filePath(name));
        }
        // Three call forms must agree: folder and name, folder with a trailing slash (no doubled
        // slash in the result), and a single full path.
        const QString expected = dir.path() + u'/' + found;
        QCOMPARE(os::FindFileNoCase(dir.path(), asked), expected);
        QCOMPARE(os::FindFileNoCase(dir.path() + u'/', asked), expected);
        QCOMPARE(os::FindFileNoCase(dir.path() + u'/' + asked), expected);
    }

    // A missing folder is no error: the asked name is simply joined to it.
    void findFileNoCaseMissingFolder()
    {
        QCOMPARE(os::FindFileNoCase(QStringLiteral("/no/such/folder"), QStringLiteral("Bases.ini")),
                 QStringLiteral("/no/such/folder/Bases.ini"));
        QCOMPARE(os::FindFileNoCase(QStringLiteral("/no/such/folder/Bases.ini")),
                 QStringLiteral("/no/such/folder/Bases.ini"));
    }

    // Without an override the folder is the one Library reports; overrides nest, and each one
    // restores the previous value when its scope ends.
    void executableFolder()
    {
        const QString real = os::ExecutableFolder();
        QCOMPARE(real, os::Library::ExecutableFolder());
        {
            os::ScopedExecutableFolder outer(QStringLiteral("/opt/a"));
            {
                os::ScopedExecutableFolder inner(QStringLiteral("/opt/b"));
                QCOMPARE(os::ExecutableFolder(), QStringLiteral("/opt/b"));
            }
            QCOMPARE(os::ExecutableFolder(), QStringLiteral("/opt/a"));
        }
        QCOMPARE(os::ExecutableFolder(), real);
    }

    void hostPath_data()
    {
        // Empty input gives the executable folder; relative names are joined to it; backslashes
        // become slashes and a trailing separator is kept. A drive letter is dropped, so
        // "C:\Quelb\Bases\" gives "/Quelb/Bases/", and a leading backslash makes the path
        // absolute.
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("empty: the executable's folder") << ""
                                                        << "/opt/quelb";
        QTest::newRow("bare name") << "Bases.ini"
                                   << "/opt/quelb/Bases.ini";
        QTest::newRow("relative windows folder") << "datos\\multi\\"
                                                 << "/opt/quelb/datos/multi/";
        QTest::newRow("absolute linux") << "/srv/bases"
                                        << "/srv/bases";
        QTest::newRow("drive and backslashes") << "C:\\Quelb\\Bases\\"
                                               << "/Quelb/Bases/";
        QTest::newRow("root-relative windows") << "\\bases.ini"
                                               << "/bases.ini";
    }
    void hostPath()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        // Pinning the folder keeps the expected paths independent of where the test binary runs.
        os::ScopedExecutableFolder exe(QStringLiteral("/opt/quelb"));
        QCOMPARE(os::HostPath(in), out);
    }

    void validPathChars_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("valid");
        // Only control characters such as tab, NUL and 0x1F are rejected; characters reserved on
        // Windows are ordinary name characters here, and an empty path is valid.
        QTest::newRow("plain") << "/srv/bases" << true;
        QTest::newRow("windows") << "C:\\Quelb\\Bases" << true;
        QTest::newRow("windows-only specials are names here") << "/srv/a<b>|\"c" << true;
        QTest::newRow("accents and blanks") << "/srv/Configuración base" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("tab") << "/srv/a\tb" << false;
        QTest::newRow("nul") << QString(QStringLiteral("/srv/a") + QChar(0) + QStringLiteral("b")) << false;
        QTest::newRow("unit separator") << QString(QStringLiteral("/srv/") + QChar(0x1F)) << false;
    }
    void validPathChars()
    {
        QFETCH(QString, path);
        QFETCH(bool, valid);
        QCOMPARE(os::HasValidPathChars(path), valid);
    }
};

QTEST_MAIN(TestFileNames)
#include "tst_filenames.moc"
