#pragma once
// The SQL texts of the module are T-SQL; this is the one place that adapts them to SQLite.
#include <QString>
#include <QStringList>

namespace db {

enum class DialectKind { SQLite, MSSQL };

class Dialect {
public:
    // MSSQL: the text unchanged. SQLite: drops "with (nolock)" hints and "dbo." prefixes, turns "top n" into a
    // trailing "limit n" and [bracketed] identifiers into "quoted" ones. String literals and comments are left alone.
    static QString Rewrite(DialectKind kind, const QString& sql);
    // Brackets with "]]" doubling for MSSQL, double quotes with "\"\"" doubling for SQLite.
    static QString QuoteIdentifier(DialectKind kind, const QString& name);

    // Replaces every ":name" outside literals, comments and identifiers by "?" and returns the names in order
    // of appearance (a name used twice appears twice).
    static QString ExtractParams(const QString& sql, QStringList& names);
    // The distinct parameter names of a text, in order of first appearance, compared without regard to case.
    static QStringList ParamNames(const QString& sql);

    // The table named after the top-level "from" of a single-table select (no join, no second table),
    // without brackets, quotes or "dbo."; empty when the select reads more than one table.
    static QString SelectTable(const QString& sql);
};

}  // namespace db
