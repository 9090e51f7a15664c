#include "platform/db/Connection.h"

#include "platform/db/Dataset.h"
#include "platform/db/Statement.h"
#include "platform/os/Files.h"

#include <sqlite3.h>
#include <QAtomicInt>
#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUrl>
#include <algorithm>

namespace db {

namespace {

QAtomicInt gConnectionSerial;

QString OdbcValue(const QString& v, bool alwaysBraces = false)
{
    if (!alwaysBraces && !v.contains(QRegularExpression(QStringLiteral("[;{}\\s=]")))) return v;
    QString s = v;
    s.replace(u'}', QStringLiteral("}}"));
    return u'{' + s + u'}';
}

QString DriverText(const QSqlError& e)
{
    // SQLite's busy and locked answers reach a user: what happened and what to do, in the user's words
    if (e.nativeErrorCode() == QStringLiteral("5") || e.nativeErrorCode() == QStringLiteral("6") ||
        e.databaseText().trimmed() == QStringLiteral("database is locked"))
        return QStringLiteral(
            "La base de datos está ocupada por otro usuario o programa. Espere un momento y "
            "vuelva a intentarlo.");
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.driverText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    return t;
}

QString NewConnectionName()
{
    return QStringLiteral("vrx-db-%1").arg(gConnectionSerial.fetchAndAddRelaxed(1) + 1);
}

// A native SQLite handle that a closed connection left for the next one, with what it had built.
struct IdleHandle {
    QString Name;  // of its QSqlDatabase
    QString Settings;
    quint64 Device = 0, Inode = 0;
    void* Handle = nullptr;
    void* SchemaQuery = nullptr;
    int KnownSchema = -1;
    std::unordered_map<QString, std::vector<std::unique_ptr<Statement>>> Statements;
    int StatementCount = 0;
    QHash<QString, std::vector<ColumnInfo>> Columns;

    ~IdleHandle()
    {
        Statements.clear();
        if (SchemaQuery) sqlite3_finalize(static_cast<sqlite3_stmt*>(SchemaQuery));
        if (Name.isEmpty()) return;  // handed on
        {
            QSqlDatabase d = QSqlDatabase::database(Name, false);
            d.close();
        }
        QSqlDatabase::removeDatabase(Name);
    }
};

constexpr size_t kIdleHandleLimit = 4;

void CloseIdleAtExit();

struct HandlePool {
    QMutex Lock;
    std::vector<std::unique_ptr<IdleHandle>> Idle;  // the newest last
    bool AtExit = false;

    ~HandlePool()
    {
        if (AtExit) qRemovePostRoutine(CloseIdleAtExit);
    }
    std::vector<std::unique_ptr<IdleHandle>> TakeAll()
    {
        QMutexLocker l(&Lock);
        return std::exchange(Idle, {});
    }
};

Q_GLOBAL_STATIC(HandlePool, gPool)

void CloseIdleAtExit()
{
    if (gPool.exists()) gPool->TakeAll();
}

// A handle is kept only for the thread of the application object (Qt's connections live in one thread); a
// process without one keeps none.
bool KeepsHandles()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread() && !gPool.isDestroyed();
}

}  // namespace

// Qt keeps connections in one process-wide registry by name: each connection gets a name of its own.
Connection::Connection() : FName(NewConnectionName())
{
}

void Connection::CloseIdleHandles()
{
    if (gPool.exists()) gPool->TakeAll();
}

int Connection::IdleHandleCount()
{
    if (!gPool.exists()) return 0;
    QMutexLocker l(&gPool->Lock);
    return int(gPool->Idle.size());
}

QString Connection::SqliteSettings() const
{
    // mode=rw: never creates a missing file
    QUrl url = QUrl::fromLocalFile(QFileInfo(FDatabase).absoluteFilePath());
    url.setQuery(QStringLiteral("mode=rw"));
    return url.toString(QUrl::FullyEncoded);
}

bool Connection::AdoptIdleHandle(const QString& settings)
{
    if (!KeepsHandles()) return false;
    quint64 device = 0, inode = 0;
    if (!os::FileIdentity(FDatabase, device, inode)) return false;
    std::unique_ptr<IdleHandle> h;
    std::vector<std::unique_ptr<IdleHandle>> stale;
    {
        QMutexLocker l(&gPool->Lock);
        auto& idle = gPool->Idle;
        for (auto it = idle.end(); it != idle.begin();) {
            --it;
            if ((*it)->Settings != settings) continue;
            // the same name on another file (one put in the old one's place): the old handle serves no one
            if ((*it)->Device != device || (*it)->Inode != inode) {
                stale.push_back(std::move(*it));
                it = idle.erase(it);
            } else if (!h) {
                h = std::move(*it);
                it = idle.erase(it);
            }
        }
    }
    stale.clear();
    if (!h) return false;
    FName = h->Name;
    FSqliteHandle = std::exchange(h->Handle, nullptr);
    FSchemaQuery = std::exchange(h->SchemaQuery, nullptr);
    FKnownSchema = h->KnownSchema;
    FIdleStatements = std::move(h->Statements);
    FIdleCount = h->StatementCount;
    FColumns = std::move(h->Columns);
    h->Name.clear();
    h.reset();
    for (auto& [sql, list] : FIdleStatements)
        for (auto& st : list) st->FConnection = this;
    FOpen = true;
    FInTransaction = false;
    FKeepable = true;
    FDevice = device;
    FInode = inode;
    FSettings = settings;
    try {
        // another user may have changed the schema since: the handle reads it again, and the columns too
        if (RefreshSchema()) FColumns.clear();
        ConfigureSQLite();
    } catch (const EDatabaseError& e) {
        FKeepable = false;
        Close();
        throw EConnectionError(e.Message());
    }
    return true;
}

bool Connection::KeepHandle()
{
    auto* handle = static_cast<sqlite3*>(FSqliteHandle);
    if (!FKeepable || !handle || !KeepsHandles()) return false;
    // nothing of this call goes on into the next: no transaction, no statement halfway
    if (sqlite3_get_autocommit(handle) == 0) return false;
    for (sqlite3_stmt* st = sqlite3_next_stmt(handle, nullptr); st; st = sqlite3_next_stmt(handle, st))
        if (sqlite3_stmt_busy(st)) return false;
    quint64 device = 0, inode = 0;
    if (!os::FileIdentity(FDatabase, device, inode) || device != FDevice || inode != FInode) return false;
    // The write-ahead log folded into the file and emptied, as the last handle's close does: a file put in
    // this one's place while the handle is kept never meets its pages. Without waiting: when another user
    // holds the log, the handle is closed as before.
    sqlite3_busy_timeout(handle, 0);
    const int rc = sqlite3_wal_checkpoint_v2(handle, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(handle, 5000);
    if (rc != SQLITE_OK) return false;
    auto h = std::make_unique<IdleHandle>();
    h->Name = FName;
    h->Settings = FSettings;
    h->Device = device;
    h->Inode = inode;
    h->Handle = FSqliteHandle;
    h->SchemaQuery = std::exchange(FSchemaQuery, nullptr);
    h->KnownSchema = FKnownSchema;
    h->Statements = std::move(FIdleStatements);
    h->StatementCount = FIdleCount;
    h->Columns = std::move(FColumns);
    FIdleStatements.clear();
    FIdleCount = 0;
    FColumns.clear();
    std::unique_ptr<IdleHandle> oldest;
    {
        QMutexLocker l(&gPool->Lock);
        if (!gPool->AtExit) {
            qAddPostRoutine(CloseIdleAtExit);
            gPool->AtExit = true;
        }
        gPool->Idle.push_back(std::move(h));
        if (gPool->Idle.size() > kIdleHandleLimit) {
            oldest = std::move(gPool->Idle.front());
            gPool->Idle.erase(gPool->Idle.begin());
        }
    }
    FName = NewConnectionName();
    return true;
}

Connection::~Connection()
{
    try {
        Close();
    } catch (...) {
    }
    const std::vector<Dataset*> left = FDatasets;
    for (Dataset* d : left) d->SetConnection(nullptr);
    if (QSqlDatabase::contains(FName)) QSqlDatabase::removeDatabase(FName);
}

void Connection::SetDriverName(const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty() || n.compare(QStringLiteral("MSSQL"), Qt::CaseInsensitive) == 0)
        FDialect = DialectKind::MSSQL;
    else if (n.compare(QStringLiteral("SQLite"), Qt::CaseInsensitive) == 0)
        FDialect = DialectKind::SQLite;
    else
        throw EConnectionError(QStringLiteral("Unknown database driver '%1' (expected SQLite or MSSQL)").arg(n));
}

QString Connection::DriverName() const
{
    return FDialect == DialectKind::SQLite ? QStringLiteral("SQLite") : QStringLiteral("MSSQL");
}

QSqlDatabase Connection::SqlDatabase() const
{
    return QSqlDatabase::database(FName, false);
}

QString Connection::SafeText(const QString& text) const
{
    if (FPassword.isEmpty()) return text;
    QString t = text;
    t.replace(FPassword, QStringLiteral("****"));
    return t;
}

QString Connection::OdbcConnectionString() const
{
    QStringList parts;
    if (FDialect == DialectKind::SQLite) {
        const QString driver =
            FOdbcDriver.isEmpty() || FOdbcDriver == QStringLiteral("FreeTDS") ? QStringLiteral("SQLite3") : FOdbcDriver;
        parts << QStringLiteral("DRIVER=") + OdbcValue(driver, true)
              << QStringLiteral("Database=") + OdbcValue(FDatabase) << QStringLiteral("NoCreat=1")
              << QStringLiteral("Timeout=5000") << QStringLiteral("FKSupport=1") << QStringLiteral("BigInt=1");
        return parts.join(u';');
    }
    QString server = FServer;
    QString port;
    const qsizetype comma = server.indexOf(u',');
    if (comma >= 0) {
        port = server.mid(comma + 1).trimmed();
        server = server.left(comma).trimmed();
    }
    parts << QStringLiteral("DRIVER=") +
                 OdbcValue(FOdbcDriver.isEmpty() ? QStringLiteral("FreeTDS") : FOdbcDriver, true)
          << QStringLiteral("Server=") + OdbcValue(server);
    if (!port.isEmpty()) parts << QStringLiteral("Port=") + OdbcValue(port);
    parts << QStringLiteral("Database=") + OdbcValue(FDatabase) << QStringLiteral("UID=") + OdbcValue(FUserName)
          << QStringLiteral("PWD=") + OdbcValue(FPassword, true) << QStringLiteral("Encrypt=No")
          << QStringLiteral("ClientCharset=UTF-8")
          // FreeTDS's own protocol guess falls back to Sybase's after a silent server's first timeout, and
          // that second try waits for good: SQL Server 2012's protocol (an older server answers with its own)
          << QStringLiteral("TDS_Version=7.4")
          // FreeTDS's timeout of each statement (and of the login, where the login timeout is not given)
          << QStringLiteral("Timeout=%1").arg(FQueryTimeout);
    return parts.join(u';');
}

void Connection::Open()
{
    if (FOpen) Close();
    FEverOpened = true;
    if (QSqlDatabase::contains(FName)) QSqlDatabase::removeDatabase(FName);

    const QString where = FDialect == DialectKind::SQLite ? FDatabase : FServer;
    if (FDialect == DialectKind::SQLite) {
        const QFileInfo fi(FDatabase);
        if (FDatabase.isEmpty() || !fi.exists() || !fi.isFile())
            throw EConnectionError(QStringLiteral("Database file not found: %1").arg(FDatabase));
    }
    QSqlDatabase d;
    QString settings;
    bool keepable = false;
    FKeepable = false;
    if (UseOdbc()) {
        d = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), FName);
        d.setDatabaseName(OdbcConnectionString());
        if (FDialect == DialectKind::MSSQL)
            d.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%2")
                                    .arg(FLoginTimeout)
                                    .arg(FQueryTimeout));
    } else {
        settings = SqliteSettings();
        if (AdoptIdleHandle(settings)) return;
        keepable = KeepsHandles() && os::FileIdentity(FDatabase, FDevice, FInode);
        d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
        d.setDatabaseName(settings);
        d.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    }
    if (!d.isValid()) {
        const QString driver = UseOdbc() ? QStringLiteral("QODBC") : QStringLiteral("QSQLITE");
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase(FName);
        throw EConnectionError(QStringLiteral("The Qt SQL driver %1 is not available").arg(driver));
    }
    if (!d.open()) {
        const QString text = SafeText(DriverText(d.lastError()));
        d = QSqlDatabase();
        QSqlDatabase::removeDatabase(FName);
        throw EConnectionError(QStringLiteral("Cannot connect to %1: %2").arg(where, text));
    }
    FOpen = true;
    FInTransaction = false;
    FSqliteHandle = nullptr;
    if (FDialect == DialectKind::SQLite) {
        try {
            ConfigureSQLite();
        } catch (const EDatabaseError& e) {
            Close();
            throw EConnectionError(e.Message());
        }
        // opened on the file it looked at (not one put in its place meanwhile): may be kept
        quint64 device = 0, inode = 0;
        FKeepable = keepable && FSqliteHandle && os::FileIdentity(FDatabase, device, inode) && device == FDevice &&
                    inode == FInode;
        FSettings = settings;
    }
}

void Connection::ConfigureSQLite()
{
    QSqlDatabase d = SqlDatabase();
    const QVariant h = d.driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0) {
        sqlite3* handle = *static_cast<sqlite3* const*>(h.constData());
        FSqliteHandle = handle;
        if (handle) {
            // an unknown column must be an error, never a string literal
            sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
            sqlite3_db_config(handle, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
            sqlite3_busy_timeout(handle, 5000);
        }
    }
    // (the pragma would make a kept handle's statements be compiled again, set or not before)
    if (!FSqliteHandle ||
        sqlite3_db_config(static_cast<sqlite3*>(FSqliteHandle), SQLITE_DBCONFIG_ENABLE_FKEY, 1, nullptr) != SQLITE_OK)
        ExecSQL(QStringLiteral("pragma foreign_keys = on"));
    // With the write-ahead log, a reader (another user's window with a half-read list) never keeps a writer
    // waiting, nor a writer a reader. The mode is kept in the file; where it cannot be set (a folder the
    // user may not write to) the file keeps its rollback journal.
    try {
        ExecSQLScalar(QStringLiteral("pragma journal_mode = wal"));
    } catch (const EDatabaseError&) {
    }
}

void Connection::Close()
{
    if (!FOpen) return;
    // datasets first: their pending cursors need not be read for the rollback
    const std::vector<Dataset*> ds = FDatasets;
    for (Dataset* d : ds) d->ConnectionClosing();
    if (InTransaction()) {
        try {
            Rollback();
        } catch (...) {
        }
    }
    if (!KeepHandle()) {
        FColumns.clear();
        DropIdleStatements();
        if (FSchemaQuery) {
            sqlite3_finalize(static_cast<sqlite3_stmt*>(FSchemaQuery));
            FSchemaQuery = nullptr;
        }
        {
            QSqlDatabase d = SqlDatabase();
            d.close();
        }
        QSqlDatabase::removeDatabase(FName);
    }
    FKnownSchema = -1;
    FKeepable = false;
    FOpen = false;
    FInTransaction = false;
    FSqliteHandle = nullptr;
}

bool Connection::Connected() const
{
    return FOpen;
}

void Connection::CheckConnected()
{
    if (FOpen) return;
    if (!FEverOpened && FDatabase.isEmpty() && FServer.isEmpty())
        throw EConnectionError(QStringLiteral("The connection has no database settings"));
    Open();
}

namespace {
constexpr int kIdleStatementLimit = 64;
}  // namespace

int Connection::SchemaVersion()
{
    auto* h = static_cast<sqlite3*>(FSqliteHandle);
    auto* q = static_cast<sqlite3_stmt*>(FSchemaQuery);
    if (!q && sqlite3_prepare_v2(h, "pragma schema_version", -1, &q, nullptr) != SQLITE_OK) {
        sqlite3_finalize(q);
        return -1;
    }
    FSchemaQuery = q;
    const int version = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
    sqlite3_reset(q);
    return version;
}

void Connection::DropIdleStatements()
{
    FIdleStatements.clear();
    FIdleCount = 0;
}

bool Connection::RefreshSchema()
{
    if (!FSqliteHandle) return false;
    // After a schema change (here or through another connection) no kept statement is handed out, and the
    // connection reads the schema again before preparing: a statement describes its columns before its
    // first step, from the schema the connection last read (with the write-ahead log that may be one
    // another user has changed since).
    const int version = SchemaVersion();
    if (version == FKnownSchema && version >= 0) return false;
    DropIdleStatements();
    sqlite3_exec(static_cast<sqlite3*>(FSqliteHandle), "select 1 from sqlite_master where 0", nullptr, nullptr,
                 nullptr);
    FKnownSchema = version;
    return true;
}

std::unique_ptr<Statement> Connection::TakeStatement(const QString& sql)
{
    if (!FSqliteHandle) return std::make_unique<Statement>(*this, sql);
    const bool changed = RefreshSchema();
    const int version = FKnownSchema;
    if (!changed && FIdleCount > 0) {
        auto it = FIdleStatements.find(sql);
        if (it != FIdleStatements.end() && !it->second.empty()) {
            std::unique_ptr<Statement> st = std::move(it->second.back());
            it->second.pop_back();
            --FIdleCount;
            return st;
        }
    }
    auto st = std::make_unique<Statement>(*this, sql);
    st->FSchema = version;
    return st;
}

void Connection::ReleaseStatement(std::unique_ptr<Statement> st)
{
    if (!st || !st->IsNative() || !FSqliteHandle || st->FConnection != this) return;
    if (sqlite3_db_handle(static_cast<sqlite3_stmt*>(st->FStmt)) != FSqliteHandle) return;
    if (FIdleCount >= kIdleStatementLimit || st->FSchema != FKnownSchema) return;
    st->Reset();
    FIdleStatements[st->SQL()].push_back(std::move(st));
    ++FIdleCount;
}

void Connection::RegisterDataset(Dataset* ds)
{
    if (std::find(FDatasets.begin(), FDatasets.end(), ds) == FDatasets.end()) FDatasets.push_back(ds);
}

void Connection::UnregisterDataset(Dataset* ds)
{
    FDatasets.erase(std::remove(FDatasets.begin(), FDatasets.end(), ds), FDatasets.end());
}

void Connection::FinishCursors()
{
    const std::vector<Dataset*> ds = FDatasets;
    for (Dataset* d : ds) d->FetchAll();
}

void Connection::BeforeStatement()
{
    // SQL Server answers one statement at a time on a connection: pending results must be read first.
    if (FDialect == DialectKind::MSSQL) FinishCursors();
}

bool Connection::HasPendingCursors() const
{
    return std::any_of(FDatasets.begin(), FDatasets.end(), [](const Dataset* d) { return !d->FetchedAll(); });
}

bool Connection::RetryAfterStaleRead(const QString& error)
{
    // On SQLite a pending read holds a read transaction on the snapshot it started on. A write over it is
    // refused at once, without the busy timeout's wait: while another user holds the write lock, and for
    // good once another user has written since (the write-ahead log's stale snapshot). Read to their end,
    // the pending reads let the write wait for the lock as long as the busy timeout allows. Inside a
    // transaction the snapshot is the transaction's: nothing is retried there.
    if (FDialect != DialectKind::SQLite || InTransaction() || !HasPendingCursors()) return false;
    const bool busy = FSqliteHandle
                          ? (sqlite3_extended_errcode(static_cast<sqlite3*>(FSqliteHandle)) & 0xff) == SQLITE_BUSY
                          : error.contains(QStringLiteral("locked"), Qt::CaseInsensitive) ||
                                error.contains(QStringLiteral("busy"), Qt::CaseInsensitive);
    if (!busy) return false;
    FinishCursors();
    return true;
}

void Connection::Prepare(QSqlQuery& q, const QString& sql) const
{
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql)) throw EDatabaseError(SafeText(DriverText(q.lastError())));
}

void Connection::Exec(QSqlQuery& q, const QString& sqlForMessage) const
{
    Q_UNUSED(sqlForMessage);
    if (!q.exec()) throw EDatabaseError(SafeText(DriverText(q.lastError())));
}

int Connection::ExecSQL(const QString& sql)
{
    CheckConnected();
    BeforeStatement();
    QSqlQuery q(SqlDatabase());
    q.setForwardOnly(true);
    const QString text = RewriteSQL(sql);
    if (!q.exec(text)) {
        const QString error = SafeText(DriverText(q.lastError()));
        if (!RetryAfterStaleRead(error) || !q.exec(text)) throw EDatabaseError(SafeText(DriverText(q.lastError())));
    }
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

QVariant Connection::ExecSQLScalar(const QString& sql)
{
    CheckConnected();
    BeforeStatement();
    QSqlQuery q(SqlDatabase());
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.exec(RewriteSQL(sql))) throw EDatabaseError(SafeText(DriverText(q.lastError())));
    QVariant v;
    if (q.next()) v = q.value(0);
    q.finish();
    return v;
}

QVariant Connection::LastIdentity(QSqlQuery& q)
{
    if (FDialect == DialectKind::MSSQL) {
        // the insert's batch ends with "select scope_identity()"
        while (!q.isSelect())
            if (!q.nextResult()) break;
        QVariant v;
        if (q.isSelect() && q.next()) v = q.value(0);
        q.finish();
        return v;
    }
    if (!UseOdbc()) {
        const QVariant v = q.lastInsertId();
        if (v.isValid()) return v;
    }
    QSqlQuery s(SqlDatabase());
    s.setForwardOnly(true);
    if (!s.exec(QStringLiteral("select last_insert_rowid()")) || !s.next())
        throw EDatabaseError(SafeText(DriverText(s.lastError())));
    return s.value(0);
}

QVariant Connection::ToDriverValue(const QVariant& v) const
{
    if (!v.isValid()) return v;
    const int id = v.metaType().id();
    if (v.metaType() == QMetaType::fromType<rtl::Currency>()) {
        const rtl::Currency amount = v.value<rtl::Currency>();
        CheckStorable(amount);
        return amount.ToFixedString();
    }
    if (v.isNull()) return v;
    switch (id) {
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::QDateTime:
        if (FDialect == DialectKind::SQLite) return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        return v;
    case QMetaType::QDate:
        if (FDialect == DialectKind::SQLite)
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00.000");
        return QDateTime(v.toDate(), QTime(0, 0));
    default: return v;
    }
}

void Connection::CheckStorable(const rtl::Currency& amount) const
{
    // A money column has numeric affinity on SQLite, which keeps a decimal as a double: exact up to 15
    // significant digits, rounded beyond.
    constexpr int kExactDigits = 15;
    if (FDialect != DialectKind::SQLite || amount.SignificantDigits() <= kExactDigits) return;
    throw EDatabaseError(QStringLiteral("El importe %1 tiene más de %2 cifras significativas: la base de datos "
                                        "SQLite no lo puede guardar exacto.")
                             .arg(amount.ToString())
                             .arg(kExactDigits));
}

const std::vector<ColumnInfo>& Connection::TableColumns(const QString& table)
{
    const QString key = table.toLower();
    auto it = FColumns.find(key);
    if (it != FColumns.end()) return it.value();
    std::vector<ColumnInfo> cols;
    CheckConnected();
    BeforeStatement();
    auto sizeOf = [](const QString& typeName) {
        int size = 0;
        FieldTypeFromDeclared(typeName, &size);
        return size;
    };
    const QString pragma = QStringLiteral("pragma table_info(%1)").arg(QuoteIdentifier(table));
    if (auto* h = static_cast<sqlite3*>(FSqliteHandle)) {
        // straight from the library: the same rows as through the driver, without its per-row work
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare16_v2(h, pragma.utf16(), int(pragma.size() * 2), &st, nullptr) == SQLITE_OK) {
            auto text = [st](int col) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                         sqlite3_column_bytes(st, col));
            };
            while (sqlite3_step(st) == SQLITE_ROW) {
                ColumnInfo c;
                c.Name = text(1);
                c.TypeName = text(2);
                c.PrimaryKey = sqlite3_column_int64(st, 5) > 0;
                c.Size = sizeOf(c.TypeName);
                cols.push_back(c);
            }
        }
        sqlite3_finalize(st);
        return FColumns.insert(key, cols).value();
    }
    QSqlQuery q(SqlDatabase());
    q.setForwardOnly(true);
    if (FDialect == DialectKind::SQLite) {
        if (q.exec(pragma)) {
            while (q.next()) {
                ColumnInfo c;
                c.Name = q.value(1).toString();
                c.TypeName = q.value(2).toString();
                c.PrimaryKey = q.value(5).toInt() > 0;
                c.Size = sizeOf(c.TypeName);
                cols.push_back(c);
            }
        }
    } else {
        q.prepare(QStringLiteral(
            "select c.COLUMN_NAME, c.DATA_TYPE, c.CHARACTER_MAXIMUM_LENGTH, c.NUMERIC_PRECISION, c.NUMERIC_SCALE, "
            "COLUMNPROPERTY(OBJECT_ID(c.TABLE_SCHEMA + '.' + c.TABLE_NAME), c.COLUMN_NAME, 'IsIdentity') "
            "from INFORMATION_SCHEMA.COLUMNS c where c.TABLE_NAME = ? order by c.ORDINAL_POSITION"));
        q.addBindValue(table);
        if (q.exec()) {
            while (q.next()) {
                ColumnInfo c;
                c.Name = q.value(0).toString();
                QString type = q.value(1).toString().toLower();
                const QVariant len = q.value(2);
                if (!len.isNull())
                    type += len.toInt() < 0 ? QStringLiteral("(max)") : QStringLiteral("(%1)").arg(len.toInt());
                else if (type == QStringLiteral("decimal") || type == QStringLiteral("numeric"))
                    type += QStringLiteral("(%1,%2)").arg(q.value(3).toInt()).arg(q.value(4).toInt());
                c.TypeName = type;
                c.PrimaryKey = q.value(5).toInt() == 1;
                c.Size = sizeOf(c.TypeName);
                cols.push_back(c);
            }
        }
    }
    q.finish();
    return FColumns.insert(key, cols).value();
}

bool Connection::InTransaction() const
{
    if (!FOpen) return false;
    if (FSqliteHandle) return sqlite3_get_autocommit(static_cast<sqlite3*>(FSqliteHandle)) == 0;
    return FInTransaction;
}

void Connection::StartTransaction()
{
    BeginTransaction(true);
}

void Connection::BeginTransaction(bool AWriteLock)
{
    CheckConnected();
    if (InTransaction()) throw EDatabaseError(QStringLiteral("A transaction is already active"));
    BeforeStatement();
    QSqlDatabase d = SqlDatabase();
    if (FDialect == DialectKind::SQLite) {
        // A deferred transaction that reads before it writes cannot wait for another writer: SQLite answers
        // busy at once. A transaction asked for takes the write lock first, so that the busy timeout applies
        // (on both drivers); the one a retaining commit or rollback leaves open takes no lock until it is
        // used, so that an open window does not keep every other user from writing.
        RunControlStatement(AWriteLock ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
    } else if (!d.transaction()) {
        throw EDatabaseError(SafeText(DriverText(d.lastError())));
    }
    FInTransaction = true;
}

void Connection::RunControlStatement(const QString& sql)
{
    QSqlQuery q(SqlDatabase());
    if (q.exec(sql)) return;
    // BEGIN IMMEDIATE over a pending read of an old snapshot: see RetryAfterStaleRead
    if (!RetryAfterStaleRead(DriverText(q.lastError())) || !q.exec(sql))
        throw EDatabaseError(SafeText(DriverText(q.lastError())));
}

void Connection::EndTransaction(bool commit)
{
    if (!InTransaction()) return;
    // A rollback ends the pending reads of SQLite too: their rows are read first.
    if (!commit || FDialect == DialectKind::MSSQL) FinishCursors();
    if (FDialect == DialectKind::SQLite) {
        try {
            RunControlStatement(commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
        } catch (const EDatabaseError& e) {
            // The database ended it itself (a trigger's raise(rollback)): through ODBC only this answer tells.
            // A rollback is then done; a commit has failed.
            if (!e.Message().contains(QLatin1String("no transaction is active"))) throw;
            FInTransaction = false;
            if (commit) throw;
        }
    } else {
        QSqlDatabase d = SqlDatabase();
        const bool ok = commit ? d.commit() : d.rollback();
        if (!ok) throw EDatabaseError(SafeText(DriverText(d.lastError())));
    }
    FInTransaction = false;
}

void Connection::Commit()
{
    EndTransaction(true);
}
void Connection::Rollback()
{
    EndTransaction(false);
}

void Connection::CommitRetaining()
{
    if (!InTransaction()) return;
    EndTransaction(true);
    BeginTransaction(false);
}

void Connection::RollbackRetaining()
{
    // Nothing is begun after a rollback: the transaction that follows a failure would hold its reads'
    // lock for the window's life, and the next attempt would run without taking the write lock first.
    Rollback();
}

Connection& Transaction::Check() const
{
    if (!FConnection) throw EDatabaseError(QStringLiteral("The transaction has no connection"));
    return *FConnection;
}

}  // namespace db
