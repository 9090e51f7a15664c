// The schedule window's "Generar": one year's weeks written in one transaction, with no schedule stored,
// with 1,000 years already stored, on the demo data and on the large installation (GranInstalacion.h, 100
// years stored), against raw SQLite writing the same rows in one transaction. Prints the median of the
// per-run ratios to raw SQLite against its goal, the ratio between the stored sizes (flat in what is
// stored: about 1), and how much the process's memory grew over the runs.
#include "BenchCommon.h"
#include "GranInstalacion.h"
#include "production/dVRX03.h"
#include "production/fProgramacion.h"
#include "support/TestDatabase.h"
#include "support/TestFolder.h"

#include <sqlite3.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kRepeticiones = 15;

// The same rows as the window writes, straight through SQLite.
void PorSQLite(sqlite3* db, int year)
{
    sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
    {
        bench::Sentencia cuenta(db, "select count(Year) from Produccion_Programacion where Year = ?");
        cuenta.Bind(1, qint64(year)).Leer();
        bench::Sentencia st(db, "insert into Produccion_Programacion (Year, Mes, Semana) values (?, ?, ?)");
        QDate inicio = InicioProgramacion(year);
        for (int semana = 1; semana <= 52; ++semana) {
            st.Bind(1, qint64(year)).Bind(2, MesProgramacion(inicio).toUtf8()).Bind(3, qint64(semana));
            st.Correr();
            inicio = inicio.addDays(7);
        }
    }
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
}

struct Resultado {
    double Modulo = 0;  // ms, medians of the repetitions
    double Crudo = 0;
    double Razon = 0;    // the median of the per-run ratios
    double Memoria = 0;  // MB the process grew over the module's runs
};

// `que`: what is stored; `guardados` years of schedule from 1000 on; `demo`: on the demo data, with the large
// installation when `grande`.
Resultado Medir(const char* que, int guardados, bool demo, bool grande)
{
    testsupport::TestFolder carpeta;
    testsupport::TestDatabase base(carpeta, demo ? testsupport::TestDatabase::SchemaAndDemoScript() : QString());
    if (grande && !graninstalacion::Llenar(base.FilePath())) std::exit(1);
    if (guardados > 0) {
        auto c = base.Connect();
        c->ExecSQL(QStringLiteral(
                       "with recursive y(i) as (select 1000 union all select i + 1 from y where i < 1000 + %1 - 1), "
                       "s(j) as (select 1 union all select j + 1 from s where j < 52) "
                       "insert into Produccion_Programacion (Year, Mes, Semana) select i, 'Enero', j from y, s")
                       .arg(guardados));
    }
    TdmVRX03 dm;
    dmVRX03 = &dm;
    dm.fdcMain.SetDriverName(QStringLiteral("SQLite"));
    dm.fdcMain.SetDatabase(base.FilePath());
    dm.fdcMain.Open();
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(base.FilePath()).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    sqlite3_busy_timeout(raw, 5000);

    Resultado r;
    bench::Serie serie;
    const double antes = bench::MemoriaMB();
    for (int k = 0; k < kRepeticiones; ++k) {
        TfrmProgramacion frm;
        frm.cmbYear->addItem(QString::number(3001 + 2 * k));
        frm.cmbYear->setCurrentIndex(frm.cmbYear->count() - 1);
        // the two sides take turns at going first
        double modulo = 0, crudo = 0;
        bench::AmbosLados(
            k % 2,
            [&] {
                QElapsedTimer t;
                t.start();
                frm.btnGenerarClick();
                modulo = bench::Ms(t);
            },
            [&] {
                QElapsedTimer t;
                t.start();
                PorSQLite(raw, 3002 + 2 * k);
                crudo = bench::Ms(t);
            });
        serie.Agregar(modulo, crudo);
    }
    r.Memoria = bench::MemoriaMB() - antes;
    r.Modulo = serie.ModuloMediana();
    r.Crudo = serie.PisoMediana();
    r.Razon = serie.Razon();
    sqlite3_close(raw);
    dm.fdcMain.Close();
    dmVRX03 = nullptr;
    std::printf("%s: Generar %.2f ms, raw SQLite %.2f ms, memory +%.1f MB over %d runs\n", que, r.Modulo, r.Crudo,
                r.Memoria, kRepeticiones);
    bench::Razon(QStringLiteral("%1, Generar against raw SQLite").arg(QLatin1String(que)), r.Razon, 1.5,
                 serie.Corridas());
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Encabezado("schedule generation");
    const Resultado vacia = Medir("none stored", 0, false, false);
    const Resultado llena = Medir("1,000 years stored", 1000, false, false);
    Medir("demo data", 0, true, false);
    const Resultado grande = Medir("large installation, 100 years stored", 0, true, true);
    bench::Razon(QStringLiteral("1,000 years stored against none"), llena.Modulo / vacia.Modulo, 1.2, kRepeticiones);
    bench::Razon(QStringLiteral("large installation against none stored"), grande.Modulo / vacia.Modulo, 1.2,
                 kRepeticiones);
    return 0;
}
