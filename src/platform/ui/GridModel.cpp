/*
 * Adapts a grid view's active dataset to a Qt table model. Its rows are the dataset's loaded rows,
 * plus an optional new-item row after them, and its columns are the grid's columns. Reads go
 * through FieldOf, which caches each column's field index, and cell text comes from CellText.
 * Writes go through setData and BeginEdit, which move the dataset cursor (RecNo is 1-based, model
 * rows 0-based) and ask the data source to edit. While a write runs, FWriting holds back resets;
 * EndWriting then schedules any pending reset on the event loop, and fetchMore loads one block at
 * a time, which SyncRowCount announces.
 */
#include "platform/ui/GridModel.h"

#include "platform/db/Field.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/GridView.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QTimer>

namespace ui {

DatasetModel::DatasetModel(DBGridView* grid) : QAbstractTableModel(grid), FGrid(grid)
{
}
DatasetModel::~DatasetModel() = default;

// Null both when the grid has no dataset and when it is inactive; the other methods treat that as
// an empty model.
db::Dataset* DatasetModel::DataSet() const
{
    db::Dataset* d = FGrid->DataSet();
    return d && d->Active() ? d : nullptr;
}

// Null for a column out of range, for a column without a field name, or when no active dataset
// exists.
db::Field* DatasetModel::FieldOf(int column) const
{
    db::Dataset* d = DataSet();
    if (!d || column < 0 || column >= FGrid->ColumnCount()) return nullptr;
    const QString& name = FGrid->ColumnAt(column).FieldName;
    if (name.isEmpty()) return nullptr;
    // the field found last time for this column, checked against the live dataset: every cell asks
    if (FFieldIndexOfColumn.size() != size_t(FGrid->ColumnCount()))
        FFieldIndexOfColumn.assign(size_t(FGrid->ColumnCount()), -1);
    // A reference, so the lookup below stores its result back into the cache.
    int& i = FFieldIndexOfColumn[size_t(column)];
    if (i >= 0 && i < d->FieldCount()) {
        // the same spelling first: folding the case of both names costs more than the rest of a cell
        const QString& found = d->Fields(i).FieldName();
        if (found == name || found.compare(name, Qt::CaseInsensitive) == 0) return &d->Fields(i);
    }
    // On a miss the cache holds -1, so the next call for this column searches by name again.
    db::Field* f = d->FindField(name);
    i = f ? f->Index() : -1;
    return f;
}

// The new-item row follows the last loaded row: with FRows 10 it is row 10. It is -1 when the grid
// hides it, is read-only or has no active dataset.
int DatasetModel::NewItemRow() const
{
    return FGrid->NewItemRowVisible() && !FGrid->ReadOnly() && DataSet() ? FRows : -1;
}

bool DatasetModel::IsNewItemRow(int row) const
{
    // The row >= 0 test keeps -1 from matching NewItemRow's "none".
    return row >= 0 && row == NewItemRow();
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has children.
    if (parent.isValid()) return 0;
    return FRows + (NewItemRow() >= 0 ? 1 : 0);
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FGrid->ColumnCount();
}

void DatasetModel::Reset()
{
    // A reset asked for in the middle of a write is only marked; EndWriting performs it later.
    if (FWriting) {
        FResetPending = true;
        return;
    }
    beginResetModel();
    db::Dataset* d = DataSet();
    // Only rows already loaded count; the rest arrive through fetchMore.
    FRows = d ? d->LoadedRowCount() : 0;
    endResetModel();
}

void DatasetModel::SyncRowCount()
{
    db::Dataset* d = DataSet();
    const int n = d ? d->LoadedRowCount() : 0;
    // A shrinking count cannot be announced as insertions, so it falls back to a full reset.
    if (n == FRows || FWriting) return;
    if (n < FRows) {
        Reset();
        return;
    }
    // With FRows 50 and n 100, rows 50 through 99 are announced as inserted.
    beginInsertRows({}, FRows, n - 1);
    FRows = n;
    endInsertRows();
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const
{
    db::Dataset* d = DataSet();
    return !parent.isValid() && d && !d->FetchedAll();
}

void DatasetModel::fetchMore(const QModelIndex& parent)
{
    db::Dataset* d = DataSet();
    if (parent.isValid() || !d) return;
    // The argument is a last index: with 100 rows loaded and a block of 50 it fetches up to 149,
    // one block more. Guard keeps a failing fetch inside the model.
    Guard([&] { d->FetchUpTo(d->LoadedRowCount() + d->FetchBlockSize() - 1); });
    SyncRowCount();
}

QString DatasetModel::CellText(int row, int column) const
{
    db::Dataset* d = DataSet();
    // Rows at or past FRows, including the new-item row, have no text.
    if (!d || row >= FRows || column < 0 || column >= FGrid->ColumnCount()) return {};
    const GridColumn& c = FGrid->ColumnAt(column);
    db::Field* f = FieldOf(column);
    if (!f) return {};
    const ColumnEditor ed = EffectiveEditor(c, f);
    // Check columns show their state through CheckStateRole, not as text.
    if (ed == ColumnEditor::Check) return {};
    if (ed == ColumnEditor::Lookup) {
        const QVariant key = d->ValueAt(row, *f);
        // A column's own LookupText handler wins over searching the list dataset.
        if (!key.isNull() && c.LookupText) return c.LookupText(key);
        db::Dataset* list = c.ListSource ? c.ListSource->DataSet() : nullptr;
        if (key.isNull() || !list || !list->Active()) return {};
        // Finds the row whose KeyField equals the key and returns its display field; a missing
        // match gives an empty string.
        const QVariant v = list->Lookup(c.KeyField, {key}, c.ListDisplayField());
        return v.toString();
    }
    // A display format only applies to date-times, money and numeric fields; any other type falls
    // through to the branches below.
    if (!c.DisplayFormat.isEmpty()) {
        const QVariant v = d->ValueAt(row, *f);
        if (v.isNull()) return {};
        if (f->DataType() == db::FieldType::DateTime) return rtl::FormatDateTime(c.DisplayFormat, v.toDateTime());
        if (IsMoneyField(f)) return rtl::FormatCurr(c.DisplayFormat, rtl::Currency::FromVariant(v));
        if (db::IsNumericType(f->DataType())) return rtl::FormatFloat(c.DisplayFormat, v.toDouble());
    }
    // money reads as money wherever a grid shows it
    if (f->DataType() == db::FieldType::Currency) {
        const QVariant v = d->ValueAt(row, *f);
        return v.isNull() ? QString() : rtl::FormatMoney(rtl::Currency::FromVariant(v));
    }
    if (ed == ColumnEditor::Date && f->DataType() == db::FieldType::DateTime) {
        const QVariant v = d->ValueAt(row, *f);
        return v.isNull() ? QString() : rtl::FormatDateTime(QStringLiteral("dd/mm/yyyy"), v.toDateTime());
    }
    return d->DisplayTextAt(row, *f);
}

bool DatasetModel::CellTextEmpty(int row, int column) const
{
    db::Dataset* d = DataSet();
    if (!d || row >= FRows || column < 0 || column >= FGrid->ColumnCount()) return true;
    const GridColumn& c = FGrid->ColumnAt(column);
    db::Field* f = FieldOf(column);
    if (!f) return true;
    const ColumnEditor ed = EffectiveEditor(c, f);
    if (ed == ColumnEditor::Check) return true;
    // the branches of CellText: a null value shows nothing unless the field's own text handler may say otherwise
    const db::FieldType type = f->DataType();
    const bool dateFormat = type == db::FieldType::DateTime && (!c.DisplayFormat.isEmpty() || ed == ColumnEditor::Date);
    const bool fieldText =
        ed != ColumnEditor::Lookup && c.DisplayFormat.isEmpty() && type != db::FieldType::Currency && !dateFormat;
    // With a text handler the text cannot be predicted from the value, so it is built and tested.
    if (fieldText && f->OnGetText()) return CellText(row, column).isEmpty();
    const QVariant v = d->ValueAt(row, *f);
    if (v.isNull()) return true;
    // a valid date under a format always gives text; a string field's text is the string
    if (dateFormat && ed != ColumnEditor::Lookup) return !v.toDateTime().isValid();
    // Plain string fields are tested directly, without formatting the cell.
    if (fieldText && !db::IsNumericType(type) && type != db::FieldType::DateTime && type != db::FieldType::BCD &&
        v.metaType().id() == QMetaType::QString)
        return static_cast<const QString*>(v.constData())->isEmpty();
    return CellText(row, column).isEmpty();
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int row = index.row(), col = index.column();
    // The new-item row shows nothing, only a gray foreground.
    if (IsNewItemRow(row)) {
        if (role == Qt::ForegroundRole) return QColor(Qt::gray);
        return {};
    }
    db::Dataset* d = DataSet();
    if (!d || row >= FRows) return {};
    const GridColumn& c = FGrid->ColumnAt(col);
    db::Field* f = FieldOf(col);
    const ColumnEditor ed = EffectiveEditor(c, f);
    QVariant result;
    // Guard keeps a dataset error while reading one cell from escaping the view's painting.
    Guard([&] {
        switch (role) {
        case Qt::DisplayRole:
            if (ed == ColumnEditor::Button)
                result = c.ButtonText;
            else
                result = CellText(row, col);
            break;
        case Qt::EditRole:
            if (f) result = d->ValueAt(row, *f);
            break;
        case Qt::CheckStateRole:
            if (f && ed == ColumnEditor::Check) {
                const QVariant v = d->ValueAt(row, *f);
                result = !v.isNull() && v.toBool() ? Qt::Checked : Qt::Unchecked;
            }
            break;
        case Qt::TextAlignmentRole:
            // Numbers align right, but lookup columns show the list's text, so they keep the
            // default alignment.
            if (f && db::IsNumericType(f->DataType()) && ed != ColumnEditor::Lookup)
                result = int(Qt::AlignRight | Qt::AlignVCenter);
            break;
        case Qt::BackgroundRole:
            if (c.Color.isValid()) result = c.Color;
            break;
        case Qt::FontRole:
            if (c.Bold) {
                QFont font = FGrid->font();
                font.setBold(true);
                result = font;
            }
            break;
        case Qt::ToolTipRole:
            if (ed != ColumnEditor::Button && ed != ColumnEditor::Check) result = CellText(row, col);
            break;
        default: break;
        }
    });
    return result;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& c = FGrid->ColumnAt(index.column());
    db::Field* f = FieldOf(index.column());
    db::Dataset* d = DataSet();
    const ColumnEditor ed = EffectiveEditor(c, f);
    // Editing needs every layer to allow it: grid, column, field, dataset and data source.
    // Calculated and lookup fields, button columns and progress columns never qualify.
    const bool editable = d && f && !FGrid->ReadOnly() && !c.ReadOnly && !f->ReadOnly() && !d->ReadOnly() &&
                          !f->IsCalculated() && !f->IsLookup() && FGrid->DataSource()->Enabled() &&
                          ed != ColumnEditor::Button && ed != ColumnEditor::Progress;
    // Check columns are toggled through the check state, so they are checkable rather than
    // editable.
    if (ed == ColumnEditor::Check) {
        if (editable) fl |= Qt::ItemIsUserCheckable;
    } else if (editable) {
        fl |= Qt::ItemIsEditable;
    }
    return fl;
}

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    db::Dataset* d = DataSet();
    if (!index.isValid() || !d) return false;
    db::Field* f = FieldOf(index.column());
    if (!f) return false;
    const GridColumn& c = FGrid->ColumnAt(index.column());
    const ColumnEditor ed = EffectiveEditor(c, f);
    QVariant v = value;
    if (role == Qt::CheckStateRole) {
        if (ed != ColumnEditor::Check) return false;
        // The check state arrives as an int and is stored as a bool.
        v = value.toInt() == Qt::Checked;
    } else if (role != Qt::EditRole) {
        return false;
    }
    const int row = index.row();
    // Resets and row-count syncs asked for while the cursor moves and the value is set are held
    // back until EndWriting.
    FWriting = true;
    const bool ok = Guard([&] {
        if (IsNewItemRow(row)) {
            // The first cell typed into the new-item row appends; later cells of the same row keep
            // that insert instead of appending again.
            if (d->State() != db::DataSetState::Insert) d->Append();
        } else if (d->RecNo() != row + 1) {
            // Model rows are 0-based and RecNo is 1-based, so row 4 is record 5.
            d->SetRecNo(row + 1);
        }
        // If the data source refuses to edit, nothing is written and the guarded step still counts
        // as done.
        if (!FGrid->DataSource()->Edit()) return;
        // Looked up again against the dataset after the append or the cursor move.
        db::Field* field = FieldOf(index.column());
        if (field) field->SetValue(v);
    });
    // When a reset was pending, the scheduled reset refreshes everything, so no dataChanged is
    // sent.
    if (!EndWriting()) emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    return ok;
}

bool DatasetModel::BeginEdit(int row)
{
    db::Dataset* d = DataSet();
    // Out-of-range rows report success without touching the dataset.
    if (!d || row < 0 || row >= FRows) return true;
    // Already inserting or editing on this very row: the cursor stays and no new edit starts.
    if (d->State() != db::DataSetState::Browse && d->RecNo() == row + 1) return true;
    FWriting = true;
    const bool ok = Guard([&] {
        if (d->RecNo() != row + 1) d->SetRecNo(row + 1);
        FGrid->DataSource()->Edit();
    });
    EndWriting();
    return ok;
}

// Returns true when a held-back reset was found and has been scheduled, false otherwise.
bool DatasetModel::EndWriting()
{
    FWriting = false;
    if (!FResetPending) return false;
    FResetPending = false;
    // after the view has finished with its editor
    QTimer::singleShot(0, this, [this] {
        Reset();
        // Runs after the reset, once the model has its new row count.
        FGrid->ShowDatasetRow();
    });
    return true;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal) {
        if (section < 0 || section >= FGrid->ColumnCount()) return {};
        const GridColumn& c = FGrid->ColumnAt(section);
        if (role == Qt::DisplayRole) {
            // Header text falls back from the caption to the field's display label, then to the
            // field name.
            if (!c.Caption.isEmpty()) return c.Caption;
            if (db::Field* f = FieldOf(section)) return f->DisplayLabel();
            return c.FieldName;
        }
        if (role == Qt::BackgroundRole) {
            if (c.HeaderColor.isValid()) return c.HeaderColor;
            if (c.Color.isValid()) return c.Color;
        }
        if (role == Qt::DecorationRole && c.HeaderGlyph && !c.Glyph.isNull()) return c.Glyph;
        if (role == Qt::TextAlignmentRole && c.HeaderGlyph) return int(Qt::AlignCenter);
        if (role == Qt::FontRole && c.Bold) {
            QFont font = FGrid->font();
            font.setBold(true);
            return font;
        }
        return {};
    }
    // The vertical header only shows a marker for the new-item row and the dataset's current row.
    if (role != Qt::DisplayRole) return {};
    if (IsNewItemRow(section)) return QStringLiteral("*");
    db::Dataset* d = DataSet();
    // On the current row: "*" while inserting, "✎" while editing, "▶" while browsing.
    if (d && d->RecNo() == section + 1) {
        if (d->State() == db::DataSetState::Insert) return QStringLiteral("*");
        if (d->State() == db::DataSetState::Edit) return QStringLiteral("✎");
        return QStringLiteral("▶");
    }
    return QString();
}

}  // namespace ui
