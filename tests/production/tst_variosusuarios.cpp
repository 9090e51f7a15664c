// Several users on one SQLite file: another user's window, in another process, left open with its list half
// read, does not hold up a save of this one, made through an exported call as the host makes it.
#include "VRX03.h"
#include "support/DemoVRX03.h"
#include "support/Drivers.h"
#include "support/ModuleEnvironment.h"
#include "support/OtherProcess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtTest>

using demovrx03::Demo;

class TestVariosUsuarios : public testsupport::ModuleTestCase {
    Q_OBJECT

private slots:
    void init() { Limpiar(); }

    // the other user's driver
    void aListHalfReadByAnotherUserDoesNotHoldUpASave_data() { testsupport::AddDrivers(); }
    void aListHalfReadByAnotherUserDoesNotHoldUpASave()
    {
        FETCH_ODBC(odbc);
        Demo demo;
        demo.Exec(QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 300) "
            "insert into Costeo (Descripcion, Status, Orden) select 'Concepto ' || i, 1, 100 + i from n"));
        const auto otro = testsupport::StartOtherProcess(demo.Carpeta().File(QStringLiteral("demo.db")),
                                                         QStringLiteral("hold select * from Costeo order by id_costeo\n"
                                                                        "sleep 20000"),
                                                         odbc);
        QVERIFY(testsupport::WaitUntilDone(*otro, 1));
        QElapsedTimer t;
        t.start();
        const bool cancelado = CancelarProduccion(0, 2, 5) != 0;
        const qint64 ms = t.elapsed();
        otro->kill();
        otro->waitForFinished();
        QVERIFY2(cancelado, qPrintable(FCajas.Records().isEmpty() ? QString() : FCajas.Last().Text));
        QVERIFY2(ms < 2000, qPrintable(QStringLiteral("the save waited %1 ms").arg(ms)));
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(demo.Valor(QStringLiteral("select Status from Produccion where id_produccion = 5")).toInt(), 9);
    }
};

int main(int argc, char** argv)
{
    if (testsupport::IsOtherProcess()) return testsupport::RunOtherProcess(argc, argv);
    QApplication app(argc, argv);
    TestVariosUsuarios t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_variosusuarios.moc"
