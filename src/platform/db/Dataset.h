#pragma once
// Datasets as the module uses them: a cursor over rows with states browse/edit/insert, every posted change
// sent to the database at once (no cached updates), fields, events, master-detail links, filter, locate,
// bookmarks and rows fetched on demand.
#include "platform/db/Connection.h"
#include "platform/db/Field.h"
#include "platform/db/Params.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;

namespace db {

class DataSource;
class Statement;
class RowBlocks;

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };

// A remembered row; stays valid while the row exists in the dataset.
struct Bookmark {
    qint64 RowId = 0;
    bool IsValid() const { return RowId != 0; }
    friend bool operator==(const Bookmark&, const Bookmark&) = default;
};

#define DB_DATASET_EVENT(Name)          \
public:                                 \
    const NotifyEvent& Name() const     \
    {                                   \
        return F##Name;                 \
    }                                   \
    void Set##Name(NotifyEvent handler) \
    {                                   \
        F##Name = std::move(handler);   \
    }                                   \
                                        \
private:                                \
    NotifyEvent F##Name;

class Dataset {
public:
    using NotifyEvent = std::function<void(Dataset&)>;

    explicit Dataset(Connection* connection = nullptr);
    virtual ~Dataset();
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    // Component name, used in messages.
    const QString& Name() const { return FName; }
    void SetName(const QString& v) { FName = v; }
    Connection* GetConnection() const { return FConnection; }
    void SetConnection(Connection* c);

    // Declared fields (before opening). When no data field is declared, the fields come from the result
    // columns at each open; declared calculated and lookup fields follow them.
    Field& AddField(const QString& name, FieldType type, int size = 0);
    Field& AddCalcField(const QString& name, FieldType type, int size = 0);
    Field& AddLookupField(const QString& name, FieldType type, int size, Dataset* lookupDataSet,
                          const QString& lookupKeyFields, const QString& lookupResultField, const QString& keyFields);
    int FieldCount() const { return int(FFields.size()); }
    Field& Fields(int i) const { return *FFields.at(size_t(i)); }
    Field* FindField(const QString& name) const;    // null when unknown
    Field& FieldByName(const QString& name) const;  // raises EDatabaseError naming the field
    QStringList FieldNames() const;

    // Opening an open dataset does nothing; Close drops pending changes.
    void Open();
    void Close();
    bool Active() const { return FState != DataSetState::Inactive; }
    void SetActive(bool on) { on ? Open() : Close(); }
    // Reads the rows again and returns to the same row (by key) when it still exists.
    void Refresh();
    DataSetState State() const { return FState; }
    bool Modified() const { return FModified; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }

    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    bool IsEmpty();
    int RecordCount();  // visible posted rows: fetches the rest of the rows
    int RecNo() const;  // 1-based position of the current row, 0 when none
    void SetRecNo(int recNo);

    // Exact, case-sensitive match of every field ("Categoria;Clave"); moves there when found.
    bool Locate(const QString& fieldNames, const QVariant& value);
    bool Locate(const QString& fieldNames, const QVariantList& values);
    // The result field(s) of the first matching row without moving; null when none.
    QVariant Lookup(const QString& keyFields, const QVariantList& keyValues, const QString& resultField);
    // The first visible posted row whose `key` equals `value` (as Locate matches), without moving: `row` its
    // view index once it has been read, else -1; `text` the display text of `shown` in it (empty without one).
    // While an SQLite select is still being read, a row not read yet is selected by its key alone, so that the
    // rows before it are not read; otherwise rows are read until it comes. False when no row has the key.
    bool FindKey(const Field& key, const QVariant& value, const Field* shown, int& row, QString& text);

    Bookmark GetBookmark() const;
    bool BookmarkValid(const Bookmark& b) const;
    void GotoBookmark(const Bookmark& b);  // raises EDatabaseError when the row is gone

    // Editing. Append/Insert: BeforeInsert, new row, master key, OnNewRecord, AfterInsert, AfterScroll.
    // Edit on an empty dataset appends. Post: BeforePost (may raise: state and row stay), required and width
    // checks, the SQL, AfterPost. Moving, filtering or refreshing posts a modified row first.
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();

    // Filter text "field = value" (several joined by "and"); values are numbers or 'text'.
    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& text);
    bool Filtered() const { return FFiltered; }
    void SetFiltered(bool on);
    // Client-side order ("a;b"); with MasterSource and MasterFields it is also the range link.
    const QString& IndexFieldNames() const { return FIndexFieldNames; }
    void SetIndexFieldNames(const QString& v);

    // Master-detail: with IndexFieldNames, rows whose index fields equal the master fields (fetched once);
    // without, the parameters named like the master fields take the master's values and the query re-runs.
    DataSource* MasterSource() const { return FMasterSource; }
    void SetMasterSource(DataSource* ds);
    const QString& MasterFields() const { return FMasterFields; }
    void SetMasterFields(const QString& v);

    // Table that posts go to (default: the single table of the select) and its key (default: the table's
    // primary key, else the first column named id_...). The key is an identity: read-only, read back after insert.
    const QString& UpdateTableName() const { return FUpdateTable; }
    void SetUpdateTableName(const QString& v) { FUpdateTable = v; }
    const QString& KeyFields() const { return FKeyFieldsSetting; }
    void SetKeyFields(const QString& v) { FKeyFieldsSetting = v; }
    QString KeyFieldName() const { return FKeyField ? FKeyField->FieldName() : QString(); }
    // The insert its posts send when these data fields are the columns written (the table resolved at open),
    // the identity read back in the same batch on SQL Server when the key is one (see db::Inserter).
    QString InsertSQL(const std::vector<const Field*>& columns) const;
    bool KeyIsIdentity() const { return FKeyField && FKeyIdentity; }

    // Observers of the data sources hear nothing while disabled; once enabled again they are told once.
    void DisableControls() { ++FDisableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    // For datasets that only write new rows (copies): opening reads no rows, and each Append or Insert drops
    // the rows before it, so that memory stays flat however many rows are posted. The row just posted stays
    // current, with its identity, until the next one.
    bool AppendOnly() const { return FAppendOnly; }
    void SetAppendOnly(bool on) { FAppendOnly = on; }
    int HeldRowCount() const { return int(FRows.size()); }

    // Rows read from the database per block while the cursor moves.
    int FetchBlockSize() const { return FBlockSize; }
    void SetFetchBlockSize(int n) { FBlockSize = n > 0 ? n : 1; }
    int FetchedRowCount() const { return FFetchedCount; }
    bool FetchedAll() const { return !FCursor; }
    void FetchAll();

    // Rows of the view read so far (the new row included), without fetching; and reading up to a row. For grids.
    int LoadedRowCount() const { return int(FView.size()); }
    bool FetchUpTo(int viewIndex) { return EnsureRow(viewIndex); }

    // Values of any visible row (0-based) without moving, for grids.
    QVariant ValueAt(int row, const Field& field);
    QString DisplayTextAt(int row, const Field& field);

    DB_DATASET_EVENT(BeforeOpen)
    DB_DATASET_EVENT(AfterOpen)
    DB_DATASET_EVENT(BeforeClose)
    DB_DATASET_EVENT(AfterClose)
    DB_DATASET_EVENT(BeforeInsert)
    DB_DATASET_EVENT(AfterInsert)
    DB_DATASET_EVENT(OnNewRecord)
    DB_DATASET_EVENT(BeforeEdit)
    DB_DATASET_EVENT(AfterEdit)
    DB_DATASET_EVENT(BeforePost)
    DB_DATASET_EVENT(AfterPost)
    DB_DATASET_EVENT(BeforeCancel)
    DB_DATASET_EVENT(AfterCancel)
    DB_DATASET_EVENT(BeforeDelete)
    DB_DATASET_EVENT(AfterDelete)
    DB_DATASET_EVENT(BeforeScroll)
    DB_DATASET_EVENT(AfterScroll)
    DB_DATASET_EVENT(OnCalcFields)

protected:
    // What the kinds of dataset differ in.
    virtual bool IsMemory() const { return false; }
    virtual QString SelectSQL() const { return {}; }
    virtual Params* GetParams() { return nullptr; }
    void CheckInactive(const char* what) const;
    void CheckActive() const;
    QString DisplayName() const;
    // The connection closes: the dataset closes and drops its prepared statements.
    virtual void ConnectionClosing();

private:
    // Links to the fields, data sources and connection.
    friend class Field;
    friend class DataSource;
    friend class Connection;
    struct Row;
    Row* ActiveRow() const;
    void FieldAssigned(Field& f, const QVariant& v);
    QVariant FieldValue(const Field& f) const;
    // The current row's value of a data field as held, without a copy; null when there is no current row or
    // the field is calculated or a lookup (FieldValue works those out).
    const QVariant* StoredValue(const Field& f) const;
    QVariant FieldOldValue(const Field& f) const;
    void AttachDataSource(DataSource* ds);
    void DetachDataSource(DataSource* ds);
    void MasterChanged(const Field* field);

    void OpenCursor();
    bool HasDeclaredDataFields() const;
    void CreateFieldsFromResult();
    void DropResultFields();
    bool FetchOne();
    bool PendingRowsAsSelected() const;
    bool EnsureRow(int viewIndex);
    // The first row of the view current (fetched when it has not come yet), or none when the view is empty.
    void ShowFromFirstRow();
    void ClearRows();
    void SetState(DataSetState s);
    void BeginInsertAppend(bool append);
    void InternalPost();
    void InsertRow(Row& row);
    void UpdateRow(Row& row);
    void DeleteRow(Row& row);
    void CheckWidths(const Row& row) const;
    void CheckRequired(const Row& row) const;
    void ResolveUpdateTarget();
    Statement& CachedStatement(const QString& sql);
    void ReleaseStatements();  // back to the connection for reuse
    void DoEvent(const NotifyEvent& e)
    {
        if (e) e(*this);
    }
    void Scrolled();
    void Notify(int event, const Field* field = nullptr);
    bool RowVisible(const Row& row) const;
    bool MatchesFilter(const Row& row) const;
    void RebuildView(bool keepPosition);
    void PlaceInView(Row* row);
    int ViewIndexOf(const Row* row) const;
    void CalculateRow(Row& row) const;
    std::vector<Field*> ParseFieldList(const QString& names) const;
    void ParseFilter();
    void ApplyMasterValues(Row& row);
    QVariantList MasterValues() const;
    QString KeyText(const Row& row) const;
    QVariant RowFieldValue(Row& row, const Field& f) const;
    QVariant LookupValue(const Field& f, Row& row) const;
    Row* NewRow();
    void DestroyRow(Row* row);  // its values freed, its place left in the blocks
    void DestroyRows();         // every held row, then the blocks
    void RemoveRow(Row* row);
    bool IsRangeLink() const;
    // A range link on SQLite reads only the master row's range, by its own select, as a parameter link
    // reads its rows; the rows of the other master rows are never held. FNarrowed: the rows held are such a range.
    bool NarrowsRange() const;
    void ReadRowsAgain();
    bool FNarrowed = false;
    void CheckCanModify() const;
    bool FKeyIdentity = false;

    QString FName;
    Connection* FConnection = nullptr;
    std::vector<std::unique_ptr<Field>> FFields;
    QHash<QString, Field*> FFieldIndex;  // lower-case name
    bool FDynamicFields = false;
    DataSetState FState = DataSetState::Inactive;
    bool FModified = false;
    bool FReadOnly = false;
    bool FAppendOnly = false;
    bool FEof = true, FBof = true;

    // rows: every row in cursor order; the view: the visible ones in order
    std::vector<Row*> FRows;  // carved from FBlocks
    std::unique_ptr<RowBlocks> FBlocks;
    std::vector<Row*> FView;
    int FCur = -1;
    qint64 FNextRowId = 1;
    std::unique_ptr<Row> FEditRow;  // edit buffer (Edit) or the new row (Insert, also placed in the rows)
    Row* FInsertRow = nullptr;
    std::vector<bool> FChanged;
    mutable Row* FCalcRow = nullptr;
    mutable Row* FTempRow = nullptr;
    mutable DataSetState FSavedState = DataSetState::Inactive;

    // the cursor
    struct Cursor;
    std::unique_ptr<Cursor> FCursor;
    void ReadValues(Cursor& from, Row& row);
    std::vector<int> FColumnOfField;  // result column of each field, -1 for none
    QString FCursorSQL, FCursorText;  // the select as last given and as sent, with its parameter names
    QStringList FCursorParams;
    DialectKind FCursorDialect = DialectKind::MSSQL;
    int FBlockSize = 50;
    int FFetchedCount = 0;
    QSet<QString> FPostedKeys;  // rows this dataset wrote while its cursor was pending
    int FTailCount = 0;         // rows appended after the fetched ones while the cursor was pending
    bool FViewRebuilt = false;  // rows fetched now go to the view by the rebuild that follows

    // posting
    QString FUpdateTable;
    QString FResolvedTable;
    QString FKeyFieldsSetting;
    Field* FKeyField = nullptr;
    std::vector<std::unique_ptr<Statement>> FStatements;
    // the last insert statement, reused while the same columns are written
    std::vector<char> FInsertMask;
    std::vector<const Field*> FInsertCols;
    Statement* FInsertQuery = nullptr;

    QString FFilter;
    bool FFiltered = false;
    std::vector<std::pair<Field*, QVariant>> FFilterTerms;
    QString FIndexFieldNames;
    DataSource* FMasterSource = nullptr;
    QString FMasterFields;
    std::vector<DataSource*> FDataSources;
    int FDisableCount = 0;
    bool FNotifyPending = false;
    bool FInMasterChange = false;
    QVariantList FLastMasterValues;

    // The index fields, the range link's values converted to them, and the rows in index order: worked out
    // once and kept until rows, fields or the link change, so that a master move costs its range only.
    void PrepareRange() const;
    void PrepareOrder();
    int CompareToRange(const Row& row) const;
    mutable bool FRangeValid = false;
    mutable std::vector<Field*> FIndexFields;
    mutable QVariantList FRangeValues;
    bool FOrderValid = false;
    std::vector<Row*> FOrder;
};

// Rows kept in memory only, with declared fields; closing drops them.
class MemTable : public Dataset {
public:
    MemTable() : Dataset(nullptr) {}

protected:
    bool IsMemory() const override { return true; }
};

}  // namespace db

// The kinds of dataset over SQL, for the users of this header.
#include "platform/db/Query.h"
#include "platform/db/Table.h"
