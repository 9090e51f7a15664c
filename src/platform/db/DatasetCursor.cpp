/*
 * Opens a dataset's select as a cursor, matches its result columns to fields, and pulls rows from
 * it on demand. OpenCursor binds the parameters and runs the SQL, either as a native SQLite
 * statement (when data fields are declared and the connection has a SQLite handle) or through
 * QSqlQuery. CreateFieldsFromResult then builds fields from the result or matches the declared
 * ones, filling FColumnOfField, which ReadValues uses to copy each column into a row. FetchOne
 * reads one row at a time into FRows and FView and drops the cursor once the rows run out;
 * EnsureRow fetches in blocks and FetchAll fetches to the end. Rows marked Tail stay last, and
 * fetched rows go in before them.
 */
#include "platform/db/Dataset.h"

#include "platform/db/DatasetInternal.h"
#include "platform/rtl/Exception.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace db {

// ---- the cursor ---------------------------------------------------------------------------------------------

Dataset::Cursor::~Cursor()
{
    // A QSqlQuery cursor has no Native and gives nothing back; a native statement is returned only
    // when the owning connection is known.
    if (Native && Owner) Owner->ReleaseStatement(std::move(Native));
}

// FetchOne treats false as the end of the rows and throws only when error was filled, so each
// failure here must leave text in error.
bool Dataset::Cursor::Next(const Connection* connection, QString& error)
{
    if (Native) {
        try {
            // A Statement error becomes text in error, so both drivers report failure the same
            // way.
            return Native->Step();
        } catch (const rtl::Exception& e) {
            error = e.Message();
            return false;
        }
    }
    if (Query->next()) return true;
    const QSqlError err = Query->lastError();
    // next() also returns false at the normal end of the rows; only a real error writes error, so
    // an empty error means no more rows.
    if (err.isValid() && err.type() != QSqlError::NoError) {
        // The driver's own database text is preferred when it has one, and SafeText is applied
        // only when a connection is passed.
        const QString text = err.databaseText().isEmpty() ? err.text() : err.databaseText();
        error = connection ? connection->SafeText(text) : text;
    }
    return false;
}

QVariant Dataset::Cursor::Value(int col) const
{
    // col is a result column index, as stored in FColumnOfField.
    return Native ? Native->ColumnValue(col) : Query->value(col);
}

QSqlRecord Dataset::Cursor::Record() const
{
    // The native record carries column names only, with no types, so the type guesses in
    // CreateFieldsFromResult have nothing to go on for it.
    if (!Native) return Query->record();
    QSqlRecord rec;
    for (int i = 0; i < Native->ColumnCount(); ++i) rec.append(QSqlField(Native->ColumnName(i)));
    return rec;
}

// ---- opening the select and its fields ----------------------------------------------------------------------

void Dataset::OpenCursor()
{
    if (!FConnection) throw EDatabaseError(DisplayName() + QStringLiteral("No connection"));
    FConnection->CheckConnected();
    const QString sql = SelectSQL();
    if (sql.trimmed().isEmpty()) throw EDatabaseError(DisplayName() + QStringLiteral("The SQL text is empty"));
    Params* params = GetParams();
    // Parameter master-detail applies only when no index fields are set; those links narrow by
    // range below. Master field names match MasterValues by position, names with no parameter are
    // skipped, and a missing value binds an invalid QVariant.
    if (params && FMasterSource && !FMasterFields.isEmpty() && FIndexFieldNames.isEmpty()) {
        const QStringList names = FMasterFields.split(u';', Qt::SkipEmptyParts);
        const QVariantList vals = MasterValues();
        for (int i = 0; i < names.size(); ++i)
            if (Param* p = params->FindParam(names[i].trimmed())) p->SetValue(vals.value(i));
    }
    // the rewritten text and its parameters, worked out once per SQL text (a detail re-runs on every move)
    if (sql != FCursorSQL || FConnection->SqlDialect() != FCursorDialect) {
        // ExtractParams returns the text with its parameter marks and fills FCursorParams with the
        // parameter names in bind order. The result is reused until the SQL text or the dialect
        // changes.
        FCursorText = Dialect::ExtractParams(FConnection->RewriteSQL(sql), FCursorParams);
        FCursorSQL = sql;
        FCursorDialect = FConnection->SqlDialect();
    }
    const QStringList& names = FCursorParams;
    QString text = FCursorText;
    // a range link reads its master row's range only: the index fields equal to the master's values
    FNarrowed = NarrowsRange();
    std::vector<std::pair<QVariant, FieldType>> range;
    if (FNarrowed) {
        const QStringList index = FIndexFieldNames.split(u';', Qt::SkipEmptyParts);
        const QVariantList vals = MasterValues();
        QString where;
        for (int i = 0; i < index.size(); ++i) {
            const Field& f = FieldByName(index[i].trimmed());
            const QVariant v = f.Convert(vals.value(i));
            // Unsigned 64-bit values are stored as signed 64-bit before binding, and each value is
            // first converted to its index field's type.
            range.emplace_back(v.metaType().id() == QMetaType::ULongLong ? QVariant(v.toLongLong()) : v, f.DataType());
            // "is" matches a null key to a null master value, as the rows' comparison does
            where += (i ? QStringLiteral(" and \"") : QStringLiteral("\"")) + f.FieldName() + QStringLiteral("\" is ?");
        }
        // The select becomes a subselect, so the range filter applies to its whole output. Index
        // fields "a;b" add where "a" is ? and "b" is ?, and their binds follow the select's own
        // parameters.
        text = QStringLiteral("select * from (") + text + QStringLiteral("\n) where ") + where;
    }
    FConnection->BeforeStatement();
    const bool declaredData = HasDeclaredDataFields();
    // The cursor exists before the try, so the catch below can drop it whichever step fails.
    FCursor = std::make_unique<Cursor>(FConnection);
    try {
        auto param = [&](int i) -> Param& {
            Param* p = params ? params->FindParam(names[i]) : nullptr;
            // A parameter named in the SQL but missing from the dataset stops the open.
            if (!p) throw EDatabaseError(DisplayName() + QStringLiteral("Parameter '%1' not found").arg(names[i]));
            return *p;
        };
        if (declaredData && FConnection->SqliteHandle()) {
            FCursor->Native = FConnection->TakeStatement(text);
            // Texts holds one slot per result column for ReadStored to reuse between rows.
            FCursor->Texts.resize(size_t(FCursor->Native->ColumnCount()));
            for (int i = 0; i < names.size(); ++i) {
                const Param& p = param(i);
                const QVariant& v = p.Value();
                FCursor->Binds.emplace_back(v.metaType().id() == QMetaType::ULongLong ? QVariant(v.toLongLong()) : v,
                                            p.DataType());
                // Parameters bind from index 0 in the order ExtractParams found them.
                FCursor->Native->Bind(i, FCursor->Binds.back().first, p.DataType());
            }
            for (const auto& b : range) {
                FCursor->Binds.push_back(b);
                // Range values take the indexes after the parameters, so with 2 parameters the
                // first range value binds at 2.
                FCursor->Native->Bind(int(FCursor->Binds.size()) - 1, b.first, b.second);
            }
            // Text is kept only when it differs from the dataset's own SQL.
            if (FNarrowed) FCursor->Text = text;
        } else {
            FCursor->Query = std::make_unique<QSqlQuery>(FConnection->SqlDatabase());
            FConnection->RefreshSchema();
            FConnection->Prepare(*FCursor->Query, text);
            for (int i = 0; i < names.size(); ++i) {
                const Param& p = param(i);
                const QVariant& v = p.Value();
                FCursor->Binds.emplace_back(v.metaType().id() == QMetaType::ULongLong ? QVariant(v.toLongLong()) : v,
                                            p.DataType());
                // Binds keeps the values the select was opened with; the query itself gets the
                // driver form of the parameter's value.
                FCursor->Query->bindValue(i, DriverValue(*FConnection, p.Value(), p.DataType()));
            }
            FConnection->Exec(*FCursor->Query, text);
        }
    } catch (...) {
        // A half-opened cursor is never left behind: it is dropped, narrowing is cleared, and the
        // error goes on to the caller.
        FCursor.reset();
        FNarrowed = false;
        throw;
    }
}

// Declared data fields fix the columns read; without any, the fields come from the result at each open.
bool Dataset::HasDeclaredDataFields() const
{
    return std::any_of(FFields.begin(), FFields.end(),
                       [](const auto& f) { return f->FDeclared && f->Kind() == FieldKind::Data; });
}

void Dataset::CreateFieldsFromResult()
{
    // With no cursor the record is empty, so only declared fields remain, each with column -1.
    const QSqlRecord rec = FCursor ? FCursor->Record() : QSqlRecord();
    const bool declaredData = HasDeclaredDataFields();
    FColumnOfField.clear();
    // The range and order caches depend on the column map being rebuilt here, so both must be
    // worked out again.
    FRangeValid = false;
    FOrderValid = false;
    // With no declared data fields, the fields are rebuilt from the result columns, keeping the
    // declared calculated and lookup ones after them.
    if (!declaredData && FCursor) {
        // fields from the result columns, then the declared calculated and lookup fields
        std::vector<std::unique_ptr<Field>> declared;
        for (auto& f : FFields) declared.push_back(std::move(f));
        FFields.clear();
        FFieldIndex.clear();
        // Types come from the table's schema when a table is known; a column missing from it falls
        // back to the driver's type below.
        const QString table = FUpdateTable.isEmpty() ? Dialect::SelectTable(SelectSQL()) : FUpdateTable;
        const std::vector<ColumnInfo>* cols = table.isEmpty() ? nullptr : &FConnection->TableColumns(table);
        for (int i = 0; i < rec.count(); ++i) {
            const QString name = rec.fieldName(i);
            FieldType type = FieldType::Unknown;
            int size = 0;
            bool fromSchema = false;
            if (cols)
                for (const ColumnInfo& c : *cols)
                    if (c.Name.compare(name, Qt::CaseInsensitive) == 0) {
                        type = FieldTypeFromDeclared(c.TypeName, &size);
                        // On SQLite an integer primary key becomes LargeInt.
                        if (type == FieldType::Integer && c.PrimaryKey &&
                            FConnection->SqlDialect() == DialectKind::SQLite)
                            type = FieldType::LargeInt;  // the rowid
                        fromSchema = true;
                        break;
                    }
            if (!fromSchema) {
                switch (rec.field(i).metaType().id()) {
                case QMetaType::LongLong:
                case QMetaType::ULongLong: type = FieldType::LargeInt; break;
                case QMetaType::Int:
                case QMetaType::UInt: type = FieldType::Integer; break;
                case QMetaType::Short:
                case QMetaType::UShort: type = FieldType::SmallInt; break;
                case QMetaType::Double: type = FieldType::Float; break;
                case QMetaType::Bool: type = FieldType::Boolean; break;
                case QMetaType::QDateTime:
                case QMetaType::QDate: type = FieldType::DateTime; break;
                case QMetaType::QByteArray: type = FieldType::Blob; break;
                case QMetaType::QString:
                    // On SQLite a string-typed column stays Unknown rather than String.
                    type = FConnection->SqlDialect() == DialectKind::SQLite ? FieldType::Unknown : FieldType::String;
                    break;
                default: type = FieldType::Unknown; break;
                }
                // A driver length from 1 to 7999 becomes the String's size; 50 gives String of 50,
                // while 0 or 8000 gives WideMemo.
                if (type == FieldType::String && rec.field(i).length() > 0 && rec.field(i).length() < 8000)
                    size = rec.field(i).length();
                else if (type == FieldType::String)
                    type = FieldType::WideMemo;
            }
            if (FFieldIndex.contains(name.toLower())) continue;  // a repeated column name keeps its first column
            auto f = std::make_unique<Field>(this, name, type, size, FieldKind::Data);
            f->FIndex = int(FFields.size());
            FFieldIndex.insert(name.toLower(), f.get());
            FFields.push_back(std::move(f));
            FColumnOfField.push_back(i);
        }
        // Declared fields follow the result fields with column -1, and a name clash with a result
        // column throws.
        for (auto& f : declared) {
            if (FFieldIndex.contains(f->FieldName().toLower()))
                throw EDatabaseError(DisplayName() + QStringLiteral("Duplicate field name '%1'").arg(f->FieldName()));
            f->FIndex = int(FFields.size());
            FFieldIndex.insert(f->FieldName().toLower(), f.get());
            FFields.push_back(std::move(f));
            FColumnOfField.push_back(-1);
        }
        // The flag tells DropResultFields these fields came from a result.
        FDynamicFields = true;
        return;
    }
    // With declared data fields, each field keeps its place and gets its column by an exact name
    // match, then by a case-insensitive one; a data field with no column throws, and other kinds
    // get -1.
    for (const auto& f : FFields) {
        int col = -1;
        if (f->Kind() == FieldKind::Data && FCursor) {
            col = rec.indexOf(f->FieldName());
            if (col < 0) {
                for (int i = 0; i < rec.count(); ++i)
                    if (rec.fieldName(i).compare(f->FieldName(), Qt::CaseInsensitive) == 0) {
                        col = i;
                        break;
                    }
            }
            if (col < 0)
                throw EDatabaseError(DisplayName() + QStringLiteral("Field '%1' not found").arg(f->FieldName()));
        }
        FColumnOfField.push_back(col);
    }
}

// Drops the fields made from a result's columns, keeping the declared ones in their order.
void Dataset::DropResultFields()
{
    if (!FDynamicFields) return;
    std::vector<std::unique_ptr<Field>> keep;
    // The result fields left behind in FFields are destroyed when keep replaces it.
    for (auto& f : FFields)
        if (f->FDeclared) keep.push_back(std::move(f));
    FFields = std::move(keep);
    FFieldIndex.clear();
    for (size_t i = 0; i < FFields.size(); ++i) {
        // Indexes are renumbered so FIndex stays equal to the field's place in FFields.
        FFields[i]->FIndex = int(i);
        FFieldIndex.insert(FFields[i]->FieldName().toLower(), FFields[i].get());
    }
    FDynamicFields = false;
}

// ---- fetching -----------------------------------------------------------------------------------------------

bool Dataset::FetchOne()
{
    if (!FCursor) return false;
    QString error;
    // At the end or on an error the cursor is dropped and the tail bookkeeping reset before any
    // throw, so a failed fetch still leaves the dataset fully fetched.
    if (!FCursor->Next(FConnection, error)) {
        FCursor.reset();
        FPostedKeys.clear();
        for (Row* r : FRows) r->Tail = false;
        FTailCount = 0;
        if (!error.isEmpty()) throw EDatabaseError(error);
        return false;
    }
    Row* row = NewRow();
    try {
        ReadValues(*FCursor, *row);
    } catch (...) {
        // A row that fails to read is destroyed, not half-added.
        DestroyRow(row);
        throw;
    }
    ++FFetchedCount;
    // A fetched row whose key text matches a row posted during the fetch is discarded, since that
    // row is already held.
    if (!FPostedKeys.isEmpty() && FKeyField && FPostedKeys.contains(KeyText(*row))) {
        DestroyRow(row);
        return true;  // ours, already here
    }
    Row* raw = row;
    // New rows go before the Tail rows: with [a, b, t1, t2] and FTailCount 2, the row lands at
    // index 2.
    if (FTailCount == 0)
        FRows.push_back(raw);
    else
        FRows.insert(FRows.end() - FTailCount, raw);
    FOrderValid = false;
    // The view is extended only when it is not being rebuilt and the row passes RowVisible.
    if (!FViewRebuilt && RowVisible(*raw)) {
        auto pos = FView.end();
        while (pos != FView.begin() && (*(pos - 1))->Tail) --pos;
        if (pos == FView.end()) {
            FView.push_back(raw);
        } else {
            // before the rows appended meanwhile: the current one among them stays current
            if (FCur >= int(pos - FView.begin())) ++FCur;
            FView.insert(pos, raw);
        }
    }
    return true;
}

// The values of the row the cursor is on, one per data field.
void Dataset::ReadValues(Cursor& from, Row& row)
{
    // Native is set only on the SQLite path; otherwise every value goes through the general
    // conversion.
    Statement* native = from.Native.get();
    for (size_t i = 0; i < FFields.size(); ++i) {
        const int col = FColumnOfField[i];
        // Calculated and lookup fields have no column and are not read.
        if (col < 0) continue;
        // one conversion straight from the column where the value allows, the general one otherwise
        if (native && native->ReadStored(col, FFields[i]->DataType(), from.Texts[size_t(col)], row.Values[i])) continue;
        const QVariant raw = from.Value(col);
        // A null column leaves the row's slot as it is.
        if (raw.isNull()) continue;
        try {
            row.Values[i] = FFields[i]->ConvertStored(raw);
        } catch (const rtl::Exception&) {
            // A value its field cannot convert is kept as read, not dropped.
            row.Values[i] = raw;
        }
    }
}

bool Dataset::EnsureRow(int viewIndex)
{
    if (viewIndex < 0) return false;
    // Rows are fetched in blocks of FBlockSize until the index exists or the cursor is gone.
    // Skipped or hidden rows do not reach the view, so one block may add fewer than FBlockSize
    // rows.
    while (int(FView.size()) <= viewIndex && FCursor) {
        for (int k = 0; k < FBlockSize && FCursor; ++k)
            if (!FetchOne()) break;
    }
    return viewIndex < int(FView.size());
}

// FetchOne drops FCursor at the end, which ends the loop; an error escapes as an exception.
void Dataset::FetchAll()
{
    while (FCursor) FetchOne();
}

}  // namespace db
