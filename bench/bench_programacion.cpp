// The schedule window's "Generar": one year's weeks written in one transaction, with no schedule stored and
// with 1,000 years already stored, against raw SQLite writing the same rows in one transaction. Prints the
// ratio to raw SQLite and the ratio between the two stored sizes (flat in what is stored: about 1), and
// how much the process's memory grew over the runs.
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

namespace {

constexpr int kRepeticiones = 15;

// Resident memory of the process in KiB.
long MemoriaKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("VmRSS:")) return linea.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The same rows as the window writes, straight through SQLite.
void PorSQLite(sqlite3* db, int year)
{
    sqlite3_exec(db, "begin immediate", nullptr, nullptr, nullptr);
    sqlite3_stmt* cuenta = nullptr;
    sqlite3_prepare_v2(db, "select count(Year) from Produccion_Programacion where Year = ?", -1, &cuenta, nullptr);
    sqlite3_bind_int(cuenta, 1, year);
    sqlite3_step(cuenta);
    sqlite3_finalize(cuenta);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "insert into Produccion_Programacion (Year, Mes, Semana) values (?, ?, ?)", -1, &st,
                       nullptr);
    QDate inicio = InicioProgramacion(year);
    for (int semana = 1; semana <= 52; ++semana) {
        const QByteArray mes = MesProgramacion(inicio).toUtf8();
        sqlite3_bind_int(st, 1, year);
        sqlite3_bind_text(st, 2, mes.constData(), int(mes.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 3, semana);
        sqlite3_step(st);
        sqlite3_reset(st);
        inicio = inicio.addDays(7);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
}

struct Resultado {
    double Modulo = 1e18;  // ms, best of the repetitions
    double Crudo = 1e18;
    long Memoria = 0;  // KiB the process grew over the module's runs
};

Resultado Medir(int guardados)
{
    testsupport::TestFolder carpeta;
    testsupport::TestDatabase base(carpeta);
    {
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
    const long antes = MemoriaKiB();
    for (int k = 0; k < kRepeticiones; ++k) {
        TfrmProgramacion frm;
        frm.cmbYear->addItem(QString::number(3001 + 2 * k));
        frm.cmbYear->setCurrentIndex(frm.cmbYear->count() - 1);
        // the two sides take turns at going first
        QElapsedTimer t;
        for (int lado = 0; lado < 2; ++lado) {
            t.start();
            if ((lado + k) % 2 == 0) {
                frm.btnGenerarClick();
                r.Modulo = std::min(r.Modulo, t.nsecsElapsed() / 1e6);
            } else {
                PorSQLite(raw, 3002 + 2 * k);
                r.Crudo = std::min(r.Crudo, t.nsecsElapsed() / 1e6);
            }
        }
    }
    r.Memoria = MemoriaKiB() - antes;
    sqlite3_close(raw);
    dm.fdcMain.Close();
    dmVRX03 = nullptr;
    std::printf("%4d years stored: Generar %.2f ms, raw SQLite %.2f ms, ratio %.1f, memory +%ld KiB over %d runs\n",
                guardados, r.Modulo, r.Crudo, r.Modulo / r.Crudo, r.Memoria, kRepeticiones);
    std::fflush(stdout);
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Resultado vacia = Medir(0);
    const Resultado llena = Medir(1000);
    std::printf("ratio to raw SQLite with 1,000 years stored: %.1f\n", llena.Modulo / llena.Crudo);
    std::printf("1,000 years stored against none (flat: about 1): %.2f\n", llena.Modulo / vacia.Modulo);
    return 0;
}
