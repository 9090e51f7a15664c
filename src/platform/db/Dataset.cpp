#include "platform/db/Dataset.h"

#include "platform/db/DataSource.h"
#include "platform/db/Statement.h"
#include "platform/rtl/Exception.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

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
    std::unique_ptr<QSqlQuery> Query;
    std::unique_ptr<Statement> Native;

    // Moves to the next row; false after the last or on an error, whose text goes to error.
    bool Next(const Connection* connection, QString& error)
    {
        if (Native) {
            try {
                return Native->Step();
            } catch (const rtl::Exception& e) {
                error = e.Message();
                return false;
            }
        }
        if (Query->next()) return true;
        const QSqlError err = Query->lastError();
        if (err.isValid() && err.type() != QSqlError::NoError) {
            const QString text = err.databaseText().isEmpty() ? err.text() : err.databaseText();
            error = connection ? connection->SafeText(text) : text;
        }
        return false;
    }
    QVariant Value(int col) const { return Native ? Native->ColumnValue(col) : Query->value(col); }
    QSqlRecord Record() const
    {
        if (!Native) return Query->record();
        QSqlRecord rec;
        for (int i = 0; i < Native->ColumnCount(); ++i) rec.append(QSqlField(Native->ColumnName(i)));
        return rec;
    }
};

namespace {

int CompareForSort(const QVariant& a, const QVariant& b)
{
    const bool an = a.isNull() || !a.isValid(), bn = b.isNull() || !b.isValid();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    if (ValuesEqual(a, b)) return 0;
    const QMetaType cur = QMetaType::fromType<rtl::Currency>();
    if (a.metaType() == cur || b.metaType() == cur)
        return rtl::Currency::FromVariant(a) < rtl::Currency::FromVariant(b) ? -1 : 1;
    if (a.metaType().id() == QMetaType::QDateTime) return a.toDateTime() < b.toDateTime() ? -1 : 1;
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA), dbv = b.toDouble(&okB);
    if (okA && okB && a.metaType().id() != QMetaType::QString) return da < dbv ? -1 : 1;
    return QString::compare(a.toString(), b.toString(), Qt::CaseSensitive) < 0 ? -1 : 1;
}

}  // namespace

Dataset::Dataset(Connection* connection)
{
    SetConnection(connection);
}

Dataset::~Dataset()
{
    try {
        Close();
    } catch (...) {
    }
    if (FMasterSource) FMasterSource->RemoveDetail(this);
    const std::vector<DataSource*> sources = FDataSources;
    for (DataSource* ds : sources) ds->DataSetDestroyed();
    if (FConnection) FConnection->UnregisterDataset(this);
}

void Dataset::SetConnection(Connection* c)
{
    if (c == FConnection) return;
    if (Active()) Close();
    if (FConnection) FConnection->UnregisterDataset(this);
    FConnection = c;
    if (FConnection) FConnection->RegisterDataset(this);
}

QString Dataset::DisplayName() const
{
    return FName.isEmpty() ? QString() : FName + QStringLiteral(": ");
}

void Dataset::CheckActive() const
{
    if (!Active()) throw EDatabaseError(DisplayName() + QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void Dataset::CheckInactive(const char* what) const
{
    if (Active())
        throw EDatabaseError(DisplayName() + QStringLiteral("Cannot %1 on an open dataset").arg(QLatin1String(what)));
}

void Dataset::CheckCanModify() const
{
    if (FReadOnly) throw EDatabaseError(DisplayName() + QStringLiteral("Cannot modify a read-only dataset"));
}

// ---- fields -------------------------------------------------------------------------------------------------

Field& Dataset::AddField(const QString& name, FieldType type, int size)
{
    CheckInactive("add a field");
    if (FindField(name)) throw EDatabaseError(DisplayName() + QStringLiteral("Duplicate field name '%1'").arg(name));
    auto f = std::make_unique<Field>(this, name, type, size, FieldKind::Data);
    f->FDeclared = true;
    f->FIndex = int(FFields.size());
    Field& ref = *f;
    FFieldIndex.insert(name.toLower(), f.get());
    FFields.push_back(std::move(f));
    return ref;
}

Field& Dataset::AddCalcField(const QString& name, FieldType type, int size)
{
    Field& f = AddField(name, type, size);
    f.FKind = FieldKind::Calculated;
    return f;
}

Field& Dataset::AddLookupField(const QString& name, FieldType type, int size, Dataset* lookupDataSet,
                               const QString& lookupKeyFields, const QString& lookupResultField, const QString& keyFields)
{
    Field& f = AddField(name, type, size);
    f.FKind = FieldKind::Lookup;
    f.SetLookupDataSet(lookupDataSet);
    f.SetLookupKeyFields(lookupKeyFields);
    f.SetLookupResultField(lookupResultField);
    f.SetKeyFields(keyFields);
    return f;
}

Field* Dataset::FindField(const QString& name) const
{
    return FFieldIndex.value(name.toLower(), nullptr);
}

Field& Dataset::FieldByName(const QString& name) const
{
    if (Field* f = FindField(name)) return *f;
    throw EDatabaseError(DisplayName() + QStringLiteral("Field '%1' not found").arg(name));
}

QStringList Dataset::FieldNames() const
{
    QStringList n;
    for (const auto& f : FFields) n << f->FieldName();
    return n;
}

std::vector<Field*> Dataset::ParseFieldList(const QString& names) const
{
    std::vector<Field*> out;
    for (const QString& part : names.split(u';', Qt::SkipEmptyParts)) out.push_back(&FieldByName(part.trimmed()));
    return out;
}

// ---- rows ---------------------------------------------------------------------------------------------------

std::unique_ptr<Dataset::Row> Dataset::NewRow()
{
    auto r = std::make_unique<Row>();
    r->Id = FNextRowId++;
    r->Values.resize(FFields.size());
    return r;
}

Dataset::Row* Dataset::ActiveRow() const
{
    if (FCalcRow) return FCalcRow;
    if (FTempRow) return FTempRow;
    if (FState == DataSetState::Edit && FEditRow) return FEditRow.get();
    if (FState == DataSetState::Insert && FInsertRow) return FInsertRow;
    if (FCur >= 0 && FCur < int(FView.size())) return FView[size_t(FCur)];
    return nullptr;
}

void Dataset::CalculateRow(Row& row) const
{
    auto* self = const_cast<Dataset*>(this);
    row.CalcValid = true;
    if (!FOnCalcFields) return;
    bool any = false;
    for (const auto& f : FFields)
        if (f->IsCalculated()) { row.Values[size_t(f->FIndex)] = QVariant(); any = true; }
    if (!any) return;
    Row* savedCalc = FCalcRow;
    const DataSetState saved = FState;
    FCalcRow = &row;
    self->FState = DataSetState::CalcFields;
    try {
        FOnCalcFields(*self);
    } catch (...) {
        FCalcRow = savedCalc;
        self->FState = saved;
        throw;
    }
    FCalcRow = savedCalc;
    self->FState = saved;
}

QVariant Dataset::LookupValue(const Field& f, Row& row) const
{
    Dataset* ds = f.LookupDataSet();
    if (!ds || !ds->Active()) return QVariant();
    QVariantList keys;
    for (Field* k : ParseFieldList(f.KeyFields())) keys << RowFieldValue(row, *k);
    for (const QVariant& k : keys)
        if (k.isNull()) return QVariant();
    return f.Convert(ds->Lookup(f.LookupKeyFields(), keys, f.LookupResultField()));
}

QVariant Dataset::RowFieldValue(Row& row, const Field& f) const
{
    if (f.IsLookup()) return LookupValue(f, row);
    if (f.IsCalculated() && !row.CalcValid && FCalcRow != &row) CalculateRow(row);
    return row.Values[size_t(f.FIndex)];
}

QVariant Dataset::FieldValue(const Field& f) const
{
    Row* r = ActiveRow();
    if (!r) return QVariant();
    return RowFieldValue(*r, f);
}

QVariant Dataset::FieldOldValue(const Field& f) const
{
    if (FState == DataSetState::Insert) return QVariant();
    if (FCur >= 0 && FCur < int(FView.size())) return FView[size_t(FCur)]->Values[size_t(f.FIndex)];
    return QVariant();
}

void Dataset::FieldAssigned(Field& f, const QVariant& v)
{
    if (FState == DataSetState::CalcFields && FCalcRow) {
        if (!f.IsCalculated() && !f.IsLookup())
            throw EDatabaseError(DisplayName() + QStringLiteral("Field '%1' cannot be modified").arg(f.FieldName()));
        FCalcRow->Values[size_t(f.FIndex)] = f.Convert(v);
        return;
    }
    if (FState != DataSetState::Edit && FState != DataSetState::Insert)
        throw EDatabaseError(DisplayName() + QStringLiteral("Dataset not in edit or insert mode (assigning field '%1')").arg(f.FieldName()));
    if (f.ReadOnly() || f.IsCalculated() || f.IsLookup())
        throw EDatabaseError(DisplayName() + QStringLiteral("Field '%1' cannot be modified").arg(f.FieldName()));
    Row* r = ActiveRow();
    r->Values[size_t(f.FIndex)] = f.Convert(v);
    r->CalcValid = false;
    FChanged[size_t(f.FIndex)] = true;
    FModified = true;
    if (f.OnChange()) f.OnChange()(f);
    Notify(int(DataEvent::RecordChanged), &f);
}

QString Dataset::KeyText(const Row& row) const
{
    return FKeyField ? row.Values[size_t(FKeyField->FIndex)].toString() : QString();
}

// ---- opening ------------------------------------------------------------------------------------------------

bool Dataset::IsRangeLink() const
{
    return FMasterSource && !FMasterFields.isEmpty() && !FIndexFieldNames.isEmpty();
}

QVariantList Dataset::MasterValues() const
{
    QVariantList vals;
    const QStringList names = FMasterFields.split(u';', Qt::SkipEmptyParts);
    Dataset* master = FMasterSource ? FMasterSource->DataSet() : nullptr;
    for (const QString& n : names) {
        if (!master || !master->Active() || !master->ActiveRow()) { vals << QVariant(); continue; }
        vals << master->FieldByName(n.trimmed()).Value();
    }
    return vals;
}

void Dataset::OpenCursor()
{
    if (!FConnection) throw EDatabaseError(DisplayName() + QStringLiteral("No connection"));
    FConnection->CheckConnected();
    const QString sql = SelectSQL();
    if (sql.trimmed().isEmpty()) throw EDatabaseError(DisplayName() + QStringLiteral("The SQL text is empty"));
    Params* params = GetParams();
    if (params && FMasterSource && !FMasterFields.isEmpty() && FIndexFieldNames.isEmpty()) {
        const QStringList names = FMasterFields.split(u';', Qt::SkipEmptyParts);
        const QVariantList vals = MasterValues();
        for (int i = 0; i < names.size(); ++i)
            if (Param* p = params->FindParam(names[i].trimmed())) p->SetValue(vals.value(i));
    }
    QStringList names;
    const QString text = Dialect::ExtractParams(FConnection->RewriteSQL(sql), names);
    FConnection->BeforeStatement();
    bool declaredData = false;
    for (const auto& f : FFields)
        if (f->FDeclared && f->Kind() == FieldKind::Data) declaredData = true;
    FCursor = std::make_unique<Cursor>();
    try {
        auto param = [&](int i) -> Param& {
            Param* p = params ? params->FindParam(names[i]) : nullptr;
            if (!p) throw EDatabaseError(DisplayName() + QStringLiteral("Parameter '%1' not found").arg(names[i]));
            return *p;
        };
        if (declaredData && FConnection->SqliteHandle()) {
            FCursor->Native = std::make_unique<Statement>(*FConnection, text);
            for (int i = 0; i < names.size(); ++i) {
                const Param& p = param(i);
                const QVariant& v = p.Value();
                FCursor->Native->Bind(i, v.metaType().id() == QMetaType::ULongLong ? QVariant(v.toLongLong()) : v, p.DataType());
            }
        } else {
            FCursor->Query = std::make_unique<QSqlQuery>(FConnection->SqlDatabase());
            FConnection->Prepare(*FCursor->Query, text);
            for (int i = 0; i < names.size(); ++i) {
                const Param& p = param(i);
                FCursor->Query->bindValue(i, DriverValue(*FConnection, p.Value(), p.DataType()));
            }
            FConnection->Exec(*FCursor->Query, text);
        }
    } catch (...) {
        FCursor.reset();
        throw;
    }
}

void Dataset::CreateFieldsFromResult()
{
    const QSqlRecord rec = FCursor ? FCursor->Record() : QSqlRecord();
    bool declaredData = false;
    for (const auto& f : FFields)
        if (f->FDeclared && f->Kind() == FieldKind::Data) declaredData = true;
    FColumnOfField.clear();
    FRangeValid = false;
    FOrderValid = false;
    if (!declaredData && FCursor) {
        // fields from the result columns, then the declared calculated and lookup fields
        std::vector<std::unique_ptr<Field>> declared;
        for (auto& f : FFields) declared.push_back(std::move(f));
        FFields.clear();
        FFieldIndex.clear();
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
                        if (type == FieldType::Integer && c.PrimaryKey && FConnection->SqlDialect() == DialectKind::SQLite)
                            type = FieldType::LargeInt;  // the rowid
                        fromSchema = true;
                        break;
                    }
            if (!fromSchema) {
                switch (rec.field(i).metaType().id()) {
                case QMetaType::LongLong: case QMetaType::ULongLong: type = FieldType::LargeInt; break;
                case QMetaType::Int: case QMetaType::UInt: type = FieldType::Integer; break;
                case QMetaType::Short: case QMetaType::UShort: type = FieldType::SmallInt; break;
                case QMetaType::Double: type = FieldType::Float; break;
                case QMetaType::Bool: type = FieldType::Boolean; break;
                case QMetaType::QDateTime: case QMetaType::QDate: type = FieldType::DateTime; break;
                case QMetaType::QByteArray: type = FieldType::Blob; break;
                case QMetaType::QString:
                    type = FConnection->SqlDialect() == DialectKind::SQLite ? FieldType::Unknown : FieldType::String;
                    break;
                default: type = FieldType::Unknown; break;
                }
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
        for (auto& f : declared) {
            if (FFieldIndex.contains(f->FieldName().toLower()))
                throw EDatabaseError(DisplayName() + QStringLiteral("Duplicate field name '%1'").arg(f->FieldName()));
            f->FIndex = int(FFields.size());
            FFieldIndex.insert(f->FieldName().toLower(), f.get());
            FFields.push_back(std::move(f));
            FColumnOfField.push_back(-1);
        }
        FDynamicFields = true;
        return;
    }
    for (const auto& f : FFields) {
        int col = -1;
        if (f->Kind() == FieldKind::Data && FCursor) {
            col = rec.indexOf(f->FieldName());
            if (col < 0) {
                for (int i = 0; i < rec.count(); ++i)
                    if (rec.fieldName(i).compare(f->FieldName(), Qt::CaseInsensitive) == 0) { col = i; break; }
            }
            if (col < 0) throw EDatabaseError(DisplayName() + QStringLiteral("Field '%1' not found").arg(f->FieldName()));
        }
        FColumnOfField.push_back(col);
    }
}

void Dataset::ResolveUpdateTarget()
{
    FKeyField = nullptr;
    FKeyIdentity = false;
    FResolvedTable.clear();
    if (IsMemory()) {
        if (!FKeyFieldsSetting.isEmpty()) FKeyField = FindField(FKeyFieldsSetting.split(u';').first().trimmed());
        return;
    }
    FResolvedTable = FUpdateTable.isEmpty() ? Dialect::SelectTable(SelectSQL()) : FUpdateTable;
    const std::vector<ColumnInfo>* cols = nullptr;
    if (!FResolvedTable.isEmpty() && FConnection) {
        cols = &FConnection->TableColumns(FResolvedTable);
        if (cols->empty()) cols = nullptr;
    }
    auto columnOf = [&](const QString& name) -> const ColumnInfo* {
        if (!cols) return nullptr;
        for (const ColumnInfo& c : *cols)
            if (c.Name.compare(name, Qt::CaseInsensitive) == 0) return &c;
        return nullptr;
    };
    if (!FKeyFieldsSetting.isEmpty()) {
        FKeyField = FindField(FKeyFieldsSetting.split(u';').first().trimmed());
    } else if (cols) {
        for (const ColumnInfo& c : *cols)
            if (c.PrimaryKey) { FKeyField = FindField(c.Name); break; }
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
    if (kc) {
        // SQLite: an integer primary key is the rowid; SQL Server reports identity columns as such
        FKeyIdentity = kc->PrimaryKey
            && (FConnection->SqlDialect() == DialectKind::MSSQL || kc->TypeName.trimmed().compare(QStringLiteral("integer"), Qt::CaseInsensitive) == 0);
    } else {
        FKeyIdentity = FKeyField->FieldName().startsWith(QStringLiteral("id_"), Qt::CaseInsensitive);
    }
    if (FKeyIdentity) FKeyField->SetReadOnly(true);
}

void Dataset::Open()
{
    if (Active()) return;
    DoEvent(FBeforeOpen);
    try {
        if (!IsMemory()) OpenCursor();
        CreateFieldsFromResult();
        ResolveUpdateTarget();
        for (auto& f : FFields) Q_UNUSED(f);
        FFetchedCount = 0;
        FTailCount = 0;
        FPostedKeys.clear();
        FState = DataSetState::Browse;
        FModified = false;
        if (FFiltered) ParseFilter();
        FLastMasterValues = MasterValues();
        FRangeValid = false;
        if (!FIndexFieldNames.isEmpty()) FetchAll();
        RebuildView(false);
        EnsureRow(0);
        FCur = FView.empty() ? -1 : 0;
        FBof = true;
        FEof = FView.empty();
    } catch (...) {
        FCursor.reset();
        FState = DataSetState::Inactive;
        FRangeValid = false;
        ClearRows();
        if (FDynamicFields) {
            std::vector<std::unique_ptr<Field>> keep;
            for (auto& f : FFields)
                if (f->FDeclared) keep.push_back(std::move(f));
            FFields = std::move(keep);
            FFieldIndex.clear();
            for (size_t i = 0; i < FFields.size(); ++i) {
                FFields[i]->FIndex = int(i);
                FFieldIndex.insert(FFields[i]->FieldName().toLower(), FFields[i].get());
            }
            FDynamicFields = false;
        }
        throw;
    }
    Notify(int(DataEvent::ActiveChanged));
    DoEvent(FAfterOpen);
    if (!FView.empty()) Scrolled();
}

void Dataset::ClearRows()
{
    FOrderValid = false;
    FOrder.clear();
    FView.clear();
    FRows.clear();
    FCur = -1;
    FEditRow.reset();
    FInsertRow = nullptr;
    FCalcRow = nullptr;
    FTempRow = nullptr;
    FTailCount = 0;
    FPostedKeys.clear();
}

void Dataset::Close()
{
    if (!Active()) return;
    DoEvent(FBeforeClose);
    FCursor.reset();
    FInsertQuery = nullptr;
    FStatements.clear();
    ClearRows();
    FState = DataSetState::Inactive;
    FModified = false;
    FEof = FBof = true;
    FKeyField = nullptr;
    FRangeValid = false;
    if (FDynamicFields) {
        std::vector<std::unique_ptr<Field>> keep;
        for (auto& f : FFields)
            if (f->FDeclared) keep.push_back(std::move(f));
        FFields = std::move(keep);
        FFieldIndex.clear();
        for (size_t i = 0; i < FFields.size(); ++i) {
            FFields[i]->FIndex = int(i);
            FFieldIndex.insert(FFields[i]->FieldName().toLower(), FFields[i].get());
        }
        FDynamicFields = false;
    }
    Notify(int(DataEvent::ActiveChanged));
    DoEvent(FAfterClose);
}

void Dataset::ConnectionClosing()
{
    Close();
    FInsertQuery = nullptr;
    FStatements.clear();
}

void Dataset::Refresh()
{
    CheckActive();
    CheckBrowseMode();
    QVariant key;
    if (FKeyField && ActiveRow()) key = ActiveRow()->Values[size_t(FKeyField->FIndex)];
    const int oldRec = FCur;
    FCursor.reset();
    ClearRows();
    if (!IsMemory()) OpenCursor();
    if (!FIndexFieldNames.isEmpty()) FetchAll();
    RebuildView(false);
    FCur = -1;
    if (!key.isNull()) {
        for (int i = 0; EnsureRow(i); ++i)
            if (ValuesEqual(FView[size_t(i)]->Values[size_t(FKeyField->FIndex)], key)) { FCur = i; break; }
    }
    if (FCur < 0 && EnsureRow(0)) FCur = oldRec >= 0 && EnsureRow(oldRec) ? oldRec : 0;
    FBof = FCur <= 0;
    FEof = FView.empty();
    Notify(int(DataEvent::DataSetChanged));
    Scrolled();
}

// ---- fetching -----------------------------------------------------------------------------------------------

bool Dataset::FetchOne()
{
    if (!FCursor) return false;
    QString error;
    if (!FCursor->Next(FConnection, error)) {
        FCursor.reset();
        FPostedKeys.clear();
        for (auto& r : FRows) r->Tail = false;
        FTailCount = 0;
        if (!error.isEmpty()) throw EDatabaseError(error);
        return false;
    }
    auto row = NewRow();
    for (size_t i = 0; i < FFields.size(); ++i) {
        const int col = FColumnOfField[i];
        if (col < 0) continue;
        const QVariant raw = FCursor->Value(col);
        if (raw.isNull()) continue;
        try {
            row->Values[i] = FFields[i]->Convert(raw);
        } catch (const rtl::Exception&) {
            row->Values[i] = raw;
        }
    }
    ++FFetchedCount;
    if (!FPostedKeys.isEmpty() && FKeyField && FPostedKeys.contains(KeyText(*row))) return true;  // ours, already here
    Row* raw = row.get();
    FRows.insert(FRows.end() - FTailCount, std::move(row));
    FOrderValid = false;
    if (RowVisible(*raw)) {
        auto pos = FView.end();
        while (pos != FView.begin() && (*(pos - 1))->Tail) --pos;
        FView.insert(pos, raw);
    }
    return true;
}

bool Dataset::EnsureRow(int viewIndex)
{
    if (viewIndex < 0) return false;
    while (int(FView.size()) <= viewIndex && FCursor) {
        for (int k = 0; k < FBlockSize && FCursor; ++k)
            if (!FetchOne()) break;
    }
    return viewIndex < int(FView.size());
}

void Dataset::FetchAll()
{
    while (FCursor) FetchOne();
}

void Dataset::PrepareRange() const
{
    if (FRangeValid) return;
    FIndexFields.clear();
    FRangeValues.clear();
    if (!FIndexFieldNames.isEmpty()) FIndexFields = ParseFieldList(FIndexFieldNames);
    if (IsRangeLink())
        for (size_t i = 0; i < FIndexFields.size() && i < size_t(FLastMasterValues.size()); ++i)
            FRangeValues << FIndexFields[i]->Convert(FLastMasterValues[int(i)]);
    FRangeValid = true;
}

void Dataset::PrepareOrder()
{
    if (FOrderValid) return;
    PrepareRange();
    FOrder.clear();
    FOrder.reserve(FRows.size());
    for (auto& r : FRows) FOrder.push_back(r.get());
    const std::vector<Field*>& idx = FIndexFields;
    auto less = [&](Row* a, Row* b) {
        for (Field* f : idx) {
            const int c = CompareForSort(a->Values[size_t(f->FIndex)], b->Values[size_t(f->FIndex)]);
            if (c != 0) return c < 0;
        }
        return false;
    };
    // rows often come in index order already (the select's own order)
    if (!std::is_sorted(FOrder.begin(), FOrder.end(), less)) std::stable_sort(FOrder.begin(), FOrder.end(), less);
    FOrderValid = true;
}

// The row against the range link's values, field by field in index order.
int Dataset::CompareToRange(const Row& row) const
{
    for (int i = 0; i < FRangeValues.size(); ++i) {
        const int c = CompareForSort(row.Values[size_t(FIndexFields[size_t(i)]->FIndex)], FRangeValues[i]);
        if (c != 0) return c;
    }
    return 0;
}

bool Dataset::RowVisible(const Row& row) const
{
    if (FFiltered)
        for (const auto& [f, v] : FFilterTerms)
            if (!ValuesEqual(row.Values[size_t(f->FIndex)], v)) return false;
    if (IsRangeLink()) {
        PrepareRange();
        for (int i = 0; i < FRangeValues.size(); ++i)
            if (!ValuesEqual(row.Values[size_t(FIndexFields[size_t(i)]->FIndex)], FRangeValues[i])) return false;
    }
    return true;
}

void Dataset::RebuildView(bool keepPosition)
{
    Row* current = keepPosition && FCur >= 0 && FCur < int(FView.size()) ? FView[size_t(FCur)] : nullptr;
    FView.clear();
    // Rows in index order come from the kept order (a range link takes its stretch of it); a pending new row
    // or an index over calculated or lookup fields is sorted afresh.
    bool kept = !FIndexFieldNames.isEmpty() && !FInsertRow;
    if (kept) {
        PrepareRange();
        for (const Field* f : FIndexFields)
            if (f->Kind() != FieldKind::Data) kept = false;
    }
    if (kept) {
        PrepareOrder();
        auto first = FOrder.begin(), last = FOrder.end();
        if (IsRangeLink()) {
            first = std::lower_bound(FOrder.begin(), FOrder.end(), 0, [&](Row* r, int) { return CompareToRange(*r) < 0; });
            last = std::upper_bound(first, FOrder.end(), 0, [&](int, Row* r) { return CompareToRange(*r) > 0; });
        }
        for (auto it = first; it != last; ++it)
            if (RowVisible(**it)) FView.push_back(*it);
    } else {
        for (auto& r : FRows)
            if (r.get() == FInsertRow || RowVisible(*r)) FView.push_back(r.get());
    }
    if (!FIndexFieldNames.isEmpty() && !kept) {
        const std::vector<Field*> idx = ParseFieldList(FIndexFieldNames);
        std::stable_sort(FView.begin(), FView.end(), [&](Row* a, Row* b) {
            for (Field* f : idx) {
                const int c = CompareForSort(a->Values[size_t(f->FIndex)], b->Values[size_t(f->FIndex)]);
                if (c != 0) return c < 0;
            }
            return false;
        });
    }
    FCur = -1;
    if (current) FCur = ViewIndexOf(current);
    if (FCur < 0 && !FView.empty()) FCur = 0;
}

int Dataset::ViewIndexOf(const Row* row) const
{
    for (size_t i = 0; i < FView.size(); ++i)
        if (FView[i] == row) return int(i);
    return -1;
}

void Dataset::RemoveRow(Row* row)
{
    FOrderValid = false;
    const int vi = ViewIndexOf(row);
    if (vi >= 0) FView.erase(FView.begin() + vi);
    if (row->Tail) --FTailCount;
    for (auto it = FRows.begin(); it != FRows.end(); ++it)
        if (it->get() == row) { FRows.erase(it); break; }
}

// ---- navigation ---------------------------------------------------------------------------------------------

void Dataset::Scrolled()
{
    DoEvent(FAfterScroll);
    Notify(int(DataEvent::Scrolled));
}

bool Dataset::IsEmpty()
{
    if (!Active()) return true;
    return !EnsureRow(0);
}

int Dataset::RecordCount()
{
    if (!Active()) return 0;
    FetchAll();
    int n = int(FView.size());
    if (FInsertRow && ViewIndexOf(FInsertRow) >= 0) --n;
    return n;
}

int Dataset::RecNo() const
{
    if (!Active() || FCur < 0) return 0;
    return FCur + 1;
}

void Dataset::SetRecNo(int recNo)
{
    CheckActive();
    CheckBrowseMode();
    if (!EnsureRow(recNo - 1)) return;
    DoEvent(FBeforeScroll);
    FCur = recNo - 1;
    FBof = FEof = false;
    Scrolled();
}

void Dataset::First()
{
    CheckActive();
    CheckBrowseMode();
    DoEvent(FBeforeScroll);
    FCur = EnsureRow(0) ? 0 : -1;
    FBof = true;
    FEof = FCur < 0;
    Scrolled();
}

void Dataset::Last()
{
    CheckActive();
    CheckBrowseMode();
    DoEvent(FBeforeScroll);
    FetchAll();
    FCur = int(FView.size()) - 1;
    FEof = true;
    FBof = FCur < 0;
    Scrolled();
}

void Dataset::Next()
{
    CheckActive();
    CheckBrowseMode();
    if (FCur < 0 || !EnsureRow(FCur + 1)) {
        FEof = true;
        return;
    }
    DoEvent(FBeforeScroll);
    ++FCur;
    FBof = FEof = false;
    Scrolled();
}

void Dataset::Prior()
{
    CheckActive();
    CheckBrowseMode();
    if (FCur <= 0) {
        FBof = true;
        return;
    }
    DoEvent(FBeforeScroll);
    --FCur;
    FBof = FEof = false;
    Scrolled();
}

int Dataset::MoveBy(int distance)
{
    int moved = 0;
    while (distance > 0 && !FEof) {
        const int before = FCur;
        Next();
        if (FCur != before) { ++moved; --distance; } else break;
    }
    while (distance < 0 && !FBof) {
        const int before = FCur;
        Prior();
        if (FCur != before) { --moved; ++distance; } else break;
    }
    return moved;
}

bool Dataset::Locate(const QString& fieldNames, const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QVariantList) return Locate(fieldNames, value.toList());
    return Locate(fieldNames, QVariantList{value});
}

bool Dataset::Locate(const QString& fieldNames, const QVariantList& values)
{
    CheckActive();
    CheckBrowseMode();
    const std::vector<Field*> fields = ParseFieldList(fieldNames);
    if (fields.size() != size_t(values.size()))
        throw EDatabaseError(DisplayName() + QStringLiteral("Locate: %1 fields, %2 values").arg(fields.size()).arg(values.size()));
    QVariantList wanted;
    try {
        for (size_t i = 0; i < fields.size(); ++i) wanted << fields[i]->Convert(values[int(i)]);
    } catch (const rtl::EConvertError&) {
        return false;  // a value the field cannot hold matches no row
    }
    for (int i = 0; EnsureRow(i); ++i) {
        Row& r = *FView[size_t(i)];
        bool match = true;
        for (size_t k = 0; k < fields.size() && match; ++k) match = ValuesEqual(RowFieldValue(r, *fields[k]), wanted[int(k)]);
        if (match) {
            DoEvent(FBeforeScroll);
            FCur = i;
            FBof = FEof = false;
            Scrolled();
            return true;
        }
    }
    return false;
}

QVariant Dataset::Lookup(const QString& keyFields, const QVariantList& keyValues, const QString& resultField)
{
    if (!Active()) return QVariant();
    const std::vector<Field*> fields = ParseFieldList(keyFields);
    if (fields.size() != size_t(keyValues.size())) return QVariant();
    QVariantList wanted;
    try {
        for (size_t i = 0; i < fields.size(); ++i) wanted << fields[i]->Convert(keyValues[int(i)]);
    } catch (const rtl::EConvertError&) {
        return QVariant();
    }
    const std::vector<Field*> results = ParseFieldList(resultField);
    for (int i = 0; EnsureRow(i); ++i) {
        Row& r = *FView[size_t(i)];
        bool match = true;
        for (size_t k = 0; k < fields.size() && match; ++k) match = ValuesEqual(RowFieldValue(r, *fields[k]), wanted[int(k)]);
        if (!match) continue;
        if (results.size() == 1) return RowFieldValue(r, *results[0]);
        QVariantList out;
        for (Field* f : results) out << RowFieldValue(r, *f);
        return out;
    }
    return QVariant();
}

Bookmark Dataset::GetBookmark() const
{
    if (!Active() || FCur < 0 || FCur >= int(FView.size())) return {};
    return Bookmark{FView[size_t(FCur)]->Id};
}

bool Dataset::BookmarkValid(const Bookmark& b) const
{
    if (!b.IsValid()) return false;
    for (Row* r : FView)
        if (r->Id == b.RowId) return true;
    return false;
}

void Dataset::GotoBookmark(const Bookmark& b)
{
    CheckActive();
    CheckBrowseMode();
    for (size_t i = 0; i < FView.size(); ++i)
        if (FView[i]->Id == b.RowId) {
            DoEvent(FBeforeScroll);
            FCur = int(i);
            FBof = FEof = false;
            Scrolled();
            return;
        }
    throw EDatabaseError(DisplayName() + QStringLiteral("Record not found"));
}

QVariant Dataset::ValueAt(int row, const Field& field)
{
    if (!Active() || !EnsureRow(row)) return QVariant();
    if (row == FCur) return FieldValue(field);
    FTempRow = FView[size_t(row)];
    QVariant v;
    try {
        v = FieldValue(field);
    } catch (...) {
        FTempRow = nullptr;
        throw;
    }
    FTempRow = nullptr;
    return v;
}

QString Dataset::DisplayTextAt(int row, const Field& field)
{
    if (!Active() || !EnsureRow(row)) return QString();
    if (row == FCur) return field.DisplayText();
    FTempRow = FView[size_t(row)];
    QString t;
    try {
        t = field.DisplayText();
    } catch (...) {
        FTempRow = nullptr;
        throw;
    }
    FTempRow = nullptr;
    return t;
}

// ---- editing ------------------------------------------------------------------------------------------------

void Dataset::SetState(DataSetState s)
{
    if (FState == s) return;
    FState = s;
    Notify(int(DataEvent::StateChanged));
}

void Dataset::ApplyMasterValues(Row& row)
{
    if (!FMasterSource || FMasterFields.isEmpty()) return;
    const QStringList masterNames = FMasterFields.split(u';', Qt::SkipEmptyParts);
    const QStringList detailNames = IsRangeLink() ? FIndexFieldNames.split(u';', Qt::SkipEmptyParts) : masterNames;
    const QVariantList vals = MasterValues();
    for (int i = 0; i < masterNames.size() && i < detailNames.size(); ++i) {
        Field* f = FindField(detailNames[i].trimmed());
        if (!f || f->Kind() != FieldKind::Data || vals.value(i).isNull()) continue;
        row.Values[size_t(f->FIndex)] = f->Convert(vals.value(i));
        FChanged[size_t(f->FIndex)] = true;
    }
}

void Dataset::BeginInsertAppend(bool append)
{
    CheckActive();
    CheckCanModify();
    CheckBrowseMode();
    DoEvent(FBeforeInsert);
    DoEvent(FBeforeScroll);
    auto row = NewRow();
    Row* raw = row.get();
    FOrderValid = false;
    if (append || FCur < 0 || FCur >= int(FView.size())) {
        if (FCursor) {
            raw->Tail = true;
            ++FTailCount;
        }
        FRows.push_back(std::move(row));
        FView.push_back(raw);
        FCur = int(FView.size()) - 1;
    } else {
        Row* before = FView[size_t(FCur)];
        raw->Tail = before->Tail;
        if (raw->Tail) ++FTailCount;
        auto it = std::find_if(FRows.begin(), FRows.end(), [&](const auto& p) { return p.get() == before; });
        FRows.insert(it, std::move(row));
        FView.insert(FView.begin() + FCur, raw);
    }
    FInsertRow = raw;
    FChanged.assign(FFields.size(), false);
    FState = DataSetState::Insert;
    try {
        ApplyMasterValues(*raw);
        DoEvent(FOnNewRecord);
    } catch (...) {
        RemoveRow(raw);
        FInsertRow = nullptr;
        FState = DataSetState::Browse;
        if (FCur >= int(FView.size())) FCur = int(FView.size()) - 1;
        throw;
    }
    FModified = false;
    Notify(int(DataEvent::StateChanged));
    Notify(int(DataEvent::DataSetChanged));
    DoEvent(FAfterInsert);
    FBof = FEof = false;
    Scrolled();
}

void Dataset::Append() { BeginInsertAppend(true); }
void Dataset::Insert() { BeginInsertAppend(false); }

void Dataset::Edit()
{
    CheckActive();
    if (FState == DataSetState::Edit || FState == DataSetState::Insert) return;
    CheckCanModify();
    if (IsEmpty()) {
        Append();
        return;
    }
    DoEvent(FBeforeEdit);
    FEditRow = std::make_unique<Row>(*FView[size_t(FCur)]);
    FChanged.assign(FFields.size(), false);
    FModified = false;
    SetState(DataSetState::Edit);
    DoEvent(FAfterEdit);
}

void Dataset::CheckRequired(const Row& row) const
{
    for (const auto& f : FFields) {
        if (!f->Required() || f->Kind() != FieldKind::Data) continue;
        if (f.get() == FKeyField && FKeyIdentity && FState == DataSetState::Insert) continue;
        if (row.Values[size_t(f->FIndex)].isNull())
            throw EDatabaseError(DisplayName() + QStringLiteral("Field '%1' must have a value").arg(f->FieldName()));
    }
}

void Dataset::CheckWidths(const Row& row) const
{
    for (const auto& f : FFields) {
        if (f->Kind() != FieldKind::Data || f->Size() <= 0 || f->DataType() != FieldType::String) continue;
        const QVariant& v = row.Values[size_t(f->FIndex)];
        if (v.isNull()) continue;
        const qsizetype len = v.toString().size();
        if (len > f->Size())
            throw EDatabaseError(DisplayName() + QStringLiteral("String or binary data would be truncated in column '%1' (%2 characters, at most %3)")
                                                     .arg(f->FieldName()).arg(len).arg(f->Size()));
    }
}

void Dataset::Post()
{
    CheckActive();
    if (FState != DataSetState::Edit && FState != DataSetState::Insert) return;
    DoEvent(FBeforePost);
    if (FState != DataSetState::Edit && FState != DataSetState::Insert) return;  // the handler cancelled
    Row& r = *ActiveRow();
    CheckRequired(r);
    CheckWidths(r);
    const bool inserting = FState == DataSetState::Insert;
    if (!IsMemory()) {
        if (inserting) InsertRow(r);
        else UpdateRow(r);
    }
    Row* target = inserting ? FInsertRow : FView[size_t(FCur)];
    if (!inserting) {
        target->Values = std::move(FEditRow->Values);
        FEditRow.reset();
    }
    target->CalcValid = false;
    FOrderValid = false;
    if (FCursor && FKeyField) FPostedKeys.insert(KeyText(*target));
    FInsertRow = nullptr;
    FModified = false;
    FState = DataSetState::Browse;
    if (FFiltered || IsRangeLink() || !FIndexFieldNames.isEmpty()) {
        RebuildView(true);
        if (ViewIndexOf(target) < 0 && FCur >= int(FView.size())) FCur = int(FView.size()) - 1;
    }
    Notify(int(DataEvent::StateChanged));
    Notify(int(DataEvent::DataSetChanged));
    DoEvent(FAfterPost);
}

void Dataset::Cancel()
{
    if (FState != DataSetState::Edit && FState != DataSetState::Insert) return;
    DoEvent(FBeforeCancel);
    const bool wasInsert = FState == DataSetState::Insert;
    if (wasInsert) {
        RemoveRow(FInsertRow);
        FInsertRow = nullptr;
        if (FCur >= int(FView.size())) FCur = int(FView.size()) - 1;
    } else {
        FEditRow.reset();
    }
    FModified = false;
    FState = DataSetState::Browse;
    Notify(int(DataEvent::StateChanged));
    Notify(int(DataEvent::DataSetChanged));
    DoEvent(FAfterCancel);
    if (wasInsert) {
        FBof = FCur <= 0;
        FEof = FView.empty();
        Scrolled();
    }
}

void Dataset::Delete()
{
    CheckActive();
    if (FState == DataSetState::Insert) {
        Cancel();
        return;
    }
    CheckCanModify();
    CheckBrowseMode();
    if (IsEmpty() || FCur < 0) throw EDatabaseError(DisplayName() + QStringLiteral("Cannot perform this operation on an empty dataset"));
    DoEvent(FBeforeDelete);
    DoEvent(FBeforeScroll);
    Row* row = FView[size_t(FCur)];
    if (!IsMemory()) DeleteRow(*row);
    RemoveRow(row);
    EnsureRow(FCur);
    if (FCur >= int(FView.size())) FCur = int(FView.size()) - 1;
    FEof = FView.empty();
    FBof = FCur <= 0;
    Notify(int(DataEvent::DataSetChanged));
    DoEvent(FAfterDelete);
    Scrolled();
}

void Dataset::CheckBrowseMode()
{
    if (FState != DataSetState::Edit && FState != DataSetState::Insert) return;
    if (FModified) Post();
    else Cancel();
}

// ---- SQL of posts -------------------------------------------------------------------------------------------

Statement& Dataset::CachedStatement(const QString& sql)
{
    for (auto& st : FStatements)
        if (st->SQL() == sql) return *st;
    if (FStatements.size() >= 16) {
        FStatements.erase(FStatements.begin());
        FInsertQuery = nullptr;
    }
    FStatements.push_back(std::make_unique<Statement>(*FConnection, sql));
    return *FStatements.back();
}

void Dataset::InsertRow(Row& row)
{
    if (!FConnection) throw EDatabaseError(DisplayName() + QStringLiteral("No connection"));
    if (FResolvedTable.isEmpty()) throw EDatabaseError(DisplayName() + QStringLiteral("No table to post the row to"));
    const bool mssql = FConnection->SqlDialect() == DialectKind::MSSQL;
    const bool identity = FKeyField && FKeyIdentity;
    // the columns written: those assigned or holding a value (database defaults apply to the others)
    bool same = FInsertQuery && FInsertMask.size() == FFields.size();
    if (FInsertMask.size() != FFields.size()) FInsertMask.assign(FFields.size(), 0);
    for (size_t i = 0; i < FFields.size(); ++i) {
        const Field* f = FFields[i].get();
        char use = 0;
        if (f->Kind() == FieldKind::Data && FColumnOfField[i] >= 0 && !(f == FKeyField && FKeyIdentity))
            use = FChanged[i] || !row.Values[i].isNull();
        if (FInsertMask[i] != use) { FInsertMask[i] = use; same = false; }
    }
    if (!same) {
        FInsertQuery = nullptr;
        FInsertCols.clear();
        for (size_t i = 0; i < FFields.size(); ++i)
            if (FInsertMask[i]) FInsertCols.push_back(FFields[i].get());
        QString sql = mssql && identity ? QStringLiteral("set nocount on; insert into ") : QStringLiteral("insert into ");
        sql += FConnection->QuoteIdentifier(FResolvedTable);
        if (FInsertCols.empty()) {
            sql += QStringLiteral(" default values");
        } else {
            QString names, marks;
            for (const Field* f : FInsertCols) {
                if (!names.isEmpty()) { names += QStringLiteral(", "); marks += QStringLiteral(", "); }
                names += FConnection->QuoteIdentifier(f->FieldName());
                marks += u'?';
            }
            sql += QStringLiteral(" (") + names + QStringLiteral(") values (") + marks + u')';
        }
        if (mssql && identity) sql += QStringLiteral("; select cast(scope_identity() as bigint)");
        FInsertQuery = &CachedStatement(sql);
    }
    FConnection->BeforeStatement();
    Statement& q = *FInsertQuery;
    for (size_t i = 0; i < FInsertCols.size(); ++i)
        q.Bind(int(i), row.Values[size_t(FInsertCols[i]->FIndex)], FInsertCols[i]->DataType());
    q.Exec();
    if (identity) {
        const QVariant id = q.LastIdentity();
        row.Values[size_t(FKeyField->FIndex)] = FKeyField->Convert(id);
    }
}

void Dataset::UpdateRow(Row& row)
{
    std::vector<const Field*> cols;
    for (const auto& f : FFields)
        if (f->Kind() == FieldKind::Data && FColumnOfField[size_t(f->FIndex)] >= 0 && FChanged[size_t(f->FIndex)])
            cols.push_back(f.get());
    if (cols.empty()) return;
    if (!FConnection) throw EDatabaseError(DisplayName() + QStringLiteral("No connection"));
    if (FResolvedTable.isEmpty()) throw EDatabaseError(DisplayName() + QStringLiteral("No table to post the row to"));
    if (!FKeyField) throw EDatabaseError(DisplayName() + QStringLiteral("No key field to update table '%1'").arg(FResolvedTable));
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
    q.Bind(int(cols.size()), key, FKeyField->DataType());
    q.Exec();
    const int n = q.RowsAffected();
    if (n == 0) throw EDatabaseError(DisplayName() + QStringLiteral("Update command updated 0 rows instead of 1 (table '%1')").arg(FResolvedTable));
}

void Dataset::DeleteRow(Row& row)
{
    if (!FConnection) throw EDatabaseError(DisplayName() + QStringLiteral("No connection"));
    if (FResolvedTable.isEmpty()) throw EDatabaseError(DisplayName() + QStringLiteral("No table to delete the row from"));
    if (!FKeyField) throw EDatabaseError(DisplayName() + QStringLiteral("No key field to delete from table '%1'").arg(FResolvedTable));
    const QVariant key = row.Values[size_t(FKeyField->FIndex)];
    if (key.isNull()) throw EDatabaseError(DisplayName() + QStringLiteral("The row to delete has no key value"));
    const QString sql = QStringLiteral("delete from ") + FConnection->QuoteIdentifier(FResolvedTable) + QStringLiteral(" where ")
        + FConnection->QuoteIdentifier(FKeyField->FieldName()) + QStringLiteral(" = ?");
    FConnection->BeforeStatement();
    Statement& q = CachedStatement(sql);
    q.Bind(0, key, FKeyField->DataType());
    q.Exec();
    if (q.RowsAffected() == 0)
        throw EDatabaseError(DisplayName() + QStringLiteral("Delete command deleted 0 rows instead of 1 (table '%1')").arg(FResolvedTable));
}

// ---- filter, index, master ----------------------------------------------------------------------------------

void Dataset::ParseFilter()
{
    FFilterTerms.clear();
    const QString text = FFilter.trimmed();
    if (text.isEmpty()) return;
    static const QRegularExpression andSplit(QStringLiteral("\\s+and\\s+"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression term(QStringLiteral("^\\s*\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?\\s*=\\s*(?:'((?:[^']|'')*)'|(-?\\d+(?:\\.\\d+)?))\\s*$"));
    for (const QString& part : text.split(andSplit)) {
        const QRegularExpressionMatch m = term.match(part);
        if (!m.hasMatch()) throw EDatabaseError(DisplayName() + QStringLiteral("Invalid filter expression: %1").arg(FFilter));
        Field& f = FieldByName(m.captured(1));
        QVariant v = m.capturedStart(2) >= 0 ? QVariant(m.captured(2).replace(QStringLiteral("''"), QStringLiteral("'")))
                                             : QVariant(m.captured(3));
        FFilterTerms.emplace_back(&f, f.Convert(v));
    }
}

void Dataset::SetFilter(const QString& text)
{
    if (Active()) CheckBrowseMode();
    FFilter = text;
    if (Active() && FFiltered) {
        ParseFilter();
        RebuildView(false);
        EnsureRow(0);
        FCur = FView.empty() ? -1 : 0;
        FBof = true;
        FEof = FView.empty();
        Notify(int(DataEvent::DataSetChanged));
        Scrolled();
    }
}

void Dataset::SetFiltered(bool on)
{
    if (on == FFiltered) return;
    if (Active()) CheckBrowseMode();
    FFiltered = on;
    if (!Active()) return;
    if (on) ParseFilter();
    RebuildView(!on);
    EnsureRow(0);
    if (on) FCur = FView.empty() ? -1 : 0;
    FBof = FCur <= 0;
    FEof = FView.empty();
    Notify(int(DataEvent::DataSetChanged));
    Scrolled();
}

void Dataset::SetIndexFieldNames(const QString& v)
{
    if (v == FIndexFieldNames) return;
    if (Active()) CheckBrowseMode();
    FIndexFieldNames = v;
    FRangeValid = false;
    FOrderValid = false;
    if (!Active()) return;
    ParseFieldList(v);
    FetchAll();
    RebuildView(true);
    Notify(int(DataEvent::DataSetChanged));
}

void Dataset::SetMasterSource(DataSource* ds)
{
    if (ds == FMasterSource) return;
    if (ds && ds->DataSet() == this) throw EDatabaseError(DisplayName() + QStringLiteral("A dataset cannot be its own master"));
    if (FMasterSource) FMasterSource->RemoveDetail(this);
    FMasterSource = ds;
    FRangeValid = false;
    if (FMasterSource) FMasterSource->AddDetail(this);
}

void Dataset::MasterChanged(const Field* field)
{
    if (!Active() || FInMasterChange || !FMasterSource || FMasterFields.isEmpty()) return;
    if (field) {
        bool relevant = false;
        for (const QString& n : FMasterFields.split(u';', Qt::SkipEmptyParts))
            if (n.trimmed().compare(field->FieldName(), Qt::CaseInsensitive) == 0) relevant = true;
        if (!relevant) return;
    }
    const QVariantList vals = MasterValues();
    bool same = vals.size() == FLastMasterValues.size();
    for (int i = 0; same && i < vals.size(); ++i) same = ValuesEqual(vals[i], FLastMasterValues[i]);
    if (same) return;
    FInMasterChange = true;
    try {
        CheckBrowseMode();
        FLastMasterValues = vals;
        FRangeValid = false;
        if (IsRangeLink()) {
            RebuildView(false);
        } else {
            FCursor.reset();
            ClearRows();
            if (!IsMemory()) OpenCursor();
            RebuildView(false);
        }
        EnsureRow(0);
        FCur = FView.empty() ? -1 : 0;
        FBof = true;
        FEof = FView.empty();
    } catch (...) {
        FInMasterChange = false;
        throw;
    }
    FInMasterChange = false;
    Notify(int(DataEvent::DataSetChanged));
    Scrolled();
}

// ---- data sources -------------------------------------------------------------------------------------------

void Dataset::AttachDataSource(DataSource* ds)
{
    if (std::find(FDataSources.begin(), FDataSources.end(), ds) == FDataSources.end()) FDataSources.push_back(ds);
}

void Dataset::DetachDataSource(DataSource* ds)
{
    FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), ds), FDataSources.end());
}

void Dataset::Notify(int event, const Field* field)
{
    if (FDataSources.empty()) return;
    const DataEvent e = DataEvent(event);
    const bool masterMatters = e == DataEvent::ActiveChanged || e == DataEvent::DataSetChanged || e == DataEvent::Scrolled
        || (e == DataEvent::RecordChanged && field);
    const std::vector<DataSource*> sources = FDataSources;
    for (DataSource* ds : sources) {
        if (masterMatters) ds->NotifyDetails(field);
        if (FDisableCount > 0) {
            FNotifyPending = true;
            continue;
        }
        ds->Notify(e, const_cast<Field*>(field));
    }
}

void Dataset::EnableControls()
{
    if (FDisableCount == 0) return;
    if (--FDisableCount > 0) return;
    FNotifyPending = false;
    const std::vector<DataSource*> sources = FDataSources;
    for (DataSource* ds : sources) ds->Notify(DataEvent::DataSetChanged, nullptr);
}

// ---- Query, Table -------------------------------------------------------------------------------------------

Query::Query(Connection* connection) : Dataset(connection) {}

Query::~Query() = default;

void Query::SetSQL(const QString& sql)
{
    if (sql == FSQL) return;
    Close();
    FSQL = sql;
    FParams.Rebuild(Dialect::ParamNames(sql));
    FExec.reset();
}

void Query::ConnectionClosing()
{
    FExec.reset();
    Dataset::ConnectionClosing();
}

int Query::ExecSQL()
{
    Connection* c = GetConnection();
    if (!c) throw EDatabaseError(DisplayName() + QStringLiteral("No connection"));
    c->CheckConnected();
    if (!FExec || FExecText != FSQL) {
        FExec.reset();
        const QString text = Dialect::ExtractParams(c->RewriteSQL(FSQL), FExecNames);
        auto q = std::make_unique<QSqlQuery>(c->SqlDatabase());
        c->Prepare(*q, text);
        FExec = std::move(q);
        FExecText = FSQL;
    }
    for (int i = 0; i < FExecNames.size(); ++i) {
        Param& p = FParams.ParamByName(FExecNames[i]);
        FExec->bindValue(i, DriverValue(*c, p.Value(), p.DataType()));
    }
    c->BeforeStatement();
    c->Exec(*FExec, FSQL);
    FRowsAffected = FExec->numRowsAffected();
    FExec->finish();
    return FRowsAffected;
}

void Table::SetTableName(const QString& name)
{
    if (name == FTableName) return;
    Close();
    FTableName = name;
}

QString Table::SelectSQL() const
{
    if (FTableName.isEmpty()) return {};
    const Connection* c = GetConnection();
    return QStringLiteral("select * from ") + (c ? c->QuoteIdentifier(FTableName) : FTableName);
}

bool Table::FindKey(const QVariantList& values)
{
    const QString fields = IndexFieldNames().isEmpty() ? KeyFieldName() : IndexFieldNames();
    if (fields.isEmpty()) throw EDatabaseError(DisplayName() + QStringLiteral("No index fields to find a key"));
    return Locate(fields, values);
}

}  // namespace db
