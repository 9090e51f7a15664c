/*
 * Shows a dataset in a Qt item view. DatasetModel exposes the dataset's loaded rows, plus an
 * optional empty new-item row, as a table model. GridDelegate builds, fills and writes the cell
 * editors. DBGridView owns the column list, subscribes to the data source, and keeps the view's
 * current row and the dataset's RecNo in step in both directions. DBTableView and DBCardView each
 * supply the item view that SetItemView hooks up: the table adds a footer of column sums, and the
 * card view paints each row as a card. While a model write runs, FWriting is set, and any reset
 * asked for meanwhile waits until EndWriting.
 */
#include "platform/ui/Grid.h"

#include "platform/db/Field.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/Translation.h"

#include <QApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

// ListFields is a semicolon-separated list with empty entries dropped, and ListFieldIndex is
// clamped to it: with "Code;Name", an index of 5 picks "Name" and -1 picks "Code".
QString GridColumn::ListDisplayField() const
{
    const QStringList names = ListFields.split(u';', Qt::SkipEmptyParts);
    if (names.isEmpty()) return {};
    return names.value(qBound(0, ListFieldIndex, int(names.size()) - 1)).trimmed();
}

namespace {

// Currency and BCD fields are formatted and summed as rtl::Currency rather than as double.
bool IsMoneyField(const db::Field* f)
{
    return f && (f->DataType() == db::FieldType::Currency || f->DataType() == db::FieldType::BCD);
}

// An explicit column editor wins; otherwise the field's type picks one, and a column with no field
// is plain text. BCD falls to Text here, not Currency.
ColumnEditor EffectiveEditor(const GridColumn& c, const db::Field* f)
{
    if (c.Editor != ColumnEditor::Default) return c.Editor;
    if (!f) return ColumnEditor::Text;
    switch (f->DataType()) {
    case db::FieldType::Boolean: return ColumnEditor::Check;
    case db::FieldType::Currency: return ColumnEditor::Currency;
    case db::FieldType::DateTime: return ColumnEditor::Date;
    case db::FieldType::Memo:
    case db::FieldType::WideMemo: return ColumnEditor::Memo;
    default: return ColumnEditor::Text;
    }
}

}  // namespace

// ---- model ----------------------------------------------------------------------------------------------------

DatasetModel::DatasetModel(DBGridView* grid) : QAbstractTableModel(grid), FGrid(grid) {}
DatasetModel::~DatasetModel() = default;

// Every model call goes through this. An inactive dataset counts as none, so the model shows no
// rows and refuses writes.
db::Dataset* DatasetModel::DataSet() const
{
    db::Dataset* d = FGrid->DataSet();
    return d && d->Active() ? d : nullptr;
}

// Null for a column without a field name, such as a button column, or for one naming a field the
// dataset lacks; callers treat that as a cell with no data.
db::Field* DatasetModel::FieldOf(int column) const
{
    db::Dataset* d = DataSet();
    if (!d || column < 0 || column >= FGrid->ColumnCount()) return nullptr;
    const QString& name = FGrid->ColumnAt(column).FieldName;
    return name.isEmpty() ? nullptr : d->FindField(name);
}

// The new-item row sits just after the last loaded row, at index FRows. It exists only while the
// grid shows it, is writable and has an active dataset; otherwise this returns -1.
int DatasetModel::NewItemRow() const
{
    return FGrid->NewItemRowVisible() && !FGrid->ReadOnly() && DataSet() ? FRows : -1;
}

bool DatasetModel::IsNewItemRow(int row) const
{
    return row >= 0 && row == NewItemRow();
}

// FRows is the loaded count as last synced, not the dataset's live count; SyncRowCount or Reset
// bring it up to date.
int DatasetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return FRows + (NewItemRow() >= 0 ? 1 : 0);
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FGrid->ColumnCount();
}

// While a write runs, the view still holds its cell editor, so the reset is deferred to EndWriting
// through FResetPending.
void DatasetModel::Reset()
{
    if (FWriting) {
        FResetPending = true;
        return;
    }
    beginResetModel();
    db::Dataset* d = DataSet();
    FRows = d ? d->LoadedRowCount() : 0;
    endResetModel();
}

// Growth is reported as an insertion of the new rows only, which keeps the view's current index
// and scroll. Example: with FRows 50 and 100 now loaded, rows 50..99 are inserted. A shrink forces
// a full Reset. During a write nothing is done, and the count waits for the next sync.
void DatasetModel::SyncRowCount()
{
    db::Dataset* d = DataSet();
    const int n = d ? d->LoadedRowCount() : 0;
    if (n == FRows || FWriting) return;
    if (n < FRows) {
        Reset();
        return;
    }
    beginInsertRows({}, FRows, n - 1);
    FRows = n;
    endInsertRows();
}

// Lets the view ask for more rows as it scrolls near the end, until the dataset reports that
// everything is fetched.
bool DatasetModel::canFetchMore(const QModelIndex& parent) const
{
    db::Dataset* d = DataSet();
    return !parent.isValid() && d && !d->FetchedAll();
}

void DatasetModel::fetchMore(const QModelIndex& parent)
{
    db::Dataset* d = DataSet();
    if (parent.isValid() || !d) return;
    // Asks for one more block: with 50 rows loaded and a block size of 50, it fetches up to row
    // index 99. A fetch error goes to the guard's display, and whatever did load is still synced
    // below.
    Guard([&] { d->FetchUpTo(d->LoadedRowCount() + d->FetchBlockSize() - 1); });
    SyncRowCount();
}

// Text used for display, the find filter and incremental search. Rows past FRows, the new-item row
// among them, and check columns give empty text.
QString DatasetModel::CellText(int row, int column) const
{
    db::Dataset* d = DataSet();
    if (!d || row >= FRows || column < 0 || column >= FGrid->ColumnCount()) return {};
    const GridColumn& c = FGrid->ColumnAt(column);
    db::Field* f = FieldOf(column);
    if (!f) return {};
    const ColumnEditor ed = EffectiveEditor(c, f);
    if (ed == ColumnEditor::Check) return {};
    // A lookup column shows the list dataset's display field for the row's key, found by Lookup on
    // KeyField. A null key, or a missing or inactive list, shows nothing.
    if (ed == ColumnEditor::Lookup) {
        const QVariant key = d->ValueAt(row, *f);
        db::Dataset* list = c.ListSource ? c.ListSource->DataSet() : nullptr;
        if (key.isNull() || !list || !list->Active()) return {};
        const QVariant v = list->Lookup(c.KeyField, {key}, c.ListDisplayField());
        return v.toString();
    }
    // DisplayFormat applies only to money and numeric fields; other types fall through to the date
    // or default text below.
    if (!c.DisplayFormat.isEmpty()) {
        const QVariant v = d->ValueAt(row, *f);
        if (v.isNull()) return {};
        if (IsMoneyField(f)) return rtl::FormatCurr(c.DisplayFormat, rtl::Currency::FromVariant(v));
        if (db::IsNumericType(f->DataType())) return rtl::FormatFloat(c.DisplayFormat, v.toDouble());
    }
    // The date editor shows the date only and drops any time part.
    if (ed == ColumnEditor::Date && f->DataType() == db::FieldType::DateTime) {
        const QVariant v = d->ValueAt(row, *f);
        return v.isNull() ? QString() : v.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    }
    return d->DisplayTextAt(row, *f);
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    const int row = index.row(), col = index.column();
    // The new-item row has no data, only a grey foreground for whatever the view draws in it.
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
    // Reads run under Guard, so a dataset error while painting becomes an error box and an empty
    // value instead of escaping into Qt's paint path.
    Guard([&] {
        switch (role) {
        case Qt::DisplayRole:
            if (ed == ColumnEditor::Button) result = c.ButtonText;
            else result = CellText(row, col);
            break;
        case Qt::EditRole:
            if (f) result = d->ValueAt(row, *f);
            break;
        case Qt::CheckStateRole:
            if (f && ed == ColumnEditor::Check) {
                const QVariant v = d->ValueAt(row, *f);
                // A null Boolean shows as unchecked.
                result = !v.isNull() && v.toBool() ? Qt::Checked : Qt::Unchecked;
            }
            break;
        case Qt::TextAlignmentRole:
            // Numeric columns align right, except lookups, whose text is the list's display value.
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
            // The tooltip repeats the cell text; button and check cells have none.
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
    // A cell is writable only when the grid, column, field and dataset are all writable, the field
    // is neither calculated nor a lookup, the data source is enabled, and the editor is not a
    // button or a progress bar. Check cells become user-checkable instead of editable, so Qt
    // toggles them without opening an editor.
    const bool editable = d && f && !FGrid->ReadOnly() && !c.ReadOnly && !f->ReadOnly() && !d->ReadOnly() &&
                          !f->IsCalculated() && !f->IsLookup() && FGrid->DataSource()->Enabled() &&
                          ed != ColumnEditor::Button && ed != ColumnEditor::Progress;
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
    // EditRole values are taken as they are. CheckStateRole is accepted for check columns only and
    // turned into a bool; any other role is refused.
    if (role == Qt::CheckStateRole) {
        if (ed != ColumnEditor::Check) return false;
        v = value.toInt() == Qt::Checked;
    } else if (role != Qt::EditRole) {
        return false;
    }
    const int row = index.row();
    // FWriting stays set across the whole write, so dataset events fired by Append, SetRecNo, Edit
    // or SetValue defer their model reset until EndWriting.
    FWriting = true;
    const bool ok = Guard([&] {
        // A write into the new-item row appends a record only once; a dataset already inserting
        // takes the value as another field of the same record. Otherwise the dataset moves to the
        // row, where RecNo is 1-based, so row 0 is RecNo 1.
        if (IsNewItemRow(row)) {
            if (d->State() != db::DataSetState::Insert) d->Append();
        } else if (d->RecNo() != row + 1) {
            d->SetRecNo(row + 1);
        }
        // When Edit refuses, the field is left unchanged without raising.
        if (!FGrid->DataSource()->Edit()) return;
        db::Field* field = FieldOf(index.column());
        if (field) field->SetValue(v);
    });
    // When a reset was deferred, the queued reset repaints everything, so the row's dataChanged is
    // sent only when none was pending.
    if (!EndWriting()) emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    return ok;
}

// Puts the dataset into edit on the row at the first change in a cell editor. It returns true
// without acting when there is no dataset, when the row lies outside the loaded rows (the new-item
// row among them), or when the dataset is already editing or inserting on that row. It returns
// false only when the move or Edit raised, which makes the editor close and revert.
bool DatasetModel::BeginEdit(int row)
{
    db::Dataset* d = DataSet();
    if (!d || row < 0 || row >= FRows) return true;
    if (d->State() != db::DataSetState::Browse && d->RecNo() == row + 1) return true;
    FWriting = true;
    const bool ok = Guard([&] {
        if (d->RecNo() != row + 1) d->SetRecNo(row + 1);
        FGrid->DataSource()->Edit();
    });
    EndWriting();
    return ok;
}

// Clears the write flag. If a reset was asked for meanwhile, it is queued on a zero timer, so it
// runs after the current event, and ShowDatasetRow then puts the current index back on the
// dataset's record. Returns whether a reset was queued.
bool DatasetModel::EndWriting()
{
    FWriting = false;
    if (!FResetPending) return false;
    FResetPending = false;
    // after the view has finished with its editor
    QTimer::singleShot(0, this, [this] {
        Reset();
        FGrid->ShowDatasetRow();
    });
    return true;
}

// Horizontal headers prefer the column caption, then the field's display label, then the raw field
// name. The vertical header marks only the dataset's current record: * while inserting, a pencil
// while editing and an arrow while browsing. The new-item row always shows *.
QVariant DatasetModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal) {
        if (section < 0 || section >= FGrid->ColumnCount()) return {};
        const GridColumn& c = FGrid->ColumnAt(section);
        if (role == Qt::DisplayRole) {
            if (!c.Caption.isEmpty()) return c.Caption;
            if (db::Field* f = FieldOf(section)) return f->DisplayLabel();
            return c.FieldName;
        }
        if (role == Qt::BackgroundRole && c.Color.isValid()) return c.Color;
        if (role == Qt::FontRole && c.Bold) {
            QFont font = FGrid->font();
            font.setBold(true);
            return font;
        }
        return {};
    }
    if (role != Qt::DisplayRole) return {};
    if (IsNewItemRow(section)) return QStringLiteral("*");
    db::Dataset* d = DataSet();
    if (d && d->RecNo() == section + 1) {
        if (d->State() == db::DataSetState::Insert) return QStringLiteral("*");
        if (d->State() == db::DataSetState::Edit) return QStringLiteral("✎");
        return QStringLiteral("▶");
    }
    return QString();
}

// ---- delegate -------------------------------------------------------------------------------------------------

GridDelegate::GridDelegate(DBGridView* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

// Picks the editor widget from the column's effective editor. Check, button and progress cells
// return null, so the view opens no editor for them.
QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Q_UNUSED(option);
    const GridColumn& c = FGrid->ColumnAt(index.column());
    db::Field* f = FGrid->Model()->FieldOf(index.column());
    QWidget* editor = nullptr;
    // the first change the user makes puts the row in edit
    auto changed = [this, row = index.row()](QWidget* w) {
        return [this, row, w] {
            // closeEditor is a signal and needs a non-const delegate, while the lambda holds the
            // const this of createEditor.
            if (!FGrid->Model()->BeginEdit(row))
                emit const_cast<GridDelegate*>(this)->closeEditor(w, QAbstractItemDelegate::RevertModelCache);
        };
    };
    switch (EffectiveEditor(c, f)) {
    case ColumnEditor::Lookup: {
        auto* box = new DBLookupComboBox(parent);
        box->SetListSource(c.ListSource, c.KeyField, c.ListFields);
        box->SetListFieldIndex(c.ListFieldIndex);
        box->SetDropDownWidth(c.DropDownWidth);
        connect(box, &QComboBox::activated, box, changed(box));
        editor = box;
        break;
    }
    case ColumnEditor::Spin: {
        auto* spin = new QDoubleSpinBox(parent);
        // Widens the spin box's default range of 0 to 99.99, which would clip negative and larger
        // numbers.
        spin->setRange(-1e12, 1e12);
        // Float and BCD fields get two decimals and all others none; WriteEditor writes a rounded
        // integer when decimals are zero.
        spin->setDecimals(f && (f->DataType() == db::FieldType::Float || f->DataType() == db::FieldType::BCD) ? 2 : 0);
        connect(spin, &QDoubleSpinBox::valueChanged, spin, changed(spin));
        editor = spin;
        break;
    }
    case ColumnEditor::Memo: {
        auto* e = new QPlainTextEdit(parent);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        connect(e, &QPlainTextEdit::textChanged, e, changed(e));
        editor = e;
        break;
    }
    case ColumnEditor::Check:
    case ColumnEditor::Button:
    case ColumnEditor::Progress: return nullptr;
    default: {
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        // String fields cap the typed length at the field's size; a size of 0 leaves it unlimited.
        if (f && f->DataType() == db::FieldType::String && f->Size() > 0) e->setMaxLength(f->Size());
        if (f && db::IsNumericType(f->DataType())) e->setAlignment(Qt::AlignRight);
        connect(e, &QLineEdit::textEdited, e, changed(e));
        editor = e;
        break;
    }
    }
    return editor;
}

// Loads the raw EditRole value into the editor, formatted the way WriteEditor parses it back.
void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const GridColumn& c = FGrid->ColumnAt(index.column());
    db::Field* f = FGrid->Model()->FieldOf(index.column());
    const QVariant v = index.data(Qt::EditRole);
    const ColumnEditor ed = EffectiveEditor(c, f);
    if (auto* box = qobject_cast<DBLookupComboBox*>(editor)) {
        // Signals are blocked, so filling the editor does not count as the user's first change and
        // does not put the row in edit.
        const QSignalBlocker b(box);
        // Selects the item whose UserRole key equals the value; with no match, nothing is
        // selected.
        for (int i = 0; i < box->count(); ++i)
            if (db::ValuesEqual(box->model()->index(i, 0).data(Qt::UserRole), v)) {
                box->setCurrentIndex(i);
                return;
            }
        box->setCurrentIndex(-1);
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        const QSignalBlocker b(spin);
        spin->setValue(v.isNull() ? 0.0 : v.toDouble());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        const QSignalBlocker b(memo);
        memo->setPlainText(v.toString());
    } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        if (v.isNull()) e->clear();
        else if (ed == ColumnEditor::Currency) e->setText(rtl::Currency::FromVariant(v).ToString());
        else if (ed == ColumnEditor::Date) e->setText(v.toDateTime().toString(QStringLiteral("dd/MM/yyyy")));
        else if (ed == ColumnEditor::DateTime) e->setText(v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm")));
        else if (f && f->DataType() == db::FieldType::Float) e->setText(QString::number(v.toDouble(), 'g', 15));
        else e->setText(v.toString());
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    WriteEditor(editor, model, index);
}

// Parses the editor's content into a value and writes it through the model's setData. It returns
// false when the text does not parse, after showing the conversion error through Guard, or when
// the lookup's list cannot be moved to the chosen key; PostEditor then keeps the editor open. An
// editor of any other type counts as written.
bool GridDelegate::WriteEditor(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const GridColumn& c = FGrid->ColumnAt(index.column());
    db::Field* f = FGrid->Model()->FieldOf(index.column());
    const ColumnEditor ed = EffectiveEditor(c, f);
    const QVariant old = index.data(Qt::EditRole);
    QVariant v;
    if (auto* box = qobject_cast<DBLookupComboBox*>(editor)) {
        v = box->KeyValue();
        // the list's current row is the choice before the field changes
        if (!v.isNull() && c.ListSource && c.ListSource->DataSet())
            if (!Guard([&] { c.ListSource->DataSet()->Locate(c.KeyField, v); })) return false;
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        // With zero decimals, the value is written as a rounded 64-bit integer, so 2.6 becomes 3.
        v = spin->decimals() == 0 ? QVariant(qint64(qRound64(spin->value()))) : QVariant(spin->value());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        const QString t = memo->toPlainText();
        // An emptied memo writes null, not an empty string; blank line-edit text below does the
        // same.
        v = t.isEmpty() ? QVariant() : QVariant(t);
    } else if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        const QString t = e->text();
        if (t.trimmed().isEmpty()) {
            v = QVariant();
        } else if (ed == ColumnEditor::Currency) {
            rtl::Currency cur;
            if (!DBCurrencyEdit::ParseCurrency(t, cur)) {
                // Throwing inside Guard shows the conversion error in the default display, the
                // same way as any handler error.
                Guard([&] { throw rtl::EConvertError(Translation::Text(TextKeys::GridInvalidCurrency).arg(t)); });
                return false;
            }
            v = QVariant::fromValue(cur);
        } else if (ed == ColumnEditor::Date || ed == ColumnEditor::DateTime) {
            QDateTime dt;
            if (!DBDateEdit::ParseDate(t, ed == ColumnEditor::Date ? DBDateEdit::Kind::Date : DBDateEdit::Kind::DateTime, dt)) {
                Guard([&] { throw rtl::EConvertError(Translation::Text(TextKeys::GridInvalidDate).arg(t)); });
                return false;
            }
            v = dt;
        } else {
            v = t;
        }
    } else {
        return true;
    }
    // an editor left unchanged does not put the row in edit
    if ((v.isNull() && old.isNull()) || (!v.isNull() && !old.isNull() && db::ValuesEqual(v, f ? f->Convert(old) : old) &&
                                         (!f || !IsMoneyField(f) || rtl::Currency::FromVariant(v) == rtl::Currency::FromVariant(old))))
        if (!FGrid->Model()->IsNewItemRow(index.row())) return true;
    return model->setData(index, v, Qt::EditRole);
}

// Enter in an editor commits and closes it at once; in a memo, Shift+Enter or Ctrl+Enter inserts a
// line break instead. Every other key goes to the stock filter.
bool GridDelegate::eventFilter(QObject* o, QEvent* e)
{
    auto* editor = qobject_cast<QWidget*>(o);
    if (editor && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            if (auto* memo = qobject_cast<QPlainTextEdit*>(editor);
                memo && (ke->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
                memo->insertPlainText(QStringLiteral("\n"));
                return true;
            }
            // at once and here: the stock path commits later, after the key has gone on to the window
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(o, e);
}

void GridDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const GridColumn& c = FGrid->ColumnAt(index.column());
    db::Field* f = FGrid->Model()->FieldOf(index.column());
    const ColumnEditor ed = EffectiveEditor(c, f);
    // Button and progress cells are drawn by hand; all other cells, and every cell of the new-item
    // row, get the stock painting.
    if (FGrid->Model()->IsNewItemRow(index.row()) || (ed != ColumnEditor::Button && ed != ColumnEditor::Progress)) {
        QStyledItemDelegate::paint(p, option, index);
        return;
    }
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    if (ed == ColumnEditor::Button) {
        QStyleOptionButton b;
        b.rect = option.rect.adjusted(1, 1, -1, -1);
        b.text = c.ButtonText;
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        style->drawControl(QStyle::CE_PushButton, &b, p, option.widget);
        return;
    }
    QStyleOptionProgressBar bar;
    bar.rect = option.rect.adjusted(2, 2, -2, -2);
    bar.minimum = 0;
    bar.maximum = 1000;
    const double v = index.data(Qt::EditRole).toDouble();
    // Progress is the value as a fraction of ProgressMax, clamped to 0..1 and scaled to the bar's
    // 0..1000: a value of 25 with ProgressMax 200 gives 125. A ProgressMax of 0 or less draws an
    // empty bar.
    bar.progress = int(qBound(0.0, c.ProgressMax > 0 ? v / c.ProgressMax : 0.0, 1.0) * 1000);
    bar.text = index.data(Qt::DisplayRole).toString();
    bar.textVisible = true;
    bar.state = QStyle::State_Enabled | QStyle::State_Horizontal;
    style->drawControl(QStyle::CE_ProgressBar, &bar, p, option.widget);
}

bool GridDelegate::editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index)
{
    const GridColumn& c = FGrid->ColumnAt(index.column());
    // A left-button release inside a button cell runs the column's click. The check reads c.Editor
    // rather than the effective editor; the two agree for button columns, since no field type maps
    // to Button.
    if (c.Editor == ColumnEditor::Button && e->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint())) {
            FGrid->RunButton(index.row(), index.column());
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(e, model, option, index);
}

// ---- the shared view ------------------------------------------------------------------------------------------

DBGridView::DBGridView(QWidget* parent) : QWidget(parent)
{
    // Builds the shared part: a hidden find panel at the top of the layout. The subclass adds its
    // view body below through SetItemView, and Navigator adds the navigator last.
    FModel = new DatasetModel(this);
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    FFindPanel = new QWidget(this);
    auto* findLay = new QHBoxLayout(FFindPanel);
    findLay->setContentsMargins(2, 2, 2, 2);
    findLay->setSpacing(2);
    FFind = new QLineEdit(FFindPanel);
    FFind->setPlaceholderText(Translation::Text(TextKeys::FindPlaceholder));
    findLay->addWidget(FFind, 1);
    FFindNext = new QToolButton(FFindPanel);
    FFindNext->setText(Translation::Text(TextKeys::FindButton));
    findLay->addWidget(FFindNext);
    FFindClear = new QToolButton(FFindPanel);
    FFindClear->setText(Translation::Text(TextKeys::FindClear));
    findLay->addWidget(FFindClear);
    FFindPanel->hide();
    FLayout->addWidget(FFindPanel);
    // Every change to the find text re-filters the rows.
    connect(FFind, &QLineEdit::textChanged, this, [this] { Guard([this] { ApplyFind(); }); });
    // Searches downward from the focused row and stops at the last row without wrapping around.
    // With no focused row, FocusedRow gives -1, so the search starts at row 0.
    auto findNext = [this] {
        Guard([this] {
            const int from = FocusedRow();
            for (int r = from + 1; r < FModel->rowCount(); ++r)
                if (!FModel->IsNewItemRow(r) && RowMatchesFind(r)) {
                    FocusRow(r);
                    return;
                }
        });
    };
    // Enter goes on to the next match, as the button does
    connect(FFind, &QLineEdit::returnPressed, this, findNext);
    connect(FFindNext, &QToolButton::clicked, this, findNext);
    connect(FFindClear, &QToolButton::clicked, this, [this] {
        FFind->clear();
        FFind->setFocus();
    });
}

DBGridView::~DBGridView()
{
    // Drops the subscription, so the data source stops calling into this object.
    if (FDataSource && FToken) FDataSource->Unsubscribe(FToken);
}

// Each subclass constructor calls this once. It gives the view this model and a GridDelegate,
// filters the view's keys for incremental search, and ties its current row to the dataset through
// ViewRowChanged. DBCardView then swaps in its own delegate.
void DBGridView::SetItemView(QAbstractItemView* view, QWidget* body)
{
    FItemView = view;
    view->setModel(FModel);
    view->setItemDelegate(new GridDelegate(this));
    view->installEventFilter(this);
    FLayout->addWidget(body, 1);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) { ViewRowChanged(cur.isValid() ? cur.row() : -1); });
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
        if (FOnDblClick) Guard(FOnDblClick);
    });
}

// Unsubscribes from the old source first. The ActiveChanged sent at the end rebuilds everything
// for the new source, including automatic columns when there are none.
void DBGridView::SetDataSource(db::DataSource* ds)
{
    if (FDataSource && FToken) FDataSource->Unsubscribe(FToken);
    FDataSource = ds;
    FToken = 0;
    if (FDataSource) FToken = FDataSource->Subscribe([this](db::DataEvent e, db::Field* f) { DataEvent(e, f); });
    if (FNavigator) FNavigator->SetDataSource(ds);
    DataEvent(db::DataEvent::ActiveChanged, nullptr);
}

GridColumn& DBGridView::AddColumn(const QString& fieldName, const QString& caption)
{
    // The first explicit column drops any columns made automatically from the fields; from then
    // on, the column list is the caller's own.
    if (FAutoColumns) FColumns.clear();
    FAutoColumns = false;
    auto c = std::make_unique<GridColumn>();
    c->FieldName = fieldName;
    c->Caption = caption;
    // Columns are held by unique_ptr, so the returned reference survives later additions, but not
    // a clear: auto columns, ClearColumns or CreateColumnsFromFields.
    FColumns.push_back(std::move(c));
    ColumnsChanged();
    return *FColumns.back();
}

GridColumn& DBGridView::AddButtonColumn(const QString& name, const QString& buttonText, std::function<void()> onClick)
{
    auto c = std::make_unique<GridColumn>();
    c->Name = name;
    c->Caption = QStringLiteral(" ");
    c->Editor = ColumnEditor::Button;
    c->ButtonText = buttonText;
    c->OnButtonClick = std::move(onClick);
    c->Width = 30;
    if (FAutoColumns) FColumns.clear();
    FAutoColumns = false;
    FColumns.push_back(std::move(c));
    ColumnsChanged();
    return *FColumns.back();
}

// Matches a column by field name or by its own name, ignoring case. The first match wins, -1 means
// none, and empty names never match.
int DBGridView::ColumnIndex(const QString& name) const
{
    for (size_t i = 0; i < FColumns.size(); ++i)
        if ((!FColumns[i]->FieldName.isEmpty() && FColumns[i]->FieldName.compare(name, Qt::CaseInsensitive) == 0) ||
            (!FColumns[i]->Name.isEmpty() && FColumns[i]->Name.compare(name, Qt::CaseInsensitive) == 0))
            return int(i);
    return -1;
}

GridColumn* DBGridView::Column(const QString& name) const
{
    const int i = ColumnIndex(name);
    return i < 0 ? nullptr : FColumns[size_t(i)].get();
}

// Makes one column per dataset field, in field order, copying each field's visibility; an inactive
// dataset leaves no columns.
void DBGridView::CreateColumnsFromFields()
{
    FColumns.clear();
    db::Dataset* d = DataSet();
    if (d && d->Active())
        for (int i = 0; i < d->FieldCount(); ++i) {
            auto c = std::make_unique<GridColumn>();
            c->FieldName = d->Fields(i).FieldName();
            c->Visible = d->Fields(i).Visible();
            FColumns.push_back(std::move(c));
        }
    ColumnsChanged();
}

void DBGridView::ClearColumns()
{
    FColumns.clear();
    ColumnsChanged();
}

// Any change to the columns or to grid-wide flags resets the model and lets the subclass re-apply
// its column layout. It then recomputes the sums and puts the current row back on the dataset's
// record.
void DBGridView::ColumnsChanged()
{
    FModel->Reset();
    Rebuilt();
    ComputeFooter();
    ShowDatasetRow();
}

void DBGridView::SetReadOnly(bool v)
{
    FReadOnly = v;
    // Read-only changes the flags of every cell and whether the new-item row exists, hence the
    // full rebuild.
    ColumnsChanged();
}

void DBGridView::SetNewItemRowVisible(bool v)
{
    FNewItemRow = v;
    // The new-item row changes rowCount, which only a reset reports.
    ColumnsChanged();
}

bool DBGridView::FindPanelVisible() const { return !FFindPanel->isHidden(); }
void DBGridView::SetFindPanelVisible(bool v) { FFindPanel->setVisible(v); }
QString DBGridView::FindText() const { return FFind->text(); }
void DBGridView::SetFindText(const QString& text) { FFind->setText(text); }

// Blank find text matches every row. Otherwise a row matches when the display text of any visible
// column contains the text, ignoring case; hidden columns are not searched.
bool DBGridView::RowMatchesFind(int row) const
{
    const QString t = FFind->text().trimmed();
    if (t.isEmpty()) return true;
    for (int c = 0; c < ColumnCount(); ++c)
        if (FColumns[size_t(c)]->Visible && FModel->CellText(row, c).contains(t, Qt::CaseInsensitive)) return true;
    return false;
}

// Filtering needs every row, so non-blank find text fetches the whole dataset first. Non-matching
// rows are hidden, but never the new-item row. When the focused row is hidden, or none is focused,
// the focus moves to the first match.
void DBGridView::ApplyFind()
{
    db::Dataset* d = DataSet();
    if (!d) return;
    if (!FFind->text().trimmed().isEmpty()) {
        d->FetchAll();
        FModel->SyncRowCount();
    }
    auto* table = qobject_cast<QTableView*>(FItemView);
    auto* list = qobject_cast<QListView*>(FItemView);
    int first = -1;
    for (int r = 0; r < FModel->rowCount(); ++r) {
        const bool match = FModel->IsNewItemRow(r) || RowMatchesFind(r);
        if (table) table->setRowHidden(r, !match);
        if (list) list->setRowHidden(r, !match);
        if (match && first < 0 && !FModel->IsNewItemRow(r)) first = r;
    }
    const int cur = FocusedRow();
    if (first >= 0 && (cur < 0 || !RowMatchesFind(cur))) FocusRow(first);
}

void DBGridView::IncrementalSearch(const QString& typed)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A key typed within 1.5 seconds of the previous one extends the search text, and a longer
    // pause starts over: typing "g" then quickly "a" searches for "ga".
    if (now - FIncLast > 1500) FIncText.clear();
    FIncLast = now;
    FIncText += typed;
    const int col = ColumnIndex(FIncSearchField);
    db::Dataset* d = DataSet();
    if (col < 0 || !d) return;
    // Walks the rows from the top while FetchUpTo(r) returns true, fetching as it goes. The first
    // row whose text in the search column starts with the typed text, and which also passes the
    // find filter, gets the focus.
    for (int r = 0; d->FetchUpTo(r); ++r) {
        // The model must learn of newly fetched rows before CellText, which gives nothing for rows
        // past FRows.
        if (FModel->rowCount() <= r) FModel->SyncRowCount();
        if (FModel->CellText(r, col).startsWith(FIncText, Qt::CaseInsensitive) && RowMatchesFind(r)) {
            FocusRow(r);
            return;
        }
    }
}

DBNavigator* DBGridView::Navigator()
{
    // Created on first use, hidden, and added below the view.
    if (!FNavigator) {
        FNavigator = new DBNavigator(this);
        FNavigator->SetDataSource(FDataSource);
        // its buttons take no focus, so an open cell editor would not have written its text yet
        FNavigator->SetBeforeClick([this] { return PostEditor(); });
        FNavigator->hide();
        FLayout->addWidget(FNavigator);
    }
    return FNavigator;
}

// Writes and closes the cell editor open on the current index, if there is one. No open editor, or
// a view whose delegate is not a GridDelegate, counts as posted. It returns false when WriteEditor
// refused the text, and the editor then stays open.
bool DBGridView::PostEditor()
{
    if (!FItemView) return true;
    const QModelIndex cur = FItemView->currentIndex();
    QWidget* editor = cur.isValid() ? FItemView->indexWidget(cur) : nullptr;
    auto* delegate = qobject_cast<GridDelegate*>(FItemView->itemDelegate());
    if (!editor || !delegate) return true;
    if (!delegate->WriteEditor(editor, FModel, cur)) return false;
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void DBGridView::SetNavigatorVisible(bool v)
{
    Navigator()->setVisible(v);
}

void DBGridView::AddFooterSum(const QString& fieldName, const QString& format)
{
    // The value is computed at once and again after dataset changes.
    FSums.push_back({fieldName, format, QVariant()});
    SetFooterVisible(true);
    ComputeFooter();
}

QVariant DBGridView::FooterSum(const QString& fieldName) const
{
    for (const auto& s : FSums)
        if (s.Field.compare(fieldName, Qt::CaseInsensitive) == 0) return s.Value;
    return {};
}

QString DBGridView::FooterText(const QString& fieldName) const
{
    for (const auto& s : FSums)
        if (s.Field.compare(fieldName, Qt::CaseInsensitive) == 0) {
            if (s.Value.isNull()) return {};
            // Only a value that really is a Currency formats as money; integer and float sums use
            // FormatFloat with the same format.
            if (s.Value.canConvert<rtl::Currency>() && s.Value.userType() == qMetaTypeId<rtl::Currency>())
                return rtl::FormatCurr(s.Format, s.Value.value<rtl::Currency>());
            return rtl::FormatFloat(s.Format, s.Value.toDouble());
        }
    return {};
}

// Sums each configured field over the loaded rows: as Currency for money fields, as double for
// Float and as a 64-bit integer otherwise. A missing field or zero rows leaves the value null,
// which FooterText shows as empty.
void DBGridView::ComputeFooter()
{
    if (FSums.empty()) return;
    db::Dataset* d = DataSet();
    if (d && d->Active()) d->FetchAll();  // a sum needs every row
    for (auto& s : FSums) {
        s.Value = QVariant();
        db::Field* f = d && d->Active() ? d->FindField(s.Field) : nullptr;
        if (!f) continue;
        const int n = d->LoadedRowCount();
        if (n == 0) continue;
        if (IsMoneyField(f)) {
            rtl::Currency sum;
            for (int r = 0; r < n; ++r) sum += rtl::Currency::FromVariant(d->ValueAt(r, *f));
            s.Value = QVariant::fromValue(sum);
        } else if (f->DataType() == db::FieldType::Float) {
            double sum = 0;
            for (int r = 0; r < n; ++r) sum += d->ValueAt(r, *f).toDouble();
            s.Value = sum;
        } else {
            qint64 sum = 0;
            for (int r = 0; r < n; ++r) sum += d->ValueAt(r, *f).toLongLong();
            s.Value = sum;
        }
    }
    // The full fetch above may have loaded rows the model has not seen yet.
    FModel->SyncRowCount();
    FooterChanged();
}

// The view's current row, or -1 when there is none or when it is the new-item row.
int DBGridView::FocusedRow() const
{
    if (!FItemView) return -1;
    const QModelIndex cur = FItemView->currentIndex();
    if (!cur.isValid() || FModel->IsNewItemRow(cur.row())) return -1;
    return cur.row();
}

// Keeps the current column, or column 0 when there is none. The view's currentRowChanged then
// moves the dataset through ViewRowChanged.
void DBGridView::FocusRow(int row)
{
    if (!FItemView) return;
    const int col = qMax(0, FItemView->currentIndex().column());
    const QModelIndex idx = FModel->index(row, col);
    FItemView->setCurrentIndex(idx);
    FItemView->scrollTo(idx);
}

// From view to dataset: the user's new current row becomes the dataset's RecNo. Entering the
// new-item row only calls CheckBrowseMode, and the insert starts with the first write there.
// FSyncing stops the echo when ShowDatasetRow itself moved the view.
void DBGridView::ViewRowChanged(int row)
{
    if (FSyncing) return;
    db::Dataset* d = DataSet();
    if (!d || !d->Active()) return;
    const bool ok = Guard([&] {
        if (FModel->IsNewItemRow(row)) {
            d->CheckBrowseMode();
        } else if (row >= 0 && d->RecNo() != row + 1) {
            d->SetRecNo(row + 1);
        }
    });
    // When the move raised, the view is put back on the dataset's record after the current event
    // rather than inside the selection change.
    if (!ok) QTimer::singleShot(0, this, [this] { ShowDatasetRow(); });
    if (FOnFocusedRecordChanged) Guard(FOnFocusedRecordChanged);
}

// From dataset to view: puts the view's current index on the dataset's RecNo, first syncing the
// model's count when the record lies beyond it. A view already on that row is left alone, and so
// is a view that has a current index while the dataset has no record.
void DBGridView::ShowDatasetRow()
{
    if (!FItemView) return;
    db::Dataset* d = DataSet();
    const int row = d && d->Active() ? d->RecNo() - 1 : -1;
    if (row >= FModel->rowCount()) FModel->SyncRowCount();
    const QModelIndex cur = FItemView->currentIndex();
    if (cur.isValid() && cur.row() == row) return;
    if (cur.isValid() && row < 0) return;
    FSyncing = true;
    if (row >= 0 && row < FModel->rowCount()) {
        const QModelIndex idx = FModel->index(row, qMax(0, cur.column()));
        // Goes through the selection model and selects the whole row; FSyncing covers the
        // currentRowChanged this causes.
        FItemView->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        FItemView->scrollTo(idx);
    }
    FSyncing = false;
    // Reached only when the view was moved, and the handler runs only for a real record.
    if (FOnFocusedRecordChanged && row >= 0) Guard(FOnFocusedRecordChanged);
}

// Focuses the clicked row and moves the dataset to it before the handler runs, so the handler sees
// that record. On the new-item row the dataset is not moved.
void DBGridView::RunButton(int row, int column)
{
    GridColumn& c = ColumnAt(column);
    Guard([&] {
        FocusRow(row);
        db::Dataset* d = DataSet();
        if (d && !FModel->IsNewItemRow(row) && d->RecNo() != row + 1) d->SetRecNo(row + 1);
        if (c.OnButtonClick) c.OnButtonClick();
    });
}

// The data source's events. The first activation with no columns makes columns from the fields and
// marks them automatic; any other activation or dataset change resets the model. Sums, the find
// filter, the current row and the data handler then follow, in that order.
void DBGridView::DataEvent(db::DataEvent e, db::Field* f)
{
    switch (e) {
    case db::DataEvent::ActiveChanged:
    case db::DataEvent::DataSetChanged: {
        db::Dataset* d = DataSet();
        if (e == db::DataEvent::ActiveChanged && FColumns.empty() && d && d->Active()) {
            CreateColumnsFromFields();
            FAutoColumns = true;
        } else {
            FModel->Reset();
            Rebuilt();
        }
        ComputeFooter();
        if (!FFind->text().trimmed().isEmpty()) Guard([this] { ApplyFind(); });
        ShowDatasetRow();
        if (FOnDataChanged) Guard(FOnDataChanged);
        break;
    }
    // A changed record repaints only the dataset's current row. The footer is recomputed when the
    // changed field is summed, or when the event names no field.
    case db::DataEvent::RecordChanged: {
        db::Dataset* d = DataSet();
        const int row = d ? d->RecNo() - 1 : -1;
        if (row >= 0 && row < FModel->rowCount())
            emit FModel->dataChanged(FModel->index(row, 0), FModel->index(row, FModel->columnCount() - 1));
        bool summed = !f;
        for (const auto& s : FSums)
            if (f && s.Field.compare(f->FieldName(), Qt::CaseInsensitive) == 0) summed = true;
        if (summed) ComputeFooter();
        if (FOnDataChanged) Guard(FOnDataChanged);
        break;
    }
    case db::DataEvent::Scrolled:
        ShowDatasetRow();
        break;
    case db::DataEvent::StateChanged:
        // Repaints the row indicators, so the insert, edit or browse marker follows the state.
        emit FModel->headerDataChanged(Qt::Vertical, 0, qMax(0, FModel->rowCount() - 1));
        break;
    }
    // rows read by someone else (a record count, a locate) show up once the events are done
    if (!FSyncPending) {
        // FSyncPending folds a burst of events into a single queued sync.
        FSyncPending = true;
        QTimer::singleShot(0, this, [this] {
            FSyncPending = false;
            FModel->SyncRowCount();
        });
    }
}

bool DBGridView::eventFilter(QObject* o, QEvent* e)
{
    // With an incremental search field set, a printable key pressed without Ctrl or Alt feeds the
    // search and never reaches the view, so it does not open a cell editor.
    if (o == FItemView && e->type() == QEvent::KeyPress && !FIncSearchField.isEmpty()) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const QString t = ke->text();
        if (!t.isEmpty() && t.at(0).isPrint() &&
            !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            Guard([&] { IncrementalSearch(t); });
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---- table view -----------------------------------------------------------------------------------------------

class FooterBar : public QWidget {
public:
    // Paints the sums under the table, each within its column's span, on a bar one text line tall
    // plus padding.
    explicit FooterBar(DBTableView* v) : QWidget(v), FView(v)
    {
        setFixedHeight(fontMetrics().height() + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        QTableView* t = FView->Table();
        // x0 is where the table's viewport starts: its frame plus the row indicator's width when
        // that shows. columnViewportPosition already allows for horizontal scrolling.
        const int x0 = t->frameWidth() + (t->verticalHeader()->isVisible() ? t->verticalHeader()->width() : 0);
        for (int c = 0; c < FView->ColumnCount(); ++c) {
            const GridColumn& col = FView->ColumnAt(c);
            if (t->isColumnHidden(c)) continue;
            const QRect r(x0 + t->columnViewportPosition(c), 1, t->columnWidth(c), height() - 1);
            if (col.Color.isValid()) p.fillRect(r, col.Color);
            const QString text = FView->FooterText(col.FieldName);
            // A column with neither a sum nor a colour draws nothing on top of the background.
            if (text.isEmpty() && !col.Color.isValid()) continue;
            QFont font = p.font();
            font.setBold(col.Bold);
            p.setFont(font);
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(r.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }

private:
    DBTableView* FView;
};

namespace {

// The table, with the grid's text in its data area while there are no rows.
class GridTable : public QTableView {
public:
    GridTable(DBTableView* view, QWidget* parent) : QTableView(parent), FView(view) {}

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QTableView::paintEvent(e);
        const DatasetModel* m = FView->Model();
        // The placeholder shows only while there are no data rows, the new-item row alone not
        // counting, and the text is not empty. When the new-item row shows, the text is drawn
        // below it.
        if (m->rowCount() > (m->NewItemRow() >= 0 ? 1 : 0) || FView->NoDataText().isEmpty()) return;
        QPainter p(viewport());
        p.setPen(palette().color(QPalette::PlaceholderText));
        const int top = m->NewItemRow() >= 0 ? rowViewportPosition(m->NewItemRow()) + rowHeight(m->NewItemRow()) : 0;
        p.drawText(viewport()->rect().adjusted(4, top + 6, -4, 0), Qt::AlignHCenter | Qt::AlignTop, FView->NoDataText());
    }

private:
    DBTableView* FView;
};

}  // namespace

DBTableView::DBTableView(QWidget* parent) : DBGridView(parent), FNoDataText(Translation::Text(TextKeys::GridNoData))
{
    auto* body = new QWidget(this);
    auto* lay = new QVBoxLayout(body);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    FTable = new GridTable(this, body);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FTable->setSelectionBehavior(QAbstractItemView::SelectItems);
    FTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    FTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    FTable->verticalHeader()->setMinimumWidth(18);
    FTable->horizontalHeader()->setHighlightSections(false);
    FTable->setWordWrap(false);
    FTable->setTextElideMode(Qt::ElideRight);
    lay->addWidget(FTable, 1);
    // Created with the grid as parent, since FooterBar reads the table and the columns through it,
    // then moved into the body under the table.
    FFooter = new FooterBar(this);
    FFooter->setParent(body);
    FFooter->hide();
    lay->addWidget(FFooter);
    SetItemView(FTable, body);
    // The footer repaints when a column is resized or the table scrolls sideways, so the sums stay
    // under their columns.
    connect(FTable->horizontalHeader(), &QHeaderView::sectionResized, FFooter, [this] { FFooter->update(); });
    connect(FTable->horizontalScrollBar(), &QScrollBar::valueChanged, FFooter, [this] { FFooter->update(); });
}

void DBTableView::SetHeaderVisible(bool v)
{
    DBGridView::SetHeaderVisible(v);
    FTable->horizontalHeader()->setVisible(v);
}

void DBTableView::SetFooterVisible(bool v)
{
    DBGridView::SetFooterVisible(v);
    FFooter->setVisible(v);
}

bool DBTableView::IndicatorVisible() const { return FTable->verticalHeader()->isVisible(); }
void DBTableView::SetIndicatorVisible(bool v) { FTable->verticalHeader()->setVisible(v); }

void DBTableView::SetRowSelect(bool v)
{
    FTable->setSelectionBehavior(v ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void DBTableView::SetColumnAutoWidth(bool v)
{
    FAutoWidth = v;
    Rebuilt();
}

// Re-applies the grid's read-only state to the edit triggers, and each column's visibility and
// width. With auto width every column stretches to fill the table, except button columns that have
// a width, which stay fixed.
void DBTableView::Rebuilt()
{
    if (ReadOnly()) FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    else
        FTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    for (int c = 0; c < ColumnCount(); ++c) {
        const GridColumn& col = ColumnAt(c);
        FTable->setColumnHidden(c, !col.Visible);
        // A width of 0 or less keeps the view's current width for the column.
        if (col.Width > 0) FTable->setColumnWidth(c, col.Width);
    }
    FTable->horizontalHeader()->setSectionResizeMode(FAutoWidth ? QHeaderView::Stretch : QHeaderView::Interactive);
    if (FAutoWidth)
        for (int c = 0; c < ColumnCount(); ++c)
            if (ColumnAt(c).Width > 0 && ColumnAt(c).Editor == ColumnEditor::Button)
                FTable->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
    FFooter->update();
}

void DBTableView::FooterChanged()
{
    FFooter->update();
}

// ---- card and tile view ---------------------------------------------------------------------------------------

namespace {

class CardDelegate : public GridDelegate {
public:
    CardDelegate(DBCardView* view) : GridDelegate(view), FView(view) {}

    int LineHeight() const { return FView->fontMetrics().height() + 4; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // Tiles are a fixed 220 pixels wide and three lines tall. List cards take the item's width
        // (300 before it has one) and are one line taller than their card rows, the extra line
        // being the caption.
        if (FView->CardLayout() == DBCardView::Layout::Tiles) return {220, 3 * LineHeight() + 12};
        return {option.rect.width() > 0 ? option.rect.width() : 300, (FView->CardRowCount() + 1) * LineHeight() + 12};
    }

    // The check box rectangle of a Boolean column's line in the card.
    QRect CheckRect(const QRect& card, int line) const
    {
        const int h = LineHeight();
        return {card.left() + card.width() / 2, card.top() + 6 + line * h + 2, h - 4, h - 4};
    }

    struct Line {
        int Column;
        bool Check;
    };
    // The columns a card shows as lines, in column order: the visible ones other than the caption
    // and description fields. Boolean fields and check columns draw as check boxes.
    std::vector<Line> Lines() const
    {
        std::vector<Line> lines;
        for (int c = 0; c < FView->ColumnCount(); ++c) {
            const GridColumn& col = FView->ColumnAt(c);
            if (!col.Visible || col.FieldName.compare(FView->CaptionField, Qt::CaseInsensitive) == 0 ||
                col.FieldName.compare(FView->DescriptionField, Qt::CaseInsensitive) == 0)
                continue;
            db::Field* f = FView->Model()->FieldOf(c);
            lines.push_back({c, (f && f->DataType() == db::FieldType::Boolean) || col.Editor == ColumnEditor::Check});
        }
        return lines;
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        DatasetModel* m = FView->Model();
        const int row = index.row();
        // The new-item row draws no card.
        if (m->IsNewItemRow(row)) return;
        p->save();
        const QRect card = option.rect.adjusted(3, 3, -3, -3);
        const bool selected = option.state & QStyle::State_Selected;
        p->setPen(selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Mid));
        p->setBrush(option.palette.color(QPalette::Base));
        p->drawRoundedRect(card, 3, 3);
        const int h = LineHeight();
        QFont bold = option.font;
        bold.setBold(true);
        const int capCol = FView->ColumnIndex(FView->CaptionField);
        const int descCol = FView->ColumnIndex(FView->DescriptionField);
        int y = card.top() + 4;
        const QRect textRect(card.left() + 8, y, card.width() - 16, h);
        p->setPen(option.palette.color(QPalette::Text));
        // Tiles show the caption, the description and only the first of the other lines; list
        // cards show the caption on a header band and then every line.
        if (FView->CardLayout() == DBCardView::Layout::Tiles) {
            p->setFont(bold);
            p->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, capCol >= 0 ? m->CellText(row, capCol) : QString());
            p->setFont(option.font);
            p->setPen(option.palette.color(QPalette::PlaceholderText));
            p->drawText(textRect.translated(0, h), Qt::AlignVCenter | Qt::AlignLeft,
                        descCol >= 0 ? m->CellText(row, descCol) : QString());
            p->setPen(option.palette.color(QPalette::Text));
            int line = 2;
            for (const Line& l : Lines()) {
                if (line > 2) break;
                DrawLine(p, option, m, row, l, QRect(card.left() + 8, card.top() + 4 + line * h, card.width() - 16, h));
                ++line;
            }
        } else {
            p->fillRect(QRect(card.left() + 1, card.top() + 1, card.width() - 2, h + 2),
                        selected ? option.palette.color(QPalette::Highlight) : option.palette.color(QPalette::Button));
            p->setFont(bold);
            p->setPen(selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::ButtonText));
            p->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, capCol >= 0 ? m->CellText(row, capCol) : QString());
            p->setFont(option.font);
            p->setPen(option.palette.color(QPalette::Text));
            int line = 1;
            for (const Line& l : Lines()) {
                DrawLine(p, option, m, row, l, QRect(card.left() + 8, card.top() + 6 + line * h, card.width() - 16, h));
                ++line;
            }
        }
        p->restore();
    }

    void DrawLine(QPainter* p, const QStyleOptionViewItem& option, DatasetModel* m, int row, const Line& l,
                  const QRect& r) const
    {
        const QString caption = m->headerData(l.Column, Qt::Horizontal, Qt::DisplayRole).toString();
        p->drawText(QRect(r.left(), r.top(), r.width() / 2 - 8, r.height()), Qt::AlignVCenter | Qt::AlignLeft, caption + u':');
        // The value starts at the middle of the line in list cards, and 8 pixels left of the
        // middle in tiles.
        const QRect value(r.left() + r.width() / 2 - 8 + (FView->CardLayout() == DBCardView::Layout::Tiles ? 0 : 8) , r.top(), r.width() / 2, r.height());
        if (l.Check) {
            QStyleOptionButton b;
            b.rect = QRect(value.left(), value.top() + 2, r.height() - 4, r.height() - 4);
            const bool on = m->data(m->index(row, l.Column), Qt::CheckStateRole).toInt() == Qt::Checked;
            b.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
            FView->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &b, p, option.widget);
        } else {
            p->drawText(value, Qt::AlignVCenter | Qt::AlignLeft, m->CellText(row, l.Column));
        }
    }

    // Toggles a check line when a click's release lands on its box, walking the lines with the
    // same geometry as paint. The hit area is a full line-height square, a little larger than the
    // drawn box. A box in a read-only cell swallows the click without change, and any other
    // release returns false to the list.
    bool editorEvent(QEvent* e, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        if (e->type() != QEvent::MouseButtonRelease) return false;
        auto* me = static_cast<QMouseEvent*>(e);
        const QRect card = option.rect.adjusted(3, 3, -3, -3);
        const int h = LineHeight();
        const bool tiles = FView->CardLayout() == DBCardView::Layout::Tiles;
        int line = tiles ? 2 : 1;
        for (const Line& l : Lines()) {
            if (tiles && line > 2) break;
            if (l.Check) {
                const QRect r(card.left() + 8, card.top() + (tiles ? 4 : 6) + line * h, card.width() - 16, h);
                const int valueLeft = r.left() + r.width() / 2 - 8 + (tiles ? 0 : 8);
                const QRect box(valueLeft, r.top(), h, h);
                if (box.contains(me->position().toPoint())) {
                    const QModelIndex idx = model->index(index.row(), l.Column);
                    if (!(model->flags(idx) & Qt::ItemIsUserCheckable)) return true;
                    const bool on = idx.data(Qt::CheckStateRole).toInt() == Qt::Checked;
                    model->setData(idx, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
                    return true;
                }
            }
            ++line;
        }
        return false;
    }

private:
    DBCardView* FView;
};

}  // namespace

// Tiles wrap left to right in icon mode, while the list layout stacks cards from top to bottom.
// The list opens no editors; check boxes are toggled through CardDelegate::editorEvent.
DBCardView::DBCardView(QWidget* parent, Layout layout) : DBGridView(parent), FLayoutKind(layout)
{
    FList = new QListView(this);
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setUniformItemSizes(true);
    if (layout == Layout::Tiles) {
        FList->setViewMode(QListView::IconMode);
        FList->setFlow(QListView::LeftToRight);
        FList->setWrapping(true);
        FList->setResizeMode(QListView::Adjust);
        FList->setMovement(QListView::Static);
        FList->setSpacing(2);
    } else {
        FList->setViewMode(QListView::ListMode);
        FList->setFlow(QListView::TopToBottom);
        FList->setResizeMode(QListView::Adjust);
    }
    SetItemView(FList, FList);
    FList->setItemDelegate(new CardDelegate(this));
}

// Counts the same columns as CardDelegate::Lines; the count sets a list card's height.
int DBCardView::CardRowCount() const
{
    int n = 0;
    for (int c = 0; c < ColumnCount(); ++c) {
        const GridColumn& col = ColumnAt(c);
        if (col.Visible && col.FieldName.compare(CaptionField, Qt::CaseInsensitive) != 0 &&
            col.FieldName.compare(DescriptionField, Qt::CaseInsensitive) != 0)
            ++n;
    }
    return n;
}

void DBCardView::Rebuilt()
{
    // The items are taken from the caption field's column, or from column 0 when there is none.
    FList->setModelColumn(qMax(0, ColumnIndex(CaptionField)));
    // Lays the items out again, so a change in card height shows.
    FList->doItemsLayout();
}

}  // namespace ui
