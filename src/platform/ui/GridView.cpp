/*
 * Links a dataset, reached through a data source subscription, to a Qt item view through a
 * DatasetModel, and keeps the view's current row and the dataset's record in step both ways.
 * Dataset events rebuild the model, recompute footer sums, reapply the find filter and move the
 * view's current row; row changes in the view move the dataset's record in turn, with FSyncing
 * stopping the echo. Columns, the find panel, incremental search, keyboard moves between cells and
 * the navigator all work on the same model and view, which a subclass hands in with SetItemView.
 * View rows are 0-based while the dataset's RecNo is 1-based, hence the plus or minus one
 * throughout.
 */
#include "platform/ui/GridView.h"

#include "platform/db/Field.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/GridDelegate.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Navigator.h"
#include "platform/ui/SearchBox.h"
#include "platform/ui/Translation.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

DBGridView::DBGridView(QWidget* parent) : QWidget(parent)
{
    // The model exists from construction on, while FItemView stays null until a subclass calls
    // SetItemView, so every method that needs the view checks it first.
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
    // Each change to the find text refilters at once, and so does clearing it, which shows every
    // row again.
    Connect(FFind, &QLineEdit::textChanged, this, [this] { ApplyFind(); });
    auto findNext = [this] {
        // FocusedRow gives -1 for none or the new-item row, so the search then starts at row 0; it
        // never wraps: from row 7 with matches at 3 and 9 it goes to 9, and from 9 it stays put.
        const int from = FocusedRow();
        for (int r = from + 1; r < FModel->rowCount(); ++r)
            if (!FModel->IsNewItemRow(r) && RowMatchesFind(r)) {
                FocusRow(r);
                return;
            }
    };
    // Enter in the box is the window's: its default button takes the highlighted row, which stays put
    Connect(FFindNext, &QToolButton::clicked, this, findNext);
    connect(FFindClear, &QToolButton::clicked, this, [this] {
        FFind->clear();
        FFind->setFocus();
    });
}

DBGridView::~DBGridView()
{
    // Unsubscribing first means the dataset can no longer call DataEvent on a grid whose members
    // are being destroyed.
    if (FDataSource && FToken) FDataSource->Unsubscribe(FToken);
    // The item view goes while the columns still exist: an open cell editor is dropped, never written or
    // laid out against a view that is half gone.
    // The filters go first: the view's own destruction sends events to it and its viewport.
    if (QAbstractItemView* view = FItemView) {
        view->removeEventFilter(this);
        if (FViewport) FViewport->removeEventFilter(this);
        // Cleared before the delete, so that any grid method reached during the view's destruction
        // finds no view and returns early.
        FItemView = nullptr;
        FViewport = nullptr;
        if (view->itemDelegate()) view->itemDelegate()->blockSignals(true);
        delete view;
    }
}

void DBGridView::SetItemView(QAbstractItemView* view, QWidget* body)
{
    FItemView = view;
    FViewport = view->viewport();
    // Connecting to the selection model must follow setModel, since Qt gives the view a new
    // selection model there.
    view->setModel(FModel);
    view->setItemDelegate(new GridDelegate(this));
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    // Tab is the grid's own: between cells when the options say so, else to the next control
    view->setTabKeyNavigation(false);
    MoveListFromSearchBox(FFind, view);
    // The body takes all stretch, under the find panel; the navigator, once created, is laid out
    // after whatever is already there.
    FLayout->addWidget(body, 1);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) { ViewRowChanged(cur.isValid() ? cur.row() : -1); });
    Connect(view, &QAbstractItemView::doubleClicked, this, [this] {
        if (FOnDblClick) FOnDblClick();
    });
}

void DBGridView::SetDataSource(db::DataSource* ds)
{
    // A token of 0 stands for no subscription; the old source is dropped before the new one is
    // taken.
    if (FDataSource && FToken) FDataSource->Unsubscribe(FToken);
    FDataSource = ds;
    FToken = 0;
    if (FDataSource) FToken = FDataSource->Subscribe([this](db::DataEvent e, db::Field* f) { DataEvent(e, f); });
    if (FNavigator) FNavigator->SetDataSource(ds);
    // Sending ActiveChanged makes the view show the new dataset at once, including columns made
    // from its fields when there are none yet.
    DataEvent(db::DataEvent::ActiveChanged, nullptr);
}

GridColumn& DBGridView::AddColumn(const QString& fieldName, const QString& caption)
{
    // Columns made from fields are dropped on the first explicit add, so the caller's list
    // replaces them instead of following them.
    if (FAutoColumns) FColumns.clear();
    FAutoColumns = false;
    auto c = std::make_unique<GridColumn>();
    c->FieldName = fieldName;
    c->Caption = caption;
    FColumns.push_back(std::move(c));
    ColumnsChanged();
    // The column lives on the heap, so the reference survives later additions, but not
    // ClearColumns, CreateColumnsFromFields or the first explicit add over auto columns.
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
    // A button column has no field name, so ColumnIndex finds it only by its Name.
    if (FAutoColumns) FColumns.clear();
    FAutoColumns = false;
    FColumns.push_back(std::move(c));
    ColumnsChanged();
    return *FColumns.back();
}

int DBGridView::ColumnIndex(const QString& name) const
{
    // The first column matching by field name or by Name, in any letter case, wins; empty names
    // never match. With columns {FieldName "Price"} and {Name "btnDel"}, "price" gives 0 and
    // "BTNDEL" gives 1.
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

void DBGridView::CreateColumnsFromFields()
{
    FColumns.clear();
    db::Dataset* d = DataSet();
    // A closed or absent dataset leaves no columns at all; the caller decides whether they count
    // as auto columns.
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

void DBGridView::ColumnsChanged()
{
    // The model is rebuilt before Rebuilt so the subclass sees the new columns, and ShowDatasetRow
    // comes last to put the current row back on the dataset's record.
    FModel->Reset();
    Rebuilt();
    ComputeFooter();
    ShowDatasetRow();
}

void DBGridView::SetReadOnly(bool v)
{
    FReadOnly = v;
    ColumnsChanged();
}

void DBGridView::SetNewItemRowVisible(bool v)
{
    FNewItemRow = v;
    ColumnsChanged();
}

bool DBGridView::FindPanelVisible() const
{
    return !FFindPanel->isHidden();
}
void DBGridView::SetFindPanelVisible(bool v)
{
    FFindPanel->setVisible(v);
}
QString DBGridView::FindText() const
{
    return FFind->text();
}
void DBGridView::SetFindText(const QString& text)
{
    FFind->setText(text);
}

bool DBGridView::RowMatchesFind(int row) const
{
    // Empty or blank text matches every row; otherwise only visible columns' shown text counts, so
    // "ab " matches a cell "Cab".
    const QString t = FFind->text().trimmed();
    if (t.isEmpty()) return true;
    for (int c = 0; c < ColumnCount(); ++c)
        if (FColumns[size_t(c)]->Visible && FModel->CellText(row, c).contains(t, Qt::CaseInsensitive)) return true;
    return false;
}

void DBGridView::ApplyFind()
{
    db::Dataset* d = DataSet();
    if (!d) return;
    if (!FFind->text().trimmed().isEmpty()) {
        // Every row is read first so that rows not yet loaded can match; an empty text skips that
        // read.
        d->FetchAll();
        FModel->SyncRowCount();
    }
    auto* table = qobject_cast<QTableView*>(FItemView);
    auto* list = qobject_cast<QListView*>(FItemView);
    int first = -1;
    for (int r = 0; r < FModel->rowCount(); ++r) {
        // The new-item row always stays shown and never becomes the first match; only table and
        // list views can hide rows.
        const bool match = FModel->IsNewItemRow(r) || RowMatchesFind(r);
        if (table) table->setRowHidden(r, !match);
        if (list) list->setRowHidden(r, !match);
        if (match && first < 0 && !FModel->IsNewItemRow(r)) first = r;
    }
    const int cur = FocusedRow();
    // Focus moves only when there is no focused row or it has been filtered out.
    if (first >= 0 && (cur < 0 || !RowMatchesFind(cur))) FocusRow(first);
}

void DBGridView::IncrementalSearch(const QString& typed)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Keys within 1500 ms extend the text, a longer pause starts over: "s" then "m" 800 ms later
    // searches "sm", then "x" 1600 ms after that searches "x".
    if (now - FIncLast > 1500) FIncText.clear();
    FIncLast = now;
    FIncText += typed;
    const int col = ColumnIndex(FIncSearchField);
    db::Dataset* d = DataSet();
    // The typed text is kept even when the search column or dataset is missing.
    if (col < 0 || !d) return;
    // The search always starts from row 0 and reads rows only as far as it goes, growing the
    // model's row count as it passes rows the model did not know; rows hidden by the find text are
    // skipped.
    for (int r = 0; d->FetchUpTo(r); ++r) {
        if (FModel->rowCount() <= r) FModel->SyncRowCount();
        if (FModel->CellText(r, col).startsWith(FIncText, Qt::CaseInsensitive) && RowMatchesFind(r)) {
            FocusRow(r);
            return;
        }
    }
}

DBNavigator* DBGridView::Navigator()
{
    // Created on first use, hidden until SetNavigatorVisible shows it.
    if (!FNavigator) {
        FNavigator = new DBNavigator(this);
        FNavigator->SetDataSource(FDataSource);
        // its buttons take no focus, so an open cell editor would not have written its text yet
        FNavigator->SetBeforeClick([this] { return PostEditor(); });
        // the buttons take no focus: the row they start (or edit) takes it, for what is typed next
        for (int b : {nbInsert, nbAppend, nbEdit})
            if (QToolButton* w = FNavigator->ButtonWidget(b))
                connect(w, &QToolButton::clicked, this, [this] { FocusEditedRow(); });
        FNavigator->hide();
        FLayout->addWidget(FNavigator);
    }
    return FNavigator;
}

bool DBGridView::PostEditor()
{
    if (!FItemView) return true;
    const QModelIndex cur = FItemView->currentIndex();
    QWidget* editor = cur.isValid() ? FItemView->indexWidget(cur) : nullptr;
    auto* delegate = qobject_cast<GridDelegate*>(FItemView->itemDelegate());
    // Nothing to write counts as success: no view, no editor on the current cell, or a delegate
    // that is not a GridDelegate.
    if (!editor || !delegate) return true;
    if (!delegate->WriteEditor(editor, FModel, cur)) return false;
    // After a successful write, NoHint closes the editor without moving to another cell.
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void DBGridView::DropEditor()
{
    if (!FItemView) return;
    const QModelIndex cur = FItemView->currentIndex();
    QWidget* editor = cur.isValid() ? FItemView->indexWidget(cur) : nullptr;
    auto* delegate = qobject_cast<GridDelegate*>(FItemView->itemDelegate());
    // Emitting closeEditor directly skips commitData, so the editor's text is never written to the
    // model.
    if (editor && delegate) emit delegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

QModelIndex DBGridView::CellBeside(int row, int column, bool forward) const
{
    const int step = forward ? 1 : -1;
    // Columns whose GridColumn is not Visible are skipped: with column 2 hidden out of 4, forward
    // from 1 gives 3, and forward from 3 gives an invalid index.
    for (int c = column + step; c >= 0 && c < ColumnCount(); c += step)
        if (ColumnAt(c).Visible) return FModel->index(row, c);
    return {};
}

bool DBGridView::MoveToNextCell(int row, int column, bool forward, bool edit)
{
    if (!FItemView || row < 0 || row >= FModel->rowCount()) return false;
    QModelIndex next = CellBeside(row, column, forward);
    // The past-row handler is asked before cycling, so a nested detail level takes the move ahead
    // of wrapping to the next row.
    if (!next.isValid() && FOnMovePastRow && FOnMovePastRow(row, forward, edit)) return true;
    if (!next.isValid() && FCellFocusCycles) {
        const int other = row + (forward ? 1 : -1);
        // Wrapping goes to the first reachable cell of the next row or the last of the previous;
        // before row 0 or past the last row nothing is found.
        if (other >= 0 && other < FModel->rowCount()) next = CellBeside(other, forward ? -1 : ColumnCount(), forward);
    }
    if (!next.isValid()) return false;
    FItemView->setCurrentIndex(next);
    FItemView->scrollTo(next);
    // The editor opens only when the cell is editable and really became current.
    if (edit && (FModel->flags(next) & Qt::ItemIsEditable) && FItemView->currentIndex() == next) FItemView->edit(next);
    return true;
}

bool DBGridView::FocusCell(int row, bool first, bool edit)
{
    if (!FItemView || row < 0 || row >= FModel->rowCount()) return false;
    // -1 going forward yields the first reachable cell, ColumnCount going backward the last.
    const QModelIndex cell = CellBeside(row, first ? -1 : ColumnCount(), first);
    if (!cell.isValid()) return false;
    FItemView->setFocus(Qt::OtherFocusReason);
    FItemView->setCurrentIndex(cell);
    FItemView->scrollTo(cell);
    if (edit && (FModel->flags(cell) & Qt::ItemIsEditable) && FItemView->currentIndex() == cell) FItemView->edit(cell);
    return true;
}

void DBGridView::FocusEditedRow()
{
    db::Dataset* d = DataSet();
    if (!FItemView || !d || !d->Active()) return;
    if (d->State() != db::DataSetState::Insert && d->State() != db::DataSetState::Edit) return;
    // a cell being typed in keeps its editor
    if (FItemView->currentIndex().isValid() && FItemView->indexWidget(FItemView->currentIndex())) return;
    // Only the dataset's current record is focused, and only when the model already has its row.
    const int row = d->RecNo() - 1;
    if (row < 0 || row >= FModel->rowCount()) return;
    QModelIndex cell;
    // The first editable reachable cell is taken; when none is editable, the row's first reachable
    // cell is used.
    for (QModelIndex c = CellBeside(row, -1, true); c.isValid() && !cell.isValid();
         c = CellBeside(row, c.column(), true))
        if (FModel->flags(c) & Qt::ItemIsEditable) cell = c;
    if (!cell.isValid()) cell = CellBeside(row, -1, true);
    if (!cell.isValid()) return;
    FItemView->setFocus(Qt::OtherFocusReason);
    FItemView->setCurrentIndex(cell);
    FItemView->scrollTo(cell);
}

void DBGridView::LeaveByTab(bool forward)
{
    // Focus goes to the view first so that the step to the next control is counted from the view,
    // not from a cell editor inside it.
    if (FItemView) FItemView->setFocus(Qt::TabFocusReason);
    focusNextPrevChild(forward);
}

void DBGridView::SetNavigatorVisible(bool v)
{
    Navigator()->setVisible(v);
}

void DBGridView::AddFooterSum(const QString& fieldName, const QString& format)
{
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
            // No value, because the field is unknown or there are no rows, gives empty text rather
            // than zero.
            if (s.Value.isNull()) return {};
            if (s.Value.canConvert<rtl::Currency>() && s.Value.userType() == qMetaTypeId<rtl::Currency>())
                return rtl::FormatCurr(s.Format, s.Value.value<rtl::Currency>());
            // Float and integer sums are both formatted through a double.
            return rtl::FormatFloat(s.Format, s.Value.toDouble());
        }
    return {};
}

void DBGridView::ComputeFooter()
{
    if (FSums.empty()) return;
    db::Dataset* d = DataSet();
    // Summing needs every row, so all are read; SyncRowCount afterwards lets the model show them.
    if (d && d->Active()) d->FetchAll();  // a sum needs every row
    for (auto& s : FSums) {
        s.Value = QVariant();
        db::Field* f = d && d->Active() ? d->FindField(s.Field) : nullptr;
        if (!f) continue;
        const int n = d->LoadedRowCount();
        if (n == 0) continue;
        // Money fields sum exactly as Currency, Float fields as double, and any other field as
        // qint64 through toLongLong, where a value that cannot convert adds 0.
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
    FModel->SyncRowCount();
    FooterChanged();
}

int DBGridView::FocusedRow() const
{
    if (!FItemView) return -1;
    const QModelIndex cur = FItemView->currentIndex();
    if (!cur.isValid() || FModel->IsNewItemRow(cur.row())) return -1;
    return cur.row();
}

void DBGridView::FocusRow(int row)
{
    if (!FItemView) return;
    // a cell of a hidden column would be current without any highlight to show it
    auto* table = qobject_cast<QTableView*>(FItemView);
    auto shown = [&](int c) { return c >= 0 && (!table || !table->isColumnHidden(c)); };
    int col = FItemView->currentIndex().column();
    // Keeps the current column when shown; else the first column the table has not hidden. With no
    // current index and column 0 hidden, c=0 tries 0, then c=1 picks 1.
    for (int c = 0; !shown(col) && c < FModel->columnCount(); ++c) col = c;
    if (!shown(col)) col = 0;
    // a list's items are its model column: a key typed on another column's index opens no editor
    if (auto* list = qobject_cast<QListView*>(FItemView)) col = list->modelColumn();
    const QModelIndex idx = FModel->index(row, col);
    FItemView->setCurrentIndex(idx);
    FItemView->scrollTo(idx);
}

void DBGridView::ViewRowChanged(int row)
{
    // Ignored while ShowDatasetRow moves the view, so the dataset's own move is not sent back to
    // it.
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
    // On failure the view is put back on the dataset's record on the next turn of the event loop,
    // outside the selection signal that brought us here.
    if (!ok) QTimer::singleShot(0, this, [this] { ShowDatasetRow(); });
    // The handler runs even when the move failed.
    if (FOnFocusedRecordChanged) Guard(FOnFocusedRecordChanged);
}

void DBGridView::ShowDatasetRow()
{
    if (!FItemView) return;
    db::Dataset* d = DataSet();
    const int row = d && d->Active() ? d->RecNo() - 1 : -1;
    // The record may lie past the rows the model knows, after a locate read further: with RecNo 12
    // and 10 model rows, the model grows and row 11 is selected.
    if (row >= FModel->rowCount()) FModel->SyncRowCount();
    const QModelIndex cur = FItemView->currentIndex();
    if (cur.isValid() && cur.row() == row) return;
    // A dataset without a record leaves an existing current cell alone.
    if (cur.isValid() && row < 0) return;
    // Set around the move so ViewRowChanged ignores the row change it causes.
    FSyncing = true;
    if (row >= 0 && row < FModel->rowCount()) {
        auto* list = qobject_cast<QListView*>(FItemView);
        const QModelIndex idx = FModel->index(row, list ? list->modelColumn() : qMax(0, cur.column()));
        FItemView->selectionModel()->setCurrentIndex(idx,
                                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        FItemView->scrollTo(idx);
    }
    FSyncing = false;
    if (FOnFocusedRecordChanged && row >= 0) Guard(FOnFocusedRecordChanged);
}

void DBGridView::RunButton(int row, int column)
{
    GridColumn& c = ColumnAt(column);
    Guard([&] {
        FocusRow(row);
        db::Dataset* d = DataSet();
        // The dataset moves to the clicked row before the handler runs, so the handler sees that
        // row as the current record; the new-item row moves nothing.
        if (d && !FModel->IsNewItemRow(row) && d->RecNo() != row + 1) d->SetRecNo(row + 1);
        if (c.OnButtonClick) c.OnButtonClick();
    });
}

void DBGridView::DataEvent(db::DataEvent e, db::Field* f)
{
    switch (e) {
    case db::DataEvent::ActiveChanged:
    case db::DataEvent::DataSetChanged: {
        db::Dataset* d = DataSet();
        // Columns made here from the fields are marked as auto, so the first AddColumn replaces
        // them.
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
    case db::DataEvent::RecordChanged: {
        db::Dataset* d = DataSet();
        const int row = d ? d->RecNo() - 1 : -1;
        // Only the dataset's current row is repainted.
        if (row >= 0 && row < FModel->rowCount())
            emit FModel->dataChanged(FModel->index(row, 0), FModel->index(row, FModel->columnCount() - 1));
        // The footer is recomputed when no field is named, as for a whole record, or when the
        // changed field is summed.
        bool summed = !f;
        for (const auto& s : FSums)
            if (f && s.Field.compare(f->FieldName(), Qt::CaseInsensitive) == 0) summed = true;
        if (summed) ComputeFooter();
        if (FOnDataChanged) Guard(FOnDataChanged);
        break;
    }
    case db::DataEvent::Scrolled: ShowDatasetRow(); break;
    case db::DataEvent::StateChanged:
        // qMax keeps the range valid as 0 to 0 on an empty model.
        emit FModel->headerDataChanged(Qt::Vertical, 0, qMax(0, FModel->rowCount() - 1));
        break;
    }
    // rows read by someone else (a record count, a locate) show up once the events are done
    if (!FSyncPending) {
        // One queued sync serves a whole burst of events.
        FSyncPending = true;
        QTimer::singleShot(0, this, [this] {
            FSyncPending = false;
            FModel->SyncRowCount();
        });
    }
}

bool DBGridView::eventFilter(QObject* o, QEvent* e)
{
    // a double click where there is no row (an empty view) is the view's double click too
    if (FItemView && o == FViewport && e->type() == QEvent::MouseButtonDblClick) {
        const QPoint pos = static_cast<QMouseEvent*>(e)->position().toPoint();
        if (!FItemView->indexAt(pos).isValid() && FOnDblClick) Guard(FOnDblClick);
    }
    if (o == FItemView && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const bool tab = ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab;
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        // Backtab or any Shift makes the move go backward.
        const bool forward = ke->key() != Qt::Key_Backtab && !(ke->modifiers() & Qt::ShiftModifier);
        if (tab && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            bool moved = false;
            const QModelIndex at = FItemView->currentIndex();
            if (FTabMovesBetweenCells) Guard([&] { moved = MoveToNextCell(at.row(), at.column(), forward, false); });
            // Tab without Ctrl or Alt is always consumed: it moves between cells when that is
            // enabled and possible, else it leaves the grid.
            if (!moved) LeaveByTab(forward);
            return true;
        }
        // Without the option, Enter passes on to the view and the window.
        if (enter && FEnterMovesToNextCell && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QModelIndex at = FItemView->currentIndex();
            Guard([&] { MoveToNextCell(at.row(), at.column(), forward, false); });
            return true;
        }
    }
    if (o == FItemView && e->type() == QEvent::KeyPress && !FIncSearchField.isEmpty()) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const QString t = ke->text();
        // Printable text without Ctrl or Alt is consumed, so the view neither opens an editor nor
        // runs its own keyboard search.
        if (!t.isEmpty() && t.at(0).isPrint() && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            Guard([&] { IncrementalSearch(t); });
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

}  // namespace ui
