#pragma once
// The drivers every data test runs on: SQLite natively and through the SQLite3 ODBC driver. A table of
// cases gets a bool column "odbc" and its rows once per driver of the run, named "sqlite" and "odbc" (a case's own name
// after a colon); the test fetches the column with FETCH_ODBC, which skips the ODBC row where the driver
// is not registered.
#include "support/TestDatabase.h"

#include <QtTest>

namespace testsupport {

inline constexpr bool kDrivers[] = {false, true};

inline const char* DriverName(bool odbc)
{
    return odbc ? "odbc" : "sqlite";
}

// The drivers of this run: both, but where the build runs the suite once per driver, only that run's one
// (so that a table of cases per driver is not run twice on each).
inline QList<bool> RunDrivers()
{
    const QString run = TestDatabase::RunDriver();
    if (run.isEmpty()) return QList<bool>(std::begin(kDrivers), std::end(kDrivers));
    return {TestDatabase::RunOnOdbc()};
}

// The column "odbc" and one row per driver of the run.
inline void AddDrivers()
{
    QTest::addColumn<bool>("odbc");
    for (bool odbc : RunDrivers()) QTest::newRow(DriverName(odbc)) << odbc;
}

// A row named "driver: name", for a table that repeats its cases on each driver.
inline QTestData& NewDriverRow(bool odbc, const QString& name)
{
    return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(DriverName(odbc)), name)));
}

// Why the ODBC driver cannot be used, asked of unixODBC once per process; empty when it can.
inline QString OdbcMissing()
{
    static const QString why = [] {
        QString w;
        return TestDatabase::OdbcAvailable(&w) ? QString() : w;
    }();
    return why;
}

}  // namespace testsupport

// Skips the test when it is to run on the ODBC driver and that driver is not there.
#define SKIP_WITHOUT_ODBC(odbc)                                                                             \
    do {                                                                                                    \
        if ((odbc) && !testsupport::OdbcMissing().isEmpty()) QSKIP(qPrintable(testsupport::OdbcMissing())); \
    } while (false)

// Fetches the column "odbc" into `odbc` and skips the ODBC row where that driver is not there.
#define FETCH_ODBC(odbc) \
    QFETCH(bool, odbc);  \
    SKIP_WITHOUT_ODBC(odbc)
