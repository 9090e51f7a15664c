/*
 * Tests the database-connection settings object against a real INI file in a per-test temporary
 * folder, with the crypt library's key file named by an environment variable for the whole run.
 * init builds a fresh configuration on config.ini and cleanup drops it, so no test sees another's
 * file. Probe exposes the stored password field, letting the tests compare what is kept and
 * written with what Clave returns after decryption. Cases cover defaults, loading and saving,
 * copying between objects, switching encryption, and failures when the library or the key file
 * cannot be found.
 */
#include "foundation/Quelb.Config.Base.h"
#include "foundation/Quelb.Config.DatosBase.h"
#include "foundation/Quelb.Crypt.h"

#include "QuelbCrypt.h"
#include "platform/os/Library.h"
#include "platform/rtl/IniFile.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QtTest>

using testsupport::TestFolder;

namespace {

// Shows the stored form of the password, which the class keeps to itself.
class Probe : public TQLBDatosBase {
public:
    using TQLBDatosBase::TQLBDatosBase;
    // Returns FClave as kept: encrypted when UsarHASH is on and the plain text when it is off, as
    // the tests below show.
    const QString& Guardada() const { return FClave; }
};

// Reads a whole file as raw bytes; a file that cannot be opened gives an empty array, so an absent
// INI reads as no content rather than an error.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestConfigDatosBase : public QObject {
    Q_OBJECT

    TestFolder FKeys;
    // Recreated by init for every test, so each test's config.ini starts absent.
    std::unique_ptr<TestFolder> FFolder;
    std::unique_ptr<TQLBConfigBase> FConfig;
    // Path of config.ini inside FFolder; the file itself exists only once something writes it.
    QString FIni;

private slots:
    void initTestCase()
    {
        // Points the crypt library at a key file holding 32 bytes written as hex text; it lives in
        // FKeys for the whole run, and missingKey restores this value after changing it.
        qputenv(QUELBCRYPT_KEYFILE_ENV,
                QFile::encodeName(FKeys.Write(QStringLiteral("test.key"), QByteArray(32, '\x17').toHex())));
    }
    // Unset so the variable does not outlive this test class.
    void cleanupTestCase() { qunsetenv(QUELBCRYPT_KEYFILE_ENV); }
    void init()
    {
        FFolder = std::make_unique<TestFolder>();
        FIni = FFolder->File(QStringLiteral("config.ini"));
        FConfig = std::make_unique<TQLBConfigBase>(FIni);
    }
    void cleanup()
    {
        // The configuration built on the folder's file is released before the folder itself.
        FConfig.reset();
        FFolder.reset();
    }

    void newObject()
    {
        Probe datos(FConfig.get());
        // A new object encrypts by default and has every text empty; Clave on an empty stored form
        // returns a null string.
        QVERIFY(datos.UsarHASH());
        QVERIFY(datos.Servidor().isEmpty() && datos.Base().isEmpty() && datos.Usuario().isEmpty());
        QVERIFY(datos.Descripcion().isEmpty() && datos.Guardada().isEmpty());
        QCOMPARE(datos.Clave(), QString());
        // The base class, built without a configuration, has the same defaults.
        TQLBDatosBaseCustom custom;
        QVERIFY(custom.UsarHASH());
        QCOMPARE(custom.Clave(), QString());
    }

    void passwordNeverInTheFile()
    {
        const QString password = QStringLiteral("Contrase\u00f1a-s3cret");
        {
            // Scoped so the object is gone before the file is read back.
            TQLBDatosBase datos(FConfig.get());
            datos.SetServidor(QStringLiteral("SRV\\SQL2019"));
            datos.SetBase(QStringLiteral("Norvia"));
            datos.SetUsuario(QStringLiteral("sa"));
            datos.SetClave(password);
            datos.GuardarConfig();
        }
        const QByteArray file = Contents(FIni);
        // Neither the whole password nor its ASCII tail may appear in the bytes written; on
        // failure the file content is printed.
        QVERIFY2(!file.contains(password.toUtf8()) && !file.contains("s3cret"), file.constData());
        // The password is written under key Clave, in a stored form beginning with QC1:.
        QVERIFY(file.contains("Clave=QC1:"));

        // A new configuration on the same file reads the settings back.
        TQLBConfigBase again(FIni);
        // A second configuration on the same path, so the values come from the file and not from
        // memory.
        Probe datos(&again);
        datos.CargarConfig();
        QCOMPARE(datos.Servidor(), QStringLiteral("SRV\\SQL2019"));
        QCOMPARE(datos.Base(), QStringLiteral("Norvia"));
        QCOMPARE(datos.Usuario(), QStringLiteral("sa"));
        // Descripcion was never set, yet after loading it equals the database name.
        QCOMPARE(datos.Descripcion(), QStringLiteral("Norvia"));
        QVERIFY(!datos.Guardada().contains(QStringLiteral("s3cret")));
        QCOMPARE(datos.Clave(), password);
    }

    // Each row gives the INI bytes, null for no file at all, and the Base, stored Clave and
    // LoginTimeout expected after loading.
    void cargarConfig_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("loginTimeout");
        // With no file or no DB section every value loads as empty or zero.
        QTest::newRow("no file") << QByteArray() << QString() << QString() << 0;
        QTest::newRow("no section DB") << QByteArray("[Login]\r\nUsuario=ana\r\n") << QString() << QString() << 0;
        QTest::newRow("some keys") << QByteArray("[DB]\r\nBase=Norvia\r\n") << "Norvia" << QString() << 0;
        // A stored form is kept verbatim, including its plus, slash and equals characters.
        QTest::newRow("stored form kept as it is")
            << QByteArray("[DB]\r\nServidor=s\r\nBase=b\r\nUsuario=u\r\nClave=QC1:abc+/=\r\n") << "b"
            << "QC1:abc+/=" << 0;
        // as a reading of each key finds it: any letter case, blanks dropped, the first of a name and of a
        // section, numbers in hexadecimal, a bad number as none
        QTest::newRow("keys as a person writes them")
            << QByteArray(
                   "; conexion\r\n[db]\r\n base = Norvia \r\nBASE=otra\r\nlogintimeout=0x1E\r\n"
                   "QueryTimeout=pronto\r\n[DB]\r\nClave=x\r\n")
            << "Norvia" << QString() << 30;
    }
    void cargarConfig()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, base);
        QFETCH(QString, clave);
        QFETCH(int, loginTimeout);
        // A null row writes nothing, leaving config.ini absent.
        if (!ini.isNull()) FFolder->Write(QStringLiteral("config.ini"), ini);
        Probe datos(FConfig.get());
        // Values set beforehand show that loading overwrites them: Descripcion becomes the loaded
        // Base, and QueryTimeout becomes 0 even when its key is absent.
        datos.SetDescripcion(QStringLiteral("previous"));
        datos.SetQueryTimeout(9);
        datos.CargarConfig();
        QCOMPARE(datos.Base(), base);
        QCOMPARE(datos.Descripcion(), base);
        QCOMPARE(datos.Guardada(), clave);  // no decryption on loading
        // In the last row logintimeout=0x1E reads as hexadecimal, giving 30, while
        // QueryTimeout=pronto is no number and loads as 0; the second [DB] section is ignored, so
        // its Clave=x never loads.
        QCOMPARE(datos.LoginTimeout(), loginTimeout);
        QCOMPARE(datos.QueryTimeout(), 0);
    }

    void guardarConfigWritesStoredFormBack()
    {
        // Encrypts through the library to get a genuine stored form, then writes it with the keys
        // in an arbitrary order.
        const QByteArray sealed = TQuelbCrypt::Encrypt(QStringLiteral("pw")).toUtf8();
        FFolder->Write(QStringLiteral("config.ini"),
                       "[DB]\r\nClave=" + sealed + "\r\nServidor=a\r\nBase=b\r\nUsuario=c\r\n");
        Probe datos(FConfig.get());
        datos.CargarConfig();
        datos.SetServidor(QStringLiteral("other"));
        // Descripcion is not among the keys GuardarConfig writes.
        datos.SetDescripcion(QStringLiteral("not written"));
        datos.GuardarConfig();
        const rtl::IniFile ini(FIni);
        // The stored form goes back to the file unchanged.
        QCOMPARE(ini.ReadString(QStringLiteral("DB"), QStringLiteral("Clave"), QString()), QString::fromUtf8(sealed));
        QCOMPARE(ini.ReadString(QStringLiteral("DB"), QStringLiteral("Servidor"), QString()), QStringLiteral("other"));
        QVERIFY(!Contents(FIni).contains("not written"));
        // It still decrypts to the original text.
        QCOMPARE(datos.Clave(), QStringLiteral("pw"));
    }

    // All four combinations of encryption on the source and on the target.
    void asignar_data()
    {
        QTest::addColumn<bool>("fromHash");
        QTest::addColumn<bool>("toHash");
        QTest::newRow("encrypted to encrypted") << true << true;
        QTest::newRow("encrypted to plain") << true << false;
        QTest::newRow("plain to encrypted") << false << true;
        QTest::newRow("plain to plain") << false << false;
    }
    void asignar()
    {
        QFETCH(bool, fromHash);
        QFETCH(bool, toHash);
        Probe origen(FConfig.get());
        origen.SetUsarHASH(fromHash);
        origen.SetServidor(QStringLiteral("srv"));
        origen.SetBase(QStringLiteral("base"));
        origen.SetUsuario(QStringLiteral("user"));
        origen.SetClave(QStringLiteral("pw \u00f1"));
        origen.SetDescripcion(QStringLiteral("desc"));
        Probe destino(FConfig.get());
        destino.SetUsarHASH(toHash);
        // Asignar copies the connection fields and the password by its clear value, and keeps the
        // target's own UsarHASH.
        destino.Asignar(origen);
        QCOMPARE(destino.UsarHASH(), toHash);  // not copied
        QCOMPARE(destino.Servidor(), QStringLiteral("srv"));
        QCOMPARE(destino.Base(), QStringLiteral("base"));
        QCOMPARE(destino.Usuario(), QStringLiteral("user"));
        QCOMPARE(destino.Descripcion(), QStringLiteral("desc"));
        QCOMPARE(destino.Clave(), origen.Clave());
        QCOMPARE(destino.Clave(), QStringLiteral("pw \u00f1"));
        if (toHash)
            QVERIFY(destino.Guardada() != origen.Guardada());  // each side encrypts afresh
        else
            QCOMPARE(destino.Guardada(), QStringLiteral("pw \u00f1"));

        // The base class's copy leaves the description alone.
        Probe other(FConfig.get());
        other.SetDescripcion(QStringLiteral("mine"));
        static_cast<TQLBDatosBaseCustom&>(other).Asignar(static_cast<const TQLBDatosBaseCustom&>(origen));
        QCOMPARE(other.Descripcion(), QStringLiteral("mine"));
        QCOMPARE(other.Clave(), QStringLiteral("pw \u00f1"));
    }

    void usarHashOffThenOn()
    {
        Probe datos(FConfig.get());
        // With encryption off the stored form is the plain text itself.
        datos.SetUsarHASH(false);
        datos.SetClave(QStringLiteral("plain"));
        QCOMPARE(datos.Guardada(), QStringLiteral("plain"));
        QCOMPARE(datos.Clave(), QStringLiteral("plain"));
        // Turning encryption on converts nothing: the plain stored form is no text of ours and says so.
        datos.SetUsarHASH(true);
        QCOMPARE(datos.Guardada(), QStringLiteral("plain"));
        try {
            // Decrypting a text that is no stored form throws EQuelbCrypt with the not-decryptable
            // code, and the message does not repeat the text.
            datos.Clave();
            QFAIL("decrypted a plain password");
        } catch (const EQuelbCrypt& e) {
            QCOMPARE(e.Codigo(), int(QC_ERROR_NOT_DECRYPTABLE));
            QVERIFY(!e.Message().contains(QStringLiteral("plain")));
        }
    }

    void withoutTheLibrary()
    {
        Probe datos(FConfig.get());
        // Set while the library can still be found, so the stored form is encrypted.
        datos.SetClave(QStringLiteral("pw"));
        TestFolder empty;
        // Restricts the library search to an empty folder for this scope, so both decrypting and
        // encrypting throw the OS error.
        os::ScopedLibrarySearch search({empty.Path()});
        QVERIFY_THROWS_EXCEPTION(rtl::EOSError, datos.Clave());
        QVERIFY_THROWS_EXCEPTION(rtl::EOSError, datos.SetClave(QStringLiteral("new")));
        // no password is nothing to decrypt or encrypt: that needs no library
        QCOMPARE(Probe(FConfig.get()).Clave(), QString());
        Probe vacia(FConfig.get());
        vacia.SetClave(QString());
        QCOMPARE(vacia.Guardada(), QString());
        QCOMPARE(vacia.Clave(), QString());

        // Loading and saving pass the stored form through untouched, so they need no library.
        const QString stored = datos.Guardada();
        // Saving and loading with the library still hidden; the stored form survives unchanged.
        datos.GuardarConfig();
        Probe loaded(FConfig.get());
        loaded.CargarConfig();
        QCOMPARE(loaded.Guardada(), stored);

        // With encryption off, setting and reading the password work with the library still
        // hidden.
        Probe plain(FConfig.get());
        plain.SetUsarHASH(false);
        plain.SetClave(QStringLiteral("pw"));
        QCOMPARE(plain.Clave(), QStringLiteral("pw"));
    }

    void missingKey()
    {
        Probe datos(FConfig.get());
        datos.SetClave(QStringLiteral("pw"));
        const QByteArray previous = qgetenv(QUELBCRYPT_KEYFILE_ENV);
        // Points the key variable to a file that does not exist in the test folder.
        qputenv(QUELBCRYPT_KEYFILE_ENV, QFile::encodeName(FFolder->File(QStringLiteral("gone.key"))));
        try {
            datos.Clave();
            QFAIL("decrypted without a key");
        } catch (const EQuelbCrypt& e) {
            QCOMPARE(e.Codigo(), int(QC_ERROR_KEY_MISSING));
        }
        // With the variable restored the same object decrypts again, so the failure left its
        // stored form intact.
        qputenv(QUELBCRYPT_KEYFILE_ENV, previous);
        QCOMPARE(datos.Clave(), QStringLiteral("pw"));
    }
};

QTEST_GUILESS_MAIN(TestConfigDatosBase)
#include "tst_config_datosbase.moc"
