/*
 * Prepares SQL either as a SQLite statement on the library handle, when the connection gives one,
 * or as a QSqlQuery. Bind, Exec, Reset and LastIdentity branch on which of the two exists. Binding
 * turns field values into SQLite types directly, and blobs and UTF-8 text are bound without a
 * copy, so they are held in per-parameter storage until the run. Exec steps once and then resets,
 * so the statement can run again. Reading a select steps through rows and returns either the
 * library's raw values or, through ReadStored, the field's own value type; when the stored kind
 * does not fit, ReadStored returns false.
 */
#include "platform/db/Statement.h"

#include "platform/db/Connection.h"
#include "platform/db/StoredDateTime.h"

#include <sqlite3.h>
#include <QSqlQuery>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace db {

namespace {

// "123.4500": the exact decimal form, written without allocating.
int FixedText(qint64 raw, char* buf)
{
    // Digits are written lowest first into tmp and then copied out reversed, and the first four
    // are the fraction. Raw 1234500 gives "123.4500", and raw 5 gives "0.0005".
    char tmp[32];
    int n = 0;
    const bool neg = raw < 0;
    // The magnitude is taken as -(raw+1)+1 in unsigned arithmetic, so negating the most negative
    // qint64 does not overflow.
    quint64 a = neg ? quint64(-(raw + 1)) + 1 : quint64(raw);
    for (int i = 0; i < 4; ++i) {
        tmp[n++] = char('0' + a % 10);
        a /= 10;
    }
    tmp[n++] = '.';
    do {
        tmp[n++] = char('0' + a % 10);
        a /= 10;
    } while (a);
    int len = 0;
    if (neg) buf[len++] = '-';
    while (n) buf[len++] = tmp[--n];
    buf[len] = 0;
    return len;
}

// the same answer as the field's conversion of the text
bool ParseStoredDateTime(const unsigned char* p, int n, QDateTime& out, stored::LocalTimes* times)
{
    return stored::ParseDateTime(p, n, out, times);
}

// A GUID in the stored form: 38 characters, braces, upper-case hexadecimal digits.
bool IsStoredGuid(const unsigned char* p, int n)
{
    // Positions 9, 14, 19 and 24 hold the hyphens of the 8-4-4-4-12 grouping. Lower-case hex
    // digits fail the check, so such text goes to the general conversion.
    if (n != 38 || p[0] != '{' || p[37] != '}') return false;
    for (int i = 1; i < 37; ++i) {
        const unsigned char c = p[i];
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

Statement::Statement(Connection& connection, const QString& sql) : FConnection(&connection), FSQL(sql)
{
    if (auto* h = static_cast<sqlite3*>(connection.SqliteHandle())) {
        // The length is given in bytes: UTF-16 units times two.
        if (sqlite3_prepare16_v2(h, sql.utf16(), int(sql.size() * 2), &FStmt, nullptr) != SQLITE_OK) {
            const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
            // Finalizing the statement left by a failed prepare is harmless, even when it is null.
            sqlite3_finalize(FStmt);
            FStmt = nullptr;
            throw EDatabaseError(msg);
        }
        // Each "?" parameter gets one keep slot and one text slot, indexed by its 0-based
        // position.
        FKeep.resize(size_t(sqlite3_bind_parameter_count(FStmt)));
        FTexts.resize(FKeep.size());
        return;
    }
    // Without a SQLite handle, the statement goes through Qt's driver and is prepared by the
    // connection.
    FQuery = std::make_unique<QSqlQuery>(connection.SqlDatabase());
    connection.Prepare(*FQuery, sql);
}

QVariant DriverValue(const Connection& connection, const QVariant& value, FieldType type)
{
    QVariant v = connection.ToDriverValue(value);
    // A non-null converted value is bound as it is; only a null needs a column type.
    if (!v.isNull()) return v;
    // The driver binds a typed null as NULL of that column type.
    switch (type) {
    case FieldType::LargeInt: return QVariant(QMetaType::fromType<qlonglong>());
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::Boolean: return QVariant(QMetaType::fromType<int>());
    case FieldType::Float: return QVariant(QMetaType::fromType<double>());
    case FieldType::DateTime:
        // On SQLite a date-time is stored as text, so its null is typed as a string.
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
        // On the Qt path, conversion and the typing of nulls go through DriverValue.
        FQuery->bindValue(pos, DriverValue(*FConnection, value, type));
        return;
    }
    // SQLite numbers its parameters from 1.
    const int i = pos + 1;
    if (value.isNull() || !value.isValid()) {
        sqlite3_bind_null(FStmt, i);
        return;
    }
    if (value.metaType() == QMetaType::fromType<rtl::Currency>()) {
        const rtl::Currency amount = value.value<rtl::Currency>();
        // Currency is bound as exact decimal text, not as a double. The connection first checks
        // the amount with CheckStorable.
        FConnection->CheckStorable(amount);
        char buf[40];
        const int n = FixedText(amount.Raw(), buf);
        // SQLITE_TRANSIENT makes the library copy buf, which lives only in this call.
        sqlite3_bind_text(FStmt, i, buf, n, SQLITE_TRANSIENT);
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::Bool: sqlite3_bind_int(FStmt, i, value.toBool() ? 1 : 0); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort: sqlite3_bind_int64(FStmt, i, value.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(FStmt, i, value.toDouble()); return;
    case QMetaType::QByteArray: {
        // The value is copied into FKeep, where it shares the QByteArray's data. The bytes bound
        // with SQLITE_STATIC therefore stay alive until ExecOnce or Reset clears the slot.
        FKeep[size_t(pos)] = value;
        const QByteArray* b = static_cast<const QByteArray*>(FKeep[size_t(pos)].constData());
        sqlite3_bind_blob(FStmt, i, b->constData(), int(b->size()), SQLITE_STATIC);
        return;
    }
    case QMetaType::QString: BindText(pos, *static_cast<const QString*>(value.constData())); return;
    // Any other type is bound as the text of the connection's driver conversion.
    default: BindText(pos, FConnection->ToDriverValue(value).toString()); return;
    }
}

void Statement::BindText(int pos, const QString& text)
{
    // UTF-8, the database's own encoding; the same string bound again (a copy's GUID) is not converted again
    BoundText& b = FTexts[size_t(pos)];
    // The strings are compared by data pointer and size, not by content. A string that shares the
    // last one's buffer skips the UTF-8 conversion; any other string, even an equal one, is
    // converted again.
    if (text.constData() != b.Text.constData() || text.size() != b.Text.size()) {
        b.Text = text;
        b.Utf8 = text.toUtf8();
    }
    // The UTF-8 bytes in FTexts live until this position is given other text, so the library can
    // read them in place.
    sqlite3_bind_text(FStmt, pos + 1, b.Utf8.constData(), int(b.Utf8.size()), SQLITE_STATIC);
}

void Statement::Exec()
{
    try {
        ExecOnce();
    } catch (const EDatabaseError& e) {
        // Only an error the connection takes for a stale read gets one more run. Any other error,
        // and a second failure, propagates.
        if (!FConnection->RetryAfterStaleRead(e.Message())) throw;
        ExecOnce();
    }
}

void Statement::ExecOnce()
{
    if (!FStmt) {
        FConnection->Exec(*FQuery, FSQL);
        FRowsAffected = FQuery->numRowsAffected();
        return;
    }
    auto* h = sqlite3_db_handle(FStmt);
    const int rc = sqlite3_step(FStmt);
    // SQLITE_ROW also counts as success, so a statement that returns rows still runs; only its
    // first step is taken.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(h));
        // The statement is reset after an error so that it can run again.
        sqlite3_reset(FStmt);
        throw EDatabaseError(msg);
    }
    // sqlite3_changes counts the rows changed by the handle's most recent insert, update or
    // delete.
    FRowsAffected = sqlite3_changes(h);
    sqlite3_reset(FStmt);
    // Blobs held for binding are released once the statement has run. Text stays in FTexts so it
    // can be reused.
    for (QVariant& v : FKeep) v = QVariant();
}

bool Statement::Step()
{
    const int rc = sqlite3_step(FStmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    const QString msg = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(FStmt)));
    sqlite3_reset(FStmt);
    throw EDatabaseError(FConnection->SafeText(msg));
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
    // Any kind other than the four named is read as UTF-8 text of its byte length.
    switch (sqlite3_column_type(FStmt, col)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(FStmt, col)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(FStmt, col));
    case SQLITE_NULL: return QVariant();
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

bool Statement::ReadStored(int col, FieldType type, LastText& last, QVariant& out) const
{
    // the column's value once, then its parts: each column call would enter the library's checks again (the
    // value stays valid until the next step, and this connection is used by one thread at a time)
    sqlite3_value* value = sqlite3_column_value(FStmt, col);
    const int kind = sqlite3_value_type(value);
    // A null leaves out as it is and counts as read.
    if (kind == SQLITE_NULL) return true;
    // out holds nothing (a new row's value): the value is made in its place, without the temporaries and
    // the two releases of an assignment
    auto place = [&out](auto&& v) {
        // The value is constructed over out without destroying what was there, which relies on the
        // caller's rule that out holds nothing yet.
        new (&out) QVariant(std::forward<decltype(v)>(v));
        return true;
    };
    switch (type) {
    case FieldType::LargeInt:
        if (kind != SQLITE_INTEGER) return false;
        return place(qint64(sqlite3_value_int64(value)));
    case FieldType::Integer:
    case FieldType::SmallInt: {
        if (kind != SQLITE_INTEGER) return false;
        const qint64 n = sqlite3_value_int64(value);
        const qint64 lo = type == FieldType::SmallInt ? -32768 : std::numeric_limits<int>::min();
        const qint64 hi = type == FieldType::SmallInt ? 32767 : std::numeric_limits<int>::max();
        // An integer outside the field's range, such as 40000 for a SmallInt, goes to the general
        // conversion.
        if (n < lo || n > hi) return false;
        return place(int(n));
    }
    case FieldType::Boolean:
        if (kind != SQLITE_INTEGER) return false;
        return place(sqlite3_value_int64(value) != 0);
    case FieldType::Float:
        if (kind == SQLITE_INTEGER) return place(double(sqlite3_value_int64(value)));
        if (kind == SQLITE_FLOAT) return place(sqlite3_value_double(value));
        return false;
    case FieldType::Currency:
    case FieldType::BCD: {
        if (kind == SQLITE_INTEGER) {
            const qint64 n = sqlite3_value_int64(value);
            // This guards the multiplication: n times Scale must fit in a qint64, so integers of
            // larger magnitude fall back to the general conversion.
            constexpr qint64 limit = std::numeric_limits<qint64>::max() / rtl::Currency::Scale;
            if (n > limit || n < -limit) return false;
            return place(QVariant::fromValue(rtl::Currency::FromRaw(n * rtl::Currency::Scale)));
        }
        rtl::Currency amount;
        // A float converts only when TryCurrencyFromDouble accepts it. Text, or a rejected double,
        // falls back.
        if (kind != SQLITE_FLOAT || !TryCurrencyFromDouble(sqlite3_value_double(value), amount)) return false;
        return place(QVariant::fromValue(amount));
    }
    case FieldType::DateTime: {
        if (kind != SQLITE_TEXT) return false;
        const unsigned char* p = sqlite3_value_text(value);
        QDateTime when;
        // The cache of local times is made at the first date-time read through this LastText and
        // is kept for the column's later rows.
        if (!last.Times) last.Times = std::make_unique<stored::LocalTimes>();
        if (!ParseStoredDateTime(p, sqlite3_value_bytes(value), when, last.Times.get())) return false;
        return place(std::move(when));
    }
    case FieldType::Guid:
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::WideMemo: {
        if (kind != SQLITE_TEXT) return false;
        // text kept as it is: a row with the same bytes as the last one shares its string (a GUID that was
        // checked then needs no check again)
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(value));
        const int n = sqlite3_value_bytes(value);
        // When the bytes match the previous row in length and content, the cached QString is
        // shared. That skips both the GUID check and the UTF-8 decoding.
        if (last.Bytes.size() != size_t(n) || std::memcmp(last.Bytes.data(), p, size_t(n)) != 0) {
            // A GUID not in the stored form returns false before last is updated, so the cache
            // keeps the previous text.
            if (type == FieldType::Guid && !IsStoredGuid(reinterpret_cast<const unsigned char*>(p), n)) return false;
            last.Bytes.assign(p, size_t(n));
            last.Text = QString::fromUtf8(p, n);
        }
        return place(last.Text);
    }
    case FieldType::Blob: {
        if (kind != SQLITE_BLOB) return false;
        const void* data = sqlite3_value_blob(value);
        return place(QByteArray(static_cast<const char*>(data), sqlite3_value_bytes(value)));
    }
    // Every other field type takes the general conversion.
    default: return false;
    }
}

void Statement::Reset()
{
    if (FStmt) {
        // sqlite3_reset rewinds the statement, and sqlite3_clear_bindings sets every parameter
        // back to NULL, so a next user sees no old values.
        sqlite3_reset(FStmt);
        sqlite3_clear_bindings(FStmt);
    }
    // This releases the held blobs. FTexts keeps its last strings, but after the bindings are
    // cleared no parameter points into them.
    for (QVariant& v : FKeep) v = QVariant();
}

QVariant Statement::LastIdentity()
{
    // On SQLite this is the handle's last insert rowid; otherwise the connection reads it from the
    // query.
    if (FStmt) return QVariant(qint64(sqlite3_last_insert_rowid(sqlite3_db_handle(FStmt))));
    return FConnection->LastIdentity(*FQuery);
}

}  // namespace db
