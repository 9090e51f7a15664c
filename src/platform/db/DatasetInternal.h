#pragma once
// The dataset's row and cursor, shared by the files that implement Dataset; not for its users.
#include "platform/db/Dataset.h"
#include "platform/db/Statement.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace db {

struct Dataset::Row {
    qint64 Id = 0;
    std::vector<QVariant> Values;
    bool CalcValid = false;
    bool Tail = false;  // appended while the cursor still had rows to give
};

// The rows of an open select: straight from the SQLite library on the native driver (declared fields only,
// which need no column types from the driver), through QSqlQuery otherwise.
struct Dataset::Cursor {
    explicit Cursor(Connection* owner) : Owner(owner) {}
    ~Cursor();  // a native statement goes back to the connection for reuse
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    Connection* Owner;
    std::unique_ptr<QSqlQuery> Query;
    std::unique_ptr<Statement> Native;
    std::vector<LastText> Texts;  // per result column, on the native driver

    // Moves to the next row; false after the last or on an error, whose text goes to error.
    bool Next(const Connection* connection, QString& error);
    QVariant Value(int col) const;
    QSqlRecord Record() const;
};

}  // namespace db
