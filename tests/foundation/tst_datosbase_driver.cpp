// The optional "Driver" and "ODBC" keys of section "DB": read, written only when set, copied.
#include "foundation/Quelb.Config.Base.h"
#include "foundation/Quelb.Config.DatosBase.h"
#include "platform/rtl/IniFile.h"
#include "support/TestFolder.h"

#include <QtTest>

class TestDatosBaseDriver : public QObject {
    Q_OBJECT

private slots:
    // Rows give the INI text and the Driver and ODBC values expected; absent keys read as empty.
    void readsAndWritesDriverAndOdbc_data()
    {
        QTest::addColumn<QByteArray>("texto");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("odbc");
        QTest::newRow("absent") << QByteArray("[DB]\nServidor=s\nBase=b\n") << ""
                                << "";
        QTest::newRow("SQLite") << QByteArray("[DB]\nDriver=SQLite\nBase=demo.db\n") << "SQLite"
                                << "";
        QTest::newRow("MSSQL with ODBC") << QByteArray("[DB]\nDriver=MSSQL\nODBC=ODBC Driver 18 for SQL Server\n")
                                         << "MSSQL"
                                         << "ODBC Driver 18 for SQL Server";
    }
    void readsAndWritesDriverAndOdbc()
    {
        QFETCH(QByteArray, texto);
        QFETCH(QString, driver);
        QFETCH(QString, odbc);
        testsupport::TestFolder carpeta;
        const QString archivo = carpeta.Write(QStringLiteral("config.ini"), texto);
        TQLBConfigBase config(archivo);
        TQLBDatosBase datos(&config);
        // Encryption off, so neither the crypt library nor a key file is needed.
        datos.SetUsarHASH(false);
        datos.CargarConfig();
        QCOMPARE(datos.Driver(), driver);
        QCOMPARE(datos.ODBC(), odbc);

        // round trip into a fresh file
        const QString otro = carpeta.File(QStringLiteral("otro.ini"));
        TQLBConfigBase config2(otro);
        TQLBDatosBase copia(&config2);
        copia.SetUsarHASH(false);
        // Asignar copies Driver and ODBC along with the other fields.
        copia.Asignar(datos);
        QCOMPARE(copia.Driver(), driver);
        QCOMPARE(copia.ODBC(), odbc);
        // Writes into a file that did not exist before.
        copia.GuardarConfig();
        const rtl::IniFile ini(otro);
        QCOMPARE(ini.ValueExists(QStringLiteral("DB"), QStringLiteral("Driver")), !driver.isEmpty());
        QCOMPARE(ini.ValueExists(QStringLiteral("DB"), QStringLiteral("ODBC")), !odbc.isEmpty());
        // The DB section holds four keys written in every case, plus one more for each of Driver
        // and ODBC when it is set.
        QCOMPARE(ini.ReadSection(QStringLiteral("DB")).size(), 4 + int(!driver.isEmpty()) + int(!odbc.isEmpty()));
    }

    void clearingRemovesTheKeys()
    {
        testsupport::TestFolder carpeta;
        const QString archivo = carpeta.Write(QStringLiteral("config.ini"), "[DB]\nDriver=SQLite\nODBC=x\nBase=b\n");
        TQLBConfigBase config(archivo);
        TQLBDatosBase datos(&config);
        datos.SetUsarHASH(false);
        datos.CargarConfig();
        // Empty values remove both keys on saving, while Base stays as it was.
        datos.SetDriver(QString());
        datos.SetODBC(QString());
        datos.GuardarConfig();
        const rtl::IniFile ini(archivo);
        QVERIFY(!ini.ValueExists(QStringLiteral("DB"), QStringLiteral("Driver")));
        QVERIFY(!ini.ValueExists(QStringLiteral("DB"), QStringLiteral("ODBC")));
        QCOMPARE(ini.ReadString(QStringLiteral("DB"), QStringLiteral("Base"), QString()), QStringLiteral("b"));
    }
};

QTEST_MAIN(TestDatosBaseDriver)
#include "tst_datosbase_driver.moc"
