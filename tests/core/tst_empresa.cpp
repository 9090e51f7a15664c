// The company record: loading it from the demo database (natively and through ODBC), the first row only,
// the default logo, an empty table, the postal address in two forms, and database errors midway.
#include "core/dBase.h"
#include "platform/os/FileNames.h"
#include "platform/rtl/Exception.h"
#include "support/DemoDataModule.h"
#include "support/Drivers.h"
#include "support/ModuleEnvironment.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QtTest>
#include <functional>

using testsupport::TestDatabase;
using testsupport::TestFolder;

namespace {

using Demo = testsupport::DemoDataModule<TdmBase>;

using Lector = std::function<QString(const TXELEmpresa&)>;

// Pairs each property name with a reader of the record. Member-function pointers become
// std::function readers through std::invoke. The list is built once and shared by Leer and the
// loops over every field.
const QList<std::pair<const char*, Lector>>& Campos()
{
    static const QList<std::pair<const char*, Lector>> campos = {
        {"RazonComercial", &TXELEmpresa::RazonComercial},
        {"RazonSocial", &TXELEmpresa::RazonSocial},
        {"RFC", &TXELEmpresa::RFC},
        {"Calle", &TXELEmpresa::Calle},
        {"Exterior", &TXELEmpresa::Exterior},
        {"Interior", &TXELEmpresa::Interior},
        {"Colonia", &TXELEmpresa::Colonia},
        {"Municipio", &TXELEmpresa::Municipio},
        {"Estado", &TXELEmpresa::Estado},
        {"Pais", &TXELEmpresa::Pais},
        {"CP", &TXELEmpresa::CP},
        {"Fax", &TXELEmpresa::Fax},
        {"Telefonos", &TXELEmpresa::Telefonos},
        {"Web", &TXELEmpresa::Web},
        {"Logo", &TXELEmpresa::Logo},
    };
    return campos;
}

// A linear search by name. An unknown name records a test failure and returns an empty string;
// qFail does not leave the calling test.
QString Leer(const TXELEmpresa& e, const QString& propiedad)
{
    for (const auto& [nombre, lector] : Campos())
        if (propiedad == QLatin1String(nombre)) return lector(e);
    QTest::qFail(qPrintable(QStringLiteral("no property ") + propiedad), __FILE__, __LINE__);
    return {};
}

}  // namespace

class TestEmpresa : public testsupport::ModuleTestCase {
    Q_OBJECT

private slots:
    void init() { Limpiar(); }
    // Every test must end with no message box shown. The one test that expects a box clears FCajas
    // itself.
    void cleanup() { QCOMPARE(FCajas.Records().size(), 0); }

    void emptyUntilLoaded()
    {
        Demo demo;
        const TXELEmpresa& e = *demo.dm->Empresa();
        for (const auto& [nombre, lector] : Campos()) QVERIFY2(lector(e).isEmpty(), nombre);
        // Separators stay even with every field empty. There are two blanks for street, outside
        // number and inside number, two line breaks around the empty district, and three blanks
        // among postcode, municipality, state and country.
        QCOMPARE(e.Domicilio(), QStringLiteral("  \r\n\r\n   "));
        // The one-line form joins eight parts with seven blanks, so with every part empty only the
        // seven blanks remain.
        QCOMPARE(e.DomicilioLineal(), QString(7, u' '));
    }

    void loadsTheDemoCompany_data()
    {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<QString>("propiedad");
        QTest::addColumn<QString>("esperado");
        const QList<std::pair<const char*, QString>> valores = {
            {"RazonComercial", QStringLiteral("Carrocerías del Bajío")},
            {"RazonSocial", QStringLiteral("Carrocerías y Remolques del Bajío, S.A. de C.V.")},
            {"RFC", QStringLiteral("CRB980312AB4")},
            {"Calle", QStringLiteral("Av. Industrial del Norte")},
            {"Exterior", QStringLiteral("1450")},
            {"Interior", QString()},
            {"Colonia", QStringLiteral("Parque Industrial Santa Fe")},
            {"Municipio", QStringLiteral("León")},
            {"Estado", QStringLiteral("Guanajuato")},
            {"Pais", QStringLiteral("México")},
            {"CP", QStringLiteral("37490")},
            {"Fax", QString()},
            {"Telefonos", QStringLiteral("477 710 2030")},
            {"Web", QStringLiteral("www.carroceriasbajio.com.mx")},
        };
        // One row per driver and property. The driver-aware helper names each row.
        for (bool odbc : testsupport::kDrivers)
            for (const auto& [propiedad, esperado] : valores)
                testsupport::NewDriverRow(odbc, QLatin1String(propiedad))
                    << odbc << QString::fromLatin1(propiedad) << esperado;
    }
    void loadsTheDemoCompany()
    {
        QFETCH(bool, odbc);
        QFETCH(QString, propiedad);
        QFETCH(QString, esperado);
        // ODBC rows are skipped where that driver is unavailable.
        SKIP_WITHOUT_ODBC(odbc);
        Demo demo(odbc);
        demo.dm->Empresa()->Actualizar();
        QCOMPARE(Leer(*demo.dm->Empresa(), propiedad), esperado);
    }

    void addressOfTheDemoCompany()
    {
        // no inside number: a blank before the first line break, two blanks in the one-line form
        Demo demo;
        TXELEmpresa& e = *demo.dm->Empresa();
        e.Actualizar();
        // The empty inside number still costs its blank: "1450" is followed by a blank and then
        // the line break.
        QCOMPARE(e.Domicilio(), QStringLiteral("Av. Industrial del Norte 1450 \r\nParque Industrial Santa Fe\r\n"
                                               "37490 León Guanajuato México"));
        QCOMPARE(e.DomicilioLineal(), QStringLiteral("Av. Industrial del Norte 1450  Parque Industrial Santa Fe "
                                                     "37490 León Guanajuato México"));
    }

    void logo_data()
    {
        QTest::addColumn<QString>("valor");     // SQL literal
        QTest::addColumn<QString>("esperado");  // "@" is the host executable's folder
        QTest::newRow("null") << "null"
                              << "@/logo.jpg";
        QTest::newRow("empty") << "''"
                               << "@/logo.jpg";
        QTest::newRow("own") << "'/srv/logos/bajio.png'"
                             << "/srv/logos/bajio.png";
    }
    void logo()
    {
        QFETCH(QString, valor);
        QFETCH(QString, esperado);
        Demo demo;
        // The value is pasted into the statement as a literal, so "null" and "''" reach the column
        // as SQL null and as empty text.
        demo.Exec(QStringLiteral("update Empresa set Logo = %1").arg(valor));
        demo.dm->Empresa()->Actualizar();
        // `replace` edits `esperado` in place and swaps "@" for the host folder's path.
        QCOMPARE(demo.dm->Empresa()->Logo(), esperado.replace(u'@', demo.Carpeta().Path()));
    }

    void onlyTheFirstRowCounts()
    {
        Demo demo;
        // A second company row with other values. Reading must still take the demo row.
        demo.Exec(QStringLiteral(
            "insert into Empresa (id_empresa, Razon_Comercial, RFC) values (2, 'Otra', 'XAXX010101000')"));
        demo.dm->Empresa()->Actualizar();
        QCOMPARE(demo.dm->Empresa()->RazonComercial(), QStringLiteral("Carrocerías del Bajío"));
        QCOMPARE(demo.dm->Empresa()->RFC(), QStringLiteral("CRB980312AB4"));
    }

    void anEmptyTableLeavesEveryFieldEmpty()
    {
        Demo demo;
        TXELEmpresa& e = *demo.dm->Empresa();
        e.Actualizar();
        QVERIFY(!e.RazonSocial().isEmpty());
        // loading again after the row has gone forgets the old values
        demo.Exec(QStringLiteral("delete from Empresa"));
        e.Actualizar();
        // Logo is left out of this loop because it falls back to logo.jpg even without a row.
        for (const auto& [nombre, lector] : Campos())
            if (qstrcmp(nombre, "Logo") != 0) QVERIFY2(lector(e).isEmpty(), nombre);
        QCOMPARE(e.Logo(), QDir(demo.Carpeta().Path()).filePath(QStringLiteral("logo.jpg")));
        QCOMPARE(e.DomicilioLineal(), QString(7, u' '));
    }

    void databaseErrorsReachTheCaller()
    {
        Demo demo;
        TXELEmpresa& e = *demo.dm->Empresa();
        // a company table without the columns after the street: the fields read before the error stay
        demo.Exec(QStringLiteral("drop table Empresa"));
        demo.Exec(
            QStringLiteral("create table Empresa (id_empresa integer primary key, Razon_Comercial varchar(100), "
                           "Razon_Social varchar(150), RFC varchar(16), Calle varchar(100))"));
        demo.Exec(QStringLiteral("insert into Empresa values (1, 'Corta', 'Corta, S.A.', 'COR010101AAA', 'Reforma')"));
        // The load throws at the first missing column. Fields read before it (RazonComercial
        // through Calle) keep their values, and later ones stay empty, Logo included, because its
        // default is never applied.
        QVERIFY_THROWS_EXCEPTION(rtl::Exception, e.Actualizar());
        QCOMPARE(e.RazonComercial(), QStringLiteral("Corta"));
        QCOMPARE(e.Calle(), QStringLiteral("Reforma"));
        QVERIFY(e.Exterior().isEmpty());
        QVERIFY(e.Logo().isEmpty());
        // no table at all
        demo.Exec(QStringLiteral("drop table Empresa"));
        // With no table the load throws before reading anything, so the old values stay. An empty
        // table, by contrast, clears them.
        QVERIFY_THROWS_EXCEPTION(rtl::Exception, e.Actualizar());
        QCOMPARE(e.RazonComercial(), QStringLiteral("Corta"));
        // the connection still works afterwards
        QCOMPARE(demo.dm->fdcMain.ExecSQLScalar(QStringLiteral("select count(*) from Usuarios")).toInt() > 0, true);
    }

    void withoutAConnectionItRaises()
    {
        Demo demo;
        // Closing and pointing the connection at a missing file makes AbrirDB fail and show one
        // box. The box is cleared so the cleanup check still holds.
        demo.dm->CerrarDB();
        demo.dm->DatosBase()->SetBase(QStringLiteral("no-such.db"));
        QVERIFY(!demo.dm->AbrirDB());
        QCOMPARE(FCajas.Records().size(), 1);
        FCajas.Clear();
        QVERIFY_THROWS_EXCEPTION(rtl::Exception, demo.dm->Empresa()->Actualizar());
        QVERIFY(demo.dm->Empresa()->RazonComercial().isEmpty());
    }
};

QTEST_MAIN(TestEmpresa)
#include "tst_empresa.moc"
