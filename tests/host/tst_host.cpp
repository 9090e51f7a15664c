// The host's side of the calling contract: the function table looked up in the real libVRX03.so, the one
// copy of the layers that the module and the sibling stand-ins share with the host, ids that do not fit an
// argument refused before anything is called, and the command line's answers to bad input.
#include "foundation/Quelb.Mensajes.h"
#include "host/HostFunctions.h"
#include "platform/os/FileNames.h"
#include "platform/os/Library.h"
#include "platform/rtl/Exception.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

class TestHost : public QObject {
    Q_OBJECT

private slots:
    void buscar_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("ordinal");
        QTest::newRow("exact") << QStringLiteral("EditarProduccion") << 14;
        QTest::newRow("any letter case") << QStringLiteral("cancelarPRODUCCION") << 7;
        QTest::newRow("first of the table") << QStringLiteral("EditarPlantillas") << 19;
        QTest::newRow("last of the table") << QStringLiteral("CrearProgramacion") << 3;
        QTest::newRow("unknown") << QStringLiteral("BorrarTodo") << 0;
        QTest::newRow("empty") << QString() << 0;
    }
    void buscar()
    {
        QFETCH(QString, nombre);
        QFETCH(int, ordinal);
        const host::FunctionInfo* f = host::FindFunction(nombre);
        QCOMPARE(f ? f->Ordinal : 0, ordinal);
    }

    // Seventeen functions, each once, in the order of the export table (19 down to 3), all in the library.
    void tabla()
    {
        const auto& fs = host::Functions();
        QCOMPARE(fs.size(), 17);
        for (int i = 0; i < fs.size(); ++i) QCOMPARE(fs.at(i).Ordinal, 19 - i);
        host::Module modulo;  // raises when one is missing
        QCOMPARE(QFileInfo(modulo.Path()).fileName(), QStringLiteral("libVRX03.so"));
    }

    // The module and the sibling stand-ins run on the process's one copy of the layers below them: what
    // they call resolves to what this program calls (a copy of their own would keep its functions hidden),
    // so a test's stand-in folder and the host's settings reach every one of them.
    void unaCopiaDeLasCapas_data()
    {
        QTest::addColumn<QString>("modulo");
        QTest::newRow("module") << QStringLiteral("VRX03");
        QTest::newRow("products module") << QStringLiteral("VRX05");
        QTest::newRow("orders module") << QStringLiteral("VRX06");
    }
    void unaCopiaDeLasCapas()
    {
        QFETCH(QString, modulo);
        const os::Library lib(modulo);
        QCOMPARE(lib.Symbol("_ZN2os24ExecutableFolderOverrideEv"),
                 reinterpret_cast<void*>(&os::ExecutableFolderOverride));
        QCOMPARE(lib.Symbol("_Z15CreateGlobalMsgv"), reinterpret_cast<void*>(&CreateGlobalMsg));
    }

    // A 32-bit argument cannot carry these ids: the call is refused before the module sees it (no frame, so
    // no box and no database).
    void idFueraDeRango_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::newRow("2^31") << qint64(2147483648LL);
        QTest::newRow("2^32 + 5") << qint64(4294967301LL);
        QTest::newRow("below -2^31") << qint64(-2147483649LL);
    }
    void idFueraDeRango()
    {
        QFETCH(qint64, id);
        host::Module modulo;
        QVERIFY_THROWS_EXCEPTION(rtl::EConvertError,
                                 modulo.Call(*host::FindFunction(QStringLiteral("CancelarProduccion")), 0, 1, id));
    }

    // Bad command lines end with status 2 and a reason before any setup is made or any window shown; help
    // needs no display, and a missing display is said plainly.
    void lineaDeComandos_data()
    {
        QTest::addColumn<bool>("pantalla");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("texto");
        QTest::newRow("--help") << true << QStringList{QStringLiteral("--help")} << 0
                                << QStringLiteral(" 7  CancelarProduccion");
        QTest::newRow("unknown function") << true << QStringList{QStringLiteral("--call"), QStringLiteral("Nada")} << 2
                                          << QStringLiteral("no function named \"Nada\"");
        QTest::newRow("id not a number") << true << QStringList{QStringLiteral("--id"), QStringLiteral("cinco")} << 2
                                         << QStringLiteral("--id takes an integer, not \"cinco\"");
        QTest::newRow("missing value") << true << QStringList{QStringLiteral("--call")} << 2
                                       << QStringLiteral("--call needs a value");
        QTest::newRow("unknown argument")
            << true << QStringList{QStringLiteral("--borrar")} << 2 << QStringLiteral("unknown argument \"--borrar\"");
        QTest::newRow("--help without display")
            << false << QStringList{QStringLiteral("--help")} << 0 << QStringLiteral(" 7  CancelarProduccion");
        QTest::newRow("window without display") << false << QStringList{} << 2 << QStringLiteral("there is no display");
    }
    void lineaDeComandos()
    {
        QFETCH(bool, pantalla);
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, texto);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QString::fromLatin1(v));
        if (pantalla) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(VRX_BIN_DIR "/vrx03-host"), args);
        QVERIFY(p.waitForFinished(-1));
        QCOMPARE(p.exitCode(), codigo);
        const QString salida = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        QVERIFY2(salida.contains(texto), qPrintable(salida));
    }
    // A host that never unloads the module: its unload code runs at exit, and must not touch what the
    // exit has already destroyed (the sanitizer build reports such a use; any build, a crash).
    void salirConLaBibliotecaCargada()
    {
        QProcess p;
        p.start(QStringLiteral(VRX_BIN_DIR "/KeepLoaded"), {QStringLiteral(VRX_BIN_DIR "/libVRX03.so")});
        QVERIFY(p.waitForFinished(-1));
        const QString salida = QString::fromUtf8(p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 0, qPrintable(salida));
        QVERIFY2(!salida.contains(QStringLiteral("Sanitizer")), qPrintable(salida));
    }
};

QTEST_MAIN(TestHost)
#include "tst_host.moc"
