// CrearProgramacion as the host calls it, with its window driven offscreen by keys and clicks: the years
// offered, the weeks written for years that start on each kind of weekday, the month labels, the year check
// (with a parameter, and again inside the generation), and a database error that undoes the whole run.
#include "VRX03.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/IsoWeek.h"
#include "platform/ui/MessageBox.h"
#include "production/fProgramacion.h"
#include "support/DemoVRX03.h"
#include "support/ModalWatcher.h"
#include "support/ModuleEnvironment.h"
#include "support/OtherProcess.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QtTest>
#include <functional>

using demovrx03::Demo;

namespace {

const QString kSeleccione = QStringLiteral("Seleccione un año para procesar");
const QString kYaExiste = QStringLiteral("Ya existe programación para ese año, no puede volver a generarlo.");

// Runs `accion` on the schedule window once it shows; a window the action leaves open is then closed with
// its close box, so that a failed step cannot hang the test.
class Conductor {
public:
    explicit Conductor(std::function<void(TfrmProgramacion*)> accion)
        : FWatcher([this, accion](QWidget* ventana, bool) {
              auto* w = qobject_cast<TfrmProgramacion*>(ventana);
              if (!w) return true;
              FWatcher.Stop();
              FVista = true;
              QPointer<TfrmProgramacion> vivo(w);
              accion(w);
              if (vivo && vivo->isVisible()) vivo->close();
              return true;
          })
    {
    }
    bool Vista() const { return FVista; }

private:
    bool FVista = false;
    testsupport::ModalWatcher FWatcher;  // last: it calls back into FVista
};

// The year chosen as a user does: the drop-down list opened and the year clicked.
void Elegir(TfrmProgramacion* w, const QString& year)
{
    QComboBox* c = w->cmbYear;
    const int i = c->findText(year);
    QVERIFY2(i >= 0, qPrintable(year));
    c->showPopup();
    QAbstractItemView* lista = c->view();
    QVERIFY(QTest::qWaitForWindowExposed(lista->window()));
    lista->scrollTo(lista->model()->index(i, 0));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->model()->index(i, 0)).center());
    QTRY_VERIFY(!lista->isVisible());
    QCOMPARE(c->currentIndex(), i);
}

void Generar(TfrmProgramacion* w)
{
    QTest::mouseClick(w->btnGenerar, Qt::LeftButton);
}

}  // namespace

class TestProgramacion : public demovrx03::DemoTestCase {
    Q_OBJECT

    QDateTime FAhora = QDateTime(QDate(2026, 12, 16), QTime(9, 30));

    bool Crear(std::function<void(TfrmProgramacion*)> accion)
    {
        Conductor c(std::move(accion));
        const bool r = CrearProgramacion(0, 2) != 0;
        if (!c.Vista()) qWarning("the schedule window never showed");
        return r;
    }
    int Filas(int year) const
    {
        return demo->Contar(QStringLiteral("Produccion_Programacion"), QStringLiteral("Year = %1").arg(year));
    }
    QStringList Textos() const
    {
        QStringList t;
        for (const auto& r : FCajas.Records()) t << r.Text;
        return t;
    }

private slots:
    void init() { AbrirDemo({.Ahora = &FAhora}); }
    void cleanup() { CerrarDemo(); }

    // The first week's start as the schedule has it, and the last one 7-day steps later.
    void weekStarts_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("primera");
        QTest::addColumn<QDate>("ultima");
        QTest::newRow("2026, Thursday 1 January in week 1") << 2026 << QDate(2026, 1, 1) << QDate(2026, 12, 31);
        QTest::newRow("2027, Friday 1 January in last year's week") << 2027 << QDate(2027, 1, 4) << QDate(2027, 12, 27);
        QTest::newRow("2030, Tuesday 1 January in week 1") << 2030 << QDate(2030, 1, 1) << QDate(2030, 12, 24);
        QTest::newRow("2034, Sunday 1 January") << 2034 << QDate(2034, 1, 2) << QDate(2034, 12, 25);
        QTest::newRow("2028, Saturday 1 January") << 2028 << QDate(2028, 1, 3) << QDate(2028, 12, 25);
    }
    void weekStarts()
    {
        QFETCH(int, year);
        QFETCH(QDate, primera);
        QFETCH(QDate, ultima);
        QCOMPARE(InicioProgramacion(year), primera);
        QCOMPARE(primera.addDays(7 * (rtl::WeeksInYear(year) - 1)), ultima);
    }

    void theYearsOffered()
    {
        QStringList items;
        int actual = 0;
        QVERIFY(!Crear([&](TfrmProgramacion* w) {
            for (int i = 0; i < w->cmbYear->count(); ++i) items << w->cmbYear->itemText(i);
            actual = w->cmbYear->currentIndex();
            w->grab().save(QDir(testsupport::ArtefactFolder()).filePath(QStringLiteral("fprogramacion.png")));
        }));
        QCOMPARE(items.join(u' '), QStringLiteral("2026 2027 2028 2029 2030 2031 2032 2033 2034 2035 2036"));
        QCOMPARE(actual, -1);
        QCOMPARE(FCajas.Records().size(), 0);
    }

    void generatesOneRowPerWeek_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("semanas");
        QTest::addColumn<QString>("porMes");   // weeks that start in each month, January first
        QTest::addColumn<QString>("primera");  // label of week 1
        QTest::addColumn<QString>("ultima");   // label of the last week
        QTest::newRow("2026") << 2026 << 53 << "5 4 4 5 4 4 5 4 4 5 4 5"
                              << "Enero"
                              << "Diciembre";
        QTest::newRow("2027") << 2027 << 52 << "4 4 5 4 5 4 4 5 4 4 5 4"
                              << "Enero"
                              << "Diciembre";
        QTest::newRow("2030") << 2030 << 52 << "5 4 4 5 4 4 5 4 4 5 4 4"
                              << "Enero"
                              << "Diciembre";
        QTest::newRow("2034") << 2034 << 52 << "5 4 4 4 5 4 5 4 4 5 4 4"
                              << "Enero"
                              << "Diciembre";
    }
    void generatesOneRowPerWeek()
    {
        QFETCH(int, year);
        QFETCH(int, semanas);
        QFETCH(QString, porMes);
        QFETCH(QString, primera);
        QFETCH(QString, ultima);
        const int antes = demo->Contar(QStringLiteral("Produccion_Programacion"));
        bool cerrada = false;
        QVERIFY(Crear([&](TfrmProgramacion* w) {
            Elegir(w, QString::number(year));
            QVERIFY(w->btnGenerar->isEnabled());
            Generar(w);
            cerrada = !w->isVisible();
        }));
        QVERIFY(cerrada);
        QCOMPARE(FCajas.Records().size(), 0);
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Programacion")), antes + semanas);

        const auto filas = demo->Filas(QStringLiteral("select Semana, Mes, Total_Semana_Unidades, Caja_Seca, Dolly "
                                                      "from Produccion_Programacion where Year = ? "
                                                      "order by id_produccionprogramacion"),
                                       {year});
        QCOMPARE(filas.size(), semanas);
        QStringList meses;
        for (int i = 0; i < filas.size(); ++i) {
            QCOMPARE(filas[i][0].toInt(), i + 1);
            for (int c : {2, 3, 4}) QVERIFY(filas[i][c].isNull());
            meses << filas[i][1].toString();
        }
        QCOMPARE(meses.first(), primera);
        QCOMPARE(meses.last(), ultima);
        QStringList cuenta;
        for (const char* m : {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto", "Septiembre",
                              "Octubre", "Noviembre", "Diciembre"})
            cuenta << QString::number(meses.count(m));
        QCOMPARE(cuenta.join(u' '), porMes);
    }

    // The week starting on 29 January has most of its days in February and is still January's.
    void aWeekIsLabelledWithTheMonthItStartsIn()
    {
        QVERIFY(Crear([](TfrmProgramacion* w) {
            Elegir(w, QStringLiteral("2026"));
            Generar(w);
        }));
        const auto f =
            demo->Filas(QStringLiteral("select Semana, Mes from Produccion_Programacion where Year = 2026 "
                                       "and Semana in (5, 6) order by Semana"));
        QCOMPARE(f.size(), 2);
        QCOMPARE(f[0][1].toString(), QStringLiteral("Enero"));
        QCOMPARE(f[1][1].toString(), QStringLiteral("Febrero"));
        QCOMPARE(MesProgramacion(QDate(2026, 1, 29)), QStringLiteral("Enero"));
        QCOMPARE(MesProgramacion(QDate(2026, 2, 5)), QStringLiteral("Febrero"));
    }

    // 2029 has its schedule in the demo data: refused, then 2028 is generated and 2029 stays as it was.
    void aYearWithRowsThenOneWithout()
    {
        QCOMPARE(Filas(2029), 52);
        bool conFilas = true, sinFilas = false;
        QVERIFY(Crear([&](TfrmProgramacion* w) {
            Elegir(w, QStringLiteral("2029"));
            conFilas = w->btnGenerar->isEnabled();
            Elegir(w, QStringLiteral("2028"));
            sinFilas = w->btnGenerar->isEnabled();
            Generar(w);
        }));
        QVERIFY(!conFilas);
        QVERIFY(sinFilas);
        QCOMPARE(Textos(), QStringList{kYaExiste});
        QCOMPARE(FCajas.Last().Icon, ui::BoxIcon::Error);
        QCOMPARE(Filas(2029), 52);
        QCOMPARE(Filas(2028), 52);
    }

    // The year's text reaches the check as a value: a year the list cannot hold finds nothing, and the
    // check is not fooled by text that would widen the query.
    void theCheckTakesTheYearAsAValue()
    {
        bool habilitado = false;
        QVERIFY(!Crear([&](TfrmProgramacion* w) {
            w->cmbYear->addItem(QStringLiteral("2030 or 1 = 1"));
            w->cmbYear->setCurrentIndex(w->cmbYear->count() - 1);
            habilitado = w->btnGenerar->isEnabled();
        }));
        QVERIFY(habilitado);
        QCOMPARE(FCajas.Records().size(), 0);
    }

    void generatingWithoutAYear()
    {
        bool abierta = false;
        QVERIFY(!Crear([&](TfrmProgramacion* w) {
            Generar(w);
            abierta = w->isVisible();
        }));
        QVERIFY(abierta);
        QCOMPARE(Textos(), QStringList{kSeleccione});
        QCOMPARE(demo->Contar(QStringLiteral("Produccion_Programacion")), 52);
    }

    // Another user generates the year after this one chose it: the check inside the generation finds it,
    // and the year is not given twice.
    void anotherUserGotThereFirst()
    {
        bool habilitado = false, abierta = false, despues = true;
        QVERIFY(!Crear([&](TfrmProgramacion* w) {
            Elegir(w, QStringLiteral("2027"));
            habilitado = w->btnGenerar->isEnabled();
            demo->Exec(
                QStringLiteral("insert into Produccion_Programacion (Mes, Semana, Year) values ('Enero', 1, 2027)"));
            Generar(w);
            abierta = w->isVisible();
            despues = w->btnGenerar->isEnabled();
        }));
        QVERIFY(habilitado);
        QVERIFY(abierta);
        QVERIFY(!despues);
        QCOMPARE(Textos(), QStringList{kYaExiste});
        QCOMPARE(Filas(2027), 1);
    }

    // Failing on week 30: the rows written before it are undone, the error shows and the window stays;
    // a second try writes the year once.
    void aDatabaseErrorMidwayUndoesTheRun()
    {
        demo->Exec(
            QStringLiteral("create trigger t_falla before insert on Produccion_Programacion when new.Semana = 30 "
                           "begin select raise(abort, 'rechazado por la prueba'); end"));
        int filasTrasFallo = -1;
        bool abierta = false, cerrada = false, transaccionTrasFallo = true;
        QVERIFY(Crear([&](TfrmProgramacion* w) {
            Elegir(w, QStringLiteral("2026"));
            Generar(w);
            abierta = w->isVisible();
            filasTrasFallo = Filas(2026);
            transaccionTrasFallo = dmVRX03->fdcMain.InTransaction();
            demo->Exec(QStringLiteral("drop trigger t_falla"));
            Generar(w);
            cerrada = !w->isVisible();
        }));
        QVERIFY(abierta);
        QCOMPARE(filasTrasFallo, 0);
        QVERIFY(!transaccionTrasFallo);
        QVERIFY(cerrada);
        QCOMPARE(FCajas.Records().size(), 1);
        QVERIFY2(FCajas.Last().Text.contains(QStringLiteral("rechazado por la prueba")),
                 qPrintable(FCajas.Last().Text));
        QCOMPARE(Filas(2026), 53);
    }

    // Another user, in another process, holds the write lock for a while when "Generar" is clicked: the
    // generation waits for it and writes the year, on the first click and on the one after a failed run.
    void generatingWaitsForAnotherUsersWrite_data()
    {
        QTest::addColumn<bool>("trasUnFallo");
        QTest::newRow("first click") << false;
        QTest::newRow("after a failed run") << true;
    }
    void generatingWaitsForAnotherUsersWrite()
    {
        QFETCH(bool, trasUnFallo);
        if (trasUnFallo)
            demo->Exec(
                QStringLiteral("create trigger t_falla before insert on Produccion_Programacion when new.Semana = 30 "
                               "begin select raise(abort, 'rechazado por la prueba'); end"));
        const QString base = demo->Carpeta().File(QStringLiteral("demo.db"));
        bool cerrada = false;
        qint64 espera = -1;
        testsupport::OtherProcessResult otro;
        QVERIFY(Crear([&](TfrmProgramacion* w) {
            Elegir(w, QStringLiteral("2030"));
            if (trasUnFallo) {
                Generar(w);
                QVERIFY(w->isVisible());
                demo->Exec(QStringLiteral("drop trigger t_falla"));
            }
            const auto hijo =
                testsupport::StartOtherProcess(base, QStringLiteral("BEGIN IMMEDIATE\n"
                                                                    "update config set Valor = Valor where 0\n"
                                                                    "sleep 1500\n"
                                                                    "COMMIT"));
            QVERIFY(testsupport::WaitUntilDone(*hijo, 2));
            QElapsedTimer t;
            t.start();
            Generar(w);
            espera = t.elapsed();
            cerrada = !w->isVisible();
            otro = testsupport::FinishOtherProcess(*hijo);
        }));
        QVERIFY2(otro.Ok, qPrintable(otro.Output));
        QVERIFY2(cerrada, qPrintable(Textos().join(u'\n')));
        QVERIFY2(espera >= 500, qPrintable(QString::number(espera)));  // it did wait for the other user
        QCOMPARE(Filas(2030), 52);
        QCOMPARE(FCajas.Records().size(), trasUnFallo ? 1 : 0);
    }

    // Closed with the close box: false, nothing written, no box.
    void closedWithoutGenerating()
    {
        QVERIFY(!Crear([](TfrmProgramacion* w) { Elegir(w, QStringLiteral("2031")); }));
        QCOMPARE(Filas(2031), 0);
        QCOMPARE(FCajas.Records().size(), 0);
    }
};

int main(int argc, char** argv)
{
    if (testsupport::IsOtherProcess()) return testsupport::RunOtherProcess(argc, argv);
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestProgramacion t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_programacion.moc"
