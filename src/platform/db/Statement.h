#pragma once
// A prepared statement with "?" parameters that the datasets post through: straight to the SQLite library on
// the native driver (no per-row Qt overhead), through QSqlQuery otherwise.
#include "platform/db/Field.h"
#include "platform/db/StoredDateTime.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <string>
#include <vector>

class QSqlQuery;
struct sqlite3_stmt;

namespace db {

class Connection;

// The last text read from one result column: a next row with the same bytes shares its string. A date-time
// column also keeps the local date-times it made.
struct LastText {
    std::string Bytes;
    QString Text;
    std::unique_ptr<stored::LocalTimes> Times;
};

// A parameter value as the connection's driver takes it; a null carries the column type of its field type.
QVariant DriverValue(const Connection& connection, const QVariant& value, FieldType type);

class Statement {
public:
    // Raises EDatabaseError with the driver's text when the statement does not prepare.
    Statement(Connection& connection, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const QString& SQL() const { return FSQL; }
    // A field value (Currency, QDateTime, bool ...) for parameter pos (0-based); null binds NULL of the type.
    void Bind(int pos, const QVariant& value, FieldType type);
    // Runs the statement; raises EDatabaseError with the driver's text.
    void Exec();
    int RowsAffected() const { return FRowsAffected; }
    // The identity of the row just inserted (SQL Server: the batch's closing select).
    QVariant LastIdentity();

    // Reading the rows of a select, on the native driver only: Step moves to the next row and returns false
    // after the last (raises EDatabaseError with the driver's text); the values are what the driver's own
    // results give (64-bit integers, doubles, text, bytes; null as an invalid QVariant).
    bool IsNative() const { return FStmt != nullptr; }
    bool Step();
    int ColumnCount() const;
    QString ColumnName(int col) const;
    QVariant ColumnValue(int col) const;
    // The column's value as a field of the type holds it, read straight from the row into out, which holds
    // nothing yet (null leaves it so); false, out untouched, when the value needs the general conversion
    // (Field::ConvertStored of ColumnValue).
    bool ReadStored(int col, FieldType type, LastText& last, QVariant& out) const;
    // Back to before the first run, with every parameter unbound: ready for a next user.
    void Reset();

private:
    friend class Connection;
    Connection* FConnection;  // the connection using its handle now (a kept handle passes to the next one)
    int FSchema = 0;          // the schema version it was prepared under (kept statements)
    QString FSQL;
    sqlite3_stmt* FStmt = nullptr;
    std::unique_ptr<QSqlQuery> FQuery;
    void BindText(int pos, const QString& text);
    void ExecOnce();
    std::vector<QVariant> FKeep;  // values bound without copying live until the statement has run
    // per parameter: the last text bound and its UTF-8 form, which the statement reads until the next bind
    struct BoundText {
        QString Text;
        QByteArray Utf8;
    };
    std::vector<BoundText> FTexts;
    int FRowsAffected = -1;
};

}  // namespace db
