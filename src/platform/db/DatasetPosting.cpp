/*
 * Works out the table and key a dataset posts to, then builds and runs the insert, update and
 * delete statements for one row. ResolveUpdateTarget sets FResolvedTable, FKeyField and
 * FKeyIdentity, which the posting methods read. Statements are cached per dataset by SQL text, at
 * most 16 at a time. InsertRow also remembers which columns its last insert wrote, so rows with
 * the same set reuse one statement.
 */
#include "platform/db/Dataset.h"

#include "platform/db/DatasetInternal.h"
#include "platform/db/Statement.h"

namespace db {

void Dataset::ResolveUpdateTarget()
{
    // The target is cleared first, so an early return leaves no key from a former run.
    FKeyField = nullptr;
    FKeyIdentity = false;
    FResolvedTable.clear();
    if (IsMemory()) {
        // A memory dataset has no table and takes its key only from the first name in the setting;
        // FindField may find none.
        if (!FKeyFieldsSetting.isEmpty()) FKeyField = FindField(FKeyFieldsSetting.split(u';').first().trimmed());
        return;
    }
    FResolvedTable = FUpdateTable.isEmpty() ? Dialect::SelectTable(SelectSQL()) : FUpdateTable;
    const std::vector<ColumnInfo>* cols = nullptr;
    if (!FResolvedTable.isEmpty() && FConnection) {
        cols = &FConnection->TableColumns(FResolvedTable);
        // An empty column list counts as no schema.
        if (cols->empty()) cols = nullptr;
    }
    auto columnOf = [&](const QString& name) -> const ColumnInfo* {
        if (!cols) return nullptr;
        for (const ColumnInfo& c : *cols)
            if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    };
    // The key is chosen in order: the first name in the setting, then the table's first primary
    // key column, then the first data field whose name starts with id_.
    if (!FKeyFieldsSetting.isEmpty()) {
        FKeyField = FindField(FKeyFieldsSetting.split(u';').first().trimmed());
    } else if (cols) {
        for (const ColumnInfo& c : *cols)
            if (c.PrimaryKey) {
                FKeyField = FindField(c.Name);
                break;
            }
    }
    if (!FKeyField) {
        for (const auto& f : FFields)
            if (f->Kind() == FieldKind::Data && f->FieldName().startsWith(QStringLiteral("id_"), Qt::CaseInsensitive)) {
                FKeyField = f.get();
                break;
            }
    }
    if (!FKeyField) return;
    const ColumnInfo* kc = columnOf(FKeyField->FieldName());
    // With a schema the key is an identity when it is a primary key and either the dialect is
    // MSSQL or its type is integer, so "INTEGER " counts. Without a schema the id_ prefix decides.
    if (kc) {
        // SQLite: an integer primary key is the rowid; SQL Server reports identity columns as such
        FKeyIdentity =
            kc->PrimaryKey && (FConnection->SqlDialect() == DialectKind::MSSQL ||
                               kc->TypeName.trimmed().compare(QStringLiteral("integer"), Qt::CaseInsensitive) == 0);
    } else {
        FKeyIdentity = FKeyField->FieldName().startsWith(QStringLiteral("id_"), Qt::CaseInsensitive);
    }
    // An identity key is made read-only.
    if (FKeyIdentity) FKeyField->SetReadOnly(true);
}

// ---- SQL of posts -------------------------------------------------------------------------------------------

Statement& Dataset::CachedStatement(const QString& sql)
{
    for (auto& st : FStatements)
        if (st->SQL() == sql) return *st;
    // When the cache is full the oldest statement goes back to the connection; FInsertQuery is
    // cleared because it may point at it, which makes the next insert look it up again.
    if (FStatements.size() >= 16) {
        FConnection->ReleaseStatement(std::move(FStatements.front()));
        FStatements.erase(FStatements.begin());
        FInsertQuery = nullptr;
    }
    FStatements.push_back(FConnection->TakeStatement(sql));
    return *FStatements.back();
}

void Dataset::ReleaseStatements()
{
    FInsertQuery = nullptr;
    for (auto& st : FStatements)
        if (FConnection) FConnection->ReleaseStatement(std::move(st));
    FStatements.clear();
}

QString Dataset::InsertSQL(const std::vector<const Field*>& columns) const
{
    if (!FConnection) throw EDatabaseError(DisplayName() + QStringLiteral("No connection"));
    if (FResolvedTable.isEmpty()) throw EDatabaseError(DisplayName() + QStringLiteral("No table to post the row to"));
    const bool mssql = FConnection->SqlDialect() == DialectKind::MSSQL;
    const bool identity = KeyIsIdentity();
    // With an MSSQL identity key, nocount and the trailing scope_identity select let the new key
    // come back as a result of the same statement.
    QString sql = mssql && identity ? QStringLiteral("set nocount on; insert into ") : QStringLiteral("insert into ");
    sql += FConnection->QuoteIdentifier(FResolvedTable);
    if (columns.empty()) {
        // With no columns to write, every column takes its default.
        sql += QStringLiteral(" default values");
    } else {
        QString names, marks;
        for (const Field* f : columns) {
            if (!names.isEmpty()) {
                names += QStringLiteral(", ");
                marks += QStringLiteral(", ");
            }
            names += FConnection->QuoteIdentifier(f->FieldName());
            marks += u'?';
        }
        sql += QStringLiteral(" (") + names + QStringLiteral(") values (") + marks + u')';
    }
    if (mssql && identity) sql += QStringLiteral("; select cast(scope_identity() as bigint)");
    return sql;
}

void Dataset::InsertRow(Row& row)
{
    if (!FConnection) throw EDatabaseError(DisplayName() + QStringLiteral("No connection"));
    if (FResolvedTable.isEmpty()) throw EDatabaseError(DisplayName() + QStringLiteral("No table to post the row to"));
    const bool identity = KeyIsIdentity();
    // the columns written: those assigned or holding a value (database defaults apply to the others)
    bool same = FInsertQuery && FInsertMask.size() == FFields.size();
    if (FInsertMask.size() != FFields.size()) FInsertMask.assign(FFields.size(), 0);
    for (size_t i = 0; i < FFields.size(); ++i) {
        const Field* f = FFields[i].get();
        char use = 0;
        // Data fields with a result column are written, except an identity key, when assigned or
        // not null; a null field never assigned is left to its database default.
        if (f->Kind() == FieldKind::Data && FColumnOfField[i] >= 0 && !(f == FKeyField && FKeyIdentity))
            use = FChanged[i] || !row.Values[i].isNull();
        if (FInsertMask[i] != use) {
            FInsertMask[i] = use;
            same = false;
        }
    }
    if (!same) {
        FInsertQuery = nullptr;
        FInsertCols.clear();
        for (size_t i = 0; i < FFields.size(); ++i)
            if (FInsertMask[i]) FInsertCols.push_back(FFields[i].get());
        // FInsertQuery points into FStatements and stays valid until eviction or
        // ReleaseStatements.
        FInsertQuery = &CachedStatement(InsertSQL(FInsertCols));
    }
    FConnection->BeforeStatement();
    Statement& q = *FInsertQuery;
    for (size_t i = 0; i < FInsertCols.size(); ++i)
        q.Bind(int(i), row.Values[size_t(FInsertCols[i]->FIndex)], FInsertCols[i]->DataType());
    q.Exec();
    if (identity) {
        const QVariant id = q.LastIdentity();
        // The new identity, converted to the key's type, is written back into the posted row.
        row.Values[size_t(FKeyField->FIndex)] = FKeyField->Convert(id);
    }
}

void Dataset::UpdateRow(Row& row)
{
    std::vector<const Field*> cols;
    for (const auto& f : FFields)
        if (f->Kind() == FieldKind::Data && FColumnOfField[size_t(f->FIndex)] >= 0 && FChanged[size_t(f->FIndex)])
            cols.push_back(f.get());
    // With nothing changed no statement runs, and the connection is not checked.
    if (cols.empty()) return;
    if (!FConnection) throw EDatabaseError(DisplayName() + QStringLiteral("No connection"));
    if (FResolvedTable.isEmpty()) throw EDatabaseError(DisplayName() + QStringLiteral("No table to post the row to"));
    if (!FKeyField)
        throw EDatabaseError(DisplayName() + QStringLiteral("No key field to update table '%1'").arg(FResolvedTable));
    // The key comes from the current view row, not from row, so the where clause uses the stored
    // key even if row holds a changed one.
    const QVariant key = FView[size_t(FCur)]->Values[size_t(FKeyField->FIndex)];
    if (key.isNull()) throw EDatabaseError(DisplayName() + QStringLiteral("The row to update has no key value"));
    QString sql = QStringLiteral("update ") + FConnection->QuoteIdentifier(FResolvedTable) + QStringLiteral(" set ");
    for (size_t i = 0; i < cols.size(); ++i) {
        if (i) sql += QStringLiteral(", ");
        sql += FConnection->QuoteIdentifier(cols[i]->FieldName()) + QStringLiteral(" = ?");
    }
    sql += QStringLiteral(" where ") + FConnection->QuoteIdentifier(FKeyField->FieldName()) + QStringLiteral(" = ?");
    FConnection->BeforeStatement();
    Statement& q = CachedStatement(sql);
    for (size_t i = 0; i < cols.size(); ++i) q.Bind(int(i), row.Values[size_t(cols[i]->FIndex)], cols[i]->DataType());
    // The key binds last, after the set values, at index cols.size().
    q.Bind(int(cols.size()), key, FKeyField->DataType());
    q.Exec();
    const int n = q.RowsAffected();
    // An update matching no row throws.
    if (n == 0)
        throw EDatabaseError(
            DisplayName() +
            QStringLiteral("Update command updated 0 rows instead of 1 (table '%1')").arg(FResolvedTable));
}

void Dataset::DeleteRow(Row& row)
{
    if (!FConnection) throw EDatabaseError(DisplayName() + QStringLiteral("No connection"));
    if (FResolvedTable.isEmpty())
        throw EDatabaseError(DisplayName() + QStringLiteral("No table to delete the row from"));
    if (!FKeyField)
        throw EDatabaseError(DisplayName() +
                             QStringLiteral("No key field to delete from table '%1'").arg(FResolvedTable));
    // Unlike UpdateRow, the key is read from the row passed in.
    const QVariant key = row.Values[size_t(FKeyField->FIndex)];
    if (key.isNull()) throw EDatabaseError(DisplayName() + QStringLiteral("The row to delete has no key value"));
    const QString sql = QStringLiteral("delete from ") + FConnection->QuoteIdentifier(FResolvedTable) +
                        QStringLiteral(" where ") + FConnection->QuoteIdentifier(FKeyField->FieldName()) +
                        QStringLiteral(" = ?");
    FConnection->BeforeStatement();
    Statement& q = CachedStatement(sql);
    q.Bind(0, key, FKeyField->DataType());
    q.Exec();
    // A delete matching no row throws.
    if (q.RowsAffected() == 0)
        throw EDatabaseError(
            DisplayName() +
            QStringLiteral("Delete command deleted 0 rows instead of 1 (table '%1')").arg(FResolvedTable));
}

}  // namespace db
