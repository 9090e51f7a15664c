#include "platform/db/Statement.h"

#include "platform/db/Connection.h"

#include <QSqlQuery>
#include <sqlite3.h>

namespace db {

namespace {

// "123.4500": the exact decimal form, written without allocating.
int FixedText(qint64 raw, char* buf)
{
    char tmp[32];
    int n = 0;
    const bool neg = raw < 0;
    quint64 a = neg ? quint64(-(raw + 1)) + 1 : quint64(raw);
    for (int i = 0; i < 4; ++i) { tmp[n++] = char('0' + a % 10); a /= 10; }
    tmp[n++] = '.';
    do { tmp[n++] = char('0' + a % 10); a /= 10; } while (a);
    int len = 0;
    if (neg) buf[len++] = '-';
    while (n) buf[len++] = tmp[--n];
    buf[len] = 0;
    return len;
}

}  // namespace

Statement::Statement(Connection& connection, const QString& sql) : FConnection(connection), FSQL(sql)
{
    if (auto* h = static_cast<sqlite3*>(connection.SqliteHandle())) {
        if (sqlite3_prepare16_v2(h, sql.utf16(), int(sql.size() * 2), &FStmt, nullptr) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
            sqlite3_finalize(FStmt);
            FStmt = nullptr;
            throw EDatabaseError(msg);
        }
        FKeep.resize(size_t(sqlite3_bind_parameter_count(FStmt)));
        return;
    }
    FQuery = std::make_unique<QSqlQuery>(connection.SqlDatabase());
    connection.Prepare(*FQuery, sql);
}

QVariant DriverValue(const Connection& connection, const QVariant& value, FieldType type)
{
    QVariant v = connection.ToDriverValue(value);
    if (!v.isNull()) return v;
    // The driver binds a typed null as NULL of that column type.
    switch (type) {
    case FieldType::LargeInt: return QVariant(QMetaType::fromType<qlonglong>());
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::Boolean: return QVariant(QMetaType::fromType<int>());
    case FieldType::Float: return QVariant(QMetaType::fromType<double>());
    case FieldType::DateTime:
        return QVariant(connection.SqlDialect() == DialectKind::SQLite ? QMetaType::fromType<QString>()
                                                                        : QMetaType::fromType<QDateTime>());
    case FieldType::Blob: return QVariant(QMetaType::fromType<QByteArray>());
    default: return QVariant(QMetaType::fromType<QString>());
    }
}

Statement::~Statement()
{
    if (FStmt) sqlite3_finalize(FStmt);
}

void Statement::Bind(int pos, const QVariant& value, FieldType type)
{
    if (!FStmt) {
        FQuery->bindValue(pos, DriverValue(FConnection, value, type));
        return;
    }
    const int i = pos + 1;
    if (value.isNull() || !value.isValid()) { sqlite3_bind_null(FStmt, i); return; }
    if (value.metaType() == QMetaType::fromType<rtl::Currency>()) {
        const rtl::Currency amount = value.value<rtl::Currency>();
        FConnection.CheckStorable(amount);
        char buf[40];
        const int n = FixedText(amount.Raw(), buf);
        sqlite3_bind_text(FStmt, i, buf, n, SQLITE_TRANSIENT);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        sqlite3_bind_int(FStmt, i, value.toBool() ? 1 : 0);
        return;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::UShort:
        sqlite3_bind_int64(FStmt, i, value.toLongLong());
        return;
    case QMetaType::Double: case QMetaType::Float:
        sqlite3_bind_double(FStmt, i, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        FKeep[size_t(pos)] = value;
        const QByteArray* b = static_cast<const QByteArray*>(FKeep[size_t(pos)].constData());
        sqlite3_bind_blob(FStmt, i, b->constData(), int(b->size()), SQLITE_STATIC);
        return;
    }
    case QMetaType::QString:
        FKeep[size_t(pos)] = value;
        break;
    default:
        FKeep[size_t(pos)] = FConnection.ToDriverValue(value).toString();
        break;
    }
    const QString* s = static_cast<const QString*>(FKeep[size_t(pos)].constData());
    sqlite3_bind_text16(FStmt, i, s->utf16(), int(s->size() * 2), SQLITE_STATIC);
}

void Statement::Exec()
{
    if (!FStmt) {
        FConnection.Exec(*FQuery, FSQL);
        FRowsAffected = FQuery->numRowsAffected();
        return;
    }
    auto* h = sqlite3_db_handle(FStmt);
    const int rc = sqlite3_step(FStmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
        sqlite3_reset(FStmt);
        throw EDatabaseError(msg);
    }
    FRowsAffected = sqlite3_changes(h);
    sqlite3_reset(FStmt);
    for (QVariant& v : FKeep) v = QVariant();
}

bool Statement::Step()
{
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    const QString msg = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(FStmt)));
    sqlite3_reset(FStmt);
    throw EDatabaseError(FConnection.SafeText(msg));
}

int Statement::ColumnCount() const
{
    return sqlite3_column_count(FStmt);
}

QString Statement::ColumnName(int col) const
{
    return QString::fromUtf8(sqlite3_column_name(FStmt, col));
}

QVariant Statement::ColumnValue(int col) const
{
    switch (sqlite3_column_type(FStmt, col)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(FStmt, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(FStmt, col));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(FStmt, col);
        return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(FStmt, col)));
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(FStmt, col));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(FStmt, col)));
    }
    }
}

QVariant Statement::LastIdentity()
{
    if (FStmt) return QVariant(qint64(sqlite3_last_insert_rowid(sqlite3_db_handle(FStmt))));
    return FConnection.LastIdentity(*FQuery);
}

}  // namespace db
