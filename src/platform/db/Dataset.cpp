/*
 * Holds a dataset's rows in memory. Rows are built in RowBlocks arenas; FRows lists them all and
 * FView lists the ones shown, in order, with FCur as the index into FView. Rows are read from the
 * cursor only as far as EnsureRow is asked, so navigation, Locate, Lookup and FindKey fetch only
 * what they need. Edits work on a copy (FEditRow), and inserts work on a row placed in the view
 * (FInsertRow); Post writes the row through InsertRow or UpdateRow before keeping it. ActiveRow
 * decides which row field reads and writes reach, and Notify passes events to data sources and
 * master-detail links.
 */
#include "platform/db/Dataset.h"

#include "platform/db/DataSource.h"
#include "platform/db/DatasetInternal.h"
#include "platform/rtl/Exception.h"

#include <QVarLengthArray>
#include <algorithm>

namespace db {

Dataset::Dataset(Connection* connection)
{
    SetConnection(connection);
}

Dataset::~Dataset()
{
    // Close can raise from event handlers. An exception leaving a destructor would end the
    // program, so the failure is swallowed and teardown goes on.
    try {
        Close();
    } catch (...) {
    }
    FEditRow.reset();
    DestroyRows();
    if (FMasterSource) FMasterSource->RemoveDetail(this);
    // The loop uses a copy because the observers told by DataSetDestroyed may change the list of
    // sources.
    const std::vector<DataSource*> sources = FDataSources;
    for (DataSource* ds : sources) ds->DataSetDestroyed();
    if (FConnection) FConnection->UnregisterDataset(this);
}

void Dataset::SetConnection(Connection* c)
{
    if (c == FConnection) return;
    // An open dataset is closed before it moves, so its cursor is not carried over to another
    // connection.
    if (Active()) Close();
    if (FConnection) FConnection->UnregisterDataset(this);
    FConnection = c;
    if (FConnection) FConnection->RegisterDataset(this);
}

QString Dataset::DisplayName() const
{
    // Prefix for every error message: "Name: " for a named dataset, nothing for an unnamed one.
    return FName.isEmpty() ? QString() : FName + QStringLiteral(": ");
}

void Dataset::CheckActive() const
{
    if (!Active())
        throw EDatabaseError(DisplayName() + QStringLiteral("Cannot perform this operation on a closed dataset"));
}

// For example, "add a field" gives "Cannot add a field on an open dataset".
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
    // Fields can be added only while the dataset is closed, because each new row is sized to the
    // field count at the time it is made.
    CheckInactive("add a field");
    // The index key is the lower-case name, so "Amount" and "AMOUNT" clash and FindField ignores
    // case.
    const QString key = name.toLower();
    if (FFieldIndex.contains(key))
        throw EDatabaseError(DisplayName() + QStringLiteral("Duplicate field name '%1'").arg(name));
    auto f = std::make_unique<Field>(this, name, type, size, FieldKind::Data);
    f->FDeclared = true;
    // FIndex is the field's slot both in each row's Values and in FChanged.
    f->FIndex = int(FFields.size());
    Field& ref = *f;
    FFieldIndex.insert(key, f.get());
    FFields.push_back(std::move(f));
    return ref;
}

Field& Dataset::AddCalcField(const QString& name, FieldType type, int size)
{
    // Declared as a data field and then retagged. From then on FieldAssigned refuses it outside
    // CalcFields, and CalculateRow clears it before each calculation.
    Field& f = AddField(name, type, size);
    f.FKind = FieldKind::Calculated;
    return f;
}

Field& Dataset::AddLookupField(const QString& name, FieldType type, int size, Dataset* lookupDataSet,
                               const QString& lookupKeyFields, const QString& lookupResultField,
                               const QString& keyFields)
{
    // KeyFields names fields of this dataset. LookupValue matches their values against
    // LookupKeyFields in the lookup dataset each time the field is read.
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
    // Names are split on ';' and trimmed, and empty parts are skipped, so "A; ;B" gives A and B.
    // An unknown name raises through FieldByName.
    for (const QString& part : names.split(u';', Qt::SkipEmptyParts)) out.push_back(&FieldByName(part.trimmed()));
    return out;
}

// ---- row blocks ------------------------------------------------------------------------------------------------

namespace {

// Full-size blocks given up by closed datasets, kept for the next ones (up to a cap): a block handed back to
// the C library lets it return the pages, and the next dataset pays the first touch of every page again.
thread_local bool tSpareGone = false;  // the thread is ending: blocks go straight back
// The destructor marks the thread as ending, so blocks released after the store has gone are freed
// instead of being pushed into a destroyed vector.
struct SpareBlocks {
    static constexpr std::size_t kKept = 512;  // 32 MB
    std::vector<RowBlocks::Block> Blocks;
    ~SpareBlocks() { tSpareGone = true; }
};
thread_local SpareBlocks tSpare;

}  // namespace

// Each new block is twice the size of the last one, up to kLargest, and a request larger than that
// gets a block of its own size. Only a block of exactly kLargest is taken from the spares, since
// those are the only ones kept.
void RowBlocks::AddBlock(std::size_t bytes)
{
    std::size_t size = FBlocks.empty() ? kFirst : std::min(FBlocks.back().Size * 2, kLargest);
    if (size < bytes) size = bytes;
    if (size == kLargest && !tSpareGone && !tSpare.Blocks.empty()) {
        FBlocks.push_back(std::move(tSpare.Blocks.back()));
        tSpare.Blocks.pop_back();
    } else {
        // The storage is left uninitialised because rows are built into it with placement new.
        FBlocks.push_back({std::make_unique_for_overwrite<std::max_align_t[]>(size / kAlign), size});
    }
    FUsed = 0;
}

void RowBlocks::Release()
{
    // Full-size blocks go to the thread's spares until kKept are held; clear() frees the rest.
    for (Block& b : FBlocks)
        if (b.Size == kLargest && !tSpareGone && tSpare.Blocks.size() < SpareBlocks::kKept)
            tSpare.Blocks.push_back(std::move(b));
    FBlocks.clear();
    FUsed = 0;
}

// ---- rows ---------------------------------------------------------------------------------------------------

Dataset::Row* Dataset::NewRow()
{
    // Blocks are created with the first row, so a dataset that never holds a row allocates none.
    if (!FBlocks) FBlocks = std::make_unique<RowBlocks>();
    // The row's Values vector is sized to the field count and allocates from the same blocks
    // through RowAllocator.
    Row* r = new (FBlocks->Allocate(sizeof(Row))) Row(FFields.size(), RowAllocator<QVariant>(FBlocks.get()));
    // Ids keep growing across ClearRows and are never reset here, so a bookmark to a freed row
    // cannot match a later one.
    r->Id = FNextRowId++;
    return r;
}

void Dataset::DestroyRow(Row* row)
{
    // Only the destructor runs, to release the variants' own data. The memory belongs to the
    // blocks and goes back with them.
    row->~Row();
}

void Dataset::DestroyRows()
{
    for (Row* r : FRows) DestroyRow(r);
    FRows.clear();
    if (FBlocks) FBlocks->Release();
}

// Order of priority: the row under calculation, then a row borrowed by ValueAt, DisplayTextAt or
// FindKey, then the edit copy, then the row being inserted, then the current view row. The result
// is null when none of these exists.
Dataset::Row* Dataset::ActiveRow() const
{
    if (FCalcRow) return FCalcRow;
    if (FTempRow) return FTempRow;
    if (FState == DataSetState::Edit && FEditRow) return FEditRow.get();
    if (FState == DataSetState::Insert && FInsertRow) return FInsertRow;
    if (FCur >= 0 && FCur < int(FView.size())) return FView[size_t(FCur)];
    return nullptr;
}

// The row is marked valid before the handler runs, so a read of its own calculated field inside
// OnCalcFields does not start again. Calculated slots are cleared first, so any the handler leaves
// unset read as null. FCalcRow and FState are restored even when the handler raises.
void Dataset::CalculateRow(Row& row) const
{
    auto* self = const_cast<Dataset*>(this);
    row.CalcValid = true;
    if (!FOnCalcFields) return;
    bool any = false;
    for (const auto& f : FFields)
        if (f->IsCalculated()) {
            row.Values[size_t(f->FIndex)] = QVariant();
            any = true;
        }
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

// Returns null when the lookup dataset is missing or closed, and also when any key value is null.
// For example, with KeyFields "A;B" and B null, it returns null without searching.
QVariant Dataset::LookupValue(const Field& f, Row& row) const
{
    Dataset* ds = f.LookupDataSet();
    if (!ds || !ds->Active()) return QVariant();
    QVariantList keys;
    for (Field* k : ParseFieldList(f.KeyFields())) keys << RowFieldValue(row, *k);
    for (const QVariant& k : keys)
        if (k.isNull()) return QVariant();
    // The value found is converted to this field's own type.
    return f.Convert(ds->Lookup(f.LookupKeyFields(), keys, f.LookupResultField()));
}

QVariant Dataset::RowFieldValue(Row& row, const Field& f) const
{
    if (f.IsLookup()) return LookupValue(f, row);
    // A calculated value is recomputed only when the row is marked stale and is not the row
    // already under calculation.
    if (f.IsCalculated() && !row.CalcValid && FCalcRow != &row) CalculateRow(row);
    return row.Values[size_t(f.FIndex)];
}

QVariant Dataset::FieldValue(const Field& f) const
{
    Row* r = ActiveRow();
    if (!r) return QVariant();
    return RowFieldValue(*r, f);
}

// Gives a pointer into the active row for data fields only; for calculated and lookup fields it
// gives null.
const QVariant* Dataset::StoredValue(const Field& f) const
{
    if (f.FKind != FieldKind::Data) return nullptr;
    Row* r = ActiveRow();
    return r ? &r->Values[size_t(f.FIndex)] : nullptr;
}

// The old value is the view row itself, because Edit puts changes on FEditRow and leaves the view
// row untouched. An inserted row has no old value.
QVariant Dataset::FieldOldValue(const Field& f) const
{
    if (FState == DataSetState::Insert) return QVariant();
    if (FCur >= 0 && FCur < int(FView.size())) return FView[size_t(FCur)]->Values[size_t(f.FIndex)];
    return QVariant();
}

// Inside OnCalcFields, only calculated and lookup fields may be set, and they go straight into the
// row being calculated with no flags or events. Otherwise the dataset must be in edit or insert.
// The write then marks the field as changed and the row's calculations as stale, calls OnChange,
// and tells the sources.
void Dataset::FieldAssigned(Field& f, const QVariant& v)
{
    if (FState == DataSetState::CalcFields && FCalcRow) {
        if (!f.IsCalculated() && !f.IsLookup())
            throw EDatabaseError(DisplayName() + QStringLiteral("Field '%1' cannot be modified").arg(f.FieldName()));
        FCalcRow->Values[size_t(f.FIndex)] = f.Convert(v);
        return;
    }
    if (FState != DataSetState::Edit && FState != DataSetState::Insert)
        throw EDatabaseError(
            DisplayName() +
            QStringLiteral("Dataset not in edit or insert mode (assigning field '%1')").arg(f.FieldName()));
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

// The key as text for FPostedKeys; empty when no key field is known.
QString Dataset::KeyText(const Row& row) const
{
    return FKeyField ? row.Values[size_t(FKeyField->FIndex)].toString() : QString();
}

// A row can be missing from the view (for example, filtered out), so the view index is checked.
// The row leaves FRows too, and FTailCount stays in step before the row is destroyed.
void Dataset::RemoveRow(Row* row)
{
    FOrderValid = false;
    const int vi = ViewIndexOf(row);
    if (vi >= 0) FView.erase(FView.begin() + vi);
    if (row->Tail) --FTailCount;
    const auto it = std::find(FRows.begin(), FRows.end(), row);
    if (it != FRows.end()) FRows.erase(it);
    DestroyRow(row);
}

// ---- opening and closing ------------------------------------------------------------------------------------

void Dataset::Open()
{
    // Opening a dataset that is already open does nothing and fires no BeforeOpen.
    if (Active()) return;
    DoEvent(FBeforeOpen);
    try {
        // A memory dataset opens no cursor.
        if (!IsMemory()) OpenCursor();
        CreateFieldsFromResult();
        // An append-only dataset keeps the result's fields but drops its cursor, so it starts with
        // no rows.
        if (FAppendOnly) FCursor.reset();  // its rows are not wanted
        ResolveUpdateTarget();
        FFetchedCount = 0;
        FTailCount = 0;
        FPostedKeys.clear();
        FState = DataSetState::Browse;
        FModified = false;
        if (FFiltered) ParseFilter();
        FLastMasterValues = MasterValues();
        FRangeValid = false;
        // With an index order, every row is needed to sort, so all rows are fetched now unless
        // FNarrowed is set.
        if (!FIndexFieldNames.isEmpty() && !FNarrowed) {
            // the view is made afresh from every row just after: the fetch leaves it alone
            FViewRebuilt = true;
            FetchAll();
            FViewRebuilt = false;
        }
        RebuildView(false);
        ShowFromFirstRow();
    } catch (...) {
        FViewRebuilt = false;
        FCursor.reset();
        FState = DataSetState::Inactive;
        FRangeValid = false;
        ClearRows();
        DropResultFields();
        throw;
    }
    Notify(int(DataEvent::ActiveChanged));
    DoEvent(FAfterOpen);
    // Scroll events fire only when there is a first row to show.
    if (!FView.empty()) Scrolled();
}

// Drops every row and every pointer into them (current, inserted, calculated, borrowed), so none
// is left pointing into blocks that have gone back.
void Dataset::ClearRows()
{
    FOrderValid = false;
    FOrder.clear();
    FView.clear();
    FEditRow.reset();
    DestroyRows();
    FCur = -1;
    FInsertRow = nullptr;
    FCalcRow = nullptr;
    FTempRow = nullptr;
    FTailCount = 0;
    FPostedKeys.clear();
}

void Dataset::Close()
{
    if (!Active()) return;
    // a pending edit is dropped, never stored: the controls and details told below must find no row in edit
    if (FState == DataSetState::Edit || FState == DataSetState::Insert) Cancel();
    DoEvent(FBeforeClose);
    // A closed dataset ends with both Eof and Bof true and with no key field.
    FCursor.reset();
    ReleaseStatements();
    ClearRows();
    FState = DataSetState::Inactive;
    FModified = false;
    FEof = FBof = true;
    FKeyField = nullptr;
    FRangeValid = false;
    FNarrowed = false;
    DropResultFields();
    Notify(int(DataEvent::ActiveChanged));
    DoEvent(FAfterClose);
}

// Close returns early on a dataset that is already closed, so ReleaseStatements runs again here to
// give back that dataset's statements too.
void Dataset::ConnectionClosing()
{
    Close();
    ReleaseStatements();
}

// Runs the select again and tries to return to the same row by key. If there is no key, or the key
// has gone, it keeps the old record number when that row still exists, and otherwise goes to the
// first row. For example, on row 5 with no key field and 3 rows after the refresh, it lands on row
// 1.
void Dataset::Refresh()
{
    CheckActive();
    // A pending edit is posted or cancelled first.
    CheckBrowseMode();
    QVariant key;
    if (FKeyField && ActiveRow()) key = ActiveRow()->Values[size_t(FKeyField->FIndex)];
    const int oldRec = FCur;
    FCursor.reset();
    ClearRows();
    if (!IsMemory()) OpenCursor();
    if (FAppendOnly) FCursor.reset();
    if (!FIndexFieldNames.isEmpty() && !FNarrowed) FetchAll();
    RebuildView(false);
    FCur = -1;
    if (!key.isNull()) {
        // The search reads rows on demand, so a key far down fetches every row before it.
        for (int i = 0; EnsureRow(i); ++i)
            if (ValuesEqual(FView[size_t(i)]->Values[size_t(FKeyField->FIndex)], key)) {
                FCur = i;
                break;
            }
    }
    if (FCur < 0 && EnsureRow(0)) FCur = oldRec >= 0 && EnsureRow(oldRec) ? oldRec : 0;
    FBof = FCur <= 0;
    FEof = FView.empty();
    Notify(int(DataEvent::DataSetChanged));
    Scrolled();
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
    // While the select is still being read, SQLite counts its rows instead of the dataset reading them all:
    // the rows held are the cursor's own so far (none posted, none added after them, no filter or range), and
    // another statement on the connection leaves the cursor as it is. A row deleted meanwhile has left the
    // table too. The count holds until more rows are read or dropped.
    if (FCursor && FConnection && FConnection->SqliteHandle() && FConnection->SqlDialect() == DialectKind::SQLite &&
        !FFiltered && (!IsRangeLink() || FNarrowed) && FPostedKeys.isEmpty() && FTailCount == 0) {
        Cursor& c = *FCursor;
        // Packs the number fetched (upper 32 bits) and the rows held (lower bits) into one stamp.
        // The cached count is reused only while neither changes; for example, 100 fetched with 98
        // held gives (100 << 32) | 98.
        const qint64 at = (qint64(FFetchedCount) << 32) | qint64(FRows.size());
        if (c.Count < 0 || c.CountAt != at) {
            std::unique_ptr<Statement> st =
                FConnection->TakeStatement(QStringLiteral("select count(*) from (") +
                                           (c.Text.isEmpty() ? FCursorText : c.Text) + QStringLiteral("\n)"));
            for (size_t i = 0; i < c.Binds.size(); ++i) st->Bind(int(i), c.Binds[i].first, c.Binds[i].second);
            // When the count query returns no row, the count is -1, and the rows are then fetched
            // and counted instead.
            c.Count = st->Step() ? st->ColumnValue(0).toInt() : -1;
            c.CountAt = at;
            FConnection->ReleaseStatement(std::move(st));
        }
        if (c.Count >= 0) return c.Count;
    }
    FetchAll();
    int n = int(FView.size());
    // An inserted row that has not been posted is not counted.
    if (FInsertRow && ViewIndexOf(FInsertRow) >= 0) --n;
    return n;
}

int Dataset::RecNo() const
{
    // Record numbers start at 1; the result is 0 when the dataset is closed or has no current row.
    if (!Active() || FCur < 0) return 0;
    return FCur + 1;
}

void Dataset::SetRecNo(int recNo)
{
    CheckActive();
    CheckBrowseMode();
    // A row that cannot be reached leaves the position unchanged and fires no scroll events.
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
    ShowFromFirstRow();
    Scrolled();
}

void Dataset::ShowFromFirstRow()
{
    // Bof is set even on an empty dataset, where Eof is set as well and FCur is -1.
    FCur = EnsureRow(0) ? 0 : -1;
    FBof = true;
    FEof = FCur < 0;
}

void Dataset::Last()
{
    CheckActive();
    CheckBrowseMode();
    DoEvent(FBeforeScroll);
    // Reads every remaining row so that the last one is known.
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
    // At the end, Eof is set, FCur stays on the last row, and no scroll event fires.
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
    // At the first row (or with none), only Bof is set and no event fires.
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
    // Moves one row at a time, so each step fires its own scroll events, and stops early at either
    // end. It returns the rows actually moved: MoveBy(5) from row 8 of 10 moves 2 and returns 2.
    int moved = 0;
    while (distance > 0 && !FEof) {
        const int before = FCur;
        Next();
        if (FCur != before) {
            ++moved;
            --distance;
        } else
            break;
    }
    while (distance < 0 && !FBof) {
        const int before = FCur;
        Prior();
        if (FCur != before) {
            --moved;
            ++distance;
        } else
            break;
    }
    return moved;
}

bool Dataset::Locate(const QString& fieldNames, const QVariant& value)
{
    // A list value is taken as one value per field; any other value is taken as a single value.
    if (value.metaType().id() == QMetaType::QVariantList) return Locate(fieldNames, value.toList());
    return Locate(fieldNames, QVariantList{value});
}

bool Dataset::Locate(const QString& fieldNames, const QVariantList& values)
{
    // Values are converted to the field types first, and a conversion failure counts as no match.
    // Rows are compared in view order and read on demand, so a value that is not in the data reads
    // every row.
    CheckActive();
    CheckBrowseMode();
    const std::vector<Field*> fields = ParseFieldList(fieldNames);
    if (fields.size() != size_t(values.size()))
        throw EDatabaseError(DisplayName() +
                             QStringLiteral("Locate: %1 fields, %2 values").arg(fields.size()).arg(values.size()));
    QVariantList wanted;
    try {
        for (size_t i = 0; i < fields.size(); ++i) wanted << fields[i]->Convert(values[int(i)]);
    } catch (const rtl::EConvertError&) {
        return false;  // a value the field cannot hold matches no row
    }
    for (int i = 0; EnsureRow(i); ++i) {
        Row& r = *FView[size_t(i)];
        bool match = true;
        for (size_t k = 0; k < fields.size() && match; ++k)
            match = ValuesEqual(RowFieldValue(r, *fields[k]), wanted[int(k)]);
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
    // Works like Locate but never moves the current row or fires events. It returns null when the
    // dataset is closed, when the counts differ, when a value cannot be converted, or when no row
    // matches. An unknown field name still raises. One result field gives its value; several give
    // a list in the order named.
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
        for (size_t k = 0; k < fields.size() && match; ++k)
            match = ValuesEqual(RowFieldValue(r, *fields[k]), wanted[int(k)]);
        if (!match) continue;
        if (results.size() == 1) return RowFieldValue(r, *results[0]);
        QVariantList out;
        for (Field* f : results) out << RowFieldValue(r, *f);
        return out;
    }
    return QVariant();
}

// The rows still to come are the select's own remaining rows, as the database would select them again: none
// posted or appended by this dataset meanwhile, no filter or range, on the native SQLite driver.
bool Dataset::PendingRowsAsSelected() const
{
    // RecordCount makes the same test, except that it accepts a range link once FNarrowed is set.
    return FCursor && FConnection && FConnection->SqliteHandle() && FConnection->SqlDialect() == DialectKind::SQLite &&
           !FFiltered && !IsRangeLink() && FPostedKeys.isEmpty() && FTailCount == 0;
}

bool Dataset::FindKey(const Field& key, const QVariant& value, const Field* shown, int& row, QString& text)
{
    // Searches the rows already read first. When the remaining rows are exactly the select's own,
    // SQLite runs the select again, filtered on the key column, so a row far down is found without
    // reading the rows before it; row then stays -1 because that row is not in the view. Otherwise
    // the cursor is read on until a match. A null value, or a closed dataset, finds nothing.
    row = -1;
    text.clear();
    if (!Active() || value.isNull()) return false;
    QVariant wanted;
    try {
        wanted = key.Convert(value);
    } catch (const rtl::EConvertError&) {
        return false;
    }
    auto textOf = [&](Row& r) {
        if (!shown) return;
        Row* saved = FTempRow;
        FTempRow = &r;
        try {
            text = shown->DisplayText();
        } catch (...) {
            FTempRow = saved;
            throw;
        }
        FTempRow = saved;
    };
    // The row being inserted never counts as a match.
    auto matches = [&](Row& r) { return &r != FInsertRow && ValuesEqual(RowFieldValue(r, key), wanted); };
    for (int i = 0; i < int(FView.size()); ++i)
        if (matches(*FView[size_t(i)])) {
            row = i;
            if (shown) text = DisplayTextAt(i, *shown);
            return true;
        }
    // The search can be done in SQL only for a data field that has a column in the result.
    const int col = key.Kind() == FieldKind::Data && size_t(key.FIndex) < FColumnOfField.size()
                        ? FColumnOfField[size_t(key.FIndex)]
                        : -1;
    if (col >= 0 && PendingRowsAsSelected()) {
        // the select again, narrowed to the key: the rows before it stay unread
        Cursor keyed(FConnection);
        keyed.Native = FConnection->TakeStatement(
            QStringLiteral("select * from (") + FCursorText + QStringLiteral("\n) where ") +
            FConnection->QuoteIdentifier(FCursor->Record().fieldName(col)) + QStringLiteral(" = ?"));
        keyed.Texts.resize(size_t(keyed.Native->ColumnCount()));
        const std::vector<std::pair<QVariant, FieldType>>& binds = FCursor->Binds;
        // The select's own parameters are bound first, in their order, and the key value goes last
        // for the trailing "?".
        for (size_t i = 0; i < binds.size(); ++i) keyed.Native->Bind(int(i), binds[i].first, binds[i].second);
        keyed.Native->Bind(int(binds.size()), wanted, key.DataType());
        while (keyed.Native->Step()) {
            // A throwaway row using the default allocator, outside the blocks, used only to read
            // values and display text.
            Row r(FFields.size(), RowAllocator<QVariant>());
            ReadValues(keyed, r);
            if (!matches(r)) continue;
            textOf(r);
            return true;
        }
        return false;
    }
    // The search goes on from the first row not yet read.
    for (int i = int(FView.size()); EnsureRow(i); ++i)
        if (matches(*FView[size_t(i)])) {
            row = i;
            if (shown) text = DisplayTextAt(i, *shown);
            return true;
        }
    return false;
}

Bookmark Dataset::GetBookmark() const
{
    if (!Active() || FCur < 0 || FCur >= int(FView.size())) return {};
    // A bookmark holds the row's id, not its position, so it still finds the row after rows before
    // it are added or removed.
    return Bookmark{FView[size_t(FCur)]->Id};
}

bool Dataset::BookmarkValid(const Bookmark& b) const
{
    // A bookmark is valid only while its row is in the view; a deleted or filtered-out row does
    // not count.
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
    // The current row is read directly so that edit values show. Any other row is borrowed through
    // FTempRow, which is cleared even when the read raises.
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
    // StateChanged is sent only when the state really changes.
    if (FState == s) return;
    FState = s;
    Notify(int(DataEvent::StateChanged));
}

void Dataset::BeginInsertAppend(bool append)
{
    // Pending edits are settled first. An append-only dataset then discards all its rows and its
    // cursor, so the view holds nothing but the new row.
    CheckActive();
    CheckCanModify();
    CheckBrowseMode();
    DoEvent(FBeforeInsert);
    DoEvent(FBeforeScroll);
    if (FAppendOnly) {
        FCursor.reset();
        FOrder.clear();
        FView.clear();
        DestroyRows();
        FTailCount = 0;
        FPostedKeys.clear();
        FCur = -1;
    }
    Row* raw = NewRow();
    FOrderValid = false;
    // The row is appended at the end, also when there is no current row. Otherwise it goes before
    // the current row and takes that row's place at FCur.
    if (append || FCur < 0 || FCur >= int(FView.size())) {
        // A row added while the cursor still has rows is marked Tail and counted. This turns off
        // RecordCount's SQL count and FindKey's search in SQL.
        if (FCursor) {
            raw->Tail = true;
            ++FTailCount;
        }
        FRows.push_back(raw);
        FView.push_back(raw);
        FCur = int(FView.size()) - 1;
    } else {
        Row* before = FView[size_t(FCur)];
        // An inserted row takes the Tail mark of the row it is placed before.
        raw->Tail = before->Tail;
        if (raw->Tail) ++FTailCount;
        FRows.insert(std::find(FRows.begin(), FRows.end(), before), raw);
        FView.insert(FView.begin() + FCur, raw);
    }
    FInsertRow = raw;
    FChanged.assign(FFields.size(), false);
    FState = DataSetState::Insert;
    // If the master values or OnNewRecord raise, the row is removed, the dataset returns to
    // browse, and FCur is pulled back inside the view.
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
    // Values set by master links or OnNewRecord do not count as a user change, so CheckBrowseMode
    // cancels a new row nobody touched.
    FModified = false;
    Notify(int(DataEvent::StateChanged));
    Notify(int(DataEvent::DataSetChanged));
    DoEvent(FAfterInsert);
    FBof = FEof = false;
    Scrolled();
}

void Dataset::Append()
{
    BeginInsertAppend(true);
}
void Dataset::Insert()
{
    BeginInsertAppend(false);
}

void Dataset::Edit()
{
    CheckActive();
    // When already editing, this does nothing; on an empty dataset it appends instead.
    if (FState == DataSetState::Edit || FState == DataSetState::Insert) return;
    CheckCanModify();
    if (IsEmpty()) {
        Append();
        return;
    }
    DoEvent(FBeforeEdit);
    // Edits go to a full copy of the current row. The view row keeps its old values until Post
    // moves them over, and Cancel only drops the copy.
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
        // A key field marked as identity may be null while inserting.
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
        // The check counts QString length against Size: with Size 10, a 12-character value raises
        // before anything is sent.
        const qsizetype len = v.toString().size();
        if (len > f->Size())
            throw EDatabaseError(
                DisplayName() +
                QStringLiteral("String or binary data would be truncated in column '%1' (%2 characters, at most %3)")
                    .arg(f->FieldName())
                    .arg(len)
                    .arg(f->Size()));
    }
}

void Dataset::Post()
{
    // Outside edit or insert this does nothing. The required and width checks run after
    // BeforePost, so the handler can still fill or trim values.
    CheckActive();
    if (FState != DataSetState::Edit && FState != DataSetState::Insert) return;
    DoEvent(FBeforePost);
    if (FState != DataSetState::Edit && FState != DataSetState::Insert) return;  // the handler cancelled
    Row& r = *ActiveRow();
    CheckRequired(r);
    CheckWidths(r);
    const bool inserting = FState == DataSetState::Insert;
    // A memory dataset keeps the change only in its own rows.
    if (!IsMemory()) {
        if (inserting)
            InsertRow(r);
        else
            UpdateRow(r);
    }
    // For an edit, the copy's values replace the view row's, so the row keeps its id and its
    // place.
    Row* target = inserting ? FInsertRow : FView[size_t(FCur)];
    if (!inserting) {
        target->Values = std::move(FEditRow->Values);
        FEditRow.reset();
    }
    target->CalcValid = false;
    FOrderValid = false;
    // Keys posted while the cursor is open are recorded, which makes PendingRowsAsSelected and
    // RecordCount's SQL count no longer apply.
    if (FCursor && FKeyField) FPostedKeys.insert(KeyText(*target));
    FInsertRow = nullptr;
    FModified = false;
    FState = DataSetState::Browse;
    // The view is rebuilt only when a filter, range or index order could move or hide the row. If
    // the row has left the view, FCur is kept within bounds.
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
    // A cancelled insert removes its row, and the position is pulled back if it was past the end.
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
    // Only a cancelled insert changes the rows shown, so only then are Bof and Eof recomputed and
    // scroll events sent.
    if (wasInsert) {
        FBof = FCur <= 0;
        FEof = FView.empty();
        Scrolled();
    }
}

void Dataset::Delete()
{
    CheckActive();
    // Deleting during an insert only cancels the new row.
    if (FState == DataSetState::Insert) {
        Cancel();
        return;
    }
    CheckCanModify();
    CheckBrowseMode();
    if (IsEmpty() || FCur < 0)
        throw EDatabaseError(DisplayName() + QStringLiteral("Cannot perform this operation on an empty dataset"));
    DoEvent(FBeforeDelete);
    DoEvent(FBeforeScroll);
    Row* row = FView[size_t(FCur)];
    // The row is deleted in the database first; if that raises, the row stays.
    if (!IsMemory()) DeleteRow(*row);
    RemoveRow(row);
    // Reads the next row into the slot the deleted row left, so the position moves to the row
    // after it, or to the new last row at the end.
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
    // Leaving edit or insert stores the row when a field was assigned and drops it otherwise.
    // Navigation, Refresh and inserts call this first.
    if (FState != DataSetState::Edit && FState != DataSetState::Insert) return;
    if (FModified)
        Post();
    else
        Cancel();
}

// ---- data sources -------------------------------------------------------------------------------------------

void Dataset::AttachDataSource(DataSource* ds)
{
    // A source attached twice is kept once.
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
    // Details hear opens, whole-dataset changes, scrolls and field changes, but not state changes
    // or row reloads.
    const bool masterMatters = e == DataEvent::ActiveChanged || e == DataEvent::DataSetChanged ||
                               e == DataEvent::Scrolled || (e == DataEvent::RecordChanged && field);
    // a source may detach while being told: the ones of this moment, held without a heap copy
    const QVarLengthArray<DataSource*, 8> sources(FDataSources.begin(), FDataSources.end());
    for (DataSource* ds : sources) {
        if (masterMatters) ds->NotifyDetails(field);
        // Details are told even while controls are disabled; controls are held back and later get
        // one DataSetChanged from EnableControls.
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
    // Calls nest, so only the call that brings the count to zero sends DataSetChanged to every
    // source, whether or not an event was held back; extra calls at zero do nothing.
    if (--FDisableCount > 0) return;
    FNotifyPending = false;
    const std::vector<DataSource*> sources = FDataSources;
    for (DataSource* ds : sources) ds->Notify(DataEvent::DataSetChanged, nullptr);
}

}  // namespace db
