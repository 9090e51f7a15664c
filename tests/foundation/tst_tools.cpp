// Cursor, file and system tools: path and size texts as tables, file lists, time stamps, the taskbar rule.
#include "foundation/Quelb.Tools.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FormatSettings.h"
#include "platform/ui/Cursor.h"
#include "support/TestFolder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>

// TestTools: initTestCase creates the global tools once and cleanupTestCase frees them, so every
// slot in between works on the same GlobalIO and GlobalSystem.
class TestTools : public QObject {
    Q_OBJECT

private slots:
    // Runs before the first slot; the later slots dereference GlobalIO and GlobalSystem without
    // checking them, so both must exist here.
    void initTestCase()
    {
        CreateGlobalTools();
        QVERIFY(GlobalIO && GlobalSystem);
    }
    void cleanupTestCase()
    {
        // Runs after the last slot; freeing must also set both globals back to null, not only
        // destroy them.
        FreeGlobalTools();
        QVERIFY(!GlobalIO && !GlobalSystem);
    }

    // The rows show that AddBackslash adds "/" only to a non-empty path that does not already end
    // in a delimiter, and that a Windows drive prefix is dropped and backslashes become slashes,
    // e.g. "C:\\Docs" gives "/Docs/".
    void addBackslash_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("result");
        QTest::newRow("empty stays empty") << ""
                                           << "";
        QTest::newRow("ending in a delimiter is unchanged") << "/srv/documentos/"
                                                            << "/srv/documentos/";
        QTest::newRow("anything else gets one more character") << "/srv/documentos"
                                                               << "/srv/documentos/";
        QTest::newRow("relative") << "docs"
                                  << "docs/";
        QTest::newRow("windows folder with its backslash") << "C:\\Docs\\Proyectos\\"
                                                           << "/Docs/Proyectos/";
        QTest::newRow("windows folder without") << "C:\\Docs"
                                                << "/Docs/";
    }
    void addBackslash()
    {
        QFETCH(QString, path);
        QFETCH(QString, result);
        QCOMPARE(GlobalIO->AddBackslash(path), result);
    }

    // GetShortPath keeps the head and the file name and puts "..." in place of the middle, keeping
    // as many trailing folders as fit in count characters; the shortest form comes back even when
    // it is longer than count.
    void getShortPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("result");
        // 21 characters: with 30 it is returned unchanged, with 18 only the first folder is kept
        // ("C:\\a\\...\\file.txt", 17 characters), and with 10 the shortest form (15 characters)
        // is still returned.
        const QString win = "C:\\a\\b\\c\\d\\e\\file.txt";
        QTest::newRow("windows 10") << win << 10 << "C:\\...\\file.txt";
        QTest::newRow("windows 18") << win << 18 << "C:\\a\\...\\file.txt";
        QTest::newRow("windows 30 unchanged") << win << 30 << win;
        // A path with only two separators has no middle to cut, so it comes back whole even with a
        // count of 5.
        QTest::newRow("two separators never shortened")
            << "C:\\carpeta-larga\\archivo-largo.txt" << 5 << "C:\\carpeta-larga\\archivo-largo.txt";
        // 22 characters: 18 gives "/home/.../file.txt" (18), 21 adds back "d/" (20), and 22 fits
        // the whole path.
        const QString lin = "/home/a/b/c/d/file.txt";
        QTest::newRow("linux 10") << lin << 10 << "/.../file.txt";
        QTest::newRow("linux 18") << lin << 18 << "/home/.../file.txt";
        QTest::newRow("linux 21") << lin << 21 << "/home/.../d/file.txt";
        QTest::newRow("linux fits") << lin << 22 << lin;
        QTest::newRow("empty") << "" << 0 << "";
    }
    void getShortPath()
    {
        QFETCH(QString, path);
        QFETCH(int, count);
        QFETCH(QString, result);
        QCOMPARE(GlobalIO->GetShortPath(path, count), result);
    }

    // FileSizePretty steps by 1024 and truncates to whole units, so 1048575 bytes (1023.999 Kb)
    // shows as "1023 Kb". Negative sizes stay in bytes, and from 2^50 up no unit applies, so the
    // bare number is returned without a suffix.
    void fileSizePretty_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0LL << "0 bytes";
        QTest::newRow("negative") << -5LL << "-5 bytes";
        QTest::newRow("1023") << 1023LL << "1023 bytes";
        QTest::newRow("1024") << 1024LL << "1 Kb";
        QTest::newRow("1048575") << 1048575LL << "1023 Kb";
        QTest::newRow("1048576") << 1048576LL << "1 Mb";
        QTest::newRow("2^30 - 1") << (1LL << 30) - 1 << "1023 Mb";
        QTest::newRow("2^30") << (1LL << 30) << "1 Gb";
        QTest::newRow("2^40") << (1LL << 40) << "1 Tb";
        QTest::newRow("2^50 - 1") << (1LL << 50) - 1 << "1023 Tb";
        QTest::newRow("2^50 bare") << (1LL << 50) << "1125899906842624";
    }
    void fileSizePretty()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(GlobalIO->FileSizePretty(bytes), text);
    }

    // FormatByteSize moves to a unit only when the size is strictly above its step, so 1024 stays
    // in bytes and exactly 1048576 is "1024 KB". Up to two decimals are kept and trailing zeros
    // are dropped: 1100/1024 = 1.074 gives "1.07", and 1536 gives "1.5". The GB row is 3·2^30 +
    // 2^28 = 3.25 GB.
    void formatByteSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("text");
        QTest::newRow("1024 is still bytes") << 1024LL << "."
                                             << "1024 bytes";
        QTest::newRow("1025 is kilobytes") << 1025LL << "."
                                           << "1 KB";
        QTest::newRow("1.5 KB") << 1536LL << "."
                                << "1.5 KB";
        QTest::newRow("two decimals at most") << 1100LL << "."
                                              << "1.07 KB";
        QTest::newRow("exactly 1 MB is KB") << 1048576LL << "."
                                            << "1024 KB";
        QTest::newRow("MB") << 1048576LL * 5 / 2 << "."
                            << "2.5 MB";
        QTest::newRow("GB") << (1LL << 30) * 3 + (1LL << 28) << "."
                            << "3.25 GB";
        QTest::newRow("locale's separator") << 1536LL << ","
                                            << "1,5 KB";
    }
    void formatByteSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, decimal);
        QFETCH(QString, text);
        // The separator comes from the shared locale settings. It is reset before QCOMPARE,
        // because a failing QCOMPARE returns at once and would leave the changed separator for the
        // rows that follow.
        rtl::LocaleSettings().DecimalSeparator = decimal.at(0);
        const QString got = GlobalIO->FormatByteSize(bytes);
        rtl::ResetLocaleSettings();
        QCOMPARE(got, text);
    }

    // Only '.', '/', ':', '<', '>', '_' and '|' become '-'; backslash, '*', '?', '"', space and
    // non-ASCII letters pass through unchanged.
    void makeNameFileFriendly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("result");
        QTest::newRow("extension") << "informe.txt"
                                   << "informe-txt";
        QTest::newRow("every replaced character") << "a.b/c:d<e>f_g|h"
                                                  << "a-b-c-d-e-f-g-h";
        QTest::newRow("kept characters") << "a\\b*c?\"d ñ"
                                         << "a\\b*c?\"d ñ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void makeNameFileFriendly()
    {
        QFETCH(QString, name);
        QFETCH(QString, result);
        QCOMPARE(GlobalIO->makeNameFileFriendly(name), result);
    }

    void listaArchivosDescendingReversesTheSystemsOrder()
    {
        testsupport::TestFolder folder;
        for (const char* n : {"a", "b", "c"}) folder.Write(n, "x");
        // The subfolder checks that folders are left out of both listings and out of
        // TotalArchivos' count of 3.
        QDir(folder.Path()).mkdir("sub");
        // descending starts with one entry, which shows whether ListaArchivos clears the list it
        // fills.
        QStringList ascending, descending{"previo"};
        GlobalIO->ListaArchivos(folder.Path(), ascending, false);
        GlobalIO->ListaArchivos(folder.Path(), descending, true);
        QCOMPARE(ascending.size(), 3);
        QStringList reversed(ascending.rbegin(), ascending.rend());
        QCOMPARE(descending, reversed + QStringList{"previo"});  // not cleared; the old entry ends last
        QCOMPARE(GlobalIO->TotalArchivos(folder.Path()), 3);
    }

    void deleteFilesByMask()
    {
        testsupport::TestFolder folder;
        folder.Write("x.log", "1");
        folder.Write("y.LOG", "1");
        folder.Write("z.txt", "1");
        // The mask matches regardless of letter case: "y.LOG" is deleted along with "x.log".
        GlobalIO->DeleteFiles(folder.Path(), "*.log");
        QCOMPARE(QDir(folder.Path()).entryList(QDir::Files), QStringList{"z.txt"});
        GlobalIO->DeleteFiles(folder.File("missing"), "*");  // nothing to report
    }

    void tempFiles()
    {
        // GetTempDir must return an existing folder ending in '/', because 193 rebuilds it from
        // the absolute path of the temp file.
        const QString dir = GlobalIO->GetTempDir();
        QVERIFY(dir.endsWith('/'));
        QVERIFY(QFileInfo(dir).isDir());
        // CreateTempFile leaves an empty file whose name starts with '~' in that folder; nothing
        // deletes it for the caller, so the test removes it.
        const QString f = GlobalIO->CreateTempFile();
        QFileInfo fi(f);
        QVERIFY(fi.isFile());
        QCOMPARE(fi.size(), 0);
        QVERIFY(fi.fileName().startsWith('~'));
        QCOMPARE(fi.absolutePath() + '/', dir);
        QFile::remove(f);
        QCOMPARE(GlobalIO->GetWindowsDir(), QStringLiteral("/usr/"));
    }

    void linkerTimestamps()
    {
        // The program's own link stamp must be exactly 1.0 below the value read from its
        // executable file.
        const rtl::TDateTime own = GlobalIO->LinkerTimestamp();
        const rtl::TDateTime file = GlobalIO->LinkerTimeStamp(QCoreApplication::applicationFilePath());
        QCOMPARE(own.Value(), file.Value() - 1.0);
        // The stamp may not be later than one day past the current time.
        QVERIFY(file <= rtl::TDateTime::FromQDateTime(QDateTime::currentDateTime().addDays(1)));
        // A binary without the stamp and a missing file both raise EOSError rather than returning
        // a default date.
        QVERIFY_THROWS_EXCEPTION(rtl::EOSError, GlobalIO->LinkerTimeStamp("/bin/sh"));
        QVERIFY_THROWS_EXCEPTION(rtl::EOSError, GlobalIO->LinkerTimeStamp("/nonexistent-vrx"));
    }

    void creationDateIsTheDayOnly()
    {
        testsupport::TestFolder folder;
        const QString f = folder.Write("nuevo.txt", "x");
        const rtl::TDateTime d = GlobalIO->GetCreationFileDate(f);
        // The value has no fractional part, so the time of day is dropped, and its date must be
        // today's UTC date.
        QCOMPARE(d.Value(), double(qint64(d.Value())));
        QCOMPARE(d.ToDate(), QDateTime::currentDateTimeUtc().date());
        QVERIFY_THROWS_EXCEPTION(rtl::EOSError, GlobalIO->GetCreationFileDate(folder.File("missing")));
    }

    void isOpen_data()
    {
        // IsOpen reports true for a device opened only for reading or only for writing, Append and
        // Text flags included, and false for one opened for both.
        QTest::addColumn<int>("mode");  // -1: closed
        QTest::addColumn<bool>("open");
        QTest::newRow("closed") << -1 << false;
        QTest::newRow("input") << int(QIODevice::ReadOnly) << true;
        QTest::newRow("output") << int(QIODevice::WriteOnly) << true;
        QTest::newRow("append") << int(QIODevice::WriteOnly | QIODevice::Append) << true;
        QTest::newRow("text output") << int(QIODevice::WriteOnly | QIODevice::Text) << true;
        QTest::newRow("input and output") << int(QIODevice::ReadWrite) << false;
    }
    void isOpen()
    {
        QFETCH(int, mode);
        QFETCH(bool, open);
        QBuffer buffer;
        // The open must succeed; otherwise the row would quietly test a closed buffer.
        if (mode >= 0) QVERIFY(buffer.open(QIODevice::OpenMode(mode)));
        QCOMPARE(GlobalIO->IsOpen(buffer), open);
    }

    void taskBarPos_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<QRect>("bar");
        QTest::addColumn<int>("pos");
        // A present but empty QRect is different from no taskbar; 257 uses an empty optional for
        // the second case.
        const QRect none;
        // With no taskbar the position falls back to _BOTTOM. All rows use a 1920x1080 screen.
        QTest::newRow("no taskbar") << false << none << int(_BOTTOM);
        QTest::newRow("bottom") << true << QRect(0, 1040, 1920, 40) << int(_BOTTOM);
        QTest::newRow("top") << true << QRect(0, 0, 1920, 30) << int(_TOP);
        QTest::newRow("left") << true << QRect(0, 0, 60, 1080) << int(_LEFT);
        QTest::newRow("right") << true << QRect(1860, 0, 60, 1080) << int(_RIGHT);
        // A bottom bar that starts at x=0 stays _BOTTOM even though it stops short of the right
        // edge, while a bottom bar starting at x=1000 is reported as _RIGHT.
        QTest::newRow("bottom, short of the right edge") << true << QRect(0, 1040, 1000, 40) << int(_BOTTOM);
        QTest::newRow("bottom right half counts as right") << true << QRect(1000, 1040, 500, 40) << int(_RIGHT);
    }
    void taskBarPos()
    {
        QFETCH(bool, present);
        QFETCH(QRect, bar);
        QFETCH(int, pos);
        const std::optional<QRect> r = present ? std::optional<QRect>(bar) : std::nullopt;
        QCOMPARE(int(TQuelbSystem::TaskBarPosOf(r, QSize(1920, 1080))), pos);
    }

    void offscreenHasNoTaskbar()
    {
        // With no taskbar found, the height is 0 and the position is the same _BOTTOM fallback as
        // in the "no taskbar" row.
        QCOMPARE(GlobalSystem->TaskBarHeight(), 0);
        QCOMPARE(GlobalSystem->GetTaskBarPos(), _BOTTOM);
    }

    void processes()
    {
        // processExists is given only a file name; the test program itself is running, so its own
        // name must be found.
        QVERIFY(GlobalSystem->processExists(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
        // KillTask returns 0 for a name that no process has.
        QCOMPARE(GlobalSystem->KillTask("vrx-no-such-program.exe"), 0);
    }

    void networkResourcesFilterByDisplayType()
    {
        QList<os::NetworkResource> all, servers;
        // A display type of 0 applies no filter, so all must hold every resource
        // os::NetworkResources lists for the same type.
        GlobalSystem->ScanNetworkResources(os::RESOURCETYPE_ANY, 0, all);
        GlobalSystem->ScanNetworkResources(os::RESOURCETYPE_ANY, os::RESOURCEDISPLAYTYPE_SERVER, servers);
        QVERIFY(servers.isEmpty());  // only shares are known here
        QCOMPARE(all.size(), os::NetworkResources(os::RESOURCETYPE_ANY).size());
    }

    void monthTables()
    {
        QCOMPARE(MesesCortos().size(), 12);
        QCOMPARE(MesesLargos().size(), 12);
        QCOMPARE(MesesCortos().first(), QStringLiteral("Ene"));
        // The tables are indexed from zero: index 7 is the eighth month and index 8 the ninth.
        QCOMPARE(MesesCortos().at(7), QStringLiteral("Ago"));
        QCOMPARE(MesesLargos().at(8), QStringLiteral("Septiembre"));
        QCOMPARE(MesesLargos().last(), QStringLiteral("Diciembre"));
    }

    void cursorProcedures()
    {
        // CursorEspera is called twice but CursorNormal only once, and no override cursor may be
        // left, so the wait calls do not pile up.
        CursorEspera();
        CursorEspera();
        QVERIFY(ui::IsWaitCursor());
        CursorNormal();
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(TestTools)
#include "tst_tools.moc"
