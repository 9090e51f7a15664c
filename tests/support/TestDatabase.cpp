/*
 * Builds a throwaway SQLite file for a test and reaches it three ways: raw sqlite3 calls for setup
 * and checks, a db::Connection for the code under test, and config.ini text for programs that read
 * it. The constructor deletes any earlier file, creates an empty one, then runs the script through
 * Exec. Exec and FileTexts each open and close their own handle per call, so they can run beside
 * an open Connection. The ODBC helpers all name the driver "SQLite3", the name OdbcAvailable looks
 * for.
 */
#include "support/TestDatabase.h"

#include "platform/rtl/IniFile.h"

#include <sqlite3.h>
#include <QFile>
#include <QProcess>

namespace testsupport {

TestDatabase::TestDatabase(const TestFolder& folder, const QString& ddl, const QString& fileName)
    : FPath(folder.File(fileName))
{
    QString script = ddl;
    // An empty ddl means the project schema; there is no way to ask for a database with no tables.
    if (script.isEmpty()) {
        QFile f(ProjectSchemaPath());
        if (!f.open(QIODevice::ReadOnly))
            throw db::EDatabaseError(QStringLiteral("Schema file not found: %1").arg(ProjectSchemaPath()));
        script = QString::fromUtf8(f.readAll());
    }
    // Removing first means a leftover file from an earlier run in the same folder never keeps old
    // tables.
    QFile::remove(FPath);
    sqlite3* h = nullptr;
    // The file is created here because Exec opens without SQLITE_OPEN_CREATE and would fail on a
    // missing file.
    if (sqlite3_open_v2(FPath.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // A failed open can leave `h` null only when SQLite could not allocate the handle, so
        // there is no message to read.
        const QString msg = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory");
        sqlite3_close(h);
        throw db::EDatabaseError(QStringLiteral("Cannot create %1: %2").arg(FPath, msg));
    }
    sqlite3_close(h);
    Exec(script);
}

void TestDatabase::Exec(const QString& script) const
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(FPath.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        throw db::EDatabaseError(QStringLiteral("Cannot open %1").arg(FPath));
    }
    // Test files need no durability: without it each statement of a script would wait for the disk.
    // (Scripts may hold transactions of their own, so the script is not wrapped in one.)
    sqlite3_exec(h, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    char* err = nullptr;
    const int rc = sqlite3_exec(h, script.toUtf8().constData(), nullptr, nullptr, &err);
    // The message is copied before sqlite3_free releases the buffer it lives in.
    const QString msg = err ? QString::fromUtf8(err) : QString();
    sqlite3_free(err);
    sqlite3_close(h);
    if (rc != SQLITE_OK) throw db::EDatabaseError(QStringLiteral("Schema script failed: %1").arg(msg));
}

QStringList TestDatabase::FileTexts(const QString& select) const
{
    sqlite3* h = nullptr;
    sqlite3_stmt* st = nullptr;
    QString error;
    QStringList rows;
    // The short-circuit means prepare runs only on a handle that opened; finalizing a null
    // statement afterwards does nothing.
    if (sqlite3_open_v2(FPath.toUtf8().constData(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(h, select.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        error = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory");
    } else {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            rows << (text ? QString::fromUtf8(text) : QString());
        }
        // Any end other than SQLITE_DONE, such as a busy or corrupt file, discards the rows read
        // so far by throwing.
        if (rc != SQLITE_DONE) error = QString::fromUtf8(sqlite3_errmsg(h));
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    if (!error.isEmpty()) throw db::EDatabaseError(QStringLiteral("%1: %2").arg(select, error));
    return rows;
}

std::unique_ptr<db::Connection> TestDatabase::Connect(bool odbc) const
{
    auto c = std::make_unique<db::Connection>();
    c->SetSqlDialect(db::DialectKind::SQLite);
    c->SetDatabase(FPath);
    c->SetUseOdbc(odbc);
    // The driver name must match the one OdbcAvailable checks with odbcinst.
    if (odbc) c->SetOdbcDriver(QStringLiteral("SQLite3"));
    c->Open();
    return c;
}

QString TestDatabase::ProjectSchemaPath()
{
    return QStringLiteral(VRX_SOURCE_DIR "/db/schema.sqlite.sql");
}

bool TestDatabase::OdbcAvailable(QString* why)
{
    QProcess p;
    p.start(QStringLiteral("odbcinst"),
            {QStringLiteral("-q"), QStringLiteral("-d"), QStringLiteral("-n"), QStringLiteral("SQLite3")});
    // This also fails when odbcinst itself is missing, since the process never starts and
    // waitForFinished returns false.
    if (!p.waitForFinished(5000) || p.exitCode() != 0) {
        if (why)
            *why = QStringLiteral(
                "the SQLite3 ODBC driver is not registered (odbcinst -q -d; Debian package libsqliteodbc)");
        return false;
    }
    return true;
}

QString TestDatabase::RunDriver()
{
    return qEnvironmentVariable("VRX_TEST_DRIVER");
}

QByteArray TestDatabase::ConfigIni(const QString& base, bool odbc)
{
    // For base "demo.db" with odbc, this yields
    // "[DB]\nDriver=SQLite\nODBC=SQLite3\nServidor=\nBase=demo.db\nUsuario=\nClave=\n".
    return "[DB]\nDriver=SQLite\n" + QByteArray(odbc ? "ODBC=SQLite3\n" : "") +
           "Servidor=\nBase=" + QFile::encodeName(base) + "\nUsuario=\nClave=\n";
}

void TestDatabase::ConfigForRun(const QString& configIni)
{
    // On a native run, or a run with no driver set, the file is left as written.
    if (!RunOnOdbc()) return;
    rtl::IniFile ini(configIni);
    ini.WriteString(QStringLiteral("DB"), QStringLiteral("ODBC"), QStringLiteral("SQLite3"));
}

QString TestDatabase::SchemaAndDemoScript()
{
    auto read = [](const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) throw db::EDatabaseError(QStringLiteral("Script not found: %1").arg(path));
        return QString::fromUtf8(f.readAll());
    };
    // The static is built on the first call and reused after that. The "\n;\n" ends a last schema
    // statement that lacks its own semicolon. If a read throws, the static stays unset and the
    // next call tries again.
    static const QString script = read(ProjectSchemaPath()) + QStringLiteral("\n;\n") +
                                  read(QStringLiteral(VRX_SOURCE_DIR "/db/demo.sqlite.sql"));
    return script;
}

}  // namespace testsupport
