#pragma once
// A fresh SQLite database file per test, made from a schema, reachable natively or through the ODBC driver.
#include "platform/db/Connection.h"
#include "support/TestFolder.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace testsupport {

class TestDatabase {
public:
    // Creates `fileName` in the folder and runs the DDL script on it (statements separated by ';').
    // An empty script runs the project schema, db/schema.sqlite.sql. Raises db::EDatabaseError when it fails.
    explicit TestDatabase(const TestFolder& folder, const QString& ddl = QString(),
                          const QString& fileName = QStringLiteral("test.db"));

    const QString& FilePath() const { return FPath; }
    // An open connection to the file: QSQLITE, or with odbc the SQLite3 ODBC driver.
    std::unique_ptr<db::Connection> Connect(bool odbc = false) const;
    // Runs more DDL or data on the file directly.
    void Exec(const QString& script) const;
    // The first column of each row of a select run on the file directly, as SQLite's own text of the
    // value ("typeof(x) || ':' || x" shows the storage class too); null gives a null string.
    QStringList FileTexts(const QString& select) const;

    static QString ProjectSchemaPath();
    // The schema followed by the demo data, as one script.
    static QString SchemaAndDemoScript();
    // Whether the SQLite3 ODBC driver is registered with unixODBC; `why` says what is missing.
    static bool OdbcAvailable(QString* why = nullptr);

    // The driver of this run of a suite that the build registers once per driver: the environment variable
    // VRX_TEST_DRIVER, "sqlite" or "odbc"; empty where the suite runs once and chooses per test.
    static QString RunDriver();
    static bool RunOnOdbc() { return RunDriver() == QLatin1String("odbc"); }
    // Section "DB" of a "config.ini" naming the SQLite file `base` beside the executable, natively or with
    // odbc through the SQLite3 ODBC driver.
    static QByteArray ConfigIni(const QString& base, bool odbc);
    // Sends the SQLite file of an existing "config.ini" through the SQLite3 ODBC driver on an ODBC run.
    static void ConfigForRun(const QString& configIni);

private:
    QString FPath;
};

}  // namespace testsupport
