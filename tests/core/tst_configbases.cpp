// Multi-database settings: section "Bases" of a real "config.ini", the bases file found beside the host
// executable or in its folder without regard to case, loading one database, the list read and written back.
#include "core/uGral.h"

#include "QuelbCrypt.h"
#include "core/dBase.h"
#include "foundation/Quelb.Config.DatosBase.h"
#include "foundation/Quelb.Crypt.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/os/FileNames.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using testsupport::TestFolder;

// Qt Test class for the multi-database settings. init() gives each test slot fresh temporary
// folders, a pointed-at executable folder, a new TConfig and an empty in-memory list, and
// cleanup() tears them down. The encryption key file is set up once for the whole run.
class TestConfigBases : public QObject {
    Q_OBJECT

    TestFolder FKeys;
    // Recreated for every test, so each test starts with no config.ini at all.
    std::unique_ptr<TestFolder> FFolder;  // config.ini
    // Separate folder where most tests write the bases file and then point RutaBases at it.
    std::unique_ptr<TestFolder> FBasesFolder;
    std::unique_ptr<TestFolder> FExe;  // stands in for the host executable's folder
    // While alive it makes the os layer report FExe as the executable folder. It is reset before
    // FExe in cleanup, so the override goes before its folder does.
    std::unique_ptr<os::ScopedExecutableFolder> FExeScope;
    // Built over config.ini in FFolder; every Bases() call reaches the settings through it.
    std::unique_ptr<TConfig> FConfig;
    // In-memory table with the columns that Actualizar fills and GuardarINI reads. It is given to
    // the settings through SetDataSet.
    std::unique_ptr<db::MemTable> FLista;

    // Dereferences the pointer held by FConfig, so it is only usable between init() and cleanup().
    TConfigBases& Bases() { return *FConfig->Bases(); }
    // Opens the same config.ini that TConfig uses, so a test can write keys past the settings
    // object or read back what it wrote. A new object is made on each call.
    rtl::IniFile ConfigIni() { return rtl::IniFile(FFolder->File(QStringLiteral("config.ini"))); }

    // A bases file with two databases (passwords encrypted as the suite stores them).
    QString WriteBases(const QString& folder, const QString& name)
    {
        // The name is used exactly as given, so tests can vary its letter case on disk.
        rtl::IniFile ini(QDir(folder).filePath(name));
        ini.WriteString(QStringLiteral("Planta Norte"), QStringLiteral("Servidor"), QStringLiteral("SRV01\\SQL2019"));
        ini.WriteString(QStringLiteral("Planta Norte"), QStringLiteral("Base"), QStringLiteral("NorviaNorte"));
        ini.WriteString(QStringLiteral("Planta Norte"), QStringLiteral("Usuario"), QStringLiteral("sa"));
        // Encrypt relies on the key file named in initTestCase, so the tests can only decrypt this
        // value with the same key.
        ini.WriteString(QStringLiteral("Planta Norte"), QStringLiteral("Clave"),
                        TQuelbCrypt::Encrypt(QStringLiteral("n0rte!")));
        ini.WriteString(QStringLiteral("Planta Sur"), QStringLiteral("Servidor"), QStringLiteral("SRV02"));
        ini.WriteString(QStringLiteral("Planta Sur"), QStringLiteral("Base"), QStringLiteral("NorviaSur"));
        ini.WriteString(QStringLiteral("Planta Sur"), QStringLiteral("Usuario"), QStringLiteral("quelb"));
        // The second password holds a non-ASCII letter, which checks that the text survives
        // encryption and the file's encoding.
        ini.WriteString(QStringLiteral("Planta Sur"), QStringLiteral("Clave"),
                        TQuelbCrypt::Encrypt(QStringLiteral("s\u00far")));
        // Returns the full path, so callers can reopen the same file to add keys or read it back.
        return ini.FileName();
    }

    // Most loading tests need both steps: switch multi-database mode on and name the folder of the
    // bases file.
    void MultiMode(const QString& ruta)
    {
        Bases().SetMultiBase(true);
        Bases().SetRutaBases(ruta);
    }

    // Walks every row and collects Descripcion in record order.
    QStringList Descriptions()
    {
        QStringList list;
        FLista->First();
        while (!FLista->Eof()) {
            list << FLista->FieldByName(QStringLiteral("Descripcion")).AsString();
            FLista->Next();
        }
        // Rewinds so that checks after this call see record 1 again, as they did before.
        FLista->First();
        return list;
    }

private slots:
    // Writes a 32-byte key, hex-encoded, into FKeys and points the key-file environment variable
    // at it. Every Encrypt and Decrypt in the run then uses that key; FKeys lives as long as the
    // test object.
    void initTestCase()
    {
        qputenv(QUELBCRYPT_KEYFILE_ENV,
                QFile::encodeName(FKeys.Write(QStringLiteral("test.key"), QByteArray(32, '\x2a').toHex())));
    }
    // Removes the variable so the override does not outlast this test run.
    void cleanupTestCase() { qunsetenv(QUELBCRYPT_KEYFILE_ENV); }
    // Fresh folders and objects for each test, so no file or setting carries over from the one
    // before.
    void init()
    {
        FFolder = std::make_unique<TestFolder>();
        FBasesFolder = std::make_unique<TestFolder>();
        FExe = std::make_unique<TestFolder>();
        // The executable folder is set before TConfig is built, so any lookup made during
        // construction already sees FExe.
        FExeScope = std::make_unique<os::ScopedExecutableFolder>(FExe->Path());
        // Only the path is given; config.ini is not created here, which is why the defaults read
        // empty.
        FConfig = std::make_unique<TConfig>(FFolder->File(QStringLiteral("config.ini")));
        FLista = std::make_unique<db::MemTable>();
        // Column names match the keys of a bases file section, plus Descripcion for the section
        // name and a blob for the logo bytes.
        FLista->AddField(QStringLiteral("Descripcion"), db::FieldType::String, 100);
        FLista->AddField(QStringLiteral("Servidor"), db::FieldType::String, 100);
        FLista->AddField(QStringLiteral("Base"), db::FieldType::String, 100);
        FLista->AddField(QStringLiteral("Usuario"), db::FieldType::String, 100);
        FLista->AddField(QStringLiteral("Clave"), db::FieldType::String, 100);
        FLista->AddField(QStringLiteral("Logo"), db::FieldType::Blob);
    }
    // Teardown runs in dependency order: the settings object first, because it may still hold the
    // list through SetDataSet, then the list, then the executable override before its folder.
    void cleanup()
    {
        FConfig.reset();
        FLista.reset();
        FExeScope.reset();
        FExe.reset();
        FBasesFolder.reset();
        FFolder.reset();
    }

    // Rows map the text of Bases/Multibase to the expected mode. Any nonzero integer, in decimal,
    // 0x or $ hexadecimal, turns it on; zero, empty, missing, the word true and non-numbers leave
    // it off.
    void multiBase_data()
    {
        QTest::addColumn<QString>("text");  // "<missing>" writes no key
        QTest::addColumn<bool>("on");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("2") << "2" << true;
        // 0x10 is 16, nonzero, so the mode is on.
        QTest::newRow("hexadecimal 0x10") << "0x10" << true;
        QTest::newRow("hexadecimal $1") << "$1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("missing") << "<missing>" << false;
        QTest::newRow("the word true") << "true" << false;
        QTest::newRow("abc") << "abc" << false;
    }
    // TConfig was built in init(), before this write, so the row also shows that MultiBase
    // reflects a key written to the file afterwards.
    void multiBase()
    {
        QFETCH(QString, text);
        QFETCH(bool, on);
        if (text != QStringLiteral("<missing>"))
            ConfigIni().WriteString(QStringLiteral("Bases"), QStringLiteral("Multibase"), text);
        QCOMPARE(Bases().MultiBase(), on);
    }

    // Defaults are empty. SetMultiBase writes the integers 1 and 0, and the folder goes under the
    // key BaseINI, not under a key named like the setter.
    void sectionSettingsWritten()
    {
        QVERIFY(Bases().RutaBases().isEmpty());
        QVERIFY(Bases().BaseActual().isEmpty());
        Bases().SetMultiBase(true);
        QCOMPARE(ConfigIni().ReadString(QStringLiteral("Bases"), QStringLiteral("Multibase"), QString()),
                 QStringLiteral("1"));
        QVERIFY(Bases().MultiBase());
        Bases().SetMultiBase(false);
        QCOMPARE(ConfigIni().ReadString(QStringLiteral("Bases"), QStringLiteral("Multibase"), QString()),
                 QStringLiteral("0"));
        Bases().SetRutaBases(QStringLiteral("C:\\Quelb\\Bases\\"));
        Bases().SetBaseActual(QStringLiteral("Planta Sur"));
        // The key is BaseINI even though the accessor is RutaBases.
        QCOMPARE(ConfigIni().ReadString(QStringLiteral("Bases"), QStringLiteral("BaseINI"), QString()),
                 QStringLiteral("C:\\Quelb\\Bases\\"));
        QCOMPARE(Bases().RutaBases(), QStringLiteral("C:\\Quelb\\Bases\\"));
        QCOMPARE(Bases().BaseActual(), QStringLiteral("Planta Sur"));
        // The section is read even when the store keeps its settings in the table.
        QVERIFY(!FConfig->UsarINI());
    }

    // Where CargarDatos finds "Bases.ini": the folder as configured (Windows form too), any letter case.
    void cargarDatosFindsTheFile_data()
    {
        QTest::addColumn<QString>("ruta");      // %1 is the bases folder
        QTest::addColumn<QString>("fileName");  // as it is on disk
        QTest::newRow("folder") << "%1"
                                << "Bases.ini";
        QTest::newRow("folder, lower-case file") << "%1"
                                                 << "bases.ini";
        QTest::newRow("folder, upper-case file") << "%1"
                                                 << "BASES.INI";
        QTest::newRow("trailing slash") << "%1/"
                                        << "bases.ini";
        // The test rewrites these rows into a drive-letter form with backslashes before use.
        QTest::newRow("windows form with trailing backslash") << "windows:%1\\"
                                                              << "bases.ini";
        QTest::newRow("windows form") << "windows:%1"
                                      << "Bases.ini";
    }
    // Writes the file under the row's name, builds the configured folder from the row's pattern,
    // then loads one section and checks every field.
    void cargarDatosFindsTheFile()
    {
        QFETCH(QString, ruta);
        QFETCH(QString, fileName);
        WriteBases(FBasesFolder->Path(), fileName);
        QString folder = FBasesFolder->Path();
        if (ruta.startsWith(QStringLiteral("windows:"))) {
            // Drops the prefix "windows:", which is 8 characters long.
            ruta = ruta.mid(8);
            // For example, /tmp/abc becomes C:\tmp\abc, which CargarDatos is still expected to
            // resolve to the same folder.
            folder = QStringLiteral("C:") + QString(folder).replace(u'/', u'\\');
        }
        // %1 is replaced by the folder, so the row "%1/" yields the folder with one trailing
        // slash.
        MultiMode(ruta.arg(folder));
        TQLBDatosBase datos(FConfig.get());
        // Set beforehand to show that CargarDatos leaves Descripcion untouched.
        datos.SetDescripcion(QStringLiteral("sin cambio"));
        Bases().CargarDatos(QStringLiteral("Planta Sur"), &datos);
        QCOMPARE(datos.Servidor(), QStringLiteral("SRV02"));
        QCOMPARE(datos.Base(), QStringLiteral("NorviaSur"));
        QCOMPARE(datos.Usuario(), QStringLiteral("quelb"));
        // The accessor returns the decrypted text of the stored Clave.
        QCOMPARE(datos.Clave(), QStringLiteral("s\u00far"));
        QCOMPARE(datos.Descripcion(), QStringLiteral("sin cambio"));
    }

    // With no folder set the bare name is used: "Bases.ini" beside the host executable.
    void cargarDatosWithoutFolderUsesTheExecutablesFolder()
    {
        // No RutaBases is set and the name is lower case, so the case-insensitive search applies
        // to the executable folder as well.
        WriteBases(FExe->Path(), QStringLiteral("bases.ini"));
        Bases().SetMultiBase(true);
        TQLBDatosBase datos(FConfig.get());
        Bases().CargarDatos(QStringLiteral("Planta Norte"), &datos);
        QCOMPARE(datos.Servidor(), QStringLiteral("SRV01\\SQL2019"));
        QCOMPARE(datos.Clave(), QStringLiteral("n0rte!"));
    }

    // A relative folder with a backslash separator is expected to resolve under the executable
    // folder. mkpath creates it with forward slashes.
    void cargarDatosRelativeFolderIsTheExecutables()
    {
        QVERIFY(QDir(FExe->Path()).mkpath(QStringLiteral("datos/multi")));
        WriteBases(FExe->File(QStringLiteral("datos/multi")), QStringLiteral("Bases.ini"));
        MultiMode(QStringLiteral("datos\\multi"));
        TQLBDatosBase datos(FConfig.get());
        Bases().CargarDatos(QStringLiteral("Planta Norte"), &datos);
        QCOMPARE(datos.Base(), QStringLiteral("NorviaNorte"));
    }

    // The password is kept encrypted in the settings, and decrypts to the plain text.
    void cargarDatosKeepsThePasswordEncrypted()
    {
        // Subclass that exposes the protected FClave, so the test can see the stored form that
        // Clave() hides.
        class Probe : public TQLBDatosBase {
        public:
            using TQLBDatosBase::TQLBDatosBase;
            const QString& Guardada() const { return FClave; }
        };
        const QString file = WriteBases(FBasesFolder->Path(), QStringLiteral("Bases.ini"));
        MultiMode(FBasesFolder->Path());
        Probe datos(FConfig.get());
        Bases().CargarDatos(QStringLiteral("Planta Norte"), &datos);
        // The stored form must not hold the plain text but must hold something.
        QVERIFY(!datos.Guardada().contains(QStringLiteral("n0rte")));
        QVERIFY(!datos.Guardada().isEmpty());
        QCOMPARE(datos.Clave(), QStringLiteral("n0rte!"));
        Probe plano(FConfig.get());
        // With hashing off, the test expects FClave to hold the plain password.
        plano.SetUsarHASH(false);
        Bases().CargarDatos(QStringLiteral("Planta Norte"), &plano);
        QCOMPARE(plano.Guardada(), QStringLiteral("n0rte!"));
        // The returned path is not needed here; this only silences the warning.
        Q_UNUSED(file);
    }

    // Each database of the list names its engine as the single-database settings do; a section without the
    // keys is SQL Server through the default ODBC driver, whatever the settings held before.
    void cargarDatosReadsTheEngine_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("odbc");
        // Planta Local gets Driver SQLite and a Base file name only. Planta Centro gets Driver and
        // ODBC only. Planta Norte keeps neither key.
        QTest::newRow("embedded") << "Planta Local"
                                  << "SQLite"
                                  << "";
        QTest::newRow("server through a named driver") << "Planta Centro"
                                                       << "MSSQL"
                                                       << "ODBC Driver 18 for SQL Server";
        QTest::newRow("no keys") << "Planta Norte"
                                 << ""
                                 << "";
    }
    void cargarDatosReadsTheEngine()
    {
        QFETCH(QString, section);
        QFETCH(QString, driver);
        QFETCH(QString, odbc);
        // The returned path is reopened to add the engine keys to the two-section file.
        rtl::IniFile ini(WriteBases(FBasesFolder->Path(), QStringLiteral("Bases.ini")));
        ini.WriteString(QStringLiteral("Planta Local"), QStringLiteral("Driver"), QStringLiteral("SQLite"));
        ini.WriteString(QStringLiteral("Planta Local"), QStringLiteral("Base"), QStringLiteral("local.db"));
        ini.WriteString(QStringLiteral("Planta Centro"), QStringLiteral("Driver"), QStringLiteral("MSSQL"));
        ini.WriteString(QStringLiteral("Planta Centro"), QStringLiteral("ODBC"),
                        QStringLiteral("ODBC Driver 18 for SQL Server"));
        MultiMode(FBasesFolder->Path());
        TQLBDatosBase datos(FConfig.get());
        // Preset values show that CargarDatos overwrites Driver and ODBC even when the section
        // lacks those keys.
        datos.SetDriver(QStringLiteral("SQLite"));
        datos.SetODBC(QStringLiteral("viejo"));
        Bases().CargarDatos(section, &datos);
        QCOMPARE(datos.Driver(), driver);
        QCOMPARE(datos.ODBC(), odbc);
    }

    // A bases file whose current database is an embedded one opens that file (beside the host executable).
    void cargarDatosOpensAnEmbeddedDatabase()
    {
        // Creates local.db in FExe holding one marker row. The object stays alive until the test
        // ends.
        const testsupport::TestDatabase local(*FExe,
                                              QStringLiteral("create table Marca (Texto varchar(10)); "
                                                             "insert into Marca values ('local')"),
                                              QStringLiteral("local.db"));
        rtl::IniFile ini(WriteBases(FBasesFolder->Path(), QStringLiteral("bases.ini")));
        ini.WriteString(QStringLiteral("Planta Local"), QStringLiteral("Driver"), QStringLiteral("SQLite"));
        // The Base key holds only a file name. The ini lives in FBasesFolder, yet the database is
        // expected to be found in FExe.
        ini.WriteString(QStringLiteral("Planta Local"), QStringLiteral("Base"), QStringLiteral("local.db"));
        MultiMode(FBasesFolder->Path());
        Bases().SetBaseActual(QStringLiteral("Planta Local"));
        TQLBDatosBase datos(FConfig.get());
        // Loads the section named by BaseActual, as read back from config.ini.
        Bases().CargarDatos(Bases().BaseActual(), &datos);
        db::Connection c;
        // ConfigurarConexion picks the dialect and the target from the loaded settings.
        TdmBase::ConfigurarConexion(c, datos);
        c.Open();
        QCOMPARE(c.SqlDialect(), db::DialectKind::SQLite);
        // Reading the marker row proves the opened file is the one made above, not a new empty
        // database.
        QCOMPARE(c.ExecSQLScalar(QStringLiteral("select Texto from Marca")).toString(), QStringLiteral("local"));
        c.Close();
        // another section of the same file is a server, not this file
        TQLBDatosBase norte(FConfig.get());
        Bases().CargarDatos(QStringLiteral("Planta Norte"), &norte);
        db::Connection s;
        TdmBase::ConfigurarConexion(s, norte);
        // This connection is not opened; only the dialect chosen from the section without engine
        // keys is checked.
        QCOMPARE(s.SqlDialect(), db::DialectKind::MSSQL);
    }

    // No file, no section or no key: empty values, no error.
    void cargarDatosMissingGivesEmptyValues_data()
    {
        // Three ways to miss: a section the file lacks, an empty section name, and no file at all.
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<QString>("section");
        QTest::newRow("section named nowhere") << true << "Planta Oeste";
        QTest::newRow("empty current database") << true << "";
        QTest::newRow("no file") << false << "Planta Norte";
    }
    void cargarDatosMissingGivesEmptyValues()
    {
        QFETCH(bool, fileThere);
        QFETCH(QString, section);
        if (fileThere) WriteBases(FBasesFolder->Path(), QStringLiteral("Bases.ini"));
        MultiMode(FBasesFolder->Path());
        Bases().SetBaseActual(section);
        TQLBDatosBase datos(FConfig.get());
        // Old values are preset to show that missing data clears the fields rather than keeping
        // them.
        datos.SetServidor(QStringLiteral("viejo"));
        datos.SetBase(QStringLiteral("viejo"));
        datos.SetUsuario(QStringLiteral("viejo"));
        datos.SetClave(QStringLiteral("viejo"));
        Bases().CargarDatos(Bases().BaseActual(), &datos);
        QVERIFY(datos.Servidor().isEmpty());
        QVERIFY(datos.Base().isEmpty());
        QVERIFY(datos.Usuario().isEmpty());
        QVERIFY(datos.Clave().isEmpty());
    }

    // A folder that is a directory named like the file can't be read either: empty values.
    void cargarDatosUnreadableFileGivesEmptyValues()
    {
        // A directory named Bases.ini sits in the bases folder, so the name matches but nothing
        // can be read from it.
        QVERIFY(QDir(FBasesFolder->Path()).mkdir(QStringLiteral("Bases.ini")));
        MultiMode(FBasesFolder->Path());
        TQLBDatosBase datos(FConfig.get());
        datos.SetServidor(QStringLiteral("viejo"));
        Bases().CargarDatos(QStringLiteral("Planta Norte"), &datos);
        QVERIFY(datos.Servidor().isEmpty());
    }

    // The folder contains a tab character.
    void cargarDatosInvalidFolder()
    {
        MultiMode(FBasesFolder->Path() + QStringLiteral("/a\tb"));
        TQLBDatosBase datos(FConfig.get());
        datos.SetServidor(QStringLiteral("viejo"));
        // EInvalidPath is expected to be raised before any field changes, as the next check shows.
        QVERIFY_THROWS_EXCEPTION(rtl::EInvalidPath, Bases().CargarDatos(QStringLiteral("Planta Norte"), &datos));
        QCOMPARE(datos.Servidor(), QStringLiteral("viejo"));
    }

    void actualizarFillsTheList()
    {
        WriteBases(FBasesFolder->Path(), QStringLiteral("BASES.INI"));
        // Write returns the path of the image. That path is stored as the Logo key, and the list
        // is expected to hold the file's bytes, not the path.
        const QString logo = FBasesFolder->Write(QStringLiteral("norte.png"), QByteArray("PNG-bytes"));
        rtl::IniFile(FBasesFolder->File(QStringLiteral("BASES.INI")))
            .WriteString(QStringLiteral("Planta Norte"), QStringLiteral("Logo"), logo);
        // Logo.jpg in the executable folder supplies the logo for sections without a Logo key,
        // here Planta Sur.
        FExe->Write(QStringLiteral("Logo.jpg"), QByteArray("JPG-default"));
        MultiMode(FBasesFolder->Path() + u'\\');  // a second separator before the name: the same file
        // A row added before loading, which the load must discard.
        FLista->Open();
        FLista->Append();
        FLista->FieldByName(QStringLiteral("Descripcion")).SetValue(QStringLiteral("antes"));
        FLista->Post();
        // In multi-database mode SetDataSet loads the list itself; no explicit Actualizar is
        // called.
        Bases().SetDataSet(FLista.get());
        // Rows follow the section order of the file, and the earlier row is gone.
        QCOMPARE(Descriptions(), (QStringList{QStringLiteral("Planta Norte"), QStringLiteral("Planta Sur")}));
        // After loading, the list is left on its first record.
        QCOMPARE(FLista->RecNo(), 1);
        QCOMPARE(FLista->FieldByName(QStringLiteral("Servidor")).AsString(), QStringLiteral("SRV01\\SQL2019"));
        QCOMPARE(FLista->FieldByName(QStringLiteral("Base")).AsString(), QStringLiteral("NorviaNorte"));
        QCOMPARE(FLista->FieldByName(QStringLiteral("Usuario")).AsString(), QStringLiteral("sa"));
        QCOMPARE(FLista->FieldByName(QStringLiteral("Clave")).AsString(), QStringLiteral("n0rte!"));
        // Blob bytes are compared, confirming the file contents were read through the Logo path.
        QCOMPARE(FLista->FieldByName(QStringLiteral("Logo")).Value().toByteArray(), QByteArray("PNG-bytes"));
        FLista->Next();
        QCOMPARE(FLista->FieldByName(QStringLiteral("Clave")).AsString(), QStringLiteral("s\u00far"));
        QCOMPARE(FLista->FieldByName(QStringLiteral("Logo")).Value().toByteArray(), QByteArray("JPG-default"));
        // SetDataSet keeps the same pointer that DataSet later returns.
        QCOMPARE(Bases().DataSet(), FLista.get());
    }

    // No Logo key and no Logo.jpg in the executable folder, so the blob is expected to stay null.
    void actualizarWithoutLogoLeavesItEmpty()
    {
        WriteBases(FBasesFolder->Path(), QStringLiteral("bases.ini"));
        MultiMode(FBasesFolder->Path());
        Bases().SetDataSet(FLista.get());
        QCOMPARE(FLista->RecordCount(), 2);
        QVERIFY(FLista->FieldByName(QStringLiteral("Logo")).IsNull());
    }

    void actualizarMissingOrUnreadableFileGivesAnEmptyList_data()
    {
        QTest::addColumn<bool>("folderInItsPlace");
        QTest::newRow("missing") << false;
        QTest::newRow("a folder in its place") << true;
    }
    // Whether the file is missing or a directory stands in its place, the list is expected to be
    // open and empty, without any error.
    void actualizarMissingOrUnreadableFileGivesAnEmptyList()
    {
        QFETCH(bool, folderInItsPlace);
        if (folderInItsPlace) QVERIFY(QDir(FBasesFolder->Path()).mkdir(QStringLiteral("bases.ini")));
        MultiMode(FBasesFolder->Path());
        Bases().SetDataSet(FLista.get());
        QVERIFY(FLista->Active());
        QCOMPARE(FLista->RecordCount(), 0);
    }

    // In single-database mode the list is left as it is, not even reopened.
    void actualizarInSingleModeDoesNothing()
    {
        WriteBases(FBasesFolder->Path(), QStringLiteral("bases.ini"));
        // The folder is set but MultiBase stays off.
        Bases().SetRutaBases(FBasesFolder->Path());
        FLista->Open();
        FLista->Append();
        FLista->FieldByName(QStringLiteral("Descripcion")).SetValue(QStringLiteral("antes"));
        FLista->Post();
        Bases().SetDataSet(FLista.get());  // closes and opens it: the memory rows go
        QVERIFY(FLista->Active());
        QCOMPARE(FLista->RecordCount(), 0);
        FLista->Append();
        FLista->FieldByName(QStringLiteral("Descripcion")).SetValue(QStringLiteral("antes"));
        FLista->Post();
        // The AfterOpen hook counts reopenings; Actualizar in single mode must cause none and must
        // keep the rows added after SetDataSet.
        int opened = 0;
        FLista->SetAfterOpen([&](db::Dataset&) { ++opened; });
        Bases().Actualizar();
        QCOMPARE(opened, 0);
        QCOMPARE(Descriptions(), QStringList{QStringLiteral("antes")});
    }

    void noDataset()
    {
        // Single-database mode: the reader does nothing, the writer and the setter's empty reference don't care.
        Bases().Actualizar();
        // In single mode, clearing the list is accepted without error.
        Bases().SetDataSet(nullptr);
        // GuardarINI needs a list even in single mode and raises an exception with this message.
        try {
            Bases().GuardarINI();
            QFAIL("no exception");
        } catch (const rtl::Exception& e) {
            QCOMPARE(e.Message(), QStringLiteral("Asigne primero el dataset"));
        }
        // In multi mode, all three calls must fail the same way. Each runs in its own try, so one
        // exception does not skip the others.
        Bases().SetMultiBase(true);
        for (int i = 0; i < 3; ++i) {
            try {
                if (i == 0) Bases().Actualizar();
                if (i == 1) Bases().GuardarINI();
                if (i == 2) Bases().SetDataSet(nullptr);
                QFAIL("no exception");
            } catch (const rtl::Exception& e) {
                QCOMPARE(e.Message(), QStringLiteral("Asigne primero el dataset"));
                // The exception is expected to be the base class itself, not a subclass.
                QCOMPARE(e.ClassName(), QStringLiteral("Exception"));
            }
        }
    }

    // Plain passwords in the list are stored encrypted; reading the file again gives the same plain text.
    void guardarINIRoundTrip()
    {
        const QString file = WriteBases(FBasesFolder->Path(), QStringLiteral("bases.ini"));
        rtl::IniFile(file).WriteString(QStringLiteral("Planta Norte"), QStringLiteral("Logo"),
                                       QStringLiteral("/srv/n.png"));
        MultiMode(FBasesFolder->Path());
        Bases().SetDataSet(FLista.get());
        // After the load, the list is on Planta Norte, the first section.
        FLista->Edit();
        FLista->FieldByName(QStringLiteral("Clave")).SetValue(QStringLiteral("Nueva-Clave_9"));
        FLista->FieldByName(QStringLiteral("Servidor")).SetValue(QStringLiteral("SRV09"));
        FLista->Post();
        // The last row is Planta Sur; renaming it tests what a changed Descripcion does to the
        // file.
        FLista->Last();
        FLista->Edit();
        FLista->FieldByName(QStringLiteral("Descripcion")).SetValue(QStringLiteral("Planta Centro"));
        FLista->Post();
        // Each row is written to the section named by its Descripcion, with Clave encrypted.
        Bases().GuardarINI();
        // Afterwards the list is back on its first record.
        QCOMPARE(FLista->RecNo(), 1);

        const rtl::IniFile ini(file);
        const QString stored = ini.ReadString(QStringLiteral("Planta Norte"), QStringLiteral("Clave"), QString());
        QVERIFY(!stored.contains(QStringLiteral("Nueva")));
        QCOMPARE(TQuelbCrypt::Decrypt(stored), QStringLiteral("Nueva-Clave_9"));
        QCOMPARE(ini.ReadString(QStringLiteral("Planta Norte"), QStringLiteral("Servidor"), QString()),
                 QStringLiteral("SRV09"));
        // "Logo" is never written; the renamed row is a new section and the old one stays.
        QCOMPARE(ini.ReadString(QStringLiteral("Planta Norte"), QStringLiteral("Logo"), QString()),
                 QStringLiteral("/srv/n.png"));
        // Existing sections keep their order and the new name is appended, because the old section
        // is not removed.
        QCOMPARE(ini.ReadSections(), (QStringList{QStringLiteral("Planta Norte"), QStringLiteral("Planta Sur"),
                                                  QStringLiteral("Planta Centro")}));
        // The renamed row carries the values it had from Planta Sur.
        QCOMPARE(ini.ReadString(QStringLiteral("Planta Centro"), QStringLiteral("Base"), QString()),
                 QStringLiteral("NorviaSur"));
        QVERIFY(!QFileInfo::exists(FBasesFolder->File(QStringLiteral("Bases.ini"))));  // the one file, as found

        // Loading again goes through Decrypt, closing the round trip.
        TQLBDatosBase datos(FConfig.get());
        Bases().CargarDatos(QStringLiteral("Planta Norte"), &datos);
        QCOMPARE(datos.Clave(), QStringLiteral("Nueva-Clave_9"));
        Bases().Actualizar();
        QCOMPARE(FLista->FieldByName(QStringLiteral("Clave")).AsString(), QStringLiteral("Nueva-Clave_9"));
        // Three rows: the two original sections plus the section created by the rename.
        QCOMPARE(FLista->RecordCount(), 3);
    }

    void guardarINICreatesTheFileAndReportsWriteFailures()
    {
        MultiMode(FBasesFolder->Path());
        Bases().SetDataSet(FLista.get());  // no file yet: an empty list
        QCOMPARE(FLista->RecordCount(), 0);
        FLista->Append();
        FLista->FieldByName(QStringLiteral("Descripcion")).SetValue(QStringLiteral("Nueva"));
        // A one-letter password still has to come back through Decrypt.
        FLista->FieldByName(QStringLiteral("Clave")).SetValue(QStringLiteral("x"));
        FLista->Post();
        // With no file present, GuardarINI creates one, which the test reads back as bases.ini.
        Bases().GuardarINI();
        const rtl::IniFile ini(FBasesFolder->File(QStringLiteral("bases.ini")));
        QCOMPARE(TQuelbCrypt::Decrypt(ini.ReadString(QStringLiteral("Nueva"), QStringLiteral("Clave"), QString())),
                 QStringLiteral("x"));

        // The folder does not exist. GuardarINI is expected to raise EInOutError rather than
        // create the missing folders.
        Bases().SetRutaBases(FBasesFolder->File(QStringLiteral("no/such/folder")));
        QVERIFY_THROWS_EXCEPTION(rtl::EInOutError, Bases().GuardarINI());
    }
};

// Generates main for this class. The moc include is needed because a Q_OBJECT class is declared in
// a .cpp file.
QTEST_MAIN(TestConfigBases)
#include "tst_configbases.moc"
