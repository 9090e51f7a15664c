#pragma once
// One database connection: SQLite (embedded, QSQLITE or the SQLite3 ODBC driver) or SQL Server (QODBC over
// unixODBC and FreeTDS). It wraps one QSqlDatabase under a name of its own and owns nothing else.
#include "platform/db/Dialect.h"
#include "platform/db/Errors.h"
#include "platform/rtl/Currency.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <memory>
#include <unordered_map>
#include <vector>

class QSqlQuery;

namespace db {

class Dataset;
class Statement;

// What a table's column says about itself: declared type text, width of text columns, key and identity.
struct ColumnInfo {
    QString Name;
    QString TypeName;  // as declared ("varchar(150)", "bigint", "money") or as the driver reports it
    int Size = 0;      // characters of a text column; 0 when unlimited or not text
    bool PrimaryKey = false;
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Settings, used by the next Open.
    DialectKind SqlDialect() const { return FDialect; }
    void SetSqlDialect(DialectKind kind) { FDialect = kind; }
    // "SQLite" or "MSSQL" (case-insensitive; empty means MSSQL); raises EConnectionError for any other name.
    void SetDriverName(const QString& name);
    QString DriverName() const;
    // SQLite through the ODBC driver named by OdbcDriver (tests of the ODBC path); MSSQL always goes through ODBC.
    bool UseOdbc() const { return FUseOdbc || FDialect == DialectKind::MSSQL; }
    void SetUseOdbc(bool on) { FUseOdbc = on; }
    const QString& Server() const { return FServer; }
    void SetServer(const QString& v) { FServer = v; }
    const QString& Database() const { return FDatabase; }  // SQLite: the database file
    void SetDatabase(const QString& v) { FDatabase = v; }
    const QString& UserName() const { return FUserName; }
    void SetUserName(const QString& v) { FUserName = v; }
    void SetPassword(const QString& v) { FPassword = v; }      // never logged, never part of a message
    const QString& OdbcDriver() const { return FOdbcDriver; }  // default "FreeTDS"
    void SetOdbcDriver(const QString& v) { FOdbcDriver = v; }
    // Seconds for SQL Server to accept the login, and to answer one statement; past them the call fails
    // with the driver's text instead of waiting for a server that never answers.
    static constexpr int kDefaultLoginTimeout = 15;
    static constexpr int kDefaultQueryTimeout = 60;
    int LoginTimeout() const { return FLoginTimeout; }
    void SetLoginTimeout(int seconds) { FLoginTimeout = seconds; }
    int QueryTimeout() const { return FQueryTimeout; }
    void SetQueryTimeout(int seconds) { FQueryTimeout = seconds; }
    // Display format of date-time fields of this connection's datasets that have none of their own.
    const QString& DateTimeDisplayFormat() const { return FDateTimeDisplayFormat; }
    void SetDateTimeDisplayFormat(const QString& v) { FDateTimeDisplayFormat = v; }

    // Opens with the current settings (closes first when open). Raises EConnectionError with the driver's text.
    void Open();
    // Closes the datasets of this connection, then the connection; rolls back an open transaction.
    void Close();
    bool Connected() const;
    void SetConnected(bool on) { on ? Open() : Close(); }
    // Connects on demand with the last settings.
    void CheckConnected();

    // Executes one statement (T-SQL, rewritten for the dialect); returns the rows affected.
    int ExecSQL(const QString& sql);
    // Runs a select and returns the first column of its first row (null when there is no row).
    QVariant ExecSQLScalar(const QString& sql);

    // Transactions: none starts by itself. Commit and rollback outside a transaction do nothing; a retaining
    // commit starts the next transaction at once (taking no lock until it is used), a retaining rollback
    // leaves none open. Starting one while one is open raises. On SQLite a transaction started takes the
    // write lock first.
    void StartTransaction();
    void Commit();
    void CommitRetaining();
    void Rollback();
    void RollbackRetaining();
    bool InTransaction() const;

    QString QuoteIdentifier(const QString& name) const { return Dialect::QuoteIdentifier(FDialect, name); }
    QString RewriteSQL(const QString& sql) const { return Dialect::Rewrite(FDialect, sql); }

    const QString& ConnectionName() const { return FName; }
    QSqlDatabase SqlDatabase() const;

    // For datasets: columns of a table or view (cached until the connection closes), empty when unknown.
    const std::vector<ColumnInfo>& TableColumns(const QString& table);
    // Value conversion to what the driver stores (money as exact decimal text, dates as text on SQLite ...).
    QVariant ToDriverValue(const QVariant& v) const;
    // SQLite keeps a number of up to 15 significant digits exactly: a money value with more is refused
    // (EDatabaseError) before any statement would store a rounded copy of it.
    void CheckStorable(const rtl::Currency& amount) const;
    // Prepares a statement whose parameters are already "?"; raises EDatabaseError with the driver's text.
    void Prepare(QSqlQuery& q, const QString& sql) const;
    void Exec(QSqlQuery& q, const QString& sqlForMessage) const;
    // Identity of the last insert made through q on this connection.
    QVariant LastIdentity(QSqlQuery& q);
    // Called before a statement runs: a driver with one active result set per connection (SQL Server without
    // MARS) gets every pending cursor fetched first.
    void BeforeStatement();
    // After a write failed with `error`: true when SQLite refused it as busy, without waiting, because a
    // pending read of this connection holds a read transaction (outside a transaction of its own); those
    // reads are then read to their end, and the write is to be run once more.
    bool RetryAfterStaleRead(const QString& error);
    QString SafeText(const QString& text) const;          // the driver's text with the password blanked out
    void* SqliteHandle() const { return FSqliteHandle; }  // sqlite3* on the native SQLite driver, else null

    // Prepared statements kept for reuse on the native SQLite driver, by their SQL text. TakeStatement gives
    // one that no one else holds: an idle one prepared under the current schema, else a new one (raises
    // EDatabaseError when it does not prepare). ReleaseStatement takes it back reset, or frees it.
    std::unique_ptr<Statement> TakeStatement(const QString& sql);
    // On the native SQLite driver: reads the schema again when it changed since the last look, so that a
    // select prepared next describes the columns the table has now. True when it had changed.
    bool RefreshSchema();
    void ReleaseStatement(std::unique_ptr<Statement> st);
    int IdleStatementCount() const { return FIdleCount; }

    void RegisterDataset(Dataset* ds);
    void UnregisterDataset(Dataset* ds);

    // On the native SQLite driver in the application's thread, Close keeps the handle idle for the next Open of
    // the same file (the same device and inode) with the same settings, with its schema read and its kept
    // statements: what a new handle would build again. It goes back only with no transaction and no statement
    // running; the next Open sees what a new handle sees. CloseIdleHandles closes every kept one (the
    // library's unload code calls it; the application's end does it too).
    static void CloseIdleHandles();
    static int IdleHandleCount();

private:
    void FinishCursors();
    bool HasPendingCursors() const;
    void BeginTransaction(bool AWriteLock);
    void EndTransaction(bool commit);
    void RunControlStatement(const QString& sql);
    QString OdbcConnectionString() const;
    void ConfigureSQLite();
    int SchemaVersion();
    void DropIdleStatements();
    QString SqliteSettings() const;
    bool AdoptIdleHandle(const QString& settings);
    bool KeepHandle();

    QString FName;
    DialectKind FDialect = DialectKind::MSSQL;
    bool FUseOdbc = false;
    QString FServer, FDatabase, FUserName, FPassword;
    QString FOdbcDriver = QStringLiteral("FreeTDS");
    QString FDateTimeDisplayFormat;
    int FLoginTimeout = kDefaultLoginTimeout;
    int FQueryTimeout = kDefaultQueryTimeout;
    bool FOpen = false;
    bool FEverOpened = false;
    bool FInTransaction = false;    // tracked for ODBC; QSQLITE asks the library itself
    void* FSqliteHandle = nullptr;  // sqlite3* when on QSQLITE
    std::vector<Dataset*> FDatasets;
    QHash<QString, std::vector<ColumnInfo>> FColumns;
    std::unordered_map<QString, std::vector<std::unique_ptr<Statement>>> FIdleStatements;
    int FIdleCount = 0;
    int FKnownSchema = -1;            // the schema version the kept statements were prepared under
    void* FSchemaQuery = nullptr;     // sqlite3_stmt* of "pragma schema_version"
    bool FKeepable = false;           // the handle may be kept idle at Close (see CloseIdleHandles)
    quint64 FDevice = 0, FInode = 0;  // the file the handle was opened on
    QString FSettings;
};

// A transaction object bound to a connection; several objects on one connection share its one transaction.
class Transaction {
public:
    explicit Transaction(Connection* connection = nullptr) : FConnection(connection) {}
    Connection* GetConnection() const { return FConnection; }
    void SetConnection(Connection* c) { FConnection = c; }
    void StartTransaction() { Check().StartTransaction(); }
    void Commit() { Check().Commit(); }
    void CommitRetaining() { Check().CommitRetaining(); }
    void Rollback() { Check().Rollback(); }
    void RollbackRetaining() { Check().RollbackRetaining(); }
    bool InTransaction() const { return FConnection && FConnection->Connected() && FConnection->InTransaction(); }

private:
    Connection& Check() const;
    Connection* FConnection;
};

}  // namespace db
