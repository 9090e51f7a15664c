// The activity log of this module accepts every entry and records nothing: whatever it is given, with or
// without its query, with the table there or gone, the table is unchanged, the query stays closed, no
// transaction is left open, the hook never runs and nothing is raised or shown.
#include "core/dBase.h"
#include "platform/os/FileNames.h"
#include "platform/rtl/Exception.h"
#include "support/DemoDataModule.h"
#include "support/Drivers.h"
#include "support/ModuleEnvironment.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <QFile>
#include <QSqlQuery>
#include <QtTest>

using testsupport::TestDatabase;
using testsupport::TestFolder;

namespace {

using Demo = testsupport::DemoDataModule<TdmBase>;

// Counts the entries that reached the hook.
class BitacoraContada : public TBitacoraBase {
public:
    int Despues = 0;

protected:
    void DespuesDeAgregar() override { ++Despues; }
};

// Every overload, by number: 0 is the full form.
void Llamar(TBitacoraBase& b, int sobrecarga)
{
    const rtl::TDateTime dada = rtl::TDateTime::FromQDateTime(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 58)));
    switch (sobrecarga) {
    case 0: b.Agregar(7, dada, QStringLiteral("Produccion"), QStringLiteral("Cerrar proyecto 12"), true); break;
    case 1: b.Agregar(7, dada, QStringLiteral("Produccion"), QStringLiteral("Cerrar proyecto 12")); break;
    case 2: b.Agregar(dada, QStringLiteral("Produccion"), QStringLiteral("Cerrar proyecto 12")); break;
    case 3: b.Agregar(QStringLiteral("Produccion"), QStringLiteral("Cerrar proyecto 12")); break;
    case 4: b.Agregar(QString(101, u'x')); break;  // wider than the column: still nothing to refuse
    case 5: b.Agregar(7, QStringLiteral("Produccion"), QStringLiteral("Cerrar proyecto 12")); break;
    }
}
constexpr int kSobrecargas = 6;

}  // namespace

class TestBitacora : public testsupport::ModuleTestCase {
    Q_OBJECT

private slots:
    void init() { Limpiar(); }
    void cleanup() { QCOMPARE(FCajas.Records().size(), 0); }

    void everyEntryIsDropped_data()
    {
        QTest::addColumn<bool>("odbc");
        QTest::addColumn<QString>("sql");  // run on the file first, empty for none
        QTest::newRow("demo database") << false << QString();
        QTest::newRow("demo database, odbc") << true << QString();
        QTest::newRow("no table") << false << QStringLiteral("drop table Bitacora");
    }
    void everyEntryIsDropped()
    {
        QFETCH(bool, odbc);
        QFETCH(QString, sql);
        SKIP_WITHOUT_ODBC(odbc);
        Demo demo(odbc);
        const int antes = sql.isEmpty() ? demo.Contar(QStringLiteral("Bitacora")) : 0;
        if (!sql.isEmpty()) demo.Exec(sql);
        // the data module's own log, bound to its query, and one with the hook counted
        QCOMPARE(demo.dm->Bitacora()->FDQuery(), &demo.dm->fdqBitacora);
        BitacoraContada contada;
        contada.SetFDQuery(&demo.dm->fdqBitacora);
        for (TBitacoraBase* b :
             {static_cast<TBitacoraBase*>(demo.dm->Bitacora()), static_cast<TBitacoraBase*>(&contada)})
            for (int i = 0; i < kSobrecargas; ++i) Llamar(*b, i);
        QCOMPARE(contada.Despues, 0);
        QVERIFY(!demo.dm->fdqBitacora.Active());
        QVERIFY(!demo.dm->fdcMain.InTransaction());
        if (sql.isEmpty()) QCOMPARE(demo.Contar(QStringLiteral("Bitacora")), antes);
    }

    void withoutAQueryNothingFails()
    {
        BitacoraContada b;
        QCOMPARE(b.FDQuery(), nullptr);
        for (int i = 0; i < kSobrecargas; ++i) Llamar(b, i);
        QCOMPARE(b.Despues, 0);
    }
};

QTEST_MAIN(TestBitacora)
#include "tst_bitacora.moc"
