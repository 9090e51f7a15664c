// Lending one data module's connection to the queries and tables of another.
#include "foundation/Quelb.DataModule.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <QTest>

namespace {

// A query class of the module's own, as data modules derive them.
class TFolioQuery : public db::Query {};

// A component with a connection property of its own.
class FakeServerModeSource : public ui::ConnectionClient {
public:
    // Returns whatever connection it was handed, so the test can see whether lending reached it.
    db::Connection* GetConnection() const override { return FConnection; }
    void SetConnection(db::Connection* c) override { FConnection = c; }
    db::Connection* FConnection = nullptr;
};

// The lender: a data module with its main connection, offering it through the interface.
class TdmLender : public ui::DataModule, public IDataModuleConnection {
public:
    // Registers its connection under the name fdcMain; the unique_ptr member keeps holding it.
    explicit TdmLender(std::unique_ptr<db::Connection> c) : fdcMain(std::move(c))
    {
        RegisterComponent(*fdcMain, "fdcMain");
    }
    void SetConnection(ui::DataModule* ADataModule) override
    {
        // Gives the borrower's components this module's connection.
        TDataModuleConnection::SetConnection(ADataModule, fdcMain.get());
    }
    std::unique_ptr<db::Connection> fdcMain;
};

// The borrower, with a layout of every kind of component.
class TdmBorrower : public ui::DataModule {
public:
    // Datasets start on the module's own connection, fdqFolio starts with none, and dtsDatos reads
    // from fdqDatos.
    explicit TdmBorrower(std::unique_ptr<db::Connection> own)
        : fdcPropia(std::move(own)),
          fdqDatos(fdcPropia.get()),
          fdtTabla(fdcPropia.get()),
          fdqFolio(),
          dtsDatos(&fdqDatos)
    {
        fdqDatos.SetSQL("select valor from t");
        fdtTabla.SetTableName("t");
        // Registration order is the component order checked in componentsKeepTheirOrderAndNames.
        RegisterComponent(*fdcPropia, "fdcPropia");
        RegisterComponent(fdqDatos, "fdqDatos");
        RegisterComponent(fdtTabla, "fdtTabla");
        RegisterComponent(fdqFolio, "fdqFolio");
        RegisterComponent(memLista, "memLista");
        RegisterComponent(dtsDatos, "dtsDatos");
        RegisterComponent(smsDatos, "smsDatos");
    }
    std::unique_ptr<db::Connection> fdcPropia;
    db::Query fdqDatos;
    db::Table fdtTabla;
    TFolioQuery fdqFolio;
    db::MemTable memLista;
    db::DataSource dtsDatos;
    FakeServerModeSource smsDatos;
};

}  // namespace

class TestDataModule : public QObject {
    Q_OBJECT

    static QString Ddl(const char* value)
    {
        // A one-row table t holding the given value, so a read shows which database answered.
        return QStringLiteral("create table t (valor varchar(10)); insert into t values ('%1')").arg(value);
    }

private slots:
    void lendsToQueriesTablesAndConnectionClientsOnly()
    {
        testsupport::TestFolder folder;
        testsupport::TestDatabase a(folder, Ddl("A"), "a.db");
        testsupport::TestDatabase b(folder, Ddl("B"), "b.db");
        TdmLender lender(a.Connect());
        TdmBorrower dm(b.Connect());
        // Created at run time and owned by the module, so it counts among its components.
        db::Query* runtime = dm.CreateComponent<db::Query>("fdqTemporal", dm.fdcPropia.get());
        db::Query foreign(dm.fdcPropia.get());  // owned by the test, not by the module

        dm.fdqDatos.Open();
        QCOMPARE(dm.fdqDatos.FieldByName("valor").AsString(), QStringLiteral("B"));

        IDataModuleConnection& lends = lender;
        // Lending reaches queries, tables, derived query classes, run-time components and
        // connection clients, but not memory tables, data sources, or datasets the module does not
        // own.
        lends.SetConnection(&dm);

        db::Connection* lent = lender.fdcMain.get();
        QCOMPARE(dm.fdqDatos.GetConnection(), lent);
        QCOMPARE(dm.fdtTabla.GetConnection(), lent);
        QCOMPARE(dm.fdqFolio.GetConnection(), lent);
        QCOMPARE(runtime->GetConnection(), lent);
        QCOMPARE(dm.smsDatos.GetConnection(), lent);
        // The memory table has no connection and is given none.
        QCOMPARE(dm.memLista.GetConnection(), nullptr);
        QCOMPARE(dm.dtsDatos.DataSet(), &dm.fdqDatos);
        QCOMPARE(foreign.GetConnection(), dm.fdcPropia.get());

        // The lent connection is the one the datasets now read from.
        dm.fdqDatos.Open();
        // The query reopened on the lent connection now reads A instead of B.
        QCOMPARE(dm.fdqDatos.FieldByName("valor").AsString(), QStringLiteral("A"));
        dm.fdtTabla.Open();
        QCOMPARE(dm.fdtTabla.FieldByName("valor").AsString(), QStringLiteral("A"));
    }

    void moduleWithoutDatasetsIsLeftAlone()
    {
        testsupport::TestFolder folder;
        testsupport::TestDatabase a(folder, Ddl("A"), "a.db");
        TdmLender lender(a.Connect());
        ui::DataModule empty;
        lender.SetConnection(&empty);
        // A module with no components gets none added.
        QCOMPARE(empty.ComponentCount(), 0);
        // Called with a null module it returns without failing.
        TDataModuleConnection::SetConnection(nullptr, lender.fdcMain.get());
    }

    void componentsKeepTheirOrderAndNames()
    {
        // A default connection is enough, since nothing is opened.
        TdmBorrower dm(std::make_unique<db::Connection>());
        dm.CreateComponent<db::Query>("fdqTemporal");
        QStringList names;
        for (int i = 0; i < dm.ComponentCount(); ++i) names << dm.Components(i).Name;
        QCOMPARE(names, (QStringList{"fdcPropia", "fdqDatos", "fdtTabla", "fdqFolio", "memLista", "dtsDatos",
                                     "smsDatos", "fdqTemporal"}));
        QCOMPARE(dm.fdqDatos.Name(), QStringLiteral("fdqDatos"));
        // Lookup by name ignores letter case.
        QVERIFY(dm.FindComponent("FDQTEMPORAL"));
        // Freeing a component the module owns removes it and its name.
        dm.FreeComponent(dm.FindComponent("fdqTemporal")->Address);
        QVERIFY(!dm.FindComponent("fdqTemporal"));
        dm.FreeComponent(&dm.fdqDatos);  // not owned: stays
        QVERIFY(dm.FindComponent("fdqDatos"));
    }
};

QTEST_MAIN(TestDataModule)
#include "tst_datamodule.moc"
