// The installed program: this build installed into a temporary prefix, then started from there as a user
// would start it, offscreen. It must find its libraries in its own folder and make its demo setup there.
#include "QuelbCrypt.h"
#include "foundation/Quelb.Config.Base.h"
#include "foundation/Quelb.Config.DatosBase.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

namespace {

struct Salida {
    int Codigo = -1;
    QString Out, Err;
};

Salida Correr(const QString& programa, const QStringList& args, const QProcessEnvironment& entorno)
{
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.setWorkingDirectory(QDir::tempPath());
    p.start(programa, args);
    Salida s;
    if (!p.waitForStarted(-1)) {
        s.Err = p.errorString();
        return s;
    }
    p.closeWriteChannel();
    // a call that waits for a user nobody has must not hold the suite: it fails here instead
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished(-1);
        s.Err = QStringLiteral("did not end within 120 s\n") + QString::fromUtf8(p.readAllStandardError());
        return s;
    }
    s.Codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    s.Out = QString::fromUtf8(p.readAllStandardOutput());
    s.Err = QString::fromUtf8(p.readAllStandardError());
    return s;
}

}  // namespace

class TestInstall : public QObject {
    Q_OBJECT

    QTemporaryDir FPrefijo;
    testsupport::TestFolder FLog;
    QString FApp;   // the application folder
    QString FHost;  // the link in bin
    QProcessEnvironment FEntorno;

    int Status(qint64 id) const
    {
        int status = -1;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("install"));
            db.setDatabaseName(QDir(FApp).filePath(QStringLiteral("vrx03demo.db")));
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("select Status from Produccion where id_produccion = ?"));
                q.bindValue(0, id);
                if (q.exec() && q.next()) status = q.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("install"));
        return status;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(FPrefijo.isValid());
        const Salida s = Correr(
            QStringLiteral(VRX_CMAKE_COMMAND),
            {QStringLiteral("--install"), QStringLiteral(VRX_BINARY_DIR), QStringLiteral("--prefix"), FPrefijo.path()},
            QProcessEnvironment::systemEnvironment());
        QVERIFY2(s.Codigo == 0, qPrintable(s.Out + s.Err));
        FApp = QDir(FPrefijo.path()).filePath(QStringLiteral(VRX_INSTALL_APPDIR));
        FHost = QDir(FPrefijo.path()).filePath(QStringLiteral(VRX_INSTALL_BINDIR "/vrx03-host"));

        FEntorno = QProcessEnvironment::systemEnvironment();
        FEntorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        FEntorno.insert(QStringLiteral("VRX_LOG_DIR"), FLog.Path());
        for (const char* v : {"QUELBCRYPT_KEYFILE", "LD_LIBRARY_PATH"}) FEntorno.remove(QLatin1String(v));
    }

    // One folder with the program and every library it loads; nothing that points back into the build.
    void layout_data()
    {
        QTest::addColumn<QString>("archivo");
        for (const char* f : {"vrx03-host", "libVRX03.so", "libQuelbCrypt.so", "libVRX05.so", "libVRX06.so",
                              "libvrx_platform_rtl.so", "libvrx_platform_os.so", "libvrx_platform_db.so",
                              "libvrx_platform_ui.so", "libvrx_foundation.so", "libvrx_core.so"})
            QTest::newRow(f) << QString::fromLatin1(f);
    }
    void layout()
    {
        QFETCH(QString, archivo);
        const QString ruta = QDir(FApp).filePath(archivo);
        QVERIFY2(QFileInfo(ruta).isFile(), qPrintable(ruta));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY2(!f.readAll().contains(QByteArrayLiteral(VRX_BIN_DIR)), "no run path into the build folder");
    }

    void enlace()
    {
        QVERIFY(QFileInfo(FHost).isSymLink());
        QCOMPARE(QFileInfo(FHost).canonicalFilePath(),
                 QFileInfo(QDir(FApp).filePath(QStringLiteral("vrx03-host"))).canonicalFilePath());
    }

    // The first run makes the demo setup beside the real program and cancels project 5; a second run finds
    // the setup made and works on the same database.
    void primeraYSegundaCorrida()
    {
        const Salida primera =
            Correr(FHost,
                   {QStringLiteral("--call"), QStringLiteral("CancelarProduccion"), QStringLiteral("--user"),
                    QStringLiteral("1"), QStringLiteral("--id"), QStringLiteral("5")},
                   FEntorno);
        QVERIFY2(primera.Codigo == 0, qPrintable(primera.Err));
        QCOMPARE(primera.Out, QStringLiteral("CancelarProduccion: resultado 1, id 5\n"));
        QVERIFY2(primera.Err.contains(QStringLiteral("Configuración de demostración creada en ") +
                                      QDir(FApp).canonicalPath()),
                 qPrintable(primera.Err));
        for (const char* f : {"config.ini", "vrx03demo.db", "QuelbCrypt.key", "cxsp.ini", "documentos/produccion",
                              "documentos/plantillas"})
            QVERIFY2(QFileInfo::exists(QDir(FApp).filePath(QLatin1String(f))), f);
        QCOMPARE(Status(5), 9);
        QCOMPARE(Status(2), 0);

        const Salida segunda = Correr(FHost,
                                      {QStringLiteral("--call"), QStringLiteral("cancelarproduccion"),
                                       QStringLiteral("--id"), QStringLiteral("2")},
                                      FEntorno);
        QVERIFY2(segunda.Codigo == 0, qPrintable(segunda.Err));
        QCOMPARE(segunda.Out, QStringLiteral("CancelarProduccion: resultado 1, id 2\n"));
        QVERIFY2(!segunda.Err.contains(QStringLiteral("Configuración de demostración creada")),
                 qPrintable(segunda.Err));
        QCOMPARE(Status(5), 9);
        QCOMPARE(Status(2), 9);
    }

    // Offscreen nobody sees a window or a box: each box is written to standard error (caption and text) and
    // answered with its default button, and a function that must show a window says so and returns 0.
    void sinPantalla_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("salida");
        QTest::addColumn<QStringList>("cajas");
        QTest::newRow("a window") << QStringList{QStringLiteral("--call"), QStringLiteral("EditarPlantillas")}
                                  << QStringLiteral("EditarPlantillas: resultado 0, id 0\n")
                                  << QStringList{QStringLiteral("necesita una pantalla")};
        QTest::newRow("an error box") << QStringList{QStringLiteral("--call"), QStringLiteral("EditarProduccion"),
                                                     QStringLiteral("--id"), QStringLiteral("999")}
                                      << QStringLiteral("EditarProduccion: resultado 0, id 999\n")
                                      << QStringList{QStringLiteral("Error el editar la produccion")};
        QTest::newRow("a picker") << QStringList{QStringLiteral("--call"), QStringLiteral("NuevoProyectoDesdePedido")}
                                  << QStringLiteral("NuevoProyectoDesdePedido: resultado 0, id 0\n")
                                  << QStringList{QStringLiteral("necesita una pantalla")};
    }
    void sinPantalla()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, salida);
        QFETCH(QStringList, cajas);
        const Salida s = Correr(FHost, args, FEntorno);
        QVERIFY2(s.Codigo == 1, qPrintable(s.Err));
        QCOMPARE(s.Out, salida);
        for (const QString& texto : cajas) {
            // each box as "caption: text"
            const QStringList lineas = s.Err.split(u'\n');
            const auto linea =
                std::find_if(lineas.begin(), lineas.end(), [&](const QString& l) { return l.contains(texto); });
            QVERIFY2(linea != lineas.end(), qPrintable(s.Err));
            QVERIFY2(linea->startsWith(QStringLiteral("VRX03 - Proyectos de producción: ")), qPrintable(*linea));
        }
    }

    // A key file every user can read still works, and the log says which file and its mode, once per run;
    // a key file kept to its group says nothing. The setup stores a password first, so that each run really
    // uses the key to decrypt it (an empty one needs no key).
    void llaveQueTodosLeen()
    {
        const QString llave = QDir(FApp).filePath(QStringLiteral("QuelbCrypt.key"));
        {
            const QByteArray antes = qgetenv(QUELBCRYPT_KEYFILE_ENV);
            qputenv(QUELBCRYPT_KEYFILE_ENV, QFile::encodeName(llave));
            TQLBConfigBase config(QDir(FApp).filePath(QStringLiteral("config.ini")));
            TQLBDatosBase datos(&config);
            datos.CargarConfig();
            datos.SetClave(QStringLiteral("clave-de-prueba"));
            datos.GuardarConfig();
            if (antes.isNull())
                qunsetenv(QUELBCRYPT_KEYFILE_ENV);
            else
                qputenv(QUELBCRYPT_KEYFILE_ENV, antes);
            QFile ini(QDir(FApp).filePath(QStringLiteral("config.ini")));
            QVERIFY(ini.open(QIODevice::ReadOnly));
            QVERIFY(ini.readAll().contains("Clave=QC1:"));
        }
        const QString bitacora = QDir(FLog.Path()).filePath(QStringLiteral("vrx03-host.log"));
        const auto correr = [&](QFileDevice::Permissions permisos) {
            QVERIFY(QFile::setPermissions(llave, permisos));
            QFile::remove(bitacora);
            const Salida s = Correr(FHost,
                                    {QStringLiteral("--call"), QStringLiteral("CancelarProduccion"),
                                     QStringLiteral("--id"), QStringLiteral("5")},
                                    FEntorno);
            QVERIFY2(s.Codigo == 0, qPrintable(s.Err));
        };
        const auto leer = [&] {
            QFile f(bitacora);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        const QFileDevice::Permissions dueno =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
        correr(dueno | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        const QString todos = leer();
        QCOMPARE(todos.count(QStringLiteral("permisos 0644")), 1);
        QVERIFY2(
            todos.contains(QStringLiteral("\"%1\" tiene permisos 0644").arg(QFileInfo(llave).canonicalFilePath())) ||
                todos.contains(QStringLiteral("\"%1\" tiene permisos 0644").arg(llave)),
            qPrintable(todos));
        correr(dueno | QFileDevice::ReadGroup);
        QVERIFY2(!leer().contains(QStringLiteral("permisos")), qPrintable(leer()));
        QVERIFY(QFile::setPermissions(llave, dueno));
    }
};

QTEST_MAIN(TestInstall)
#include "tst_install.moc"
